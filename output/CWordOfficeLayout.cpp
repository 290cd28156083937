// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The page-level operations of the Word writer: paper, margins, distances
// and line grid of a section, and the header and footer bands with their
// page numbers.
#include "CWordOffice.h"
#include "WordCellGeometry.h"

#include "AppSettings.h"
#include "PageUnits.h"
#include "TextMeasurer.h"
#include "WordXml.h"

#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// The reports were laid out with this factor, not 72 / 25.4.
constexpr float kPointsPerMm = 2.835271f;
// A4 in twentieths of a point, as Word writes it.
constexpr int kA4WidthTwips = 11906;
constexpr int kA4HeightTwips = 16838;

constexpr std::array kSectionOrder{
    "w:headerReference", "w:footerReference", "w:footnotePr", "w:endnotePr", "w:type",    "w:pgSz",
    "w:pgMar",           "w:paperSrc",        "w:pgBorders",  "w:lnNumType", "w:pgNumType", "w:cols",
    "w:formProt",        "w:vAlign",          "w:noEndnote",  "w:titlePg",   "w:textDirection", "w:bidi",
    "w:rtlGutter",       "w:docGrid",         "w:printerSettings", "w:sectPrChange"};
constexpr std::span<const char* const> kSectionOrderSpan(kSectionOrder);

constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kHeaderRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
constexpr const char* kFooterRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
constexpr const char* kHeaderType = "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";
constexpr const char* kFooterType = "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml";

int Twips(float points)
{
    return static_cast<int>(std::lround(points * 20.0f));
}

float Points(const XMLElement* e, const char* attribute, float fallback)
{
    return e != nullptr && e->Attribute(attribute) != nullptr ? static_cast<float>(WordXml::IntAttribute(e, attribute)) / 20.0f
                                                               : fallback;
}

XMLElement* Ensure(XMLElement* sect, const char* name)
{
    return WordXml::EnsureChild(sect, name, kSectionOrderSpan);
}

void SetA4(XMLElement* sect)
{
    XMLElement* size = Ensure(sect, "w:pgSz");
    size->SetAttribute("w:w", kA4WidthTwips);
    size->SetAttribute("w:h", kA4HeightTwips);
    size->DeleteAttribute("w:orient");
    size->DeleteAttribute("w:code");
}

// Every attribute of w:pgMar is required; a new one starts from the
// writer's default layout.
XMLElement* Margins(XMLElement* sect)
{
    XMLElement* margins = Ensure(sect, "w:pgMar");
    const CWordPageLayout defaults;
    const std::pair<const char*, float> required[] = {
        {"w:top", defaults.m_fTopMargin},           {"w:right", defaults.m_fRightMargin},
        {"w:bottom", defaults.m_fBottomMargin},     {"w:left", defaults.m_fLeftMargin},
        {"w:header", defaults.m_fHeaderDistance},   {"w:footer", defaults.m_fFooterDistance},
        {"w:gutter", 0.0f}};
    for (const auto& [name, points] : required)
        if (margins->Attribute(name) == nullptr)
            margins->SetAttribute(name, Twips(points));
    return margins;
}

// A section that starts on a new page carries no w:type (the default).
void StartOnNewPage(XMLElement* sect)
{
    if (XMLElement* type = sect->FirstChildElement("w:type"))
        sect->DeleteChild(type);
}

constexpr std::array kGridTypes{"default", "linesAndChars", "lines", "snapToChars"};

void SetGrid(XMLElement* sect, float textWidth, float textHeight, float fontSize, int mode, float lines, float chars)
{
    XMLElement* grid = Ensure(sect, "w:docGrid");
    grid->SetAttribute("w:type", kGridTypes[static_cast<std::size_t>(std::clamp(mode, 0, 3))]);
    if (mode != 0 && lines > 0.0f)
        grid->SetAttribute("w:linePitch", Twips(textHeight / lines));
    // The character pitch is stated as the difference from the default
    // font size, in 4096ths of a point.
    if ((mode == 1 || mode == 3) && chars > 0.0f)
        grid->SetAttribute("w:charSpace",
                           static_cast<int>(std::lround((textWidth / chars - fontSize) * 4096.0f)));
}

