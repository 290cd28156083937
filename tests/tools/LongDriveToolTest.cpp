// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A driving record of more than 2,000 blows in the tool. The per-blow tables
// held 2,000 blows, and a .VMD record's blows take their lengths, Jc and
// replay factors from them: blow 2,001 of a .VMD drive came with replay
// factors and lengths of 0. Blow 9,999 of a .VMDX drive keeps the length its
// record holds (1.0 m at blow 1, 1.5 mm deeper a blow: 15.997 m). A count no
// table holds is refused on open, naming it.
#include "DrivingRecordCopy.h"
#include "QueryToolRun.h"
#include "TestPaths.h"
#include "ToolJsonValue.h"
#include "VmdxSampleLayout.h"

#include "CChannelSettings.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "tarvex_long_drive_tool_" + std::to_string(::getpid()) + "_" + name;
}

// The words of the blow's parameter block the tool prints.
struct Shown {
    double embedded = 0.0;
    double pile = 0.0;
    double jc = 0.0;
    double replay[4] = {};
};

Shown Open(const std::string& path, int blow)
{
    const ToolRun run = RunQueryTool({QStringLiteral("open"), QString::fromStdString(path), QStringLiteral("--blow"),
                                      QString::number(blow)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Shown shown;
    shown.embedded = Value(run.out, "embedded_length");
    shown.pile = Value(run.out, "pile_length");
    shown.jc = Value(run.out, "jc");
    for (int k = 0; k < 4; ++k)
        shown.replay[k] = Value(run.out, (k < 2 ? "accel_replay_" : "strain_replay_") + std::to_string(k % 2 + 1));
    return shown;
}

} // namespace

TEST(LongDriveToolTest, BlowsPastTheTwoThousandthOpenAsTheFirst)
{
    const struct {
        int blows;
        const char* extension;
        bool ownLength; // a .VMDX blow keeps its own; a .VMD blow takes blow 1's
    } cases[] = {{2001, ".VMD", false}, {9999, ".VMDX", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.blows) + c.extension);
        std::vector<float> lengths;
        for (int b = 1; b <= c.blows; ++b)
            lengths.push_back(1.0f + 0.0015f * static_cast<float>(b - 1));
        const std::string path = TempPath(std::to_string(c.blows) + c.extension);
        ASSERT_NO_FATAL_FAILURE(WriteDrivingRecordCopy(path, lengths));
        const Shown first = Open(path, 1);
        EXPECT_NEAR(first.embedded, 1.0, 1e-6);
        for (const int blow : {2000, 2001, c.blows}) {
            SCOPED_TRACE(blow);
            const Shown shown = Open(path, blow);
            const float own = lengths[static_cast<std::size_t>(blow - 1)];
            EXPECT_NEAR(shown.embedded, c.ownLength ? static_cast<double>(own) : 1.0, 1e-5);
            // The sample pile is 20 m long; Jc and the replay factors are
            // those of the record's blows, all alike.
            EXPECT_NEAR(shown.pile, 20.0, 1e-6);
            EXPECT_EQ(shown.jc, first.jc);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(shown.replay[k], first.replay[k]) << k;
        }
        std::remove(path.c_str());
    }
}

TEST(LongDriveToolTest, ACountPastTheTablesIsRefusedNamingIt)
{
    // The sample's 20 blows, its count made one past the most a record
    // opens with.
    const std::string path = TempPath("many.VMDX");
    {
        std::ifstream in(Sample("P07.VMDX"), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), vmdxlayout::kBlowCountAt + 4);
        const std::int32_t count = CChannelSettings::kMaxBlows + 1;
        for (std::size_t i = 0; i < 4; ++i)
            bytes[vmdxlayout::kBlowCountAt + i] = static_cast<char>((count >> (8 * i)) & 0xff);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const ToolRun run =
        RunQueryTool({QStringLiteral("open"), QString::fromStdString(path)}, {}, {}, QStringLiteral("en_US.UTF-8"));
    EXPECT_EQ(run.exitCode, 1);
    const std::string count = std::to_string(CChannelSettings::kMaxBlows + 1);
    const std::string most = std::to_string(CChannelSettings::kMaxBlows);
    EXPECT_NE(run.err.find("blow count " + count), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("at most " + most + " blows"), std::string::npos) << run.err;
    std::remove(path.c_str());
}
