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
// values read at t1 are no longer the blow's. One that holds the rise but
// begins above rest lacks the energy and the motion of the pile before its
// first sample: EMX, ETR, DMX and DFN sum them from the blow's start, and
// BETA takes the rise from its onset.
//
// The force at the gauges is stored as it stands where the instrument keeps
// its gauge's rest level (QTV, VMD, numbered text): FMX and CSX are the
// record's where it holds the rise to t1. A W01 or X01 stores a gauge's
// counts about a level of its own and its reader takes the mean of the
// first 80 samples as the zero line: where the blow rises among them (a
// record begun inside it, or a few samples before it), the zero takes in
// the pulse, and no value worked from the force is the blow's.
struct RecordBeginning {
    // The velocity before the first sample is not in the record.
    bool velocityMissing = false;
    // The record holds its velocity at its first sample but no rise to its
    // first peak.
    bool riseMissing = false;
    // The record holds its velocity and the rise to its first peak, but
    // begins above rest: the energy and motion before it are not in it.
    bool motionMissing = false;
    // The record's largest force may lie before it: FMX and CSX are not
    // the blow's.
    bool forceMissing = false;
    // The force's zero line, taken from the first zeroLineSamples samples,
    // takes in the blow: no value worked from the force is the blow's.
    bool forceZeroMissing = false;
    int zeroLineSamples = 0;
    // The first sample's force, and the ZV the record lacks (F - ZV over
    // its first samples), each as a share of the force's peak.
    float forceShare = 0.0f;
    float missingShare = 0.0f;
};

// Where a record's velocity comes from: summed from an accelerometer's
// first sample (QTV, VMD, W01), stored as the instrument worked it (a
// numbered text file), or either (a CSV or a CASE result of force and
// ZV): a velocity whose force and ZV stand in proportion at the first
// samples holds the pile's speed there, one whose ZV stands apart was summed.
enum class VelocitySource { Summed, Stored, Either };

// zeroLineSamples: the record's first samples the reader takes the force's
// zero line from (80 for W01 and X01), 0 where it keeps the gauge's level.
RecordBeginning FindRecordBeginning(const CCaseCalc& calc, VelocitySource source, int zeroLineSamples = 0);

// The values of a blow's CASE computation, by what each is worked from.
enum class CaseValue {
    // Read from the velocity (ZV) as it stands: a velocity that lacks a
    // level moves every one of them.
    VMX, VMN, TSX, RSP, RMX, RSU, RMN, RAU, RA2, RSW, Total, CFB, SFT,
    // Worked from the blow's start: the energy and the motion summed from
    // it, AMX, the steepest step of the rise, and BETA (with the integrity
    // class), which takes the rise from its onset t0 as the span a defect's
    // reflection rises over.
    EMX, EFN, ETR, DMX, DFN, EnergyFormula, AMX, BETA,
    // The largest force the record holds.
    FMX, CSX,
};

// Which values a record begun inside its blow cannot give: none of them
// for a record that begins before its blow.
struct BegunValues {
    bool velocity = false;
    bool motion = false;
    bool force = false;
    // Every value worked from the force: all but VMX, VMN, AMX, DMX, DFN.
    bool forceZero = false;
    bool Any() const { return velocity || motion || force || forceZero; }
    bool All() const { return velocity && motion && (force || forceZero); }
    bool IsNone(CaseValue value) const;
};
BegunValues BegunValuesOf(const RecordBeginning& beginning);

// A share of its peak the force and ZV of the first sample may differ by
// and still be one blow risen from rest: the share of a pulse CBaselineTool
// counts as part of it.
constexpr float kBeginShare = 0.05f;
// The first samples whose force and ZV are compared.
constexpr int kBeginSamples = 4;

// Why such a blow has no CASE value, naming where its record begins; empty
// where the record holds what some of its values need.
std::string BegunInBlowFault(const RecordBeginning& beginning, bool chinese);
// Where the record holds what some values need but not all: which are none
// (shown as a dash) and why, naming where it begins; empty otherwise.
std::string BegunValuesNote(const RecordBeginning& beginning, bool chinese);
