// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "RangeTable.h"

#include <string>

// The embedded lengths the pile-driving monitor makes its steps from, in
// metres, kept with the open record: set back to these values whenever a
// data file opens, edited in the side panel and overwritten by the monitor
// when it takes them from the blows.
struct PileDrivingLengths {
    // Set until the monitor has computed the records of the open file.
    bool reset = true;
    float initial = 0.0f;
    float last = 1.0f;
    float increment = 0.01f;
    // The increment is the monitor's estimate and the blows' lengths do
    // not tell it (every blow went in alike, or another step fits them as
    // well): the engineer's step is wanted.
    bool estimated = false;
    // The engineer entered the increment (Enter in its field, or the
    // tool's option): it is the step counted over, whatever the monitor
    // suggested.
    bool incrementEntered = false;
};

// Which of the three lengths the groups are made with.
enum class DrivingLength { Initial, Last, Increment };

// The values one of the lengths may take, the other two and the pile as
// they are (m): the steps run from the initial length up to the last, an
// increment or more above it, each in the range of an embedded length or
// a step, and no deeper than the pile (pileLength outside the range of a
// pile: the record states none). What the side panel takes typed, the
// command-line tool as an option and a record's kept step on open: one
// rule, so that no path makes groups another refuses.
struct DrivingLengthSpan {
    float low = 0.0f;
    float high = 0.0f;
    // Whether the pile's length bounds high.
    bool byPile = false;
    // The range of the table of ranges the length lies in (an embedded
    // length's, a step's).
    PileParamRange range;
    // Within the table's range, and within the span the other lengths leave
    // to a ten-thousandth of a metre either side: the lengths are shown to
    // four decimals.
    bool Holds(float value) const;
};
DrivingLengthSpan GetDrivingLengthSpan(DrivingLength which, const PileDrivingLengths& lengths, float pileLength);
// Why the three lengths make no groups, in the interface language: the
// first of the initial, last and increment outside its span, named with
// the three lengths and the span. Empty when they hold.
std::string DrivingLengthsFault(const PileDrivingLengths& lengths, float pileLength);

