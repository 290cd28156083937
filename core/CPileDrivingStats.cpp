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

// How far a rise per blow may miss a whole number of blows per group and
// still be taken for one. Counts, not lengths: float lengths of tens of
// metres carry about 1e-5 relative error over a group, far inside this.
constexpr double kWholeBlowsTolerance = 0.01;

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

std::vector<CPileDrivingStats::Run> CPileDrivingStats::FindRuns() const
{
    const std::size_t n = m_records.size();
    if (n < 2)
        return {};
    for (std::size_t j = 0; j + 1 < n; ++j) {
        if (m_records[j].blowNumber < 1 || m_records[j + 1].blowNumber <= m_records[j].blowNumber)
            return {};
    }
    const auto blow = [&](std::size_t j) { return std::int64_t{m_records[j].blowNumber}; };
    const auto len = [&](std::size_t j) { return m_records[j].embeddedLength; };
    // Rise per blow from record j to record j + 1. It belongs to record j's
    // group: a group's lengths run on to where the next group begins.
    const auto d = [&](std::size_t j) { return (len(j + 1) - len(j)) / static_cast<float>(blow(j + 1) - blow(j)); };

    std::vector<Run> runs;
    const auto finish = [&](std::size_t first, std::size_t last) {
        Run run;
        run.first = first;
        run.last = last;
        run.firstBlow = m_records[first].blowNumber;
        if (last == n - 1) {
            // The deepest run: its last blow has nothing after it, so its
            // rise counts one step past the last record.
            run.blows = blow(last) - blow(first) + 1;
            run.step = (len(last) - len(first)) / static_cast<float>(blow(last) - blow(first));
            run.rise = run.step * static_cast<float>(run.blows);
        } else {
            // It ends where the next run begins; the rise is measured, not
            // multiplied, so long runs of small steps keep their precision.
            run.blows = blow(last + 1) - blow(first);
            run.rise = len(last + 1) - len(first);
            run.step = run.rise / static_cast<float>(run.blows);
        }
        runs.push_back(run);
    };

    // Walk from the deepest record up; a run keeps going while the rise per
    // blow stays within the tolerance of the rise where the run began.
    std::size_t runLast = n - 1;
    float current = d(n - 2);
    for (std::size_t j = n - 2; j-- > 0;) {
        const float dj = d(j);
        if (!MathOperation::IsEqual(dj, current, kTol)) {
            finish(j + 1, runLast);
            current = dj;
            runLast = j;
        }
    }
    finish(0, runLast);
    return runs;
}

float CPileDrivingStats::EstimateIncrement() const
{
    const std::vector<Run> runs = FindRuns();
    if (runs.size() < 2)
        return -1.0f;
    float threshold = m_records.back().embeddedLength;
    bool lowered = false;
    int bestCount = 0;
    std::size_t best = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        int count = 0;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            if (k != i && MathOperation::IsEqual(runs[k].rise, runs[i].rise, kTol))
                ++count;
        }
        if (count > bestCount) {
            bestCount = count;
            best = i;
        }
        if (MathOperation::IsLess(runs[i].rise, threshold, kTol)) {
            threshold = runs[i].rise;
            lowered = true;
        }
    }
    if (bestCount > 0)
        return runs[best].rise;
    return lowered ? threshold : -1.0f;
}

// Within a run every blow rises by the same step, so its groups all hold
// increment / step blows: the run is cut into pieces of that many. A run
// whose step gives no whole count is one group. Where a run does not hold a
// whole number of groups, the odd piece is the shallowest group when the run
// is the shallowest (a first group cut short at the initial length) and the
// deepest group otherwise (a last group of one blow has no rise of its own
// and so joins the run above it). Every record lands in exactly one group,
// and each group starts at the length its first blow was given.
bool CPileDrivingStats::BuildEntries(float& increment, std::vector<PileDrivingBlowEntry>& entries) const
{
    entries.clear();
    increment = EstimateIncrement();
    if (MathOperation::IsLess(increment, 0.0f, kTol))
        return false;
    const std::vector<Run> runs = FindRuns();
    if (runs.empty())
        return false;

    // Pieces are made deepest first, as the entries are listed.
    const auto addGroup = [&](const Run& run, std::int64_t firstBlow, std::int64_t blows) {
        PileDrivingBlowEntry entry;
        entry.number = static_cast<std::int32_t>(entries.size());
        entry.firstBlow = static_cast<std::int32_t>(firstBlow);
        entry.hammerCount = static_cast<std::int32_t>(blows);
        const PileDrivingBlowRecord* first = FindRecord(entry.firstBlow);
        entry.embeddedLength = first != nullptr
            ? first->embeddedLength
            : m_records[run.first].embeddedLength + static_cast<float>(firstBlow - run.firstBlow) * run.step;
        AverageRange(entry);
        entries.push_back(entry);
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        std::int64_t perGroup = 0;
        if (run.step > 0.0f) {
            const double blowsPerGroup = static_cast<double>(increment) / static_cast<double>(run.step);
            const double whole = std::round(blowsPerGroup);
            if (whole >= 1.0 && std::abs(blowsPerGroup - whole) <= kWholeBlowsTolerance
                && whole <= static_cast<double>(run.blows))
                perGroup = static_cast<std::int64_t>(whole);
        }
        if (perGroup == 0) {
            addGroup(run, run.firstBlow, run.blows);
            continue;
        }
        const bool shallowest = r + 1 == runs.size();
        const std::int64_t odd = run.blows % perGroup;
        const std::int64_t oddFirst = shallowest ? run.firstBlow : run.firstBlow + run.blows - odd;
        const std::int64_t fullFirst = shallowest ? run.firstBlow + odd : run.firstBlow;
        if (odd != 0 && !shallowest)
            addGroup(run, oddFirst, odd);
        for (std::int64_t g = run.blows / perGroup; g-- > 0;)
            addGroup(run, fullFirst + g * perGroup, perGroup);
        if (odd != 0 && shallowest)
            addGroup(run, oddFirst, odd);
    }
    const auto m = static_cast<std::int32_t>(entries.size());
    for (PileDrivingBlowEntry& entry : entries)
        entry.number = m - entry.number;
    return true;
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
