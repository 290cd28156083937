// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CAnalysisRecordFile.h"

#include "ProgramUtils.h"
#include "ScratchFolder.h"
#include "XmlHelpers.h"
#include "UtcTestZone.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <array>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

using scratch::EnvScope;
using scratch::ReadText;
using scratch::ScratchFolder;
using scratch::WriteText;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// The instant the injected clock reports. Each test sets it, and changing it between two appends
// gives each record its own AnalysisTime.
std::time_t s_now = 0;
// Installed through SetClockFunction, so every time stamp the history writer produces depends only
// on s_now and never on the wall clock.
std::time_t TestClock()
{
    return s_now;
}

// The exact order of the eight children every Record must have. The walk in
// TwoAppendsGiveTwoRecordsInOrder compares siblings against this list and then requires that no
// ninth element follows.
constexpr std::array<const char*, 8> kChildren = {"ProjectType", "InstrumentNo", "ProjectName",
                                                  "PileName",    "OriginalFile", "AnalysisFile",
                                                  "AnalysisTime", "FileType"};

// The history goes to a scratch data folder for each test.
class CAnalysisRecordFileTest : public ::testing::Test {
protected:
    // Member order matters here: m_folder is declared first, so the scratch folder exists before
    // m_xdg points XDG_DATA_HOME at it. The clock that was installed before is kept so the
    // destructor can put it back.
    CAnalysisRecordFileTest()
        : m_xdg("XDG_DATA_HOME", m_folder.path()), m_previousClock(SetClockFunction(&TestClock))
    {
        // Every test starts at this instant; the first expected AnalysisTime string is this value
        // rendered in UTC.
        s_now = 1700000000; // 2023-11-14 22:13:20 UTC
    }
    // Restores the clock the constructor replaced, so tests that run later in the same binary
    // never see TestClock.
    ~CAnalysisRecordFileTest() override { SetClockFunction(m_previousClock); }

    // Builds an item whose two file paths derive from the pile name, e.g. "P-07" gives
    // "/data/P-07.VMD" and "/data/P-07.cas". ProjectType is not set here, so its expected value in
    // the record comes from the writer or the item's defaults.
    static CReportPileItem Item(const std::string& pile)
    {
        CReportPileItem item;
        item.InstrumentNo = "QTV-M5";
        item.ProjectName = "港口码头";
        item.PileName = pile;
        item.OriginalFile = "/data/" + pile + ".VMD";
        item.AnalysisFile = "/data/" + pile + ".cas";
        item.FileType = 0;
        return item;
    }

    // The expected history location under the scratch XDG_DATA_HOME. Tests read and seed the file
    // here directly, and PathIsInTheUserDataFolder compares GetPath with it.
    std::string HistoryPath() const { return m_folder.path() + "/Velmaris Technology/Tarvex/Record.xml"; }

    // The per-test data folder; it must stay declared before m_xdg, which is initialised from its
    // path.
    ScratchFolder m_folder;
    // Keeps XDG_DATA_HOME pointed at m_folder for the lifetime of the fixture.
    EnvScope m_xdg;
    // The clock function in force before this fixture, returned by SetClockFunction and restored
    // in the destructor.
    ClockFunction m_previousClock;
};

// Returns an empty string both for a missing child and for a child without text, so a mismatch
// shows as an ordinary string difference instead of a null dereference.
std::string ChildText(const XMLElement* record, const char* name)
{
    const XMLElement* child = record->FirstChildElement(name);
    return child == nullptr || child->GetText() == nullptr ? std::string() : child->GetText();
}

} // namespace

TEST_F(CAnalysisRecordFileTest, PathIsInTheUserDataFolder)
{
    EXPECT_EQ(CAnalysisRecordFile::GetPath(), HistoryPath());
}

