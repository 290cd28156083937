// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPileDrivingMonitor.h"

#include "AppSettings.h"
#include "MathOperation.h"
#include "PileParamCheck.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kTol = CPileDrivingStats::kLengthTolerance;

// Steps from initial to last at increment, the last one shortened; 0 when
// there is no step (no increment, or last not below initial). A step so
// small that the count passes an int makes as many as the blows allow
// anyway, so the count is capped there.
std::int64_t CountSteps(float initial, float last, float increment)
{
    if (!(increment > 0.0f) || !(last > initial))
        return 0;
    const float quotient = (last - initial) / increment;
    if (!(quotient < 1.0e9f))
        return 1000000000;
    auto n = static_cast<std::int64_t>(std::trunc(quotient));
    if (MathOperation::IsLess(static_cast<float>(n) * increment + initial, last, kTol))
        ++n;
    return n;
}

} // namespace

PileDrivingBlowRecord CPileDrivingMonitor::MakeRecord(const DrivingBlowValues& v, ForceConverter toDisplay)
{
    PileDrivingBlowRecord r;
    r.blowNumber = v.blow;
    r.time = v.time;
    r.csx = v.csx;
    r.csi = v.csi;
    r.emx = v.emx;
    r.etr = v.etr;
    r.etrNone = v.etrNone;
    r.fmx = toDisplay(v.fmx);
    r.rsp = toDisplay(v.rsp);
    r.rmx = toDisplay(v.rmx);
    r.rmxAtLeast = v.rmxAtLeast;
    r.rmxScannedMs = v.rmxScannedMs;
    r.rmxFullMs = v.rmxFullMs;
    r.rsu = toDisplay(v.rsu);
    return r;
}

void CPileDrivingMonitor::Clear()
{
    m_Records.Clear();
    m_Values.clear();
    m_Groups.clear();
    m_EditedBlows.clear();
    m_nSelected = -1;
    m_bLengthsFromBlows = false;
    m_bHasOwnLengths = false;
    m_fTypedIncrement = 0.0f;
    m_fSavedIncrement = 0.0f;
    m_strKeptStepRefusal.clear();
    m_fEditIncrement = 0.0f;
    m_bSpreadBySteps = false;
    m_bEstimated = false;
}

void CPileDrivingMonitor::BuildBlowRecords(std::vector<DrivingBlowValues> values, float currentTestLength,
                                           int blowCount, PileDrivingLengths& lengths, ForceConverter toDisplay,
                                           float savedIncrement, std::optional<std::array<float, 2>> savedEnds)
{
    m_nBlowCount = blowCount;
    Clear();
    m_fSavedIncrement = savedIncrement > 0.0f ? savedIncrement : 0.0f;
    m_fTypedIncrement = m_fSavedIncrement;
    m_Values = std::move(values);
    lengths.last = 0.0f;
    lengths.estimated = false;
    for (const DrivingBlowValues& v : m_Values) {
        if (MathOperation::IsLess(lengths.last, v.testLength, kTol))
            lengths.last = v.testLength;
        PileDrivingBlowRecord r = MakeRecord(v, toDisplay);
        // The length the blow's record holds is data: the monitor never
        // invents another one for it.
        r.embeddedLength = v.embeddedLength;
        m_Records.Append(r);
    }
    // Lengths that move by less than the finest unit lengths are typed in
    // (all at one length, or creeping by float noise) are not lengths of
    // the blows' own: the drive is one length.
    if (!m_Values.empty()) {
        const auto [least, most] = std::minmax_element(
            m_Values.begin(), m_Values.end(),
            [](const DrivingBlowValues& a, const DrivingBlowValues& b) { return a.embeddedLength < b.embeddedLength; });
        m_bHasOwnLengths = most->embeddedLength - least->embeddedLength
                           > CPileDrivingStats::kShortestIncrement - kTol;
    }
    if (m_bHasOwnLengths) {
        lengths.initial = m_Values.front().embeddedLength;
        lengths.last = lengths.initial;
        for (const DrivingBlowValues& v : m_Values) {
            lengths.initial = std::min(lengths.initial, v.embeddedLength);
            lengths.last = std::max(lengths.last, v.embeddedLength);
        }
        m_bLengthsFromBlows = true;
        KeepStepWithinTheDrive(lengths);
        // The ends the engineer gave the steps, where they still hold the
        // blows: the steps run whole from that initial length as they did.
        if (savedEnds && m_fSavedIncrement > 0.0f && !MathOperation::IsGreater((*savedEnds)[0], lengths.initial, kTol)
            && !MathOperation::IsLess((*savedEnds)[1], lengths.last, kTol)) {
            lengths.initial = (*savedEnds)[0];
            lengths.last = (*savedEnds)[1];
        }
        lengths.increment = GroupByOwnLengths(lengths.initial);
        lengths.estimated = m_bEstimated;
    } else {
        // Blows without lengths of their own: the steps run from their
        // common length (when it lies above the gauges' length) to the
        // longest length below the gauges.
        lengths.initial = currentTestLength;
        if (!m_Values.empty() && MathOperation::IsGreater(lengths.initial, m_Values.front().embeddedLength, kTol))
            lengths.initial = m_Values.front().embeddedLength;
        if (MathOperation::IsEqual(lengths.initial, currentTestLength, kTol))
            lengths.initial = 0.0f;
        lengths.increment = (lengths.last - lengths.initial) / 20.0f;
        // Blows that stand at a length of their own stood there to the
        // last: no blow went deeper, so the last length is theirs too (the
        // length below the gauges is a depth no blow has). The step offered
        // stays a twentieth of the way down to the gauges.
        if (lengths.initial > kTol && !m_Values.empty()
            && MathOperation::IsEqual(lengths.initial, m_Values.front().embeddedLength, kTol))
            lengths.last = lengths.initial;
        // The panel offers steps down to the gauges, but the blows, at one
        // length, tell no step: the offer is an estimate, said so, and the
        // step counted over is asked for.
        lengths.estimated = !m_Values.empty();
    }
    m_EntryLengths = lengths;
}

