// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportListLoader.h"

#include "AnsiField.h"
#include "CCasFile.h"
#include "CReportArgs.h"
#include "MessageSink.h"
#include "PathText.h"
#include "ScratchFolder.h"
#include "UiLanguageScope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>

using scratch::ScratchFolder;
using scratch::WriteText;

namespace {

// A CASE result record of the project and pile, written by the record's own
// writer (its reader is tested on its own).
void WriteRecord(const std::string& path, const std::string& project, const std::string& pile)
{
    ResultTagBlock tag;
    tag.SetTagText(CCasFile::kTag);
    tag.version = 1;
    ResultInfoBlock info;
    SetAnsiField(info.projectName, project);
    SetAnsiField(info.pileId, pile);
    SetAnsiField(info.instrumentModel, "QTV-M5");
    const auto data = std::make_unique<CasDataBlock>();
    data->length = 10.0f;
    data->area = 0.2f;
    data->waveSpeed = 4.0f;
    data->density = 2400.0f;
    data->dt = 0.1f;
    data->count = 100;
    data->t1 = 1.0f;
    data->t2 = 6.0f;
    // A blow: a record whose force and ZV stay flat holds none.
    for (std::size_t i = 10; i < 20; ++i)
        data->force[i] = data->zv[i] = 1000.0f;
    const auto rec = std::make_unique<CCasFile>();
    rec->SetMainBlocks(tag, info, *data);
    ASSERT_TRUE(rec->Write(path));
}

std::string Pile(const CReportListLoader& loader, int group, int item)
{
    const CReportGroup* g = loader.GetGroupList().GetAt(group);
    const CReportPileItem* i = g == nullptr ? nullptr : g->GetItem(item);
    return i == nullptr ? "(none)" : i->PileName + "@" + i->OriginalFile;
}

class CReportListLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteRecord(m_folder / "a1.cas", "Pier", "A1");
        WriteRecord(m_folder / "b1.cas", "Bridge", "B1");
        WriteRecord(m_folder / "a2.cas2", "Pier", "A2");
    }
    std::string List(const std::string& name, const std::string& text) const
    {
        WriteText(m_folder / name, text);
        return m_folder / name;
    }

    ScratchFolder m_folder;
    RecordingMessageSink m_sink;
};

} // namespace

TEST_F(CReportListLoaderTest, EmptyListGivesNoGroups)
{
    CReportListLoader loader;
    EXPECT_FALSE(loader.LoadFromListFile(List("empty.txt", "")));
    EXPECT_EQ(loader.GetGroupList().GetCount(), 0);
    EXPECT_FALSE(loader.LoadFromListFile(m_folder / "missing.txt"));
    EXPECT_EQ(m_sink.count(), 0u);
}

