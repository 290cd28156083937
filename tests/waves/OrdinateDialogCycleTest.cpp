// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// The ordinate dialogs of the wave pages, opened as the engineer opens
// them: the page shown in a window, a double click under the Y-axis lock,
// OK or Cancel, and the window's own paints in between. A dialog that runs
// inside a paint event leaves a painter open on the widget being painted;
// the window's backing store is then ended under that painter and the
// program dies. So no paint event may be under way while a dialog is up.
#include "CAEPage.h"
#include "CVDPage.h"
#include "SCFZVED.h"
#include "SWUWDWPAGE.h"

#include "AppSettings.h"
#include "CDlgYMaxSet.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "SyntheticBlow.h"
#include "TestParamBlock.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"
#include "WaveViewState.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSamples = 1024;
constexpr float kDt = 0.05f;

std::vector<float> Pulse(float peak)
{
    std::vector<float> samples(kSamples, 0.0f);
    for (int i = 150; i < 250; ++i)
        samples[static_cast<std::size_t>(i)] = peak * std::sin(3.14159265f * static_cast<float>(i - 150) / 100.0f);
    return samples;
}

// Counts the paint events under way anywhere in the application: it takes
// each paint event first and hands it on itself, so that the count stays up
// for as long as the widget's own painting runs.
class PaintDepth : public QObject {
public:
    PaintDepth() { qApp->installEventFilter(this); }
    ~PaintDepth() override { qApp->removeEventFilter(this); }
    PaintDepth(const PaintDepth&) = delete;
    PaintDepth& operator=(const PaintDepth&) = delete;

    static int Current() { return s_depth; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_bForwarding)
            return false;
        m_bForwarding = true;
        ++s_depth;
        QApplication::sendEvent(watched, event);
        --s_depth;
        m_bForwarding = false;
        return true;
    }

private:
    bool m_bForwarding = false;
    static inline int s_depth = 0;
};

// What the dialog saw and whether a paint was under way meanwhile.
struct Answered {
    bool opened = false;
    bool insidePaint = false;
    QString prompt;
};

// Answers the next ordinate dialog with the typed text, OK or Cancel.
void AnswerNextDialog(Answered& seen, const QString& typed, bool ok)
{
    QTimer::singleShot(0, qApp, [&seen, typed, ok] {
        auto* dialog = qobject_cast<CDlgYMaxSet*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        seen.opened = true;
        seen.insidePaint = PaintDepth::Current() > 0;
        seen.prompt = dialog->m_strPrompt;
        dialog->findChild<QLineEdit*>(QStringLiteral("value"))->setText(typed);
        ClickBoxButton(*dialog, ok ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole);
    });
}

// A double click as the window system gives it: a click, then the second
// press, which arrives as the double click.
void DoubleClick(QWidget* target, const QPoint& at)
{
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

class OrdinateDialogCycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGlobalTables();
        appSettings() = AppSettings();
        state.SetFunctionMode(FrameState::ModeOriginalWaves);
        TestParamBlock params = state.GetTestParams();
        params.waveSpeed = SyntheticBlow::kWaveSpeed;
        params.area = SyntheticBlow::kArea;
        params.density = SyntheticBlow::kDensity;
        state.ApplyTestParams(params);
        view.m_bYAxisLock = true;
    }
    void TearDown() override { appSettings() = AppSettings(); }

    // Two channels of accelerations and strains for the channel pages.
    void LoadChannels()
    {
        record.Init(49.0f, 4.0f, 4.0f, 1.0f, 20.0f, kSamples, kDt, 10.0f);
        const CBlowRecord::ChannelFactors none = {-1.0f, -1.0f, -1.0f, -1.0f};
        const CBlowRecord::ChannelFactors factors = {1.0f, 1.0f, 0.0f, 0.0f};
        accel = Pulse(100.0f);
        strain = Pulse(0.1f);
        record.SetAccelData({accel.data(), accel.data(), nullptr, nullptr}, factors, factors, none, none);
        record.SetStrainData({strain.data(), strain.data(), nullptr, nullptr}, factors, factors, none, none);
    }

    FrameState state;
    WaveViewState view;
    CBlowRecord record;
    std::vector<float> accel;
    std::vector<float> strain;
    LanguageScope english{kEnglish};
    PaintDepth paints;
};

