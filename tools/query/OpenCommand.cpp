// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "OpenCommand.h"

#include "RecordedNothing.h"

#include "AppSettings.h"
#include "CaseReflection.h"
#include "DriftNotice.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CStagedFit.h"
#include "CTestFileList.h"
#include "CTvxModel.h"
#include "CaseCommand.h"
#include "CollectingSink.h"
#include "DataFileType.h"
#include "FitCommand.h"
#include "FrameState.h"
#include "ToolArgs.h"
#include "JsonWriter.h"
#include "MessageSink.h"
#include "ResultSummary.h"
#include "TestParamBlock.h"
#include "WaveSelection.h"

#include <climits>
#include <cstddef>
#include <memory>
#include <optional>

namespace {

struct OpenOptions {
    std::string path;
    std::optional<int> blow;
};

// Fills options; on failure writes the message to err and returns false.
bool ParseOptions(const std::vector<std::string>& args, OpenOptions& options, std::ostream& err)
{
    ToolArgs named("open", err);
    return named.CollectAfterFile(args, options.path)
           && named.TakeWhole("blow", 1, INT_MAX, options.blow, "a blow number of 1 or more") && named.CheckAllTaken();
}

void WriteTestInfo(JsonWriter& json, const CTestInfo& info)
{
    json.Key("test_info");
    json.Begin('{');
    json.Member("project_name", info.m_strProjectName);
    json.Member("test_company", info.m_strTestCompany);
    json.Member("operator", info.m_strOperator);
    json.Member("test_date", info.m_strTestDate);
    json.Member("construction_date", info.m_strConstructionDate);
    json.MemberInt("blow_count", info.m_nBlowCount);
    json.MemberName("pile_id", info.m_strPileId);
    json.Member("instrument_model", info.m_strInstrumentModel);
    json.Member("test_time", info.m_strTestTime);
    json.End('}');
}

// Four words of one table, numbered from 1 after the name.
void WriteFour(JsonWriter& json, const char* name, const std::array<float, 4>& values)
{
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::string key = std::string(name) + "_" + std::to_string(k + 1);
        json.Member(key.c_str(), values[k]);
    }
}

void WriteFlags(JsonWriter& json, const char* name, const std::array<bool, 4>& flags)
{
    json.Key(name);
    json.Begin('[');
    for (const bool flag : flags)
        json.Bool(flag);
    json.End(']');
}

// The 37 words in their order, one member each; a word of four pair flags
// is a list of four.
void WriteParams(JsonWriter& json, const TestParamBlock& p)
{
    json.Key("params");
    json.Begin('{');
    json.Member("pile_length", p.pileLength);
    json.Member("embedded_length", p.embeddedLength);
    json.Member("test_length", p.testLength);
    json.Member("area", p.area);
    json.Member("wave_speed", p.waveSpeed);
    json.Member("overall_wave_speed", p.overallWaveSpeed);
    json.Member("jc", p.jc);
    WriteFour(json, "accel_sensitivity", p.accelSensitivity);
    WriteFour(json, "accel_replay", p.accelReplay);
    WriteFlags(json, "accel_pairs", p.accelPair);
    WriteFour(json, "strain_sensitivity", p.strainSensitivity);
    WriteFour(json, "strain_replay", p.strainReplay);
    WriteFlags(json, "strain_pairs", p.strainPair);
    json.Member("perimeter", p.perimeter);
    json.Member("density", p.density);
    json.Member("ratio", p.ratio);
    json.Member("rated_energy", p.ratedEnergy);
    json.Member("drop_height", p.dropHeight);
    json.Member("hammer_weight", p.hammerWeight);
    json.MemberInt("test_time", p.testTime);
    json.MemberInt("section_shape", p.sectionShape);
    WriteFour(json, "section_dim", p.sectionDims);
    json.End('}');
}

