// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Curve Print: the paging of the signal-matching document, the pages as
// drawn in 0.01-inch units, and the frame's commands on the samples.
#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CCaseAnTabView.h"
#include "CCaseResTabView.h"
#include "CMainFrame.h"
#include "CPrintFrame.h"
#include "CTvxAnView.h"
#include "CTvxModel.h"
#include "DriftNotice.h"
#include "CTvxResTabView.h"
#include "CaseChartPrinter.h"
#include "CaseResultValues.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "CurvePrintOwner.h"
#include "CurvePrintPages.h"
#include "ForceUnit.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "CPrintPageSettings.h"
#include "PdfWords.h"
#include "PlotLayoutRecorder.h"
#include "RunProgram.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "PrintTestSupport.h"
#include "RecordingDC.h"
#include "SWTabView.h"
#include "CPILEINFODlg.h"
#include "SideInfoView.h"
#include "SineRecordModel.h"
#include "TestParamBlock.h"
#include "../analysis/CaseTestBlow.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Segment rows' texts start 10 right of the column lines, which share 700
// units among nine columns.
int ColumnX(int k)
{
    return static_cast<int>(60 + k * 700.0 / 9);
}

// The texts drawn in one column, top to bottom.
std::vector<QString> ColumnTexts(const RecordingDC& dc, int k)
{
    std::vector<const DrawnText*> found;
    for (const DrawnText& t : dc.texts) {
        if (t.at.x() == ColumnX(k))
            found.push_back(&t);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const DrawnText* a, const DrawnText* b) { return a->at.y() > b->at.y(); });
    std::vector<QString> texts;
    for (const DrawnText* t : found)
        texts.push_back(t->text);
    return texts;
}

const DrawnText* TextAt(const RecordingDC& dc, int x, int y)
{
    for (const DrawnText& t : dc.texts) {
        if (t.at == QPoint(x, y))
            return &t;
    }
    return nullptr;
}

// A model of the given pile length built from a sine pair; the segment
// count follows the length.
std::unique_ptr<CTvxModel> MakeModel(float length)
{
    auto model = std::make_unique<CTvxModel>();
    SetSineRecord(*model, length);
    return model;
}

// Ru of every segment the same but the first's, damping likewise.
void SetResistance(CTvxModel& model)
{
    for (int g = 0; g < model.GetSegmentCount(); ++g) {
        model.SetSegmentValue('R', g, g == 0 ? 40.0f : 10.0f);
        model.SetSegmentValue('J', g, g == 0 ? 0.9f : 0.3f);
    }
}

class ForceUnitScope {
public:
    explicit ForceUnitScope(int unit) : m_saved(appSettings())
    {
        appSettings().m_nForceUnit = unit;
        appSettings().m_fGravity = 10.0f;
    }
    ~ForceUnitScope() { appSettings() = m_saved; }

private:
    AppSettings m_saved;
};

TEST(CurvePrintPaging, PagesAndRoutesBySegmentCount)
{
    using P = TvxPrintPage;
    struct Case {
        int segments;
        int pages;
        int fullPages;
        int lastRows;
        std::vector<P> route; // pages 1..pages
    };
    // The first page holds 28 rows, a continuation page 34; the two rows of
    // averages close the table on the page that has room for both.
    const Case cases[] = {
        {0, 2, 0, 0, {P::Summary, P::SoilModel}},
        {20, 2, 0, 0, {P::Summary, P::SoilModel}},
        {26, 2, 0, 0, {P::Summary, P::SoilModel}},
        {27, 3, 0, 0, {P::Summary, P::LastTable, P::SoilModel}},
        {28, 3, 0, 0, {P::Summary, P::LastTable, P::SoilModel}},
        {29, 3, 0, 1, {P::Summary, P::LastTable, P::SoilModel}},
        {60, 3, 0, 32, {P::Summary, P::LastTable, P::SoilModel}},
        {61, 4, 1, 0, {P::Summary, P::Continuation, P::LastTable, P::SoilModel}},
        {62, 4, 1, 0, {P::Summary, P::Continuation, P::LastTable, P::SoilModel}},
        {95, 5, 2, 0, {P::Summary, P::Continuation, P::Continuation, P::LastTable, P::SoilModel}},
        {96, 5, 2, 0, {P::Summary, P::Continuation, P::Continuation, P::LastTable, P::SoilModel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        const TvxPrintPaging paging = CountTvxPrintPages(c.segments);
        EXPECT_EQ(paging.printPages, c.pages);
        EXPECT_EQ(paging.fullPages, c.fullPages);
        EXPECT_EQ(paging.lastRows, c.lastRows);
        for (int page = 1; page <= c.pages; ++page)
            EXPECT_EQ(RouteTvxPage(paging, page), c.route[static_cast<std::size_t>(page - 1)]) << "page " << page;
        EXPECT_EQ(RouteTvxPage(paging, 0), P::None);
        EXPECT_EQ(RouteTvxPage(paging, c.pages + 1), P::None);
    }
}

TEST(CurvePrintPages, SummaryTableOfAShortPileEndsAtTheToe)
{
    ForceUnitScope kN(0);
    const auto model = MakeModel(8.0f);
    SetResistance(*model);
    const int n = model->GetSegmentCount();
    ASSERT_GT(n, 2);
    ASSERT_LT(n, 28);
    Canvas canvas;
    RecordingDC dc(canvas.painter);
    dc.SetMapMode(DeviceContext::MapLoEnglish);
    PrintTvxSummary(dc, *model, TvxPrintInput{7, 2.0f});

    const QString total = QString::number(static_cast<double>(model->GetTotalResistance()), 'f', 1);
    const DrawnText* first = TextAt(dc, 50, -30);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->text.startsWith(QStringLiteral("Trial 7, Rult= ") + total + QStringLiteral(" + 0.0 kN ")))
        << first->text.toStdString();
    const QString capacity =
        QStringLiteral("Total TARVEX Capacity:%1;Along Shaft:%2;At Toe:%3 kN")
            .arg(total, QString::number(static_cast<double>(model->GetShaftResistance()), 'f', 1),
                 QString::number(static_cast<double>(model->GetToeResistance()), 'f', 1));
    const DrawnText* second = dc.FindText(capacity);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->at.x(), 50);
    EXPECT_LT(second->at.y(), -30 - 16);

    // Column 0: the caption's three lines, then one row a segment: the
    // table ends at the toe, with the force there the toe's (total less the
    // whole shaft) at the pile's length below the gauges, and closes with
    // the averages on this page, which has room for them.
    const std::vector<QString> numbers = ColumnTexts(dc, 0);
    ASSERT_EQ(numbers.size(), 3U + static_cast<std::size_t>(n) + 2U);
    EXPECT_EQ(numbers[3], QStringLiteral("0"));
    EXPECT_EQ(numbers[2 + static_cast<std::size_t>(n)], QString::number(n - 1));
    EXPECT_EQ(numbers[3 + static_cast<std::size_t>(n)], QStringLiteral("Avg. Shaft"));
    EXPECT_EQ(numbers.back(), QStringLiteral("Toe"));
    const QString toe = QString::number(static_cast<double>(model->GetToeResistance()), 'f', 1);
    const std::vector<QString> forces = ColumnTexts(dc, 4);
    const std::vector<QString> ru = ColumnTexts(dc, 3);
    const std::vector<QString> distance = ColumnTexts(dc, 1);
    const std::vector<QString> depth = ColumnTexts(dc, 2);
    ASSERT_EQ(depth.size(), 4U + static_cast<std::size_t>(n));
    EXPECT_EQ(forces.back(), toe);
    EXPECT_EQ(distance.back(), QStringLiteral("8.0"));
    EXPECT_EQ(depth.back(), QStringLiteral("6.0"));
    const float ls = model->GetSegmentLength();
    EXPECT_EQ(depth[4], QString::number(static_cast<double>(ls - 2.0f), 'f', 1));
    // Captions name the force unit.
    EXPECT_EQ(ru[1], QStringLiteral("kN"));
}

