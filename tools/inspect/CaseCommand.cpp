// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseCommand.h"

#include "CCaseCalc.h"
#include "CsvBlow.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

namespace {

// The driving formula needs a hammer; the command takes none, so it uses the
// one the computation object starts with.
constexpr float kDropHeight = 1.0f;
// Both constants go to SetPileParams as its last two arguments, after the five values parsed from
// the command line.
constexpr float kHammerWeight = 10000.0f;

// Filled by ParseOptions. The six numbers are all required, so none keeps its 0 once parsing
// succeeds. t1 and t2 stay empty unless given, and method stays "rsp" when --method is absent.
struct CaseOptions {
    std::string csv;
    float length = 0.0f;
    float waveSpeed = 0.0f;
    float materialWaveSpeed = 0.0f;
    float density = 0.0f;
    float area = 0.0f;
    float jc = 0.0f;
    std::optional<float> t1;
    std::optional<float> t2;
    std::string method = "rsp";
};

// from_chars must consume the whole, non-empty text, so "12.5abc" and "" both fail, as do a
// leading '+' and blanks. The result must be finite and at most 3.0e38 in size, so the cast to
// float cannot overflow: "1e39" is refused. On failure value is left as it was.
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

// Fills options; on failure writes the message to err and returns false.
bool ParseOptions(const std::vector<std::string>& args, CaseOptions& options, std::ostream& err)
{
    // Arguments are taken strictly in pairs, so in "--length --area" the second token becomes the
    // value of length. A repeated option keeps its last value, because the map assignment
    // overwrites.
    std::map<std::string, std::string> values;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (name.rfind("--", 0) != 0) {
            err << "tarvex-inspect case: unexpected argument '" << name << "'\n";
            return false;
        }
        // An odd count leaves the last name without a value.
        if (i + 1 >= args.size()) {
            err << "tarvex-inspect case: " << name << " needs a value\n";
            return false;
        }
        values[name.substr(2)] = args[i + 1];
    }

    // The two arrays run in parallel and share one order. Each entry is erased once it is used, so
    // anything still left at the end is an unknown option.
    const char* numeric[] = {"length", "wave-speed", "material-wave-speed", "density", "area", "jc"};
    float* targets[] = {&options.length,  &options.waveSpeed, &options.materialWaveSpeed,
                        &options.density, &options.area,      &options.jc};
    for (std::size_t k = 0; k < std::size(numeric); ++k) {
        const auto it = values.find(numeric[k]);
        if (it == values.end()) {
            err << "tarvex-inspect case: missing --" << numeric[k] << "\n";
            return false;
        }
        if (!ParseNumber(it->second, *targets[k])) {
            err << "tarvex-inspect case: --" << numeric[k] << ": '" << it->second
                << "' is not a number\n";
            return false;
        }
        values.erase(it);
    }
    // Both times are optional but must be above 0 when given. The comparison !(t > 0) also turns
    // away 0 and negative values.
    for (const char* name : {"t1", "t2"}) {
        const auto it = values.find(name);
        if (it == values.end())
            continue;
        float t = 0.0f;
        if (!ParseNumber(it->second, t) || !(t > 0.0f)) {
            err << "tarvex-inspect case: --" << name << ": '" << it->second
                << "' is not a time above 0 ms\n";
            return false;
        }
        (name[1] == '1' ? options.t1 : options.t2) = t;
        values.erase(it);
    }
    // Only the four names listed in the usage text get through, and MethodNumber relies on that.
    if (const auto it = values.find("method"); it != values.end()) {
        if (it->second != "rsp" && it->second != "rmx" && it->second != "rmn" && it->second != "rsu") {
            err << "tarvex-inspect case: --method: '" << it->second
                << "' is not one of rsp, rmx, rmn, rsu\n";
            return false;
        }
        options.method = it->second;
        values.erase(it);
    }
    // --csv is checked after the numbers, so it is reported as missing only when every number is
    // valid.
    if (const auto it = values.find("csv"); it != values.end()) {
        options.csv = it->second;
        values.erase(it);
    } else {
        err << "tarvex-inspect case: missing --csv\n";
        return false;
    }
    // Only the first leftover key is reported, and std::map orders keys alphabetically.
    if (!values.empty()) {
        err << "tarvex-inspect case: unknown option --" << values.begin()->first << "\n";
        return false;
    }
    // Only these two must be above 0 here. Negative density, material wave speed, area or Jc are
    // left for SetPileParams to refuse.
    if (!(options.length > 0.0f) || !(options.waveSpeed > 0.0f)) {
        err << "tarvex-inspect case: --length and --wave-speed must be above 0\n";
        return false;
    }
    return true;
}

