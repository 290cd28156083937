// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CBlowRecord.h"
#include "FrameState.h"

#include <vector>

// Two strain transducers and two accelerometers of a simulated blow, loaded
// into the frame's blow record (already initialised for their count) as a
// reader loads them, with the sensitivities the record's parameters carry;
// then the frame shows the original waves, against which the lengths are
// checked. False when the record finds either first channel invalid.
struct GaugeChannels {
    std::vector<float> strain1, strain2; // F / (c^2 rho A), c in km/s
    std::vector<float> accel1, accel2;   // m/s2
    float strainSensitivity = 0.0f;
    float accelSensitivity = 0.0f;

    bool LoadInto(FrameState& frame) const
    {
        CBlowRecord& rec = frame.GetBlowRecord();
        const CBlowRecord::ChannelFactors none = {-1.0f, -1.0f, -1.0f, -1.0f};
        const CBlowRecord::ChannelFactors unit = {1.0f, 1.0f, 1.0f, 1.0f};
        rec.SetAccelData({accel1.data(), accel2.data(), nullptr, nullptr},
                         {accelSensitivity, accelSensitivity, 0.0f, 0.0f}, unit, none, none);
        rec.SetStrainData({strain1.data(), strain2.data(), nullptr, nullptr},
                          {strainSensitivity, strainSensitivity, 0.0f, 0.0f}, unit, none, none);
        rec.SetChannelChoices(frame.GetCurrentBlow(), frame.GetChannelSettings());
        rec.UpdateDerivedCurves();
        if (!rec.GetStrainChannel(0)->HasCurveToShow() || !rec.GetAccelChannel(0)->HasCurveToShow())
            return false;
        frame.SetFunctionMode(FrameState::ModeOriginalWaves);
        return true;
    }
};
