// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "RangeTable.h"

// The one range of each value of the signal-matching model, read from the
// table of ranges. The model's setters keep a value only inside it, "Border
// Set" takes a bound only inside it, so that the fit, which moves every
// value within its bounds, never ends on a value the model cannot hold, and
// the fit result reader refuses a record holding a value outside it. A fit the program saves
// therefore opens again as it was saved: where the setters once dropped
// values the fit had reached (a toe of 11,028 kN on a 1 m² pile above a
// cap of 5,000 kN), the reopened model gave another soil and capacity.
struct ModelRange {
    float low = 0.0f;
    float high = -1.0f; // an empty range by default

    // Written so that NaN holds nowhere.
    bool Holds(float value) const { return value >= low && value <= high; }
};

class ModelRanges {
public:
    // The toe's static resistance (kN), as the table of ranges keeps it.
    static constexpr float kToeResistanceMin = RangeOf(PileParam::ToeResistance).low;
    static constexpr float kToeResistanceMax = RangeOf(PileParam::ToeResistance).high;

    // A segment's value by letter: 'Z' impedance (kN.s/m), 'J' damping
    // (s/m), 'R' unit shaft resistance (kPa), 'Q' quake (mm), 'A' area
    // (m²), 'C' perimeter (m). Empty for another letter. The bounds of a
    // layer's R, Q and J take the same ranges.
    static ModelRange Segment(char letter);
    // A toe value by letter: 'G' gap (mm), 'J' damping (s/m), 'R' static
    // resistance (kN), 'Q' quake (mm), 'M' soil plug weight (kg), 'm'
    // radiation weight (kg), 'j' radiation damping. Empty for another
    // letter. The toe's bounds of R, Q and J take the same ranges.
    static ModelRange Toe(char letter);
    // The bounds a value's range admits: the value's own range, but for a
    // quake from 0.01 mm, the least quake bound Border Set once took. The
    // model never holds a quake below its range's low end, so such a bound
    // acts as that low end and is kept as it.
    static ModelRange Bound(ModelRange value, char letter);
    // A soil layer's thickness (m).
    static ModelRange LayerThickness();
    // The pile's own damping.
    static ModelRange PileDamping();
    // The unloading and reloading ratios, as their setters keep them.
    enum class Ratio { ShaftRu, ShaftQu, ShaftRn, ToeQu, ToeRn };
    static ModelRange RatioRange(Ratio ratio);
};
