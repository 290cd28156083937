// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>
#include <vector>

class CBlowRecord;
class CCaseCalc;

// The velocity drift correction brings the end of a record to rest along a
// ramp from the rise. A record that ends while the pile still moves (cut
// short, or a pile that rebounds slowly) loses that motion to the ramp, and
// the ramp reaches back into the blow: ZV rises before the toe's answer is
// back, and every value read from it with it. The correction stays as it
// is; this says how far it moved ZV by the time the toe's reflection is
// back (t1 + 2L/c, where it has moved furthest before the values the CASE
// method and the signal matching read most).
struct DriftNotice {
    float zvMoved = 0.0f; // kN, averaged over the channels that measured the blow
    float zvPeak = 0.0f;  // kN, the largest ZV of the blow
    float share = 0.0f;   // zvMoved / zvPeak
    bool mayEndBeforeRest = false;
    // mm, averaged over the same channels: what the corrections took off
    // the set, read as DFN is (the displacement's last sample, or the mean
    // of its last 100). They move the set even where they move ZV by 2L/c
    // too little for the notice: the set sums the whole record.
    float setMovedAtEnd = 0.0f;
    float setMovedTail = 0.0f;
    float SetMoved(bool lastSample) const { return lastSample ? setMovedAtEnd : setMovedTail; }
};

// A correction that moves ZV by more than this share of its peak by t1 +
// 2L/c says that the record ended before the pile came to rest. An
// accelerometer's offset that drifts the velocity by 0.02 m/s over a record
// of 50 ms moves a blow of 5,000 kN by a few kN by then, well under 1 %; a
// record of a 42 m pipe cut at 51 ms while its head still moves, by 8 %.
constexpr float kDriftNoticeShare = 0.03f;

DriftNotice FindDriftNotice(const CBlowRecord& blow, const CCaseCalc& calc);

// "The record may end before the pile came to rest: ..." ; empty when it
// does not.
std::string DriftNoticeText(const DriftNotice& notice, bool chinese);

// What the corrections did to the set DFN (mm), a sentence; empty where
// there is nothing to say. A DFN below 0 (a driven pile that came up) is no
// set, marked as a capacity below 0 is, and the sentence says why: the
// correction where it moved the set, else the velocity's own drift. A DFN
// the correction moved by at least kDriftSetShare of it (and 0.1 mm) says by
// how much.
// lastSample: DFN is the displacement's last sample (else the mean of its
// last 100).
std::string DriftSetNote(float dfn, const DriftNotice& notice, bool lastSample, bool chinese);
constexpr float kDriftSetShare = 0.25f;
// Whether a DFN is no set: below 0 by more than its two decimals show.
bool IsNoSet(float dfn);

// Why a static capacity below 0 is none, where the correction moved ZV so
// far that the record may end before the pile came to rest: the correction
// first, then a Jc too high for the blow. The plain note otherwise.
std::string DriftCapacityNote(const DriftNotice& notice, bool chinese);

// Where the correction gives notice: that the integrity reading (a BETA
// below 1, a defect) is read on the ZV it moved; empty otherwise.
std::string DriftIntegrityNote(const DriftNotice& notice, bool chinese);

// Where the correction moved ZV by 2L/c by more than kDriftFitShare of its
// peak: that a fit matched the waves it moved, by more than a fit can tell
// apart from the soil; empty otherwise.
std::string DriftFitNote(const DriftNotice& notice, bool chinese);
// A fit answers a smaller move of ZV than the CASE values do: it spreads
// the move over the soil along the pile. The bed's piles cut while they
// still move fit to totals within about 1 % of the same piles recorded to
// rest where the corrections move ZV by 1.1 % of its peak or less (B01,
// B08, B10, B13), but 7.4 % off where they move ZV by 1.8 % (B05) and 9.2 %
// by 2.6 % (B25).
constexpr float kDriftFitShare = 0.015f;

// A blow of a driving record and its notice.
struct BlowDriftNotice {
    int blow = 0;
    DriftNotice notice;
};

// The notice of a table of blows, one sentence for all: "The records of
// blows 3, 7, 12–19 may end before the pile came to rest: ..." ("The record
// of blow 3" for one; a run of blows by its ends) with the largest move
// among them; empty when none of them gives notice.
std::string DriftNoticeBlowsText(const std::vector<BlowDriftNotice>& blows, bool chinese);
