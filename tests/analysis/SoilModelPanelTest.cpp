// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SoilModelPanel.h"

#include "AppSettings.h"
#include "CCmpSetDlg.h"
#include "CEditListCtrl.h"
#include "CListCtrlEdit.h"
#include "CPileSoilModel.h"
#include "CTvxAnView.h"
#include "CTvxModel.h"
#include "CMainFrame.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ShownButtons.h"
#include "TestPaths.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using SoilModelLogic::Selection;

namespace {

// The view with the sample fit record: a 20 m pile with the soil it was
// driven through, stored as the blow was made. The pile runs 19 m below the
// gauges in 38 segments of 0.5 m, 17 m of it in the ground, so the ground
// stands 2.0 m below the gauges, at the foot of segment 3. The unit shaft
// resistance z m below the ground is 10 kPa in the clay (z < 3),
// 18 + 3 (z - 3) in the silt (z < 7) and 35 + 3 (z - 7) in the sand; on
// 1.6 m of perimeter a segment of 0.5 m carries 0.8 kN for each kPa. Each
// segment holds the mean over its length: 0-3 nothing in air, 4-9 the
// clay's 10 kPa (60), 10-17 the silt's 18.75 to 29.25 (192), 18-37 the
// sand's 35.75 to 64.25 (1000): 1252 kPa, 1001.6 kN.
class SoilModelPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        frame.resize(1400 + 300, 900 + 150);
        frame.show();
        // Opened as the File menu opens it: the frame tells the view.
        ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07-20.fit"))));
        ASSERT_EQ(frame.GetFunctionMode(), FrameState::ModeMatchAnalysis);
        panel = view.SoilPanel();
        ASSERT_GT(Model().GetSegmentCount(), 5);
    }
    void TearDown() override { g_PileSoilModel.Free(); }

    CTvxModel& Model() { return state.GetTvxModel(); }
    int N() { return Model().GetSegmentCount(); }
    QWidget* Chart() const { return panel->Chart(); }
    // The chart column in the middle of bar k.
    int BarMiddle(int k)
    {
        const int w = Chart()->width();
        return (SoilModelLogic::BarX(k, w, N()) + SoilModelLogic::BarX(k + 1, w, N())) / 2;
    }
    QPoint Bar(int k) { return {BarMiddle(k), Chart()->height() / 2}; }
    QString Cell(int row, int column) const { return panel->Grid()->item(row, column)->text(); }
    // The view's third button; its caption is in the language the view was
    // built in, before the case sets English.
    QPushButton* FitSettingButton() const { return view.Button(2); }
    // Opens the grid's editor on a cell, types the text and presses Enter
    // (or the key given).
    void TypeIntoCell(int row, int column, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        CEditListCtrl* grid = panel->Grid();
        grid->setCurrentCell(row, column);
        const QRect cell = grid->visualItemRect(grid->item(row, column));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(grid->Editor() != nullptr && grid->Editor()->isVisible());
        grid->Editor()->selectAll();
        QTest::keyClick(grid->Editor(), Qt::Key_Backspace);
        QTest::keyClicks(grid->Editor(), text);
        QTest::keyClick(grid->Editor(), key);
    }

    // The wave cursor stands where the wave reflected by the middle of
    // segment k returns to the gauges: the segments are 0.5 m, so its middle
    // lies (k + 0.5) x 0.5 m below them and the wave comes back 2 x that
    // depth / c after the peak at tp. The cursor's time is shown to 0.01 ms.
    void ExpectCursorAtReflectionOf(int k)
    {
        const CTvxModel& m = Model();
        ASSERT_FLOAT_EQ(m.GetSegmentLength(), 0.5f);
        const float depth = (static_cast<float>(k) + 0.5f) * 0.5f;
        const float t = m.GetPeakTime() + 2.0f * depth / m.GetWaveSpeed();
        EXPECT_NEAR(view.CursorFraction() * m.GetAnalysisLength(), t, 1e-4f);
        EXPECT_NEAR(view.ValueEdit(4)->text().toFloat(), t, 0.005f + 1e-4f) << view.ValueEdit(4)->text().toStdString();
    }

    RecordingMessageSink sink;
    CMainFrame frame;
    FrameState& state = frame.frameState();
    CTvxAnView& view = *CTvxAnView::InstallInto(frame);
    SoilModelPanel* panel = nullptr;
};

} // namespace