TEST(CurvePrintPages, ContinuationAndLastTableCarryTheSumAndTheMeans)
{
    ForceUnitScope tonnes(1);
    const auto model = MakeModel(64.0f);
    SetResistance(*model);
    const int n = model->GetSegmentCount();
    ASSERT_GE(n, 62) << "the pile must fill a continuation page";
    const TvxPrintPaging paging = CountTvxPrintPages(n);
    const std::vector<TvxSegmentRow> rows = TvxSegmentRows(*model, n, 0.0f);

    Canvas canvas;
    RecordingDC page2(canvas.painter);
    page2.SetMapMode(DeviceContext::MapLoEnglish);
    PrintTvxContinuation(page2, *model, TvxPrintInput{}, 2);
    const std::vector<QString> numbers = ColumnTexts(page2, 0);
    ASSERT_EQ(numbers.size(), 34U);
    EXPECT_EQ(numbers.front(), QStringLiteral("28"));
    EXPECT_EQ(numbers.back(), QStringLiteral("61"));
    // The sum counts from segment 0, across page 1: Ru of segment 0 is 4
    // times the others', so the sum of 29 segments is 32 of their Ru.
    const float ru = rows[1].ru;
    EXPECT_EQ(ColumnTexts(page2, 5).front(), QString::number(static_cast<double>(32.0f * ru), 'f', 1));
    EXPECT_NEAR(rows[0].ru, 4.0f * ru, 1e-3f);

    RecordingDC last(canvas.painter);
    last.SetMapMode(DeviceContext::MapLoEnglish);
    PrintTvxLastTable(last, *model, TvxPrintInput{}, paging);
    const DrawnText* avg = last.FindText(QStringLiteral("Avg. Shaft"));
    ASSERT_NE(avg, nullptr);
    EXPECT_EQ(avg->at.y(), -30 - 33 * paging.lastRows - 8);
    const auto count = static_cast<double>(n);
    const auto at = [&](int k, int y) {
        const DrawnText* t = TextAt(last, ColumnX(k), y);
        return t != nullptr ? t->text : QString();
    };
    // Means over all segments, in tonnes at a gravity of 10.
    EXPECT_EQ(at(7, avg->at.y()), QString::number((40.0 + 10.0 * (count - 1)) / count / 10.0, 'f', 1));
    EXPECT_EQ(at(8, avg->at.y()), QString::number((0.9 + 0.3 * (count - 1)) / count, 'f', 2));
    EXPECT_EQ(at(3, avg->at.y()), QString::number((4.0 + (count - 1)) * static_cast<double>(ru) / count, 'f', 1));
    // "Toe", or "Toe (model)" where the blow does not settle the toe and
    // the first page gives the least it carries.
    EXPECT_TRUE(last.FindText(QStringLiteral("Toe")) != nullptr ||
                last.FindText(QStringLiteral("Toe (model)")) != nullptr);
}

TEST(CurvePrintPages, SoilModelPageRatiosAndPicture)
{
    const auto model = MakeModel(8.0f);
    model->SetShaftQuRatio(0.25f);
    model->SetToeQuRatio(0.75f);
    model->SetShaftRnRatio(0.5f);
    Canvas canvas(900, 1200);
    RecordingDC dc(canvas.painter);
    dc.SetMapMode(DeviceContext::MapLoEnglish);
    QRect pictureRect;
    PrintSoilModelPage(dc, *model, DriftNotice(), [&](QPainter& painter, const QRect& r) {
        pictureRect = r;
        painter.fillRect(r, Qt::black);
    });
    // Row 3, "Unloading Quake (% of loading quake)": the shaft and the toe
    // Qu/Ql ratios in percent.
    const int row3 = -30 - 33 * 3 - 8;
    ASSERT_NE(TextAt(dc, 410, row3), nullptr);
    EXPECT_EQ(TextAt(dc, 410, row3)->text, QStringLiteral("25.0"));
    EXPECT_EQ(TextAt(dc, 585, row3)->text, QStringLiteral("75.0"));
    // The reloading level (% of Ru) likewise.
    EXPECT_EQ(TextAt(dc, 410, row3 - 33)->text, QStringLiteral("50.0"));
    const DrawnText* caption = TextAt(dc, 60, row3);
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(caption->text.contains(QLatin1Char('\t')));
    // The picture is 800 x 680, from 3.49 inches below the top on.
    EXPECT_EQ(pictureRect.size(), QSize(800, 680));
    const QPointF top = dc.ToDevice(0, -349);
    const int dpi = dc.LogPixelsY();
    EXPECT_EQ(canvas.image.pixelColor(static_cast<int>(top.x()) + 5, static_cast<int>(top.y()) + 5), QColor(Qt::black));
    EXPECT_EQ(canvas.image.pixelColor(5, static_cast<int>(top.y()) - dpi / 10), QColor(Qt::white));
}

