// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A CASE value reads the wave up where the toe's reflection returns, t2 =
// t1 + 2L/c after the first peak; a record that ends before t2 holds none.
// The side panel took a test length of 102 m for the QTV sample (RSP -66.86)
// because the reach it allowed, dt·N·c/2, ignores t1; a pile length past
// that reach went back to the old value without a word. Typed into the real
// fields, then Enter, in both languages.
#include "AppSettings.h"
#include "CCaseAnTabView.h"
#include "CMainFrame.h"
#include "CPILEINFODlg.h"
#include "CSideInfoResGroup.h"
#include "CommandIds.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "SWTabView.h"
#include "SWUWDWPAGE.h"
#include "SideInfoView.h"
#include "TestParamBlock.h"
#include "ShownButtons.h"
#include "TestPaths.h"
#include "WaveSelDlg.h"
#include "../support/UiLanguageScope.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// P07-20.QTV (and P12.VMD): 1024 samples at 50 µs, c = 4000 m/s, 19 m below the gauges;
// its ZV first peaks at t1 = 9.65 ms (193 samples): the ram of 25 kN / g =
// 2548 kg lands at 7.5 ms on its cushion of 1000 kN/mm over the pile's
// Z = ρcA = 1568 kN·s/m, the force of the damped squeeze peaks
// atan(ωd/α)/ωd = 1.92 ms later (α = k/2Z = 319 /s, ωd = √(k/m − α²) =
// 539 /s) and reaches the gauges 1 m lower 0.25 ms after that, at 9.67 ms.
// Its last sample is at 1023 × 0.05 = 51.15 ms. A test length L puts t2 at
// 9.65 + L/2 ms, so the record holds CASE values for L below
// 4 × (51.15 − 9.65) / 2 = 83.00 m, where dt·N·c/2 allows 102.40 m.
constexpr const char* kReach = "83.00 m";

class ToeReflectionInRecordTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings();
        SWTabView::InstallInto(frame);
        CCaseAnTabView::InstallInto(frame);
        frame.resize(1366, 768);
        frame.show();
    }
    void TearDown() override { appSettings() = AppSettings(); }

    SideInfoView& Panel() { return *static_cast<SideInfoView*>(frame.GetSidePanel()); }
    QLineEdit* Field(const char* name)
    {
        return Panel().GetPilePage()->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // The frame's CASE Analysis, its Wave Select answered with OK.
    void RunCaseAnalysisWithWaveSelectOk()
    {
        frame.SetWaveSelectRunner([](FrameState& state, QWidget* parent) {
            QTimer::singleShot(0, qApp, [] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    ClickBoxButton(*dialog, QDialogButtonBox::AcceptRole);
            });
            return WaveSelDlg::RunForFrame(state, parent);
        });
        RunFrameCommand(frame, CommandIds::kCaseAnalysis);
    }
    // The pile page's tab, clicked.
    void ShowPilePage()
    {
        QTabBar* bar = Panel().GetProjectTab()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
        ASSERT_EQ(Panel().GetProjectTab()->currentIndex(), 1);
    }
    // Clicked into, typed over, then Enter, as the engineer does.
    void Enter(const char* name, const char* text)
    {
        QLineEdit* field = Field(name);
        ASSERT_NE(field, nullptr) << name;
        // A click into a window the window manager has not activated
        // activates it first.
        if (!field->isActiveWindow())
            QApplication::setActiveWindow(field->window());
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus()) << name;
        // The engineer selects the field's text with Ctrl+A.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(field->selectedText(), field->text());
        QTest::keyClicks(field, QString::fromLatin1(text));
        QTest::keyClick(field, Qt::Key_Return);
    }
    std::string Shown(CSideInfoResGroup::Field f)
    {
        return Panel().GetResultGroup()->GetField(f)->text().toStdString();
    }
    std::string Description()
    {
        return Panel().GetResultGroup()->findChild<QWidget*>(QStringLiteral("Description"))
            ->property("plainText")
            .toString()
            .toStdString();
    }

    LanguageScope language{GetParam()};
    CMainFrame frame;
};

} // namespace