void WriteFolder(JsonWriter& json, const CTestFileList& files)
{
    json.Key("folder");
    json.Begin('[');
    for (const TestFileInfo& entry : files.GetEntries()) {
        json.Begin('{');
        json.MemberName("name", entry.m_strName);
        json.Member("date", entry.m_strDate);
        json.Member("time", entry.m_strTime);
        json.MemberInt("blows", entry.m_nBlowCount);
        json.End('}');
    }
    json.End(']');
}

// The largest of the first count samples.
float Peak(const float* samples, int count)
{
    float peak = samples[0];
    for (int i = 1; i < count; ++i)
        peak = samples[i] > peak ? samples[i] : peak;
    return peak;
}

// One channel: its kind and number, whether it holds data and whether
// that data recorded nothing, and the peak of its first count samples; null
// without data.
void WriteChannel(JsonWriter& json, const char* kind, int number, const CChannelBase& ch, const float* samples,
                  int count)
{
    const bool valid = ch.HasCurveToShow();
    json.Begin('{');
    json.Member("kind", std::string(kind));
    json.MemberInt("number", number);
    json.Key("valid");
    json.Bool(valid);
    json.Key("recorded_nothing");
    json.Bool(ch.RecordedNothing());
    json.Key("peak");
    if (valid && count > 0)
        json.Number(Peak(samples, count));
    else
        json.Null();
    json.End('}');
}

// The strain channels with their peak force (kN), then the acceleration
// channels with their peak velocity (m/s).
void WriteChannels(JsonWriter& json, const CBlowRecord& rec)
{
    json.Key("channels");
    json.Begin('[');
    const int count = rec.GetCount();
    for (int k = 0; k < CBlowRecord::kChannels; ++k) {
        const CStrainChannel* ch = rec.GetStrainChannel(k);
        WriteChannel(json, "strain", k + 1, *ch, ch->GetForceData(), count);
    }
    for (int k = 0; k < CBlowRecord::kChannels; ++k) {
        const CAccelChannel* ch = rec.GetAccelChannel(k);
        WriteChannel(json, "acceleration", k + 1, *ch, ch->GetVelocityData(), count);
    }
    json.End(']');
}

const char* MethodName(int method)
{
    switch (method) {
    case CCaseCalc::MethodRMX:
        return "rmx";
    case CCaseCalc::MethodRMN:
        return "rmn";
    case CCaseCalc::MethodRSU:
        return "rsu";
    default:
        return "rsp";
    }
}

// The channels the blow's own force and velocity choices combine, as the
// original-wave mode shows the blow: the channel numbers of the rows taken
// (a chosen channel that recorded nothing is left out, and named in the
// note) and the mean first factors.
void WriteWaveSelection(JsonWriter& json, const FrameState& frame)
{
    auto selection = std::make_unique<WaveSelection>();
    SelectBlowChannels(frame, *selection, nullptr);
    const auto writeRows = [&json](const char* key, int rows, auto chosen, auto channel) {
        json.Key(key);
        json.Begin('[');
        for (int j = 0; j < rows; ++j) {
            if (chosen(j))
                json.Integer(channel(j));
        }
        json.End(']');
    };
    json.Key("wave_selection");
    json.Begin('{');
    writeRows("force_channels", selection->GetForceRowCount(),
              [&](int j) { return selection->IsForceRowChosen(j) && !selection->IsForceRowSilent(j); },
              [&](int j) { return selection->GetForceRowChannel(j); });
    writeRows("velocity_channels", selection->GetVelocityRowCount(),
              [&](int j) { return selection->IsVelocityRowChosen(j) && !selection->IsVelocityRowSilent(j); },
              [&](int j) { return selection->GetVelocityRowChannel(j); });
    json.Member("mean_force_factor", selection->GetMeanForceFactor());
    json.Member("mean_velocity_factor", selection->GetMeanVelFactor());
    json.Member("channels_note",
                SilentChannelsNote({selection->ChosenSilentForceChannels(), selection->ChosenSilentVelocityChannels()},
                                   g_UiLanguage != 1));
    json.End('}');
}

