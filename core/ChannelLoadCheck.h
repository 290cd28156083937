// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cmath>

// The checks a strain channel and an acceleration channel make alike before
// they keep a load or a new calibration factor.

// A calibration factor (strain factor or sensitivity) below 1e-4 in magnitude
// cannot scale a curve. The test is made in double so that a factor just
// below the limit in float is refused the same way on every machine.
inline bool CalibrationFactorTooSmall(float k)
{
    return std::fabs(static_cast<double>(k)) < 1e-4;
}

// Whether a load must leave the channel not valid: no samples, a factor too
// small, rho or c below 1e-4, or a sample interval below minDt (the kinds of
// channel differ only there).
inline bool ChannelLoadRefused(const float* raw, float factor1, float factor2, float rho, float c,
                               float dt, float minDt)
{
    return raw == nullptr || CalibrationFactorTooSmall(factor1)
        || CalibrationFactorTooSmall(factor2) || rho < 1e-4f || c < 1e-4f || dt < minDt;
}

// Whether new pile parameters of a loaded channel are ignored: rho below
// 1e-5, c or the area below 1e-7.
inline bool PileParamsRefused(float rho, float c, float area)
{
    return rho < 1e-5f || c < 1e-7f || area < 1e-7f;
}
