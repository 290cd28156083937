// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Whether the texts of a printed page stay inside their table cells, read
// off the page as a reader sees it: the page rendered with pdftoppm, the
// words and their boxes from pdftotext -bbox-layout. The ruled lines are
// found in the pixels (long straight solid runs of dark dots, across and
// down; a dotted marker line of a chart breaks into dots and is none);
// a word is at fault when a line that passes it (reaching past its ink at
// both ends) runs through its ink (ink on both sides of the line) or
// touches it, when it touches a word beside it on its line (a value run
// into the next cell's caption), or when it prints over any other word.
// A line that ends at a word, as an axis's tick at its label, is no
// border of it. Works on any PDF: the printed reports as they are, the
// Word documents and workbooks after the office suite made PDFs of them.
//
// Link tarvex_test_cell_borders (Qt Gui). The programs come from
// poppler-utils, which scripts/setup installs; a page that cannot be read
// says so in Page::error and the caller fails on it.

#include <QImage>

#include <string>
#include <vector>

namespace cellborders {

// A box in points, y down from the page's top edge.
struct Box {
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
};

struct Word {
    std::string text;
    Box box;
};

// A ruled line: across (a row's border) or down (a column's border), in
// points. at is the middle of its thickness, from and to its ends.
struct RuledLine {
    bool down = false;
    double at = 0.0;
    double from = 0.0;
    double to = 0.0;
    double thickness = 0.0;
};

enum class Fault {
    // A ruled line runs through the word: its ink lies on both sides.
    CrossesBorder,
    // The word's ink comes closer to a ruled line than the clearance.
    TouchesBorder,
    // The word's ink comes closer to a word of another cell than the
    // clearance, or the two print over each other.
    TouchesWord,
};

struct Finding {
    Fault fault = Fault::CrossesBorder;
    Word word;
    // The line (CrossesBorder, TouchesBorder).
    RuledLine line;
    // The other word (TouchesWord).
    Word other;
    // One line for a failure message: the fault, the texts, where (mm).
    std::string Describe() const;
};

struct Options {
    // Dots per inch of the rendering: four dots to a point, so a hairline
    // border is a dot or two, a clearance of half a point is seen and a
    // dotted line shows its gaps.
    int dpi = 288;
    // The shortest run that is a ruled line, points. A glyph's stroke is
    // never taken for one: a run inside a single word's box is no line.
    double minLineLength = 12.0;
    // The thickest line, points; a thicker run is a filled area.
    double maxLineThickness = 3.0;
    // The least room between a word's ink and a line or another cell's
    // word, points.
    double clearance = 0.5;
    // A dot darker than this (0 black .. 255 white) is ink.
    int inkLevel = 160;
    // Areas of the page left out (a chart's curves and axes), points.
    std::vector<Box> ignore;
};

struct Page {
    int number = 0; // from 1
    double width = 0.0; // points
    double height = 0.0;
    std::vector<Word> words;
    std::vector<RuledLine> lines;
    std::vector<Finding> findings;
    // Why the page could not be read; empty when it was.
    std::string error;
    // Every finding, one a line, headed by the page's number.
    std::string Describe() const;
};

// Every page of the PDF, checked. One Page with its error set when the PDF
// cannot be read.
std::vector<Page> CheckPdf(const std::string& pdf, const Options& options = {});

// The check on a page already rendered (image) and read (words, points),
// pointsToDots dots to a point. Fills page.lines and page.findings.
void CheckRenderedPage(const QImage& image, double pointsToDots, const Options& options, Page& page);

} // namespace cellborders
