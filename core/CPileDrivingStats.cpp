// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPileDrivingStats.h"

#include "MathOperation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <numeric>
#include <queue>
#include <set>
#include <utility>

namespace {

constexpr float kTol = CPileDrivingStats::kLengthTolerance;

// No step is shorter than a millimetre: lengths are typed to it at best.
constexpr double kShortestStep = CPileDrivingStats::kShortestIncrement;
// Steps longer than this are looked for only where single blows go in by
// more.
constexpr double kLongestUsualStep = 2.0;
// Blows going in by less than this (more than 200 a metre) drive hard.
constexpr double kHardSet = 0.005;
// A soft drive: blows that go in by half the shortest round step (0.2 m)
// on the whole, one or two a step, and by three roundings of the lengths
// or more, so each blow shows its own count.
constexpr double kSoftSet = 0.1;
bool Soft(double span, double blows, double unit)
{
    return unit > 0.0 && span >= std::max(3.0 * unit, kSoftSet) * blows;
}
// Lines fewer roundings apart than this tell few blows apart (hard driving
// typed to the mm fits steps of 2 mm, of 6 mm; lengths typed in hundredths
// of a foot, steps of 0.06 ft).
constexpr double kThinLines = 10.0;
// How many steps are tried before the search settles for the best fit.
constexpr std::size_t kMostCandidates = 50000;
// How many length checks the search for the best fit of lengths typed off
// may take; the strict search ends long before.
constexpr std::int64_t kMostChecks = 4000000;

// A step found from float lengths lands a few millionths off the decimal
// value typed or spread; it is given that value when it is that close.
double Decimal(double step)
{
    const double rounded = std::round(step * 10000.0) / 10000.0;
    return std::abs(rounded - step) <= 1e-5 ? rounded : step;
}

// The units lengths are typed in, coarsest first: tenths of a foot, whole
// inches, cm, half cm, hundredths of a foot and mm. A length is stored in
// metres as a float, so a length typed in one of them lies within a
// hundredth of a mm of a whole number of it.
constexpr std::array<double, 6> kTypingUnits = {0.03048, 0.0254, 0.01, 0.005, 0.003048, 0.001};
// Units that are whole numbers of a finer unit of the same rule (a tenth of
// a foot is ten hundredths, a half cm five mm) and that no crew mixes with
// it: lengths are typed in one only where every length is a whole number
// of it and the rounding shows (RoundingTurns). A drive to the mm whose
// blows go in by 25 mm lies on the half cm throughout.
constexpr std::array<bool, 6> kWholeOnly = {true, false, false, true, false, false};
// Where the units of each rule stand in the list.
constexpr std::size_t kUnitTenthFoot = 0;
constexpr std::size_t kUnitInch = 1;
constexpr std::size_t kUnitCentimetre = 2;
constexpr std::size_t kUnitHalfCentimetre = 3;
constexpr std::size_t kUnitHundredthFoot = 4;
constexpr std::size_t kUnitMillimetre = 5;
// What a length lies off its typed value by: single precision's share.
constexpr double kFloatSlack = 1.0e-4;

bool OnUnit(double length, double unit)
{
    const double n = length / unit;
    return std::abs(n - std::round(n)) * unit <= 1.0e-5;
}

// A step is typed as the lengths are: one found from lengths typed in a
// unit is a whole number of it.
double OnGrid(double step, double unit)
{
    return unit > 0.0 ? std::max(unit, std::round(step / unit) * unit) : Decimal(step);
}

// The units steps are counted in, roundest first: metres and their
// shares, thirds of a metre (which no length typed holds exactly), feet
// (half a foot, 0.1524 m, exactly), then the cm and mm.
constexpr double kSixth = 1.0 / 6.0;
constexpr double kHalfFoot = 0.1524;
constexpr std::array<double, 15> kCountingUnits = {
    1.0, 0.5, 0.25, 0.2, 0.1, 0.05, kSixth, kHalfFoot, 0.025, 0.02, 0.01, 0.005, 0.0025, 0.002, 0.001};

// The steps to try for delta, a step the lengths suggest: delta as the
// lengths type it (OnGrid), then the thirds of a metre and feet within
// window of it, which no length typed holds: a foot typed to the mm rises
// 0.305 m a step, and 0.305 m steps leave the blows a few steps on. Lengths
// typed in inches or hundredths of a foot hold no metric step either: of
// those, the whole 5 cm too (0.75 m typed to 0.01 ft is 2.46 ft). visit
// returns false to stop.
template <typename Visit>
bool CountedStepsNear(double delta, double window, double unit, Visit visit)
{
    const double typed = OnGrid(delta, unit);
    if (!visit(typed))
        return false;
    const bool metric = !(unit > 0.0) || OnUnit(unit, 0.001);
    std::array<double, 3> counted = {kSixth, kHalfFoot, 0.05};
    for (std::size_t u = 0; u < (metric ? 2u : 3u); ++u) {
        const double whole = std::max(1.0, std::round(delta / counted[u])) * counted[u];
        if (std::abs(whole - delta) <= window && std::abs(whole - typed) > 1e-9 && !visit(whole))
            return false;
    }
    return true;
}

// One blow of the drive, in blow order (the first record of each blow).
struct Point {
    std::int64_t blow = 0;
    // Where the blow stands within the rounding of its length: the length
    // itself, or the middle of the unit it was read down to.
    double x = 0.0;
    // The length as the record holds it.
    double own = 0.0;
    // The unit it was typed in (0: exact) and how far it may lie from
    // where the steps put it: half of that unit. A length of a drive typed
    // to the cm that shows mm was typed to the mm.
    double unit = 0.0;
    double tol = kFloatSlack;
    // Its length tells where the steps lie: in depth order, and not at the
    // length of the blow before it.
    bool fitted = false;
    // In depth order at the length of the blow before it.
    bool repeat = false;
    // How many blows up to this one have a length in depth order (fitted,
    // or at the length of the one before).
    std::int64_t placedUpTo = 0;
    // The index of the next fitted blow after this one (the count of
    // points where none): a record driven again and again holds many
    // blows out of depth order between two that place steps, and the
    // search walks the placing ones only.
    std::size_t nextFitted = 0;
    // The fitted blow kFittedStride fitted blows on, where every fitted
    // blow up to it has this one's rounding (0: none): lines from one
    // origin then cut them in depth order, and a walk over the blows of
    // one step may leap to it where it is of that step.
    std::size_t fittedAhead = 0;
    // The part of the drive it lies in, where crews typed it in turn in
    // different units (0: the first).
    std::size_t part = 0;
};

constexpr std::size_t kFittedStride = 16;

// A group as a fit of the steps cuts it: blows [first, next group's first),
// less the blows its next group misses at its start.
struct Cut {
    std::int64_t first = 0;
    std::int64_t k = 0;       // the step's index from the origin
    // Blows of the step before its first that the record does not hold
    // (deleted, or never kept): the step's count holds them, its group
    // does not.
    std::int64_t lead = 0;
    // Of those, the blows whose numbers lie before first (the record's
    // blows without a record): they are in no group.
    std::int64_t missingBefore = 0;
    std::size_t firstFitted = 0; // the index in the points of its first fitted blow
    std::size_t endFitted = 0;   // one past its last fitted blow
};

// How far a length may lie from where the steps put it (the rounding of
// the unit most lengths were typed in), that unit (0: none coarser than
// single precision), and whether a step may lack its first blow where the
// record's numbers do not show it missing: a copy of the record saved
// without a blow deleted at a step's start. A length tolerance wherever a
// number is asked for.
struct Tolerance {
    Tolerance(double length, double typedUnit = 0.0, bool firstBlowMissing = false)
        : len(length), unit(typedUnit), lead(firstBlowMissing)
    {
    }
    operator double() const { return len; }
    double len;
    double unit;
    bool lead;
};

// Where the rise from blow to blow, over the lengths up to each in the
// order, steps one unit away and back (rises a, a + unit, a): how many
// such places lie among the first i lengths. Blows that go in by no whole
// number of the unit, their lengths rounded to it, rise by its two
// neighbouring multiples by turns (0.035 and 0.03 m for sets of 33 mm
// typed to the half cm; 0, 0 and 5 mm for sets of 2 mm). Lengths of blows
// spread evenly over steps rise by one set a step and change it only at a
// step's line, never to come back after one blow.
// prefix: the count among the first i for each i (else only the last).
std::vector<std::uint32_t> RoundingTurns(const std::vector<PileDrivingBlowRecord>& records,
                                         const std::vector<std::size_t>& order, double unit, bool prefix = true)
{
    std::vector<std::uint32_t> turns(prefix ? order.size() + 1 : 1, 0);
    std::uint32_t counted = 0;
    // The last three rises, the latest last.
    std::array<double, 3> rises{};
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i >= 1) {
            rises = {rises[1], rises[2],
                     static_cast<double>(records[order[i]].embeddedLength)
                         - static_cast<double>(records[order[i - 1]].embeddedLength)};
        }
        const bool turn = i >= 3 && std::abs(rises[2] - rises[0]) <= 2.0e-5
                          && std::abs(std::abs(rises[1] - rises[2]) - unit) <= 2.0e-5;
        counted += turn ? 1u : 0u;
        if (prefix)
            turns[i + 1] = counted;
    }
    turns.back() = counted;
    return turns;
}

// Whether lengths typed in unit are of a unit no crew mixes.
bool NoCrewMixes(double unit)
{
    for (std::size_t u = 0; u < kTypingUnits.size(); ++u) {
        if (kWholeOnly[u] && std::abs(kTypingUnits[u] - unit) <= 1e-12)
            return true;
    }
    return false;
}

// A unit no crew mixes with a finer one shows its rounding in this many
// places at least.
constexpr std::uint32_t kLeastTurns = 2;

// The unit the lengths of the drive were typed in: the coarsest of tenths
// of a foot, whole inches, cm, half cm, hundredths of a foot and mm that
// at least four in five of them are a whole number of, the others typed
// more finely, or, for a tenth of a foot and a half cm, every one of them
// with the rounding shown (0: none, the lengths are as exact as a float
// holds; exact lengths of 10 blows a decimetre next to 7 are on the cm by
// chance).
double TypedUnitOf(const std::vector<PileDrivingBlowRecord>& records, const std::vector<std::size_t>& order)
{
    // A unit is passed by as soon as more than one length in five is off it:
    // exact lengths leave every unit after a few of them.
    const std::size_t mostOff = order.size() - (4 * order.size() + 4) / 5;
    for (std::size_t u = 0; u < kTypingUnits.size(); ++u) {
        const double unit = kTypingUnits[u];
        const std::size_t allowed = kWholeOnly[u] ? 0 : mostOff;
        std::size_t off = 0;
        for (auto p = order.begin(); p != order.end() && off <= allowed; ++p)
            off += OnUnit(static_cast<double>(records[*p].embeddedLength), unit) ? 0 : 1;
        if (off <= allowed && (!kWholeOnly[u] || RoundingTurns(records, order, unit, false).back() >= kLeastTurns))
            return unit;
    }
    return 0.0;
}

// A drive typed in more than one unit, one crew's then another's (to the
// cm, then in whole inches; to the mm, then to the cm; in inches, then in
// hundredths of a foot; and back, where the first crew takes over again):
// each part's unit from the position in the order where it begins. One
// unit: a single part.
struct DriveUnits {
    std::vector<std::size_t> starts{0};
    std::vector<double> units{0.0};
    std::size_t PartAt(std::size_t position) const
    {
        return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin())
               - 1;
    }
    double At(std::size_t position) const { return units[PartAt(position)]; }
    bool Switches() const { return units.size() > 1; }
};

// The units of the drive: the one most lengths are typed in (TypedUnitOf),
// unless a switch from one typed unit to another holds more lengths each
// on its part's unit: each part at least this many lengths of a few
// values, at least four in five of them on its unit (a drive typed to the
// mm holds runs of a few lengths on the cm by chance, never a part of it).
DriveUnits DriveUnitsOf(const std::vector<PileDrivingBlowRecord>& records, const std::vector<std::size_t>& order)
{
    const std::size_t n = order.size();
    // The best single switch (switchAt past the end: none).
    struct {
        double before = 0.0;
        double after = 0.0;
        std::size_t switchAt = 0;
    } units;
    units.before = units.after = TypedUnitOf(records, order);
    units.switchAt = n;
    DriveUnits parts;
    parts.units = {units.before};
    constexpr std::size_t kLeastPart = 20;
    if (n < 2 * kLeastPart)
        return parts;
    // on[i][u]: lengths among the first i on unit u.
    constexpr std::size_t kUnits = kTypingUnits.size();
    std::vector<std::array<std::uint32_t, kUnits>> on(n + 1, std::array<std::uint32_t, kUnits>{});
    std::vector<std::uint32_t> values(n + 1, 0); // how many lengths differ from the one before
    // The cm and half cm hold a length where the mm does with a whole ten
    // or five of them, the tenth of a foot where the hundredth does with a
    // whole ten: one rounding for each rule.
    const auto whole = [](double length, double unit, std::int64_t& k) {
        const double ratio = length / unit;
        const double nearest = std::round(ratio);
        // A damaged record's length may be far out of any count (or none).
        k = std::abs(nearest) < 1.0e15 ? static_cast<std::int64_t>(nearest) : 0;
        return std::abs(ratio - nearest) * unit <= 1.0e-5;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const auto length = static_cast<double>(records[order[i]].embeddedLength);
        std::int64_t mm = 0;
        std::int64_t hundredths = 0;
        std::int64_t inches = 0;
        const bool onMm = whole(length, kTypingUnits[kUnitMillimetre], mm);
        const bool onHundredth = whole(length, kTypingUnits[kUnitHundredthFoot], hundredths);
        std::array<bool, kUnits> onIt{};
        onIt[kUnitTenthFoot] = onHundredth && hundredths % 10 == 0;
        onIt[kUnitInch] = whole(length, kTypingUnits[kUnitInch], inches);
        onIt[kUnitCentimetre] = onMm && mm % 10 == 0;
        onIt[kUnitHalfCentimetre] = onMm && mm % 5 == 0;
        onIt[kUnitHundredthFoot] = onHundredth;
        onIt[kUnitMillimetre] = onMm;
        for (std::size_t u = 0; u < kUnits; ++u)
            on[i + 1][u] = on[i][u] + (onIt[u] ? 1u : 0u);
        values[i + 1] = values[i]
                        + (i == 0 || records[order[i]].embeddedLength != records[order[i - 1]].embeddedLength ? 1u : 0u);
    }
    // changes[i]: among the first i lengths, those at the length before
    // them or whose rise from it differs from the rise before.
    std::vector<std::uint32_t> changes(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const auto at = [&](std::size_t j) { return static_cast<double>(records[order[j]].embeddedLength); };
        bool changed = i >= 1 && std::abs(at(i) - at(i - 1)) <= 1e-4;
        if (i >= 2)
            changed = changed || std::abs((at(i) - at(i - 1)) - (at(i - 1) - at(i - 2))) > 1e-4;
        changes[i + 1] = changes[i] + (changed ? 1u : 0u);
    }
    const auto count = [&](std::size_t u, std::size_t a, std::size_t b) { return on[b][u] - on[a][u]; };
    // A unit no crew mixes is passed by where the drive nowhere shows its
    // rounding (a drive to the mm of sets near 5 mm lies on the half cm
    // for long stretches).
    std::array<std::vector<std::uint32_t>, kUnits> turns;
    std::array<bool, kUnits> shown{};
    for (std::size_t u = 0; u < kUnits; ++u) {
        if (kWholeOnly[u] && on[n][u] >= kLeastPart) {
            shown[u] = RoundingTurns(records, order, kTypingUnits[u], false).back() >= kLeastTurns;
            if (shown[u])
                turns[u] = RoundingTurns(records, order, kTypingUnits[u]);
        }
    }
    // The coarsest unit that at least four in five lengths of [a, b) are on
    // (every one, its rounding shown, for a unit no crew mixes).
    const auto partUnit = [&](std::size_t a, std::size_t b) -> std::ptrdiff_t {
        for (std::size_t u = 0; u < kUnits; ++u) {
            if (kWholeOnly[u] && !shown[u])
                continue;
            const bool typed = kWholeOnly[u] ? count(u, a, b) == b - a && turns[u][b] - turns[u][a] >= kLeastTurns
                                             : 5 * count(u, a, b) >= 4 * (b - a);
            if (typed)
                return static_cast<std::ptrdiff_t>(u);
        }
        return -1;
    };
    std::size_t single = 0;
    for (std::size_t i = 0; i < n; ++i)
        single += OnUnit(static_cast<double>(records[order[i]].embeddedLength), units.before) ? 1 : 0;
    if (!(units.before > 0.0))
        single = 0;
    std::size_t bestHeld = single;
    std::size_t bestCoarse = 0;
    for (std::size_t s = kLeastPart; s + kLeastPart <= n; ++s) {
        if (values[s] - values[0] < 4 || values[n] - values[s] < 4)
            continue;
        const std::ptrdiff_t a = partUnit(0, s);
        const std::ptrdiff_t b = partUnit(s, n);
        if (a < 0 || b < 0 || a == b)
            continue;
        const std::size_t ua = static_cast<std::size_t>(a);
        const std::size_t ub = static_cast<std::size_t>(b);
        // Lengths typed to the mm hold runs on the whole cm wherever the
        // blows went in by whole cm, evenly: a part typed to the cm shows
        // its rounding, the rise from blow to blow changing often (blows
        // sharing a length, sets of 1 and 2 cm by turns).
        const bool metric = OnUnit(kTypingUnits[ua], 0.001) && OnUnit(kTypingUnits[ub], 0.001);
        if (metric) {
            const std::size_t from = ua < ub ? 0 : s;
            const std::size_t to = ua < ub ? s : n;
            if (4 * (changes[to] - changes[from]) < to - from)
                continue;
        }
        const std::size_t held = count(ua, 0, s) + count(ub, s, n);
        // Of switches that hold as many, the one that gives the coarser
        // unit the most lengths: lengths on the cm are on the mm too.
        const std::size_t coarse = ua < ub ? s : n - s;
        const bool coarser = units.switchAt < n ? coarse > bestCoarse
                                                : kTypingUnits[std::min(ua, ub)] > units.before + 1e-12;
        if (held > bestHeld || (held == bestHeld && coarser)) {
            bestHeld = held;
            bestCoarse = coarse;
            units.before = kTypingUnits[ua];
            units.after = kTypingUnits[ub];
            units.switchAt = s;
        }
    }
    if (units.switchAt < n) {
        parts.starts = {0, units.switchAt};
        parts.units = {units.before, units.after};
    }
    // A crew that takes over again (inches, then cm, then inches once
    // more): no single switch leaves each side on one unit. The parts may
    // begin only where the unit of the lengths just before differs from
    // that of those just after; of the ways to cut the drive there, the one
    // holding the most lengths each on its part's unit, taken where it
    // holds more than one switch or none does.
    std::vector<std::size_t> cuts{0};
    for (std::size_t s = kLeastPart; s + kLeastPart <= n; ++s) {
        if (partUnit(s - kLeastPart, s) != partUnit(s, s + kLeastPart))
            cuts.push_back(s);
    }
    // Lengths typed to the mm flicker on and off the cm: a drive with many
    // such places is no drive of a few crews.
    constexpr std::size_t kMostCuts = 400;
    if (cuts.size() > kMostCuts)
        return parts;
    cuts.push_back(n);
    const std::size_t m = cuts.size();
    // held[j][u]: the most lengths held by parts cutting [0, cuts[j]), the
    // last on unit u; from[j][u] the cut that part begins at, prior[j][u]
    // the unit of the part before it, partsOf[j][u] how many parts.
    constexpr std::int64_t kNone = -1;
    std::vector<std::array<std::int64_t, kUnits>> held(m), from(m), prior(m), partsOf(m);
    for (std::size_t j = 0; j < m; ++j) {
        held[j].fill(kNone);
        from[j].fill(kNone);
        prior[j].fill(kNone);
        partsOf[j].fill(0);
    }
    const auto rounded = [&](std::size_t a, std::size_t b) { return 4 * (changes[b] - changes[a]) >= b - a; };
    for (std::size_t j = 1; j < m; ++j) {
        for (std::size_t i = 0; i < j; ++i) {
            const std::size_t a = cuts[i];
            const std::size_t b = cuts[j];
            if (b - a < kLeastPart || values[b] - values[a] < 4)
                continue;
            const std::ptrdiff_t pu = partUnit(a, b);
            if (pu < 0)
                continue;
            const auto u = static_cast<std::size_t>(pu);
            const auto own = static_cast<std::int64_t>(on[b][u] - on[a][u]);
            const auto take = [&](std::int64_t total, std::int64_t before, std::int64_t partCount) {
                if (total > held[j][u]) {
                    held[j][u] = total;
                    from[j][u] = static_cast<std::int64_t>(i);
                    prior[j][u] = before;
                    partsOf[j][u] = partCount;
                }
            };
            if (i == 0) {
                take(own, kNone, 1);
                continue;
            }
            for (std::size_t v = 0; v < kUnits; ++v) {
                if (v == u || held[i][v] == kNone)
                    continue;
                // A part to the cm beside one to the mm shows its rounding.
                const bool metric = OnUnit(kTypingUnits[u], 0.001) && OnUnit(kTypingUnits[v], 0.001);
                if (metric) {
                    const bool ok = u < v ? rounded(a, b)
                                          : rounded(cuts[static_cast<std::size_t>(from[i][v])], a);
                    if (!ok)
                        continue;
                }
                take(held[i][v] + own, static_cast<std::int64_t>(v), partsOf[i][v] + 1);
            }
        }
    }
    std::size_t last = kUnits;
    for (std::size_t u = 0; u < kUnits; ++u) {
        if (held[m - 1][u] != kNone && partsOf[m - 1][u] >= 3
            && (last == kUnits || held[m - 1][u] > held[m - 1][last]))
            last = u;
    }
    if (last == kUnits || held[m - 1][last] <= static_cast<std::int64_t>(bestHeld))
        return parts;
    DriveUnits many;
    many.starts.clear();
    many.units.clear();
    for (std::size_t j = m - 1, u = last;;) {
        const auto i = static_cast<std::size_t>(from[j][u]);
        many.starts.insert(many.starts.begin(), cuts[i]);
        many.units.insert(many.units.begin(), kTypingUnits[u]);
        if (i == 0)
            break;
        const auto v = static_cast<std::size_t>(prior[j][u]);
        j = i;
        u = v;
    }
    return many;
}

