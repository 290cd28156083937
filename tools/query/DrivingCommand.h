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
int RunDrivingCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintDrivingUsage(std::ostream& out);
