// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FitCommand.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CForwardSimulation.h"
#include "CStagedFit.h"
#include "CStaticLoadSim.h"
#include "CTvxModel.h"
#include "CaseInput.h"
#include "CaseReflection.h"
#include "PileParamCheck.h"
#include "ToolArgs.h"
#include "JsonWriter.h"
#include "MatchModelLoad.h"
#include "TestParamBlock.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr long kStepsLimit = 1000000;

// Where the pile's cross-section changes: from depth (m below the gauges)
// down to the next change or the toe, the area is area (m2).
struct SectionChange {
    float depth = 0.0f;
    float area = 0.0f;
};

struct FitOptions {
    CaseInput input;
    std::optional<float> perimeter;
    std::optional<float> embeddedLength;
    std::optional<int> steps;
    std::vector<SectionChange> sections;
};

// --area-below DEPTH:AREA[,DEPTH:AREA...]: the section changes the engineer
// knows from the pile's drawings (a thicker wall in the head, a lighter
// section below a splice), top down. Their depths and areas are held to the
// pile with the other options (OptionFault).
bool TakeSections(ToolArgs& args, std::vector<SectionChange>& sections)
{
    const std::optional<std::string> text = args.Take("area-below");
    if (!text)
        return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text->find(',', start);
        const std::string item = text->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t colon = item.find(':');
        SectionChange change;
        if (colon == std::string::npos || !ParseNumber(item.substr(0, colon), change.depth) ||
            !ParseNumber(item.substr(colon + 1), change.area)) {
            args.Error() << "--area-below: '" << item << "' is not DEPTH:AREA, two numbers\n";
            return false;
        }
        if (!sections.empty() && !(change.depth > sections.back().depth)) {
            args.Error() << "--area-below: the depths must grow down the pile ('" << item << "' after "
                         << sections.back().depth << " m)\n";
            return false;
        }
        sections.push_back(change);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// Fills options; on failure writes the message to err and returns false.
bool ParseOptions(const std::vector<std::string>& list, ToolArgs& args, FitOptions& options)
{
    if (!args.Collect(list) || !options.input.TakePile(args, false) ||
        !args.TakeOptionalNumber("perimeter", options.perimeter) ||
        !args.TakeOptionalNumber("embedded-length", options.embeddedLength) ||
        !TakeSections(args, options.sections) || !args.TakeWhole("steps", 0, kStepsLimit, options.steps))
        return false;
    return options.input.Finish(args);
}

std::string Metres(float value)
{
    return PileParamCheck::Number(value) + " m";
}

// The first option that holds a value the window's side panel or a
// record's reader would refuse for the pile of length L below the gauges,
// with the option, its value and the range; empty when all are sound.
std::string OptionFault(const FitOptions& options, float L)
{
    if (options.perimeter) {
        if (const std::string fault = PileParamCheck::Check(PileParam::Perimeter, *options.perimeter); !fault.empty())
            return "--perimeter: " + fault;
    }
    if (options.embeddedLength) {
        // A pile in the ground at all: its length in the ground may pass
        // the length below the gauges where the gauges stand below the
        // ground (the window holds it to the whole pile, which the tool is
        // not given).
        const float e = *options.embeddedLength;
        if (const std::string fault = PileParamCheck::Check(PileParam::EmbeddedLength, e); !fault.empty())
            return "--embedded-length: " + fault;
        if (!(e > 0.0f))
            return "--embedded-length: embedded length " + Metres(e) + " (a pile in the ground is embedded more than 0 m)";
    }
    for (const SectionChange& change : options.sections) {
        if (!(change.depth > 0.0f && change.depth < L))
            return "--area-below: depth " + Metres(change.depth) + " (a section changes more than 0, less than " +
                   Metres(L) + " below the gauges, above the toe)";
        if (const std::string fault = PileParamCheck::Check(PileParam::Area, change.area); !fault.empty())
            return "--area-below: " + fault;
    }
    return {};
}

// The curve of the model step resampled to the record's interval.
void WriteCurve(JsonWriter& json, const CWaveSeries& curve, std::vector<float>& samples, float dt)
{
    std::vector<float> source(static_cast<std::size_t>(curve.GetCount()));
    for (int i = 0; i < curve.GetCount(); ++i)
        source[static_cast<std::size_t>(i)] = curve.ValueAt(i);
    std::fill(samples.begin(), samples.end(), 0.0f);
    ResampleCurve(source.data(), curve.GetDt(), curve.GetCount(), samples.data(), dt,
                  static_cast<int>(samples.size()));
    json.Begin('[');
    for (const float x : samples)
        json.Number(x);
    json.End(']');
}

struct FitRun {
    float mqStart = 0.0f;
    float mqEnd = 0.0f;
    int steps = 0;
    ToeMobilisation toe;
};

} // namespace

