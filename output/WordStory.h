// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <tinyxml2.h>

#include <vector>

// How a Word document's main text is counted: which elements hold its
// runs and paragraphs, and how many characters each run stands for. The
// document's positions, its structure and its merged cells all count the
// same way.
namespace WordStory {

// Characters a run child stands for in the main text.
int AtomLength(const tinyxml2::XMLElement* e);
int RunLength(const tinyxml2::XMLElement* run);
// Elements of a paragraph whose runs are not part of its text: properties,
// deleted text of tracked changes, content-control settings.
bool SkippedInParagraph(const char* name);
void CollectRuns(tinyxml2::XMLElement* parent, std::vector<tinyxml2::XMLElement*>& out);
// Paragraphs of a block container (the body, a cell, a content control) in
// document order.
void CollectParagraphs(tinyxml2::XMLElement* container, std::vector<tinyxml2::XMLElement*>& out);

} // namespace WordStory
