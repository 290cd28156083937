// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTvxResTabView.h"

#include "AppSettings.h"
#include "AutoFitProgressWatch.h"
#include "CStagedFit.h"
#include "CPileSoilModel.h"
#include "CTvxAnView.h"
#include "CTvxFinalResPage.h"
#include "CTvxModel.h"
#include "CTvxResultStore.h"
#include "CTvxWaveResPage.h"
#include "ContextMenuChoice.h"
#include "CMainFrame.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ResultSummary.h"
#include "TestPaths.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The analysis view's buttons: Calculate, Auto Calculate, Fit Setting,
// Border Set, Result Store, View Result.
constexpr int kCalculate = 0;
constexpr int kAutoCalculate = 1;
constexpr int kResultStore = 4;
constexpr int kViewResult = 5;

class CTvxResTabViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        frame.resize(1300, 850);
        frame.show();
        // Opened as the File menu opens it: the frame hands the record to
        // the analysis view and activates the result view in mode 5.
        ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07-20.fit"))));
    }
    void TearDown() override { g_PileSoilModel.Free(); }

    QString Cell(int row, int column) const
    {
        const QTableWidgetItem* item = result.GetResultGrid()->item(row, column);
        return item != nullptr ? item->text() : QString();
    }
    CTvxModel& Model() { return state.GetTvxModel(); }
    // Stores the model with the toe resistance r, as "Result Store" does.
    void StoreWithToe(float r)
    {
        Model().SetToeValue('R', r);
        Model().Run();
        ClickButton(kResultStore);
    }
    // A click on the analysis view's button.
    void ClickButton(int button)
    {
        ASSERT_TRUE(analysis.Button(button)->isEnabled()) << button;
        QTest::mouseClick(analysis.Button(button), Qt::LeftButton);
    }
    // A click on the result grid's column, in its first row.
    void ClickGrid(int column)
    {
        QTableWidget* grid = result.GetResultGrid();
        const QRect cell = grid->visualRect(grid->model()->index(0, column));
        ASSERT_TRUE(cell.isValid()) << column;
        grid->scrollTo(grid->model()->index(0, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->model()->index(0, column)).center());
    }

    RecordingMessageSink sink;
    CMainFrame frame;
    FrameState& state = frame.frameState();
    CTvxAnView& analysis = *CTvxAnView::InstallInto(frame);
    CTvxResTabView& result = *CTvxResTabView::InstallInto(frame, &analysis);
};

double ValueOf(const QString& line)
{
    return line.section(' ', -2, -2).toDouble();
}

} // namespace

// Both pages render the requested size whatever their own; the final
// page's resistances add up and its panels are drawn.
TEST_F(CTvxResTabViewTest, PagesRenderTheRequestedSize)
{
    result.WavePage()->resize(300, 200);
    for (CTvxResPage* page : {static_cast<CTvxResPage*>(result.WavePage()), static_cast<CTvxResPage*>(result.FinalPage())}) {
        const QImage* img = page->RenderBitmap(QRect(QPoint(10, 10), QSize(800, 600)));
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->size(), QSize(800, 600));
        // The measured force's pen in the top-left panel.
        bool blue = false;
        for (int y = 20; y < 180 && !blue; ++y)
            for (int x = 20; x < 380 && !blue; ++x)
                blue = img->pixelColor(x, y) == QColor(0, 0, 150);
        EXPECT_TRUE(blue);
    }
    const QStringList lines = result.FinalPage()->ValueLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("Ru = "));
    EXPECT_NEAR(ValueOf(lines[0]), ValueOf(lines[1]) + ValueOf(lines[2]), 0.0101);
    // The soil the sample's blow was made with: 1.6 m x (10 x 3 + 24 x 4 +
    // 50 x 10) kPa.m = 1001.6 kN on the shaft and 1360 kN at the toe 17 m
    // deep (8500 kPa under 0.16 m2).
    EXPECT_EQ(lines[0], "Ru = 2361.60 kN");
    // A plausible load test: the toe moves less than the top, both down.
    EXPECT_GT(ValueOf(lines[3]), ValueOf(lines[4]));
    EXPECT_GT(ValueOf(lines[4]), 0.0);
}

// The grid: ring columns newest first, empty beyond the count; a click on an
// empty column changes nothing, one on a held column restores it.
TEST_F(CTvxResTabViewTest, StoredResultsInTheGrid)
{
    result.EnterResultMode();
    EXPECT_EQ(Cell(0, 0), "NO.");
    EXPECT_EQ(Cell(4, 0), "MQ");
    EXPECT_EQ(Cell(0, 1), "1");
    EXPECT_EQ(Cell(0, 10), "10");
    EXPECT_EQ(Cell(0, 11), "Auto Res");
    EXPECT_EQ(Cell(0, 12), "Cur State");
    EXPECT_TRUE(Cell(3, 1).isEmpty());
    EXPECT_TRUE(Cell(3, 11).isEmpty());
    // The sample's soil: its 1001.6 kN shaft and 1360 kN toe.
    EXPECT_EQ(Cell(3, 12), "2361.60");
    // The match quality the analysis view shows for the record's model.
    EXPECT_EQ(Cell(4, 12), analysis.ResultEdit(3)->text());
    EXPECT_EQ(Cell(5, 12), "P07-20.fit #1");

    StoreWithToe(500.0f);
    StoreWithToe(600.0f);
    StoreWithToe(700.0f);
    result.FillResultGrid();
    EXPECT_EQ(Cell(2, 1), "700.00");
    EXPECT_EQ(Cell(2, 2), "600.00");
    EXPECT_EQ(Cell(2, 3), "500.00");
    EXPECT_EQ(Cell(0, 4), "4");
    EXPECT_TRUE(Cell(2, 4).isEmpty());

    for (const int empty : {0, 5, 11}) {
        ClickGrid(empty);
        EXPECT_EQ(Model().GetToeValue('R'), 700.0f) << empty;
    }
    ClickGrid(3);
    EXPECT_EQ(Model().GetToeValue('R'), 500.0f);
    EXPECT_TRUE(state.GetMatchView().resultMode);
    ClickGrid(12);
    EXPECT_NE(Model().GetToeValue('R'), 500.0f);
    EXPECT_TRUE(sink.messages().empty());
}

