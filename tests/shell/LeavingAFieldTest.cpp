// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A value typed into the side panel is checked the same way however the
// engineer leaves its field: Enter, Tab, a click into another field or a
// switch of the mode. Tab took both velocity replay factors as 0 with no
// word (the result panel then read VMX 0.00) while Enter refused them, and
// a number too large to hold was told as "not a number". Keys and clicks
// go into the shown, active window.
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CPILEINFODlg.h"
#include "CSenAdjustDlg.h"
#include "CSideInfoResGroup.h"
#include "CommandIds.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "SWTabView.h"
#include "SWUWDWPAGE.h"
#include "SideInfoView.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Leave { Enter, Tab, Click, ModeSwitch, Menu };

const char* Name(Leave way)
{
    switch (way) {
    case Leave::Enter:
        return "Enter";
    case Leave::Tab:
        return "Tab";
    case Leave::Click:
        return "a click into another field";
    case Leave::ModeSwitch:
        return "a switch to the pile-driving mode";
    case Leave::Menu:
        return "the File menu opened with Alt+F";
    }
    return "";
}

constexpr Leave kWays[] = {Leave::Enter, Leave::Tab, Leave::Click, Leave::ModeSwitch, Leave::Menu};

struct DefaultSettings {
    DefaultSettings() { appSettings() = AppSettings(); }
    ~DefaultSettings() { appSettings() = AppSettings(); }
};

// The program's window with the original waves' view, shown and active,
// the 20-blow driving record open.
class Program {
public:
    Program()
    {
        m_pWaves = SWTabView::InstallInto(m_Frame);
        m_Frame.resize(1366, 768);
        m_Frame.show();
        QApplication::setActiveWindow(&m_Frame);
    }
    bool Open() { return m_Frame.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))); }

    CMainFrame& Frame() { return m_Frame; }
    const FrameState& State() { return m_Frame.frameState(); }
    SideInfoView& Panel() { return *static_cast<SideInfoView*>(m_Frame.GetSidePanel()); }
    QLineEdit* Replay(int channel) { return Panel().GetReplayFactorPage()->GetField(channel); }
    QLineEdit* PileField(const char* name)
    {
        return Panel().GetPilePage()->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QString Vmx() { return Panel().GetResultGroup()->GetField(CSideInfoResGroup::Vmx)->text(); }
    // The value column of the original waves' F-ZV / WD-WU page.
    std::vector<QString> WaveUpDownValues()
    {
        std::vector<QString> texts;
        for (int row = 0; row < SWUWDWPAGE::kRows; ++row)
            texts.push_back(m_pWaves->GetWaveUpDownPage()->GetValueField(row)->text());
        return texts;
    }

    // Into the field by a click at its end, all of its text chosen, the
    // text typed over it.
    static void Type(QLineEdit* field, const QString& text)
    {
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() - 3, field->height() / 2));
        EXPECT_TRUE(field->hasFocus());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    // Leaves field the given way; other is a field of the same page.
    void LeaveField(QLineEdit* field, QLineEdit* other, Leave way)
    {
        switch (way) {
        case Leave::Enter:
            QTest::keyClick(field, Qt::Key_Return);
            break;
        case Leave::Tab:
            QTest::keyClick(field, Qt::Key_Tab);
            EXPECT_FALSE(field->hasFocus());
            break;
        case Leave::Click:
            QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(other->width() - 3, other->height() / 2));
            EXPECT_TRUE(other->hasFocus());
            break;
        case Leave::ModeSwitch:
            RunFrameCommand(m_Frame, CommandIds::kPileDrivingMode);
            EXPECT_EQ(State().GetFunctionMode(), FrameState::ModePileDriving);
            break;
        case Leave::Menu:
            // The menu bar takes the keyboard for its menu.
            QTest::keyClick(field, Qt::Key_F, Qt::AltModifier);
            EXPECT_FALSE(field->hasFocus());
            break;
        }
        // What leaving a field says is said once the leaving is over; a
        // menu still open is closed as the engineer closes it.
        QCoreApplication::processEvents();
        while (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
        QApplication::setActiveWindow(&m_Frame);
    }

private:
    CMainFrame m_Frame;
    SWTabView* m_pWaves = nullptr;
};

} // namespace

