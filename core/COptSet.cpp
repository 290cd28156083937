// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "COptSet.h"

#include "CPileSoilModel.h"

void COptSet::PrepareAll()
{
    // The reference set is selected before any group prepares.
    g_PileSoilModel.SelectInitialReference();
    m_z.Prepare();
    m_qk.Prepare();
    m_ru.Prepare();
    m_js.Prepare();
    m_btm.Prepare();
    m_other.Prepare();
}

int COptSet::GetParamCount(char letter, int kind) const
{
    const OptBase* group = Group(letter);
    // An unknown letter has no parameters, so BuildDefault would create it disabled.
    return group != nullptr ? group->GetParamCount(kind) : 0;
}

void COptSet::Apply(const COptDescriptor& descriptor, const CParamVector& vector)
{
    // Apply, GetStartValues and GetMaxValues do nothing for a letter without a group.
    if (OptBase* group = Group(descriptor.letter))
        group->Apply(descriptor, vector);
}

void COptSet::GetStartValues(const COptDescriptor& descriptor, CParamVector& vector)
{
    if (OptBase* group = Group(descriptor.letter))
        group->GetStartValues(descriptor, vector);
}

void COptSet::GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector)
{
    if (OptBase* group = Group(descriptor.letter))
        group->GetMaxValues(descriptor, vector);
}

bool COptSet::RangeFits(const COptDescriptor& descriptor) const
{
    switch (descriptor.letter) {
    case 'Z':
    case 'Q':
    case 'R':
    case 'J':
        // The check uses only the kind, the range and the segment count. SetFullRange, for
        // instance, gives first 0 and last segmentCount - 1.
        return OptBase::SegmentRangeFits(descriptor.kind, descriptor.first, descriptor.last,
                                         g_PileSoilModel.segmentCount);
    default: return true;
    }
}

OptBase* COptSet::Group(char letter)
{
    // The non-const overload reuses the const switch; the pointer it returns points at a member
    // and lives as long as this set.
    return const_cast<OptBase*>(static_cast<const COptSet*>(this)->Group(letter));
}

const OptBase* COptSet::Group(char letter) const
{
    switch (letter) {
    case 'Z': return &m_z;
    case 'Q': return &m_qk;
    case 'R': return &m_ru;
    case 'J': return &m_js;
    case 'B': return &m_btm;
    case 'O': return &m_other;
    default: return nullptr;
    }
}
