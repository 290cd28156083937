// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PageUnits.h"

#include <cmath>

double PointsToCm(double pt)
{
    // Adds half a hundredth before truncating, so 100 pt gives 3.527 cm, then 353.2 hundredths,
    // then 3.53 cm.
    return std::trunc(pt * 0.03527 * 100.0 + 0.5) / 100.0;
}

double PointsToMm(double pt)
{
    return std::trunc((pt * 3.527 + 0.5) / 10.0);
}

double PixelsToMm(double px)
{
    // 96 px is 254 tenths of a millimetre; adding 0.5 and dividing by ten gives 25.45, truncated
    // to 25 mm.
    return std::trunc((px / 96.0 * 25.4 * 10.0 + 0.5) / 10.0);
}
