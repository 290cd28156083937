// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstddef>

// The optimiser's parameter vector. Only the first entries, as many as the
// fit optimises, carry parameters; the arithmetic always runs over all of
// them so that a vector never needs to know its active length.
struct CParamVector {
    static constexpr int kSize = 30;

    std::array<float, kSize> values{};

    CParamVector() = default;
    explicit CParamVector(const std::array<float, kSize>& v) : values(v) {}

    float& operator[](int i) { return values[static_cast<std::size_t>(i)]; }
    float operator[](int i) const { return values[static_cast<std::size_t>(i)]; }

    CParamVector& operator+=(const CParamVector& other)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] += other.values[i];
        return *this;
    }
    CParamVector& operator-=(const CParamVector& other)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] -= other.values[i];
        return *this;
    }
    CParamVector& operator*=(float factor)
    {
        for (float& v : values)
            v *= factor;
        return *this;
    }
    CParamVector& operator/=(float divisor)
    {
        for (float& v : values)
            v /= divisor;
        return *this;
    }

    friend CParamVector operator+(CParamVector a, const CParamVector& b) { return a += b; }
    friend CParamVector operator-(CParamVector a, const CParamVector& b) { return a -= b; }
    friend CParamVector operator*(CParamVector a, float factor) { return a *= factor; }
    friend CParamVector operator*(float factor, CParamVector a) { return a *= factor; }
    friend CParamVector operator/(CParamVector a, float divisor) { return a /= divisor; }
    friend bool operator==(const CParamVector&, const CParamVector&) = default;
};
