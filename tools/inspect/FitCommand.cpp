// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FitCommand.h"

#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CStaticLoadSim.h"
#include "CTvxModel.h"
#include "CsvBlow.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

namespace {

// The fit command takes no hammer; the CASE computation keeps its default.
constexpr float kDropHeight = 1.0f;
// As in the case command, both constants are passed only to SetPileParams.
constexpr float kHammerWeight = 10000.0f;

// Without --steps the fit runs until kPatience steps in a row bring no new
// best match quality (better by more than kMinGain of it), at most kMaxSteps.
// The simplex settles slowly, so the run of steps is long.
constexpr int kPatience = 500;
// The gain is relative: with a best of 0.5, a step must reach below 0.5 * 0.9999 = 0.49995 to
// reset the patience count.
constexpr float kMinGain = 1e-4f;
constexpr int kMaxSteps = 10000;
// The upper bound for --steps, enforced by ParseCount.
constexpr long kStepsLimit = 1000000;

// Unlike the case command, jc is optional and stays 0 when absent. An empty perimeter falls back
// to 4 * sqrt(area), and empty steps selects the patience rule.
struct FitOptions {
    std::string csv;
    float length = 0.0f;
    float waveSpeed = 0.0f;
    float materialWaveSpeed = 0.0f;
    float density = 0.0f;
    float area = 0.0f;
    float jc = 0.0f;
    std::optional<float> perimeter;
    std::optional<int> steps;
};

bool ParseNumber(const std::string& text, float& value)
{
    double d = 0.0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, ec] = std::from_chars(first, last, d);
    if (ec != std::errc() || end != last || first == last || !std::isfinite(d) ||
        std::fabs(d) > 3.0e38)
        return false;
    value = static_cast<float>(d);
    return true;
}

// Accepts only whole decimal digits in the range 0 to 1000000. "-1" is refused, and so is "1e3",
// because the parse stops at 'e' and end != last.
bool ParseCount(const std::string& text, int& value)
{
    long n = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last || first == last || n < 0 || n > kStepsLimit)
        return false;
    value = static_cast<int>(n);
    return true;
}

// Fills options; on failure writes the message to err and returns false.
bool ParseOptions(const std::vector<std::string>& args, FitOptions& options, std::ostream& err)
{
    std::map<std::string, std::string> values;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (name.rfind("--", 0) != 0) {
            err << "tarvex-inspect fit: unexpected argument '" << name << "'\n";
            return false;
        }
        if (i + 1 >= args.size()) {
            err << "tarvex-inspect fit: " << name << " needs a value\n";
            return false;
        }
        values[name.substr(2)] = args[i + 1];
    }

    // Five numbers are required here. Jc is handled separately below, since it may be left out.
    const char* numeric[] = {"length", "wave-speed", "material-wave-speed", "density", "area"};
    float* targets[] = {&options.length, &options.waveSpeed, &options.materialWaveSpeed,
                        &options.density, &options.area};
    for (std::size_t k = 0; k < std::size(numeric); ++k) {
        const auto it = values.find(numeric[k]);
        if (it == values.end()) {
            err << "tarvex-inspect fit: missing --" << numeric[k] << "\n";
            return false;
        }
        if (!ParseNumber(it->second, *targets[k])) {
            err << "tarvex-inspect fit: --" << numeric[k] << ": '" << it->second
                << "' is not a number\n";
            return false;
        }
        values.erase(it);
    }
    if (const auto it = values.find("jc"); it != values.end()) {
        if (!ParseNumber(it->second, options.jc)) {
            err << "tarvex-inspect fit: --jc: '" << it->second << "' is not a number\n";
            return false;
        }
        values.erase(it);
    }
    if (const auto it = values.find("perimeter"); it != values.end()) {
        float p = 0.0f;
        if (!ParseNumber(it->second, p) || !(p > 0.0f)) {
            err << "tarvex-inspect fit: --perimeter: '" << it->second
                << "' is not a length above 0 m\n";
            return false;
        }
        options.perimeter = p;
        values.erase(it);
    }
    if (const auto it = values.find("steps"); it != values.end()) {
        int n = 0;
        if (!ParseCount(it->second, n)) {
            err << "tarvex-inspect fit: --steps: '" << it->second << "' is not a whole number of 0 to "
                << kStepsLimit << "\n";
            return false;
        }
        options.steps = n;
        values.erase(it);
    }
    if (const auto it = values.find("csv"); it != values.end()) {
        options.csv = it->second;
        values.erase(it);
    } else {
        err << "tarvex-inspect fit: missing --csv\n";
        return false;
    }
    if (!values.empty()) {
        err << "tarvex-inspect fit: unknown option --" << values.begin()->first << "\n";
        return false;
    }
    // Only these two are checked here. The remaining values are checked by SetPileParams.
    if (!(options.length > 0.0f) || !(options.waveSpeed > 0.0f)) {
        err << "tarvex-inspect fit: --length and --wave-speed must be above 0\n";
        return false;
    }
    return true;
}

