// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "OutputTarget.h"

#include "AppSettings.h"
#include "DataFileType.h"
#include "GlobalTables.h"
#include "RecordsOfBlows.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes of a PNG picture an earlier output left: no record.
const std::string kPicture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(20000, '\x11');

} // namespace

// A target's blows come from what the file holds, never from its name: a
// 20-blow VMDX named as a single-blow format, or as a picture, still holds
// 20 blows (the reader of its extension gave 0, and a one-blow save went
// over it unasked); a W01 its reader refuses for a date in 2040 holds its
// three; a result record its one analysed blow. A file of no record holds
// none, whatever its extension.
TEST(OutputTargetTest, BlowsAreCountedFromWhatTheFileHolds)
{
    g_UiLanguage = 1;
    InitGlobalTables();
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "output-target-held";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string three = recordsofblows::ThreeBlowW01(dir.string());
    ASSERT_FALSE(three.empty());
    const std::string late = recordsofblows::DatedIn(three, 2040);
    {
        // The fixture is what it claims: its own reader refuses it.
        WriteBytes((dir / "late-check.W01").string(), late);
        FrameState frame;
        RecordingMessageSink quiet;
        EXPECT_FALSE(frame.OpenDataFile((dir / "late-check.W01").string()));
    }
    const std::string vmdx = recordsofblows::FileBytes(Sample("P07.VMDX"));
    const std::string cas = recordsofblows::FileBytes(Sample("P12.cas"));
    const std::string fit = recordsofblows::FileBytes(Sample("P07-20.fit"));
    const std::string qtv = recordsofblows::FileBytes(Sample("P07-20.QTV"));
    const std::string numbered = recordsofblows::FileBytes(Sample("P07-20.000"));
    // The 20-blow record cut short, by its last byte or past half its
    // blows, and with its count of samples (of its test
    // information, 60 bytes in, behind its three names) damaged: its
    // reader refuses each, and each still states its 20 blows.
    const std::string cutByAByte = vmdx.substr(0, vmdx.size() - 1);
    const std::string cutToHalf = vmdx.substr(0, 300000);
    std::string noSamples = vmdx;
    {
        const auto infoAt = static_cast<unsigned char>(noSamples[14]) | (static_cast<unsigned char>(noSamples[15]) << 8);
        const std::size_t samplesAt = static_cast<std::size_t>(infoAt) + 60;
        ASSERT_LT(samplesAt + 4, noSamples.size());
        noSamples.replace(samplesAt, 4, std::string(4, '\0'));
        WriteBytes((dir / "no-samples-check.VMDX").string(), noSamples);
        WriteBytes((dir / "cut-check.VMDX").string(), cutByAByte);
        FrameState frame;
        RecordingMessageSink quiet;
        EXPECT_FALSE(frame.OpenDataFile((dir / "no-samples-check.VMDX").string()));
        EXPECT_FALSE(frame.OpenDataFile((dir / "cut-check.VMDX").string()));
    }

    const struct Case {
        const char* name;
        const std::string& bytes;
        int type;
        int blows;
    } cases[] = {
        {"a.VMDX", vmdx, DataFileType::Vmd, 20},      {"a.W01", vmdx, DataFileType::Vmd, 20},
        {"a.QTV", vmdx, DataFileType::Vmd, 20},       {"a.png", vmdx, DataFileType::Vmd, 20},
        {"b.W01", three, DataFileType::W01, 3},       {"b.VMD", three, DataFileType::W01, 3},
        {"c.W01", late, DataFileType::W01, 3},        {"c.QTV", late, DataFileType::W01, 3},
        {"d.cas", cas, DataFileType::CaseResult, 1},  {"d.W01", cas, DataFileType::CaseResult, 1},
        {"e.fit", fit, DataFileType::FitResult, 1},   {"e.cas", fit, DataFileType::FitResult, 1},
        {"f.QTV", qtv, DataFileType::Qtv, 1},         {"f.W01", qtv, DataFileType::Qtv, 1},
        {"g.000", numbered, DataFileType::Numbered, 1}, {"g.pdf", numbered, DataFileType::Numbered, 1},
        {"i.VMDX", cutByAByte, DataFileType::Vmd, 20}, {"i.W01", cutByAByte, DataFileType::Vmd, 20},
        {"j.QTV", cutToHalf, DataFileType::Vmd, 20},  {"j.xlsx", cutToHalf, DataFileType::Vmd, 20},
        {"k.VMDX", noSamples, DataFileType::Vmd, 20}, {"k.pdf", noSamples, DataFileType::Vmd, 20},
        {"h.VMD", kPicture, DataFileType::None, 0},   {"h.W01", kPicture, DataFileType::None, 0},
        {"h.cas", kPicture, DataFileType::None, 0},   {"h.png", kPicture, DataFileType::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        WriteBytes(path, c.bytes);
        const OutputTarget::Held held = OutputTarget::HeldBy(path);
        EXPECT_EQ(held.type, c.type);
        EXPECT_EQ(held.blows, c.blows);
    }
    EXPECT_FALSE(OutputTarget::HeldBy((dir / "none.W01").string()).IsRecord());
    std::filesystem::remove_all(dir);
}