float CPileDrivingMonitor::OwnLength(std::int32_t blow) const
{
    // m_Values and the records are both in blow order.
    const auto it = std::lower_bound(m_Values.begin(), m_Values.end(), blow,
                                     [](const DrivingBlowValues& v, std::int32_t b) { return v.blow < b; });
    return it != m_Values.end() && it->blow == blow ? it->embeddedLength : 0.0f;
}

void CPileDrivingMonitor::KeepStepWithinTheDrive(const PileDrivingLengths& lengths)
{
    if (!(m_fSavedIncrement > 0.0f))
        return;
    // The kept step is held as the panel holds one typed: within the drive
    // from the initial length to the last.
    PileDrivingLengths kept = lengths;
    kept.increment = m_fSavedIncrement;
    const DrivingLengthSpan span = GetDrivingLengthSpan(DrivingLength::Increment, kept, 0.0f);
    if (span.Holds(m_fSavedIncrement))
        return;
    const auto m = [](float v) { return PileParamCheck::Number(v) + " m"; };
    const std::string fault = DrivingLengthsFault(kept, 0.0f);
    m_strKeptStepRefusal =
        g_UiLanguage == 1
            ? "The pile-driving increment the record keeps, " + m(m_fSavedIncrement) + ", is left out (" + fault
                  + "); the groups are made from the blows."
            : "记录保存的入土桩长增量 " + m(m_fSavedIncrement) + " 未被采用（" + fault + "）；分组按锤击确定。";
    m_fSavedIncrement = 0.0f;
    m_fTypedIncrement = 0.0f;
}

float CPileDrivingMonitor::GroupByOwnLengths(float initial)
{
    // The step the engineer gave wins over the one the lengths suggest,
    // and is no estimate: its steps run whole from the initial length.
    m_bEstimated = false;
    if (m_fTypedIncrement > 0.0f) {
        m_Records.GroupByWholeSteps(m_fTypedIncrement, initial, m_Groups);
        return m_fTypedIncrement;
    }
    const CPileDrivingStats::StepFit fit = m_Records.EstimateStep();
    m_bEstimated = !fit.told;
    m_Records.GroupBySteps(fit.increment, fit.origin, m_Groups, fit.roundedDown, fit.firstBlowMissing);
    if (fit.increment > 0.0f)
        return fit.increment;
    // Lengths that tell no step (every blow shallower than the one before,
    // a drive typed from its deepest blow): no step is 0, which the panel
    // and the tool refuse. The panel offers a twentieth of the blows' span,
    // as for blows without lengths of their own, said to be an estimate.
    m_bEstimated = true;
    float least = 0.0f;
    float most = 0.0f;
    if (!m_Values.empty()) {
        const auto [lo, hi] = std::minmax_element(
            m_Values.begin(), m_Values.end(),
            [](const DrivingBlowValues& a, const DrivingBlowValues& b) { return a.embeddedLength < b.embeddedLength; });
        least = lo->embeddedLength;
        most = hi->embeddedLength;
    }
    return std::max((most - least) / 20.0f, CPileDrivingStats::kShortestIncrement);
}

