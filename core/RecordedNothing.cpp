// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "RecordedNothing.h"

#include "BlowRuns.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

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

// A float's magnitude as the bits of its absolute value: for finite
// numbers they order as the magnitudes do, and at or beyond the bits of
// infinity lie infinity and every value that is no number.
constexpr std::uint32_t kFloatMagnitudeBits = 0x7fffffffu;
constexpr std::uint32_t kFloatInfinityBits = 0x7f800000u;

std::uint32_t MagnitudeBitsOf(float x)
{
    return std::bit_cast<std::uint32_t>(x) & kFloatMagnitudeBits;
}

// The first index from `from` on whose sample passes, else the count:
// blocks of samples are asked at once, without a branch per sample, where
// a record holds long runs that do not pass (a rest of zeros).
constexpr std::size_t kScanBlock = 16;

template <typename Passes>
std::size_t FirstPassing(std::span<const float> samples, std::size_t from, Passes passes)
{
    std::size_t i = from;
    for (; i + kScanBlock <= samples.size(); i += kScanBlock) {
        bool any = false;
        for (std::size_t j = i; j < i + kScanBlock; ++j)
            any |= passes(samples[j]);
        if (any)
            break;
    }
    while (i < samples.size() && !passes(samples[i]))
        ++i;
    return i;
}

// The distance of counts from the nearest whole number, worked without a
// call into the maths library: the check runs on every sample of every
// channel a record loads. Exact for |counts| < 2^63: the whole part and
// the fraction below it are exact, and so is one less the fraction once it
// is half or more (the distance to the next whole number).
double CodingOffWhole(double counts)
{
    const double size = std::fabs(counts);
    const double fraction = size - static_cast<double>(static_cast<std::int64_t>(size));
    return fraction > 0.5 ? 1.0 - fraction : fraction;
}

// Only for |x| × scale below kCodingExactFloat, which SampleResolution
// checks on the largest sample before it asks.
bool CodingMultipleOf(float x, double scale)
{
    const double counts = static_cast<double>(x) * scale;
    return CodingOffWhole(counts) <= std::fabs(counts) * kCodingFloatPrecision;
}

// The largest sample first: it tells most steps apart.
bool CodingMultiplesOf(std::span<const float> samples, float largest, double scale)
{
    return CodingMultipleOf(largest, scale)
           && std::all_of(samples.begin(), samples.end(), [scale](float x) { return CodingMultipleOf(x, scale); });
}

