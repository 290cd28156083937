// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A record whose pile values no pile has is refused by every command of
// the tool that takes a record: it exits 1 naming the file and the value,
// and writes no report, picture, page or spreadsheet of it.
#include "DocxContents.h"
#include "QueryToolRun.h"
#include "RunProgram.h"
#include "TestPaths.h"
#include "VmdxSampleLayout.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename T>
void WriteWith(const std::string& from, const std::string& to, std::size_t offset, T value)
{
    std::vector<std::uint8_t> bytes = ReadBytes(from);
    ASSERT_LE(offset + sizeof value, bytes.size());
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    std::ofstream(to, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

} // namespace

// P12 is a damaged pile (BETA about 0.6, class III). With its test length
// NaN the integrity report read "Beta 1.00, Pile Level I", exit 0; a
// numbered text with LE 0 gave reports of zeros; a W01 blow with a wave
// speed of -1 gave RSP -4 million kN.
TEST(DamagedRecordToolTest, EveryCommandRefusesARecordNoPileCanBe)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string samples = SamplesDir();

    // Test length at offset 4 of the first blow header (166 + 4).
    const std::string vmd = folder + "/P12-nan.VMD";
    WriteWith(samples + "/P12.VMD", vmd, 170, std::numeric_limits<float>::quiet_NaN());
    // LE, the pile below the gauges, on the header's eighth line.
    const std::string pda = folder + "/P07-le0.000";
    {
        const std::vector<std::uint8_t> bytes = ReadBytes(samples + "/P07-20.000");
        std::string text(bytes.begin(), bytes.end());
        const std::size_t at = text.find("\n 19.0   2.45");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 13, "\n  0.0   2.45");
        std::ofstream(pda, std::ios::binary) << text;
    }
    // The blow's wave speed c (group 5, item 11, an f64 of m/s).
    const std::string w01 = folder + "/P07-c.W01";
    {
        const std::vector<std::uint8_t> bytes = ReadBytes(samples + "/P07-20.W01");
        const std::array<std::uint8_t, 4> head{11, 5, 8, 0};
        const auto at = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
        ASSERT_NE(at, bytes.end());
        WriteWith(samples + "/P07-20.W01", w01, static_cast<std::size_t>(at - bytes.begin()) + 4, -1.0);
    }
    // A strain gauge's sample of 1e30 thousandths (e1, sample 401: the
    // blow's samples follow its 284-byte header, 1024 to a channel, A1 to
    // A4 first), a strain of 1e33 ‰.
    const std::string huge = folder + "/P12-huge.VMD";
    WriteWith(samples + "/P12.VMD", huge, vmdxlayout::SampleAt(1, 4, 400), 1e30f);
    // A QTV record of zeros: no blow in it.
    const std::string zeros = folder + "/P07-zeros.QTV";
    {
        std::vector<std::uint8_t> bytes = ReadBytes(samples + "/P07-20.QTV");
        std::fill(bytes.begin() + 256, bytes.end(), std::uint8_t{0});
        std::ofstream(zeros, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
    }
    // The reason in English, or in Chinese where a command speaks it.
    struct Record {
        std::string path;
        std::string reason;
        std::string reasonZh;
    };
    const Record records[] = {
        {vmd, ".VMD File Error: test length (below the gauges) nan m (a pile has 1 to 1000 m).",
         ".VMD 文件错误：测点下桩长 nan m（桩的取值为 1 至 1000 m）。"},
        {pda, "000 File Not Open: LE 0 m (a pile has 1 to 1000 m).", "000 文件打开失败：LE 0 m（桩的取值为 1 至 1000 m）。"},
        {w01, "Damaged record: wave speed -1 m/s (a pile has 1500 to 10000 m/s).",
         "记录已损坏：波速 -1 m/s（桩的取值为 1500 至 10000 m/s）。"},
        {huge, ".VMD File Error: channel e1 sample 401 is a strain of 1e+36 µε (no strain gauge on a pile reads more "
               "than 10000 µε).",
         ".VMD 文件错误：通道 e1 第 401 个采样值为应变 1e+36 µε（桩上应变计的读数不超过 10000 µε）。"},
        {zeros, "File Not Open: no blow recorded (every curve stays within 1 µε, 1 m/s² or 1 mm/s of its first sample).",
         "文件打开失败：未记录到锤击（各曲线与其首个采样值之差均小于 1 µε、1 m/s² 或 1 mm/s）。"},
    };
    for (const Record& r : records) {
        const QString file = QString::fromStdString(r.path);
        const QString out = dir.path() + QStringLiteral("/out");
        const struct {
            const char* name;
            QStringList args;
            QString written;
        } commands[] = {
            {"open", {"open", file}, {}},
            {"integrity", {"integrity", file, "--out", out + ".pdf"}, out + ".pdf"},
            {"report case", {"report", "case", file, "--format", "1", "--pdf", out + "-case.pdf"}, out + "-case.pdf"},
            {"report integrity", {"report", "integrity", file, "--lang", "en", "--pdf", out + "-ri.pdf"},
             out + "-ri.pdf"},
            {"report record", {"report", "record", file, "--mode", "2", "--out", out + ".docx"}, out + ".docx"},
            {"render", {"render", file, "--tab", "FZV-WDWU", "--out", out + ".png"}, out + ".png"},
            {"picture", {"picture", file, "--format", "bmp", "--out", out + ".bmp"}, out + ".bmp"},
            {"export", {"export", file, "--kind", "original", "--out", out + ".xlsx"}, out + ".xlsx"},
            {"print", {"print", file, "--mode", "2", "--pdf", out + "-print.pdf"}, out + "-print.pdf"},
            {"driving", {"driving", file}, {}},
        };
        for (const auto& c : commands) {
            SCOPED_TRACE(r.path + ": " + c.name);
            const ToolRun run = RunQueryTool(c.args, dir.path());
            EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
            EXPECT_NE(run.err.find(r.path), std::string::npos) << run.err;
            EXPECT_TRUE(run.err.find(r.reason) != std::string::npos || run.err.find(r.reasonZh) != std::string::npos)
                << run.err;
            EXPECT_EQ(run.out.find('{'), std::string::npos) << run.out;
            if (!c.written.isEmpty()) {
                EXPECT_FALSE(std::filesystem::exists(c.written.toStdString()));
            }
        }
    }
}

