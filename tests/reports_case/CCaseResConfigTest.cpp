// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseResConfig.h"

#include "CCaseReportModel.h"
#include "CPrintPageSettings.h"
#include "MessageSink.h"
#include "UiLanguageScope.h"

#include "../files/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using scratch::ScratchFolder;

std::string ReadFile(const std::string& path)
{
    // Reads the whole file as bytes; a missing file gives an empty string, since nothing is copied
    // from a stream that failed to open.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    // Binary mode writes the bytes as given, NUL and 0xff included. The temporary stream closes at
    // the end of this statement, so the data is on disk before the test reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// Distinct check states for each format, so that a record read into the
// wrong format shows.
void SetFormatChecks(CCaseReportModel& model, int format)
{
    // For format 0 the curves tick indexes 0, 3, 6 and 9, for format 1 indexes 2, 5 and 8.
    // Projects alternate starting at 0 or 1, the first format + 3 pile entries are ticked, results
    // are ticked from index format onward, and the beta mode is format % 2.
    for (std::size_t i = 0; i < model.m_nCurveChecks.size(); ++i)
        model.m_nCurveChecks[i] = static_cast<int>((i + static_cast<std::size_t>(format)) % 3 == 0);
    for (std::size_t i = 0; i < model.m_nProjectChecks.size(); ++i)
        model.m_nProjectChecks[i] = static_cast<int>((i + static_cast<std::size_t>(format)) % 2 == 0);
    for (std::size_t i = 0; i < model.m_nPileChecks.size(); ++i)
        model.m_nPileChecks[i] = static_cast<int>(i < static_cast<std::size_t>(format) + 3);
    for (std::size_t i = 0; i < model.m_nResultChecks.size(); ++i)
        model.m_nResultChecks[i] = static_cast<int>(i >= static_cast<std::size_t>(format));
    model.m_nBetaMode = format % 2;
}

TEST(CCaseResConfigTest, FirstSaveWritesTheWholeFile)
{
    LanguageScope english(kEnglish);
    ScratchFolder folder;
    CPrintPageSettings settings;
    settings.SetReportDefaults();
    CCaseReportModel model(&settings);
    model.ResetSelection();
    model.m_nFormat = 2;
    model.m_nBetaMode = 1;
    // DefaultPath appends the file name to a folder given with its trailing slash.
    const std::string path = CCaseResConfig::DefaultPath(folder.path() + "/");
    EXPECT_EQ(path, folder / "CaseResConfig.xml");
    CCaseResConfig config(&model, path);
    ASSERT_TRUE(config.Save());

    const std::string text = ReadFile(path);
    // The file must start with the XML declaration, then the root, then the print settings,
    // indented four spaces per level.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CaseResConfig>\n    <PrintSettings>", 0), 0u)
        << text;
    const std::size_t style = text.find("<ReportStyle>2</ReportStyle>");
    // Format 2 is stored under Report3, the element name being the format plus one. The curves
    // read 1;1, six zeros, then 1;1: the reset's two ticks plus the ticked entries at 8 and 9. The
    // project list holds the reset's six ticks.
    const std::size_t record = text.find("<Report3>\n        <WaveSelCheck>1;1;0;0;0;0;0;0;1;1</WaveSelCheck>\n"
                                         "        <ProjInfoCheck>1;1;0;0;1;1;1;0;0;1</ProjInfoCheck>\n");
    EXPECT_NE(style, std::string::npos);
    EXPECT_NE(record, std::string::npos);
    EXPECT_LT(style, record);
    // IntegralityIndex carries the beta mode of 1 and closes the record, which is the last element
    // in the root.
    EXPECT_NE(text.find("<IntegralityIndex>1</IntegralityIndex>\n    </Report3>\n</CaseResConfig>"),
              std::string::npos)
        << text;
    // A first save writes only the record of the current format.
    EXPECT_EQ(text.find("Report1"), std::string::npos);
}

// All five records written one after the other come back into a fresh
// model, each into its own format.
TEST(CCaseResConfigTest, FiveRecordsRoundTrip)
{
    ScratchFolder folder;
    const std::string path = folder / "CaseResConfig.xml";
    CPrintPageSettings settings;
    settings.SetReportDefaults();
    settings.m_nLeftMargin = 21;
    // The header holds <, >, & and a double quote, which must be escaped in the XML and come back
    // unchanged.
    settings.m_strHeader = "Quay <4> & \"piles\"";
    {
        CCaseReportModel model(&settings);
        CCaseResConfig config(&model, path);
        for (int format = 0; format < 5; ++format) {
            SetFormatChecks(model, format);
            // Each call stores that format's record; the model's checks were set to that format's
            // own pattern just before.
            ASSERT_TRUE(config.StoreReport(format, true));
        }
        SetFormatChecks(model, 3);
        model.m_nFormat = 3;
        // Save writes format 3's record again, which moves it after Report5, as checked below.
        ASSERT_TRUE(config.Save());
    }
    const std::string text = ReadFile(path);
    for (const char* name : {"<Report1>", "<Report2>", "<Report3>", "<Report5>", "<Report4>"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_LT(text.find("<Report5>"), text.find("<Report4>")) << "the record saved last stands last";

    CPrintPageSettings loadedSettings;
    CCaseReportModel loaded(&loadedSettings);
    CCaseResConfig config(&loaded, path);
    ASSERT_TRUE(config.Load());
    // Load sets both the current and the previous format from ReportStyle, and fills the print
    // settings the model points to.
    EXPECT_EQ(loaded.m_nFormat, 3);
    EXPECT_EQ(loaded.m_nPrevFormat, 3);
    EXPECT_EQ(loadedSettings.m_nLeftMargin, 21);
    EXPECT_EQ(loadedSettings.m_strHeader, "Quay <4> & \"piles\"");
    for (int format = 0; format < 5; ++format) {
        SCOPED_TRACE(format);
        CCaseReportModel expected;
        SetFormatChecks(expected, format);
        // LoadReport reads one format's record into the model's check groups, overwriting what the
        // previous format left there.
        ASSERT_TRUE(config.LoadReport(format, true));
        EXPECT_EQ(loaded.m_nCurveChecks, expected.m_nCurveChecks);
        EXPECT_EQ(loaded.m_nProjectChecks, expected.m_nProjectChecks);
        EXPECT_EQ(loaded.m_nPileChecks, expected.m_nPileChecks);
        EXPECT_EQ(loaded.m_nResultChecks, expected.m_nResultChecks);
        EXPECT_EQ(loaded.m_nBetaMode, expected.m_nBetaMode);
    }
}

TEST(CCaseResConfigTest, FormatSwitchWithoutFileWritesOnlyThatRecord)
{
    ScratchFolder folder;
    const std::string path = folder / "CaseResConfig.xml";
    CCaseReportModel model;
    CCaseResConfig config(&model, path);
    // Without a file, Load and LoadReport both fail and the model keeps its defaults.
    EXPECT_FALSE(config.Load()) << "no file: the defaults apply";
    EXPECT_FALSE(config.LoadReport(1, true));
    // StoreReport creates the file with only that record, with no print settings and no
    // ReportStyle, so a later Load still fails.
    ASSERT_TRUE(config.StoreReport(0, true));
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("<Report1>"), std::string::npos);
    EXPECT_EQ(text.find("PrintSettings"), std::string::npos);
    EXPECT_EQ(text.find("ReportStyle"), std::string::npos);
    EXPECT_FALSE(config.Load()) << "no ReportStyle yet";
}

TEST(CCaseResConfigTest, ReadingRecords)
{
    struct Case {
        const char* name;
        const char* body;
        bool loads;
        int format;
        std::array<int, 10> curves;
        std::array<int, 10> project;
        int betaMode;
    };
    // The pile and result lists, with IntegralityIndex 1, are appended only to bodies that reach
    // ProjInfoCheck, so a body cut before it lacks every later list.
    const std::string lists14 = "<PileInfoCheck>1</PileInfoCheck><ResSelCheck>0</ResSelCheck>";
    const std::array<int, 10> none{};
    const Case cases[] = {
        {"two project entries", "<ReportStyle>1</ReportStyle><Report2><WaveSelCheck>1</WaveSelCheck>"
                                "<ProjInfoCheck>1;1</ProjInfoCheck>",
         true, 1, {1}, {1, 1}, 0},
        {"twelve curve entries", "<ReportStyle>1</ReportStyle><Report2>"
                                 "<WaveSelCheck>1;0;1;0;1;0;1;0;1;0;1;1</WaveSelCheck><ProjInfoCheck>0</ProjInfoCheck>",
         true, 1, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0}, {}, 0},
        // Each entry is read whole: " 0" and "00" are 0, where the text
        // compared with "0" counted them as ticked.
        {"entries read as whole numbers", "<ReportStyle>1</ReportStyle><Report2>"
                                          "<WaveSelCheck>2;0; 0;00;1</WaveSelCheck><ProjInfoCheck>0</ProjInfoCheck>",
         true, 1, {1, 0, 0, 0, 1}, {}, 0},
        // "x" counted as ticked: no entry that is no number changes a tick.
        {"an entry that is no number keeps every tick", "<ReportStyle>1</ReportStyle><Report2>"
                                                        "<WaveSelCheck>1;x</WaveSelCheck><ProjInfoCheck>1</ProjInfoCheck>",
         false, 1, none, none, 0},
        {"format out of range is One", "<ReportStyle>7</ReportStyle><Report1><WaveSelCheck>1</WaveSelCheck>"
                                       "<ProjInfoCheck>1</ProjInfoCheck>",
         true, 0, {1}, {1}, 0},
        {"negative format is One", "<ReportStyle>-2</ReportStyle><Report1><WaveSelCheck>1</WaveSelCheck>"
                                   "<ProjInfoCheck>1</ProjInfoCheck>",
         true, 0, {1}, {1}, 0},
        {"missing list fails after the lists before", "<ReportStyle>1</ReportStyle><Report2>"
                                                      "<WaveSelCheck>1;1</WaveSelCheck>",
         false, 1, {1, 1}, none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder / "CaseResConfig.xml";
        const bool complete = std::string(c.body).find("ProjInfoCheck") != std::string::npos;
        // The closing tag matches the record the body opened: Report1 for the cases that expect
        // format 0, Report2 otherwise.
        WriteFile(path, std::string("<?xml version=\"1.0\"?><CaseResConfig>") + c.body
                            + (complete ? lists14 + "<IntegralityIndex>1</IntegralityIndex>" : "") + "</"
                            + (std::string(c.body).find("<Report1>") != std::string::npos ? "Report1" : "Report2")
                            + "></CaseResConfig>");
        CCaseReportModel model;
        // A load never writes 7, so a project entry still at 7 shows the group was not read. A
        // list of two entries still sets the other eight to 0, as the first case shows.
        model.m_nProjectChecks.fill(7);
        CCaseResConfig config(&model, path);
        const LanguageScope english(kEnglish);
        RecordingMessageSink sink;
        // ReportStyle is read first: even when a list fails, the format has already taken its
        // value (1 in the failing cases). An out-of-range or negative style gives format 0 and
        // reads Report1.
        EXPECT_EQ(config.Load(), c.loads);
        // An entry that is no number is told with the file, the list and
        // the entry; nothing else is said.
        if (std::string(c.body).find(";x") != std::string::npos) {
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].text, "The settings file " + path
                                                   + " is not used: WaveSelCheck 2 \"x\" is no whole number. The "
                                                     "default settings are used.");
        } else {
            EXPECT_EQ(sink.count(), 0u);
        }
        EXPECT_EQ(model.m_nFormat, c.format);
        // Curves are read before projects. Twelve entries fill only the ten slots, "2" counts as
        // ticked, and a missing project list still leaves the two curve ticks read.
        EXPECT_EQ(model.m_nCurveChecks, c.curves);
        if (c.loads) {
            EXPECT_EQ(model.m_nProjectChecks, c.project);
            // The appended IntegralityIndex 1 becomes beta mode 1.
            EXPECT_EQ(model.m_nBetaMode, 1);
        } else {
            EXPECT_EQ(model.m_nProjectChecks[0], 7) << "groups after the missing one are untouched";
        }
    }
}