Tolerance RoundingOf(const std::vector<Point>& points)
{
    double unit = 0.0;
    for (const Point& p : points)
        unit = std::max(unit, p.unit);
    return Tolerance(unit / 2.0 + kFloatSlack, unit);
}

// The unit a length was typed in: the drive's unit where it is a whole
// number of it, else the coarsest finer one it is, of those crews mix
// with others (0: exact).
double UnitTypedIn(double length, double driveUnit)
{
    for (std::size_t u = 0; u < kTypingUnits.size(); ++u) {
        const double unit = kTypingUnits[u];
        if (unit > driveUnit + 1e-12)
            continue;
        const bool mixed = !kWholeOnly[u] || std::abs(unit - driveUnit) <= 1e-12;
        if (mixed && OnUnit(length, unit))
            return unit;
    }
    return 0.0;
}

// The blows in blow order, each with the rounding of the unit it was
// typed in: the drive's unit where it is a whole number of it, else the
// coarsest finer one it is; where readDown, standing in the middle of
// that unit above its length (read off the mark below the blow). Those out
// of depth order (not on the longest run of blows that never goes up) and
// those at the length of the blow before them do not place the steps.
std::vector<Point> PointsOf(const std::vector<PileDrivingBlowRecord>& records, const std::vector<std::size_t>& order,
                            std::vector<bool>& inOrder, bool readDown = false)
{
    const DriveUnits units = DriveUnitsOf(records, order);
    std::vector<Point> points;
    points.reserve(order.size());
    for (const std::size_t p : order) {
        Point point;
        point.blow = records[p].blowNumber;
        point.own = static_cast<double>(records[p].embeddedLength);
        point.unit = UnitTypedIn(point.own, units.At(points.size()));
        point.part = units.PartAt(points.size());
        // A length typed in a unit is a float within a hundredth of a mm of
        // it: one typed 4.609 never reached a line at 4.6096.
        point.tol = point.unit > 0.0 ? point.unit / 2.0 + 1.0e-5 : kFloatSlack;
        point.x = point.own + (readDown ? point.unit / 2.0 : 0.0);
        points.push_back(point);
    }
    // Longest non-decreasing subsequence (patience sorting).
    std::vector<std::size_t> tails;
    std::vector<std::ptrdiff_t> before(points.size(), -1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A drive goes down blow by blow: most blows extend the run at once.
        const auto at = !tails.empty() && points[i].x >= points[tails.back()].x
                            ? tails.end()
                            : std::upper_bound(tails.begin(), tails.end(), points[i].x,
                                               [&](double x, std::size_t t) { return x < points[t].x; });
        if (at != tails.begin())
            before[i] = static_cast<std::ptrdiff_t>(*(at - 1));
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    inOrder.assign(points.size(), false);
    for (std::ptrdiff_t i = tails.empty() ? -1 : static_cast<std::ptrdiff_t>(tails.back()); i >= 0;
         i = before[static_cast<std::size_t>(i)])
        inOrder[static_cast<std::size_t>(i)] = true;
    // Of two runs as long, the one that goes in at every blow: a blow typed
    // a step short (or deep) stands at the length of a blow beside it, and
    // the run may take it in place of the blow between them.
    const auto same = [](double a, double b) { return std::abs(a - b) <= static_cast<double>(kTol); };
    // The run's blows, to find the one nearest a blow on either side at
    // once: a record driven again and again holds thousands of blows off
    // the run between two of its blows.
    std::set<std::ptrdiff_t> run;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (inOrder[i])
            run.insert(run.end(), static_cast<std::ptrdiff_t>(i));
    }
    // The run's blow nearest past i on that side (-1 or the count of
    // points where none).
    const auto runBeyond = [&](std::ptrdiff_t i, int side) -> std::ptrdiff_t {
        if (side > 0) {
            const auto it = run.upper_bound(i);
            return it == run.end() ? static_cast<std::ptrdiff_t>(points.size()) : *it;
        }
        const auto it = run.lower_bound(i);
        return it == run.begin() ? -1 : *std::prev(it);
    };
    for (std::size_t e = 0; e < points.size(); ++e) {
        if (inOrder[e])
            continue;
        for (const int side : {1, -1}) {
            // The blow of the run beside e, and the run's blows around it.
            const std::ptrdiff_t j = runBeyond(static_cast<std::ptrdiff_t>(e), side);
            if (j < 0 || j >= static_cast<std::ptrdiff_t>(points.size()))
                continue;
            const std::ptrdiff_t outer = runBeyond(j, side);
            const std::ptrdiff_t inner = runBeyond(static_cast<std::ptrdiff_t>(e), -side);
            const auto at = [&](std::ptrdiff_t i) { return points[static_cast<std::size_t>(i)].x; };
            const bool hasOuter = outer >= 0 && outer < static_cast<std::ptrdiff_t>(points.size());
            const bool hasInner = inner >= 0 && inner < static_cast<std::ptrdiff_t>(points.size());
            // e in j's place keeps the run in order ...
            const double x = points[e].x;
            const bool fits = side > 0 ? (!hasInner || at(inner) <= x) && (!hasOuter || x <= at(outer))
                                       : (!hasOuter || at(outer) <= x) && (!hasInner || x <= at(inner));
            // ... and j only repeats a length the run has beside it.
            const bool repeats = (hasOuter && same(at(j), at(outer))) || (hasInner && same(at(j), at(inner)));
            const bool eRepeats = (hasOuter && same(x, at(outer))) || (hasInner && same(x, at(inner)));
            if (fits && repeats && !eRepeats) {
                inOrder[e] = true;
                inOrder[static_cast<std::size_t>(j)] = false;
                run.insert(static_cast<std::ptrdiff_t>(e));
                run.erase(j);
                break;
            }
        }
    }
    // Several blows at 0 m in a record whose other blows hold lengths were
    // given none (the lengths typed from a later blow on): they place no
    // step. One blow at 0 m is a drive from the surface.
    const auto atZero = [](const Point& p) { return std::abs(p.own) <= static_cast<double>(kTol); };
    const bool noLengthAtZero = std::count_if(points.begin(), points.end(), atZero) > 1
                                && !std::all_of(points.begin(), points.end(), atZero);
    double previous = 0.0;
    bool any = false;
    std::int64_t placed = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (inOrder[i] && !(noLengthAtZero && atZero(points[i]))) {
            points[i].fitted = !any || std::abs(points[i].x - previous) > static_cast<double>(kTol);
            points[i].repeat = !points[i].fitted;
            previous = points[i].x;
            any = true;
            ++placed;
        }
        points[i].placedUpTo = placed;
    }
    std::size_t next = points.size();
    for (std::size_t i = points.size(); i-- > 0;) {
        points[i].nextFitted = next;
        if (points[i].fitted)
            next = i;
    }
    std::vector<std::size_t> placing;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].fitted)
            placing.push_back(i);
    }
    std::size_t sameRoundingFrom = 0;
    for (std::size_t r = 0; r < placing.size(); ++r) {
        if (r > 0 && points[placing[r]].tol != points[placing[r - 1]].tol)
            sameRoundingFrom = r;
        if (r >= sameRoundingFrom + kFittedStride)
            points[placing[r - kFittedStride]].fittedAhead = placing[r];
    }
    return points;
}

// The index of the first fitted blow (the count of points where none).
std::size_t FirstFitted(const std::vector<Point>& points)
{
    return points.empty() || points.front().fitted ? 0 : points.front().nextFitted;
}

// The blows step g of a fit was counted with: those of its group and its
// lead.
std::int64_t StepCount(const std::vector<Cut>& cuts, std::size_t g, std::int64_t lastBlow)
{
    const std::int64_t end = g + 1 < cuts.size() ? cuts[g + 1].first - cuts[g + 1].missingBefore : lastBlow + 1;
    return end - cuts[g].first + cuts[g].lead;
}

// How many sets of the step's blows lie between the step's start and its
// first placed blow i (0 where it stands at the start): the set from the
// blows after it that stay in the step (inStep), so a step needs two of
// them to show one.
template <typename InStep>
std::int64_t SetsBeforeFirst(const std::vector<Point>& points, std::size_t i, double start, InStep inStep)
{
    if (!(points[i].x - start > points[i].tol))
        return 0;
    std::size_t lastIn = i;
    for (std::size_t j = points[i].nextFitted; j < points.size(); j = points[j].nextFitted) {
        if (!inStep(points[j]))
            break;
        // The step's blows run on in depth order: where the blow a stride
        // on is in the step, so is every blow before it.
        while (points[j].fittedAhead != 0 && inStep(points[points[j].fittedAhead]))
            j = points[j].fittedAhead;
        lastIn = j;
    }
    if (lastIn == i)
        return 0;
    const double set = (points[lastIn].x - points[i].x) / static_cast<double>(points[lastIn].blow - points[i].blow);
    if (!(set > 0.0))
        return 0;
    return std::max<std::int64_t>(std::llround((points[i].x - start) / set), 0);
}

// The group of a step whose first placed blow i lies back sets past the
// step's start: it begins at the first of the records just before i that
// place no step (out of depth order, at the length before them) within
// those sets and after floorBlow; the sets left are its lead, and the
// blows without a record just before its first (up to the lead) are in no
// group.
void TakeLead(const std::vector<Point>& points, std::size_t i, std::int64_t floorBlow, std::int64_t back, Cut& cut)
{
    const std::int64_t lowest = std::max(floorBlow, points[i].blow - back);
    std::int64_t first = points[i].blow;
    for (std::size_t j = i; j-- > 0 && points[j].blow >= lowest && !points[j].fitted;)
        first = points[j].blow;
    cut.first = first;
    cut.lead = back - (points[i].blow - first);
    // The numbers between the blow before (a record) and first have none.
    std::int64_t before = floorBlow - 1;
    for (std::size_t j = i; j-- > 0;) {
        if (points[j].blow < first) {
            before = std::max(before, points[j].blow);
            break;
        }
    }
    cut.missingBefore = std::clamp<std::int64_t>(first - 1 - before, 0, cut.lead);
}