// P12.VMD has the same sampling, c and first peak as the QTV sample, and a
// pile of 20 m with 19 m below the gauges.
TEST_P(ToeReflectionInRecordTest, TheSidePanelRefusesATestLengthWhoseReflectionLeavesTheRecord)
{
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P12.VMD"))));
    ShowPilePage();
    const bool english = GetParam() == kEnglish;

    // A pile of 90 m fits what the record reaches (102.40 m); 103 m does not,
    // and says so.
    {
        RecordingMessageSink sink;
        Enter("PileLength", "90");
        EXPECT_EQ(sink.count(), 0u);
        EXPECT_FLOAT_EQ(frame.frameState().GetTestParams().pileLength, 90.0f);
        Enter("PileLength", "103");
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_NE(sink.messages()[0].text.find("102.40 m"), std::string::npos) << sink.messages()[0].text;
        EXPECT_FLOAT_EQ(frame.frameState().GetTestParams().pileLength, 90.0f);
        EXPECT_EQ(Field("PileLength")->text(), QStringLiteral("90.00"));
    }
    // 83.1 m returns at 9.65 + 41.55 = 51.20 ms, past 51.15 ms: refused with
    // the reach, and the blow keeps its values.
    const std::string rsp = Shown(CSideInfoResGroup::Rsp);
    {
        RecordingMessageSink sink;
        Enter("TestLength", "83.1");
        ASSERT_EQ(sink.count(), 1u);
        const std::string& message = sink.messages()[0].text;
        EXPECT_NE(message.find("51.20 ms"), std::string::npos) << message;
        EXPECT_NE(message.find("51.15 ms"), std::string::npos) << message;
        EXPECT_NE(message.find(kReach), std::string::npos) << message;
        EXPECT_NE(message.find(english ? "4000 m/s" : "波速 4000 m/s"), std::string::npos) << message;
        EXPECT_FLOAT_EQ(frame.frameState().GetTestParams().testLength, 19.0f);
        EXPECT_EQ(Shown(CSideInfoResGroup::Rsp), rsp);
    }
    // 82.9 m returns at 51.10 ms, inside: taken, with CASE values.
    {
        RecordingMessageSink sink;
        Enter("TestLength", "82.9");
        EXPECT_EQ(sink.count(), 0u);
        EXPECT_FLOAT_EQ(frame.frameState().GetTestParams().testLength, 82.9f);
        EXPECT_FALSE(Shown(CSideInfoResGroup::Rsp).empty());
    }
    // A wave speed that brings the reflection back later is refused too:
    // 3900 m/s puts 82.9 m at 9.65 + 42.51 = 52.16 ms.
    {
        RecordingMessageSink sink;
        Enter("OverallWaveSpeed", "3900");
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_NE(sink.messages()[0].text.find("52.16 ms"), std::string::npos) << sink.messages()[0].text;
        EXPECT_FLOAT_EQ(frame.frameState().GetTestParams().overallWaveSpeed, 4.0f);
    }
}

// A QTV record keeps one length, below the gauges: the pile length typed.
TEST_P(ToeReflectionInRecordTest, AQtvRecordsOneLengthIsHeldToItsReflection)
{
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07-20.QTV"))));
    ShowPilePage();
    for (const char* refused : {"83.1", "103"}) {
        SCOPED_TRACE(refused);
        RecordingMessageSink sink;
        Enter("PileLength", refused);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_NE(sink.messages()[0].text.find(kReach), std::string::npos) << sink.messages()[0].text;
        EXPECT_FLOAT_EQ(frame.frameState().GetTestParams().testLength, 19.0f);
    }
    RecordingMessageSink sink;
    Enter("PileLength", "82.9");
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_FLOAT_EQ(frame.frameState().GetTestParams().testLength, 82.9f);
    EXPECT_FALSE(Shown(CSideInfoResGroup::Rsp).empty());
}

