// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// tarvex-samplegen FOLDER: makes the sample records of a pile being driven
// (see DrivingSample.h): the blows with the pile simulator of tools/pilesim,
// the files with the program's own writers. The same files come out byte for
// byte on every run: the clock, the time zone, the language and every text
// are fixed, and nothing is random.
// tarvex-samplegen --soil NAME prints the soil a sample's blow was made with;
// tarvex-samplegen --drive FILE.VMDX --blows N --from D --step S writes a
// driving record of the same pile of any length.
#include "AppSettings.h"
#include "DrivingSample.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "SampleWriter.h"
#include "SimulatedBlow.h"
#include "TypedNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// "Now" for the writers that stamp their files: ten minutes after the last
// kept blow.
std::time_t SampleClock()
{
    using namespace DrivingSample;
    return kFirstBlowTime + kBlowSpacing * kBlowCount + 600;
}

// Every message a writer shows means that a sample was not written.
class FailureSink : public MessageSink {
public:
    int show(const std::string& text, const std::string& caption, unsigned /*type*/) override
    {
        std::cerr << "tarvex-samplegen: " << caption << ": " << text << "\n";
        ++m_nCount;
        return MsgBox::IDOK;
    }
    int Count() const { return m_nCount; }

private:
    int m_nCount = 0;
};

