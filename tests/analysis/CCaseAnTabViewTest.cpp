// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseAnTabView.h"

#include "AppSettings.h"
#include "CCaseBaseDlg.h"
#include "CCaseCalc.h"
#include "CaseTestBlow.h"
#include "FrameState.h"
#include "UiLanguageScope.h"
#include "WaveCurvesArea.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

using C = CCaseAnController;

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

// The tabs in their order, on the neutral record before any file.
TEST_F(CaseView, TabsAndStartRecord)
{
    auto* tabs = view->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    const char* captions[] = {"FZV/WDWU", "FZV/ED", "FZV/Rsk", "FZV/TSCS"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tabs->tabText(i), QString::fromLatin1(captions[i]));
    view->SelectFirstTab();
    CCaseBaseDlg* page = view->GetPage(0);
    EXPECT_EQ(page->GetInfoEdit(8)->text(), "1000");
    EXPECT_FLOAT_EQ(state->GetCaseCalc().GetJc(), 0.2f);
    EXPECT_EQ(view->GetPage(4), nullptr);
}

// The picture: grey background, red dashed t1 and t2, green dashed t0 and
// the start of the toe reflection, and the hatched 2L/c band between t1 and
// t2 just above the border of the two plots.
TEST_F(CaseView, RenderedPageShowsMarkersAndSpan)
{
    ASSERT_TRUE(LoadFreeToeBlow(state->GetCaseCalc()));
    CCaseCalc& calc = state->GetCaseCalc();
    const int w = 800;
    const int h = 400;
    const QImage image = view->GetPage(0)->RenderBitmap(QRect(0, 0, w, h));
    const float duration = calc.GetDuration();
    const int x0 = MarkerColumn(calc.GetOnsetTime(), w, duration, 1.0f);
    const int x1 = MarkerColumn(calc.GetPeakTime(), w, duration, 1.0f);
    const int x2 = MarkerColumn(calc.GetReflectTime(), w, duration, 1.0f);
    const int xr = x2 - (x1 - x0);
    ASSERT_LT(x0, x1);
    ASSERT_LT(x1 + 3, xr);  // the columns are told apart
    const QRgb grey = qRgb(180, 180, 180);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb green = qRgb(0, 150, 0);
    // The grey shows in the two rows below the lower plot.
    EXPECT_EQ(image.pixel(w - 5, h - 1), grey);
    for (int x : {x1, x2}) {
        SCOPED_TRACE(x);
        EXPECT_GT(CountColour(image, x, h / 2 + 10, h, red), 40);
        EXPECT_EQ(CountColour(image, x + 3, h / 2 + 10, h, red), 0);
    }
    for (int x : {x0, xr}) {
        SCOPED_TRACE(x);
        EXPECT_GT(CountColour(image, x, h / 2 + 10, h, green), 40);
    }
    const QRgb black = qRgb(0, 0, 0);
    // The band stands at the foot of the upper plot's curves (drawn 2 rows
    // below the page's top), above its time rows.
    const int foot = 2 + WaveCurvesArea::Of(w, h / 2 - 4).bottom();
    int hatch = 0;
    for (int x = x1 + 2; x < x2 - 1; ++x)
        hatch += CountColour(image, x, foot - 19, foot - 2, black);
    EXPECT_GT(hatch, (x2 - x1) * 2);
    // The band ends above the border of the two plots.
    int outside = 0;
    for (int x = x1 + 2; x < x2 - 1; ++x)
        outside += CountColour(image, x, h / 2 - 2, h / 2 + 2, black);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(view->GetPage(0)->GetPeakX(), x1);
    EXPECT_EQ(view->GetPage(0)->GetReflectX(), x2);
}

// A Rotate Zero mode ends with a tab change: the next click only moves the
// clicked cursor.
TEST_F(CaseView, TabChangeClearsRotateZero)
{
    ASSERT_TRUE(LoadFreeToeBlow(state->GetCaseCalc()));
    view->runCommand(C::ForceRotateZero);
    CommandState item;
    view->updateCommand(C::ForceRotateZero, item);
    EXPECT_TRUE(item.checked);
    view->runCommand(C::VelocityRotateZero);
    view->updateCommand(C::ForceRotateZero, item);
    EXPECT_FALSE(item.checked);
    view->SelectTab(2);
    EXPECT_FALSE(view->Controller().IsRotateZeroOn(true));
    const float zv = state->GetCaseCalc().GetZVSeries().ValueAt(64);
    view->GetPage(2)->ClickAt(QPoint(50, 10));
    EXPECT_FLOAT_EQ(state->GetCaseCalc().GetZVSeries().ValueAt(64), zv);
}

// On tab 2 the info rows of tabs 2 and 3 are refilled, tab 0 keeps its old
// texts until it is shown again.
TEST_F(CaseView, UpdatePagesInfoRefillsTheCurrentAndLaterTabs)
{
    view->SelectFirstTab();
    view->SelectTab(2);
    ASSERT_TRUE(LoadFreeToeBlow(state->GetCaseCalc()));
    view->UpdatePagesInfo();
    EXPECT_EQ(view->GetPage(0)->GetInfoEdit(6)->text(), "100.00");
    EXPECT_EQ(view->GetPage(1)->GetInfoEdit(6)->text(), "");
    EXPECT_EQ(view->GetPage(2)->GetInfoEdit(6)->text(), "20.00");
    EXPECT_EQ(view->GetPage(3)->GetInfoEdit(6)->text(), "20.00");
    view->SelectFirstTab();
    EXPECT_EQ(view->GetPage(0)->GetInfoEdit(6)->text(), "20.00");
}

