// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrivingCommand.h"

#include "AppSettings.h"
#include "CPileDrivingMonitor.h"
#include "CPilingDrivingView.h"
#include "CollectingSink.h"
#include "DriftNotice.h"
#include "DrivingRecordJob.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "JsonWriter.h"
#include "PileParamCheck.h"
#include "ResultSummary.h"
#include "StaticCapacity.h"
#include "ToolArgs.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

struct DrivingOptions {
    std::string path;
    DrivingGroupOptions groups;
};

// A length option held to the range every path takes it in (the side
// panel's, a record's reader's).
bool TakeLength(ToolArgs& args, const char* name, PileParam param, std::optional<float>& value)
{
    if (!args.Has(name))
        return true;
    float v = 0.0f;
    if (!args.TakeNumber(name, v))
        return false;
    if (const std::string fault = PileParamCheck::Check(param, v); !fault.empty()) {
        args.Error() << "--" << name << ": " << fault << "\n";
        return false;
    }
    value = v;
    return true;
}

bool ParseOptions(const std::vector<std::string>& list, DrivingOptions& options, std::ostream& err)
{
    ToolArgs args("driving", err);
    return args.CollectAfterFile(list, options.path) && TakeDrivingGroupOptions(args, options.groups)
        && args.CheckAllTaken();
}

void WriteValues(JsonWriter& json, const PileDrivingBlowRecord& r)
{
    json.Member("CSX", r.csx);
    json.Member("CSI", r.csi);
    json.Member("EMX", r.emx);
    json.Member("FMX", r.fmx);
    json.Member("RSP", r.rsp);
    json.Member("RMX", r.rmx);
    // RMX of a scan the record cut short, or a mean over one, is the least.
    json.Key("RMX_at_least");
    json.Bool(r.rmxAtLeast);
    json.Member("RSU", r.rsu);
    json.Member("ETR", r.etr);
    json.Member("time", CPilingDrivingView::BlowTimeText(r.time).toStdString());
}

} // namespace

bool TakeDrivingGroupOptions(ToolArgs& args, DrivingGroupOptions& options)
{
    // A refusal is told in the language asked for.
    if (!args.TakeLanguage(options.english))
        return false;
    g_UiLanguage = options.english ? 1 : 0;
    // A step of nothing, or finer than lengths are typed, makes no group:
    // refused as the side panel refuses it.
    for (const DrivingRangedOption& option : kDrivingRangedOptions) {
        if (!TakeLength(args, option.name, option.param, options.*option.value))
            return false;
    }
    return true;
}

int BuildDrivingMonitor(FrameState& frame, const std::string& path, const std::string& command,
                        CollectingSink& sink, CPileDrivingMonitor& monitor, std::ostream& err,
                        std::vector<DrivingLeftOutBlow>& leftOut, const DrivingGroupOptions& options)
{
    g_UiLanguage = options.english ? 1 : 0;
    if (!frame.OpenDataFile(path)) {
        sink.Flush(err);
        return 1;
    }
    DrivingRecordJob job(frame);
    if (!job.Run()) {
        sink.Flush(err);
        err << "tarvex-inspect " << command << ": " << job.ErrorText() << "\n";
        return 1;
    }
    leftOut = job.LeftOut();
    // A damaged blow the open routine named is named once, in the list.
    for (const DrivingLeftOutBlow& b : leftOut)
        sink.Forget(b.reason);
    sink.Flush(err);
    if (!leftOut.empty())
        err << "tarvex-inspect " << command << ": " << job.LeftOutText() << "\n";
    // Every blow left out: no record to show, the reasons are the answer.
    if (job.Values().empty() && !leftOut.empty())
        return 1;
    PileDrivingLengths& lengths = frame.GetPileDrivingLengths();
    monitor.BuildBlowRecords(std::move(job.Values()), frame.GetTestParams().testLength,
                             frame.GetTestInfo().m_nBlowCount, lengths, &ToDisplayForce, frame.GetSavedDrivingStep(),
                             frame.GetSavedDrivingEnds());
    // A kept step the drive has no room for is named, as the window names it.
    if (!monitor.KeptStepRefusal().empty())
        err << "tarvex-inspect " << command << ": " << monitor.KeptStepRefusal() << "\n";
    monitor.RebuildGroupTable(lengths);
    if (options.initial || options.last || options.increment) {
        // As the side panel's values make the groups, held to the spans it
        // holds them to.
        lengths.initial = options.initial.value_or(lengths.initial);
        lengths.last = options.last.value_or(lengths.last);
        lengths.increment = options.increment.value_or(lengths.increment);
        lengths.incrementEntered = options.increment.has_value();
        lengths.reset = false;
        if (const std::string fault = DrivingLengthsFault(lengths, frame.GetTestParams().pileLength); !fault.empty()) {
            err << "tarvex-inspect " << command << ": " << fault << "\n";
            return 2;
        }
        monitor.RequestRebuild();
        monitor.RebuildGroupTable(lengths);
        lengths.estimated = monitor.IncrementEstimated();
    }
    return 0;
}

void PrintDrivingUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect driving FILE [--initial L0] [--last L1] [--increment D] [--lang en|zh]\n"
           "         the CASE values of every valid blow and the groups by embedded length, as the\n"
           "         pile-driving monitor shows them (lengths in m: the side panel's values)\n";
}

int RunDrivingCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    DrivingOptions options;
    if (!ParseOptions(args, options, err)) {
        PrintDrivingUsage(err);
        return 2;
    }
    CollectingSink sink("driving");
    auto frame = std::make_unique<FrameState>();
    CPileDrivingMonitor monitor;
    std::vector<DrivingLeftOutBlow> leftOut;
    if (const int code =
            BuildDrivingMonitor(*frame, options.path, "driving", sink, monitor, err, leftOut, options.groups);
        code != 0)
        return code;
    const PileDrivingLengths& lengths = frame->GetPileDrivingLengths();

    JsonWriter json(out);
    json.BeginLines('{');
    json.Key("blows");
    json.BeginLines('[');
    const std::vector<std::int32_t> outOfOrder = monitor.OutOfDepthOrder();
    for (const PileDrivingBlowRecord& r : monitor.Records().Records()) {
        json.Begin('{');
        json.MemberInt("blow", r.blowNumber);
        json.MemberShortest("embedded_length", r.embeddedLength);
        // Marked as the window marks it: the length breaks the depth order.
        if (std::binary_search(outOfOrder.begin(), outOfOrder.end(), r.blowNumber)) {
            json.Key("out_of_depth_order");
            json.Bool(true);
        }
        WriteValues(json, r);
        json.End('}');
    }
    json.End(']');
    json.Key("groups");
    json.BeginLines('[');
    for (const PileDrivingBlowEntry& g : monitor.Groups()) {
        json.Begin('{');
        json.MemberInt("number", g.number);
        json.MemberShortest("embedded_length", g.embeddedLength);
        json.MemberInt("hammer_count", g.hammerCount);
        json.MemberInt("first_blow", g.firstBlow);
        json.Key("average");
        json.Begin('{');
        WriteValues(json, g.average);
        json.End('}');
        json.End('}');
    }
    json.End(']');
    json.Key("average");
    json.Begin('{');
    // The mean over the blows, as the records report's average row has it.
    const PileDrivingBlowRecord all = CPileDrivingStats::AverageAll(monitor.BlowEntries());
    json.MemberShortest("embedded_length", all.embeddedLength);
    WriteValues(json, all);
    json.End('}');
    // Lengths and the step with the digits they have.
    json.MemberShortest("initial", lengths.initial);
    json.MemberShortest("last", lengths.last);
    json.MemberShortest("increment", lengths.increment);
    // The lengths do not tell the step (every blow went in alike, or
    // another step fits them as well): the increment is the program's
    // guess, and the engineer's step is wanted. A step given is none.
    json.Key("increment_estimated");
    json.Bool(lengths.estimated);
    // The blows whose drift correction moved ZV far, in the sentence the
    // monitor and the driving report show; empty when none did.
    std::vector<BlowDriftNotice> drift;
    for (const DrivingBlowValues& values : monitor.Values())
        drift.push_back({values.blow, values.drift});
    json.Member("drift_notice", DriftNoticeBlowsText(drift, g_UiLanguage != 1));
    // The blows worked without a channel that recorded nothing, each with
    // the channels left out, a line a blow; empty when none.
    std::vector<BlowSilentChannels> silent;
    for (const DrivingBlowValues& values : monitor.Values())
        silent.push_back({values.blow, values.silent});
    json.Member("channels_note", SilentChannelsBlowsText(silent, g_UiLanguage != 1));
    // The blows whose RMX is the least, with the span scanned; empty when none.
    json.Member("RMX_note", DrivingRmxAtLeastNote(monitor.Records().Records(), g_UiLanguage != 1));
    // ETR is null where a blow has none; the note says why, as the driving
    // report's does under its table, a line for each reason. Empty where
    // every blow has one.
    std::string etrNote;
    for (const std::string& note : DrivingNoEtrNotes(monitor.Records().Records(), g_UiLanguage != 1))
        etrNote += (etrNote.empty() ? "" : "\n") + note;
    json.Member("ETR_note", etrNote);
    WriteLeftOut(json, leftOut);
    json.End('}');
    return leftOut.empty() ? 0 : kBlowsLeftOut;
}

void WriteLeftOut(JsonWriter& json, const std::vector<DrivingLeftOutBlow>& leftOut)
{
    json.Key("left_out");
    json.BeginLines('[');
    for (const DrivingLeftOutBlow& b : leftOut) {
        json.Begin('{');
        json.MemberInt("blow", b.blow);
        json.Member("reason", b.reason);
        json.End('}');
    }
    json.End(']');
}