bool CodingHasThreeLevels(std::span<const float> samples)
{
    const float first = samples[0];
    float second = first;
    // The samples that hold the first level ask nothing.
    const std::size_t other = FirstPassing(samples, 0, [first](float x) { return x != first; });
    for (const float x : samples.subspan(other)) {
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
    // The largest magnitude, and whether every sample is a finite number,
    // in one pass without a branch per sample, in lanes of their own so
    // that the largest of one does not wait for another's.
    constexpr std::size_t kLanes = 16;
    std::array<std::uint32_t, kLanes> lanes{};
    std::size_t i = 0;
    for (; i + kLanes <= samples.size(); i += kLanes) {
        for (std::size_t j = 0; j < kLanes; ++j)
            lanes[j] = std::max(lanes[j], MagnitudeBitsOf(samples[i + j]));
    }
    std::uint32_t most = *std::max_element(lanes.begin(), lanes.end());
    for (; i < samples.size(); ++i)
        most = std::max(most, MagnitudeBitsOf(samples[i]));
    if (most >= kFloatInfinityBits)
        return 0.0;
    // The first sample of that magnitude, with its sign.
    float top = 0.0f;
    if (most != 0)
        top = samples[FirstPassing(samples, 0, [most](float x) { return MagnitudeBitsOf(x) == most; })];
    const double largest = std::fabs(static_cast<double>(top));
    // A step shows itself only between three levels: two alone may be one
    // step of a converter at rest or a spike, and a spike is no flicker.
    if (!CodingHasThreeLevels(samples))
        return CodingFloatSpacing(largest);
    // 0 is a whole multiple of any step: the zeros a record often begins
    // with are not asked again for every step tried.
    const std::span<const float> counted =
        samples.subspan(FirstPassing(samples, 0, [](float x) { return MagnitudeBitsOf(x) != 0; }));
    double scale = 1.0;
    for (int decimals = 0; decimals <= kCodingMostDecimals; ++decimals, scale *= 10.0) {
        if (largest * scale >= kCodingExactFloat)
            break;
        if (CodingMultiplesOf(counted, top, scale))
            return 1.0 / scale;
    }
    return CodingFloatSpacing(largest);
}

namespace {

// A blow stays beyond a channel's noise for at least this many samples in
// a row; a spike, a converter's glitch, for fewer.
constexpr std::size_t kHeldSamples = 3;
// The samples at each end of a record the level at rest is looked for in.
// At the start few, so that a blow struck soon after the trigger still
// finds it ahead of it; at the end more, as the pile comes to rest there.
constexpr std::size_t kLeadSamples = 5;
constexpr std::size_t kTailShare = 16;
// An excursion held this many times the channel's sample-to-sample noise
// is a blow: electrical noise, however wild, holds no excursion of twice
// its own steps for three samples in a row. The same many standard errors
// mark a blow that stands out of its noise only over its whole pulse.
constexpr double kStandsOut = 8.0;
// The noise of the rest: the largest deviation from the zero line once the
// largest 5 % are left out, so that a spike while at rest does not widen it.
constexpr double kRestQuantile = 0.95;
// How far from its level a channel's noise reaches: twice the rest's.
constexpr double kNoiseBand = 2.0;
// A stretch is at rest when no sample of it lies further from its median
// than this many sample-to-sample noises: a blow's rise or its last motion
// lies far beyond, a converter's noise within.
constexpr double kQuiet = 4.0;
// The rest is read only from this many samples or more; below this many
// more, the power of its noise, which a soft blow is weighed against, is
// taken as at least what the channel's own steps show.
constexpr std::size_t kRestSamples = 4;
constexpr std::size_t kRestReliable = 32;
// The shortest pulse a soft blow's power is weighed over: a few samples of
// noise may stand out together by chance, a blow lasts longer.
constexpr std::size_t kPulseSamples = 8;

// The values one question about a channel is worked in, kept for the
// thread: a drive loads four channels a blow over thousands of blows, and
// judging them should cost it no allocation. One question holds them at a
// time: a function that takes them is done with them before another does.
std::span<double> ScratchOf(std::size_t n)
{
    thread_local std::vector<double> values;
    if (values.size() < n)
        values.resize(n);
    return {values.data(), n};
}

double QuantileOf(std::span<double> values, double q)
{
    if (values.empty())
        return 0.0;
    const auto k = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

double MedianOf(std::span<const float> samples)
{
    const std::span<double> values = ScratchOf(samples.size());
    std::copy(samples.begin(), samples.end(), values.begin());
    return QuantileOf(values, 0.5);
}

// Floats ordered as whole numbers (-0 just below 0): the bits of a
// negative one turned about below those of the positive ones. Their least
// and largest are found four at a time, where floats' would be one by one.
std::int32_t FloatOrderOf(float x)
{
    const auto bits = std::bit_cast<std::int32_t>(x);
    return bits ^ ((bits >> 31) & 0x7fffffff);
}

float FloatOfOrder(std::int32_t order)
{
    return std::bit_cast<float>(order ^ ((order >> 31) & 0x7fffffff));
}

// The sample furthest off the zero line, where it lies further than
// `beyond`; -1 where none does.
int FurthestSpike(std::span<const float> samples, double zero, double beyond)
{
    int furthest = -1;
    double most = beyond;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double off = std::fabs(static_cast<double>(samples[i]) - zero);
        if (off > most) {
            most = off;
            furthest = static_cast<int>(i);
        }
    }
    return furthest;
}

// The furthest a curve stays off the zero line with one sign over
// kHeldSamples samples in a row (0 where it never does). Above the line
// that is the largest least of three samples in a row less the zero,
// below it the zero less the least largest of three: the difference from
// the zero, worked in doubles, keeps the order of the samples, so it is
// taken once, of the extremes.
static_assert(kHeldSamples == 3);

double LargestHeld(std::span<const float> samples, double zero)
{
    std::int32_t highestLeast = std::numeric_limits<std::int32_t>::min();
    std::int32_t lowestMost = std::numeric_limits<std::int32_t>::max();
    for (std::size_t i = 0; i + kHeldSamples <= samples.size(); ++i) {
        const std::int32_t a = FloatOrderOf(samples[i]);
        const std::int32_t b = FloatOrderOf(samples[i + 1]);
        const std::int32_t c = FloatOrderOf(samples[i + 2]);
        highestLeast = std::max(highestLeast, std::min(a, std::min(b, c)));
        lowestMost = std::min(lowestMost, std::max(a, std::max(b, c)));
    }
    const double above = static_cast<double>(FloatOfOrder(highestLeast)) - zero;
    const double below = zero - static_cast<double>(FloatOfOrder(lowestMost));
    return std::max(0.0, std::max(above, below));
}

// The first float, in their order, at which `passes` holds, for a test
// that holds from some float on and at infinity: found by halving the
// floats' order between one that fails and one that passes, from a guess
// that mostly lies a step from it. (A step at a time may be billions of
// steps: near 0 the floats lie far closer than a double near the zero
// line tells apart.)
template <typename Passes>
float FirstFloatPassing(float guess, Passes passes)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const std::int64_t least = FloatOrderOf(-kInfinity);
    const std::int64_t most = FloatOrderOf(kInfinity);
    const std::int64_t at = FloatOrderOf(guess);
    const auto passesAt = [&passes](std::int64_t order) {
        return passes(FloatOfOrder(static_cast<std::int32_t>(order)));
    };
    std::int64_t fail = 0;
    std::int64_t pass = 0;
    if (passesAt(at)) {
        pass = at;
        fail = std::max(least, at - 2);
        if (passesAt(fail))
            fail = least - 1; // below every float: taken as failing
    } else {
        fail = at;
        pass = std::min(most, at + 2);
        if (!passesAt(pass))
            pass = most;
    }
    while (pass - fail > 1) {
        const std::int64_t middle = fail + (pass - fail) / 2;
        if (passesAt(middle))
            pass = middle;
        else
            fail = middle;
    }
    return FloatOfOrder(static_cast<std::int32_t>(pass));
}

// Where a curve stays further than `foot` (above 0) off the zero line
// over kHeldSamples samples in a row: above it where the least of them
// is at least `up`, below it where the largest is at most `down`. The
// two are the floats at which the difference from the zero, worked in
// doubles, passes the foot, so that the samples are compared as they are.
struct HeldBeyond {
    float up = 0.0f;
    float down = 0.0f;

    HeldBeyond(double zero, double foot)
    {
        up = FirstFloatPassing(static_cast<float>(zero + foot),
                               [zero, foot](float x) { return static_cast<double>(x) - zero > foot; });
        // The float before the first that is no longer below.
        const float within = FirstFloatPassing(static_cast<float>(zero - foot),
                                               [zero, foot](float x) { return !(zero - static_cast<double>(x) > foot); });
        down = FloatOfOrder(FloatOrderOf(within) - 1);
    }

    // The same asked of the floats' order as whole numbers, in which -0
    // lies below 0: a threshold at 0 is taken as -0 above the line and as
    // 0 below it, so that both zeros pass as they do as floats.
    std::int32_t OrderUp() const { return FloatOrderOf(up == 0.0f ? -0.0f : up); }
    std::int32_t OrderDown() const { return FloatOrderOf(down == 0.0f ? 0.0f : down); }

    bool At(std::span<const float> samples, std::size_t i) const
    {
        const float least = std::min(samples[i], std::min(samples[i + 1], samples[i + 2]));
        const float most = std::max(samples[i], std::max(samples[i + 1], samples[i + 2]));
        return least >= up || most <= down;
    }

    // Whether any of the kScanBlock samples on from i is held beyond:
    // asked of a block at once, without a branch per sample, where the
    // curve is mostly within its foot.
    bool AnyIn(std::span<const float> samples, std::size_t i) const
    {
        const std::int32_t orderUp = OrderUp();
        const std::int32_t orderDown = OrderDown();
        bool any = false;
        for (std::size_t j = i; j < i + kScanBlock; ++j) {
            const std::int32_t a = FloatOrderOf(samples[j]);
            const std::int32_t b = FloatOrderOf(samples[j + 1]);
            const std::int32_t c = FloatOrderOf(samples[j + 2]);
            any |= std::min(a, std::min(b, c)) >= orderUp || std::max(a, std::max(b, c)) <= orderDown;
        }
        return any;
    }

    // The first sample before `held` held beyond, else `held`.
    std::size_t First(std::span<const float> samples, std::size_t held) const
    {
        std::size_t i = 0;
        while (i + kScanBlock <= held && !AnyIn(samples, i))
            i += kScanBlock;
        while (i < held && !At(samples, i))
            ++i;
        return i;
    }

    // The last sample after `from` up to `held` - 1 held beyond, else `from`.
    std::size_t Last(std::span<const float> samples, std::size_t from, std::size_t held) const
    {
        std::size_t i = held - 1;
        while (i >= from + kScanBlock && !AnyIn(samples, i + 1 - kScanBlock))
            i -= kScanBlock;
        while (i > from && !At(samples, i))
            --i;
        return i;
    }
};

// The sample-to-sample noise of a curve: the median step between
// neighbours (a blow's steps are few beside its rest), at least one step
// of its coding. A curve that holds one value over most of its samples (a
// cable cut to zeros, a converter at rest that does not flicker, a
// noise-free record) has no step there, and the steps it does make are
// either noise somewhere at rest or its pulse. Noise turns back from one
// sample to the next; a pulse keeps its direction over its rise and its
// fall, however few levels it passes. So the noise is read from the steps
// that turn back, the least quarter of them, and where fewer than a
// spike's two do so the rest held its value: its noise is then its
// coding's step, never the pulse's own steps.
constexpr std::size_t kSpikeTurns = 2;

double StepNoise(std::span<const float> samples, double step)
{
    const std::size_t count = samples.empty() ? 0 : samples.size() - 1;
    const std::span<double> steps = ScratchOf(count);
    for (std::size_t i = 0; i < count; ++i)
        steps[i] = std::fabs(static_cast<double>(samples[i + 1]) - static_cast<double>(samples[i]));
    const double median = QuantileOf(steps, 0.5);
    if (median > 0.0)
        return std::max(step, median);
    // The steps that turn back, in any order: only their quantile is asked.
    std::size_t turns = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double d = static_cast<double>(samples[i + 1]) - static_cast<double>(samples[i]);
        const double before = i > 0 ? static_cast<double>(samples[i]) - static_cast<double>(samples[i - 1]) : 0.0;
        const double after = i + 2 < samples.size()
                                 ? static_cast<double>(samples[i + 2]) - static_cast<double>(samples[i + 1])
                                 : 0.0;
        if (d * before < 0.0 || d * after < 0.0)
            steps[turns++] = std::fabs(d);
    }
    if (turns <= kSpikeTurns)
        return step;
    return std::max(step, QuantileOf(steps.first(turns), 0.25));
}

