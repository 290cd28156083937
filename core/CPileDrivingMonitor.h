// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPileDrivingStats.h"
#include "DrivingBlowValues.h"
#include "PileDrivingBlowEntry.h"
#include "PileDrivingLengths.h"

#include <cstdint>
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

    // Takes the values of every valid blow, in blow order, as the records:
    // the initial length becomes the shallowest of the blows' own embedded
    // lengths when one lies above currentTestLength (the records then keep
    // the blows' own lengths from that blow on and the groups come from
    // them), the last length the longest test length; the increment a
    // twentieth of the difference. blowCount: the record's blows, valid or
    // not.
    void BuildBlowRecords(std::vector<DrivingBlowValues> values, float currentTestLength, int blowCount,
                          PileDrivingLengths& lengths, ForceConverter toDisplay);
    // The current blow computed again: its record takes the new values (not
    // its length) and the groups their new averages. ownEmbeddedLength: the
    // blow's own embedded length now. Nothing when the blow has no record.
    void RefreshBlow(const DrivingBlowValues& values, ForceConverter toDisplay);
    // Every record's forces in the unit toDisplay gives, and the averages
    // with them.
    void ConvertForces(ForceConverter toDisplay);

    // Makes the groups again when lengths.reset or a rebuild request is set
    // (else true at once): with the lengths from the blows as they are,
    // otherwise one default group per step from the last length upwards,
    // the deepest step on the last blow. The request is cleared. False when
    // it made no group.
    bool RebuildGroupTable(const PileDrivingLengths& lengths);
    // The side panel's values changed: the next rebuild makes the default
    // groups from them.
    void RequestRebuild();

    // Why an edit of a hammer count was not taken.
    enum class HammerEdit { Applied, NoGroup, OutOfRange };
    // Gives group row count blows ending where the deeper group above it
    // begins, and moves every shallower group up to follow it. Refused,
    // with nothing changed, when the counts up to the row exceed the blow
    // count or a shallower group would start before blow 1.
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

    // The record field of quantity q (0 for any other q).
    static float SelectQuantity(int q, const PileDrivingBlowRecord& record);
    // Quantity q of every group's average, shallowest group first.
    std::vector<float> GetQuantitySeries(int q) const;

    // The records' lengths in blow order, for the per-blow table of a
    // saved record.
    std::vector<std::pair<int, float>> EmbeddedLengths() const;

    void Clear();

private:
    void RebuildGroupsFromRecords(PileDrivingLengths& lengths);
    static PileDrivingBlowRecord MakeRecord(const DrivingBlowValues& v, ForceConverter toDisplay);

    CPileDrivingStats m_Records;
    std::vector<DrivingBlowValues> m_Values;
    std::vector<PileDrivingBlowEntry> m_Groups;
    int m_nSelected = -1;
    bool m_bRebuildRequest = false;
    bool m_bLengthsFromBlows = false;
    int m_nBlowCount = 0;
    float m_fInitial = 0.0f;
    float m_fLast = 0.0f;
    float m_fIncrement = 0.0f;
};
