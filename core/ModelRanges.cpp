// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ModelRanges.h"

#include <algorithm>

#include "PileParamCheck.h"

namespace {

// Copies only the low and high ends of the table's row.
ModelRange FromPile(PileParam param)
{
    const PileParamRange r = PileParamCheck::Range(param);
    return {r.low, r.high};
}

} // namespace

ModelRange ModelRanges::Segment(char letter)
{
    // Letters are case-sensitive; any other letter gives the default ModelRange (low 0, high -1),
    // which holds no value.
    switch (letter) {
    case 'Z':
        return FromPile(PileParam::Impedance);
    case 'J':
        return FromPile(PileParam::Damping);
    case 'R':
        return FromPile(PileParam::UnitShaftResistance);
    case 'Q':
        return FromPile(PileParam::ShaftQuake);
    case 'A':
        return FromPile(PileParam::Area);
    case 'C':
        return FromPile(PileParam::Perimeter);
    default:
        return {};
    }
}

ModelRange ModelRanges::Toe(char letter)
{
    switch (letter) {
    case 'G':
        return FromPile(PileParam::ToeGap);
    case 'J':
        // Shares the damping range with the segment's 'J'.
        return FromPile(PileParam::Damping);
    case 'R':
        return FromPile(PileParam::ToeResistance);
    case 'Q':
        return FromPile(PileParam::ToeQuake);
    // The soil plug weight and the radiation weight share the toe mass range.
    case 'M':
    case 'm':
        return FromPile(PileParam::ToeMass);
    case 'j':
        return FromPile(PileParam::RadiationDamping);
    default:
        return {};
    }
}

ModelRange ModelRanges::Bound(ModelRange value, char letter)
{
    // Only the low end moves, and only down: a quake range from 0.5 becomes 0.01 to its high end,
    // one from 0 stays as it is; 'q' is not a quake letter here.
    if (letter == 'Q')
        value.low = std::min(value.low, 0.01f);
    return value;
}

ModelRange ModelRanges::LayerThickness()
{
    return FromPile(PileParam::LayerThickness);
}

ModelRange ModelRanges::PileDamping()
{
    return FromPile(PileParam::PileDamping);
}

ModelRange ModelRanges::RatioRange(Ratio ratio)
{
    // The shaft's Ru and Qu share one range, the shaft's and toe's Rn another, and the toe's Qu
    // has its own.
    switch (ratio) {
    case Ratio::ShaftRu:
    case Ratio::ShaftQu:
        return FromPile(PileParam::UnloadingRatio);
    case Ratio::ShaftRn:
    case Ratio::ToeRn:
        return FromPile(PileParam::ReloadingRatio);
    case Ratio::ToeQu:
        return FromPile(PileParam::ToeUnloadingRatio);
    }
    // Reached only for a Ratio holding none of the named values; the result is an empty range.
    return {};
}