// The second naming of a record replaces the first; projects form groups in
// the order they first appear; the second list starts from nothing.
TEST_F(CReportListLoaderTest, GroupsRecordsByProject)
{
    const std::string a1 = m_folder / "a1.cas";
    const std::string a2 = m_folder / "a2.cas2";
    const std::string b1 = m_folder / "b1.cas";
    // Windows line ends, a missing file, a file that is no record, a data
    // record instead of its CASE result, an empty line and a last line
    // without its end.
    WriteText(m_folder / "junk.cas", "not a record");
    WriteText(m_folder / "P07.VMD", "a record of blows");
    const LanguageScope english(1);
    CReportListLoader loader;
    std::vector<ListedFileRefusal> refused;
    ASSERT_TRUE(loader.LoadFromListFile(List("list.txt", a1 + "\r\n" + b1 + "\r\n" + m_folder / "gone.cas"
                                                             + "\r\n" + m_folder / "junk.cas" + "\r\n"
                                                             + m_folder / "P07.VMD" + "\r\n\r\n" + a1 + "\r\n" + a2),
                                        &refused));
    // The lines that named nothing readable, each with its own reason, for
    // a caller that reports them.
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[0].shown, m_folder / "gone.cas");
    EXPECT_EQ(refused[0].reason, "there is no such file");
    EXPECT_EQ(refused[1].shown, m_folder / "junk.cas");
    // Its 12 bytes, where a record has 164,897.
    EXPECT_EQ(refused[1].reason,
              "not a readable CASE result file: cut short at byte 12 (the record needs at least 164897 bytes)");
    EXPECT_EQ(refused[2].shown, m_folder / "P07.VMD");
    EXPECT_EQ(refused[2].reason, "a .VMD record, not a CASE result file");
    const CReportGroupList& groups = loader.GetGroupList();
    ASSERT_EQ(groups.GetCount(), 2);
    EXPECT_EQ(groups.GetAt(0)->GetProjectName(), "Pier");
    EXPECT_EQ(groups.GetAt(0)->GetCount(), 2);
    EXPECT_EQ(Pile(loader, 0, 0), "A1@" + a1);
    EXPECT_EQ(Pile(loader, 0, 1), "A2@" + a2);
    EXPECT_EQ(groups.GetAt(1)->GetProjectName(), "Bridge");
    EXPECT_EQ(Pile(loader, 1, 0), "B1@" + b1);
    EXPECT_EQ(groups.GetAt(0)->GetItem(0)->InstrumentNo, "QTV-M5");
    EXPECT_EQ(loader.GetDefaultItem().PileName, "A1");
    EXPECT_EQ(m_sink.count(), 0u);

    ASSERT_TRUE(loader.LoadFromListFile(List("second.txt", b1 + "\n")));
    ASSERT_EQ(groups.GetCount(), 1);
    EXPECT_EQ(Pile(loader, 0, 0), "B1@" + b1);
    EXPECT_EQ(loader.GetDefaultItem().PileName, "B1");
}

TEST_F(CReportListLoaderTest, EmptyPathLeavesTheGroups)
{
    CReportListLoader loader;
    ASSERT_TRUE(loader.LoadFromListFile(List("list.txt", m_folder / "a1.cas")));
    EXPECT_FALSE(loader.LoadFromListFile(""));
    EXPECT_EQ(loader.GetGroupList().GetCount(), 1);
}

// The list is only read: a list the user may not write is still loaded.
TEST_F(CReportListLoaderTest, ReadOnlyListLoads)
{
    const std::string list = List("list.txt", m_folder / "b1.cas");
    ASSERT_EQ(chmod(list.c_str(), 0444), 0);
    CReportListLoader loader;
    EXPECT_TRUE(loader.LoadFromListFile(list));
}

