// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// Every save that writes one blow as a file of a format goes through the
// same checks, whichever way the engineer asks for it: Save As in every
// format it writes, Save As QTV (for HOLVAN) and the tool's save-as. The
// blow comes from a record of one blow and from one of three (a W01 record
// of blows 1 to 3 of P07.VMDX, joined as the field analyser writes them,
// blow 2 shown); it is written to a new file, over the record open, and
// over another file that holds three blows; the record is dated with a
// construction date typed, dated without one, or undated. The file written
// reopens with one blow and the dates the list before writing said; a save
// over the record open of three blows is refused, and one over a file of
// three blows asks first, naming them (No keeps it); every other file keeps
// its bytes and its time. Save As VMDX, which writes a VMD record's blows,
// and Save Result Record, which writes the blow's analysis, are walked over
// the targets each can be given.
#include "FrameState.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CBlowRecord.h"
#include "CTestInfo.h"
#include "DataFileType.h"
#include "DateText.h"
#include "GlobalTables.h"
#include "JoinedW01.h"
#include "KeptFiles.h"
#include "MessageSink.h"
#include "QueryToolRun.h"
#include "SaveAsChoice.h"
#include "TestPaths.h"
#include "TimeZoneScope.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using keptfiles::DateOlder;
using keptfiles::Kept;
using keptfiles::KeptOf;
using keptfiles::WriteBytes;

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The record's dates: as its file holds them (a W01 reader gives the test
// date as the construction date too), with the construction date typed or
// cleared as the engineer does in the side panel, or an undated file.
enum class Dating { AsFiled, WithConstruction, WithoutConstruction, Undated };
const char* DatingName(Dating d)
{
    switch (d) {
    case Dating::AsFiled:
        return "dated as filed";
    case Dating::WithConstruction:
        return "dated, construction date typed";
    case Dating::WithoutConstruction:
        return "dated, construction date cleared";
    default:
        return "undated";
    }
}

// The day the engineer types as the pile's construction date.
constexpr const char* kConstruction = "2025Y3M20D";

enum class Target { New, RecordOpen, ThreeBlows };
const char* TargetName(Target t)
{
    return t == Target::New ? "a new file" : t == Target::RecordOpen ? "the record open" : "a file of three blows";
}

// CASE Analysis of the blow shown, with waves of its own: a half sine of
// force and ZV over the blow's first 200 samples, its reflection marker at
// the pile's length.
void EnterCaseAnalysis(FrameState& frame)
{
    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    const CBlowRecord& blow = frame.GetBlowRecord();
    CCaseCalc& calc = frame.GetCaseCalc();
    ASSERT_TRUE(calc.SetPileParams(blow.GetDensity(), blow.GetImpedanceWaveSpeed(), blow.GetWaveSpeed(),
                                   blow.GetArea(), 0.4f, 1.2f, 60.0f));
    const int n = blow.GetCount();
    std::vector<float> pulse(static_cast<std::size_t>(n), 0.0f);
    for (int i = 0; i < std::min(n, 200); ++i)
        pulse[static_cast<std::size_t>(i)] = 2000.0f * static_cast<float>(std::sin(3.141592653589793 * i / 200.0));
    ASSERT_TRUE(calc.SetData(pulse.data(), pulse.data(), n, blow.GetDt()));
    // The reflection marker follows the pile's length.
    ASSERT_TRUE(calc.SetPileLength(blow.GetPileLength()));
    const TestParamBlock& p = frame.GetTestParams();
    calc.SetSensitivities(p.accelSensitivity[0], p.strainSensitivity[0]);
}

// The record's dates as the engineer leaves them in the side panel.
void Redate(FrameState& frame, Dating d)
{
    CTestInfo info = frame.GetTestInfo();
    if (d == Dating::WithConstruction || d == Dating::WithoutConstruction)
        info.m_strConstructionDate = d == Dating::WithConstruction ? kConstruction : "";
    else if (d == Dating::Undated)
        info.SetUndated();
    frame.SetTestInfo(info);
}

// Everything said while the sink listened, one message a line.
std::string Said(const RecordingMessageSink& sink)
{
    std::string said;
    for (const RecordingMessageSink::Message& m : sink.messages())
        said += m.text + "\n";
    return said;
}

