// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A CSV of force and ZV handed to `tarvex-inspect case` stores the velocity
// as the instrument worked it: begun inside its blow, before its peak, it
// holds what is read from the velocity and the force, but not the energy,
// the motion and the rise before its first sample, which are null. A CSV
// whose ZV was summed from its first sample, as an accelerometer's velocity
// is, lacks the speed the pile already had: every value read from it is
// null, the force's kept. One begun past its first peak has no CASE value.
#include "AppSettings.h"
#include "CCaseCalc.h"
#include "ChannelShapes.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "QueryToolRun.h"
#include "ResultSummary.h"
#include "TestPaths.h"
#include "ToolJsonValue.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// P07-20's blow as the program works it from its numbered text file, which
// stores the velocity: the force and ZV of every sample.
struct Waves {
    std::vector<double> force;
    std::vector<double> zv;
    double dtMs = 0.0;
};

Waves P07Waves()
{
    g_UiLanguage = 1;
    appSettings() = AppSettings();
    InitGlobalTables();
    Waves w;
    auto frame = std::make_unique<FrameState>();
    EXPECT_TRUE(frame->OpenDataFile(Sample("P07-20.000")));
    const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(*frame);
    w.dtMs = static_cast<double>(calc->GetDt());
    for (int i = 0; i < calc->GetCount(); ++i) {
        w.force.push_back(static_cast<double>(calc->GetForceSeries().ValueAt(i)));
        w.zv.push_back(static_cast<double>(calc->GetZVSeries().ValueAt(i)));
    }
    return w;
}

// The same waves with noise of up to `counts` counts of the force's peak
// of 1,500 on each, drawn from seed.
Waves Noisy(Waves w, int counts, std::uint32_t seed)
{
    const double count = *std::max_element(w.force.begin(), w.force.end()) / 1500.0;
    channelshapes::Noise noise(seed);
    for (std::vector<double>* x : {&w.force, &w.zv}) {
        for (double& v : *x)
            v += counts > 0 ? noise.Next(-counts, counts, false) * count : 0.0;
    }
    return w;
}

// The waves from sample `from` on, the end held at the last sample; with
// summed, ZV as an accelerometer's sum gives it: without the speed the pile
// had before the first sample (lacked, the clean blow's).
void WriteCsv(const Waves& w, int from, double lacked, const std::string& path)
{
    std::ofstream out(path);
    out << "time_ms,force_kN,zv_kN\n";
    const std::size_t n = w.force.size();
    const auto at = [&](const std::vector<double>& x, std::size_t i) {
        return x[std::min(i + static_cast<std::size_t>(from), n - 1)];
    };
    char line[96];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%.9g,%.9g,%.9g\n", w.dtMs * static_cast<double>(i), at(w.force, i),
                      at(w.zv, i) - lacked);
        out << line;
    }
}

ToolRun Case(const std::string& csv)
{
    return RunQueryTool({QStringLiteral("case"), QStringLiteral("--csv"), QString::fromStdString(csv),
                         QStringLiteral("--length"), QStringLiteral("19"), QStringLiteral("--wave-speed"),
                         QStringLiteral("4"), QStringLiteral("--material-wave-speed"), QStringLiteral("4"),
                         QStringLiteral("--density"), QStringLiteral("2450"), QStringLiteral("--area"),
                         QStringLiteral("0.16"), QStringLiteral("--jc"), QStringLiteral("0.5")});
}

bool IsNull(const std::string& json, const std::string& key)
{
    return json.find("\"" + key + "\": null") != std::string::npos;
}

} // namespace

