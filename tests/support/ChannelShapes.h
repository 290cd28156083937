// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// What a channel of a blow can hold beside a live partner, as field records
// show them: the faults of a gauge or accelerometer that measured no blow
// (a broken cable, a sensor left unplugged, a cable cut before the impact,
// a converter that jumped to a level), and the live channels that must
// never be taken for one (bending, a quiet accelerometer, a spike on a live
// channel). Each is made in the units of the live channel's samples, with
// `count` the step of its converter.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace channelshapes {

// Reproducible converter noise: whole counts from lowest to highest, either
// sign when bothSigns (so "2 to 5 counts" is -5..-2 and 2..5).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed) {}
    int Next(int lowest, int highest, bool bothSigns)
    {
        m_state = m_state * 1664525u + 1013904223u;
        const auto span = static_cast<std::uint32_t>(highest - lowest + 1);
        const int size = lowest + static_cast<int>((m_state >> 8) % span);
        if (!bothSigns)
            return size;
        return ((m_state >> 4) & 1u) != 0 ? size : -size;
    }

private:
    std::uint32_t m_state;
};

struct Blow {
    // The live partner's samples, its impact (first sample of the blow) and
    // the step of one count in its units.
    const std::vector<float>& live;
    int impact;
    float count;
};

struct Shape {
    const char* name;
    // Whether a channel of this shape measured the blow.
    bool measured;
    std::function<std::vector<float>(const Blow&)> make;
};

inline float PeakOf(const std::vector<float>& x)
{
    float peak = 0.0f;
    for (const float v : x)
        peak = std::max(peak, std::fabs(v - x.front()));
    return peak;
}

// The shapes of the table, each named as the engineer would describe it.
inline const std::vector<Shape>& Shapes()
{
    static const std::vector<Shape> shapes = {
        {"zeros (a broken cable)", false, [](const Blow& b) { return std::vector<float>(b.live.size(), 0.0f); }},
        {"a constant (one offset throughout)", false,
         [](const Blow& b) { return std::vector<float>(b.live.size(), 37.0f * b.count); }},
        {"a converter flickering by one count", false,
         [](const Blow& b) {
             Noise noise(11);
             std::vector<float> x(b.live.size());
             for (float& v : x)
                 v = static_cast<float>(noise.Next(-1, 1, false)) * b.count;
             return x;
         }},
        {"electrical noise of 2 to 5 counts", false,
         [](const Blow& b) {
             Noise noise(23);
             std::vector<float> x(b.live.size());
             for (float& v : x)
                 v = static_cast<float>(noise.Next(2, 5, true)) * b.count;
             return x;
         }},
        {"one spike among zeros", false,
         [](const Blow& b) {
             std::vector<float> x(b.live.size(), 0.0f);
             x[static_cast<std::size_t>(b.impact + 40)] = PeakOf(b.live) / 2.0f;
             return x;
         }},
        {"noise, then zeros from before the impact (a cable cut)", false,
         [](const Blow& b) {
             Noise noise(37);
             std::vector<float> x(b.live.size(), 0.0f);
             for (int i = 0; i < b.impact - 10; ++i)
                 x[static_cast<std::size_t>(i)] = static_cast<float>(noise.Next(2, 5, true)) * b.count;
             return x;
         }},
        {"one level from the impact on", false,
         [](const Blow& b) {
             std::vector<float> x(b.live.size(), 0.0f);
             std::fill(x.begin() + b.impact, x.end(), 0.3f * PeakOf(b.live));
             return x;
         }},
        {"one level from half-way through the record on (a gauge slipping)", false,
         [](const Blow& b) {
             std::vector<float> x(b.live.size(), 0.0f);
             std::fill(x.begin() + static_cast<std::ptrdiff_t>(x.size() / 2), x.end(), 0.3f * PeakOf(b.live));
             return x;
         }},
        {"one level from 40 samples before the end on, in noise of 2 to 5 counts", false,
         [](const Blow& b) {
             Noise noise(47);
             std::vector<float> x(b.live.size());
             for (std::size_t i = 0; i < x.size(); ++i)
                 x[i] = (i + 40 >= x.size() ? 0.3f * PeakOf(b.live) : 0.0f)
                        + static_cast<float>(noise.Next(2, 5, true)) * b.count;
             return x;
         }},
        // An instrument's anti-alias filter spreads any step over several
        // samples: a level reached so is still one level left once.
        {"one level from 40 samples after the impact on, reached over 4 samples (a loose gauge, its step filtered)",
         false,
         [](const Blow& b) {
             std::vector<float> x(b.live.size(), 0.0f);
             const float level = 0.3f * PeakOf(b.live);
             const auto at = static_cast<std::size_t>(b.impact + 40);
             for (std::size_t i = at; i < x.size(); ++i)
                 x[i] = level * std::min(1.0f, static_cast<float>(i - at + 1) / 4.0f);
             return x;
         }},
        {"one level from half-way through on, reached over 10 samples, in noise of 2 to 5 counts", false,
         [](const Blow& b) {
             Noise noise(53);
             std::vector<float> x(b.live.size());
             const float level = 0.3f * PeakOf(b.live);
             const std::size_t at = x.size() / 2;
             for (std::size_t i = 0; i < x.size(); ++i) {
                 const float share = i < at ? 0.0f : std::min(1.0f, static_cast<float>(i - at + 1) / 10.0f);
                 x[i] = std::round(level * share / b.count) * b.count
                        + static_cast<float>(noise.Next(2, 5, true)) * b.count;
             }
             return x;
         }},
        {"bending: a tenth of its partner, with the blow's shape", true,
         [](const Blow& b) {
             Noise noise(41);
             std::vector<float> x(b.live.size());
             for (std::size_t i = 0; i < x.size(); ++i)
                 x[i] = std::round((b.live[i] - b.live.front()) / 10.0f / b.count) * b.count
                        + static_cast<float>(noise.Next(-1, 1, false)) * b.count;
             return x;
         }},
        {"a quiet but live channel (a fortieth of its partner)", true,
         [](const Blow& b) {
             Noise noise(43);
             std::vector<float> x(b.live.size());
             for (std::size_t i = 0; i < x.size(); ++i)
                 x[i] = std::round((b.live[i] - b.live.front()) / 40.0f / b.count) * b.count
                        + static_cast<float>(noise.Next(-1, 1, false)) * b.count;
             return x;
         }},
        {"a live channel with a spike twice its blow while at rest", true,
         [](const Blow& b) {
             std::vector<float> x = b.live;
             x[static_cast<std::size_t>(b.impact / 2)] += 2.0f * PeakOf(b.live);
             return x;
         }},
    };
    return shapes;
}

} // namespace channelshapes