// The copy's test date is the one shown before writing, or none where none
// was shown; the day shown is returned.
CalendarDate ExpectTestDateKept(const CTestInfo& shown, const CTestInfo& info)
{
    CalendarDate was;
    CalendarDate is;
    const bool wasDated = ParseDateText(shown.m_strTestDate, was);
    EXPECT_EQ(ParseDateText(info.m_strTestDate, is), wasDated) << info.m_strTestDate;
    if (wasDated) {
        EXPECT_EQ(is, was);
    }
    return was;
}

// The copy at path reopens with blows blows and the dates shown before
// writing: the test date, and the construction date where the record had
// one; where it had none, the test date in its place when said names that,
// else none.
void ExpectReopensAsShown(const std::string& path, int blows, const CTestInfo& shown, const std::string& said)
{
    FrameState copy;
    RecordingMessageSink opening;
    ASSERT_TRUE(copy.OpenDataFile(path)) << path << ": " << Said(opening);
    const CTestInfo& info = copy.GetTestInfo();
    EXPECT_EQ(info.m_nBlowCount, blows);
    const CalendarDate was = ExpectTestDateKept(shown, info);
    CalendarDate castWas;
    CalendarDate castIs;
    const bool castShown = ParseDateText(shown.m_strConstructionDate, castWas);
    const bool castKept = ParseDateText(info.m_strConstructionDate, castIs);
    if (castShown) {
        EXPECT_TRUE(castKept && castIs == castWas) << info.m_strConstructionDate;
    } else if (said.find("Date Const. (none: written as the test date") != std::string::npos) {
        EXPECT_TRUE(castKept && castIs == was) << info.m_strConstructionDate;
    } else {
        EXPECT_FALSE(castKept) << info.m_strConstructionDate;
    }
}

class BlowSaveTargetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        appSettings() = AppSettings();
        InitGlobalTables();
        ASSERT_TRUE(dir.isValid());
        for (const Dating d : {Dating::AsFiled, Dating::Undated})
            MakeRecords(d);
    }

    std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    // The record of one blow and the one of three, as files: "one-<d>.W01"
    // (blow 2 of P07.VMDX) and "three-<d>.W01" (blows 1 to 3). Each blow is
    // Save As W01 of that blow; the three are joined as the field analyser
    // writes a record.
    void MakeRecords(Dating d)
    {
        const std::string tag = d == Dating::Undated ? "undated" : "dated";
        std::vector<std::string> pieces;
        for (int blow = 1; blow <= 3; ++blow) {
            FrameState p07;
            ASSERT_TRUE(p07.OpenDataFile(Sample("P07.VMDX")));
            ASSERT_TRUE(p07.SelectHammerBlow(blow, 0));
            if (d == Dating::Undated) {
                CTestInfo info = p07.GetTestInfo();
                info.SetUndated();
                p07.SetTestInfo(info);
            }
            SaveAsChoice choice;
            const std::string piece = Path("piece-" + tag + "-" + std::to_string(blow) + ".W01");
            choice.SetFileName(piece, 0);
            choice.ChooseFirstChannels(p07.GetBlowRecord());
            RecordingMessageSink quiet;
            ASSERT_TRUE(p07.OnSaveAs(choice));
            pieces.push_back(ReadBytes(piece));
        }
        const std::string three = joinedw01::Joined(pieces);
        ASSERT_FALSE(three.empty()) << "a blow has no blow group";
        WriteBytes(Path("three-" + tag + ".W01"), three);
        WriteBytes(Path("one-" + tag + ".W01"), pieces[1]);
    }

    std::string RecordPath(Dating d, int blows) const
    {
        return Path((blows == 3 ? "three-" : "one-") + std::string(d == Dating::Undated ? "undated" : "dated")
                    + ".W01");
    }

    // The record opened as the engineer opens it, blow 2 shown, with the
    // construction date typed where the case has one.
    std::unique_ptr<FrameState> OpenRecord(Dating d, int blows)
    {
        auto frame = std::make_unique<FrameState>();
        RecordingMessageSink quiet;
        if (!frame->OpenDataFile(RecordPath(d, blows))) {
            ADD_FAILURE() << RecordPath(d, blows) << " does not open";
            return nullptr;
        }
        if (blows == 3 && !frame->SelectHammerBlow(2, 0)) {
            ADD_FAILURE() << "blow 2 is not shown";
            return nullptr;
        }
        if (d == Dating::WithConstruction || d == Dating::WithoutConstruction)
            Redate(*frame, d);
        return frame;
    }

    QTemporaryDir dir;
    const TimeZoneScope zone{"CST-8"};
};

