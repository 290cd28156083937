// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FrameState.h"

#include "AnsiField.h"
#include "AppSettings.h"
#include "CCasFile.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "CFitFile.h"
#include "CTvxModel.h"
#include "FrameObserver.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "FileSizeLimit.h"
#include "ResultSummary.h"
#include "SampleBlow.h"
#include "ScratchFolder.h"
#include "Unprivileged.h"
#include "WriterFixture.h"
#include "UtcTestZone.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <tinyxml2.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using scratch::EnvScope;
using scratch::ScratchFolder;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

std::time_t FixedClock()
{
    return 1700000000; // 2023-11-14 22:13:20 UTC; the tests run with TZ=UTC
}

class CountingObserver : public FrameObserver {
public:
    explicit CountingObserver(const FrameState& frame) : m_Frame(frame) {}
    void commitEdits() override
    {
        ++commits;
        savingWhileCommitting = m_Frame.IsSaving();
    }
    int commits = 0;
    bool savingWhileCommitting = false;

private:
    const FrameState& m_Frame;
};

class SaveResultRecordTest : public ::testing::Test {
protected:
    SaveResultRecordTest()
        : m_xdg("XDG_DATA_HOME", m_folder / "data"), m_previousClock(SetClockFunction(&FixedClock))
    {
        g_UiLanguage = 1;
        appSettings().m_nSensorMode = 0;
        sampleblow::LoadSampleBlow(m_frame);
        m_frame.SetFilePath(m_folder / "pile.VMD");

        // The CASE analysis of the blow: its first strain and accelerometer
        // channels as force and ZV, markers at 6, 8 and 17.5 ms, a defect
        // 4 ms after t1.
        std::vector<float> force(1024);
        std::vector<float> zv(1024);
        for (int i = 0; i < 1024; ++i) {
            const float t = static_cast<float>(i) * 0.05f;
            force[static_cast<std::size_t>(i)] = 1500.0f * sampleblow::Pulse(t, 6.0f, 4.0f);
            zv[static_cast<std::size_t>(i)] = 1400.0f * sampleblow::Pulse(t, 6.0f, 4.0f);
        }
        CCaseCalc& calc = m_frame.GetCaseCalc();
        EXPECT_TRUE(calc.SetPileParams(2400.0f, 4.0f, 3.8f, 0.2f, 0.4f, 1.5f, 60.0f));
        EXPECT_TRUE(calc.SetData(force.data(), zv.data(), 1024, 0.05f));
        EXPECT_TRUE(calc.SetTimes(6.0f, 8.0f, 18.0f));
        calc.SetDefect(12.0f);
        calc.SetMethod(2);
        calc.SetLengthLock('L');

        CTvxModel& model = m_frame.GetTvxModel();
        model.SetPileParams(2400.0f, 4.0f, calc.GetWaveSpeed(), 19.0f, 0.2f, 1.0f, 1024, 0.05f);
        EXPECT_TRUE(model.SetMeasuredRecords(calc.GetForceSeries(), calc.GetZVSeries()));
        model.SetMatchWindowTimes(calc.GetOnsetTime(), calc.GetPeakTime());
        m_frame.GetMatchView().fitWindow = true;
        m_frame.GetMatchView().firstSegment = 2;
        m_frame.GetMatchView().lastSegment = 5;
    }
    ~SaveResultRecordTest() override { SetClockFunction(m_previousClock); }

    std::string HistoryPath() const { return m_folder / "data/Velmaris Technology/Tarvex/Record.xml"; }

    // The "Record" elements of the history, in file order.
    std::vector<const XMLElement*> Records(XMLDocument& doc) const
    {
        std::vector<const XMLElement*> records;
        if (doc.LoadFile(HistoryPath().c_str()) != tinyxml2::XML_SUCCESS)
            return records;
        const XMLElement* root = doc.FirstChildElement("ArrayOfRecord");
        for (const XMLElement* r = root != nullptr ? root->FirstChildElement("Record") : nullptr; r != nullptr;
             r = r->NextSiblingElement("Record"))
            records.push_back(r);
        return records;
    }

    writerfix::GlobalsGuard m_globals;
    ScratchFolder m_folder;
    EnvScope m_xdg;
    ClockFunction m_previousClock;
    RecordingMessageSink m_sink;
    FrameState m_frame;
};

std::string Child(const XMLElement* record, const char* name)
{
    const XMLElement* e = record->FirstChildElement(name);
    return e != nullptr && e->GetText() != nullptr ? e->GetText() : "";
}

} // namespace