// The median of a stretch, and whether the stretch is at rest around it.
struct Stretch {
    double level = 0.0;
    double spread = 0.0; // the kRestQuantile deviation from the level
    bool quiet = false;
};

// `spikes` of the widest deviations are left out of whether the stretch is
// quiet: a spike is neither a blow nor the motion of a pile.
Stretch StretchOf(std::span<const float> samples, double noise, std::size_t spikes = 0)
{
    Stretch s;
    if (samples.empty())
        return s;
    s.level = MedianOf(samples);
    const std::span<double> deviations = ScratchOf(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        deviations[i] = std::fabs(static_cast<double>(samples[i]) - s.level);
    s.spread = QuantileOf(deviations, kRestQuantile);
    const std::size_t widest = samples.size() - 1 - std::min(spikes, samples.size() - 1);
    std::nth_element(deviations.begin(), deviations.begin() + static_cast<std::ptrdiff_t>(widest), deviations.end());
    s.quiet = deviations[widest] <= kQuiet * noise;
    return s;
}

std::span<const float> TailOf(std::span<const float> samples)
{
    const std::size_t n = samples.size();
    return samples.last(std::min(n, std::max(kRestSamples, n / kTailShare)));
}

// The record's end, and whether the pile came to rest there: a spike of
// fewer than kHeldSamples samples on it does not make it move.
Stretch TailStretchOf(std::span<const float> samples, double noise)
{
    return StretchOf(TailOf(samples), noise, kHeldSamples - 1);
}

// The most samples an instrument's filter spreads a step over quickly: a
// slower passage between two levels comes to its level as slowly as it
// left the rest.
constexpr std::size_t kSpreadSamples = 16;

// Whether the excursion from `departure` to the record's end is a jump to
// one level: from the first sample within the noise of the level it holds
// at the end it stays there to the last (a spike aside), and every sample
// before lies between the rest and that level, moving one way. A step
// never comes back, however many samples an instrument's filter spreads
// it over; a blow's pulse, however slow (a soft blow over 60 samples, a
// long pile still moving at the record's end), passes beyond the level
// its record ends at and falls back towards it.
// Whether a passage from `departure` to a level nearer the stored zero
// than `zero` may be a step: a level held from the first sample as long as
// a rest is read from, quiet, is left for it. A pulse the record begins on,
// however wide, bends within that many samples, and falls slowly back to
// the zero its gauge rests at.
bool LeftAHeldLevel(std::span<const float> samples, std::size_t departure, double zero, double level, double noise)
{
    if (std::fabs(level) > std::fabs(zero))
        return true;
    return departure >= kRestReliable && StretchOf(samples.first(departure), noise).quiet;
}

bool SpreadJumpHolds(std::span<const float> samples, std::size_t departure, double zero, double noise)
{
    const std::span<const float> after = samples.subspan(departure);
    const double level = MedianOf(TailOf(after));
    const double near = kQuiet * noise;
    std::size_t settled = 0;
    while (settled < after.size() && std::fabs(static_cast<double>(after[settled]) - level) > near)
        ++settled;
    if (after.size() - settled < kRestSamples)
        return false;
    if (settled > kSpreadSamples && !LeftAHeldLevel(samples, departure, zero, level, noise))
        return false;
    // A slow passage comes to its level as slowly as it left the rest: the
    // last of it lies within the level's noise and a little beyond.
    const double settling = settled > kSpreadSamples ? 2.0 : 1.0;
    if (!StretchOf(after.subspan(settled), settling * noise, kHeldSamples - 1).quiet)
        return false;
    const double low = std::min(zero, level) - near;
    const double high = std::max(zero, level) + near;
    const double direction = level > zero ? 1.0 : -1.0;
    for (std::size_t i = 0; i < settled; ++i) {
        const double x = static_cast<double>(after[i]);
        if (x < low || x > high)
            return false;
        if (i > 0 && direction * (x - static_cast<double>(after[i - 1])) < -near)
            return false;
    }
    return true;
}

// Whether the excursion from `departure` to the record's end settles, after
// an overshoot or a ringing, on a level of its own that it holds to the
// end, without ever coming back towards the rest it left: a step seen
// through a gauge's or a filter's ringing. It never moves the other way off
// the rest, once past half-way to that level it stays more than a quarter
// of the way there, and it never goes beyond the level by more than the
// step itself. A blow's pulse comes back: it
// passes far beyond whatever level its record ends at (a gauge zero the blow
// shifted, a pile still moving) and falls back towards its rest.
bool RingingStepHolds(std::span<const float> samples, std::size_t departure, double zero, double noise)
{
    const std::span<const float> after = samples.subspan(departure);
    const double level = MedianOf(TailOf(after));
    const double step = level - zero;
    if (!(std::fabs(step) > kStandsOut * noise))
        return false;
    // Held from where the ringing last leaves the level's noise, for as
    // long as a rest is read from.
    const double near = kQuiet * noise;
    std::size_t settled = after.size();
    while (settled > 0 && std::fabs(static_cast<double>(after[settled - 1]) - level) <= near)
        --settled;
    // Ringing is told from a pulse only where the level left was held
    // quiet from the first sample as long as a rest is read from.
    if (after.size() - settled < kRestReliable || departure < kRestReliable
        || !StretchOf(samples.first(departure), noise).quiet)
        return false;
    const double direction = step > 0.0 ? 1.0 : -1.0;
    bool past = false;
    for (const float x : after) {
        const double toward = direction * (static_cast<double>(x) - zero);
        if (toward > 2.0 * std::fabs(step) || toward < -near || (past && toward < 0.25 * std::fabs(step)))
            return false;
        past = past || toward > 0.5 * std::fabs(step);
    }
    return true;
}

// A soft blow in wide noise: no sample of it stands out, but its power
// over its pulse does, where the rest of the record is quiet. The pulse is
// looked for over windows of kPulseSamples up to a quarter of the record,
// doubling, each square held to what a blow's own sample may be off (a
// spike adds no more); the best is weighed against the power of the
// samples around it, kStandsOut standard errors, and its ends are found
// where the excess power summed from the start turns (down before the
// pulse, up after it).
constexpr std::size_t kSoftShare = 4;

void FindSoftPulse(std::span<const float> samples, ChannelLook& look)
{
    const std::size_t n = samples.size();
    if (n < 4 * kPulseSamples || !(look.noise > 0.0))
        return;
    const double cap = kStandsOut * kStandsOut * look.noise * look.noise;
    const std::span<double> squares = ScratchOf(n);
    const auto fill = [&](double zero) {
        for (std::size_t i = 0; i < n; ++i) {
            const double d = static_cast<double>(samples[i]) - zero;
            squares[i] = std::min(d * d, cap);
        }
    };
    // Most of a record with a soft blow is rest: its median is the rest's
    // level, where a few samples at its start tell it only roughly.
    fill(MedianOf(samples));
    // The best window, by how far its mean square stands above the whole
    // record's (which holds the pulse too, so it stands no higher).
    double total = 0.0;
    double total2 = 0.0;
    for (const double q : squares) {
        total += q;
        total2 += q * q;
    }
    const double mean = total / static_cast<double>(n);
    const double spread = std::max(total2 / static_cast<double>(n) - mean * mean, 0.0);
    if (!(spread > 0.0))
        return;
    std::size_t bestFrom = 0;
    std::size_t bestLength = 0;
    double bestScore = 0.0;
    for (std::size_t length = kPulseSamples; length <= n / kSoftShare; length *= 2) {
        double sum = 0.0;
        for (std::size_t i = 0; i < length; ++i)
            sum += squares[i];
        for (std::size_t from = 0;; ++from) {
            const double score = (sum / static_cast<double>(length) - mean) * std::sqrt(static_cast<double>(length));
            if (score > bestScore) {
                bestScore = score;
                bestFrom = from;
                bestLength = length;
            }
            if (from + length >= n)
                break;
            sum += squares[from + length] - squares[from];
        }
    }
    if (bestLength == 0 || bestScore * bestScore < kStandsOut * kStandsOut * spread)
        return;
    // The rest: the record apart from the window and as many samples on
    // either side. Where it stands still before the pulse (or, with few
    // samples there, at the record's end), quiet about its own level, the
    // channel rested; after the pulse a blow's own later motion may follow
    // (a velocity's long lobe the other way), which only makes the rest's
    // power the larger.
    const std::size_t restFrom = bestFrom > bestLength ? bestFrom - bestLength : 0;
    const std::size_t restTo = std::min(n, bestFrom + 2 * bestLength);
    const std::span<const float> before = samples.first(restFrom);
    const std::span<const float> after = samples.subspan(restTo);
    if (before.size() + after.size() < kRestReliable)
        return;
    const std::span<const float> still = before.size() >= kRestReliable ? before : TailOf(samples);
    if (!StretchOf(still, look.noise, kHeldSamples - 1).quiet)
        return;
    const std::span<double> values = ScratchOf(before.size() + after.size());
    std::copy(before.begin(), before.end(), values.begin());
    std::copy(after.begin(), after.end(), values.begin() + static_cast<std::ptrdiff_t>(before.size()));
    const double zero = QuantileOf(values, 0.5);
    fill(zero);
    const auto inRest = [restFrom, restTo](std::size_t i) { return i < restFrom || i >= restTo; };
    double restSum = 0.0;
    double restSum2 = 0.0;
    std::size_t restCount = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!inRest(i))
            continue;
        restSum += squares[i];
        restSum2 += squares[i] * squares[i];
        ++restCount;
    }
    const double restMean = restSum / static_cast<double>(restCount);
    const double restSpread = std::max(restSum2 / static_cast<double>(restCount) - restMean * restMean,
                                       look.step * look.step * look.step * look.step);
    double windowSum = 0.0;
    for (std::size_t i = bestFrom; i < bestFrom + bestLength; ++i)
        windowSum += squares[i];
    const double excess = windowSum / static_cast<double>(bestLength) - restMean;
    if (!(excess > 0.0)
        || excess * excess < kStandsOut * kStandsOut * restSpread
                                 * (1.0 / static_cast<double>(bestLength) + 1.0 / static_cast<double>(restCount)))
        return;
    // Its ends: the excess power above a quarter of the window's (a pulse
    // rises and falls through weaker samples than its middle), summed from
    // the record's start, falls to its least where the pulse begins and
    // climbs to its most where it ends.
    const double drift = restMean + excess / 4.0;
    double running = 0.0;
    double least = 0.0;
    double most = 0.0;
    std::size_t from = 0;
    const std::size_t windowEnd = bestFrom + bestLength;
    for (std::size_t i = 0; i < windowEnd; ++i) {
        running += squares[i] - drift;
        if (running < least) {
            least = running;
            from = i + 1;
        }
    }
    from = std::min(from, bestFrom);
    running = 0.0;
    std::size_t end = windowEnd;
    for (std::size_t i = from; i < n; ++i) {
        running += squares[i] - drift;
        if (running > most) {
            most = running;
            end = i + 1;
        }
    }
    end = std::max(end, windowEnd);
    // A blow comes from rest and goes back to it within the record: a soft
    // level held from the first samples or to the last is a jump.
    if (from < kRestSamples || end + kRestReliable > n)
        return;
    // A blow moves the channel over many samples, each little beside its
    // size; a burst of noise (or a cable's noise among zeros) changes from
    // sample to sample by more than it stands off its level. Over the
    // pulse, the power of its steps stands above the rest's by less than
    // its own does.
    const auto step2 = [&samples](std::size_t i) {
        const double d = static_cast<double>(samples[i + 1]) - static_cast<double>(samples[i]);
        return d * d;
    };
    double restSteps = 0.0;
    std::size_t restPairs = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (inRest(i) && inRest(i + 1)) {
            restSteps += step2(i);
            ++restPairs;
        }
    }
    double pulseSum = 0.0;
    double pulseSteps = 0.0;
    for (std::size_t i = from; i < end; ++i) {
        pulseSum += squares[i];
        if (i + 1 < end)
            pulseSteps += step2(i);
    }
    const double pulseExcess = pulseSum / static_cast<double>(end - from) - restMean;
    const double stepExcess = pulseSteps / static_cast<double>(std::max<std::size_t>(end - from - 1, 1))
                              - (restPairs > 0 ? restSteps / static_cast<double>(restPairs) : 0.0);
    if (!(pulseExcess > 0.0) || stepExcess >= pulseExcess)
        return;
    look.softFrom = static_cast<int>(from);
    look.softEnd = static_cast<int>(end);
}

} // namespace