// The sample with 100 m below the gauges (the f64 at byte 130): t2 = 9.65 +
// 50.00 = 59.65 ms. The waves show, the window and the result box say why
// it has no value, and a test length inside the record brings the values.
TEST_P(ToeReflectionInRecordTest, ABlowWhoseReflectionLeavesTheRecordShowsWhyItHasNoValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("P07-100.QTV"));
    {
        QFile sample(QString::fromStdString(Sample("P07-20.QTV")));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        QByteArray bytes = sample.readAll();
        const double length = 100.0;
        std::memcpy(bytes.data() + 130, &length, sizeof length);
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
    }
    {
        // Said when the record opens, with the figures.
        RecordingMessageSink opened;
        ASSERT_TRUE(frame.OpenDataFile(path));
        ASSERT_EQ(opened.count(), 1u);
        EXPECT_NE(opened.messages()[0].text.find("59.65 ms"), std::string::npos) << opened.messages()[0].text;
        EXPECT_NE(opened.messages()[0].text.find(kReach), std::string::npos) << opened.messages()[0].text;
    }
    ShowPilePage();
    EXPECT_EQ(Shown(CSideInfoResGroup::Blow), "1");
    for (const auto f : {CSideInfoResGroup::Rsp, CSideInfoResGroup::Rmx, CSideInfoResGroup::Bta})
        EXPECT_EQ(Shown(f), "");
    const std::string why = Description();
    EXPECT_NE(why.find("9.65 + 50.00 = 59.65 ms"), std::string::npos) << why;
    EXPECT_NE(why.find("51.15 ms"), std::string::npos) << why;
    EXPECT_NE(why.find(kReach), std::string::npos) << why;

    // CASE Analysis, Wave Select answered with OK, refuses the blow with the
    // reason and leaves the original waves shown.
    {
        RecordingMessageSink refused;
        RunCaseAnalysisWithWaveSelectOk();
        ASSERT_EQ(refused.count(), 1u);
        EXPECT_NE(refused.messages()[0].text.find("59.65 ms"), std::string::npos) << refused.messages()[0].text;
        EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeOriginalWaves);
    }

    // The record's one length is its pile length.
    RecordingMessageSink sink;
    Enter("PileLength", "19");
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_FALSE(Shown(CSideInfoResGroup::Rsp).empty());
    EXPECT_EQ(Description().find(kReach), std::string::npos);
}

// A blow of which no channel gives the force holds none of the values read
// from it either: P12.VMD with its kind (byte 10) 4 instead of 3 takes its
// force from a second pair of accelerometers it has not, and showed FMX 0
// and RMX 1,722.99 kN as a result. The engineer is told why when the record
// opens and in the result box, CASE Analysis refuses the blow (so no
// signal matching is built from it), and the blow's numbers stay empty.
TEST_P(ToeReflectionInRecordTest, ABlowWithoutAForceChannelShowsWhyItHasNoValue)
{
    const bool english = GetParam() == kEnglish;
    const std::string why = english ? "the blow has no force channel with data, so it has no CASE value"
                                    : "该锤击没有含数据的力通道，因此没有 CASE 值";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("P12-kind4.VMD"));
    {
        QFile sample(QString::fromStdString(Sample("P12.VMD")));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        QByteArray bytes = sample.readAll();
        const std::int32_t kind = 4;
        std::memcpy(bytes.data() + 10, &kind, sizeof kind);
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
    }
    {
        RecordingMessageSink opened;
        ASSERT_TRUE(frame.OpenDataFile(path));
        ASSERT_EQ(opened.count(), 1u);
        EXPECT_NE(opened.messages()[0].text.find(why.substr(english ? 1 : 0)), std::string::npos) << opened.messages()[0].text;
    }
    ShowPilePage();
    EXPECT_EQ(Shown(CSideInfoResGroup::Blow), "1");
    for (const auto f : {CSideInfoResGroup::Rsp, CSideInfoResGroup::Rmx, CSideInfoResGroup::Fmx,
                         CSideInfoResGroup::Emx, CSideInfoResGroup::Csx})
        EXPECT_EQ(Shown(f), "");
    EXPECT_NE(Description().find(why), std::string::npos) << Description();

    RecordingMessageSink refused;
    RunCaseAnalysisWithWaveSelectOk();
    ASSERT_EQ(refused.count(), 1u);
    EXPECT_NE(refused.messages()[0].text.find(why), std::string::npos) << refused.messages()[0].text;
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeOriginalWaves);
    EXPECT_FALSE(UpdatedCommand(frame, CommandIds::kHolvanAnalysis)->isEnabled());
}

