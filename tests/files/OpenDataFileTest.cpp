// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The open routine: file types, the folder listing and what a failed or
// successful open leaves behind.
#include "FrameState.h"

#include "DataFileType.h"
#include "MessageSink.h"
#include "OpenFailure.h"
#include "OpenFixture.h"
#include "Unprivileged.h"
#include "../support/UiLanguageScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

using openfix::EventLog;
using openfix::TempFolder;
using openfix::VmdSpec;
using openfix::WriteQtv;
using openfix::WriteVmd;

namespace {

std::vector<std::string> ListedNames(const FrameState& frame)
{
    std::vector<std::string> names;
    for (const TestFileInfo& e : frame.GetTestFiles().GetEntries())
        names.push_back(e.m_strName);
    return names;
}

class OpenDataFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        appSettings() = AppSettings();
        frame.SetObserver(&log);
    }

    const openfix::TimeZoneScope zone;
    const openfix::GlobalsGuard globals;
    TempFolder folder;
    EventLog log;
    FrameState frame;
};

} // namespace

TEST_F(OpenDataFileTest, TheExtensionOfTheNameGivesTheType)
{
    struct Case {
        const char* path;
        int type;
    };
    const Case cases[] = {
        {"/d/A.vmd", DataFileType::Vmd},     {"/d/A.Vmd", DataFileType::Vmd},
        {"/d/A.VMDX", DataFileType::Vmd},    {"/d/a.vmd2", DataFileType::Vmd},
        {"/d/a.VMD3", DataFileType::Vmd},    {"/d/b.qtv", DataFileType::Qtv},
        {"/d/c.000", DataFileType::Numbered}, {"/d/c.003", DataFileType::Numbered},
        {"/d/c.004", DataFileType::None},    {"/d/d.x01", DataFileType::X01},
        {"/d/e.W01", DataFileType::W01},     {"/d/f.cas", DataFileType::CaseResult},
        {"/d/f.CAS2", DataFileType::CaseResult}, {"/d/g.Fit", DataFileType::FitResult},
        {"/d/h.vmd ", DataFileType::None},   {"/d/h.vmdz", DataFileType::None},
        {"relative.qtv", DataFileType::Qtv}, {"/d/noext", DataFileType::None},
        // A dot in a folder name counts for nothing.
        {"/d/x.vmd/file", DataFileType::None}, {"/d/a.b/file", DataFileType::None},
        {"/d/x.vmd/a.X01", DataFileType::X01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DataFileType::GetPathType(c.path), c.type);
    }
    // Only ASCII letters fold: no other byte turns into a listed extension.
    EXPECT_EQ(DataFileType::GetDataFileTypeFromExt("qtv"), DataFileType::Qtv);
    EXPECT_EQ(DataFileType::GetDataFileTypeFromExt("\xC3\xA9"), DataFileType::None);
    EXPECT_EQ(DataFileType::GetDataFileTypeFromExt(""), DataFileType::None);
}

