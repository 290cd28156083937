// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SaveAsChoice.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "ClockFunctionScope.h"
#include "FileTimes.h"
#include "DateText.h"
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

// Adds nothing to writerfix::SaveAsGround; the m_folder and m_sink used by the TEST_F below are
// inherited from it.
class SaveAsTest : public writerfix::SaveAsGround {};

} // namespace

// The format follows the typed extension whatever its case; a .VMD name
// follows the sensor mode, a .VMD2 name stays itself (never the .VMD of
// the same name); no extension, or another one, writes W01.
TEST(SaveAsChoiceTest, ExtensionPicksFormatAndPath)
{
    // One row per chosen name: the sensor mode handed to SetFileName, then the format and target
    // path that must result.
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
    // A fresh SaveAsChoice per row, so no earlier row's paths or format carry into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + " mode " + std::to_string(c.sensorMode));
        SaveAsChoice choice;
        choice.SetFileName(c.chosen, c.sensorMode);
        EXPECT_EQ(choice.m_nFormat, c.format);
        EXPECT_EQ(choice.GetTargetPath(), c.target);
    }

    // Every format's path comes from the same name.
    SaveAsChoice choice;
    // Sensor mode 1 is passed, so the VMD path takes .VMD2 while the others keep the typed stem,
    // as the "/d/b.vmd" mode 1 row does for its target.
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
    // Each case first sets this older time, so a refused date shows as the file's times left
    // exactly at kBefore.
    constexpr std::time_t kBefore = 1600000000;
    // 1700000000 minus 80000 s (22:13:20) is 1699920000, that day's midnight; adding 37230 s puts
    // the clock at 10:20:30 on a day other than the stamped one. A passing case therefore takes
    // its date from the text and its time of day from the clock.
    FixedClockScope::Set(1700000000 - 22 * 3600 - 13 * 60 - 20 + 10 * 3600 + 20 * 60 + 30); // 10:20:30
    struct Case {
        const char* date;
        bool stamped;
    };
    // Refused here: the empty text, a 30 February, a two-digit year, month 13 and a date with no
    // day. "3/5/2024", with the year last, is still accepted.
    const Case cases[] = {
        {"2024-3-5", true},      {"2024Y03M05D", true},    {"2024Y3M5D", true},  {"2024/3/5", true},
        {"2024-03-05", true},    {"2024年3月5日", true},   {"", false},          {"2023-2-30", false},
        {"24-3-5", false},       {"2024-13-1", false},     {"2024-3", false},    {"3/5/2024", true},
    };
    const std::string path = m_folder / "blow.QTV";
    WriteText(path, "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        // Without this reset, a stamped case would leave kStamped behind and the next refused case
        // could not tell the file apart from one it had stamped.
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
    // A given test time replaces the clock's: 1709634030 − 37230 + 29109 (8:05:09) = 1709625909.
    EXPECT_EQ(TimesOf(path).mtime, kStamped - (10 * 3600 + 20 * 60 + 30) + (8 * 3600 + 5 * 60 + 9));

    // A folder can be dated too; a missing file is not made.
    EXPECT_TRUE(FrameState::StampFileTime(m_folder.path(), "2024-3-5"));
    EXPECT_EQ(TimesOf(m_folder.path()).mtime, kStamped);
    // A path that does not exist is refused, and the call must not create it.
    EXPECT_FALSE(FrameState::StampFileTime(m_folder / "missing.QTV", "2024-3-5"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "missing.QTV"));
    // None of the calls above, stamped or refused, may post a message.
    EXPECT_EQ(m_sink.count(), 0u);
}
