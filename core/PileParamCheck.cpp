// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PileParamCheck.h"

#include "AppSettings.h"
#include "ToeReflection.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

bool English()
{
    return g_UiLanguage == 1;
}

// The most samples a blow record holds.
constexpr int kMaxSamples = 4096;

std::string WithUnit(const std::string& number, const char* unit)
{
    return *unit == '\0' ? number : number + " " + unit;
}

std::string RangeText(PileParam param)
{
    const PileParamRange r = PileParamCheck::Range(param);
    const RangedValue& t = PileParamCheck::Entry(param);
    const std::string low = PileParamCheck::Number(r.low * t.toTold);
    const std::string high = WithUnit(PileParamCheck::Number(r.high * t.toTold), t.unit);
    if (r.ofMagnitude)
        return English() ? "at most " + high + " in size" : "绝对值不超过 " + high;
    const char* who = t.who;
    const char* whoZh = t.whoZh;
    if (!r.lowIncluded)
        return English() ? std::string(who) + " has more than " + low + ", at most " + high
                         : std::string(whoZh) + "的取值大于 " + low + " 且不超过 " + high;
    return English() ? std::string(who) + " has " + low + " to " + high
                     : std::string(whoZh) + "的取值为 " + low + " 至 " + high;
}

std::string Fault(const std::string& what, const std::string& value, const std::string& why)
{
    return English() ? what + " " + value + " (" + why + ")" : what + " " + value + "（" + why + "）";
}

} // namespace

bool PileParamRange::Holds(float value) const
{
    // Written so that NaN holds nowhere.
    const float v = ofMagnitude ? std::fabs(value) : value;
    return (lowIncluded ? v >= low : v > low) && v <= high;
}

PileParamRange PileParamCheck::Range(PileParam param)
{
    return Entry(param).range;
}

const RangedValue& PileParamCheck::Entry(PileParam param)
{
    return kRangeTable[static_cast<std::size_t>(param)];
}

std::string PileParamCheck::Name(PileParam param)
{
    const RangedValue& t = Entry(param);
    return English() ? t.english : t.chinese;
}

std::string PileParamCheck::Check(PileParam param, float value)
{
    if (Range(param).Holds(value))
        return {};
    const RangedValue& t = Entry(param);
    const PileParamRange r = t.range;
    const float told = value * t.toTold;
    // A magnitude's range: the value's sign stays as typed.
    const std::string number = r.ofMagnitude && told < 0.0f ? "-" + Refused(-told, r.low * t.toTold, r.high * t.toTold)
                                                            : Refused(told, r.low * t.toTold, r.high * t.toTold);
    return Fault(Name(param), WithUnit(number, t.unit), RangeText(param));
}

std::string PileParamCheck::Check(const PileBlowParams& blow)
{
    const std::array<std::pair<PileParam, float>, 5> own{{
        {PileParam::TestLength, blow.testLength},
        {PileParam::Area, blow.area},
        {PileParam::WaveSpeed, blow.waveSpeed},
        {PileParam::OverallWaveSpeed, blow.overallWaveSpeed},
        {PileParam::Density, blow.density},
    }};
    for (const auto& [param, value] : own) {
        std::string fault = Check(param, value);
        if (!fault.empty())
            return fault;
    }
    if (blow.jc) {
        std::string fault = Check(PileParam::Jc, *blow.jc);
        if (!fault.empty())
            return fault;
    }
    if (blow.count < 1 || !(blow.dt > 0.0f))
        return {};
    // The toe's reflection reaches the gauges 2L/c_L after the impact; a
    // record that ends before it holds no CASE value. The same reach the
    // program allows a typed test length, in float as it is computed there.
    const float reach = blow.dt * static_cast<float>(blow.count) * blow.overallWaveSpeed / 2.0f;
    if (blow.testLength <= reach)
        return {};
    const double twoLc = 2.0 * static_cast<double>(blow.testLength) / static_cast<double>(blow.overallWaveSpeed);
    auto needed = static_cast<long long>(std::ceil(twoLc / static_cast<double>(blow.dt)));
    while (needed <= kMaxSamples
           && blow.dt * static_cast<float>(needed) * blow.overallWaveSpeed / 2.0f < blow.testLength)
        ++needed;
    const std::string interval = Number(blow.dt * 1000.0f) + " µs";
    const std::string cL = Number(blow.overallWaveSpeed * 1000.0f) + " m/s";
    if (needed <= kMaxSamples) {
        // A length a record can reach: the record is the one cut short.
        const std::string n = std::to_string(needed);
        const std::string ms = Number(static_cast<float>(twoLc));
        return English() ? Fault("sample count", std::to_string(blow.count),
                                 "2L/c of " + ms + " ms needs at least " + n + " samples at " + interval)
                         : Fault("采样点数", std::to_string(blow.count),
                                 "2L/c 为 " + ms + " ms，采样间隔 " + interval + " 时至少需要 " + n + " 点");
    }
    const std::string count = std::to_string(blow.count);
    const std::string most = Number(reach) + " m";
    return English() ? Fault(Name(PileParam::TestLength), Number(blow.testLength) + " m",
                             "a record of " + count + " samples at " + interval + " and " + cL + " reaches at most "
                                 + most)
                     : Fault(Name(PileParam::TestLength), Number(blow.testLength) + " m",
                             count + " 点、采样间隔 " + interval + "、波速 " + cL + " 的记录至多可达 " + most);
}

