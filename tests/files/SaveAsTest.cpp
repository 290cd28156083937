// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SaveAsChoice.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "ClockFunctionScope.h"
#include "DateText.h"
#include "FrameObserver.h"
#include "FrameState.h"
#include "MathOperation.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "SampleBlow.h"
#include "ScratchFolder.h"
#include "WriterFixture.h"
#include "Unprivileged.h"
#include "UtcTestZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using scratch::ScratchFolder;
using scratch::WriteText;

namespace {

std::time_t s_now = 0;
std::time_t TestClock()
{
    return s_now;
}

class ClockScope : public ClockFunctionScope {
public:
    explicit ClockScope(std::time_t t) : ClockFunctionScope(&TestClock) { s_now = t; }
};

struct FileTimes {
    std::time_t mtime = 0;
    long mtimeNs = 0;
    std::time_t atime = 0;
    long atimeNs = 0;
};

FileTimes TimesOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return {st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_atim.tv_sec, st.st_atim.tv_nsec};
}

void SetTimes(const std::string& path, std::time_t t)
{
    struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

const CWaveSeries* AccelCurve(const CBlowRecord& rec, int k)
{
    const CAccelChannel* ch = rec.GetAccelChannel(k);
    return ch != nullptr && ch->IsValid() ? ch->GetAccelCurve()->GetSeries() : nullptr;
}

const CWaveSeries* StrainCurve(const CBlowRecord& rec, int k)
{
    const CStrainChannel* ch = rec.GetStrainChannel(k);
    return ch != nullptr && ch->IsValid() && ch->GetStrainCurve() != nullptr ? ch->GetStrainCurve()->GetSeries()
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

// Remembers whether blow switching was held while the side panel committed
// its edits, and commits a test date of its own.
class CommittingObserver : public FrameObserver {
public:
    explicit CommittingObserver(FrameState& frame) : m_Frame(frame) {}
    void commitEdits() override
    {
        ++commits;
        savingWhileCommitting = m_Frame.m_bSaving;
        CTestInfo info = m_Frame.GetTestInfo();
        info.m_strTestDate = "2022Y1M2D";
        m_Frame.SetTestInfo(info);
    }
    int commits = 0;
    bool savingWhileCommitting = false;

private:
    FrameState& m_Frame;
};

class SaveAsTest : public ::testing::Test {
protected:
    SaveAsTest() : m_clock(1700000000) { g_UiLanguage = 1; }
    writerfix::GlobalsGuard m_globals;
    ClockScope m_clock; // 2023-11-14 22:13:20 UTC; the tests run with TZ=UTC
    ScratchFolder m_folder;
    RecordingMessageSink m_sink;
};

} // namespace

// The format follows the typed extension whatever its case; a .VMD name
// follows the sensor mode, a .VMD2 name stays itself (never the .VMD of
// the same name); no extension, or another one, writes W01.
TEST(SaveAsChoiceTest, ExtensionPicksFormatAndPath)
{
    struct Case {
        const char* chosen;
        int sensorMode;
        int format;
        const char* target;
    };
    const Case cases[] = {
        {"/d/a/b.QTV", 0, SaveAsChoice::Qtv, "/d/a/b.QTV"},
        {"/d/a/b.qtv", 0, SaveAsChoice::Qtv, "/d/a/b.QTV"},
        {"/d/a/b.000", 0, SaveAsChoice::Numbered, "/d/a/b.000"},
        {"/d/a/b.X01", 0, SaveAsChoice::X01, "/d/a/b.X01"},
        {"/d/a/b.x01", 0, SaveAsChoice::X01, "/d/a/b.X01"},
        {"/d/a/b.W01", 0, SaveAsChoice::W01, "/d/a/b.W01"},
        {"/d/a/b.txt", 0, SaveAsChoice::W01, "/d/a/b.W01"},
        {"/d/a/b", 0, SaveAsChoice::W01, "/d/a/b.W01"},
        {"/d/a/b.", 0, SaveAsChoice::W01, "/d/a/b.W01"},
        {"/d/a.x01/b", 0, SaveAsChoice::W01, "/d/a.x01/b.W01"},
        {"/d/b.VMD", 0, SaveAsChoice::Vmd, "/d/b.VMD"},
        {"/d/b.vmd", 1, SaveAsChoice::Vmd, "/d/b.VMD2"},
        {"/d/b.VMD2", 0, SaveAsChoice::Vmd2, "/d/b.VMD2"},
        {"/d/b.Vmd2", 1, SaveAsChoice::Vmd2, "/d/b.VMD2"},
        {"/d/b.VMD3", 1, SaveAsChoice::Vmd3, "/d/b.VMD3"},
        {"/d/b.vmd3", 0, SaveAsChoice::Vmd3, "/d/b.VMD3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + " mode " + std::to_string(c.sensorMode));
        SaveAsChoice choice;
        choice.SetFileName(c.chosen, c.sensorMode);
        EXPECT_EQ(choice.m_nFormat, c.format);
        EXPECT_EQ(choice.GetTargetPath(), c.target);
    }

    // Every format's path comes from the same name.
    SaveAsChoice choice;
    choice.SetFileName("/d/a/b.qtv", 1);
    EXPECT_EQ(choice.m_strQtvPath, "/d/a/b.QTV");
    EXPECT_EQ(choice.m_strNumberedPath, "/d/a/b.000");
    EXPECT_EQ(choice.m_strX01Path, "/d/a/b.X01");
    EXPECT_EQ(choice.m_strW01Path, "/d/a/b.W01");
    EXPECT_EQ(choice.m_strVmdPath, "/d/a/b.VMD2");
}

TEST_F(SaveAsTest, StampFileTimeDatesTheFileByTheTest)
{
    // 2024-03-05 10:20:30 UTC.
    constexpr std::time_t kStamped = 1709634030;
    constexpr std::time_t kBefore = 1600000000;
    s_now = 1700000000 - 22 * 3600 - 13 * 60 - 20 + 10 * 3600 + 20 * 60 + 30; // 10:20:30
    struct Case {
        const char* date;
        bool stamped;
    };
    const Case cases[] = {
        {"2024-3-5", true},      {"2024Y03M05D", true},    {"2024Y3M5D", true},  {"2024/3/5", true},
        {"2024-03-05", true},    {"2024年3月5日", true},   {"", false},          {"2023-2-30", false},
        {"24-3-5", false},       {"2024-13-1", false},     {"2024-3", false},    {"3/5/2024", true},
    };
    const std::string path = m_folder / "blow.QTV";
    WriteText(path, "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        SetTimes(path, kBefore);
        EXPECT_EQ(FrameState::StampFileTime(path, c.date), c.stamped);
        const FileTimes t = TimesOf(path);
        if (c.stamped) {
            EXPECT_EQ(t.mtime, kStamped);
            EXPECT_EQ(t.mtimeNs, 0);
            EXPECT_EQ(t.atime, kStamped);
            EXPECT_EQ(t.atimeNs, 100);
        } else {
            EXPECT_EQ(t.mtime, kBefore);
            EXPECT_EQ(t.atime, kBefore);
        }
    }

    // The record's own test time, when it has one, in place of the clock's.
    SetTimes(path, kBefore);
    EXPECT_TRUE(FrameState::StampFileTime(path, "2024年3月5日", "8:05:09"));
    EXPECT_EQ(TimesOf(path).mtime, kStamped - (10 * 3600 + 20 * 60 + 30) + (8 * 3600 + 5 * 60 + 9));

    // A folder can be dated too; a missing file is not made.
    EXPECT_TRUE(FrameState::StampFileTime(m_folder.path(), "2024-3-5"));
    EXPECT_EQ(TimesOf(m_folder.path()).mtime, kStamped);
    EXPECT_FALSE(FrameState::StampFileTime(m_folder / "missing.QTV", "2024-3-5"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "missing.QTV"));
    EXPECT_EQ(m_sink.count(), 0u);
}

// The side panel's edits are committed while blow switching is held, and
// the written file carries the committed test date at the clock's time.
TEST_F(SaveAsTest, SaveCommitsEditsThenWritesAndStamps)
{
    FrameState frame;
    sampleblow::LoadSampleBlow(frame);
    CommittingObserver observer(frame);
    frame.SetObserver(&observer);

    SaveAsChoice choice;
    choice.SetFileName(m_folder / "pile.qtv", 0);
    choice.m_nStrainF1 = 0;
    choice.m_nStrainF2 = 1;
    choice.m_nAccelZv1 = 0;
    choice.m_nAccelZv2 = 1;
    frame.OnSaveAs(choice);
    frame.SetObserver(nullptr);

    EXPECT_EQ(observer.commits, 1);
    EXPECT_TRUE(observer.savingWhileCommitting);
    EXPECT_FALSE(frame.m_bSaving);
    // The QTV file keeps neither the company nor the pile ID: said first.
    ASSERT_EQ(m_sink.count(), 1u);
    EXPECT_EQ(m_sink.messages()[0].caption, "Save As");
    // 2022-01-02 at the record's test time, 9:15:03.
    EXPECT_EQ(TimesOf(m_folder / "pile.QTV").mtime, 1641114903);
}

// The notice of what the format cannot keep comes before anything is
// written: Cancel leaves the disk as it was.
TEST_F(SaveAsTest, CancellingTheNoticeWritesNothing)
{
    FrameState frame;
    sampleblow::LoadSampleBlow(frame);
    SaveAsChoice choice;
    choice.SetFileName(m_folder / "pile.000", 0);
    choice.m_nStrainF1 = 0;
    choice.m_nAccelZv1 = 0;
    m_sink.pushAnswer(MsgBox::IDCANCEL);
    frame.OnSaveAs(choice);
    ASSERT_EQ(m_sink.count(), 1u);
    const std::string& notice = m_sink.messages()[0].text;
    // c is 4000 m/s and c_L 3800: the layout has one wave speed.
    EXPECT_NE(notice.find("Wave Speed(m/s) (4000.00)"), std::string::npos) << notice;
    EXPECT_NE(notice.find("Test Company (\"Velmaris Lab\")"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("Project Name"), std::string::npos) << notice;
    EXPECT_FALSE(std::filesystem::exists(m_folder / "pile.000"));
    EXPECT_FALSE(frame.m_bSaving);
}

// What a format cannot hold of the blow's data is said before anything is
// written: a blow of 2048 samples keeps 1024 in every format but .VMD3, and
// accelerations beyond the 16-bit counts of a W01 file (one a m/s2) are
// named with their channel.
TEST_F(SaveAsTest, DataAFormatCannotHoldIsNamedBeforehand)
{
    FrameState frame;
    sampleblow::LoadSampleBlow(frame);
    constexpr int n = 2048;
    CBlowRecord& rec = frame.GetBlowRecord();
    ASSERT_TRUE(rec.Init(2400.0f, 4.0f, 3.8f, 0.2f, 19.0f, n, 0.025f, 60.0f));
    std::vector<float> accel(n);
    std::vector<float> strain(n);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * 0.025f;
        // Peak 50000 x pi / 4, about 39,000 m/s2: a hard blow on a steel pile.
        accel[static_cast<std::size_t>(i)] = 50000.0f * sampleblow::PulseSlope(t, 6.0f, 4.0f);
        strain[static_cast<std::size_t>(i)] = 0.25f * sampleblow::Pulse(t, 6.0f, 4.0f);
    }
    const CBlowRecord::ChannelFactors one{1.0f, 1.0f, 1.0f, 1.0f};
    const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
    rec.SetAccelData({accel.data(), accel.data(), nullptr, nullptr}, one, one, none, none);
    rec.SetStrainData({strain.data(), strain.data(), nullptr, nullptr}, one, one, none, none);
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
        SaveAsChoice choice;
        choice.SetFileName(m_folder / c.name, 0);
        choice.ChooseFirstChannels(rec);
        m_sink.clear();
        m_sink.pushAnswer(MsgBox::IDCANCEL);
        const bool written = frame.OnSaveAs(choice);
        const std::string notice = m_sink.count() > 0 ? m_sink.messages()[0].text : std::string();
        // Cancel writes nothing; with nothing to say there is nothing to cancel.
        EXPECT_EQ(written, notice.empty());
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

// A writer that cannot write says so; nothing is left claiming success.
TEST_F(SaveAsTest, WriterFailureIsReported)
{
    FrameState frame;
    sampleblow::LoadSampleBlow(frame);
    SaveAsChoice choice;
    choice.SetFileName(m_folder / "no-such-folder/pile.QTV", 0);
    choice.m_nStrainF1 = 0;
    choice.m_nAccelZv1 = 0;
    frame.OnSaveAs(choice);
    // What the QTV file cannot keep, then the failure.
    EXPECT_EQ(m_sink.count(), 2u);
    EXPECT_FALSE(frame.m_bSaving);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "no-such-folder"));
}

// A save that fails leaves the times of what stood at the path as they
// were: only a file the writer wrote takes the test date. The target is a
// folder of the file's name, which every writer fails on, also as root; as
// another user a read-only file in a read-only folder fails too.
TEST_F(SaveAsTest, AFailedSaveLeavesTheFileTimesAlone)
{
    FrameState frame;
    sampleblow::LoadSampleBlow(frame);
    constexpr std::time_t kBefore = 1500000000;
    std::vector<std::string> names = {"pile.QTV", "pile.000", "pile.X01", "pile.VMD", "pile.W01"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = m_folder / name;
        ASSERT_TRUE(std::filesystem::create_directory(path));
        SetTimes(path, kBefore);
        SaveAsChoice choice;
        choice.SetFileName(path, 0);
        const std::size_t before = m_sink.count();
        frame.OnSaveAs(choice);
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
        SaveAsChoice choice;
        choice.SetFileName(path, 0);
        RecordingMessageSink sink;
        frame.OnSaveAs(choice);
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
TEST_F(SaveAsTest, EachWrittenFormatReopens)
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
        {"pile", 0, "pile.W01", Counts, 0, 0, "P-07"},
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
        FrameState source;
        sampleblow::LoadSampleBlow(source);
        SaveAsChoice choice;
        choice.SetFileName(m_folder / c.typed, c.sensorMode);
        choice.m_nStrainF1 = kF1;
        choice.m_nStrainF2 = kF2;
        choice.m_nAccelZv1 = kZv1;
        choice.m_nAccelZv2 = kZv2;
        source.OnSaveAs(choice);
        ASSERT_EQ(choice.GetTargetPath(), m_folder / c.written);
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
        EXPECT_EQ(reopened.m_nRecordKind, c.kind);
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

// A name the format's extension changes names another file than the one
// the dialog asked about ("pile" typed is written as pile.W01): a file
// there is replaced only when the engineer says so.
TEST_F(SaveAsTest, AnotherFileIsReplacedOnlyWhenAsked)
{
    const std::string w01 = m_folder / "pile.W01";
    WriteText(w01, "kept");
    FrameState source;
    sampleblow::LoadSampleBlow(source);
    SaveAsChoice choice;
    choice.SetFileName(m_folder / "pile", 0);
    choice.ChooseFirstChannels(source.GetBlowRecord());
    const bool notice = !source.SaveAsLosses(choice).empty();
    const std::string asked = w01 + " already exists.\nDo you want to replace it?";
    for (const int answer : {MsgBox::IDNO, MsgBox::IDYES}) {
        SCOPED_TRACE(answer);
        m_sink.clear();
        if (notice)
            m_sink.pushAnswer(MsgBox::IDOK);
        m_sink.pushAnswer(answer);
        EXPECT_EQ(source.OnSaveAs(choice), answer == MsgBox::IDYES);
        ASSERT_EQ(m_sink.count(), notice ? 2u : 1u);
        EXPECT_EQ(m_sink.messages().back().text, asked);
        std::ifstream in(w01, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (answer == MsgBox::IDNO) {
            EXPECT_EQ(bytes, "kept");
        } else {
            FrameState reopened;
            EXPECT_TRUE(reopened.OpenDataFile(w01));
        }
    }
}

// Nothing the engineer typed is lost without a word: each format written
// in either interface language and reopened in the other gives back every
// text, date and value it has a field for, and Save As named beforehand
// each one it cannot keep. Chinese and Latin texts alike.
TEST_F(SaveAsTest, EveryValueComesBackOrWasNamedBeforehand)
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
                FrameState source;
                sampleblow::LoadSampleBlow(source);
                CTestInfo info = source.GetTestInfo();
                info.m_strProjectName = t.project;
                info.m_strTestCompany = t.company;
                info.m_strOperator = t.operatorName;
                info.m_strPileId = t.pile;
                info.m_strTestDate = language == 1 ? "2023Y5M6D" : "2023年5月6日";
                source.SetTestInfo(info);
                SaveAsChoice choice;
                choice.SetFileName(m_folder / name, 0);
                choice.m_nStrainF1 = 0;
                choice.m_nStrainF2 = 1;
                choice.m_nAccelZv1 = 0;
                choice.m_nAccelZv2 = 1;
                source.OnSaveAs(choice);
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
