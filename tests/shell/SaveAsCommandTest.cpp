// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CPRJINFODlg.h"
#include "ClockFunctionScope.h"
#include "DateText.h"
#include "FileDialogAnswer.h"
#include "FileTimes.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "LocalTime.h"
#include "MathOperation.h"
#include "MessageSink.h"
#include "QTVSaveDlg.h"
#include "ResultSummary.h"
#include "SideInfoView.h"
#include "TestPaths.h"
#include "TimeZoneScope.h"
#include "Unprivileged.h"
#include "WhenDialogOpens.h"

#include "SampleBlow.h"
#include "ScratchFolder.h"
#include "WriterFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

// Save As as the engineer runs it: the frame's command, the channels picked
// in its dialog, the name typed into the file dialog; what was written read
// back through the open routine.

using scratch::ScratchFolder;

namespace {

const CWaveSeries* AccelCurve(const CBlowRecord& rec, int k)
{
    const CAccelChannel* ch = rec.GetAccelChannel(k);
    return ch != nullptr && ch->HasCurveToShow() ? ch->GetAccelCurve()->GetSeries() : nullptr;
}

const CWaveSeries* StrainCurve(const CBlowRecord& rec, int k)
{
    const CStrainChannel* ch = rec.GetStrainChannel(k);
    return ch != nullptr && ch->HasCurveToShow() && ch->GetStrainCurve() != nullptr ? ch->GetStrainCurve()->GetSeries()
                                                                             : nullptr;
}

// Every sample of got within tolerance of expected(i).
void ExpectCurve(const CWaveSeries* got, const std::function<float(int)>& expected, float tolerance,
                 const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(got->GetCount(), 1024);
    int bad = 0;
    for (int i = 0; i < 1024 && bad < 3; ++i) {
        if (!(std::fabs(got->ValueAt(i) - expected(i)) <= tolerance)) {
            ADD_FAILURE() << "sample " << i << ": " << got->ValueAt(i) << " instead of " << expected(i);
            ++bad;
        }
    }
}

// The channels picked in the Save As dialog: strain channels for F1 and F2,
// accelerometers for ZV1 and ZV2 (0-3); -1 keeps the dialog's own choice.
using PickedChannels = std::array<int, QTVSaveDlg::BoxCount>;
constexpr PickedChannels kDialogsChoice = {-1, -1, -1, -1};

// The program's window with the simulated blow open, its side panel showing
// the blow's texts as after an open.
struct FrameWithBlow {
    FrameWithBlow()
    {
        sampleblow::LoadSampleBlow(frame.frameState());
        frame.frameState().SetFileLoaded(true);
        frame.frameState().RefreshSideInfo();
    }
    FrameState& State() { return frame.frameState(); }

    void SaveAs(const std::string& typed, const PickedChannels& channels = kDialogsChoice);

    CMainFrame frame;
};

// Save As as the engineer runs it: the frame's command, the channels picked
// in its dialog and Save, the name typed into the file dialog.
void SaveAsFrom(CMainFrame& frame, const std::string& typed, const PickedChannels& channels = kDialogsChoice)
{
    const FileDialogAnswer answer(QString::fromStdString(typed));
    WhenDialogOpens<QTVSaveDlg>([channels](QTVSaveDlg& dialog) {
        for (int box = 0; box < QTVSaveDlg::BoxCount; ++box) {
            const int channel = channels[static_cast<std::size_t>(box)];
            if (channel < 0)
                continue;
            const auto b = static_cast<QTVSaveDlg::Box>(box);
            const std::array<int, 4>& offered = b <= QTVSaveDlg::F2 ? dialog.GetStrainList() : dialog.GetAccelList();
            const auto at = std::find(offered.begin(), offered.end(), channel);
            ASSERT_NE(at, offered.end()) << "channel " << channel << " not offered";
            dialog.GetComboBox(b)->setCurrentIndex(static_cast<int>(at - offered.begin()));
        }
        QTest::mouseClick(dialog.GetSaveButton(), Qt::LeftButton);
    });
    RunFrameCommand(frame, CommandIds::kSaveAs);
}

void FrameWithBlow::SaveAs(const std::string& typed, const PickedChannels& channels)
{
    SaveAsFrom(frame, typed, channels);
}

// Puts ACCEL and STRAIN into the record's first two channels of each kind
// at unit factors, as a pile with one pair of gauges on each side.
void SetTwoGaugePairs(CBlowRecord& rec, const std::vector<float>& accel, const std::vector<float>& strain)
{
    const CBlowRecord::ChannelFactors one{1.0f, 1.0f, 1.0f, 1.0f};
    const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
    rec.SetAccelData({accel.data(), accel.data(), nullptr, nullptr}, one, one, none, none);
    rec.SetStrainData({strain.data(), strain.data(), nullptr, nullptr}, one, one, none, none);
}

// Writes a blow of count samples dtMs apart as a .VMD3 record at path,
// which keeps it whole: one 4 ms pulse from onsetMs, of 0.25 strain and an
// acceleration of accelScale times its slope, on both gauge pairs.
void RecordPulse(const std::string& path, int count, float dtMs, float onsetMs, float accelScale)
{
    FrameState maker;
    sampleblow::LoadSampleBlow(maker);
    CBlowRecord& rec = maker.GetBlowRecord();
    ASSERT_TRUE(rec.Init(2400.0f, 4.0f, 3.8f, 0.2f, 19.0f, count, dtMs, 60.0f));
    std::vector<float> accel(static_cast<std::size_t>(count));
    std::vector<float> strain(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dtMs;
        accel[static_cast<std::size_t>(i)] = accelScale * sampleblow::PulseSlope(t, onsetMs, 4.0f);
        strain[static_cast<std::size_t>(i)] = 0.25f * sampleblow::Pulse(t, onsetMs, 4.0f);
    }
    SetTwoGaugePairs(rec, accel, strain);
    ASSERT_TRUE(maker.SaveVmd3File(path, 0, 1, 0, 1, 3));
}

class SaveAsCommandTest : public writerfix::SaveAsGround {};

} // namespace

// The test date the engineer set in the side panel is committed before the
// file is written: the file carries it, at the record's test time, and the
// notice says that a QTV file keeps it only so.
TEST_F(SaveAsCommandTest, SaveCommitsEditsThenWritesAndStamps)
{
    FrameWithBlow window;
    auto& panel = static_cast<SideInfoView&>(*window.frame.GetSidePanel());
    panel.GetProjectPage()->GetTestDateEdit()->setDate(QDate(2022, 1, 2));

    window.SaveAs(m_folder / "pile.qtv", {0, 1, 0, 1});

    EXPECT_FALSE(window.State().IsSaving());
    // The QTV file keeps neither the company nor the pile ID, and its test
    // date only as the file's time, which a copy changes: said first.
    ASSERT_EQ(m_sink.count(), 1u);
    EXPECT_EQ(m_sink.messages()[0].caption, "Save As");
    const std::string& notice = m_sink.messages()[0].text;
    EXPECT_NE(notice.find("  Test Date (\""), std::string::npos) << notice;
    EXPECT_NE(notice.find("only as the file's modification time, which a copy of the file changes)\n"),
              std::string::npos)
        << notice;
    // 2022-01-02 at the record's test time, 9:15:03.
    EXPECT_EQ(TimesOf(m_folder / "pile.QTV").mtime, 1641114903);
}

