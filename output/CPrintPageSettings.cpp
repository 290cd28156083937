// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPrintPageSettings.h"

#include "AppSettings.h"
#include "MathOperation.h"
#include "PageUnits.h"
#include "ProgramUtils.h"
#include "TypedNumber.h"
#include "XmlHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// A4 width in mm: the printable width is counted from it.
constexpr int kPageWidthMm = 210;

// A band's text in the lines it takes in room, a quarter of the line at
// least where the margins or a page number leave less: one line holding
// the whole text when it fits.
std::vector<std::string> WrapBandText(const std::string& text, double room, double line,
                                      const std::function<double(const std::string&)>& measure)
{
    // Example: with a line of 800 px and 100 px left by the margins, the room becomes 200 px, a
    // quarter of the line.
    room = std::max(room, line / 4.0);
    if (measure(text) <= room)
        return {text};
    return WrapToWidth(text, room, measure);
}

// Word page layouts take points at 28.3527 to the centimetre.
float MmToLayoutPoints(int mm)
{
    // Example: 25 mm is 2.5 cm, about 70.88 points.
    return static_cast<float>(mm) / 10.0f * CWordPageLayout::kPointsPerCm;
}

std::string BandFont()
{
    // An interface language of 1 takes Times New Roman; any other takes 宋体.
    return g_UiLanguage == 1 ? "Times New Roman" : "宋体";
}

} // namespace

CPrintPageSettings::CPrintPageSettings()
{
    // Every object starts from the general preset, extra distances reset to 0 included.
    SetDefaults();
}

void CPrintPageSettings::SetCommonDefaults()
{
    // The footer is ticked but its text is empty, so IsFooterPrinted stays false until a text is
    // given; page number format 0 prints the bare number.
    m_strHeader.clear();
    m_strFooter.clear();
    m_nHeaderPosition = 0;
    m_nFooterPosition = 0;
    m_nFooterChecked = 1;
    m_strHeaderFont = BandFont();
    m_strFooterFont = BandFont();
    m_nPageNumberAlign = 2;
    m_nPageNumberFormat = 0;
    m_nStartNumber = 1;
    m_nGutterPosition = 0;
    m_nGutterWidth = 0;
    m_nLayoutMode = 2;
    m_fCharsPerLine = 39.0f;
    m_nLayoutExtra = 0;
}

void CPrintPageSettings::SetPreset(const Preset& preset)
{
    // The common values come first so the preset's own fields overwrite them; the four margins all
    // take the one preset margin.
    SetCommonDefaults();
    m_nHeaderChecked = preset.header ? 1 : 0;
    m_nHeaderHeight = preset.headerHeight;
    m_nFooterHeight = preset.footerHeight;
    m_nPageNumberChecked = preset.pageNumber ? 1 : 0;
    m_nLeftMargin = m_nRightMargin = m_nTopMargin = m_nBottomMargin = preset.margin;
    // When the preset leaves them alone the extra distances keep their earlier values;
    // ToWordPageLayout uses the band height in place of a negative one.
    if (preset.resetExtraDistances) {
        m_nFooterExtraDistance = 0;
        m_nHeaderExtraDistance = 0;
    }
    m_fLinesPerPage = preset.linesPerPage;
}

void CPrintPageSettings::SetDefaults()
{
    SetPreset({true, 3, 3, true, 10, 44.0f, true});
}

void CPrintPageSettings::SetReportDefaults()
{
    SetPreset({true, 9, 8, true, 13, 44.0f, true});
}

void CPrintPageSettings::SetPileDrivingDefaults()
{
    // The extra distances stay as they are.
    SetPreset({false, 9, 8, false, 13, 49.0f, false});
}