// Cuts the blows into steps of delta from origin and counts the blows whose
// lengths lie further than tol from where hammer counts spread them: the
// blows of a step evenly from its start, the first step's ending where the
// second begins, the last step's spread over the whole step (or, where the
// drive ends inside it, by a whole share of the step). A step the drive
// passes without a blow counts as one such blow. Stops counting past
// limit. cuts (optional) receives the groups; squares (optional) the sum
// of the squared distances of the blows from where their steps put them,
// which tells the closer of two steps that both fit.
int FitSteps(const std::vector<Point>& points, double delta, double origin, Tolerance tol, int limit,
             std::vector<Cut>* cuts, std::int64_t* checks = nullptr, double* squares = nullptr)
{
    std::vector<Cut> local;
    std::vector<Cut>& out = cuts != nullptr ? *cuts : local;
    out.clear();
    if (points.empty() || !(delta > 0.0))
        return 0;
    const std::int64_t lastBlow = points.back().blow;
    // The misfits of one step's blows spread from `at` (the length of blow
    // `from`) by delta / c.
    struct Misfit {
        int n = 0;
        double squares = 0.0;
        bool operator<(const Misfit& o) const { return n != o.n ? n < o.n : squares < o.squares; }
    };
    // How many more misfits the fit may take before it has too many: a
    // step's count stops there (a fit with too many is refused, its
    // squares unused). The steps tried are nearly all refused at their
    // first step, where a wrong count puts a blow at either end of it
    // furthest off: those two tell first.
    std::int64_t room = 0;
    const auto count = [&](const Cut& cut, double at, std::int64_t from, double c) {
        if (checks != nullptr)
            *checks += static_cast<std::int64_t>(cut.endFitted - cut.firstFitted);
        // Where a count spreads a blow is known to the drive's rounding
        // only: the blows that share the typed length of the step's line
        // may have opened it.
        const auto offOf = [&](const Point& p) {
            return p.x - (at + static_cast<double>(p.blow - from) * delta / c);
        };
        if (room <= 0) {
            for (const std::size_t i : {cut.firstFitted, cut.endFitted - 1}) {
                if (std::abs(offOf(points[i])) > tol.len)
                    return Misfit{1, 0.0};
            }
        }
        Misfit m;
        for (std::size_t i = cut.firstFitted; i < cut.endFitted; i = points[i].nextFitted) {
            const double off = offOf(points[i]);
            m.n += std::abs(off) > tol.len ? 1 : 0;
            m.squares += off * off;
            if (m.n > room)
                break;
        }
        return m;
    };
    // The counts a stretch of blows suggests (its set a whole share of the
    // step), with the count given: the fewest misfits among them, and of
    // those the closest.
    const auto best = [&](const Cut& cut, double at, std::int64_t from, std::int64_t given, std::int64_t least,
                          double rise, std::int64_t blows) {
        Misfit fewest{1 << 20, 0.0};
        if (given >= least)
            fewest = count(cut, at, from, static_cast<double>(given));
        if (!(rise > 0.0) || blows < 1)
            return fewest;
        const auto guess = static_cast<std::int64_t>(std::llround(delta * static_cast<double>(blows) / rise));
        for (std::int64_t c = std::max(guess - 1, least); c <= guess + 1; ++c) {
            if (c != given && c >= 1)
                fewest = std::min(fewest, count(cut, at, from, static_cast<double>(c)));
        }
        return fewest;
    };
    // The misfits of step g, once the step after it is known (or g is the
    // last).
    const auto check = [&](std::size_t g) -> Misfit {
        const Cut& cut = out[g];
        const double start = origin + static_cast<double>(cut.k) * delta;
        const Point& first = points[cut.firstFitted];
        const Point& last = points[cut.endFitted - 1];
        // The step's count runs from the blows it misses at its start: those
        // the record's numbers show missing (deleted), or, where a copy of
        // the record without them cannot show it and no step fits without,
        // one blow at the start of a step the drive passed on from. More,
        // or sooner, would let steps of even sets fit shares of the step
        // that were never counted.
        const bool lastStep = g + 1 == out.size();
        const std::int64_t lead =
            cut.lead <= cut.missingBefore || (tol.lead && cut.lead == 1 && !lastStep) ? cut.lead : 0;
        const std::int64_t from = cut.first - lead;
        if (g == 0 && out.size() > 1) {
            // The record may begin inside the first step: its blows end a
            // whole share of the step before the second step begins. Blows
            // before its first placed one may be of a step before.
            const std::int64_t next = out[1].first - out[1].missingBefore;
            const double end = start + delta;
            return best(cut, end, next, next - first.blow, next - first.blow, end - first.x, next - first.blow);
        }
        if (g + 1 < out.size())
            return count(cut, start, from, static_cast<double>(out[g + 1].first - out[g + 1].missingBefore - from));
        if (g > 0) {
            // The last step: its blows over the whole step, or the drive
            // ended inside it.
            const std::int64_t blows = lastBlow - from + 1;
            return best(cut, start, from, blows, blows, last.x - start, last.blow - from);
        }
        return {};
    };
    const auto add = [&](const Misfit& m) {
        if (squares != nullptr)
            *squares += m.squares;
        return m.n;
    };
    if (squares != nullptr)
        *squares = 0.0;
    const auto stepOf = [&](const Point& p) {
        return static_cast<std::int64_t>(std::floor((p.x - origin + p.tol) / delta));
    };
    int misfits = 0;
    for (std::size_t i = FirstFitted(points); i < points.size(); i = points[i].nextFitted) {
        if (checks != nullptr)
            ++*checks;
        const std::int64_t k = stepOf(points[i]);
        if (!out.empty() && out.back().k == k) {
            // Every blow up to one a stride on in the step is in it.
            while (points[i].fittedAhead != 0 && stepOf(points[points[i].fittedAhead]) == k) {
                i = points[i].fittedAhead;
                if (checks != nullptr)
                    *checks += static_cast<std::int64_t>(kFittedStride);
            }
            out.back().endFitted = i + 1;
            continue;
        }
        Cut cut;
        cut.k = k;
        cut.first = out.empty() ? points.front().blow : points[i].blow;
        cut.firstFitted = i;
        cut.endFitted = i + 1;
        if (!out.empty()) {
            // A step the drive passed with no blow, unless blows without a
            // length that places them (out of depth order, or without a
            // record) lie between: they may have been its blows.
            const Cut& before = out.back();
            const std::int64_t passed = std::max<std::int64_t>(k - before.k - 1, 0);
            const std::int64_t floorBlow = points[before.endFitted - 1].blow + 1;
            // Blows between without a placing length: no record, or out
            // of depth order (not those at the length of the one before).
            const std::int64_t unplaced = (points[i].blow - floorBlow)
                                          - (points[i - 1].placedUpTo - points[before.endFitted - 1].placedUpTo);
            if (passed > unplaced)
                misfits += static_cast<int>(std::min<std::int64_t>(passed, 1000));
            // A step whose first placed blow lies past its start by whole
            // sets: blows out of depth order before it are its first, and
            // the sets no record holds (blows deleted, or not kept) its
            // lead, as a copy of the record without them shows it too.
            const double start = origin + static_cast<double>(k) * delta;
            const std::int64_t back =
                SetsBeforeFirst(points, i, start, [&](const Point& p) { return stepOf(p) == k; });
            if (back > 0)
                TakeLead(points, i, floorBlow, back, cut);
        }
        out.push_back(cut);
        // The step before the one before is complete: its next step is known.
        if (out.size() >= 2) {
            room = static_cast<std::int64_t>(limit) - misfits;
            misfits += add(check(out.size() - 2));
        }
        if (misfits > limit)
            return misfits;
    }
    if (!out.empty()) {
        room = static_cast<std::int64_t>(limit) - misfits;
        misfits += add(check(out.size() - 1));
    }
    return misfits;
}

// Whether every line of the steps of delta from origin that the drive
// passes has a blow on it within that blow's rounding, or blows without a
// placing length (no record, out of depth order) around it that may have
// been its first: a cheap test that most wrong steps fail at their first
// lines. fitted: the indices of the blows that place steps, in depth
// order; widest: the largest rounding; offMark: how far the line may lie
// from where origin puts it.
bool EveryLineHasABlow(const std::vector<Point>& points, const std::vector<std::size_t>& fitted, double delta,
                       double origin, double widest, double offMark)
{
    const double end = points[fitted.back()].x;
    // The blow on the line before, to check the middle of the step since.
    const Point* opened = nullptr;
    // The lines go deeper: each one's blows lie past those of the line
    // before.
    auto past = fitted.begin();
    for (double k = 1.0;; k += 1.0) {
        const double line = origin + k * delta;
        if (line > end + widest)
            return true;
        // A blow may lie off its line by its rounding and offMark.
        const double reach = widest + offMark;
        const auto at = std::lower_bound(past, fitted.end(), line - reach,
                                         [&](std::size_t i, double x) { return points[i].x < x; });
        past = at;
        const Point* on = nullptr;
        for (auto it = at; it != fitted.end() && points[*it].x <= line + reach && on == nullptr; ++it) {
            if (std::abs(points[*it].x - line) <= points[*it].tol + offMark)
                on = &points[*it];
        }
        if (on != nullptr) {
            // The blows between two lines spread evenly: the one halfway
            // stands halfway, within a few sets (the blows that share the
            // lines' typed lengths leave where the step begins open).
            if (opened != nullptr && on->blow - opened->blow >= 4) {
                const std::int64_t half = opened->blow + (on->blow - opened->blow) / 2;
                // Blow numbers rise through the points: half lies between
                // the two lines' blows.
                const auto first = points.begin() + (opened - points.data());
                const auto mid = std::lower_bound(first, points.begin() + (on - points.data()) + 1, half,
                                                  [](const Point& p, std::int64_t b) { return p.blow < b; });
                const double set = delta / static_cast<double>(on->blow - opened->blow);
                if (mid != points.end() && mid->blow == half && mid->fitted
                    && std::abs(mid->x - (line - delta + static_cast<double>(half - opened->blow) * set))
                           > widest + offMark + 3.0 * set)
                    return false;
            }
            opened = on;
            continue;
        }
        opened = nullptr;
        if (at == fitted.begin() || at == fitted.end())
            return false;
        const Point& before = points[*(at - 1)];
        const Point& after = points[*at];
        if ((after.blow - before.blow) - (after.placedUpTo - before.placedUpTo) <= 0)
            return false;
    }
}

// Steps of delta that fit every blow, from a start at a blow of the
// record's first step (fitted: the indices of the blows that place
// steps): the start whose steps lie closest to the blows.
struct StepStart {
    bool fits = false;
    double origin = 0.0;
    double squares = 0.0;
};

StepStart ClosestStart(const std::vector<Point>& points, const std::vector<std::size_t>& fitted, double delta,
                       Tolerance tol)
{
    StepStart best;
    std::vector<Cut> cuts;
    const double first = points[fitted.front()].x;
    for (std::size_t j = 0; j < fitted.size() && points[fitted[j]].x <= first + delta + tol; ++j) {
        // A step begins on the mark the blow's length was read at.
        const double origin = points[fitted[j]].own;
        double squares = 0.0;
        if (EveryLineHasABlow(points, fitted, delta, origin, tol, 0.0)
            && FitSteps(points, delta, origin, tol, 0, &cuts, nullptr, &squares) == 0 && cuts.size() >= 2
            && (!best.fits || squares < best.squares))
            best = {true, origin, squares};
    }
    return best;
}

// How round a step is: the rank of the roundest unit steps are counted in
// that it is a whole number of, higher for rounder (0.25 m and 0.75 m
// whole quarters, 0.24 m whole 2 cm, 0.3 m whole tenths, 0.3048 m a foot,
// 2/3 m two thirds); 0 for none.
int Roundness(double step)
{
    int rank = static_cast<int>(kCountingUnits.size());
    for (const double unit : kCountingUnits) {
        const double n = step / unit;
        if (n >= 1.0 - 1e-9 && std::abs(n - std::round(n)) <= 1e-6 * std::max(1.0, n))
            return rank;
        --rank;
    }
    return 0;
}

// Lengths typed to the cm or mm fit steps a rounding longer or shorter
// than the one counted over where the drive is short (counts 3, 4 and 1
// per 0.1 m typed to the cm fit 0.11 m too). Of the steps next to fit's
// that fit every blow, fit takes the roundest, as steps are counted over
// round lengths, and of those the one whose steps lie closest to the
// blows. True when any other step fits.
bool CloserNeighbourStep(const std::vector<Point>& points, const std::vector<std::size_t>& fitted, Tolerance tol,
                         CPileDrivingStats::StepFit& fit)
{
    const double grid = tol.unit;
    if (!(grid > 0.0))
        return false;
    const auto found = static_cast<double>(fit.increment);
    std::vector<Cut> cuts;
    double closest = 0.0;
    FitSteps(points, found, static_cast<double>(fit.origin), tol, std::numeric_limits<int>::max(), &cuts, nullptr,
             &closest);
    int roundest = Roundness(found);
    bool other = false;
    // Steps further off fit only where the nearer ones do.
    constexpr int kMostRoundings = 5;
    for (const int side : {-1, 1}) {
        for (int j = 1; j <= kMostRoundings; ++j) {
            const double delta = found + side * j * grid;
            if (delta < kShortestStep - 1e-9)
                break;
            const StepStart start = ClosestStart(points, fitted, delta, tol);
            if (!start.fits)
                break;
            other = true;
            const int round = Roundness(delta);
            if (round > roundest || (round == roundest && start.squares < closest)) {
                roundest = round;
                closest = start.squares;
                fit.increment = static_cast<float>(delta);
                fit.origin = static_cast<float>(start.origin);
            }
        }
    }
    return other;
}

// Counts that share a factor fit a step that many times longer, or
// shorter, as well as the one found (8, 10, 12, 12 and 16 blows per 0.25 m
// fit 4, 4, 5, 5, ... per 0.125 m): whether steps of a whole multiple or a
// whole share of fit's fit every blow.
bool MultipleOrShareFits(const std::vector<Point>& points, Tolerance tol, const CPileDrivingStats::StepFit& fit)
{
    const auto delta = static_cast<double>(fit.increment);
    const auto origin = static_cast<double>(fit.origin);
    std::vector<Cut> cuts;
    if (FitSteps(points, delta, origin, tol, 0, &cuts) != 0 || cuts.size() < 2)
        return false;
    const std::int64_t lastBlow = points.back().blow;
    std::vector<std::int64_t> counts(cuts.size());
    std::int64_t most = 0;
    for (std::size_t g = 0; g < cuts.size(); ++g) {
        counts[g] = StepCount(cuts, g, lastBlow);
        most = std::max(most, counts[g]);
    }
    std::vector<Cut> other;
    const auto fits = [&](double step, double from) {
        return FitSteps(points, step, from, tol, 0, &other) == 0 && other.size() >= 2;
    };
    // A share: every step's blows split evenly into the shorter steps.
    for (std::int64_t k = 2; k <= most && delta / static_cast<double>(k) >= kShortestStep - 1e-9; ++k) {
        if (fits(delta / static_cast<double>(k), origin))
            return true;
    }
    // A multiple: k steps in a row of one count (the first and last
    // multiple may hold part of theirs) make one step of k times the
    // count. Cheap on the counts first, then on the lengths.
    const std::int64_t spanned = cuts.back().k - cuts.front().k + 1;
    for (std::int64_t k = 2; k <= spanned && static_cast<double>(k) * delta <= kLongestUsualStep + tol; ++k) {
        for (std::int64_t j = 0; j < k; ++j) {
            const auto blockOf = [&](std::size_t g) { return (cuts[g].k - cuts.front().k + j) / k; };
            const std::int64_t lastBlock = blockOf(cuts.size() - 1);
            bool even = true;
            for (std::size_t g = 0; g < cuts.size() && even;) {
                const std::int64_t block = blockOf(g);
                std::size_t end = g;
                std::int64_t least = counts[g];
                std::int64_t largest = counts[g];
                while (end < cuts.size() && blockOf(end) == block) {
                    least = std::min(least, counts[end]);
                    largest = std::max(largest, counts[end]);
                    ++end;
                }
                const bool inner = block > 0 && block < lastBlock;
                // Counts of one step may differ by a blow where lengths
                // are typed coarser than the blows' sets.
                even = !inner || (static_cast<std::int64_t>(end - g) == k && largest - least <= 1);
                g = end;
            }
            if (even && fits(static_cast<double>(k) * delta, origin + static_cast<double>(cuts.front().k - j) * delta))
                return true;
        }
    }
    return false;
}

// The blows' rate bends at a step's lines, nowhere between them: where the
// counts of every k steps in a row of fit's, from its origin, are alike
// (within the blows a rounding of the lengths holds) and those of every two
// neighbouring blocks of k differ, fit's steps are a share of the step
// counted over (0.3 m typed to the cm with 43 and 59 blows a step fits
// 0.15 m steps of 21 and 22, 29 and 30 blows). The multiple where it fits
// the blows as fit does (fits(step, origin)); increment -1 where none.
// Hard driving: its groups as a fit of the steps cuts them, whatever blows
// lie off (a blow's length lies anywhere in its rounding).
template <typename Fits>
CPileDrivingStats::StepFit MultipleTheRateBendsAt(const std::vector<Point>& points, Tolerance tol,
                                                  const CPileDrivingStats::StepFit& fit, bool hard, Fits fits)
{
    CPileDrivingStats::StepFit none;
    const auto delta = static_cast<double>(fit.increment);
    const auto origin = static_cast<double>(fit.origin);
    std::vector<Cut> cuts;
    const int limit = hard ? std::numeric_limits<int>::max() : 0;
    if (!(delta > 0.0) || FitSteps(points, delta, origin, tol, limit, &cuts) > limit || cuts.size() < 4)
        return none;
    // Hard driving's few long steps: the first block is whole where the
    // record begins on the origin's line.
    const Point& opening = points[cuts.front().firstFitted];
    const bool wholeFirst = cuts.front().first == points.front().blow
                            && std::abs(opening.x - (origin + static_cast<double>(cuts.front().k) * delta))
                                   <= opening.tol + tol.unit / 2.0;
    const std::int64_t lastBlow = points.back().blow;
    std::vector<std::int64_t> counts(cuts.size());
    for (std::size_t g = 0; g < cuts.size(); ++g)
        counts[g] = StepCount(cuts, g, lastBlow);
    const std::int64_t spanned = cuts.back().k - cuts.front().k + 1;
    for (std::int64_t k = 2; 2 * k <= spanned && static_cast<double>(k) * delta <= kLongestUsualStep + tol; ++k) {
        // Blocks of k steps whose lines include the origin's.
        const std::int64_t j = ((cuts.front().k % k) + k) % k;
        const auto blockOf = [&](std::size_t g) { return (cuts[g].k - cuts.front().k + j) / k; };
        const std::int64_t lastBlock = blockOf(cuts.size() - 1);
        bool even = true;
        bool bends = true;
        int pairs = 0;
        std::int64_t before = -1; // the blows of the whole block before
        for (std::size_t g = 0; g < cuts.size() && even;) {
            const std::int64_t block = blockOf(g);
            std::size_t end = g;
            std::int64_t least = counts[g];
            std::int64_t largest = counts[g];
            std::int64_t sum = 0;
            while (end < cuts.size() && blockOf(end) == block) {
                least = std::min(least, counts[end]);
                largest = std::max(largest, counts[end]);
                sum += counts[end];
                ++end;
            }
            // The first and last block may hold part of theirs.
            if ((block > 0 || (hard && wholeFirst && j == 0)) && block < lastBlock) {
                // The blows a rounding of the lengths holds at the block's
                // set (none where they are exact).
                const double set = static_cast<double>(k) * delta / static_cast<double>(std::max<std::int64_t>(sum, 1));
                const auto held = static_cast<std::int64_t>(std::ceil(tol.unit / set - 1e-9));
                even = static_cast<std::int64_t>(end - g) == k && largest - least <= held;
                if (before >= 0) {
                    bends = bends && std::abs(sum - before) > held;
                    ++pairs;
                }
                before = sum;
            }
            g = end;
        }
        if (!even || !bends || pairs < 2)
            continue;
        const double step = static_cast<double>(k) * delta;
        const double from = origin + static_cast<double>(cuts.front().k - j) * delta;
        if (fits(step, from)) {
            CPileDrivingStats::StepFit multiple = fit;
            multiple.increment = static_cast<float>(step);
            multiple.origin = static_cast<float>(from);
            return multiple;
        }
    }
    return none;
}