void CPileDrivingMonitor::MakeOneGroup()
{
    // Blows without lengths of their own went in by nothing the record
    // says: one group at their length holds them all, and no depth is
    // shown that no blow has.
    m_Groups.clear();
    const std::vector<PileDrivingBlowRecord>& records = m_Records.Records();
    if (records.empty())
        return;
    PileDrivingBlowEntry g;
    g.number = 1;
    g.firstBlow = records.front().blowNumber;
    g.hammerCount = records.back().blowNumber - g.firstBlow + 1;
    g.embeddedLength = records.front().embeddedLength;
    m_Records.AverageRange(g);
    m_Groups.push_back(g);
}

void CPileDrivingMonitor::TakeLengthsInForce(PileDrivingLengths& lengths)
{
    // Where the groups stand at the blows' lengths, the first and last of
    // them are those of the blows as they now stand (a blow typed deeper,
    // lengths a hammer count spread).
    if (!m_bLengthsFromBlows || m_Records.Count() == 0)
        return;
    float least = m_Records.Records().front().embeddedLength;
    float most = least;
    for (const PileDrivingBlowRecord& r : m_Records.Records()) {
        least = std::min(least, r.embeddedLength);
        most = std::max(most, r.embeddedLength);
    }
    lengths.initial = least;
    lengths.last = most;
    m_EntryLengths.initial = least;
    m_EntryLengths.last = most;
}

void CPileDrivingMonitor::NumberGroups()
{
    const auto m = static_cast<std::int32_t>(m_Groups.size());
    for (std::int32_t i = 0; i < m; ++i)
        m_Groups[static_cast<std::size_t>(i)].number = m - i;
}

void CPileDrivingMonitor::RestoreOwnLengths()
{
    for (const DrivingBlowValues& v : m_Values) {
        if (PileDrivingBlowRecord* r = m_Records.FindRecord(v.blow))
            r->embeddedLength = v.embeddedLength;
    }
    m_EditedBlows.clear();
}

void CPileDrivingMonitor::SpreadGroups(std::size_t from, std::size_t to, bool movesAreEdits)
{
    // Deepest first, so that each group ends where the deeper one, already
    // spread, begins.
    for (std::size_t i = from; i < to && i < m_Groups.size(); ++i) {
        PileDrivingBlowEntry& g = m_Groups[i];
        if (!g.IsValid())
            continue;
        // The deepest of the panel's steps ends at the last length.
        float step = m_fIncrement;
        if (i == 0 && !m_bLengthsFromBlows && MathOperation::IsLess(m_fLast - g.embeddedLength, step, kTol))
            step = m_fLast - g.embeddedLength;
        m_Records.InterpolateLength(g.firstBlow, g.hammerCount, g.embeddedLength, step);
        m_Records.AverageRange(g);
        if (!movesAreEdits)
            continue;
        for (const PileDrivingBlowRecord& r : GroupBlows(g)) {
            const auto at = std::lower_bound(m_EditedBlows.begin(), m_EditedBlows.end(), r.blowNumber);
            if (at == m_EditedBlows.end() || *at != r.blowNumber)
                m_EditedBlows.insert(at, r.blowNumber);
        }
    }
}

