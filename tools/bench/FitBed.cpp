// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// tarvex-fitbed: the signal matching's automatic fit on the test bed of
// simulated piles (tools/pilesim), every blow fitted from the program's
// defaults as `tarvex-inspect fit` fits it, and a table of what it found
// against the soil the blow was made with.
//
// Each blow goes the engineer's way: written to a CSV of force and ZV, then
// the fit command runs on that file with the pile's parameters (and its
// embedded length where the engineer knows it). Each fit's time is the
// processor time it took; run it in Release on one core (`make fit-bed`) for
// times that compare.
#include "BedRecordWriter.h"
#include "FitCommand.h"
#include "GlobalTables.h"
#include "PileTestBed.h"
#include "TypedNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

struct Options {
    std::string out;  // keep the CSVs here; a scratch folder when empty
    std::string only; // one pile's id
    bool bedOnly = false;
    std::optional<int> steps;
    unsigned noiseSeed = 0;
};

void PrintUsage(std::ostream& out)
{
    out << "usage: tarvex-fitbed [--out DIR] [--pile ID] [--steps N] [--noise-seed N] [--bed]\n"
           "  --out DIR  keep each blow in DIR: ID.csv for the fit command, ID.VMD to open,\n"
           "             and the fit command of each in fit-commands.txt\n"
           "  --pile ID  only this pile (B01 ...)\n"
           "  --steps N  cap the fit's trials\n"
           "  --noise-seed N  draw the instruments' noise from other seeds (the\n"
           "             same piles with other noise; 0, the bed's own, by default)\n"
           "  --bed      print the bed's piles and blows, fit nothing\n";
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue)
            options.out = argv[++i];
        else if (arg == "--pile" && hasValue)
            options.only = argv[++i];
        else if (arg == "--steps" && hasValue) {
            const std::optional<int> steps = TypedNumber::ReadInteger(argv[++i]);
            if (!steps)
                return false;
            options.steps = *steps;
        } else if (arg == "--noise-seed" && hasValue) {
            const std::optional<int> seed = TypedNumber::ReadInteger(argv[++i]);
            if (!seed || *seed < 0)
                return false;
            options.noiseSeed = static_cast<unsigned>(*seed);
        }
        else if (arg == "--bed")
            options.bedOnly = true;
        else
            return false;
    }
    return true;
}

std::string Number0(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", x);
    return text;
}

std::string Fixed(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", x);
    return text;
}

// The JSON value at, up to the comma, brace or bracket that ends it, read
// whole; NaN for null or what is no number.
double JsonNumber(const std::string& json, std::size_t at)
{
    const std::size_t end = std::min(json.find_first_of(",}]\n", at), json.size());
    return TypedNumber::ReadDouble(std::string_view(json).substr(at, end - at)).value_or(std::nan(""));
}

// The number after "key": in the fit's JSON; NaN when absent or null.
double Member(const std::string& json, const std::string& key, std::size_t from = 0)
{
    const std::string quoted = "\"" + key + "\":";
    const auto at = json.find(quoted, from);
    if (at == std::string::npos)
        return std::nan("");
    return JsonNumber(json, at + quoted.size());
}

// The shaft resistance the fit put on segments wholly above grade.
double AboveGrade(const std::string& json)
{
    double sum = 0.0;
    const std::string key = "\"depth_below_grade\":";
    for (auto at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
        const double depth = JsonNumber(json, at + key.size());
        const double ru = Member(json, "ru", at);
        if (depth <= 0.0 && std::isfinite(ru))
            sum += ru;
    }
    return sum;
}

// The processor time this process has taken (s): a fit's own cost, whatever
// else the machine runs beside it.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

std::string Joined(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& a : args)
        line += " " + a;
    return line;
}

double Percent(double found, double known)
{
    return 100.0 * (found - known) / known;
}