// The round steps engineers count over from least to most, shortest
// first: whole 2.5 cm, sixths of a metre (thirds among them) and half
// feet.
std::vector<double> RoundStepsBetween(double least, double most)
{
    std::vector<double> steps;
    for (const double unit : {0.025, kSixth, kHalfFoot}) {
        for (double k = std::max(1.0, std::ceil(least / unit - 1e-9)); k * unit <= most + 1e-9; k += 1.0)
            steps.push_back(k * unit);
    }
    std::sort(steps.begin(), steps.end());
    steps.erase(std::unique(steps.begin(), steps.end(), [](double a, double b) { return std::abs(a - b) <= 1e-9; }),
                steps.end());
    return steps;
}

// Where a blow of hard driving went past the lower end of its length's
// rounding (the middle of the rounding less half its unit; read down, the
// mark itself) while the blow before it stayed above: the count of blows
// down to that depth is known to a blow. The first blow typed at a length
// is such a blow where the rounding of the length before lies wholly above
// (a length typed to the mm among lengths to the cm may lie within the
// next one's rounding).
struct Crossing {
    double depth = 0.0;
    double blows = 0.0; // the count down to depth, the crossing's blow less a share of it
};

// The blow past the lower end of a rounding went past it by anything up to
// the blow's set or the unit, whichever is less, as evenly: the count down
// to that end lies that share of the set, halved, before the blow (half a
// blow where several blows share each length; a small part of one where
// each blow has lengths of its own, whose sets span more than the unit).
// Half a blow throughout would count such blows a part of a set early and
// move the lines that fit them a few mm shallower than the engineer's.
// The set is the blows' around the crossing, over four placing blows
// either side.
std::vector<Crossing> CrossingsOf(const std::vector<Point>& points, const std::vector<std::size_t>& fitted)
{
    constexpr std::size_t kAround = 4;
    std::vector<Crossing> crossings;
    crossings.reserve(fitted.size());
    for (std::size_t k = 1; k < fitted.size(); ++k) {
        const Point& p = points[fitted[k]];
        const Point& before = points[fitted[k - 1]];
        const double depth = p.x - p.unit / 2.0;
        if (!(p.unit > 0.0) || before.x + before.unit / 2.0 > depth + kFloatSlack / 10.0)
            continue;
        const Point& above = points[fitted[k >= kAround ? k - kAround : 0]];
        const Point& below = points[fitted[std::min(fitted.size() - 1, k + kAround)]];
        const double set = below.blow > above.blow && below.x > above.x
                               ? (below.x - above.x) / static_cast<double>(below.blow - above.blow)
                               : p.unit;
        crossings.push_back({depth, static_cast<double>(p.blow) - std::min(set, p.unit) / (2.0 * set)});
    }
    return crossings;
}

// The blows up to each crossing rise with its depth evenly within a step
// (hammer counts spread a step's blows evenly) and change their rate at a
// step's line only. A line bent at every line of steps of delta from
// origin is fitted to them by least squares: the mean square of what it
// leaves, in blows squared (about a twelfth where the lines are those
// counted over: a crossing is known to a blow), and how many lines it
// bends at.
struct BentFit {
    double meanSquare = 0.0;
    std::size_t lines = 0;
};

BentFit FitBentLine(const std::vector<Crossing>& crossings, double origin, double delta)
{
    // Lines far outnumbering the crossings tell nothing (and a damaged
    // record's lengths or blow numbers could ask for billions of them).
    const double reach = (crossings.back().depth - origin) / delta;
    if (!(reach >= 0.0 && reach <= 4.0 * static_cast<double>(crossings.size()) + 8.0))
        return {std::numeric_limits<double>::infinity(), 0};
    const auto lineBelow = [&](double depth) {
        return static_cast<std::int64_t>(std::floor((depth - origin) / delta + 1e-9));
    };
    const std::int64_t k0 = lineBelow(crossings.front().depth);
    const auto lines = static_cast<std::size_t>(lineBelow(crossings.back().depth) - k0 + 2);
    // The normal equations of the count at each line: tridiagonal.
    std::vector<double> diagonal(lines, 1e-9);
    std::vector<double> upper(lines, 0.0);
    std::vector<double> right(lines, 0.0);
    const auto place = [&](const Crossing& c, std::size_t& i, double& w) {
        const double at = (c.depth - origin) / delta;
        const std::int64_t k = lineBelow(c.depth);
        i = static_cast<std::size_t>(k - k0);
        w = std::clamp(at - static_cast<double>(k), 0.0, 1.0);
    };
    for (const Crossing& c : crossings) {
        std::size_t i = 0;
        double w = 0.0;
        place(c, i, w);
        diagonal[i] += (1.0 - w) * (1.0 - w);
        upper[i] += (1.0 - w) * w;
        diagonal[i + 1] += w * w;
        right[i] += (1.0 - w) * c.blows;
        right[i + 1] += w * c.blows;
    }
    // Thomas's elimination, then back substitution.
    for (std::size_t i = 1; i < lines; ++i) {
        const double m = upper[i - 1] / diagonal[i - 1];
        diagonal[i] -= m * upper[i - 1];
        right[i] -= m * right[i - 1];
    }
    std::vector<double> count(lines, 0.0);
    count[lines - 1] = right[lines - 1] / diagonal[lines - 1];
    for (std::size_t i = lines - 1; i-- > 0;)
        count[i] = (right[i] - upper[i] * count[i + 1]) / diagonal[i];
    double squares = 0.0;
    for (const Crossing& c : crossings) {
        std::size_t i = 0;
        double w = 0.0;
        place(c, i, w);
        const double off = c.blows - ((1.0 - w) * count[i] + w * count[i + 1]);
        squares += off * off;
    }
    return {squares / static_cast<double>(crossings.size()), lines};
}

// Hard driving: the round step, from origin, at whose lines the blows'
// rate bends. Every share of that step bends the line at its lines too and
// fits the counts as closely, and a step whose lines fall near the
// engineer's (0.3 m beside a foot) nearly as closely: of the round steps
// from least to most, the one whose fit leaves the least for the lines it
// takes (each line costs what three crossings' worth of misfit would). 0
// where none fits the counts to a blow or so: the record begins inside a
// step, or its lengths are typed off.
//
// Where the counts rise or fall steadily, a step a few 2.5 cm off the
// engineer's bends the line where the rate bends to within a small part of
// a blow, less than the typing hides (each crossing is known to a blow), so
// which of the two fits closer is the typing's chance. A step that is only
// a whole number of 2.5 cm gives way to the roundest step near it whose fit
// lies within what the typing allows: engineers count over round steps.
double StepWhereCountsBend(const std::vector<Crossing>& crossings, double origin, double least, double most,
                           double* fitScore = nullptr)
{
    // A fit that leaves more than this (in blows squared) has a line where
    // the blows' rate does not bend, or misses one where it does.
    constexpr double kLooseFit = 0.25;
    constexpr double kCostOfALine = 3.0;
    // What typing leaves a crossing known to (a blow, evenly): a mean square
    // of a twelfth, spread by 1/sqrt(180 n) over n crossings; a fit within
    // two of those spreads of it misses no bend the typing would show.
    constexpr double kTypingSquare = 1.0 / 12.0;
    constexpr double kTypingSpread = 0.0745; // sqrt(1/180)
    // Steps this near one found are checked for a rounder one (0.575 m
    // beside 0.5 m; the next quarter or sixth lies further), and nearer
    // than a fifth of it: an eighth of a metre is not taken for 0.1 m or
    // 0.15 m, whose lines part from its own by a fifth of a step a step.
    constexpr double kNearRound = 0.075;
    constexpr double kNearShare = 0.2;
    if (crossings.size() < 8 || !std::isfinite(origin))
        return 0.0;
    const auto n = static_cast<double>(crossings.size());
    struct Tried {
        double delta = 0.0;
        double meanSquare = 0.0;
        double score = 0.0;
        std::size_t lines = 0;
    };
    std::vector<Tried> tried;
    double chosen = 0.0;
    std::size_t foundLines = 0;
    double lowest = std::numeric_limits<double>::max();
    for (const double delta : RoundStepsBetween(least, most)) {
        const BentFit fit = FitBentLine(crossings, origin, delta);
        if (!(fit.meanSquare <= kLooseFit) || fit.lines < 3)
            continue;
        const double score = n * std::log(std::max(fit.meanSquare, 1e-6))
                             + kCostOfALine * static_cast<double>(fit.lines) * std::log(n);
        tried.push_back({delta, fit.meanSquare, score, fit.lines});
        if (score < lowest - 1e-9) {
            lowest = score;
            chosen = delta;
            foundLines = fit.lines;
        }
    }
    if (fitScore != nullptr)
        *fitScore = lowest;
    if (!(chosen > 0.0) || Roundness(chosen) > Roundness(0.025))
        return chosen;
    const double allowed = kTypingSquare + 2.0 * kTypingSpread / std::sqrt(n);
    int roundest = Roundness(chosen);
    double best = lowest;
    const double found = chosen;
    for (const Tried& t : tried) {
        // A step with more lines than the one found fits the typing's
        // scatter by bending where the rate does not.
        const double apart = std::abs(t.delta - found);
        if (apart > kNearRound + 1e-9 || apart >= kNearShare * found - 1e-9 || !(t.meanSquare <= allowed)
            || t.lines > foundLines)
            continue;
        const int round = Roundness(t.delta);
        if (round > roundest || (round == roundest && round > Roundness(found) && t.score < best)) {
            roundest = round;
            best = t.score;
            chosen = t.delta;
        }
    }
    return chosen;
}

// Whether the blows went in at one rate throughout: the count down to each
// crossing lies on one straight line within what the typing leaves it
// known to (a blow, evenly), so that the rate bends nowhere.
bool OneRate(const std::vector<Crossing>& crossings)
{
    if (crossings.size() < 8)
        return false;
    const auto n = static_cast<double>(crossings.size());
    double sx = 0.0;
    double sy = 0.0;
    for (const Crossing& c : crossings) {
        sx += c.depth;
        sy += c.blows;
    }
    const double mx = sx / n;
    const double my = sy / n;
    double sxx = 0.0;
    double sxy = 0.0;
    for (const Crossing& c : crossings) {
        sxx += (c.depth - mx) * (c.depth - mx);
        sxy += (c.depth - mx) * (c.blows - my);
    }
    if (!(sxx > 0.0))
        return false;
    const double slope = sxy / sxx;
    double squares = 0.0;
    for (const Crossing& c : crossings) {
        const double off = c.blows - (my + slope * (c.depth - mx));
        squares += off * off;
    }
    // As StepWhereCountsBend allows a fit: a twelfth of a blow squared,
    // and twice its spread over n crossings.
    return squares / n <= 1.0 / 12.0 + 2.0 * 0.0745 / std::sqrt(n);
}

// Whether most groups of a fit hold one or two blows: its lines tell no
// count apart that a longer step would not tell too.
bool MostlyThin(const std::vector<Cut>& cuts, std::int64_t lastBlow)
{
    std::size_t thin = 0;
    for (std::size_t g = 0; g < cuts.size(); ++g)
        thin += StepCount(cuts, g, lastBlow) <= 2 ? 1 : 0;
    return 2 * thin > cuts.size();
}

// Ascending by length; equal lengths keep their order (the sorts are
// stable), which the tolerant comparison could not promise a sort.
template <typename T>
void sortByLength(std::vector<T>& items, int order, bool (*isEmpty)(const T&), float (*length)(const T&))
{
    const bool ascending = order != CPileDrivingStats::kDeepestFirst;
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
        const bool emptyA = isEmpty(a);
        const bool emptyB = isEmpty(b);
        if (emptyA != emptyB)
            return ascending ? emptyB : emptyA; // empty last ascending, first descending
        if (emptyA)
            return false;
        return ascending ? length(a) < length(b) : length(b) < length(a);
    });
}

// The eight CASE values of a record, added or divided together; the mark
// of a cut RMX scan is carried into the sum. ETR is none (not a number)
// for a blow whose record states no hammer or one that cannot have given
// the blow's energy: the mean takes the blows that have one (counted in
// withEtr), and is none where no blow has, for the reason its blows give
// (a hammer beyond the energy before none stated).
void addValues(PileDrivingBlowRecord& sum, const PileDrivingBlowRecord& r, int& withEtr)
{
    sum.csx += r.csx;
    sum.csi += r.csi;
    sum.emx += r.emx;
    sum.fmx += r.fmx;
    sum.rsp += r.rsp;
    sum.rmx += r.rmx;
    sum.rsu += r.rsu;
    if (std::isfinite(r.etr)) {
        sum.etr += r.etr;
        ++withEtr;
    } else {
        sum.etrNone = std::max(sum.etrNone, r.etrNone);
    }
    // A mean that takes in the least of one blow's RMX is itself a least.
    if (r.rmxAtLeast && (!sum.rmxAtLeast || r.rmxScannedMs < sum.rmxScannedMs)) {
        sum.rmxScannedMs = r.rmxScannedMs;
        sum.rmxFullMs = r.rmxFullMs;
    }
    sum.rmxAtLeast = sum.rmxAtLeast || r.rmxAtLeast;
}

void divideValues(PileDrivingBlowRecord& sum, int count, int withEtr)
{
    const auto n = static_cast<float>(count);
    sum.csx /= n;
    sum.csi /= n;
    sum.emx /= n;
    sum.fmx /= n;
    sum.rsp /= n;
    sum.rmx /= n;
    sum.rsu /= n;
    sum.etr = withEtr > 0 ? sum.etr / static_cast<float>(withEtr) : std::numeric_limits<float>::quiet_NaN();
    if (withEtr > 0)
        sum.etrNone = EtrNone::Ratio;
}

} // namespace

void CPileDrivingStats::Clear()
{
    m_records.clear();
    m_byBlow.clear();
}

void CPileDrivingStats::Append(const PileDrivingBlowRecord& record)
{
    const std::size_t position = m_records.size();
    m_records.push_back(record);
    // Records come in blow order, so this is a push_back but for odd lists.
    const auto at = std::upper_bound(m_byBlow.begin(), m_byBlow.end(), record.blowNumber,
                                     [&](std::int32_t blow, std::size_t p) { return blow < m_records[p].blowNumber; });
    m_byBlow.insert(at, position);
}

void CPileDrivingStats::RebuildIndex()
{
    m_byBlow.resize(m_records.size());
    for (std::size_t i = 0; i < m_byBlow.size(); ++i)
        m_byBlow[i] = i;
    std::stable_sort(m_byBlow.begin(), m_byBlow.end(), [&](std::size_t a, std::size_t b) {
        return m_records[a].blowNumber < m_records[b].blowNumber;
    });
}

std::vector<std::size_t>::const_iterator CPileDrivingStats::LowerBound(std::int64_t blow) const
{
    return std::lower_bound(m_byBlow.begin(), m_byBlow.end(), blow,
                            [&](std::size_t p, std::int64_t b) { return m_records[p].blowNumber < b; });
}

template <typename Visit>
void CPileDrivingStats::ForEachBlow(std::int64_t firstBlow, std::int64_t lastBlow, Visit visit) const
{
    firstBlow = std::max<std::int64_t>(firstBlow, 1); // blow numbers start at 1; -1 is no blow
    std::int64_t previous = 0;
    for (auto it = LowerBound(firstBlow); it != m_byBlow.end(); ++it) {
        const std::int64_t blow = m_records[*it].blowNumber;
        if (blow > lastBlow)
            break;
        if (blow == previous)
            continue; // only the first record of a blow counts
        previous = blow;
        visit(*it);
    }
}

const PileDrivingBlowRecord* CPileDrivingStats::FindRecord(std::int32_t blow) const
{
    if (blow == PileDrivingBlowRecord::kNoBlow)
        return nullptr;
    const auto it = LowerBound(blow);
    if (it == m_byBlow.end() || m_records[*it].blowNumber != blow)
        return nullptr;
    return &m_records[*it];
}

PileDrivingBlowRecord* CPileDrivingStats::FindRecord(std::int32_t blow)
{
    return const_cast<PileDrivingBlowRecord*>(std::as_const(*this).FindRecord(blow));
}

void CPileDrivingStats::InterpolateLength(std::int32_t s, std::int32_t c, float length, float increment)
{
    if (c < 1)
        return;
    const std::int64_t end = std::int64_t{s} + c; // the next group's first blow
    float step = increment / static_cast<float>(c);
    if (end <= std::numeric_limits<std::int32_t>::max()) {
        if (const PileDrivingBlowRecord* next = FindRecord(static_cast<std::int32_t>(end));
            next != nullptr && MathOperation::IsLess(next->embeddedLength - length, increment, kTol))
            step = (next->embeddedLength - length) / static_cast<float>(c);
    }
    ForEachBlow(s, end - 1, [&](std::size_t p) {
        const auto k = static_cast<float>(m_records[p].blowNumber - std::int64_t{s});
        m_records[p].embeddedLength = length + k * step;
    });
}