// A private scratch folder for the one-blow files the record is made from;
// removed with the object.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "tarvex-samplegen-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data()) != nullptr)
            m_strPath = pattern;
    }
    ~ScratchFolder()
    {
        if (!m_strPath.empty())
            DeleteFolder(m_strPath, true);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

// How much later than the automatic choice the engineer set t1 (ms).
constexpr float kEngineerT1Shift = 0.2f;

std::string TwoDigits(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Simulates each blow and adds it to the writer's driving record, which it
// writes to path; the last blow stays loaded.
bool WriteDrive(SampleWriter& writer, const std::vector<DrivingSample::Blow>& blows, const std::string& path,
                const std::string& scratch, const char* pileId)
{
    using namespace DrivingSample;
    const auto simulated = std::make_unique<SimulatedBlow>();
    for (const Blow& blow : blows) {
        if (!simulated->Simulate(blow, kSamples, kDt) || !writer.LoadBlow(blow, *simulated, kDt, pileId)) {
            std::cerr << "tarvex-samplegen: blow " << blow.number << " could not be simulated\n";
            return false;
        }
        if (!writer.AddRecordBlow(scratch + "/blow" + std::to_string(blow.number) + ".VMD"))
            return false;
    }
    return writer.WriteRecord(path);
}

int Generate(const fs::path& folder, const std::string& scratch, FailureSink& sink)
{
    using namespace DrivingSample;
    const auto simulated = std::make_unique<SimulatedBlow>();
    const auto writer = std::make_unique<SampleWriter>();
    const std::vector<Blow> blows = MakeBlows();
    const std::string stem = (folder / "P07").string();
    if (!WriteDrive(*writer, blows, stem + ".VMDX", scratch, "P07"))
        return 1;

    // The single-blow files hold the last blow of the drive, the one whose
    // values the capacity is judged by. The last blow is still loaded.
    const std::string last = stem + "-" + TwoDigits(blows.back().number);
    writer->WriteQtv(last + ".QTV");
    writer->Write000(last + ".000");
    if (!writer->WriteInstrumentW01(last + ".W01") || !writer->WriteFitResult(last + ".fit", blows.back()))
        return 1;

    // The damaged pile: its one blow, and the CASE analysis that found the
    // damage, with t1 set on the top of the force a little after the
    // automatic choice.
    const Blow damaged = MakeDamagedBlow();
    const std::string p12 = (folder / "P12").string();
    if (!simulated->Simulate(damaged, kSamples, kDt) || !writer->LoadBlow(damaged, *simulated, kDt, "P12")
        || !writer->WriteVmd(p12 + ".VMD") || !writer->WriteCaseResult(p12 + ".cas", kEngineerT1Shift))
        return 1;
    return sink.Count() == 0 ? 0 : 1;
}

// The blow a sample's name stands for: "P07-NN" the NNth blow of P07's
// drive, "P12" the damaged pile's; false for any other name.
bool SampleBlow(std::string_view name, DrivingSample::Blow& blow)
{
    if (name == "P12") {
        blow = DrivingSample::MakeDamagedBlow();
        return true;
    }
    const std::vector<DrivingSample::Blow> blows = DrivingSample::MakeBlows();
    for (const DrivingSample::Blow& b : blows) {
        if (name == "P07-" + TwoDigits(b.number)) {
            blow = b;
            return true;
        }
    }
    return false;
}

int PrintSoil(std::string_view name)
{
    DrivingSample::Blow blow;
    if (!SampleBlow(name, blow)) {
        std::cerr << "tarvex-samplegen: no sample blow is named " << name
                  << " (P07-01 to P07-" << TwoDigits(DrivingSample::kBlowCount) << ", P12)\n";
        return 2;
    }
    const DrivingSample::Soil soil = DrivingSample::SoilOf(blow);
    std::printf("{\"sample\": \"%s\", \"embedded_length\": %.2f, \"shaft\": %.2f, \"toe\": %.2f, "
                "\"total\": %.2f}\n",
                std::string(name).c_str(), static_cast<double>(blow.embeddedLength), soil.shaft, soil.toe,
                soil.Total());
    return 0;
}

// A number of an option, all of its text, read as the program reads every
// number; false for none.
bool ParseNumber(const char* text, double& value)
{
    // An option's value is the word the shell gave: a blank inside it is
    // a slip of the quoting, no number.
    const std::string_view word(text);
    if (word.find_first_of(" \t") != std::string_view::npos)
        return false;
    const std::optional<double> read = TypedNumber::ReadDouble(word);
    if (!read || !std::isfinite(*read))
        return false;
    value = *read;
    return true;
}

constexpr const char* kUsage =
    "usage: tarvex-samplegen FOLDER\n"
    "       tarvex-samplegen --soil NAME\n"
    "       tarvex-samplegen --drive FILE.VMDX --blows N --from DEPTH --step STEP\n"
    "                        [--counts C1,C2,... [--typed exact|mm|cm|mm-down|cm-down|in|ft|cm-mm]]\n"
    "FOLDER: writes the sample records (P07.VMDX, P07-20.QTV, .W01, .000, .fit, P12.VMD,\n"
    "P12.cas) into FOLDER. --soil: prints the soil the blow of sample NAME (P07-01 to\n"
    "P07-20, P12) was made with, in kN. --drive: writes a driving record of pile P07 of\n"
    "N blows, the first DEPTH m embedded, each STEP m deeper than the one before; with\n"
    "--counts, C1 blows in the first STEP m, C2 in the next and so on (the counts again\n"
    "from C1 when they run out), each step's blows spread evenly from its start, their\n"
    "lengths typed as --typed says: exactly (the default), to the mm or cm, read off\n"
    "the mark below the blow (rounded down to the mm or cm), in whole inches or\n"
    "hundredths of a foot (kept in metres), or to the cm with every seventh blow from\n"
    "the 4th to the mm.\n";

// What the command line asks for.
struct Request {
    enum class Kind { Samples, Soil, Drive } kind = Kind::Samples;
    std::string path; // the folder, the sample's name or the record
    int blows = 0;
    double from = 0.0;
    double step = 0.0;
    // Blows per step (none: one blow a step), and how their lengths are typed.
    std::vector<int> counts;
    DrivingSample::Reading typed = DrivingSample::Reading::Exact;
};

// "3,5,7": whole counts of 1 to 9999, at least one.
bool ParseCounts(std::string_view text, std::vector<int>& counts)
{
    counts.clear();
    while (true) {
        const std::size_t comma = text.find(',');
        const std::optional<int> count = TypedNumber::ReadInteger(text.substr(0, comma));
        if (!count || *count < 1 || *count > 9999 || text.substr(0, comma).find_first_of("+- \t") != std::string_view::npos)
            return false;
        counts.push_back(*count);
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

bool ParseReading(std::string_view text, DrivingSample::Reading& reading)
{
    using DrivingSample::Reading;
    const std::pair<std::string_view, Reading> names[] = {{"exact", Reading::Exact},
                                                          {"mm", Reading::Millimetre},
                                                          {"cm", Reading::Centimetre},
                                                          {"mm-down", Reading::MillimetreDown},
                                                          {"cm-down", Reading::CentimetreDown},
                                                          {"in", Reading::Inch},
                                                          {"ft", Reading::HundredthFoot},
                                                          {"cm-mm", Reading::CentimetreSomeMillimetre}};
    for (const auto& [name, value] : names) {
        if (text == name) {
            reading = value;
            return true;
        }
    }
    return false;
}

// The request of the arguments; false, with the reason on stderr, for a
// usage error.
bool ParseArguments(int argc, char** argv, Request& request)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && !args[0].empty() && !args[0].starts_with('-')) {
        request.path = args[0];
        return true;
    }
    if (args.size() == 2 && args[0] == "--soil") {
        request.kind = Request::Kind::Soil;
        request.path = args[1];
        return true;
    }
    if (args.size() < 8 || args.size() > 12 || args.size() % 2 != 0 || args[0] != "--drive" || args[1].empty()
        || args[1].starts_with('-'))
        return false;
    request.kind = Request::Kind::Drive;
    request.path = args[1];
    bool blows = false, from = false, step = false, counts = false, typed = false;
    for (std::size_t i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == "--counts" && !counts) {
            if (!ParseCounts(args[i + 1], request.counts)) {
                std::cerr << "tarvex-samplegen: --counts takes whole counts of blows (1 to 9999) parted by commas, not "
                          << args[i + 1] << "\n";
                return false;
            }
            counts = true;
            continue;
        }
        if (args[i] == "--typed" && !typed) {
            if (!ParseReading(args[i + 1], request.typed)) {
                std::cerr << "tarvex-samplegen: --typed takes exact, mm, cm, mm-down, cm-down, in, ft or cm-mm, not "
                          << args[i + 1] << "\n";
                return false;
            }
            typed = true;
            continue;
        }
        double value = 0.0;
        if (!ParseNumber(argv[i + 2], value)) {
            std::cerr << "tarvex-samplegen: " << args[i] << " takes a number, not " << args[i + 1] << "\n";
            return false;
        }
        if (args[i] == "--blows" && value >= 1.0 && value <= 9999.0 && value == std::floor(value)) {
            request.blows = static_cast<int>(value);
            blows = true;
        } else if (args[i] == "--from") {
            request.from = value;
            from = true;
        } else if (args[i] == "--step" && value >= 0.0) {
            request.step = value;
            step = true;
        } else {
            std::cerr << "tarvex-samplegen: " << args[i] << " " << args[i + 1] << " is not an option here\n";
            return false;
        }
    }
    if (!blows || !from || !step || (typed && !counts))
        return false;
    // Every blow's depth must leave the toe in the ground and the gauges
    // above it.
    // The depths as the record's blows are made, in single precision.
    const auto first = static_cast<float>(request.from);
    const float last = counts ? DrivingSample::MakeCountedDrive(request.blows, request.from, request.step,
                                                                request.counts, request.typed)
                                    .back()
                                    .embeddedLength
                              : first + static_cast<float>(request.step) * static_cast<float>(request.blows - 1);
    for (const float depth : {first, last}) {
        if (!DrivingSample::IsDrivableDepth(depth)) {
            std::cerr << "tarvex-samplegen: a blow would stand " << depth << " m deep; the pile's blows stand "
                      << "more than 0 and less than " << DrivingSample::kTestLength
                      << " m (its length below the gauges) deep\n";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Request request;
    if (!ParseArguments(argc, argv, request)) {
        std::cerr << kUsage;
        return 2;
    }
    if (request.kind == Request::Kind::Soil)
        return PrintSoil(request.path);

    const fs::path target = request.path;
    const fs::path folder = request.kind == Request::Kind::Samples ? target : target.parent_path();
    std::error_code ec;
    if (!folder.empty())
        fs::create_directories(folder, ec);
    if (ec) {
        std::cerr << "tarvex-samplegen: cannot make " << folder.string() << ": " << ec.message() << "\n";
        return 1;
    }

    // The dates and clock texts the writers make depend on the time zone and
    // the clock; both are fixed so that the files do not depend on where or
    // when they are made.
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    SetClockFunction(SampleClock);
    g_UiLanguage = 1;
    InitGlobalTables();
    ScratchFolder scratch;
    if (scratch.Path().empty()) {
        std::cerr << "tarvex-samplegen: cannot make a scratch folder\n";
        return 1;
    }
    // Saving a CASE result adds it to the user's analysis history: keep
    // that in the scratch folder.
    ::setenv("XDG_DATA_HOME", scratch.Path().c_str(), 1);
    FailureSink sink;
    SetMessageSink(&sink);
    int result = 0;
    if (request.kind == Request::Kind::Samples) {
        result = Generate(folder, scratch.Path(), sink);
    } else {
        const auto writer = std::make_unique<SampleWriter>();
        const std::vector<DrivingSample::Blow> blows =
            request.counts.empty()
                ? DrivingSample::MakeDrive(request.blows, static_cast<float>(request.from),
                                           static_cast<float>(request.step))
                : DrivingSample::MakeCountedDrive(request.blows, request.from, request.step, request.counts,
                                                  request.typed);
        result = WriteDrive(*writer, blows, request.path, scratch.Path(), "P07") && sink.Count() == 0 ? 0 : 1;
    }
    SetMessageSink(nullptr);
    return result;
}
