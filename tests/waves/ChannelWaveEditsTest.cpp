// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The wave edits of the channel pages, on a record of 1024 samples of
// 0.1 ms: what each edit does to the selected wave, which slots take edits,
// the rotate-zero click and the filter dialog run from a page.
#include "CAEPage.h"
#include "CVDPage.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CStrainChannel.h"
#include "CommandIds.h"
#include "FilterDlg.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"
#include "WaveViewState.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using namespace CommandIds;
using Samples = std::vector<float>;

constexpr int kSamples = 1024;
constexpr float kDt = 0.1f;

// A strain pulse over samples 100..300 with a 2 kHz ripple, which every
// filter changes, and a tail that does not end at zero.
Samples StrainPulse()
{
    Samples s(kSamples, 0.0f);
    for (int i = 0; i < kSamples; ++i) {
        const float t = static_cast<float>(i) * kDt;
        if (i >= 100 && i < 300)
            s[static_cast<std::size_t>(i)] = 0.2f * std::sin(std::numbers::pi_v<float> * static_cast<float>(i - 100) / 200.0f);
        s[static_cast<std::size_t>(i)] += 0.01f * std::sin(2.0f * std::numbers::pi_v<float> * 2.0f * t) + 0.02f;
    }
    return s;
}

Samples AccelPulse()
{
    Samples s(kSamples, 0.0f);
    for (int i = 100; i < 200; ++i)
        s[static_cast<std::size_t>(i)] = 500.0f * std::sin(std::numbers::pi_v<float> * static_cast<float>(i - 100) / 100.0f);
    return s;
}

class ChannelWaveEditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGlobalTables();
        appSettings() = AppSettings();
        state.SetFunctionMode(FrameState::ModeOriginalWaves);
        record.Init(49.0f, 4.0f, 4.0f, 1.0f, 20.0f, kSamples, kDt, 10.0f);
        const CBlowRecord::ChannelFactors none = {-1.0f, -1.0f, -1.0f, -1.0f};
        const CBlowRecord::ChannelFactors one = {1.0f, 0.0f, 0.0f, 0.0f};
        CBlowRecord::ChannelSamples raw{};
        raw[0] = accel.data();
        record.SetAccelData(raw, one, one, none, none);
        raw[0] = strain.data();
        record.SetStrainData(raw, one, one, none, none);
        for (CBaseWaveOrgPage* page : {static_cast<CBaseWaveOrgPage*>(&ae), static_cast<CBaseWaveOrgPage*>(&vd)}) {
            page->SetBlowRecord(&record);
            page->resize(900, 600);
            page->ResetPage();
            page->InitCurves();
        }
        // Shown, so that the mouse reaches the panel as the engineer's does
        // and the readout boxes stand beside their curves; one page at a
        // time, as in the window.
        ae.show();
    }
    void TearDown() override { appSettings() = AppSettings(); }

    // The strain of channel 1 as the page draws it (slot 1 of the
    // acceleration and strain page).
    Samples Strain() const
    {
        const float* data = record.GetStrainChannel(0)->GetScaledData();
        return Samples(data, data + kSamples);
    }

    // The panel's row at a point of the readout box of `slot`, which stands
    // beside its curve, at the height of the curve's band.
    static int PanelRow(const CBaseWaveOrgPage& page, int slot, const QPoint& inBox)
    {
        const QGroupBox* box = page.GetCurveGroup(slot);
        return page.GetWavePanel()->mapFromGlobal(box->mapToGlobal(inBox)).y();
    }

    // A left click at that fraction of the panel's width on the curve of
    // `slot`: level with the middle of its readout box.
    static void ClickAt(CBaseWaveOrgPage& page, int slot, float fraction)
    {
        QWidget* panel = page.GetWavePanel();
        const QPoint at(static_cast<int>(fraction * static_cast<float>(panel->width())),
                        PanelRow(page, slot, page.GetCurveGroup(slot)->rect().center()));
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Works the filter dialog the next command opens.
    static void WhenFilterOpens(std::function<void(FilterDlg&)> work)
    {
        QTimer::singleShot(0, qApp, [work] {
            auto* dialog = qobject_cast<FilterDlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no filter dialog";
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            work(*dialog);
        });
    }

    // Types the two frequencies and presses Filter.
    static void PressFilter(FilterDlg& dialog, const char* highPass, const char* lowPass)
    {
        for (const auto& [name, text] : {std::pair{"edit1090", highPass}, std::pair{"edit1091", lowPass}}) {
            auto* field = dialog.findChild<QLineEdit*>(QLatin1String(name));
            field->selectAll();
            QTest::keyClicks(field, QString::fromLatin1(text));
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("button1128")), Qt::LeftButton);
    }

    FrameState state;
    WaveViewState view;
    CBlowRecord record;
    Samples accel = AccelPulse();
    Samples strain = StrainPulse();
    CAEPage ae{state, view};
    CVDPage vd{state, view};
    LanguageScope english{kEnglish};
};