TEST(CurvePrintPages, ChannelRowsFollowTheSwitchedOnGroups)
{
    using Row = std::pair<QString, QString>;
    struct Case {
        std::array<bool, 4> accel;
        std::array<bool, 4> strain;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        // Only the strain group: its rows start at row 24.
        {{false, false, false, false}, {false, true, false, false}, {{"CFE1:1.1", "RPE1:21.0"}}},
        {{true, false, true, false},
         {true, true, false, true},
         {{"CFA0:0.5", "RPA0:10.0"},
          {"CFA2:2.5", "RPA2:12.0"},
          {"CFE0:0.1", "RPE0:20.0"},
          {"CFE1:1.1", "RPE1:21.0"},
          {"CFE3:3.1", "RPE3:23.0"}}},
        {{false, false, false, false}, {false, false, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.size());
        TestParamBlock params;
        for (std::size_t ch = 0; ch < 4; ++ch) {
            params.accelSensitivity[ch] = static_cast<float>(ch) + 0.5f;
            params.accelReplay[ch] = 10.0f + static_cast<float>(ch);
            params.strainSensitivity[ch] = static_cast<float>(ch) + 0.1f;
            params.strainReplay[ch] = 20.0f + static_cast<float>(ch);
        }
        params.accelPair = c.accel;
        params.strainPair = c.strain;
        Canvas canvas;
        RecordingDC dc(canvas.painter);
        dc.SetMapMode(DeviceContext::MapLoEnglish);
        PrintCasePage(dc, CasePageHeader{}, QStringList(), CaseChannelTexts(params), nullptr);
        const auto rowY = [](std::size_t j) { return -30 - 33 * (24 + static_cast<int>(j)) - 7; };
        for (std::size_t j = 0; j < c.rows.size(); ++j) {
            const DrawnText* left = TextAt(dc, 60, rowY(j));
            const DrawnText* right = TextAt(dc, 235, rowY(j));
            ASSERT_TRUE(left != nullptr && right != nullptr) << j;
            EXPECT_EQ(left->text, c.rows[j].first);
            EXPECT_EQ(right->text, c.rows[j].second);
        }
        EXPECT_EQ(TextAt(dc, 60, rowY(c.rows.size())), nullptr);
    }
}

// --- The frame with the program's views, on the samples ---

class CurvePrintFrame : public ::testing::Test {
protected:
    void Open(const char* name)
    {
        if (caseView == nullptr) {
            SWTabView::InstallInto(frame);
            caseView = CCaseAnTabView::InstallInto(frame);
            CCaseResTabView::InstallInto(frame);
            CTvxAnView* matchView = CTvxAnView::InstallInto(frame);
            CTvxResTabView::InstallInto(frame, matchView);
        }
        ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample(name))));
    }

    // Curve Print into a PDF on paper turned as given (the printer's own
    // when not); the pages the frame counted.
    int PrintToPdf(std::optional<QPageLayout::Orientation> orientation = std::nullopt)
    {
        const QString pdf = dir.filePath(QStringLiteral("curve.pdf"));
        frame.SetCurvePrintDialogStep([pdf, orientation] {
            auto step = std::make_unique<ScriptedPrintDialog>(true, pdf);
            step->orientation = orientation;
            return step;
        });
        RunFrameCommand(frame, CommandIds::kCurvePrint);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
        return frame.GetCurvePrintPages();
    }

    // The printed wave plots as drawn into the page's cell of size.
    std::unique_ptr<PlotLayoutRecorder> RecordPrintWaves(QSize size)
    {
        auto recorder = std::make_unique<PlotLayoutRecorder>(size.width(), size.height());
        QPainter painter(recorder.get());
        caseView->DrawPrintWaves(painter, QRect(QPoint(0, 0), size));
        return recorder;
    }

    QTemporaryDir dir;
    CMainFrame frame;
    CCaseAnTabView* caseView = nullptr;
};

