// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Every format of Save As, each by the frame's own save of the current
// blow, for the tests that aim a save somewhere it must not go.

#include "FrameState.h"

#include <functional>
#include <string>

namespace saveas {

using Save = std::function<bool(FrameState&, const std::string&)>;

struct Format {
    // A file name with the format's extension.
    const char* name;
    Save save;
};

inline const Format kFormats[] = {
    {"p.QTV", [](FrameState& f, const std::string& p) { return f.SaveAsQtvFile(p, 0, 1, 0, 1); }},
    {"p.000", [](FrameState& f, const std::string& p) { return f.SaveAs000File(p, 0, 1, 0, 1); }},
    {"p.X01", [](FrameState& f, const std::string& p) { return f.SaveAsX01File(p, 0, 1, 0, 1); }},
    {"p.W01", [](FrameState& f, const std::string& p) { return f.SaveAsW01File(p, 0, 1, 0, 1); }},
    {"p.VMD", [](FrameState& f, const std::string& p) { return f.SaveVmdFile(p, 0, 1, 0, 1, 3); }},
    {"p.VMD3", [](FrameState& f, const std::string& p) { return f.SaveVmd3File(p, 0, 1, 0, 1, 3); }},
};

} // namespace saveas
