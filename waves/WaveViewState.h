// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>

// What the original-wave pages share beyond the open record: the Y-axis
// lock with the ordinate maxima it holds, and the rotate-zero mode of the
// channel pages. The measured-wave tab view owns the one instance for the
// program's life and hands it to its pages.
struct WaveViewState {
    // The quantities whose ordinate maximum the lock keeps, in this order.
    enum LockedQuantity {
        kForce = 0,
        kEnergy,
        kVelocity,
        kDisplacement,
        kAcceleration,
        kStrain,
        kLockedCount,
    };
    static constexpr float kNotSet = -1.0f;

    // While set, a page that draws a quantity stores its ordinate maximum
    // when none is stored and otherwise draws to the stored one, so that
    // every page and every blow shows that quantity to one scale.
    bool m_bYAxisLock = false;
    // Forces in kN; kNotSet (any negative value) while not set.
    std::array<float, kLockedCount> m_fLockedMax{kNotSet, kNotSet, kNotSet, kNotSet, kNotSet, kNotSet};
    // Cleared by every tab change.
    bool m_bRotateZero = false;
};