struct RunText {
    // Field: the page number; Total: the document's page count; Break: a
    // new line within the paragraph.
    enum Kind { Text, Field, Blanks, Total, Break };
    std::string text;
    Kind kind = Text;
};

// One paragraph of a header or footer part, in the band's font.
std::string BandPart(const char* root, const std::string& font, float size, int alignment,
                     const std::vector<RunText>& pieces, const char* fieldCode)
{
    XMLDocument doc;
    XMLElement* part = doc.NewElement(root);
    part->SetAttribute("xmlns:w", WordXml::kWordNs);
    part->SetAttribute("xmlns:r", kRelNs);
    doc.InsertEndChild(part);
    XMLElement* p = doc.NewElement("w:p");
    part->InsertEndChild(p);
    static constexpr const char* kJc[] = {"left", "center", "right"};
    XMLElement* pPr = doc.NewElement("w:pPr");
    // The band's own line: no document grid stretching it.
    pPr->InsertEndChild(doc.NewElement("w:snapToGrid"))->ToElement()->SetAttribute("w:val", "0");
    pPr->InsertEndChild(doc.NewElement("w:jc"))
        ->ToElement()
        ->SetAttribute("w:val", kJc[std::clamp(alignment, 0, 2)]);
    p->InsertEndChild(pPr);
    auto runProperties = [&](bool latinOnly) {
        XMLElement* rPr = doc.NewElement("w:rPr");
        XMLElement* fonts = doc.NewElement("w:rFonts");
        fonts->SetAttribute("w:ascii", "Times New Roman");
        fonts->SetAttribute("w:hAnsi", "Times New Roman");
        fonts->SetAttribute("w:eastAsia", latinOnly ? "Times New Roman" : WordXml::SanitizeUtf8(font).c_str());
        rPr->InsertEndChild(fonts);
        const int halfPoints = static_cast<int>(std::lround(size * 2.0f));
        rPr->InsertEndChild(doc.NewElement("w:sz"))->ToElement()->SetAttribute("w:val", halfPoints);
        rPr->InsertEndChild(doc.NewElement("w:szCs"))->ToElement()->SetAttribute("w:val", halfPoints);
        return rPr;
    };
    auto textRun = [&](XMLElement* parent, const std::string& text, bool latinOnly) {
        XMLElement* r = doc.NewElement("w:r");
        r->InsertEndChild(runProperties(latinOnly));
        XMLElement* t = doc.NewElement("w:t");
        t->SetAttribute("xml:space", "preserve");
        t->SetText(text.c_str());
        r->InsertEndChild(t);
        parent->InsertEndChild(r);
    };
    for (const RunText& piece : pieces) {
        if (piece.kind == RunText::Field || piece.kind == RunText::Total) {
            // The number shown until the page is laid out: the first one.
            XMLElement* field = doc.NewElement("w:fldSimple");
            field->SetAttribute("w:instr", piece.kind == RunText::Field ? fieldCode : " NUMPAGES \\* Arabic ");
            textRun(field, "1", false);
            p->InsertEndChild(field);
        } else if (piece.kind == RunText::Break) {
            XMLElement* r = doc.NewElement("w:r");
            r->InsertEndChild(runProperties(true));
            r->InsertEndChild(doc.NewElement("w:br"));
            p->InsertEndChild(r);
        } else if (!piece.text.empty()) {
            // Blanks next to Chinese text would be set in the Chinese font
            // by some word processors and in the Latin one by others; in a
            // run of their own, all in the Latin font, they have the width
            // they were measured with everywhere.
            textRun(p, WordXml::SanitizeUtf8(piece.text), piece.kind == RunText::Blanks);
        }
    }
    return WordXml::Print(doc);
}

