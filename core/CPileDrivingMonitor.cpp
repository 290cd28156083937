// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPileDrivingMonitor.h"

#include "MathOperation.h"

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
    r.fmx = toDisplay(v.fmx);
    r.rsp = toDisplay(v.rsp);
    r.rmx = toDisplay(v.rmx);
    r.rsu = toDisplay(v.rsu);
    return r;
}

void CPileDrivingMonitor::Clear()
{
    m_Records.Clear();
    m_Values.clear();
    m_Groups.clear();
    m_nSelected = -1;
    m_bLengthsFromBlows = false;
}

void CPileDrivingMonitor::BuildBlowRecords(std::vector<DrivingBlowValues> values, float currentTestLength,
                                           int blowCount, PileDrivingLengths& lengths, ForceConverter toDisplay)
{
    m_nBlowCount = blowCount;
    lengths.initial = currentTestLength;
    lengths.last = 0.0f;
    Clear();
    m_Values = std::move(values);
    for (const DrivingBlowValues& v : m_Values) {
        if (MathOperation::IsLess(lengths.last, v.testLength, kTol))
            lengths.last = v.testLength;
        if (MathOperation::IsGreater(lengths.initial, v.embeddedLength, kTol)) {
            lengths.initial = v.embeddedLength;
            m_bLengthsFromBlows = true;
        }
        PileDrivingBlowRecord r = MakeRecord(v, toDisplay);
        // Blows before the first one that lies above the test length keep 0.
        if (m_bLengthsFromBlows)
            r.embeddedLength = v.embeddedLength;
        m_Records.Append(r);
    }
    if (MathOperation::IsEqual(lengths.initial, currentTestLength, kTol))
        lengths.initial = 0.0f;
    lengths.increment = (lengths.last - lengths.initial) / 20.0f;
    if (m_bLengthsFromBlows)
        RebuildGroupsFromRecords(lengths);
}

void CPileDrivingMonitor::RebuildGroupsFromRecords(PileDrivingLengths& lengths)
{
    float estimate = 0.0f;
    if (m_Records.BuildEntries(estimate, m_Groups)) {
        lengths.increment = estimate;
        CPileDrivingStats::SortEntries(m_Groups, CPileDrivingStats::kDeepestFirst);
    } else {
        m_Groups.clear();
        m_bLengthsFromBlows = false;
    }
}

void CPileDrivingMonitor::RefreshBlow(const DrivingBlowValues& values, ForceConverter toDisplay)
{
    PileDrivingBlowRecord* record = m_Records.FindRecord(values.blow);
    if (record == nullptr) {
        m_bLengthsFromBlows = false;
        return;
    }
    const float length = record->embeddedLength;
    *record = MakeRecord(values, toDisplay);
    record->embeddedLength = length;
    for (DrivingBlowValues& v : m_Values) {
        if (v.blow == values.blow) {
            v = values;
            break;
        }
    }
    if (m_bLengthsFromBlows && !MathOperation::IsEqual(length, values.embeddedLength, kTol)) {
        m_bLengthsFromBlows = false;
        return;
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
    m_bLengthsFromBlows = false;
}

bool CPileDrivingMonitor::RebuildGroupTable(const PileDrivingLengths& lengths)
{
    if (!lengths.reset && !m_bRebuildRequest)
        return true;
    m_fInitial = lengths.initial;
    m_fLast = lengths.last;
    m_fIncrement = lengths.increment;
    m_nSelected = -1;
    if (!m_bLengthsFromBlows) {
        m_Groups.clear();
        const std::int64_t n = CountSteps(m_fInitial, m_fLast, m_fIncrement);
        bool bottom = false;
        for (std::int64_t j = n - 1; j >= 0 && !bottom && static_cast<std::int64_t>(m_Groups.size()) < m_nBlowCount;
             --j) {
            float length = m_fLast - static_cast<float>(n - j) * m_fIncrement;
            if (MathOperation::IsLess(length, m_fInitial, kTol)) {
                length = m_fInitial;
                bottom = true;
            }
            PileDrivingBlowEntry g;
            g.number = static_cast<std::int32_t>(j + 1);
            g.embeddedLength = length;
            g.hammerCount = 1;
            g.firstBlow = static_cast<std::int32_t>(m_nBlowCount - (n - 1 - j));
            m_Records.AverageRange(g);
            m_Records.InterpolateLength(g.firstBlow, 1, length, m_fIncrement);
            m_Groups.push_back(g);
        }
    }
    m_bRebuildRequest = false;
    if (m_Groups.empty())
        return false;
    m_nSelected = 0;
    return true;
}

CPileDrivingMonitor::HammerEdit CPileDrivingMonitor::ApplyHammerCount(int row, std::int64_t count)
{
    if (m_Groups.empty() || row < 0 || static_cast<std::size_t>(row) >= m_Groups.size())
        return HammerEdit::NoGroup;
    if (count < 1 || CPileDrivingStats::SumHammerCountsBefore(m_Groups, row) + count > m_nBlowCount)
        return HammerEdit::OutOfRange;
    // Every shallower group follows the edited one; none may start before
    // blow 1, or its blows would be blows the record does not have.
    const auto first = static_cast<std::size_t>(row);
    std::int64_t next = row == 0 ? static_cast<std::int64_t>(m_nBlowCount) + 1 : m_Groups[first - 1].firstBlow;
    for (std::size_t i = first; i < m_Groups.size(); ++i) {
        next -= i == first ? count : m_Groups[i].hammerCount;
        if (next < 1)
            return HammerEdit::OutOfRange;
    }
    next = row == 0 ? static_cast<std::int64_t>(m_nBlowCount) + 1 : m_Groups[first - 1].firstBlow;
    for (std::size_t i = first; i < m_Groups.size(); ++i) {
        PileDrivingBlowEntry& g = m_Groups[i];
        if (i == first)
            g.hammerCount = static_cast<std::int32_t>(count);
        g.firstBlow = static_cast<std::int32_t>(next - g.hammerCount);
        m_Records.AverageRange(g);
        if (!m_bLengthsFromBlows)
            m_Records.InterpolateLength(g.firstBlow, g.hammerCount, g.embeddedLength, m_fIncrement);
        next = g.firstBlow;
    }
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
    rows.reserve(m_Records.Count());
    for (const PileDrivingBlowRecord& r : m_Records.Records())
        rows.emplace_back(r.blowNumber, r.embeddedLength);
    return rows;
}