// Nine significant digits give back the float exactly; a value that is not
// finite prints as null.
void WriteNumber(std::ostream& out, float value)
{
    if (!std::isfinite(value)) {
        out << "null";
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    out << text;
}

// The first key opens its line without a comma. Keys sit two blanks in, matching the single level
// of nesting in WriteResult.
void WriteKey(std::ostream& out, const char* key, bool first)
{
    out << (first ? "\n  \"" : ",\n  \"") << key << "\": ";
}

// The curve of the model step resampled to the record's interval.
void WriteCurve(std::ostream& out, const CWaveSeries& curve, std::vector<float>& samples, float dt)
{
    // The series is copied into a plain array because ResampleCurve takes pointers.
    std::vector<float> source(static_cast<std::size_t>(curve.GetCount()));
    for (int i = 0; i < curve.GetCount(); ++i)
        source[static_cast<std::size_t>(i)] = curve.ValueAt(i);
    // One buffer serves both curves, so it is zeroed before each use. A position the resampler
    // does not write would otherwise still show the previous curve's value.
    std::fill(samples.begin(), samples.end(), 0.0f);
    ResampleCurve(source.data(), curve.GetDt(), curve.GetCount(), samples.data(), dt,
                  static_cast<int>(samples.size()));
    out << "[";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i > 0)
            out << ", ";
        WriteNumber(out, samples[i]);
    }
    out << "]";
}

struct FitRun {
    float mqStart = 0.0f;
    float mqEnd = 0.0f;
    int steps = 0;
};

// Writes the JSON by hand in a fixed key order: scores, resistances, segments, toe values, both
// computed curves and the static load pairs.
void WriteResult(const CTvxModel& model, const CStaticLoadSim& staticLoad, const FitRun& run,
                 int sampleCount, float dt, std::ostream& out)
{
    out << "{";
    WriteKey(out, "mq_start", true);
    WriteNumber(out, run.mqStart);
    WriteKey(out, "mq_end", false);
    WriteNumber(out, run.mqEnd);
    WriteKey(out, "steps", false);
    out << run.steps;
    WriteKey(out, "shaft", false);
    WriteNumber(out, model.GetShaftResistance());
    WriteKey(out, "toe", false);
    WriteNumber(out, model.GetToeResistance());
    WriteKey(out, "total", false);
    WriteNumber(out, model.GetTotalResistance());

    WriteKey(out, "segments", false);
    out << "[";
    for (int i = 0; i < model.GetSegmentCount(); ++i) {
        out << (i > 0 ? ",\n    " : "\n    ") << "{\"depth\": ";
        // The depth is a whole multiple of the segment length: with 1 m segments, i = 0 gives 1
        // and i = 4 gives 5.
        WriteNumber(out, static_cast<float>(i + 1) * model.GetSegmentLength());
        for (const char letter : {'R', 'Q', 'J', 'Z'}) {
            out << ", \"" << letter << "\": ";
            WriteNumber(out, model.GetSegmentValue(letter, i));
        }
        out << "}";
    }
    out << "\n  ]";

    WriteKey(out, "toe_params", false);
    out << "{";
    bool first = true;
    // Letters are case-sensitive, so 'M' and 'm', and 'J' and 'j', are distinct toe values.
    for (const char letter : {'G', 'J', 'R', 'Q', 'M', 'm', 'j'}) {
        out << (first ? "\"" : ", \"") << letter << "\": ";
        WriteNumber(out, model.GetToeValue(letter));
        first = false;
    }
    out << "}";

    // Sized to the record's sample count, so both curves line up sample for sample with the input
    // at its dt.
    std::vector<float> samples(static_cast<std::size_t>(sampleCount));
    WriteKey(out, "computed_force", false);
    WriteCurve(out, model.GetComputedForce(), samples, dt);
    WriteKey(out, "computed_zv", false);
    WriteCurve(out, model.GetComputedZv(), samples, dt);

    WriteKey(out, "static_load", false);
    out << "[";
    // Each record is written as a pair [u, F].
    const auto top = staticLoad.GetTopRecords();
    for (std::size_t k = 0; k < top.size(); ++k) {
        out << (k > 0 ? ", [" : "[");
        WriteNumber(out, top[k].u);
        out << ", ";
        WriteNumber(out, top[k].F);
        out << "]";
    }
    out << "]\n}\n";
}

