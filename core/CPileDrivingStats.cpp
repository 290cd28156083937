// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPileDrivingStats.h"

#include "MathOperation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr float kTol = CPileDrivingStats::kLengthTolerance;

// Sets (how far a blow went in) closer than this are one set: lengths
// typed to the millimetre, or spread in single precision over tens of
// metres, differ by far less.
constexpr double kSetTolerance = 0.0005;
// How far a whole number of sets may miss a step and still make it.
constexpr double kStepTolerance = 0.001;

// Whether step is a whole number (at least 1) of sets.
bool IsWholeMultiple(double step, double set)
{
    if (!(set > 0.0) || step < set - kStepTolerance)
        return false;
    const double blows = std::round(step / set);
    return blows >= 1.0 && std::abs(step - blows * set) <= kStepTolerance;
}

// The smallest step of which every set is a whole multiple, up to limit;
// false when there is none.
bool CommonMultiple(const std::vector<double>& sets, double limit, double& step)
{
    const double largest = *std::max_element(sets.begin(), sets.end());
    for (int n = 1; n * largest <= limit + kStepTolerance && n <= 100000; ++n) {
        const double candidate = n * largest;
        if (std::all_of(sets.begin(), sets.end(), [&](double s) { return IsWholeMultiple(candidate, s); })) {
            step = candidate;
            return true;
        }
    }
    return false;
}

