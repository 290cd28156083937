// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportBuilder.h"

#include "CCaseReportModel.h"
#include "CaseReportLayouts.h"
#include "CReportFive.h"
#include "CReportFour.h"
#include "CReportOne.h"
#include "CReportThree.h"
#include "CReportTwo.h"
#include "RecordingDC.h"
#include "UiLanguageScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// An A4 page at 600 dpi: 4960 x 7016 device units.
constexpr LogicalRect kA4At600{0, 0, 4960, 7016};

CPrintPageSettings BareSettings(int margin)
{
    CPrintPageSettings settings;
    settings.m_nLeftMargin = settings.m_nRightMargin = settings.m_nTopMargin = settings.m_nBottomMargin = margin;
    settings.m_nHeaderChecked = settings.m_nFooterChecked = settings.m_nPageNumberChecked = 0;
    settings.m_strHeader.clear();
    settings.m_strFooter.clear();
    settings.m_nGutterWidth = 0;
    settings.m_nStartNumber = 1;
    return settings;
}

TEST(ReportFrame, MarginsGutterAndBands)
{
    // 600 dpi is 600 / 25.4 = 23.622 units to the millimetre; 13 mm is
    // 307.09 units, 8 mm 188.98, 3 mm 70.87.
    CPrintPageSettings settings = BareSettings(13);
    ReportFrameLayout frame = MakeReportFrameLayout(kA4At600, 4960, 600.0f, settings, 0, 1);
    EXPECT_NEAR(frame.unitsPerMm, 23.622f, 0.001f);
    EXPECT_EQ(frame.lineUnit, 58);
    EXPECT_EQ(frame.content, (LogicalRect{307, 307, 4652, 6708}));
    EXPECT_FALSE(frame.gutter || frame.pageNumber || frame.header || frame.footer);

    // A 3 mm gutter on the left is 3 mm of white room more beside the
    // margin, with a thin binding line in it: 1.5 mm from the paper's edge
    // (35.4 units), where 8 mm would stand in the margin.
    settings.m_nGutterWidth = 3;
    frame = MakeReportFrameLayout(kA4At600, 4960, 600.0f, settings, 0, 1);
    EXPECT_EQ(frame.content.left, 307 + 70);
    EXPECT_EQ(frame.gutterFrom, QPoint(35, 307));
    EXPECT_EQ(frame.gutterTo, QPoint(35, 6708));
    EXPECT_GT(frame.gutterPenWidth, 0);
    EXPECT_LE(frame.gutterPenWidth, 5) << "no wider than 0.2 mm";
    // On top it moves the top edge instead.
    settings.m_nGutterPosition = 1;
    frame = MakeReportFrameLayout(kA4At600, 4960, 600.0f, settings, 0, 1);
    EXPECT_EQ(frame.content, (LogicalRect{307, 307 + 70, 4652, 6708}));
    EXPECT_EQ(frame.gutterFrom, QPoint(307, 35));
    // A gutter wider than 8 mm keeps its line 8 mm from the edge.
    settings.m_nGutterWidth = 12;
    frame = MakeReportFrameLayout(kA4At600, 4960, 600.0f, settings, 0, 1);
    EXPECT_EQ(frame.gutterFrom, QPoint(307, 188));

    // Page number, header and footer: the header's line starts its 9 mm
    // (212.6 units) below the paper's top edge, the footer's line and the
    // number at different places share one line that ends 8 mm (189
    // units) above the bottom edge, 7016 - 189 = 6827, as a Word page has
    // them. Their texts are 10.5 pt at the printer's 600 dpi: 87.5 units.
    settings.m_nGutterWidth = 0;
    settings.m_nPageNumberChecked = 1;
    settings.m_nPageNumberAlign = 2;
    settings.m_strHeader = "Head";
    settings.m_nHeaderChecked = 1;
    settings.m_nHeaderHeight = 9;
    settings.m_nHeaderPosition = 1;
    settings.m_strFooter = "Foot";
    settings.m_nFooterChecked = 1;
    settings.m_nFooterHeight = 8;
    frame = MakeReportFrameLayout(kA4At600, 4960, 600.0f, settings, 0, 1);
    EXPECT_NEAR(frame.headerFontHeight, 87.5, 1.0);
    EXPECT_NEAR(frame.footerFontHeight, 87.5, 1.0);
    EXPECT_EQ(frame.headerAt, QPoint((307 + 4652) / 2, 212));
    EXPECT_EQ(frame.headerAlign, DeviceContext::AlignCenter);
    // The content keeps below the header's line, and takes no more room
    // from the 13 mm margin than that line needs.
    EXPECT_GE(frame.content.top, 212 + frame.headerFontHeight);
    EXPECT_LE(frame.content.top, 212 + 2 * frame.headerFontHeight);
    ASSERT_EQ(frame.footerLines, std::vector<QString>{QStringLiteral("Foot")});
    EXPECT_EQ(frame.footerAt[0].x(), 307);
    EXPECT_EQ(frame.footerAt[0].y(), frame.pageNumberAt.y()) << "footer and number on one line";
    EXPECT_EQ(frame.pageNumberAt.x(), 4652);
    EXPECT_EQ(frame.pageNumberAlign, DeviceContext::AlignRight);
    EXPECT_LE(frame.pageNumberAt.y() + frame.footerFontHeight, 6827);
    EXPECT_GE(frame.pageNumberAt.y() + 2 * frame.footerFontHeight, 6827);
    EXPECT_LE(frame.content.bottom, frame.pageNumberAt.y());
    EXPECT_EQ(frame.content.left, 307);
    EXPECT_EQ(frame.content.right, 4652);

    // A band distance of 0 gives the 14 pt the page settings state.
    settings.m_nHeaderHeight = 0;
    frame = MakeReportFrameLayout(kA4At600, 4960, 600.0f, settings, 0, 1);
    EXPECT_NEAR(frame.headerFontHeight, 116.7, 1.0);
    EXPECT_GE(frame.content.top, frame.headerFontHeight) << "the header's line stays above the content";

    // Checked bands without a text take no room; the number alone keeps
    // clear of the content.
    settings.m_strHeader.clear();
    settings.m_strFooter.clear();
    frame = MakeReportFrameLayout(kA4At600, 4960, 600.0f, settings, 0, 1);
    EXPECT_FALSE(frame.header || frame.footer);
    EXPECT_EQ(frame.content.top, 307);
    EXPECT_LE(frame.content.bottom, frame.pageNumberAt.y());
}

