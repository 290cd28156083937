// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTvxAnView.h"

#include "AppSettings.h"
#include "AutoFitProgressWatch.h"
#include "BtmSetTabPage.h"
#include "CBndSetDlg.h"
#include "CCaseCalc.h"
#include "CPileSoilModel.h"
#include "CStagedFit.h"
#include "CTvxModel.h"
#include "CTvxResTabView.h"
#include "CWordOffice.h"
#include "ContextMenuChoice.h"
#include "CMainFrame.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ModelSetPage.h"
#include "ResultSummary.h"
#include "DrawnPlotAxes.h"
#include "PlotLayoutRecorder.h"
#include "ShownButtons.h"
#include "WhenDialogOpens.h"
#include "FrameCommand.h"
#include "TestPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The view's first two buttons.
constexpr int kCalculate = 0;
constexpr int kAutoCalculate = 1;
constexpr int kBorderSet = 3;

class CTvxAnViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        view.resize(1400, 900);
        view.show();
        // A 20 m pile hit by a 4 ms half-sine, force 10 % above ZV.
        std::vector<float> force(1024, 0.0f);
        std::vector<float> zv(1024, 0.0f);
        for (std::size_t i = 0; i < zv.size(); ++i) {
            const float t = static_cast<float>(i) * 0.05f - 1.0f;
            if (t > 0.0f && t < 4.0f) {
                zv[i] = 3000.0f * std::sin(3.14159265f * t / 4.0f);
                force[i] = 1.1f * zv[i];
            }
        }
        CCaseCalc& calc = state.GetCaseCalc();
        calc.SetPileParams(2450.0f, 4.0f, 4.0f, 0.1f, 0.5f, 1.0f, 10.0f);
        calc.SetData(force.data(), zv.data(), 1024, 0.05f);
        calc.SetPileLength(20.0f);
    }
    void TearDown() override { g_PileSoilModel.Free(); }

    QString Label(int row) const { return view.ValueLabel(row)->text(); }
    QString Mq() const { return view.ResultEdit(3)->text(); }
    void Type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // A left click on the wave panel at (x, y).
    void ClickWaves(int x, int y = 10)
    {
        QTest::mouseClick(view.WavePanel(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }
    // A right click on the wave panel at (x, y), then a click on the item
    // of that caption in the menu it opens; false when no such item was
    // there to click.
    bool ChooseFromWaveMenu(const QString& caption, int x = 10, int y = 10)
    {
        return ChooseFromContextMenu(view.WavePanel(), QPoint(x, y), caption).chosen;
    }
    void Click(int button) { QTest::mouseClick(view.Button(button), Qt::LeftButton); }
    // The panel column of time t.
    int Column(float t) const
    {
        const CTvxModel& m = state.GetTvxModel();
        return static_cast<int>(static_cast<float>(view.WavePanel()->width()) * t / m.GetAnalysisLength());
    }

    RecordingMessageSink sink;
    FrameState state;
    CTvxAnView view{state};
};

} // namespace

// On a 1366 x 768 screen, in either language, every button of the view is
// as wide as its text needs and lies inside the view and its group: a
// button cut at the window's edge cannot be read or hit.
TEST_F(CTvxAnViewTest, ButtonsFitTheirTextsAt1366)
{
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        g_UiLanguage = language;
        CTvxAnView shown{state};
        shown.resize(1366, 640);
        shown.show();
        QApplication::processEvents();
        // Calculate, Auto Calculate, Fit Setting, Border Set, Result Store, View Result.
        for (int k = 0; k < 6; ++k) {
            const QPushButton* button = shown.Button(k);
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_GE(button->width(), button->sizeHint().width());
            const QRect inView(button->mapTo(&shown, QPoint(0, 0)), button->size());
            EXPECT_TRUE(shown.rect().contains(inView));
        }
    }
    g_UiLanguage = 1;
}