// A list written on Linux names its files in UTF-8, one written on a Chinese
// Windows system in GBK: both find the same record with a Chinese name, and
// a relative path names a file beside the list, wherever the run starts.
TEST_F(CReportListLoaderTest, ListsInUtf8OrGbkWithRelativePaths)
{
    // "桩基" (pile foundation) in UTF-8 and in GBK.
    const std::string utf8Name = "\xE6\xA1\xA9\xE5\x9F\xBA";
    const std::string gbkName = "\xD7\xAE\xBB\xF9";
    const std::string folder = m_folder / utf8Name;
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    WriteRecord(folder + "/c1.cas", "Harbour", "C1");
    const std::string record = folder + "/c1.cas";
    // The UTF-8 lists in the English interface, where GBK was once assumed
    // for them; the GBK lists in the Chinese one, whose code page they use.
    struct Case {
        const char* name;
        std::string line;
        int language;
    };
    const Case cases[] = {
        {"absolute UTF-8", record, 1},
        {"absolute GBK", std::string(m_folder.path()) + "/" + gbkName + "/c1.cas", 0},
        {"relative UTF-8", utf8Name + "/c1.cas", 1},
        {"relative GBK", gbkName + "/c1.cas", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LanguageScope language(c.language);
        CReportListLoader loader;
        std::vector<ListedFileRefusal> refused;
        EXPECT_TRUE(loader.LoadFromListFile(List("list.txt", c.line + "\r\n"), &refused));
        EXPECT_TRUE(refused.empty()) << refused.front().shown;
        EXPECT_EQ(Pile(loader, 0, 0), "C1@" + record);
    }
}

// A record copied from a Chinese system keeps its GBK name, and a list
// gathered on several systems mixes GBK and UTF-8 lines: each line is read
// on its own, the GBK-named record is opened by the bytes of its name, a
// UTF-8 name is not read as GBK, and a name that is neither and names no
// file is refused as such, shown as far as it can be read.
TEST_F(CReportListLoaderTest, ListsMixingGbkAndUtf8Names)
{
    // "桩基" (pile foundation) and "承台" (pile cap) in GBK and UTF-8.
    const std::string gbkName = "\xD7\xAE\xBB\xF9.cas";
    const std::string utf8Name = "\xE6\x89\xBF\xE5\x8F\xB0.cas";
    WriteRecord(m_folder / gbkName, "Harbour", "G1");
    WriteRecord(m_folder / utf8Name, "Harbour", "U1");
    // 0xFF starts no character in either.
    const std::string broken = "\xFF\xFE.cas";
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        const LanguageScope scope(language);
        CReportListLoader loader;
        std::vector<ListedFileRefusal> refused;
        ASSERT_TRUE(loader.LoadFromListFile(
            List("list.txt", gbkName + "\r\n" + utf8Name + "\r\n" + broken + "\r\n" + m_folder / gbkName + "\n"),
            &refused));
        const CReportGroupList& groups = loader.GetGroupList();
        ASSERT_EQ(groups.GetCount(), 1);
        ASSERT_EQ(groups.GetAt(0)->GetCount(), 2) << "the GBK name listed twice is one pile";
        EXPECT_EQ(Pile(loader, 0, 0), "G1@" + m_folder / gbkName);
        EXPECT_EQ(Pile(loader, 0, 1), "U1@" + m_folder / utf8Name);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].reason, language == 1 ? "the name is neither UTF-8 nor GBK, and no file has it"
                                                   : "文件名既不是UTF-8也不是GBK编码，也没有此名称的文件");
        EXPECT_EQ(refused[0].shown.rfind(std::string(m_folder.path()) + "/", 0), 0u) << refused[0].shown;
    }
    // How a GBK path is shown: read as GBK, part by part.
    EXPECT_EQ(ShownPathText("/\xE6\xA1\xA9/" + gbkName), "/\xE6\xA1\xA9/\xE6\xA1\xA9\xE5\x9F\xBA.cas");
}

// A pipe as the list would never end, a device never stop giving bytes:
// only a regular file of a list's size is read, and why another is not is
// said.
TEST_F(CReportListLoaderTest, AListThatIsNotARegularFileIsRefusedAtOnce)
{
    const std::string pipe = m_folder / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string large = m_folder / "large.txt";
    {
        std::ofstream out(large, std::ios::binary);
        out.seekp(5 * 1024 * 1024);
        out.put('\n');
    }
    const LanguageScope english(1);
    struct Case {
        std::string list;
        std::string error;
    };
    const Case cases[] = {
        {pipe, "The list is not a regular file: " + pipe},
        {"/dev/zero", "The list is not a regular file: /dev/zero"},
        {std::string(m_folder.path()), "The list is not a regular file: " + std::string(m_folder.path())},
        {large, "The list is larger than 4 MB, more than any list of records: " + large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        CReportListLoader loader;
        EXPECT_FALSE(loader.LoadFromListFile(c.list));
        EXPECT_EQ(loader.GetListError(), c.error);
    }
}

TEST(CReportArgsTest, OneInstanceUntilReleased)
{
    CReportArgs& args = CReportArgs::GetInstance();
    args.SetFirstArg("/lists/piles.txt");
    args.SetSecondArg("/out");
    EXPECT_EQ(&CReportArgs::GetInstance(), &args);
    EXPECT_EQ(CReportArgs::GetInstance().GetFirstArg(), "/lists/piles.txt");
    EXPECT_EQ(CReportArgs::GetInstance().GetSecondArg(), "/out");
    CReportArgs::Release();
    EXPECT_EQ(CReportArgs::GetInstance().GetFirstArg(), "");
    EXPECT_EQ(CReportArgs::GetInstance().GetSecondArg(), "");
    CReportArgs::Release();
}
