// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstddef>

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

    // The ordinate maximum a page draws quantity q to, its own maximum being
    // own: while the lock is off the stored one is cleared and own is used;
    // under the lock the first page to draw stores own, later ones use the
    // stored one.
    float DrawMaximum(LockedQuantity q, float own)
    {
        float& stored = m_fLockedMax[static_cast<std::size_t>(q)];
        if (!m_bYAxisLock)
            stored = kNotSet;
        else if (stored >= 0.0f)
            return stored;
        else
            stored = own;
        return own;
    }
};
