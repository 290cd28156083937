// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTestFileList.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "CW01File.h"
#include "DataFileType.h"
#include "OpenFixture.h"
#include "X01Record.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <utime.h>

using openfix::LocalSeconds;
using openfix::TempFolder;

namespace {

TestFileInfo Entry(const std::string& name, const std::string& date = {}, const std::string& time = {})
{
    TestFileInfo e;
    e.m_strName = name;
    e.m_strPath = "/data/" + name;
    e.m_strDate = date;
    e.m_strTime = time;
    return e;
}

std::vector<std::string> Names(const CTestFileList& list)
{
    std::vector<std::string> names;
    for (const TestFileInfo& e : list.GetEntries())
        names.push_back(e.m_strName);
    return names;
}

void SetWriteTime(const std::string& path, std::int32_t seconds)
{
    utimbuf times{};
    times.actime = seconds;
    times.modtime = seconds;
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

TestFileInfo Listed(const std::string& path, int type)
{
    TestFileInfo e;
    e.m_strPath = path;
    e.m_nType = type;
    e.m_nExpanded = 1;
    e.m_nCurrent = 1;
    return e;
}

} // namespace

// Digit runs compare by value whatever their length: a run of 20 digits
// neither overflows nor wraps, as 32-bit arithmetic would (2^32 would
// become 0 and sort before 1).
TEST(CTestFileListTest, NaturalOrder)
{
    struct Case {
        const char* a;
        const char* b;
        bool aFirst;
        bool bFirst;
    };
    const Case cases[] = {
        {"2.vmd", "10.vmd", true, false},
        {"pile9", "pile10", true, false},
        {"9b", "a1", true, false},   // digits first
        {"file01", "file1", false, false}, // equal
        {"ab", "abc", true, false},
        {"B1", "a1", true, false},   // byte order of the text runs
        {"", "a", true, false},
        {"", "", false, false},
        {"file1", "file1x", true, false},
        {"p12345678901234567890", "p12345678901234567891", true, false},
        {"p99999999999999999999", "p100000000000000000000", true, false},
        {"p4294967296", "p1", false, true},
        {"p0000000000000000000007", "p7", false, false},
        // Bytes above 0x7F (UTF-8) come after every ASCII letter.
        {"a\xC3\xA9", "az", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(CTestFileList::CompareNatural(c.a, c.b), c.aFirst);
        EXPECT_EQ(CTestFileList::CompareNatural(c.b, c.a), c.bFirst);
    }
}

TEST(CTestFileListTest, SortsByNameDateOrTime)
{
    CTestFileList list;
    for (const char* name : {"pile10.vmd", "B.vmd", "10.vmd", "pile9.vmd", "2.vmd", "A.vmd"})
        list.Add(Entry(name));
    list.Sort(CTestFileList::ByName);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"2.vmd", "10.vmd", "A.vmd", "B.vmd", "pile9.vmd", "pile10.vmd"}));

    CTestFileList dated;
    dated.Add(Entry("a", "2024-3-5", "10:0:0"));
    dated.Add(Entry("b", "2023-12-31", "9:5:3"));
    dated.Add(Entry("c", "2024-1-9", "23:59:59"));
    dated.Sort(CTestFileList::ByDate);
    EXPECT_EQ(Names(dated), (std::vector<std::string>{"b", "c", "a"}));
    // By value, not by text: "9:5:3" is before "10:0:0".
    dated.Sort(CTestFileList::ByTime);
    EXPECT_EQ(Names(dated), (std::vector<std::string>{"b", "a", "c"}));
    dated.Sort(7);
    EXPECT_EQ(Names(dated), (std::vector<std::string>{"b", "a", "c"}));

    // Texts that do not parse rank with everything: the sort keeps every
    // entry and stays inside the list.
    CTestFileList mixed;
    for (int i = 0; i < 40; ++i)
        mixed.Add(Entry(std::to_string(i), i % 3 == 0 ? "junk" : "2024-1-" + std::to_string(1 + (i * 7) % 28),
                        i % 4 == 0 ? "25:99" : std::to_string(i % 24) + ":0:0"));
    mixed.Sort(CTestFileList::ByDate);
    mixed.Sort(CTestFileList::ByTime);
    EXPECT_EQ(mixed.GetCount(), 40);
}