// The spellings of the stored names ("HorizontalAlginment",
// "gutterSettings", "FontFamilyIndex" holding a font's name) are those of
// the option files already in use.
bool CPrintPageSettings::LeavesAPage() const
{
    // Each size must lie from 0 to 296 mm. Example: left 30, right 30, gutter 150 sum to 210,
    // which is not below 210, so no page is left; top 150 with bottom 147 fails the same way at
    // 297.
    for (const int size : {m_nLeftMargin, m_nRightMargin, m_nTopMargin, m_nBottomMargin, m_nGutterWidth, m_nHeaderHeight,
                           m_nFooterHeight}) {
        if (size < 0 || size >= 297)
            return false;
    }
    // A4 portrait in mm; wide sums in int stay far from overflow above.
    return m_nLeftMargin + m_nRightMargin + m_nGutterWidth < 210 && m_nTopMargin + m_nBottomMargin < 297;
}

namespace {

// Cuts text to CPrintPageSettings::kBandTextBytes at the start of a UTF-8
// character; true when it was longer.
bool CutToBandTextBytes(std::string& text)
{
    // A byte of the form 10xxxxxx continues a UTF-8 character, so n steps back to that character's
    // first byte and the character is dropped whole; text[n] exists because the text is longer
    // than n. A text of exactly kBandTextBytes bytes is kept as it is.
    std::size_t n = CPrintPageSettings::kBandTextBytes;
    if (text.size() <= n)
        return false;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    text.resize(n);
    return true;
}

} // namespace

bool CPrintPageSettings::LoadFromXml(XMLElement* parent, const std::string& source)
{
    // Without a PrintSettings element the current settings stay, and this counts as success.
    XMLElement* settings = XmlFindChild(parent, "PrintSettings");
    if (settings == nullptr)
        return true;
    // A copy of everything before reading, so that any failure below can put the object back as a
    // whole.
    const CPrintPageSettings before = *this;
    // The first number that is none: the file's page settings are then not
    // used at all, as a margin read up to a comma is another page.
    std::string fault;
    // A missing group leaves its fields untouched, but a group lacking a child sets that field to
    // the fallback ("" or 0), because the XmlGetChild helpers assign the fallback before looking.
    auto band = [settings, &fault](const char* group, std::string& content, int& checked, int& position,
                                   int& height, std::string& font) {
        XMLElement* g = XmlFindChild(settings, group);
        if (g == nullptr)
            return;
        XmlGetChildText(g, "Content", content, "");
        XmlGetChildInt(g, "Checked", checked, 0, fault);
        XmlGetChildInt(g, "Position", position, 0, fault);
        XmlGetChildInt(g, "Height", height, 0, fault);
        XmlGetChildText(g, "FontFamilyIndex", font, "");
    };
    band("PageHeader", m_strHeader, m_nHeaderChecked, m_nHeaderPosition, m_nHeaderHeight, m_strHeaderFont);
    band("PageFooter", m_strFooter, m_nFooterChecked, m_nFooterPosition, m_nFooterHeight, m_strFooterFont);
    // A text the dialog could not have taken (600 bytes of a footer pushed
    // a report's figure off its page) is held to what it takes.
    const bool headerCut = CutToBandTextBytes(m_strHeader);
    const bool footerCut = CutToBandTextBytes(m_strFooter);
    if (headerCut || footerCut) {
        const bool both = headerCut && footerCut;
        if (g_UiLanguage == 1) {
            const std::string which = both ? "header and footer texts" : headerCut ? "header text" : "footer text";
            ShowInfoBox("The page " + which + (source.empty() ? "" : " in " + source) + (both ? " are" : " is")
                        + " longer than the " + std::to_string(kBandTextBytes) + " bytes the page setup takes; "
                        + (both ? "they are" : "it is") + " cut to them.");
        } else {
            const std::string which = both ? "页眉和页脚文字" : headerCut ? "页眉文字" : "页脚文字";
            ShowInfoBox((source.empty() ? "" : source + " 中的") + which + "超过页面设置可容纳的 "
                        + std::to_string(kBandTextBytes) + " 字节，已截短。");
        }
    }
    // Same rule as band: an absent group keeps its fields, and an absent child sets its field to
    // 0.
    auto ints = [settings, &fault](const char* group, std::initializer_list<std::pair<const char*, int*>> fields) {
        XMLElement* g = XmlFindChild(settings, group);
        if (g == nullptr)
            return;
        for (const auto& [name, field] : fields)
            XmlGetChildInt(g, name, *field, 0, fault);
    };
    ints("PageNumbers", {{"Checked", &m_nPageNumberChecked},
                         {"HorizontalAlginment", &m_nPageNumberAlign},
                         {"PageNumberFormat", &m_nPageNumberFormat},
                         {"StartNumber", &m_nStartNumber}});
    ints("PageMargins", {{"Left", &m_nLeftMargin}, {"Right", &m_nRightMargin}, {"Top", &m_nTopMargin},
                         {"Bottom", &m_nBottomMargin}});
    ints("gutterSettings", {{"GutterPosition", &m_nGutterPosition}, {"GutterWidth", &m_nGutterWidth}});
    // A reading error restores every field, the band texts already read and cut included, and the
    // caller gets false after the message.
    if (!fault.empty()) {
        *this = before;
        // In English the source follows " in "; the Chinese message puts the source itself before
        // 中的.
        const std::string from = source.empty() ? std::string() : (g_UiLanguage == 1 ? " in " : " ") + source;
        ShowInfoBox(g_UiLanguage == 1 ? "The page settings" + from + " are not used: " + fault
                                            + ". The default page settings are used."
                                      : source + " 中的页面设置未被采用：" + fault + "。将使用默认页面设置。");
        return false;
    }
    // Numbers that read well but leave no printable area are refused in the same way.
    if (LeavesAPage())
        return true;
    *this = before;
    const std::string from = source.empty() ? std::string() : (g_UiLanguage == 1 ? " in " : " ") + source;
    ShowInfoBox(g_UiLanguage == 1 ? "The page settings" + from
                                        + " leave no page to print on (a negative size or margins wider than the "
                                          "sheet); the default page settings are used."
                                  : source + " 中的页面设置无法留出打印区域（尺寸为负或页边距超出纸张），将使用默认页面设置。");
    return false;
}

