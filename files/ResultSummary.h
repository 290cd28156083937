// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "RecordBeginning.h"

#include <memory>
#include <optional>
#include <string>

class CCaseCalc;
struct DriftNotice;
class CWaveSeries;
class FrameState;
class WaveSelection;

// The final displacement DFN (mm) of a blow: the last sample of the
// displacement for a single-blow QTV record, whose displacement ends where
// the pile came to rest; the mean of the last 100 samples for every other
// record type (appSettings().m_nFileType codes). Every page and export that
// shows DFN takes it from here, so that they all agree for one record.
float FinalDisplacementDFN(const CWaveSeries& displacement, int fileType);

// Where the blow's record begins against its blow, read as the record's
// type (appSettings().m_nFileType codes) tells where its velocity and its
// force's zero come from. Every page and export that shows a blow's values
// takes from here which of them the record cannot give.
RecordBeginning BlowRecordBeginning(const CCaseCalc& calc, int fileType);
// Why the blow's integrity (BETA and its class) is none where its record
// lacks the rise from its onset or its force's zero, read as the record's
// type (appSettings().m_nFileType) tells; empty otherwise.
std::string BegunIntegrityFault(const CCaseCalc& calc);

// A force in kN converted to the unit the engineer chose for display.
using ForceConverter = float (*)(float kN);

// The texts of the side panel's result summary, for one blow.
struct ResultSummary {
    std::string blow;
    // In the display force unit; a static capacity below 0 marked as none,
    // an RMX whose scan the record cut short as the least it can be.
    std::string rsp, rmx, rsu, fmx;
    // m/s, kN.m, mm, mm.
    std::string vmx, emx, dmx, dfn;
    // MPa; TSN repeats TSX.
    std::string csx, tsx, tsn;
    std::string bta;
    std::string description;
    // The chosen channels that recorded nothing and were left out of the
    // blow's waves, by name; empty when every chosen channel measured it.
    std::string channelsNote;
    // Where the velocity drift correction moved ZV so far that the record
    // may end before the pile came to rest: says so, with how far; empty
    // otherwise.
    std::string drift;
    // Where a static capacity above is below 0: why it is none; where the
    // record cut RMX's scan short: why RMX is the least it can be. Empty
    // otherwise.
    std::string capacityNote;
    // Where DFN is below 0 (marked as a capacity below 0 is) or the drift
    // correction moved it far: why, and by how much; empty otherwise.
    std::string setNote;
    // Where the record begins inside its blow and some values above are
    // none (the dash): which, and why; empty otherwise.
    std::string begunNote;
    // Item of the integrity-class list (0 for class 1 to 3 for class 4);
    // -1 when the blow has no class.
    int classItem = -1;
};

// "%.2f" with a point, whatever the C locale says; empty for a value that
// is not a finite number.
std::string FormatFixed2(float value);
// The energy transfer ratio as the tables show it: "%.2f", or the dash of
// a ratio that is none (not a number: NoEtrNote says why).
inline constexpr const char* kNoValueDash = "\u2014";
std::string EnergyTransferRatioText(float etr);
// The list item of an integrity class: none (-1) for class 0 or below,
// otherwise class - 1 kept within the four items.
int IntegrityClassItem(int integrityClass);
// The summary of a loaded computation. blow: the number shown.
ResultSummary FormatResultSummary(const CCaseCalc& calc, int blow, int fileType, ForceConverter toDisplay);
// The same, where the velocity drift correction moved the blow's waves:
// every value it changed says so (the notice, a capacity below 0, DFN, the
// integrity reading).
ResultSummary FormatResultSummary(const CCaseCalc& calc, int blow, int fileType, ForceConverter toDisplay,
                                  const DriftNotice& drift);

// Attaches the selection to calc (may be null) and the frame's current blow
// and chooses the blow's own force and velocity channels, as the per-blow
// channel settings give them.
void SelectBlowChannels(const FrameState& frame, WaveSelection& selection, CCaseCalc* calc);

// A copy of the frame's CASE computation loaded from the current blow the
// way the original-wave mode shows it: the blow's own force and velocity
// channel choices combined through a wave selection, with the frame's pile
// data. The frame's own computation is left as it was; the selection
// applied becomes the last applied one, as every application does.
std::unique_ptr<CCaseCalc> MakeBlowCaseCalc(const FrameState& frame);

// What the result summary shows for the function mode: computed on the spot
// from the current blow in the original-wave mode, taken from the frame's
// CASE computation in the CASE analysis mode. Nothing in the other modes or
// while the frame saves a record, so that the box keeps what it showed.
std::optional<ResultSummary> ComputeResultSummary(const FrameState& frame, int mode, ForceConverter toDisplay);