// The folder scan takes the regular files whose extension equals the
// opened one exactly, and lists them in natural order; names without an
// extension, other spellings of it, sub-folders and unreadable files stay
// out.
TEST_F(OpenDataFileTest, OpeningListsTheFolderInNaturalOrder)
{
    VmdSpec recipe;
    recipe.blows = 2;
    for (const char* name : {"A.vmd", "A.Vmd", "B.vmd", "C.VMD", "2.vmd", "10.vmd", "file01.vmd", "file1.vmd", "file"})
        WriteVmd(folder / name, recipe);
    vmdfix::WriteFile(folder / "short.vmd", {1, 2, 3});
    std::filesystem::create_directory(folder / "D.vmd");
    WriteVmd(folder / "D.vmd/E.vmd", recipe);

    ASSERT_TRUE(frame.OpenDataFile(folder / "B.vmd"));
    const std::vector<std::string> names = ListedNames(frame);
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"2.vmd", "10.vmd", "A.vmd", "B.vmd"}));
    // file01 and file1 rank equal: either order.
    EXPECT_EQ(std::set<std::string>(names.begin() + 4, names.end()),
              (std::set<std::string>{"file01.vmd", "file1.vmd"}));
    const TestFileInfo& b = *frame.GetTestFiles().GetAt(3);
    EXPECT_EQ(b.m_strPath, folder / "B.vmd");
    EXPECT_EQ(b.m_nBlowCount, 2);
    EXPECT_EQ(b.m_nType, DataFileType::Vmd);
    EXPECT_EQ(frame.GetFilePath(), folder / "B.vmd");
    EXPECT_EQ(appSettings().m_nFileType, DataFileType::Vmd);
    EXPECT_EQ(frame.GetTitle(), FrameState::GetVersionBanner() + (folder / "B.vmd"));
    ASSERT_FALSE(log.events.empty());
    EXPECT_EQ(log.events.front(), "listed");
    EXPECT_EQ(log.events.back(), "opened");
    EXPECT_TRUE(log.Has("tree"));

    // A file of the list opens without a new scan.
    log.events.clear();
    ASSERT_TRUE(frame.OpenDataFile(folder / "10.vmd"));
    EXPECT_FALSE(log.Has("listed"));
    EXPECT_EQ(ListedNames(frame).size(), 6u);

    // Another spelling of the extension is a list of its own.
    ASSERT_TRUE(frame.OpenDataFile(folder / "A.Vmd"));
    EXPECT_EQ(ListedNames(frame), std::vector<std::string>{"A.Vmd"});
    ASSERT_TRUE(frame.OpenDataFile(folder / "C.VMD"));
    EXPECT_EQ(ListedNames(frame), std::vector<std::string>{"C.VMD"});
}