TEST(CCaseResConfigTest, MissingBetaModeIsZero)
{
    ScratchFolder folder;
    const std::string path = folder / "CaseResConfig.xml";
    WriteFile(path, "<CaseResConfig><ReportStyle>0</ReportStyle><Report1><WaveSelCheck>1</WaveSelCheck>"
                    "<ProjInfoCheck>1</ProjInfoCheck><PileInfoCheck>1</PileInfoCheck><ResSelCheck>1</ResSelCheck>"
                    "</Report1></CaseResConfig>");
    CCaseReportModel model;
    model.m_nBetaMode = 1;
    CCaseResConfig config(&model, path);
    // Without IntegralityIndex the load still succeeds, and the beta mode drops to 0 from the 1 it
    // held.
    EXPECT_TRUE(config.Load());
    EXPECT_EQ(model.m_nBetaMode, 0);
}

// A file that is not a configuration is never overwritten: it is kept
// aside as .bad with a message, and the save writes a fresh file.
TEST(CCaseResConfigTest, DamagedFileIsKeptAside)
{
    LanguageScope english(kEnglish);
    struct Case {
        const char* name;
        std::string text;
    };
    // Covers a cut-off document, a well-formed file with another root, an empty file and bytes
    // that are not text.
    const Case cases[] = {
        {"not XML", "<CaseResConfig><ReportStyle>1</Report"},
        {"another root", "<?xml version=\"1.0\"?><PileDrivingPrintConfig><ReportStyle>1</ReportStyle>"
                         "</PileDrivingPrintConfig>"},
        {"empty", ""},
        {"binary", std::string("\x00\x01\xff<", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder / "CaseResConfig.xml";
        WriteFile(path, c.text);
        RecordingMessageSink sink;
        CCaseReportModel model;
        CCaseResConfig config(&model, path);
        EXPECT_FALSE(config.Load());
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_NE(sink.messages()[0].text.find("CaseResConfig.xml.bad"), std::string::npos);
        // The .bad copy keeps the exact bytes, including the NUL of the binary case, and the
        // original path is left free.
        EXPECT_EQ(ReadFile(config.GetBadFilePath()), c.text);
        EXPECT_FALSE(std::filesystem::exists(path));

        model.m_nFormat = 4;
        // The save after the failed load writes a fresh file without a second message, and that
        // file loads back with format 4.
        ASSERT_TRUE(config.Save());
        EXPECT_EQ(sink.count(), 1u);
        ASSERT_TRUE(config.Load());
        EXPECT_EQ(model.m_nFormat, 4);
        // Saving does not touch the .bad copy already kept.
        EXPECT_EQ(ReadFile(config.GetBadFilePath()), c.text);
    }

    // A damaged file met first by a save is kept aside the same way.
    ScratchFolder folder;
    const std::string path = folder / "CaseResConfig.xml";
    WriteFile(path, "<<<");
    RecordingMessageSink sink;
    CCaseReportModel model;
    CCaseResConfig config(&model, path);
    // StoreReport meets the damaged file before any load, keeps it aside with one message, then
    // writes format 2's record as Report3.
    ASSERT_TRUE(config.StoreReport(2, true));
    EXPECT_EQ(sink.count(), 1u);
    EXPECT_EQ(ReadFile(config.GetBadFilePath()), "<<<");
    EXPECT_NE(ReadFile(path).find("<Report3>"), std::string::npos);
}

// Something that is not a file in the configuration's place is neither read,
// moved nor replaced.
TEST(CCaseResConfigTest, FolderInTheFilesPlaceIsLeftAlone)
{
    ScratchFolder folder;
    const std::string path = folder / "CaseResConfig.xml";
    std::filesystem::create_directory(path);
    RecordingMessageSink sink;
    CCaseReportModel model;
    CCaseResConfig config(&model, path);
    // A directory at the path makes both Load and Save fail without moving or removing it and
    // without creating a .bad copy.
    EXPECT_FALSE(config.Load());
    EXPECT_FALSE(config.Save());
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(config.GetBadFilePath()));
    // Said once, naming the file: the choices of this run are not kept.
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find(path), std::string::npos) << sink.messages()[0].text;
}

