// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPileDrivingStats.h"
#include "DrivingBlowValues.h"
#include "PileDrivingBlowEntry.h"
#include "PileDrivingLengths.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the pile-driving monitor shows, apart from its widgets: one record
// per valid blow in the display units, the groups of blows per step of
// embedded length (deepest first), the selected group, and the rules by
// which the records take their lengths and the groups are made and edited.
// The view, its charts, the reports and tarvex-inspect all read it here.
class CPileDrivingMonitor {
public:
    // kN to the unit the tables show.
    using ForceConverter = float (*)(float kN);

    // Quantities of the charts, indexed as the check boxes count them.
    enum Quantity { kCsx = 0, kCsi, kEmx, kFmx, kRsp, kRmx, kRsu, kQuantityCount };

    // Takes the values of every valid blow, in blow order, as the records.
    // A blow's embedded length is what its record holds and stays so. When
    // the blows hold lengths of their own (not all the same), the initial
    // and last lengths become the shallowest and deepest of them and the
    // groups come from them (GroupByOwnLengths). Otherwise the initial
    // length is the blows' length when it lies above currentTestLength (else
    // 0), the last the longest test length, the increment a twentieth of the
    // difference (the steps the panel offers to spread the blows over), and
    // the blows make one group at their length. blowCount: the record's
    // blows, valid or not.
    // savedIncrement: the step an engineer gave the record before it was
    // saved (0 for none); it groups the blows' own lengths in place of the
    // step they suggest. savedEnds: the initial and last lengths its steps
    // were given from, kept with it; they are the initial and last lengths
    // again where they hold every blow and the step is taken.
    void BuildBlowRecords(std::vector<DrivingBlowValues> values, float currentTestLength, int blowCount,
                          PileDrivingLengths& lengths, ForceConverter toDisplay, float savedIncrement = 0.0f,
                          std::optional<std::array<float, 2>> savedEnds = std::nullopt);
    // A blow computed again: its record takes the new values and the groups
    // their new averages. Its length stays where the steps put it, unless
    // the blow's own embedded length changed since (a length committed for
    // it): the record then takes that length, and a group that begins with
    // the blow stands at it. Nothing when the blow has no record.
    void RefreshBlow(const DrivingBlowValues& values, ForceConverter toDisplay);
    // Every record's forces in the unit toDisplay gives, and the averages
    // with them.
    void ConvertForces(ForceConverter toDisplay);

    // Makes the groups again when lengths.reset or a rebuild request is set
    // (else true at once). On entry: the groups of the blows' own lengths,
    // or, for blows without lengths of their own, one group of them all at
    // their length. On a request (the side panel's values): with the ends
    // the entry derived (or took in force since), the blows stay where they
    // stand (an edit's lengths included) and are grouped by the increment
    // typed, or by the record's own step when it is the entry's again;
    // other ends, and any request for blows without lengths of their own,
    // make the default groups, one per whole step from the initial length
    // (the deepest ending at the last length), the deepest on the last blow
    // and the shallowest taking every blow before its own, which spread
    // their lengths over their blows (an edit of the engineer's). Every
    // valid blow is then in exactly one group. The request is cleared.
    // False when it made no group.
    bool RebuildGroupTable(const PileDrivingLengths& lengths);
    // The side panel's values changed: the next rebuild makes the groups
    // from them.
    void RequestRebuild();

    // Why an edit of a hammer count was not taken.
    enum class HammerEdit {
        Applied,
        NoGroup,
        // More than MostHammerCount: a blow of the record for every group
        // and its count for every other group would not be left.
        OutOfRange,
        // The shallowest group would leave blows before it in no group.
        LeavesBlowsOut,
    };
    // The most blows group row can take: those before the deeper group,
    // less the counts of the shallower groups but the shallowest, less one
    // blow for the shallowest. 0 outside the groups.
    std::int64_t MostHammerCount(int row) const;
    // Gives group row count blows ending where the deeper group above it
    // begins, and moves every shallower group up to follow it with its
    // count; the shallowest group takes the blows left before them, from
    // the first blow, so that every group holds at least one blow. The
    // groups that change spread their lengths over their blows. Refused,
    // with nothing changed, for the reasons above.
    HammerEdit ApplyHammerCount(int row, std::int64_t count);

    // A click on row (−1 or past the end: outside the rows, nothing chosen).
    void SelectGroup(int row);
    int SelectedGroup() const { return m_nSelected; }

    // A copy of group i; a blank entry outside the list.
    PileDrivingBlowEntry GetEntry(int i) const;
    const std::vector<PileDrivingBlowEntry>& Groups() const { return m_Groups; }
    const CPileDrivingStats& Records() const { return m_Records; }
    // The records of the group's blows that exist, in blow order; none for a
    // group whose count or first blow is below 1.
    std::vector<PileDrivingBlowRecord> GroupBlows(const PileDrivingBlowEntry& entry) const;
    // The values the records were made from, in record order (kN).
    const std::vector<DrivingBlowValues>& Values() const { return m_Values; }