// CASE modes write a CASE record and one history entry per successful write;
// signal-matching modes a fit record and no entry; other modes nothing.
TEST_F(SaveResultRecordTest, FormatAndHistoryFollowTheMode)
{
    struct Case {
        int mode;
        int sensorMode;
        const char* name;
        bool written;
        std::size_t entriesAfter;
    };
    const Case cases[] = {
        {FrameState::ModeCaseAnalysis, 0, "a.cas", true, 1},
        {FrameState::ModeMatchAnalysis, 0, "b.fit", true, 1},
        {FrameState::ModeCaseResult, 1, "c.cas2", true, 2},
        {FrameState::ModeMatchResult, 0, "d", true, 2},
        {FrameState::ModeOriginalWaves, 0, "e.cas", false, 2},
        {FrameState::ModePileDriving, 0, "f.cas", false, 2},
    };
    CountingObserver observer(m_frame);
    m_frame.SetObserver(&observer);
    int commits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        appSettings().m_nSensorMode = c.sensorMode;
        m_frame.SetFunctionMode(c.mode);
        const std::string path = m_folder / c.name;
        EXPECT_EQ(m_frame.SaveResultRecord(path), c.written);
        EXPECT_FALSE(m_frame.IsSaving());
        EXPECT_EQ(std::filesystem::exists(path), c.written);
        if (c.written) {
            ++commits;
            EXPECT_TRUE(observer.savingWhileCommitting);
        }
        EXPECT_EQ(observer.commits, commits);
        XMLDocument doc;
        EXPECT_EQ(Records(doc).size(), c.entriesAfter);
    }
    m_frame.SetObserver(nullptr);
    EXPECT_EQ(m_sink.count(), 0u);

    XMLDocument doc;
    const std::vector<const XMLElement*> records = Records(doc);
    ASSERT_EQ(records.size(), 2u);
    const char* saved[] = {"a.cas", "c.cas2"};
    for (std::size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(saved[r]);
        EXPECT_EQ(Child(records[r], "ProjectType"), "声波");
        EXPECT_EQ(Child(records[r], "InstrumentNo"), "QTV-M5");
        EXPECT_EQ(Child(records[r], "ProjectName"), "Harbour Pier");
        EXPECT_EQ(Child(records[r], "PileName"), "P-07");
        EXPECT_EQ(Child(records[r], "OriginalFile"), m_folder / "pile.VMD");
        EXPECT_EQ(Child(records[r], "AnalysisFile"), m_folder / saved[r]);
        EXPECT_EQ(Child(records[r], "AnalysisTime"), "2023-11-14 22:13:20");
        EXPECT_EQ(Child(records[r], "FileType"), "0");
    }
}