namespace {

std::atomic<bool> g_judgementOn{true};

} // namespace

void SetChannelJudgementOn(bool on)
{
    g_judgementOn.store(on, std::memory_order_relaxed);
}

bool ChannelJudgementOn()
{
    return g_judgementOn.load(std::memory_order_relaxed);
}

ChannelLook LookAt(std::span<const float> samples)
{
    ChannelLook look;
    look.count = samples.size();
    if (samples.empty())
        return look;
    // No step is read from samples that hold a value that is no number.
    look.step = SampleResolution(samples);
    if (!(look.step > 0.0)) {
        look.finite = false;
        return look;
    }
    look.noise = StepNoise(samples, look.step);
    // The level at rest: the record's first samples where the instrument
    // starts at rest, else its last ones where the pile came to rest (a
    // record begun with the blow holds its pulse in its first samples).
    const Stretch lead = StretchOf(samples.first(std::min(kLeadSamples, samples.size())), look.noise);
    const Stretch end = TailStretchOf(samples, look.noise);
    const Stretch tail = lead.quiet ? lead : end;
    look.zero = lead.quiet || tail.quiet ? tail.level : MedianOf(samples);
    look.begunOn = end.quiet && std::fabs(static_cast<double>(samples[0]) - end.level) > kQuiet * look.noise;
    if (samples.size() < kHeldSamples || !(look.noise > 0.0))
        return look;

    const double largest = LargestHeld(samples, look.zero);
    if (largest < kStandsOut * look.noise)
        look.spike = FurthestSpike(samples, look.zero, kStandsOut * look.noise);
    if (largest <= 0.0)
        return look;
    look.strength = largest / look.noise;
    // The excursion: the samples from which the channel stays a tenth of
    // it (or beyond its noise) off the zero line, either way: a spike
    // while at rest is not held, and an accelerometer's first lobe may be
    // smaller than its second.
    const double foot = std::max(kNoiseBand * look.noise, largest / 10.0);
    const std::size_t held = samples.size() - kHeldSamples + 1;
    const HeldBeyond beyond(look.zero, foot);
    const std::size_t onset = beyond.First(samples, held);
    const std::size_t last = beyond.Last(samples, onset, held);
    look.end = static_cast<int>(std::min(samples.size(), last + kHeldSamples));
    // Its rise begins where it left the noise around the zero line, before
    // it reached a tenth of the excursion.
    const double band = kNoiseBand * look.noise;
    std::size_t departure = std::min(onset, samples.size());
    while (departure > 0 && std::fabs(static_cast<double>(samples[departure - 1]) - look.zero) > band)
        --departure;
    look.departure = static_cast<int>(departure);
    // An excursion that holds one level throughout and never comes back (a
    // jump to an offset, or, seen from the level it jumped to, the stretch
    // before the jump) is no blow: a blow moves. A pulse with a flat top
    // that leaves its rest and returns to it within the record moved twice.
    // The level is held as a stretch at rest holds one, within its noise (a
    // spike aside): a jump in a noisy channel holds its level as noisily.
    // Only an excursion that stands out of the noise is asked: a weaker one
    // is no blow either way, and the noise of a dead channel, which may
    // reach from its first samples to its last, costs the judgement nothing.
    const bool once = departure == 0 || static_cast<std::size_t>(look.end) == samples.size();
    if (once && look.strength >= kStandsOut) {
        look.holdsLevel = StretchOf(samples.subspan(onset, static_cast<std::size_t>(look.end) - onset), look.noise,
                                    kHeldSamples - 1)
                              .quiet;
        // A jump an instrument's filter spreads over several samples passes
        // between its two levels on its way, and only there: it never goes
        // beyond the level it comes to, nor back. Held from where it comes
        // to its level, it is that level.
        if (!look.holdsLevel && departure > 0)
            look.holdsLevel = SpreadJumpHolds(samples, departure, look.zero, look.noise)
                              || RingingStepHolds(samples, departure, look.zero, look.noise);
    }
    if (look.holdsLevel) {
        look.leftAt = departure > 0 ? look.departure : look.end;
        // A pulse the record begins on falls back to the zero its gauge
        // rests at; a step leaves that zero for a level of its own.
        look.leavesForZero = std::fabs(MedianOf(TailOf(samples)))
                             < std::fabs(MedianOf(samples.first(std::min(kLeadSamples, samples.size()))));
    }
    if (look.strength < kStandsOut)
        FindSoftPulse(samples, look);
    return look;
}