TEST(ReportFrame, PageNumberTexts)
{
    struct Case {
        int format;
        int language;
        const char* text;
    };
    const Case cases[] = {
        {0, kEnglish, "1"},        {1, kEnglish, "-1-"},          {2, kEnglish, "Page 1"},
        {2, kChinese, "第1页"},    {3, kEnglish, "Page 1 of 9"}, {3, kChinese, "第1页 共9页"},
        {7, kEnglish, "1"},
    };
    CPrintPageSettings settings = BareSettings(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LanguageScope language(c.language);
        settings.m_nPageNumberFormat = c.format;
        EXPECT_EQ(ReportPageNumberText(settings, 0, 9), QString::fromUtf8(c.text));
    }
    // The start number shifts the page, not the total.
    settings.m_nPageNumberFormat = 3;
    settings.m_nStartNumber = 5;
    const LanguageScope english(kEnglish);
    EXPECT_EQ(ReportPageNumberText(settings, 2, 9), "Page 7 of 9");
}

TEST(ReportFrame, DrawsTheNumberOfTheBuildersPage)
{
    const LanguageScope english(kEnglish);
    CPrintPageSettings settings = BareSettings(13);
    settings.m_nPageNumberChecked = 1;
    settings.m_nPageNumberFormat = 3;
    settings.m_nGutterWidth = 3;
    CCaseReportModel model(&settings);
    CReportBuilder builder(&model, 0);
    builder.SetPage(3);
    builder.SetPageCount(9);
    // A page of 1240 x 1754 pixels at 150 dpi.
    Canvas canvas(1240, 1754);
    canvas.image.setDotsPerMeterX(5906);
    canvas.image.setDotsPerMeterY(5906);
    canvas.painter.end();
    canvas.painter.begin(&canvas.image);
    RecordingDC dc(canvas.painter, true);
    ASSERT_EQ(dc.LogPixelsX(), 150);
    const LogicalRect content = builder.DrawFrame({0, 0, 1240, 1754}, dc, {});
    const DrawnText* number = dc.FindText("Page 4 of 9");
    ASSERT_NE(number, nullptr);
    // 10.5 pt at 150 dpi: 22 pixels, in the footer's face (the number
    // shares the footer's line and was measured in it).
    EXPECT_EQ(std::abs(number->fontHeight), 22);
    EXPECT_EQ(number->font.face.toStdString(), settings.m_strFooterFont);
    // The border frames the content; the gutter is white room of 3 mm with
    // a thin line in it, 1.5 mm from the edge.
    const int g = static_cast<int>(1.5f * 150.0f / 25.4f);
    EXPECT_EQ(content.left, static_cast<int>(13.0f * 150.0f / 25.4f) + static_cast<int>(3.0f * 150.0f / 25.4f));
    EXPECT_EQ(canvas.image.pixelColor(g, 800), QColor(Qt::black));
    EXPECT_EQ(canvas.image.pixelColor(g + 2, 800), QColor(Qt::white));
    EXPECT_EQ(canvas.image.pixelColor(content.left, 800), QColor(Qt::black));
    EXPECT_EQ(canvas.image.pixelColor(content.left + 5, 800), QColor(Qt::white));

    // A result page has no border.
    CReportBuilder two(&model, 1);
    RecordingDC plain(canvas.painter, true);
    const LogicalRect inside = two.DrawFrame({0, 0, 1240, 1754}, plain, {}, false);
    for (const DrawnLine& line : plain.lines)
        EXPECT_NE(line.from.x(), inside.left) << "a border line";
}