// At 1366 wide the captions of the measured and computed maxima were cut
// ("ZV_Res MA(X)"). After each comparison and a calculation every caption
// shows whole, inside its group and clear of its value.
TEST_F(CTvxAnViewTest, ValueCaptionsShowWholeAt1366)
{
    view.resize(1366, 640);
    QApplication::processEvents();
    ASSERT_TRUE(view.loadNewMatchData());
    const auto inView = [this](const QWidget* w) { return QRect(w->mapTo(&view, QPoint(0, 0)), w->size()); };
    for (const char* comparison : {"F->ZV", "ZV->F", "UW->DW", "DW->UW"}) {
        SCOPED_TRACE(comparison);
        ASSERT_TRUE(ChooseFromWaveMenu(QString::fromLatin1(comparison)));
        Click(kCalculate);
        for (int row = 0; row < 4; ++row) {
            const QLabel* label = view.ValueLabel(row);
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_GE(label->contentsRect().width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
            EXPECT_TRUE(inView(view.ValueGroup()).contains(inView(label)));
            EXPECT_FALSE(inView(label).intersects(inView(view.ValueEdit(row))));
            EXPECT_TRUE(inView(view.ValueGroup()).contains(inView(view.ValueEdit(row))));
        }
    }
}

// The model page at the height it gets on a 1366 x 768 screen, in either
// language: every caption shows whole, clear of the other captions and of
// the fields.
TEST_F(CTvxAnViewTest, ModelPageCaptionsShowWholeAt1366)
{
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        g_UiLanguage = language;
        CTvxAnView shown{state};
        shown.resize(1366, 640);
        shown.show();
        const ModelSetPage* page = shown.ModelPage();
        // The engineer brings the page up with its tab.
        QTabWidget* tabs = shown.findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tabs->widget(tab)->isAncestorOf(page))
                tabs->setCurrentIndex(tab);
        }
        QApplication::processEvents();
        // The view's own size for the page at this window size.
        ASSERT_LT(page->height(), 200);
        const auto inPage = [page](const QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
        std::vector<QRect> taken;
        for (int k = 0; k < ModelSetPage::kFieldCount; ++k) {
            const QLabel* label = page->Label(k);
            SCOPED_TRACE(label->text().toStdString());
            const QFontMetrics metrics(label->font());
            const QStringList lines = label->text().split(QLatin1Char('\n'));
            int widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            EXPECT_GE(label->contentsRect().width(), widest);
            EXPECT_GE(label->contentsRect().height(), static_cast<int>(lines.size()) * metrics.height());
            for (const QRect& other : taken)
                EXPECT_FALSE(inPage(label).intersects(other));
            taken.push_back(inPage(label));
            taken.push_back(inPage(page->Edit(k)));
            EXPECT_TRUE(page->rect().contains(inPage(label)));
        }
        // The "Extension" boxes sat on the top line of their frames: each
        // lies inside its frame, below the title, clear of the captions and
        // fields, its caption whole beside the tick.
        const QList<QGroupBox*> groups = page->findChildren<QGroupBox*>();
        ASSERT_EQ(groups.size(), 2);
        for (const QCheckBox* check : {page->ShaftCheck(), page->ToeCheck()}) {
            const QRect box = inPage(check);
            const auto frame = std::find_if(groups.begin(), groups.end(), [&](const QGroupBox* g) {
                return inPage(g).intersects(box);
            });
            ASSERT_NE(frame, groups.end());
            EXPECT_TRUE((*frame)->contentsRect().translated(inPage(*frame).topLeft()).contains(box));
            for (const QRect& other : taken)
                EXPECT_FALSE(box.intersects(other));
            const int tick = check->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check);
            EXPECT_GE(check->width(), tick + QFontMetrics(check->font()).horizontalAdvance(check->text()));
        }
    }
    g_UiLanguage = 1;
}

// New data: the measured pair, nothing to compute yet, the marker at tp and
// the window commands open for segment 0.
TEST_F(CTvxAnViewTest, NewDataFromTheCaseComputation)
{
    ASSERT_TRUE(view.loadNewMatchData());
    const CTvxModel& m = state.GetTvxModel();
    EXPECT_GT(m.GetSegmentCount(), 1);
    EXPECT_EQ(m.GetMatchCurve(), 'N');
    EXPECT_EQ(view.ValueGroup()->title(), "F-ZV(kN)");
    EXPECT_EQ(Label(0), "F_Src MAX");
    EXPECT_EQ(Label(1), "ZV_Src MAX");
    EXPECT_EQ(Label(2), "F_Src");
    EXPECT_EQ(Label(3), "ZV_Src");
    EXPECT_EQ(Mq(), "Select CmpType First");
    for (int b = 0; b < 6; ++b) {
        SCOPED_TRACE(b);
        const bool alwaysOpen = b == 2 || b == 3; // Fit Setting, Border Set
        EXPECT_EQ(view.Button(b)->isEnabled(), alwaysOpen);
    }
    EXPECT_FLOAT_EQ(view.MarkerFraction(), m.GetPeakTime() / m.GetAnalysisLength());
    EXPECT_EQ(state.GetMatchView().firstSegment, 0);
    EXPECT_EQ(state.GetMatchView().lastSegment, m.GetSegmentCount() - 1);
    const TvxAnViewLogic::WindowMenuState menu = view.CurrentWindowMenu();
    EXPECT_TRUE(menu.startEnabled);
    EXPECT_TRUE(menu.endEnabled);
    // The four match-window bars at 4/5 of the drawn value axis + 20, + 10,
    // + 0 and - 10 rows, each from its window's start to its end on the
    // time axis, which spans the analysis length over the 800 columns.
    // A record is open in the signal matching: the panel draws its axes.
    state.SetFunctionMode(FrameState::ModeMatchAnalysis);
    const QImage* panel = view.DrawWaves(QRect(0, 0, 800, 300));
    const DrawnPlotAxes axes = FindDrawnPlotAxes(*panel, QRect(0, 0, 800, 300));
    ASSERT_TRUE(axes.Found());
    const int barRow = axes.top + 4 * (axes.foot - axes.top) / 5;
    const QColor pink(250, 150, 150);
    const auto pinkNear = [&](double x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (panel->pixelColor(static_cast<int>(x) + dx, y + dy) == pink)
                    return true;
        return false;
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        float ta = 0.0f;
        float tb = 0.0f;
        m.GetMatchWindowTimes(k, ta, tb);
        const double length = static_cast<double>(m.GetAnalysisLength());
        const double xa = 800.0 * static_cast<double>(ta) / length;
        const double xb = 800.0 * static_cast<double>(tb) / length;
        ASSERT_LT(xa + 2.0, xb);
        const int row = barRow + (2 - k) * 10;
        EXPECT_TRUE(pinkNear((xa + xb) / 2.0, row));
        EXPECT_TRUE(pinkNear(xa + 1.0, row - 3));
        EXPECT_FALSE(pinkNear(xa - 4.0, row)) << "the bar starts at its window";
        EXPECT_FALSE(pinkNear(xb + 4.0, row)) << "the bar ends at its window";
    }
    // The peak of the measured force, 1.1 x 3000 kN, in row 0: the model
    // reads the force on its own time grid, whose points may miss the crest
    // of the 4 ms half-sine by half a segment's travel time (20 m in some 20
    // segments at 4 km/s: 0.125 ms), so by cos(pi x 0.125 / 4) = 0.995 at
    // most. The 4 km/s wave speed in m/s in row 8.
    EXPECT_EQ(view.ValueEdit(0)->text().size(), 7); // "dddd.dd"
    EXPECT_NEAR(view.ValueEdit(0)->text().toDouble(), 3300.0, 0.005 * 3300.0);
    EXPECT_EQ(view.ValueEdit(8)->text(), QStringLiteral("4000.00"));
}

