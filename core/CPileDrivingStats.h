// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PileDrivingBlowEntry.h"
#include "PileDrivingBlowRecord.h"
#include "RangeTable.h"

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

    // The shortest increment the side panel, the tool and a saved record
    // take: lengths are typed to the millimetre at best.
    static constexpr float kShortestIncrement = RangeOf(PileParam::DrivingStep).low;

    // The depth step the blows were counted over and where one of the steps
    // begins. Hammer counts spread a step's blows evenly from its start
    // (InterpolateLength): the step is the shortest one for which every
    // step the drive passes holds a blow and the blows of every step lie
    // where their count spreads them, within the rounding of the lengths
    // (the cm, mm, whole inch or hundredth of a foot they are typed in, to
    // the nearest or read down, whichever the lengths fit; a length typed
    // more finely than the others is set against a step's line within its
    // own rounding). No step is shorter than that unit, and one whose
    // groups mostly hold one or two blows gives way to a round step that
    // fits as well. Hard driving (more than 200 blows a metre) is grouped
    // by the round steps engineers count over (whole 2.5 cm, sixths of a
    // metre, half feet): of those that fit, the closest to the blows, told
    // only where no other fits. Of the steps within that
    // rounding the one engineers count over: whole metres and their
    // shares, thirds of a metre, feet, then whole cm or mm (a foot typed
    // to the cm is 0.3048 m, not 0.305 m). A step whose first blows the
    // record lacks (deleted) holds its blows from its first one; its count
    // is told by its sets, as a copy of the record without them tells it.
    // The record may begin inside its first step and end inside its last.
    // Blows out of
    // depth order, and blows at the length of the one before, place no
    // step. Where no step fits every blow (lengths typed off), the shortest
    // step that the fewest blows miss. Where steps a rounding of the
    // lengths longer or shorter fit every blow too, the one whose steps lie
    // closest to the blows. told is false where the lengths cannot tell
    // the step: every blow went in by the same set (any whole number of
    // blows could have been counted as one step, and the step is one
    // blow's set), some blow fits no step, or another step fits every
    // blow as well: a whole multiple or share of it (counts that share a
    // factor), or one a rounding longer or shorter.
    struct StepFit {
        float increment = -1.0f; // -1: none (fewer than two blows at different depths)
        float origin = 0.0f;
        bool told = false;
        // The lengths fit the step read down to their unit (off the mark
        // below the blow), not rounded to the nearest.
        bool roundedDown = false;
        // A step of the fit lacks its first blow with no number missing
        // there (a copy saved without a blow deleted at a step's start).
        bool firstBlowMissing = false;
    };
    StepFit EstimateStep() const;
    float EstimateIncrement() const;

    // Sets increment to EstimateIncrement() and groups the records by its
    // steps (GroupBySteps). False, with no entries, when there is no
    // estimate.
    bool BuildEntries(float& increment, std::vector<PileDrivingBlowEntry>& entries) const;

    // The groups of a step the engineer gave: one per whole step of the
    // increment from origin that holds blows, standing at its start. An
    // origin typed in whole inches or hundredths of a foot off a whole
    // foot is the metric mark it was read from where its rounding holds
    // one (157 in, 3.9878 m, is 4 m; 13 ft stays 3.9624 m); a
    // blow opens the step whose start lies within the rounding of its
    // length (typed to the cm, the mm, or exactly; rounded to the nearest
    // or read down, as the lengths show), so a blow typed 4.914 opens the
    // foot that begins at 4.9144. An increment typed as a third or sixth
    // of a metre to three or more decimals (0.3333, 0.667) is that third.
    // Measured lengths or lengths spread by hammer counts alike, every
    // blow falls into the step its length lies in; a blow out of depth
    // order stays in the group of its number; blows deleted at a step's
    // start are in no group. Entries as GroupBySteps makes them; an
    // increment of 0 or less groups as GroupBySteps does.
    void GroupByWholeSteps(float increment, float origin, std::vector<PileDrivingBlowEntry>& entries) const;
    // The groups of the records, one per step of the increment from origin
    // that holds blows, in the order of the blows: a group begins at the
    // blow where its step begins (where that blow has no record, as many
    // blows before the first it has as its set says) and holds every blow
    // up to the next group's first, so that every record is in exactly one
    // group; a blow out of depth order stays in the group of its number. A
    // group stands at the length of its first blow in depth order. The
    // entries run from the deepest (latest) group to the shallowest,
    // numbered so that the shallowest is 1, each with its averages. With an
    // increment of 0 or less only blows of equal length share a group.
    // roundedDown, firstBlowMissing: as the StepFit of the increment.
    void GroupBySteps(float increment, float origin, std::vector<PileDrivingBlowEntry>& entries,
                      bool roundedDown = false, bool firstBlowMissing = false) const;

    // Whether ends the engineer gave hold every blow at its own length:
    // initial no deeper than the shallowest blow and last no shallower than
    // the deepest, each within the rounding the lengths were typed to (4 m
    // holds a drive whose first length is 157 in, 3.9878 m, the mark it
    // stands for).
    bool EndsHoldTheBlows(float initial, float last) const;

    // The blows whose lengths break the depth order of the drive: those off
    // the longest run of blows that never goes up, in blow order.
    std::vector<std::int32_t> OutOfDepthOrder() const;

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
    // The entries of steps given in blow order by their first blows and
    // lengths (none: one group of every blow at the first blow's): each
    // holds its blows up to the next one's first, the list runs deepest
    // first, numbered and averaged.
    // missingBefore[g]: the blows without a record just before step g's
    // first that its step was counted with; they are in no group.
    void FinishGroups(std::vector<PileDrivingBlowEntry> steps, const std::vector<std::int64_t>& missingBefore,
                      std::int64_t firstBlow, float firstLength, std::int64_t lastBlow,
                      std::vector<PileDrivingBlowEntry>& entries) const;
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