// Replaces the section's default header or footer reference.
void SetReference(XMLDocument& doc, XMLElement* sect, const char* element, const std::string& id)
{
    XMLElement* after = nullptr;
    for (XMLElement* c = sect->FirstChildElement(); c != nullptr;) {
        XMLElement* next = c->NextSiblingElement();
        if (std::strcmp(c->Name(), element) == 0) {
            const char* type = c->Attribute("w:type");
            if (type == nullptr || std::strcmp(type, "default") == 0) {
                sect->DeleteChild(c);
                c = next;
                continue;
            }
        }
        if (std::strcmp(c->Name(), "w:headerReference") == 0 || std::strcmp(c->Name(), element) == 0)
            after = c;
        c = next;
    }
    XMLElement* ref = doc.NewElement(element);
    ref->SetAttribute("w:type", "default");
    ref->SetAttribute("r:id", id.c_str());
    if (after != nullptr)
        sect->InsertAfterChild(after, ref);
    else
        sect->InsertFirstChild(ref);
}

std::string NewPartName(WordDocument& doc, const char* stem)
{
    for (int n = 1;; ++n) {
        const std::string name = std::string("word/") + stem + std::to_string(n) + ".xml";
        if (doc.PartBytes(name).empty())
            return name;
    }
}

// How wide a footer line comes out in a word processor. Latin letters and
// blanks are set in the Latin font (the blanks get a run of their own for
// that); a blank takes a whole number of twentieths of a point; and
// Chinese text keeps about a quarter em from Latin text beside it
// (automatic spacing, on in Chinese documents). Measured so, the text on
// the right never runs past the margin onto a second line.
class WordLineMeasurer final : public TextMeasurer {
public:
    explicit WordLineMeasurer(const TextMeasurer& inner) : m_inner(inner) {}

    double TextWidth(const std::string& text, double pixelHeight, const std::string&) const override
    {
        if (!text.empty() && text.find_first_not_of(' ') == std::string::npos) {
            // One twip is 1/15 px at 96 px per inch.
            const double blank = m_inner.TextWidth(" ", pixelHeight, kLatin);
            return static_cast<double>(text.size()) * std::ceil(blank * 15.0 - 1e-6) / 15.0;
        }
        int changes = 0;
        bool anyWide = false;
        int previous = -1;
        for (std::size_t i = 0; i < text.size();) {
            const auto [cp, n] = Utf8CharAt(text, i);
            const int wide = cp >= 0x2E80 ? 1 : 0;
            anyWide = anyWide || wide != 0;
            if (previous >= 0 && wide != previous)
                ++changes;
            previous = wide;
            i += n;
        }
        // A piece with Chinese in it may meet Latin text at both its ends.
        const int gaps = changes + (anyWide ? 2 : 0);
        return m_inner.TextWidth(text, pixelHeight, kLatin) + gaps * 0.25 * pixelHeight;
    }
    double FontHeight(double pixelHeight, const std::string&) const override
    {
        return m_inner.FontHeight(pixelHeight, kLatin);
    }

private:
    static constexpr const char* kLatin = "Times New Roman";
    const TextMeasurer& m_inner;
};

// Band fonts are never smaller than the body text of a report.
float BandFontSize(int distanceMm)
{
    return std::max(FontSizeForBandHeight(distanceMm), 10.5f);
}

