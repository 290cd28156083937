// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FilterDlg.h"

#include "AppSettings.h"
#include "CAccelChannel.h"
#include "CBlowRecord.h"
#include "CStrainChannel.h"
#include "MessageSink.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int kN = 1024;
constexpr float kDt = 0.05f; // ms

// A 10 ms pulse with a 2 kHz ripple on it: every low-pass below that and
// every high-pass changes it.
std::vector<float> Pulse(double scale)
{
    std::vector<float> raw(kN, 0.0f);
    for (int i = 0; i < 200; ++i) {
        const double s = std::sin(std::numbers::pi * i / 200.0);
        const double ripple = 0.1 * std::sin(2.0 * std::numbers::pi * 2000.0 * i * static_cast<double>(kDt) / 1000.0);
        raw[static_cast<std::size_t>(i)] = static_cast<float>(scale * (s * s + ripple));
    }
    return raw;
}

// A channel page or the CASE view as the dialog sees it. Its channel loop
// visits the velocity of channels 1 and 2, as the velocity page's does.
class FakeOwner : public FilterOwner {
public:
    int GetOwnerKind() const override { return kind; }
    int FillChannelModes(QStringList& out) override
    {
        out = modes;
        return static_cast<int>(modes.size());
    }
    int GetLastChannelMode() const override { return lastMode; }
    void BeginChannelLoop(int* mode) override
    {
        loopModes.push_back(*mode);
        cursor = -1;
    }
    bool NextChannel() override
    {
        if (++cursor >= 2)
            return false;
        record->SelectCurve('V', cursor);
        return true;
    }
    void EndChannelLoop() override
    {
        ++loopsEnded;
        record->SelectCurve('V', 0);
    }
    void RefreshOwner() override { ++refreshes; }

    int kind = kCaseView;
    QStringList modes;
    int lastMode = 0;
    CBlowRecord* record = nullptr;
    std::vector<int> loopModes;
    int cursor = -1;
    int loopsEnded = 0;
    int refreshes = 0;
};

class FilterDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(record->Init(2400.0f, 4.0f, 4.0f, 0.1f, 20.0f, kN, kDt, 1.0f));
        const std::vector<float> strain = Pulse(1e-4);
        const std::vector<float> accel = Pulse(500.0);
        const CBlowRecord::ChannelSamples two{strain.data(), strain.data(), nullptr, nullptr};
        const CBlowRecord::ChannelSamples twoAccel{accel.data(), accel.data(), nullptr, nullptr};
        const CBlowRecord::ChannelFactors ones{1.0f, 1.0f, 1.0f, 1.0f};
        const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
        record->SetStrainData(two, ones, ones, none, none);
        record->SetAccelData(twoAccel, ones, ones, none, none);
        owner.record = record.get();
        for (int ch = 0; ch < 2; ++ch) {
            velocity[ch] = Velocity(*record, ch);
            force[ch] = Force(*record, ch);
        }
    }

    static std::vector<float> Velocity(CBlowRecord& r, int ch)
    {
        const float* data = r.GetAccelChannel(ch)->GetVelocityData();
        return {data, data + kN};
    }
    static std::vector<float> Force(CBlowRecord& r, int ch)
    {
        const float* data = r.GetStrainChannel(ch)->GetForceData();
        return {data, data + kN};
    }
    bool AnyFilterOn() const
    {
        for (int ch = 0; ch < 2; ++ch) {
            CAccelChannel* a = record->GetAccelChannel(ch);
            if (record->GetStrainChannel(ch)->GetAdjust().IsFilterOn() || a->GetAccelAdjust().IsFilterOn()
                || a->GetVelocityAdjust().IsFilterOn())
                return true;
        }
        return false;
    }

    std::unique_ptr<FilterDlg> MakeDialog(bool filterVelocity)
    {
        auto dialog = std::make_unique<FilterDlg>(&owner);
        dialog->SetBlowRecord(record.get());
        dialog->SetFilterVelocity(filterVelocity);
        // Shown, as the program opens it, so that its buttons are clicked.
        dialog->show();
        return dialog;
    }
    static QLineEdit* Edit(FilterDlg& d, const char* name) { return d.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    static void Press(FilterDlg& d, const char* high, const char* low)
    {
        Edit(d, "edit1090")->setText(QString::fromUtf8(high));
        Edit(d, "edit1091")->setText(QString::fromUtf8(low));
        // The Filter button, by its name: its caption follows the language.
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("button1128")), Qt::LeftButton);
    }

    LanguageScope english{kEnglish};
    std::unique_ptr<CBlowRecord> record = std::make_unique<CBlowRecord>();
    FakeOwner owner;
    std::vector<float> velocity[2];
    std::vector<float> force[2];
};

