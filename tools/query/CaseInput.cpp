// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseInput.h"

#include "AppSettings.h"
#include "BlowFault.h"
#include "CCaseCalc.h"
#include "CsvBlow.h"
#include "RecordedNothing.h"
#include "PileParamCheck.h"
#include "ToolArgs.h"

#include <utility>

namespace {

// A CSV states no hammer: the blow is loaded with the placeholder of a
// record that states none, so that it gives no driving-formula capacity.
constexpr float kDropHeight = CCaseCalc::kHammerNotGiven;
constexpr float kHammerWeight = CCaseCalc::kHammerNotGiven;

} // namespace

bool CaseInput::TakePile(ToolArgs& args, bool jcRequired)
{
    if (!args.TakeNumber("length", length) || !args.TakeNumber("wave-speed", waveSpeed) ||
        !args.TakeNumber("material-wave-speed", materialWaveSpeed) ||
        !args.TakeNumber("density", density) || !args.TakeNumber("area", area))
        return false;
    if (jcRequired || args.Has("jc"))
        return args.TakeNumber("jc", jc);
    return true;
}

bool CaseInput::Finish(ToolArgs& args)
{
    // A length or wave speed no pile has is told by Load with its value
    // and the range a pile has.
    return args.TakeRequired("csv", csv) && args.CheckAllTaken();
}

std::string CaseInput::PileFault() const
{
    const std::pair<const char*, std::string> checks[] = {
        {"--length", PileParamCheck::Check(PileParam::TestLength, length)},
        {"--wave-speed", PileParamCheck::Check(PileParam::OverallWaveSpeed, waveSpeed)},
        {"--material-wave-speed", PileParamCheck::Check(PileParam::WaveSpeed, materialWaveSpeed)},
        {"--density", PileParamCheck::Check(PileParam::Density, density)},
        {"--area", PileParamCheck::Check(PileParam::Area, area)},
        {"--jc", PileParamCheck::Check(PileParam::Jc, jc)},
    };
    for (const auto& [option, fault] : checks) {
        if (!fault.empty())
            return std::string(option) + ": " + fault;
    }
    return {};
}

std::unique_ptr<CCaseCalc> CaseInput::Load(ToolArgs& args) const
{
    // The pile and the samples are held to what the program's readers take
    // from a record: a CSV is no way round them.
    if (const std::string fault = PileFault(); !fault.empty()) {
        args.Error() << fault << "\n";
        return nullptr;
    }
    CsvBlow blow;
    std::string error;
    if (!ReadCsvBlow(csv, CCaseCalc::kMaxSamples, blow, error)) {
        args.Error() << error << "\n";
        return nullptr;
    }
    const float ea = materialWaveSpeed * materialWaveSpeed * density * area;
    const float impedance = density * materialWaveSpeed * area;
    std::string sampleFault = blowfault::ForceSamples(blow.force, ea);
    if (sampleFault.empty())
        sampleFault = blowfault::ZvSamples(blow.zv, impedance);
    if (!sampleFault.empty()) {
        args.Error() << csv << ": " << sampleFault << "\n";
        return nullptr;
    }
    // A blow with no impact is refused as the program's readers refuse it:
    // its class and fit (the start model) would read as a pile's.
    if (blowfault::FlatForceAndZv(blow.force, blow.zv, ea, impedance)) {
        args.Error() << csv << ": " << blowfault::NoBlowRecorded() << "\n";
        return nullptr;
    }
    // A column that recorded nothing (a gauge of zeros) gives CASE values
    // and a fit of zeros: RSP 650 kN from a force of zeros.
    const std::span<const float> columns[] = {blow.force, blow.zv};
    const bool noForce = RecordedNothing(columns[0], columns);
    const bool noZv = RecordedNothing(columns[1], columns);
    if (noForce || noZv) {
        args.Error() << csv << ": the " << (noForce && noZv ? "force and the ZV" : noForce ? "force" : "ZV")
                     << " recorded nothing" << MissingWaveReason(false) << ", so the blow has no CASE value\n";
        return nullptr;
    }
    // Large fixed arrays: keep the object off the stack.
    auto calc = std::make_unique<CCaseCalc>();
    if (!calc->SetPileParams(density, materialWaveSpeed, waveSpeed, area, jc, kDropHeight,
                             kHammerWeight)) {
        args.Error() << "the density, material wave speed, area and Jc must not be negative\n";
        return nullptr;
    }
    if (!calc->SetData(blow.force.data(), blow.zv.data(), static_cast<int>(blow.force.size()),
                       blow.dt)) {
        args.Error() << "the computation refused the samples of " << csv << "\n";
        return nullptr;
    }
    calc->SetPileLength(length);
    return calc;
}