// A failed open leaves path, type, title, list and settings as they were,
// silently when the name or the folder gives nothing to open, with the
// reader's message when it refuses the file.
// Guards the one message of a refused open: it names the file and says
// why (missing, a folder, no permission, another kind of file, a damaged
// record with its reader's own words), for every format, and the record
// open before stays open with its folder list, settings and title.
TEST_F(OpenDataFileTest, ARefusedFileIsToldWhichAndWhyAndThePreviousStays)
{
    VmdSpec recipe;
    recipe.blows = 2;
    WriteVmd(folder / "A.vmd", recipe);
    WriteVmd(folder / "B.vmd", recipe);
    ASSERT_TRUE(frame.OpenDataFile(folder / "B.vmd"));
    const std::string title = frame.GetTitle();
    const std::vector<std::string> names = ListedNames(frame);
    const int kind = frame.GetRecordKind();

    // A record of the type cut short, or its signature with too little after it.
    const auto signed40 = [](const std::string& tag) {
        std::vector<std::uint8_t> bytes(40, 0);
        std::copy(tag.begin(), tag.end(), bytes.begin());
        return bytes;
    };
    TempFolder made;
    WriteQtv(made / "whole.QTV");
    std::vector<std::uint8_t> halfQtv = vmdfix::ReadFile(made / "whole.QTV");
    halfQtv.resize(halfQtv.size() / 2);
    std::vector<std::uint8_t> halfVmd = openfix::MakeVmd(recipe).bytes;
    const std::size_t wholeVmd = halfVmd.size();
    halfVmd.resize(wholeVmd / 2);
    // Where the copy broke off, and how long the record is (at least).
    const auto cut = [](std::size_t at, std::size_t whole) {
        return "cut short at byte " + std::to_string(at) + " (the record needs at least " + std::to_string(whole)
               + " bytes).";
    };
    const std::string header = "PILE P07\r\nAREA 0.16\r\n";
    struct Format {
        const char* extension;
        std::vector<std::uint8_t> damaged;
        std::string damagedText;
        const char* typeName;
    };
    // A QTV file holds at least 15360 bytes, an X01 block 8448, a CASE
    // record 164897, a fit record its 165774 bytes of blocks.
    const Format formats[] = {
        {"VMDX", halfVmd, ".VMD File Error: " + cut(wholeVmd / 2, wholeVmd), "VMD"},
        {"QTV", halfQtv, "File Not Open: " + cut(halfQtv.size(), 15360), "QTV"},
        {"000", {header.begin(), header.end()},
         "000 File Not Open: its header gives no sample interval (STIME=, FRE: or FREQ:).", "PDA text (.000)"},
        // Whole or cut, an X01 file is never opened: that is its reason.
        {"X01", std::vector<std::uint8_t>(256, 0),
         "The file's format is invalid: X01 records are written by Save As only; the program does not open them.",
         "X01"},
        // Its first item is of no group a W01 record starts with.
        {"W01", std::vector<std::uint8_t>(64, 0), "Damaged record: damaged at byte 0: an item of group 0 has no place in the identification.", "W01"},
        {"cas", signed40("TvxCas-1"), "File Not Open: " + cut(40, 164897), "CASE result"},
        {"fit", signed40("Fit"), "Can't Open File: " + cut(40, 165774), "fit result"},
    };
    const std::string text = "Project notes, not a record.\n";
    const std::vector<std::uint8_t> binary = {0x7F, 'E', 'L', 'F', 2, 1, 1, 0, 0, 0};

    for (const Format& f : formats) {
        TempFolder other;
        const std::string ext = f.extension;
        std::filesystem::create_directory(other / ("dir." + ext));
        // A text file for a binary format; a binary one for the text format.
        vmdfix::WriteFile(other / ("foreign." + ext),
                          ext == "000" ? binary : std::vector<std::uint8_t>(text.begin(), text.end()));
        vmdfix::WriteFile(other / ("damaged." + ext), f.damaged);
        vmdfix::WriteFile(other / ("locked." + ext), f.damaged);
        std::filesystem::permissions(other / ("locked." + ext), std::filesystem::perms::none);

        struct Case {
            std::string name;
            OpenFailure::Reason reason;
            std::string why;
        };
        std::vector<Case> cases = {
            {"gone." + ext, OpenFailure::Missing, "The file does not exist."},
            {"dir." + ext, OpenFailure::NotRegularFile, "It is a folder, not a file."},
            {"foreign." + ext, OpenFailure::NotThisType, std::string("It is not a ") + f.typeName + " record."},
            {"damaged." + ext, OpenFailure::Damaged, f.damagedText},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            appSettings().m_bDefectAutoAnalysis = true;
            frame.SetPileSetLoadFlag(true);
            RecordingMessageSink sink;
            EXPECT_FALSE(frame.OpenDataFile(other / c.name));
            EXPECT_EQ(frame.GetOpenFailure().reason, c.reason);
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].text, "Cannot open " + (other / c.name) + ":\n" + c.why);
            // The X01 reader's refusal is an information box, every other
            // refusal a box captioned "Error".
            const bool x01 = ext == "X01" && (c.reason == OpenFailure::NotThisType || c.reason == OpenFailure::Damaged);
            EXPECT_EQ(sink.messages()[0].caption, x01 ? "Information" : "Error");
            EXPECT_EQ(frame.GetFilePath(), folder / "B.vmd");
            EXPECT_EQ(appSettings().m_nFileType, DataFileType::Vmd);
            EXPECT_EQ(frame.GetTitle(), title);
            EXPECT_EQ(ListedNames(frame), names);
            EXPECT_EQ(frame.GetRecordKind(), kind);
            EXPECT_TRUE(appSettings().m_bDefectAutoAnalysis);
            EXPECT_TRUE(frame.GetPileSetLoadFlag());
        }
        // The Chinese interface captions the same boxes "Error" and "提示".
        {
            LanguageScope chinese(kChinese);
            RecordingMessageSink sink;
            EXPECT_FALSE(frame.OpenDataFile(other / ("damaged." + ext)));
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].caption, ext == "X01" ? "提示" : "Error");
        }
        // Root reads every file: the permission case runs as a user who is
        // not root, on the frame as it stands.
        const std::string locked = other / ("locked." + ext);
        unprivileged::Hand(other.path());
        EXPECT_TRUE(unprivileged::Run([&] {
            RecordingMessageSink sink;
            return !frame.OpenDataFile(locked) && frame.GetOpenFailure().reason == OpenFailure::NoPermission
                   && sink.count() == 1u
                   && sink.messages()[0].text == "Cannot open " + locked + ":\nYou have no permission to read it."
                   && frame.GetFilePath() == folder / "B.vmd" && frame.GetTitle() == title;
        })) << locked;
    }

    // Beside a readable record the reader itself refuses: a kind without
    // force pairs 3 and 4, with a force code in pair 3.
    VmdSpec refused = recipe;
    refused.kind = 0;
    refused.codes = {1, 1, 1, 0};
    WriteVmd(folder / "refused.vmd", refused);
    vmdfix::WriteFile(folder / "notes", {'x'});
    const struct {
        std::string path;
        OpenFailure::Reason reason;
        std::string why;
    } beside[] = {
        {folder / "refused.vmd", OpenFailure::Damaged,
         ".VMD File Error: a force channel in pair 3 or 4, which a record of kind 0 does not have."},
        {folder / "notes", OpenFailure::NotThisType, "Its name has no extension of a record this program opens."},
    };
    for (const auto& c : beside) {
        SCOPED_TRACE(c.path);
        RecordingMessageSink sink;
        EXPECT_FALSE(frame.OpenDataFile(c.path));
        EXPECT_EQ(frame.GetOpenFailure().reason, c.reason);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, "Cannot open " + c.path + ":\n" + c.why);
        EXPECT_EQ(ListedNames(frame), names);
    }
    EXPECT_EQ(frame.GetTestInfo().m_nBlowCount, 2);

    // The same in Chinese.
    g_UiLanguage = 0;
    RecordingMessageSink sink;
    EXPECT_FALSE(frame.OpenDataFile(folder / "gone.vmd"));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "无法打开 " + (folder / "gone.vmd") + "：\n文件不存在。");
}

