// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "XmlHelpers.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// Only the parent's direct children are searched, and only the first of that name is returned;
// deeper elements with the same name are not found.
XMLElement* XmlFindChild(XMLElement* parent, const std::string& name)
{
    if (parent == nullptr || name.empty())
        return nullptr;
    return parent->FirstChildElement(name.c_str());
}

XMLElement* XmlAddChild(XMLDocument* doc, XMLElement* parent, const std::string& name,
                        const std::string& text)
{
    if (doc == nullptr || parent == nullptr || name.empty())
        return nullptr;
    // tinyxml2 links only nodes of one document, so the child is made by doc; once it is inserted,
    // the document frees it with the tree.
    XMLElement* child = doc->NewElement(name.c_str());
    child->SetText(text.c_str());
    parent->InsertEndChild(child);
    return child;
}

XMLElement* XmlSetChildText(XMLDocument* doc, XMLElement* parent, const std::string& name,
                            const std::string& text)
{
    if (doc == nullptr || parent == nullptr || name.empty())
        return nullptr;
    // When several children share the name, only the first gets the text and the others stay as
    // they are.
    XMLElement* child = XmlFindChild(parent, name);
    if (child == nullptr)
        return XmlAddChild(doc, parent, name, text);
    child->SetText(text.c_str());
    return child;
}

XMLElement* XmlSetChildInt(XMLDocument* doc, XMLElement* parent, const std::string& name, int value)
{
    // The number becomes its decimal text, e.g. -42 is stored as "-42".
    return XmlSetChildText(doc, parent, name, std::to_string(value));
}