// P07-20.QTV with 100 m below the gauges (the f64 at byte 130) printed an RSP
// of exactly 0.5·WD(t1), the wave up past the record's end taken as 0.
// By hand: 1024 samples at 50 µs end at 1023 × 0.05 = 51.15 ms. ZV first
// peaks at t1 = 9.65 ms: the ram (m = 25 kN / g = 2548 kg) lands at 7.5 ms
// on its cushion (k = 1000 kN/mm) over the pile (Z = ρcA = 1568 kN·s/m);
// the force k·s of the damped squeeze peaks atan(ωd/α)/ωd = 1.92 ms later
// (α = k/2Z = 319 /s, ωd = √(k/m − α²) = 539 /s) and reaches the gauges
// 1 m / 4000 m/s = 0.25 ms after that, at 9.67 ms: the sample at 9.65 ms.
// c = 4000 m/s gives 2L/c = 2 × 100 / 4 = 50.00 ms, so t2 = 59.65 ms, and
// the record reaches test lengths below 4 × (51.15 − 9.65) / 2 = 83.00 m
// (dt·N·c/2 would allow 102.40 m).
TEST(DamagedRecordToolTest, ABlowWhoseToeReflectionLeavesTheRecordHasNoCaseValue)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string sample = SamplesDir() + "/P07-20.QTV";
    const std::string beyond = folder + "/P07-100.QTV";
    WriteWith(sample, beyond, 130, 100.0);
    const QString file = QString::fromStdString(beyond);
    // Each command that would show a CASE value, none of which may write.
    const QString pdf = dir.path() + QStringLiteral("/out.pdf");
    const std::vector<QStringList> commands = {
        {"open", file},
        {"integrity", file, "--out", pdf},
        {"report", "case", file, "--format", "1", "--pdf", pdf},
        {"print", file, "--mode", "2", "--pdf", pdf},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const ToolRun run = RunQueryTool(args, dir.path());
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        // The same figures in either language a command speaks.
        for (const char* said : {"P07-100.QTV", " 100 m", "4000 m/s", "9.65 + 50.00 = 59.65 ms", "51.15 ms",
                                 "1024", "50 µs", "83.00 m"})
            EXPECT_NE(run.err.find(said), std::string::npos) << said << "\n" << run.err;
        EXPECT_EQ(run.out.find("RSP"), std::string::npos) << run.out;
        EXPECT_FALSE(std::filesystem::exists(pdf.toStdString()));
    }

    // Either side of the limit: 82.9 m returns at 51.10 ms and has values,
    // 83.1 m at 51.20 ms has none.
    const std::string inside = folder + "/P07-829.QTV";
    WriteWith(sample, inside, 130, 82.9);
    const ToolRun in = RunQueryTool({"open", QString::fromStdString(inside)}, dir.path());
    EXPECT_EQ(in.exitCode, 0) << in.err;
    EXPECT_NE(in.out.find("\"RSP\""), std::string::npos);
    const std::string outside = folder + "/P07-831.QTV";
    WriteWith(sample, outside, 130, 83.1);
    const ToolRun past = RunQueryTool({"open", QString::fromStdString(outside)}, dir.path());
    EXPECT_EQ(past.exitCode, 1) << past.out;
    EXPECT_NE(past.err.find("= 51.20 ms"), std::string::npos) << past.err;
}

