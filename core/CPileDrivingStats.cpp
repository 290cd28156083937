// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPileDrivingStats.h"

#include "MathOperation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

namespace {

constexpr float kTol = CPileDrivingStats::kLengthTolerance;

// No step is shorter than a millimetre: lengths are typed to it at best.
constexpr double kShortestStep = CPileDrivingStats::kShortestIncrement;
// Steps longer than this are looked for only where single blows go in by
// more.
constexpr double kLongestUsualStep = 2.0;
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

// What lengths within tol of their place were typed to: the cm, the mm, or
// nothing coarser than single precision (0).
double GridOf(double tol)
{
    return tol > 0.001 ? 0.01 : tol > 0.0002 ? 0.001 : 0.0;
}

// A step is typed as the lengths are: one found from lengths typed to the
// cm or mm is a whole number of them.
double OnGrid(double step, double tol)
{
    const double grid = GridOf(tol);
    return grid > 0.0 ? std::max(grid, std::round(step / grid) * grid) : Decimal(step);
}

// One blow of the drive, in blow order (the first record of each blow).
struct Point {
    std::int64_t blow = 0;
    double x = 0.0;
    // Its length tells where the steps lie: in depth order, and not at the
    // length of the blow before it.
    bool fitted = false;
    // How many blows up to this one have a length in depth order (fitted,
    // or at the length of the one before).
    std::int64_t placedUpTo = 0;
};

// A group as a fit of the steps cuts it: blows [first, next group's first).
struct Cut {
    std::int64_t first = 0;
    std::int64_t k = 0;       // the step's index from the origin
    std::size_t firstFitted = 0; // the index in the points of its first fitted blow
    std::size_t endFitted = 0;   // one past its last fitted blow
};

// How far a length may lie from where the steps put it: the rounding of
// lengths typed to the cm or mm, else what single precision leaves.
double RoundingOf(const std::vector<Point>& points)
{
    const auto onGrid = [&](double per) {
        return std::all_of(points.begin(), points.end(), [per](const Point& p) {
            const double scaled = p.x * per;
            return std::abs(scaled - std::round(scaled)) <= 1.0e-5 * per;
        });
    };
    const double floatSlack = 1.0e-4;
    if (onGrid(100.0))
        return 0.005 + floatSlack;
    if (onGrid(1000.0))
        return 0.0005 + floatSlack;
    return floatSlack;
}

// The blows in blow order; those out of depth order (not on the longest
// run of blows that never goes up) and those at the length of the blow
// before them do not place the steps.
std::vector<Point> PointsOf(const std::vector<PileDrivingBlowRecord>& records, const std::vector<std::size_t>& order,
                            std::vector<bool>& inOrder)
{
    std::vector<Point> points;
    points.reserve(order.size());
    for (const std::size_t p : order)
        points.push_back({records[p].blowNumber, static_cast<double>(records[p].embeddedLength), false});
    // Longest non-decreasing subsequence (patience sorting).
    std::vector<std::size_t> tails;
    std::vector<std::ptrdiff_t> before(points.size(), -1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto at = std::upper_bound(tails.begin(), tails.end(), points[i].x,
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
    for (std::size_t e = 0; e < points.size(); ++e) {
        if (inOrder[e])
            continue;
        for (const int side : {1, -1}) {
            // The blow of the run beside e, and the run's blows around it.
            std::ptrdiff_t j = static_cast<std::ptrdiff_t>(e) + side;
            while (j >= 0 && j < static_cast<std::ptrdiff_t>(points.size()) && !inOrder[static_cast<std::size_t>(j)])
                j += side;
            if (j < 0 || j >= static_cast<std::ptrdiff_t>(points.size()))
                continue;
            std::ptrdiff_t outer = j + side;
            while (outer >= 0 && outer < static_cast<std::ptrdiff_t>(points.size())
                   && !inOrder[static_cast<std::size_t>(outer)])
                outer += side;
            std::ptrdiff_t inner = static_cast<std::ptrdiff_t>(e) - side;
            while (inner >= 0 && inner < static_cast<std::ptrdiff_t>(points.size())
                   && !inOrder[static_cast<std::size_t>(inner)])
                inner -= side;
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
                break;
            }
        }
    }
    // Several blows at 0 m in a record whose other blows hold lengths were
    // given none (the lengths typed from a later blow on): they place no
    // step. One blow at 0 m is a drive from the surface.
    const auto atZero = [](const Point& p) { return std::abs(p.x) <= static_cast<double>(kTol); };
    const bool noLengthAtZero = std::count_if(points.begin(), points.end(), atZero) > 1
                                && !std::all_of(points.begin(), points.end(), atZero);
    double previous = 0.0;
    bool any = false;
    std::int64_t placed = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (inOrder[i] && !(noLengthAtZero && atZero(points[i]))) {
            points[i].fitted = !any || std::abs(points[i].x - previous) > static_cast<double>(kTol);
            previous = points[i].x;
            any = true;
            ++placed;
        }
        points[i].placedUpTo = placed;
    }
    return points;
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
int FitSteps(const std::vector<Point>& points, double delta, double origin, double tol, int limit,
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
    const auto count = [&](const Cut& cut, double at, std::int64_t from, double c) {
        Misfit m;
        for (std::size_t i = cut.firstFitted; i < cut.endFitted; ++i) {
            if (!points[i].fitted)
                continue;
            const double off = points[i].x - (at + static_cast<double>(points[i].blow - from) * delta / c);
            m.n += std::abs(off) > tol ? 1 : 0;
            m.squares += off * off;
        }
        if (checks != nullptr)
            *checks += static_cast<std::int64_t>(cut.endFitted - cut.firstFitted);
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
        if (g == 0 && out.size() > 1) {
            // The record may begin inside the first step: its blows end a
            // whole share of the step before the second step begins. Blows
            // before its first placed one may be of a step before.
            const std::int64_t next = out[1].first;
            const double end = start + delta;
            return best(cut, end, next, next - first.blow, next - first.blow, end - first.x, next - first.blow);
        }
        if (g + 1 < out.size())
            return count(cut, start, cut.first, static_cast<double>(out[g + 1].first - cut.first));
        if (g > 0) {
            // The last step: its blows over the whole step, or the drive
            // ended inside it.
            const std::int64_t blows = lastBlow - cut.first + 1;
            return best(cut, start, cut.first, blows, blows, last.x - start, last.blow - cut.first);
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
    const auto stepOf = [&](double x) { return static_cast<std::int64_t>(std::floor((x - origin + tol) / delta)); };
    int misfits = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i].fitted)
            continue;
        if (checks != nullptr)
            ++*checks;
        const std::int64_t k = stepOf(points[i].x);
        if (!out.empty() && out.back().k == k) {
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
            // A step whose first blow has no record (or one out of depth
            // order) begins that many blows before its first placed blow.
            const double start = origin + static_cast<double>(k) * delta;
            if (std::abs(points[i].x - start) > tol && points[i].blow > floorBlow) {
                // Its set from the blows after it that stay in the step.
                std::size_t lastIn = i;
                for (std::size_t j = i + 1; j < points.size(); ++j) {
                    if (!points[j].fitted)
                        continue;
                    if (stepOf(points[j].x) != k)
                        break;
                    lastIn = j;
                }
                if (lastIn > i) {
                    const double set =
                        (points[lastIn].x - points[i].x) / static_cast<double>(points[lastIn].blow - points[i].blow);
                    if (set > 0.0) {
                        const auto back = static_cast<std::int64_t>(std::llround((points[i].x - start) / set));
                        cut.first = std::max(floorBlow, points[i].blow - std::max<std::int64_t>(back, 0));
                    }
                }
            }
        }
        out.push_back(cut);
        // The step before the one before is complete: its next step is known.
        if (out.size() >= 2)
            misfits += add(check(out.size() - 2));
        if (misfits > limit)
            return misfits;
    }
    if (!out.empty())
        misfits += add(check(out.size() - 1));
    return misfits;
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
                       double tol)
{
    StepStart best;
    std::vector<Cut> cuts;
    const double first = points[fitted.front()].x;
    for (std::size_t j = 0; j < fitted.size() && points[fitted[j]].x <= first + delta + tol; ++j) {
        const double origin = points[fitted[j]].x;
        double squares = 0.0;
        if (FitSteps(points, delta, origin, tol, 0, &cuts, nullptr, &squares) == 0 && cuts.size() >= 2
            && (!best.fits || squares < best.squares))
            best = {true, origin, squares};
    }
    return best;
}

// How round a step is: the largest of the units steps are counted in
// that it is a whole number of (0.25 for 0.25 m and 0.75 m, 0.02 for
// 0.24 m, 0.1 for 0.3 m).
double Roundness(double step)
{
    for (const double unit : {1.0, 0.5, 0.25, 0.2, 0.1, 0.05, 0.025, 0.02, 0.01, 0.005, 0.0025, 0.002}) {
        const double n = step / unit;
        if (std::abs(n - std::round(n)) <= 1e-6 * std::max(1.0, n))
            return unit;
    }
    return 0.0;
}

// Lengths typed to the cm or mm fit steps a rounding longer or shorter
// than the one counted over where the drive is short (counts 3, 4 and 1
// per 0.1 m typed to the cm fit 0.11 m too). Of the steps next to fit's
// that fit every blow, fit takes the roundest, as steps are counted over
// round lengths, and of those the one whose steps lie closest to the
// blows. True when any other step fits.
bool CloserNeighbourStep(const std::vector<Point>& points, const std::vector<std::size_t>& fitted, double tol,
                         CPileDrivingStats::StepFit& fit)
{
    const double grid = GridOf(tol);
    if (!(grid > 0.0))
        return false;
    const auto found = static_cast<double>(fit.increment);
    std::vector<Cut> cuts;
    double closest = 0.0;
    FitSteps(points, found, static_cast<double>(fit.origin), tol, std::numeric_limits<int>::max(), &cuts, nullptr,
             &closest);
    double roundest = Roundness(found);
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
            const double round = Roundness(delta);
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
bool MultipleOrShareFits(const std::vector<Point>& points, double tol, const CPileDrivingStats::StepFit& fit)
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
        counts[g] = (g + 1 < cuts.size() ? cuts[g + 1].first : lastBlow + 1) - cuts[g].first;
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

CPileDrivingStats::StepFit CPileDrivingStats::EstimateStep() const
{
    StepFit fit;
    std::vector<bool> inOrder;
    const std::vector<Point> points = PointsOf(m_records, BlowOrder(), inOrder);
    std::vector<std::size_t> fitted;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].fitted)
            fitted.push_back(i);
    }
    if (fitted.size() < 2)
        return fit;
    const double tol = RoundingOf(points);
    // Lengths typed to the cm or mm that repeat from one blow to the next:
    // blows went in by less than the lengths' rounding, and within it any
    // step as long as the rounding or longer spreads them as evenly. Such
    // lengths show no step, whichever fits.
    const bool finerThanTyped =
        tol > 0.0004 && std::any_of(points.begin() + 1, points.end(), [&](const Point& p) {
            const auto i = static_cast<std::size_t>(&p - points.data());
            return inOrder[i] && !p.fitted && std::abs(p.x) > static_cast<double>(kTol)
                   && std::abs(p.x - points[i - 1].x) <= static_cast<double>(kTol);
        });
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
        bool operator>(const Candidate& o) const { return delta != o.delta ? delta > o.delta : a > o.a; }
    };
    // Steps whose first blows have no record (or no length) leave a rise
    // of two to four steps between the blows that begin steps.
    constexpr int kMostSharedSteps = 4;
    const auto candidates = [&](auto visit) {
        std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> queue;
        const auto push = [&](std::size_t a, std::size_t b, double least) {
            const double rise = points[fitted[b]].x - points[fitted[a]].x;
            queue.push({rise, a, b, true});
            for (int m = 2; m <= kMostSharedSteps; ++m) {
                if (rise / m >= least)
                    queue.push({rise / m, a, b, false});
            }
        };
        std::vector<double> leastOf(fitted.size(), 0.0);
        for (std::size_t a = 0; a + 1 < fitted.size(); ++a) {
            const double lead = points[fitted[a]].x - first;
            if (lead > longest)
                break;
            const double least = std::max(kShortestStep, lead - tol);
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
                    queue.push({whole, a, fitted.size(), false});
            }
        }
        std::size_t tried = 0;
        while (!queue.empty() && tried++ < kMostCandidates) {
            const Candidate c = queue.top();
            queue.pop();
            if (c.delta > longest)
                break;
            if (!visit(OnGrid(c.delta, tol), points[fitted[c.a]].x))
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
        const std::int64_t lastCount = points.back().blow - last.first + 1;
        counts.several = lastCount > 1;
        for (std::size_t g = 0; g + 1 < cuts.size(); ++g) {
            const std::int64_t count = cuts[g + 1].first - cuts[g].first;
            counts.several = counts.several || count > 1;
            const double start = origin + static_cast<double>(cuts[g].k) * delta;
            if (g > 0
                || (cuts[g].first == points.front().blow && std::abs(points[cuts[g].firstFitted].x - start) <= tol))
                show(count);
        }
        if (lastCount > 1) {
            const double start = origin + static_cast<double>(last.k) * delta;
            bool whole = true;
            for (std::size_t i = last.firstFitted; i < last.endFitted && whole; ++i) {
                const double expected =
                    start + static_cast<double>(points[i].blow - last.first) * delta / static_cast<double>(lastCount);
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
    candidates([&](double delta, double origin) {
        if (found && std::abs(delta - static_cast<double>(fit.increment)) <= 1e-6)
            return true; // the same step from another start
        const bool fits = FitSteps(points, delta, origin, tol, 0, &cuts, &searched) == 0 && cuts.size() >= 2;
        if (found) {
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
        return fit.told && !otherFits;
    });
    if (found) {
        // Steps a rounding longer or shorter that fit too: the roundest of
        // them is taken, and none is told.
        otherFits = CloserNeighbourStep(points, fitted, tol, fit) || otherFits;
        fit.told = fit.told && !otherFits && !MultipleOrShareFits(points, tol, fit);
        return fit;
    }
    // Lengths typed off, or a drive of one set: the step with the fewest
    // blows off it, the shortest of those, again passing by a fit of every
    // blow that tells nothing.
    int fewest = std::numeric_limits<int>::max();
    std::int64_t checks = 0;
    candidates([&](double delta, double origin) {
        const int misfits = FitSteps(points, delta, origin, tol, fewest - 1, &cuts, &checks);
        if (misfits < fewest && cuts.size() >= 2 && !(misfits == 0 && tellsNothing(delta, origin))) {
            fewest = misfits;
            fit.increment = static_cast<float>(delta);
            fit.origin = static_cast<float>(origin);
        }
        return checks < kMostChecks;
    });
    fit.told = false;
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
    GroupBySteps(increment, fit.origin, entries);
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
    std::vector<bool> inOrder;
    const std::vector<Point> points = PointsOf(m_records, BlowOrder(), inOrder);
    if (points.empty())
        return;
    const auto delta = static_cast<double>(increment);
    const auto from = static_cast<double>(origin);
    // A blow on a step's boundary (within the lengths' tolerance) opens
    // that step.
    const auto stepOf = [&](double x) {
        return static_cast<std::int64_t>(std::floor((x - from + static_cast<double>(kTol)) / delta));
    };
    std::vector<PileDrivingBlowEntry> steps; // in blow order
    std::int64_t current = 0;
    for (const Point& p : points) {
        // Blows out of depth order stay in the group of their number.
        if (!p.fitted)
            continue;
        const std::int64_t k = stepOf(p.x);
        if (!steps.empty() && k <= current)
            continue;
        PileDrivingBlowEntry step;
        step.firstBlow = static_cast<std::int32_t>(steps.empty() ? points.front().blow : p.blow);
        step.embeddedLength = static_cast<float>(from + static_cast<double>(k) * delta);
        steps.push_back(step);
        current = k;
    }
    FinishGroups(std::move(steps), points.front().blow, static_cast<float>(points.front().x), points.back().blow,
                 entries);
}

void CPileDrivingStats::GroupBySteps(float increment, float origin, std::vector<PileDrivingBlowEntry>& entries) const
{
    entries.clear();
    std::vector<bool> inOrder;
    std::vector<Point> points = PointsOf(m_records, BlowOrder(), inOrder);
    if (points.empty())
        return;
    std::vector<PileDrivingBlowEntry> steps; // in blow order
    if (increment > 0.0f) {
        std::vector<Cut> cuts;
        FitSteps(points, static_cast<double>(increment), static_cast<double>(origin), RoundingOf(points),
                 std::numeric_limits<int>::max(), &cuts);
        for (const Cut& cut : cuts) {
            PileDrivingBlowEntry step;
            step.firstBlow = static_cast<std::int32_t>(cut.first);
            // A group stands at the length of its blows: its first in depth
            // order.
            step.embeddedLength = static_cast<float>(points[cut.firstFitted].x);
            steps.push_back(step);
        }
    } else {
        // No step: only blows at one length share a group.
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!inOrder[i])
                continue;
            if (!steps.empty() && std::abs(points[i].x - static_cast<double>(steps.back().embeddedLength)) <= static_cast<double>(kTol))
                continue;
            PileDrivingBlowEntry step;
            step.firstBlow = static_cast<std::int32_t>(steps.empty() ? points.front().blow : points[i].blow);
            step.embeddedLength = static_cast<float>(points[i].x);
            steps.push_back(step);
        }
    }
    FinishGroups(std::move(steps), points.front().blow, static_cast<float>(points.front().x), points.back().blow,
                 entries);
}

void CPileDrivingStats::FinishGroups(std::vector<PileDrivingBlowEntry> steps, std::int64_t firstBlow,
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
    // Every blow from a group's first to the next group's is in it.
    for (std::size_t g = 0; g < steps.size(); ++g) {
        const std::int64_t end = g + 1 < steps.size() ? steps[g + 1].firstBlow : lastBlow + 1;
        steps[g].hammerCount = static_cast<std::int32_t>(end - steps[g].firstBlow);
    }
    entries.assign(steps.rbegin(), steps.rend());
    const auto m = static_cast<std::int32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].number = m - static_cast<std::int32_t>(i);
        AverageRange(entries[i]);
    }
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
