// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BlowFault.h"

#include "AppSettings.h"
#include "PileParamCheck.h"

#include <array>
#include <cmath>

namespace blowfault {

namespace {

bool English()
{
    return g_UiLanguage == 1;
}

std::string IntervalFault(const std::string& value)
{
    return English() ? "sample interval " + value + " µs (a measured blow has 1 to 10000 µs)"
                     : "采样间隔 " + value + " µs（实测锤击为 1 至 10000 µs）";
}

std::string CountFault(std::int64_t count)
{
    if (count >= 1 && count <= kMaxSamples)
        return {};
    const std::string value = std::to_string(count);
    return English() ? "sample count " + value + " (a measured blow has 1 to 4096)"
                     : "采样点数 " + value + "（实测锤击为 1 至 4096）";
}

} // namespace

std::string Sampling(std::int64_t intervalUs, std::int64_t count)
{
    if (intervalUs < kMinIntervalUs || intervalUs > kMaxIntervalUs)
        return IntervalFault(std::to_string(intervalUs));
    return CountFault(count);
}

std::string Sampling(float intervalUs, std::int64_t count)
{
    // A hair below 1 µs is the float of 1 µs, not a faster instrument.
    if (!(intervalUs >= static_cast<float>(kMinIntervalUs) - 1e-3f
          && intervalUs <= static_cast<float>(kMaxIntervalUs) + 1e-3f))
        return IntervalFault(PileParamCheck::Number(intervalUs));
    return CountFault(count);
}

std::string SamplingAndPile(const PileBlowParams& blow)
{
    std::string fault = Sampling(blow.dt * 1000.0f, blow.count);
    return fault.empty() ? PileParamCheck::Check(blow) : fault;
}

std::string Gains(std::span<const ChannelGain> channels)
{
    for (const ChannelGain& g : channels) {
        std::string fault = PileParamCheck::Check(PileParam::Sensitivity, g.sensitivity);
        if (fault.empty())
            fault = PileParamCheck::Check(PileParam::ReplayFactor, g.replay);
        if (!fault.empty())
            return (English() ? std::string("channel ") : std::string("通道 ")) + g.channel
                   + (English() ? ": " : "：") + fault;
    }
    return {};
}

std::string FourPairGains(const std::array<float, 4>& accelSens, const std::array<float, 4>& accelReplay,
                          const std::array<float, 4>& strainSens, const std::array<float, 4>& strainReplay)
{
    static constexpr std::array<const char*, 8> kNames{"A1", "A2", "A3", "A4", "e1", "e2", "e3", "e4"};
    std::array<ChannelGain, 8> gains{};
    for (std::size_t i = 0; i < 4; ++i) {
        gains[i] = {kNames[i], accelSens[i], accelReplay[i]};
        gains[4 + i] = {kNames[4 + i], strainSens[i], strainReplay[i]};
    }
    return Gains(gains);
}

std::string TwoPairGains(const std::array<float, 2>& accelSens, const std::array<float, 2>& strainSens)
{
    const std::array<ChannelGain, 4> gains{{{"A1", accelSens[0], 1.0f},
                                            {"A2", accelSens[1], 1.0f},
                                            {"e1", strainSens[0], 1.0f},
                                            {"e2", strainSens[1], 1.0f}}};
    return Gains(gains);
}

std::string Samples(std::span<const float> samples, const char* block, const char* blockZh)
{
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::isfinite(samples[i]))
            continue;
        const std::string index = std::to_string(i + 1);
        return English() ? std::string(block) + " sample " + index + " is not a number"
                         : std::string(blockZh) + "第 " + index + " 个采样值不是数值";
    }
    return {};
}

std::string CutBlock(const char* block, const char* blockZh, int read, int expected)
{
    return English() ? std::string(block) + " block cut after " + std::to_string(read) + " of "
                           + std::to_string(expected) + " samples"
                     : std::string(blockZh) + "数据块在 " + std::to_string(expected) + " 个采样值中的第 "
                           + std::to_string(read) + " 个之后中断";
}

std::string OfBlow(int blow, const std::string& fault)
{
    return (English() ? "blow " + std::to_string(blow) + ": " : "第 " + std::to_string(blow) + " 锤：") + fault;
}

std::string MarkedInvalid(const std::string& path, int first, int last, const std::string& fault)
{
    const std::string a = std::to_string(first);
    const std::string b = std::to_string(last);
    if (English()) {
        const std::string blows = first == last ? "Blow " + a : "Blows " + a + " to " + b;
        return blows + " of " + path + " cannot be shown (" + (first == last ? fault : OfBlow(first, fault))
               + "); " + (first == last ? "it is" : "they are") + " marked invalid.";
    }
    const std::string blows = first == last ? "第 " + a + " 锤" : "第 " + a + " 至 " + b + " 锤";
    return path + " 的" + blows + "无法显示（" + (first == last ? fault : OfBlow(first, fault)) + "），已标记为无效。";
}

} // namespace blowfault
