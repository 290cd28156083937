// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CWordPageLayout.h"
#include "TextMeasurer.h"

#include <tinyxml2.h>

#include <cstddef>
#include <string>
#include <vector>

// How a printed or Word report page is laid out: a header band and a footer
// band with their texts, page numbers, margins and a gutter, and the Word
// page-layout values that go with them. All lengths are whole millimetres
// on an A4 page of 210 x 297 mm; positions and alignments are 0 left,
// 1 centre, 2 right. The application holds one instance that every report
// shares; each report-options file keeps a copy as its PrintSettings
// element.
class CPrintPageSettings {
public:
    CPrintPageSettings();

    // The three presets: the program's, the integrity report's and the
    // pile-driving report's.
    void SetDefaults();
    void SetReportDefaults();
    void SetPileDrivingDefaults();

    // The most a header or footer text holds, in bytes of UTF-8: what the
    // page setup dialog takes.
    static constexpr std::size_t kBandTextBytes = 259;

    // Reads the parent's PrintSettings element. A missing element or group
    // leaves its fields as they are; inside a group that is present, a
    // missing, empty or non-numeric value reads as an empty text or 0. A
    // header or footer text longer than kBandTextBytes (written into the
    // file by hand) is cut to it at a whole character, and a message says
    // so once, naming source.
    // Settings that leave no page (negative sizes, margins wider or taller
    // than the sheet) are refused: the fields stay as they were, and a
    // message names source, the file they were read from. False then.
    bool LoadFromXml(tinyxml2::XMLElement* parent, const std::string& source = {});
    // Whether the sizes leave a page to print on: no size below 0, the
    // margins and the gutter narrower than an A4 sheet, the top and bottom
    // margins lower.
    bool LeavesAPage() const;
    // Writes (or updates) the parent's PrintSettings element and leaves it
    // as the parent's last child.
    void SaveToXml(tinyxml2::XMLDocument* doc, tinyxml2::XMLElement* parent) const;

    // The band is switched on and has a text.
    bool IsHeaderPrinted() const;
    bool IsFooterPrinted() const;
    // The width of the text between the margins: the page less both
    // margins and a gutter on the left, which every report adds to the
    // left margin (a word processor folds it in there too).
    int GetPrintableWidthMm() const;
    // The gutter is white room of its width on the binding side, the left
    // or the top; 0 on the other.
    int GetTopGutterMm() const;
    int GetLeftGutterMm() const;
    // The top and left margins of a Word page with the gutter added on the
    // binding side: the gutter is white room there, as on the printed pages.
    int GetTopMarginWithGutterMm() const;
    int GetLeftMarginWithGutterMm() const;
    // Where the binding line stands, in mm from the binding edge of the
    // paper: 8 mm, or the middle of a gutter no wider than that, so that the
    // line always lies in the gutter.
    double GetGutterLineMm() const;
    // Height in mm of the header band from the page's top edge, and of the
    // footer band (footer text or page numbers) from its bottom edge; 0
    // when the band is not printed.
    int GetHeaderExtentMm(const TextMeasurer& measurer = ScreenTextMeasurer()) const;
    int GetFooterExtentMm(const TextMeasurer& measurer = ScreenTextMeasurer()) const;
    // The printed number of the page with that index (from 0), in the
    // format and the interface language: "3", "-3-", "Page 3" / "第3页",
    // "Page 3 of 7" / "第3页 共7页" (the total is the job's page count).
    std::string FormatPageNumber(int index, int pageCount = 0) const;
    // The blanks that put the footer text and the page number on one
    // footer line when both are printed at different positions: the line
    // is lead-in, the left item, gap, the right item. False, with both
    // empty, when there is no such line. The text is measured in the
    // footer font at a third of the footer distance, or at pixelHeight
    // when that is given (a Word footer is written at another size). The
    // number is measured as number where the page's own is known (a
    // printed page); else as the widest a report is likely to reach (a
    // Word footer's field).
    bool SplitFooterLine(std::string& leadIn, std::string& gap,
                         const TextMeasurer& measurer = ScreenTextMeasurer(), double pixelHeight = 0.0,
                         const std::string& number = {}) const;
    // The footer text in the lines it takes at pixelHeight in the footer
    // font: each as wide as the room the printable width leaves it beside
    // the page number on its line (a number printed at the footer's own
    // place or at another), or the whole width when numberBeside is false
    // or no number is printed. One line holding the whole text when it
    // fits; none when the footer text is not printed.
    std::vector<std::string> WrapFooter(const TextMeasurer& measurer, double pixelHeight,
                                        bool numberBeside = true) const;
    // The header text in the lines it takes at pixelHeight in the header
    // font, each as wide as the printable width beside the gutter: one line
    // holding the whole text when it fits; none when the header is not
    // printed.
    std::vector<std::string> WrapHeader(const TextMeasurer& measurer, double pixelHeight) const;
    // Margins, distances, bands and the line grid of the Word reports; the
    // page's own size is left as it is.
    void ToWordPageLayout(CWordPageLayout& layout) const;

