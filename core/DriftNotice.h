// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>
#include <vector>

class CBlowRecord;
class CCaseCalc;

// The velocity drift correction takes off an offset the accelerometer took
// in the impact, and only where the record's end shows the pile at rest and
// so tells the offset. A record that ends while the pile still moves (cut
// short, or a pile that comes to rest slowly) cannot tell a drift from the
// pile's motion: it is worked as measured, and every value read from its
// velocity (VMX, EMX, ETR, DMX, DFN, a fit and its load test) says so.
struct DriftNotice {
    // kN, averaged over the channels that measured the blow: how far the
    // correction moved ZV by the toe's reflection (t1 + 2L/c).
    float zvMoved = 0.0f;
    float zvPeak = 0.0f;  // kN, the largest ZV of the blow
    float share = 0.0f;   // zvMoved / zvPeak
    // A channel that measured the blow ends before the pile came to rest:
    // its velocity is worked as measured, with no drift correction.
    bool mayEndBeforeRest = false;
    // mm, averaged over the same channels: what the corrections took off
    // the set, read as DFN is (the displacement's last sample, or the mean
    // of its last 100). They move the set even where they move ZV by 2L/c
    // too little for the notice: the set sums the whole record.
    float setMovedAtEnd = 0.0f;
    float setMovedTail = 0.0f;
    float SetMoved(bool lastSample) const { return lastSample ? setMovedAtEnd : setMovedTail; }
};

DriftNotice FindDriftNotice(const CBlowRecord& blow, const CCaseCalc& calc);

// "The record may end before the pile came to rest: its velocity is worked
// as measured, ..."; empty when it ends at rest.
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

// Why a static capacity below 0 is none: a Jc too high for the blow, and on
// a record that ends before rest, the drift it may hold. The plain note
// otherwise.
std::string DriftCapacityNote(const DriftNotice& notice, bool chinese);

// Where the correction gives notice: that the integrity reading (a BETA
// below 1, a defect) is read on the ZV it moved; empty otherwise.
std::string DriftIntegrityNote(const DriftNotice& notice, bool chinese);

// On a record that ends before rest: that a fit matched the waves as
// measured, with no drift correction; empty otherwise.
std::string DriftFitNote(const DriftNotice& notice, bool chinese);

// A blow of a driving record and its notice.
struct BlowDriftNotice {
    int blow = 0;
    DriftNotice notice;
};

// The notice of a table of blows, one sentence for all: "The records of
// blows 3, 7, 12–19 may end before the pile came to rest: ..." ("The record
// of blow 3" for one; a run of blows by its ends); empty when none of them
// gives notice.
std::string DriftNoticeBlowsText(const std::vector<BlowDriftNotice>& blows, bool chinese);
