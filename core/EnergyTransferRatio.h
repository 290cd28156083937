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
// Why a row of a driving table shows ETR's dash; Ratio where it has one.
EtrNone DrivingNoEtr(const PileDrivingBlowRecord& row);
// The sentences for the dashes of a driving table: one for each reason
// among its rows, in the order of EtrNone, naming the blows it concerns
// ("Blows 3-7: ETR —: ..."); none where every row has a ratio.
std::vector<std::string> DrivingNoEtrNotes(const std::vector<PileDrivingBlowRecord>& rows, bool chinese);