TEST(ReportLayouts, FormatOneBands)
{
    // r = 4000 / 40 = 100; project 3, sensor 6 make 6 rows; pile 5 and
    // result 4 make 5.
    const BlockItemCounts counts{3, 6, 5, 4};
    ReportOneBands bands = MakeReportOneBands({0, 0, 1000, 4000}, false, counts);
    EXPECT_EQ(bands.rowUnit, 100);
    EXPECT_EQ(bands.header, (LogicalRect{0, 0, 1000, 100}));
    EXPECT_EQ(bands.pile, (LogicalRect{0, 3400, 500, 4000}));
    EXPECT_EQ(bands.result, (LogicalRect{500, 3400, 1000, 4000}));
    EXPECT_EQ(bands.project, (LogicalRect{0, 2700, 500, 3400}));
    EXPECT_EQ(bands.sensor, (LogicalRect{500, 2700, 1000, 3400}));
    EXPECT_EQ(bands.chart, (LogicalRect{0, 100, 1000, 2700}));
    // Two header rows: the header is 2 r and the chart starts under it.
    bands = MakeReportOneBands({0, 0, 1000, 4000}, true, counts);
    EXPECT_EQ(bands.header.bottom, 200);
    EXPECT_EQ(bands.chart.top, 200);
}

TEST(ReportLayouts, FormatOneSubPagesFollowTheChecks)
{
    using C = ReportOneContent;
    struct Case {
        const char* name;
        std::array<int, 10> checks;
        C pages[3];
    };
    const Case cases[] = {
        {"nothing checked", {}, {C::Nothing, C::Nothing, C::Summary}},
        {"curves, Origin, info", {1, 1, 0, 0, 0, 0, 0, 0, 1, 1}, {C::ResultCurves, C::OriginCurves, C::Summary}},
        {"Origin and info", {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}, {C::OriginCurves, C::Summary, C::Summary}},
        {"curves and info", {0, 0, 1, 0, 0, 0, 0, 0, 0, 1}, {C::ResultCurves, C::Summary, C::Summary}},
        {"curves and Origin", {1, 0, 0, 0, 0, 0, 0, 0, 1, 0}, {C::ResultCurves, C::OriginCurves, C::Summary}},
        {"info alone", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {C::Summary, C::Summary, C::Summary}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Any order: sub-page 1 asked first gives what it gives after 0.
        for (const int sub : {1, 0, 2})
            EXPECT_EQ(ReportOneSubPage(c.checks, sub), c.pages[sub]) << sub;
    }
}

TEST(ReportLayouts, FormatFourListsHoldEveryTextRow)
{
    // r = 100, c = 800 / 8 = 100, the lists from x = 800 - 260.
    const LogicalRect content{0, 0, 800, 4000};
    // 4 project, 6 sensor, 3 pile and 5 result entries.
    ReportFourBands bands = MakeReportFourBands(content, false, {4, 6, 3, 5});
    EXPECT_EQ(bands.title, (LogicalRect{0, 0, 800, 100}));
    EXPECT_EQ(bands.chart, (LogicalRect{0, 100, 540, 4000}));
    EXPECT_EQ(bands.result, (LogicalRect{540, 100, 800, 600})) << "5 results end 6 r below the top";
    EXPECT_EQ(bands.pile, (LogicalRect{540, 600, 800, 1000}));
    EXPECT_EQ(bands.project, (LogicalRect{540, 1000, 800, 1500}));
    EXPECT_EQ(bands.sensor, (LogicalRect{540, 1500, 800, 2100})) << "6 sensors: 6 r";

    // An empty list takes no room and is never turned upside down.
    bands = MakeReportFourBands(content, true, {0, 1, 0, 1});
    EXPECT_EQ(bands.result, (LogicalRect{540, 200, 800, 200}));
    EXPECT_EQ(bands.pile, (LogicalRect{540, 200, 800, 200}));
    EXPECT_EQ(bands.project, (LogicalRect{540, 200, 800, 200}));
    EXPECT_EQ(bands.sensor, (LogicalRect{540, 200, 800, 300}));

    // Every item checked: the column stays inside the content, under the
    // title, the lists one after the other, each with room for its rows.
    for (const bool twoRows : {false, true}) {
        SCOPED_TRACE(twoRows);
        bands = MakeReportFourBands(content, twoRows, {10, 6, 14, 14});
        const std::array<LogicalRect, 4> lists = {bands.result, bands.pile, bands.project, bands.sensor};
        EXPECT_EQ(lists[0].top, bands.title.bottom);
        for (std::size_t i = 1; i < lists.size(); ++i)
            EXPECT_EQ(lists[i].top, lists[i - 1].bottom);
        EXPECT_LE(lists[3].bottom, content.bottom);
        for (const LogicalRect& list : lists)
            EXPECT_GT(list.Height(), 5 * 100 / 2) << "at least half a unit for each of more than five rows";
    }
}

TEST(ReportLayouts, ResultPageBands)
{
    // r = 100, s = 33; 96 dpi puts the information grid 10 units under the
    // rule.
    const LogicalRect content{0, 0, 1000, 4000};
    const ResultPageBands two = CReportTwo::Bands(content, 96);
    EXPECT_EQ(two.title, (LogicalRect{0, 0, 1000, 167}));
    EXPECT_EQ(two.capacity, (LogicalRect{0, 200, 1000, 700}));
    EXPECT_EQ(two.chart, (LogicalRect{0, 733, 1000, 2733}));
    EXPECT_EQ(two.chart.Height(), 20 * 100);
    EXPECT_EQ(two.jcTable.Height(), 0) << "Two has no Jc table";
    EXPECT_EQ(two.ruleY, 3700);
    EXPECT_EQ(two.infoGrid, (LogicalRect{0, 3710, 1000, 4000}));

    const ResultPageBands three = CReportThree::Bands(content, 600);
    EXPECT_EQ(three.chart.Height(), 22 * 100);
    EXPECT_EQ(three.jcTable, (LogicalRect{0, three.chart.bottom + 33, 1000, three.chart.bottom + 633}));
    EXPECT_LE(three.jcTable.bottom, three.ruleY);
    EXPECT_EQ(three.infoGrid.top, 3762);

    const ResultPageBands five = CReportFive::Bands(content, 600);
    EXPECT_EQ(five.chart, (LogicalRect{0, 200, 1000, 3400}));
    EXPECT_EQ(five.resultList, (LogicalRect{0, 3400, 1000, 4000}));
}

// A landscape page laid out as a portrait one squeezed its blocks into
// rows a third lower, and their texts with them, and put a chart's curves
// into a quarter of the page's height. Across landscape paper the parts
// keep the row unit of the paper held upright, stand beside one another
// where the width is, and none runs into another or off the content.
TEST(ReportLayouts, LandscapeBandsKeepTheUprightRowUnitAndNeverOverlap)
{
    // A4 across at 600 dpi, 10/10/15/15 mm margins and a 20 mm gutter:
    // the content 257 x 180 mm, 6070 x 4252 units; held upright the same
    // setup gives a content 297 - 30 = 267 mm high, a row unit of
    // 267 / 40 mm = 157 units.
    const LogicalRect content{709, 354, 6779, 4606};
    constexpr int kUpright = 157;
    const auto inside = [&](const LogicalRect& r) {
        return r.left >= content.left && r.right <= content.right && r.top >= content.top &&
               r.bottom <= content.bottom && r.left <= r.right && r.top <= r.bottom;
    };
    const auto overlap = [](const LogicalRect& a, const LogicalRect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    const auto check = [&](const char* name, int rowUnit, int expectedUnit, std::vector<LogicalRect> parts) {
        SCOPED_TRACE(name);
        EXPECT_EQ(rowUnit, expectedUnit);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(inside(parts[i])) << "part " << i;
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(overlap(parts[i], parts[j])) << "parts " << i << " and " << j;
        }
    };

    // Format One, the items of a usual report: 6 project, 9 pile and 9
    // result entries make 1 + 7 + 10 rows, well inside the page's 27.
    ReportOneBands one = MakeReportOneBands(content, false, {6, 0, 9, 9}, kUpright);
    check("One", one.rowUnit, kUpright, {one.header, one.chart, one.project, one.sensor, one.pile, one.result});
    EXPECT_LE(one.chart.right, one.project.left) << "the blocks stand beside the chart";
    EXPECT_GE(one.chart.Width(), content.Width() / 3);
    // Every item and two header rows: 2 + 11 + 15 rows do not fit 157
    // units each; the unit is 4252 / 28 = 151, as large as the page holds.
    one = MakeReportOneBands(content, true, {10, 6, 14, 14}, kUpright);
    check("One, every item", one.rowUnit, 4252 / 28,
          {one.header, one.chart, one.project, one.sensor, one.pile, one.result});

    const ResultPageBands two = CReportTwo::Bands(content, 600, kUpright);
    check("Two", two.rowUnit, kUpright, {two.title, two.capacity, two.chart, two.infoGrid});
    EXPECT_LT(two.chart.bottom, two.ruleY);
    const ResultPageBands three = CReportThree::Bands(content, 600, kUpright);
    check("Three", three.rowUnit, kUpright, {three.title, three.capacity, three.chart, three.jcTable, three.infoGrid});
    EXPECT_TRUE(three.jcDown);
    EXPECT_LE(three.chart.right, three.jcTable.left) << "the Jc table stands beside the chart";
    EXPECT_GE(three.jcTable.Height(), 14 * kUpright) << "its title and 12 rows";
    const ResultPageBands five = CReportFive::Bands(content, 600, kUpright);
    check("Five", five.rowUnit, kUpright, {five.title, five.chart, five.resultList});
    EXPECT_EQ(five.chartArrangement, 1) << "two by two across the width";

    // Format Four: 9 results, 9 pile and 6 project entries take 9 + 10 + 7
    // units, more than the page's height: two columns of lists.
    const ReportFourBands four = MakeReportFourBands(content, false, {6, 0, 9, 9}, kUpright);
    check("Four", four.rowUnit, kUpright, {four.title, four.chart, four.result, four.pile, four.project});
    EXPECT_LE(four.chart.right, std::min(four.result.left, four.project.left));
    EXPECT_EQ(four.result.Height(), 9 * kUpright);
    EXPECT_EQ(four.project.Height(), 7 * kUpright);
}

TEST(ReportLayouts, EveryFormatHasItsLayout)
{
    CCaseReportModel model;
    for (int format = 0; format < CCaseReportModel::kFormatCount; ++format) {
        const auto builder = MakeCaseReportBuilder(format, model);
        ASSERT_NE(builder, nullptr) << format;
        EXPECT_EQ(builder->GetFormat(), format);
    }
    EXPECT_EQ(MakeCaseReportBuilder(5, model), nullptr);
    EXPECT_EQ(MakeCaseReportBuilder(-1, model), nullptr);
}

} // namespace