// One damaged blow of a driving record stopped the monitor: `open` marked
// blow 7 invalid and went on, but `driving` and `report driving` exited 1
// and showed none of the 19 sound blows. They show every sound blow, name
// the damaged one and exit 3.
TEST(DamagedRecordToolTest, DrivingShowsTheSoundBlowsAndNamesTheDamagedOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    // Sample 301 of e2 (the sixth channel) of blow 7 is not a number.
    const std::string path = folder + "/P07.VMDX";
    WriteWith(SamplesDir() + "/P07.VMDX", path, vmdxlayout::SampleAt(7, 5, 300),
              std::numeric_limits<float>::quiet_NaN());
    const std::string reason = "Blow 7 of " + path + " cannot be shown (channel e2 sample 301 is not a number); it is "
                               "marked invalid.";

    const ToolRun driving = RunQueryTool({"driving", QString::fromStdString(path)}, dir.path());
    EXPECT_EQ(driving.exitCode, 3) << driving.err;
    EXPECT_NE(driving.err.find(reason), std::string::npos) << driving.err;
    EXPECT_NE(driving.err.find("The pile-driving records show the other 19 blows; 1 blow was left out."),
              std::string::npos)
        << driving.err;
    for (int b = 1; b <= 20; ++b) {
        const bool listed = driving.out.find("\"blow\": " + std::to_string(b) + ", \"embedded_length\"")
                            != std::string::npos;
        EXPECT_EQ(listed, b != 7) << b;
    }
    EXPECT_NE(driving.out.find("\"left_out\": ["), std::string::npos) << driving.out;
    EXPECT_NE(driving.out.find("{\"blow\": 7, \"reason\": \"" + reason + "\"}"), std::string::npos) << driving.out;

    const QString pdf = dir.path() + QStringLiteral("/driving.pdf");
    const ToolRun report =
        RunQueryTool({"report", "driving", QString::fromStdString(path), "--pdf", pdf}, dir.path());
    EXPECT_EQ(report.exitCode, 3) << report.err;
    EXPECT_NE(report.out.find("\"blows\": 19,"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("{\"blow\": 7, \"reason\": \"" + reason + "\"}"), std::string::npos) << report.out;
    EXPECT_TRUE(std::filesystem::exists(pdf.toStdString()));
    // The printed table names the blow left out, under the table; so does
    // the Word document, in both languages.
    const std::string pdftotext = FindProgram("pdftotext");
    ASSERT_FALSE(pdftotext.empty()) << kInstallOfficeTools;
    const auto text = [&](const QString& file) {
        return ProgramOutput({pdftotext, "-layout", file.toStdString(), "-"}, std::chrono::seconds(30));
    };
    const std::optional<std::string> read = text(pdf);
    ASSERT_TRUE(read) << "pdftotext could not read " << pdf.toStdString();
    const std::string& printed = *read;
    EXPECT_NE(printed.find("Blows left out (their records cannot be analysed): 7."), std::string::npos) << printed;
    const struct {
        const char* lang;
        std::string note;
    } words[] = {{"en", "Blows left out (their records cannot be analysed): 7."},
                 {"zh", "未列出的锤击（其记录无法分析）：7。"}};
    for (const auto& w : words) {
        const QString docxPath = dir.path() + "/driving-" + w.lang + ".docx";
        const ToolRun word = RunQueryTool(
            {"report", "driving", QString::fromStdString(path), "--docx", docxPath, "--lang", w.lang}, dir.path());
        EXPECT_EQ(word.exitCode, 3) << word.err;
        const docx::Parts parts = docx::Unzip(docxPath.toStdString());
        ASSERT_EQ(parts.count("word/document.xml"), 1u) << w.lang;
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(parts.at("word/document.xml").c_str()), tinyxml2::XML_SUCCESS);
        const std::string all = docx::Text(document.RootElement());
        EXPECT_NE(all.find(w.note), std::string::npos) << w.lang;
    }

    // A record with no blow left out says nothing of it.
    const QString whole = dir.path() + QStringLiteral("/whole.pdf");
    const ToolRun sound = RunQueryTool(
        {"report", "driving", QString::fromStdString(SamplesDir() + "/P07.VMDX"), "--pdf", whole}, dir.path());
    EXPECT_EQ(sound.exitCode, 0) << sound.err;
    const std::optional<std::string> wholePrinted = text(whole);
    ASSERT_TRUE(wholePrinted) << "pdftotext could not read " << whole.toStdString();
    EXPECT_EQ(wholePrinted->find("left out"), std::string::npos) << *wholePrinted;
}