void CPileDrivingMonitor::MakeDefaultGroups(bool movesAreEdits)
{
    m_Groups.clear();
    // Whole steps from the initial length, the deepest one shortened where
    // the last length is not a whole number of steps deeper: a record saved
    // keeps the groups only as its blows' lengths, which it groups again by
    // whole steps from the shallowest, so steps counted from the last
    // length down would reopen cut elsewhere.
    const std::int64_t n = CountSteps(m_fInitial, m_fLast, m_fIncrement);
    for (std::int64_t j = n - 1; j >= 0 && static_cast<std::int64_t>(m_Groups.size()) < m_nBlowCount; --j) {
        PileDrivingBlowEntry g;
        g.number = static_cast<std::int32_t>(j + 1);
        g.embeddedLength = m_fInitial + static_cast<float>(j) * m_fIncrement;
        g.hammerCount = 1;
        g.firstBlow = static_cast<std::int32_t>(m_nBlowCount - (n - 1 - j));
        m_Groups.push_back(g);
    }
    // The blows before the shallowest step were driven from the initial
    // length too: they belong to it, not to no group at all.
    if (!m_Groups.empty() && m_Groups.back().firstBlow > 1) {
        PileDrivingBlowEntry& shallowest = m_Groups.back();
        shallowest.hammerCount += shallowest.firstBlow - 1;
        shallowest.firstBlow = 1;
    }
    if (!m_Groups.empty())
        NumberGroups();
    // Only the engineer's own values move the blows; the groups a record
    // without lengths is entered with leave every blow where it was.
    if (movesAreEdits) {
        SpreadGroups(0, m_Groups.size(), true);
    } else {
        for (PileDrivingBlowEntry& g : m_Groups)
            m_Records.AverageRange(g);
    }
}

void CPileDrivingMonitor::RefreshBlow(const DrivingBlowValues& values, ForceConverter toDisplay)
{
    PileDrivingBlowRecord* record = m_Records.FindRecord(values.blow);
    if (record == nullptr)
        return;
    const float length = record->embeddedLength;
    const float own = OwnLength(values.blow);
    *record = MakeRecord(values, toDisplay);
    // A length the steps gave the blow here stays while the blow keeps its
    // own; a length committed for the blow since (the side panel's) is the
    // engineer's latest word and wins over the steps.
    const bool committed = !MathOperation::IsEqual(own, values.embeddedLength, kTol);
    record->embeddedLength = committed ? values.embeddedLength : length;
    if (committed) {
        const auto at = std::lower_bound(m_EditedBlows.begin(), m_EditedBlows.end(), values.blow);
        if (at != m_EditedBlows.end() && *at == values.blow)
            m_EditedBlows.erase(at);
        // A step stands where its first blow stands: the group table and
        // the charts move with it.
        for (PileDrivingBlowEntry& g : m_Groups) {
            if (g.IsValid() && g.firstBlow == values.blow)
                g.embeddedLength = values.embeddedLength;
        }
    }
    for (DrivingBlowValues& v : m_Values) {
        if (v.blow == values.blow) {
            v = values;
            break;
        }
    }
    for (PileDrivingBlowEntry& g : m_Groups)
        m_Records.AverageRange(g);
}

void CPileDrivingMonitor::ConvertForces(ForceConverter toDisplay)
{
    for (const DrivingBlowValues& v : m_Values) {
        PileDrivingBlowRecord* record = m_Records.FindRecord(v.blow);
        if (record == nullptr)
            continue;
        record->fmx = toDisplay(v.fmx);
        record->rsp = toDisplay(v.rsp);
        record->rmx = toDisplay(v.rmx);
        record->rsu = toDisplay(v.rsu);
    }
    for (PileDrivingBlowEntry& g : m_Groups)
        m_Records.AverageRange(g);
}

void CPileDrivingMonitor::RequestRebuild()
{
    m_bRebuildRequest = true;
}