// Both factors of the velocity pair at 0 leave the blow without a velocity:
// refused whichever way the second 0 is left, with the message Enter
// gives, and the page shows the factor in force again. The first 0, left
// while A2 still holds 1, is a factor like any other.
TEST(LeavingAFieldTest, BothVelocityReplayFactorsZeroAreRefusedHoweverTheFieldIsLeft)
{
    LanguageScope english(kEnglish);
    for (const Leave way : kWays) {
        SCOPED_TRACE(Name(way));
        DefaultSettings settings;
        RecordingMessageSink sink;
        Program program;
        ASSERT_TRUE(program.Open());
        program.Panel().GetSensorTab()->setCurrentIndex(1);
        const QString vmx = program.Vmx();
        ASSERT_FALSE(vmx.isEmpty());
        ASSERT_NE(vmx.toDouble(), 0.0);

        Program::Type(program.Replay(0), QStringLiteral("0"));
        QTest::keyClick(program.Replay(0), Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(sink.count(), 0u) << sink.messages()[0].text;
        EXPECT_EQ(program.State().GetTestParams().accelReplay[0], 0.0f);
        EXPECT_FLOAT_EQ(program.State().GetTestParams().accelReplay[1], 1.0f);

        Program::Type(program.Replay(1), QStringLiteral("0"));
        program.LeaveField(program.Replay(1), program.Replay(4), way);
        ASSERT_GE(sink.count(), 1u);
        EXPECT_EQ(sink.messages().front().text, "The replay factors of the accelerometers cannot all be zero!");
        EXPECT_EQ(sink.messages().front().caption, "Information");
        EXPECT_EQ(sink.count(), 1u) << "said once";
        EXPECT_FLOAT_EQ(program.State().GetTestParams().accelReplay[1], 1.0f);
        EXPECT_EQ(program.Replay(1)->text(), QStringLiteral("1.00"));
        EXPECT_EQ(program.Replay(0)->text(), QStringLiteral("0.00"));
        // A2 alone measures the velocity still: a blow, not zero.
        EXPECT_NE(program.Vmx().toDouble(), 0.0);
    }
}

// A number too large for a float (forty nines) is a number out of range,
// told so with the field's range, whichever way the field is left; the
// field shows the embedded length in force again.
TEST(LeavingAFieldTest, ANumberTooLargeIsToldAsOutOfRangeHoweverTheFieldIsLeft)
{
    LanguageScope english(kEnglish);
    const QString nines(40, QLatin1Char('9'));
    for (const Leave way : kWays) {
        SCOPED_TRACE(Name(way));
        DefaultSettings settings;
        RecordingMessageSink sink;
        Program program;
        ASSERT_TRUE(program.Open());
        program.Panel().GetProjectTab()->setCurrentIndex(1);
        QLineEdit* embedded = program.PileField("EmbeddedLength");
        ASSERT_NE(embedded, nullptr);
        const QString shown = embedded->text();
        const float kept = program.State().GetTestParams().embeddedLength;

        Program::Type(embedded, nines);
        program.LeaveField(embedded, program.PileField("Area"), way);
        ASSERT_EQ(sink.count(), 1u);
        // Embedded lengths of a pile lie within 0 to 1000 m.
        EXPECT_EQ(sink.messages()[0].text,
                  "\"" + nines.toStdString() + "\" is outside 0 to 1000. Embedded Length(m) keeps its value.");
        EXPECT_EQ(program.State().GetTestParams().embeddedLength, kept);
        EXPECT_EQ(embedded->text(), shown);
    }
}

// A velocity replay factor of 0.5 on both accelerometers halves the
// velocity the blow is computed from: VMX on the result panel and ZVMX
// (Z times the velocity) on the F-ZV / WD-WU page halve, taken by Tab as
// by Enter, so that no page shows the blow as it was before.
TEST(LeavingAFieldTest, AReplayFactorTakenByTabShowsOnEveryPage)
{
    LanguageScope english(kEnglish);
    std::vector<std::vector<QString>> pages;
    for (const Leave way : {Leave::Enter, Leave::Tab}) {
        SCOPED_TRACE(Name(way));
        DefaultSettings settings;
        RecordingMessageSink sink;
        Program program;
        ASSERT_TRUE(program.Open());
        program.Panel().GetSensorTab()->setCurrentIndex(1);
        const double vmx = program.Vmx().toDouble();
        const std::vector<QString> before = program.WaveUpDownValues();
        ASSERT_EQ(before[1].isEmpty(), false);
        const double zvmx = before[1].toDouble();

        Program::Type(program.Replay(0), QStringLiteral("0.5"));
        QTest::keyClick(program.Replay(0), Qt::Key_Tab);
        Program::Type(program.Replay(1), QStringLiteral("0.5"));
        program.LeaveField(program.Replay(1), program.Replay(4), way);
        EXPECT_EQ(sink.count(), 0u);
        EXPECT_FLOAT_EQ(program.State().GetTestParams().accelReplay[1], 0.5f);
        // Both shown to two decimals: half of the value, within the
        // rounding of each.
        EXPECT_NEAR(program.Vmx().toDouble(), vmx / 2.0, 0.011);
        const std::vector<QString> after = program.WaveUpDownValues();
        EXPECT_NEAR(after[1].toDouble(), zvmx / 2.0, 0.011 + std::fabs(zvmx) * 1e-5);
        pages.push_back(after);
    }
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1], pages[0]) << "Tab shows what Enter shows";
}
