// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseCommand.h"

#include "AppSettings.h"
#include "CaseReflection.h"
#include "CCaseCalc.h"
#include "CaseInput.h"
#include "ResultSummary.h"
#include "ToolArgs.h"
#include "JsonWriter.h"
#include "PileParamCheck.h"
#include "StaticCapacity.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace {

struct CaseOptions {
    CaseInput input;
    std::optional<float> t1;
    std::optional<float> t2;
    std::string method = "rsp";
};

// Fills options; on failure writes the message to err and returns false.
bool ParseOptions(const std::vector<std::string>& list, ToolArgs& args, CaseOptions& options)
{
    if (!args.Collect(list) || !options.input.TakePile(args, true) ||
        !args.TakePositive("t1", options.t1, "a time above 0 ms") ||
        !args.TakePositive("t2", options.t2, "a time above 0 ms"))
        return false;
    if (const std::optional<std::string> method = args.Take("method")) {
        if (*method != "rsp" && *method != "rmx" && *method != "rmn" && *method != "rsu") {
            args.Error() << "--method: '" << *method << "' is not one of rsp, rmx, rmn, rsu\n";
            return false;
        }
        options.method = *method;
    }
    return options.input.Finish(args);
}

std::string Ms(float t)
{
    return PileParamCheck::Number(t) + " ms";
}

// Markers moved by --t1 and --t2 the way the records' readers would refuse
// them, named with their values: out of order, or giving the pile of length
// L an overall wave speed 2L/(t2 - t1) no pile has. Empty when sound.
std::string MarkerFault(const CaseOptions& options, float L, float t0, float t1, float t2)
{
    const std::string option = options.t1 && options.t2 ? "--t1, --t2" : options.t1 ? "--t1" : "--t2";
    if (!(t0 < t1 && t1 < t2))
        return option + ": t0 " + Ms(t0) + ", t1 " + Ms(t1) + ", t2 " + Ms(t2) + " (the markers keep t0 < t1 < t2)";
    const float waveSpeed = 2.0f * L / (t2 - t1);
    if (const std::string fault = PileParamCheck::Check(PileParam::OverallWaveSpeed, waveSpeed); !fault.empty())
        return option + ": t1 " + Ms(t1) + " and t2 " + Ms(t2) + " give 2L/(t2 - t1) = " + fault;
    return {};
}

int MethodNumber(const std::string& method)
{
    if (method == "rmx")
        return CCaseCalc::MethodRMX;
    if (method == "rmn")
        return CCaseCalc::MethodRMN;
    if (method == "rsu")
        return CCaseCalc::MethodRSU;
    return CCaseCalc::MethodRSP;
}

// The largest rise of the velocity from one sample to the next, in m/s^2.
float PeakAcceleration(const CCaseCalc& calc, float impedance)
{
    const CWaveSeries& zv = calc.GetZVSeries();
    float best = 0.0f;
    for (int i = 1; i < calc.GetCount(); ++i) {
        const float rise = zv.ValueAt(i) / impedance - zv.ValueAt(i - 1) / impedance;
        if (i == 1 || rise > best)
            best = rise;
    }
    return best / (calc.GetDt() / 1000.0f);
}

} // namespace

