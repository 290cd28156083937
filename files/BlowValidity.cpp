// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BlowValidity.h"

#include <cstddef>

// The vector is refilled rather than kept, so every earlier mark is dropped; a count of zero or
// below leaves the model empty, and then every blow reads as valid and no mark can be set.
void BlowValidity::Reset(int blowCount)
{
    m_Invalid.assign(blowCount > 0 ? static_cast<std::size_t>(blowCount) : 0u, false);
}

bool BlowValidity::IsMarkedInvalid(int blow) const
{
    if (blow < 1 || blow > GetBlowCount())
        return false;
    return m_Invalid[static_cast<std::size_t>(blow - 1)];
}

void BlowValidity::SetMarkedInvalid(int blow, bool invalid)
{
    if (blow >= 1 && blow <= GetBlowCount())
        m_Invalid[static_cast<std::size_t>(blow - 1)] = invalid;
}

// Counts up to the larger model, and a blow the smaller one does not know reads as valid there: a
// 3-blow model with no marks matches a 5-blow model with no marks, but not one that marks blow 5.
bool BlowValidity::MarksSameBlows(const BlowValidity& other) const
{
    const int count = GetBlowCount() > other.GetBlowCount() ? GetBlowCount() : other.GetBlowCount();
    for (int blow = 1; blow <= count; ++blow) {
        if (IsMarkedInvalid(blow) != other.IsMarkedInvalid(blow))
            return false;
    }
    return true;
}