TEST_F(CAnalysisRecordFileTest, TwoAppendsGiveTwoRecordsInOrder)
{
    // The first append happens at s_now = 1700000000.
    ASSERT_TRUE(CAnalysisRecordFile::AppendRecord(Item("P-07")));
    // Advancing the clock by 100 s makes the second record 22:15:00, which shows that each append
    // reads the clock anew instead of reusing one time.
    s_now = 1700000100;
    ASSERT_TRUE(CAnalysisRecordFile::AppendRecord(Item("P-08")));

    const std::string text = ReadText(HistoryPath());
    // The declaration names no encoding; the file is UTF-8 and indented.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\n<ArrayOfRecord>\n    <Record>\n", 0), 0u) << text;
    // The project name appears literally in the file text, so non-ASCII text is written as UTF-8
    // bytes and not as character references.
    EXPECT_NE(text.find("<ProjectName>港口码头</ProjectName>"), std::string::npos);

    XMLDocument doc;
    ASSERT_EQ(doc.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
    const XMLElement* root = doc.FirstChildElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Name(), "ArrayOfRecord");
    // A history created from nothing has exactly one top-level element.
    EXPECT_EQ(root->NextSiblingElement(), nullptr);

    const char* piles[] = {"P-07", "P-08"};
    // 1700000000 renders as 22:13:20; adding 100 s gives 22:15:00, in the form "YYYY-MM-DD
    // HH:MM:SS".
    const char* times[] = {"2023-11-14 22:13:20", "2023-11-14 22:15:00"};
    const XMLElement* record = root->FirstChildElement();
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->Name(), "Record");
        // Checks both the names and the order of the children, not only their presence.
        const XMLElement* child = record->FirstChildElement();
        for (const char* name : kChildren) {
            ASSERT_NE(child, nullptr);
            EXPECT_STREQ(child->Name(), name);
            child = child->NextSiblingElement();
        }
        // After the eighth expected name no further child may follow.
        EXPECT_EQ(child, nullptr);
        EXPECT_EQ(ChildText(record, "ProjectType"), "声波");
        EXPECT_EQ(ChildText(record, "InstrumentNo"), "QTV-M5");
        EXPECT_EQ(ChildText(record, "PileName"), piles[r]);
        EXPECT_EQ(ChildText(record, "OriginalFile"), std::string("/data/") + piles[r] + ".VMD");
        EXPECT_EQ(ChildText(record, "AnalysisFile"), std::string("/data/") + piles[r] + ".cas");
        EXPECT_EQ(ChildText(record, "AnalysisTime"), times[r]);
        // The integer FileType 0 is stored as the text "0".
        EXPECT_EQ(ChildText(record, "FileType"), "0");
        record = record->NextSiblingElement();
    }
    // Two appends give exactly two records, with no extra or duplicated entry.
    EXPECT_EQ(record, nullptr);
}

// A file whose root is another element keeps it; the entry goes into a
// second top-level "ArrayOfRecord" after it.
TEST_F(CAnalysisRecordFileTest, ForeignRootGetsAHistoryRootAfterIt)
{
    // The folder has to exist before the foreign file can be seeded at the history path.
    std::filesystem::create_directories(m_folder.path() + "/Velmaris Technology/Tarvex");
    WriteText(HistoryPath(), "<?xml version=\"1.0\"?>\n<Settings>\n    <Keep>1</Keep>\n</Settings>\n");
    ASSERT_TRUE(CAnalysisRecordFile::AppendRecord(Item("P-07")));

    XMLDocument doc;
    ASSERT_EQ(doc.LoadFile(HistoryPath().c_str()), tinyxml2::XML_SUCCESS);
    const XMLElement* first = doc.FirstChildElement();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Name(), "Settings");
    // The foreign root keeps its own content after the append.
    EXPECT_EQ(ChildText(first, "Keep"), "1");
    const XMLElement* second = first->NextSiblingElement();
    ASSERT_NE(second, nullptr);
    // The history is added as a second top-level element, so the resulting file has two roots,
    // which tinyxml2 still loads.
    EXPECT_STREQ(second->Name(), "ArrayOfRecord");
    ASSERT_NE(second->FirstChildElement("Record"), nullptr);
    EXPECT_EQ(ChildText(second->FirstChildElement("Record"), "PileName"), "P-07");
}

