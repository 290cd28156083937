// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// A static capacity of the CASE method (RSP, RMX, RSU, ...) below 0 is no
// capacity: in easy driving the soil resists little, and a damping factor Jc
// too high for the blow takes off more damping than the blow met. The value
// stays as the formula gives it, marked wherever it is shown, with the
// reason beside it.

#include "PileDrivingBlowRecord.h"

#include <string>
#include <vector>

// The mark a capacity below 0 carries, and the note that explains it.
inline constexpr const char* kNoCapacityMark = "*";

// Below 0 by more than its two decimals show.
bool IsNoCapacity(float value);
// "%.2f", marked where the value is no capacity: "-555.12*".
std::string CapacityText(float value);
// What the mark means, a sentence.
std::string NoCapacityNote(bool chinese);
// The same in a few words, for a line beside the values.
std::string NoCapacityBrief(bool chinese);
// Whether a shown value carries the mark.
bool IsMarkedNoCapacity(const std::string& shown);
// What an average row averages where some of its blows' capacities are
// below 0: "AVG: the mean of all 20 blows, 4 of them below 0." Empty where
// none is.
std::string AverageOfNoCapacityNote(int blows, int below, bool chinese);
// Whether a blow's RSP, RMX or RSU is below 0.
bool HasNoCapacity(const PileDrivingBlowRecord& record);

// RMX scans the pairs 2L/c apart over 30 ms from t1 and t2; a record that
// ends sooner holds part of that scan, and the RMX of that part is the least
// the blow's RMX can be. Such a value is shown "≥ 420.00", with the span
// the record held said in a note.
inline constexpr const char* kAtLeastMark = "\u2265 ";
// shown with the mark before it where atLeast holds.
std::string AtLeastText(bool atLeast, const std::string& shown);
// Whether a shown value carries the mark.
bool IsMarkedAtLeast(const std::string& shown);
// Why a marked RMX is the least it can be: a sentence with the span
// scanned, and in a few words for a line beside the values (the sentence
// stands under them).
std::string RmxAtLeastNote(float scannedMs, float fullMs, bool chinese);
std::string RmxAtLeastBrief(bool chinese);

// RAU and RA2 are read at the first sample from t1 on where the waves meet
// 2L/c apart; a record that ends before they meet holds no such sample,
// and the value is none, shown as a dash with this note (0.00 would read
// as a capacity of nothing). searchedMs: from t1 to the last sample the
// record let the search reach.
inline constexpr const char* kNoValueMark = "\u2014";
std::string NoAutoResistanceNote(bool rauNone, bool ra2None, float searchedMs, bool chinese);
// A value, or the dash where it is none.
std::string ValueOrNone(bool none, const std::string& shown);
// The note of a driving table whose blows' RMX scans the record cut short:
// the blows by number and the span scanned (the shortest and the longest
// where they differ). Empty where no blow's scan was cut.
std::string DrivingRmxAtLeastNote(const std::vector<PileDrivingBlowRecord>& blows, bool chinese);