// The pieces of the footer's one paragraph and its alignment, as the
// settings write it: the text, broken into lines where it leaves the page
// number no room, and the number.
std::vector<RunText> FooterPieces(const CPrintPageSettings& settings, const TextMeasurer& measurer, int& alignment)
{
    const bool footer = settings.IsFooterPrinted();
    const bool numbers = settings.m_nPageNumberChecked != 0;
    if (!footer && !numbers)
        return {};
    // A negative start number means no number at all; otherwise the
    // section's numbering starts there, as on the printed pages.
    const bool field = numbers && settings.m_nStartNumber >= 0;
    std::vector<RunText> pieces;
    auto number = [&]() {
        if (!field)
            return;
        // As the printed pages write it (CPrintPageSettings::FormatPageNumber).
        const bool english = g_UiLanguage == 1;
        if (settings.m_nPageNumberFormat == 2 && english)
            pieces.insert(pieces.end(), {{"Page\u00A0", RunText::Text}, {"", RunText::Field}});
        else if (settings.m_nPageNumberFormat == 2)
            pieces.insert(pieces.end(), {{"第", RunText::Text}, {"", RunText::Field}, {"页", RunText::Text}});
        else if (settings.m_nPageNumberFormat == 1)
            // The dashes as text: a word processor that knows no dash
            // switch of the field (LibreOffice) would drop them.
            pieces.insert(pieces.end(), {{"-", RunText::Text}, {"", RunText::Field}, {"-", RunText::Text}});
        else if (settings.m_nPageNumberFormat == 3 && english)
            // No-break spaces: the number is never broken over two lines.
            pieces.insert(pieces.end(), {{"Page\u00A0", RunText::Text},
                                         {"", RunText::Field},
                                         {"\u00A0of\u00A0", RunText::Text},
                                         {"", RunText::Total}});
        else if (settings.m_nPageNumberFormat == 3)
            pieces.insert(pieces.end(), {{"第", RunText::Text},
                                         {"", RunText::Field},
                                         {"页\u00A0共", RunText::Text},
                                         {"", RunText::Total},
                                         {"页", RunText::Text}});
        else
            pieces.push_back({"", RunText::Field});
    };
    alignment = 0;
    if (footer && numbers) {
        if (settings.m_nPageNumberAlign == settings.m_nFooterPosition) {
            // The printed page keeps the number in a line of its own below
            // the footer text; so does the document.
            alignment = settings.m_nFooterPosition;
            pieces.push_back({settings.m_strFooter, RunText::Text});
            if (field)
                pieces.push_back({"", RunText::Break});
            number();
        } else {
            // Measured in the size the footer is written in: blanks worked
            // out for a smaller font would push the right-hand text onto a
            // second line.
            std::string lead, gap;
            const double px = static_cast<double>(BandFontSize(settings.m_nFooterHeight)) / 72.0 * 96.0;
            const WordLineMeasurer lineMeasurer(measurer);
            // A footer text too long to leave the number its room is
            // broken into lines; the number shares the last one. The lines
            // above it stand at the footer's place in this left-aligned
            // paragraph by the blanks before them.
            std::vector<std::string> lines = settings.WrapFooter(lineMeasurer, px);
            CPrintPageSettings last = settings;
            if (!lines.empty()) {
                last.m_strFooter = lines.back();
                lines.pop_back();
            }
            const double width = MmToPixels(settings.GetPrintableWidthMm());
            for (const std::string& above : lines) {
                const double free = width - lineMeasurer.TextWidth(above, px, settings.m_strFooterFont);
                const double before = settings.m_nFooterPosition == 2   ? free
                                      : settings.m_nFooterPosition == 1 ? free / 2.0
                                                                        : 0.0;
                pieces.push_back({BlanksForWidth(lineMeasurer, px, settings.m_strFooterFont, before), RunText::Blanks});
                pieces.push_back({above, RunText::Text});
                pieces.push_back({"", RunText::Break});
            }
            last.SplitFooterLine(lead, gap, lineMeasurer, px);
            if (settings.m_nPageNumberAlign < settings.m_nFooterPosition) {
                pieces.push_back({lead, RunText::Blanks});
                number();
                pieces.push_back({gap, RunText::Blanks});
                pieces.push_back({last.m_strFooter, RunText::Text});
            } else {
                pieces.push_back({lead, RunText::Blanks});
                pieces.push_back({last.m_strFooter, RunText::Text});
                pieces.push_back({gap, RunText::Blanks});
                number();
            }
        }
    } else if (footer) {
        alignment = settings.m_nFooterPosition;
        pieces.push_back({settings.m_strFooter, RunText::Text});
    } else {
        alignment = settings.m_nPageNumberAlign;
        number();
    }
    return pieces;
}

} // namespace

XMLElement* CWordOffice::PageSetup()
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr)
        return nullptr;
    m_wdDoc->MarkModified();
    return m_wdDoc->SectionAt(m_wdSel->Start());
}