bool CPileDrivingMonitor::RebuildGroupTable(const PileDrivingLengths& lengths)
{
    if (!lengths.reset && !m_bRebuildRequest)
        return true;
    m_fInitial = lengths.initial;
    m_fLast = lengths.last;
    m_fIncrement = lengths.increment;
    m_nSelected = -1;
    if (m_bRebuildRequest) {
        const auto same = [](float a, float b) { return MathOperation::IsEqual(a, b, kTol); };
        const bool sameEnds = same(m_fInitial, m_EntryLengths.initial) && same(m_fLast, m_EntryLengths.last);
        const bool sameIncrement = same(m_fIncrement, m_EntryLengths.increment);
        // Other ends that still hold every blow at its own length (the
        // mark the first length stands for, 4 m for 157 in; a second
        // record's mark above its first blow) say where the steps run
        // from: the blows keep their lengths and group from that mark,
        // by the step in the panel, which the engineer gave with them.
        bool endsHold = false;
        if (m_bHasOwnLengths && !sameEnds) {
            if (m_bSpreadBySteps || !m_EditedBlows.empty()) {
                RestoreOwnLengths();
                m_bSpreadBySteps = false;
                m_fEditIncrement = 0.0f;
            }
            endsHold = m_fIncrement > 0.0f && m_Records.EndsHoldTheBlows(m_fInitial, m_fLast);
        }
        if (endsHold) {
            m_fTypedIncrement = m_fIncrement;
            m_bLengthsFromBlows = true;
            GroupByOwnLengths(m_fInitial);
        } else if (m_bHasOwnLengths && sameEnds) {
            // The blows stay where they stand: at their own lengths, or
            // where an edit of the engineer (a hammer count, steps spread
            // by the panel's ends since put back) moved them, which only
            // other ends undo. The increment only says how far a step
            // reaches: the entry's again is the record's own step, or the
            // one the engineer gave it (saved with it, or spread by).
            if (m_bSpreadBySteps) {
                RestoreOwnLengths();
                m_bSpreadBySteps = false;
                m_fEditIncrement = 0.0f;
            }
            // An increment the engineer entered is the step counted over,
            // also where it is the one the lengths suggested.
            m_fTypedIncrement = sameIncrement && !lengths.incrementEntered
                ? std::max(m_fSavedIncrement, m_fEditIncrement)
                : std::max(m_fIncrement, 0.0f);
            m_bLengthsFromBlows = true;
            GroupByOwnLengths(m_fInitial);
        } else if (!m_bHasOwnLengths && sameEnds && !MathOperation::IsGreater(m_fLast, m_fInitial, kTol)) {
            // Blows at one length whose ends the engineer left where they
            // stand span no step to spread them over: they stay one group,
            // and the step stays an offer.
            m_bLengthsFromBlows = false;
            m_bEstimated = m_Records.Count() > 0;
            MakeOneGroup();
        } else {
            // Steps from the panel's values move the blows: they are the
            // engineer's, and the saved record keeps their increment with
            // the lengths. A record without lengths of its own is spread
            // so on every request, as the panel's values stand.
            m_bLengthsFromBlows = false;
            m_bEstimated = false;
            m_fTypedIncrement = std::max(m_fIncrement, 0.0f);
            RestoreOwnLengths();
            MakeDefaultGroups(true);
            m_bSpreadBySteps = m_bHasOwnLengths;
        }
    } else if (!m_bLengthsFromBlows) {
        // Blows at one length tell no step: the panel's is an offer.
        m_bEstimated = m_Records.Count() > 0;
        MakeOneGroup();
    }
    m_bRebuildRequest = false;
    if (m_Groups.empty())
        return false;
    m_nSelected = 0;
    return true;
}

std::int64_t CPileDrivingMonitor::NextFirstBlow(int row) const
{
    // The blow after the row's last one: where the deeper group begins, or
    // one past the record's last blow for the deepest.
    return row > 0 ? m_Groups[static_cast<std::size_t>(row) - 1].firstBlow
                   : static_cast<std::int64_t>(m_nBlowCount) + 1;
}

std::int64_t CPileDrivingMonitor::MostHammerCount(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_Groups.size())
        return 0;
    // The blows before the deeper group, less those the groups between the
    // row and the shallowest keep, less one for the shallowest, which takes
    // what is left.
    std::int64_t most = NextFirstBlow(row) - 1;
    const std::size_t shallowest = m_Groups.size() - 1;
    if (static_cast<std::size_t>(row) < shallowest) {
        for (std::size_t i = static_cast<std::size_t>(row) + 1; i < shallowest; ++i)
            most -= m_Groups[i].hammerCount;
        most -= 1;
    }
    return std::max<std::int64_t>(most, 0);
}