TEST(RecordBegunInItsBlowToolTest, ACsvGivesWhatItsRecordHolds)
{
    QTemporaryDir folder;
    const Waves clean = P07Waves();
    const Waves& w = clean;
    ASSERT_GT(w.force.size(), 200u);
    // The rise: the first sample whose force leaves the first, the first
    // step off rest; the first peak: the force's largest; the pulse from
    // the rise while the force stays above a tenth of its peak.
    const double peak = *std::max_element(w.force.begin(), w.force.end());
    const auto top = static_cast<int>(std::max_element(w.force.begin(), w.force.end()) - w.force.begin());
    int rise = 0;
    while (rise < top && w.force[static_cast<std::size_t>(rise)] == w.force.front())
        ++rise;
    int end = top;
    while (end < static_cast<int>(w.force.size()) && w.force[static_cast<std::size_t>(end)] - w.force.front() > peak / 10.0)
        ++end;
    ASSERT_GT(rise, 12);
    ASSERT_GT(top - rise, 2);
    struct Row {
        const char* name;
        int from;
    };
    const int width = end - rise;
    const Row rows[] = {{"12 samples before the rise", rise - 12}, {"3 samples before the rise", rise - 3},
                        {"the rise's first step", rise},           {"10 % into the pulse", rise + width / 10},
                        {"30 % into the pulse", rise + width * 3 / 10}, {"60 % into the pulse", rise + width * 6 / 10},
                        {"two samples past the first peak", top + 2}};
    // Read from the velocity as it stands; worked from the blow's start (the
    // energy and motion summed from it, AMX and BETA from its rise); the
    // largest force.
    // The table walks a record that holds the rise without its start.
    ASSERT_LT(w.force[static_cast<std::size_t>(rows[3].from)] - w.force.front(), 0.95 * (peak - w.force.front()));
    const char* const fromVelocity[] = {"VMX", "VMN", "RSP", "RMX", "RSU", "RMN", "TSX", "total"};
    const char* const fromStart[] = {"EMX", "EFN", "DMX", "DFN", "AMX", "BETA", "class"};
    const char* const force[] = {"FMX", "CSX"};
    // No noise, and ±30 counts of the peak's 1,500, on the force and ZV.
    for (const int counts : {0, 30}) {
        const Waves blow = Noisy(clean, counts, 7);
        const std::string wholePath = folder.filePath("whole.csv").toStdString();
        WriteCsv(blow, 0, 0.0, wholePath);
        const ToolRun whole = Case(wholePath);
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        // The noise a count at a time moves a peak by that much.
        const auto expectAsWhole = [&](const ToolRun& run, const char* key) {
            const double share = 0.01 + 2.0 * counts / 1500.0;
            EXPECT_NEAR(Value(run.out, key), Value(whole.out, key), share * std::fabs(Value(whole.out, key)) + 0.2)
                << key;
        };
        for (const bool summed : {false, true}) {
            for (const Row& row : rows) {
                SCOPED_TRACE(std::string(summed ? "ZV summed from the first sample" : "ZV stored") + ", ±"
                             + std::to_string(counts) + " counts, the record begun " + row.name);
                const std::string path = folder.filePath("later.csv").toStdString();
                WriteCsv(blow, row.from, summed ? clean.zv[static_cast<std::size_t>(row.from - 1)] : 0.0, path);
                const ToolRun run = Case(path);
                // A rise stands out by 5 % of the peak at least.
                if (row.from >= top || w.force[static_cast<std::size_t>(row.from)] - w.force.front() >
                                           0.95 * (peak - w.force.front())) {
                    // No rise to its first peak: the peak may lie before it.
                    EXPECT_EQ(run.exitCode, 1);
                    EXPECT_NE(run.err.find("the record begins inside its blow"), std::string::npos) << run.err;
                    EXPECT_EQ(run.out.find("\"FMX\""), std::string::npos) << run.out;
                    continue;
                }
                ASSERT_EQ(run.exitCode, 0) << run.err;
                for (const char* key : force)
                    expectAsWhole(run, key);
                if (row.from <= rise) {
                    for (const char* key : {"VMX", "RSP", "RMX", "EMX", "BETA"})
                        expectAsWhole(run, key);
                    EXPECT_NEAR(Value(run.out, "DFN"), Value(whole.out, "DFN"), 0.2);
                    EXPECT_TRUE(IsNull(run.out, "begun_note")) << run.out;
                    continue;
                }
                for (const char* key : fromStart)
                    EXPECT_TRUE(IsNull(run.out, key)) << key;
                for (const char* key : fromVelocity) {
                    if (summed)
                        EXPECT_TRUE(IsNull(run.out, key)) << key;
                    else
                        expectAsWhole(run, key);
                }
                EXPECT_NE(run.out.find("\"begun_note\": \"The record begins inside its blow"), std::string::npos)
                    << run.out;
            }
        }
    }
}