// After new data: the unit shaft resistances, nothing selected, segment 0
// hovered, the slider in the middle; a row a segment with its depth.
TEST_F(SoilModelPanelTest, NewDataShowsTheResistances)
{
    EXPECT_EQ(panel->Param(), 'R');
    EXPECT_TRUE(panel->Radio(1)->isChecked());
    EXPECT_EQ(panel->Selection(), Selection{});
    EXPECT_EQ(panel->HoverSegment(), 0);
    EXPECT_EQ(panel->Slider()->value(), 500);
    CEditListCtrl* grid = panel->Grid();
    ASSERT_EQ(grid->rowCount(), N());
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "Rs_Sum");
    ASSERT_EQ(N(), 38);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(N() - 1, 0), "38");
    // The second segment ends 1 m below the gauges.
    EXPECT_EQ(Cell(1, 1), "1.00");
    // The ground stands 19 - 17 = 2 m below the gauges: segment 4 holds the
    // first 0.5 m of the clay's 10 kPa.
    EXPECT_EQ(Cell(3, 2), "0.00");
    EXPECT_EQ(Cell(4, 2), "10.00");
    // The running sum down to the toe is the soil's shaft resistance, 1.6 m
    // x (10 x 3 + 24 x 4 + 50 x 10) kPa.m = 1001.6 kN (clay, silt, sand).
    EXPECT_EQ(Cell(N() - 1, 3), "1001.60");
}

// A drag from right to left selects the run from the released bar to the
// pressed one; the slider then writes its value into exactly that run.
TEST_F(SoilModelPanelTest, DragThenSliderWritesTheRun)
{
    // Segments deep below the ground, where the soil takes resistance.
    const int k0 = N() - 10;
    const float before2 = Model().GetSegmentValue('R', k0 + 2);
    const float before8 = Model().GetSegmentValue('R', k0 + 8);
    QTest::mousePress(Chart(), Qt::LeftButton, {}, Bar(k0 + 7));
    EXPECT_TRUE(panel->Selection().Dragging());
    QTest::mouseMove(Chart(), Bar(k0 + 3));
    QTest::mouseRelease(Chart(), Qt::LeftButton, {}, Bar(k0 + 3));
    ASSERT_EQ(panel->Selection(), (Selection{k0 + 3, k0 + 7}));

    // The top of the slider writes the most the model holds, 500 kPa.
    panel->Slider()->setValue(0);
    for (int k = k0 + 3; k <= k0 + 7; ++k)
        EXPECT_FLOAT_EQ(Model().GetSegmentValue('R', k), 500.0f) << k;
    panel->Slider()->setValue(500); // 500 kPa x (1 - 0.5)
    for (int k = k0 + 3; k <= k0 + 7; ++k)
        EXPECT_FLOAT_EQ(Model().GetSegmentValue('R', k), 250.0f) << k;
    EXPECT_FLOAT_EQ(Model().GetSegmentValue('R', k0 + 2), before2);
    EXPECT_FLOAT_EQ(Model().GetSegmentValue('R', k0 + 8), before8);
    EXPECT_EQ(Cell(k0 + 5, 2), "250.00");
    // Segments 31-35, 13.5 to 16 m below the ground, held the sand's mean
    // 35 + 3 (z - 7) kPa over each, 55.25 to 61.25 (291.25); at 250 each
    // they add 958.75 kPa x 0.5 m x 1.6 m = 767 kN to the shaft's 1001.6.
    EXPECT_EQ(view.ResultEdit(0)->text(), "1768.60");

    // The right button clears the run: the slider writes nothing more.
    QTest::mouseClick(Chart(), Qt::RightButton, {}, Bar(k0 + 5));
    EXPECT_EQ(panel->Selection(), Selection{});
    panel->Slider()->setValue(900);
    EXPECT_FLOAT_EQ(Model().GetSegmentValue('R', k0 + 5), 250.0f);
}