// Guards each edit against the wave it must leave: the right direction, the
// right samples, the steps of the operation settings, and a readout that
// follows at once (also for the moves, the reversal and the zeroing).
TEST_F(ChannelWaveEditsTest, EachEditChangesTheSelectedWaveAsItSays)
{
    appSettings().m_nAdjustSteps = {3, 10, 5, 20};
    using Check = std::function<void(const Samples& before, const Samples& after)>;
    struct Case {
        int id;
        Check check;
    };
    const auto all = [](const Samples& a, const Samples& b, const std::function<bool(int)>& same) {
        for (int i = 0; i < kSamples; ++i)
            if (!same(i))
                return ::testing::AssertionFailure() << "sample " << i << ": " << a[std::size_t(i)] << " / " << b[std::size_t(i)];
        return ::testing::AssertionSuccess();
    };
    const Case cases[] = {
        {kWaveMoveUp, [&](const Samples& b, const Samples& a) {
             const float lift = a[0] - b[0];
             EXPECT_GT(lift, 0.0f);
             EXPECT_TRUE(all(b, a, [&](int i) { return std::abs(a[std::size_t(i)] - b[std::size_t(i)] - lift) < 1e-5f; }));
         }},
        {kWaveMoveDown, [&](const Samples& b, const Samples& a) {
             const float drop = a[0] - b[0];
             EXPECT_LT(drop, 0.0f);
             EXPECT_TRUE(all(b, a, [&](int i) { return std::abs(a[std::size_t(i)] - b[std::size_t(i)] - drop) < 1e-5f; }));
         }},
        {kWaveMoveLeft, [&](const Samples& b, const Samples& a) {
             EXPECT_TRUE(all(b, a, [&](int i) { return i + 3 >= kSamples || a[std::size_t(i)] == b[std::size_t(i + 3)]; }));
         }},
        {kWaveMoveRight, [&](const Samples& b, const Samples& a) {
             EXPECT_TRUE(all(b, a, [&](int i) { return i < 3 || a[std::size_t(i)] == b[std::size_t(i - 3)]; }));
         }},
        {kWaveReverse, [&](const Samples& b, const Samples& a) {
             EXPECT_TRUE(all(b, a, [&](int i) { return a[std::size_t(i)] == -b[std::size_t(i)]; }));
         }},
        {kWaveZero, [&](const Samples& b, const Samples& a) {
             EXPECT_NE(b.back(), 0.0f);
             EXPECT_NEAR(a.back(), 0.0f, 1e-4f);
         }},
        {kWaveRotateUp, [&](const Samples& b, const Samples& a) {
             // From the clicked 40 % of 102.4 ms = 40.96 ms, sample 409.6.
             EXPECT_TRUE(all(b, a, [&](int i) { return i > 409 || a[std::size_t(i)] == b[std::size_t(i)]; }));
             EXPECT_GT(a[500], b[500]);
             EXPECT_GT(a.back() - b.back(), a[500] - b[500]);
         }},
        {kWaveRotateDown, [&](const Samples& b, const Samples& a) {
             EXPECT_TRUE(all(b, a, [&](int i) { return i > 409 || a[std::size_t(i)] == b[std::size_t(i)]; }));
             EXPECT_LT(a.back(), b.back());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ClickAt(ae, 1, 0.4f);
        ASSERT_EQ(ae.GetSelectedCurve(), 1);
        EXPECT_NEAR(ae.ClickTime(), 40.96f, 0.05f);
        const Samples before = Strain();
        // The cursor over the rippled tail, where every edit changes the wave.
        QTest::mouseMove(ae.GetWavePanel(), QPoint(ae.GetWavePanel()->width() * 6 / 10, 5));
        const QString readout = ae.GetCurveValueEdit(1, 2)->text();
        ae.RunWaveEdit(c.id);
        const Samples after = Strain();
        c.check(before, after);
        EXPECT_NE(ae.GetCurveValueEdit(1, 2)->text(), readout) << "the cursor readout follows at once";
        ae.RunWaveEdit(kWaveRestore);
        EXPECT_EQ(Strain(), strain) << "Restore gives the wave as loaded";
    }
}

// Guards the picture of an edit: the drawn wave changes where the edit
// acts and nowhere else (a rotation from the clicked 40 % leaves the left
// part of the page as it was; a move shifts the whole curve).
TEST_F(ChannelWaveEditsTest, PictureChangesWhereTheEditActs)
{
    struct Case {
        int id;
        bool leftChanges;
    };
    const auto changedColumns = [](const QImage& a, const QImage& b, int from, int to) {
        int changed = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < a.height(); ++y)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    ++changed;
                    break;
                }
        return changed;
    };
    for (const Case& c : {Case{kWaveRotateUp, false}, Case{kWaveRotateDown, false}, Case{kWaveMoveUp, true},
                          Case{kWaveReverse, true}}) {
        SCOPED_TRACE(c.id);
        ClickAt(ae, 1, 0.4f);
        const QImage before = ae.PaintWaves(800, 600).copy();
        ae.RunWaveEdit(c.id);
        const QImage after = ae.PaintWaves(800, 600).copy();
        EXPECT_EQ(changedColumns(before, after, 0, 800 * 3 / 10) > 0, c.leftChanges);
        EXPECT_GT(changedColumns(before, after, 800 * 6 / 10, 800), 0);
        ae.RunWaveEdit(kWaveRestore);
    }
}