void WriteCaseValues(const CCaseCalc& calc, const std::string& method, JsonWriter& json, int fileType)
{
    const float impedance = calc.GetArea() * calc.GetMaterialWaveSpeed() * calc.GetDensity();
    // A value a record begun inside its blow cannot give is null.
    const RecordBeginning beginning = BlowRecordBeginning(calc, fileType);
    const BegunValues begun = BegunValuesOf(beginning);
    const auto member = [&json, &begun](const char* name, CaseValue of, float value) {
        if (begun.IsNone(of)) {
            json.Key(name);
            json.Null();
        } else {
            json.Member(name, value);
        }
    };
    json.BeginLines('{');
    json.Member("t0", calc.GetOnsetTime());
    json.Member("t1", calc.GetPeakTime());
    json.Member("t2", calc.GetReflectTime());
    json.Member("L", calc.GetLength());
    json.Member("cL", calc.GetWaveSpeed());
    json.Member("Jc", calc.GetJc());
    json.Member("method", method);
    // The order of the CASE result table.
    member("RSP", CaseValue::RSP, calc.CalcRSP());
    // RMX of a scan the record cut short is the least it can be.
    const CCaseCalc::RmxScan rmx = calc.CalcRMXScan();
    const bool rmxNone = begun.IsNone(CaseValue::RMX);
    member("RMX", CaseValue::RMX, rmx.value);
    json.Key("RMX_at_least");
    json.Bool(rmx.cut && !rmxNone);
    json.Member("RMX_scanned_ms", rmx.scannedMs);
    json.Member("RMX_scan_ms", rmx.fullMs);
    json.Member("RMX_text", rmxNone ? std::string(kNoValueMark) : AtLeastText(rmx.cut, FormatFixed2(rmx.value)));
    json.Member("RMX_note", rmx.cut && !rmxNone ? RmxAtLeastNote(rmx.scannedMs, rmx.fullMs, false) : std::string());
    member("RSU", CaseValue::RSU, calc.CalcRSU());
    // RAU and RA2 of a record that ends before the waves meet are none.
    const CCaseCalc::AutoScan rau = calc.CalcAutoResistanceScan(0);
    const CCaseCalc::AutoScan ra2 = calc.CalcAutoResistanceScan(1);
    const bool autoBegun = begun.IsNone(CaseValue::RAU);
    for (const auto& [name, scan] : {std::pair{"RAU", rau}, std::pair{"RA2", ra2}}) {
        if (scan.none || autoBegun) {
            json.Key(name);
            json.Null();
        } else {
            json.Member(name, scan.value);
        }
    }
    json.Member("RAU_RA2_note", autoBegun ? std::string()
                                          : NoAutoResistanceNote(rau.none, ra2.none,
                                                                 std::max(rau.searchedMs, ra2.searchedMs), false));
    member("RSW", CaseValue::RSW, calc.CalcRSW());
    member("RMN", CaseValue::RMN, calc.CalcRMN());
    member("CFB", CaseValue::CFB, calc.CalcCFB());
    member("SFT", CaseValue::SFT, calc.CalcSFT());
    member("VMX", CaseValue::VMX, calc.GetZVSeries().PeakValue() / impedance);
    member("VMN", CaseValue::VMN, calc.GetZVSeries().MinValue() / impedance);
    member("FMX", CaseValue::FMX, calc.GetForceSeries().PeakValue());
    member("DMX", CaseValue::DMX, calc.GetDisplacementSeries().PeakValue());
    member("DFN", CaseValue::DFN, FinalDisplacementDFN(calc.GetDisplacementSeries(), fileType));
    member("EMX", CaseValue::EMX, calc.GetEnergySeries().PeakValue());
    member("EFN", CaseValue::EFN, calc.GetEnergySeries().TailMean());
    member("CSX", CaseValue::CSX, calc.CalcMaxCompressionStress());
    member("TSX", CaseValue::TSX, calc.CalcMaxTensionStress());
    member("AMX", CaseValue::AMX, PeakAcceleration(calc, impedance));
    member("total", CaseValue::Total, calc.CalcTotalResistance());
    // None where the blow states no hammer of its own.
    member("energy_formula", CaseValue::EnergyFormula,
           calc.HasHammer() ? calc.CalcEnergyFormula(0.0f) : std::numeric_limits<float>::quiet_NaN());
    member("BETA", CaseValue::BETA, calc.GetBeta());
    member("beta_time", CaseValue::BETA, calc.GetBetaDefectTime());
    member("class", CaseValue::BETA, static_cast<float>(calc.GetIntegrityClass()));
    // Which values are null as the record begins inside its blow, and why.
    if (const std::string note = BegunValuesNote(beginning, false); !note.empty()) {
        json.Member("begun_note", note);
    } else {
        json.Key("begun_note");
        json.Null();
    }
    json.End('}');
}

void PrintCaseUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect case --csv FILE --length L --wave-speed CL\n"
           "         --material-wave-speed C --density RHO --area A --jc JC\n"
           "         [--t1 MS] [--t2 MS] [--method rsp|rmx|rmn|rsu]\n";
}

int RunCaseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // The command speaks English, as its other messages do.
    g_UiLanguage = 1;
    ToolArgs parsed("case", err);
    CaseOptions options;
    if (!ParseOptions(args, parsed, options)) {
        PrintCaseUsage(err);
        return 2;
    }
    const std::unique_ptr<CCaseCalc> calc = options.input.Load(parsed);
    if (!calc)
        return 1;
    calc->SetMethod(MethodNumber(options.method));
    if (options.t1 || options.t2) {
        const float t0 = calc->GetOnsetTime();
        const float t1 = options.t1.value_or(calc->GetPeakTime());
        const float t2 = options.t2.value_or(calc->GetReflectTime());
        if (const std::string fault = MarkerFault(options, calc->GetLength(), t0, t1, t2); !fault.empty()) {
            parsed.Error() << fault << "\n";
            return 1;
        }
        calc->SetMarkers(-1.0f, t1, t2);
        calc->Recalc();
    }
    // Every CASE value reads the wave up at t2: none when it returns after
    // the record's last sample.
    if (const std::string fault = CaseReflectionFault(*calc); !fault.empty()) {
        parsed.Error() << options.input.csv << ": " << fault << "\n";
        return 1;
    }
    JsonWriter json(out);
    WriteCaseValues(*calc, options.method, json);
    return 0;
}