TEST_F(CurvePrintFrame, CasePageQuantitiesEqualTheCaseView)
{
    Open("P12.cas");
    FrameState& state = frame.frameState();
    ASSERT_EQ(state.GetFunctionMode(), FrameState::ModeCaseAnalysis);
    // Each printed quantity in both force units: its unit is printed, and
    // its value is the one the CASE result view shows.
    for (const int forceUnit : {0, 1}) {
        ForceUnitScope unitScope(forceUnit);
        const std::string unit = forceUnit == 0 ? "kN" : "t";
        SCOPED_TRACE(unit);
        const CCaseCalc& calc = state.GetCaseCalc();
        const CaseValueTables screen = MakeCaseValueTables(calc, unit, ToDisplayForce, appSettings().m_nFileType);
        const QStringList printed = CaseQuantityTexts(calc, state.GetBlowRecord(), 1);
        ASSERT_EQ(printed.size(), 22);
        EXPECT_EQ(printed[0], QStringLiteral("NOBN:1"));
        const auto maximum = [&screen](const char* name) {
            for (std::size_t c = 0; c < screen.maxima[0].size(); ++c)
                if (screen.maxima[0][c] == name)
                    return screen.maxima[2][c] + " " + screen.maxima[1][c];
            return std::string("?");
        };
        const struct {
            int row;
            const char* code;
            std::string expected;
        } rows[] = {
            {8, "FCMX", maximum("FMX")},  {9, "CSMX", maximum("CSX")},  {10, "TSMX", maximum("TSX")},
            {11, "ENMX", maximum("EMX")}, {12, "VCMX", maximum("VMX")}, {13, "DPMX", maximum("DMX")},
        };
        for (const auto& r : rows)
            EXPECT_EQ(printed[r.row].toStdString(), std::string(r.code) + ":" + r.expected);
        // The capacities at the stored damping factor, as the capacity table
        // gives them in its column of that Jc.
        int matched = 0;
        for (int column = 0; column < kCaseJcColumns; ++column) {
            if (std::fabs(CaseTableJc(column) - calc.GetJc()) > 1e-4f)
                continue;
            ++matched;
            const auto col = static_cast<std::size_t>(column + 1);
            EXPECT_EQ(printed[4].toStdString(), "RPCA:" + screen.capacities[1][col] + " " + unit);
            EXPECT_EQ(printed[5].toStdString(), "RXCA:" + screen.capacities[3][col] + " " + unit);
            EXPECT_EQ(printed[6].toStdString(), "RUCA:" + screen.capacities[5][col] + " " + unit);
        }
        EXPECT_EQ(matched, 1) << "the record's Jc " << calc.GetJc() << " has no column";
        // Every line but the count and the damping factor names its unit.
        for (int k = 1; k < printed.size(); ++k) {
            if (k != 3) {
                EXPECT_TRUE(printed[k].contains(QLatin1Char(' '))) << printed[k].toStdString();
            }
        }
        EXPECT_TRUE(printed[21].endsWith(QString::fromStdString(" " + unit + ".s/m"))) << printed[21].toStdString();
    }

    // The page: pile ID and instrument model of the record, the charts
    // right of the lists.
    struct Charts : CaseChartPrinter {
        void PrintWaves(DeviceContext&, const LogicalRect& r) override { waves = r; }
        void PrintCapacityChart(DeviceContext&, const LogicalRect& r) override { capacity = r; }
        LogicalRect waves;
        LogicalRect capacity;
    } charts;
    CCurvePrintOwner owner(state, [&charts]() -> CaseChartPrinter* { return &charts; }, nullptr);
    owner.SetPrintDate(QDate(2026, 3, 5));
    Canvas canvas(900, 1200);
    RecordingDC dc(canvas.painter);
    CPrintInfo info;
    owner.BeginPrinting(dc, info);
    EXPECT_EQ(info.maxPage, 1);
    owner.PrintPage(dc, info);
    EXPECT_NE(dc.FindText(QStringLiteral("Pile No.:P12")), nullptr);
    EXPECT_NE(dc.FindText(QStringLiteral("Model:") + QString::fromStdString(state.GetTestInfo().m_strInstrumentModel)),
              nullptr);
    // The page's table runs from x 50 to 750 (0.01 in), its rows 33 apart
    // from y -30 down: row r's top line at -30 - 33 r. The charts fill the
    // cells right of the lists, 10 inside their lines: the waves right of
    // the quantity column (x 225) over the 22 quantity rows 2 to 24, the
    // capacities right of the channel column (x 400) over the 8 channel rows
    // 24 to 32.
    const auto rowTop = [](int row) { return -30 - 33 * row; };
    // The date of printing says what it is (the test date is another) and
    // stands in the header's right cell of row 1, under the model: 10
    // inside the line that splits the header rows, its text line within
    // the row.
    std::vector<int> headerSplits;
    for (const DrawnLine& line : dc.lines) {
        const bool spansHeader = line.from.x() == line.to.x()
                                 && std::minmax(line.from.y(), line.to.y()) == std::minmax(rowTop(0), rowTop(2));
        if (spansHeader && line.from.x() > 50 && line.from.x() < 750)
            headerSplits.push_back(line.from.x());
    }
    ASSERT_EQ(headerSplits.size(), 1u);
    const DrawnText* model = dc.FindText(QStringLiteral("Model:") + QString::fromStdString(state.GetTestInfo().m_strInstrumentModel));
    const DrawnText* printed = dc.FindText(QStringLiteral("Printed:2026-03-05"));
    ASSERT_NE(printed, nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(printed->at.x(), headerSplits[0] + 10);
    EXPECT_EQ(model->at.x(), headerSplits[0] + 10);
    EXPECT_LT(printed->at.y(), rowTop(1));
    EXPECT_GT(printed->at.y() - printed->fontHeight, rowTop(2));
    EXPECT_EQ(printed->at.y() - model->at.y(), rowTop(1) - rowTop(0));
    EXPECT_EQ(charts.waves, (LogicalRect{225 + 10, rowTop(2) - 10, 750 - 10, rowTop(24) + 10}));
    EXPECT_EQ(charts.capacity, (LogicalRect{400 + 10, rowTop(24) - 10, 750 - 10, rowTop(32) + 10}));
}

TEST_F(CurvePrintFrame, MatchDocumentOnLoEnglishPages)
{
    Open("P07-20.fit");
    FrameState& state = frame.frameState();
    ASSERT_EQ(state.GetFunctionMode(), FrameState::ModeMatchAnalysis);
    bool pictured = false;
    CCurvePrintOwner owner(state, nullptr, [&pictured](QPainter&, const QRect&) { pictured = true; });
    // A letter page at 300 dpi.
    QImage page(2550, 3300, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    QPainter painter(&page);
    RecordingDC dc(painter, true);
    CPrintInfo info;
    owner.BeginPrinting(dc, info);
    const int segments = state.GetTvxModel().GetSegmentCount();
    EXPECT_EQ(info.maxPage, CountTvxPrintPages(segments).printPages);
    info.currentPage = 1;
    owner.PrintPage(dc, info);
    // (50, -30) is half an inch right of and 0.3 inch below the printable
    // corner.
    ASSERT_FALSE(dc.texts.empty());
    EXPECT_EQ(dc.texts.front().at, QPoint(50, -30));
    EXPECT_TRUE(dc.texts.front().text.startsWith(QStringLiteral("Trial ")));
    EXPECT_EQ(dc.ToDevice(50, -30), QPointF(150.0, 90.0));
    EXPECT_FALSE(pictured);
    info.currentPage = info.maxPage;
    owner.PrintPage(dc, info);
    EXPECT_TRUE(pictured);

    // The depths below the ground, as the Word report gives them: the gauges
    // stand 2 m above it, the first segment 1.5 m above, the toe 17 m below.
    RecordingDC all(painter, true);
    for (info.currentPage = 1; info.currentPage <= info.maxPage; ++info.currentPage)
        owner.PrintPage(all, info);
    EXPECT_NE(all.FindText(QStringLiteral("-1.5")), nullptr);
    EXPECT_NE(all.FindText(QStringLiteral("17.0")), nullptr);
}

// The printed table closes with "Avg. Shaft" and "Toe" whatever the
// number of segments: a model whose segment rows filled the first page
// exactly lost both rows, as did a last page its segments filled. Each
// count here is printed through Curve Print; every segment's row, then the
// two closing rows, stand on the paper, once each.
TEST_F(CurvePrintFrame, TableKeepsItsClosingRowsWhateverTheSegmentCount)
{
    Open("P07-20.fit");
    CTvxModel& model = frame.frameState().GetTvxModel();
    // 26 rows of segments with the two closing rows fill the first page of
    // 28 rows, 27 and 28 overrun it; 61 and 62 overrun a continuation page
    // of 34.
    for (const int segments : {26, 27, 28, 29, 61, 62}) {
        SCOPED_TRACE(std::to_string(segments) + " segments");
        SetSineRecordOfSegments(model, segments);
        ASSERT_EQ(model.GetSegmentCount(), segments);
        SetResistance(model);
        frame.SetFunctionMode(FrameState::ModeMatchAnalysis);
        const int pages = PrintToPdf();
        PdfWords words;
        ASSERT_TRUE(ReadPdfWords(dir.filePath(QStringLiteral("curve.pdf")).toStdString(), words))
            << kInstallOfficeTools;
        ASSERT_EQ(static_cast<int>(words.pages.size()), pages);

        // The words in the table's first column (its text starts 10/100
        // inch inside the table's left edge, half an inch in): the segment
        // numbers, "Avg." and "Toe".
        std::vector<const PdfWord*> first;
        double left = 1e9;
        for (const PdfWord& w : words.words)
            if (w.text == "Avg.")
                left = std::min(left, w.xMin);
        ASSERT_LT(left, 1e9) << "no \"Avg. Shaft\" printed";
        // The soil-model page, the last, lists its parameters there.
        for (const PdfWord& w : words.words)
            if (std::abs(w.xMin - left) < 2.0 && w.page < pages)
                first.push_back(&w);
        std::sort(first.begin(), first.end(), [](const PdfWord* a, const PdfWord* b) {
            return a->page != b->page ? a->page < b->page : a->yMin < b->yMin;
        });
        std::vector<std::string> column;
        for (const PdfWord* w : first) {
            const double height = words.pages[static_cast<std::size_t>(w->page - 1)].second;
            EXPECT_LE(w->yMax, height) << "\"" << w->text << "\" below the paper";
            column.push_back(w->text);
        }
        std::vector<std::string> expected;
        for (int g = 0; g < segments; ++g)
            expected.push_back(std::to_string(g));
        expected.push_back("Avg.");
        expected.push_back("Toe");
        // The captions' first lines stand in that column too, above the
        // rows: the rows are the column's last words.
        ASSERT_GE(column.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(column.end() - static_cast<std::ptrdiff_t>(expected.size()), column.end()),
                  expected);
    }
}

TEST_F(CurvePrintFrame, CommandsPrintAndPreviewTheModesDocument)
{
    Open("P07-20.fit");
    EXPECT_TRUE(UpdatedCommand(frame, CommandIds::kCurvePrint)->isEnabled());
    const int segments = frame.frameState().GetTvxModel().GetSegmentCount();
    frame.SetFunctionMode(FrameState::ModeMatchResult);
    EXPECT_EQ(PrintToPdf(), CountTvxPrintPages(segments).printPages);

    frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    EXPECT_FALSE(UpdatedCommand(frame, CommandIds::kCurvePrint)->isEnabled());
    EXPECT_FALSE(UpdatedCommand(frame, CommandIds::kCurvePrintPreview)->isEnabled());

    // CASE analysis: the preview holds exactly one page.
    caseView->ReloadFromBlowRecord();
    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    RunFrameCommand(frame, CommandIds::kCurvePrintPreview);
    CPrintFrame* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<CPrintFrame*>(w); f != nullptr && !f->IsDestroyed())
            preview = f;
    }
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->GetPreview(), nullptr);
    preview->GetPreview()->updatePreview();
    EXPECT_EQ(preview->GetPreview()->pageCount(), 1);
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.GetCurvePrintPages(), 1);
}

