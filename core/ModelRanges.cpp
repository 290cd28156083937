// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ModelRanges.h"

#include <algorithm>

#include "PileParamCheck.h"

namespace {

ModelRange FromPile(PileParam param)
{
    const PileParamRange r = PileParamCheck::Range(param);
    return {r.low, r.high};
}

} // namespace

ModelRange ModelRanges::Segment(char letter)
{
    switch (letter) {
    case 'Z':
        // density x c x area over the ranges a pile's values have (100 to
        // 23,000 kg/m³, 1.5 to 10 km/s, 0.0001 to 20 m²): 0.015 to 4.6
        // million kN.s/m. A model is built for every pile the program
        // takes, and a section the engineer gives scales that impedance.
        return {0.01f, 5.0e6f};
    case 'J':
        return {0.0f, 10.0f};
    case 'R':
        // Above the 300 kPa of the default bounds, which hold every soil
        // from soft clay to weak rock.
        return {0.0f, 500.0f};
    case 'Q':
        // Never 0: the soil's stiffness is R over the quake.
        return {0.1f, 10.0f};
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
        return {0.0f, 500.0f};
    case 'J':
        return {0.0f, 10.0f};
    case 'R':
        return {kToeResistanceMin, kToeResistanceMax};
    case 'Q':
        // A large displacement pile's toe may need tens of millimetres.
        return {0.1f, 50.0f};
    case 'M':
    case 'm':
        return {0.0f, 500000.0f};
    case 'j':
        return {0.0f, 1.0f};
    default:
        return {};
    }
}

ModelRange ModelRanges::Bound(ModelRange value, char letter)
{
    if (letter == 'Q')
        value.low = std::min(value.low, 0.01f);
    return value;
}

ModelRange ModelRanges::LayerThickness()
{
    // Fifty layers down the longest pile the program takes (1000 m): the
    // last one takes what the 49 above it leave.
    return {0.0f, 1000.0f};
}

ModelRange ModelRanges::PileDamping()
{
    return {0.0f, 1.0f};
}

ModelRange ModelRanges::RatioRange(Ratio ratio)
{
    switch (ratio) {
    case Ratio::ShaftRu:
    case Ratio::ShaftQu:
        return {0.0f, 1.0f};
    case Ratio::ShaftRn:
    case Ratio::ToeRn:
        return {0.5f, 1.0f};
    case Ratio::ToeQu:
        return {0.4f, 1.0f};
    }
    return {};
}