// Guards the displacement slots of the velocity page: they can be
// selected, but no edit, no menu and no rotate-zero click reaches them.
TEST_F(ChannelWaveEditsTest, DisplacementSlotsAreNotEditable)
{
    vd.SelectCurve(1, false);
    for (int id : {kWaveMoveUp, kWaveMoveLeft, kWaveReverse, kWaveFilter, kWaveZero, kWaveRestore, kWaveRotateZero}) {
        CommandState s;
        vd.UpdateWaveEdit(id, s);
        EXPECT_FALSE(s.enabled) << id;
    }
    EXPECT_EQ(vd.CreateContextMenu(QPoint(10, 10)), nullptr);
    const float* velocity = record.GetAccelChannel(0)->GetVelocityData();
    const Samples before(velocity, velocity + kSamples);
    vd.RunWaveEdit(kWaveMoveUp);
    EXPECT_EQ(Samples(velocity, velocity + kSamples), before);

    // The velocity above it takes them; the menu offers the eleven edits.
    vd.SelectCurve(0, false);
    CommandState s;
    vd.UpdateWaveEdit(kWaveMoveUp, s);
    EXPECT_TRUE(s.enabled);
    std::unique_ptr<QMenu> menu(vd.CreateContextMenu(QPoint(10, 10)));
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{"Move Up", "Move Down", "Move Left", "Move Right", "Rotate Up", "Rotate Down",
                                  "Reverse", "Filter", "Zero", "Restore", "Rotate Zero"}));
    vd.RunWaveEdit(kWaveMoveUp);
    EXPECT_NE(Samples(velocity, velocity + kSamples), before);
}

// Guards Restore after a velocity edit: the acceleration, the velocity and
// ZV come back as loaded, bit for bit, as the original-data export writes
// them; summing and differencing the velocity again is not exact.
TEST_F(ChannelWaveEditsTest, RestoreAfterAVelocityEditGivesBackTheLoadedSamples)
{
    const CAccelChannel* channel = record.GetAccelChannel(0);
    const auto samples = [](const float* data) { return Samples(data, data + kSamples); };
    const Samples accelBefore = samples(channel->GetAccelData());
    const Samples velocityBefore = samples(channel->GetVelocityData());
    const Samples zvBefore = samples(channel->GetZvData());

    ae.hide();
    vd.show();
    vd.SelectCurve(0, false);
    ClickAt(vd, 0, 0.15f);
    vd.RunWaveEdit(kWaveRotateUp);
    ASSERT_NE(samples(channel->GetAccelData()), accelBefore);
    vd.RunWaveEdit(kWaveRestore);
    EXPECT_EQ(samples(channel->GetAccelData()), accelBefore);
    EXPECT_EQ(samples(channel->GetVelocityData()), velocityBefore);
    EXPECT_EQ(samples(channel->GetZvData()), zvBefore);
}

