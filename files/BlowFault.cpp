// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BlowFault.h"

#include "AppSettings.h"
#include "GlobalTables.h"
#include "PileParamCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace blowfault {

namespace {

// The interface language for every message in this file is chosen at call time: a g_UiLanguage of
// 1 gives English, and any other value gives Chinese.
bool English()
{
    return g_UiLanguage == 1;
}

// The value arrives already formatted, so the integer and float overloads of Sampling share this
// message. Only the upper bound is taken from kMaxIntervalUs.
std::string IntervalFault(const std::string& value)
{
    const std::string most = std::to_string(kMaxIntervalUs);
    return English() ? "sample interval " + value + " µs (a measured blow has 1 to " + most + " µs)"
                     : "采样间隔 " + value + " µs（实测锤击为 1 至 " + most + " µs）";
}

// Returns empty for a count from 1 to kMaxSamples (4096). For example, 0, a negative count or 5000
// each get a message.
std::string CountFault(std::int64_t count)
{
    if (count >= 1 && count <= kMaxSamples)
        return {};
    const std::string value = std::to_string(count);
    return English() ? "sample count " + value + " (a measured blow has 1 to 4096)"
                     : "采样点数 " + value + "（实测锤击为 1 至 4096）";
}

} // namespace

// The interval is checked before the count, so a record where both are wrong reports only the
// interval. For example, 1000 µs exceeds 200 and is refused whatever the count.
std::string Sampling(std::int64_t intervalUs, std::int64_t count)
{
    if (intervalUs < kMinIntervalUs || intervalUs > kMaxIntervalUs)
        return IntervalFault(std::to_string(intervalUs));
    return CountFault(count);
}

// The range is widened by 1e-3 µs on each side, so 0.9995 passes and 0.998 fails. The negated
// conjunction also refuses NaN, because both of its comparisons are false.
std::string Sampling(float intervalUs, std::int64_t count)
{
    // A hair below 1 µs is the float of 1 µs, not a faster instrument.
    if (!(intervalUs >= static_cast<float>(kMinIntervalUs) - 1e-3f
          && intervalUs <= static_cast<float>(kMaxIntervalUs) + 1e-3f))
        return IntervalFault(PileParamCheck::Number(intervalUs));
    return CountFault(count);
}

// dt is in milliseconds, so multiplying by 1000 gives microseconds: a dt of 0.05 ms is 50 µs. The
// pile is checked only when the sampling passes.
std::string SamplingAndPile(const PileBlowParams& blow)
{
    std::string fault = Sampling(blow.dt * 1000.0f, blow.count);
    return fault.empty() ? PileParamCheck::Check(blow) : fault;
}

// There are two passes. Every value is first tested for being finite, and only then are the ranges
// tested, so a NaN in the second entry is reported before a range fault in the first.
std::string HeaderNumbers(std::span<const HeaderNumber> values)
{
    for (const HeaderNumber& v : values) {
        if (std::isfinite(v.value))
            continue;
        std::string number = PileParamCheck::Number(v.value);
        if (v.unit[0] != '\0')
            number += std::string(" ") + v.unit;
        return English() ? std::string(v.english) + " " + number + " (a number)"
                         : std::string(v.chinese) + " " + number + "（须为数）";
    }
    for (const HeaderNumber& v : values) {
        // Values without a range are skipped. With zeroIsNone, an exact 0 is skipped too, and this
        // is tested on the stored value before scaling.
        if (!v.range || (v.zeroIsNone && v.value == 0.0f))
            continue;
        // scale turns the stored unit into the range's unit before the test. For example, 300
        // stored in mm with scale 0.001 is tested as 0.3 m.
        const float value = v.value * v.scale;
        if (PileParamCheck::Range(*v.range).Holds(value))
            continue;
        // The field's own name (its number among four dimensions) before
        // the value and range the table tells.
        const std::string fault = PileParamCheck::Check(*v.range, value);
        const std::string name = PileParamCheck::Name(*v.range);
        const std::string own = English() ? v.english : v.chinese;
        // The first name.size() characters of the range's message are replaced with this field's
        // own name, so that "section dimension 3" is told instead of the range's shared name.
        // std::min keeps substr valid when the message is shorter than the name.
        return own + fault.substr(std::min(name.size(), fault.size()));
    }
    return {};
}

