// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// The words of a PDF with the boxes they are printed in, as pdftotext
// -bbox reads them (points, y down from the page's top).

#include <string>
#include <vector>

struct PdfWord {
    int page = 0; // from 1
    std::string text;
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
};

struct PdfWords {
    // Width and height of each page, points.
    std::vector<std::pair<double, double>> pages;
    std::vector<PdfWord> words;

    // The words of one page.
    std::vector<PdfWord> OnPage(int page) const;
    // The first word of the page equal to text, or null.
    const PdfWord* Find(int page, const std::string& text) const;
};

// Reads the PDF's words with pdftotext; false when the tool fails.
bool ReadPdfWords(const std::string& pdf, PdfWords& out);

// The text without its blanks: a page's lines break a sentence where
// they will, so texts are compared without them.
std::string WithoutBlanks(const std::string& text);
