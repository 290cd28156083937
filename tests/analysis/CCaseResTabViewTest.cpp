// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseResTabView.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CCaseResGridPage.h"
#include "CCaseResPicDlg.h"
#include "CMainFrame.h"
#include "CasePageLayout.h"
#include "CaseResultValues.h"
#include "CaseTestBlow.h"
#include "CommandIds.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "UiLanguageScope.h"
#include "DrawnPlotAxes.h"
#include "InkedColumns.h"
#include "PlotLayoutRecorder.h"
#include "RigidToeBlow.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class ResultView : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings{};
        ASSERT_TRUE(LoadFreeToeBlow(state->GetCaseCalc()));
        view = std::make_unique<CCaseResTabView>(*state);
        view->SetCaseCalc(&state->GetCaseCalc());
        view->resize(1000, 620);
        view->show();
        view->ShowWaveTab();
    }
    void TearDown() override { appSettings() = AppSettings{}; }
    std::string Value(int group, int row) { return view->PicPage().GetRowValue(group, row)->text().toStdString(); }

    const LanguageScope english{kEnglish};
    std::unique_ptr<FrameState> state = std::make_unique<FrameState>();
    std::unique_ptr<CCaseResTabView> view;
};

int CountColour(const QImage& image, int x, int y0, int y1, QRgb colour)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// A six-digit value lost its first digit: a read-only field scrolled to
// the end of its text, so ZVMX read ".74617.25" for 174,617.25 kN. Every
// field shows its whole number: the pixels its text inks span the width
// the whole text takes in the field's font, at the screen's 1366 x 768
// too.
TEST(CaseResultPage, SixDigitValuesShowWhole)
{
    appSettings() = AppSettings{};
    const LanguageScope english{kEnglish};
    FrameState state;
    // A blow of 174,617.25 kN going down: ZVMX is that peak.
    ASSERT_TRUE(LoadFreeToeBlow(state.GetCaseCalc(), 174617.25f));
    CCaseResTabView view(state);
    view.SetCaseCalc(&state.GetCaseCalc());
    for (const QSize size : {QSize(1000, 620), QSize(1366 - 200, 768 - 120)}) {
        SCOPED_TRACE(size.width());
        view.resize(size);
        view.show();
        view.ShowWaveTab();
        const QLineEdit* zvmx = view.PicPage().GetRowValue(0, 1);
        ASSERT_EQ(zvmx->text(), QStringLiteral("174617.25"));
        for (int group = 0; group < 4; ++group) {
            for (int row = 0; row < 4; ++row) {
                QLineEdit* field = view.PicPage().GetRowValue(group, row);
                const QString text = field->text();
                SCOPED_TRACE(text.toStdString());
                const auto [first, last] = InkedColumns(*field);
                ASSERT_GE(first, 0);
                const int whole = QFontMetrics(field->font()).tightBoundingRect(text).width();
                EXPECT_NEAR(last - first + 1, whole, 3) << field->font().pointSizeF();
                EXPECT_LE(last, field->width() - 3);
            }
        }
    }
}

// The tab selection decides which page shows and which the picture export
// draws; ResetToWaveTab brings the plots back without touching the tab row.
TEST_F(ResultView, TabsChooseThePageShownAndExported)
{
    auto* tabs = view->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Wave Result");
    EXPECT_EQ(tabs->tabText(1), "Value Result");
    EXPECT_EQ(view->pageCaptions(), (QStringList{"Wave Result", "Value Result"}));
    {
        const LanguageScope chinese(kChinese);
        CCaseResTabView chineseView(*state);
        auto* chineseTabs = chineseView.findChild<QTabBar*>();
        EXPECT_EQ(chineseTabs->tabText(0), QStringLiteral("结果曲线"));
        EXPECT_EQ(chineseTabs->tabText(1), QStringLiteral("结果汇总"));
    }

    tabs->setCurrentIndex(1);
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_TRUE(view->GridPage().isVisible());
    EXPECT_FALSE(view->PicPage().isVisible());
    // The export of the current page is the white value table, not the grey
    // plots.
    QImage picture(600, 400, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        ASSERT_TRUE(view->paintPage(view->currentPage(), painter, picture.rect()));
    }
    EXPECT_EQ(picture.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(20, 100), qRgb(0, 0, 0));

    view->ResetToWaveTab();
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_TRUE(view->PicPage().isVisible());
    EXPECT_FALSE(view->GridPage().isVisible());
    EXPECT_EQ(tabs->currentIndex(), 1);
    view->ShowWaveTab();
    EXPECT_EQ(tabs->currentIndex(), 0);
    {
        QPainter painter(&picture);
        view->paintPage(view->currentPage(), painter, picture.rect());
    }
    EXPECT_EQ(picture.pixel(5, 100), qRgb(180, 180, 180));
}