// Both values have zeroIsNone, so a record that gives no hammer (0 and 0) passes.
std::string HammerNumbers(float dropHeight, float hammerWeight)
{
    return HeaderNumbers(std::array<HeaderNumber, 2>{{
        {"drop height", "落距", "m", dropHeight, PileParam::DropHeight, 1.0f, true},
        {"hammer weight", "锤重", "kN", hammerWeight, PileParam::HammerWeight, 1.0f, true},
    }});
}

std::string PileLengths(float pileLength, float embeddedLength, float reach, bool pileZeroIsNone)
{
    // The embedded length has no zeroIsNone, so an embedded length of 0 is held to its range. Only
    // the pile length's zero exemption follows the argument.
    std::string fault = HeaderNumbers(std::array<HeaderNumber, 2>{{
        {"pile length", "桩长", "m", pileLength, PileParam::PileLength, 1.0f, pileZeroIsNone},
        {"embedded length", "入土深度", "m", embeddedLength, PileParam::EmbeddedLength},
    }});
    if (!fault.empty())
        return fault;
    // The window holds both to what the record's waves reach, as the side
    // panel does: a longer one was kept at the length shown before.
    const std::string reached = PileParamCheck::Number(reach) + " m";
    // A reach of 0 skips this check. For example, a pile of 30 m with waves reaching 25 m is
    // refused.
    if (reach > 0.0f && pileLength > reach)
        return English() ? "pile length " + PileParamCheck::Number(pileLength) + " m (the record's waves reach at most "
                               + reached + ")"
                         : "桩长 " + PileParamCheck::Number(pileLength) + " m（记录的波至多可达 " + reached + "）";
    // For example, embedded 12 m in a pile of 15 m passes, and 18 m is refused. A pile length of 0
    // under pileZeroIsNone lets any in-range embedded length through.
    if (embeddedLength <= pileLength || (pileZeroIsNone && pileLength == 0.0f))
        return {};
    const std::string embedded = PileParamCheck::Number(embeddedLength) + " m";
    const std::string pile = PileParamCheck::Number(pileLength) + " m";
    return English() ? "embedded length " + embedded + " (a pile of " + pile + " is embedded at most " + pile + ")"
                     : "入土深度 " + embedded + "（桩长 " + pile + " 的桩入土至多 " + pile + "）";
}

std::string SectionShape(int shape)
{
    // As a float the code keeps its sign and size (INT_MIN is -2147483648).
    return PileParamCheck::Check(PileParam::SectionShape, static_cast<float>(shape));
}

std::string Section(int shape, const std::array<float, 4>& dims, float perimeter, bool perimeterWorked)
{
    // The shape code is checked first, so a bad code is reported before any dimension.
    if (std::string fault = SectionShape(shape); !fault.empty())
        return fault;
    constexpr auto kDim = PileParam::SectionDimension;
    // The four dimensions have no zeroIsNone, so each one, including a 0, is held to the
    // SectionDimension range. The perimeter's zeroIsNone follows perimeterWorked, so a worked
    // perimeter of 0 passes.
    return HeaderNumbers(std::array<HeaderNumber, 5>{{
        {"section dimension 1", "截面尺寸 1", "m", dims[0], kDim},
        {"section dimension 2", "截面尺寸 2", "m", dims[1], kDim},
        {"section dimension 3", "截面尺寸 3", "m", dims[2], kDim},
        {"section dimension 4", "截面尺寸 4", "m", dims[3], kDim},
        {"perimeter", "周长", "m", perimeter, PileParam::Perimeter, 1.0f, perimeterWorked},
    }});
}

std::string WorkedSection(int shape, const std::array<float, 4>& dimsMm)
{
    // The shape is checked here before GetSectionPerimeter, so the perimeter is worked only for a
    // code inside the table's range.
    if (std::string fault = SectionShape(shape); !fault.empty())
        return fault;
    std::array<float, 4> dims{};
    // Millimetres become metres: 300 mm gives 0.3 m.
    for (std::size_t i = 0; i < dims.size(); ++i)
        dims[i] = dimsMm[i] * 0.001f;
    return Section(shape, dims, GetSectionPerimeter(shape, dims[0], dims[1], dims[2], dims[3]), true);
}