void CPrintPageSettings::SaveToXml(XMLDocument* doc, XMLElement* parent) const
{
    // With a null document or parent nothing is written.
    if (doc == nullptr || parent == nullptr)
        return;
    // An existing PrintSettings element is reused, so children it holds that are not written here
    // stay in it.
    XMLElement* settings = XmlFindChild(parent, "PrintSettings");
    if (settings == nullptr)
        settings = doc->NewElement("PrintSettings");
    // Each group is moved behind the ones before it, so a file written by
    // hand in another order is saved in the usual one.
    auto group = [doc, settings](const char* name) {
        XMLElement* g = XmlFindChild(settings, name);
        return g != nullptr ? g : doc->NewElement(name);
    };
    auto band = [doc, settings, &group](const char* name, const std::string& content, int checked, int position,
                                        int height, const std::string& font) {
        XMLElement* g = group(name);
        XmlSetChildText(doc, g, "Content", content);
        XmlSetChildInt(doc, g, "Checked", checked);
        XmlSetChildInt(doc, g, "Position", position);
        XmlSetChildInt(doc, g, "Height", height);
        XmlSetChildText(doc, g, "FontFamilyIndex", font);
        settings->InsertEndChild(g);
    };
    band("PageHeader", m_strHeader, m_nHeaderChecked, m_nHeaderPosition, m_nHeaderHeight, m_strHeaderFont);
    band("PageFooter", m_strFooter, m_nFooterChecked, m_nFooterPosition, m_nFooterHeight, m_strFooterFont);
    auto ints = [doc, settings, &group](const char* name, std::initializer_list<std::pair<const char*, int>> fields) {
        XMLElement* g = group(name);
        for (const auto& [child, value] : fields)
            XmlSetChildInt(doc, g, child, value);
        settings->InsertEndChild(g);
    };
    ints("PageNumbers", {{"Checked", m_nPageNumberChecked},
                         {"HorizontalAlginment", m_nPageNumberAlign},
                         {"PageNumberFormat", m_nPageNumberFormat},
                         {"StartNumber", m_nStartNumber}});
    ints("PageMargins", {{"Left", m_nLeftMargin}, {"Right", m_nRightMargin}, {"Top", m_nTopMargin},
                         {"Bottom", m_nBottomMargin}});
    ints("gutterSettings", {{"GutterPosition", m_nGutterPosition}, {"GutterWidth", m_nGutterWidth}});
    parent->InsertEndChild(settings);
}