namespace {

bool StandsOut(const ChannelLook& look)
{
    return look.strength >= kStandsOut && look.departure >= 0 && !look.holdsLevel;
}

// Whether two samples lie as close as the samples of one fall: a fall
// spread over fewer samples than a blow holds.
bool SameFall(int a, int b)
{
    return a >= 0 && b >= 0 && std::abs(a - b) < static_cast<int>(kHeldSamples);
}

} // namespace

RecordBlow BlowOfRecord(std::span<const ChannelLook> looks)
{
    // Every gauge and accelerometer that measured the blow starts with it:
    // the earliest start among those that stand out, to the last end.
    RecordBlow blow;
    for (const ChannelLook& look : looks) {
        if (!StandsOut(look))
            continue;
        // A pulse the record begins on, struck before the record: its first
        // sample off the rest of the record's end, the level it starts at
        // left within the few samples that tell a rest less than the end.
        const bool before = look.begunOn && look.departure < static_cast<int>(kRestReliable);
        const int impact = before ? 0 : look.departure;
        if (blow.impact < 0 || impact < blow.impact)
            blow.impact = impact;
        blow.end = std::max(blow.end, look.end);
    }
    // A level left where another channel leaves its own, spikes, or moves
    // only as long as a fall lasts (an accelerometer's record of a fall
    // over a few samples): the force and the velocity falling together
    // from the top the record begins on. A jump is one channel's alone.
    const auto fallsWith = [](const ChannelLook& a, const ChannelLook& b) {
        // Two steps together away from the gauges' zero are no fall: a
        // blow's top falls back to it, on the force at least (a velocity
        // summed from the record's first sample, begun on the top, starts
        // at 0 and falls below it).
        if (!a.leavesForZero && !(b.leftAt >= 0 && b.leavesForZero))
            return false;
        const bool fallOnly = StandsOut(b) && b.end - b.departure <= 2 * static_cast<int>(kHeldSamples);
        return SameFall(a.leftAt, b.leftAt) || SameFall(a.leftAt, b.spike)
               || (fallOnly && SameFall(a.leftAt, b.departure));
    };
    for (std::size_t a = 0; a < looks.size(); ++a) {
        for (std::size_t b = 0; b < looks.size(); ++b) {
            if (a == b || !fallsWith(looks[a], looks[b]))
                continue;
            if (blow.fall < 0 || looks[a].leftAt < blow.fall)
                blow.fall = looks[a].leftAt;
        }
    }
    if (blow.impact < 0 && blow.fall >= 0) {
        blow.impact = blow.fall;
        blow.end = blow.fall + static_cast<int>(kHeldSamples);
    }
    // A soft blow in wide noise: no channel stands out of its noise sample
    // by sample, but a pulse does by its power.
    if (blow.impact < 0) {
        for (const ChannelLook& look : looks) {
            if (look.softFrom < 0)
                continue;
            if (blow.impact < 0 || look.softFrom < blow.impact)
                blow.impact = look.softFrom;
            blow.end = std::max(blow.end, look.softEnd);
            blow.soft = true;
        }
    }
    return blow;
}