std::string Gains(std::span<const ChannelGain> channels)
{
    // What a channel the record does not load may hold: any finite factor
    // of a gain's size.
    const PileParamRange unused = PileParamCheck::Range(PileParam::ReplayFactor);
    for (const ChannelGain& g : channels) {
        std::string fault;
        // A loaded channel's sensitivity of exactly 0 says it has no sensor:
        // the blow record leaves it without data and takes the pair's other
        // channel, as the program's own writers mean it.
        if (g.used ? g.sensitivity != 0.0f : !unused.Holds(g.sensitivity))
            fault = PileParamCheck::Check(PileParam::Sensitivity, g.sensitivity);
        if (fault.empty())
            fault = PileParamCheck::Check(PileParam::ReplayFactor, g.replay);
        // The first failing channel ends the search, and its name prefixes the fault, as in
        // "channel A1: ...".
        if (!fault.empty())
            return (English() ? std::string("channel ") : std::string("通道 ")) + g.channel
                   + (English() ? ": " : "：") + fault;
    }
    return {};
}

std::string FourPairGains(const std::array<float, 4>& accelSens, const std::array<float, 4>& accelReplay,
                          const std::array<float, 4>& strainSens, const std::array<float, 4>& strainReplay,
                          const FourFlags& accelUsed, const FourFlags& strainUsed)
{
    static constexpr std::array<const char*, 8> kNames{"A1", "A2", "A3", "A4", "e1", "e2", "e3", "e4"};
    std::array<ChannelGain, 8> gains{};
    // The accelerometers fill slots 0 to 3 and the strain channels fill slots 4 to 7. Each takes
    // its flag from the matching index of its own array.
    for (std::size_t i = 0; i < 4; ++i) {
        gains[i] = {kNames[i], accelSens[i], accelReplay[i], accelUsed[i]};
        gains[4 + i] = {kNames[4 + i], strainSens[i], strainReplay[i], strainUsed[i]};
    }
    return Gains(gains);
}

std::string TwoPairGains(const std::array<float, 2>& accelSens, const std::array<float, 2>& strainSens,
                         const FourFlags& used)
{
    // The replay factors are fixed at 1, and used is read in the order A1, A2, e1, e2.
    const std::array<ChannelGain, 4> gains{{{"A1", accelSens[0], 1.0f, used[0]},
                                            {"A2", accelSens[1], 1.0f, used[1]},
                                            {"e1", strainSens[0], 1.0f, used[2]},
                                            {"e2", strainSens[1], 1.0f, used[3]}}};
    return Gains(gains);
}

std::string TwoPairGains(const std::array<float, 2>& accelSens, const std::array<float, 2>& strainSens,
                         const std::array<double, 4>& stored, const FourFlags& used)
{
    const std::array<ChannelGain, 4> gains{{{"A1", accelSens[0], 1.0f, used[0]},
                                            {"A2", accelSens[1], 1.0f, used[1]},
                                            {"e1", strainSens[0], 1.0f, used[2]},
                                            {"e2", strainSens[1], 1.0f, used[3]}}};
    for (std::size_t c = 0; c < gains.size(); ++c) {
        // Each channel is checked on its own, as a one-element subspan, so the failing index c
        // pairs the fault with stored[c].
        const std::string fault = Gains(std::span(gains).subspan(c, 1));
        if (fault.empty())
            continue;
        // Where the reader did not convert it, the value told is the file's.
        if (static_cast<float>(stored[c]) == gains[c].sensitivity)
            return fault;
        const std::string value = PileParamCheck::Number(static_cast<float>(stored[c]));
        return fault + (English() ? " (the file stores " + value + ")" : "（文件中存储为 " + value + "）");
    }
    return {};
}

std::string Samples(std::span<const float> samples, const char* block, const char* blockZh)
{
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::isfinite(samples[i]))
            continue;
        // The index is told counting from 1: the sample at index 4 is "sample 5".
        const std::string index = std::to_string(i + 1);
        return English() ? std::string(block) + " sample " + index + " is not a number"
                         : std::string(blockZh) + "第 " + index + " 个采样值不是数值";
    }
    return {};
}

