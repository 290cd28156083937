// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "COptSchedule.h"

#include "CPileSoilModel.h"

#include <algorithm>

float SoftClamp(float x, float lo, float hi)
{
    // Also returns lo when hi is below lo, since the difference is then negative.
    if (static_cast<double>(hi - lo) < 0.00001)
        return lo;
    const float q = (hi - lo) / 4.0f;
    if (x < lo)
        return lo + (x - lo) / (x - hi) * q;
    if (x > hi)
        return hi - (x - hi) / (x - lo) * q;
    return x;
}

void COptSchedule::BuildDefault()
{
    // Descriptors are appended below, so the old ones must go first or a second call would leave
    // two of each letter.
    FreeAll();
    m_set.PrepareAll();

    struct Default {
        char letter;
        int kind;
    };
    static constexpr Default kDefaults[] = {{'R', 110}, {'Q', 30}, {'J', 30},
                                            {'Z', 0},   {'B', 1},  {'O', 0}};
    for (const Default& d : kDefaults) {
        COptDescriptor descriptor;
        descriptor.letter = d.letter;
        descriptor.kind = d.kind;
        descriptor.count = m_set.GetParamCount(d.letter, d.kind);
        // A default kind without parameters starts disabled.
        descriptor.enabled = descriptor.count > 0 ? 1 : 0;
        m_letters.push_back(descriptor);
    }
    // 'Z' keeps its kind and count but starts disabled; its descriptor was just appended, so the
    // lookup finds it.
    FindLetter('Z')->enabled = 0;
    // This must come after the descriptors exist, because SetRange only touches descriptors
    // already in the list.
    SetFullRange();
}

void COptSchedule::SetKind(int kind, char letter)
{
    COptDescriptor* descriptor = FindLetter(letter);
    if (descriptor == nullptr)
        return;
    descriptor->kind = kind;
    if (kind != 0) {
        descriptor->count = m_set.GetParamCount(letter, kind);
        descriptor->enabled = 1;
    } else {
        descriptor->enabled = 0;
    }
}

int COptSchedule::GetKind(char letter) const
{
    const COptDescriptor* descriptor = FindLetter(letter);
    if (descriptor == nullptr)
        return 0;
    return descriptor->enabled != 0 ? descriptor->kind : -1;
}

void COptSchedule::SetRange(int first, int last)
{
    // Every letter gets the same range, 'B' and 'O' too, though RangeFits ignores theirs.
    for (COptDescriptor& descriptor : m_letters) {
        descriptor.first = first;
        descriptor.last = last;
    }
}

void COptSchedule::SetFullRange()
{
    SetRange(0, g_PileSoilModel.segmentCount - 1);
}

void COptSchedule::Compile()
{
    // The active list must be built before the offsets, because AssignOffsets only walks m_active.
    SaveModel();
    BuildActiveList();
    AssignOffsets();
}

void COptSchedule::BuildActiveList()
{
    m_active.clear();
    for (const COptDescriptor& descriptor : m_letters) {
        // A shape that does not fit its range (outside the pile, tied to a
        // segment beyond an end, a line or parabola without room for its
        // points) would read or write past the segment table or divide by
        // zero; the letter then sits this fit out.
        if (descriptor.enabled != 0 && m_set.RangeFits(descriptor))
            m_active.push_back(descriptor);
    }
}

void COptSchedule::AssignOffsets()
{
    // The known kinds need at most 26 parameters together, so the offsets
    // always stay inside the vector.
    int offset = 0;
    for (COptDescriptor& descriptor : m_active) {
        // A letter without parameters takes no room in the vector. For example, counts 3, 0 and 2
        // give offsets 0, -1 and 3, for a total of 5.
        if (descriptor.count > 0) {
            descriptor.offset = offset;
            m_set.GetStartValues(descriptor, m_start);
            m_set.GetMaxValues(descriptor, m_upper);
            offset += descriptor.count;
        } else {
            descriptor.offset = -1;
        }
    }
    // The running offset is now the total number of parameters the fit varies.
    g_PileSoilModel.SetParamCount(offset);
}

void COptSchedule::ApplyVector(CParamVector vector)
{
    for (const COptDescriptor& descriptor : m_active)
        m_set.Apply(descriptor, vector);
    // Clamping runs after every group has written its values, so the bounds act on the final
    // values of the trial.
    ClampModel();
    CPileSoilModel& m = g_PileSoilModel;
    m.SetToeQuRatio(m.toeQuRatio);
    m.SetToeRnRatio(m.toeRnRatio);
    m.SetShaftQuRatio(m.shaftQuRatio);
    m.SetShaftRuRatio(m.shaftRuRatio);
    m.SetShaftRnRatio(m.shaftRnRatio);
}

void COptSchedule::ClampModel()
{
    CPileSoilModel& m = g_PileSoilModel;
    // The segment fields are clamped only when all three tables exist. The toe is clamped in any
    // case.
    if (m.segments != nullptr && m.lower != nullptr && m.upper != nullptr) {
        for (int i = 0; i < m.segmentCount; ++i) {
            // Only the Q, R and J fields of a segment are bounded here; its other fields are left
            // as the groups wrote them.
            for (int field : {kSegQ, kSegR, kSegJ})
                m.segments[i][field] =
                    SoftClamp(m.segments[i][field], m.lower[i][field], m.upper[i][field]);
        }
    }
    for (int field : {kToeJ, kToeQ, kToeR})
        m.toe[field] = SoftClamp(m.toe[field], m.toeLower[field], m.toeUpper[field]);
}

void COptSchedule::Finish()
{
    // Without an active list there is nothing to keep, so the reference copy stays as it was.
    if (m_active.empty())
        return;
    m_active.clear();
    SaveModel();
}

void COptSchedule::SaveModel()
{
    CPileSoilModel& m = g_PileSoilModel;
    if (m.segments != nullptr && m.working != nullptr)
        std::copy_n(m.segments.get(), m.segmentCount, m.working.get());
    m.toeWorking = m.toe;
}

void COptSchedule::RestoreModel()
{
    CPileSoilModel& m = g_PileSoilModel;
    if (m.segments != nullptr && m.working != nullptr)
        std::copy_n(m.working.get(), m.segmentCount, m.segments.get());
    m.toe = m.toeWorking;
}

void COptSchedule::FreeAll()
{
    m_active.clear();
    m_letters.clear();
}

COptDescriptor* COptSchedule::FindLetter(char letter)
{
    // The returned pointer points into m_letters, so FreeAll or a later push_back invalidates it.
    return const_cast<COptDescriptor*>(static_cast<const COptSchedule*>(this)->FindLetter(letter));
}

const COptDescriptor* COptSchedule::FindLetter(char letter) const
{
    for (const COptDescriptor& descriptor : m_letters) {
        if (descriptor.letter == letter)
            return &descriptor;
    }
    return nullptr;
}
