// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// The energy transfer ratio ETR is EMX against the energy of the stated
// hammer's drop, W·H. It is a ratio only where the record states a hammer
// and that hammer can have given the energy measured: EMX above W·H is no
// transfer of 100 % but a hammer stated wrong (a weight in t typed as kN, a
// drop in cm), and a blow shows none then, a dash with the reason.

#include <cstdint>
#include <string>
#include <vector>

struct PileDrivingBlowRecord;

// Whether a blow has an ETR, and why not.
enum class EtrNone : std::uint8_t {
    Ratio = 0,    // a ratio, at most 100 %
    NoHammer,     // the record states no hammer
    BeyondHammer, // EMX above W·H: the hammer stated cannot have given it
};

// A blow's ETR in % (not a number where it is none) and why it is none.
struct EnergyTransfer {
    float percent = 0.0f;
    EtrNone none = EtrNone::Ratio;
};
// From EMX (kN.m) and the stated hammer's W·H (kN.m); hammerStated: the
// record states a hammer at all.
EnergyTransfer EnergyTransferOf(float emx, float hammerEnergy, bool hammerStated);

// The sentence that says why ETR shows its dash ("ETR —: ..."); empty for a
// ratio.
std::string NoEtrNote(EtrNone why, bool chinese);
// The sentences for the dashes of a table: one for each reason among them,
// in the order of EtrNone; none where every row has a ratio.
std::vector<std::string> NoEtrNotes(const std::vector<EtrNone>& reasons, bool chinese);
// Why each row of a driving table that shows ETR's dash has none.
std::vector<EtrNone> DrivingNoEtrReasons(const std::vector<PileDrivingBlowRecord>& rows);
