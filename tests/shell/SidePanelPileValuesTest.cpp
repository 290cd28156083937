// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Values typed into the side panel that no pile has: CSA 0 or density 0
// gave "-nan" for RSP, FMX and every readout beside BETA 1.00 class I; a
// test length of 0 left the old waves with RSP 0.00; a pile length of 0, a
// test length of 25 m or an embedded length of 30 m on a 20 m pile went in
// without a word. Typed as the engineer types them, then Enter.
#include "AppSettings.h"
#include "CCaseAnTabView.h"
#include "CCaseResTabView.h"
#include "CMainFrame.h"
#include "CPilingDrivingView.h"
#include "CommandIds.h"
#include "FrameCommand.h"
#include "CPILEINFODlg.h"
#include "CSideInfoResGroup.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "SWTabView.h"
#include "SideInfoView.h"
#include "TestParamBlock.h"
#include "TestPaths.h"
#include "../support/UiLanguageScope.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every value the result box shows.
std::vector<std::string> Results(SideInfoView& panel)
{
    std::vector<std::string> texts;
    for (int f = CSideInfoResGroup::Rsp; f < CSideInfoResGroup::FieldCount; ++f)
        texts.push_back(panel.GetResultGroup()->GetField(static_cast<CSideInfoResGroup::Field>(f))->text().toStdString());
    return texts;
}

struct Typed {
    const char* field;   // the field's object name
    const char* text;    // what the engineer types
    const char* english; // the field's name and the range the message gives
    const char* range;
    const char* chinese;
};

// The sample pile (tools/samplegen/DrivingSample.h): 20 m long, 19 m below
// the gauges.
const Typed kRefused[] = {
    {"Area", "0", "CSA(m²)", "0.0001 to 20", "截面积(m²)"},
    // Beyond the largest bored pile, 5 m across (19.6 m²).
    {"Area", "100", "CSA(m²)", "0.0001 to 20", "截面积(m²)"},
    // Just past the range: told as itself, never as "area 20 m²".
    {"Area", "20.001", "area 20.001 m²", "0.0001 to 20", "截面积(m²)"},
    {"Density", "0", "Density(kg/m³)", "100 to 23000", "密度(kg/m³)"},
    {"TestLength", "0", "Test Length(m)", "1 to 1000", "测点下桩长(m)"},
    {"PileLength", "0", "Pile Length(m)", "1 to 1000", "桩长(m)"},
    {"TestLength", "25", "Test Length(m)", "more than 0, at most 20.00 m", "测点下桩长(m)"},
    {"EmbeddedLength", "30", "Embedded Length(m)", "0 to 20.00 m", "入土桩长(m)"},
    {"PileLength", "10", "Pile Length(m)", "19.00 m", "桩长(m)"},
    {"WaveSpeed", "0", "Wave Speed(m/s)", "1500 to 10000", "弹性波速(m/s)"},
};

class SidePanelPileValuesTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { appSettings() = AppSettings(); }
    void TearDown() override { appSettings() = AppSettings(); }
};

} // namespace

TEST_P(SidePanelPileValuesTest, ValuesNoPileHasAreRefusedWithTheFieldAndItsRange)
{
    LanguageScope language(GetParam());
    CMainFrame frame;
    SWTabView::InstallInto(frame);
    CCaseAnTabView::InstallInto(frame);
    CCaseResTabView::InstallInto(frame);
    frame.resize(1366, 768);
    frame.show();
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
    auto& panel = *static_cast<SideInfoView*>(frame.GetSidePanel());
    panel.GetProjectTab()->setCurrentIndex(1);
    const TestParamBlock before = frame.frameState().GetTestParams();
    ASSERT_FLOAT_EQ(before.pileLength, 20.0f);
    ASSERT_FLOAT_EQ(before.testLength, 19.0f);
    const std::vector<std::string> results = Results(panel);

    for (const Typed& typed : kRefused) {
        SCOPED_TRACE(std::string(typed.field) + " " + typed.text);
        RecordingMessageSink sink;
        auto* field = panel.GetPilePage()->findChild<QLineEdit*>(QString::fromLatin1(typed.field));
        ASSERT_NE(field, nullptr);
        const QString shown = field->text();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(typed.text));
        QTest::keyClick(field, Qt::Key_Return);

        ASSERT_EQ(sink.count(), 1u);
        const std::string& message = sink.messages()[0].text;
        // A refusal is a warning and is captioned as one.
        EXPECT_EQ(sink.messages()[0].type & MsgBox::MB_ICONMASK, MsgBox::MB_ICONWARNING);
        EXPECT_EQ(sink.messages()[0].caption, GetParam() == kEnglish ? "Warn" : "警告");
        const std::string quoted =
            GetParam() == kEnglish ? std::string("\"") + typed.text + "\"" : std::string("“") + typed.text + "”";
        EXPECT_NE(message.find(quoted), std::string::npos) << message;
        if (GetParam() == kEnglish) {
            EXPECT_NE(message.find(typed.english), std::string::npos) << message;
            EXPECT_NE(message.find(typed.range), std::string::npos) << message;
        } else {
            EXPECT_NE(message.find(typed.chinese), std::string::npos) << message;
        }
        // Nothing of it reached the pile or a result.
        const TestParamBlock& now = frame.frameState().GetTestParams();
        EXPECT_EQ(now.pileLength, before.pileLength);
        EXPECT_EQ(now.testLength, before.testLength);
        EXPECT_EQ(now.area, before.area);
        EXPECT_EQ(now.density, before.density);
        EXPECT_EQ(now.waveSpeed, before.waveSpeed);
        EXPECT_EQ(field->text(), shown);
        EXPECT_EQ(Results(panel), results);
    }

    // A length on the pile goes in: 15 m embedded on the 20 m pile.
    RecordingMessageSink sink;
    auto* embedded = panel.GetPilePage()->findChild<QLineEdit*>(QStringLiteral("EmbeddedLength"));
    embedded->setFocus();
    QTest::keyClick(embedded, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(embedded, QStringLiteral("15"));
    QTest::keyClick(embedded, Qt::Key_Return);
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_EQ(embedded->text(), QStringLiteral("15.00"));
}