// The notice of what the format cannot keep comes before anything is
// written: Cancel leaves the disk as it was.
TEST_F(SaveAsCommandTest, CancellingTheNoticeWritesNothing)
{
    FrameWithBlow window;
    FrameState& frame = window.State();
    m_sink.pushAnswer(MsgBox::IDCANCEL);
    window.SaveAs(m_folder / "pile.000", {0, -1, 0, -1});
    ASSERT_EQ(m_sink.count(), 1u);
    const std::string& notice = m_sink.messages()[0].text;
    // c is 4000 m/s and c_L 3800: the layout has one wave speed.
    EXPECT_NE(notice.find("Wave Speed(m/s) (4000.00)"), std::string::npos) << notice;
    EXPECT_NE(notice.find("Test Company (\"Velmaris Lab\")"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("Project Name"), std::string::npos) << notice;
    EXPECT_FALSE(std::filesystem::exists(m_folder / "pile.000"));
    EXPECT_FALSE(frame.IsSaving());
}

// A QTV file last written in 1979 holds no date a test has: it opens
// undated. Saved from the window as .VMD over a file of that name, after
// the file dialog's "replace?", it wrote 1979 into a file its own reader
// refuses, and the older file was gone. The VMD family keeps a date as
// seconds, with no "none": the save is refused, naming it, and the older
// file stays; a W01 copy keeps the record undated.
TEST_F(SaveAsCommandTest, TheWindowsSaveAsRefusesADateItWouldMakeUpAndKeepsTheOlderFile)
{
    const std::string recorded = m_folder / "old.QTV";
    std::filesystem::copy_file(Sample("P07-20.QTV"), recorded);
    struct timespec times[2] = {};
    times[0].tv_sec = LocalTime(1979, 6, 15, 12, 0, 0);
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, recorded.c_str(), times, 0), 0);
    CMainFrame window;
    ASSERT_TRUE(window.OpenDataFile(QString::fromStdString(recorded)));
    ASSERT_EQ(window.frameState().GetTestInfo().m_strTestTime, "/");

    const std::string older = m_folder / "pile.VMD";
    std::ofstream(older, std::ios::binary) << "the older file";
    m_sink.clear();
    SaveAsFrom(window, older);
    ASSERT_EQ(m_sink.count(), 1u);
    EXPECT_EQ(m_sink.messages()[0].text, "The VMD file " + older
                                             + " cannot keep this blow: it would hold no test date (type the test date "
                                               "first), which its reader refuses. Nothing was written.");
    std::ifstream kept(older, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the older file");

    m_sink.clear();
    SaveAsFrom(window, m_folder / "pile.W01");
    FrameState reopened;
    ASSERT_TRUE(reopened.OpenDataFile(m_folder / "pile.W01"));
    CalendarDate date;
    EXPECT_FALSE(ParseDateText(reopened.GetTestInfo().m_strTestDate, date)) << reopened.GetTestInfo().m_strTestDate;
    EXPECT_EQ(reopened.GetTestInfo().m_strTestTime, "/");
}

