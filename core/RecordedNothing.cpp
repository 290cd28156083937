// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "RecordedNothing.h"

#include "BlowRuns.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A sample counts as a whole multiple of a step when it lies as close to
// one as a float can hold it (0.1 is not exact in binary): within the
// relative precision of single-precision floats. Closer to 0 than that
// counts only 0 itself, so that a live curve of tiny values is never taken
// for whole counts of 0.
constexpr double kCodingFloatPrecision = 1.0 / 8388608.0; // 2^-23
// The decimal steps tried, from whole counts down to the sixth decimal.
constexpr int kCodingMostDecimals = 6;
// A float holds whole numbers exactly up to 2^24: beyond it a step cannot
// be read from the samples.
constexpr double kCodingExactFloat = 16777216.0;

bool CodingMultiplesOf(std::span<const float> samples, double scale)
{
    return std::all_of(samples.begin(), samples.end(), [scale](float x) {
        const double counts = static_cast<double>(x) * scale;
        return std::fabs(counts - std::round(counts)) <= std::fabs(counts) * kCodingFloatPrecision;
    });
}

bool CodingHasThreeLevels(std::span<const float> samples)
{
    const float first = samples[0];
    float second = first;
    for (const float x : samples) {
        if (x == first || x == second)
            continue;
        if (second != first)
            return true;
        second = x;
    }
    return false;
}

double CodingFloatSpacing(double largest)
{
    const auto top = static_cast<float>(largest);
    return static_cast<double>(std::nextafter(top, std::numeric_limits<float>::infinity()) - top);
}

} // namespace

double SampleResolution(std::span<const float> samples)
{
    if (samples.empty())
        return 0.0;
    double largest = 0.0;
    for (const float x : samples) {
        if (!std::isfinite(x))
            return 0.0;
        largest = std::max(largest, std::fabs(static_cast<double>(x)));
    }
    // A step shows itself only between three levels: two alone may be one
    // step of a converter at rest or a spike, and a spike is no flicker.
    if (!CodingHasThreeLevels(samples))
        return CodingFloatSpacing(largest);
    double scale = 1.0;
    for (int decimals = 0; decimals <= kCodingMostDecimals; ++decimals, scale *= 10.0) {
        if (largest * scale >= kCodingExactFloat)
            break;
        if (CodingMultiplesOf(samples, scale))
            return 1.0 / scale;
    }
    return CodingFloatSpacing(largest);
}

