// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseAnTabView.h"

#include "AppSettings.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "ContextMenuChoice.h"
#include "FrameCommand.h"
#include "CCaseBaseDlg.h"
#include "CCaseCalc.h"
#include "CaseTestBlow.h"
#include "FrameState.h"
#include "SidePanel.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "DrawnPlotAxes.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using C = CCaseAnController;
using namespace CommandIds;

class CaseView : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings{};
        view = std::make_unique<CCaseAnTabView>(*state);
        view->SetMessageBar(&bar);
        view->resize(1000, 620);
        view->show();
    }
    std::unique_ptr<FrameState> state = std::make_unique<FrameState>();
    QLabel bar;
    std::unique_ptr<CCaseAnTabView> view;
};

int CountColour(const QImage& image, int x, int y0, int y1, QRgb colour)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// The CASE view in the program's frame in mode 2 on the neutral record the
// frame holds before any file.
class CaseViewInFrameNeutral : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings{};
        frame.resize(1200, 800);
        frame.show();
        frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    }
    CMainFrame frame;
    CCaseAnTabView* view = CCaseAnTabView::InstallInto(frame);
};

// The tabs in their order, on the neutral record before any file, the
// first one shown when the frame enters the CASE analysis.
TEST_F(CaseViewInFrameNeutral, TabsAndStartRecord)
{
    auto* tabs = view->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    const char* captions[] = {"FZV/WDWU", "FZV/ED", "FZV/Rsk", "FZV/TSCS"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tabs->tabText(i), QString::fromLatin1(captions[i]));
    EXPECT_EQ(tabs->currentIndex(), 0);
    CCaseBaseDlg* page = view->GetPage(0);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->GetInfoEdit(8)->text(), "1000");
    EXPECT_FLOAT_EQ(frame.frameState().GetCaseCalc().GetJc(), 0.2f);
    EXPECT_EQ(view->GetPage(4), nullptr);
}

// The columns of the picture where colour stands in more than count rows
// of rows top to bottom (exclusive).
std::vector<int> ColumnsOf(const QImage& image, int top, int bottom, QRgb colour, int count)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (CountColour(image, x, top, bottom, colour) > count)
            columns.push_back(x);
    }
    return columns;
}

// The picture: grey background, red dashed t1 and t2, green dashed t0 and
// the start of the toe reflection, and the hatched 2L/c band between t1 and
// t2 just above the border of the two plots. The free-toe blow (1/8 ms
// samples, 1024 of them) spans its 128 ms over the picture's 800 columns,
// 6.25 columns a millisecond: t0, where the force leaves zero (sample 41),
// = 5.125 ms at column 32.03, t1 = 8 ms (sample 64) at 50, t2 = t1 + 2L/c
// = 8 + 2 x 20 m / 4 km/s = 18 ms at 112.5, and the reflection's start
// t0 + 2L/c = 15.125 ms at 94.53.
TEST_F(CaseView, RenderedPageShowsMarkersAndSpan)
{
    ASSERT_TRUE(LoadFreeToeBlow(state->GetCaseCalc()));
    // A record is open in the CASE analysis: the pictures draw their axes.
    state->SetFunctionMode(FrameState::ModeCaseAnalysis);
    const int w = 800;
    const int h = 400;
    const QImage image = view->GetPage(0)->RenderBitmap(QRect(0, 0, w, h));
    const QRgb grey = qRgb(180, 180, 180);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb green = qRgb(0, 150, 0);
    // The grey shows in the two rows below the lower plot.
    EXPECT_EQ(image.pixel(w - 5, h - 1), grey);
    // Dashed lines down the lower plot, each one column (at most two where
    // the column falls between two) within a pixel of its time.
    const auto near = [](const std::vector<int>& columns, double at) {
        int n = 0;
        for (const int x : columns)
            n += std::abs(x - at) <= 1.0 ? 1 : 0;
        return n;
    };
    const std::vector<int> reds = ColumnsOf(image, h / 2 + 10, h, red, 40);
    const std::vector<int> greens = ColumnsOf(image, h / 2 + 10, h, green, 40);
    ASSERT_EQ(reds.size(), 2u) << ::testing::PrintToString(reds);
    EXPECT_EQ(near(reds, 50.0), 1);
    EXPECT_EQ(near(reds, 112.5), 1);
    ASSERT_EQ(greens.size(), 2u) << ::testing::PrintToString(greens);
    EXPECT_EQ(near(greens, 32.03), 1) << ::testing::PrintToString(greens);
    EXPECT_EQ(near(greens, 94.53), 1) << ::testing::PrintToString(greens);
    const int x1 = reds[0];
    const int x2 = reds[1];
    const QRgb black = qRgb(0, 0, 0);
    // The band stands on the time axis at the foot of the upper plot's
    // curves, above its time rows.
    const DrawnPlotAxes upper = FindDrawnPlotAxes(image, QRect(0, 0, w, h / 2));
    ASSERT_TRUE(upper.Found());
    const int foot = upper.foot;
    int hatch = 0;
    for (int x = x1 + 2; x < x2 - 1; ++x)
        hatch += CountColour(image, x, foot - 19, foot - 2, black);
    EXPECT_GT(hatch, (x2 - x1) * 2);
    // The band ends above the border of the two plots.
    int outside = 0;
    for (int x = x1 + 2; x < x2 - 1; ++x)
        outside += CountColour(image, x, h / 2 - 2, h / 2 + 2, black);
    EXPECT_EQ(outside, 0);
    // The hover cursor snaps to the markers the engineer sees.
    EXPECT_EQ(view->GetPage(0)->GetPeakX(), x1);
    EXPECT_EQ(view->GetPage(0)->GetReflectX(), x2);
}