TEST_F(CTvxAnViewTest, ComparisonThenCalculation)
{
    ASSERT_TRUE(view.loadNewMatchData());
    ASSERT_TRUE(ChooseFromWaveMenu(QStringLiteral("F->ZV")));
    EXPECT_EQ(state.GetTvxModel().GetMatchCurve(), 'V');
    EXPECT_EQ(Mq(), "Need to Manual/Auto Compute");
    EXPECT_TRUE(view.Button(0)->isEnabled());
    EXPECT_TRUE(view.Button(1)->isEnabled());
    EXPECT_FALSE(view.Button(4)->isEnabled());
    EXPECT_EQ(Label(0), "F_Src MAX"); // still the measured pair

    Click(kCalculate);
    EXPECT_TRUE(state.GetMatchView().resultMode);
    EXPECT_EQ(view.ValueGroup()->title(), "ZV(kN)");
    EXPECT_EQ(Label(1), "ZV_Res MAX");
    EXPECT_EQ(Mq().toStdString(), FormatFixed2(state.GetTvxModel().GetMatchQuality()));
    EXPECT_TRUE(view.Button(4)->isEnabled());
    EXPECT_TRUE(view.Button(5)->isEnabled());

    // In result mode a new comparison recomputes at once.
    ASSERT_TRUE(ChooseFromWaveMenu(QStringLiteral("DW->UW")));
    EXPECT_EQ(view.ValueGroup()->title(), "Up Wave(kN)");
    EXPECT_EQ(Label(3), "UW_Res");
}

TEST_F(CTvxAnViewTest, ClickOutsideTpTo2LcLeavesTheMarker)
{
    ASSERT_TRUE(view.loadNewMatchData());
    const CTvxModel& m = state.GetTvxModel();
    const QPoint before = view.MarkerPoint();
    ClickWaves(Column(m.GetPeakTime()) - 2);
    EXPECT_EQ(view.MarkerPoint(), before);
    ClickWaves(Column(m.GetReflectionTime()) + 2);
    EXPECT_EQ(view.MarkerPoint(), before);
    const int inside = (Column(m.GetPeakTime()) + Column(m.GetReflectionTime())) / 2;
    ClickWaves(inside);
    EXPECT_EQ(view.MarkerPoint().x(), inside);

    // The window start moves to the marker's segment; the panel points keep
    // their fractions when the view is resized.
    ASSERT_TRUE(ChooseFromWaveMenu(QStringLiteral("Window Start Point"), inside));
    EXPECT_GT(state.GetMatchView().firstSegment, 0);
    const float fraction = view.MarkerFraction();
    view.resize(1000, 700);
    EXPECT_EQ(view.MarkerPoint().x(), static_cast<int>(static_cast<float>(view.WavePanel()->width()) * fraction));
}

// Whatever column the marker stands at, "Window End Point" never sets a
// segment past the last; a marker at 2L/c itself is refused with a message.
TEST_F(CTvxAnViewTest, WindowEndNeverPastTheLastSegment)
{
    ASSERT_TRUE(view.loadNewMatchData());
    const CTvxModel& m = state.GetTvxModel();
    const int n = m.GetSegmentCount();
    // A panel 1015 pixels wide, whatever the value column beside it takes.
    view.resize(view.width() - view.WavePanel()->width() + 1015, 900);
    ASSERT_EQ(view.WavePanel()->width(), 1015);
    for (int x = 0; x <= 1015; ++x) {
        sink.clear();
        ClickWaves(x);
        ChooseFromWaveMenu(QStringLiteral("Window End Point"), x);
        ASSERT_LT(state.GetMatchView().lastSegment, n) << "column " << x;
        ASSERT_GE(state.GetMatchView().lastSegment, state.GetMatchView().firstSegment) << "column " << x;
        // A marker whose segment would be n, at 2L/c, is refused and said so.
        for (const auto& message : sink.messages()) {
            EXPECT_NE(message.text.find("past the last segment (" + std::to_string(n - 1) + ")"), std::string::npos)
                << "column " << x;
        }
    }
}

TEST_F(CTvxAnViewTest, ToePageStoresOnEnterAndRefusesWhatIsNoNumber)
{
    ASSERT_TRUE(view.loadNewMatchData());
    CTvxModel& m = state.GetTvxModel();
    BtmSetTabPage* page = view.ToePage();
    Type(page->Edit(2), "2.5");
    EXPECT_FLOAT_EQ(m.GetToeValue('Q'), 2.5f);
    EXPECT_EQ(page->Edit(2)->text(), "2.50");
    EXPECT_TRUE(sink.messages().empty());

    m.SetToeValue('R', 300.0f);
    page->LoadFromModel();
    Type(page->Edit(1), "abc");
    EXPECT_FLOAT_EQ(m.GetToeValue('R'), 300.0f);
    EXPECT_EQ(page->Edit(1)->text(), "300.00");
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find("Rl(kN)"), std::string::npos);
    EXPECT_NE(sink.messages()[0].text.find("300"), std::string::npos);

    sink.clear();
    const QString gap = page->Edit(0)->text();
    Type(page->Edit(0), "600"); // gap above 500 mm
    EXPECT_EQ(sink.count(), 1u);
    EXPECT_EQ(page->Edit(0)->text(), gap);

    // Typed without Enter: the next refresh shows the model's value again.
    page->Edit(1)->setText("999");
    view.RefreshAll();
    EXPECT_EQ(page->Edit(1)->text(), "300.00");
    // The result fields follow an Enter at once.
    Type(page->Edit(1), "450");
    EXPECT_EQ(view.ResultEdit(1)->text(), "450.00");
}

