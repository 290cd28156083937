// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <tinyxml2.h>

#include <string>

// Small helpers over tinyxml2 for the program's own XML files. Names and
// texts are the program's UTF-8 text and go to the library whole, whatever
// their length.

// The parent's first child element of that name; nullptr when the parent is
// nullptr or the name is empty.
tinyxml2::XMLElement* XmlFindChild(tinyxml2::XMLElement* parent, const std::string& name);
// A new element of that name made by the document, holding the text,
// appended as the parent's last child.
tinyxml2::XMLElement* XmlAddChild(tinyxml2::XMLDocument* doc, tinyxml2::XMLElement* parent,
                                  const std::string& name, const std::string& text);
// Gives the parent's first child of that name the text, or adds such a child
// when there is none. nullptr, with nothing changed, when the document or
// the parent is nullptr or the name is empty.
tinyxml2::XMLElement* XmlSetChildText(tinyxml2::XMLDocument* doc, tinyxml2::XMLElement* parent,
                                      const std::string& name, const std::string& text);
// The same with the integer written in decimal.
tinyxml2::XMLElement* XmlSetChildInt(tinyxml2::XMLDocument* doc, tinyxml2::XMLElement* parent,
                                     const std::string& name, int value);