TEST_F(CAnalysisRecordFileTest, DamagedHistoryIsLeftAlone)
{
    std::filesystem::create_directories(m_folder.path() + "/Velmaris Technology/Tarvex");
    // The elements are left unclosed, so the file cannot be parsed. The append has to fail and
    // leave the bytes untouched rather than replacing a history it could not read.
    const std::string damaged = "<?xml version=\"1.0\"?>\n<ArrayOfRecord><Record>";
    WriteText(HistoryPath(), damaged);
    EXPECT_FALSE(CAnalysisRecordFile::AppendRecord(Item("P-07")));
    // A byte-for-byte comparison shows that the file was not rewritten, not even partially.
    EXPECT_EQ(ReadText(HistoryPath()), damaged);
}

// Texts have no length limit: a long path is kept whole.
TEST_F(CAnalysisRecordFileTest, LongTextsAreKeptWhole)
{
    CReportPileItem item = Item("P-07");
    // 600 'd' characters plus a non-ASCII file name check both that nothing is truncated and that
    // multibyte text survives the round trip.
    item.OriginalFile = "/" + std::string(600, 'd') + "/桩.VMD";
    ASSERT_TRUE(CAnalysisRecordFile::AppendRecord(item));
    XMLDocument doc;
    ASSERT_EQ(doc.LoadFile(HistoryPath().c_str()), tinyxml2::XML_SUCCESS);
    // Only one top-level element exists here, because the history was created fresh in this test.
    const XMLElement* record = doc.FirstChildElement("ArrayOfRecord")->FirstChildElement("Record");
    EXPECT_EQ(ChildText(record, "OriginalFile"), item.OriginalFile);
}

// Nothing to write to: no history path at all.
TEST(CAnalysisRecordFileNoHomeTest, NoDataFolderIsAFailure)
{
    // With both XDG_DATA_HOME and HOME empty there is no base from which to derive a data folder.
    EnvScope xdg("XDG_DATA_HOME", "");
    EnvScope home("HOME", "");
    EXPECT_EQ(CAnalysisRecordFile::GetPath(), "");
    // Even a default item is refused when GetPath yields nothing.
    EXPECT_FALSE(CAnalysisRecordFile::AppendRecord(CReportPileItem()));
}

TEST(XmlHelpersTest, SetChildTextChangesOnlyTheFirstOfItsName)
{
    XMLDocument doc;
    XMLElement* parent = doc.NewElement("Parent");
    doc.InsertEndChild(parent);
    // Two children with the same name, so the test can tell whether the setter touches only the
    // first.
    XMLElement* first = XmlAddChild(&doc, parent, "Item", "one");
    XMLElement* second = XmlAddChild(&doc, parent, "Item", "two");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // XmlSetChildText returns the first child with that name and changes its text in place,
    // without adding a new element.
    EXPECT_EQ(XmlSetChildText(&doc, parent, "Item", "changed"), first);
    EXPECT_STREQ(first->GetText(), "changed");
    EXPECT_STREQ(second->GetText(), "two");

    // With no child named "Count" present, the setter appends a new one as the last child and
    // stores the integer as decimal text.
    XMLElement* added = XmlSetChildInt(&doc, parent, "Count", -42);
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(added->GetText(), "-42");
    EXPECT_EQ(parent->LastChildElement(), added);
    EXPECT_EQ(XmlFindChild(parent, "Count"), added);

    // An empty name and a null parent both find nothing.
    EXPECT_EQ(XmlFindChild(parent, ""), nullptr);
    EXPECT_EQ(XmlFindChild(nullptr, "Item"), nullptr);
    // An empty name, a null parent or a null document makes the setter return nullptr. The check
    // on "first" below shows that none of these calls changed anything.
    EXPECT_EQ(XmlSetChildText(&doc, parent, "", "x"), nullptr);
    EXPECT_EQ(XmlSetChildText(&doc, nullptr, "Item", "x"), nullptr);
    EXPECT_EQ(XmlSetChildText(nullptr, parent, "Item", "x"), nullptr);
    EXPECT_STREQ(first->GetText(), "changed");
}