// The engineer's page setup holds for Curve Print as for the reports: on
// portrait and landscape paper, in the CASE and the signal-matching
// document, every page shows the header, the footer and its number in their
// bands, and the whole page (its last rows included) stands inside the
// margins, between the header and the footer.
TEST_F(CurvePrintFrame, PagesStandInsideThePageSettingsFrame)
{
    const LanguageScope english{kEnglish};
    const struct {
        const char* sample;
        int mode;
        // Unset: the printer's own paper, which keeps an unprintable edge;
        // the margins still count from the paper's edge.
        std::optional<QPageLayout::Orientation> orientation;
        // Texts of the page's first and last rows.
        const char* first;
        const char* last;
    } cases[] = {
        {"P12.cas", FrameState::ModeCaseAnalysis, QPageLayout::Portrait, "Project:Harbour", "EA/C:1568.0"},
        {"P12.cas", FrameState::ModeCaseAnalysis, QPageLayout::Landscape, "Project:Harbour", "EA/C:1568.0"},
        {"P12.cas", FrameState::ModeCaseAnalysis, std::nullopt, "Project:Harbour", "EA/C:1568.0"},
        {"P07-20.fit", FrameState::ModeMatchResult, QPageLayout::Portrait, "Trial", "Plug"},
    };
    for (const auto& c : cases) {
        const bool landscape = c.orientation == QPageLayout::Landscape;
        SCOPED_TRACE(std::string(c.sample) + (c.orientation ? (landscape ? " landscape" : " portrait") : " printer's edge"));
        CPrintPageSettings& settings = frame.GetPageSettings();
        settings.SetDefaults();
        settings.m_strHeader = "CurveHeaderText";
        settings.m_nHeaderChecked = 1;
        settings.m_nHeaderPosition = 1;
        settings.m_nHeaderHeight = 8;
        settings.m_strFooter = "CurveFooterText";
        settings.m_nFooterChecked = 1;
        settings.m_nFooterPosition = 0;
        settings.m_nPageNumberChecked = 1;
        settings.m_nPageNumberFormat = 3;
        settings.m_nLeftMargin = 25;
        settings.m_nRightMargin = 15;
        settings.m_nTopMargin = 20;
        settings.m_nBottomMargin = 20;
        Open(c.sample);
        if (c.mode != FrameState::ModeCaseAnalysis)
            frame.SetFunctionMode(c.mode);
        const int pages = PrintToPdf(c.orientation);
        ASSERT_GE(pages, 1);

        PdfWords pdf;
        ASSERT_TRUE(ReadPdfWords(dir.filePath(QStringLiteral("curve.pdf")).toStdString(), pdf)) << kInstallOfficeTools;
        ASSERT_EQ(static_cast<int>(pdf.pages.size()), pages);
        constexpr double kPointsPerMm = 72.0 / 25.4;
        constexpr double kSlack = 0.5;
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            const auto [width, height] = pdf.pages[static_cast<std::size_t>(page - 1)];
            EXPECT_EQ(width > height, landscape);
            const double left = 25 * kPointsPerMm;
            const double right = width - 15 * kPointsPerMm;
            const PdfWord* header = pdf.Find(page, "CurveHeaderText");
            const PdfWord* footer = pdf.Find(page, "CurveFooterText");
            ASSERT_TRUE(header != nullptr && footer != nullptr);
            // The header's line starts its 8 mm below the paper's top
            // edge, the footer's ends its 3 mm above the bottom edge.
            EXPECT_NEAR(header->yMin, 8 * kPointsPerMm, 1.0 * kPointsPerMm);
            EXPECT_NEAR((header->xMin + header->xMax) / 2, (left + right) / 2, 2.0) << "centred";
            EXPECT_NEAR(footer->xMin, left, 2.0);
            EXPECT_NEAR(height - footer->yMax, 3 * kPointsPerMm, 1.5 * kPointsPerMm);
            const std::string number = std::to_string(page);
            const std::string total = std::to_string(pages);
            // The number ends at the right margin, not in it.
            bool numbered = false;
            const std::vector<PdfWord> words = pdf.OnPage(page);
            for (std::size_t i = 0; i + 3 < words.size(); ++i) {
                if (words[i].text == "Page" && words[i + 1].text == number && words[i + 2].text == "of"
                    && words[i + 3].text == total) {
                    numbered = true;
                    EXPECT_NEAR(words[i + 3].xMax, right, 2.0);
                }
            }
            EXPECT_TRUE(numbered) << "Page " << number << " of " << total;

            // What the page itself prints: inside the margins, below the
            // header and above the footer.
            for (const PdfWord& w : words) {
                if (&w == header || w.yMin >= footer->yMin - kSlack || w.text == "CurveHeaderText")
                    continue;
                EXPECT_GE(w.xMin, left - kSlack) << w.text;
                EXPECT_LE(w.xMax, right + kSlack) << w.text;
                EXPECT_GE(w.yMin, std::max(header->yMax, 20 * kPointsPerMm) - kSlack) << w.text;
                EXPECT_LE(w.yMax, std::min(footer->yMin, height - 20 * kPointsPerMm) + kSlack) << w.text;
            }
        }
        // Nothing of the page was cut off: its first and last rows are there.
        const auto printed = [&pdf](const char* start) {
            for (const PdfWord& w : pdf.words)
                if (w.text.rfind(start, 0) == 0)
                    return true;
            return false;
        };
        EXPECT_TRUE(printed(c.first)) << c.first;
        EXPECT_TRUE(printed(c.last)) << c.last;
        // Kept for a look at the pages when the test is run by hand.
        if (const char* keep = std::getenv("TARVEX_KEEP_SAMPLE")) {
            const QString name = QStringLiteral("%1/curve-%2-%3.pdf")
                                     .arg(QString::fromUtf8(keep), QString::fromLatin1(c.sample))
                                     .arg(landscape ? "landscape" : c.orientation ? "portrait" : "edge");
            QFile::remove(name);
            QFile::copy(dir.filePath(QStringLiteral("curve.pdf")), name);
        }
    }
}