// The toe typed as 0 kN on its lower bound of 0 and calculated read Rd
// 0.00, a toe found. It is the bound's, not the blow's: Rd is the least the
// blow shows, "\u2265 0", and the Result box's tip names the bound.
TEST_F(CTvxAnViewTest, AToeOnItsLowerBoundIsNotGivenAsFound)
{
    ASSERT_TRUE(view.loadNewMatchData());
    ASSERT_TRUE(ChooseFromWaveMenu(QStringLiteral("ZV->F")));
    Type(view.ToePage()->Edit(1), "0");
    ASSERT_FLOAT_EQ(state.GetTvxModel().GetToeValue('R'), 0.0f);
    Click(kCalculate);
    EXPECT_EQ(view.ResultEdit(1)->text(), QStringLiteral("\u2265 0"));
    EXPECT_NE(view.ResultBox()->toolTip().toStdString().find("The toe resistance ended on its lower bound of 0 kN"),
              std::string::npos)
        << view.ResultBox()->toolTip().toStdString();
    EXPECT_TRUE(sink.messages().empty());
}

// A toe value typed into Bottom Set was held to the model's own caps only,
// and stored on Enter only: a toe resistance of -5 kN was taken under
// Border Set's lower bound of 0, and one left by Tab or a click stayed in
// its field unstored until the next refresh put the old value back. However
// the field is left, the value is held to the toe's bounds Border Set holds
// and, within them, stored.
TEST_F(CTvxAnViewTest, ToePageHoldsEveryWayOfLeavingToTheToeBounds)
{
    ASSERT_TRUE(view.loadNewMatchData());
    CTvxModel& m = state.GetTvxModel();
    BtmSetTabPage* page = view.ToePage();
    const auto type = [](QLineEdit* edit, const char* text) {
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() - 3, edit->height() / 2));
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromLatin1(text));
    };
    enum Way { Enter, Tab, Click };
    const auto leave = [page](QLineEdit* edit, Way way) {
        if (way == Enter) {
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (way == Tab) {
            QTest::keyClick(edit, Qt::Key_Tab);
        } else {
            QLineEdit* other = page->Edit(0);
            QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(other->width() - 3, other->height() / 2));
        }
        EXPECT_TRUE(way == Enter || !edit->hasFocus());
    };
    // Border Set's toe bounds as the engineer sets them in its dialog: Rl
    // 100 to 2000 kN, the others as they are (Ql 0.5 to 9.99 mm, Js 0.1 to
    // 1.5).
    const auto setRlBounds = [this](const char* upper, const char* lower) {
        WhenDialogOpens<CBndSetDlg>([upper, lower](CBndSetDlg& dialog) {
            for (const auto& [k, text] : {std::pair{0, upper}, std::pair{1, lower}}) {
                dialog.BottomEdit(k)->selectAll();
                QTest::keyClicks(dialog.BottomEdit(k), QString::fromLatin1(text));
            }
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        });
        QTest::mouseClick(view.Button(kBorderSet), Qt::LeftButton);
        // The view is the active window again once the dialog is closed,
        // as the window system makes it.
        QApplication::setActiveWindow(&view);
    };
    struct Case {
        const char* typed;
        int row; // 1 Rl, 2 Ql, 3 Js
        bool taken;
        const char* range; // in the refusal
    };
    // Within the model's own caps (Rl up to 5000 kN, Ql up to 50 mm, Js up
    // to 10) but outside the bounds, and inside them.
    const Case cases[] = {
        {"-5", 1, false, "must lie in 100 .. 2000"},   {"50", 1, false, "must lie in 100 .. 2000"},
        {"2500", 1, false, "must lie in 100 .. 2000"}, {"1500", 1, true, nullptr},
        {"0.3", 2, false, "must lie in 0.5 .. 9.99"},  {"12", 2, false, "must lie in 0.5 .. 9.99"},
        {"4", 2, true, nullptr},                       {"2", 3, false, "must lie in 0.1 .. 1.5"},
        {"0.8", 3, true, nullptr},
    };
    setRlBounds("2000", "100");
    ASSERT_TRUE(sink.messages().empty()) << sink.messages()[0].text;
    static constexpr std::array<char, 4> kLetters = {'G', 'R', 'Q', 'J'};
    for (const Way way : {Enter, Tab, Click}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (way == Enter ? " Enter" : way == Tab ? " Tab" : " click"));
            const char letter = kLetters[static_cast<std::size_t>(c.row)];
            m.SetToeValue('R', 1000.0f);
            m.SetToeValue('Q', 2.5f);
            m.SetToeValue('J', 0.5f);
            page->LoadFromModel();
            const float before = m.GetToeValue(letter);
            const QString shown = page->Edit(c.row)->text();
            sink.clear();
            type(page->Edit(c.row), c.typed);
            leave(page->Edit(c.row), way);
            // What leaving a box says is said once the leaving is over.
            QCoreApplication::processEvents();
            if (c.taken) {
                EXPECT_TRUE(sink.messages().empty()) << sink.messages()[0].text;
                EXPECT_FLOAT_EQ(m.GetToeValue(letter), std::stof(c.typed));
                EXPECT_EQ(page->Edit(c.row)->text().toDouble(), std::stod(c.typed));
            } else {
                ASSERT_EQ(sink.count(), 1u) << "said once";
                EXPECT_NE(sink.messages()[0].text.find(c.range), std::string::npos) << sink.messages()[0].text;
                EXPECT_FLOAT_EQ(m.GetToeValue(letter), before);
                EXPECT_EQ(page->Edit(c.row)->text(), shown);
            }
        }
    }
    // Border Set's default lower bound of the toe resistance is 0: -5 kN
    // is refused there too.
    setRlBounds("2000", "0");
    sink.clear();
    type(page->Edit(1), "-5");
    leave(page->Edit(1), Enter);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find("Rl(kN): the value must lie in 0 .. 2000"), std::string::npos)
        << sink.messages()[0].text;
    EXPECT_FLOAT_EQ(m.GetToeValue('R'), 1000.0f);
}

