// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDrawBaseReport.h"

#include "CIntergrityPrintContent.h"
#include "CPrintPageSettings.h"
#include "HalfEmMeasurer.h"
#include "ReportPrintArea.h"
#include "../draw/RecordingDC.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

CPrintPageSettings BaseSettings()
{
    CPrintPageSettings s;
    s.SetReportDefaults();
    s.m_nHeaderChecked = 0;
    s.m_nFooterChecked = 0;
    s.m_nPageNumberChecked = 0;
    s.m_nFooterHeight = 3;
    s.m_nStartNumber = 1;
    return s;
}

// A page that draws nothing of its own, so the base's bands stand alone.
class EmptyReport : public CDrawBaseReport {
public:
    using CDrawBaseReport::CDrawBaseReport;
    void LayoutPage(DeviceContext&, const LogicalRect& area) override { m_rcPage = area; }
};

// A4 in 0.1 mm, y up from the paper's corner, 13 mm margins.
constexpr LogicalRect kArea{130, -130, 1970, -2840};

} // namespace

// The bands' texts for the combinations of header, footer and page number.
TEST(CDrawBaseReportTest, HeaderFooterComposition)
{
    const HalfEmMeasurer measurer;
    struct Case {
        const char* name;
        int headerChecked;
        const char* header;
        int footerChecked;
        const char* footer;
        int pageNumbers;
        int numberFormat;
        int numberAlign;
        int footerPosition;
        int page;
        BandLine headerLine;
        BandLine footerLine;
    };
    const Case cases[] = {
        {"header on, empty text: no header", 1, "", 0, "", 0, 0, 0, 0, 0, {}, {}},
        {"header text", 1, "Lab A", 0, "", 0, 0, 0, 0, 0, {true, "Lab A", 1, 9}, {}},
        {"footer on, empty text, no page numbers: no footer", 0, "", 1, "", 0, 0, 0, 0, 0, {}, {}},
        {"page number alone, at least 5 mm", 0, "", 0, "", 1, 2, 2, 0, 0, {}, {true, "第1页", 2, 5}},
        {"format 1", 0, "", 0, "", 1, 1, 1, 0, 2, {}, {true, "-3-", 1, 5}},
        {"footer and number at one place", 0, "", 1, "Checked", 1, 0, 1, 1, 4, {}, {true, "Checked 5", 1, 5}},
        {"footer alone", 0, "", 1, "Checked", 0, 0, 0, 2, 4, {}, {true, "Checked", 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPrintPageSettings s = BaseSettings();
        s.m_nHeaderChecked = c.headerChecked;
        s.m_strHeader = c.header;
        s.m_nHeaderPosition = 1;
        s.m_nHeaderHeight = 9;
        s.m_nFooterChecked = c.footerChecked;
        s.m_strFooter = c.footer;
        s.m_nFooterPosition = c.footerPosition;
        s.m_nPageNumberChecked = c.pageNumbers;
        s.m_nPageNumberFormat = c.numberFormat;
        s.m_nPageNumberAlign = c.numberAlign;
        const HeaderFooterPlan plan = ComposeHeaderFooter(s, c.page, 0, measurer);
        EXPECT_EQ(plan.header, c.headerLine);
        BandLine expected = c.footerLine;
        // A footer alone is as high as its band reaches.
        if (expected.shown && c.pageNumbers == 0)
            expected.heightMm = std::max(s.m_nFooterHeight, s.GetFooterExtentMm(measurer));
        EXPECT_EQ(plan.footer, expected);
    }
}

// Footer left, page number right: one left-aligned line whose blanks are
// measured in the band's own font. A 20 mm band prints in 14.5 pt (5.12 mm):
// 2.56 mm a character on a 184 mm line; the number is the page's own, "1"
// (2.56 mm), and the footer is 15.3 mm, so (184 - 2.56 - 15.3) / 2.56 =
// 64.9 gives 64 blanks. Measured at the footer distance's third (6.7 mm)
// it would be 47; measured as page 101, 62, and the number stood two
// characters short of the right side.
TEST(CDrawBaseReportTest, FooterAndPageNumberAtDifferentPlaces)
{
    const HalfEmMeasurer measurer;
    CPrintPageSettings s = BaseSettings();
    s.m_nFooterChecked = 1;
    s.m_strFooter = "Footer";
    s.m_nFooterHeight = 20;
    s.m_nPageNumberChecked = 1;
    s.m_nPageNumberFormat = 0;
    s.m_nFooterPosition = 0;
    s.m_nPageNumberAlign = 2;
    ASSERT_NEAR(BandFontMm(20), 14.5 * 25.4 / 72.0, 1e-9);
    HeaderFooterPlan plan = ComposeHeaderFooter(s, 0, 0, measurer);
    EXPECT_EQ(plan.footer.text, "Footer" + std::string(64, ' ') + "1");
    EXPECT_EQ(plan.footer.alignment, 0);

    // Number left of the footer: the number comes first.
    s.m_nFooterPosition = 2;
    s.m_nPageNumberAlign = 0;
    plan = ComposeHeaderFooter(s, 0, 0, measurer);
    EXPECT_EQ(plan.footer.text, "1" + std::string(64, ' ') + "Footer");
}

// The binding line of every gutter the page dialog allows (1 to 5 mm) and
// of wider ones a stored file may hold, left and at the top: the area moves
// the gutter's width away from the margin, and the line stands in the
// gutter, the strip of that width at the paper's binding edge, as on the
// printed CASE pages: 8 mm from the edge, or in the middle of a gutter no
// wider than that. No gutter, no line.
TEST(CDrawBaseReportTest, GutterLine)
{
    const HalfEmMeasurer measurer;
    CPrintPageSettings s = BaseSettings();
    s.m_nGutterWidth = 0;
    EXPECT_FALSE(ComputeGutterLine(s, kArea, 10.0, 1).shown);
    for (const int position : {0, 1}) {
        for (const int width : {1, 2, 3, 4, 5, 10, 20}) {
            SCOPED_TRACE(testing::Message() << "position " << position << ", " << width << " mm");
            s.m_nGutterPosition = position;
            s.m_nGutterWidth = width;
            const std::array<int, 4> margins = WantedMarginsMm(s, measurer);
            EXPECT_EQ(margins[0], 13 + (position == 0 ? width : 0));
            EXPECT_EQ(margins[1], 13 + (position == 1 ? width : 0));
            // A4 with y up from the paper's top-left corner, in 0.1 mm.
            const LogicalRect paper = PaperPrintArea(margins, 210, 297);
            const LogicalRect area{paper.left, -paper.top, paper.right, -paper.bottom};
            const GutterLine line = ComputeGutterLine(s, area, 10.0, 1);
            ASSERT_TRUE(line.shown);
            // 0.1 mm from the binding edge: 5 w for w up to 8 mm, else 80.
            const int fromEdge = width > 8 ? 80 : 5 * width;
            if (position == 0) {
                EXPECT_EQ(line.x1, line.x2);
                EXPECT_EQ(line.x1, fromEdge);
                EXPECT_EQ(line.y1, area.top);
                EXPECT_EQ(line.y2, area.bottom);
            } else {
                EXPECT_EQ(line.y1, line.y2);
                EXPECT_EQ(line.y1, -fromEdge);
                EXPECT_EQ(line.x1, area.left);
                EXPECT_EQ(line.x2, area.right);
            }
        }
    }
}

// On paper the header prints above the area and the page number below it,
// never inside the area that the page then fills; the binding line stands
// in the 8 mm gutter at the paper's edge.
TEST(CDrawBaseReportTest, BandsArePrintedOutsideTheArea)
{
    CPrintPageSettings s = BaseSettings();
    s.m_nHeaderChecked = 1;
    s.m_strHeader = "Lab A";
    s.m_nHeaderHeight = 9;
    s.m_nPageNumberChecked = 1;
    s.m_nPageNumberFormat = 2;
    s.m_nGutterWidth = 8;
    CIntergrityPrintContent content(&s, std::string());
    EmptyReport report(&content, nullptr);

    Canvas canvas(2100, 2970);
    canvas.image.setDotsPerMeterX(10000);
    canvas.image.setDotsPerMeterY(10000);
    RecordingDC dc(canvas.painter, true);
    dc.SetMapMode(DeviceContext::MapLoMetric);
    // The area the print run gives these settings on A4, y up from the
    // paper's top-left corner.
    const LogicalRect paper = PaperPrintArea(WantedMarginsMm(s), 210, 297);
    const LogicalRect area{paper.left, -paper.top, paper.right, -paper.bottom};
    report.DrawPage(dc, area, 0);

    const DrawnText* header = dc.FindText(QStringLiteral("Lab A"));
    ASSERT_NE(header, nullptr);
    EXPECT_GT(header->at.y(), area.top);
    EXPECT_LT(header->at.y(), 0);
    const DrawnText* number = dc.FindText(QStringLiteral("第1页"));
    ASSERT_NE(number, nullptr);
    EXPECT_LT(number->at.y(), area.bottom);
    EXPECT_GT(number->at.y(), -2970);
    // The binding line, in the gutter: within 8 mm of the paper's edge.
    ASSERT_EQ(dc.lines.size(), 1u);
    EXPECT_EQ(dc.lines[0].from.x(), dc.lines[0].to.x());
    EXPECT_GT(dc.lines[0].from.x(), 0);
    EXPECT_LT(dc.lines[0].from.x(), 80);
    EXPECT_EQ(CDrawBaseReport::GetLineHeight(nullptr), 14);
}

// Footer left and page number right on paper: the blanks between them are
// measured in the printed font, so the number ends at the area's right
// side, not where screen metrics would put it. The line is spaced for the
// page's own number, so page 1 ends short of the side by less than a
// blank (spaced for a three-digit number it stood two digits short).
TEST(CDrawBaseReportTest, PrintedPageNumberEndsAtTheRightSide)
{
    CPrintPageSettings s = BaseSettings();
    s.m_nFooterChecked = 1;
    s.m_strFooter = "Checked";
    s.m_nFooterPosition = 0;
    s.m_nFooterHeight = 8;
    s.m_nPageNumberChecked = 1;
    s.m_nPageNumberAlign = 2;
    CIntergrityPrintContent content(&s, std::string());
    EmptyReport report(&content, nullptr);

    Canvas canvas(2100, 2970);
    canvas.image.setDotsPerMeterX(10000);
    canvas.image.setDotsPerMeterY(10000);
    RecordingDC dc(canvas.painter, true);
    dc.SetMapMode(DeviceContext::MapLoMetric);
    report.DrawPage(dc, kArea, 0);

    ASSERT_EQ(dc.texts.size(), 1u);
    const DrawnText& line = dc.texts[0];
    ASSERT_TRUE(line.text.startsWith(QStringLiteral("Checked ")));
    ASSERT_TRUE(line.text.endsWith(QStringLiteral(" 1")));
    EXPECT_EQ(line.at.x(), kArea.left);
    LogicalFont font;
    font.height = line.fontHeight;
    font.face = QString::fromStdString(s.m_strFooterFont);
    dc.SelectFont(font);
    const int end = line.at.x() + dc.GetTextExtent(line.text).width();
    const int blank = dc.GetTextExtent(QStringLiteral(" ")).width();
    EXPECT_LE(end, kArea.right + 1);
    EXPECT_GE(end, kArea.right - blank - 1);
}

// A printer that cannot print the top 12 mm of the sheet: a header set 9 mm
// below the paper's edge prints whole at the first row the printer
// reaches (the device's origin), not cut off above it; with a 5 mm edge it
// stands at its 9 mm, 4 mm below that row.
TEST(CDrawBaseReportTest, HeaderStaysOnThePrintableSheet)
{
    CPrintPageSettings s = BaseSettings();
    s.m_nHeaderChecked = 1;
    s.m_strHeader = "Lab A";
    s.m_nHeaderHeight = 9;
    CIntergrityPrintContent content(&s, std::string());
    for (const int edge : {120, 50}) {
        SCOPED_TRACE(edge);
        EmptyReport report(&content, nullptr);
        report.SetDeviceMargins(0, edge, 0, 0);
        Canvas canvas(2100, 2970);
        canvas.image.setDotsPerMeterX(10000);
        canvas.image.setDotsPerMeterY(10000);
        RecordingDC dc(canvas.painter, true);
        dc.SetMapMode(DeviceContext::MapLoMetric);
        // 20 mm from the paper's top edge, y up from the printable origin.
        report.DrawPage(dc, LogicalRect{130, edge - 200, 1970, -2700}, 0);
        const DrawnText* header = dc.FindText(QStringLiteral("Lab A"));
        ASSERT_NE(header, nullptr);
        const int expected = std::min(0, edge - 90);
        EXPECT_NEAR(header->at.y(), expected, 2);
    }
}