void CWordOffice::SetPageMargins(float top, float left, float bottom, float right)
{
    XMLElement* sect = PageSetup();
    if (sect == nullptr)
        return;
    StartOnNewPage(sect);
    SetA4(sect);
    XMLElement* margins = Margins(sect);
    margins->SetAttribute("w:top", Twips(top * kPointsPerMm));
    margins->SetAttribute("w:bottom", Twips(bottom * kPointsPerMm));
    margins->SetAttribute("w:left", Twips(left * kPointsPerMm));
    margins->SetAttribute("w:right", Twips(right * kPointsPerMm));
}

void CWordOffice::SetHeaderFooterDistance(float header, float footer)
{
    XMLElement* sect = PageSetup();
    if (sect == nullptr)
        return;
    StartOnNewPage(sect);
    XMLElement* margins = Margins(sect);
    margins->SetAttribute("w:header", Twips(header * kPointsPerMm));
    margins->SetAttribute("w:footer", Twips(footer * kPointsPerMm));
}

void CWordOffice::ApplyPageLayout(const CWordPageLayout* layout)
{
    if (layout == nullptr)
        return;
    XMLElement* sect = PageSetup();
    if (sect == nullptr)
        return;
    SetA4(sect);
    XMLElement* margins = Margins(sect);
    margins->SetAttribute("w:left", Twips(layout->m_fLeftMargin));
    margins->SetAttribute("w:right", Twips(layout->m_fRightMargin));
    margins->SetAttribute("w:top", Twips(layout->m_fTopMargin));
    margins->SetAttribute("w:bottom", Twips(layout->m_fBottomMargin));
    margins->SetAttribute("w:header", Twips(layout->m_fHeaderDistance));
    margins->SetAttribute("w:footer", Twips(layout->m_fFooterDistance));
    SetGridLayout(layout->m_nLayoutMode, layout->m_fLinesPerPage, layout->m_fCharsPerLine);
    StartOnNewPage(sect);
    m_PageLayout = *layout;
}

void CWordOffice::SetGridLayout(int layoutMode, float linesPerPage, float charsPerLine)
{
    XMLElement* sect = PageSetup();
    if (sect == nullptr)
        return;
    StartOnNewPage(sect);
    const XMLElement* size = sect->FirstChildElement("w:pgSz");
    const XMLElement* margins = Margins(sect);
    const float width = Points(size, "w:w", static_cast<float>(kA4WidthTwips) / 20.0f);
    const float height = Points(size, "w:h", static_cast<float>(kA4HeightTwips) / 20.0f);
    const float textWidth = width - Points(margins, "w:left", 0.0f) - Points(margins, "w:right", 0.0f);
    const float textHeight = height - Points(margins, "w:top", 0.0f) - Points(margins, "w:bottom", 0.0f);
    SetGrid(sect, textWidth, textHeight, m_wdDoc->DefaultFontSize(), layoutMode, linesPerPage, charsPerLine);
}