std::vector<std::size_t> CPileDrivingStats::BlowOrder() const
{
    std::vector<std::size_t> order;
    order.reserve(m_byBlow.size());
    ForEachBlow(1, std::numeric_limits<std::int32_t>::max(), [&](std::size_t p) { order.push_back(p); });
    return order;
}

namespace {

double CountedFrom(double origin, double driveUnit, bool readDown);
std::vector<double> MarksOf(const Point& opening);

// Whether lengths of the drive are typed in whole inches or hundredths of a
// foot (all of them, or a part typed by another crew): the steps' lines
// lie at marks the lengths only stand for.
bool MarksBetweenTheLengths(const std::vector<Point>& points)
{
    return std::any_of(points.begin(), points.end(),
                       [](const Point& p) { return p.fitted && p.unit > 0.0 && !OnUnit(p.unit, 0.001); });
}

// The mark steps found over such a drive run from: the metric mark the
// first length placing a step stands for (157 in is 4 m).
double MarkOfTheOpening(const std::vector<Point>& points)
{
    const auto opening = std::find_if(points.begin(), points.end(), [](const Point& p) { return p.fitted; });
    if (opening == points.end())
        return 0.0;
    return CountedFrom(opening->own, opening->unit, false);
}

// The step of the blows (points, as their lengths were read), within tol
// of where hammer counts spread them; misfits: how many blows the step
// found leaves off (0 where it fits every blow).
CPileDrivingStats::StepFit EstimateFrom(const std::vector<Point>& points, const std::vector<bool>& inOrder,
                                        Tolerance tol, int& misfits)
{
    using StepFit = CPileDrivingStats::StepFit;
    StepFit fit;
    misfits = std::numeric_limits<int>::max();
    std::vector<std::size_t> fitted;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].fitted)
            fitted.push_back(i);
    }
    if (fitted.size() < 2)
        return fit;
    // Lengths typed to the cm or mm that repeat from one blow to the next:
    // blows went in by less than the lengths' rounding, and within it any
    // step as long as the rounding or longer spreads them as evenly. Such
    // lengths show no step, whichever fits.
    const bool finerThanTyped =
        tol > 0.0004 && std::any_of(points.begin() + 1, points.end(), [&](const Point& p) {
            const auto i = static_cast<std::size_t>(&p - points.data());
            return inOrder[i] && !p.fitted && std::abs(p.own) > static_cast<double>(kTol)
                   && std::abs(p.x - points[i - 1].x) <= static_cast<double>(kTol);
        });
    // Blows that went in at one rate throughout, by less than the unit
    // (a length typed a unit deeper every few blows, evenly), tell no
    // step: any step spreads them as evenly. The finest step the typing
    // tells, its unit, from the first length, every typed length a group
    // at its line; an estimate.
    const Point& shallowest = points[fitted.front()];
    const Point& deepest = points[fitted.back()];
    const bool creeps = deepest.x - shallowest.x
                        < tol.unit * static_cast<double>(deepest.placedUpTo - shallowest.placedUpTo);
    if (finerThanTyped && creeps && OneRate(CrossingsOf(points, fitted))) {
        fit.increment = static_cast<float>(tol.unit);
        fit.origin = static_cast<float>(points[fitted.front()].own);
        fit.told = false;
        misfits = 0;
        return fit;
    }
    const double first = points[fitted.front()].x;
    const double span = points[fitted.back()].x - first;
    // Each step begins at a blow: a step found from two blows' lengths,
    // the first of them one of the blows of the record's first step (the
    // only place a step's start must lie within one step of the record's
    // start). Tried shortest first.
    double largestSet = 0.0;
    for (std::size_t j = 0; j + 1 < fitted.size(); ++j) {
        const Point& a = points[fitted[j]];
        const Point& b = points[fitted[j + 1]];
        largestSet = std::max(largestSet, (b.x - a.x) / static_cast<double>(b.blow - a.blow));
    }
    const double longest = std::min(span + tol, std::max(kLongestUsualStep, largestSet + tol));
    struct Candidate {
        double delta;
        std::size_t a; // indices into fitted
        std::size_t b;
        bool whole;    // the rise from a to b itself, not a share of it
        int share;     // how many steps the rise is taken to span
        bool operator>(const Candidate& o) const { return delta != o.delta ? delta > o.delta : a > o.a; }
    };
    // Steps whose first blows have no record (or no length) leave a rise
    // of two to four steps between the blows that begin steps.
    constexpr int kMostSharedSteps = 4;
    const auto candidates = [&](auto visit) {
        std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> queue;
        const auto push = [&](std::size_t a, std::size_t b, double least) {
            const double rise = points[fitted[b]].x - points[fitted[a]].x;
            queue.push({rise, a, b, true, 1});
            for (int m = 2; m <= kMostSharedSteps; ++m) {
                if (rise / m >= least)
                    queue.push({rise / m, a, b, false, m});
            }
        };
        std::vector<double> leastOf(fitted.size(), 0.0);
        for (std::size_t a = 0; a + 1 < fitted.size(); ++a) {
            const double lead = points[fitted[a]].x - first;
            if (lead > longest)
                break;
            // No step is shorter than the unit the lengths were typed in.
            const double least = std::max({kShortestStep, tol.unit, lead - tol});
            leastOf[a] = least;
            auto b = static_cast<std::size_t>(
                std::lower_bound(fitted.begin() + static_cast<std::ptrdiff_t>(a) + 1, fitted.end(), least,
                                 [&](std::size_t i, double d) { return points[i].x - points[fitted[a]].x < d; })
                - fitted.begin());
            if (b < fitted.size())
                push(a, b, least);
            // A record of two steps may hold one step start only: the last
            // step, from this blow on, spread over the whole step.
            const Point& from = points[fitted[a]];
            const Point& last = points[fitted.back()];
            if (last.blow > from.blow) {
                const double whole = (last.x - from.x) * static_cast<double>(last.blow - from.blow + 1)
                                     / static_cast<double>(last.blow - from.blow);
                if (whole >= least)
                    queue.push({whole, a, fitted.size(), false, 1});
            }
        }
        std::size_t tried = 0;
        while (!queue.empty() && tried++ < kMostCandidates) {
            const Candidate c = queue.top();
            queue.pop();
            if (c.delta > longest)
                break;
            // The rise between two step starts is the step within the
            // rounding of both lengths: of the steps that close, those an
            // engineer counts over, from the mark blow a was read at.
            const double window = 2.0 * tol / static_cast<double>(c.share);
            const double origin = points[fitted[c.a]].own;
            if (!CountedStepsNear(c.delta, window, tol.unit, [&](double delta) { return visit(delta, origin); }))
                return;
            if (c.whole && c.b + 1 < fitted.size())
                push(c.a, c.b + 1, leastOf[c.a]);
        }
    };
    std::vector<Cut> cuts;
    // What the steps of a fit say of the counts: whether any step holds
    // more than one blow, whether two steps whose counts the lengths show
    // hold different counts, and the count they show where they agree. The counts shown are those of the steps
    // between two step starts, of the first step where the record begins
    // at its start, and of the last where its blows (two or more) spread
    // over the whole step; a first step the record begins inside, or a
    // last one the drive ended inside, shows no count.
    struct Counts {
        bool several = false;
        bool differ = false;
        std::int64_t shown = 0; // 0: none shown
    };
    const auto countsOf = [&](double delta, double origin) {
        Counts counts;
        const auto show = [&](std::int64_t count) {
            counts.differ = counts.differ || (counts.shown > 0 && count != counts.shown);
            counts.shown = count;
        };
        const Cut& last = cuts.back();
        const std::int64_t lastCount = points.back().blow - last.first + 1 + last.lead;
        counts.several = lastCount > 1;
        for (std::size_t g = 0; g + 1 < cuts.size(); ++g) {
            const std::int64_t count = StepCount(cuts, g, points.back().blow);
            counts.several = counts.several || count > 1;
            const double start = origin + static_cast<double>(cuts[g].k) * delta;
            if (g > 0
                || (cuts[g].first == points.front().blow
                    && std::abs(points[cuts[g].firstFitted].x - start) <= points[cuts[g].firstFitted].tol))
                show(count);
        }
        if (lastCount > 1) {
            const double start = origin + static_cast<double>(last.k) * delta;
            bool whole = true;
            for (std::size_t i = last.firstFitted; i < last.endFitted && whole; ++i) {
                const double expected = start
                                        + static_cast<double>(points[i].blow - last.first + last.lead) * delta
                                              / static_cast<double>(lastCount);
                whole = !points[i].fitted || std::abs(points[i].x - expected) <= tol;
            }
            if (whole)
                show(lastCount);
        }
        return counts;
    };
    // A fit whose shown counts are all one count of several blows tells
    // nothing: it rests on where a first or last step, whose count is not
    // shown, cut its blows (a drive of one set with its last blow typed
    // short fits steps of two, three or seven blows as well as of one).
    const auto tellsNothing = [&](double delta, double origin) {
        const Counts counts = countsOf(delta, origin);
        return !counts.differ && counts.shown > 1;
    };
    // The shortest step every blow fits, passing by those that tell
    // nothing. Any other step that fits every blow, shorter (one that tells
    // nothing) or longer, fits the lengths as well: they do not tell which
    // of them the blows were counted over.
    bool found = false;
    bool otherFits = false;
    std::int64_t searched = 0;
    // The groups of the step found: a step that makes them too is the same
    // step within the lengths' rounding (0.305 m for a foot typed to the
    // cm), not another.
    std::vector<std::int64_t> foundGroups;
    const auto groupsOf = [&]() {
        std::vector<std::int64_t> firsts;
        firsts.reserve(cuts.size());
        for (const Cut& cut : cuts)
            firsts.push_back(cut.first);
        return firsts;
    };
    const std::int64_t lastBlow = points.back().blow;
    // The blows that went in between the first and the deepest, counted
    // over those in depth order: a record driven again and again holds
    // ten times the blows of the depth its run of blows spans.
    const double blowsSpanned =
        static_cast<double>(points[fitted.back()].placedUpTo - points[fitted.front()].placedUpTo);
    // Whether the step found leaves most groups with one or two blows, its
    // lines a few roundings apart, the blows going in by less than three
    // roundings: no candidate where a round step fits every blow as well
    // (where every blow goes in by one set, any step fits: it is the set).
    bool thin = false;
    // Hard driving: blows that go in by less than a few units of the
    // lengths' rounding fit many short steps within it (groups of one to
    // three blows, lines a few mm apart, none whole steps from the start).
    // The step is looked for among the round ones engineers count over,
    // from least on, each from a blow of the record's first step on whose
    // every line a blow stands: the shortest whose groups are not mostly
    // of one or two blows, from its closest start.
    // Of the round steps that fit, the one whose lines lie closest to the
    // blows (a short drive fits a step it was not counted over where its
    // lines fall on the drive's, 1.5 ft for 0.5 m), said to be an estimate
    // where another fits too. Where lengths repeat (blows that went in by
    // less than the rounding), shares of the step fit the blows that place
    // steps nearly as closely; multiples of it fit only where their counts
    // are near alike, their lines much further off: of the steps that fit
    // with their lines as close as twice the closest, the longest.
    double fruitlessFrom = std::numeric_limits<double>::infinity();
    // A soft drive's blows (one or two a step) stand each on its own line
    // or between two, and groups of one or two blows are the count, not a
    // sign of lines set too close.
    const bool soft = Soft(span, blowsSpanned, tol.unit);
    const auto countedSearch = [&](double least) {
        struct Start {
            bool any = false;
            double squares = 0.0;
            double delta = 0.0;
            double origin = 0.0;
            // Starts of the step that cut the blows elsewhere fit too.
            bool elsewhere = false;
        };
        // A search from a longer step on than one that found none finds
        // none: the round steps it tries are some of those.
        const std::vector<double> steps = RoundStepsBetween(least, longest);
        if (!steps.empty() && steps.front() >= fruitlessFrom)
            return false;
        std::vector<Start> fits;
        for (const double delta : steps) {
            // Steps that fit where every count is near alike (a multiple
            // of the step) are tried once the step is known; of the others
            // only those whose lines may fall on its.
            const double shortest = fits.empty() ? 0.0 : fits.front().delta;
            if (!finerThanTyped && !fits.empty() && delta > std::max(1.5 * shortest, shortest + 0.1))
                break;
            Start step;
            std::vector<std::int64_t> stepGroups;
            // A step that is no whole number of the lengths' unit (a foot
            // typed to the mm, a metre typed in inches), or counted from a
            // metric mark in feet or inches, has lines between the marks:
            // the line a blow was read at lies within its rounding of its
            // length. So has a step over lengths typed to the half cm,
            // a rounding wide enough to type a count begun at a foot's mark
            // in (13 ft as 3.96 m, 127 in as 3.225 m) and too narrow to hold
            // the line within it at every blow.
            const bool between = tol.unit > 0.0
                                 && (!OnUnit(delta, tol.unit) || !OnUnit(tol.unit, 0.001) || NoCrewMixes(tol.unit));
            // Tried every eighth of the unit, a line lies within a
            // sixteenth of one of them.
            const double offMark = between ? tol.unit / 16.0 : 0.0;
            const Tolerance near(tol.len + offMark, tol.unit, tol.lead);
            for (std::size_t j = 0; j < fitted.size() && points[fitted[j]].x <= first + delta + tol; ++j) {
                for (const double share : {0.0, -0.125, 0.125, -0.25, 0.25, -0.375, 0.375, -0.5, 0.5}) {
                    if (share != 0.0 && !between)
                        break;
                    const double origin = points[fitted[j]].own + share * tol.unit;
                    double squares = 0.0;
                    if (!EveryLineHasABlow(points, fitted, delta, origin, tol, offMark)
                        || FitSteps(points, delta, origin, near, 0, &cuts, nullptr, &squares) != 0 || cuts.size() < 2
                        || (!soft && MostlyThin(cuts, lastBlow)) || tellsNothing(delta, origin))
                        continue;
                    const std::vector<std::int64_t> groups = groupsOf();
                    const bool other = step.any && groups != stepGroups;
                    if (!step.any || squares < step.squares)
                        step = {true, squares, delta, origin, step.elsewhere};
                    step.elsewhere = step.elsewhere || other;
                    if (stepGroups.empty())
                        stepGroups = groups;
                }
            }
            if (step.any)
                fits.push_back(step);
        }
        if (fits.empty()) {
            if (!steps.empty())
                fruitlessFrom = std::min(fruitlessFrom, steps.front());
            return false;
        }
        double closest = fits.front().squares;
        for (const Start& f : fits)
            closest = std::min(closest, f.squares);
        Start chosen;
        for (const Start& f : fits) {
            // Blows that share typed lengths: the longest of the closest;
            // else the closest, the shortest of those as close (a share of
            // the step where every count divides).
            if (finerThanTyped ? f.squares <= 2.0 * closest : !chosen.any && f.squares <= 1.01 * closest)
                chosen = f;
        }
        FitSteps(points, chosen.delta, chosen.origin, tol, 0, &cuts);
        const Counts counts = countsOf(chosen.delta, chosen.origin);
        fit.increment = static_cast<float>(chosen.delta);
        fit.origin = static_cast<float>(chosen.origin);
        // Told where no other round step fits the lengths, nor the step
        // from a start that cuts the blows elsewhere (counts near alike).
        fit.told = counts.differ && !finerThanTyped && fits.size() == 1 && !chosen.elsewhere;
        found = true;
        foundGroups = groupsOf();
        return true;
    };
    // Hard driving: more than 200 blows a metre.
    const bool hard = span < kHardSet * blowsSpanned;
    // Hard driving whose lengths were typed: the step whose lines the rate
    // of the blows bends at, from the record's first blow. Where blows
    // share typed lengths, any step as long as the rounding or longer
    // spreads them within it, and only where the rate bends tells the
    // step; where the round steps found fit from other starts as well
    // (counts near alike), it tells the start too.
    const auto bentSearch = [&]() {
        if (!(tol.unit > 0.0))
            return false;
        // From the mark the count began at: the likeliest the first length
        // may stand for (over lengths in inches or hundredths of a foot the
        // metric mark, else the length as typed), unless the rate bends at
        // the lines from a tenth of a foot its rounding holds clearly
        // closer (by two lines' cost, as BestMark asks); a length typed off
        // both (177 in beside 4.5 m) is no mark. From a mark a cm or a few
        // mm off the engineer's (3.80 m for 12.5 ft in inches, 3.96 m for
        // 13 ft typed to the cm), half the step fits closer than the step:
        // its lines between bend the fitted line to follow the bends that
        // lie a few blows from the lines, and 1.5 m was found as 0.75 m.
        const std::vector<Crossing> crossings = CrossingsOf(points, fitted);
        const double margin = 6.0 * std::log(static_cast<double>(std::max<std::size_t>(crossings.size(), 2)));
        double opening = 0.0;
        double delta = 0.0;
        double lowest = std::numeric_limits<double>::infinity();
        const std::vector<double> marks = MarksOf(points[fitted.front()]);
        for (std::size_t m = 0; m < marks.size(); ++m) {
            constexpr double kTenthFoot = 0.03048;
            const double mark = marks[m];
            if (m > 0 && !OnUnit(mark, kTenthFoot))
                continue;
            double score = 0.0;
            const double step = StepWhereCountsBend(crossings, mark, tol.unit, longest, &score);
            if (step > 0.0 && score < lowest - (std::isfinite(lowest) ? margin : 0.0)) {
                lowest = score;
                delta = step;
                opening = mark;
            }
        }
        if (!(delta > 0.0))
            return false;
        // The groups the step cuts; the fit to the crossings is the test of
        // the step (a blow's length alone lies anywhere in its rounding).
        FitSteps(points, delta, opening, tol, std::numeric_limits<int>::max(), &cuts);
        if (cuts.size() < 2 || MostlyThin(cuts, lastBlow) || tellsNothing(delta, opening))
            return false;
        fit.increment = static_cast<float>(delta);
        fit.origin = static_cast<float>(opening);
        fit.told = false;
        found = true;
        foundGroups = groupsOf();
        return true;
    };
    // Blows that went in by a rounding or less on the whole: their
    // crossings place every step's line.
    const bool dense = tol.unit > 0.0 && span <= tol.unit * blowsSpanned;
    const bool bentTried = (hard || dense) && finerThanTyped;
    // The bent search's lines run from the mark it chose.
    bool fromTheBend = false;
    if (bentTried && bentSearch()) {
        otherFits = false;
        fromTheBend = true;
    } else if (hard && countedSearch(tol.unit)) {
        otherFits = false;
    } else {
    candidates([&](double delta, double origin) {
        if (found && std::abs(delta - static_cast<double>(fit.increment)) <= 1e-6)
            return true; // the same step from another start
        const bool fits = FitSteps(points, delta, origin, tol, 0, &cuts, &searched) == 0 && cuts.size() >= 2;
        if (found) {
            if (fits && groupsOf() == foundGroups) {
                // The same step within the rounding: the one counted over
                // is the rounder (0.25 m, not 0.82 ft typed in feet).
                if (Roundness(delta) > Roundness(static_cast<double>(fit.increment))) {
                    fit.increment = static_cast<float>(delta);
                    fit.origin = static_cast<float>(origin);
                }
                return searched < kMostChecks;
            }
            otherFits = fits;
            return !fits && searched < kMostChecks;
        }
        if (!fits || tellsNothing(delta, origin)) {
            otherFits = otherFits || fits;
            return true;
        }
        fit.increment = static_cast<float>(delta);
        fit.origin = static_cast<float>(origin);
        // Every step of one blow: the lengths went in by one set, and any
        // whole number of blows could have been counted as one step.
        const Counts counts = countsOf(delta, origin);
        fit.told = (counts.differ || (counts.shown == 0 && counts.several)) && !finerThanTyped;
        found = true;
        foundGroups = groupsOf();
        thin = static_cast<double>(fit.increment) < kThinLines * tol.unit && span < 3.0 * tol.unit * blowsSpanned
               && MostlyThin(cuts, lastBlow);
        return fit.told && !otherFits && !thin;
    });
    // Steps whose lines lie a few roundings apart, or, for lengths typed in
    // inches or hundredths of a foot, none that fits every blow as its
    // length was read from the mark: the round steps, their lines between
    // the marks too.
    if (found && thin) {
        const StepFit shortest = fit;
        const std::vector<std::int64_t> shortestGroups = foundGroups;
        if (countedSearch(static_cast<double>(fit.increment) - 1e-9)) {
            // The lengths fit the shorter step as well: they do not tell.
            fit.told = false;
        } else {
            fit = shortest;
            foundGroups = shortestGroups;
        }
    } else if (!found && !hard && tol.unit > 0.0 && (!OnUnit(tol.unit, 0.001) || NoCrewMixes(tol.unit))
               && countedSearch(tol.unit)) {
        otherFits = false;
    }
    }
    // A record begins on a step's mark where its steps fit from there: of
    // the starts a step fits from, its first blow's (over lengths in inches
    // or hundredths of a foot, the metric mark it stands for).
    const double opening = MarksBetweenTheLengths(points) ? MarkOfTheOpening(points) : points[fitted.front()].own;
    const auto fromOpening = [&](int most) {
        const auto delta = static_cast<double>(fit.increment);
        if (FitSteps(points, delta, opening, tol, most, &cuts) <= most && cuts.size() >= 2
            && !(most == 0 && tellsNothing(delta, opening)))
            fit.origin = static_cast<float>(opening);
    };
    if (found) {
        if (!fromTheBend)
            fromOpening(0);
        // Steps a rounding longer or shorter that fit too: the roundest of
        // them is taken, and none is told.
        otherFits = CloserNeighbourStep(points, fitted, tol, fit) || otherFits;
        fit.told = fit.told && !otherFits && !MultipleOrShareFits(points, tol, fit);
        // A step whose lines split the steps counted over (their counts
        // alike by twos or threes) gives way to the step at whose lines the
        // blows' rate bends.
        if (!fit.told && !hard && !bentTried && !soft) {
            bool multiple = false;
            const auto fitsEveryBlow = [&](double step, double from) {
                return FitSteps(points, step, from, tol, 0, &cuts) == 0 && cuts.size() >= 2;
            };
            for (StepFit m = MultipleTheRateBendsAt(points, tol, fit, false, fitsEveryBlow); m.increment > 0.0f;
                 m = MultipleTheRateBendsAt(points, tol, fit, false, fitsEveryBlow)) {
                fit = m;
                multiple = true;
            }
            if (multiple)
                fromOpening(0);
        }
        // A hard drive's step the lengths alone leave an estimate (a
        // multiple or share fits, or the step from other starts, counts
        // near alike): the step whose lines the blows' rate bends at, from
        // the record's first blow, where the crossings tell it.
        if (hard && !fit.told && !bentTried)
            bentSearch();
        misfits = 0;
        return fit;
    }
    // Lengths typed off, or a drive of one set: the step with the fewest
    // blows off it, the shortest of those, again passing by a fit of every
    // blow that tells nothing.
    int fewest = std::numeric_limits<int>::max();
    std::int64_t checks = 0;
    candidates([&](double delta, double origin) {
        const int off = FitSteps(points, delta, origin, tol, fewest - 1, &cuts, &checks);
        if (off < fewest && cuts.size() >= 2 && !(off == 0 && tellsNothing(delta, origin))) {
            fewest = off;
            fit.increment = static_cast<float>(delta);
            fit.origin = static_cast<float>(origin);
        }
        return checks < kMostChecks;
    });
    if (fit.increment > 0.0f)
        fromOpening(fewest);
    fit.told = false;
    misfits = fewest;
    return fit;
}

