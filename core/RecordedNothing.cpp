// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "RecordedNothing.h"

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

bool RecordedNothing(std::span<const float> samples)
{
    const double step = SampleResolution(samples);
    if (!(step > 0.0))
        return false;
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    // Within one step either side of the zero line: a converter at rest
    // flickers by its last digit both ways.
    return static_cast<double>(*high) - static_cast<double>(*low) <= 2.0 * step;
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

const char* SilentWhatNothingMeans(bool chinese)
{
    return chinese ? "（去掉零线后各采样值都在记录的一个分辨率步长之内）"
                   : " (after the zero line every sample stays within one step of the record's resolution)";
}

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
    return text + SilentWhatNothingMeans(chinese) + (chinese ? "，因此该锤击没有 CASE 值" : ", so the blow has no CASE value");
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
    return text + SilentWhatNothingMeans(chinese) + (chinese ? "。" : ".");
}

std::string SilentChannelsBlowsText(const std::vector<BlowSilentChannels>& blows, bool chinese)
{
    std::string text;
    for (const BlowSilentChannels& b : blows) {
        if (!b.silent.Any())
            continue;
        text += (text.empty() ? "" : "\n")
                + (chinese ? "第 " + std::to_string(b.blow) + " 锤：" : "Blow " + std::to_string(b.blow) + ": ")
                + SilentChannelsNote(b.silent, chinese);
    }
    return text;
}