// A result fitted to another blow is applied to the current waves only
// after the engineer agrees.
TEST_F(CTvxResTabViewTest, RestoringAnotherBlowsResultAsksFirst)
{
    StoreWithToe(650.0f);
    Model().SetToeValue('R', 800.0f);
    state.SetCurrentBlow(2);

    sink.pushAnswer(MsgBox::IDNO);
    ClickGrid(1);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].type, MsgBox::MB_YESNO | MsgBox::MB_ICONQUESTION);
    EXPECT_NE(sink.messages()[0].text.find("blow 1 of P07-20.fit; blow 2 is the current one"), std::string::npos);
    EXPECT_EQ(Model().GetToeValue('R'), 800.0f);

    sink.pushAnswer(MsgBox::IDYES);
    ClickGrid(1);
    EXPECT_EQ(sink.count(), 2u);
    EXPECT_EQ(Model().GetToeValue('R'), 650.0f);
}

// Auto Calculate: the fit's trials on the worker, the result kept as
// "Auto Res", the view showing the fitted model.
TEST_F(CTvxResTabViewTest, AutoCalculateKeepsItsResult)
{
    // The progress window counts the fit's trials up to its last.
    const AutoFitProgressWatch progress;
    ClickButton(kAutoCalculate);
    ASSERT_TRUE(progress.Shown());
    EXPECT_GT(progress.LastTrial(), 0);
    EXPECT_LE(progress.LastTrial(), CStagedFit::kMaxTrials);
    const StoredFitResult* autoResult = state.GetFitResults().AutoResult();
    ASSERT_NE(autoResult, nullptr);
    EXPECT_EQ(autoResult->record->GetWave().matchQuality, Model().GetMatchQuality());
    // The view shows the fitted soil: the shaft and the toe add up to the
    // total, which lies within 15 % of the sample's soil, 2361.6 kN.
    const double total = analysis.ResultEdit(2)->text().toDouble();
    EXPECT_NEAR(total, analysis.ResultEdit(0)->text().toDouble() + analysis.ResultEdit(1)->text().toDouble(), 0.0101);
    EXPECT_NEAR(total, 2361.6, 0.15 * 2361.6);
    const QString shownMq = analysis.ResultEdit(3)->text();
    EXPECT_TRUE(state.GetMatchView().resultMode);

    // The grid keeps what the view showed: the fit as "Auto Res", the
    // model as the current state.
    ClickButton(kViewResult);
    EXPECT_EQ(state.GetFunctionMode(), FrameState::ModeMatchResult);
    EXPECT_EQ(Cell(4, 11), shownMq);
    EXPECT_EQ(Cell(3, 12), analysis.ResultEdit(2)->text());

    // A new analysis from the CASE waves starts with an empty store.
    ASSERT_TRUE(analysis.loadNewMatchData());
    EXPECT_EQ(state.GetFitResults().AutoResult(), nullptr);
    EXPECT_EQ(state.GetFitResults().GetResultCount(), 0);
}

// Calculate twice recomputes the same model to the same match quality.
TEST_F(CTvxResTabViewTest, CalculateTwiceGivesTheSameMatch)
{
    ClickButton(kCalculate);
    const float mq = Model().GetMatchQuality();
    ClickButton(kCalculate);
    EXPECT_EQ(Model().GetMatchQuality(), mq);
    EXPECT_TRUE(state.GetMatchView().resultMode);
}

// The sample blow was made from 1.6 m x (10 x 3 + 24 x 4 + 50 x 10) kPa.m =
// 1001.6 kN on the shaft below the ground and 0.16 m2 x 8500 kPa = 1360 kN
// at the toe, the gauges 2 m above the ground. Auto Calculate finds
// both within 15 % and their sum within 5 %, from the soil the record stores
// (which it can only improve) and from the defaults of a new model alike, and
// leaves the pile in air without resistance.
TEST_F(CTvxResTabViewTest, AutoCalculateFindsTheSamplesSoil)
{
    const auto expectSoil = [&](const char* start) {
        SCOPED_TRACE(start);
        EXPECT_NEAR(Model().GetShaftResistance(), 1001.6, 0.15 * 1001.6);
        EXPECT_NEAR(Model().GetToeResistance(), 1360.0, 0.15 * 1360.0);
        EXPECT_NEAR(Model().GetTotalResistance(), 2361.6, 0.05 * 2361.6)
            << "shaft " << Model().GetShaftResistance() << ", toe " << Model().GetToeResistance();
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(Model().IsAboveGrade(i)) << i;
            EXPECT_EQ(Model().GetSegmentValue('R', i), 0.0f) << i;
        }
        EXPECT_FALSE(Model().IsAboveGrade(4));
    };
    Model().Run();
    const float stored = Model().GetMatchQuality();
    ClickButton(kAutoCalculate);
    EXPECT_LE(Model().GetMatchQuality(), stored);
    expectSoil("stored soil");

    ASSERT_TRUE(analysis.loadNewMatchData());
    analysis.show();
    ASSERT_TRUE(ChooseFromContextMenu(analysis.WavePanel(), QPoint(10, 10), QStringLiteral("ZV->F")).chosen);
    ClickButton(kAutoCalculate);
    expectSoil("defaults");
}