std::string Markers(float t0, float t1, std::int32_t count, float dt)
{
    // The record ends at (count − 1) × dt. For example, 1024 samples at 0.05 ms end at 51.15 ms. A
    // count of 0 or 1 gives an end of 0, where no t1 can be both after t0 and within the record.
    const float end = static_cast<float>(std::max(count, 1) - 1) * dt;
    const auto ms = [](float t) { return PileParamCheck::Number(t) + " ms"; };
    const std::string record = English() ? " (the record lasts 0 to " + ms(end) + ")"
                                         : "（记录时段为 0 至 " + ms(end) + "）";
    // Written so that a NaN is refused.
    if (!(t0 >= 0.0f && t0 <= end))
        return (English() ? "the onset marker t0 " + ms(t0) + " lies outside the record"
                          : "起始标记 t0 " + ms(t0) + " 不在记录之内")
               + record;
    // The checks run in order: t0 within the record, then t1 after t0, then t1 within the record.
    // Only the two range faults append the record's span.
    if (!(t1 > t0))
        return English() ? "the peak marker t1 " + ms(t1) + " is not after the onset marker t0 " + ms(t0)
                         : "峰值标记 t1 " + ms(t1) + " 不在起始标记 t0 " + ms(t0) + " 之后";
    if (!(t1 <= end))
        return (English() ? "the peak marker t1 " + ms(t1) + " lies outside the record"
                          : "峰值标记 t1 " + ms(t1) + " 不在记录之内")
               + record;
    return {};
}

namespace {

// Standard gravity, used to turn g into m/s².
constexpr double kGravity = 9.80665;
// Accelerometers of pile testing are rated to 5,000 to 10,000 g; an
// instrument's converter saturates near 22,000 g with the sensitivities the
// samples carry. 50,000 g is beyond every one of them.
constexpr double kMostG = 50000.0;
// The strain limit in µε. Strain samples are kept in ‰, so the checks divide it by 1000, giving 10
// ‰.
constexpr double kMostMicrostrain = 10000.0;
// The noise of a strain gauge, of an accelerometer and of a velocity
// integrated over a blow; a blow moves a pile head by hundreds of g.
constexpr double kNoiseMicrostrain = 1.0;
constexpr double kNoiseAcceleration = 1.0;
constexpr double kNoiseVelocity = 0.001;

// The first sample whose size exceeds most, as its index from 0; -1 when
// none does. NaN is told apart by the caller first.
std::ptrdiff_t FirstBeyond(std::span<const float> samples, double most)
{
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(static_cast<double>(samples[i])) > most)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

std::string Told(double value)
{
    return PileParamCheck::Number(static_cast<float>(value));
}

// "block sample N is VALUE (WHY)" in the interface language; why is in it
// already.
std::string Beyond(const char* block, const char* blockZh, std::ptrdiff_t index, const std::string& value,
                   const std::string& why)
{
    // The index is told counting from 1, as in Samples.
    const std::string n = std::to_string(index + 1);
    return English() ? std::string(block) + " sample " + n + " is " + value + " (" + why + ")"
                     : std::string(blockZh) + "第 " + n + " 个采样值为 " + value + "（" + why + "）";
}

const std::string& StrainWhy()
{
    // Both languages are built once, on the first call, and the language is chosen at each call.
    static const std::string why = "no strain gauge on a pile reads more than " + Told(kMostMicrostrain) + " µε";
    static const std::string whyZh = "桩上应变计的读数不超过 " + Told(kMostMicrostrain) + " µε";
    return English() ? why : whyZh;
}

const std::string& AccelWhy()
{
    // 50,000 × 9.80665 = 490,332.5 m/s², which rounds to 490333 for the message. The check itself
    // uses the unrounded product.
    static const std::string most = Told(std::round(kMostG * kGravity));
    static const std::string why = "an accelerometer on a pile reads at most " + most + " m/s², " + Told(kMostG) + " g";
    static const std::string whyZh = "桩上加速度计的读数不超过 " + most + " m/s²，即 " + Told(kMostG) + " g";
    return English() ? why : whyZh;
}

const std::string& VelocityWhy()
{
    static const std::string why = "a pile head moves at most " + Told(kMostVelocity) + " m/s";
    static const std::string whyZh = "桩顶速度不超过 " + Told(kMostVelocity) + " m/s";
    return English() ? why : whyZh;
}

} // namespace