TEST_F(CTvxAnViewTest, ModelPageRatiosAndExtensions)
{
    ASSERT_TRUE(view.loadNewMatchData());
    CTvxModel& m = state.GetTvxModel();
    ModelSetPage* page = view.ModelPage();
    m.SetShaftModel('S');
    page->LoadFromModel();
    EXPECT_FALSE(page->Edit(0)->isEnabled());
    ClickButton(page->ShaftCheck());
    EXPECT_EQ(m.GetShaftModel(), 'I');
    EXPECT_TRUE(page->Edit(0)->isEnabled());
    EXPECT_TRUE(page->Edit(2)->isEnabled());

    // A ratio outside what the model keeps is refused with its range, not
    // moved to the range's end without a word (Rn/Rl 0.3 was taken as 0.5).
    Type(page->Edit(1), "0.75");
    EXPECT_FLOAT_EQ(m.GetShaftRnRatio(), 0.75f);
    EXPECT_TRUE(sink.messages().empty());
    const struct {
        int field;
        const char* text;
        const char* said;
    } refused[] = {
        {1, "0.3", "Rn/Rl: the value must lie in 0.5 .. 1, not 0.3;"},
        {0, "1.2", "Ru/Rl: the value must lie in 0 .. 1, not 1.2;"},
        {4, "0.35", "Qu/Ql: the value must lie in 0.4 .. 1, not 0.35;"},
    };
    ClickButton(page->ToeCheck());
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        sink.clear();
        const float before[] = {m.GetShaftRuRatio(), m.GetShaftRnRatio(), m.GetShaftQuRatio(), m.GetToeRnRatio(),
                                m.GetToeQuRatio()};
        const QString shown = page->Edit(r.field)->text();
        Type(page->Edit(r.field), r.text);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_NE(sink.messages()[0].text.find(r.said), std::string::npos) << sink.messages()[0].text;
        const float after[] = {m.GetShaftRuRatio(), m.GetShaftRnRatio(), m.GetShaftQuRatio(), m.GetToeRnRatio(),
                               m.GetToeQuRatio()};
        for (int k = 0; k < 5; ++k)
            EXPECT_FLOAT_EQ(after[k], before[k]) << k;
        EXPECT_EQ(page->Edit(r.field)->text(), shown);
    }
}

// Opening a fit record from the frame lands in the view, in result mode
// with the record's comparison.
TEST(CTvxAnViewInFrame, FitRecordReachesTheView)
{
    g_UiLanguage = 1;
    RecordingMessageSink sink;
    CMainFrame frame;
    CTvxAnView& view = *CTvxAnView::InstallInto(frame);
    frame.resize(1400, 900);
    frame.show();
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07-20.fit"))));
    const FrameState& state = frame.frameState();
    const CTvxModel& m = state.GetTvxModel();
    EXPECT_TRUE(state.GetMatchView().resultMode);
    const char letter = m.GetMatchCurve();
    EXPECT_EQ(state.GetMatchView().displayLetter, letter);
    EXPECT_EQ(view.ValueGroup()->title().toStdString(), TvxAnViewLogic::ValueLabelsFor(true, letter).caption);
    EXPECT_EQ(view.ResultEdit(3)->text().toStdString(), FormatFixed2(m.GetMatchQuality()));
    // The soil the sample's blow was made with: 1.6 m x (10 x 3 + 24 x 4 +
    // 50 x 10) kPa.m = 1001.6 kN on the shaft, 0.16 m2 x 8500 kPa = 1360 kN
    // at the toe.
    EXPECT_EQ(view.ResultEdit(2)->text(), "2361.60");
    EXPECT_TRUE(view.Button(4)->isEnabled());
    g_PileSoilModel.Free();
}

