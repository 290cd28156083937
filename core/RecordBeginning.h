// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

class CCaseCalc;

// Where a record begins against its blow. An instrument whose trigger came
// late begins the record inside the blow, on its pulse. The force at the
// gauges is stored as it stands; a velocity summed from an accelerometer
// starts from the first sample's acceleration alone, and the speed the pile
// already had is not in the record.
//
// The first force is weighed against the rest the record shows before its
// impact: its first samples while they hold one level within their noise
// and the pulse rises out of it, however few and wherever they lie (a
// gauge whose zero stands off the stored one), where the pile rests there
// too: its ZV neither moves with the force (a slow rise the record begins
// on, its steps hidden in the force's noise) nor, stored, stands off 0 with
// it. A record that holds none is
// weighed against the gauges' zero as the format keeps it (0). Never
// against the record's end, which may lie off rest: a long pile still
// moving, a gauge whose zero the blow shifted. A first force that stands
// clear of that rest and the noise, higher than the rise's first step from
// rest would be, began inside its blow.
//
// Until the toe's reflection returns, the force and ZV of a blow stand in
// proportion (F = Z v): a velocity summed from the first sample whose ZV
// stands off the force there lacks the speed before it, and every value
// read from it (VMX, EMX, DFN, the capacities, BETA) would be given as
// measured where the record cannot give it.
//
// A record that stores the velocity itself (a numbered text file, a CSV of
// force and ZV) holds it at its first sample too: its values read from the
// velocity are worked from what it holds.
//
// t1 is read on the rise to the record's first peak: a record that holds
// no rise to it (begun at or past its peak), or whose t1 lies past where
// its force has fallen from that peak, gives none of the values read at t1
// (VMX, FMX and the capacities). One that holds the rise but begins above
// rest lacks the energy and the motion of the pile before its first
// sample: EMX, ETR, DMX and DFN sum them from the blow's start, and BETA
// takes the rise from its onset.
//
// The force at the gauges is stored as it stands where the instrument keeps
// its gauge's rest level (QTV, VMD, numbered text): FMX and CSX are the
// record's where it holds the rise to t1. A W01 or X01 stores a gauge's
// counts about a level of its own and its reader takes the mean of the
// first 80 samples as the zero line: where the blow rises among them (a
// record begun inside it, or a few samples before it), the zero takes in
// the pulse, and no value worked from the force is the blow's; where such a
// record holds no rest before its impact either, nothing tells its first
// force from rest, and it is taken as begun inside.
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
    // That zero line takes in the blow and the record holds no rest before
    // its impact: nothing tells its first force from rest.
    bool restUnknown = false;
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

// The least share of its peak a rise to t1 stands out by, and a reader's
// zero line may stand off 0 by and still be the gauges' rest.
constexpr float kBeginShare = 0.05f;
// The least share of its peak a first sample stands off rest by to begin
// inside its blow, where the record has no noise to weigh it by.
constexpr double kFirstForceShare = 0.01;
// A share of its peak the force and ZV of the first samples may differ by
// while they rise together from rest (the gauges' and the accelerometers'
// small mismatch): more, and a summed velocity lacks the speed before them.
constexpr double kMissingShare = 0.02;
// The first samples whose force and ZV are compared.
constexpr int kBeginSamples = 4;

// Why such a blow has no CASE value, naming where its record begins; empty
// where the record holds what some of its values need.
std::string BegunInBlowFault(const RecordBeginning& beginning, bool chinese);
// Where the record holds what some values need but not all: which are none
// (shown as a dash) and why, naming where it begins; empty otherwise.
std::string BegunValuesNote(const RecordBeginning& beginning, bool chinese);