int BlowImpactIndex(std::span<const std::span<const float>> channels)
{
    std::vector<ChannelLook> looks;
    looks.reserve(channels.size());
    for (const std::span<const float> samples : channels)
        looks.push_back(LookAt(samples));
    return BlowOfRecord(looks).impact;
}

namespace {

// The distance of a sample from the nearer of the rest's level and the
// level the channel holds after the impact: a dead channel sits on one or
// the other (a jump between them is no blow), a blow leaves both.
double OffBoth(float x, double zero, double level)
{
    const double v = static_cast<double>(x);
    return std::min(std::fabs(v - zero), std::fabs(v - level));
}

// The mean and variance of the squares of the distances of a rest's
// samples (those before the impact and those of the end), the largest
// `dropped` left out (a spike at rest is not its noise).
struct Power {
    double mean = 0.0;
    double variance = 0.0;
    std::size_t count = 0;
};

Power PowerOf(std::span<const float> before, std::span<const float> end, double zero, double level,
              std::size_t dropped)
{
    const std::span<double> squares = ScratchOf(before.size() + end.size());
    std::size_t at = 0;
    for (const std::span<const float> part : {before, end}) {
        for (const float x : part) {
            const double d = OffBoth(x, zero, level);
            squares[at++] = d * d;
        }
    }
    Power p;
    if (squares.size() <= dropped)
        return p;
    const std::size_t kept = squares.size() - dropped;
    std::nth_element(squares.begin(), squares.begin() + static_cast<std::ptrdiff_t>(kept - 1), squares.end());
    double sum = 0.0;
    for (std::size_t i = 0; i < kept; ++i)
        sum += squares[i];
    p.count = kept;
    p.mean = sum / static_cast<double>(kept);
    double spread = 0.0;
    for (std::size_t i = 0; i < kept; ++i)
        spread += (squares[i] - p.mean) * (squares[i] - p.mean);
    p.variance = kept > 1 ? spread / static_cast<double>(kept - 1) : 0.0;
    return p;
}

// Whether the power of a channel's own pulse, from the impact over as many
// samples as it lasts, stands kStandsOut standard errors above the rest's:
// each length from kPulseSamples on is weighed, the largest kHeldSamples - 1
// squares left out (a spike is no blow). `variance` is that of the rest's
// squares.
bool PulseStandsOut(std::span<const float> pulse, double zero, double level, const Power& quiet, double variance)
{
    constexpr std::size_t kSpike = kHeldSamples - 1;
    static_assert(kSpike == 2);
    std::array<std::size_t, kSpike> spike{pulse.size(), pulse.size()};
    std::array<double, kSpike> spikeSquare{-1.0, -1.0};
    const std::span<double> squares = ScratchOf(pulse.size());
    for (std::size_t i = 0; i < pulse.size(); ++i) {
        const double d = OffBoth(pulse[i], zero, level);
        squares[i] = d * d;
        if (squares[i] > spikeSquare[1]) {
            const bool first = squares[i] > spikeSquare[0];
            spike[1] = first ? spike[0] : i;
            spikeSquare[1] = first ? spikeSquare[0] : squares[i];
            if (first) {
                spike[0] = i;
                spikeSquare[0] = squares[i];
            }
        }
    }
    const double restShare = 1.0 / static_cast<double>(quiet.count);
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < pulse.size(); ++i) {
        if (i == spike[0] || i == spike[1])
            continue;
        sum += squares[i];
        ++count;
        if (count < kPulseSamples)
            continue;
        const double k = static_cast<double>(count);
        const double excess = sum / k - quiet.mean;
        if (excess > 0.0 && excess * excess > kStandsOut * kStandsOut * variance * (1.0 / k + restShare))
            return true;
    }
    return false;
}

} // namespace