TEST(CTestFileListTest, LookupsAndFlags)
{
    CTestFileList list;
    list.Add(Entry("A.vmd"));
    list.Add(Entry("B.vmd"));
    list.Add(Entry("A.vmd")); // a second entry of the same name
    EXPECT_TRUE(list.Contains("/data/B.vmd"));
    EXPECT_FALSE(list.Contains("/data/b.vmd"));
    EXPECT_EQ(list.GetPathByName("B.vmd"), "/data/B.vmd");
    EXPECT_EQ(list.GetPathByName("C.vmd"), "");
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);

    list.SetExpanded("A.vmd", 1);
    EXPECT_EQ(list.GetAt(0)->m_nExpanded, 1);
    EXPECT_EQ(list.GetAt(2)->m_nExpanded, 0); // the first entry only
    EXPECT_EQ(list.GetExpanded("A.vmd"), 1);
    EXPECT_EQ(list.GetExpanded("C.vmd"), 0);

    list.SetExpandedOnly("B.vmd");
    std::vector<TestFileInfo> expanded{Entry("left over")};
    ASSERT_EQ(list.GetExpandedFiles(expanded), 1);
    EXPECT_EQ(expanded[0].m_strName, "B.vmd");
    list.SetExpandedOnly("");
    EXPECT_EQ(list.GetExpanded("B.vmd"), 1);

    list.SetCurrent("A.vmd");
    EXPECT_EQ(list.GetAt(0)->m_nCurrent + list.GetAt(1)->m_nCurrent + list.GetAt(2)->m_nCurrent, 2);
    list.SetCurrent("");
    EXPECT_EQ(list.GetAt(0)->m_nCurrent, 1);
    // A name no entry has clears every current flag.
    list.SetCurrent("C.vmd");
    for (const TestFileInfo& e : list.GetEntries())
        EXPECT_EQ(e.m_nCurrent, 0);

    TestFileInfo& added = list.FindOrAdd("/data/C.vmd");
    EXPECT_EQ(added.m_strName, "");
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(&list.FindOrAdd("/data/B.vmd"), list.GetAt(1));
}

// The stream carries every field but the current flag; a stream that ends
// inside an entry keeps the entries read before it and no more.
TEST(CTestFileListTest, StreamRoundTripAndTruncation)
{
    g_UiLanguage = 1;
    CTestFileList list;
    TestFileInfo a = Entry("A.vmd", "2024-3-5", "9:5:3");
    a.m_nType = 0;
    a.m_nBlowCount = 20;
    a.m_nExpanded = 1;
    a.m_nCurrent = 1;
    list.Add(a);
    TestFileInfo q = Entry("", "2024-03-05", "07:08:09");
    q.m_nType = 1;
    q.m_nBlowCount = 1;
    list.Add(q);
    ByteWriter out;
    list.Write(out);
    // Count, then per entry four texts (length and bytes) and three words.
    EXPECT_EQ(out.size(), 4u + (16 + 5 + 11 + 8 + 5 + 12) + (16 + 0 + 6 + 10 + 8 + 12));

    CTestFileList back;
    back.Add(Entry("kept"));
    ByteReader in(out.data());
    ASSERT_TRUE(back.Read(in));
    ASSERT_EQ(back.GetCount(), 3);
    const TestFileInfo& r = *back.GetAt(1);
    EXPECT_EQ(r.m_strName, "A.vmd");
    EXPECT_EQ(r.m_strPath, "/data/A.vmd");
    EXPECT_EQ(r.m_strDate, "2024-3-5");
    EXPECT_EQ(r.m_strTime, "9:5:3");
    EXPECT_EQ(r.m_nType, 0);
    EXPECT_EQ(r.m_nBlowCount, 20);
    EXPECT_EQ(r.m_nExpanded, 1);
    EXPECT_EQ(r.m_nCurrent, 0);
    EXPECT_EQ(back.GetAt(2)->m_nType, 1);

    const std::vector<std::uint8_t>& bytes = out.data();
    const std::size_t firstEntryEnd = 4 + 16 + 5 + 11 + 8 + 5 + 12;
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        CTestFileList partial;
        ByteReader cut(std::span<const std::uint8_t>(bytes.data(), n));
        EXPECT_FALSE(partial.Read(cut)) << n;
        EXPECT_EQ(partial.GetCount(), n >= firstEntryEnd ? 1 : 0) << n;
    }

    // A count far beyond the bytes allocates nothing up front.
    ByteWriter huge;
    huge.writeI32(0x7FFFFFFF);
    CTestFileList none;
    ByteReader hugeIn(huge.data());
    EXPECT_FALSE(none.Read(hugeIn));
    EXPECT_EQ(none.GetCount(), 0);
}