// What a format cannot hold of the blow's data is said before anything is
// written: a blow of 2048 samples keeps 1024 in every format but .VMD3, and
// accelerations beyond the 16-bit counts of a W01 file (one a m/s2) are
// named with their channel.
TEST_F(SaveAsCommandTest, DataAFormatCannotHoldIsNamedBeforehand)
{
    // The blow recorded: written as a .VMD3 record, which keeps it whole,
    // and opened in the window.
    const std::string recorded = m_folder / "hard-blow.VMD3";
    // Peak 50000 x pi / 4, about 39,000 m/s2: a hard blow on a steel pile.
    RecordPulse(recorded, 2048, 0.025f, 6.0f, 50000.0f);
    if (HasFatalFailure())
        return;
    CMainFrame window;
    ASSERT_TRUE(window.OpenDataFile(QString::fromStdString(recorded)));
    ASSERT_EQ(window.frameState().GetBlowRecord().GetCount(), 2048);
    m_sink.clear();
    struct Case {
        const char* name;
        bool samples;
        bool counts;
    };
    const Case cases[] = {
        {"pile.QTV", true, false},
        {"pile.VMD3", false, false},
        {"pile.W01", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sink.clear();
        m_sink.pushAnswer(MsgBox::IDCANCEL);
        SaveAsFrom(window, m_folder / c.name);
        const std::string notice = m_sink.count() > 0 ? m_sink.messages()[0].text : std::string();
        // Cancel writes nothing; with nothing to say there is nothing to cancel.
        EXPECT_EQ(std::filesystem::exists(m_folder / c.name), notice.empty());
        EXPECT_EQ(notice.find("Samples (1024 of the 2048 samples, evenly over the blow)") != std::string::npos,
                  c.samples)
            << notice;
        EXPECT_EQ(notice.find("Channel A1 (values beyond the counts the format stores, held at its limit)")
                      != std::string::npos,
                  c.counts)
            << notice;
        EXPECT_EQ(notice.find("Channel A2 (values beyond") != std::string::npos, c.counts) << notice;
        EXPECT_EQ(notice.find("Channel E1"), std::string::npos) << notice;
    }
}

// A format that keeps 1,024 samples of a longer blow stores them further
// apart: 2,048 samples at 200 µs, the slowest sampling an instrument
// records, become 1,024 at 400 µs, which the format's own reader refuses
// as no measured blow. Save As says so and writes nothing; a .VMD3 file,
// which keeps the blow's own samples, is written.
TEST_F(SaveAsCommandTest, AnIntervalItsReaderRefusesIsNotWritten)
{
    const std::string recorded = m_folder / "slow.VMD3";
    RecordPulse(recorded, 2048, 0.2f, 20.0f, 2000.0f);
    if (HasFatalFailure())
        return;
    CMainFrame window;
    ASSERT_TRUE(window.OpenDataFile(QString::fromStdString(recorded)));
    for (const char* name : {"slow.QTV", "slow.VMD", "slow.000", "slow.W01", "slow.VMD3"}) {
        SCOPED_TRACE(name);
        m_sink.clear();
        const std::string target = m_folder / name;
        SaveAsFrom(window, target);
        if (std::string(name) == "slow.VMD3") {
            EXPECT_TRUE(std::filesystem::exists(target));
            continue;
        }
        ASSERT_EQ(m_sink.count(), 1u);
        const std::string format = std::string(name).substr(5);
        EXPECT_EQ(m_sink.messages()[0].text,
                  "The " + format + " file " + target
                      + " cannot keep this blow: it would hold sample interval 400 µs (a measured blow has 1 to 200 "
                        "µs) for the 2048 samples kept as 1024, which its reader refuses. Nothing was written.");
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

// Blows unlike the samples, through the window's Save As. A W01 reader
// takes the mean of a strain channel's first 80 samples as its zero: an
// impact among them came back with its force lowered and nothing said. A
// short blow was spread over 1024 samples unsaid. Now the W01 file moves an
// impact later where the record has room (the force reopens as recorded)
// and names the force where it has neither room nor a quiet end; W01,
// .VMD and QTV keep a short blow's own samples.
TEST_F(SaveAsCommandTest, EarlyImpactsAndShortBlowsAreKeptOrNamedFirst)
{
    struct Case {
        const char* name;
        int count;
        float dt;
        bool ringsToTheEnd; // a second pulse over the record's last samples
        const char* typed;
        const char* named; // in the list, or nullptr: the samples kept
    };
    const Case cases[] = {
        // 1 ms into a record at 200 us: sample 5.
        {"short", 512, 0.2f, false, "short.W01", nullptr},
        {"short", 512, 0.2f, false, "short.VMD", nullptr},
        {"short", 512, 0.2f, false, "short.QTV", nullptr},
        {"ringing", 1024, 0.1f, true, "ringing.W01", "Force (the impact lies within the first 80 samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string recorded = m_folder / (std::string(c.name) + ".VMD3");
        std::vector<float> strain(static_cast<std::size_t>(c.count));
        {
            FrameState maker;
            sampleblow::LoadSampleBlow(maker);
            CBlowRecord& rec = maker.GetBlowRecord();
            ASSERT_TRUE(rec.Init(2400.0f, 4.0f, 4.0f, 0.2f, 19.0f, c.count, c.dt, 60.0f));
            std::vector<float> accel(static_cast<std::size_t>(c.count));
            const float end = static_cast<float>(c.count - 10) * c.dt;
            for (int i = 0; i < c.count; ++i) {
                const float t = static_cast<float>(i) * c.dt;
                const auto k = static_cast<std::size_t>(i);
                accel[k] = 2000.0f * (sampleblow::PulseSlope(t, 1.0f, 4.0f)
                                      + (c.ringsToTheEnd ? sampleblow::PulseSlope(t, end, 4.0f) : 0.0f));
                strain[k] = 0.25f * (sampleblow::Pulse(t, 1.0f, 4.0f)
                                     + (c.ringsToTheEnd ? sampleblow::Pulse(t, end, 4.0f) : 0.0f));
            }
            SetTwoGaugePairs(rec, accel, strain);
            ASSERT_TRUE(maker.SaveVmd3File(recorded, 0, 1, 0, 1, 3));
        }
        CMainFrame window;
        ASSERT_TRUE(window.OpenDataFile(QString::fromStdString(recorded)));
        const float peak = StrainCurve(window.frameState().GetBlowRecord(), 0)->AbsPeak();
        m_sink.clear();
        // Saved all the same where there is a list.
        m_sink.pushAnswer(MsgBox::IDOK);
        const std::string target = m_folder / c.typed;
        SaveAsFrom(window, target);
        std::string notice;
        for (const auto& m : m_sink.messages())
            notice += m.text;
        const bool w01 = std::string(c.typed).ends_with(".W01");
        if (c.named == nullptr) {
            // The record's texts the format has no field for may be listed;
            // its samples and force are not.
            for (const char* kept : {"Samples", "Sample Interval", "Force"})
                EXPECT_EQ(notice.find(kept), std::string::npos) << notice;
            // Only a W01 file moves the impact, and says so.
            EXPECT_EQ(notice.find("Impact (moved ") != std::string::npos, w01) << notice;
        } else {
            EXPECT_NE(notice.find(c.named), std::string::npos) << notice;
        }
        ASSERT_TRUE(std::filesystem::exists(target));
        if (c.named != nullptr)
            continue;
        // Reopened: the blow's own samples, the force as it was (within a
        // count of the 200 a unit of strain takes at 4 km/s).
        CMainFrame reopened;
        ASSERT_TRUE(reopened.OpenDataFile(QString::fromStdString(target)));
        const CBlowRecord& back = reopened.frameState().GetBlowRecord();
        EXPECT_NEAR(back.GetDt(), c.dt, 1e-6f);
        // W01 moves the impact later, by rest samples put before it: the
        // force's peak comes as much later as the list said, and the
        // record is as much longer (it had room).
        const auto peakAt = [](const CWaveSeries* curve) {
            int at = 0;
            for (int i = 0; i < curve->GetCount(); ++i) {
                if (std::fabs(curve->ValueAt(i)) > std::fabs(curve->ValueAt(at)))
                    at = i;
            }
            return at;
        };
        const CWaveSeries* before = StrainCurve(window.frameState().GetBlowRecord(), 0);
        const float later = static_cast<float>(peakAt(StrainCurve(back, 0)) - peakAt(before)) * c.dt;
        if (w01) {
            const std::size_t at = notice.find("Impact (moved ");
            ASSERT_NE(at, std::string::npos) << notice;
            const float said = std::strtof(notice.c_str() + at + std::strlen("Impact (moved "), nullptr);
            EXPECT_GT(said, 0.0f);
            EXPECT_NEAR(later, said, 1e-3f);
            EXPECT_NEAR(static_cast<float>(back.GetCount() - c.count) * c.dt, said, 1e-3f);
        } else {
            EXPECT_EQ(back.GetCount(), c.count);
            EXPECT_EQ(later, 0.0f);
        }
        EXPECT_NEAR(StrainCurve(back, 0)->AbsPeak(), peak, 0.002f);
    }
}

// What a format rounds or has no field for was written unsaid: a .000
// file keeps the area in whole cm2 (0.1234567 reopened as 0.1234 m2) and
// the density in hundredths of a t/m3 (2333 as 2330), and no section (a
// 1.414 m square reopened as the 1 m default); an X01 file spreads 925
// samples 50 us apart over 1024 at a whole 45 us where they are 45.17.
// Each is listed before the file is written, and Cancel writes nothing.
TEST_F(SaveAsCommandTest, ValuesAFormatRoundsAreNamedFirst)
{
    const std::string recorded = m_folder / "square.VMD3";
    {
        FrameState maker;
        sampleblow::LoadSampleBlow(maker);
        constexpr int n = 925;
        CBlowRecord& rec = maker.GetBlowRecord();
        ASSERT_TRUE(rec.Init(2333.0f, 4.0f, 4.0f, 0.1234567f, 19.0f, n, 0.05f, 60.0f));
        std::vector<float> accel(n);
        std::vector<float> strain(n);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) * 0.05f;
            accel[static_cast<std::size_t>(i)] = 2000.0f * sampleblow::PulseSlope(t, 6.0f, 4.0f);
            strain[static_cast<std::size_t>(i)] = 0.25f * sampleblow::Pulse(t, 6.0f, 4.0f);
        }
        SetTwoGaugePairs(rec, accel, strain);
        TestParamBlock p = maker.GetTestParams();
        p.area = 0.1234567f;
        p.density = 2333.0f;
        p.sectionShape = 2;
        p.sectionDims = {1.414f, 1.414f, 0.0f, 0.0f};
        p.perimeter = 5.656f;
        maker.ApplyTestParams(p);
        ASSERT_TRUE(maker.SaveVmd3File(recorded, 0, 1, 0, 1, 3));
    }
    CMainFrame window;
    ASSERT_TRUE(window.OpenDataFile(QString::fromStdString(recorded)));
    struct Case {
        const char* typed;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"square.000",
         {"CSA(m²) (0.1234567 kept as 0.1234)", "Density(kg/m³) (2333 kept as 2330)",
          "Pile Section (circumference 5.66 m)", "Samples (the 925 samples spread over 1024)",
          "Sample Interval (45.17 µs stored as 45 µs)"}},
        {"square.X01", {"Pile Section (circumference 5.66 m)", "Samples (the 925 samples spread over 1024)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_sink.clear();
        m_sink.pushAnswer(MsgBox::IDCANCEL);
        SaveAsFrom(window, m_folder / c.typed);
        ASSERT_GE(m_sink.count(), 1u);
        const std::string notice = m_sink.messages()[0].text;
        for (const std::string& line : c.named)
            EXPECT_NE(notice.find(line), std::string::npos) << line << " in " << notice;
        EXPECT_FALSE(std::filesystem::exists(m_folder / c.typed));
    }
}

// A writer that cannot write says so; nothing is left claiming success.
TEST_F(SaveAsCommandTest, WriterFailureIsReported)
{
    FrameWithBlow window;
    window.SaveAs(m_folder / "no-such-folder/pile.QTV", {0, -1, 0, -1});
    // What the QTV file cannot keep, then the failure.
    EXPECT_EQ(m_sink.count(), 2u);
    EXPECT_FALSE(window.State().IsSaving());
    EXPECT_FALSE(std::filesystem::exists(m_folder / "no-such-folder"));
}

// A save that fails leaves the times of what stood at the path as they
// were: only a file the writer wrote takes the test date. The target is a
// folder of the file's name, which every writer fails on, also as root; as
// another user a read-only file in a read-only folder fails too.
TEST_F(SaveAsCommandTest, AFailedSaveLeavesTheFileTimesAlone)
{
    FrameWithBlow window;
    constexpr std::time_t kBefore = 1500000000;
    std::vector<std::string> names = {"pile.QTV", "pile.000", "pile.X01", "pile.VMD", "pile.W01"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = m_folder / name;
        ASSERT_TRUE(std::filesystem::create_directory(path));
        SetTimes(path, kBefore);
        const std::size_t before = m_sink.count();
        window.SaveAs(path);
        EXPECT_GT(m_sink.count(), before) << "the failure is told";
        EXPECT_TRUE(std::filesystem::is_directory(path));
        EXPECT_EQ(TimesOf(path).mtime, kBefore);
        EXPECT_EQ(TimesOf(path).atime, kBefore);
    }
    // A read-only file in a read-only folder stops only a user who is not
    // root: that case runs as one.
    const std::string locked = m_folder / "locked";
    ASSERT_TRUE(std::filesystem::create_directory(locked));
    const std::string path = locked + "/pile.QTV";
    { std::ofstream(path) << "before"; }
    SetTimes(path, kBefore);
    unprivileged::Hand(m_folder.path());
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_TRUE(unprivileged::Run([&] {
        RecordingMessageSink sink;
        window.SaveAs(path);
        return sink.count() >= 1u;
    })) << "the refusal is told";
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(TimesOf(path).mtime, kBefore);
}

// Every format the command writes opens again through the open routine
// with what the format keeps of the written blow. F1 takes strain channel
// 3, F2 channel 1, ZV1 accelerometer 2 and ZV2 accelerometer 4, so that a
// channel landing in the wrong place shows. A .VMD2 name is written as
// itself, never over the .VMD of the same name, and in the arrangement of
// the record, so that the force comes back.
TEST_F(SaveAsCommandTest, EachWrittenFormatReopens)
{
    enum Check {
        Exact,          // the four chosen curves, as floats
        ZvOnly,         // the a-a arrangement: the velocity channels
        Means,          // the force block and the velocity block hold the means
        Counts,         // acceleration in whole counts, strain in counts of 1/(200 c_L)
        Refused,        // the open routine reads this format blow by blow only
    };
    struct Case {
        const char* typed;
        int sensorMode;
        const char* written;
        Check check;
        int kind;
        int sensorModeAfter;
        // The pile ID the format keeps; nullptr: not checked.
        const char* pileId;
    };
    const Case cases[] = {
        // A QTV file names its pile after the file.
        {"pile.QTV", 0, "pile.QTV", Exact, 0, 0, "pile"},
        {"pile.vmd", 0, "pile.VMD", Exact, 3, 0, "P-07"},
        {"pile.VMD3", 0, "pile.VMD3", Exact, 3, 0, "P-07"},
        {"pile.VMD", 1, "pile.VMD2", ZvOnly, 4, 1, "P-07"},
        {"pile.VMD2", 0, "pile.VMD2", Exact, 3, 0, "P-07"},
        {"pile.000", 0, "pile.000", Means, 1, 0, nullptr},
        {"pile.w01", 0, "pile.W01", Counts, 0, 0, "P-07"},
        {"pile.x01", 0, "pile.X01", Refused, 0, 0, nullptr},
    };
    constexpr int kF1 = 2;
    constexpr int kF2 = 0;
    constexpr int kZv1 = 1;
    constexpr int kZv2 = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_sink.clear();
        appSettings().m_nSensorMode = c.sensorMode;
        FrameWithBlow window;
        FrameState& source = window.State();
        window.SaveAs(m_folder / c.typed, {kF1, kF2, kZv1, kZv2});
        ASSERT_TRUE(std::filesystem::exists(m_folder / c.written));
        // At most the notice of what the format does not keep, answered OK.
        ASSERT_LE(m_sink.count(), 1u);
        if (m_sink.count() == 1u) {
            EXPECT_EQ(m_sink.messages()[0].caption, "Save As");
        }
        m_sink.clear();

        FrameState reopened;
        const CBlowRecord& written = source.GetBlowRecord();
        const CBlowRecord& read = reopened.GetBlowRecord();
        const bool opened = reopened.OpenDataFile(m_folder / c.written);
        if (c.check == Refused) {
            EXPECT_FALSE(opened);
            ASSERT_EQ(m_sink.count(), 1u);
            EXPECT_EQ(m_sink.messages()[0].text,
                      "Cannot open " + (m_folder / c.written)
                          + ":\nThe file's format is invalid: X01 records are written by Save As only; the program does not open them.");
            EXPECT_EQ(reopened.GetFilePath(), "");
            continue;
        }
        ASSERT_TRUE(opened);
        EXPECT_EQ(m_sink.count(), 0u);
        EXPECT_EQ(reopened.GetRecordKind(), c.kind);
        EXPECT_EQ(appSettings().m_nSensorMode, c.sensorModeAfter);
        EXPECT_EQ(read.GetCount(), 1024);
        EXPECT_FLOAT_EQ(read.GetDt(), 0.05f);

        const CWaveSeries* f1 = StrainCurve(written, kF1);
        const CWaveSeries* f2 = StrainCurve(written, kF2);
        const CWaveSeries* zv1 = AccelCurve(written, kZv1);
        const CWaveSeries* zv2 = AccelCurve(written, kZv2);
        auto of = [](const CWaveSeries* s) { return [s](int i) { return s->ValueAt(i); }; };
        switch (c.check) {
        case Exact:
            // Float storage: equal to a rounding of the largest values.
            ExpectCurve(StrainCurve(read, 0), of(f1), 1e-6f, "F1");
            ExpectCurve(StrainCurve(read, 1), of(f2), 1e-6f, "F2");
            ExpectCurve(AccelCurve(read, 0), of(zv1), 1e-3f, "ZV1");
            ExpectCurve(AccelCurve(read, 1), of(zv2), 1e-3f, "ZV2");
            break;
        case ZvOnly:
            ExpectCurve(AccelCurve(read, 0), of(zv1), 1e-3f, "ZV1");
            break;
        case Means: {
            // With both channels of a pair in use the file keeps their
            // mean; one count is 1/819.2 m/s and 1000 / (3800 x 819.2) of
            // strain.
            const auto strainMean = [&](int i) { return 0.5f * (f1->ValueAt(i) + f2->ValueAt(i)); };
            ExpectCurve(StrainCurve(read, 0), strainMean, 2.0f * 1000.0f / (3800.0f * 819.2f), "force block");
            ExpectCurve(StrainCurve(read, 1), strainMean, 2.0f * 1000.0f / (3800.0f * 819.2f), "force block");
            const auto vMean = [&](const CBlowRecord& r, int i) {
                return r.GetAccelChannel(0)->GetVelocityCurve()->GetSeries()->ValueAt(i);
            };
            const auto velocityMean = [&](int i) {
                return 0.5f * (written.GetAccelChannel(kZv1)->GetVelocityCurve()->GetSeries()->ValueAt(i)
                               + written.GetAccelChannel(kZv2)->GetVelocityCurve()->GetSeries()->ValueAt(i));
            };
            for (int i = 0; i < 1024; i += 8)
                EXPECT_NEAR(vMean(read, i), velocityMean(i), 2.0f / 819.2f) << "velocity block, sample " << i;
            break;
        }
        case Counts: {
            // Strain written and read at 200 counts a unit per km/s of c_L
            // (3.8 here), cut to whole counts and less the whole-count mean
            // of the quiet start; acceleration to its nearest whole count.
            const float count = 1000.0f / (3800.0f * 200.0f);
            ExpectCurve(StrainCurve(read, 0), of(f1), 2.0f * count, "F1");
            ExpectCurve(StrainCurve(read, 1), of(f2), 2.0f * count, "F2");
            ExpectCurve(AccelCurve(read, 0), of(zv1), 0.5f, "ZV1");
            ExpectCurve(AccelCurve(read, 1), of(zv2), 0.5f, "ZV2");
            break;
        }
        case Refused:
            break;
        }
        if (c.pileId != nullptr) {
            EXPECT_EQ(reopened.GetTestInfo().m_strPileId, c.pileId);
        }
    }
}

// Nothing the engineer typed is lost without a word: each format written
// in either interface language and reopened in the other gives back every
// text, date and value it has a field for, and Save As named beforehand
// each one it cannot keep. Chinese and Latin texts alike.
TEST_F(SaveAsCommandTest, EveryValueComesBackOrWasNamedBeforehand)
{
    struct Texts {
        const char* project;
        const char* company;
        const char* operatorName;
        const char* pile;
    };
    const Texts scripts[] = {
        {"码头工程 二期", "维岚检测", "陈工", "桩7-15东"},
        {"Harbour Road Bridge", "Velmaris Lab", "Chen", "P-07"},
    };
    struct Item {
        const char* english;
        const char* chinese;
        std::function<bool(const FrameState& a, const FrameState& b)> same;
    };
    const auto text = [](std::string CTestInfo::*field) {
        return [field](const FrameState& a, const FrameState& b) { return a.GetTestInfo().*field == b.GetTestInfo().*field; };
    };
    const auto value = [](float TestParamBlock::*field, float tolerance) {
        return [field, tolerance](const FrameState& a, const FrameState& b) {
            const float x = a.GetTestParams().*field;
            return std::fabs(x - b.GetTestParams().*field) <= tolerance * std::fabs(x);
        };
    };
    const auto date = [](std::string CTestInfo::*field) {
        return [field](const FrameState& a, const FrameState& b) {
            CalendarDate x;
            CalendarDate y;
            return ParseDateText(a.GetTestInfo().*field, x) && ParseDateText(b.GetTestInfo().*field, y) && x == y;
        };
    };
    const auto clock = [](const FrameState& a, const FrameState& b) {
        int h1 = -1, m1 = -1, s1 = -1, h2 = -2, m2 = -2, s2 = -2;
        MathOperation::ParseTime(a.GetTestInfo().m_strTestTime, h1, m1, s1);
        MathOperation::ParseTime(b.GetTestInfo().m_strTestTime, h2, m2, s2);
        return h1 == h2 && m1 == m2 && s1 == s2;
    };
    const Item items[] = {
        {"Project Name", "工程名称", text(&CTestInfo::m_strProjectName)},
        {"Test Company", "检测单位", text(&CTestInfo::m_strTestCompany)},
        {"Operator", "检测人员", text(&CTestInfo::m_strOperator)},
        {"Pile ID", "桩号", text(&CTestInfo::m_strPileId)},
        {"Test Date", "检测日期", date(&CTestInfo::m_strTestDate)},
        {"Test Time", "检测时间", clock},
        {"Date Const.", "灌注日期", date(&CTestInfo::m_strConstructionDate)},
        {"Pile Length(m)", "桩长(m)", value(&TestParamBlock::pileLength, 1e-4f)},
        {"Test Length(m)", "测点下桩长(m)", value(&TestParamBlock::testLength, 1e-4f)},
        {"Embedded Length(m)", "入土桩长(m)", value(&TestParamBlock::embeddedLength, 1e-4f)},
        {"Wave Speed(m/s)", "弹性波速(m/s)", value(&TestParamBlock::waveSpeed, 1e-4f)},
        {"Overall WS(m/s)", "平均波速(m/s)", value(&TestParamBlock::overallWaveSpeed, 1e-4f)},
        {"Jc", "Jc", value(&TestParamBlock::jc, 1e-4f)},
        // whole cm2 and 0.01 t/m3 in the numbered text file
        {"CSA(m²)", "截面积(m²)", value(&TestParamBlock::area, 1e-3f)},
        {"Density(kg/m³)", "密度(kg/m³)", value(&TestParamBlock::density, 1e-3f)},
        {"Hammer Weight(kN)", "锤重(kN)", value(&TestParamBlock::hammerWeight, 1e-4f)},
        {"Drop Height(m)", "落高(m)", value(&TestParamBlock::dropHeight, 1e-4f)},
    };
    // X01 files are read blow by blow only: the open routine refuses them.
    for (const char* name : {"pile.QTV", "pile.VMD", "pile.VMD3", "pile.000", "pile.W01"}) {
        for (const int language : {1, 0}) {
            for (const Texts& t : scripts) {
                SCOPED_TRACE(testing::Message() << name << " written in language " << language << ", " << t.project);
                m_sink.clear();
                appSettings().m_nSensorMode = 0;
                g_UiLanguage = language;
                FrameWithBlow window;
                FrameState& source = window.State();
                CTestInfo info = source.GetTestInfo();
                info.m_strProjectName = t.project;
                info.m_strTestCompany = t.company;
                info.m_strOperator = t.operatorName;
                info.m_strPileId = t.pile;
                info.m_strTestDate = language == 1 ? "2023Y5M6D" : "2023年5月6日";
                source.SetTestInfo(info);
                // The side panel shows what the record holds, as after an open.
                source.RefreshSideInfo();
                window.SaveAs(m_folder / name, {0, 1, 0, 1});
                const std::string notice = m_sink.count() > 0 ? m_sink.messages()[0].text : "";

                g_UiLanguage = 1 - language;
                m_sink.clear();
                FrameState reopened;
                ASSERT_TRUE(reopened.OpenDataFile(m_folder / name));
                for (const Item& item : items) {
                    if (item.same(source, reopened)) {
                        continue;
                    }
                    const std::string named = language == 1 ? item.english : item.chinese;
                    EXPECT_NE(notice.find(named), std::string::npos)
                        << named << " changed without a word; the notice was:\n" << notice;
                }
            }
        }
    }
}

// A late-evening test east of UTC: a .VMD3 file stored its dates 8 hours
// (the instruments' zone offset) late and the program read them back as
// they were stored, so P12.VMD saved as .VMD3 in China reopened with its
// test on 19 April and its pile cast on 21 March. Every date and time
// Save As writes reopens as written, east and west of UTC (the zones by
// their rules, so that no zone database is needed): the blow shown from
// its own record and one opened from a VMD-family file; a value a format
// cannot hold is named in the notice beforehand.
TEST_F(SaveAsCommandTest, DatesAndTimesReopenAsWrittenInEveryZone)
{
    const std::filesystem::path p12 = m_folder / "P12.VMD";
    std::filesystem::copy_file(Sample("P12.VMD"), p12);
    const auto sameDate = [](const std::string& a, const std::string& b) {
        CalendarDate x;
        CalendarDate y;
        return ParseDateText(a, x) && ParseDateText(b, y) && x == y;
    };
    const auto sameTime = [](const std::string& a, const std::string& b) {
        int h1 = -1, m1 = -1, s1 = -1, h2 = -2, m2 = -2, s2 = -2;
        MathOperation::ParseTime(a, h1, m1, s1);
        MathOperation::ParseTime(b, h2, m2, s2);
        return h1 == h2 && m1 == m2 && s1 == s2;
    };
    for (const char* zone : {"CST-8", "EST5EDT,M3.2.0,M11.1.0"}) {
        const TimeZoneScope inZone(zone);
        for (const bool fromVmd : {false, true}) {
            for (const char* name : {"pile.QTV", "pile.VMD", "pile.VMD3", "pile.000", "pile.W01"}) {
                SCOPED_TRACE(testing::Message() << zone << (fromVmd ? ", P12.VMD as " : ", a blow as ") << name);
                m_sink.clear();
                appSettings() = AppSettings();
                CMainFrame frame;
                FrameState& source = frame.frameState();
                if (fromVmd) {
                    // Struck at 14:10 UTC: 22:10 in China, 10:10 in New York.
                    ASSERT_TRUE(source.OpenDataFile(p12.string()));
                } else {
                    sampleblow::LoadSampleBlow(source);
                    source.SetFileLoaded(true);
                    CTestInfo info = source.GetTestInfo();
                    info.m_strTestDate = "2025Y4M18D";
                    info.m_strConstructionDate = "2025Y3M20D";
                    info.m_strTestTime = "22:10:5";
                    source.SetTestInfo(info);
                    TestParamBlock p = source.GetTestParams();
                    std::tm late{};
                    late.tm_year = 2025 - 1900;
                    late.tm_mon = 3;
                    late.tm_mday = 18;
                    late.tm_hour = 22;
                    late.tm_min = 10;
                    late.tm_sec = 5;
                    late.tm_isdst = -1;
                    p.testTime = static_cast<std::int32_t>(std::mktime(&late));
                    source.ApplyTestParams(p);
                }
                source.RefreshSideInfo();
                const CTestInfo written = source.GetTestInfo();
                SaveAsFrom(frame, m_folder / name, {0, 1, 0, 1});
                const std::string notice = m_sink.count() > 0 ? m_sink.messages()[0].text : "";

                m_sink.clear();
                FrameState reopened;
                ASSERT_TRUE(reopened.OpenDataFile(m_folder / name));
                const CTestInfo& read = reopened.GetTestInfo();
                const auto named = [&notice](const char* item) { return notice.find(item) != std::string::npos; };
                EXPECT_TRUE(sameDate(read.m_strTestDate, written.m_strTestDate) || named("Test Date"))
                    << read.m_strTestDate << " for " << written.m_strTestDate;
                EXPECT_TRUE(sameDate(read.m_strConstructionDate, written.m_strConstructionDate) || named("Date Const."))
                    << read.m_strConstructionDate << " for " << written.m_strConstructionDate;
                EXPECT_TRUE(sameTime(read.m_strTestTime, written.m_strTestTime) || named("Test Time"))
                    << read.m_strTestTime << " for " << written.m_strTestTime;
            }
        }
    }
}

// A value a format rounds could leave the range its own reader holds it
// to: a .000 file wrote the smallest section, 0.0001 m², as "AR 0", listed
// "0.0001 kept as 0.0000", saved all the same, and its reader refused the
// file. A record that states no section (the program's 1 m perimeter)
// reopened from a .VMD3 as the 1 m square, 4 m round, unsaid, and gave the
// fit a unit shaft resistance four times too small. Each value at an edge
// of its range, saved from the window in every format the program opens,
// reopened, saved again into that format and reopened, comes back as it
// was, or was named before a save, or that save was refused with its
// reason and wrote nothing.
TEST_F(SaveAsCommandTest, ValuesAtTheEdgesOfTheirRangesSurviveTwoSaves)
{
    constexpr float kPi = 3.14159265f;
    struct Edge {
        const char* name;
        std::function<void(TestParamBlock&)> set;
        // The one format whose reader takes no such value; it refuses it
        // with this text.
        const char* refusedBy = nullptr;
        const char* reason = nullptr;
    };
    const Edge edges[] = {
        // A 11.3 mm bar: pi / 4 x 11.3² mm² is 1.003 cm².
        {"the smallest section",
         [&](TestParamBlock& p) {
             p.area = 0.0001f;
             p.sectionShape = 1;
             p.sectionDims = {0.0113f, 0.0f, 0.0f, 0.0f};
             p.perimeter = kPi * 0.0113f;
         }},
        {"a 1 m² section",
         [](TestParamBlock& p) {
             p.area = 1.0f;
             p.sectionShape = 2;
             p.sectionDims = {1.0f, 1.0f, 0.0f, 0.0f};
             p.perimeter = 4.0f;
         }},
        // A 2 m x 10 m barrette.
        {"the largest section",
         [](TestParamBlock& p) {
             p.area = 20.0f;
             p.sectionShape = 2;
             p.sectionDims = {2.0f, 10.0f, 0.0f, 0.0f};
             p.perimeter = 24.0f;
         }},
        {"no section given",
         [](TestParamBlock& p) {
             p.sectionShape = 2;
             p.sectionDims = {1.0f, 1.0f, 0.1f, 0.0f};
             p.perimeter = 1.0f;
         }},
        {"the lightest, slowest pile",
         [](TestParamBlock& p) {
             p.density = 100.0f;
             p.waveSpeed = 1.5f;
             p.overallWaveSpeed = 1.5f;
             p.jc = 0.0f;
         }},
        // SP holds the density in t/m³ below 10 only; its reader takes 10
        // and more as kN/m³: 23 kN/m³ / 9.81 m/s² is 2345 kg/m³, a tenth of
        // the pile's mass.
        {"the heaviest, fastest pile",
         [](TestParamBlock& p) {
             p.density = 23000.0f;
             p.waveSpeed = 10.0f;
             p.overallWaveSpeed = 10.0f;
             p.jc = 1.0f;
         },
         "pile.000",
         "density 23000 kg/m³ (SP keeps a specific weight in t/m³ below 10 only: 23.00 reopens as 23.00 kN/m³, 2345 "
         "kg/m³)"},
        // 9.999 t/m³ is written to two decimals as 10.00: 1019 kg/m³.
        {"a pile of 9,999 kg/m³",
         [](TestParamBlock& p) { p.density = 9999.0f; },
         "pile.000",
         "density 9999 kg/m³ (SP keeps a specific weight in t/m³ below 10 only: 10.00 reopens as 10.00 kN/m³, 1019 "
         "kg/m³)"},
        // The shortest pile of the table of ranges, which every reader
        // takes, the numbered text file's LE too (it took LE above 4 m
        // only, and refused the copy).
        {"the shortest pile",
         [](TestParamBlock& p) {
             p.pileLength = 1.0f;
             p.embeddedLength = 1.0f;
             p.testLength = 1.0f;
         }},
    };
    struct Item {
        const char* named; // as the list names it
        std::function<float(const TestParamBlock&)> value;
    };
    const auto field = [](float TestParamBlock::*f) { return [f](const TestParamBlock& b) { return b.*f; }; };
    const Item items[] = {
        {"CSA(m²)", field(&TestParamBlock::area)},
        {"Pile Section", field(&TestParamBlock::perimeter)},
        {"Density(kg/m³)", field(&TestParamBlock::density)},
        {"Wave Speed(m/s)", field(&TestParamBlock::waveSpeed)},
        {"Overall WS(m/s)", field(&TestParamBlock::overallWaveSpeed)},
        {"Test Length(m)", field(&TestParamBlock::testLength)},
        {"Jc", field(&TestParamBlock::jc)},
    };
    // The formats' floats.
    constexpr float kTolerance = 1e-5f;
    for (const Edge& edge : edges) {
        for (const char* name : {"pile.QTV", "pile.VMD", "pile.VMD2", "pile.VMD3", "pile.000", "pile.W01"}) {
            SCOPED_TRACE(testing::Message() << edge.name << " as " << name);
            m_sink.clear();
            appSettings().m_nSensorMode = 0;
            FrameWithBlow window;
            TestParamBlock p = window.State().GetTestParams();
            // The sample's 0.8 m round pile, and its circumference.
            ASSERT_EQ(p.sectionShape, 0);
            p.perimeter = kPi * p.sectionDims[0];
            edge.set(p);
            window.State().ApplyTestParams(p);
            // The side panel shows them, as after an open.
            window.State().RefreshSideInfo();
            const TestParamBlock original = window.State().GetTestParams();
            std::string notices;
            const std::filesystem::path first = m_folder / name;
            std::filesystem::remove(first);
            window.SaveAs(first);
            for (const auto& m : m_sink.messages())
                notices += m.text;
            if (edge.refusedBy != nullptr && std::string(name) == edge.refusedBy) {
                ASSERT_EQ(m_sink.count(), 1u) << notices;
                EXPECT_EQ(notices, "The 000 file " + first.string() + " cannot keep this blow: it would hold "
                                       + edge.reason + ", which its reader refuses. Nothing was written.");
                EXPECT_FALSE(std::filesystem::exists(first));
                continue;
            }
            EXPECT_EQ(notices.find("cannot keep this blow"), std::string::npos) << notices;
            // Saved again from the file reopened, into its own format.
            CMainFrame again;
            m_sink.clear();
            ASSERT_TRUE(again.OpenDataFile(QString::fromStdString(first.string())))
                << (m_sink.messages().empty() ? std::string("no message") : m_sink.messages()[0].text);
            const std::filesystem::path second = m_folder / ("twice-" + std::string(name));
            std::filesystem::remove(second);
            SaveAsFrom(again, second);
            for (const auto& m : m_sink.messages())
                notices += m.text;
            FrameState reopened;
            m_sink.clear();
            ASSERT_TRUE(reopened.OpenDataFile(second))
                << (m_sink.messages().empty() ? std::string("no message") : m_sink.messages()[0].text);
            for (const Item& item : items) {
                const float was = item.value(original);
                const float is = item.value(reopened.GetTestParams());
                if (std::fabs(is - was) <= kTolerance * std::fabs(was))
                    continue;
                EXPECT_NE(notices.find(item.named), std::string::npos)
                    << item.named << " " << was << " reopened as " << is << " unsaid; the notices:\n" << notices;
            }
        }
    }
}

// Every shift a writer makes to a blow is said before it writes. A reading
// in the hour summer time repeats names two moments: the first 02:30 on
// 6 April 2025 in Sydney (15:30 UTC the day before, summer time) saved as
// .VMD3 showed 02:30 again, but its moment had moved an hour later, unsaid.
// South and north of the equator (the zones by their rules, so that no zone
// database is needed), each format keeps the moment through two saves, or
// says that it keeps only the clock reading; the reading shown stays.
TEST_F(SaveAsCommandTest, ARepeatedHourKeepsItsMomentOrIsNamed)
{
    struct Zone {
        const char* rules;
        const char* date;
        const char* time;
        std::int32_t firstMoment; // the reading's first moment, UTC
    };
    const Zone zones[] = {
        // Summer time (UTC+11) ends at 03:00 on the first Sunday of April.
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", "2025Y4M6D", "2:30:0", 1743867000}, // 2025-04-05 15:30:00 UTC
        // Summer time (UTC-4) ends at 02:00 on the first Sunday of November.
        {"EST5EDT,M3.2.0,M11.1.0", "2025Y11M2D", "1:30:0", 1762061400}, // 2025-11-02 05:30:00 UTC
    };
    for (const Zone& zone : zones) {
        const TimeZoneScope inZone(zone.rules);
        for (const char* name : {"pile.QTV", "pile.VMD", "pile.VMD2", "pile.VMD3", "pile.000", "pile.W01"}) {
            SCOPED_TRACE(testing::Message() << zone.rules << ", " << name);
            m_sink.clear();
            appSettings() = AppSettings();
            FrameWithBlow window;
            FrameState& source = window.State();
            CTestInfo info = source.GetTestInfo();
            info.m_strTestDate = zone.date;
            info.m_strTestTime = zone.time;
            source.SetTestInfo(info);
            TestParamBlock p = source.GetTestParams();
            p.testTime = zone.firstMoment;
            source.ApplyTestParams(p);
            source.RefreshSideInfo();
            std::string notices;
            window.SaveAs(m_folder / name, {0, 1, 0, 1});
            for (const auto& m : m_sink.messages())
                notices += m.text;
            CMainFrame again;
            m_sink.clear();
            ASSERT_TRUE(again.OpenDataFile(QString::fromStdString(m_folder / name)));
            const std::string twice = m_folder / ("twice-" + std::string(name));
            SaveAsFrom(again, twice, {0, 1, 0, 1});
            for (const auto& m : m_sink.messages())
                notices += m.text;
            FrameState reopened;
            ASSERT_TRUE(reopened.OpenDataFile(twice));
            int h = -1, m = -1, s = -1, wantH = -2, wantM = -2, wantS = -2;
            MathOperation::ParseTime(reopened.GetTestInfo().m_strTestTime, h, m, s);
            MathOperation::ParseTime(zone.time, wantH, wantM, wantS);
            EXPECT_EQ(std::vector<int>({h, m, s}), std::vector<int>({wantH, wantM, wantS}));
            const bool named = notices.find("Test Time (") != std::string::npos
                               && notices.find("is in the hour summer time repeats: the file keeps the clock "
                                               "reading, which reopens 60 min later)")
                                      != std::string::npos;
            if (reopened.GetTestParams().testTime == zone.firstMoment) {
                EXPECT_FALSE(named) << notices;
            } else {
                // The later of the two moments.
                EXPECT_EQ(reopened.GetTestParams().testTime, zone.firstMoment + 3600);
                EXPECT_TRUE(named) << notices;
            }
        }
    }
}

// A record begun inside its blow gives only what it holds; a copy keeps
// that. P07-20.000 begun at its force's peak has no CASE value, and its QTV
// copy, whose reader takes the velocity stored at the first sample for a
// rise from rest within it, reopened with BETA 0.66 and a defective class.
// The window's Save As to QTV says why and writes nothing, the file there
// kept; to .000, which stores the velocity, it writes the copy, which
// reopens with no CASE value either.
TEST_F(SaveAsCommandTest, TheWindowsSaveAsKeepsWhereTheRecordBegan)
{
    std::ifstream in(Sample("P07-20.000"), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const auto rowAfter = [&lines](const char* tag) {
        return static_cast<std::size_t>(std::find_if(lines.begin(), lines.end(),
                                                     [tag](const std::string& l) { return l.rfind(tag, 0) == 0; })
                                        - lines.begin())
               + 1;
    };
    const auto counts = [&lines](std::size_t row) {
        std::vector<int> x;
        for (std::size_t r = 0; r < 64; ++r)
            for (std::size_t k = 0; k < 16; ++k)
                x.push_back(std::stoi(lines[row + r].substr(5 * k, 5)));
        return x;
    };
    const std::size_t velocityRow = rowAfter("VEL:");
    const std::size_t forceRow = rowAfter("FOR:");
    const std::vector<int> force = counts(forceRow);
    const auto peak = static_cast<std::size_t>(std::max_element(force.begin(), force.end()) - force.begin());
    for (const std::size_t row : {velocityRow, forceRow}) {
        const std::vector<int> x = counts(row);
        for (std::size_t r = 0; r < 64; ++r) {
            std::string line;
            for (std::size_t k = 0; k < 16; ++k) {
                char column[8];
                std::snprintf(column, sizeof column, "%5d", x[std::min<std::size_t>(16 * r + k + peak, 1023)]);
                line += column;
            }
            lines[row + r] = line + (!lines[row + r].empty() && lines[row + r].back() == '\r' ? "\r" : "");
        }
    }
    const std::string record = m_folder / "peak.000";
    {
        std::ofstream out(record, std::ios::binary);
        for (const std::string& line : lines)
            out << line << '\n';
    }
    CMainFrame window;
    ASSERT_TRUE(window.OpenDataFile(QString::fromStdString(record)));

    const std::string older = m_folder / "peak.QTV";
    std::ofstream(older, std::ios::binary) << "the older file";
    m_sink.clear();
    SaveAsFrom(window, older);
    ASSERT_EQ(m_sink.count(), 1u);
    const std::string& said = m_sink.messages()[0].text;
    EXPECT_EQ(said.rfind("Cannot save " + older + ": the record begins inside its blow (its first sample's force is ", 0),
              0u)
        << said;
    EXPECT_NE(said.find("cannot give FMX, CSX, VMX"), std::string::npos) << said;
    EXPECT_NE(said.find("AMX and BTA, which its QTV copy would reopen with as measured"), std::string::npos) << said;
    EXPECT_NE(said.find("Nothing was written."), std::string::npos) << said;
    std::ifstream kept(older, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the older file");

    m_sink.clear();
    SaveAsFrom(window, m_folder / "copy.000");
    FrameState reopened;
    ASSERT_TRUE(reopened.OpenDataFile(m_folder / "copy.000"));
    const std::optional<ResultSummary> s =
        ComputeResultSummary(reopened, FrameState::ModeOriginalWaves, [](float kN) { return kN; });
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->bta, "");
    EXPECT_EQ(s->classItem, -1);
    EXPECT_NE(s->description.find("the record begins inside its blow"), std::string::npos) << s->description;
}