    bool LengthsFromBlows() const { return m_bLengthsFromBlows; }
    int BlowCount() const { return m_nBlowCount; }
    // The lengths of the last rebuild.
    float Initial() const { return m_fInitial; }
    float Last() const { return m_fLast; }
    float Increment() const { return m_fIncrement; }
    // The step the engineer gave (the side panel's, or the one the record
    // was saved with) that the groups use, for the saved record; 0 while
    // the groups use the step the lengths suggest.
    float TypedIncrement() const { return m_fTypedIncrement; }
    // Why the step the record was saved with was left out, in the interface
    // language: a step the blows' own lengths leave no room for (longer
    // than the drive from the shallowest blow to the deepest), which the
    // side panel and the command-line tool refuse typed; the groups then
    // use the step the lengths suggest. Empty when it was taken, or none
    // was kept.
    const std::string& KeptStepRefusal() const { return m_strKeptStepRefusal; }
    // The groups use the step the lengths suggest, and the lengths do not
    // tell it (every blow went in alike, or some blow fits no step).
    bool IncrementEstimated() const { return m_bEstimated; }
    // The increment of the groups where it is an estimate; 0 otherwise,
    // and where the blows stand at one length (one group, by no step).
    float EstimatedIncrement() const { return m_bEstimated && m_bHasOwnLengths ? m_fIncrement : 0.0f; }
    // Where the groups stand at the blows' lengths: the panel's initial and
    // last lengths become the shallowest and deepest blow as they stand now
    // (after a length typed for a blow or spread by a hammer count), and a
    // later request with them keeps the blows where they are.
    void TakeLengthsInForce(PileDrivingLengths& lengths);
    // The blows out of depth order, in blow order (see
    // CPileDrivingStats::OutOfDepthOrder).
    std::vector<std::int32_t> OutOfDepthOrder() const { return m_Records.OutOfDepthOrder(); }

    // The record field of quantity q (0 for any other q).
    static float SelectQuantity(int q, const PileDrivingBlowRecord& record);
    // Quantity q of every group's average, shallowest group first.
    std::vector<float> GetQuantitySeries(int q) const;

    // The lengths an edit of the engineer (a hammer count, the side panel's
    // lengths) gave blows other than their own, in blow order, for the
    // per-blow table of a saved record. Empty while every blow stands at
    // the length its record holds.
    std::vector<std::pair<int, float>> EmbeddedLengths() const;
    // Every record's length as the tables show it, in blow order: what a
    // saved record keeps, so that a blow an edit moved back to its own
    // length is saved there too.
    std::vector<std::pair<int, float>> RecordLengths() const;
    // Every record as an entry of its own (one blow, its values as the
    // average), in blow order: the rows of the records report, which lists
    // every blow once whatever the grouping, and whose average row is then
    // the mean over the blows.
    std::vector<PileDrivingBlowEntry> BlowEntries() const;

    void Clear();

private:
    // The first blow of the group deeper than row (row in the groups), or
    // one past the last blow for the deepest.
    std::int64_t NextFirstBlow(int row) const;
    // The groups of the blows' own lengths by whole steps from initial of
    // the step the engineer gave, else by the step the lengths suggest
    // (CPileDrivingStats). Returns the increment they stand for.
    float GroupByOwnLengths(float initial);
    // Leaves out a kept step the drive has no room for (KeptStepRefusal).
    void KeepStepWithinTheDrive(const PileDrivingLengths& lengths);
    // One group of every blow at the first blow's length.
    void MakeOneGroup();
    // One group per whole step from the initial length (see
    // RebuildGroupTable); movesAreEdits: the groups spread their lengths
    // over their blows, and these count as the engineer's; otherwise the
    // blows stay.
    void MakeDefaultGroups(bool movesAreEdits);
    // Every record back at its own length, no edit.
    void RestoreOwnLengths();
    // The groups [from, to) spread their lengths over their blows, which
    // count as edited.
    void SpreadGroups(std::size_t from, std::size_t to, bool movesAreEdits);
    // The numbers of the groups, 1 the shallowest, by their order in the
    // list (deepest first).
    void NumberGroups();
    float OwnLength(std::int32_t blow) const;
    static PileDrivingBlowRecord MakeRecord(const DrivingBlowValues& v, ForceConverter toDisplay);

    CPileDrivingStats m_Records;
    std::vector<DrivingBlowValues> m_Values;
    std::vector<PileDrivingBlowEntry> m_Groups;
    int m_nSelected = -1;
    bool m_bRebuildRequest = false;
    bool m_bLengthsFromBlows = false;
    bool m_bHasOwnLengths = false;
    // The lengths BuildBlowRecords derived.
    PileDrivingLengths m_EntryLengths;
    // Blows whose length an edit of the engineer set.
    std::vector<std::int32_t> m_EditedBlows;
    float m_fTypedIncrement = 0.0f;
    float m_fSavedIncrement = 0.0f;
    std::string m_strKeptStepRefusal;
    // The step a hammer-count edit spread lengths by.
    float m_fEditIncrement = 0.0f;
    // The blows stand where the panel's ends spread them.
    bool m_bSpreadBySteps = false;
    bool m_bEstimated = false;
    int m_nBlowCount = 0;
    float m_fInitial = 0.0f;
    float m_fLast = 0.0f;
    float m_fIncrement = 0.0f;
};
