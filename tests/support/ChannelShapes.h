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
    std::string name;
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

// An instrument's anti-alias filter spreads any step over several samples,
// a slow one over many: a level reached so, and held to the record's end,
// is still one level left once. Up from 40 samples after the impact (a
// loose gauge), or down from half-way through the record in noise of 2 to
// 5 counts.
// Ringing, it passes its level by 30 % and rings about it over 15 samples
// before it holds it: still no blow, as it never comes back.
inline Shape SpreadStep(int spread, bool up, bool ringing = false)
{
    const std::string name = std::string("one level ")
                             + (up ? "from 40 samples after the impact on"
                                   : "from half-way through on, in noise of 2 to 5 counts,")
                             + " reached " + (up ? "up" : "down") + " over " + std::to_string(spread) + " samples"
                             + (ringing ? ", ringing past it first" : "");
    return {name, false, [spread, up, ringing](const Blow& b) {
                Noise noise(static_cast<std::uint32_t>(59 + spread));
                std::vector<float> x(b.live.size());
                const float level = (up ? 0.3f : -0.3f) * PeakOf(b.live);
                const std::size_t at = up ? static_cast<std::size_t>(b.impact + 40) : x.size() / 2;
                for (std::size_t i = at; i < x.size(); ++i) {
                    float share = std::min(1.0f, static_cast<float>(i - at + 1) / static_cast<float>(spread));
                    const float k = static_cast<float>(i - at + 1) - static_cast<float>(spread);
                    if (ringing && k > 0.0f)
                        share += 0.3f * std::exp(-k / 15.0f) * std::cos(3.14159265f * k / 15.0f);
                    x[i] = level * share;
                }
                if (!up) {
                    for (float& v : x)
                        v = std::round(v / b.count) * b.count + static_cast<float>(noise.Next(2, 5, true)) * b.count;
                }
                return x;
            }};
}

// A soft blow: a pulse of `counts` counts over 60 samples from the impact,
// in noise of ±10 counts, stands out by its power over its pulse and
// measured the blow.
inline Shape SoftBlow(int counts)
{
    return {"a soft blow of " + std::to_string(counts) + " counts over 60 samples in noise of ±10 counts", true,
            [counts](const Blow& b) {
                Noise noise(static_cast<std::uint32_t>(61 + counts));
                std::vector<float> x(b.live.size());
                for (std::size_t i = 0; i < x.size(); ++i) {
                    const int k = static_cast<int>(i) - b.impact;
                    const double pulse =
                        k >= 0 && k < 60 ? counts * std::sin(3.14159265358979 * (k + 0.5) / 60.0) : 0.0;
                    x[i] = static_cast<float>(std::lround(pulse) + noise.Next(-10, 10, false)) * b.count;
                }
                return x;
            }};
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
    static const std::vector<Shape> all = [] {
        std::vector<Shape> s = shapes;
        for (const int spread : {1, 5, 16, 17, 25, 60, 200}) {
            s.push_back(SpreadStep(spread, true));
            s.push_back(SpreadStep(spread, false));
        }
        for (const int spread : {1, 25}) {
            s.push_back(SpreadStep(spread, true, true));
            s.push_back(SpreadStep(spread, false, true));
        }
        s.push_back(SoftBlow(15));
        s.push_back(SoftBlow(50));
        return s;
    }();
    return all;
}

} // namespace channelshapes