bool MeasuredTheBlow(std::span<const float> samples, const ChannelLook& look, RecordBlow blow)
{
    if (samples.empty())
        return false;
    if (!look.finite)
        return true;
    if (blow.impact < 0)
        return false;
    // A channel whose own excursion stands out of its noise and moves is
    // part of the blow: the impact is where the first of them left its
    // rest, so none of them lies before it.
    if (StandsOut(look))
        return true;
    // A level held from the first sample and left once is the blow's top
    // where the record's blow falls there, or where the record begins on a
    // pulse (the impact before it) that still lasts when the channel leaves
    // its level; anywhere else it is a jump. A lone sample far off is the
    // blow's fall where the others fall there, an accelerometer's record of
    // it.
    if (look.leftAt >= 0)
        return SameFall(look.leftAt, blow.fall) || (blow.impact == 0 && look.leftAt < blow.end);
    if (SameFall(look.spike, blow.fall))
        return true;
    // A soft blow, which no channel shows sample by sample: a channel
    // measured it where its own pulse stands out of the rest of the record
    // by its power while the blow lasts. (Weighed against the few samples
    // before such an impact, noise stands out by chance.)
    if (blow.soft)
        return look.softFrom >= 0 && look.softFrom < blow.end && look.softEnd > blow.impact;
    const std::size_t n = samples.size();
    const std::size_t from = std::min(static_cast<std::size_t>(blow.impact), n);
    if (n - from < kHeldSamples)
        return false;
    const std::span<const float> after = samples.subspan(from);
    const double level = MedianOf(after);

    // The rest: the samples before the impact; where the record begins
    // with the blow, its end when that is at rest. Else nothing of the
    // record tells the rest: the zero line is the level the channel holds,
    // its noise its own steps and coding.
    // A few samples before the impact tell the rest less than the end at
    // rest does.
    std::span<const float> rest;
    Stretch still{level, 0.0, false};
    const Stretch tail = from < kRestReliable ? TailStretchOf(samples, look.noise) : Stretch{};
    if (from >= kRestReliable || (!tail.quiet && from >= kRestSamples)) {
        rest = samples.first(from);
        still = StretchOf(rest, look.noise);
    } else if (tail.quiet) {
        rest = TailOf(samples);
        still = tail;
    }
    const double zero = still.level;
    const double noise = std::max(look.noise, still.spread);
    const double band = kNoiseBand * noise;

    // From the impact on: around the one level the channel mostly holds
    // (its zero line, or the level a dead channel jumped to), a blow leaves
    // the band for longer than a spike. A channel that jumps to its level a
    // few samples after the impact found on its partners leaves it only
    // for that transition, at the very start, still at its rest's level or
    // holding one level of its own; a pulse there moves.
    const std::size_t transition = std::max<std::size_t>(kHeldSamples, n / 128);
    std::size_t run = 0;
    bool atRest = true;
    double low = 0.0;
    double high = 0.0;
    for (std::size_t i = 0; i <= after.size(); ++i) {
        const double x = i < after.size() ? static_cast<double>(after[i]) : level;
        if (std::fabs(x - level) > band) {
            low = run == 0 ? x : std::min(low, x);
            high = run == 0 ? x : std::max(high, x);
            ++run;
            atRest = atRest && std::fabs(x - zero) <= band;
            continue;
        }
        const std::size_t start = i - run;
        const bool spike = run < kHeldSamples;
        const bool jump = start == 0 && run <= transition && (atRest || high - low <= band);
        if (run > 0 && !spike && !jump)
            return true;
        run = 0;
        atRest = true;
    }

    // A soft blow in wide noise may leave the band on no three samples in
    // a row, yet its own pulse stands out of the noise by its power, as
    // whatever rest the record tells shows that noise: the samples before
    // the impact, however few, and the end past the blow where the pile
    // came to rest (a spike on it left out) at the rest's level.
    const std::size_t blowEnd = blow.end > blow.impact ? std::min(n, static_cast<std::size_t>(blow.end)) : from;
    const std::size_t endFrom = std::max({n - TailOf(samples).size(), blowEnd, from + kPulseSamples});
    std::span<const float> end = samples.subspan(std::min(n, endFrom));
    if (end.size() < kRestSamples) {
        end = {};
    } else {
        const Stretch endStill = StretchOf(end, look.noise, kHeldSamples - 1);
        if (!endStill.quiet || std::fabs(endStill.level - zero) > kQuiet * noise)
            end = {};
    }
    const std::span<const float> before = samples.first(from);
    const std::size_t restCount = before.size() + end.size();
    const std::size_t to = end.empty() ? n : endFrom;
    if (restCount < kRestSamples || to < from + kPulseSamples)
        return false;
    const Power quiet = PowerOf(before, end, zero, level, restCount - static_cast<std::size_t>(
                                                              kRestQuantile * static_cast<double>(restCount)));
    // The coding step bounds how still a rest can be, and a rest of few
    // samples may by chance be stiller than the channel's own steps show.
    const double least = restCount < kRestReliable ? std::max(look.step, look.noise) : look.step;
    const double variance = std::max(quiet.variance, least * least * least * least);
    return PulseStandsOut(samples.subspan(from, to - from), zero, level, quiet, variance);
}