namespace {

// A blow stays beyond a channel's noise for at least this many samples in
// a row; a spike, a converter's glitch, for fewer.
constexpr int kHeldSamples = 3;
// The zero line the impact is looked for against: the record's first
// samples, where every instrument starts at rest (few of them, so that a
// blow struck at once still finds its zero line ahead of it).
constexpr std::size_t kLeadSamples = 5;
// An excursion held this many times the channel's sample-to-sample noise
// is a blow: electrical noise, however wild, holds no excursion of twice
// its own steps for three samples in a row.
constexpr double kStandsOut = 8.0;
// The noise of the rest: the largest deviation from the zero line once the
// largest 5 % are left out, so that a spike while at rest does not widen it.
constexpr double kRestQuantile = 0.95;
// How far from its level a channel's noise reaches: twice the rest's.
constexpr double kNoiseBand = 2.0;
// The rest is read only from this many samples or more.
constexpr std::size_t kRestSamples = 4;

double QuantileOf(std::vector<double>& values, double q)
{
    if (values.empty())
        return 0.0;
    const auto k = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

double MedianOf(std::span<const float> samples)
{
    std::vector<double> values(samples.begin(), samples.end());
    return QuantileOf(values, 0.5);
}

bool AllFinite(std::span<const float> samples)
{
    return std::all_of(samples.begin(), samples.end(), [](float x) { return std::isfinite(x); });
}

// How far samples i.. stay from the zero line with one sign over
// kHeldSamples samples (0 when they cross it).
double HeldFrom(std::span<const float> samples, std::size_t i, double zero)
{
    const double first = static_cast<double>(samples[i]) - zero;
    const double sign = first < 0.0 ? -1.0 : 1.0;
    double held = sign * first;
    for (std::size_t j = 1; j < kHeldSamples; ++j)
        held = std::min(held, sign * (static_cast<double>(samples[i + j]) - zero));
    return std::max(held, 0.0);
}

// The sample-to-sample noise of a curve: the median step between
// neighbours (a blow's steps are few beside its rest), at least one step
// of its coding.
double StepNoise(std::span<const float> samples)
{
    std::vector<double> steps;
    steps.reserve(samples.size());
    for (std::size_t i = 1; i < samples.size(); ++i)
        steps.push_back(std::fabs(static_cast<double>(samples[i]) - static_cast<double>(samples[i - 1])));
    return std::max(SampleResolution(samples), QuantileOf(steps, 0.5));
}

// How far above its own sample-to-sample noise a channel's largest held
// excursion stands, and where it begins.
struct ChannelBlow {
    double strength = 0.0;
    int onset = -1;
};

ChannelBlow BlowOf(std::span<const float> samples)
{
    if (samples.size() < kHeldSamples || !AllFinite(samples))
        return {};
    const double zero = MedianOf(samples.first(std::min(kLeadSamples, samples.size())));
    const double noise = StepNoise(samples);
    double largest = 0.0;
    for (std::size_t i = 0; i + kHeldSamples <= samples.size(); ++i)
        largest = std::max(largest, HeldFrom(samples, i, zero));
    if (!(noise > 0.0) || largest <= 0.0)
        return {};
    // The onset: the first sample from which the channel stays a tenth of
    // its excursion (or beyond its noise) off the zero line, either way: a
    // spike while at rest is not held, and an accelerometer's first lobe
    // may be smaller than its second.
    const double foot = std::max(kNoiseBand * noise, largest / 10.0);
    std::size_t onset = 0;
    while (onset + kHeldSamples <= samples.size() && HeldFrom(samples, onset, zero) <= foot)
        ++onset;
    return {largest / noise, static_cast<int>(onset)};
}

} // namespace

int BlowImpactIndex(std::span<const std::span<const float>> channels)
{
    // The earliest onset among the channels that show a blow: every gauge
    // and accelerometer that measured it starts with it.
    int impact = -1;
    for (const std::span<const float> samples : channels) {
        const ChannelBlow blow = BlowOf(samples);
        if (blow.strength >= kStandsOut && (impact < 0 || blow.onset < impact))
            impact = blow.onset;
    }
    return impact;
}

bool MeasuredTheBlow(std::span<const float> samples, int impact)
{
    if (samples.empty())
        return false;
    if (!AllFinite(samples))
        return true;
    if (impact < 0)
        return false;
    const std::size_t n = samples.size();
    const std::size_t from = std::min(static_cast<std::size_t>(impact), n);
    if (n - from < kHeldSamples)
        return false;

    // The noise of the rest before the impact, at least the channel's
    // sample-to-sample noise (where the rest is too short to read it) and
    // one step of the coding (a converter at rest may not flicker at all).
    double noise = StepNoise(samples);
    if (from >= kRestSamples) {
        const std::span<const float> rest = samples.first(from);
        const double zero = MedianOf(rest);
        std::vector<double> deviations;
        deviations.reserve(rest.size());
        for (const float x : rest)
            deviations.push_back(std::fabs(static_cast<double>(x) - zero));
        noise = std::max(noise, QuantileOf(deviations, kRestQuantile));
    }
    const double band = kNoiseBand * noise;

    // From the impact on: around the one level the channel mostly holds
    // (its zero line, or the level a dead channel jumped to), a blow leaves
    // the band for longer than a spike. A channel that jumps to its level a
    // few samples after the impact found on its partners leaves the band
    // only for that transition, at the very start.
    const std::span<const float> after = samples.subspan(from);
    const double level = MedianOf(after);
    const std::size_t transition = std::max<std::size_t>(kHeldSamples, n / 128);
    std::size_t run = 0;
    for (std::size_t i = 0; i <= after.size(); ++i) {
        const bool beyond = i < after.size() && std::fabs(static_cast<double>(after[i]) - level) > band;
        if (beyond) {
            ++run;
            continue;
        }
        const std::size_t start = i - run;
        const bool spike = run < kHeldSamples;
        const bool jump = start == 0 && run <= transition;
        if (run > 0 && !spike && !jump)
            return true;
        run = 0;
    }
    return false;
}

bool RecordedNothing(std::span<const float> samples, std::span<const std::span<const float>> record)
{
    return !MeasuredTheBlow(samples, BlowImpactIndex(record));
}

bool RecordedNothing(std::span<const float> samples)
{
    const std::span<const float> alone[] = {samples};
    return RecordedNothing(samples, alone);
}

namespace {

// "e1", "e1 and e2", "A1, A2 and A3"; Chinese "e1、e2".
std::string SilentNamesOf(std::uint8_t bits, char prefix, bool chinese)
{
    std::vector<std::string> names;
    for (int k = 0; k < 8; ++k) {
        if ((bits & (1u << k)) != 0)
            names.push_back(std::string(1, prefix) + std::to_string(k + 1));
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += chinese ? "、" : (i + 1 == names.size() ? " and " : ", ");
        text += names[i];
    }
    return text;
}

bool SilentSeveral(std::uint8_t bits)
{
    return (bits & (bits - 1)) != 0;
}

} // namespace

const char* MissingWaveReason(bool chinese)
{
    return chinese ? "（自冲击起各采样值都在其冲击前静止时的噪声之内，或保持同一数值）"
                   : " (from the impact on, the samples stay within the noise shown at rest before the impact, "
                     "or hold one level)";
}

namespace {

// "the force channels e1 and e2 recorded nothing" / "力通道 e1、e2 未记录到数据".
std::string SilentClause(std::uint8_t bits, bool force, bool chinese)
{
    const char prefix = force ? 'e' : 'A';
    if (chinese)
        return std::string(force ? "力通道 " : "加速度通道 ") + SilentNamesOf(bits, prefix, true) + " 未记录到数据";
    return std::string(force ? "the force channel" : "the velocity channel") + (SilentSeveral(bits) ? "s " : " ")
           + SilentNamesOf(bits, prefix, false) + " recorded nothing";
}

} // namespace

std::string MissingWaveFault(bool noForce, bool noVelocity, SilentChannels silent, bool chinese)
{
    if (!noForce && !noVelocity)
        return {};
    const bool forceSilent = noForce && silent.force != 0;
    const bool velocitySilent = noVelocity && silent.velocity != 0;
    if (!forceSilent && !velocitySilent) {
        if (chinese) {
            const char* what = noForce && noVelocity ? "力通道和速度通道" : noForce ? "力通道" : "速度通道";
            return std::string("该锤击没有含数据的") + what + "，因此没有 CASE 值";
        }
        const char* what = noForce && noVelocity ? "no force and no velocity channel" : noForce ? "no force channel"
                                                                                              : "no velocity channel";
        return std::string("the blow has ") + what + " with data, so it has no CASE value";
    }
    std::vector<std::string> clauses;
    if (noForce)
        clauses.push_back(forceSilent ? SilentClause(silent.force, true, chinese)
                                      : (chinese ? "该锤击没有含数据的力通道" : "the blow has no force channel with data"));
    if (noVelocity)
        clauses.push_back(velocitySilent ? SilentClause(silent.velocity, false, chinese)
                                         : (chinese ? "该锤击没有含数据的速度通道"
                                                    : "the blow has no velocity channel with data"));
    std::string text = clauses[0];
    if (clauses.size() > 1)
        text += (chinese ? "，" : " and ") + clauses[1];
    return text + MissingWaveReason(chinese) + (chinese ? "，因此该锤击没有 CASE 值" : ", so the blow has no CASE value");
}

std::string SilentChannelsNote(SilentChannels silent, bool chinese)
{
    const auto clause = [chinese](std::uint8_t bits, char prefix, const char* wave, const char* waveZh) {
        if (chinese)
            return "通道 " + SilentNamesOf(bits, prefix, true) + " 未记录到数据，未计入" + waveZh;
        return std::string(SilentSeveral(bits) ? "channels " : "channel ") + SilentNamesOf(bits, prefix, false)
               + " recorded nothing and " + (SilentSeveral(bits) ? "are" : "is") + " left out of the " + wave;
    };
    std::string text;
    if (silent.force != 0)
        text = clause(silent.force, 'e', "force", "力");
    if (silent.velocity != 0)
        text += (text.empty() ? "" : (chinese ? "；" : "; ")) + clause(silent.velocity, 'A', "velocity", "速度");
    if (text.empty())
        return {};
    if (!chinese)
        text[0] = 'C';
    return text + MissingWaveReason(chinese) + (chinese ? "。" : ".");
}

std::string SilentChannelsBlowsText(const std::vector<BlowSilentChannels>& blows, bool chinese)
{
    // The sets of silent channels in the order their first blow comes.
    std::vector<std::pair<SilentChannels, std::vector<int>>> sets;
    for (const BlowSilentChannels& b : blows) {
        if (!b.silent.Any())
            continue;
        const auto same = std::find_if(sets.begin(), sets.end(), [&b](const auto& set) {
            return set.first.force == b.silent.force && set.first.velocity == b.silent.velocity;
        });
        if (same == sets.end())
            sets.push_back({b.silent, {b.blow}});
        else
            same->second.push_back(b.blow);
    }
    std::string text;
    for (const auto& [silent, numbers] : sets) {
        const std::string named = BlowRunsText(numbers, chinese);
        const bool one = numbers.size() == 1;
        text += (text.empty() ? "" : "\n")
                + (chinese ? (one ? "第 " : "锤击 ") + named + (one ? " 锤：" : "：")
                           : (one ? "Blow " : "Blows ") + named + ": ")
                + SilentChannelsNote(silent, chinese);
    }
    return text;
}