TEST(CCaseResConfigTest, ChecksText)
{
    const std::array<int, 10> states{1, 1, 0, 0, 0, 0, 0, 0, 5, -1};
    // Any nonzero state is written as 1, so 5 and -1 both become "1"; an empty array gives an
    // empty string.
    EXPECT_EQ(CCaseResConfig::JoinChecks(states), "1;1;0;0;0;0;0;0;1;1");
    EXPECT_EQ(CCaseResConfig::JoinChecks({}), "");
    std::array<int, 3> out{};
    std::string fault;
    // Two entries into an empty target fail; four entries into three slots fill the three, ignore
    // the fourth and leave the fault text empty.
    EXPECT_FALSE(CCaseResConfig::SplitChecks("1;1", {}, "WaveSelCheck", fault));
    EXPECT_TRUE(CCaseResConfig::SplitChecks("0;1;1;0", out, "WaveSelCheck", fault));
    EXPECT_EQ(out, (std::array<int, 3>{0, 1, 1}));
    EXPECT_EQ(fault, "");
    // An entry that is no whole number ("x" counted as ticked) leaves the
    // ticks as they were, naming the list, the entry and its text.
    const LanguageScope english(kEnglish);
    for (const char* text : {"1;x;0", "1;1,5;0", "1;;0"}) {
        SCOPED_TRACE(text);
        std::array<int, 3> kept{0, 0, 1};
        fault.clear();
        EXPECT_FALSE(CCaseResConfig::SplitChecks(text, kept, "WaveSelCheck", fault));
        EXPECT_EQ(kept, (std::array<int, 3>{0, 0, 1}));
        // Cuts out the middle entry: "1;x;0" gives "x", "1;1,5;0" gives "1,5" and "1;;0" gives an
        // empty entry, which has its own wording. Entries are counted from 1.
        const std::string entry = std::string(text).substr(2, std::string(text).size() - 4);
        EXPECT_EQ(fault, entry.empty() ? "WaveSelCheck 2 is empty where the file states a number"
                                       : "WaveSelCheck 2 \"" + entry + "\" is no whole number");
    }
    // The element name is "Report" followed by the format plus one.
    EXPECT_EQ(CCaseResConfig::GetReportElementName(0), "Report1");
    EXPECT_EQ(CCaseResConfig::GetReportElementName(4), "Report5");
}

} // namespace
