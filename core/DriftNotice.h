// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CBlowRecord;
class CCaseCalc;

// The velocity drift correction takes off an offset the accelerometer took
// in the impact, and only where the record's end shows the pile at rest and
// so tells the offset. A record that ends while the pile still moves (cut
// short, or a pile that comes to rest slowly) cannot tell a drift from the
// pile's motion: it is worked as measured, and every value read from its
// velocity (VMX, EMX, ETR, DMX, DFN, a fit and its load test) says so. A
// correction that moved ZV by kDriftSaidShare of its peak or more says so
// too, with how far: the values it moved are no longer the record's own.
struct DriftNotice {
    // kN, averaged over the channels that measured the blow: how far the
    // correction moved ZV by the toe's reflection (t1 + 2L/c).
    float zvMoved = 0.0f;
    float zvPeak = 0.0f;  // kN, the largest ZV of the blow
    float share = 0.0f;   // zvMoved / zvPeak
    // A channel that measured the blow is worked as measured, with no
    // drift correction: its record may end before the pile came to rest,
    // or tells another cause (cause).
    bool mayEndBeforeRest = false;
    // Why, as the record shows it: the pile may still move at the end;
    // the end shows an offset it cannot place in the impact; the record
    // begins inside its blow, so that its velocity lacks the speed the
    // pile had before the first sample.
    enum class Cause : std::uint8_t { kStillMoving, kUnplacedOffset, kBegunInBlow };
    // Each accelerometer's cause, where it is worked as measured.
    std::array<Cause, 4> causes{};
    // The accelerometers the blow's velocity is made of, those worked as
    // measured and those an offset was taken off, bit k for A(k + 1): the
    // notes name them where they differ.
    std::uint8_t measured = 0;
    std::uint8_t uncorrected = 0;
    std::uint8_t corrected = 0;
    // The cause the notes give where one is given for the blow: the first
    // accelerometer's worked as measured.
    Cause FirstCause() const;
    // mm, averaged over the same channels: what the corrections took off
    // the set, read as DFN is (the displacement's last sample, or the mean
    // of its last 100). They move the set even where they move ZV by 2L/c
    // too little for the notice: the set sums the whole record.
    float setMovedAtEnd = 0.0f;
    float setMovedTail = 0.0f;
    float SetMoved(bool lastSample) const { return lastSample ? setMovedAtEnd : setMovedTail; }
    // The correction moved ZV far enough to be said.
    bool CorrectionSaid() const;
};

// A correction that moves ZV by this share of its peak by 2L/c is said
// wherever a value it moved is shown: a fit's total already moves by
// several per cent with it, and the CASE values read from ZV as far.
constexpr float kDriftSaidShare = 0.015f;

DriftNotice FindDriftNotice(const CBlowRecord& blow, const CCaseCalc& calc);

// "The record may end before the pile came to rest: its velocity is worked
// as measured, ..." where it may, or the other cause the record shows ("The
// record begins inside its blow: ..."); "The velocity drift correction took
// off ... it moved ZV by 649 kN (27.0 % of its peak) by 2L/c." where a
// correction is said; both where a channel gives each, naming the
// accelerometers where they differ; empty otherwise.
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

// Where the drift gives notice: that the integrity reading (a BETA below 1,
// a defect) is read on a ZV with no correction, or on the ZV a said
// correction moved; empty otherwise.
std::string DriftIntegrityNote(const DriftNotice& notice, bool chinese);

// On a record that ends before rest: that a fit matched the waves as
// measured, with no drift correction; where a correction is said: that the
// fit matched the waves it moved, and how far; empty otherwise.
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