// Guards Rotate Zero: the command toggles the mode and its check mark;
// while on, a click makes the clicked curve pass through zero at the
// clicked time, and a click beside every band changes nothing. Outside the
// original-wave mode it is grey and unchecked.
TEST_F(ChannelWaveEditsTest, RotateZeroTogglesAndZeroesTheClickedCurve)
{
    CommandState s;
    ae.RunWaveEdit(kWaveRotateZero);
    ae.UpdateWaveEdit(kWaveRotateZero, s);
    EXPECT_TRUE(s.enabled);
    EXPECT_TRUE(s.checked);

    ClickAt(ae, 1, 0.5f);
    const std::size_t at = static_cast<std::size_t>(ae.ClickTime() / kDt);
    EXPECT_NEAR(Strain()[at], 0.0f, 1e-4f);
    EXPECT_NE(strain[at], 0.0f);

    ae.RunWaveEdit(kWaveRestore);
    // Between the bands of the first two curves, level with the gap between
    // their readout boxes, the panel shows the page's grey, as below the
    // last band, across its whole width but for the cursor lines: no curve
    // is drawn there.
    QWidget* panel = ae.GetWavePanel();
    const int gap = (PanelRow(ae, 0, ae.GetCurveGroup(0)->rect().bottomLeft())
                     + PanelRow(ae, 1, ae.GetCurveGroup(1)->rect().topLeft()))
                    / 2;
    const QImage drawn = panel->grab().toImage();
    const QColor page = drawn.pixelColor(drawn.width() / 4, drawn.height() - 1);
    int curveColumns = 0;
    for (int x = 0; x < drawn.width(); ++x)
        curveColumns += drawn.pixelColor(x, gap) != page && drawn.pixelColor(x, gap) != QColor(Qt::black) ? 1 : 0;
    ASSERT_EQ(curveColumns, 0) << "row " << gap;
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(panel->width() / 2, gap));
    EXPECT_EQ(Strain(), strain) << "a click on no curve";

    ae.RunWaveEdit(kWaveRotateZero);
    s = CommandState{};
    ae.UpdateWaveEdit(kWaveRotateZero, s);
    EXPECT_FALSE(s.checked);
    ClickAt(ae, 1, 0.5f);
    EXPECT_EQ(Strain(), strain) << "the click only selects";

    view.m_bRotateZero = true;
    state.SetFunctionMode(FrameState::ModeCaseAnalysis);
    s = CommandState{};
    ae.UpdateWaveEdit(kWaveRotateZero, s);
    EXPECT_FALSE(s.enabled);
    EXPECT_FALSE(s.checked);
}

// Guards the filter dialog run from a page on its selected wave: Cancel
// brings back the very samples of before, OK keeps the filtered ones, and
// after two presses Restore goes back to the copy of the first.
TEST_F(ChannelWaveEditsTest, FilterFromThePage)
{
    ClickAt(ae, 1, 0.3f);
    Samples filtered;
    WhenFilterOpens([&](FilterDlg& dialog) {
        PressFilter(dialog, "0", "1000");
        filtered = Strain();
        ClickShownButton(dialog, QStringLiteral("Cancel"));
    });
    ae.RunWaveEdit(kWaveFilter);
    EXPECT_NE(filtered, strain);
    EXPECT_EQ(Strain(), strain) << "Cancel";

    WhenFilterOpens([&](FilterDlg& dialog) {
        PressFilter(dialog, "0", "1000");
        ClickShownButton(dialog, QStringLiteral("OK"));
    });
    ae.RunWaveEdit(kWaveFilter);
    EXPECT_EQ(Strain(), filtered) << "OK";
    EXPECT_FALSE(record.GetSelectedAdjust()->IsFilterOn());

    const Samples kept = Strain();
    Samples twice;
    WhenFilterOpens([&](FilterDlg& dialog) {
        PressFilter(dialog, "0", "1000");
        PressFilter(dialog, "0", "1000");
        twice = Strain();
        ClickShownButton(dialog, QStringLiteral("Restore"));
        ClickShownButton(dialog, QStringLiteral("OK"));
    });
    ae.RunWaveEdit(kWaveFilter);
    EXPECT_NE(twice, kept);
    EXPECT_EQ(Strain(), kept) << "Restore, then OK";
}

} // namespace