// The CASE values of the blow. A record that opens in a CASE mode (a CASE
// result record) brings its own analysis back, markers included: that
// analysis, as it stands after the open. Any other record gets them afresh
// as the original-wave mode's result summary does: the blow's chosen
// channels combined, the record's pile parameters and automatic markers.
// Null when the computation refuses them.
void WriteCase(JsonWriter& json, const FrameState& frame)
{
    json.Key("case");
    const int fileType = appSettings().m_nFileType;
    const int mode = frame.GetFunctionMode();
    if (mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeCaseResult) {
        const CCaseCalc& restored = frame.GetCaseCalc();
        WriteCaseValues(restored, MethodName(restored.GetMethod()), json, fileType);
        return;
    }
    if (frame.GetBlowRecord().GetCount() < 1) {
        json.Null();
        return;
    }
    const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(frame);
    if (calc->GetCount() < 1) {
        json.Null();
        return;
    }
    WriteCaseValues(*calc, MethodName(calc->GetMethod()), json, fileType);
}

// How far the velocity drift correction moved the blow's ZV by 2L/c, with
// the CASE computation the case member gives, and whether the record may
// therefore end before the pile came to rest. Null without a blow.
void WriteDrift(JsonWriter& json, const FrameState& frame)
{
    json.Key("drift");
    const int mode = frame.GetFunctionMode();
    std::unique_ptr<CCaseCalc> made;
    const CCaseCalc* calc = &frame.GetCaseCalc();
    if (mode != FrameState::ModeCaseAnalysis && mode != FrameState::ModeCaseResult) {
        if (frame.GetBlowRecord().GetCount() < 1) {
            json.Null();
            return;
        }
        made = MakeBlowCaseCalc(frame);
        calc = made.get();
    }
    if (calc->GetCount() < 1) {
        json.Null();
        return;
    }
    const DriftNotice notice = FindDriftNotice(frame.GetBlowRecord(), *calc);
    json.Begin('{');
    json.Member("zv_moved", notice.zvMoved);
    json.Member("zv_peak", notice.zvPeak);
    json.Member("share", notice.share);
    json.Key("may_end_before_rest");
    json.Bool(notice.mayEndBeforeRest);
    // Why it is worked as measured, where it is.
    json.Key("uncorrected_cause");
    if (notice.mayEndBeforeRest) {
        const DriftNotice::Cause cause = notice.FirstCause();
        json.Text(cause == DriftNotice::Cause::kUnplacedOffset ? "unplaced_offset"
                    : cause == DriftNotice::Cause::kBegunInBlow  ? "begun_in_blow"
                                                                 : "still_moving");
    } else {
        json.Null();
    }
    // A record that may end before rest, or whose correction moved ZV far,
    // says so as Result Info does.
    if (const std::string text = DriftNoticeText(notice, false); !text.empty()) {
        json.Member("notice", text);
    } else {
        json.Key("notice");
        json.Null();
    }
    // What the corrections did to the set, which sums the whole record: a
    // DFN below 0, or one they moved by a good share, says so.
    const int fileType = appSettings().m_nFileType;
    json.Member("set_moved", notice.SetMoved(fileType == DataFileType::Qtv));
    // A DFN that is none, the record begun inside its blow, has no note.
    const bool noSet = BegunValuesOf(BlowRecordBeginning(*calc, fileType)).IsNone(CaseValue::DFN);
    const std::string setNote = DriftSetNote(FinalDisplacementDFN(calc->GetDisplacementSeries(), fileType), notice,
                                             fileType == DataFileType::Qtv, false);
    if (setNote.empty() || noSet) {
        json.Key("set_note");
        json.Null();
    } else {
        json.Member("set_note", setNote);
    }
    json.End('}');
}

