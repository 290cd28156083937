// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Finds where an impact starts to rise and judges the end of an
// acceleration record: whether it shows the pile at rest, and what steady
// offset of the accelerometer the rest then reveals. Holds no data; make one
// where needed.
//
// The velocity is the acceleration summed, so an offset the accelerometer
// took at the impact becomes a straight line in the velocity once the pile
// has stopped. A record that reaches rest therefore tells the offset (the
// line's slope) and when it began (where the line crosses 0); one that ends
// while the pile still moves cannot tell a drift from the pile's motion,
// and nothing is taken off it.
class CBaselineTool {
public:
    // The last sample before the impact: walking back from the first
    // largest sample (the impact's peak), the first sample at or below
    // kRiseShare of that peak. Nothing up to it belongs to the blow. 0 when
    // the peak is the first sample or no sample is above 0.
    int FindRiseStart(const float* x, int count) const;

    // What the end of a record says of its drift.
    struct TailDrift {
        // The end shows the pile at rest, with or without an offset.
        bool atRest = false;
        // The first sample the offset is taken off (after the rise), and
        // the offset itself in the samples' units; -1 and 0 where there is
        // nothing to take off.
        int from = -1;
        float offset = 0.0f;
    };
    // Judges the acceleration x (count samples, dtMs apart; rise as
    // FindRiseStart gives it) from the velocity it sums to. endsInZeros: the
    // recording itself ends in zeros, which state rest, so only the
    // velocity's last sample is judged and no offset is looked for.
    TailDrift FindTailDrift(const float* x, int count, int rise, float dtMs, bool endsInZeros) const;

    // A sample above this share of the impact's peak is part of its rise.
    static constexpr double kRiseShare = 0.05;
    // The velocity is at rest where it stays within this share of the
    // impact's velocity peak.
    static constexpr double kRestShare = 0.01;
    // How much of the record's end at least must be a straight line in
    // velocity for the pile to be at rest (ms): a pile still moving keeps
    // to a line for a few milliseconds, not for this long.
    static constexpr double kTailMs = 8.0;
    // How far (ms) before the rise or after the velocity's peak the start
    // of an offset may be found and still be taken as the impact's.
    static constexpr double kShiftToleranceMs = 0.5;
};