// A record that cannot be written keeps its own caption and words, then
// says which file failed and why, in both languages; no history entry is
// made. Root writes into a read-only folder: that case runs as a user who
// is not root.
TEST_F(SaveResultRecordTest, AnUnwritableRecordIsToldWhatFailedAndWhy)
{
    { std::ofstream(m_folder / "plain") << "x"; }
    std::filesystem::create_directory(m_folder / "locked");
    std::filesystem::permissions(m_folder / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    struct Case {
        int mode;
        int language;
        std::string path;
        std::string why;
    };
    const std::string missing = m_folder / "missing/a.cas";
    const std::string underFile = m_folder / "plain/b.fit";
    const std::string locked = m_folder / "locked/c.cas";
    std::vector<Case> cases = {
        {FrameState::ModeCaseAnalysis, 1, missing,
         "Cannot write " + missing + ": the folder " + (m_folder / "missing") + " does not exist."},
        {FrameState::ModeMatchAnalysis, 1, underFile, "A part of the path of " + underFile + " is a file, not a folder."},
        {FrameState::ModeCaseAnalysis, 0, underFile, underFile + " 的路径中有一部分是文件，不是文件夹。"},
    };
    const std::vector<Case> lockedCases = {
        {FrameState::ModeCaseAnalysis, 1, locked, "Access to " + locked + " was denied."},
        {FrameState::ModeMatchAnalysis, 0, locked, "拒绝访问 " + locked + "。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        g_UiLanguage = c.language;
        m_frame.SetFunctionMode(c.mode);
        RecordingMessageSink sink;
        EXPECT_FALSE(m_frame.SaveResultRecord(c.path));
        EXPECT_FALSE(m_frame.IsSaving());
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, "Can't Open File\n" + c.why);
        EXPECT_EQ(sink.messages()[0].caption, "ERROR");
    }
    unprivileged::Hand(m_folder.path());
    for (const Case& c : lockedCases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(unprivileged::Run([&] {
            g_UiLanguage = c.language;
            m_frame.SetFunctionMode(c.mode);
            RecordingMessageSink sink;
            return !m_frame.SaveResultRecord(c.path) && !m_frame.IsSaving() && sink.count() == 1u
                   && sink.messages()[0].text == "Can't Open File\n" + c.why && sink.messages()[0].caption == "ERROR";
        }));
    }
    std::filesystem::permissions(m_folder / "locked", std::filesystem::perms::owner_all);

    // A disk that fills while the record is written: the file could be
    // opened, so the message tells the disk, not an open that failed.
    for (const int mode : {FrameState::ModeCaseAnalysis, FrameState::ModeMatchAnalysis}) {
        const std::string path = m_folder / (mode == FrameState::ModeCaseAnalysis ? "full.cas" : "full.fit");
        SCOPED_TRACE(path);
        EXPECT_TRUE(filesizelimit::Run(4096, [&] {
            g_UiLanguage = 1;
            m_frame.SetFunctionMode(mode);
            RecordingMessageSink sink;
            return !m_frame.SaveResultRecord(path) && sink.count() == 1u
                   && sink.messages()[0].text == "The file size limit was reached while accessing " + path + "."
                   && !std::filesystem::exists(path);
        }));
    }
    EXPECT_FALSE(std::filesystem::exists(HistoryPath()));
}

// A saved record whose history cannot take it is saved, and the engineer is
// told that the history was not updated and why: here its folder's path
// runs through a regular file.
TEST_F(SaveResultRecordTest, AHistoryThatCannotBeWrittenIsTold)
{
    { std::ofstream(m_folder / "data") << "x"; }
    m_frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    const std::string history = HistoryPath();
    const struct {
        int language;
        std::string text;
    } cases[] = {
        {1, "The analysis history was not updated:\nA part of the path of " + history + " is a file, not a folder."},
        {0, "分析历史记录未更新：\n" + history + " 的路径中有一部分是文件，不是文件夹。"},
    };
    for (const auto& c : cases) {
        g_UiLanguage = c.language;
        RecordingMessageSink sink;
        EXPECT_TRUE(m_frame.SaveResultRecord(m_folder / "a.cas"));
        EXPECT_TRUE(std::filesystem::exists(m_folder / "a.cas"));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, c.text);
        EXPECT_EQ(sink.messages()[0].caption, "Tarvex");
    }
}

// A history cut short in its XML was told with "Invalid or incomplete
// multibyte or wide character": the record is saved, the history left as
// it was, and the message says what is wrong with it.
TEST_F(SaveResultRecordTest, ACutHistoryIsToldAsCut)
{
    m_frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    const std::string history = HistoryPath();
    std::filesystem::create_directories(std::filesystem::path(history).parent_path());
    const std::string cut = "<?xml version=\"1.0\"?>\n<ArrayOfRecord>\n  <Record>\n    <PileName>P-07</Pi";
    { std::ofstream(history) << cut; }
    const struct {
        int language;
        std::string text;
    } cases[] = {
        {1, "The analysis history was not updated:\n" + history
                + " holds no complete XML (it is cut short or damaged); it was left as it was."},
        {0, "分析历史记录未更新：\n" + history + " 的 XML 内容不完整或已损坏；未作任何改动。"},
    };
    for (const auto& c : cases) {
        g_UiLanguage = c.language;
        RecordingMessageSink sink;
        EXPECT_TRUE(m_frame.SaveResultRecord(m_folder / "a.cas"));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, c.text);
        std::ifstream in(history);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), cut);
    }
}