// A value typed and left by Tab, by a click on another field or by a switch
// of mode was neither taken nor refused: the Test Length box showed 25
// while 19 m stayed in force and RMX was computed from it, and the mode
// switch put 19.00 back without a word. Left, it is taken or refused as
// Enter takes or refuses it (the sample pile is 20 m long, so 25 m below
// the gauges is refused and 18 m taken), and the box shows the value in
// force.
TEST_P(SidePanelPileValuesTest, AValueLeftWithoutEnterIsTakenOrRefused)
{
    LanguageScope language(GetParam());
    CMainFrame frame;
    SWTabView::InstallInto(frame);
    CPilingDrivingView::InstallInto(frame);
    frame.resize(1366, 768);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
    auto& panel = *static_cast<SideInfoView*>(frame.GetSidePanel());
    panel.GetProjectTab()->setCurrentIndex(1);
    const auto fieldOf = [&panel](const char* name) {
        return panel.GetPilePage()->findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    enum class Leave { Tab, ClickDensity, ModeSwitch };
    const struct {
        const char* text;
        Leave leave;
        float inForce; // m, the test length that holds afterwards
    } cases[] = {
        {"25", Leave::Tab, 19.0f},
        {"18", Leave::ClickDensity, 18.0f},
        {"25", Leave::ClickDensity, 18.0f},
        // Typed in Pile Driving Mode, where the monitor shows blow 20 with
        // its own 19 m, and left by Original Wave.
        {"17.5", Leave::ModeSwitch, 17.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " left by " + std::to_string(static_cast<int>(c.leave)));
        if (c.leave == Leave::ModeSwitch) {
            RunFrameCommand(frame, CommandIds::kPileDrivingMode);
            ASSERT_FLOAT_EQ(frame.frameState().GetTestParams().testLength, 19.0f);
        }
        RecordingMessageSink sink;
        QLineEdit* field = fieldOf("TestLength");
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(c.text));
        switch (c.leave) {
        case Leave::Tab:
            QTest::keyClick(field, Qt::Key_Tab);
            break;
        case Leave::ClickDensity:
            QTest::mouseClick(fieldOf("Density"), Qt::LeftButton);
            break;
        case Leave::ModeSwitch:
            RunFrameCommand(frame, CommandIds::kOriginalWave);
            break;
        }
        // What leaving a field says is said once the leaving is over.
        QCoreApplication::processEvents();
        const bool refused = std::string(c.text) == "25";
        ASSERT_EQ(sink.count(), refused ? 1u : 0u) << sink.messages().at(0).text;
        if (refused) {
            EXPECT_NE(sink.messages()[0].text.find("25"), std::string::npos) << sink.messages()[0].text;
        }
        EXPECT_FLOAT_EQ(frame.frameState().GetTestParams().testLength, c.inForce);
        EXPECT_FLOAT_EQ(fieldOf("TestLength")->text().toFloat(), c.inForce);
    }
}

// A Test Length typed and left by CASE Analysis was refused only after Wave
// Select had opened on the blow and closed: the refusal is said first, and
// Wave Select opens on the length in force. The command is cancelled in
// Wave Select, so the mode stays.
TEST_P(SidePanelPileValuesTest, AValueLeftByCaseAnalysisIsSaidBeforeWaveSelectOpens)
{
    LanguageScope language(GetParam());
    CMainFrame frame;
    SWTabView::InstallInto(frame);
    frame.resize(1366, 768);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
    const int mode = frame.GetFunctionMode();
    ASSERT_LT(mode, FrameState::ModeCaseAnalysis);
    auto& panel = *static_cast<SideInfoView*>(frame.GetSidePanel());
    // The pile page's tab, clicked.
    QTabBar* bar = panel.GetProjectTab()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    ASSERT_EQ(panel.GetProjectTab()->currentIndex(), 1);
    RecordingMessageSink sink;
    int opened = 0;
    std::size_t saidBeforeOpening = 0;
    float lengthWhenOpened = 0.0f;
    frame.SetWaveSelectRunner([&](FrameState& state, QWidget*) {
        ++opened;
        saidBeforeOpening = sink.count();
        lengthWhenOpened = state.GetTestParams().testLength;
        return false;
    });
    // The sample pile is 20 m long with 19 m below the gauges: 5000 m is
    // no length below them.
    QLineEdit* field = panel.GetPilePage()->findChild<QLineEdit*>(QStringLiteral("TestLength"));
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("5000"));
    RunFrameCommand(frame, CommandIds::kCaseAnalysis);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(saidBeforeOpening, 1u);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find("5000"), std::string::npos) << sink.messages()[0].text;
    EXPECT_FLOAT_EQ(lengthWhenOpened, 19.0f);
    EXPECT_FLOAT_EQ(frame.frameState().GetTestParams().testLength, 19.0f);
    EXPECT_EQ(frame.GetFunctionMode(), mode);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SidePanelPileValuesTest, ::testing::Values(kEnglish, kChinese));
