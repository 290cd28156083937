// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseHeadSetData.h"

#include "MessageSink.h"
#include "UiLanguageScope.h"

#include "../files/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using scratch::ScratchFolder;
using Strings = CCaseHeadSetData::Strings;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Lines(std::initializer_list<const char*> lines, const char* ending)
{
    std::string out;
    for (const char* line : lines)
        out += std::string(line) + ending;
    return out;
}

// A template as older files hold it: GBK text, every line ending in CR CR LF,
// an empty fifth title. The bytes were encoded outside this program.
const std::string kFixtureBytes =
    "\xB9\xA4\xB3\xCC\xC3\xFB\xB3\xC6\r\r\n"   // 工程名称
    "\xD7\xAE\xBA\xC5\r\r\n"                   // 桩号
    "\xBC\xEC\xB2\xE2\xC8\xD5\xC6\xDA\r\r\n"   // 检测日期
    "Lot\r\r\n"
    "\r\r\n"
    "\xBC\xEC\xB2\xE2\xC8\xCB\xD4\xB1\r\r\n"   // 检测人员
    "\xC4\xCF\xBE\xA9\xB3\xA4\xBD\xAD\xB4\xF3\xC7\xC5\r\r\n"  // 南京长江大桥
    "P-17\r\r\n"
    "2026-03-05\r\r\n"
    "B-3\r\r\n"
    "\r\r\n"
    "\xD5\xC5\xC8\xFD\r\r\n"                   // 张三
    "Y\r\r\n";

const Strings kFixtureStrings = {"工程名称", "桩号",  "检测日期",   "Lot", "",   "检测人员", "南京长江大桥",
                                 "P-17",     "2026-03-05", "B-3", "", "张三",     "Y"};

} // namespace

// Guards the stored byte form: a file of the older program reads into the
// same texts, and writing them gives the same bytes again.
TEST(CCaseHeadSetDataTest, FixtureReadsAndWritesBackByteForByte)
{
    ScratchFolder folder;
    WriteFile(folder / "Site A.myt", kFixtureBytes);
    CCaseHeadSetData store(folder.path());
    ASSERT_EQ(store.LoadAll(), 1);
    ASSERT_EQ(store.TemplateNames(), std::vector<std::string>{"Site A"});
    EXPECT_EQ(store.templates().at("Site A"), kFixtureStrings);

    ASSERT_TRUE(store.SelectTemplate("Site A"));
    CCaseHeadSetData::Slots titles, values;
    int twoRows = 0;
    store.GetCurrent(titles, values, twoRows);
    EXPECT_EQ(titles[3], "Lot");
    EXPECT_EQ(values[5], "张三");
    EXPECT_EQ(twoRows, 1);

    ASSERT_TRUE(store.SaveTemplate("Site B"));
    EXPECT_EQ(ReadFile(folder / "Site B.myt"), kFixtureBytes);
}

// An empty first title is the line CR CR LF; it must come back as an empty
// title, not shift the lines after it.
TEST(CCaseHeadSetDataTest, EmptyFirstTitleRoundTrips)
{
    ScratchFolder folder;
    CCaseHeadSetData store(folder.path());
    store.SetCurrent({"", "Pile ID", "x", "", "", ""}, {"", "P-1", "v", "", "", "last"}, false);
    ASSERT_TRUE(store.SaveTemplate("E"));
    EXPECT_EQ(ReadFile(folder / "E.myt").substr(0, 13), "\r\r\nPile ID\r\r\n");

    CCaseHeadSetData reopened(folder.path());
    ASSERT_EQ(reopened.LoadAll(), 1);
    EXPECT_EQ(reopened.templates().at("E"), store.current());
}