// On a QTV record the Test Length typed is the record's one length below
// the gauges, as the Pile Length is: 12 m and 15 m are taken and move RMX
// (the toe's reflection comes back earlier); a length whose reflection
// leaves the record is refused with the reach, naming the field typed and
// the value. A Pile Length refused names the pile length, not a test length.
TEST_P(ToeReflectionInRecordTest, AQtvRecordsTestLengthIsTakenOrRefusedWithItsReach)
{
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07-20.QTV"))));
    ShowPilePage();
    const bool english = GetParam() == kEnglish;
    for (const char* typed : {"12", "15"}) {
        SCOPED_TRACE(typed);
        const std::string rmx = Shown(CSideInfoResGroup::Rmx);
        RecordingMessageSink sink;
        Enter("TestLength", typed);
        for (const auto& m : sink.messages())
            ADD_FAILURE() << m.text;
        const float length = std::stof(typed);
        EXPECT_FLOAT_EQ(frame.frameState().GetTestParams().testLength, length);
        EXPECT_EQ(Field("TestLength")->text(), QString::number(length, 'f', 2));
        EXPECT_NE(Shown(CSideInfoResGroup::Rmx), rmx);
    }
    const struct {
        const char* field;
        const char* typed;
        const char* englishName; // the field's caption
        const char* chineseName;
        const char* englishLength; // the length the reason speaks of
        const char* chineseLength;
    } refused[] = {
        {"TestLength", "100", "Test Length(m)", "测点下桩长(m)", "test length 100 m", "测点下桩长 100 m"},
        {"PileLength", "90", "Pile Length(m)", "桩长(m)", "pile length 90 m", "桩长 90 m"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.field);
        RecordingMessageSink sink;
        Enter(r.field, r.typed);
        ASSERT_EQ(sink.count(), 1u);
        const std::string& message = sink.messages()[0].text;
        EXPECT_NE(message.find(english ? std::string("\"") + r.typed + "\"" : std::string("“") + r.typed + "”"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find(english ? r.englishName : r.chineseName), std::string::npos) << message;
        EXPECT_NE(message.find(english ? r.englishLength : r.chineseLength), std::string::npos) << message;
        EXPECT_NE(message.find(kReach), std::string::npos) << message;
        EXPECT_FLOAT_EQ(frame.frameState().GetTestParams().testLength, 15.0f);
    }
}

// The FZV-WDWU page shows t1 and t1 + 2L/c as green lines across it. On
// the QTV record a Pile Length typed moved the length but the page kept
// its old marker until the tab was switched. Read off the drawn page: the
// first marker stays at t1, and the gap to the second shrinks from 2 x 19 m
// to 2 x 12 m over c, that is to 12/19 of what it was.
TEST_P(ToeReflectionInRecordTest, AQtvPageMovesItsMarkerAsSoonAsThePileLengthIsTyped)
{
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07-20.QTV"))));
    auto* waves = static_cast<SWTabView*>(frame.GetFunctionView(FrameState::ModeOriginalWaves));
    ASSERT_NE(waves, nullptr);
    QTabBar* tabs = waves->GetTabControl()->tabBar();
    int tab = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("FZV-WDWU"))
            tab = i;
    ASSERT_GE(tab, 0);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
    QWidget* page = waves->GetWaveUpDownPage();
    ASSERT_TRUE(page->isVisible());
    ShowPilePage();
    // The green lines' columns, each line taken at its middle, in what the
    // window shows (its backing store), not in a fresh rendering of the
    // page: a page nobody repainted shows what it showed before.
    const auto markers = [&] {
        QCoreApplication::processEvents();
        const QPoint at = page->mapTo(&frame, QPoint(0, 0));
        const QImage shown =
            frame.screen()->grabWindow(frame.winId(), at.x(), at.y(), page->width(), page->height()).toImage();
        std::vector<double> lines;
        int runStart = -1;
        for (int x = 0; x <= shown.width(); ++x) {
            int green = 0;
            for (int y = 0; x < shown.width() && y < shown.height(); ++y)
                green += shown.pixelColor(x, y) == QColor(0, 150, 0) ? 1 : 0;
            const bool line = green >= shown.height() / 4;
            if (line && runStart < 0)
                runStart = x;
            if (!line && runStart >= 0) {
                lines.push_back((runStart + x - 1) / 2.0);
                runStart = -1;
            }
        }
        return lines;
    };
    const std::vector<double> before = markers();
    ASSERT_EQ(before.size(), 2u);
    RecordingMessageSink sink;
    Enter("PileLength", "12");
    ASSERT_EQ(sink.count(), 0u);
    ASSERT_FLOAT_EQ(frame.frameState().GetTestParams().testLength, 12.0f);
    const std::vector<double> after = markers();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(after[0], before[0], 1.0);
    const double gap = before[1] - before[0];
    EXPECT_NEAR(after[1] - after[0], gap * 12.0 / 19.0, 2.0) << "the gap was " << gap << " columns for 19 m";
}