bool CPrintPageSettings::IsHeaderPrinted() const
{
    // A ticked band with an empty text is not printed.
    return m_nHeaderChecked != 0 && !m_strHeader.empty();
}

bool CPrintPageSettings::IsFooterPrinted() const
{
    return m_nFooterChecked != 0 && !m_strFooter.empty();
}

int CPrintPageSettings::GetPrintableWidthMm() const
{
    // Example: left margin 10, a left gutter of 5 and right margin 10 leave 210 - 15 - 10 = 185
    // mm.
    return kPageWidthMm - GetLeftMarginWithGutterMm() - m_nRightMargin;
}

// The band reaches from the page's edge over its distance and one line of
// its font.
int CPrintPageSettings::BandExtentMm(int distance, const std::string& font, const TextMeasurer& measurer) const
{
    // The font size comes from the band distance, is turned into whole pixels (rounded half up),
    // the measured line height is truncated to whole pixels, converted to whole mm and added to
    // the distance.
    const double size = FontSizeForBandHeight(distance);
    const double px = std::trunc(PointsToPixels(size) + 0.5);
    const double h = std::trunc(measurer.FontHeight(px, font));
    return static_cast<int>(PixelsToMm(h)) + distance;
}

int CPrintPageSettings::GetHeaderExtentMm(const TextMeasurer& measurer) const
{
    if (!IsHeaderPrinted())
        return 0;
    return BandExtentMm(m_nHeaderHeight, m_strHeaderFont, measurer);
}

int CPrintPageSettings::GetFooterExtentMm(const TextMeasurer& measurer) const
{
    // Page numbers print in the footer band.
    if (!IsFooterPrinted() && m_nPageNumberChecked == 0)
        return 0;
    return BandExtentMm(m_nFooterHeight, m_strFooterFont, measurer);
}

std::string CPrintPageSettings::FormatPageNumber(int index, int pageCount) const
{
    // index counts from 0 and is shifted by the start number. Example: index 4, start 1, format 3,
    // 12 pages gives "Page 5 of 12"; any format other than 1 to 3 prints the bare number.
    const int n = index + m_nStartNumber;
    const bool english = g_UiLanguage == 1;
    char text[64];
    switch (m_nPageNumberFormat) {
    case 1:
        std::snprintf(text, sizeof text, "-%d-", n);
        break;
    case 2:
        std::snprintf(text, sizeof text, english ? "Page %d" : "第%d页", n);
        break;
    case 3:
        std::snprintf(text, sizeof text, english ? "Page %d of %d" : "第%d页 共%d页", n, pageCount);
        break;
    default:
        std::snprintf(text, sizeof text, "%d", n);
        break;
    }
    return text;
}