// Every page and half that asks, with OK and then Cancel: the dialog opens
// from the double click, never inside a paint; OK stores the typed maximum,
// Cancel keeps it, and the window paints on afterwards.
TEST_F(OrdinateDialogCycleTest, EveryOrdinateDialogOpensOutsideThePaint)
{
    struct Case {
        const char* name;
        // Makes the shown page and says where to double-click.
        std::function<QWidget*(QPoint&)> make;
        QString prompt;
        int locked;
    };
    std::unique_ptr<QWidget> page;
    const auto channelPage = [this, &page](std::unique_ptr<CBaseWaveOrgPage> p, int slot, QPoint& at) {
        p->SetBlowRecord(&record);
        p->ResetPage();
        p->resize(900, 600);
        CBaseWaveOrgPage* raw = p.get();
        page = std::move(p);
        page->show();
        at = QPoint(100, raw->GetCurveGroup(slot)->geometry().center().y());
        return raw->GetWavePanel();
    };
    const Case cases[] = {
        {"velocity page, D1",
         [&](QPoint& at) {
             LoadChannels();
             return channelPage(std::make_unique<CVDPage>(state, view), 1, at);
         },
         QString::fromUtf8("位移最大纵坐标(mm)"), WaveViewState::kDisplacement},
        {"acceleration page, A1",
         [&](QPoint& at) {
             LoadChannels();
             return channelPage(std::make_unique<CAEPage>(state, view), 0, at);
         },
         QStringLiteral("Acceleration-Max Ordinate(m/s^2)"), WaveViewState::kAcceleration},
        {"FZV-ED page, energy half",
         [&](QPoint& at) {
             SyntheticBlow::Fill(state.GetBlowRecord());
             auto p = std::make_unique<SCFZVED>(state, view);
             p->SetBlowRecord(&state.GetBlowRecord());
             p->resize(1100, 600);
             page = std::move(p);
             page->show();
             at = QPoint(100, 450);
             return page.get();
         },
         QStringLiteral("Energy-Max Ordinate(kN.m)"), WaveViewState::kEnergy},
        {"FZV-ED page, force half",
         [&](QPoint& at) {
             SyntheticBlow::Fill(state.GetBlowRecord());
             auto p = std::make_unique<SCFZVED>(state, view);
             p->SetBlowRecord(&state.GetBlowRecord());
             p->resize(1100, 600);
             page = std::move(p);
             page->show();
             at = QPoint(100, 150);
             return page.get();
         },
         QStringLiteral("Force-Max Ordinate(kN)"), WaveViewState::kForce},
        {"wave up and down page",
         [&](QPoint& at) {
             SyntheticBlow::Fill(state.GetBlowRecord());
             auto p = std::make_unique<SWUWDWPAGE>(state, view);
             p->SetBlowRecord(&state.GetBlowRecord());
             p->resize(1100, 600);
             page = std::move(p);
             page->show();
             at = QPoint(100, 150);
             return page.get();
         },
         QStringLiteral("Force-Max Ordinate(kN)"), WaveViewState::kForce},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.m_fLockedMax.fill(WaveViewState::kNotSet);
        QPoint at;
        QWidget* target = c.make(at);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        const auto locked = [&] { return view.m_fLockedMax[static_cast<std::size_t>(c.locked)]; };

        Answered ok;
        AnswerNextDialog(ok, QStringLiteral("7"), true);
        DoubleClick(target, at);
        QApplication::processEvents();
        EXPECT_TRUE(ok.opened);
        EXPECT_FALSE(ok.insidePaint);
        EXPECT_EQ(ok.prompt, c.prompt);
        EXPECT_FLOAT_EQ(locked(), 7.0f);

        Answered cancel;
        AnswerNextDialog(cancel, QStringLiteral("9"), false);
        DoubleClick(target, at);
        QApplication::processEvents();
        EXPECT_TRUE(cancel.opened);
        EXPECT_FALSE(cancel.insidePaint);
        // The paints after the answer draw to it and leave it stored.
        page->repaint();
        EXPECT_FLOAT_EQ(locked(), 7.0f);
        page.reset();
    }
}

// A velocity, a strain, and any curve while the lock is off keep their
// automatic ordinate: a double click asks nothing.
TEST_F(OrdinateDialogCycleTest, OtherCurvesNeverAsk)
{
    struct Case {
        const char* name;
        bool accelerationPage;
        int slot;
        bool lock;
    };
    const Case cases[] = {
        {"V1", false, 0, true},
        {"e1", true, 1, true},
        {"D1 without the lock", false, 1, false},
    };
    LoadChannels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.m_bYAxisLock = c.lock;
        std::unique_ptr<CBaseWaveOrgPage> page;
        if (c.accelerationPage)
            page = std::make_unique<CAEPage>(state, view);
        else
            page = std::make_unique<CVDPage>(state, view);
        page->SetBlowRecord(&record);
        page->ResetPage();
        page->resize(900, 600);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        Answered seen;
        AnswerNextDialog(seen, QStringLiteral("7"), true);
        const QPoint at(100, page->GetCurveGroup(c.slot)->geometry().center().y());
        DoubleClick(page->GetWavePanel(), at);
        QApplication::processEvents();
        EXPECT_FALSE(seen.opened);
        for (const float locked : view.m_fLockedMax)
            EXPECT_NE(locked, 7.0f);
    }
}

} // namespace
