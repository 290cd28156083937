// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "VmdxSampleLayout.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The hammers a record may hold, and whether each is one the record
// states: a hammer has a weight of 0.01 to 1,000,000 kN dropped 0.01 to
// 100 m; 90 kN dropped 90 m is the placeholder the program gives a record
// that states none; a weight or drop of 0 is none given. A weight or drop
// of a trace or past its range is no hammer either: the readers refuse the
// record with the value and its range (refused names the range's words).
namespace statedhammers {

struct Hammer {
    float weight; // kN
    float drop;   // m
    bool stated;
    const char* refused = nullptr;
};

inline constexpr Hammer kHammers[] = {
    {90.0f, 90.0f, false},
    {0.0f, 1.0f, false},
    {1e-9f, 1.0f, false, "hammer weight 1e-09 kN (a hammer has 0.01 to 1000000 kN)"},
    {25.0f, 0.0f, false},
    {25.0f, 1e-9f, false, "drop height 1e-09 m (a hammer has 0.01 to 100 m)"},
    {2.0e6f, 1.0f, false, "hammer weight 2000000 kN (a hammer has 0.01 to 1000000 kN)"},
    {25.0f, 101.0f, false, "drop height 101 m (a hammer has 0.01 to 100 m)"},
    {25.0f, 1.0f, true},
    {0.01f, 0.01f, true},
    {0.01f, 1.0f, true},
    {1.0e6f, 100.0f, true},
    {30.0f, 100.0f, true},
};

// Writes the 20 blows of P07.VMDX (at source) to path with the hammer in
// every blow's header: its drop at byte 72 of the header, its weight at 76.
inline bool WriteP07WithHammer(const std::string& source, const std::string& path, const Hammer& h)
{
    std::ifstream in(source, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < vmdxlayout::BlowAt(21))
        return false;
    for (int blow = 1; blow <= 20; ++blow) {
        std::memcpy(bytes.data() + vmdxlayout::BlowAt(blow) + 72, &h.drop, sizeof h.drop);
        std::memcpy(bytes.data() + vmdxlayout::BlowAt(blow) + 76, &h.weight, sizeof h.weight);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace statedhammers