// One way of saving the blow: Save As in the format of ext, Save As QTV
// (for HOLVAN), or the tool's save-as.
struct Way {
    enum Kind { SaveAs, Holvan, Tool } kind;
    std::string ext;
    std::string Name() const
    {
        return kind == SaveAs ? "Save As " + ext : kind == Holvan ? std::string("Save As QTV (for HOLVAN)") : "tool " + ext;
    }
};

TEST_F(BlowSaveTargetsTest, EverySaveWritesOneBlowAndNoFileItDidNotWrite)
{
    std::vector<Way> ways;
    for (const std::string& ext : SaveAsChoice::Extensions())
        ways.push_back({Way::SaveAs, ext});
    ways.push_back({Way::Holvan, "QTV"});
    for (const char* ext : {"W01", "VMD3"})
        ways.push_back({Way::Tool, ext});

    // A file of three blows in the formats that hold several: the W01
    // record above, and P07.VMDX as a .VMD3 (its layout).
    const std::string otherW01 = Path("other.W01");
    const std::string otherVmd3 = Path("other.VMD3");

    for (const Way& way : ways) {
        for (const int blows : {1, 3}) {
            for (const Dating dating :
                 {Dating::AsFiled, Dating::WithConstruction, Dating::WithoutConstruction, Dating::Undated}) {
                // The tool opens the record as its file holds it: nothing
                // typed; the window's saves are tried with both edits.
                const bool typed = dating == Dating::WithConstruction || dating == Dating::WithoutConstruction;
                if ((way.kind == Way::Tool) == typed)
                    continue;
                for (const Target target : {Target::New, Target::RecordOpen, Target::ThreeBlows}) {
                    // Only a W01 name is the record's; only W01 and the VMD
                    // family hold three blows.
                    if (target == Target::RecordOpen && way.ext != "W01")
                        continue;
                    if (target == Target::ThreeBlows && way.ext != "W01" && way.ext != "VMD3")
                        continue;
                    SCOPED_TRACE(way.Name() + ", " + std::to_string(blows) + " blow(s), " + DatingName(dating)
                                 + ", onto " + TargetName(target));
                    const std::string record = RecordPath(dating, blows);
                    WriteBytes(otherW01, ReadBytes(RecordPath(Dating::AsFiled, 3)));
                    WriteBytes(otherVmd3, ReadBytes(Sample("P07.VMDX")));
                    for (const std::string& older : {record, otherW01, otherVmd3})
                        DateOlder(older);
                    const std::string path = target == Target::RecordOpen ? record
                                             : target == Target::ThreeBlows
                                                 ? (way.ext == "W01" ? otherW01 : otherVmd3)
                                                 : Path("new-" + std::to_string(blows) + "-"
                                                        + std::to_string(static_cast<int>(dating)) + "."
                                                        + way.ext);
                    std::remove(Path("new-" + std::to_string(blows) + "-" + std::to_string(static_cast<int>(dating))
                                     + "." + way.ext)
                                    .c_str());
                    const Kept recordBefore = KeptOf(record);
                    const Kept otherW01Before = KeptOf(otherW01);
                    const Kept otherVmd3Before = KeptOf(otherVmd3);

                    // What the blow shows before it is written.
                    std::unique_ptr<FrameState> frame = OpenRecord(dating, blows);
                    ASSERT_NE(frame, nullptr);
                    const CTestInfo shown = frame->GetTestInfo();

                    bool written = false;
                    std::string said;
                    if (way.kind == Way::Tool) {
                        frame.reset();
                        QStringList args{QStringLiteral("save-as"), QString::fromStdString(record)};
                        if (blows == 3)
                            args << QStringLiteral("--blow") << QStringLiteral("2");
                        args << QStringLiteral("--out") << QString::fromStdString(path);
                        const ToolRun run = RunQueryTool(args);
                        written = run.exitCode == 0;
                        said = run.err;
                        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.err;
                    } else {
                        // Every list is answered Save (OK), every question
                        // about replacing a file No (OK is no Yes).
                        RecordingMessageSink sink;
                        if (way.kind == Way::SaveAs) {
                            SaveAsChoice choice;
                            choice.SetFileName(path, appSettings().m_nSensorMode);
                            choice.ChooseFirstChannels(frame->GetBlowRecord());
                            written = frame->OnSaveAs(choice);
                        } else {
                            // The CASE waves the other program gets.
                            EnterCaseAnalysis(*frame);
                            ASSERT_FALSE(HasFatalFailure());
                            written = frame->OnSaveAsQtvForHolvan(path);
                        }
                        for (const RecordingMessageSink::Message& m : sink.messages())
                            said += m.text + "\n";
                    }

                    const bool vmd = way.ext.starts_with("VMD");
                    const bool undated = dating == Dating::Undated;
                    if (target == Target::RecordOpen && blows == 3) {
                        EXPECT_FALSE(written);
                        EXPECT_NE(said.find("it is the record open, whose 3 blows are read from it"),
                                  std::string::npos)
                            << said;
                    } else if (target == Target::ThreeBlows) {
                        EXPECT_FALSE(written);
                        // Refused first where the format cannot date the copy;
                        // else the question names the three blows, and No
                        // keeps them.
                        // P07.VMDX holds 20 blows.
                        const std::string held = way.ext == "W01" ? "holds 3 blows (1 to 3)" : "holds 20 blows (1 to 20)";
                        if (!(vmd && undated)) {
                            EXPECT_NE(said.find(held), std::string::npos) << said;
                        }
                    } else if (vmd && undated) {
                        EXPECT_FALSE(written);
                        EXPECT_NE(said.find("no test date"), std::string::npos) << said;
                        EXPECT_FALSE(Exists(path) && target == Target::New);
                    } else {
                        EXPECT_TRUE(written) << said;
                        if (!written)
                            continue;
                        // A copy of one blow of three says so before it is
                        // written.
                        if (blows == 3) {
                            EXPECT_NE(said.find("Blows (blow 2 alone of the 3 of three-"), std::string::npos) << said;
                        }
                        if (way.ext != "X01") {
                            FrameState copy;
                            RecordingMessageSink opening;
                            ASSERT_TRUE(copy.OpenDataFile(path)) << path << ": " << Said(opening);
                            const CTestInfo& info = copy.GetTestInfo();
                            EXPECT_EQ(info.m_nBlowCount, 1);
                            const CalendarDate was = ExpectTestDateKept(shown, info);
                            // The construction date: kept where the format has
                            // a field for it (the VMD family); else the test date
                            // where the reader puts that in its place (QTV, W01),
                            // or none (.000). A date typed that the copy does not
                            // keep, and one the copy shows that the record had
                            // not, the list named before writing.
                            CalendarDate cast;
                            const bool castShown = ParseDateText(info.m_strConstructionDate, cast);
                            const bool numbered = way.ext == "000";
                            if (undated || numbered) {
                                EXPECT_FALSE(castShown && !undated) << info.m_strConstructionDate;
                            } else if (dating == Dating::WithConstruction && vmd) {
                                EXPECT_TRUE(castShown && cast == (CalendarDate{2025, 3, 20}))
                                    << info.m_strConstructionDate;
                            } else {
                                EXPECT_TRUE(castShown && cast == was) << info.m_strConstructionDate;
                            }
                            if (dating == Dating::WithConstruction && !vmd) {
                                EXPECT_NE(said.find("Date Const. (\"2025Y3M20D\")"), std::string::npos) << said;
                            }
                            if (dating == Dating::WithoutConstruction && !numbered) {
                                EXPECT_NE(said.find(vmd ? "Date Const. (none: written as the test date 2025-"
                                                        : "Date Const. (none: reopens as the test date 2025-"),
                                          std::string::npos)
                                    << said;
                            }
                            if (dating == Dating::AsFiled && numbered) {
                                EXPECT_NE(said.find("Date Const. (\""), std::string::npos) << said;
                            }
                        }
                    }
                    // Every file this save did not write is as it was.
                    if (!(written && path == record)) {
                        EXPECT_TRUE(KeptOf(record) == recordBefore) << "the record's file changed";
                    }
                    if (!(written && path == otherW01)) {
                        EXPECT_TRUE(KeptOf(otherW01) == otherW01Before) << "the file of three blows changed";
                    }
                    if (!(written && path == otherVmd3)) {
                        EXPECT_TRUE(KeptOf(otherVmd3) == otherVmd3Before) << "the .VMD3 of many blows changed";
                    }
                }
            }
        }
    }
}