// Whether the lengths were read down to their unit (off the mark below
// the blow): where that reading leaves less than half as many blows off
// the steps of delta from origin as the nearest.
bool ReadDown(const std::vector<PileDrivingBlowRecord>& records, const std::vector<std::size_t>& order,
              const Tolerance& tol, double delta, double origin)
{
    if (!(tol.unit > 0.0) || !(delta > 0.0))
        return false;
    std::vector<bool> inOrder;
    std::vector<Cut> cuts;
    const std::vector<Point> points = PointsOf(records, order, inOrder);
    // Blows that share a typed length went in by less than its rounding:
    // where in it a step's line lies their counts cannot show.
    if (std::any_of(points.begin(), points.end(), [](const Point& p) { return p.repeat; }))
        return false;
    const int nearest = FitSteps(points, delta, origin, tol, std::numeric_limits<int>::max(), &cuts);
    if (nearest == 0)
        return false;
    // Lengths read down leave few blows off; where both readings leave
    // many (hard driving, its blows sharing typed lengths), they tell
    // nothing and are taken as typed.
    const int down = FitSteps(PointsOf(records, order, inOrder, true), delta, origin, tol, nearest / 2, &cuts);
    return 2 * down < nearest;
}

// A step typed as a third or a sixth of a metre, which no decimal holds,
// is that third: the typed step, to its own three or more decimals, is
// the third rounded to the nearest or down. Any other step is as typed.
double AsCounted(float typed)
{
    const auto step = static_cast<double>(typed);
    for (int decimals = 3; decimals <= 6; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        if (std::abs(std::round(step * scale) / scale - step) > std::max(1.0e-7, step * 2.4e-7))
            continue;
        const double sixths = std::round(step * 6.0);
        const double third = sixths / 6.0;
        if (sixths >= 1.0 && (std::abs(std::round(third * scale) - step * scale) <= 1e-3
                              || std::abs(std::floor(third * scale) - step * scale) <= 1e-3))
            return third;
        return step;
    }
    return step;
}

// The mark steps counted from origin (a length of the drive, typed in the
// drive's unit) begin at. An engineer typing whole inches or hundredths of
// a foot may count from a metric mark: 4 m shows as 157 in (3.9878 m), and
// steps from the length as typed put every line 12 mm short, so that a
// blow typed an inch below a line opens its step. Such a length off a
// whole foot stands for the 5 cm mark (4 m, 4.5 m) or, where none, the cm
// mark within its rounding, where that is the only one of them there; a
// whole foot (13 ft, 3.9624 m) is a mark of the unit the lengths were
// typed in and stays, as does any length typed in mm or cm. readDown: the
// length was read off the mark below it, so the mark lies up to a unit
// deeper.
double CountedFrom(double origin, double driveUnit, bool readDown)
{
    const double unit = UnitTypedIn(origin, driveUnit);
    constexpr double kFoot = 0.3048;
    if (!(unit > 0.0) || OnUnit(unit, 0.001) || OnUnit(origin, kFoot))
        return origin;
    const double centre = origin + (readDown ? unit / 2.0 : 0.0);
    // Within half the unit, so that the blow typed at the length stays in
    // the first step (a blow's own reach is a hair wider).
    const double reach = unit / 2.0;
    for (const double mark : {0.05, 0.01}) {
        const double nearest = std::round(centre / mark) * mark;
        const bool only = std::abs(nearest - centre) <= reach
                          && std::abs(nearest + mark - centre) > reach && std::abs(nearest - mark - centre) > reach;
        if (only)
            return nearest;
    }
    return origin;
}

// The marks a drive whose first length placing a step is `opening` may
// have been counted from, likeliest first: the metric mark it stands for
// (157 in is 4 m), the length as typed, and the tenths of a foot within its
// rounding (11.3 ft typed as 136 in; 13 ft typed to the cm as 3.96).
std::vector<double> MarksOf(const Point& opening)
{
    std::vector<double> marks = {CountedFrom(opening.own, opening.unit, false)};
    const auto add = [&](double mark) {
        if (std::none_of(marks.begin(), marks.end(), [&](double m) { return std::abs(m - mark) <= 1e-6; }))
            marks.push_back(mark);
    };
    add(opening.own);
    constexpr double kTenthFoot = 0.03048;
    const double nearest = std::round(opening.own / kTenthFoot);
    for (const double k : {nearest, nearest - 1.0, nearest + 1.0}) {
        if (std::abs(k * kTenthFoot - opening.own) <= opening.tol)
            add(k * kTenthFoot);
    }
    return marks;
}

// How closely steps of delta from origin fit the blows, as a score that
// weighs what they leave against the lines they take (lower is closer):
// the count of blows down to each crossing (CrossingsOf; a blow whose
// length differs from the one before's went past the lower end of its
// rounding, so the count there is known to a blow, however far apart the
// blows lie) rises evenly within a step and bends at its lines only.
// Infinite where the counts bend elsewhere, or too few tell.
double StepScore(const std::vector<Crossing>& crossings, double delta, double origin)
{
    if (crossings.size() < 8)
        return std::numeric_limits<double>::infinity();
    const BentFit fit = FitBentLine(crossings, origin, delta);
    const auto c = static_cast<double>(crossings.size());
    return fit.meanSquare <= 0.25 && fit.lines >= 3
               ? c * std::log(std::max(fit.meanSquare, 1e-6)) + 3.0 * static_cast<double>(fit.lines) * std::log(c)
               : std::numeric_limits<double>::infinity();
}

// The mean square (in blows squared) a bent line fitted at the lines
// counted over leaves n crossings: each is known to a blow, evenly (a
// twelfth), spread by 1/sqrt(180 n); twice that spread is allowed, as
// StepWhereCountsBend and OneRate allow.
double TypingLeaves(std::size_t n)
{
    return 1.0 / 12.0 + 2.0 * 0.0745 / std::sqrt(static_cast<double>(std::max<std::size_t>(n, 1)));
}

// A record begun inside a step (a second record of the pile, its first
// blow at 6.30 m of half metres counted from 4 m) has no line at its first
// length: of the places within one step the lines may run from, below the
// first blow, the one whose steps fit the crossings best, and its score.
// Tried every 32nd of the step.
double PlaceWhereTheRateBends(const std::vector<Point>& points, const std::vector<Crossing>& crossings,
                              double delta, double& score)
{
    score = std::numeric_limits<double>::infinity();
    const auto opening = std::find_if(points.begin(), points.end(), [](const Point& p) { return p.fitted; });
    if (crossings.size() < 8 || !(delta > 0.0) || opening == points.end())
        return 0.0;
    double best = opening->own;
    constexpr int kPlaces = 32;
    for (int k = 0; k < kPlaces; ++k) {
        const double origin = opening->own - static_cast<double>(k) * delta / kPlaces;
        const double s = StepScore(crossings, delta, origin);
        if (s < score) {
            score = s;
            best = origin;
        }
    }
    return best;
}

// The place, tried every 32nd of the step, settled where the steps fit
// the crossings best within a 32nd of a step either side, every quarter
// mm: the lines of the engineer's count lie within a mm or two of it.
double SettleThePlace(const std::vector<Crossing>& crossings, double delta, double place)
{
    constexpr double kQuarterMm = 0.00025;
    double best = place;
    double lowest = StepScore(crossings, delta, place);
    const double reach = delta / 32.0;
    for (double t = -reach; t <= reach; t += kQuarterMm) {
        const double s = StepScore(crossings, delta, place + t);
        if (s < lowest) {
            lowest = s;
            best = place + t;
        }
    }
    return best;
}

// A metric step counted from a 5 cm mark (half metres from 4 m, thirds
// from 5 m) has its lines on a grid that the mark and the step share (5 cm,
// 1/60 m): its spacing, 0 where the step has none (a foot).
double MarksGrid(double delta)
{
    // Steps and the 5 cm mark in 600ths of a metre (a third is 200); a step
    // typed as a float lies a few millionths off its 600ths.
    constexpr double kPerMetre = 600.0;
    constexpr std::int64_t kMark = 30;
    const double inGrid = delta * kPerMetre;
    if (std::abs(inGrid - std::round(inGrid)) > 1e-4 || inGrid < 1.0)
        return 0.0;
    return static_cast<double>(std::gcd(kMark, static_cast<std::int64_t>(std::llround(inGrid)))) / kPerMetre;
}

// A place settled is the line of the grid steps of delta share with the
// 5 cm marks nearest it, where that lies within the rounding of the lengths
// (unit) or a few mm.
double OnTheMarksGrid(double place, double delta, double unit)
{
    const double shared = MarksGrid(delta);
    if (!(shared > 0.0))
        return place;
    const double onGrid = std::round(place / shared) * shared;
    constexpr double kSettled = 0.003;
    return std::abs(onGrid - place) <= std::max(kSettled, unit) ? onGrid : place;
}

// A mark typed to the cm or mm stands for a place within its rounding: the
// engineer's marks may lie between two whole cm (half metres counted from
// 4.005 m, or from 127 in typed as 3.23). Where steps of delta from the
// mark leave blows off their spread, but from a place within the mark's
// rounding leave at most a tenth as many, the lines run from that place
// (the middle one of those that leave the fewest), the lengths read as
// typed: lines from the mark, or with the lengths read down, put a blow a
// unit short of a line into its step.
double WithinTheMark(const std::vector<Point>& points, double delta, double mark, const Tolerance& tol)
{
    if (!(tol.unit > 0.0) || !OnUnit(mark, tol.unit))
        return mark;
    // Blows that go in by less than half the unit on the whole share their
    // lengths so that a line anywhere in a rounding fits them: the mark.
    const auto opening = std::find_if(points.begin(), points.end(), [](const Point& p) { return p.fitted; });
    const auto deepest = std::find_if(points.rbegin(), points.rend(), [](const Point& p) { return p.fitted; });
    if (opening == points.end()
        || deepest->x - opening->x
               < 0.5 * tol.unit * static_cast<double>(deepest->placedUpTo - opening->placedUpTo))
        return mark;
    const int atTheMark = FitSteps(points, delta, mark, tol, std::numeric_limits<int>::max(), nullptr);
    if (atTheMark == 0)
        return mark;
    constexpr int kTries = 10;
    int fewest = atTheMark;
    std::vector<double> best;
    for (int k = -kTries / 2 + 1; k < kTries / 2; ++k) {
        const double place = mark + tol.unit * static_cast<double>(k) / kTries;
        const int off = FitSteps(points, delta, place, tol, fewest, nullptr);
        if (off < fewest) {
            fewest = off;
            best = {place};
        } else if (off == fewest && !best.empty()) {
            best.push_back(place);
        }
    }
    if (best.empty() || 10 * fewest > atTheMark)
        return mark;
    return best[best.size() / 2];
}

// Whether a length lies more than a few mm off every line of the grid
// steps of delta share with the 5 cm marks (as OnTheMarksGrid has it):
// no line of a metric step counted from a mark. False where the step has
// no such grid (a foot).
bool OffTheMarksGrid(double at, double delta)
{
    constexpr double kOnALine = 0.003;
    const double shared = MarksGrid(delta);
    return shared > 0.0 && std::abs(std::round(at / shared) * shared - at) > kOnALine;
}

