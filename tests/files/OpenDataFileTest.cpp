// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The open routine: file types, the folder listing and what a failed or
// successful open leaves behind.
#include "FrameState.h"

#include "DataFileType.h"
#include "MessageSink.h"
#include "OpenFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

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
TEST_F(OpenDataFileTest, AFailedOpenKeepsThePreviousFile)
{
    VmdSpec recipe;
    recipe.blows = 2;
    WriteVmd(folder / "A.vmd", recipe);
    WriteVmd(folder / "B.vmd", recipe);
    ASSERT_TRUE(frame.OpenDataFile(folder / "B.vmd"));
    const std::string title = frame.GetTitle();
    const std::vector<std::string> names = ListedNames(frame);
    const int kind = frame.m_nRecordKind;

    TempFolder other;
    // Alone in its folder, a file that cannot be listed leaves the scan
    // with nothing; beside a readable one it reaches the reader.
    TempFolder unreadable;
    vmdfix::WriteFile(unreadable / "short.vmd", {1, 2, 3});
    vmdfix::WriteFile(other / "short.vmd", {1, 2, 3});
    std::filesystem::create_directory(other / "x.vmd");
    vmdfix::WriteFile(other / "x.vmd/file", openfix::MakeVmd(recipe).bytes);
    // A kind that has no force pairs 3 and 4, with a force code in pair 3.
    VmdSpec refused = recipe;
    refused.kind = 0;
    refused.codes = {1, 1, 1, 0};
    WriteVmd(other / "refused.vmd", refused);
    vmdfix::WriteFile(other / "bad.QTV", {1, 2, 3});

    struct Case {
        std::string path;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {unreadable / "short.vmd", {}},
        {other / "short.vmd", {".VMD File Error"}},
        {other / "x.vmd/file", {}},
        {other / "unknown.vmdz", {}},
        {other / "refused.vmd", {".VMD File Error"}},
        {other / "bad.QTV", {"File Not Open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        appSettings().m_bDefectAutoAnalysis = true;
        frame.m_bPileSetLoadFlag = true;
        RecordingMessageSink sink;
        EXPECT_FALSE(frame.OpenDataFile(c.path));
        std::vector<std::string> shown;
        for (const RecordingMessageSink::Message& m : sink.messages())
            shown.push_back(m.text);
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(frame.GetFilePath(), folder / "B.vmd");
        EXPECT_EQ(appSettings().m_nFileType, DataFileType::Vmd);
        EXPECT_EQ(frame.GetTitle(), title);
        EXPECT_EQ(ListedNames(frame), names);
        EXPECT_EQ(frame.m_nRecordKind, kind);
        EXPECT_TRUE(appSettings().m_bDefectAutoAnalysis);
        EXPECT_TRUE(frame.m_bPileSetLoadFlag);
    }
    EXPECT_EQ(frame.GetTestInfo().m_nBlowCount, 2);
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
    frame.m_nRecordKind = -2;
    EXPECT_FALSE(frame.OpenDataFile(folder / "r.vmd"));
    EXPECT_FALSE(frame.m_bFileLoaded);
    EXPECT_EQ(frame.m_nRecordKind, -2);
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
    frame.m_bVmdxSaved = true;
    frame.m_bPileSetLoadFlag = true;
    appSettings().m_bDefectAutoAnalysis = true;
    ASSERT_TRUE(SetStandard(2));

    recipe.blows = 3;
    WriteVmd(folder / "B.vmd", recipe);
    ASSERT_TRUE(frame.OpenDataFile(folder / "B.vmd"));
    EXPECT_TRUE(frame.IsBlowValid(3));
    EXPECT_FALSE(frame.IsHammerMarkedInvalid(4));
    EXPECT_EQ(frame.GetBlowValidityCount(), 3);
    EXPECT_FALSE(frame.m_bVmdxSaved);
    EXPECT_FALSE(frame.m_bPileSetLoadFlag);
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
    ASSERT_EQ(frame.m_nRecordKind, 4);
    frame.m_bVmdxSaved = true;

    vmdfix::WriteFile(folder / "b.fit", openfix::MakeFit("2023Y5M6D").bytes);
    ASSERT_TRUE(frame.OpenDataFile(folder / "b.fit"));
    EXPECT_TRUE(frame.m_bFileLoaded);
    EXPECT_EQ(frame.m_nRecordKind, 0);
    EXPECT_FALSE(frame.m_bVmdxSaved);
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
    EXPECT_EQ(frame.m_nCurrentBlow, 1);
}

TEST_F(OpenDataFileTest, Vmd3SetNeedsTwoBlowsAndTheUpperCaseExtension)
{
    struct Case {
        const char* name;
        int blows;
        bool set;
    };
    const Case cases[] = {
        {"a.VMD3", 2, true},
        {"b.vmd3", 2, false},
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