// A fit result record: the match quality it stores, the one this
// program's model gives its stored soil, the capacities of that soil and
// the notice the window shows when the two match qualities differ. Null for
// any other record.
void WriteFit(JsonWriter& json, const FrameState& frame)
{
    json.Key("fit");
    if (appSettings().m_nFileType != DataFileType::FitResult) {
        json.Null();
        return;
    }
    const FrameState::FitReopenCheck& check = frame.GetFitReopenCheck();
    json.Begin('{');
    json.Member("mq_stored", check.mqStored);
    json.Member("mq", check.mq);
    WriteCapacities(json, frame.GetTvxModel(), FindToeMobilisation(frame.GetTvxModel()));
    if (check.differs) {
        json.Member("notice", check.Notice(false));
    } else {
        json.Key("notice");
        json.Null();
    }
    json.End('}');
}

void WriteState(const FrameState& frame, std::ostream& out)
{
    JsonWriter json(out);
    json.BeginLines('{');
    json.MemberInt("file_type", appSettings().m_nFileType);
    json.MemberInt("record_kind", frame.GetRecordKind());
    json.MemberInt("sensor_mode", appSettings().m_nSensorMode);
    WriteTestInfo(json, frame.GetTestInfo());
    WriteParams(json, frame.GetTestParams());
    json.MemberInt("blow_count", frame.GetTestInfo().m_nBlowCount);
    json.MemberInt("current_blow", frame.GetCurrentBlow());
    WriteFolder(json, frame.GetTestFiles());
    WriteChannels(json, frame.GetBlowRecord());
    WriteWaveSelection(json, frame);
    WriteCase(json, frame);
    WriteDrift(json, frame);
    WriteFit(json, frame);
    json.End('}');
}

} // namespace

void PrintOpenUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect open FILE [--blow N]\n"
           "         channels: strain with its peak force (kN), acceleration with its peak\n"
           "         velocity (m/s); case: the analysis a CASE result record restores, else\n"
           "         the CASE values computed afresh from the blow's chosen force and ZV\n";
}

int RunOpenCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    OpenOptions options;
    if (!ParseOptions(args, options, err)) {
        PrintOpenUsage(err);
        return 2;
    }
    // The tool speaks English: messages, and dates as the English
    // interface writes them.
    g_UiLanguage = 1;
    CollectingSink sink("open");
    // Large fixed arrays: keep the state off the stack.
    auto frame = std::make_unique<FrameState>();
    if (!frame->OpenDataFile(options.path)) {
        // The open routine has shown which file and why, as the window does.
        sink.Flush(err);
        return 1;
    }
    // Notes the program showed on the way (a default it had to take, say).
    sink.Flush(err);

    if (options.blow && *options.blow != frame->GetCurrentBlow()) {
        const int blows = frame->GetTestInfo().m_nBlowCount;
        if (*options.blow > blows) {
            err << "tarvex-inspect open: --blow " << *options.blow << ": the record has " << blows
                << (blows == 1 ? " blow\n" : " blows\n");
            return 1;
        }
        const bool loaded = frame->SelectHammerBlow(*options.blow, 0);
        if (!sink.Flush(err) && !loaded)
            err << "tarvex-inspect open: blow " << *options.blow << " could not be loaded\n";
        if (!loaded)
            return 1;
    }
    // A fit record whose soil this program's model cannot compute (the
    // model left the physical) has no capacity: the open said why.
    if (appSettings().m_nFileType == DataFileType::FitResult && !frame->GetFitReopenCheck().noResult.empty())
        return 1;
    // A blow whose toe reflection returns after its record ends has no CASE
    // value: nothing of it is printed.
    if (const std::string fault = ShownBlowReflectionFault(*frame); !fault.empty()) {
        err << "tarvex-inspect open: " << options.path << ": " << fault << "\n";
        return 1;
    }
    WriteState(*frame, out);
    return 0;
}
