// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseInput.h"

#include "AppSettings.h"
#include "BlowFault.h"
#include "CCaseCalc.h"
#include "CsvBlow.h"
#include "ToolArgs.h"

namespace {

// The driving formula needs a hammer; the commands take none, so they use
// the one the computation object starts with.
constexpr float kDropHeight = 1.0f;
constexpr float kHammerWeight = 10000.0f;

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
    if (!args.TakeRequired("csv", csv) || !args.CheckAllTaken())
        return false;
    if (!(length > 0.0f) || !(waveSpeed > 0.0f)) {
        args.Error() << "--length and --wave-speed must be above 0\n";
        return false;
    }
    return true;
}

std::unique_ptr<CCaseCalc> CaseInput::Load(ToolArgs& args) const
{
    CsvBlow blow;
    std::string error;
    if (!ReadCsvBlow(csv, CCaseCalc::kMaxSamples, blow, error)) {
        args.Error() << error << "\n";
        return nullptr;
    }
    // A blow with no impact is refused as the program's readers refuse it:
    // its class and fit (the start model) would read as a pile's.
    const float ea = materialWaveSpeed * materialWaveSpeed * density * area;
    const float impedance = density * materialWaveSpeed * area;
    if (blowfault::FlatForceAndZv(blow.force, blow.zv, ea, impedance)) {
        args.Error() << csv << ": " << blowfault::NoBlowRecorded() << "\n";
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