// The four wave plots of the printed CASE page: the time numbers and the
// names of their rows, "T(/10ms)" and "2L/C", stand below the curves, no
// text over another or cut off by its plot.
TEST_F(CurvePrintFrame, CasePageWavePlotsKeepTheirTimeRowsBelowTheCurves)
{
    Open("P12.cas");
    // The cell of the printed page at 100 and at 300 dots per inch.
    for (const QSize size : {QSize(505, 706), QSize(1515, 2118)}) {
        SCOPED_TRACE(size.width());
        const std::unique_ptr<PlotLayoutRecorder> recorder = RecordPrintWaves(size);
        EXPECT_EQ(PlotLayoutFaults(*recorder).join(QLatin1Char('\n')).toStdString(), "");
    }
}

// A six-digit full scale lost its first digit past the picture's left edge:
// "09200.4" for a wave down of 109,200.4 kN. Every number of the printed
// wave plots stands whole inside the picture, and the caption over the
// value axis left of it (the plots' axes stand 50 in from the edge).
TEST_F(CurvePrintFrame, CasePageSixDigitScalesPrintWhole)
{
    Open("P12.cas");
    // A blow of 109,200.4 kN going down and back from a free toe: WD's peak
    // is that force.
    ASSERT_TRUE(LoadFreeToeBlow(frame.frameState().GetCaseCalc(), 109200.4f));
    for (const QSize size : {QSize(505, 706), QSize(1515, 2118)}) {
        SCOPED_TRACE(size.width());
        const std::unique_ptr<PlotLayoutRecorder> recorder = RecordPrintWaves(size);
        const double axis = 50.0;
        bool wdCaption = false;
        for (const PlotLayoutRecorder::Text& t : recorder->texts) {
            bool number = false;
            t.text.toDouble(&number);
            if (!number || t.text.size() < 6)
                continue;
            SCOPED_TRACE(t.text.toStdString());
            EXPECT_GE(t.box.left(), 0.0);
            EXPECT_GE(t.box.left(), t.clip.left());
            if (t.box.right() <= axis + 1.0 && t.text == QStringLiteral("109200.4"))
                wdCaption = true;
        }
        EXPECT_TRUE(wdCaption);
    }
}