bool CPrintPageSettings::SplitFooterLine(std::string& leadIn, std::string& gap, const TextMeasurer& measurer,
                                         double pixelHeight, const std::string& number) const
{
    leadIn.clear();
    gap.clear();
    // The line is split only when both the footer text and the page number print, at different
    // positions; otherwise leadIn and gap stay empty.
    if (!IsFooterPrinted() || m_nPageNumberChecked == 0 || m_nFooterPosition == m_nPageNumberAlign)
        return false;
    // With no height given, the text is measured at a third of the footer distance, converted from
    // mm to pixels.
    const double px = pixelHeight > 0.0 ? pixelHeight : MmToPixels(m_nFooterHeight / 3.0);
    const std::string& face = m_strFooterFont;
    // Without the page's own number, page 100 stands for the widest a
    // report is likely to reach, so the line does not shift from page to
    // page.
    const double wf = measurer.TextWidth(m_strFooter, px, face);
    const double wp = measurer.TextWidth(number.empty() ? FormatPageNumber(100, 100) : number, px, face);
    // a and b are the left and right of the two positions, with wa and wb their widths, whichever
    // of the two items each one is.
    const bool footerFirst = m_nFooterPosition < m_nPageNumberAlign;
    const int a = footerFirst ? m_nFooterPosition : m_nPageNumberAlign;
    const int b = footerFirst ? m_nPageNumberAlign : m_nFooterPosition;
    const double wa = footerFirst ? wf : wp;
    const double wb = footerFirst ? wp : wf;
    const double width = MmToPixels(GetPrintableWidthMm());
    // Example for a at 0: width 700, wa 200, wb 100; b at 2 gives x = 600 and a gap of 400 px, b
    // at 1 gives x = 300 and a gap of 100 px. When the texts overlap the gap is empty rather than
    // negative.
    if (a == 0) {
        double x = width - wb;
        if (b == 1)
            x /= 2.0;
        gap = BlanksForWidth(measurer, px, face, std::max(0.0, x - wa));
    } else {
        const double lead = (width - wa) / 2.0;
        leadIn = BlanksForWidth(measurer, px, face, lead);
        gap = BlanksForWidth(measurer, px, face, std::max(0.0, (width - wb) - (wa + lead)));
    }
    return true;
}

std::vector<std::string> CPrintPageSettings::WrapFooter(const TextMeasurer& measurer, double pixelHeight,
                                                       bool numberBeside) const
{
    if (!IsFooterPrinted())
        return {};
    const std::string& face = m_strFooterFont;
    const auto measure = [&](const std::string& text) { return measurer.TextWidth(text, pixelHeight, face); };
    const double width = MmToPixels(GetPrintableWidthMm());
    double room = width;
    // Example with width 700 and number 60: a number at the same position leaves 640, a centred
    // number leaves 320, a centred footer beside a side number leaves 580 so it clears the number
    // symmetrically, and other pairings leave 640.
    if (numberBeside && m_nPageNumberChecked != 0) {
        // The number as SplitFooterLine counts it, and two blanks between
        // it and the footer text.
        const double number = measure(FormatPageNumber(100, 100)) + measure("  ");
        if (m_nFooterPosition == m_nPageNumberAlign)
            room = width - number;
        else if (m_nPageNumberAlign == 1)
            room = (width - number) / 2.0;
        else if (m_nFooterPosition == 1)
            room = width - 2.0 * number;
        else
            room = width - number;
    }
    // The full width serves as the line, so the room never falls below a quarter of it.
    return WrapBandText(m_strFooter, room, width, measure);
}

std::vector<std::string> CPrintPageSettings::WrapHeader(const TextMeasurer& measurer, double pixelHeight) const
{
    if (!IsHeaderPrinted())
        return {};
    const std::string& face = m_strHeaderFont;
    const auto measure = [&](const std::string& text) { return measurer.TextWidth(text, pixelHeight, face); };
    // The printable width already leaves the gutter out.
    const double width = MmToPixels(GetPrintableWidthMm());
    // A header has no page number beside it, so it takes the whole printable width.
    return WrapBandText(m_strHeader, width, width, measure);
}

double CPrintPageSettings::GetGutterLineMm() const
{
    // Half the gutter, at most 8 mm; negative widths count as 0. Example: a gutter of 6 gives 3, a
    // gutter of 8 gives 4, one of 9 or more gives 8.
    constexpr double kLineMm = 8.0;
    const int width = std::max(m_nGutterWidth, 0);
    return width > kLineMm ? kLineMm : width / 2.0;
}

int CPrintPageSettings::GetTopGutterMm() const
{
    // Gutter position 0 puts the gutter on the left, any other value on top; exactly one of the
    // two getters returns the width.
    return m_nGutterPosition != 0 ? std::max(m_nGutterWidth, 0) : 0;
}

int CPrintPageSettings::GetLeftGutterMm() const
{
    return m_nGutterPosition == 0 ? std::max(m_nGutterWidth, 0) : 0;
}