// Whether steps of delta from place run at the mark's lines: within a unit
// of the lengths of them (the blows read otherwise: read down to the unit,
// or typed in another). Unless the place is a line of the grid the step
// shares with the 5 cm marks and the mark is none: a record in whole
// inches begun a little inside a step has a first length that stands for
// no mark (196 in, 22 mm short of the 5 m line its counts bend at), and
// its lines run where the counts bend.
bool AtTheMarksLines(double place, double mark, double delta, double unit)
{
    return std::abs(std::remainder(place - mark, delta)) <= unit
           && (!OffTheMarksGrid(mark, delta) || OffTheMarksGrid(place, delta));
}

// Of the marks the drive may have been counted from, the one steps of
// delta fit best from; a later mark must fit clearly better than an
// earlier one (by what a line costs), as the first is the likeliest.
double BestMark(const std::vector<Point>& points, const std::vector<std::size_t>& fitted, double delta,
                double* score = nullptr)
{
    const std::vector<double> marks = MarksOf(points[fitted.front()]);
    double best = marks.front();
    // Where each blow has a length of its own, a mark a few mm off moves
    // the bends by a part of a blow, less than the typing hides: the
    // likeliest mark stands.
    if (std::none_of(points.begin(), points.end(), [](const Point& p) { return p.repeat; })) {
        if (score != nullptr) {
            const std::vector<Crossing> crossings = CrossingsOf(points, fitted);
            *score = StepScore(crossings, delta, best);
        }
        return best;
    }
    // The marks lie within the rounding of the opening's unit: the blows
    // typed in it tell them apart, and those another crew typed only in a
    // unit finer than the marks lie apart. Lengths to the cm after 177 in
    // hold the lines from 4.5 m and from 4.4958 m alike, and their
    // crossings would tip the choice by chance; hundredths of a foot after
    // 136 in tell 11.3 ft from 3.45 m.
    const auto [lo, hi] = std::minmax_element(marks.begin(), marks.end());
    const double spread = *hi - *lo;
    std::vector<std::size_t> opening;
    for (const std::size_t i : fitted) {
        if (points[i].part == points[fitted.front()].part || points[i].unit < spread)
            opening.push_back(i);
    }
    const std::vector<Crossing> told = CrossingsOf(points, opening);
    double lowest = std::numeric_limits<double>::infinity();
    const double margin = 6.0 * std::log(static_cast<double>(std::max<std::size_t>(told.size(), 2)));
    for (const double mark : marks) {
        const double s = StepScore(told, delta, mark);
        if (s < lowest - (std::isfinite(lowest) ? margin : 0.0)) {
            lowest = s;
            best = mark;
        }
    }
    if (score != nullptr)
        *score = opening.size() == fitted.size() ? lowest : StepScore(CrossingsOf(points, fitted), delta, best);
    return best;
}

// Where the record began inside a step (a second record of the pile, its
// first blow at 6.30 m of half metres counted from 4 m), no line lies at
// its first length: from the mark the counts bend where no line is (the
// fit leaves more than the typing hides), and from a place inside the
// first step they bend at every line. Such a place more than a unit of the
// lengths off the mark's lines, over a drive that crosses at least four
// lines (fewer leave the place and the step to fit each other), is where
// the lines run from; else the mark. score: the score of the steps from
// the one returned. settle: the place settled (SettleThePlace), else as
// tried (enough to score the step).
double MarkOrPlaceInside(const std::vector<Point>& points, const std::vector<std::size_t>& fitted, double delta,
                         double mark, double& score, bool settle = true)
{
    const std::vector<Crossing> crossings = CrossingsOf(points, fitted);
    constexpr std::size_t kLeastLines = 4;
    const auto tight = [&](double origin) {
        const BentFit fit = FitBentLine(crossings, origin, delta);
        return fit.meanSquare <= TypingLeaves(crossings.size()) && fit.lines >= kLeastLines + 2;
    };
    if (crossings.size() < 8 || tight(mark))
        return mark;
    double placeScore = 0.0;
    const double place = PlaceWhereTheRateBends(points, crossings, delta, placeScore);
    // A place within a unit of the mark's lines is the mark, its blows
    // read otherwise (read down to the unit, or typed in another).
    const double unit = std::max(points[fitted.front()].unit, RoundingOf(points).unit);
    if (!std::isfinite(placeScore) || !(placeScore < score) || !tight(place))
        return mark;
    // Settled, unless tried more than a unit off the mark's lines where
    // the settling is not asked for (enough to score the step).
    const bool near = std::abs(std::remainder(place - mark, delta)) <= unit;
    if (near && !OffTheMarksGrid(mark, delta))
        return mark;
    if (!settle && !near) {
        score = placeScore;
        return place;
    }
    // Tried every 32nd of the step, a place may lie more than a unit off
    // the mark's lines and settle within a unit of them: the mark's.
    const double best = SettleThePlace(crossings, delta, place);
    if (AtTheMarksLines(best, mark, delta, unit))
        return mark;
    if (!settle) {
        score = placeScore;
        return place;
    }
    const double settled = OnTheMarksGrid(best, delta, unit);
    score = StepScore(crossings, delta, settled);
    return settled;
}

// Whether a length may have been typed at a mark an engineer counts from:
// a 5 cm mark or a tenth of a foot (whole feet among them) lies within its
// rounding.
bool StandsForAMark(const Point& p)
{
    constexpr double kFiveCm = 0.05;
    constexpr double kTenthFoot = 0.03048;
    for (const double mark : {kFiveCm, kTenthFoot}) {
        if (std::abs(std::round(p.own / mark) * mark - p.own) <= p.tol)
            return true;
    }
    return false;
}

// Lengths in whole inches or hundredths of a foot: of the round steps from
// the marks the drive may begin at, the one that fits the blows as closely
// with the fewest lines (a share of the step, a few inches, fits as
// closely with more; a step whose lines cut through a step's even spread
// fits worse), each line costing what three blows' worth of misfit would.
// increment -1 where no round step fits; score: its StepScore.
struct RoundFromTheMark {
    double increment = -1.0;
    double origin = 0.0;
    double score = std::numeric_limits<double>::infinity();
    // The lines run from a place inside the record's first step.
    bool inside = false;
    // The mark the drive began at, where they do not.
    double mark = 0.0;
};

RoundFromTheMark RoundStepFromTheMark(const std::vector<Point>& points, const Tolerance& tol, double longest)
{
    RoundFromTheMark best;
    std::vector<std::size_t> fitted;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].fitted)
            fitted.push_back(i);
    }
    if (fitted.size() < 4 || !(tol.unit > 0.0))
        return best;
    std::vector<RoundFromTheMark> tried;
    for (const double delta : RoundStepsBetween(std::max(0.05, 2.0 * tol.unit), longest)) {
        double score = 0.0;
        const double atTheMark = BestMark(points, fitted, delta, &score);
        const double mark = MarkOrPlaceInside(points, fitted, delta, atTheMark, score, false);
        if (!std::isfinite(score))
            continue;
        tried.push_back({delta, mark, score, std::abs(mark - atTheMark) > 1e-9, atTheMark});
        if (score < best.score)
            best = tried.back();
    }
    // A step that is only a whole number of 2.5 cm, its lines from a place
    // the search moved them to, fits the crossings' scatter (0.525 m beside
    // 0.5 m over lengths to the cm whose marks lie between the cm): it gives
    // way to the roundest step near it that takes no more lines and whose
    // fit lies within a line's cost of it, as StepWhereCountsBend does.
    if (best.increment > 0.0 && Roundness(best.increment) <= Roundness(0.025)) {
        const std::vector<Crossing> crossings = CrossingsOf(points, fitted);
        const double lineCost = 3.0 * std::log(static_cast<double>(crossings.size()));
        const std::size_t lines = FitBentLine(crossings, best.origin, best.increment).lines;
        const double found = best.increment;
        const double lowest = best.score;
        for (const RoundFromTheMark& t : tried) {
            const double apart = std::abs(t.increment - found);
            if (apart > 0.075 + 1e-9 || apart >= 0.2 * found - 1e-9 || t.score > lowest + lineCost
                || Roundness(t.increment) <= Roundness(best.increment)
                || FitBentLine(crossings, t.origin, t.increment).lines > lines)
                continue;
            best = t;
        }
    }
    if (best.inside) {
        // Settled within a unit of the mark's lines, the lines are the
        // mark's (as MarkOrPlaceInside).
        const double unit = std::max(points[fitted.front()].unit, tol.unit);
        const double place = SettleThePlace(CrossingsOf(points, fitted), best.increment, best.origin);
        best.inside = !AtTheMarksLines(place, best.mark, best.increment, unit);
        best.origin = best.inside ? OnTheMarksGrid(place, best.increment, unit) : best.mark;
    }
    return best;
}

// A drive that stopped advancing for a while: the hammer kept striking at
// one length (a pause the engineer typed as the same length, blow after
// blow), or the pile was pulled back and driven down again to where it
// was. Those blows are in the step they were struck in, but the rate of
// the blows tells the step only where the length advances with them: the
// count down to each line grows by the held blows at once, which no even
// spread of a step's blows holds, and a step of a few units, one of whose
// lines falls on the stretch, would seem to fit better. Between two blows
// that place steps, half again as many blows as the rise between them may
// take (over the rounding of the lengths, at the slower set of the blows on
// either side) tell such a stretch; the blows beyond what the rise takes at
// the set after it are its held blows. A record driven over and over
// holds more blows off its depth order than in it: its passes are no
// stretch of a drive, and none is taken out.
std::vector<bool> BlowsThatDoNotAdvance(const std::vector<Point>& points)
{
    std::vector<bool> held(points.size(), false);
    std::vector<std::size_t> fitted;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].fitted)
            fitted.push_back(i);
    }
    // The set on either side is read over this many lengths, so that the
    // rounding of any one of them moves it little.
    constexpr std::size_t kSide = 6;
    // A set read over fewer blows than this moves with the rounding.
    constexpr std::int64_t kSetBlows = 8;
    if (fitted.size() < 2 * kSide + 2)
        return held;
    const auto setOver = [&](std::size_t from, std::size_t to) {
        const Point& a = points[fitted[from]];
        const Point& b = points[fitted[to]];
        return (b.x - a.x) / static_cast<double>(b.blow - a.blow);
    };
    std::size_t count = 0;
    for (std::size_t m = kSide; m + 1 + kSide < fitted.size(); ++m) {
        const Point& a = points[fitted[m]];
        const Point& b = points[fitted[m + 1]];
        const std::int64_t gap = b.blow - a.blow;
        if (gap <= 2)
            continue;
        const double before = setOver(m - kSide, m);
        const double after = setOver(m + 1, m + 1 + kSide);
        const double slower = std::min(before, after);
        if (!(slower > 0.0))
            continue;
        const double rise = b.x - a.x;
        // The most blows the rise may have taken: its rounding at the
        // slower set, and a blow either side.
        const double most = (rise + std::max(a.unit, b.unit)) / slower + 2.0;
        if (!std::isfinite(most) || 2.0 * static_cast<double>(gap) <= 3.0 * most)
            continue;
        // The blows the rise took: the drive takes up again after the
        // stretch, at the set of the blows after it, read over enough of
        // them that the rounding of a length moves it little, and no more
        // (a step's line may lie further on).
        std::size_t to = m + 2;
        while (to < m + 1 + kSide && points[fitted[to]].blow - b.blow < kSetBlows)
            ++to;
        const double took = std::round(rise / setOver(m + 1, to));
        if (!std::isfinite(took))
            continue;
        const double blows = static_cast<double>(gap);
        auto extra = static_cast<std::int64_t>(blows - std::clamp(took, 1.0, blows));
        // The blows of the stretch that place no step, last first: the
        // blow before b is where the drive takes up again.
        for (std::size_t i = fitted[m + 1]; i-- > fitted[m] + 1 && extra > 0;) {
            if (!points[i].fitted) {
                held[i] = true;
                --extra;
                ++count;
            }
        }
    }
    if (3 * count > points.size())
        std::fill(held.begin(), held.end(), false);
    return held;
}

} // namespace

CPileDrivingStats::StepFit CPileDrivingStats::EstimateStep() const
{
    // The step is read from the blows that advance: those of a stretch held
    // at one length or pulled back are left out, the blows after them
    // numbered on as if they had not been struck (the groups, cut from
    // the step on every blow, keep them where they were struck).
    const std::vector<std::size_t> struck = BlowOrder();
    std::vector<bool> inOrder;
    std::vector<Point> nearest = PointsOf(m_records, struck, inOrder);
    const std::vector<bool> held = BlowsThatDoNotAdvance(nearest);
    std::vector<PileDrivingBlowRecord> advancing;
    std::vector<std::size_t> order;
    if (std::find(held.begin(), held.end(), true) != held.end()) {
        std::int32_t left = 0;
        for (std::size_t i = 0; i < struck.size(); ++i) {
            if (held[i]) {
                ++left;
                continue;
            }
            PileDrivingBlowRecord record = m_records[struck[i]];
            record.blowNumber -= left;
            order.push_back(advancing.size());
            advancing.push_back(record);
        }
        nearest = PointsOf(advancing, order, inOrder);
    } else {
        order = struck;
    }
    const std::vector<PileDrivingBlowRecord>& records = advancing.empty() ? m_records : advancing;
    const Tolerance tol = RoundingOf(nearest);
    // Lengths read to the nearest, then read down to their cm or mm (off
    // the mark below the blow); then, where neither fits every blow, with
    // a step that lacks its first blow (a copy saved without a blow
    // deleted there): the first reading that fits every blow, else the one
    // that leaves the fewest off.
    StepFit fit;
    int misfits = std::numeric_limits<int>::max();
    // Hard driving whose steps fit lengths read to the nearest from a
    // start other than the record's first blow may fit them read down from
    // that blow: a record begins on a step's mark where a reading lets its
    // steps fit from there (hard driving read down to the mm fits steps
    // from the second blow as read to the nearest, its first group one or
    // two blows, as a blow stands within a mm of nearly any line).
    const auto opening = std::find_if(nearest.begin(), nearest.end(), [](const Point& p) { return p.fitted; });
    const auto deepest = std::find_if(nearest.rbegin(), nearest.rend(), [](const Point& p) { return p.fitted; });
    const bool hard = opening != nearest.end()
                      && deepest->x - opening->x
                             < kHardSet * static_cast<double>(deepest->placedUpTo - opening->placedUpTo);
    // Lengths in inches or hundredths of a foot are not read down: their
    // steps run from the metric mark the first stands for.
    const bool marks = MarksBetweenTheLengths(nearest);
    // A step whose lines run from a mark the first length stands for (a
    // tenth of a foot its rounding holds, 11.3 ft typed 3.44, where the
    // blows' rate bends) begins on it: read down, the step would run from
    // the length as typed.
    const auto offTheOpening = [&]() {
        if (!hard || marks)
            return false;
        const std::vector<double> from = MarksOf(*opening);
        return std::none_of(from.begin(), from.end(), [&](double mark) {
            return std::abs(static_cast<double>(fit.origin) - mark) <= 1e-6;
        });
    };
    for (const bool lead : {false, true}) {
        for (const bool down : {false, true}) {
            const bool readDownTooFromTheOpening = down && !lead && misfits == 0 && offTheOpening();
            if ((misfits == 0 && !readDownTooFromTheOpening) || (down && !(tol.unit > 0.0)))
                continue;
            std::vector<bool> readOrder;
            const std::vector<Point> points = down ? PointsOf(records, order, readOrder, true) : nearest;
            int off = 0;
            StepFit read = EstimateFrom(points, down ? readOrder : inOrder, Tolerance(tol.len, tol.unit, lead), off);
            if (readDownTooFromTheOpening) {
                if (off == 0 && read.increment > 0.0f
                    && std::abs(static_cast<double>(read.origin) - opening->own) <= 1e-6) {
                    fit = read;
                    fit.roundedDown = true;
                }
                continue;
            }
            if (read.increment > 0.0f && (off < misfits || fit.increment < 0.0f)) {
                fit = read;
                fit.roundedDown = down;
                fit.firstBlowMissing = lead;
                misfits = off;
            }
        }
    }
    // A step found from a mark typed to the cm or mm whose lines lie within
    // its rounding (marks between two whole cm): from there, read as typed,
    // where that leaves fewer blows off than the reading found.
    if (fit.increment > 0.0f && misfits > 0 && !fit.firstBlowMissing) {
        const auto step = static_cast<double>(fit.increment);
        const double place = WithinTheMark(nearest, step, static_cast<double>(fit.origin), tol);
        if (place != static_cast<double>(fit.origin)
            && FitSteps(nearest, step, place, tol, misfits, nullptr) < misfits) {
            fit.origin = static_cast<float>(place);
            fit.roundedDown = false;
        }
    }
    // Over lengths in whole inches or hundredths of a foot, the round step
    // from the mark the drive began at; for hard driving, the one at whose
    // lines the blows' rate bends.
    const bool twoUnits = DriveUnitsOf(records, order).Switches();
    // Blows that go in by three roundings or more on the whole show their
    // count at every blow, no rate that bends between lines: their lengths
    // alone place the lines, unless the step found is a few typing units
    // (a stretch of blows that did not advance, taken out, leaves such a
    // step); a soft drive's always.
    const auto found = static_cast<double>(fit.increment);
    const bool few = found < kThinLines * tol.unit || Roundness(found) <= Roundness(0.025);
    const double setsSpanned =
        opening != nearest.end() ? static_cast<double>(deepest->placedUpTo - opening->placedUpTo) : 0.0;
    const double spanned = opening != nearest.end() ? deepest->x - opening->x : 0.0;
    const bool ownCounts = opening != nearest.end() && tol.unit > 0.0 && spanned >= 3.0 * tol.unit * setsSpanned;
    const bool placedByLengths = ownCounts && (!few || Soft(spanned, setsSpanned, tol.unit));
    // Over lengths typed to the cm or mm, whose lines the search places at
    // typed lengths, a step of a few units where the blows' sets are finer
    // than the typing (the engineer's lines lie between two typed values,
    // half metres from 4.005 m). Not where the blows went in at one rate,
    // which tells no step (the unit found stands), nor over a record driven
    // over and over, most of its blows off its depth order: its passes are
    // no one drive whose rate bends.
    const auto drivenOnce = [&]() {
        const auto off = static_cast<std::size_t>(std::count(inOrder.begin(), inOrder.end(), false));
        return 3 * off <= inOrder.size();
    };
    const auto oneRate = [&]() {
        std::vector<std::size_t> fitted;
        for (std::size_t i = 0; i < nearest.size(); ++i) {
            if (nearest[i].fitted)
                fitted.push_back(i);
        }
        return OneRate(CrossingsOf(nearest, fitted));
    };
    const bool fewUnits = found < kThinLines * tol.unit && drivenOnce() && !oneRate();
    // Over lengths typed to the cm or mm, a step the search leaves an
    // estimate where the record's first length stands for no mark an
    // engineer counts from (the record began inside a step): the search
    // counts from blows' lengths, none of which stands at a line there, and
    // finds a share of the step (a sixth of a metre for a third) or a step
    // of another unit whose lines fall near (a half foot for 0.25 m). Only
    // the round step from a place inside the first step that fits every
    // blow as its hammer counts spread them replaces it (counts near alike
    // fit a longer step's bent line as closely, not its even spread).
    const bool estimate = !fit.told && tol.unit > 0.0 && !marks && !twoUnits && !fewUnits
                          && opening != nearest.end() && !StandsForAMark(*opening);
    if (fit.increment > 0.0f && (marks || twoUnits || fewUnits || estimate) && !placedByLengths) {
        RoundFromTheMark round = RoundStepFromTheMark(nearest, tol, kLongestUsualStep);
        if (estimate) {
            std::vector<Cut> cuts;
            if (!round.inside || FitSteps(nearest, round.increment, round.origin, tol, 0, &cuts) != 0)
                round = RoundFromTheMark{};
        }
        // A round step the search found gives way to a whole multiple of
        // it only where it is a few typing units (a step and twice it fit
        // alike where neighbouring counts are near alike: the shorter is
        // kept, as for counts that share a factor).
        const double times = round.increment / found;
        const bool multiple = times > 1.5 && std::abs(times - std::round(times)) <= 1e-4 * times;
        // The step found stands where it fits the counts as closely (a foot
        // beside 0.3 m over a short drive).
        std::vector<std::size_t> fitted;
        for (std::size_t i = 0; i < nearest.size(); ++i) {
            if (nearest[i].fitted)
                fitted.push_back(i);
        }
        double foundScore = std::numeric_limits<double>::infinity();
        if (fitted.size() >= 2) {
            const double mark = BestMark(nearest, fitted, found, &foundScore);
            MarkOrPlaceInside(nearest, fitted, found, mark, foundScore, false);
        }
        // (by more than a line's cost: the typing's chance moves a score
        // by less).
        const bool closer = !std::isfinite(foundScore)
                            || round.score < foundScore - 3.0 * std::log(static_cast<double>(fitted.size()));
        if (round.increment > 0.0 && (!multiple || few || estimate) && closer) {
            const bool same = std::abs(round.increment - found) <= 1e-6;
            fit.told = fit.told && same;
            fit.increment = static_cast<float>(round.increment);
            fit.origin = static_cast<float>(round.origin);
            fit.roundedDown = false;
            fit.firstBlowMissing = false;
        } else if (round.inside && std::abs(round.increment - found) <= 1e-6) {
            // The step found, over a record begun inside a step: its lines
            // run from where the blows' rate bends.
            fit.origin = static_cast<float>(round.origin);
            fit.roundedDown = false;
        }
    }
    // Hard driving, whichever way its step was found: a step whose counts
    // run alike by twos or threes is a share of the step at whose lines
    // the blows' rate bends (0.375 m for 0.75 m typed in 0.01 ft).
    if (hard && fit.increment > 0.0f && !fit.told && !fit.roundedDown && !fit.firstBlowMissing) {
        std::vector<std::size_t> fitted;
        for (std::size_t i = 0; i < nearest.size(); ++i) {
            if (nearest[i].fitted)
                fitted.push_back(i);
        }
        const std::vector<Crossing> crossings = CrossingsOf(nearest, fitted);
        const auto bends = [&](double step, double from) { return std::isfinite(StepScore(crossings, step, from)); };
        for (StepFit m = MultipleTheRateBendsAt(nearest, tol, fit, true, bends); m.increment > 0.0f;
             m = MultipleTheRateBendsAt(nearest, tol, fit, true, bends))
            fit = m;
    }
    return fit;
}