// Each printed wave plot names, above each of its curves' names, the unit of
// the scale value written there: forces in kN, the energy in kN.m, the
// displacement in mm, the velocity in m/s.
TEST_F(CurvePrintFrame, CasePageWavePlotScalesNameTheirUnits)
{
    Open("P12.cas");
    PlotLayoutRecorder recorder(505, 706);
    {
        QPainter painter(&recorder);
        caseView->DrawPrintWaves(painter, QRect(0, 0, 505, 706));
    }
    const auto unitAbove = [&recorder](const QString& name) {
        const PlotLayoutRecorder::Text* nameText = nullptr;
        for (const PlotLayoutRecorder::Text& t : recorder.texts)
            if (t.text == name)
                nameText = &t;
        if (nameText == nullptr)
            return QStringLiteral("(no \"%1\")").arg(name);
        // The nearest text ending at the name's right edge above it.
        const PlotLayoutRecorder::Text* unit = nullptr;
        for (const PlotLayoutRecorder::Text& t : recorder.texts)
            if (t.box.bottom() <= nameText->box.top() + 1.0 &&
                std::fabs(t.box.right() - nameText->box.right()) < 2.0 &&
                (unit == nullptr || t.box.bottom() > unit->box.bottom()))
                unit = &t;
        return unit == nullptr ? QString() : unit->text;
    };
    const struct {
        const char* name;
        const char* unit;
    } scales[] = {{"F", "kN"},    {"V", "m/s"},    {"WD", "kN"}, {"WU", "kN"},
                  {"R[T]", "kN"}, {"R[S]", "kN"}, {"E", "kN.m"}, {"D", "mm"}};
    for (const auto& scale : scales)
        EXPECT_EQ(unitAbove(QString::fromLatin1(scale.name)).toStdString(), scale.unit) << scale.name;
}

// The value axis of a bar chart as an engineer reads it: the grey grid lines
// and the black foot line found in the picture, each paired with the number
// written beside it, and the value of any row read off that grid.
struct DrawnValueGrid {
    std::vector<std::pair<int, double>> lines; // row, labelled value
    int foot = -1;
    // The value at row by the straight line through the labelled rows.
    double ValueAt(double row) const
    {
        double n = 0, sr = 0, sv = 0, srr = 0, srv = 0;
        for (const auto& [r, v] : lines) {
            n += 1;
            sr += r;
            sv += v;
            srr += double(r) * r;
            srv += double(r) * v;
        }
        const double slope = (n * srv - sr * sv) / (n * srr - sr * sr);
        return (sv - slope * sr) / n + slope * row;
    }
    double ValuePerRow() const { return std::fabs(ValueAt(1.0) - ValueAt(0.0)); }
};

DrawnValueGrid FindDrawnValueGrid(const QImage& image, const std::vector<PlotLayoutRecorder::Text>& texts)
{
    DrawnValueGrid grid;
    std::vector<int> rows;
    int mostBlack = 0;
    for (int y = 0; y < image.height(); ++y) {
        int grey = 0, black = 0;
        for (int x = 0; x < image.width(); ++x) {
            grey += image.pixel(x, y) == qRgb(155, 155, 155) ? 1 : 0;
            black += image.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
        }
        if (grey > image.width() / 3)
            rows.push_back(y);
        if (black > mostBlack) {
            mostBlack = black;
            grid.foot = y;
        }
    }
    rows.push_back(grid.foot);
    for (const int row : rows) {
        // The number whose middle is nearest the line, left of the plot.
        const PlotLayoutRecorder::Text* label = nullptr;
        for (const PlotLayoutRecorder::Text& t : texts) {
            bool number = false;
            t.text.toDouble(&number);
            if (number && std::fabs(t.box.center().y() - row) < 8
                && (label == nullptr || std::fabs(t.box.center().y() - row) < std::fabs(label->box.center().y() - row)))
                label = &t;
        }
        if (label != nullptr)
            grid.lines.emplace_back(row, label->text.toDouble());
    }
    return grid;
}