// A release over a bar that no press on a bar began selects nothing, so the
// slider writes no segment.
TEST_F(SoilModelPanelTest, ReleaseWithoutDragWritesNothing)
{
    std::vector<float> before;
    for (int k = 0; k < N(); ++k)
        before.push_back(Model().GetSegmentValue('R', k));
    QTest::mousePress(Chart(), Qt::LeftButton, {}, QPoint(3, Chart()->height() / 2));
    QTest::mouseRelease(Chart(), Qt::LeftButton, {}, Bar(4));
    EXPECT_EQ(panel->Selection(), Selection{});
    panel->Slider()->setValue(100);
    for (int k = 0; k < N(); ++k)
        EXPECT_FLOAT_EQ(Model().GetSegmentValue('R', k), before[static_cast<std::size_t>(k)]) << k;
    // A drag that leaves the chart is dropped.
    QTest::mousePress(Chart(), Qt::LeftButton, {}, Bar(2));
    QTest::mouseMove(Chart(), QPoint(BarMiddle(4), 5));
    EXPECT_TRUE(panel->Selection().Dragging());
    QMouseEvent leave(QEvent::MouseMove, QPointF(BarMiddle(4), Chart()->height() + 30), Chart()->mapToGlobal(QPointF(0, 0)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Chart(), &leave);
    EXPECT_EQ(panel->Selection(), Selection{});
}

// Hovering a bar moves the wave cursor to the reflection of that segment;
// hovering the wave panel between tp and 2L/c highlights the segment.
TEST_F(SoilModelPanelTest, ChartAndWaveCursorAreLinked)
{
    const CTvxModel& m = Model();
    QTest::mouseMove(Chart(), Bar(6));
    EXPECT_EQ(view.HoverSegment(), 6);
    ExpectCursorAtReflectionOf(6);
    // Off the bars the hover goes, the cursor stays.
    const float fraction = view.CursorFraction();
    QTest::mouseMove(Chart(), QPoint(Chart()->width() - 5, 10));
    EXPECT_EQ(view.HoverSegment(), SoilModelLogic::kRightOfBars);
    EXPECT_FLOAT_EQ(view.CursorFraction(), fraction);

    const int w = view.WavePanel()->width();
    const float t9 = SoilModelLogic::SegmentTime(9, m.GetPeakTime(), m.GetSegmentLength(), m.GetWaveSpeed());
    QTest::mouseMove(view.WavePanel(), QPoint(static_cast<int>(static_cast<float>(w) * t9 / m.GetAnalysisLength()), 10));
    EXPECT_EQ(view.HoverSegment(), 9);
    // The hovered bar is filled, the others hollow.
    const QImage& img = panel->ChartImage();
    const int bottom = SoilModelLogic::PlotBottom(img.height());
    ASSERT_GT(m.GetSegmentValue('R', 9), 0.0f);
    EXPECT_EQ(img.pixelColor(BarMiddle(9), bottom - 2), QColor(255, 150, 150));
    EXPECT_EQ(img.pixelColor(BarMiddle(8), bottom - 2), QColor(Qt::white));
    // The fit window strip under the bars covers the whole pile.
    EXPECT_EQ(img.pixelColor(BarMiddle(N() - 1), bottom + 3), QColor(150, 150, 250));
}

// A chart narrower than its segments draws no bars.
TEST_F(SoilModelPanelTest, NarrowChartDrawsNoBars)
{
    Chart()->resize(60 + N() - 1, 120);
    const QImage& img = panel->ChartImage();
    for (int x = 31; x < img.width() - 31; ++x)
        ASSERT_EQ(img.pixelColor(x, SoilModelLogic::PlotBottom(120) - 1), QColor(Qt::white)) << x;
    Chart()->resize(59, 120);
    EXPECT_EQ(SoilModelLogic::SegmentAtX(40, Chart()->width(), Chart()->height(), N()),
              SoilModelLogic::kChartTooSmall);
}

TEST_F(SoilModelPanelTest, RadioResetsTheSelection)
{
    QTest::mousePress(Chart(), Qt::LeftButton, {}, QPoint(BarMiddle(2), 10));
    QTest::mouseMove(Chart(), QPoint(BarMiddle(4), 10));
    QTest::mouseRelease(Chart(), Qt::LeftButton, {}, QPoint(BarMiddle(4), 10));
    ASSERT_EQ(panel->Selection(), (Selection{2, 4}));
    panel->Slider()->setValue(300);
    ClickButton(panel->Radio(2));
    EXPECT_EQ(panel->Param(), 'Q');
    EXPECT_EQ(panel->Selection(), Selection{});
    EXPECT_EQ(panel->HoverSegment(), 0);
    EXPECT_EQ(panel->Slider()->value(), 500);
}

// Rl, Ql and Js are edited in place; a text that is no number, or a value
// outside the column's range, is refused with the field's message and
// leaves the model as it was.
TEST_F(SoilModelPanelTest, GridEditsRlQlJs)
{
    const int k = N() - 3; // below the ground
    TypeIntoCell(k, 2, "55");
    EXPECT_FLOAT_EQ(Model().GetSegmentValue('R', k), 55.0f);
    EXPECT_EQ(Cell(k, 2), "55.00");
    EXPECT_FALSE(panel->Grid()->Editor()->isVisible());
    // Segment 35, 15.5 to 16 m below the ground, held the sand's 61.25 kPa:
    // 6.25 kPa less over 0.5 m x 1.6 m is 5 kN off the shaft's 1001.6.
    EXPECT_EQ(view.ResultEdit(0)->text(), "996.60");
    TypeIntoCell(3, 4, "2.5");
    EXPECT_FLOAT_EQ(Model().GetSegmentValue('Q', 3), 2.5f);
    EXPECT_TRUE(sink.messages().empty());

    struct Refusal {
        int column;
        const char* text;
        const char* named;
    };
    const Refusal refusals[] = {{2, "abc", "Rl:"}, {2, "501", "Rl:"}, {5, "10.5", "Js:"},
                                {4, "", "Ql:"},    {4, "0.05", "Ql:"}, {4, "10.01", "Ql:"}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.text);
        sink.clear();
        const char letter = SoilModelLogic::GridColumnLetter(r.column);
        const float before = Model().GetSegmentValue(letter, k);
        const QString cellBefore = Cell(k, r.column);
        TypeIntoCell(k, r.column, QString::fromLatin1(r.text));
        EXPECT_FLOAT_EQ(Model().GetSegmentValue(letter, k), before);
        EXPECT_EQ(Cell(k, r.column), cellBefore);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text.rfind(r.named, 0), 0u) << sink.messages()[0].text;
        // The refusal names what was typed.
        if (*r.text != '\0' && std::string(r.text) != "abc") {
            EXPECT_NE(sink.messages()[0].text.find(r.text), std::string::npos) << sink.messages()[0].text;
        }
    }
}

