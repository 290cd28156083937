// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <optional>
#include <string>

#include "RangeTable.h"

// One blow's parameters that the CASE values are computed from.
struct PileBlowParams {
    float testLength = 0.0f;       // m
    float area = 0.0f;             // m²
    float waveSpeed = 0.0f;        // km/s
    float overallWaveSpeed = 0.0f; // km/s
    float density = 0.0f;          // kg/m³
    std::optional<float> jc;       // for the records that carry one
    int count = 0;                 // samples per channel
    float dt = 0.0f;               // ms
};

class PileParamCheck {
public:
    static PileParamRange Range(PileParam param);
    static const RangedValue& Entry(PileParam param);
    // The parameter's name in the interface language ("wave speed", "波速").
    static std::string Name(PileParam param);
    // Empty when a pile can have the value; otherwise the name, the value
    // and the range in the interface language: "wave speed -1 m/s (a pile
    // has 1500 to 10000 m/s)".
    static std::string Check(PileParam param, float value);
    // The first of the blow's parameters that no pile has, then whether the
    // record lasts until the toe's reflection returns (2L/c_L): without it
    // there is no CASE value. The sampling itself (count 1 to 4096, a
    // positive interval) is the reader's to check first. Empty when sound.
    static std::string Check(const PileBlowParams& blow);
    // The shortest text that reads back as the value: 0, -1, 3e+38, nan.
    static std::string Number(float value);
    // A refused value as the refusal names it: Number, unless that text
    // would read as a value the range holds (1.0000001 told "1" against
    // "0 to 1"); then its digits in full, as typed.
    static std::string Refused(float value, float low, float high);
};