// The cursor follows the mouse over the plots; after ResetToWaveTab the
// cursor rows read the first sample again, a position at or right of the
// frame's edge is ignored.
TEST_F(ResultView, CursorReadoutsAndReset)
{
    CCaseResPicDlg& page = view->PicPage();
    const CCaseCalc& calc = state->GetCaseCalc();
    const int w = page.GetPlotFrame()->width();
    ASSERT_EQ(w, 1000 - 160);
    EXPECT_EQ(page.GetGroupBox(3)->title(), "Energy-D");
    EXPECT_EQ(page.GetRowLabel(0, 0)->text(), "FMX(kN)");
    EXPECT_EQ(page.GetRowLabel(4, 0), nullptr);
    EXPECT_EQ(Value(0, 0), "2400.00");

    // The column of t1 reads the peak of the blow going down: the 128 ms
    // record spans the 840 columns, so t1 = 8 ms is column 52.5; column 52
    // is 7.92 ms, on the rise of the triangle from 5 ms to its 2400 kN at
    // 8 ms: 2400 x 2.92 / 3 = 2336 kN.
    const int x1 = 52;
    page.MoveCursor(QPoint(x1, 10));
    EXPECT_NEAR(std::stof(Value(0, 2)), 2400.0f, 150.0f);
    page.MoveCursor(QPoint(w, 10));
    EXPECT_EQ(page.GetCursorX(), x1);

    view->ResetToWaveTab();
    const CaseReadouts first = MakeCaseReadouts(calc, 0.0f, "kN", &ToDisplayForce);
    for (int g = 0; g < 4; ++g)
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(Value(g, row), first.values[static_cast<std::size_t>(g)][static_cast<std::size_t>(row)]);
    EXPECT_EQ(page.GetCursorX(), 0);
    EXPECT_EQ(page.GetCursorFrac(), 0.0f);
}

// Unit t renames and divides the force rows only.
TEST_F(ResultView, TonnesOnlyInTheForceGroups)
{
    const std::string stress = Value(2, 1);
    const std::string energy = Value(3, 0);
    appSettings().m_nForceUnit = 1;
    view->ShowWaveTab();
    CCaseResPicDlg& page = view->PicPage();
    EXPECT_EQ(page.GetRowLabel(0, 0)->text(), "FMX(t)");
    EXPECT_EQ(page.GetRowLabel(1, 3)->text(), "WU(t)");
    EXPECT_EQ(page.GetRowLabel(2, 1)->text(), "CSX(MPa)");
    EXPECT_NEAR(std::stof(Value(0, 0)), 2400.0f / appSettings().m_fGravity, 0.006f);
    EXPECT_EQ(Value(2, 1), stress);
    EXPECT_EQ(Value(3, 0), energy);
}

// The picture: green dashed marker lines through all four panels at the
// marker times, the hatched 2L/c bar at the foot of the F-ZV panel; at time
// scale 2 the markers sit twice as far right. The free-toe blow's 128 ms
// span the 800 columns, 6.25 columns a millisecond at scale 1: t0 (the
// force leaves zero at sample 41) = 5.125 ms at column 32.03, t1 = 8 ms at
// 50 and t2 = t1 + 2L/c = 8 + 2 x 20 m / 4 km/s = 18 ms at 112.5; at scale
// 2 twice that.
TEST_F(ResultView, MarkersAndSpanInThePicture)
{
    const int w = 800;
    const int h = 600;
    const int q = h / 4;
    // A record is open in the CASE result: the pictures draw their axes.
    state->SetFunctionMode(FrameState::ModeCaseResult);
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        appSettings().m_fTimeScale = scale;
        const QImage image = view->PicPage().RenderBitmap(QRect(0, 0, w, h));
        const QRgb green = qRgb(0, 150, 0);
        // The columns dashed green in every panel.
        std::vector<int> dashed;
        for (int x = 0; x < w; ++x) {
            bool everyPanel = true;
            for (int panel = 0; panel < 4; ++panel)
                everyPanel = everyPanel && CountColour(image, x, panel * q + 5, (panel + 1) * q - 20, green) > 5;
            if (everyPanel)
                dashed.push_back(x);
        }
        ASSERT_EQ(dashed.size(), 3u) << ::testing::PrintToString(dashed);
        const double perMs = 6.25 * static_cast<double>(scale);
        EXPECT_NEAR(dashed[0], 5.125 * perMs, 1.0);
        EXPECT_NEAR(dashed[1], 8.0 * perMs, 1.0);
        EXPECT_NEAR(dashed[2], 18.0 * perMs, 1.0);
        const int x1 = dashed[1];
        const int x2 = dashed[2];
        // The bar stands on the time axis at the foot of the F-ZV curves,
        // above the time rows: its outline on its top row, hatch lines
        // crossing its middle row, nothing of it five pixels above.
        const DrawnPlotAxes fzv = FindDrawnPlotAxes(image, QRect(0, 0, w, q));
        ASSERT_TRUE(fzv.Found());
        const int foot = fzv.foot;
        const auto blackInRow = [&](int y) {
            int n = 0;
            for (int x = x1 + 2; x < x2 - 1; ++x)
                n += image.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
            return n;
        };
        int outline = 0;
        for (int y = foot - 12; y <= foot - 8; ++y)
            outline = std::max(outline, blackInRow(y));
        EXPECT_EQ(outline, x2 - x1 - 3);
        EXPECT_GT(blackInRow(foot - 5), (x2 - x1) / 16);
        EXPECT_EQ(blackInRow(foot - 16), 0);
    }
}