// In mode 2 every page lookup writes the blow position, in either language;
// in other modes the bar is left alone.
TEST_F(CaseView, StatusTextInBothLanguages)
{
    state->m_nCurrentBlow = 4;
    CTestInfo info = state->GetTestInfo();
    info.m_nBlowCount = 9;
    state->SetTestInfo(info);
    bar.setText("kept");
    view->GetPage(0);
    EXPECT_EQ(bar.text(), "kept");
    state->SetFunctionMode(FrameState::ModeCaseAnalysis);
    {
        LanguageScope english(kEnglish);
        view->GetPage(0);
        EXPECT_EQ(bar.text(), "No.4 of 9 Blows");
    }
    {
        LanguageScope chinese(kChinese);
        view->GetPage(0);
        EXPECT_EQ(bar.text(), QString::fromUtf8("共9锤,第4锤"));
    }
}

// A marker out of order is refused with a message-bar text; the markers stay.
TEST_F(CaseView, RefusedMarkerSaysSo)
{
    ASSERT_TRUE(LoadFreeToeBlow(state->GetCaseCalc()));
    state->SetFunctionMode(FrameState::ModeCaseAnalysis);
    LanguageScope english(kEnglish);
    const float t1 = state->GetCaseCalc().GetPeakTime();
    view->RunPageCommand(C::PeakPoint, state->GetCaseCalc().GetReflectTime() + 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(state->GetCaseCalc().GetPeakTime(), t1);
    EXPECT_TRUE(bar.text().startsWith("The marker would break"));
}

// The context menu greys the markers the CASE computation would refuse and
// Defect while the automatic defect analysis is on, which is while the
// program's switch is clear (its menu item checked).
TEST_F(CaseView, ContextMenuGreying)
{
    ASSERT_TRUE(LoadFreeToeBlow(state->GetCaseCalc()));
    CCaseBaseDlg* page = view->GetPage(0);
    // A click near 10.5 ms, between t1 (8) and t2 (18).
    const int frameWidth = page->GetPlotFrame()->width();
    const float duration = state->GetCaseCalc().GetDuration();
    page->ClickAt(QPoint(static_cast<int>(10.5f / duration * static_cast<float>(frameWidth)), 10));
    const auto enabledOf = [&](int id) {
        QMenu menu;
        page->FillContextMenu(menu);
        for (QAction* a : menu.findChildren<QAction*>())
            if (a->data().toInt() == id)
                return a->isEnabled();
        ADD_FAILURE() << "no item " << id;
        return false;
    };
    EXPECT_FALSE(enabledOf(C::OnsetPoint));  // t0 would come after t1
    EXPECT_TRUE(enabledOf(C::PeakPoint));
    EXPECT_FALSE(enabledOf(C::ReflexPoint));  // 2L/(t2 - t1) above 10 km/s
    appSettings().m_bDefectAutoAnalysis = true;  // BETA from the markers
    EXPECT_TRUE(enabledOf(C::Defect));
    EXPECT_TRUE(enabledOf(C::DefectOnsetPoint));
    appSettings().m_bDefectAutoAnalysis = false;  // automatic, as after an open
    EXPECT_FALSE(enabledOf(C::Defect));
    EXPECT_FALSE(enabledOf(C::DefectOnsetPoint));
    EXPECT_TRUE(enabledOf(C::AssistantDetermination));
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
// the stored analysis as the query tool's `open` of samples/P12.cas reports it
// (FMX 3452.93 kN, RSP 2014.04 kN, BETA 0.614, L 19 m, c_L 4 km/s).
TEST(CaseViewSample, OpeningTheCasRecordShowsItsMarkers)
{
    LanguageScope english(kEnglish);
    appSettings() = AppSettings{};
    auto state = std::make_unique<FrameState>();
    CCaseAnTabView view(*state);
    view.resize(1000, 620);
    ASSERT_TRUE(state->ReadCasFile(TARVEX_SAMPLES "/P12.cas"));
    EXPECT_EQ(state->GetFunctionMode(), FrameState::ModeCaseAnalysis);
    const CCaseCalc& calc = state->GetCaseCalc();
    view.SelectFirstTab();
    CCaseBaseDlg* page = view.GetPage(0);
    const struct {
        int row;
        const char* caption;
        const char* value;
    } rows[] = {{0, "FMX(kN)", "3452.93"}, {6, "L(m)", "19.00"}, {8, "C(m/s)", "4000"},
                {9, "RSP(kN)", "2014.04"}, {10, "Beta", "0.61"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(page->GetInfoLabel(r.row)->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(page->GetInfoEdit(r.row)->text(), QString::fromUtf8(r.value));
    }
    const QImage image = page->RenderBitmap(QRect(0, 0, 800, 400));
    const int x1 = MarkerColumn(calc.GetPeakTime(), 800, calc.GetDuration(), 1.0f);
    EXPECT_GT(CountColour(image, x1, 210, 400, qRgb(255, 0, 0)), 40);
}

} // namespace