void CWordOffice::ReadPageLayout(CWordPageLayout* out, const CPrintPageSettings* settings)
{
    if (out == nullptr)
        return;
    XMLElement* sect = PageSetup();
    if (sect == nullptr)
        return;
    const XMLElement* size = sect->FirstChildElement("w:pgSz");
    const XMLElement* margins = sect->FirstChildElement("w:pgMar");
    out->m_fPageHeight = Points(size, "w:h", out->m_fPageHeight);
    out->m_fPageWidth = Points(size, "w:w", out->m_fPageWidth);
    out->m_fLeftMargin = Points(margins, "w:left", out->m_fLeftMargin);
    out->m_fTopMargin = Points(margins, "w:top", out->m_fTopMargin);
    out->m_fRightMargin = Points(margins, "w:right", out->m_fRightMargin);
    out->m_fBottomMargin = Points(margins, "w:bottom", out->m_fBottomMargin);
    out->m_fHeaderDistance = Points(margins, "w:header", out->m_fHeaderDistance);
    out->m_fFooterDistance = Points(margins, "w:footer", out->m_fFooterDistance);
    const XMLElement* grid = sect->FirstChildElement("w:docGrid");
    const char* type = grid != nullptr ? grid->Attribute("w:type") : nullptr;
    out->m_nLayoutMode = 0;
    for (std::size_t i = 0; type != nullptr && i < kGridTypes.size(); ++i)
        if (std::strcmp(type, kGridTypes[i]) == 0)
            out->m_nLayoutMode = static_cast<int>(i);
    const float textHeight = out->m_fPageHeight - out->m_fTopMargin - out->m_fBottomMargin;
    const float textWidth = out->m_fPageWidth - out->m_fLeftMargin - out->m_fRightMargin;
    if (out->m_nLayoutMode != 0 && grid != nullptr && WordXml::IntAttribute(grid, "w:linePitch", 0) > 0)
        out->m_fLinesPerPage = textHeight / Points(grid, "w:linePitch", 1.0f);
    if ((out->m_nLayoutMode == 1 || out->m_nLayoutMode == 3) && grid != nullptr) {
        const float pitch = m_wdDoc->DefaultFontSize() + static_cast<float>(WordXml::IntAttribute(grid, "w:charSpace", 0)) / 4096.0f;
        if (pitch > 0.0f)
            out->m_fCharsPerLine = textWidth / pitch;
    }
    // The band extents, from the page settings' own formulas.
    auto mmToPoints = [](int mm) { return static_cast<float>(mm) / 10.0f * CWordPageLayout::kPointsPerCm; };
    if (out->m_bHeader != 0)
        out->m_fHeaderExtent = settings != nullptr ? mmToPoints(settings->GetHeaderExtentMm()) : 0.0f;
    if (out->m_fHeaderExtent <= 0.0f)
        out->m_fHeaderExtent = out->m_fHeaderDistance;
    if (out->m_bFooter != 0)
        out->m_fFooterExtent = settings != nullptr ? mmToPoints(settings->GetFooterExtentMm()) : 0.0f;
    if (out->m_fFooterExtent <= 0.0f)
        out->m_fFooterExtent = out->m_fFooterDistance;
    m_PageLayout = *out;
}

void CWordOffice::WriteHeaderFooter(const CPrintPageSettings& settings, const TextMeasurer& measurer)
{
    if (!settings.IsHeaderPrinted() && !settings.IsFooterPrinted() && settings.m_nPageNumberChecked == 0)
        return;
    WriteHeader(settings);
    WriteFooter(settings, measurer);
    UpdatePageFields();
}

void CWordOffice::WriteHeader(const CPrintPageSettings& settings)
{
    if (!settings.IsHeaderPrinted() || m_wdDoc == nullptr)
        return;
    const std::string name = NewPartName(*m_wdDoc, "header");
    const std::string id = m_wdDoc->SetRelatedPart(
        name,
        BandPart("w:hdr", settings.m_strHeaderFont, BandFontSize(settings.m_nHeaderHeight), settings.m_nHeaderPosition,
                 {{settings.m_strHeader, RunText::Text}}, ""),
        kHeaderType, kHeaderRel);
    for (XMLElement* sect : m_wdDoc->Sections())
        SetReference(m_wdDoc->MainXml(), sect, "w:headerReference", id);
    m_wdDoc->MarkModified();
}

void CWordOffice::WriteFooter(const CPrintPageSettings& settings, const TextMeasurer& measurer)
{
    if ((!settings.IsFooterPrinted() && settings.m_nPageNumberChecked == 0) || m_wdDoc == nullptr)
        return;
    int alignment = 0;
    const std::vector<RunText> pieces = FooterPieces(settings, measurer, alignment);
    const bool field = settings.m_nPageNumberChecked != 0 && settings.m_nStartNumber >= 0;
    const char* code = " PAGE \\* Arabic ";
    const std::string name = NewPartName(*m_wdDoc, "footer");
    const std::string id = m_wdDoc->SetRelatedPart(
        name, BandPart("w:ftr", settings.m_strFooterFont, BandFontSize(settings.m_nFooterHeight), alignment, pieces, code),
        kFooterType, kFooterRel);
    bool first = true;
    for (XMLElement* sect : m_wdDoc->Sections()) {
        SetReference(m_wdDoc->MainXml(), sect, "w:footerReference", id);
        // Numbering starts once, in the first section; the later sections
        // go on counting.
        if (field && first)
            Ensure(sect, "w:pgNumType")->SetAttribute("w:start", settings.m_nStartNumber);
        else if (XMLElement* counting = sect->FirstChildElement("w:pgNumType"))
            counting->DeleteAttribute("w:start");
        first = false;
    }
    m_wdDoc->MarkModified();
}

