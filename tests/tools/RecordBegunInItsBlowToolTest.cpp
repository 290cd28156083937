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

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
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