// The record holds the live analysis; the blow's channel choices rewrite the
// pair flags whatever the parameter block says.
TEST_F(SaveResultRecordTest, CaseRecordHoldsTheAnalysis)
{
    struct Case {
        int sensorMode;
        std::uint32_t version;
        std::array<std::uint32_t, 4> accelPair;
        std::array<std::uint32_t, 4> strainPair;
    };
    // The block's flags: accelerometers 1, 1, 0, 1 and strain 1, 0, 1, 1;
    // the blow's choices: accelerometer 1 only, strain both.
    const Case cases[] = {
        {0, 1, {1, 0, 0, 1}, {1, 1, 1, 1}},
        // In the a-a arrangement the strain choice sets accelerometers 3, 4.
        {1, 2, {1, 0, 1, 1}, {1, 0, 1, 1}},
    };
    m_frame.GetChannelSettings().SetBlowChannelPairs(0, 1, 0);
    m_frame.GetChannelSettings().SetBlowAdjustFactors(0, {1.1f, 1.2f, 1.3f, 1.4f, 2.1f, 2.2f, 2.3f, 2.4f});
    m_frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    const CCaseCalc& calc = m_frame.GetCaseCalc();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensorMode);
        appSettings().m_nSensorMode = c.sensorMode;
        const std::string path = m_folder / "blow.cas";
        ASSERT_TRUE(m_frame.SaveResultRecord(path));
        const auto rec = std::make_unique<CCasFile>();
        ASSERT_TRUE(rec->Read(path));
        EXPECT_EQ(rec->GetTag().TagText(), "TvxCas-1");
        EXPECT_EQ(rec->GetTag().version, c.version);
        const CasDataBlock& d = rec->GetCaseData();
        EXPECT_EQ(d.count, 1024);
        EXPECT_FLOAT_EQ(d.dt, 0.05f);
        EXPECT_FLOAT_EQ(d.t0, 6.0f);
        EXPECT_FLOAT_EQ(d.t1, 8.0f);
        EXPECT_FLOAT_EQ(d.t2, 18.0f);
        EXPECT_EQ(d.method, 2);
        EXPECT_EQ(d.lengthLock, 'L');
        EXPECT_FLOAT_EQ(d.jc, 0.4f);
        EXPECT_FLOAT_EQ(d.ratedEnergy, 90.0f);
        EXPECT_FLOAT_EQ(d.hammerWeight, 60.0f);
        for (int i : {0, 150, 160, 1023}) {
            const auto k = static_cast<std::size_t>(i);
            EXPECT_EQ(d.force[k], calc.GetForceSeries().ValueAt(i)) << i;
            EXPECT_EQ(d.zv[k], calc.GetZVSeries().ValueAt(i)) << i;
            EXPECT_EQ(d.strain[2][k], m_frame.GetBlowRecord().GetStrainChannel(2)->GetStrainCurve()->GetSeries()->ValueAt(i));
        }
        EXPECT_EQ(d.accelReplay, (std::array<float, 4>{1.1f, 1.2f, 1.3f, 1.4f}));
        EXPECT_EQ(d.strainReplay, (std::array<float, 4>{2.1f, 2.2f, 2.3f, 2.4f}));
        EXPECT_EQ(d.accelSens, (std::array<float, 4>{1.1f, 1.2f, 1.3f, 1.4f}));
        EXPECT_EQ(d.accelPair, c.accelPair);
        EXPECT_EQ(d.strainPair, c.strainPair);

        const CasResultBlock& result = rec->GetResult();
        EXPECT_FLOAT_EQ(result.defectTime, 4.0f);
        EXPECT_FLOAT_EQ(result.onsetTime, -1.0f);
        EXPECT_EQ(result.integrityClass, calc.GetIntegrityClass());
        EXPECT_EQ(AnsiFieldText(rec->GetTime().testTime), "9:15:3");
        EXPECT_FLOAT_EQ(rec->GetParams().pileLength, 20.0f);
        EXPECT_FLOAT_EQ(rec->GetParams().embeddedLength, 18.0f);
        EXPECT_EQ(rec->GetParams().sectionShape, 0);
        EXPECT_FLOAT_EQ(rec->GetParams().sectionMm[0], 800.0f);
        EXPECT_EQ(AnsiFieldText(rec->GetInfo().projectName), "Harbour Pier");
    }
}

TEST_F(SaveResultRecordTest, FitRecordHoldsTheModel)
{
    m_frame.SetFunctionMode(FrameState::ModeMatchAnalysis);
    const std::string path = m_folder / "blow.fit";
    ASSERT_TRUE(m_frame.SaveResultRecord(path));
    CFitFile rec;
    ASSERT_TRUE(rec.Read(path));
    const CTvxModel& model = m_frame.GetTvxModel();
    EXPECT_EQ(rec.GetTag().TagText(), "Fit");
    EXPECT_EQ(rec.GetTag().version, 1u);
    EXPECT_FLOAT_EQ(rec.GetCase().t1, 8.0f);
    // The waves keep the record's sampling, as the channel curves beside
    // them do, not the model's coarser time step.
    const FitWaveBlock& wave = rec.GetWave();
    EXPECT_EQ(wave.count, 1024);
    EXPECT_FLOAT_EQ(wave.dt, 0.05f);
    const CCaseCalc& calc = m_frame.GetCaseCalc();
    for (const int i : {100, 160, 1023}) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(wave.force[k], calc.GetForceSeries().ValueAt(i)) << i;
        EXPECT_EQ(wave.zv[k], calc.GetZVSeries().ValueAt(i)) << i;
    }
    EXPECT_FLOAT_EQ(rec.GetWave().pileLength, model.GetPileLength());
    EXPECT_EQ(rec.GetSettings().fitWindow, 1u);
    EXPECT_EQ(rec.GetSettings().firstSegment, 2);
    EXPECT_EQ(rec.GetSettings().lastSegment, 5);
    ASSERT_GT(model.GetSegmentCount(), 1);
    EXPECT_EQ(rec.GetSoil().segmentCount, model.GetSegmentCount());
    ASSERT_EQ(rec.GetSegmentValues(3).size(), static_cast<std::size_t>(model.GetSegmentCount()));
    EXPECT_EQ(rec.GetSegmentValues(3)[1], model.GetSegmentValue('Z', 1));
    EXPECT_FALSE(std::filesystem::exists(HistoryPath()));
}

