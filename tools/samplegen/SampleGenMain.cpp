// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// tarvex-samplegen FOLDER: makes the sample records of a pile being driven
// (see DrivingSample.h) with the program's own simulation and writers. The
// same files come out byte for byte on every run: the clock, the time zone,
// the language and every text are fixed, and nothing is random.
#include "AppSettings.h"
#include "DrivingSample.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "SampleWriter.h"
#include "SimulatedBlow.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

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

int Generate(const fs::path& folder, const std::string& scratch, FailureSink& sink)
{
    using namespace DrivingSample;
    const auto simulated = std::make_unique<SimulatedBlow>();
    const auto writer = std::make_unique<SampleWriter>();
    const std::vector<Blow> blows = MakeBlows();
    for (const Blow& blow : blows) {
        if (!simulated->Simulate(blow, kSamples, kDt) || !writer->LoadBlow(blow, *simulated, kDt, "P07")) {
            std::cerr << "tarvex-samplegen: blow " << blow.number << " could not be simulated\n";
            return 1;
        }
        if (!writer->AddRecordBlow(scratch + "/blow" + TwoDigits(blow.number) + ".VMD"))
            return 1;
    }
    const std::string stem = (folder / "P07").string();
    if (!writer->WriteRecord(stem + ".VMDX"))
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '-') {
        std::cerr << "usage: tarvex-samplegen FOLDER\n"
                     "Writes the sample records (P07.VMDX, P07-20.QTV, .W01, .000, .fit, P12.VMD,\n"
                     "P12.cas) into FOLDER.\n";
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code ec;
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
    const int result = Generate(folder, scratch.Path(), sink);
    SetMessageSink(nullptr);
    return result;
}
