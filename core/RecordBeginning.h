// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

class CCaseCalc;

// Where a record begins against its blow. An instrument whose trigger came
// late begins the record inside the blow, on its pulse. The force at the
// gauges is stored as it stands; a velocity summed from an accelerometer
// starts from the first sample's acceleration alone, and the speed the pile
// already had is not in the record. Until the toe's reflection returns,
// the force and ZV of a blow stand in proportion (F = Z v): a first sample
// whose force stands off the rest the record's end shows, and off its ZV,
// each by more than the record's noise and a share of the pulse, is one
// whose velocity lacks what came before it. Every
// value read from that velocity (VMX, EMX, DFN, the capacities, BETA) would
// be given as measured where the record cannot give it.
//
// A record that stores the velocity itself (a numbered text file, a CSV of
// force and ZV) holds it at its first sample too: its force and ZV stand in
// proportion there, and its values are worked from what it holds. A blow
// that rises at the first sample from rest holds its first step in both.
//
// A stored velocity holds the pile's speed, not what came before: a record
// that holds no rise to its first peak t1 (t1 its first sample, the force
// off rest there) may have begun past the peak, and its VMX, FMX and the
// values read at t1 are no longer the blow's.
struct RecordBeginning {
    // The velocity before the first sample is not in the record.
    bool velocityMissing = false;
    // The record holds a stored velocity but no rise to its first peak.
    bool riseMissing = false;
    // The first sample's force, and the ZV the record lacks (F - ZV over
    // its first samples), each as a share of the force's peak.
    float forceShare = 0.0f;
    float missingShare = 0.0f;
};

// velocityStored: the record stores the velocity (a numbered text file),
// where it would be summed from an accelerometer.
RecordBeginning FindRecordBeginning(const CCaseCalc& calc, bool velocityStored);

// A share of its peak the force and ZV of the first sample may differ by
// and still be one blow risen from rest: the share of a pulse CBaselineTool
// counts as part of it.
constexpr float kBeginShare = 0.05f;
// The first samples whose force and ZV are compared.
constexpr int kBeginSamples = 4;

// Why such a blow has no CASE value, naming where its record begins; empty
// where the record holds what its values need.
std::string BegunInBlowFault(const RecordBeginning& beginning, bool chinese);