std::string Samples(std::span<const float> samples, const char* block, const char* blockZh, Measure measure)
{
    // The finite check runs first, so a NaN is reported as "not a number" before any limit is
    // asked.
    std::string fault = Samples(samples, block, blockZh);
    if (!fault.empty())
        return fault;
    switch (measure) {
    case Measure::Acceleration: {
        const std::ptrdiff_t i = FirstBeyond(samples, kMostG * kGravity);
        if (i >= 0)
            return Beyond(block, blockZh, i, Told(samples[static_cast<std::size_t>(i)]) + " m/s²", AccelWhy());
        break;
    }
    case Measure::Strain: {
        const std::ptrdiff_t i = FirstBeyond(samples, kMostMicrostrain / 1000.0);
        if (i >= 0) {
            // The strain is kept in ‰ and told in µε: 12.5 ‰ reads "a strain of 12500 µε".
            const std::string value = Told(static_cast<double>(samples[static_cast<std::size_t>(i)]) * 1000.0);
            return Beyond(block, blockZh, i, (English() ? "a strain of " : "应变 ") + value + " µε", StrainWhy());
        }
        break;
    }
    case Measure::HammerWeightShare: {
        // A force as a share of the hammer's weight is the hammer's acceleration in g times 100.
        // So 50,000 g is 5,000,000 %.
        const std::ptrdiff_t i = FirstBeyond(samples, kMostG * 100.0);
        if (i >= 0) {
            const std::string value = Told(samples[static_cast<std::size_t>(i)]);
            return Beyond(block, blockZh, i, English() ? value + " % of the hammer weight" : "锤重的 " + value + " %",
                          AccelWhy());
        }
        break;
    }
    }
    return {};
}

std::string ForceSamples(std::span<const float> force, float ea)
{
    std::string fault = Samples(force, "force", "力");
    // An EA that is not positive, or is NaN, leaves only the finite check, since the limit would
    // have no meaning.
    if (!fault.empty() || !(ea > 0.0f))
        return fault;
    // The limit is 10 ‰ × EA. For example, c = 4 km/s, ρ = 2400 and A = 0.2 m² give an EA of 7680
    // kN per ‰, and a limit of 76,800 kN.
    const std::ptrdiff_t i = FirstBeyond(force, kMostMicrostrain / 1000.0 * static_cast<double>(ea));
    if (i < 0)
        return {};
    const double f = static_cast<double>(force[static_cast<std::size_t>(i)]);
    const std::string strain = Told(f / static_cast<double>(ea) * 1000.0) + " µε";
    return Beyond("force", "力", i, Told(f) + (English() ? " kN, a strain of " : " kN，即应变 ") + strain,
                  StrainWhy());
}

std::string ZvSamples(std::span<const float> zv, float impedance)
{
    std::string fault = Samples(zv, "velocity (ZV)", "速度 (ZV) ");
    if (!fault.empty() || !(impedance > 0.0f))
        return fault;
    // The limit is 50 m/s × Z. With the same pile, Z = 2400 × 4 × 0.2 = 1920, and the limit is
    // 96,000 kN. The velocity told is ZV / Z.
    const std::ptrdiff_t i = FirstBeyond(zv, static_cast<double>(kMostVelocity) * static_cast<double>(impedance));
    if (i < 0)
        return {};
    const double value = static_cast<double>(zv[static_cast<std::size_t>(i)]);
    const std::string v = Told(value / static_cast<double>(impedance)) + " m/s";
    return Beyond("velocity (ZV)", "速度 (ZV) ", i, Told(value) + (English() ? " kN, " : " kN，即 ") + v, VelocityWhy());
}

std::string Channel(const char* channel, std::span<const float> samples, Measure measure)
{
    const std::string name = std::string("channel ") + channel;
    // The Chinese name ends in a space because Beyond appends "第" straight after it.
    const std::string nameZh = std::string("通道 ") + channel + " ";
    return Samples(samples, name.c_str(), nameZh.c_str(), measure);
}

std::string EightChannels(const std::array<Curve, 4>& accel, const std::array<Curve, 4>& strain, std::size_t count,
                          Measure strainMeasure)
{
    static constexpr std::array<const char*, 8> kNames{"A1", "A2", "A3", "A4", "e1", "e2", "e3", "e4"};
    // n never exceeds a curve's 4096 samples, so first(n) stays inside every curve even when count
    // is larger.
    const std::size_t n = std::min(count, accel[0].size());
    for (std::size_t k = 0; k < 8; ++k) {
        const Curve& curve = k < 4 ? accel[k] : strain[k - 4];
        std::string fault = Channel(kNames[k], std::span(curve).first(n), k < 4 ? Measure::Acceleration : strainMeasure);
        if (!fault.empty())
            return fault;
    }
    return {};
}

