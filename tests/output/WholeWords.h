// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Whether the texts of a Word document's table cells stand whole on the
// pages an office suite laid it out on: no number, unit or word broken
// over two lines of its cell.

#include "PdfWords.h"

#include <string>
#include <vector>

// The stretches of a text no line may break: between blanks, and apart
// from Chinese characters, beside which a Chinese line may break.
std::vector<std::string> StretchesWithoutBreak(const std::string& text);

// The stretches of the table cells of the document at docx that the PDF's
// words do not hold whole as often as the cells hold them; a stretch that
// broke over two lines is among them. A document that cannot be read gives
// "(unreadable document)".
std::vector<std::string> BrokenCellStretches(const std::string& docx, const PdfWords& pdf);
