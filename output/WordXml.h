// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "RunFormat.h"

#include <tinyxml2.h>

#include <span>
#include <string>
#include <string_view>

// Helpers for the XML parts of a Word document. The parts are handled by
// their qualified names ("w:p"): every producer we know writes the main
// namespace with the prefix "w", and documents that do not are refused.
namespace WordXml {

// The main namespace of the parts, bound to the prefix "w".
inline constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Word and LibreOffice refuse, or silently drop, properties in the wrong
// order, so children of property elements are inserted in the order the
// schema gives.
extern const std::span<const char* const> kRunPropertyOrder;
extern const std::span<const char* const> kParagraphPropertyOrder;

// The element's attribute read whole as a whole number, as the program
// reads every number (TypedNumber); fallback when the element or the
// attribute is missing or its text is no whole number ("2,5", "12pt").
int IntAttribute(const tinyxml2::XMLElement* element, const char* name, int fallback = 0);

// The parent's child of that name; made and put in its place in order
// when there is none.
tinyxml2::XMLElement* EnsureChild(tinyxml2::XMLElement* parent, const char* name,
                                  std::span<const char* const> order);
// The property element (w:rPr, w:pPr ...) that must be the first child.
tinyxml2::XMLElement* EnsureFirstChild(tinyxml2::XMLElement* parent, const char* name);

// Parses a part. The library drops text that is only blanks ("<w:t> </w:t>",
// common between two runs of a template), so such text is turned into
// character references before parsing to keep it.
bool Parse(tinyxml2::XMLDocument& doc, const std::string& xml);
std::string Print(const tinyxml2::XMLDocument& doc);
std::string Print(const tinyxml2::XMLElement& element);

// UTF-8 text with every byte sequence that is not valid UTF-8, and every
// character that XML 1.0 cannot hold, replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);
// Characters (code points) of valid UTF-8 text.
int CountChars(std::string_view text);
// The byte offset of character index in valid UTF-8 text (its size when
// index is at or past the end).
std::size_t ByteOffsetOfChar(std::string_view text, int index);

// One line of typed text cleaned as SanitizeUtf8 cleans it, except that its
// line breaks ("\v") stay.
std::string SanitizeLine(std::string_view line);
// Pieces of one clean line of typed text put into the run: runs of plain
// text, tabs ("\t") and line breaks ("\v").
void AppendRunContent(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* run, std::string_view line);
// The fields the format sets, written into the run properties rPr (a
// named font replaces a theme font).
void ApplyRunFormat(tinyxml2::XMLElement* rPr, const RunFormat& format);

// Whether node is an element of that qualified name.
bool IsName(const tinyxml2::XMLNode* node, const char* name);
// The attribute's value; empty when the element or the attribute is missing.
std::string Attr(const tinyxml2::XMLElement* e, const char* name);
// ASCII lower case, for the names a package compares without case.
std::string Lower(std::string text);

} // namespace WordXml
