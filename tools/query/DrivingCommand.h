// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

// tarvex-inspect driving FILE [--initial L0 --last L1 --increment D]
// Opens the record, computes every valid blow and groups the blows as the
// pile-driving monitor does when its mode is entered (with the lengths
// given, as the side panel's values make the groups), and prints
// {"blows": [...], "groups": [...], "average": {...}} with forces in the
// display unit, stresses in MPa, energy in kN.m and ETR in %. 0 when
// printed, 1 when the file is refused or a blow cannot be read, 2 on a
// usage error.
class CPileDrivingMonitor;
class CollectingSink;
class FrameState;

// Opens the file in the frame through the program's open routine, runs the
// pile-driving job over the record's blows and builds the monitor's records
// and groups with the record's lengths. Returns 0, or 1 after the message
// on err ("tarvex-inspect COMMAND: ...", the sink's messages first). The
// sink stays installed for the caller's further work.
int BuildDrivingMonitor(FrameState& frame, const std::string& path, const std::string& command,
                        CollectingSink& sink, CPileDrivingMonitor& monitor, std::ostream& err);

int RunDrivingCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintDrivingUsage(std::ostream& out);