// Guards what a CASE filter touches and what closing leaves: Filter changes
// only the chosen kind of channel and lets the owner redraw; Cancel gives
// back the very samples of before, OK keeps the filtered ones, and neither
// leaves a filter switched on.
TEST_F(FilterDlgTest, CaseFilterThenCancelRestoresThenOkKeeps)
{
    auto dialog = MakeDialog(true);
    EXPECT_TRUE(dialog->findChild<QComboBox*>(QStringLiteral("combo1368"))->isHidden());
    EXPECT_EQ(dialog->GetChannelMode(), 0);
    Press(*dialog, "10", "500");
    EXPECT_EQ(owner.refreshes, 1);
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_NE(Velocity(*record, ch), velocity[ch]) << ch;
        EXPECT_EQ(Force(*record, ch), force[ch]) << ch;
    }
    ClickShownButton(*dialog, QStringLiteral("Cancel"));
    EXPECT_EQ(owner.refreshes, 2);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ(Velocity(*record, ch), velocity[ch]) << ch;
    EXPECT_FALSE(AnyFilterOn());
    EXPECT_FLOAT_EQ(dialog->GetCutoffs().highPass, 10.0f);
    EXPECT_FLOAT_EQ(dialog->GetCutoffs().lowPass, 500.0f);

    dialog = MakeDialog(false);
    Press(*dialog, "10", "500");
    const std::vector<float> filtered = Force(*record, 0);
    EXPECT_NE(filtered, force[0]);
    ClickShownButton(*dialog, QStringLiteral("OK"));
    EXPECT_EQ(Force(*record, 0), filtered);
    EXPECT_EQ(Velocity(*record, 0), velocity[0]);
    EXPECT_FALSE(AnyFilterOn());
}

// Guards the check before the clamp and what the edits show after: a
// refused pair filters nothing and keeps the text typed, an accepted one is
// filtered with the clamped cut-offs, which the edits then show.
TEST_F(FilterDlgTest, CutoffsCheckedAsEnteredThenClamped)
{
    const struct {
        const char* high;
        const char* low;
        bool refused;
        FilterCutoffs run;
        const char* shownHigh;
        const char* shownLow;
        const char* said;
    } cases[] = {
        {"100", "50", true, {}, "100", "50", "Parameters Setting Error"},
        {"500", "500", false, {500.0f, 500.0f}, "500", "500", nullptr},
        {"0", "20000", false, {0.0f, 10000.0f}, "0", "10000", nullptr},
        {"-5", "3000", false, {0.0f, 3000.0f}, "0", "3000", nullptr},
        {"2000", "5000", false, {1000.0f, 5000.0f}, "1000", "5000", nullptr},
        // A cut-off that is no number is named with what was typed.
        {"ten", "3000", true, {}, "ten", "3000", "High Pass: \"ten\" is not a number of Hz."},
        {"", "3000", true, {}, "", "3000", "High Pass: \"\" is not a number of Hz."},
        {"100", "3000,5", true, {}, "100", "3000,5", "Low Pass: \"3000,5\" is not a number of Hz."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.high) + " / " + c.low);
        RecordingMessageSink sink;
        owner.refreshes = 0;
        CBlowRecord expected(*record);
        auto dialog = MakeDialog(true);
        Press(*dialog, c.high, c.low);
        EXPECT_EQ(Edit(*dialog, "edit1090")->text(), QString::fromUtf8(c.shownHigh));
        EXPECT_EQ(Edit(*dialog, "edit1091")->text(), QString::fromUtf8(c.shownLow));
        if (c.refused) {
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].text, c.said);
            EXPECT_EQ(sink.messages()[0].caption, "Error");
            EXPECT_EQ(sink.messages()[0].type, MsgBox::MB_OK);
            EXPECT_EQ(owner.refreshes, 0);
            EXPECT_EQ(Velocity(*record, 0), velocity[0]);
        } else {
            EXPECT_EQ(sink.count(), 0u);
            expected.FilterAccelChannels(c.run.highPass, c.run.lowPass);
            EXPECT_EQ(Velocity(*record, 0), Velocity(expected, 0));
            EXPECT_FLOAT_EQ(dialog->GetCutoffs().lowPass, c.run.lowPass);
        }
        ClickShownButton(*dialog, QStringLiteral("Cancel"));
    }

    LanguageScope chinese(kChinese);
    RecordingMessageSink sink;
    auto dialog = MakeDialog(true);
    Press(*dialog, "100", "50");
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "高通值应该小于低通值");
    EXPECT_EQ(sink.messages()[0].caption, "错误");
}