// A model whose step is unstable leaves the physical: P07-20.fit with its
// section necked to 1 cm² (a hundredth of a hundredth of the 0.16 m²) from
// 5 m below the gauges down, the impedance with it. Its 0.12 kg segments on
// their soil springs computed NaN (MQ null, the toe 6.2e36 mm) and the
// window showed the stored soil's capacities as a result. It opens, so that
// the soil can be seen and mended, but says why it gives none: on opening,
// in the result box, after Auto Calculate, and when the result is asked
// for.
TEST(CTvxAnViewInFrame, AModelThatLeftThePhysicalGivesNoResult)
{
    g_UiLanguage = 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("P07-20-neck.fit"));
    {
        QFile sample(QString::fromStdString(Sample("P07-20.fit")));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        QByteArray bytes = sample.readAll();
        std::int32_t n = 0;
        float length = 0.0f;
        std::memcpy(&n, bytes.constData() + 164294 + 1476, sizeof n);
        std::memcpy(&length, bytes.constData() + 289 + 163880, sizeof length);
        ASSERT_GT(n, 2);
        // The segment arrays R, Q, J, Z, A, C of n floats each from 165,774.
        const auto at = [n](int array, int i) { return 165774 + 4 * (array * n + i); };
        for (int i = 0; i < n; ++i) {
            if (static_cast<float>(i) * length / static_cast<float>(n) < 5.0f - 0.001f)
                continue;
            float z = 0.0f;
            float area = 0.0f;
            std::memcpy(&z, bytes.constData() + at(3, i), sizeof z);
            std::memcpy(&area, bytes.constData() + at(4, i), sizeof area);
            const float neck = 0.0001f;
            z *= neck / area;
            std::memcpy(bytes.data() + at(3, i), &z, sizeof z);
            std::memcpy(bytes.data() + at(4, i), &neck, sizeof neck);
        }
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
    }
    // Which bound the unstable step crosses first (a point moving further
    // than the blow allows, or a value no longer finite) depends on the
    // last digits of the stored waves; either way the model left the
    // physical, and the one message that says so is given wherever the
    // result is asked for.
    RecordingMessageSink sink;
    CMainFrame frame;
    CTvxAnView& view = *CTvxAnView::InstallInto(frame);
    CTvxResTabView::InstallInto(frame, &view);
    frame.resize(1400, 900);
    frame.show();
    ASSERT_TRUE(frame.OpenDataFile(path));
    ASSERT_EQ(sink.count(), 1u);
    const auto leftThePhysical = [](const std::string& text) {
        return text.rfind("The model left the physical: ", 0) == 0
               && text.find(", so it gives no result and no capacity.") != std::string::npos;
    };
    std::string why = sink.messages()[0].text;
    EXPECT_TRUE(leftThePhysical(why)) << why;
    // One message, one title, wherever it is raised from.
    std::vector<std::string> captions{sink.messages()[0].caption};
    ASSERT_EQ(frame.GetFunctionMode(), FrameState::ModeMatchAnalysis);
    // No field reads "nan": MQ is no more a result than the capacities.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(view.ResultEdit(row)->text(), QString()) << row;

    // The chart holds the measured waves: its axis is scaled to them, not to
    // what the model computed (NaN and 1e36 kN, read as 1,000,000,000),
    // and the computed curve is not drawn.
    {
        const CTvxModel& m = frame.frameState().GetTvxModel();
        const CWaveSeries* measured = nullptr;
        const CWaveSeries* computed = nullptr;
        switch (m.GetMatchCurve()) {
        case 'D': measured = &m.GetMeasuredWaveDown(); computed = &m.GetComputedWaveDown(); break;
        case 'U': measured = &m.GetMeasuredWaveUp(); computed = &m.GetComputedWaveUp(); break;
        case 'V': measured = &m.GetMeasuredZv(); computed = &m.GetComputedZv(); break;
        default: measured = &m.GetMeasuredForce(); computed = &m.GetComputedForce(); break;
        }
        float peak = 0.0f;
        for (int i = 0; i < measured->GetCount(); ++i)
            peak = std::max(peak, std::fabs(measured->ValueAt(i)));
        ASSERT_GT(peak, 100.0f);
        PlotLayoutRecorder recorder(1140, 600);
        {
            QPainter painter(&recorder);
            view.Drawer().PaintWavePair(painter, QRect(20, 20, 1100, 560), measured, QStringLiteral("Src"),
                                        computed, QStringLiteral("Res"), false);
        }
        int numbers = 0;
        for (const PlotLayoutRecorder::Text& t : recorder.texts) {
            bool isNumber = false;
            const double value = t.text.toDouble(&isNumber);
            if (!isNumber)
                continue;
            ++numbers;
            EXPECT_LE(std::fabs(value), 1.5 * static_cast<double>(peak)) << t.text.toStdString();
        }
        EXPECT_GT(numbers, 0);
        for (const PlotLayoutRecorder::Curve& c : recorder.curves)
            EXPECT_NE(c.colour, QColor(150, 0, 0)) << "the computed curve is drawn";
    }
    EXPECT_EQ(view.ResultBox()->title(), QStringLiteral("Result: none"));
    // The box's tip gives the same sentence within its own text.
    EXPECT_NE(view.ResultBox()->toolTip().toStdString().find(why.substr(1, why.find(", so it gives") - 1)),
              std::string::npos)
        << view.ResultBox()->toolTip().toStdString();

    // Auto Calculate runs from it and ends no better: no result. The soil
    // it ends with may leave the physical otherwise than the stored soil
    // did; from then on every request says how this soil does.
    sink.clear();
    QTest::mouseClick(view.Button(kAutoCalculate), Qt::LeftButton);
    ASSERT_EQ(sink.count(), 1u);
    why = sink.messages()[0].text;
    EXPECT_TRUE(leftThePhysical(why)) << why;
    captions.push_back(sink.messages()[0].caption);
    EXPECT_EQ(view.ResultEdit(2)->text(), QString());
    EXPECT_EQ(view.ResultEdit(3)->text(), QString());

    // Neither View Result nor Result Interface shows its capacities.
    sink.clear();
    QTest::mouseClick(view.Button(5), Qt::LeftButton);
    RunFrameCommand(frame, CommandIds::kResultInterface);
    ASSERT_EQ(sink.count(), 2u);
    EXPECT_EQ(sink.messages()[0].text, why);
    EXPECT_EQ(sink.messages()[1].text, why);
    captions.push_back(sink.messages()[0].caption);
    captions.push_back(sink.messages()[1].caption);
    EXPECT_EQ(captions, std::vector<std::string>(captions.size(), "Warn"));
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeMatchAnalysis);

    // Nor does Record Report hand over its signal-matching tables.
    sink.clear();
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    std::vector<std::string> shown;
    const auto previous = CWordOffice::SetOpenFunction([&shown](const std::string& document) {
        shown.push_back(document);
        return true;
    });
    RunFrameCommand(frame, CommandIds::kRecordReport);
    CWordOffice::SetOpenFunction(previous);
    qputenv("XDG_DATA_HOME", dataHome);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, why);
    g_PileSoilModel.Free();
}