float ToeReflection::ReturnTime() const
{
    return peakTime + 2.0f * testLength / overallWaveSpeed;
}

float ToeReflection::RecordEnd() const
{
    return static_cast<float>(count - 1) * dt;
}

float ToeReflection::Reach() const
{
    return overallWaveSpeed * (RecordEnd() - peakTime) / 2.0f;
}

std::string CheckToeReflection(const ToeReflection& toe)
{
    if (toe.count < 1 || !(toe.dt > 0.0f))
        return {};
    const float t2 = toe.ReturnTime();
    const float end = toe.RecordEnd();
    // Written so that a NaN anywhere is refused.
    if (t2 < end)
        return {};
    const auto ms = [](float value) {
        std::array<char, 64> text{};
        const auto result = std::to_chars(text.data(), text.data() + text.size(), static_cast<double>(value),
                                          std::chars_format::fixed, 2);
        return std::string(text.data(), result.ptr);
    };
    const auto Number = PileParamCheck::Number;
    const std::string length = Number(toe.testLength) + " m";
    const std::string speed = Number(toe.overallWaveSpeed * 1000.0f) + " m/s";
    const std::string sum = ms(toe.peakTime) + " + " + ms(t2 - toe.peakTime) + " = " + ms(t2) + " ms";
    const std::string record = std::to_string(toe.count) + (English() ? " samples at " : " 点，采样间隔 ")
                               + Number(toe.dt * 1000.0f) + " µs";
    const std::string reach = ms(std::max(toe.Reach(), 0.0f)) + " m";
    if (English()) {
        const std::string what = toe.pileLength ? "pile length " : "test length ";
        return what + length + " at a wave speed of " + speed + ": the toe's reflection returns at t1 + 2L/c = " + sum
               + ", at or past the record's end at " + ms(end) + " ms (" + record
               + "), so the blow has no CASE value; this record reaches a " + what + "below " + reach;
    }
    const std::string what = toe.pileLength ? "桩长 " : "测点下桩长 ";
    return what + length + "、波速 " + speed + " 时，桩底反射到达时刻 t1 + 2L/c = " + sum + "，不早于记录结束时刻 "
           + ms(end) + " ms（" + record + "），该锤击没有 CASE 值；此记录的" + (toe.pileLength ? "桩长" : "测点下桩长")
           + "须小于 " + reach;
}

namespace {

// The shortest digits that read back as the value, plain where they are as
// short to read (0.0001, not 1e-04).
std::string ShortestDigits(float value)
{
    std::array<char, 64> text{};
    const float size = std::fabs(value);
    const auto result = size >= 1e-4f && size < 1e9f
                            ? std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed)
                            : std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

} // namespace

std::string PileParamCheck::Number(float value)
{
    if (std::isnan(value))
        return "nan";
    // Values converted from another unit land a hair beside a whole number
    // (-0.001 km/s is -1.0000000475 m/s, 32.767 km/s 32766.998 m/s), within
    // the float's own precision; such a value is told as that number.
    // A value near 0 is no such hair: 0.0001 m² stays 0.0001; nor is a
    // value a ten-thousandth off, which the engineer typed: 0.9999 m is no
    // 1 m, and a refusal must not quote the range's own end.
    const float whole = std::round(value);
    if ((whole != 0.0f || value == 0.0f) && std::fabs(value) < 1e9f
        && std::fabs(value - whole) <= std::fabs(value) * 1e-6f)
        return std::to_string(static_cast<long long>(whole));
    return ShortestDigits(value);
}

std::string PileParamCheck::Refused(float value, float low, float high)
{
    std::string text = Number(value);
    float read = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || end != text.data() + text.size() || !(read >= low && read <= high))
        return text;
    // The short text reads as a value the range holds: the value's own
    // digits, the shortest that read back as it.
    return ShortestDigits(value);
}
