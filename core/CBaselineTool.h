// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Finds the impact of an acceleration record and judges the record's end:
// whether it shows the pile at rest, and what steady offset of the
// accelerometer the rest then reveals. Holds no data; make one where needed.
//
// The velocity is the acceleration summed, so an offset the accelerometer
// took in the impact becomes a straight line in the velocity once the pile
// has stopped. A record that reaches rest therefore tells the offset (the
// line's slope) and when it began (where the line crosses 0). Only where
// that start falls in the impact's rise, and the end places it there
// surely, is the line an offset: a pile that still moves at the end
// (steadily, slowing, ringing), an end the noise leaves too loose, a glitch
// that steps the velocity tell nothing, and nothing is taken off them.
class CBaselineTool {
public:
    // The impact: the largest excursion of the record held over
    // kHeldSamples samples in a row (a glitch of one sample, however large,
    // holds none), and the first held excursion above kRiseShare of its
    // peak, where the blow begins.
    struct Impact {
        bool found = false;
        int first = 0; // the impact's first sample
        int peak = 0;  // its largest sample
        // Its last sample above kRiseShare of the peak: where the pulse
        // ends and the velocity peaks.
        int end = 0;
    };
    Impact FindImpact(const float* x, int count) const;

    // The last sample before the impact; 0 when the impact begins at the
    // first sample or the record has none. Nothing up to it belongs to the
    // blow.
    int FindRiseStart(const float* x, int count) const;

    // Why a record is worked as measured, without a correction: the cause
    // its end shows, which the notes name.
    enum class Uncorrected {
        kNone,
        // The velocity bends at the end, keeps a steady speed, or sums to a
        // line that crosses 0 away from the impact: the pile still moves.
        kStillMoving,
        // The end is a straight line through the impact, the mark of an
        // offset the accelerometer took there, but the end cannot place
        // where it began surely enough to take it off (noise, an offset
        // begun late in the rise, a glitch, a velocity off rest before it).
        kUnplacedOffset,
    };
    // What the end of a record says of its drift.
    struct TailDrift {
        // The end shows the pile at rest, with or without an offset.
        bool atRest = false;
        // Where it does not: why.
        Uncorrected cause = Uncorrected::kNone;
        // The first sample the offset is taken off (after the rise), and
        // the offset itself in the samples' units; -1 and 0 where there is
        // nothing to take off.
        int from = -1;
        float offset = 0.0f;
    };
    // Judges the acceleration x (count samples, dtMs apart) from the
    // velocity it sums to, every sample from the first on, with the impact
    // FindImpact finds. endsInZeros: the recording itself ends in zeros,
    // which state rest, so only the velocity's last sample is judged and no
    // offset is looked for.
    TailDrift FindTailDrift(const float* x, int count, float dtMs, bool endsInZeros) const;

    // A blow stays beyond its rest for at least this many samples in a row;
    // a glitch of the converter or the cable, for fewer.
    static constexpr int kHeldSamples = 3;
    // A sample above this share of the impact's peak is part of its pulse.
    static constexpr double kRiseShare = 0.05;
    // The velocity is at rest where it stays within this share of the
    // impact's velocity peak.
    static constexpr double kRestShare = 0.01;
    // How much of the record's end at least must be a straight line in
    // velocity for the pile to be at rest (ms): a pile still moving keeps
    // to a line for a few milliseconds, not for this long.
    static constexpr double kTailMs = 8.0;
    // How far (ms) before the impact's first sample or after its peak the
    // start of an offset may be found and still be taken as the rise's:
    // the rounding of where a line crosses 0.
    static constexpr double kShiftToleranceMs = 0.5;
    // How surely the end must place the offset's start: three standard
    // errors of that start (the noise summed into the velocity, and the
    // slope's own uncertainty) within this share of the impact's pulse.
    // Where the noise leaves it looser, the start could be anywhere in the
    // pulse and the offset is not taken.
    static constexpr double kPlaceShare = 0.25;
};