// The CASE view in the program's frame, in mode 2 on the free-toe blow: the
// engineer's clicks, the frame's commands and the frame's status bar.
class CaseViewInFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings{};
        view = CCaseAnTabView::InstallInto(frame);
        frame.resize(1200, 800);
        frame.show();
        ASSERT_TRUE(LoadFreeToeBlow(state.GetCaseCalc()));
        frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
        ASSERT_EQ(frame.GetActiveView(), view);
    }
    void ClickTab(int tab)
    {
        auto* bar = view->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        ASSERT_EQ(bar->currentIndex(), tab);
    }
    CCaseBaseDlg* Shown()
    {
        for (int tab = 0; tab < 4; ++tab) {
            CCaseBaseDlg* page = view->GetPage(tab);
            if (page != nullptr && page->isVisible())
                return page;
        }
        return nullptr;
    }
    // The point of the shown page's plots at time t (ms) of the record.
    QPoint At(float t)
    {
        QWidget* plots = Shown()->GetPlotFrame();
        const float duration = state.GetCaseCalc().GetDuration();
        return QPoint(static_cast<int>(t / duration * static_cast<float>(plots->width())), 10);
    }
    QString Bar() const { return frame.GetMessageBar()->text(); }

    CMainFrame frame;
    FrameState& state = frame.frameState();
    CCaseAnTabView* view = nullptr;
};

