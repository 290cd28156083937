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

    // The depth step the blows were counted over, -1 when none can be found
    // (fewer than two records, or no blow deeper than the one before it).
    // Each blow's set (how far it went in) is that step divided by a whole
    // number of blows: the step is the smallest common multiple of the sets
    // that repeat along the drive, widened to the rise of the stretches of
    // equal sets between others where every one of them (two or more) rises
    // by that one wider step; a last stretch that fits no such step is a
    // last group of its own, shorter in blows, when its blows and one more
    // make a whole step. A set that occurs once elsewhere (a length typed
    // off, a blow going in far) does not change the step. A drive that went
    // in by one set throughout is a step per blow.
    float EstimateIncrement() const;

    // Sets increment to EstimateIncrement() and groups the records by it
    // (GroupByIncrement). False, with no entries, when there is no estimate.
    bool BuildEntries(float& increment, std::vector<PileDrivingBlowEntry>& entries) const;

    // The groups of the records, one per step of embedded length, in blow
    // order: a group begins at a blow and holds the blows after it that
    // stand less than increment deeper than it (or at its length), so that
    // no group holds blows an increment or more apart and every record is in
    // exactly one group. A blow that goes in by more than the increment is a
    // group of its own. A group stands at its first blow's length; blows
    // without a record between two groups count with the earlier one. The
    // entries run from the deepest (latest) group to the shallowest,
    // numbered so that the shallowest is 1, each with its averages. With an
    // increment of 0 or less only blows of equal length share a group.
    void GroupByIncrement(float increment, std::vector<PileDrivingBlowEntry>& entries) const;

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
    // The positions of the first record of each blow, in blow order.
    std::vector<std::size_t> BlowOrder() const;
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