// A CASE result record of blow 7 of a 12-blow record opens as that blow:
// the engineer reads BL# 7, not the 1 of a record holding one blow. Records
// of older writers, blanks in its place, show blow 1.
TEST_F(SaveResultRecordTest, CaseRecordKeepsTheBlowItWasMadeFrom)
{
    CTestInfo info = m_frame.GetTestInfo();
    info.m_nBlowCount = 12;
    m_frame.SetTestInfo(info);
    m_frame.SetCurrentBlow(7);
    m_frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    const std::string path = m_folder / "blow7.cas";
    ASSERT_TRUE(m_frame.SaveResultRecord(path));

    {
        FrameState reopened;
        ASSERT_TRUE(reopened.OpenDataFile(path));
        EXPECT_EQ(reopened.GetCurrentBlow(), 1) << "the record holds one blow";
        EXPECT_EQ(reopened.GetShownBlow(), 7);
        EXPECT_EQ(reopened.GetShownBlowCount(), 12);
        const std::optional<ResultSummary> summary =
            ComputeResultSummary(reopened, FrameState::ModeCaseAnalysis, [](float f) { return f; });
        ASSERT_TRUE(summary.has_value());
        EXPECT_EQ(summary->blow, "7");
    }

    // An older record, written once the record is closed (no file open is
    // written over): blanks where the blow is now kept.
    auto old = std::make_unique<CCasFile>();
    ASSERT_TRUE(old->Read(path));
    CasParamBlock params = old->GetParams();
    params.blowNumber = CasParamBlock::kNoBlow;
    params.blowCount = CasParamBlock::kNoBlow;
    old->SetExtraBlocks(old->GetTime(), params, old->GetResult());
    ASSERT_TRUE(old->Write(path));
    FrameState older;
    ASSERT_TRUE(older.OpenDataFile(path));
    EXPECT_EQ(older.GetShownBlow(), 1);
    EXPECT_EQ(older.GetShownBlowCount(), 1);
}

// A pile ID longer than the record's field (19 bytes and its terminator)
// is said before anything is written, as Save As says it: Cancel writes
// nothing, OK writes the record with what its field holds.
TEST_F(SaveResultRecordTest, ALongPileIdIsToldBeforeSaving)
{
    CTestInfo info = m_frame.GetTestInfo();
    info.m_strPileId = "P07-NORTH-ABUTMENT-LONGID-0042";
    m_frame.SetTestInfo(info);
    const char* losses = " will not keep:\n"
                         "  Pile ID (only \"P07-NORTH-ABUTMENT-\" of \"P07-NORTH-ABUTMENT-LONGID-0042\")\n"
                         "Save anyway?";
    for (const int mode : {FrameState::ModeCaseAnalysis, FrameState::ModeMatchAnalysis}) {
        SCOPED_TRACE(mode);
        m_frame.SetFunctionMode(mode);
        const std::string path = m_folder / (mode == FrameState::ModeCaseAnalysis ? "long.cas" : "long.fit");
        m_sink.clear();
        m_sink.pushAnswer(MsgBox::IDCANCEL);
        EXPECT_FALSE(m_frame.SaveResultRecord(path));
        ASSERT_EQ(m_sink.count(), 1u);
        // The notice names the format and the file it is about.
        EXPECT_EQ(m_sink.messages()[0].text, std::string(mode == FrameState::ModeCaseAnalysis ? "The CAS file " : "The FIT file ")
                                                 + path + losses);
        EXPECT_EQ(m_sink.messages()[0].caption, "Save Result Record");
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_FALSE(m_frame.IsSaving());

        m_sink.pushAnswer(MsgBox::IDOK);
        ASSERT_TRUE(m_frame.SaveResultRecord(path));
        FrameState reopened;
        ASSERT_TRUE(reopened.OpenDataFile(path));
        EXPECT_EQ(reopened.GetTestInfo().m_strPileId, "P07-NORTH-ABUTMENT-");
    }
}
