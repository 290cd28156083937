// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Looks into written .docx files the way an office suite does, and makes
// the template packages the tests start from. It uses libzip and tinyxml2
// directly, not the writer under test.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <string>

namespace docx {

using Parts = std::map<std::string, std::string>;

// Every entry of the zip file; empty when it is not a zip.
Parts Unzip(const std::string& path);
// Writes the parts as a zip file.
bool Zip(const std::string& path, const Parts& parts);

// The package holds [Content_Types].xml and _rels/.rels, every XML part is
// well formed, every part has a content type, every internal relationship
// (of the package and of any part) names a part that exists, and ids are
// unique within each relationship part.
::testing::AssertionResult IsConsistent(const Parts& parts);

// The parts of a small report template as a word processor saves one:
// the Normal style under the id "a" (as a Chinese word processor writes
// it), a table whose first cell holds the bookmark "tbProject" around
// "工程名称", and a paragraph whose runs are "Project", " " and "Name".
// With macros, the package also carries a macro project.
Parts TemplateParts(bool dotx, bool macros = false);

// The first element with that name, depth first; nullptr when none.
const tinyxml2::XMLElement* Find(const tinyxml2::XMLElement* root, const char* name);
// The run (w:r) whose w:t text is exactly text; nullptr when none.
const tinyxml2::XMLElement* RunWithText(const tinyxml2::XMLElement* root, const std::string& text);
// All the w:t text of the element, in order.
std::string Text(const tinyxml2::XMLElement* root);

} // namespace docx