// Each type dates its entry from its own source; seconds show in local
// time, the X01 and W01 stamps as the analyser's clock read them.
TEST(CTestFileListTest, ReadDateTimeByType)
{
    const openfix::TimeZoneScope zone;
    const openfix::GlobalsGuard globals;
    g_UiLanguage = 1;
    TempFolder folder;

    // VMD: the test date of the test information, the test time of blow 1.
    openfix::VmdSpec recipe;
    recipe.blows = 3;
    vmdfix::Image vmd = openfix::MakeVmd(recipe);
    vmd.PutI32(50 + 68, LocalSeconds(2024, 3, 5, 0, 30, 0));
    vmdfix::WriteFile(folder / "a.vmd", vmd.bytes);
    TestFileInfo e = Listed(folder / "a.vmd", DataFileType::Vmd);
    ASSERT_TRUE(e.ReadDateTime());
    EXPECT_EQ(e.m_strDate, "2024-3-5");
    EXPECT_EQ(e.m_strTime, "9:5:1");
    EXPECT_EQ(e.m_nBlowCount, 3);
    EXPECT_EQ(e.m_nExpanded, 0);
    EXPECT_EQ(e.m_nCurrent, 0);

    // QTV and numbered text: the last write, blow count 1, whatever the
    // bytes hold.
    for (const auto& [name, type] : {std::pair{"b.QTV", DataFileType::Qtv}, std::pair{"c.001", DataFileType::Numbered}}) {
        SCOPED_TRACE(name);
        vmdfix::WriteFile(folder / name, {1, 2, 3});
        SetWriteTime(folder / name, LocalSeconds(2024, 3, 5, 7, 8, 9));
        TestFileInfo t = Listed(folder / name, type);
        ASSERT_TRUE(t.ReadDateTime());
        EXPECT_EQ(t.m_strDate, "2024-03-05");
        EXPECT_EQ(t.m_strTime, "07:08:09");
        EXPECT_EQ(t.m_nBlowCount, 1);
    }

    // X01 and W01 keep the analyser's clock reading, listed as it reads
    // although the zone is eight hours from UTC: both writers take the
    // reading counted as UTC, as their readers give it.
    std::tm reading{};
    reading.tm_year = 2009 - 1900;
    reading.tm_mon = 1;
    reading.tm_mday = 12;
    reading.tm_hour = 14;
    reading.tm_min = 30;
    const auto stamp = static_cast<std::int32_t>(timegm(&reading));
    X01Record x01;
    x01.tStamp = stamp;
    CX01File x01File;
    ASSERT_TRUE(x01File.Write(x01, folder / "d.X01", 0));
    TestFileInfo x = Listed(folder / "d.X01", DataFileType::X01);
    ASSERT_TRUE(x.ReadDateTime());
    EXPECT_EQ(x.m_strDate, "2009-2-12");
    EXPECT_EQ(x.m_strTime, "14:30:0");
    EXPECT_EQ(x.m_nBlowCount, 1);

    const auto w01 = std::make_unique<W01Record>();
    w01->blow.tStamp = stamp;
    w01->blow.fInterval = 0.00005f;
    ASSERT_TRUE(CW01File::Write(*w01, folder / "e.W01"));
    TestFileInfo w = Listed(folder / "e.W01", DataFileType::W01);
    ASSERT_TRUE(w.ReadDateTime());
    EXPECT_EQ(w.m_strDate, "2009-2-12");
    EXPECT_EQ(w.m_strTime, "14:30:0");
    EXPECT_EQ(w.m_nBlowCount, 1);

    // Nothing to list: no path, no file, a folder, a record without blows,
    // an unreadable fit record.
    EXPECT_FALSE(Listed("", DataFileType::Qtv).ReadDateTime());
    EXPECT_FALSE(Listed(folder / "gone.QTV", DataFileType::Qtv).ReadDateTime());
    std::filesystem::create_directory(folder / "D.vmd");
    EXPECT_FALSE(Listed(folder / "D.vmd", DataFileType::Vmd).ReadDateTime());
    vmd.PutI32(50 + 64, 0);
    vmdfix::WriteFile(folder / "empty.vmd", vmd.bytes);
    EXPECT_FALSE(Listed(folder / "empty.vmd", DataFileType::Vmd).ReadDateTime());
    vmdfix::WriteFile(folder / "bad.fit", {'F', 'i', 't'});
    EXPECT_FALSE(Listed(folder / "bad.fit", DataFileType::FitResult).ReadDateTime());
}

// A CASE result record lists no blows; a fit record takes its date from
// the record and its time from the last write.
TEST(CTestFileListTest, ResultRecordsAreDatedFromTheirTexts)
{
    const openfix::TimeZoneScope zone;
    TempFolder folder;
    vmdfix::WriteFile(folder / "a.cas", openfix::MakeCas("2024-3-5", "7:8:9", 0).bytes);
    TestFileInfo cas = Listed(folder / "a.cas", DataFileType::CaseResult);
    ASSERT_TRUE(cas.ReadDateTime());
    EXPECT_EQ(cas.m_nBlowCount, 0);
    EXPECT_EQ(cas.m_strDate, "2024-3-5");
    EXPECT_EQ(cas.m_strTime, "7:8:9");

    vmdfix::WriteFile(folder / "b.fit", openfix::MakeFit("2023Y5M6D").bytes);
    SetWriteTime(folder / "b.fit", LocalSeconds(2024, 3, 5, 7, 8, 9));
    TestFileInfo fit = Listed(folder / "b.fit", DataFileType::FitResult);
    ASSERT_TRUE(fit.ReadDateTime());
    EXPECT_EQ(fit.m_nBlowCount, 1);
    EXPECT_EQ(fit.m_strDate, "2023Y5M6D");
    EXPECT_EQ(fit.m_strTime, "07:08:09");
}