float CPileDrivingStats::EstimateIncrement() const
{
    return EstimateStep().increment;
}

bool CPileDrivingStats::BuildEntries(float& increment, std::vector<PileDrivingBlowEntry>& entries) const
{
    entries.clear();
    const StepFit fit = EstimateStep();
    increment = fit.increment;
    if (MathOperation::IsLess(increment, 0.0f, kTol))
        return false;
    GroupBySteps(increment, fit.origin, entries, fit.roundedDown, fit.firstBlowMissing);
    return !entries.empty();
}

void CPileDrivingStats::GroupByWholeSteps(float increment, float origin,
                                          std::vector<PileDrivingBlowEntry>& entries) const
{
    if (!(increment > 0.0f)) {
        GroupBySteps(increment, origin, entries);
        return;
    }
    entries.clear();
    const std::vector<std::size_t> order = BlowOrder();
    std::vector<bool> inOrder;
    std::vector<Point> points = PointsOf(m_records, order, inOrder);
    if (points.empty())
        return;
    // The step as counted (a third typed as 0.3333 is a third), its lines
    // from the mark origin was typed from (4 m for 157 in); a blow opens
    // the step whose line lies within the rounding of its length, read to
    // the nearest or down as the lengths show.
    const Tolerance tol = RoundingOf(points);
    const double delta = AsCounted(increment);
    double from = CountedFrom(static_cast<double>(origin), tol.unit, false);
    // Steps from the drive's first length: from the mark it was counted
    // from, of those its rounding holds the one the steps fit best from (a
    // tenth of a foot typed in inches or to the cm: 11.3 ft as 136 in, 13
    // ft as 3.96).
    std::vector<std::size_t> fitted;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].fitted)
            fitted.push_back(i);
    }
    const bool fromTheFirstLength =
        fitted.size() >= 2 && std::abs(points[fitted.front()].own - static_cast<double>(origin)) <= 1e-6;
    double score = 0.0;
    // Where the lines lie within the rounding of the mark, not on it, the
    // groups still stand at the mark's lines, as typed.
    double shownFrom = 0.0;
    if (fromTheFirstLength) {
        from = BestMark(points, fitted, delta, &score);
        shownFrom = from;
        from = WithinTheMark(points, delta, from, tol);
    }
    const bool within = fromTheFirstLength && from != shownFrom;
    // The step typed over a record begun inside a step, the initial
    // length left at its first blow: the lines run from where the blows'
    // rate bends, and whether the lengths were read down is told from
    // there (from the first length's lines either reading leaves many
    // blows off). Lines within the first length's rounding are read as
    // typed.
    const double lines =
        fromTheFirstLength && !within ? MarkOrPlaceInside(points, fitted, delta, from, score) : from;
    if (!within && ReadDown(m_records, order, tol, delta, lines)) {
        points = PointsOf(m_records, order, inOrder, true);
        from = CountedFrom(static_cast<double>(origin), tol.unit, true);
    } else {
        from = lines;
    }
    const auto stepOf = [&](const Point& q) {
        return static_cast<std::int64_t>(std::floor((q.x - from + q.tol) / delta));
    };
    std::vector<PileDrivingBlowEntry> steps; // in blow order
    std::vector<std::int64_t> missing;
    std::int64_t current = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        // Blows out of depth order stay in the group of their number.
        if (!p.fitted)
            continue;
        const std::int64_t k = stepOf(p);
        if (!steps.empty() && k <= current)
            continue;
        PileDrivingBlowEntry step;
        step.firstBlow = static_cast<std::int32_t>(steps.empty() ? points.front().blow : p.blow);
        step.embeddedLength = static_cast<float>((within ? shownFrom : from) + static_cast<double>(k) * delta);
        // Blows deleted at the step's start, by its sets: in no group.
        std::int64_t none = 0;
        if (!steps.empty()) {
            const std::int64_t back = SetsBeforeFirst(points, i, from + static_cast<double>(k) * delta,
                                                      [&](const Point& q) { return stepOf(q) == k; });
            none = std::clamp<std::int64_t>(p.blow - 1 - points[i - 1].blow, 0, back);
        }
        steps.push_back(step);
        missing.push_back(none);
        current = k;
    }
    FinishGroups(std::move(steps), missing, points.front().blow, static_cast<float>(points.front().own),
                 points.back().blow, entries);
}

void CPileDrivingStats::GroupBySteps(float increment, float origin, std::vector<PileDrivingBlowEntry>& entries,
                                     bool roundedDown, bool firstBlowMissing) const
{
    entries.clear();
    const std::vector<std::size_t> order = BlowOrder();
    std::vector<bool> inOrder;
    std::vector<Point> points = PointsOf(m_records, order, inOrder);
    if (points.empty())
        return;
    const Tolerance tol = RoundingOf(points);
    if (roundedDown)
        points = PointsOf(m_records, order, inOrder, true);
    std::vector<PileDrivingBlowEntry> steps; // in blow order
    std::vector<std::int64_t> missing;
    if (increment > 0.0f) {
        std::vector<Cut> cuts;
        FitSteps(points, static_cast<double>(increment), static_cast<double>(origin),
                 Tolerance(tol.len, tol.unit, firstBlowMissing), std::numeric_limits<int>::max(), &cuts);
        for (const Cut& cut : cuts) {
            PileDrivingBlowEntry step;
            step.firstBlow = static_cast<std::int32_t>(cut.first);
            // A group stands at the length of its blows: its first in depth
            // order, which may share the length of the blow before it (a
            // step opened by a blow its rounding holds at the line), not
            // the next length typed.
            std::size_t at = cut.firstFitted;
            for (std::size_t j = cut.firstFitted; j-- > 0 && points[j].blow >= cut.first;) {
                if (points[j].fitted || points[j].repeat)
                    at = j;
            }
            step.embeddedLength = static_cast<float>(points[at].own);
            steps.push_back(step);
            missing.push_back(cut.missingBefore);
        }
    } else {
        // No step: only blows at one length share a group.
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!inOrder[i])
                continue;
            if (!steps.empty()
                && std::abs(points[i].own - static_cast<double>(steps.back().embeddedLength))
                       <= static_cast<double>(kTol))
                continue;
            PileDrivingBlowEntry step;
            step.firstBlow = static_cast<std::int32_t>(steps.empty() ? points.front().blow : points[i].blow);
            step.embeddedLength = static_cast<float>(points[i].own);
            steps.push_back(step);
            missing.push_back(0);
        }
        // Lengths that fall from the first blow to the last (a drive typed
        // from its deepest blow) have no depth order to stand groups at:
        // each stands where its first blow does, the record's first group
        // at the first blow's length, not the shallowest.
        if (points.back().own < points.front().own - static_cast<double>(kTol)) {
            for (PileDrivingBlowEntry& step : steps) {
                if (const PileDrivingBlowRecord* first = FindRecord(step.firstBlow))
                    step.embeddedLength = first->embeddedLength;
            }
        }
    }
    FinishGroups(std::move(steps), missing, points.front().blow, static_cast<float>(points.front().own),
                 points.back().blow, entries);
}

void CPileDrivingStats::FinishGroups(std::vector<PileDrivingBlowEntry> steps,
                                     const std::vector<std::int64_t>& missingBefore, std::int64_t firstBlow,
                                     float firstLength, std::int64_t lastBlow,
                                     std::vector<PileDrivingBlowEntry>& entries) const
{
    if (steps.empty()) {
        // Every blow out of depth order with every other: one group.
        PileDrivingBlowEntry step;
        step.firstBlow = static_cast<std::int32_t>(firstBlow);
        step.embeddedLength = firstLength;
        steps.push_back(step);
    }
    // Every blow from a group's first to the next group's is in it, but for
    // the blows deleted at the next step's start.
    for (std::size_t g = 0; g < steps.size(); ++g) {
        const std::int64_t end = g + 1 < steps.size()
                                     ? steps[g + 1].firstBlow - (g + 1 < missingBefore.size() ? missingBefore[g + 1] : 0)
                                     : lastBlow + 1;
        steps[g].hammerCount = static_cast<std::int32_t>(end - steps[g].firstBlow);
    }
    entries.assign(steps.rbegin(), steps.rend());
    const auto m = static_cast<std::int32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].number = m - static_cast<std::int32_t>(i);
        AverageRange(entries[i]);
    }
}

bool CPileDrivingStats::EndsHoldTheBlows(float initial, float last) const
{
    if (m_records.empty())
        return false;
    std::vector<bool> inOrder;
    const double rounding = RoundingOf(PointsOf(m_records, BlowOrder(), inOrder)).len;
    const auto [least, most] = std::minmax_element(
        m_records.begin(), m_records.end(),
        [](const PileDrivingBlowRecord& a, const PileDrivingBlowRecord& b) { return a.embeddedLength < b.embeddedLength; });
    return static_cast<double>(initial) <= static_cast<double>(least->embeddedLength) + rounding
           && static_cast<double>(last) >= static_cast<double>(most->embeddedLength) - rounding;
}

std::vector<std::int32_t> CPileDrivingStats::OutOfDepthOrder() const
{
    std::vector<bool> inOrder;
    const std::vector<Point> points = PointsOf(m_records, BlowOrder(), inOrder);
    std::vector<std::int32_t> blows;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!inOrder[i])
            blows.push_back(static_cast<std::int32_t>(points[i].blow));
    }
    return blows;
}

void CPileDrivingStats::SortRecords(int order)
{
    sortByLength<PileDrivingBlowRecord>(
        m_records, order, [](const PileDrivingBlowRecord& r) { return r.IsEmpty(); },
        [](const PileDrivingBlowRecord& r) { return r.embeddedLength; });
    RebuildIndex();
}

void CPileDrivingStats::AverageRange(PileDrivingBlowEntry& entry) const
{
    if (!entry.IsValid())
        return;
    PileDrivingBlowRecord average;
    average.embeddedLength = entry.embeddedLength;
    int counted = 0;
    int withEtr = 0;
    ForEachBlow(entry.firstBlow, std::int64_t{entry.firstBlow} + entry.hammerCount - 1, [&](std::size_t p) {
        const PileDrivingBlowRecord& r = m_records[p];
        addValues(average, r, withEtr);
        if (counted == 0) {
            average.blowNumber = r.blowNumber;
            average.time = r.time;
        }
        ++counted;
    });
    if (counted != 0)
        divideValues(average, counted, withEtr);
    entry.average = average;
}

PileDrivingBlowRecord CPileDrivingStats::AverageAll(const std::vector<PileDrivingBlowEntry>& entries)
{
    PileDrivingBlowRecord sum;
    int counted = 0;
    int withEtr = 0;
    std::uint32_t baseTime = 0;
    // 64 bits: many groups far apart in time must not overflow the sum.
    std::int64_t differences = 0;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->IsValid() || it->average.IsEmpty())
            continue;
        const PileDrivingBlowRecord& a = it->average;
        sum.embeddedLength += a.embeddedLength;
        addValues(sum, a, withEtr);
        if (counted == 0)
            baseTime = a.time;
        else
            differences += std::int64_t{a.time} - std::int64_t{baseTime};
        ++counted;
    }
    if (counted == 0)
        return {};
    sum.embeddedLength /= static_cast<float>(counted);
    divideValues(sum, counted, withEtr);
    // The mean of every counted time, the first one's among them, kept in
    // differences to the first so that no sum of times overflows.
    sum.time = static_cast<std::uint32_t>(std::int64_t{baseTime}
                                          + std::llround(static_cast<double>(differences) / static_cast<double>(counted)));
    sum.blowNumber = 0;
    return sum;
}

void CPileDrivingStats::SortEntries(std::vector<PileDrivingBlowEntry>& entries, int order)
{
    sortByLength<PileDrivingBlowEntry>(
        entries, order, [](const PileDrivingBlowEntry& e) { return !e.IsValid(); },
        [](const PileDrivingBlowEntry& e) { return e.embeddedLength; });
}

std::int64_t CPileDrivingStats::SumHammerCountsBefore(const std::vector<PileDrivingBlowEntry>& entries, int i)
{
    std::int64_t sum = 0;
    const std::size_t end = i <= 0 ? 0 : std::min(entries.size(), static_cast<std::size_t>(i));
    for (std::size_t k = 0; k < end; ++k) {
        if (entries[k].IsValid())
            sum += entries[k].hammerCount;
    }
    return sum;
}