// The damaged blow is the first, the one a record opens on: the open
// routine names it and the monitor's list names it again (it was said twice),
// and the workbook refused the whole record ("Blow 1 could not be read"),
// even with blow 2 made current. Every many-blow output leaves out that blow
// only, keeps the other 19 and names it once.
TEST(DamagedRecordToolTest, ADamagedFirstBlowLeavesOnlyItselfOutNamedOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    // Sample 301 of e2 (the sixth channel) of blow 1 is not a number.
    const std::string path = folder + "/P07.VMDX";
    WriteWith(SamplesDir() + "/P07.VMDX", path, vmdxlayout::SampleAt(1, 5, 300),
              std::numeric_limits<float>::quiet_NaN());
    const std::string reason = "Blow 1 of " + path + " cannot be shown (channel e2 sample 301 is not a number); it is "
                               "marked invalid.";
    const auto times = [](const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    const QString record = QString::fromStdString(path);
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* kept;
    };
    const Case cases[] = {
        {"driving", {"driving", record}, 3, "\"left_out\": ["},
        {"report driving", {"report", "driving", record, "--pdf", dir.path() + "/driving.pdf"}, 3, "\"blows\": 19,"},
        {"report driving docx", {"report", "driving", record, "--docx", dir.path() + "/driving.docx"}, 3,
         "\"blows\": 19,"},
        {"export", {"export", record, "--kind", "driving", "--out", dir.path() + "/a.xlsx"}, 0, "\"rows\": 19,"},
        {"export of blow 2", {"export", record, "--kind", "driving", "--out", dir.path() + "/b.xlsx", "--blow", "2"}, 0,
         "\"rows\": 19,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunQueryTool(c.args, dir.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(times(run.err, reason), 1) << run.err;
        EXPECT_NE(run.err.find("other 19 blows; 1 blow was left out."), std::string::npos) << run.err;
        EXPECT_NE(run.out.find(c.kept), std::string::npos) << run.out;
    }
}

// One flipped byte in a W01 header's blow count: it states 5 blows, the
// stream holds the one blow of P07-20. `driving`, `report driving` and
// `export --kind driving` exited 1 with "Blow 2 could not be read" and
// dropped the sound blow 1. They keep blow 1 and name blows 2 to 5 with
// the file and the reason, as they name a damaged blow of a VMDX.
TEST(DamagedRecordToolTest, AW01HeaderPromisingBlowsItLacksKeepsTheBlowItHolds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + "/P07-five.W01";
    std::vector<std::uint8_t> bytes = ReadBytes(SamplesDir() + "/P07-20.W01");
    // The record header's blow count: group 2, item 4, an i32.
    const std::array<std::uint8_t, 4> head{4, 2, 4, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
    ASSERT_NE(at, bytes.end());
    ASSERT_EQ(at[4], 1);
    at[4] = 5;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    // The stream ends after blow 1 with the begin record of a blow that
    // never comes.
    const auto reason = [&](int blow) {
        return "Blow " + std::to_string(blow) + " of " + path + " cannot be shown (cut short at byte "
               + std::to_string(bytes.size()) + "); it is marked invalid.";
    };
    const QString record = QString::fromStdString(path);
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* kept;
    };
    const Case cases[] = {
        {"driving", {"driving", record}, 3, "\"blow\": 1, \"embedded_length\""},
        {"report driving", {"report", "driving", record, "--pdf", dir.path() + "/driving.pdf"}, 3, "\"blows\": 1,"},
        {"export", {"export", record, "--kind", "driving", "--out", dir.path() + "/a.xlsx"}, 0, "\"rows\": 1,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunQueryTool(c.args, dir.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.out.find(c.kept), std::string::npos) << run.out;
        for (int blow = 2; blow <= 5; ++blow)
            EXPECT_NE(run.err.find(reason(blow)), std::string::npos) << blow << "\n" << run.err;
        EXPECT_NE(run.err.find("The pile-driving records show the other 1 blows; 4 blows were left out."),
                  std::string::npos)
            << run.err;
    }
}

// The monitor computed CASE values of blows whose toe reflection returns
// after their record ends (the wave up there taken as 0). P07's blows hold
// 1024 samples at 50 µs: the record ends at 1023 · 0.05 = 51.15 ms. Their
// first peak t1 is at 9.65 ms (the ram's pulse on its cushion, worked out
// above) and the wave speed is 4000 m/s, so a test length of 90 m returns
// at t1 + 2L/c = 9.65 + 2 · 90 / 4 = 54.65 ms, past the end; the record
// reaches (51.15 - 9.65) · 4 / 2 = 83.00 m. 2L/c itself,
// 45 ms, fits the record, so the file opens. Blow 1 is the blow shown when
// the record opens.
TEST(DamagedRecordToolTest, DrivingLeavesOutTheBlowsWhoseToeReflectionIsPastTheRecord)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    // The test length is the second f32 of each blow's 284-byte header; the
    // blows start at byte 166, each 284 + 8 · 1024 · 4 bytes long.
    const auto testLength = [](int blow) { return vmdxlayout::BlowAt(blow) + 4; };
    const auto reason = [](int blow) {
        return "Blow " + std::to_string(blow)
               + ": test length 90 m at a wave speed of 4000 m/s: the toe's reflection returns at t1 + 2L/c = 9.65 + "
                 "45.00 = 54.65 ms, at or past the record's end at 51.15 ms (1024 samples at 50 µs), so the blow "
                 "has no CASE value; this record reaches a test length below 83.00 m";
    };

    const std::string some = folder + "/P07-some.VMDX";
    WriteWith(SamplesDir() + "/P07.VMDX", some, testLength(1), 90.0f);
    WriteWith(some, some, testLength(12), 90.0f);
    const ToolRun driving = RunQueryTool({"driving", QString::fromStdString(some)}, dir.path());
    EXPECT_EQ(driving.exitCode, 3) << driving.err;
    EXPECT_NE(driving.err.find(reason(1) + "\n" + reason(12)
                               + "\nThe pile-driving records show the other 18 blows; 2 blows were left out."),
              std::string::npos)
        << driving.err;
    for (int b = 1; b <= 20; ++b) {
        const bool listed = driving.out.find("\"blow\": " + std::to_string(b) + ", \"embedded_length\"")
                            != std::string::npos;
        EXPECT_EQ(listed, b != 1 && b != 12) << b;
    }
    EXPECT_NE(driving.out.find("{\"blow\": 1, \"reason\": \"" + reason(1) + "\"},"), std::string::npos) << driving.out;
    EXPECT_NE(driving.out.find("{\"blow\": 12, \"reason\": \"" + reason(12) + "\"}"), std::string::npos)
        << driving.out;
    // The spreadsheet holds the same blows.
    const QString xlsx = dir.path() + QStringLiteral("/driving.xlsx");
    const ToolRun exported =
        RunQueryTool({"export", QString::fromStdString(some), "--kind", "driving", "--out", xlsx}, dir.path());
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_NE(exported.out.find("\"rows\": 18,"), std::string::npos) << exported.out;
    EXPECT_NE(exported.err.find(reason(1) + "\n" + reason(12)), std::string::npos) << exported.err;

    // Every blow past its reach: nothing to show, no CASE value printed.
    const std::string all = folder + "/P07-all.VMDX";
    WriteWith(SamplesDir() + "/P07.VMDX", all, testLength(1), 90.0f);
    for (int b = 2; b <= 20; ++b)
        WriteWith(all, all, testLength(b), 90.0f);
    const ToolRun none = RunQueryTool({"driving", QString::fromStdString(all)}, dir.path());
    EXPECT_EQ(none.exitCode, 1) << none.err;
    EXPECT_NE(none.err.find(reason(20) + "\nThe pile-driving records show no blow; 20 blows were left out."),
              std::string::npos)
        << none.err;
    EXPECT_EQ(none.out, "");
    const QString pdf = dir.path() + QStringLiteral("/driving.pdf");
    const ToolRun report =
        RunQueryTool({"report", "driving", QString::fromStdString(all), "--pdf", pdf}, dir.path());
    EXPECT_EQ(report.exitCode, 1) << report.err;
    EXPECT_NE(report.err.find(reason(7)), std::string::npos) << report.err;
    EXPECT_FALSE(std::filesystem::exists(pdf.toStdString()));
    // Nor is an empty workbook written as done: the export refuses as the
    // table and the report do, with the same reasons.
    const QString none_xlsx = dir.path() + QStringLiteral("/none.xlsx");
    const ToolRun noRows =
        RunQueryTool({"export", QString::fromStdString(all), "--kind", "driving", "--out", none_xlsx}, dir.path());
    EXPECT_EQ(noRows.exitCode, 1) << noRows.out;
    EXPECT_NE(noRows.err.find(reason(20) + "\nThe pile-driving records show no blow; 20 blows were left out."),
              std::string::npos)
        << noRows.err;
    EXPECT_EQ(noRows.out, "");
    EXPECT_FALSE(std::filesystem::exists(none_xlsx.toStdString()));
}

// What no sensor, blow or result can hold, one record of each kind: a
// negative accelerometer sensitivity (it turned a concrete pile's wave round,
// RMX 10,099 kN for 2,317), an interval too coarse for a blow's rise, a
// numbered text's force sample that is no number (read as 0 kN), a CASE
// result whose peak comes before the blow's onset, a fit record's negative
// sensitivity and an area no pile has. Every command that takes a record
// refuses each once, with the file and the reason, exits 1 and writes
// nothing; the list of report batch names it with its reason.
TEST(DamagedRecordToolTest, EveryCommandSaysOnceWhatNoSensorOrBlowHas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string samples = SamplesDir();
    struct Record {
        std::string path;
        std::string reason;
        std::string reasonZh;
    };
    std::vector<Record> records;
    // QTV: accelerometer 1's sensitivity, stored × 98, an f64 at byte 163.
    records.push_back({folder + "/P07-A1.QTV",
                       "File Not Open: channel A1: sensitivity -1 (a sensor has 0.0001 to 1000000) (the file stores -98).",
                       "文件打开失败：通道 A1：灵敏度 -1（传感器的取值为 0.0001 至 1000000）（文件中存储为 -98）。"});
    WriteWith(samples + "/P07-20.QTV", records.back().path, 163, -98.0);
    // QTV: the sample interval, an i16 of µs at byte 138; the blow has 50.
    records.push_back({folder + "/P07-dt.QTV", "File Not Open: sample interval 1000 µs (a measured blow has 1 to 200 µs).",
                       "文件打开失败：采样间隔 1000 µs（实测锤击的取值为 1 至 200 µs）。"});
    WriteWith(samples + "/P07-20.QTV", records.back().path, 138, std::int16_t{1000});
    // Numbered text: force sample 37, the fifth column of line 80.
    records.push_back({folder + "/P07-nan.000", "000 File Not Open: line 80: force sample 37 is \"nan\", not a number.",
                       "000 文件打开失败：第 80 行：力第 37 个采样值“nan”不是数值。"});
    {
        const std::vector<std::uint8_t> bytes = ReadBytes(samples + "/P07-20.000");
        std::string text(bytes.begin(), bytes.end());
        std::size_t line80 = 0;
        for (int line = 1; line < 80; ++line)
            line80 = text.find('\n', line80) + 1;
        text.replace(line80 + 20, 5, "  nan");
        std::ofstream out(records.back().path, std::ios::binary);
        out << text;
        ASSERT_TRUE(out.flush()) << records.back().path;
    }
    // CASE result: t1 (the CASE data block at 256, t1 at 163,889 in it) at
    // 0 ms, before the onset t0 = 7.8 ms.
    records.push_back({folder + "/P12-t1.cas",
                       "File Not Open: the peak marker t1 0 ms is not after the onset marker t0 7.8 ms.",
                       "文件打开失败：峰值标记 t1 0 ms 不在起始标记 t0 7.8 ms 之后。"});
    WriteWith(samples + "/P12.cas", records.back().path, 256 + 163889, 0.0f);
    // Fit record: accelerometer 2's sensitivity in the wave block at 289.
    records.push_back({folder + "/P07-A2.fit",
                       "Can't Open File: channel A2: sensitivity -1 (a sensor has 0.0001 to 1000000).",
                       "Can't Open File：通道 A2：灵敏度 -1（传感器的取值为 0.0001 至 1000000）。"});
    WriteWith(samples + "/P07-20.fit", records.back().path, 289 + 163888 + 4, -1.0f);
    // VMD: the area, an f32 at 12 in the blow header at 166; the largest
    // bored pile, 5 m across, has 19.6 m².
    records.push_back({folder + "/P12-area.VMD", ".VMD File Error: area 100 m² (a pile has 0.0001 to 20 m²).",
                       ".VMD 文件错误：截面积 100 m²（桩的取值为 0.0001 至 20 m²）。"});
    WriteWith(samples + "/P12.VMD", records.back().path, 166 + 12, 100.0f);

    const QString out = dir.path() + QStringLiteral("/out");
    for (const Record& r : records) {
        const QString file = QString::fromStdString(r.path);
        const struct {
            const char* name;
            QStringList args;
            QString written;
        } commands[] = {
            {"open", {"open", file}, {}},
            {"save-as", {"save-as", file, "--out", out + ".W01"}, out + ".W01"},
            {"render", {"render", file, "--tab", "FZV-WDWU", "--out", out + ".png"}, out + ".png"},
            {"picture", {"picture", file, "--format", "bmp", "--out", out + ".bmp"}, out + ".bmp"},
            {"print", {"print", file, "--mode", "2", "--pdf", out + "-print.pdf"}, out + "-print.pdf"},
            {"export", {"export", file, "--kind", "original", "--out", out + ".xlsx"}, out + ".xlsx"},
            {"integrity", {"integrity", file, "--out", out + ".pdf"}, out + ".pdf"},
            {"driving", {"driving", file}, {}},
            {"report case", {"report", "case", file, "--format", "1", "--pdf", out + "-case.pdf"}, out + "-case.pdf"},
            {"report integrity", {"report", "integrity", file, "--lang", "en", "--pdf", out + "-ri.pdf"},
             out + "-ri.pdf"},
            {"report record", {"report", "record", file, "--mode", "2", "--out", out + ".docx"}, out + ".docx"},
            {"report driving", {"report", "driving", file, "--pdf", out + "-rd.pdf"}, out + "-rd.pdf"},
        };
        for (const auto& c : commands) {
            SCOPED_TRACE(r.path + ": " + c.name);
            const ToolRun run = RunQueryTool(c.args, dir.path());
            EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
            EXPECT_NE(run.err.find(r.path), std::string::npos) << run.err;
            const std::string& said = run.err.find(r.reason) != std::string::npos ? r.reason : r.reasonZh;
            const std::size_t at = run.err.find(said);
            EXPECT_NE(at, std::string::npos) << run.err;
            if (at != std::string::npos) {
                EXPECT_EQ(run.err.find(said, at + 1), std::string::npos) << "said twice:\n" << run.err;
            }
            EXPECT_EQ(run.out.find('{'), std::string::npos) << run.out;
            if (!c.written.isEmpty()) {
                EXPECT_FALSE(std::filesystem::exists(c.written.toStdString()));
            }
        }
    }

    // Report batch takes CASE result files from its list: the damaged one
    // is skipped with its reason, the sound one written.
    const std::string list = folder + "/piles.lst";
    std::ofstream listOut(list);
    listOut << samples << "/P12.cas\n" << records[3].path << "\n";
    ASSERT_TRUE(listOut.flush()) << list;
    const QString batchFolder = dir.path() + QStringLiteral("/batch");
    ASSERT_TRUE(QDir().mkpath(batchFolder));
    const ToolRun batch = RunQueryTool({"report", "batch", QString::fromStdString(list), batchFolder}, dir.path());
    EXPECT_EQ(batch.exitCode, 1) << batch.out << batch.err;
    EXPECT_NE(batch.out.find("\"path\": \"" + records[3].path + "\""), std::string::npos) << batch.out;
    EXPECT_NE(batch.out.find("the peak marker t1 0 ms is not after the onset marker t0 7.8 ms"), std::string::npos)
        << batch.out;
}

// The record's kind at byte 10 of a VMD file: 3 keeps P12's pairs of a
// strain gauge and an accelerometer; 4 says its force comes from a second
// pair of accelerometers (A3, A4), which P12 has not: no channel gives the
// force, and the blow's force is zeros. It gave FMX 0, EMX 0, CSX 0 and RMX
// 1,722.99 kN, exit 0, and a CASE report of it. The accelerometers'
// sensitivities (A1, A2 at bytes 166 + 120 and 124) of 0 say they have no
// sensor: then no channel gives the velocity. P07.VMDX's kind 4 takes the
// force from every one of its 20 blows.
TEST(DamagedRecordToolTest, ABlowWithoutAForceOrAVelocityChannelHasNoCaseValue)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string samples = SamplesDir();
    const std::string noForce = folder + "/P12-kind4.VMD";
    WriteWith(samples + "/P12.VMD", noForce, 10, std::int32_t{4});
    const std::string noVelocity = folder + "/P12-noA.VMD";
    WriteWith(samples + "/P12.VMD", noVelocity, 166 + 120, 0.0f);
    WriteWith(noVelocity, noVelocity, 166 + 124, 0.0f);
    const std::string noForceX = folder + "/P07-kind4.VMDX";
    WriteWith(samples + "/P07.VMDX", noForceX, 10, std::int32_t{4});
    const std::string force = "the blow has no force channel with data, so it has no CASE value";
    const std::string velocity = "the blow has no velocity channel with data, so it has no CASE value";
    const struct {
        std::string path;
        std::string reason;
    } records[] = {{noForce, force}, {noVelocity, velocity}, {noForceX, force}};
    for (const auto& r : records) {
        SCOPED_TRACE(r.path);
        const QString path = QString::fromStdString(r.path);
        const ToolRun open = RunQueryTool({"open", path}, dir.path());
        EXPECT_EQ(open.exitCode, 1) << open.out;
        EXPECT_EQ(open.out, "");
        EXPECT_NE(open.err.find(r.path + ": " + r.reason), std::string::npos) << open.err;

        const QString pdf = dir.path() + QStringLiteral("/case.pdf");
        const ToolRun report = RunQueryTool({"report", "case", path, "--format", "1", "--pdf", pdf}, dir.path());
        EXPECT_EQ(report.exitCode, 1) << report.out;
        EXPECT_NE(report.err.find(r.reason), std::string::npos) << report.err;
        EXPECT_FALSE(std::filesystem::exists(pdf.toStdString()));

        // Neither the CASE pages nor the signal matching built from them.
        for (const char* mode : {"2", "3"}) {
            const QString png = dir.path() + QStringLiteral("/page.png");
            const ToolRun render =
                RunQueryTool({"render", path, "--mode", mode, "--tab", "x", "--out", png}, dir.path());
            EXPECT_EQ(render.exitCode, 1) << mode << render.out;
            EXPECT_NE(render.err.find(r.reason), std::string::npos) << mode << render.err;
            EXPECT_FALSE(std::filesystem::exists(png.toStdString()));
        }
    }
    // The pile-driving monitor leaves every blow out and names it.
    const ToolRun driving = RunQueryTool({"driving", QString::fromStdString(noForceX)}, dir.path());
    EXPECT_EQ(driving.exitCode, 1) << driving.out;
    EXPECT_NE(driving.err.find("Blow 20: " + force + "\nThe pile-driving records show no blow; 20 blows were left out."),
              std::string::npos)
        << driving.err;
}