// Any name that is not rmx, rmn or rsu falls through to RSP, including "rsp" itself.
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

// Writes the members of one flat JSON object, one a line, in the order given.
// At indent 0 it stands alone and ends its line; with an indent it is the
// value of a member of an enclosing object and its lines are indented by
// that many blanks.
class JsonObject {
public:
    // The opening brace is written at construction and the closing one in the destructor. The
    // object's scope is therefore the JSON object, so members must be written while it lives.
    JsonObject(std::ostream& out, int indent) : m_Out(out), m_Indent(static_cast<std::size_t>(indent))
    {
        m_Out << "{";
    }
    // With indent 2 the members sit at 4 blanks and the closing brace at 2 blanks, with no newline
    // after it, so the enclosing writer can continue with a comma.
    ~JsonObject() { m_Out << "\n" << std::string(m_Indent, ' ') << (m_Indent == 0 ? "}\n" : "}"); }

    // JSON has no NaN or infinity, so a value that is not finite is written as null.
    void Number(const char* key, float value)
    {
        Key(key);
        if (!std::isfinite(value)) {
            m_Out << "null";
            return;
        }
        // Nine significant digits give back the float exactly.
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        m_Out << text;
    }

    // The value is written between quotes just as it is. The only caller passes one of the four
    // checked method names.
    void Text(const char* key, const std::string& value)
    {
        Key(key);
        m_Out << '"' << value << '"';
    }

private:
    // Every member starts a new line, and all but the first are preceded by a comma. Members are
    // indented two blanks deeper than the brace.
    void Key(const char* key)
    {
        m_Out << (m_bFirst ? "\n" : ",\n") << std::string(m_Indent + 2, ' ') << '"' << key << "\": ";
        m_bFirst = false;
    }

    std::ostream& m_Out;
    std::size_t m_Indent;
    bool m_bFirst = true;
};

// The largest rise of the velocity from one sample to the next, in m/s^2.
float PeakAcceleration(const CCaseCalc& calc, float impedance)
{
    // ZV divided by the impedance gives the velocity at each sample.
    const CWaveSeries& zv = calc.GetZVSeries();
    float best = 0.0f;
    for (int i = 1; i < calc.GetCount(); ++i) {
        const float rise = zv.ValueAt(i) / impedance - zv.ValueAt(i - 1) / impedance;
        // The first difference seeds best even when it is negative. With fewer than two samples
        // the loop does not run and the result is 0.
        if (i == 1 || rise > best)
            best = rise;
    }
    // dt is in milliseconds. For example, a rise of 0.02 m/s over dt 0.1 ms gives 0.02 / 0.0001 =
    // 200 m/s^2. A zero impedance makes the value non-finite, and it prints as null.
    return best / (calc.GetDt() / 1000.0f);
}

} // namespace

