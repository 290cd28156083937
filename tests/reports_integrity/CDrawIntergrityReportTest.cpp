// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDrawIntergrityReport.h"

#include "AppSettings.h"
#include "CBmpWriter.h"
#include "CCaseCalc.h"
#include "CReportDictionary.h"
#include "CTestInfo.h"
#include "DataFileType.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "RunProgram.h"
#include "TestParamBlock.h"
#include "UiLanguageScope.h"
#include "../draw/RecordingDC.h"
#include "../files/ScratchFolder.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using F = CIntergrityPrintContent::Flag;

// A4 in 0.1 mm, y up from the paper's corner, 13 mm margins.
constexpr LogicalRect kArea{130, -130, 1970, -2840};

// One pile with a blow of count samples 0.05 ms apart: a pulse at 3 ms and
// its reflection at 12 ms; onset 2 ms, peak 3 ms, toe 12 ms, defect 7 ms.
struct Pile {
    std::vector<float> force;
    std::vector<float> zv;
    CCaseCalc calc;
    CReportDictionary dictionary;
    CIntergrityPrintContent content{nullptr, std::string()};

    explicit Pile(int count = 1024)
    {
        InitGlobalTables();
        force.resize(static_cast<std::size_t>(count));
        zv.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) * 0.05f;
            const float pulse = t > 2.0f && t < 4.0f ? std::sin((t - 2.0f) * 1.5707964f) : 0.0f;
            const float echo = t > 11.0f && t < 13.0f ? 0.3f * std::sin((t - 11.0f) * 1.5707964f) : 0.0f;
            force[static_cast<std::size_t>(i)] = 2000.0f * (pulse + echo);
            zv[static_cast<std::size_t>(i)] = 2000.0f * (pulse - echo);
        }
        calc.SetData(force.data(), zv.data(), count, 0.05f);
        calc.SetTimes(2.0f, 3.0f, 12.0f);
        calc.SetDefect(7.0f);
        calc.BindSeries();
        dictionary.SetValues(CTestInfo(), TestParamBlock(), calc, DataFileType::Qtv);
    }

    CurveMarkerTimes Times() const
    {
        const CCaseCalc& c = *dictionary.GetCurrentCalc();
        return {c.GetDuration(), c.GetOnsetTime(), c.GetPeakTime(), c.GetReflectTime(), c.GetDefectTime()};
    }
};

IntergrityFlags Flags(std::initializer_list<F> on)
{
    IntergrityFlags flags{};
    for (const F f : on)
        flags[static_cast<std::size_t>(f)] = 1;
    return flags;
}

bool IsColour(const QImage& image, int x, int y, const QColor& colour)
{
    return image.pixelColor(x, y) == colour;
}

int CountEverywhere(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += IsColour(image, x, y, colour) ? 1 : 0;
    }
    return n;
}

std::uint32_t U32(const QByteArray& bytes, int at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.constData() + at, 4);
    return v;
}

} // namespace