CPileDrivingMonitor::HammerEdit CPileDrivingMonitor::ApplyHammerCount(int row, std::int64_t count)
{
    if (m_Groups.empty() || row < 0 || static_cast<std::size_t>(row) >= m_Groups.size())
        return HammerEdit::NoGroup;
    // Every group keeps a blow of the record and every other group its
    // count: the saved record holds the groups only as its blows' lengths,
    // from which a group without a blow, or one cut short, is not made
    // again.
    if (count < 1 || count > MostHammerCount(row))
        return HammerEdit::OutOfRange;
    // Every shallower group follows the edited one. The shallowest group
    // takes whatever lies before the next one, so it keeps starting at blow
    // 1; fewer would leave blows before it in no group.
    const auto first = static_cast<std::size_t>(row);
    const std::size_t shallowest = m_Groups.size() - 1;
    std::int64_t next = NextFirstBlow(row);
    if (first == shallowest && next - count > 1)
        return HammerEdit::LeavesBlowsOut;
    if (count == m_Groups[first].hammerCount)
        return HammerEdit::Applied;
    for (std::size_t i = first; i < m_Groups.size(); ++i) {
        PileDrivingBlowEntry& g = m_Groups[i];
        std::int64_t held = g.hammerCount;
        if (i == first)
            held = count;
        else if (i == shallowest)
            held = next - 1;
        g.hammerCount = static_cast<std::int32_t>(held);
        g.firstBlow = static_cast<std::int32_t>(next - held);
        next = g.firstBlow;
    }
    // The blows of the changed groups now stand in their groups' steps,
    // spread by the increment, which the saved record keeps with them.
    SpreadGroups(first, m_Groups.size(), true);
    m_fTypedIncrement = m_fIncrement;
    m_fEditIncrement = m_fIncrement;
    m_bEstimated = false;
    return HammerEdit::Applied;
}

void CPileDrivingMonitor::SelectGroup(int row)
{
    m_nSelected = row >= 0 && static_cast<std::size_t>(row) < m_Groups.size() ? row : -1;
}

PileDrivingBlowEntry CPileDrivingMonitor::GetEntry(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_Groups.size())
        return {};
    return m_Groups[static_cast<std::size_t>(i)];
}

std::vector<PileDrivingBlowRecord> CPileDrivingMonitor::GroupBlows(const PileDrivingBlowEntry& entry) const
{
    std::vector<PileDrivingBlowRecord> rows;
    if (entry.hammerCount < 1 || entry.firstBlow < 1)
        return rows;
    const std::int64_t end = static_cast<std::int64_t>(entry.firstBlow) + entry.hammerCount;
    for (std::int64_t b = entry.firstBlow; b < end && b <= m_nBlowCount; ++b) {
        if (const PileDrivingBlowRecord* r = m_Records.FindRecord(static_cast<std::int32_t>(b)))
            rows.push_back(*r);
    }
    return rows;
}

float CPileDrivingMonitor::SelectQuantity(int q, const PileDrivingBlowRecord& record)
{
    switch (q) {
    case kCsx:
        return record.csx;
    case kCsi:
        return record.csi;
    case kEmx:
        return record.emx;
    case kFmx:
        return record.fmx;
    case kRsp:
        return record.rsp;
    case kRmx:
        return record.rmx;
    case kRsu:
        return record.rsu;
    default:
        return 0.0f;
    }
}

std::vector<float> CPileDrivingMonitor::GetQuantitySeries(int q) const
{
    std::vector<float> series;
    series.reserve(m_Groups.size());
    for (auto it = m_Groups.rbegin(); it != m_Groups.rend(); ++it)
        series.push_back(SelectQuantity(q, it->average));
    return series;
}

std::vector<std::pair<int, float>> CPileDrivingMonitor::EmbeddedLengths() const
{
    std::vector<std::pair<int, float>> rows;
    for (const std::int32_t blow : m_EditedBlows) {
        const PileDrivingBlowRecord* r = m_Records.FindRecord(blow);
        if (r != nullptr && r->embeddedLength != OwnLength(blow))
            rows.emplace_back(blow, r->embeddedLength);
    }
    return rows;
}

std::vector<std::pair<int, float>> CPileDrivingMonitor::RecordLengths() const
{
    std::vector<std::pair<int, float>> rows;
    rows.reserve(m_Values.size());
    for (const DrivingBlowValues& v : m_Values) {
        if (const PileDrivingBlowRecord* r = m_Records.FindRecord(v.blow))
            rows.emplace_back(v.blow, r->embeddedLength);
    }
    return rows;
}

std::vector<PileDrivingBlowEntry> CPileDrivingMonitor::BlowEntries() const
{
    std::vector<PileDrivingBlowEntry> entries;
    entries.reserve(m_Records.Count());
    std::int32_t number = 0;
    for (const PileDrivingBlowRecord& r : m_Records.Records()) {
        PileDrivingBlowEntry e;
        e.number = ++number;
        e.embeddedLength = r.embeddedLength;
        e.hammerCount = 1;
        e.firstBlow = r.blowNumber;
        e.average = r;
        entries.push_back(e);
    }
    return entries;
}
