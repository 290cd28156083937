// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CMatchWindows.h"
#include "CPileSoilModel.h"

// Weight of the bound penalty against the match quality.
extern float g_BoundPenaltyFactor;

// How far the computed top curve lies from the measured one: the mean
// absolute difference over three windows, relative to the measured level at
// onset and peak, weighted 2 (onset to toe return), 4 (toe return to w4) and
// 1 (w4 to w5). Both curves hold windows.stepCount values; 0 for identical
// curves.
float ComputeMatchQuality(const CMatchWindows& windows, const float* measured,
                          const float* computed);

// The excess of x beyond [lower, upper] relative to the middle of the bounds
// (at least 0.01 in size); 0 inside.
float BoundExcess(float x, float upper, float lower);

// g_BoundPenaltyFactor times the summed excess of J, Q and R of every segment
// and of the toe beyond their bounds.
float ComputeBoundPenalty(const CMatchWindows& windows, const SegmentRecord* segments,
                          ToeRecord toe);