// Files made by other editors end their lines differently; every form reads
// whole (no character lost), and a short file gives empty strings.
TEST(CCaseHeadSetDataTest, LineEndingsReadWhole)
{
    const std::initializer_list<const char*> lines = {"A", "B", "C", "D", "E", "F", "1",
                                                      "2", "3", "4", "5", "6", "Y"};
    const Strings whole = {"A", "B", "C", "D", "E", "F", "1", "2", "3", "4", "5", "6", "Y"};
    struct Case {
        const char* name;
        std::string bytes;
        Strings expected;
    };
    std::string noFinalEnding = Lines(lines, "\r\n");
    noFinalEnding.resize(noFinalEnding.size() - 2);
    const Case cases[] = {
        {"CR LF", Lines(lines, "\r\n"), whole},
        {"CR CR LF", Lines(lines, "\r\r\n"), whole},
        {"LF", Lines(lines, "\n"), whole},
        {"no ending on the last line", noFinalEnding, whole},
        {"lines after the 13th ignored", Lines(lines, "\r\n") + "extra\r\n", whole},
        {"three lines", "A\r\nB\r\nC\r\n", {"A", "B", "C"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto strings = CCaseHeadSetData::DecodeTemplate(c.bytes);
        ASSERT_TRUE(strings.has_value());
        EXPECT_EQ(*strings, c.expected);
    }

    ScratchFolder folder;
    WriteFile(folder / "crlf.myt", Lines(lines, "\r\n"));
    CCaseHeadSetData store(folder.path());
    ASSERT_EQ(store.LoadAll(), 1);
    ASSERT_TRUE(store.SelectTemplate("crlf"));
    CCaseHeadSetData::Slots titles, values;
    int twoRows = 0;
    store.GetCurrent(titles, values, twoRows);
    EXPECT_EQ(twoRows, 1);
}

// A name is a file name in the templates' folder, never a path.
TEST(CCaseHeadSetDataTest, NamesThatAreNoPlainFileNameAreRefused)
{
    LanguageScope english(kEnglish);
    ScratchFolder folder;
    const std::string inner = folder / "templates";
    CCaseHeadSetData store(inner);
    const std::string names[] = {"../evil", "a/b", "a\\b", "..", "tab\there", std::string("nul\x01", 4), "del\x7F"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        RecordingMessageSink sink;
        EXPECT_FALSE(store.SaveTemplate(name));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text,
                  "The template name may not contain \"/\", \"\\\", \"..\" or control characters.");
    }
    EXPECT_TRUE(store.templates().empty());
    EXPECT_FALSE(std::filesystem::exists(inner));
    EXPECT_FALSE(std::filesystem::exists(folder / "evil.myt"));

    LanguageScope chinese(kChinese);
    RecordingMessageSink sink;
    EXPECT_FALSE(store.SaveTemplate("x/y"));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "模式名称不能包含“/”、“\\”、“..”或控制字符。");

    // Dots inside a name are fine; an empty name is "Default".
    EXPECT_TRUE(store.SaveTemplate("v1.2"));
    EXPECT_TRUE(store.SaveTemplate(""));
    EXPECT_EQ(store.TemplateNames(), (std::vector<std::string>{"Default", "v1.2"}));
    EXPECT_TRUE(std::filesystem::exists(inner + "/Default.myt"));
}

// A damaged file is named in a message and left on disk; the good files
// beside it still load.
TEST(CCaseHeadSetDataTest, DamagedFilesAreRefusedAndKept)
{
    LanguageScope english(kEnglish);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"nul", std::string("A\r\n\0B\r\n", 7)},
        {"utf16", std::string("\xFF\xFE" "A\0\r\0\n\0", 8)},
        {"not gbk", "\x81\x30\r\n"},
        {"cut character", "A\r\n\xB9"},
        {"huge", std::string(70000, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string bad = folder / (std::string(c.name) + ".myt");
        WriteFile(bad, c.bytes);
        WriteFile(folder / "good.myt", kFixtureBytes);
        CCaseHeadSetData store(folder.path());
        RecordingMessageSink sink;
        EXPECT_EQ(store.LoadAll(), 1);
        EXPECT_EQ(store.TemplateNames(), std::vector<std::string>{"good"});
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, "The header template file \"" + bad + "\" is damaged and was not loaded.");
        EXPECT_EQ(ReadFile(bad), c.bytes);
    }
}

// Templates reach the disk when saved, not at the end of the program: a
// store made afterwards (the dialog reopened, or the program restarted after
// a crash) finds them; removing one removes its file.
TEST(CCaseHeadSetDataTest, SavedTemplatesOutliveTheStoreAndRemovalDeletesTheFile)
{
    ScratchFolder folder;
    {
        CCaseHeadSetData store(folder.path());
        store.SetCurrent({"Project", "Lot", "", "", "", ""}, {"", "L-9", "", "", "", ""}, true);
        ASSERT_TRUE(store.SaveTemplate("Mine"));
        store.SetCurrent({"Project", "Lot", "", "", "", ""}, {"", "L-10", "", "", "", ""}, false);
        ASSERT_TRUE(store.SaveTemplate("Mine")); // replaces
    }
    CCaseHeadSetData reopened(folder.path());
    ASSERT_EQ(reopened.LoadAll(), 1);
    EXPECT_EQ(reopened.templates().at("Mine")[7], "L-10");
    EXPECT_EQ(reopened.templates().at("Mine")[12], "N");

    EXPECT_TRUE(reopened.RemoveTemplate("Mine"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Mine.myt"));
    EXPECT_EQ(reopened.LoadAll(), 0);
    EXPECT_TRUE(reopened.RemoveTemplate("never there"));
}

// A failed write is reported and keeps no template that is not on disk.
TEST(CCaseHeadSetDataTest, WriteFailureIsReported)
{
    LanguageScope english(kEnglish);
    ScratchFolder folder;
    const std::string notAFolder = folder / "file";
    WriteFile(notAFolder, "x");
    CCaseHeadSetData store(notAFolder);
    RecordingMessageSink sink;
    EXPECT_FALSE(store.SaveTemplate("T"));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "The header template file \"" + notAFolder + "/T.myt\" cannot be written.");
    EXPECT_TRUE(store.templates().empty());
}