// A toe resistance typed into Bottom Set and left by a switch of the mode
// (Result Interface chosen with the field still being typed in) was
// dropped without a word; it is checked and stored as Enter stores it.
TEST(CTvxAnViewInFrame, AToeValueBeingTypedIsCheckedWhenTheModeChanges)
{
    g_UiLanguage = 1;
    RecordingMessageSink sink;
    CMainFrame frame;
    CTvxAnView& view = *CTvxAnView::InstallInto(frame);
    frame.resize(1400, 900);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07-20.fit"))));
    ASSERT_EQ(frame.GetFunctionMode(), FrameState::ModeMatchAnalysis);
    const CTvxModel& m = frame.frameState().GetTvxModel();
    const float toe = m.GetToeValue('R');
    QLineEdit* rl = view.ToePage()->Edit(1);
    const auto typeAndSwitch = [&](const char* text) {
        sink.clear();
        QTest::mouseClick(rl, Qt::LeftButton, Qt::NoModifier, QPoint(rl->width() - 3, rl->height() / 2));
        ASSERT_TRUE(rl->hasFocus());
        QTest::keyClick(rl, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(rl, QString::fromLatin1(text));
        RunFrameCommand(frame, CommandIds::kResultInterface);
        EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeMatchResult);
        QCoreApplication::processEvents();
    };
    // The record's lower bound of the toe resistance is 0 kN.
    ASSERT_EQ(m.GetDefaultLower('R'), 0.0f);
    typeAndSwitch("-5");
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find("Rl(kN): the value must lie in 0 .. "), std::string::npos)
        << sink.messages()[0].text;
    EXPECT_FLOAT_EQ(m.GetToeValue('R'), toe);

    RunFrameCommand(frame, CommandIds::kAnalysisInterface);
    ASSERT_EQ(frame.GetFunctionMode(), FrameState::ModeMatchAnalysis);
    typeAndSwitch("1200");
    EXPECT_TRUE(sink.messages().empty()) << sink.messages()[0].text;
    EXPECT_FLOAT_EQ(m.GetToeValue('R'), 1200.0f);
    g_PileSoilModel.Free();
}

// Before a result the MQ field says which step comes first; its whole text
// shows, in either language.
TEST_F(CTvxAnViewTest, TheMatchQualityFieldShowsItsWholeText)
{
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        g_UiLanguage = language;
        ASSERT_TRUE(view.loadNewMatchData());
        const auto fits = [&] {
            const QLineEdit* edit = view.ResultEdit(3);
            return QFontMetrics(edit->font()).horizontalAdvance(edit->text()) <= edit->contentsRect().width() - 4;
        };
        EXPECT_FALSE(Mq().isEmpty());
        EXPECT_TRUE(fits()) << Mq().toStdString();
        ASSERT_TRUE(ChooseFromWaveMenu(QStringLiteral("ZV->F")));
        EXPECT_TRUE(fits()) << Mq().toStdString();
        Click(kCalculate);
        EXPECT_EQ(Mq().toStdString(), FormatFixed2(state.GetTvxModel().GetMatchQuality()));
        EXPECT_TRUE(fits());
    }
    g_UiLanguage = 1;
}

// Auto Calculate blocks input with its modal progress window and leaves the
// window's size and state alone: a maximised window stays maximised and may
// still grow; Cancel stops the fit with the best model found, never worse
// than the one it started from.
TEST_F(CTvxAnViewTest, AutoCalculateKeepsTheWindowAndCancelKeepsTheBest)
{
    ASSERT_TRUE(view.loadNewMatchData());
    ASSERT_TRUE(ChooseFromWaveMenu(QStringLiteral("ZV->F")));
    Click(kCalculate);
    const float start = state.GetTvxModel().GetMatchQuality();
    view.setWindowState(Qt::WindowMaximized);
    const QSize largest = view.maximumSize();

    bool blocked = false;
    bool maximised = false;
    QSize largestDuring;
    const AutoFitProgressWatch trials;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        blocked = modal != nullptr && modal != &view;
        maximised = (view.windowState() & Qt::WindowMaximized) != 0;
        largestDuring = view.maximumSize();
        if (auto* progress = qobject_cast<QProgressDialog*>(modal))
            progress->cancel();
    });
    Click(kAutoCalculate);
    EXPECT_TRUE(blocked);
    EXPECT_TRUE(maximised);
    EXPECT_EQ(largestDuring, largest);
    EXPECT_EQ(view.maximumSize(), largest);
    EXPECT_TRUE(view.windowState() & Qt::WindowMaximized);
    // Cancel stops the fit before its last trial, as the bar shows.
    ASSERT_TRUE(trials.Shown());
    EXPECT_LT(trials.LastTrial(), CStagedFit::kMaxTrials);
    EXPECT_LE(state.GetTvxModel().GetMatchQuality(), start);
    EXPECT_EQ(Mq().toStdString(), FormatFixed2(state.GetTvxModel().GetMatchQuality()));
}