// A Rotate Zero mode ends with a tab change: the next click only moves the
// clicked cursor.
TEST_F(CaseViewInFrame, TabChangeClearsRotateZero)
{
    RunFrameCommand(frame, kForceRotateZero);
    EXPECT_TRUE(UpdatedCommand(frame, kForceRotateZero)->isChecked());
    RunFrameCommand(frame, kVelocityRotateZero);
    EXPECT_FALSE(UpdatedCommand(frame, kForceRotateZero)->isChecked());
    EXPECT_TRUE(UpdatedCommand(frame, kVelocityRotateZero)->isChecked());
    ClickTab(2);
    EXPECT_FALSE(UpdatedCommand(frame, kVelocityRotateZero)->isChecked());
    const float zv = state.GetCaseCalc().GetZVSeries().ValueAt(64);
    QTest::mouseClick(Shown()->GetPlotFrame(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    EXPECT_FLOAT_EQ(state.GetCaseCalc().GetZVSeries().ValueAt(64), zv);
}

// On tab 2 the info rows of tabs 2 and 3 are refilled, tab 0 keeps its old
// texts until it is shown again. The record before the blow is the neutral
// one of 100 m; the free-toe blow's pile is 20 m.
TEST_F(CaseViewInFrameNeutral, ANewTimeScaleRefillsTheCurrentAndLaterTabs)
{
    auto* bar = view->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
    ASSERT_TRUE(LoadFreeToeBlow(frame.frameState().GetCaseCalc()));
    RunFrameCommand(frame, kDecreaseTimeScale);
    EXPECT_EQ(view->GetPage(0)->GetInfoEdit(6)->text(), "100.00");
    EXPECT_EQ(view->GetPage(1)->GetInfoEdit(6)->text(), "");
    EXPECT_EQ(view->GetPage(2)->GetInfoEdit(6)->text(), "20.00");
    EXPECT_EQ(view->GetPage(3)->GetInfoEdit(6)->text(), "20.00");
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
    EXPECT_EQ(view->GetPage(0)->GetInfoEdit(6)->text(), "20.00");
}

// In mode 2 the status bar names the blow shown, in either language, as
// soon as a page is shown.
TEST_F(CaseViewInFrame, StatusTextInBothLanguages)
{
    state.SetCurrentBlow(4);
    CTestInfo info = state.GetTestInfo();
    info.m_nBlowCount = 9;
    state.SetTestInfo(info);
    {
        LanguageScope english(kEnglish);
        ClickTab(1);
        EXPECT_EQ(Bar(), "No.4 of 9 Blows");
    }
    {
        LanguageScope chinese(kChinese);
        ClickTab(0);
        EXPECT_EQ(Bar(), QString::fromUtf8("共9锤,第4锤"));
    }
}

// A marker out of order cannot be set: right-clicked 1 ms after t2, Peak
// Point is greyed in the page's menu and t1 stays.
TEST_F(CaseViewInFrame, AMarkerOutOfOrderCannotBeChosen)
{
    LanguageScope english(kEnglish);
    const float t1 = state.GetCaseCalc().GetPeakTime();
    QWidget* plots = Shown()->GetPlotFrame();
    const QPoint after = At(state.GetCaseCalc().GetReflectTime() + 1.0f);
    QTest::mouseClick(plots, Qt::LeftButton, Qt::NoModifier, after);
    const ContextMenuChoice choice = ChooseFromContextMenu(plots, after, QStringLiteral("Peak Point"));
    EXPECT_FALSE(choice.chosen);
    EXPECT_FALSE(choice.enabled.isEmpty()) << "no menu opened";
    EXPECT_FLOAT_EQ(state.GetCaseCalc().GetPeakTime(), t1);
}

// The context menu greys the markers the CASE computation would refuse and
// Defect while the automatic defect analysis is on, which is while the
// program's switch is clear (its menu item checked).
TEST_F(CaseViewInFrame, ContextMenuGreying)
{
    LanguageScope english(kEnglish);
    QWidget* plots = Shown()->GetPlotFrame();
    // A click near 10.5 ms, between t1 (8) and t2 (18).
    const QPoint at = At(10.5f);
    QTest::mouseClick(plots, Qt::LeftButton, Qt::NoModifier, at);
    const auto offered = [&] {
        return ChooseFromContextMenu(plots, at, QStringLiteral("(none)")).enabled;
    };
    QStringList enabled = offered();
    EXPECT_FALSE(enabled.contains("Onset Point"));  // t0 would come after t1
    EXPECT_TRUE(enabled.contains("Peak Point"));
    EXPECT_FALSE(enabled.contains("Reflex Point"));  // 2L/(t2 - t1) above 10 km/s
    EXPECT_TRUE(enabled.contains("Assistant determination"));
    // BETA from the markers: the frame's Defect Auto Analysis item
    // unchecked.
    ASSERT_TRUE(UpdatedCommand(frame, kDefectAutoAnalysis)->isChecked());
    RunFrameCommand(frame, kDefectAutoAnalysis);
    ASSERT_FALSE(UpdatedCommand(frame, kDefectAutoAnalysis)->isChecked());
    enabled = offered();
    EXPECT_TRUE(enabled.contains("Defect"));
    EXPECT_TRUE(enabled.contains("Defect Onset Point"));
    RunFrameCommand(frame, kDefectAutoAnalysis);
    enabled = offered();
    EXPECT_FALSE(enabled.contains("Defect"));
    EXPECT_FALSE(enabled.contains("Defect Onset Point"));
}

// A view below 400 x 100 leaves its page where it was.
TEST_F(CaseView, SmallViewKeepsItsChildren)
{
    const QRect before = view->GetPage(0)->geometry();
    view->resize(300, 90);
    EXPECT_EQ(view->GetPage(0)->geometry(), before);
    view->resize(800, 500);
    EXPECT_EQ(view->GetPage(0)->geometry(), QRect(0, 20, 800, 480));
}

// Opening the CASE result sample lands in mode 2 with its stored markers,
// and the picture puts its marker lines where they are; the value rows show
// what the damaged pile P12 was made with (tools/samplegen/DrivingSample.h):
// - FMX: a 25 kN ram falling 1 m at 80 % efficiency lands at
//   sqrt(2 x 9.81 x 0.8) = 3.96 m/s on a 1000 kN/mm cushion over a pile of
//   impedance 2450 x 4000 x 0.16 = 1568 kN.s/m; ram, cushion and pile peak
//   at 3426 kN 1.92 ms after the impact (worked step by step), the two
//   gauges' mean within 3 % of it;
// - RSP: the soil's static resistance at 16 m embedded, shaft 1.6 m x
//   (3 x 10 + 4 x 24 + 9 x 48.5) kPa.m = 900 kN plus toe 8000 kPa x
//   0.16 m2 = 1280 kN, 2180 kN, within the CASE method's 20 %;
// - BETA: the crack keeps 40 % of the impedance over 2 m, shorter than the
//   rising pulse, so BETA reads above 0.40 but below 0.8;
// - L and c: the 19 m below the gauges and the 4 km/s of the concrete;
// - t1: the ram lands 7.5 ms into the record, the wave reaches the gauges
//   0.25 ms later and peaks 1.92 ms after that, and the record keeps t1
//   0.2 ms after the peak: 9.87 ms, column 9.87 x 800 / 51.2 = 154 of the
//   800-column picture of the 51.2 ms record.
TEST(CaseViewSample, OpeningTheCasRecordShowsItsMarkers)
{
    LanguageScope english(kEnglish);
    appSettings() = AppSettings{};
    CMainFrame frame;
    CCaseAnTabView* view = CCaseAnTabView::InstallInto(frame);
    frame.resize(1200, 800);
    frame.show();
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P12.cas"))));
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeCaseAnalysis);
    ASSERT_EQ(frame.GetActiveView(), view);
    CCaseBaseDlg* page = view->GetPage(0);
    ASSERT_TRUE(page->isVisible());
    const auto value = [page](int row) { return page->GetInfoEdit(row)->text().toDouble(); };
    EXPECT_EQ(page->GetInfoLabel(0)->text(), QStringLiteral("FMX(kN)"));
    EXPECT_NEAR(value(0), 3426.0, 0.03 * 3426.0);
    EXPECT_EQ(page->GetInfoLabel(6)->text(), QStringLiteral("L(m)"));
    EXPECT_EQ(page->GetInfoEdit(6)->text(), QStringLiteral("19.00"));
    EXPECT_EQ(page->GetInfoLabel(8)->text(), QStringLiteral("C(m/s)"));
    EXPECT_EQ(page->GetInfoEdit(8)->text(), QStringLiteral("4000"));
    EXPECT_EQ(page->GetInfoLabel(9)->text(), QStringLiteral("RSP(kN)"));
    EXPECT_NEAR(value(9), 2180.0, 0.2 * 2180.0);
    EXPECT_EQ(page->GetInfoLabel(10)->text(), QStringLiteral("Beta"));
    EXPECT_GE(value(10), 0.40);
    EXPECT_LT(value(10), 0.8);
    const QImage image = page->RenderBitmap(QRect(0, 0, 800, 400));
    const std::vector<int> reds = ColumnsOf(image, 210, 400, qRgb(255, 0, 0), 40);
    ASSERT_FALSE(reds.empty());
    EXPECT_NEAR(reds.front(), 154.0, 4.0);
}

} // namespace

