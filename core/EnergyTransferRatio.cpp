// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "EnergyTransferRatio.h"

#include "BlowRuns.h"
#include "PileDrivingBlowRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

EnergyTransfer EnergyTransferOf(float emx, float hammerEnergy, bool hammerStated)
{
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    // A hammer energy of 0, below 0 or NaN fails this test and gives NoHammer, so the division
    // below never divides by 0.
    if (!hammerStated || !(hammerEnergy > 0.0f))
        return {kNone, EtrNone::NoHammer};
    // EMX 40 kN.m over W·H 50 kN.m gives 80 %. A percent of 100.004 stays a ratio and 100.01 does
    // not. A NaN percent fails the next test and, not being finite, is reported as NoHammer.
    const float percent = emx / hammerEnergy * 100.0f;
    // Above 100 % by more than the two decimals it is shown with.
    if (!(percent < 100.005f))
        return {kNone, std::isfinite(percent) ? EtrNone::BeyondHammer : EtrNone::NoHammer};
    return {percent, EtrNone::Ratio};
}

std::string NoEtrNote(EtrNone why, bool chinese)
{
    switch (why) {
    case EtrNone::NoHammer:
        return chinese ? "ETR \u2014：记录未给出锤（锤重 0.01–1,000,000 kN，落距 0.01–100 m），没有能量传递比。"
                       : "ETR \u2014: the record states no hammer (a weight of 0.01 to 1,000,000 kN dropped 0.01 to "
                         "100 m), so it gives no energy transfer ratio.";
    case EtrNone::BeyondHammer:
        return chinese ? "ETR \u2014：所给的锤不可能产生实测的能量（EMX 大于锤重乘落距），没有能量传递比；请核对锤重与落距。"
                       : "ETR \u2014: the hammer stated cannot have given the energy measured (EMX is more than its "
                         "weight times its drop), so there is no energy transfer ratio; check the hammer's weight and "
                         "drop.";
    case EtrNone::Ratio: break;
    }
    // Ratio gets no sentence.
    return {};
}

EtrNone DrivingNoEtr(const PileDrivingBlowRecord& row)
{
    // A finite ETR counts as a ratio whatever etrNone holds. A missing one still marked Ratio is
    // given as NoHammer, so every dash has a reason.
    if (std::isfinite(row.etr))
        return EtrNone::Ratio;
    return row.etrNone == EtrNone::Ratio ? EtrNone::NoHammer : row.etrNone;
}

std::vector<std::string> DrivingNoEtrNotes(const std::vector<PileDrivingBlowRecord>& rows, bool chinese)
{
    std::vector<std::string> notes;
    // Reasons are taken in this fixed order, and a reason no row has adds no note.
    for (const EtrNone why : {EtrNone::NoHammer, EtrNone::BeyondHammer}) {
        std::vector<int> blows;
        for (const PileDrivingBlowRecord& r : rows) {
            if (DrivingNoEtr(r) == why)
                blows.push_back(r.blowNumber);
        }
        if (blows.empty())
            continue;
        const std::string named = BlowRunsText(blows, chinese);
        const bool one = blows.size() == 1;
        // One blow reads "Blow 3: ETR —: ...", several read "Blows " before the blows as
        // BlowRunsText names them.
        notes.push_back((chinese ? (one ? "第 " : "锤击 ") + named + (one ? " 锤：" : "：")
                                 : (one ? "Blow " : "Blows ") + named + ": ")
                        + NoEtrNote(why, chinese));
    }
    return notes;
}