// The Auto Calculate window cut its title ("Auto … culate") and grew as its
// report got longer, moving on the screen. In either language its width
// holds the title beside the window manager's icon and three buttons, with
// room to spare, and it keeps its place and size while the trials count up.
TEST_F(CTvxAnViewTest, AutoCalculateWindowHoldsItsTitleAndKeepsItsSize)
{
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        g_UiLanguage = 1;
        ASSERT_TRUE(view.loadNewMatchData());
        ASSERT_TRUE(ChooseFromWaveMenu(QStringLiteral("ZV->F")));
        g_UiLanguage = language;
        std::vector<QRect> frames;
        QStringList reports;
        QString title;
        int titleRoom = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (progress == nullptr)
                return;
            title = progress->windowTitle();
            QFont bold = progress->font();
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            // The icon and three buttons, each about a line high and square,
            // their spacing, and a title font that may be larger than the
            // program's: a window 200 pixels wide showed "Auto … culate".
            titleRoom = metrics.horizontalAdvance(title) + 8 * metrics.height();
            frames.push_back(progress->geometry());
            const QLabel* label = progress->findChild<QLabel*>();
            if (label != nullptr && (reports.isEmpty() || reports.back() != label->text())) {
                reports.push_back(label->text());
                EXPECT_GE(label->contentsRect().width(), QFontMetrics(label->font()).horizontalAdvance(label->text()))
                    << label->text().toStdString();
            }
            // A few reports are enough. The worker reports on its own clock
            // until the fit ends, so a slow machine only takes longer to
            // show them.
            if (reports.size() >= 4)
                progress->cancel();
        });
        watch.start(5);
        Click(kAutoCalculate);
        watch.stop();
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(title, language == 1 ? QStringLiteral("Auto Calculate") : QStringLiteral("自动拟合"));
        EXPECT_GE(reports.size(), 3) << "the report did not change while the window was watched";
        EXPECT_GE(frames.front().width(), titleRoom);
        for (const QRect& frame : frames)
            EXPECT_EQ(frame, frames.front());
    }
    g_UiLanguage = 1;
}

// After Auto Calculate the toe fields showed the fit's floats as they were
// (627.172, 3.31737) where the grid and the result fields show two
// decimals, and an Enter in one field then wrote the others' rounded texts
// over the fitted values.
TEST_F(CTvxAnViewTest, ToeFieldsAfterAutoCalculateShowTwoDecimals)
{
    ASSERT_TRUE(view.loadNewMatchData());
    ASSERT_TRUE(ChooseFromWaveMenu(QStringLiteral("ZV->F")));
    // Some hundreds of trials move the toe off its start values.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (progress != nullptr && progress->value() >= 500)
            progress->cancel();
    });
    watch.start(5);
    Click(kAutoCalculate);
    watch.stop();

    const CTvxModel& m = state.GetTvxModel();
    BtmSetTabPage* page = view.ToePage();
    const QRegularExpression twoDecimals(QStringLiteral("^-?[0-9]+\\.[0-9][0-9]$"));
    constexpr std::array<char, 4> kLetters = {'G', 'R', 'Q', 'J'};
    bool anyFiner = false;
    for (std::size_t k = 0; k < kLetters.size(); ++k) {
        const QString text = page->Edit(static_cast<int>(k))->text();
        const float value = m.GetToeValue(kLetters[k]);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(twoDecimals.match(text).hasMatch());
        // Rounded to the second decimal: within half a unit of it.
        EXPECT_NEAR(text.toDouble(), static_cast<double>(value), 0.005 + 1e-6 * std::fabs(static_cast<double>(value)));
        anyFiner = anyFiner || std::fabs(std::round(value * 100.0f) / 100.0f - value) > 1e-4f;
    }
    ASSERT_TRUE(anyFiner) << "the fit left only two-decimal toe values: nothing to round";

    // Enter in the damping field as it stands keeps every fitted value and
    // says nothing (what the fit did not settle it has said already).
    sink.clear();
    const std::array<float, 4> fitted = {m.GetToeValue('G'), m.GetToeValue('R'), m.GetToeValue('Q'),
                                         m.GetToeValue('J')};
    QTest::keyClick(page->Edit(3), Qt::Key_Return);
    for (std::size_t k = 0; k < kLetters.size(); ++k)
        EXPECT_EQ(m.GetToeValue(kLetters[k]), fitted[k]) << kLetters[k];
    EXPECT_TRUE(sink.messages().empty());
}

// With no parameter group ticked there is nothing to fit: Auto Calculate
// says so and leaves the model.
TEST_F(CTvxAnViewTest, AutoCalculateWithNothingTickedSaysSo)
{
    ASSERT_TRUE(view.loadNewMatchData());
    ASSERT_TRUE(ChooseFromWaveMenu(QStringLiteral("ZV->F")));
    CTvxModel& m = state.GetTvxModel();
    for (const char letter : {'R', 'Q', 'J', 'B', 'r', 'q'})
        m.SetOptimiseFlag(letter, false);
    const float toe = m.GetToeResistance();
    Click(kAutoCalculate);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find("No parameter group is ticked"), std::string::npos);
    EXPECT_EQ(m.GetToeResistance(), toe);
}

// The Result box's title says in a word what the blow did not settle; the
// longest of them is read whole on a 1366 x 768 screen, in either language,
// not cut at the box's right edge.
TEST_F(CTvxAnViewTest, ResultBoxHoldsEveryTitleWhole)
{
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        g_UiLanguage = language;
        CTvxAnView shown{state};
        shown.resize(1366, 640);
        shown.show();
        QApplication::processEvents();
        const QGroupBox* box = shown.ResultBox();
        const QStringList titles =
            language == 1 ? QStringList{QStringLiteral("Result: none"), QStringLiteral("Result: no match"),
                                        QStringLiteral("Result: not all found"),
                                        QStringLiteral("Result: waves moved by drift"),
                                        QStringLiteral("Result: start on bounds")}
                          : QStringList{QStringLiteral("结果：无"), QStringLiteral("结果：不匹配"),
                                        QStringLiteral("结果：未全部确定"), QStringLiteral("结果：曲线经漂移修正"),
                                        QStringLiteral("结果：初值移至边界")};
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = box->alignment();
        for (const QString& title : titles) {
            SCOPED_TRACE(title.toStdString());
            option.text = title;
            const QRect label =
                box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
            EXPECT_LE(label.right(), box->rect().right());
            EXPECT_GE(label.width(), QFontMetrics(box->font()).horizontalAdvance(title));
        }
    }
    g_UiLanguage = 1;
}