// Every value the model and Border Set take can be typed back, by Enter or
// by Tab: a fitted quake of 0.5 or 6 mm, a damping of 2.5 s/m. Tab ends the
// edit as Enter does: a value outside is refused with its message and the
// editor closes on the value the model keeps.
TEST_F(SoilModelPanelTest, GridTakesTheModelsRangeByEnterAndByTab)
{
    const int k = N() - 2;
    CEditListCtrl* grid = panel->Grid();
    const struct {
        int column;
        const char* text;
        float expected; // the model's value afterwards, NAN for the old one
    } cases[] = {
        {4, "0.5", 0.5f}, {4, "6", 6.0f}, {5, "2.5", 2.5f}, {2, "500", 500.0f}, {2, "500.01", NAN}, {4, "10.5", NAN},
    };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (key == Qt::Key_Tab ? " by Tab" : " by Enter"));
            sink.clear();
            const char letter = SoilModelLogic::GridColumnLetter(c.column);
            const float before = Model().GetSegmentValue(letter, k);
            TypeIntoCell(k, c.column, QString::fromLatin1(c.text), key);
            EXPECT_FALSE(grid->Editor()->isVisible());
            const bool refused = std::isnan(c.expected);
            ASSERT_EQ(sink.count(), refused ? 1u : 0u);
            const float now = Model().GetSegmentValue(letter, k);
            EXPECT_FLOAT_EQ(now, refused ? before : c.expected);
            EXPECT_FLOAT_EQ(Cell(k, c.column).toFloat(), std::round(now * 100.0f) / 100.0f);
            if (refused) {
                EXPECT_NE(sink.messages()[0].text.find(c.text), std::string::npos) << sink.messages()[0].text;
            }
        }
    }
}

// Entering a row moves the cursor to its segment; the depth and Rs_Sum
// columns open no editor.
TEST_F(SoilModelPanelTest, GridRowMovesTheCursorButDepthIsNotEdited)
{
    CEditListCtrl* grid = panel->Grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(5, 1)).center());
    EXPECT_EQ(view.HoverSegment(), 5);
    ExpectCursorAtReflectionOf(5);
    for (const int column : {1, 3}) {
        const QRect cell = grid->visualItemRect(grid->item(5, column));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_TRUE(grid->Editor() == nullptr || !grid->Editor()->isVisible()) << column;
    }
}

// Fit Setting: Cancel keeps the choice the view had, OK takes the new one.
TEST_F(SoilModelPanelTest, FitSettingWindowChoice)
{
    auto answer = [](bool window, bool ok) {
        QTimer::singleShot(0, [window, ok] {
            auto* dialog = qobject_cast<CCmpSetDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ClickButton(window ? dialog->WindowRadio() : dialog->WholePileRadio());
            ClickButton(ok ? dialog->OkButton() : dialog->CancelButton());
        });
    };
    state.GetMatchView().fitWindow = false;
    answer(true, false);
    QTest::mouseClick(FitSettingButton(), Qt::LeftButton);
    EXPECT_FALSE(state.GetMatchView().fitWindow);
    answer(true, true);
    QTest::mouseClick(FitSettingButton(), Qt::LeftButton);
    EXPECT_TRUE(state.GetMatchView().fitWindow);
    answer(false, false);
    QTest::mouseClick(FitSettingButton(), Qt::LeftButton);
    EXPECT_TRUE(state.GetMatchView().fitWindow);
}