// Runs the fit: a given number of steps, or until the match quality has
// stopped improving.
FitRun Fit(CTvxModel& model, std::optional<int> steps)
{
    // The first Run scores the starting model against the force curve ('F'). A lower quality
    // counts as better, because only mq < best resets the patience count.
    FitRun run;
    model.SetMatchCurve('F');
    model.Run();
    run.mqStart = model.GetMatchQuality();

    model.BeginFit();
    float best = run.mqStart;
    int sinceBest = 0;
    const int cap = steps.value_or(kMaxSteps);
    // With --steps, exactly that many steps run and patience is ignored; --steps 0 runs none.
    // Without it, the loop stops after kPatience steps with no gain, or at kMaxSteps.
    while (run.steps < cap && (steps || sinceBest < kPatience)) {
        model.FitStep();
        ++run.steps;
        const float mq = model.GetMatchQuality();
        if (mq < best * (1.0f - kMinGain)) {
            best = mq;
            sinceBest = 0;
        } else {
            ++sinceBest;
        }
    }
    model.EndFit();
    // The model keeps the values of the last trial; score them once more so
    // that the result is what the model now holds.
    model.Run();
    run.mqEnd = model.GetMatchQuality();
    return run;
}

} // namespace

void PrintFitUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect fit --csv FILE --length L --wave-speed CL\n"
           "         --material-wave-speed C --density RHO --area A [--jc JC]\n"
           "         [--perimeter P] [--steps N]\n";
}

// Uses the same exit codes as the case command: 2 with usage for bad arguments, 1 for refused
// input, 0 after writing the result.
int RunFitCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    FitOptions options;
    if (!ParseOptions(args, options, err)) {
        PrintFitUsage(err);
        return 2;
    }
    CsvBlow blow;
    std::string error;
    if (!ReadCsvBlow(options.csv, CCaseCalc::kMaxSamples, blow, error)) {
        err << "tarvex-inspect fit: " << error << "\n";
        return 1;
    }

    // Large fixed arrays: keep both objects off the stack.
    auto calc = std::make_unique<CCaseCalc>();
    if (!calc->SetPileParams(options.density, options.materialWaveSpeed, options.waveSpeed,
                             options.area, options.jc, kDropHeight, kHammerWeight)) {
        err << "tarvex-inspect fit: the density, material wave speed, area and Jc must not be "
               "negative\n";
        return 1;
    }
    if (!calc->SetData(blow.force.data(), blow.zv.data(), static_cast<int>(blow.force.size()),
                       blow.dt)) {
        err << "tarvex-inspect fit: the computation refused the samples of " << options.csv << "\n";
        return 1;
    }
    calc->SetPileLength(options.length);

    // The signal-matching analysis loads the model from the CASE computation.
    const float perimeter = options.perimeter.value_or(4.0f * std::sqrt(options.area));
    auto model = std::make_unique<CTvxModel>();
    // The model reads its values back from calc rather than from the options. SetPileParams,
    // SetData and SetPileLength must therefore all have run first, or it would pick up stale
    // values.
    model->SetPileParams(calc->GetDensity(), calc->GetMaterialWaveSpeed(), calc->GetWaveSpeed(),
                         calc->GetLength(), calc->GetArea(), perimeter, calc->GetCount(),
                         calc->GetDt());
    if (!model->SetMeasuredRecords(calc->GetForceSeries(), calc->GetZVSeries())) {
        err << "tarvex-inspect fit: the model cannot be built: it needs a pile of at least two "
               "segments (a length of at least 1 m), a wave speed above 0 and a top impedance "
               "above 0\n";
        return 1;
    }
    // The match window runs from calc's onset time to its peak time.
    model->SetMatchWindowTimes(calc->GetOnsetTime(), calc->GetPeakTime());

    const FitRun run = Fit(*model, options.steps);

    CStaticLoadSim staticLoad;
    // The static load simulation runs only after the fit. Its second input is 1.5 times the fitted
    // toe 'Q' value.
    staticLoad.Setup(g_PileSoilModel, 1.5f * model->GetToeValue('Q'));
    staticLoad.Run();
    WriteResult(*model, staticLoad, run, calc->GetCount(), calc->GetDt(), out);
    return 0;
}