namespace {

// The sample's bytes, and a copy of them written to path.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The member of the "case" object of `open`'s JSON: its text up to the
// comma or brace that ends it.
std::string CaseMember(const std::string& json, const std::string& key)
{
    const std::size_t from = json.find("\"case\": {");
    const std::string tag = "\"" + key + "\": ";
    const std::size_t at = json.find(tag, from);
    if (from == std::string::npos || at == std::string::npos)
        return "(absent)";
    const std::size_t start = at + tag.size();
    return json.substr(start, json.find_first_of(",\n}", start) - start);
}

} // namespace

// Every command that shows a blow's values takes the same none from where
// its record begins: P07-20's QTV begun 30 % into its rise (a velocity
// summed from its first sample: every value read from it is none, FMX and
// CSX the gauges' force) and its numbered text file begun a third up its
// rise (a stored velocity: VMX, FMX and the capacities stand, the energy,
// motion and rise summed from the start are none). `open` prints null with
// the note; the driving table, whose columns average the blows, and the
// integrity report, whose BETA is none, leave the blow out saying why;
// `save-as` refuses a copy whose reader would give what the record cannot
// (the QTV's as a .000, which stores the velocity as the pile's; the
// numbered file's as a QTV, which takes its first velocity for a rise from
// rest within one sample), and writes nothing.
TEST(RecordBegunInItsBlowToolTest, EveryCommandShowsTheSameNone)
{
    QTemporaryDir folder;
    // The QTV's four channels of 1,024 floats close the file; e1 is the
    // third.
    std::string qtv = ReadAll(Sample("P07-20.QTV"));
    const std::size_t first = qtv.size() - 4 * 1024 * 4;
    std::vector<std::vector<float>> channels(4, std::vector<float>(1024));
    for (std::size_t k = 0; k < 4; ++k)
        std::memcpy(channels[k].data(), qtv.data() + first + k * 4096, 4096);
    const std::vector<float>& e1 = channels[2];
    const auto top = static_cast<std::size_t>(std::max_element(e1.begin(), e1.end()) - e1.begin());
    std::size_t rise = 0;
    while (rise < top && e1[rise] == e1.front())
        ++rise;
    ASSERT_GT(top, rise + 3);
    const std::size_t by = rise + (top - rise) * 3 / 10;
    for (std::size_t k = 0; k < 4; ++k) {
        for (std::size_t i = 0; i < 1024; ++i) {
            const float v = channels[k][std::min<std::size_t>(i + by, 1023)];
            std::memcpy(qtv.data() + first + (k * 1024 + i) * 4, &v, 4);
        }
    }
    const std::string qtvPath = folder.filePath("begun.QTV").toStdString();
    WriteAll(qtvPath, qtv);

    // The numbered text file: 64 rows of sixteen five-character counts
    // after "VEL:" and after "FOR:".
    std::vector<std::string> lines;
    {
        std::istringstream text(ReadAll(Sample("P07-20.000")));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
    }
    const auto blockAfter = [&lines](const char* tag) {
        return static_cast<std::size_t>(
                   std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(tag, 0) == 0; }) -
                   lines.begin()) +
               1;
    };
    const std::size_t velocityRow = blockAfter("VEL:");
    const std::size_t forceRow = blockAfter("FOR:");
    const auto counts = [&lines](std::size_t row) {
        std::vector<int> x;
        for (std::size_t r = 0; r < 64; ++r)
            for (std::size_t k = 0; k < 16; ++k)
                x.push_back(std::stoi(lines[row + r].substr(5 * k, 5)));
        return x;
    };
    const std::vector<int> force = counts(forceRow);
    const auto forceTop = static_cast<std::size_t>(std::max_element(force.begin(), force.end()) - force.begin());
    std::size_t forceRise = 0;
    while (forceRise < forceTop && force[forceRise] == force.front())
        ++forceRise;
    ASSERT_GT(forceTop, forceRise + 3);
    const std::size_t later = forceRise + (forceTop - forceRise) / 3;
    for (const std::size_t row : {velocityRow, forceRow}) {
        const std::vector<int> x = counts(row);
        for (std::size_t r = 0; r < 64; ++r) {
            std::string line;
            for (std::size_t k = 0; k < 16; ++k) {
                char column[8];
                std::snprintf(column, sizeof column, "%5d", x[std::min<std::size_t>(16 * r + k + later, 1023)]);
                line += column;
            }
            lines[row + r] = line + (lines[row + r].empty() || lines[row + r].back() != '\r' ? "" : "\r");
        }
    }
    std::string numbered;
    for (const std::string& line : lines)
        numbered += line + "\n";
    const std::string numberedPath = folder.filePath("begun.000").toStdString();
    WriteAll(numberedPath, numbered);

    struct Row {
        const char* name;
        std::string path;
        std::vector<const char*> none;
        std::vector<const char*> given;
        // A copy in the other format would give values the record cannot.
        const char* copy;
    };
    const Row rows[] = {
        {"the QTV begun 30 % into its rise",
         qtvPath,
         {"VMX", "VMN", "RSP", "RMX", "RSU", "RAU", "TSX", "EMX", "DMX", "DFN", "AMX", "BETA", "class"},
         {"FMX", "CSX"},
         "copy.000"},
        {"the numbered text file begun a third up its rise",
         numberedPath,
         {"EMX", "EFN", "DMX", "DFN", "AMX", "BETA", "class"},
         {"VMX", "VMN", "RSP", "RMX", "RSU", "TSX", "FMX", "CSX"},
         "copy.QTV"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(row.path);
        const ToolRun open = RunQueryTool({QStringLiteral("open"), path});
        ASSERT_EQ(open.exitCode, 0) << open.err;
        for (const char* key : row.none)
            EXPECT_EQ(CaseMember(open.out, key), "null") << key;
        for (const char* key : row.given) {
            const std::string shown = CaseMember(open.out, key);
            EXPECT_TRUE(!shown.empty() && (std::isdigit(static_cast<unsigned char>(shown.front())) || shown.front() == '-'))
                << key << ": " << shown;
        }
        EXPECT_EQ(CaseMember(open.out, "begun_note").rfind("\"The record begins inside its blow", 0), 0u)
            << CaseMember(open.out, "begun_note");

        const ToolRun driving =
            RunQueryTool({QStringLiteral("driving"), path, QStringLiteral("--lang"), QStringLiteral("en")});
        EXPECT_EQ(driving.exitCode, 1);
        EXPECT_NE(driving.err.find("Blow 1: The record begins inside its blow"), std::string::npos) << driving.err;

        const QString page = folder.filePath(QStringLiteral("integrity.pdf"));
        const ToolRun integrity =
            RunQueryTool({QStringLiteral("integrity"), path, QStringLiteral("--out"), page, QStringLiteral("--lang"),
                          QStringLiteral("en")});
        EXPECT_EQ(integrity.exitCode, 1);
        EXPECT_NE(integrity.err.find("The record begins inside its blow"), std::string::npos) << integrity.err;
        EXPECT_FALSE(QFileInfo::exists(page));

        // Its copy, whose reader would take it for a blow risen from rest,
        // is refused before anything is written.
        const QString copy = folder.filePath(QString::fromLatin1(row.copy));
        const ToolRun saveAs = RunQueryTool({QStringLiteral("save-as"), path, QStringLiteral("--out"), copy,
                                             QStringLiteral("--lang"), QStringLiteral("en")});
        EXPECT_EQ(saveAs.exitCode, 1);
        EXPECT_NE(saveAs.err.find("the record begins inside its blow"), std::string::npos) << saveAs.err;
        EXPECT_NE(saveAs.err.find("Nothing was written"), std::string::npos) << saveAs.err;
        EXPECT_FALSE(QFileInfo::exists(copy));
    }
}