int CPrintPageSettings::GetTopMarginWithGutterMm() const
{
    return m_nTopMargin + GetTopGutterMm();
}

int CPrintPageSettings::GetLeftMarginWithGutterMm() const
{
    return m_nLeftMargin + GetLeftGutterMm();
}

void CPrintPageSettings::ToWordPageLayout(CWordPageLayout& layout) const
{
    // The gutter is white room on the binding side, as on the printed
    // pages: the margin there grows by it, so that every width the
    // reports take from the margins leaves it free.
    layout.m_fTopMargin = MmToLayoutPoints(GetTopMarginWithGutterMm());
    layout.m_fLeftMargin = MmToLayoutPoints(GetLeftMarginWithGutterMm());
    layout.m_fBottomMargin = MmToLayoutPoints(m_nBottomMargin);
    layout.m_fRightMargin = MmToLayoutPoints(m_nRightMargin);
    layout.m_fHeaderDistance = MmToLayoutPoints(m_nHeaderHeight);
    layout.m_fFooterDistance = MmToLayoutPoints(m_nFooterHeight);
    layout.m_bHeader = IsHeaderPrinted() ? 1 : 0;
    layout.m_bFooter = (IsFooterPrinted() || m_nPageNumberChecked != 0) ? 1 : 0;
    layout.m_nLayoutMode = m_nLayoutMode;
    layout.m_fLinesPerPage = m_fLinesPerPage;
    layout.m_fCharsPerLine = m_fCharsPerLine;
    layout.m_nReserved = m_nLayoutExtra;
    // A negative extra distance falls back to the band height.
    layout.m_fFooterExtent =
        MmToLayoutPoints(m_nFooterExtraDistance < 0 ? m_nFooterHeight : m_nFooterExtraDistance);
    layout.m_fHeaderExtent =
        MmToLayoutPoints(m_nHeaderExtraDistance < 0 ? m_nHeaderHeight : m_nHeaderExtraDistance);
}

float FontSizeForBandHeight(int distanceMm)
{
    constexpr float kEps = 0.0001f;
    // A band at the very edge gets 14 pt.
    if (distanceMm == 0)
        return 14.0f;
    // Example: s = 10.3 gives candidates 10 (off by 0.3) and 10.5 (off by 0.2), so 10.5; at s =
    // 10.25 the strict IsLess keeps the first, 10. Any result below 5 pt, e.g. s = 3.1 or a
    // negative distance, becomes 5.
    const double s = MmToPoints(distanceMm) / 3.8;
    const double n = std::trunc(s);
    // The nearer of the whole and the half point; on a tie the whole one.
    float best = 99999.0f;
    float size = 0.0f;
    for (const double candidate : {n, n + 0.5}) {
        const float distance = static_cast<float>(std::fabs(s - candidate));
        if (MathOperation::IsLess(distance, best, kEps)) {
            best = distance;
            size = static_cast<float>(candidate);
        }
    }
    if (MathOperation::IsLess(size, 5.0f, kEps))
        size = 5.0f;
    return size;
}

bool XmlGetChildText(XMLElement* element, const std::string& name, std::string& out, const std::string& fallback)
{
    // The fallback is set first so out always holds a value; an element without text gives the
    // fallback and false.
    out = fallback;
    XMLElement* child = XmlFindChild(element, name);
    if (child == nullptr || child->GetText() == nullptr)
        return false;
    out = child->GetText();
    return true;
}

bool XmlGetChildInt(XMLElement* element, const std::string& name, int& out, int fallback, std::string& fault)
{
    // The fallback is set first; a number that does not read leaves it there, returns false and
    // lets ReadIntegerField describe the error in fault.
    out = fallback;
    XMLElement* child = XmlFindChild(element, name);
    if (child == nullptr)
        return false;
    // An element left empty states no number either.
    const char* text = child->GetText();
    const std::optional<int> read = TypedNumber::ReadIntegerField(name, text != nullptr ? text : "", fault);
    if (!read)
        return false;
    out = *read;
    return true;
}