// Save As VMDX writes every blow of a VMD record still in it: from a record
// of one blow (blow 2 of P07.VMDX saved as a .VMD3) and of three (blows 1 to
// 3, the others deleted before Save As VMDX), onto a new file, the record
// open (refused, nothing written) and P07.VMDX's 20 blows (the question
// names them; No keeps them). The file written reopens with the record's
// blows and the dates the list before writing said; an undated record is
// refused, as the format has no "no date"; every other file is as it was.
TEST_F(BlowSaveTargetsTest, SaveAsVmdxWritesTheRecordsBlowsAndNoFileItDidNotWrite)
{
    const std::string one = Path("vone.VMD3");
    const std::string three = Path("vthree.VMDX");
    {
        FrameState p07;
        RecordingMessageSink quiet;
        ASSERT_TRUE(p07.OpenDataFile(Sample("P07.VMDX")));
        ASSERT_TRUE(p07.SelectHammerBlow(2, 0));
        SaveAsChoice choice;
        choice.SetFileName(one, 0);
        choice.ChooseFirstChannels(p07.GetBlowRecord());
        ASSERT_TRUE(p07.OnSaveAs(choice)) << Said(quiet);
    }
    {
        FrameState p07;
        RecordingMessageSink quiet;
        ASSERT_TRUE(p07.OpenDataFile(Sample("P07.VMDX")));
        for (int blow = 4; blow <= 20; ++blow)
            p07.SetBlowValid(blow, false);
        ASSERT_TRUE(p07.OnSaveAsVmdx([&three] { return three; })) << Said(quiet);
    }
    const std::string many = Path("many.VMDX");
    const std::string fresh = Path("vnew.VMDX");

    for (const int blows : {1, 3}) {
        for (const Dating dating :
             {Dating::AsFiled, Dating::WithConstruction, Dating::WithoutConstruction, Dating::Undated}) {
            for (const Target target : {Target::New, Target::RecordOpen, Target::ThreeBlows}) {
                SCOPED_TRACE("Save As VMDX, " + std::to_string(blows) + " blow(s), " + DatingName(dating) + ", onto "
                             + (target == Target::ThreeBlows ? std::string("a file of 20 blows") : TargetName(target)));
                const std::string record = blows == 1 ? one : three;
                const std::string other = blows == 1 ? three : one;
                WriteBytes(many, ReadBytes(Sample("P07.VMDX")));
                std::remove(fresh.c_str());
                for (const std::string& older : {one, three, many})
                    DateOlder(older);
                const std::string path = target == Target::New ? fresh : target == Target::RecordOpen ? record : many;
                const Kept recordBefore = KeptOf(record);
                const Kept otherBefore = KeptOf(other);
                const Kept manyBefore = KeptOf(many);

                FrameState frame;
                {
                    RecordingMessageSink opening;
                    ASSERT_TRUE(frame.OpenDataFile(record)) << Said(opening);
                }
                if (blows == 3) {
                    ASSERT_TRUE(frame.SelectHammerBlow(2, 0));
                }
                Redate(frame, dating);
                const CTestInfo shown = frame.GetTestInfo();
                RecordingMessageSink sink;
                const bool written = frame.OnSaveAsVmdx([&path] { return path; });
                const std::string said = Said(sink);

                if (dating == Dating::Undated) {
                    EXPECT_FALSE(written);
                    EXPECT_NE(said.find("no test date"), std::string::npos) << said;
                } else if (target == Target::RecordOpen) {
                    EXPECT_FALSE(written);
                    EXPECT_NE(said.find("it is the record open"), std::string::npos) << said;
                } else if (target == Target::ThreeBlows) {
                    EXPECT_FALSE(written);
                    EXPECT_NE(said.find("holds 20 blows (1 to 20). Replaced by "
                                        + std::string(blows == 1 ? "blow 1 of vone.VMD3 alone" : "the 3 blows of vthree.VMDX")
                                        + ", it loses all 20 of them."),
                              std::string::npos)
                        << said;
                } else {
                    EXPECT_TRUE(written) << said;
                    if (written) {
                        ExpectReopensAsShown(path, blows, shown, said);
                    }
                    if (dating == Dating::WithoutConstruction) {
                        EXPECT_NE(said.find("Date Const. (none: written as the test date 2025-"), std::string::npos)
                            << said;
                    }
                }
                if (!written) {
                    EXPECT_EQ(Exists(fresh), false);
                }
                EXPECT_TRUE(KeptOf(record) == recordBefore) << "the record's file changed";
                EXPECT_TRUE(KeptOf(other) == otherBefore) << "the other record's file changed";
                EXPECT_TRUE(KeptOf(many) == manyBefore) << "the file of 20 blows changed";
            }
        }
    }
}

