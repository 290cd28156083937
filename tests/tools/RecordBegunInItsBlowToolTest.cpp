// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A CSV of force and ZV handed to `tarvex-inspect case` stores the velocity
// as the instrument worked it: begun inside its blow, before its peak, it
// holds the blow's values. A CSV whose ZV was summed from its first sample,
// as an accelerometer's velocity is, lacks the speed the pile already had:
// the blow has no CASE value and the tool says where its record begins.
#include "AppSettings.h"
#include "CCaseCalc.h"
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

// The waves from sample `from` on, the end held at the last sample; with
// summed, ZV as an accelerometer's sum gives it: 0 before the first sample.
void WriteCsv(const Waves& w, int from, bool summed, const std::string& path)
{
    std::ofstream out(path);
    out << "time_ms,force_kN,zv_kN\n";
    const std::size_t n = w.force.size();
    const auto at = [&](const std::vector<double>& x, std::size_t i) {
        return x[std::min(i + static_cast<std::size_t>(from), n - 1)];
    };
    const double lacked = summed ? at(w.zv, 0) - (at(w.zv, 1) - at(w.zv, 0)) : 0.0;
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

} // namespace

TEST(RecordBegunInItsBlowToolTest, ACsvGivesWhatItsRecordHolds)
{
    QTemporaryDir folder;
    const Waves w = P07Waves();
    ASSERT_GT(w.force.size(), 200u);
    // The rise: the first sample whose force leaves the first by a tenth of
    // its peak; the peak: the force's largest.
    const double peak = *std::max_element(w.force.begin(), w.force.end());
    const auto top = static_cast<int>(std::max_element(w.force.begin(), w.force.end()) - w.force.begin());
    int rise = 0;
    while (rise < top && w.force[static_cast<std::size_t>(rise)] - w.force.front() < peak / 10.0)
        ++rise;
    ASSERT_GT(rise, 12);
    ASSERT_GT(top - rise, 2);
    const std::string wholePath = folder.filePath("whole.csv").toStdString();
    WriteCsv(w, 0, false, wholePath);
    const ToolRun whole = Case(wholePath);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    // From well before the rise to half-way up it: the values of the whole.
    for (const int from : {rise - 12, rise - 3, rise, (rise + top) / 2}) {
        SCOPED_TRACE("the record begun at sample " + std::to_string(from) + ", its rise at " + std::to_string(rise));
        const std::string path = folder.filePath("later.csv").toStdString();
        WriteCsv(w, from, false, path);
        const ToolRun run = Case(path);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const char* key : {"VMX", "FMX", "RSP", "RMX"})
            EXPECT_NEAR(Value(run.out, key), Value(whole.out, key), 0.01 * std::fabs(Value(whole.out, key))) << key;
    }
    // Half-way up the rise with a ZV summed from that sample: none, said.
    const std::string path = folder.filePath("summed.csv").toStdString();
    WriteCsv(w, (rise + top) / 2, true, path);
    const ToolRun run = Case(path);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the record begins inside its blow"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("\"RSP\""), std::string::npos) << run.out;
}