// The refusal of the VMD reader comes before anything changes: the loaded
// flag and record kind stay as the previous file left them.
TEST_F(OpenDataFileTest, ARefusedRecordLeavesLoadedFlagAndKind)
{
    VmdSpec refused;
    refused.kind = 7;
    refused.codes = {1, 0, 0, 1};
    WriteVmd(folder / "r.vmd", refused);
    RecordingMessageSink sink;
    frame.SetRecordKind(-2);
    EXPECT_FALSE(frame.OpenDataFile(folder / "r.vmd"));
    EXPECT_FALSE(frame.IsFileLoaded());
    EXPECT_EQ(frame.GetRecordKind(), -2);
    EXPECT_EQ(appSettings().m_nFileType, -1);
    EXPECT_EQ(frame.GetFilePath(), "");
    EXPECT_EQ(frame.GetTestFiles().GetCount(), 0);
}

// A successful open starts the per-file settings afresh: Del flags and
// tree marks sized for the new record, the VMDX state gone, the first
// testing standard (a CASE result brings its own), the load flag and the
// defect analysis off.
TEST_F(OpenDataFileTest, ASuccessfulOpenResetsThePerFileSettings)
{
    VmdSpec recipe;
    recipe.blows = 5;
    WriteVmd(folder / "A.vmd", recipe);
    ASSERT_TRUE(frame.OpenDataFile(folder / "A.vmd"));
    frame.SetBlowValid(3, false);
    frame.SetHammerMarkedInvalid(4, true);
    frame.SetVmdxSaved(true);
    frame.SetPileSetLoadFlag(true);
    appSettings().m_bDefectAutoAnalysis = true;
    ASSERT_TRUE(SetStandard(2));

    recipe.blows = 3;
    WriteVmd(folder / "B.vmd", recipe);
    ASSERT_TRUE(frame.OpenDataFile(folder / "B.vmd"));
    EXPECT_TRUE(frame.IsBlowValid(3));
    EXPECT_FALSE(frame.IsHammerMarkedInvalid(4));
    EXPECT_EQ(frame.GetBlowValidityCount(), 3);
    EXPECT_FALSE(frame.IsVmdxSaved());
    EXPECT_FALSE(frame.GetPileSetLoadFlag());
    EXPECT_FALSE(appSettings().m_bDefectAutoAnalysis);
    EXPECT_EQ(appSettings().m_nStandard, 0);

    vmdfix::WriteFile(folder / "c.cas", openfix::MakeCas("2024-3-5", "7:8:9", 2).bytes);
    ASSERT_TRUE(frame.OpenDataFile(folder / "c.cas"));
    EXPECT_EQ(appSettings().m_nStandard, 2);
    EXPECT_EQ(appSettings().m_nFileType, DataFileType::CaseResult);
    EXPECT_EQ(frame.GetTestFiles().GetAt(0)->m_nBlowCount, 0);
}