bool FlatWithin(std::span<const float> samples, double noise)
{
    // An empty block counts as flat.
    if (samples.empty())
        return true;
    // Flatness is measured from the first sample, not from zero, so a constant offset of 500 is
    // flat.
    const double first = static_cast<double>(samples[0]);
    return std::all_of(samples.begin(), samples.end(),
                       [&](float x) { return std::fabs(static_cast<double>(x) - first) < noise; });
}

bool Flat(std::span<const float> samples, Measure measure)
{
    switch (measure) {
    case Measure::Acceleration:
        return FlatWithin(samples, kNoiseAcceleration);
    case Measure::Strain:
        return FlatWithin(samples, kNoiseMicrostrain / 1000.0);
    case Measure::HammerWeightShare:
        // 1 m/s² as a share of the hammer's weight: 1 / 9.80665 × 100 ≈ 10.2 %.
        return FlatWithin(samples, kNoiseAcceleration / kGravity * 100.0);
    }
    // This is reached only for a Measure outside the three cases.
    return false;
}

bool FlatForceAndZv(std::span<const float> force, std::span<const float> zv, float ea, float impedance)
{
    // Force noise is EA × 0.001 ‰ (1 µε), and ZV noise is Z × 0.001 m/s (1 mm/s).
    return FlatWithin(force, static_cast<double>(ea) * kNoiseMicrostrain / 1000.0)
           && FlatWithin(zv, static_cast<double>(impedance) * kNoiseVelocity);
}

std::string NoBlowRecorded()
{
    return English() ? "no blow recorded (every curve stays within 1 µε, 1 m/s² or 1 mm/s of its first sample)"
                     : "未记录到锤击（各曲线与其首个采样值之差均小于 1 µε、1 m/s² 或 1 mm/s）";
}

std::string AnalysedBlow(const Curve& force, const Curve& zv, const std::array<Curve, 4>& accel,
                         const std::array<Curve, 4>& strain, std::int32_t count, float c, float density, float area,
                         bool hammerShares)
{
    // count is clamped to 0 through 4096. A negative count gives empty spans, which pass every
    // check and then count as flat, so the result is "no blow recorded".
    const auto n = static_cast<std::size_t>(std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(force.size())));
    std::string fault = ForceSamples(std::span(force).first(n), c * c * density * area);
    if (fault.empty())
        fault = ZvSamples(std::span(zv).first(n), density * c * area);
    if (fault.empty())
        fault = EightChannels(accel, strain, n, hammerShares ? Measure::HammerWeightShare : Measure::Strain);
    // Flatness is asked only after every value is finite and in range, and only of force and ZV.
    // The eight channels are not tested for flatness.
    if (fault.empty() && FlatForceAndZv(std::span(force).first(n), std::span(zv).first(n), c * c * density * area,
                                        density * c * area))
        fault = NoBlowRecorded();
    return fault;
}

std::string VelocitySamples(std::span<const float> velocity, const char* block, const char* blockZh)
{
    std::string fault = Samples(velocity, block, blockZh);
    if (!fault.empty())
        return fault;
    // Velocities are held to 50 m/s directly, with no impedance involved.
    const std::ptrdiff_t i = FirstBeyond(velocity, static_cast<double>(kMostVelocity));
    if (i < 0)
        return {};
    return Beyond(block, blockZh, i, Told(velocity[static_cast<std::size_t>(i)]) + " m/s", VelocityWhy());
}

std::string CutBlock(const char* block, const char* blockZh, int read, int expected)
{
    // The Chinese text tells the expected count before the count read. For example, it reports
    // sample 812 of 1024.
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
        // A single blow's reason is told bare. For a range, the reason belongs to the first blow
        // and is prefixed with it: "Blows 3 to 5 of path cannot be shown (blow 3: ...); they are
        // marked invalid."
        return blows + " of " + path + " cannot be shown (" + (first == last ? fault : OfBlow(first, fault))
               + "); " + (first == last ? "it is" : "they are") + " marked invalid.";
    }
    const std::string blows = first == last ? "第 " + a + " 锤" : "第 " + a + " 至 " + b + " 锤";
    return path + " 的" + blows + "无法显示（" + (first == last ? fault : OfBlow(first, fault)) + "），已标记为无效。";
}

} // namespace blowfault