void WriteCapacities(JsonWriter& json, const CTvxModel& model, const ToeMobilisation& toe)
{
    json.Member("shaft", model.GetShaftResistance());
    // A toe the blow did not mobilise has no known resistance: the blow
    // gives only what it called up, the least the toe and the pile carry.
    json.Key("toe_mobilised");
    json.Bool(toe.mobilised);
    if (toe.mobilised) {
        json.Member("toe", model.GetToeResistance());
        json.Member("total", model.GetTotalResistance());
    } else {
        json.Key("toe");
        json.Null();
        json.Key("total");
        json.Null();
        json.Member("toe_at_least", toe.resistance);
        // A toe on its upper bound leaves the total no least value: the fit
        // puts what the bound keeps off the toe on the shaft near it.
        if (toe.totalIsFloor) {
            json.Member("total_at_least", toe.total);
        } else {
            json.Key("total_at_least");
            json.Null();
            json.Member("total_under_toe_bound", toe.total);
        }
    }
    json.Member("toe_max_displacement", toe.maxDisplacement);
    json.Member("toe_needed_displacement", toe.needed);
    json.Key("toe_on_upper_bound");
    json.Bool(toe.onUpperBound);
    json.Key("toe_on_lower_bound");
    json.Bool(toe.onLowerBound);
    // What the blow did not settle: the values the bounds held, and whether
    // the model matches the blow at all.
    json.Key("on_bounds");
    json.Begin('[');
    static constexpr const char* kNames[] = {"shaft_resistance", "shaft_quake", "shaft_damping",
                                             "toe_resistance",   "toe_quake",   "toe_damping"};
    for (const BoundHit& hit : toe.bounds) {
        json.Begin('{');
        json.Member("value", std::string(kNames[static_cast<std::size_t>(hit.value)]));
        json.Member("bound", std::string(hit.upper ? "upper" : "lower"));
        json.Member("at", hit.bound);
        // Beyond the bound (one set after the fit): the bound held nothing.
        json.Key("outside");
        json.Bool(hit.outside);
        json.Member("text", BoundHitText(hit, false));
        json.End('}');
    }
    json.End(']');
    json.Key("matches_blow");
    json.Bool(toe.matchesBlow);
    json.Member("mq_matching_level", kMatchingMq);
}

namespace {

// The segments a line each, every other member on the line of its name.
void WriteResult(const CTvxModel& model, const CStaticLoadSim& staticLoad, const FitRun& run,
                 int sampleCount, float dt, std::ostream& out)
{
    JsonWriter json(out);
    json.BeginLines('{');
    json.Member("mq_start", run.mqStart);
    json.Member("mq_end", run.mqEnd);
    json.MemberInt("steps", run.steps);
    WriteCapacities(json, model, run.toe);
    json.Member("pile_damping", model.GetPileDamping());

    json.Key("segments");
    json.BeginLines('[');
    for (int i = 0; i < model.GetSegmentCount(); ++i) {
        json.Begin('{');
        json.Member("depth_below_gauges", model.GetSegmentDepth(i));
        json.Member("depth_below_grade", model.GetDepthBelowGrade(i));
        // The segment's static resistance (kN): unit resistance x perimeter x length.
        json.Member("ru", model.GetSegmentValue('R', i) * model.GetSegmentValue('C', i) * model.GetSegmentLength());
        json.Member("quake", model.GetSegmentValue('Q', i));
        json.Member("damping", model.GetSegmentValue('J', i));
        json.Member("impedance", model.GetSegmentValue('Z', i));
        json.End('}');
    }
    json.End(']');

    json.Key("toe_params");
    json.Begin('{');
    for (const char letter : {'G', 'J', 'R', 'Q', 'M', 'm', 'j'})
        json.Member(std::string_view(&letter, 1), model.GetToeValue(letter));
    json.End('}');

    std::vector<float> samples(static_cast<std::size_t>(sampleCount));
    json.Key("computed_force");
    WriteCurve(json, model.GetComputedForce(), samples, dt);
    json.Key("computed_zv");
    WriteCurve(json, model.GetComputedZv(), samples, dt);

    // A fit that did not settle the toe loads it no further than the blow
    // drove it, and says how far.
    if (staticLoad.IsLimited())
        json.Member("static_load_toe_limit", staticLoad.GetMaximum());
    // What the test does not show, as its chart says it; empty for none.
    json.Member("static_load_note", StaticLoadNote(staticLoad, run.toe, false));
    json.Key("static_load");
    json.Begin('[');
    for (const auto& point : staticLoad.GetTopRecords()) {
        json.Begin('[');
        json.Number(point.u);
        json.Number(point.F);
        json.End(']');
    }
    json.End(']');
    json.End('}');
}

// Gives each segment of the model the section the engineer knows at its
// top: its area and, the material being one, the impedance of the gauge
// section scaled by the areas. A section change then reflects in the model
// as it does in the pile, and the fit does not take it for soil. A segment
// that a change cuts keeps the section above: the model's waves meet a
// segment's impedance at the segment's top (the top node's own segment is
// the gauge section's), so the reflection comes back when the pile's does.
void ApplySections(CTvxModel& model, float gaugeArea, const std::vector<SectionChange>& sections)
{
    if (sections.empty())
        return;
    const float gaugeImpedance = model.GetSegmentValue('Z', 0);
    const float dL = model.GetSegmentLength();
    for (int i = 0; i < model.GetSegmentCount(); ++i) {
        const float top = static_cast<float>(i) * dL;
        float area = gaugeArea;
        // A change at a segment's top, to a millimetre (L/n is seldom a
        // float's exact metre), is the segment's own section.
        for (const SectionChange& change : sections) {
            if (change.depth < top + 0.001f)
                area = change.area;
        }
        model.SetSegmentValue('Z', i, gaugeImpedance * area / gaugeArea);
        model.SetSegmentValue('A', i, area);
    }
}

// Runs the automatic fit the signal-matching view runs, from the model as
// built, to its end or for at most the given number of trials.
FitRun Fit(CTvxModel& model, std::optional<int> steps)
{
    FitRun run;
    model.SetMatchCurve('F');
    CStagedFit fit(model);
    run.steps = fit.Run(nullptr, steps.value_or(CStagedFit::kMaxTrials));
    run.mqStart = fit.StartMatchQuality();
    run.mqEnd = model.GetMatchQuality();
    run.toe = FindToeMobilisation(model);
    return run;
}

} // namespace

void PrintFitUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect fit --csv FILE --length L --wave-speed CL\n"
           "         --material-wave-speed C --density RHO --area A [--jc JC]\n"
           "         [--perimeter P] [--embedded-length E] [--steps N]\n"
           "         [--area-below DEPTH:AREA[,DEPTH:AREA...]]\n";
}

int RunFitCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // The command speaks English, as its other messages do.
    g_UiLanguage = 1;
    ToolArgs parsed("fit", err);
    FitOptions options;
    if (!ParseOptions(args, parsed, options)) {
        PrintFitUsage(err);
        return 2;
    }
    // Large fixed arrays: keep both objects off the stack.
    const std::unique_ptr<CCaseCalc> calc = options.input.Load(parsed);
    if (!calc)
        return 1;
    // A toe whose reflection returns after the record's end has left no
    // trace in it: the fit would set its resistance freely and call it
    // mobilised. Refused with its reach, as the CASE values are.
    if (const std::string fault = CaseReflectionFault(*calc); !fault.empty()) {
        parsed.Error() << options.input.csv << ": " << fault << "\n";
        return 1;
    }
    // The lengths and areas the engineer adds are held to a pile's ranges
    // as the pile's own are.
    if (const std::string fault = OptionFault(options, options.input.length); !fault.empty()) {
        parsed.Error() << fault << "\n";
        return 1;
    }

    // The model as the window's signal-matching analysis builds it from the
    // CASE computation: the perimeter of a record that gives none unless the
    // engineer gives one; the ground at the gauges unless the embedded
    // length is given.
    static_assert(kPerimeterNotGiven == kModelPerimeterNotGiven);
    auto model = std::make_unique<CTvxModel>();
    if (!LoadModelForBlow(*model, *calc, options.perimeter.value_or(kPerimeterNotGiven), calc->GetLength(),
                          options.embeddedLength.value_or(calc->GetLength()))) {
        parsed.Error() << "the model cannot be built: it needs a pile of at least two segments (a "
                          "length of at least 1 m), a wave speed above 0 and a top impedance above 0\n";
        return 1;
    }
    ApplySections(*model, calc->GetArea(), options.sections);

    const FitRun run = Fit(*model, options.steps);
    // A model that left the physical (an unstable step drove its toe
    // metres under a blow that moved the pile millimetres) has no capacity
    // to print.
    if (const std::string fault = LeftPhysicalSentence(run.toe, false); !fault.empty()) {
        parsed.Error() << options.input.csv << ": " << fault << "\n";
        return 1;
    }

    CStaticLoadSim staticLoad;
    SetupStaticLoadTest(staticLoad, *model, run.toe);
    staticLoad.Run();
    WriteResult(*model, staticLoad, run, calc->GetCount(), calc->GetDt(), out);
    return 0;
}