// The fit reader sets neither the loaded flag nor the record kind; the
// open routine does, so that a VMD record opened before is not taken for
// the fit's.
TEST_F(OpenDataFileTest, OpeningAFitResetsTheFlagsThePreviousFileLeft)
{
    VmdSpec recipe;
    recipe.blows = 2;
    recipe.kind = 4;
    WriteVmd(folder / "A.vmd2", recipe);
    ASSERT_TRUE(frame.OpenDataFile(folder / "A.vmd2"));
    ASSERT_EQ(frame.GetRecordKind(), 4);
    frame.SetVmdxSaved(true);

    vmdfix::WriteFile(folder / "b.fit", openfix::MakeFit("2023Y5M6D").bytes);
    ASSERT_TRUE(frame.OpenDataFile(folder / "b.fit"));
    EXPECT_TRUE(frame.IsFileLoaded());
    EXPECT_EQ(frame.GetRecordKind(), 0);
    EXPECT_FALSE(frame.IsVmdxSaved());
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeMatchAnalysis);
}

// A QTV file is listed alone, with an empty name, however many QTV files
// its folder holds.
TEST_F(OpenDataFileTest, AQtvFileIsListedAlone)
{
    WriteQtv(folder / "a.QTV");
    WriteQtv(folder / "b.QTV");
    ASSERT_TRUE(frame.OpenDataFile(folder / "a.QTV"));
    ASSERT_EQ(frame.GetTestFiles().GetCount(), 1);
    const TestFileInfo& e = *frame.GetTestFiles().GetAt(0);
    EXPECT_EQ(e.m_strName, "");
    EXPECT_EQ(e.m_strPath, folder / "a.QTV");
    EXPECT_EQ(e.m_nBlowCount, 1);
    EXPECT_EQ(appSettings().m_nFileType, DataFileType::Qtv);
    EXPECT_EQ(frame.GetCurrentBlow(), 1);
}

// A .VMD3 record is one whatever the case its name was typed in.
TEST_F(OpenDataFileTest, Vmd3SetNeedsTwoBlowsAndTheVmd3Extension)
{
    struct Case {
        const char* name;
        int blows;
        bool set;
    };
    const Case cases[] = {
        {"a.VMD3", 2, true},
        {"b.vmd3", 2, true},
        {"e.Vmd3", 2, true},
        {"c.VMD3", 1, false},
        {"d.VMDX", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VmdSpec recipe;
        recipe.blows = c.blows;
        WriteVmd(folder / c.name, recipe);
        ASSERT_TRUE(frame.OpenDataFile(folder / c.name));
        EXPECT_EQ(frame.IsVmd3Set(), c.set);
    }
}

TEST_F(OpenDataFileTest, OpenFileByTypeRefusesOtherTypesAndLeavesTheStateAlone)
{
    VmdSpec recipe;
    WriteVmd(folder / "A.vmd", recipe);
    EXPECT_FALSE(frame.OpenFileByType(folder / "A.vmd", 7));
    EXPECT_FALSE(frame.OpenFileByType(folder / "A.vmd", -1));
    EXPECT_TRUE(log.events.empty());

    // Loading for a report: the record, but no listing and no file type.
    ASSERT_TRUE(frame.OpenFileByType(folder / "A.vmd", DataFileType::Vmd));
    EXPECT_EQ(frame.GetTestFiles().GetCount(), 0);
    EXPECT_EQ(appSettings().m_nFileType, -1);
    EXPECT_EQ(frame.GetTestInfo().m_nBlowCount, 1);
}