// The block rectangles of both formats with the description on and off.
TEST(CDrawIntergrityReportTest, PageLayout)
{
    struct Case {
        const char* name;
        int style;
        bool description;
        IntergrityPageLayout expected;
    };
    const Case cases[] = {
        {"Universal, description",
         0,
         true,
         {{130, -130, 1970, -295},
          {130, -295, 1970, -455},
          {130, -510, 1970, -910},
          {130, -910, 1970, -2760},
          {130, -2760, 1970, -2840},
          2,
          4}},
        // One row less: the curves gain 10 mm.
        {"Universal, no description",
         0,
         false,
         {{130, -130, 1970, -295},
          {130, -295, 1970, -455},
          {130, -510, 1970, -810},
          {130, -810, 1970, -2760},
          {130, -2760, 1970, -2840},
          2,
          3}},
        {"JiangSu, description",
         1,
         true,
         {{130, -130, 1970, -510}, {}, {130, -510, 1970, -910}, {130, -910, 1970, -2760}, {130, -2760, 1970, -2840}, 0, 4}},
        {"JiangSu, no description",
         2,
         false,
         {{130, -130, 1970, -510}, {}, {130, -510, 1970, -810}, {130, -810, 1970, -2760}, {130, -2760, 1970, -2840}, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IntergrityPageLayout got = LayOutIntergrityPage(kArea, c.style, c.description, -1);
        EXPECT_EQ(got.title, c.expected.title);
        EXPECT_EQ(got.project, c.expected.project);
        EXPECT_EQ(got.pile, c.expected.pile);
        EXPECT_EQ(got.curves, c.expected.curves);
        EXPECT_EQ(got.footer, c.expected.footer);
        EXPECT_EQ(got.projectRows, c.expected.projectRows);
        EXPECT_EQ(got.pileRows, c.expected.pileRows);
    }
}

// The cells of each table row for the flag combinations: {value?, text,
// column, span}. Every row covers the six columns exactly.
TEST(CDrawIntergrityReportTest, TableRowPlans)
{
    using Row = std::vector<ReportTableCell>;
    const auto pair = [](const std::string& caption, int column, int span) {
        return Row{{false, caption, column, 1}, {true, caption, column + 1, span}};
    };
    const auto join = [](std::initializer_list<Row> parts) {
        Row row;
        for (const Row& p : parts)
            row.insert(row.end(), p.begin(), p.end());
        return row;
    };
    struct Case {
        const char* name;
        bool project;
        int row;
        IntergrityFlags flags;
        bool english;
        Row expected;
    };
    const Case cases[] = {
        {"reviewer off: the name spans the row", true, 0, Flags({}), true, pair("Project Name", 0, 5)},
        {"reviewer on", true, 0, Flags({F::printReviewer}), true,
         join({pair("Project Name", 0, 3), pair("Reviewer", 4, 1)})},
        {"tester on", true, 1, Flags({F::printOperatcr}), false, join({pair("检测单位", 0, 3), pair("测试人", 4, 1)})},
        {"area off, date on", false, 0, Flags({F::printTestDate}), true,
         join({pair("Pile ID", 0, 3), pair("Date Test", 4, 1)})},
        {"area and date on", false, 0, Flags({F::printAR, F::printTestDate}), true,
         join({pair("Pile ID", 0, 1), pair("CSA(m²)", 2, 1), pair("Date Test", 4, 1)})},
        {"area on, date and time off", false, 0, Flags({F::printAR}), true,
         join({pair("Pile ID", 0, 3), pair("CSA(m²)", 4, 1)})},
        {"date and time on", false, 0, Flags({F::printTestDate, F::printTestTime}), false,
         join({pair("桩号", 0, 3), pair("检测日期/时间", 4, 1)})},
        // The time takes the date's place and the area keeps its own pair.
        {"time and area on, date off", false, 0, Flags({F::printAR, F::printTestTime}), true,
         join({pair("Pile ID", 0, 1), pair("CSA(m²)", 2, 1), pair("Date Test/Time", 4, 1)})},
        {"time on, area and date off", false, 0, Flags({F::printTestTime}), true, pair("Pile ID", 0, 5)},
        {"nothing beside the pile", false, 0, Flags({}), true, pair("Pile ID", 0, 5)},
        {"row 1", false, 1, Flags({}), false,
         join({pair("测点下桩长(m)", 0, 1), pair("波速（m/s）", 2, 1), pair("桩底反射时间（µs）", 4, 1)})},
        {"DFN on", false, 2, Flags({F::printDFN}), true,
         join({pair("Beta", 0, 1), pair("Pile Level", 2, 1), pair("Penetration(mm)", 4, 1)})},
        {"DFN off: an empty pair", false, 2, Flags({}), true,
         join({pair("Beta", 0, 1), pair("Pile Level", 2, 1), pair("", 4, 1)})},
        {"description", false, 3, Flags({}), true, pair("Integrity", 0, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Row got = c.project ? ProjectTableRow(c.row, c.flags, c.english) : PileTableRow(c.row, c.flags, c.english);
        EXPECT_EQ(got, c.expected);
        int next = 0;
        for (const ReportTableCell& cell : got) {
            EXPECT_EQ(cell.column, next);
            next += cell.span;
        }
        EXPECT_EQ(next, 6);
    }
}

// Frame and caption on paper, charts only in a picture; the gap carries the
// height's sign and the last chart reaches the block's bottom.
TEST(CDrawIntergrityReportTest, CurveBlockLayout)
{
    // Paper: h = -1850, gap -12, caption -80, charts (-1850 + 36 + 80) / 2.
    CurveBlockLayout paper = LayOutCurveBlock({130, -910, 1970, -2760}, true, 10.0, true);
    EXPECT_EQ(paper.caption, (LogicalRect{142, -910, 1958, -990}));
    EXPECT_EQ(paper.chartCount, 2);
    EXPECT_EQ(paper.charts[0], (LogicalRect{142, -1002, 1958, -1869}));
    EXPECT_EQ(paper.charts[1], (LogicalRect{142, -1881, 1958, -2760}));
    EXPECT_EQ(paper.band, (LogicalRect{142, -1869, 1958, -1881}));

    // A 695 x 548 picture: gap 3, no caption.
    const CurveBlockLayout one = LayOutCurveBlock({0, 0, 695, 548}, false, 96 / 25.4, false);
    EXPECT_EQ(one.chartCount, 1);
    EXPECT_EQ(one.charts[0], (LogicalRect{3, 3, 692, 548}));
    const CurveBlockLayout two = LayOutCurveBlock({0, 0, 695, 548}, false, 96 / 25.4, true);
    EXPECT_EQ(two.charts[0], (LogicalRect{3, 3, 692, 272}));
    EXPECT_EQ(two.charts[1], (LogicalRect{3, 275, 692, 548}));
}

// Marker places on a 1000-unit curve area of a 100 ms record drawn at 10
// units a millisecond: onset 10, peak 12, toe 50, defect 30 ms.
TEST(CDrawIntergrityReportTest, MarkerGeometry)
{
    const LogicalRect chart{0, 0, 1000, 400};
    const TimeToX tenPerMs = [](float t) { return static_cast<int>(std::lround(t * 10.0f)); };
    const CurveMarkerTimes times{100.0f, 10.0f, 12.0f, 50.0f, 30.0f};
    const IntergrityFlags all = Flags({F::printDefect, F::printDummyPile, F::printReflectTime});
    IntergrityFlags atPeak = all;
    atPeak[F::printTopOrRise] = 1;

    // At the onset: toe and defect move by onset - peak (-20).
    CurveMarkerPlan p = PlanCurveMarkers(chart, 0, times, tenPerMs, all);
    EXPECT_TRUE(p.headShown);
    EXPECT_EQ(p.headX, 100);
    EXPECT_EQ(p.bottomX, 480);
    EXPECT_EQ(p.defectX, 280);
    EXPECT_TRUE(p.defectBarShown);
    EXPECT_EQ(p.barTop, 350);
    EXPECT_EQ(p.barBottom, 367);
    EXPECT_TRUE(p.dummyShown);
    EXPECT_EQ(p.dummyLeft, 100);
    EXPECT_EQ(p.dummyRight, 480);
    EXPECT_TRUE(p.reflectTextShown);
    EXPECT_EQ(p.reflectText, (LogicalRect{496, 200, 1000, 350}));

    // At the peak: nothing shifts.
    p = PlanCurveMarkers(chart, 0, times, tenPerMs, atPeak);
    EXPECT_EQ(p.headX, 120);
    EXPECT_EQ(p.bottomX, 500);
    EXPECT_EQ(p.defectX, 300);

    // A toe past the displayed time (the first half of the record shown):
    // no line, no text, and the dummy pile stops at the area's edge.
    const TimeToX twentyPerMs = [](float t) { return static_cast<int>(std::lround(t * 20.0f)); };
    p = PlanCurveMarkers(chart, 0, {100.0f, 10.0f, 12.0f, 70.0f, 30.0f}, twentyPerMs, all);
    EXPECT_FALSE(p.bottomShown);
    EXPECT_FALSE(p.reflectTextShown);
    EXPECT_TRUE(p.dummyShown);
    EXPECT_EQ(p.dummyRight, 1000);

    // The text goes on the last chart only; the defect bar and the dummy
    // pile on the first.
    IntergrityFlags twoCharts = all;
    twoCharts[F::printDW2UW] = 1;
    EXPECT_FALSE(PlanCurveMarkers(chart, 0, times, tenPerMs, twoCharts).reflectTextShown);
    p = PlanCurveMarkers(chart, 1, times, tenPerMs, twoCharts);
    EXPECT_TRUE(p.reflectTextShown);
    EXPECT_TRUE(p.defectShown);
    EXPECT_FALSE(p.defectBarShown);
    EXPECT_FALSE(p.dummyShown);

    // On paper (y up) the bars and the text still sit in the lower part.
    p = PlanCurveMarkers({0, 0, 1000, -400}, 0, times, tenPerMs, all);
    EXPECT_EQ(p.barTop, -350);
    EXPECT_EQ(p.barBottom, -367);
    EXPECT_EQ(p.reflectText, (LogicalRect{496, -200, 1000, -350}));

    // No defect, no duration: no markers.
    p = PlanCurveMarkers(chart, 0, {100.0f, 10.0f, 12.0f, 50.0f, -1.0f}, tenPerMs, all);
    EXPECT_FALSE(p.defectShown);
    p = PlanCurveMarkers(chart, 0, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, tenPerMs, all);
    EXPECT_FALSE(p.headShown || p.bottomShown || p.defectShown || p.dummyShown || p.reflectTextShown);
}

// The Universal page leaves the day the report is handed in blank, to be
// written by hand, in either language.
TEST(CDrawIntergrityReportTest, FooterDateLine)
{
    struct Case {
        int language;
        int style;
        const char* footer;
    };
    const Case cases[] = {
        {kEnglish, 0, "Report Date:    /  /   "},
        {kChinese, 0, "提交报告时间：    年  月  日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.footer);
        LanguageScope language(c.language);
        Pile pile;
        pile.content.m_nReportStyle = c.style;
        CDrawIntergrityReport report(&pile.content, &pile.dictionary);
        Canvas canvas(2100, 2970);
        canvas.image.setDotsPerMeterX(10000);
        canvas.image.setDotsPerMeterY(10000);
        RecordingDC dc(canvas.painter, true);
        dc.SetMapMode(DeviceContext::MapLoMetric);
        report.DrawPage(dc, LogicalRect{130, -130, 1970, -2840}, 0);
        EXPECT_NE(dc.FindText(QString::fromUtf8(c.footer)), nullptr);
    }
}

// The longest project name, test unit and operator the record's fields
// take (100 characters each) and the longest captions, on a page between
// 40 mm margins in either language: no text of the tables crosses a border
// of its cell or leaves the page's area. A text is read where it is drawn, in the font
// it is drawn with, against the border lines drawn beside it.
TEST(CDrawIntergrityReportTest, LongestTextsStayInTheirCells)
{
    for (const int language : {kEnglish, kChinese}) {
        SCOPED_TRACE(language);
        LanguageScope scope(language);
        Pile pile;
        CTestInfo info;
        info.m_strProjectName = std::string(100, 'W');
        info.m_strTestCompany = "Harbour Road Geotechnical Testing and Inspection Services of the Eastern District";
        info.m_strOperator = std::string(60, 'M') + " " + std::string(39, 'M');
        info.m_strPileId = "PILE-0123456789-ABCDEFGHIJ";
        pile.dictionary.SetValues(info, TestParamBlock(), pile.calc, DataFileType::Qtv);
        pile.content.m_nFlags.fill(1);
        CDrawIntergrityReport report(&pile.content, &pile.dictionary);
        Canvas canvas(2100, 2970);
        canvas.image.setDotsPerMeterX(10000);
        canvas.image.setDotsPerMeterY(10000);
        RecordingDC dc(canvas.painter, true);
        dc.SetMapMode(DeviceContext::MapLoMetric);
        const LogicalRect area{400, -400, 1700, -2570};
        report.DrawPage(dc, area, 0);
        ASSERT_FALSE(dc.texts.empty());
        const std::vector<DrawnText> texts = dc.texts;
        const std::vector<DrawnLine> lines = dc.lines;
        for (const DrawnText& t : texts) {
            dc.SelectFont(t.font);
            const QSize extent = dc.GetTextExtent(t.text);
            const int left = t.at.x();
            const int right = left + extent.width();
            // y up: the text reaches from its top down by its height.
            const int top = t.at.y();
            const int bottom = top - std::abs(extent.height());
            if (top > area.top)
                continue; // the header band above the area
            // The tables: the title's 16.5 mm, the project table and the
            // pile table end 38 + 4 x 10 mm below the area's top.
            if (bottom < area.top - 780)
                continue;
            EXPECT_GE(left, area.left) << t.text.toStdString();
            EXPECT_LE(right, area.right) << t.text.toStdString();
            for (const DrawnLine& l : lines) {
                if (l.from.x() != l.to.x())
                    continue;
                const int lineTop = std::max(l.from.y(), l.to.y());
                const int lineBottom = std::min(l.from.y(), l.to.y());
                const int mid = (top + bottom) / 2;
                if (mid > lineTop || mid < lineBottom)
                    continue;
                EXPECT_FALSE(l.from.x() > left && l.from.x() < right)
                    << "\"" << t.text.toStdString() << "\" from " << left << " to " << right << " crosses the border at "
                    << l.from.x();
            }
        }
    }
}

// A record of one sample has no duration: the charts stay white, nothing
// is divided by zero, and the picture is still written.
TEST(CDrawIntergrityReportTest, RecordWithoutDurationDrawsEmptyCharts)
{
    Pile pile(1);
    CDrawIntergrityReport report(&pile.content, &pile.dictionary);
    const QImage picture = report.RenderCurvesImage(184, 145);
    ASSERT_EQ(picture.size(), QSize(695, 548));
    const int white = CountEverywhere(picture, Qt::white);
    const int grey = CountEverywhere(picture, QColor(128, 128, 128));
    EXPECT_EQ(white + grey, 695 * 548);
}

// 184 x 145 mm is 695 x 548 pixels; the BMP is a valid 24-bit file and the
// EMF a metafile. A file that cannot be written is said to the engineer and
// to the caller.
TEST(CDrawIntergrityReportTest, PictureFiles)
{
    EXPECT_EQ(PictureSidePixels(184), 695);
    EXPECT_EQ(PictureSidePixels(145), 548);
    const LanguageScope english(kEnglish);
    Pile pile;
    CDrawIntergrityReport report(&pile.content, &pile.dictionary);
    scratch::ScratchFolder folder;
    RecordingMessageSink sink;

    ASSERT_TRUE(report.ExportBmp(184, 145, folder / "curves.bmp"));
    QFile bmp(QString::fromStdString(folder / "curves.bmp"));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray bytes = bmp.readAll();
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(bytes, 2), static_cast<std::uint32_t>(54 + CBmpWriter::RowSize(695) * 548));
    EXPECT_EQ(static_cast<std::uint32_t>(bytes.size()), U32(bytes, 2));
    EXPECT_EQ(U32(bytes, 18), 695u);
    EXPECT_EQ(U32(bytes, 22), 548u);
    EXPECT_EQ(bytes[28], 24);
    EXPECT_EQ(QImage(QString::fromStdString(folder / "curves.bmp")).size(), QSize(695, 548));

    ASSERT_TRUE(report.ExportEmf(184, 145, folder / "curves.emf"));
    QFile emf(QString::fromStdString(folder / "curves.emf"));
    ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
    const QByteArray meta = emf.readAll();
    ASSERT_GE(meta.size(), 88);
    EXPECT_EQ(U32(meta, 0), 1u);
    EXPECT_EQ(meta.mid(40, 4), QByteArray(" EMF"));
    EXPECT_EQ(sink.count(), 0u);

    EXPECT_FALSE(report.ExportBmp(184, 145, folder / "missing/curves.bmp"));
    EXPECT_FALSE(report.ExportEmf(184, 145, folder / "missing/curves.emf"));
    ASSERT_EQ(sink.count(), 2u);
    const std::string missing = folder / "missing";
    EXPECT_EQ(sink.messages()[0].text,
              "Cannot write " + missing + "/curves.bmp: the folder " + missing + " does not exist.");
    EXPECT_EQ(sink.messages()[1].text,
              "Cannot write " + missing + "/curves.emf: the folder " + missing + " does not exist.");
    EXPECT_EQ(sink.messages()[1].caption, "Error");
}

// The office suite opens the metafile and draws the green markers.
TEST(CDrawIntergrityReportTest, EmfOpensInLibreOffice)
{
    const std::string soffice = FindProgram("soffice");
    ASSERT_FALSE(soffice.empty()) << kInstallOfficeTools;
    const LanguageScope english(kEnglish);
    Pile pile;
    CDrawIntergrityReport report(&pile.content, &pile.dictionary);
    scratch::ScratchFolder folder;
    ASSERT_TRUE(report.ExportEmf(184, 145, folder / "curves.emf"));
    const std::string profile = "-env:UserInstallation=file://" + folder.path() + "/profile";
    ASSERT_TRUE(RunProgram({soffice, profile, "--headless", "--convert-to", "png", "--outdir", folder.path(),
                            folder / "curves.emf"},
                           folder / "soffice.log", std::chrono::seconds(240)));
    const QImage png(QString::fromStdString(folder / "curves.png"));
    ASSERT_FALSE(png.isNull());
    int green = 0;
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            const QColor c = png.pixelColor(x, y);
            green += (c.green() > 100 && c.red() < 60 && c.blue() < 60) ? 1 : 0;
        }
    }
    EXPECT_GT(green, 100);
}
