// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <memory>
#include <string>

class CCaseCalc;
class ToolArgs;

// The input of the commands that start from a blow in a CSV file: the file
// and the pile parameters of the CASE computation.
struct CaseInput {
    std::string csv;
    float length = 0.0f;
    float waveSpeed = 0.0f;
    float materialWaveSpeed = 0.0f;
    float density = 0.0f;
    float area = 0.0f;
    float jc = 0.0f;

    // Takes --length, --wave-speed, --material-wave-speed, --density and
    // --area, then --jc: required when jcRequired, else when given.
    bool TakePile(ToolArgs& args, bool jcRequired);
    // Takes --csv and refuses any option left over.
    bool Finish(ToolArgs& args);
    // The first pile value no pile has, with its option, its value and the
    // range a pile has; empty when every one can be a pile's.
    std::string PileFault() const;
    // Reads the blow and loads it with the pile into a new CASE computation;
    // null after a message when the file or the computation refuses them.
    std::unique_ptr<CCaseCalc> Load(ToolArgs& args) const;
};