namespace {

// The width the box gives its text: inside its frame and the line edit's
// own two-pixel margins.
int TextRoom(const QLineEdit& edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    return contents.width() - 4 - margins.left() - margins.right();
}

} // namespace

// At 1024 x 640 the CASE page cut the first digit off five-digit forces
// ("1439.85" for FMX 21439.85). P12's pile of 0.16 m² gives FMX near
// 3426 kN; with 1 m² typed into the side panel the same strain gives 6.25
// times that, some 21,400 kN, and every readout shows its whole text.
TEST(CaseViewSample, FiveDigitReadoutsShowWholeInASmallWindow)
{
    LanguageScope english(kEnglish);
    appSettings() = AppSettings{};
    CMainFrame frame;
    CCaseAnTabView* view = CCaseAnTabView::InstallInto(frame);
    frame.resize(1024, 640);
    frame.show();
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P12.cas"))));
    auto* area = frame.GetSidePanel()->widget()->findChild<QLineEdit*>(QStringLiteral("Area"));
    ASSERT_NE(area, nullptr);
    area->setFocus();
    QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(area, QStringLiteral("1"));
    QTest::keyClick(area, Qt::Key_Return);
    CCaseBaseDlg* page = view->GetPage(0);
    ASSERT_TRUE(page->isVisible());
    ASSERT_EQ(page->GetInfoLabel(0)->text(), QStringLiteral("FMX(kN)"));
    EXPECT_NEAR(page->GetInfoEdit(0)->text().toDouble(), 3426.0 * 6.25, 0.03 * 3426.0 * 6.25);
    for (int row = 0; row < 18; ++row) {
        const QLineEdit* edit = page->GetInfoEdit(row);
        if (!edit->isVisible())
            continue;
        SCOPED_TRACE(page->GetInfoLabel(row)->text().toStdString() + " " + edit->text().toStdString());
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), TextRoom(*edit));
        // The box stays right of its caption's text.
        const QLabel* label = page->GetInfoLabel(row);
        EXPECT_GE(edit->x(), label->x() + label->fontMetrics().horizontalAdvance(label->text()));
    }
    // The longest a force shows: a sign, five digits and two decimals.
    EXPECT_LE(page->GetInfoEdit(0)->fontMetrics().horizontalAdvance(QStringLiteral("-88888.88")),
              TextRoom(*page->GetInfoEdit(0)));
}