// The value page draws its three tables at their bands: ruled black lines
// at the top of each, white between them and in the margin.
TEST_F(ResultView, ValueTablesAtTheirBands)
{
    const QImage image = view->GridPage().RenderBitmap(QRect(0, 0, 1000, 620));
    const int ih = 620 - 40;
    const int x = 500;
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(image.pixel(x, 10), white);
    EXPECT_EQ(image.pixel(x, 20), black);
    EXPECT_EQ(image.pixel(x, 20 + ih / 2), black);
    EXPECT_EQ(image.pixel(x, 20 + ih * 2 / 3), black);
    // The bands between the tables.
    EXPECT_EQ(image.pixel(x, 20 + ih * 7 / 15 + 3), white);
    EXPECT_EQ(image.pixel(x, 20 + ih / 2 + ih * 2 / 15 + 3), white);
    EXPECT_EQ(image.pixel(10, 300), white);
}

// The line under the capacity table holds both notes, that a capacity
// below 0 is none and that RMX is the least of a scan the record cut short,
// within the page's 20-pixel margin: the rigid-plastic toe (RigidToeBlow.h)
// of a 35 m pile recorded 24 ms past t2, at Jc 1, where RSP is below 0.
TEST_F(ResultView, TheCapacityNotesStayWithinThePage)
{
    const RigidToeBlow b{.dt = 0.05f, .count = 1024, .apex = 9.65f, .length = 35.0f};
    const std::vector<float> force = b.Force();
    const std::vector<float> zv = b.Zv();
    CCaseCalc& calc = state->GetCaseCalc();
    ASSERT_TRUE(calc.SetPileParams(RigidToeBlow::kDensity, RigidToeBlow::kWaveSpeed, RigidToeBlow::kWaveSpeed,
                                   RigidToeBlow::kArea, 1.0f, 1.0f, 50.0f));
    ASSERT_TRUE(calc.SetData(force.data(), zv.data(), b.count, b.dt));
    calc.SetPileLength(b.length);
    ASSERT_LT(calc.CalcRSP(), 0.0f);
    ASSERT_LT(calc.CalcRSW(), 0.0f);
    ASSERT_TRUE(calc.CalcRMXScan().cut);
    // A page as tall as a full-height window is wide: the table's font
    // follows the height, the line's room the width.
    constexpr int w = 900;
    constexpr int h = 700;
    PlotLayoutRecorder recorder(w, h);
    {
        QPainter painter(&recorder);
        view->GridPage().paint(painter, QRect(0, 0, w, h));
    }
    const auto note = std::find_if(recorder.texts.begin(), recorder.texts.end(), [](const auto& t) {
        return t.text.contains(QStringLiteral("\u2265 RMX")) && t.text.contains(QStringLiteral("not a capacity"));
    });
    ASSERT_NE(note, recorder.texts.end());
    // Whole: inside the band it is drawn in, and inside the page's margin.
    EXPECT_LE(note->box.right(), note->clip.right() + 0.5) << note->text.toStdString();
    EXPECT_LE(note->box.right(), w - 20 + 0.5);
    EXPECT_GE(note->box.left(), 20 - 0.5);
}

// Result Interface from the CASE analysis shows the result view on the same
// computation; Analysis Interface goes back.
TEST(CaseResultInFrame, InterfaceCommandsSwitchTheCaseModes)
{
    appSettings() = AppSettings{};
    CMainFrame frame;
    CCaseResTabView* view = CCaseResTabView::InstallInto(frame);
    FrameState& state = frame.frameState();
    ASSERT_TRUE(LoadFreeToeBlow(state.GetCaseCalc()));
    QAction* result = frame.GetCommands().action(CommandIds::kResultInterface);
    QAction* analysis = frame.GetCommands().action(CommandIds::kAnalysisInterface);
    frame.GetCommands().Update(QList<QAction*>{result, analysis});
    EXPECT_FALSE(result->isEnabled());

    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    frame.GetCommands().Update(QList<QAction*>{result, analysis});
    EXPECT_TRUE(result->isEnabled());
    EXPECT_TRUE(analysis->isChecked());
    result->trigger();
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeCaseResult);
    EXPECT_EQ(frame.GetActiveView(), view);
    EXPECT_EQ(view->PicPage().GetRowValue(0, 0)->text(), "2400.00");
    frame.GetCommands().Update(QList<QAction*>{result, analysis});
    EXPECT_TRUE(result->isChecked());
    analysis->trigger();
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeCaseAnalysis);
}

} // namespace