// The capacity bar chart of the printed CASE page: each bar stands at its
// capacity on the chart's own labelled grid. Where the largest capacity lies
// within a tenth below a round number (4000 kN), the grid was labelled a
// tick higher (4400 kN) while the bars were scaled to the round number, so
// that every bar read a tenth high. P12 with Jc 0.1 typed on the pile page
// is such a case: with less of the damping taken off, its capacities rise
// toward its total resistance, the largest between 3600 and 4000 kN (the
// test checks that it is). Read at the printed page's
// size (330 x 244 hundredths of an inch) and at a report picture's.
TEST_F(CurvePrintFrame, CapacityBarsStandAtTheirValuesOnTheirGrid)
{
    Open("P12.cas");
    frame.resize(1366, 768);
    frame.show();
    auto* panel = static_cast<SideInfoView*>(frame.GetSidePanel());
    QTabBar* tabs = panel->GetProjectTab()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    ASSERT_EQ(panel->GetProjectTab()->currentIndex(), 1);
    QLineEdit* jc = panel->GetPilePage()->findChild<QLineEdit*>(QStringLiteral("Jc"));
    ASSERT_NE(jc, nullptr);
    QApplication::setActiveWindow(&frame);
    QTest::mouseClick(jc, Qt::LeftButton);
    ASSERT_TRUE(jc->hasFocus());
    // The engineer selects the field's text with Ctrl+A.
    QTest::keyClick(jc, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(jc->selectedText(), jc->text());
    QTest::keyClicks(jc, QStringLiteral("0.1"));
    QTest::keyClick(jc, Qt::Key_Return);
    const CCaseCalc& calc = frame.frameState().GetCaseCalc();
    const double capacities[] = {calc.CalcRSP(), calc.CalcRMX(), calc.CalcRSU(), calc.CalcEnergyFormula(-1.0f)};
    const double largest = *std::max_element(std::begin(capacities), std::end(capacities));
    ASSERT_TRUE(largest > 3600.0 && largest < 4000.0) << largest << " kN: no case of the fault";
    for (const QSize size : {QSize(330, 244), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        PlotLayoutRecorder recorder(size.width(), size.height());
        for (QPaintDevice* device : {static_cast<QPaintDevice*>(&image), static_cast<QPaintDevice*>(&recorder)}) {
            QPainter painter(device);
            caseView->DrawCapacityChart(painter, QRect(QPoint(0, 0), size));
        }
        const DrawnValueGrid grid = FindDrawnValueGrid(image, recorder.texts);
        ASSERT_GE(grid.lines.size(), 4u);
        // The bars, left to right: runs of columns black just above the foot
        // line, wider than the value axis.
        std::vector<std::pair<int, int>> bars;
        for (int x = 0; x < image.width(); ++x) {
            const bool black = image.pixel(x, grid.foot - 1) == qRgb(0, 0, 0);
            if (black && (bars.empty() || bars.back().second != x - 1))
                bars.emplace_back(x, x);
            else if (black)
                bars.back().second = x;
        }
        std::erase_if(bars, [](const auto& b) { return b.second - b.first < 3; });
        ASSERT_EQ(bars.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k) {
            const int x = (bars[k].first + bars[k].second) / 2;
            int top = grid.foot - 1;
            while (top > 0 && image.pixel(x, top - 1) == qRgb(0, 0, 0))
                --top;
            // A bar's top is a whole row: within two rows of its value.
            EXPECT_NEAR(grid.ValueAt(top), capacities[k], 2.0 * grid.ValuePerRow()) << "bar " << k;
        }
    }
}

// The printed F-ZV plot names its full scale at its left edge ("4000.0"
// over "kN" over "F"). That value stands where the plot's own numbered
// axis puts it: it stood at the picture's top, a row of legends above the
// curves' top, where the axis reads about 4840 kN.
TEST_F(CurvePrintFrame, ForcePlotFullScaleStandsAtItsValueOnTheAxis)
{
    Open("P12.cas");
    // The cell of the printed page at 100 and at 300 dots per inch.
    for (const QSize size : {QSize(505, 706), QSize(1515, 2118)}) {
        SCOPED_TRACE(size.width());
        const std::unique_ptr<PlotLayoutRecorder> recorder = RecordPrintWaves(size);
        // The F-ZV plot is the top one of four stacked plots.
        std::vector<const PlotLayoutRecorder::Text*> upper;
        for (const PlotLayoutRecorder::Text& t : recorder->texts)
            if (t.box.center().y() < size.height() / 4.0)
                upper.push_back(&t);
        const auto find = [&upper](const QString& text) -> const PlotLayoutRecorder::Text* {
            for (const PlotLayoutRecorder::Text* t : upper)
                if (t->text == text)
                    return t;
            return nullptr;
        };
        const PlotLayoutRecorder::Text* name = find(QStringLiteral("F"));
        ASSERT_NE(name, nullptr);
        // The block: the value over the unit over the name, right-aligned.
        const PlotLayoutRecorder::Text* unit = nullptr;
        const PlotLayoutRecorder::Text* value = nullptr;
        for (const PlotLayoutRecorder::Text* t : upper) {
            if (std::fabs(t->box.right() - name->box.right()) > 2.0 || t->box.bottom() > name->box.top() + 1.0)
                continue;
            if (t->text == QStringLiteral("kN"))
                unit = t;
        }
        ASSERT_NE(unit, nullptr);
        for (const PlotLayoutRecorder::Text* t : upper) {
            bool number = false;
            t->text.toDouble(&number);
            // Right of the plot's edge the value block would stand over the
            // curves; it stands over its unit, its width counted by
            // characters.
            const bool over = t->box.left() < unit->box.right() && t->box.right() > unit->box.left();
            if (number && over && t->box.bottom() <= unit->box.top() + 1.0
                && (value == nullptr || t->box.bottom() > value->box.bottom()))
                value = t;
        }
        ASSERT_NE(value, nullptr);
        // The axis's numbers stand in a column right of the block, each
        // centred on its tick, the highest with the unit: "1000",
        // "2000(kN)" ...
        const PlotLayoutRecorder::Text* highest = nullptr;
        for (const PlotLayoutRecorder::Text* t : upper)
            if (t->text.endsWith(QStringLiteral("(kN)")) && t->box.left() > unit->box.right())
                highest = t;
        ASSERT_NE(highest, nullptr) << "the force axis names no unit";
        std::vector<std::pair<double, double>> ticks; // row, value
        for (const PlotLayoutRecorder::Text* t : upper) {
            QString text = t->text;
            text.remove(QStringLiteral("(kN)"));
            bool number = false;
            const double v = text.toDouble(&number);
            if (number && std::fabs(t->box.left() - highest->box.left()) < 1.0)
                ticks.emplace_back(t->box.center().y(), v);
        }
        ASSERT_GE(ticks.size(), 2u);
        std::sort(ticks.begin(), ticks.end());
        const auto [rowHigh, valueHigh] = ticks.front();
        const auto [rowLow, valueLow] = ticks.back();
        ASSERT_GT(valueHigh, valueLow);
        const double rowsPerKn = (rowLow - rowHigh) / (valueHigh - valueLow);
        const double fullScaleRow = rowHigh - (value->text.toDouble() - valueHigh) * rowsPerKn;
        // The value's level is the line between it and its unit; a text row
        // is placed to a pixel or two.
        const double level = (value->box.bottom() + unit->box.top()) / 2.0;
        EXPECT_NEAR(level, fullScaleRow, 3.0) << value->text.toStdString() << " reads "
                                              << valueHigh + (rowHigh - level) / rowsPerKn << " kN";
    }
}

} // namespace

// The preview window said "Curve Print Preview" in the Chinese interface
// and ignored Escape. Its title speaks the interface's language, and
// Escape closes it as the Close button does.
TEST_F(CurvePrintFrame, PreviewSpeaksTheInterfaceLanguageAndClosesOnEscape)
{
    for (const int language : {kChinese, kEnglish}) {
        SCOPED_TRACE(language);
        const LanguageScope scope{language};
        Open("P07-20.fit");
        caseView->ReloadFromBlowRecord();
        frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
        RunFrameCommand(frame, CommandIds::kCurvePrintPreview);
        CPrintFrame* preview = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<CPrintFrame*>(w); f != nullptr && !f->IsDestroyed())
                preview = f;
        }
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->windowTitle(),
                  language == kEnglish ? QStringLiteral("Curve Print Preview") : QStringLiteral("曲线打印预览"));
        QApplication::setActiveWindow(preview);
        QTest::keyClick(preview, Qt::Key_Escape);
        EXPECT_TRUE(preview->IsDestroyed());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