bool CWordOffice::UpdatePageFields()
{
    if (m_wdDoc == nullptr)
        return true;
    std::vector<XMLElement*> stack{m_wdDoc->Body()};
    while (!stack.empty()) {
        XMLElement* e = stack.back();
        stack.pop_back();
        const char* instr = e->Attribute("w:instr");
        if (std::strcmp(e->Name(), "w:fldSimple") == 0 && instr != nullptr
            && (std::strstr(instr, "PAGE") != nullptr || std::strstr(instr, "NUMPAGES") != nullptr))
            e->DeleteAttribute("w:fldLock");
        for (XMLElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
            stack.push_back(c);
    }
    return true;
}

bool HasChinese(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = Utf8CharAt(text, i);
        if (c.codePoint >= 0x2E80)
            return true;
        i += c.length;
    }
    return false;
}

std::size_t WrappedLineCount(const std::string& text, float widthPt, float sizePt, const std::string& face,
                             const TextMeasurer& measurer)
{
    const double px = static_cast<double>(sizePt) / 72.0 * 96.0;
    const auto measure = [&](const std::string& s) { return measurer.TextWidth(s, px, face) * 72.0 / 96.0 * 1.1; };
    return std::max<std::size_t>(1, WrapToWidth(text, widthPt, measure).size());
}

float NaturalLineHeight(const std::string& text, float sizePt)
{
    // In ems of the font size: the office suites set Chinese in faces with
    // tall lines.
    constexpr float kLatinLine = 1.2f;
    constexpr float kChineseLine = 1.45f;
    return sizePt * (HasChinese(text) ? kChineseLine : kLatinLine);
}

namespace {

// Lines of a band's text in the width, as a word processor fills them, and
// their height: a line with Chinese in it is set in a Chinese face, whose
// lines are taller.
float BandTextHeight(const std::vector<std::string>& paragraphs, float size, float widthPt, const std::string& face,
                     const TextMeasurer& measurer)
{
    float height = 0.0f;
    for (const std::string& text : paragraphs)
        height += static_cast<float>(WrappedLineCount(text, widthPt, size, face, measurer))
                  * NaturalLineHeight(text, size);
    return height;
}

} // namespace

void CWordOffice::GetBandHeights(const CPrintPageSettings& settings, float& header, float& footer,
                                 const TextMeasurer& measurer)
{
    header = footer = 0.0f;
    const float width = static_cast<float>(TextWidthTwips()) / 20.0f;
    if (settings.IsHeaderPrinted())
        header = BandTextHeight({settings.m_strHeader}, BandFontSize(settings.m_nHeaderHeight), width,
                                settings.m_strHeaderFont, measurer);
    if (!settings.IsFooterPrinted() && settings.m_nPageNumberChecked == 0)
        return;
    int alignment = 0;
    std::vector<std::string> lines(1);
    for (const RunText& piece : FooterPieces(settings, measurer, alignment)) {
        if (piece.kind == RunText::Break)
            lines.emplace_back();
        else if (piece.kind == RunText::Field || piece.kind == RunText::Total)
            lines.back() += "999";
        // The blanks only place the texts on lines the writer broke.
        else if (piece.kind == RunText::Text)
            lines.back() += piece.text;
    }
    footer = BandTextHeight(lines, BandFontSize(settings.m_nFooterHeight), width, settings.m_strFooterFont, measurer);
}