// A step found from float lengths lands a few millionths off the decimal
// value typed or spread; it is given that value when it is that close.
float Decimal(double step)
{
    const double rounded = std::round(step * 10000.0) / 10000.0;
    return static_cast<float>(std::abs(rounded - step) <= 1e-5 ? rounded : step);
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

// The eight CASE values of a record, added or divided together.
void addValues(PileDrivingBlowRecord& sum, const PileDrivingBlowRecord& r)
{
    sum.csx += r.csx;
    sum.csi += r.csi;
    sum.emx += r.emx;
    sum.fmx += r.fmx;
    sum.rsp += r.rsp;
    sum.rmx += r.rmx;
    sum.rsu += r.rsu;
    sum.etr += r.etr;
}

void divideValues(PileDrivingBlowRecord& sum, int count)
{
    const auto n = static_cast<float>(count);
    sum.csx /= n;
    sum.csi /= n;
    sum.emx /= n;
    sum.fmx /= n;
    sum.rsp /= n;
    sum.rmx /= n;
    sum.rsu /= n;
    sum.etr /= n;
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

float CPileDrivingStats::EstimateIncrement() const
{
    const std::vector<std::size_t> order = BlowOrder();
    if (order.size() < 2)
        return -1.0f;
    // How far each blow went in: the rise to the next record over the blows
    // between (a blow without a record went in too). Blows at the same
    // length as the next one, or below it, tell nothing of the step.
    struct Stretch {
        double set = 0.0;       // the rise per blow where the stretch began
        double rise = 0.0;
        std::int64_t blows = 0;
        std::vector<double> sets;
    };
    std::vector<Stretch> stretches; // runs of equal sets, in blow order
    for (std::size_t j = 0; j + 1 < order.size(); ++j) {
        const PileDrivingBlowRecord& r = m_records[order[j]];
        const PileDrivingBlowRecord& next = m_records[order[j + 1]];
        const double rise = static_cast<double>(next.embeddedLength) - static_cast<double>(r.embeddedLength);
        const std::int64_t blows = std::int64_t{next.blowNumber} - r.blowNumber;
        const double set = rise / static_cast<double>(blows);
        if (!(set > static_cast<double>(kTol)))
            continue;
        if (stretches.empty() || std::abs(set - stretches.back().set) > kSetTolerance)
            stretches.push_back({set, 0.0, 0, {}});
        Stretch& s = stretches.back();
        s.rise += rise;
        s.blows += blows;
        s.sets.push_back(set);
    }
    if (stretches.empty())
        return -1.0f;
    const auto mean = [](const Stretch& s) { return s.rise / static_cast<double>(s.blows); };
    const Stretch& last = stretches.back();
    // The whole drive went in by one set: every blow is a step.
    if (stretches.size() == 1)
        return Decimal(mean(last));

    // The sets before the last stretch, gathered into their values.
    std::vector<double> earlier;
    for (std::size_t k = 0; k + 1 < stretches.size(); ++k)
        earlier.insert(earlier.end(), stretches[k].sets.begin(), stretches[k].sets.end());
    std::sort(earlier.begin(), earlier.end());
    std::vector<std::pair<double, int>> values; // mean, how many sets
    double sum = 0.0;
    for (std::size_t k = 0; k < earlier.size(); ++k) {
        if (k == 0 || earlier[k] - earlier[k - 1] > kSetTolerance) {
            if (!values.empty())
                values.back().first = sum / values.back().second;
            values.emplace_back(earlier[k], 0);
            sum = 0.0;
        }
        sum += earlier[k];
        ++values.back().second;
    }
    values.back().first = sum / values.back().second;
    // A set met once is a length typed off or one blow going in far: the
    // step comes from the sets that repeat, where some do.
    std::vector<double> repeated;
    for (const auto& [value, count] : values) {
        if (count >= 2)
            repeated.push_back(value);
    }
    if (repeated.empty()) {
        for (const auto& value : values)
            repeated.push_back(value.first);
    }
    const double span = static_cast<double>(m_records[order.back()].embeddedLength)
                        - static_cast<double>(m_records[order.front()].embeddedLength);
    double step = 0.0;
    if (!CommonMultiple(repeated, std::max(span / 2.0, *std::max_element(repeated.begin(), repeated.end())), step)) {
        // No common step: the set most blows went in by.
        const auto most = std::max_element(values.begin(), values.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        });
        step = most->first;
    }
    // A stretch between two others holds whole steps. Where every such
    // stretch (two or more) rises by the same wider step than the sets
    // give, each is one step of hammer counts that share a factor: that is
    // the step.
    if (stretches.size() >= 4) {
        const double common = stretches[1].rise;
        bool single = common > step && IsWholeMultiple(common, step);
        for (std::size_t k = 2; single && k + 1 < stretches.size(); ++k)
            single = std::abs(stretches[k].rise - common) <= kStepTolerance;
        if (single)
            step = common;
    }
    // The last stretch may end the drive inside a step: a last group of
    // fewer blows, its lengths spread over the whole step, goes in by a set
    // of its own. Its blows and the one that would have begun the next
    // step then make a whole step.
    const double lastSet = mean(last);
    if (!(lastSet <= step + kStepTolerance && IsWholeMultiple(step, lastSet))) {
        const double whole = static_cast<double>(last.blows + 1) * lastSet;
        if (IsWholeMultiple(whole, step))
            step = whole;
    }
    return Decimal(step);
}

bool CPileDrivingStats::BuildEntries(float& increment, std::vector<PileDrivingBlowEntry>& entries) const
{
    entries.clear();
    increment = EstimateIncrement();
    if (MathOperation::IsLess(increment, 0.0f, kTol))
        return false;
    GroupByIncrement(increment, entries);
    return !entries.empty();
}

void CPileDrivingStats::GroupByIncrement(float increment, std::vector<PileDrivingBlowEntry>& entries) const
{
    entries.clear();
    const std::vector<std::size_t> order = BlowOrder();
    const bool stepped = MathOperation::IsGreater(increment, 0.0f, kTol);
    std::vector<PileDrivingBlowEntry> steps; // in blow order
    bool closed = false;
    for (std::size_t j = 0; j < order.size(); ++j) {
        const PileDrivingBlowRecord& r = m_records[order[j]];
        // A blow that goes in by more than a step has a group of its own.
        bool far = false;
        if (stepped && j + 1 < order.size()) {
            const PileDrivingBlowRecord& next = m_records[order[j + 1]];
            const float set = (next.embeddedLength - r.embeddedLength)
                              / static_cast<float>(std::int64_t{next.blowNumber} - r.blowNumber);
            far = MathOperation::IsGreater(set, increment, kTol);
        }
        if (!steps.empty()) {
            PileDrivingBlowEntry& open = steps.back();
            const float rise = r.embeddedLength - open.embeddedLength;
            const bool within = MathOperation::IsEqual(rise, 0.0f, kTol)
                                || (stepped && rise > 0.0f && MathOperation::IsLess(rise, increment, kTol));
            if (within && !far && !closed) {
                open.hammerCount = r.blowNumber - open.firstBlow + 1;
                continue;
            }
            // Blows without a record before this one count with the group
            // before it, so that the groups follow on.
            open.hammerCount = r.blowNumber - open.firstBlow;
        }
        PileDrivingBlowEntry step;
        step.firstBlow = r.blowNumber;
        step.hammerCount = 1;
        step.embeddedLength = r.embeddedLength;
        steps.push_back(step);
        closed = far;
    }
    entries.assign(steps.rbegin(), steps.rend());
    const auto m = static_cast<std::int32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].number = m - static_cast<std::int32_t>(i);
        AverageRange(entries[i]);
    }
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
    ForEachBlow(entry.firstBlow, std::int64_t{entry.firstBlow} + entry.hammerCount - 1, [&](std::size_t p) {
        const PileDrivingBlowRecord& r = m_records[p];
        addValues(average, r);
        if (counted == 0) {
            average.blowNumber = r.blowNumber;
            average.time = r.time;
        }
        ++counted;
    });
    if (counted != 0)
        divideValues(average, counted);
    entry.average = average;
}

PileDrivingBlowRecord CPileDrivingStats::AverageAll(const std::vector<PileDrivingBlowEntry>& entries)
{
    PileDrivingBlowRecord sum;
    int counted = 0;
    std::uint32_t baseTime = 0;
    // 64 bits: many groups far apart in time must not overflow the sum.
    std::int64_t differences = 0;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->IsValid() || it->average.IsEmpty())
            continue;
        const PileDrivingBlowRecord& a = it->average;
        sum.embeddedLength += a.embeddedLength;
        addValues(sum, a);
        if (counted == 0)
            baseTime = a.time;
        else
            differences += std::int64_t{a.time} - std::int64_t{baseTime};
        ++counted;
    }
    if (counted == 0)
        return {};
    sum.embeddedLength /= static_cast<float>(counted);
    divideValues(sum, counted);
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
