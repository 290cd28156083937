// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <vector>

// Which blows of the open record the engineer marked invalid in the blow
// tree. Invalid blows stay in the record's file but are left out when the
// record is saved as a whole. A blow the model does not know (below 1 or
// beyond the record) reads as valid and cannot be marked.
class BlowValidity {
public:
    // Forgets every mark and sizes the model for a record of that many
    // blows (none below 1).
    void Reset(int blowCount);
    int GetBlowCount() const { return static_cast<int>(m_Invalid.size()); }

    // blow counts from 1.
    bool IsMarkedInvalid(int blow) const;
    // Ignored for a blow the model does not know.
    void SetMarkedInvalid(int blow, bool invalid);
    // The same blows are marked, however many blows each model knows.
    bool MarksSameBlows(const BlowValidity& other) const;

private:
    std::vector<bool> m_Invalid;
};