    std::string m_strHeader;
    int m_nHeaderChecked = 0;
    int m_nHeaderPosition = 0;
    // Distance of the header band from the page's top edge; it also sets
    // the header's font size.
    int m_nHeaderHeight = 0;
    std::string m_strHeaderFont;
    std::string m_strFooter;
    int m_nFooterChecked = 0;
    int m_nFooterPosition = 0;
    // Distance of the footer band from the page's bottom edge; it also
    // sets the size of the footer font, in which page numbers print too.
    int m_nFooterHeight = 0;
    std::string m_strFooterFont;
    int m_nPageNumberChecked = 0;
    int m_nPageNumberAlign = 0;
    // 0 "%d", 1 "-%d-", 2 "第%d页".
    int m_nPageNumberFormat = 0;
    // Added to the page index to give the printed number.
    int m_nStartNumber = 0;
    int m_nLeftMargin = 0;
    int m_nRightMargin = 0;
    int m_nTopMargin = 0;
    int m_nBottomMargin = 0;
    // 0 left, 1 top.
    int m_nGutterPosition = 0;
    int m_nGutterWidth = 0;
    // Not stored. Negative: take the footer or header distance.
    int m_nFooterExtraDistance = 0;
    int m_nHeaderExtraDistance = 0;
    // The Word page layout's grid (not stored).
    int m_nLayoutMode = 2;
    float m_fLinesPerPage = 44.0f;
    float m_fCharsPerLine = 39.0f;
    int m_nLayoutExtra = 0;

private:
    void SetCommonDefaults();
    // What the three presets set besides the common defaults.
    struct Preset {
        bool header;
        int headerHeight;
        int footerHeight;
        bool pageNumber;
        // Every margin, mm.
        int margin;
        float linesPerPage;
        bool resetExtraDistances;
    };
    void SetPreset(const Preset& preset);
    int BandExtentMm(int distance, const std::string& font, const TextMeasurer& measurer) const;
};

// Font size in points of a header or footer band that stands distanceMm
// from the page's edge: 14 pt at 0, else the distance in points / 3.8 to
// the nearer half point, at least 5 pt.
float FontSizeForBandHeight(int distanceMm);

// The element's first child of that name: its text into out and true.
// Without such a child, or when it has no text, out = fallback and false.
bool XmlGetChildText(tinyxml2::XMLElement* element, const std::string& name, std::string& out,
                     const std::string& fallback);
// The same child's text read whole as a whole number (TypedNumber) into
// out, and true. Without such a child out = fallback and false; a text that
// is no whole number also gives fallback and false, and fault, unless it
// holds an earlier reason, names the child and its text.
bool XmlGetChildInt(tinyxml2::XMLElement* element, const std::string& name, int& out, int fallback,
                    std::string& fault);