// The impedance is area times material wave speed times density, for example 0.09 * 4000 * 2400 =
// 864000. A zero in any of the three is accepted by the parser and makes VMX, VMN and AMX
// non-finite, so they print as null.
void WriteCaseValues(const CCaseCalc& calc, const std::string& method, std::ostream& out, int indent)
{
    const float impedance = calc.GetArea() * calc.GetMaterialWaveSpeed() * calc.GetDensity();
    JsonObject json(out, indent);
    json.Number("t0", calc.GetOnsetTime());
    json.Number("t1", calc.GetPeakTime());
    json.Number("t2", calc.GetReflectTime());
    json.Number("L", calc.GetLength());
    json.Number("cL", calc.GetWaveSpeed());
    json.Number("Jc", calc.GetJc());
    json.Text("method", method);
    // The order of the CASE result table.
    json.Number("RSP", calc.CalcRSP());
    json.Number("RMX", calc.CalcRMX());
    json.Number("RSU", calc.CalcRSU());
    json.Number("RAU", calc.CalcRAU());
    json.Number("RA2", calc.CalcRA2());
    json.Number("RSW", calc.CalcRSW());
    json.Number("RMN", calc.CalcRMN());
    json.Number("CFB", calc.CalcCFB());
    json.Number("SFT", calc.CalcSFT());
    json.Number("VMX", calc.GetZVSeries().PeakValue() / impedance);
    json.Number("VMN", calc.GetZVSeries().MinValue() / impedance);
    json.Number("FMX", calc.GetForceSeries().PeakValue());
    json.Number("DMX", calc.GetDisplacementSeries().PeakValue());
    json.Number("DFN", calc.GetDisplacementSeries().TailMean());
    json.Number("EMX", calc.GetEnergySeries().PeakValue());
    json.Number("EFN", calc.GetEnergySeries().TailMean());
    json.Number("CSX", calc.CalcMaxCompressionStress());
    json.Number("TSX", calc.CalcMaxTensionStress());
    json.Number("AMX", PeakAcceleration(calc, impedance));
    json.Number("total", calc.CalcTotalResistance());
    json.Number("energy_formula", calc.CalcEnergyFormula(0.0f));
    json.Number("BETA", calc.GetBeta());
    json.Number("beta_time", calc.GetBetaDefectTime());
    // The class goes through Number like every other member, so it is written as a float.
    json.Number("class", static_cast<float>(calc.GetIntegrityClass()));
}

void PrintCaseUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect case --csv FILE --length L --wave-speed CL\n"
           "         --material-wave-speed C --density RHO --area A --jc JC\n"
           "         [--t1 MS] [--t2 MS] [--method rsp|rmx|rmn|rsu]\n";
}

// Returns 2, after printing the usage, when the arguments are bad. Returns 1 when the CSV cannot
// be read or the computation refuses the parameters, samples or markers. Returns 0 after writing
// the JSON to out.
int RunCaseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CaseOptions options;
    if (!ParseOptions(args, options, err)) {
        PrintCaseUsage(err);
        return 2;
    }
    CsvBlow blow;
    std::string error;
    if (!ReadCsvBlow(options.csv, CCaseCalc::kMaxSamples, blow, error)) {
        err << "tarvex-inspect case: " << error << "\n";
        return 1;
    }

    // Large fixed arrays: keep the object off the stack.
    auto calc = std::make_unique<CCaseCalc>();
    if (!calc->SetPileParams(options.density, options.materialWaveSpeed, options.waveSpeed,
                             options.area, options.jc, kDropHeight, kHammerWeight)) {
        err << "tarvex-inspect case: the density, material wave speed, area and Jc must not be "
               "negative\n";
        return 1;
    }
    if (!calc->SetData(blow.force.data(), blow.zv.data(), static_cast<int>(blow.force.size()),
                       blow.dt)) {
        err << "tarvex-inspect case: the computation refused the samples of " << options.csv << "\n";
        return 1;
    }
    calc->SetPileLength(options.length);
    calc->SetMethod(MethodNumber(options.method));
    // Markers are touched only when t1 or t2 is given. A missing one is passed as -1, and t0 is
    // always -1. CheckMarkers runs before SetMarkers, so markers that are refused never reach the
    // computation. By the message's rule, L 20 m with t1 5 ms and t2 15 ms gives 40 m / 10 ms = 4
    // km/s, which is accepted.
    if (options.t1 || options.t2) {
        const float t1 = options.t1.value_or(-1.0f);
        const float t2 = options.t2.value_or(-1.0f);
        if (!calc->CheckMarkers(-1.0f, t1, t2)) {
            err << "tarvex-inspect case: the markers must keep t0 < t1 < t2 and, with the length "
                   "fixed, a wave speed 2L/(t2 - t1) of 0.3 to 10 km/s\n";
            return 1;
        }
        calc->SetMarkers(-1.0f, t1, t2);
        calc->Recalc();
    }
    // Indent 0 makes the object stand alone and end its line.
    WriteCaseValues(*calc, options.method, out, 0);
    return 0;
}