bool MeasuredTheBlow(std::span<const float> samples, int impact)
{
    return MeasuredTheBlow(samples, LookAt(samples), {impact, -1});
}

std::vector<bool> MeasuredChannels(std::span<const std::span<const float>> channels)
{
    std::vector<ChannelLook> looks;
    looks.reserve(channels.size());
    for (const std::span<const float> samples : channels)
        looks.push_back(LookAt(samples));
    const RecordBlow blow = BlowOfRecord(looks);
    std::vector<bool> measured;
    measured.reserve(channels.size());
    for (std::size_t k = 0; k < channels.size(); ++k)
        measured.push_back(MeasuredTheBlow(channels[k], looks[k], blow));
    return measured;
}

bool RecordedNothing(std::span<const float> samples, std::span<const std::span<const float>> record)
{
    std::vector<ChannelLook> looks;
    looks.reserve(record.size());
    for (const std::span<const float> other : record)
        looks.push_back(LookAt(other));
    return !MeasuredTheBlow(samples, LookAt(samples), BlowOfRecord(looks));
}

bool RecordedNothing(std::span<const float> samples)
{
    const std::span<const float> alone[] = {samples};
    return RecordedNothing(samples, alone);
}

namespace {

// Whether bits names more than one channel.
bool SilentSeveral(std::uint8_t bits)
{
    return (bits & (bits - 1)) != 0;
}

} // namespace

std::string ChannelNamesOf(std::uint8_t bits, char prefix, bool chinese)
{
    std::vector<std::string> names;
    for (int k = 0; k < 8; ++k) {
        if ((bits & (1u << k)) != 0)
            names.push_back(std::string(1, prefix) + std::to_string(k + 1));
    }
    return NamesListed(names, chinese);
}

std::string NamesListed(const std::vector<std::string>& names, bool chinese)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += chinese ? "、" : (i + 1 == names.size() ? " and " : ", ");
        text += names[i];
    }
    return text;
}

const char* MissingWaveReason(bool chinese)
{
    return chinese ? "（自冲击起各采样值都在其冲击前或记录末尾静止时的噪声之内，或保持同一数值）"
                   : " (from the impact on, the samples stay within the noise shown at rest before the impact or at the "
                     "record's quiet end, or hold one level)";
}

namespace {

// "the force channels e1 and e2 recorded nothing" / "力通道 e1、e2 未记录到数据".
std::string SilentClause(std::uint8_t bits, bool force, bool chinese)
{
    const char prefix = force ? 'e' : 'A';
    if (chinese)
        return std::string(force ? "力通道 " : "加速度通道 ") + ChannelNamesOf(bits, prefix, true) + " 未记录到数据";
    return std::string(force ? "the force channel" : "the velocity channel") + (SilentSeveral(bits) ? "s " : " ")
           + ChannelNamesOf(bits, prefix, false) + " recorded nothing";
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
            return "通道 " + ChannelNamesOf(bits, prefix, true) + " 未记录到数据，未计入" + waveZh;
        return std::string(SilentSeveral(bits) ? "channels " : "channel ") + ChannelNamesOf(bits, prefix, false)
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