// What an engineer can sign: the total within 5 %, the shaft and the toe
// each within 15 % (or 60 kN where the part is small), and no resistance on
// the pile above grade.
bool WithinLimits(double shaft, double toe, double total, double aboveGrade, const pilesim::BedBlow& blow)
{
    const auto close = [](double found, double known) {
        return std::fabs(found - known) <= std::max(0.15 * known, 60.0);
    };
    return std::fabs(total - blow.total) <= 0.05 * blow.total && close(shaft, blow.shaft) && close(toe, blow.toe) &&
           aboveGrade < 1.0;
}

void PrintBed(const std::vector<pilesim::BedPile>& piles, const std::vector<pilesim::BedBlow>& blows)
{
    std::printf("| pile | what it is | L below gauges (m) | embedded (m) | c (m/s) | Z at gauges (kN.s/m) | "
                "shaft / toe (kN) | quakes shaft / toe (mm) | J shaft / toe (s/m) | Fmax (kN) | vmax (m/s) | "
                "energy (kJ) | set (mm) | toe max (mm) | toe mobilised |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (std::size_t i = 0; i < piles.size(); ++i) {
        const pilesim::SimulatedPile& p = piles[i].pile;
        const pilesim::BedBlow& b = blows[i];
        std::printf("| %s | %s | %.2f | %s | %.0f | %.0f | %.0f / %.0f | %.1f / %.1f | %.2f / %.2f | %.0f | %.2f | "
                    "%.1f | %.1f | %.1f | %s |\n",
                    piles[i].id.c_str(), piles[i].description.c_str(), b.length,
                    b.embeddedLengthGiven ? Fixed(b.embeddedLength).c_str() : "not given", b.waveSpeed * 1000.0,
                    b.density * b.waveSpeed * b.area, b.shaft, b.toe, p.shaftQuake * 1000.0, p.toeQuake * 1000.0,
                    p.shaftDamping, p.toeDamping, b.maxForce, b.maxVelocity, b.energy, b.set,
                    b.maxToeDisplacement, b.toeMobilised ? "yes" : "no");
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage(std::cerr);
        return 2;
    }
    InitGlobalTables();

    std::vector<pilesim::BedPile> piles;
    for (pilesim::BedPile& p : pilesim::TestBedPiles()) {
        p.instruments.seed += options.noiseSeed;
        if (options.only.empty() || p.id == options.only)
            piles.push_back(std::move(p));
    }
    if (piles.empty()) {
        std::cerr << "tarvex-fitbed: no pile " << options.only << " in the bed\n";
        return 2;
    }
    std::vector<pilesim::BedBlow> blows;
    for (const pilesim::BedPile& p : piles)
        blows.push_back(pilesim::MakeBedBlow(p));
    if (options.bedOnly) {
        PrintBed(piles, blows);
        return 0;
    }

    namespace fs = std::filesystem;
    const bool scratch = options.out.empty();
    fs::path folder = scratch ? fs::temp_directory_path() / ("tarvex-fitbed-" + std::to_string(::getpid()))
                              : fs::path(options.out);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::cerr << "tarvex-fitbed: cannot make " << folder << ": " << ec.message() << "\n";
        return 1;
    }

    std::printf("| pile | known shaft / toe / total (kN) | fitted shaft / toe / total (kN) | error shaft / toe / total "
                "| above grade (kN) | MQ start / end | trials | CPU (s) | set | within the limits |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    BedRecordWriter recordWriter;
    // The same fits by hand: one command line a blow.
    std::ofstream commands;
    if (!scratch)
        commands.open(folder / "fit-commands.txt");
    int failures = 0, within = 0, judged = 0, heldWithin = 0, heldJudged = 0;
    double worstTotal = 0.0, timeSum = 0.0, timeMax = 0.0;
    for (std::size_t i = 0; i < piles.size(); ++i) {
        const pilesim::BedBlow& blow = blows[i];
        const std::string csv = (folder / (piles[i].id + ".csv")).string();
        if (!pilesim::WriteBlowCsv(blow, csv)) {
            std::cerr << "tarvex-fitbed: cannot write " << csv << "\n";
            return 1;
        }
        const std::string record = (folder / (piles[i].id + ".VMD")).string();
        if (!scratch && !recordWriter.Write(piles[i], blow, record)) {
            std::cerr << "tarvex-fitbed: cannot write " << record << "\n";
            return 1;
        }
        std::vector<std::string> args = pilesim::FitCommandOptions(blow, csv);
        if (options.steps) {
            args.push_back("--steps");
            args.push_back(std::to_string(*options.steps));
        }
        if (!scratch)
            commands << "tarvex-inspect fit" << Joined(args) << "\n";
        std::ostringstream out, err;
        const double start = CpuSeconds();
        const int rc = RunFitCommand(args, out, err);
        const double seconds = CpuSeconds() - start;
        if (rc != 0) {
            std::printf("| %s | fit failed (%d): %s |\n", piles[i].id.c_str(), rc, err.str().c_str());
            ++failures;
            continue;
        }
        const std::string json = out.str();
        const double shaft = Member(json, "shaft");
        const double toe = Member(json, "toe");
        const double total = Member(json, "total");
        const double es = Percent(shaft, blow.shaft), et = Percent(toe, blow.toe), ea = Percent(total, blow.total);
        if (blow.toeMobilised)
            worstTotal = std::max(worstTotal, std::fabs(ea));
        const double above = AboveGrade(json);
        // A toe the fit finds not mobilised has no value: the fit gives the
        // least the toe and the pile carry.
        const bool toeKnown = std::isfinite(toe);
        const std::string toeText =
            toeKnown ? Number0(toe) : "at least " + Number0(Member(json, "toe_at_least"));
        // A toe on its upper bound leaves the total no least value.
        const double totalLeast = Member(json, "total_at_least");
        const std::string totalText = toeKnown                    ? Number0(total)
                                      : std::isfinite(totalLeast) ? "at least " + Number0(totalLeast)
                                                                  : Number0(Member(json, "total_under_toe_bound")) +
                                                                        " (toe on its bound)";
        const char* verdict = toeKnown ? "toe not mobilised, but the fit gives a toe" : "toe not mobilised, and the fit says so";
        if (blow.toeMobilised) {
            ++judged;
            const bool ok = WithinLimits(shaft, toe, total, above, blow);
            within += ok ? 1 : 0;
            heldJudged += piles[i].heldOut ? 1 : 0;
            heldWithin += piles[i].heldOut && ok ? 1 : 0;
            verdict = ok ? "yes" : "no";
        }
        timeSum += seconds;
        timeMax = std::max(timeMax, seconds);
        std::printf("| %s | %.0f / %.0f / %.0f | %.0f / %s / %s | %+.0f %% / %+.0f %% / %+.1f %% | %.0f | "
                    "%.3f / %.3f | %.0f | %.2f | %s | %s |\n",
                    piles[i].id.c_str(), blow.shaft, blow.toe, blow.total, shaft, toeText.c_str(), totalText.c_str(), es,
                    toeKnown ? et : Percent(Member(json, "toe_at_least"), blow.toe),
                    toeKnown                    ? ea
                    : std::isfinite(totalLeast) ? Percent(totalLeast, blow.total)
                                                : Percent(Member(json, "total_under_toe_bound"), blow.total),
                    above, Member(json, "mq_start"), Member(json, "mq_end"), Member(json, "steps"), seconds,
                    piles[i].heldOut ? "held out" : "tuning", verdict);
        std::fflush(stdout);
    }
    std::printf("\n%d of %d piles whose toe the blow mobilised within the limits (%d of the %d held out); worst "
                "total error %.1f %%; CPU time per fit %.2f s mean, %.2f s at most\n",
                within, judged, heldWithin, heldJudged, worstTotal, timeSum / static_cast<double>(piles.size()),
                timeMax);
    if (scratch)
        fs::remove_all(folder, ec);
    else
        std::printf("blows in %s\n", folder.string().c_str());
    return failures == 0 ? 0 : 1;
}
