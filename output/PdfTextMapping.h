// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QByteArray>
#include <QString>

class QPrinter;

// Qt writes each embedded font's text mapping (its ToUnicode CMap) by taking,
// for every glyph, the lowest code point the font maps to it. CJK fonts map
// the Kangxi and supplementary radicals (U+2E80..U+2FDF) to the same glyphs
// as the unified ideographs they look like, so a PDF drawn with them extracts
// "⾼应变" where "高应变" was written, and a search for the characters finds
// nothing. These functions put the ideograph back into the mappings.

// The ideograph a radical stands for (its compatibility decomposition);
// any other code point unchanged.
char32_t IdeographOfRadical(char32_t c);

// Mends the ToUnicode streams of a PDF held in memory. The mappings are
// written as four-digit hex codes, so each replacement keeps the stream's
// length and every offset of the file stays valid. Returns the number of
// codes replaced.
int MendPdfTextMapping(QByteArray& pdf);

// The same on a PDF file, rewritten in place and only when something
// changed: the file is the temporary a PdfFileSave checks whole before it
// replaces its target, so a write cut short never reaches the target.
// False when the file cannot be read or written.
bool MendPdfTextMappingFile(const QString& path);

// After a print run into a PDF file (the printer's output format is PDF and
// it names a file), before the PdfFileSave commits: mends that file. Does
// nothing for any other printer.
void MendPrintedPdf(const QPrinter& printer);
