// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DrivingRecordJob.h"
#include "RangeTable.h"

#include <array>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// tarvex-inspect driving FILE [--initial L0] [--last L1] [--increment D]
//                              [--lang en|zh]
// Opens the record, computes every valid blow and groups the blows as the
// pile-driving monitor does when its mode is entered (with the lengths
// given, as the side panel's values make the groups), and prints
// {"blows": [...], "groups": [...], "average": {...}} with forces in the
// display unit, stresses in MPa, energy in kN.m and ETR in %. 0 when
// printed, 1 when the file is refused, a blow cannot be read or every blow
// is left out, 2 on a usage error, 3 when printed with blows left out
// (damaged, or without a CASE value; listed under "left_out").
class CPileDrivingMonitor;
class CollectingSink;
class FrameState;
class JsonWriter;
class ToolArgs;

// The exit code of a driving command whose blows were shown with others
// left out.
constexpr int kBlowsLeftOut = 3;

// The side panel's values and the language, as both driving commands take
// them; a value not given keeps what the record gives.
struct DrivingGroupOptions {
    std::optional<float> initial;
    std::optional<float> last;
    std::optional<float> increment;
    bool english = true;
};
// The options that take a ranged value, each with the row of the table of
// ranges it is held to, as TakeDrivingGroupOptions reads them.
struct DrivingRangedOption {
    const char* name; // "initial" for --initial
    PileParam param;
    std::optional<float> DrivingGroupOptions::*value;
};
inline constexpr std::array<DrivingRangedOption, 3> kDrivingRangedOptions{{
    {"initial", PileParam::EmbeddedLength, &DrivingGroupOptions::initial},
    {"last", PileParam::EmbeddedLength, &DrivingGroupOptions::last},
    {"increment", PileParam::DrivingStep, &DrivingGroupOptions::increment},
}};
// Takes --lang, then the options of kDrivingRangedOptions from args, each
// held to its range; false after the message on a bad value. The three
// lengths are held to each other and the pile once the record is open
// (DrivingLengthsFault), as the side panel holds them.
bool TakeDrivingGroupOptions(ToolArgs& args, DrivingGroupOptions& options);

// Opens the file in the frame through the program's open routine, runs the
// pile-driving job over the record's blows and builds the monitor's records
// and groups with the record's lengths. Returns 0, or 1 after the message
// on err ("tarvex-inspect COMMAND: ...", the sink's messages first). The
// sink stays installed for the caller's further work. Damaged blows and
// blows without a CASE value are left out of the records, said on err and
// listed in leftOut; 1 when no blow is left.
// With options given, the groups are then made again from the lengths as
// the side panel makes them. The interface language follows options.
int BuildDrivingMonitor(FrameState& frame, const std::string& path, const std::string& command,
                        CollectingSink& sink, CPileDrivingMonitor& monitor, std::ostream& err,
                        std::vector<DrivingLeftOutBlow>& leftOut, const DrivingGroupOptions& options = {});
// "left_out": [{"blow", "reason"}] of the blows left out.
void WriteLeftOut(JsonWriter& json, const std::vector<DrivingLeftOutBlow>& leftOut);

int RunDrivingCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintDrivingUsage(std::ostream& out);
