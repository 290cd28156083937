// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PileDrivingBlowEntry.h"
#include "PileDrivingBlowRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The pile-driving monitor's per-blow records (appended in blow order) and
// what is computed from them: embedded lengths spread over a group's blows,
// the typical length step, the groups of blows per step, their averages and
// their order.
//
// Records and groups always name blows by their own numbers: a blow the
// record marks invalid has no record, so a blow's position in the list is not
// its number. Lookups by number go through an index kept sorted by blow
// number, so a record of thousands of blows is grouped and averaged in
// O(n log n), never by a scan per blow.
//
// Lengths are compared within kLengthTolerance (MathOperation::IsEqual and
// its siblings).
class CPileDrivingStats {
public:
    static constexpr float kLengthTolerance = 0.0001f;
    // Order flags of SortRecords and SortEntries.
    static constexpr int kDeepestFirst = 0;
    static constexpr int kShallowestFirst = 1;

    void Clear();
    void Append(const PileDrivingBlowRecord& record);
    std::size_t Count() const { return m_records.size(); }
    const std::vector<PileDrivingBlowRecord>& Records() const { return m_records; }

    // The first record of that blow, nullptr when there is none (and for
    // blow -1). A caller may change the record's values through the pointer,
    // never its blow number.
    PileDrivingBlowRecord* FindRecord(std::int32_t blow);
    const PileDrivingBlowRecord* FindRecord(std::int32_t blow) const;

    // Gives the records of blows s .. s + c - 1 the lengths L + k * step with
    // step = increment / c; when blow s + c has a record less than increment
    // deeper than L, step = (its length - L) / c, so that the group ends where
    // the next one begins. Nothing for c < 1.
    void InterpolateLength(std::int32_t s, std::int32_t c, float length, float increment);

    // The typical rise of embedded length per group, -1 when none can be
    // found: the records are cut into runs over which the rise per blow stays
    // the same; a run's value is its rise; the value most often repeated wins
    // (the deepest on a tie), else the smallest one below the last record's
    // length. Needs at least two records with rising blow numbers.
    float EstimateIncrement() const;

    // Sets increment to EstimateIncrement() and cuts every record into
    // groups of that rise (see the .cpp). The entries run from the deepest
    // group to the shallowest, numbered so that the shallowest is 1, each
    // with its averages. False, with no entries, when there is no estimate.
    bool BuildEntries(float& increment, std::vector<PileDrivingBlowEntry>& entries) const;

    // By embedded length, equal lengths in their old order: kShallowestFirst
    // ascending with empty records last, kDeepestFirst descending with empty
    // records first.
    void SortRecords(int order);

    // The entry's averages over the records of its blows; the first of them
    // gives the blow number and time. With none the average is an empty
    // record at the entry's length. An invalid entry is left as it is.
    void AverageRange(PileDrivingBlowEntry& entry) const;

    // The mean over the valid groups that have an average: every length,
    // value and time. Blow number 0; an empty record when no group counts.
    static PileDrivingBlowRecord AverageAll(const std::vector<PileDrivingBlowEntry>& entries);

    // The order of SortRecords, with an invalid entry in the place of an
    // empty record.
    static void SortEntries(std::vector<PileDrivingBlowEntry>& entries, int order);

    // The hammer counts of the valid entries among the first i, added up
    // without overflow.
    static std::int64_t SumHammerCountsBefore(const std::vector<PileDrivingBlowEntry>& entries, int i);

private:
    // A stretch of records whose lengths rise by the same amount per blow.
    struct Run {
        std::size_t first = 0;       // positions in m_records
        std::size_t last = 0;
        std::int32_t firstBlow = 0;
        std::int64_t blows = 0;      // blow numbers it covers
        float step = 0.0f;           // rise per blow
        float rise = 0.0f;           // step * blows
    };

    // Deepest run first; empty unless there are two or more records whose
    // blow numbers rise.
    std::vector<Run> FindRuns() const;
    // Calls visit(position) for the first record of each blow in
    // [firstBlow, lastBlow], in blow order.
    template <typename Visit>
    void ForEachBlow(std::int64_t firstBlow, std::int64_t lastBlow, Visit visit) const;
    std::vector<std::size_t>::const_iterator LowerBound(std::int64_t blow) const;
    void RebuildIndex();

    std::vector<PileDrivingBlowRecord> m_records;
    // Positions of m_records ordered by blow number, then position.
    std::vector<std::size_t> m_byBlow;
};