// Guards that each press filters the current samples and that Restore goes
// back to the copy saved at the first press, not to the last one.
TEST_F(FilterDlgTest, FilterTwiceThenRestoreThenOk)
{
    auto dialog = MakeDialog(true);
    Press(*dialog, "10", "500");
    const std::vector<float> once = Velocity(*record, 0);
    Press(*dialog, "10", "500");
    EXPECT_NE(Velocity(*record, 0), once);
    ClickShownButton(*dialog, QStringLiteral("Restore"));
    EXPECT_EQ(Velocity(*record, 0), velocity[0]);
    EXPECT_TRUE(record->GetAccelChannel(0)->GetAccelAdjust().IsFilterOn());
    EXPECT_EQ(owner.refreshes, 3);
    ClickShownButton(*dialog, QStringLiteral("OK"));
    EXPECT_EQ(Velocity(*record, 0), velocity[0]);
    EXPECT_FALSE(AnyFilterOn());
}

// Guards the channel pages' choice: the list shows the page's modes with its
// last one chosen (the first for an index out of range); mode 0 filters the
// selected wave only, any other mode every channel the page steps through.
TEST_F(FilterDlgTest, ChannelPageFiltersSelectedWaveOrEveryChannel)
{
    owner.kind = FilterOwner::kVelocityPage;
    owner.modes = {QStringLiteral("Selected"), QStringLiteral("All channels")};
    owner.lastMode = 1;
    auto dialog = MakeDialog(true);
    auto* list = dialog->findChild<QComboBox*>(QStringLiteral("combo1368"));
    EXPECT_FALSE(list->isHidden());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(dialog->GetChannelMode(), 1);
    Press(*dialog, "10", "500");
    EXPECT_EQ(owner.loopModes, std::vector<int>{1});
    EXPECT_EQ(owner.loopsEnded, 1);
    EXPECT_NE(Velocity(*record, 0), velocity[0]);
    EXPECT_NE(Velocity(*record, 1), velocity[1]);
    ClickShownButton(*dialog, QStringLiteral("Cancel"));

    owner.lastMode = 5;
    dialog = MakeDialog(true);
    EXPECT_EQ(dialog->GetChannelMode(), 0);
    record->SelectCurve('V', 1);
    Press(*dialog, "10", "500");
    EXPECT_EQ(owner.loopModes.size(), 1u);
    EXPECT_EQ(Velocity(*record, 0), velocity[0]);
    EXPECT_NE(Velocity(*record, 1), velocity[1]);
    ClickShownButton(*dialog, QStringLiteral("Cancel"));
    EXPECT_EQ(Velocity(*record, 1), velocity[1]);
}

} // namespace