// Save Result Record from CASE Analysis writes the blow's analysis as a
// .cas, whose name no file of several blows can have: from a W01 record of
// one blow and of three (blow 2 shown), and from a .cas record, onto a new
// .cas, another .cas, and the .cas open (one blow: it is the record itself,
// rewritten). The file written reopens with one blow and the dates shown;
// every other file is as it was.
TEST_F(BlowSaveTargetsTest, SaveResultRecordWritesOneBlowAndNoFileItDidNotWrite)
{
    const std::string cas = Path("record.cas");
    const std::string another = Path("another.cas");
    const std::string fresh = Path("rnew.cas");
    for (const auto& [made, from] : {std::pair{cas, RecordPath(Dating::AsFiled, 1)},
                                     std::pair{another, RecordPath(Dating::AsFiled, 3)}}) {
        FrameState frame;
        RecordingMessageSink quiet;
        ASSERT_TRUE(frame.OpenDataFile(from));
        EnterCaseAnalysis(frame);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(frame.SaveResultRecord(made)) << Said(quiet);
    }
    const std::string casBytes = ReadBytes(cas);
    const std::string anotherBytes = ReadBytes(another);

    enum class Source { W01One, W01Three, Cas };
    for (const Source source : {Source::W01One, Source::W01Three, Source::Cas}) {
        for (const Dating dating :
             {Dating::AsFiled, Dating::WithConstruction, Dating::WithoutConstruction, Dating::Undated}) {
            for (const Target target : {Target::New, Target::RecordOpen, Target::ThreeBlows}) {
                if (target == Target::RecordOpen && source != Source::Cas)
                    continue;
                const char* sourceName = source == Source::W01One ? "a W01 of one blow"
                                         : source == Source::W01Three ? "a W01 of three blows"
                                                                      : "a .cas";
                SCOPED_TRACE(std::string("Save Result Record from ") + sourceName + ", " + DatingName(dating) + ", onto "
                             + (target == Target::ThreeBlows ? std::string("another .cas") : TargetName(target)));
                WriteBytes(cas, casBytes);
                WriteBytes(another, anotherBytes);
                std::remove(fresh.c_str());
                const std::string record = source == Source::Cas ? cas
                                           : RecordPath(dating == Dating::Undated ? Dating::Undated : Dating::AsFiled,
                                                        source == Source::W01One ? 1 : 3);
                const std::vector<std::string> files{cas, another, RecordPath(Dating::AsFiled, 1),
                                                     RecordPath(Dating::AsFiled, 3), RecordPath(Dating::Undated, 1),
                                                     RecordPath(Dating::Undated, 3)};
                for (const std::string& older : files)
                    DateOlder(older);
                const std::string path = target == Target::New ? fresh : target == Target::RecordOpen ? cas : another;
                std::vector<Kept> before;
                for (const std::string& file : files)
                    before.push_back(KeptOf(file));

                FrameState frame;
                {
                    RecordingMessageSink opening;
                    ASSERT_TRUE(frame.OpenDataFile(record)) << Said(opening);
                }
                if (source == Source::W01Three) {
                    ASSERT_TRUE(frame.SelectHammerBlow(2, 0));
                }
                if (source == Source::Cas || dating != Dating::Undated)
                    Redate(frame, dating);
                EnterCaseAnalysis(frame);
                ASSERT_FALSE(HasFatalFailure());
                const CTestInfo shown = frame.GetTestInfo();
                RecordingMessageSink sink;
                const bool written = frame.SaveResultRecord(path);
                const std::string said = Said(sink);
                EXPECT_TRUE(written) << said;
                if (written) {
                    ExpectReopensAsShown(path, 1, shown, said);
                }
                for (std::size_t k = 0; k < files.size(); ++k) {
                    if (!(written && files[k] == path)) {
                        EXPECT_TRUE(KeptOf(files[k]) == before[k]) << files[k] << " changed";
                    }
                }
            }
        }
    }
}

} // namespace