namespace {

// P12.VMD's bytes with channels (0 A1 … 3 A4, 4 e1 … 7 e4) of its one blow
// set to 0, and sensitivities (header offset 120 + 4k for A, 168 + 4k for
// e) set to 0, the way a record marks a channel without a sensor.
QByteArray P12With(std::initializer_list<int> zeroChannels, std::initializer_list<int> noSensorAt)
{
    QFile sample(QString::fromStdString(Sample("P12.VMD")));
    if (!sample.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = sample.readAll();
    for (const int ch : zeroChannels)
        std::memset(bytes.data() + 166 + 284 + ch * 4 * 1024, 0, 4 * 1024);
    const float none = 0.0f;
    for (const int at : noSensorAt)
        std::memcpy(bytes.data() + 166 + at, &none, sizeof none);
    return bytes;
}

// The largest of the sample-by-sample mean of e1 and e2 (given weights 1 or
// 0) of P12, as a force: the stored strain / 1000 times 1000 through
// EA = c²ρA = 16 · 2450 · 0.16 kN, "%.2f".
std::string P12Fmx(float w1, float w2)
{
    const QByteArray bytes = P12With({}, {});
    float largest = 0.0f;
    for (int i = 0; i < 1024; ++i) {
        float e1 = 0.0f;
        float e2 = 0.0f;
        std::memcpy(&e1, bytes.constData() + 166 + 284 + (4 * 1024 + i) * 4, sizeof e1);
        std::memcpy(&e2, bytes.constData() + 166 + 284 + (5 * 1024 + i) * 4, sizeof e2);
        largest = std::max(largest, (w1 * e1 + w2 * e2) / (w1 + w2));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 1000.0 * static_cast<double>(largest) * 16.0 * 2450.0 * 0.16);
    return text;
}

} // namespace

// A gauge that recorded nothing (every sample 0: a broken cable) kept its
// sensitivity and was averaged in: P12 with e2 all 0 showed FMX 1,740.38,
// half of its e1's 3,480.77; with e1 and e2 all 0, RSP 1,188 and RMX 1,698
// beside FMX 0. The blow of a dead gauge is worked from the live one, as when
// the dead one is marked absent, and Result Info names it; a blow with no
// live gauge (or accelerometer) has no value, says which recorded nothing,
// and CASE Analysis refuses it.
TEST_P(ToeReflectionInRecordTest, AChannelThatRecordedNothingIsNoMeasurementInTheWindow)
{
    const bool english = GetParam() == kEnglish;
    const std::string nothing = english ? " recorded nothing (from the impact on, the samples stay within the noise shown at "
                                          "rest before the impact or at the record's quiet end, or hold one level), so "
                                          "the blow has no CASE value"
                                        : " 未记录到数据（自冲击起各采样值都在其冲击前或记录末尾静止时的噪声之内，或保持同一数值），因此该锤击没有 CASE 值";
    const std::string eNote = english ? "Channel e2 recorded nothing and is left out of the force"
                                      : "通道 e2 未记录到数据，未计入力";
    const std::string aNote = english ? "Channel A2 recorded nothing and is left out of the velocity"
                                      : "通道 A2 未记录到数据，未计入速度";
    const struct {
        const char* name;
        QByteArray bytes;
        std::string fault; // the blow has no value: why
        std::string fmx;   // else: FMX shown
        std::string note;  // else: the channel named, or nothing
    } cases[] = {
        {"e1 and e2 recorded nothing", P12With({4, 5}, {}), (english ? "the force channels e1 and e2" : "力通道 e1、e2") + nothing, "", ""},
        {"A1 and A2 recorded nothing", P12With({0, 1}, {}), (english ? "the velocity channels A1 and A2" : "加速度通道 A1、A2") + nothing, "", ""},
        {"e2 recorded nothing", P12With({5}, {}), "", P12Fmx(1.0f, 0.0f), eNote},
        {"e2 marked absent", P12With({}, {168 + 4}), "", P12Fmx(1.0f, 0.0f), ""},
        {"A2 recorded nothing", P12With({1}, {}), "", P12Fmx(1.0f, 1.0f), aNote},
        {"A2 marked absent", P12With({}, {120 + 4}), "", P12Fmx(1.0f, 1.0f), ""},
        {"every channel recorded", P12With({}, {}), "", P12Fmx(1.0f, 1.0f), ""},
    };
    QTemporaryDir dir;
    std::string emxDeadA2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".VMD"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        file.close();
        {
            RecordingMessageSink opened;
            ASSERT_TRUE(frame.OpenDataFile(path));
            ASSERT_EQ(opened.count(), c.fault.empty() ? 0u : 1u);
            if (!c.fault.empty()) {
                EXPECT_NE(opened.messages()[0].text.find(c.fault.substr(english ? 1 : 0)), std::string::npos)
                    << opened.messages()[0].text;
            }
        }
        ShowPilePage();
        EXPECT_EQ(Shown(CSideInfoResGroup::Blow), "1");
        EXPECT_EQ(Shown(CSideInfoResGroup::Fmx), c.fmx);
        if (!c.fault.empty()) {
            for (const auto f : {CSideInfoResGroup::Rsp, CSideInfoResGroup::Rmx, CSideInfoResGroup::Rsu,
                                 CSideInfoResGroup::Emx, CSideInfoResGroup::Dfn})
                EXPECT_EQ(Shown(f), "");
            EXPECT_NE(Description().find(c.fault), std::string::npos) << Description();
        } else {
            EXPECT_FALSE(Shown(CSideInfoResGroup::Rmx).empty());
            const bool named = Description().find(english ? "recorded nothing" : "未记录到数据") != std::string::npos;
            EXPECT_EQ(named, !c.note.empty()) << Description();
            if (!c.note.empty()) {
                EXPECT_NE(Description().find(c.note), std::string::npos) << Description();
            }
        }
        // A dead A2 is the blow of A1 alone, as when A2 is marked absent.
        if (std::string(c.name) == "A2 recorded nothing")
            emxDeadA2 = Shown(CSideInfoResGroup::Emx) + " " + Shown(CSideInfoResGroup::Dfn);
        if (std::string(c.name) == "A2 marked absent") {
            EXPECT_EQ(Shown(CSideInfoResGroup::Emx) + " " + Shown(CSideInfoResGroup::Dfn), emxDeadA2);
        }

        RecordingMessageSink analysed;
        RunCaseAnalysisWithWaveSelectOk();
        if (!c.fault.empty()) {
            ASSERT_EQ(analysed.count(), 1u);
            EXPECT_NE(analysed.messages()[0].text.find(c.fault), std::string::npos) << analysed.messages()[0].text;
            EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeOriginalWaves);
        } else {
            EXPECT_EQ(analysed.count(), 0u);
            EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeCaseAnalysis);
            EXPECT_EQ(Shown(CSideInfoResGroup::Fmx), c.fmx);
            frame.SetFunctionMode(FrameState::ModeOriginalWaves);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ToeReflectionInRecordTest, ::testing::Values(kEnglish, kChinese));
