// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "COptDescriptor.h"
#include "COptSet.h"
#include "CParamVector.h"

#include <vector>

// Pulls x softly back into [lo, hi]: a value outside lands inside the outer
// quarter of the range on its side, the nearer the bound the nearer x was.
// A range narrower than 0.00001 gives lo.
float SoftClamp(float x, float lo, float hi);

// Decides which values of the pile model the optimiser varies and maps the
// optimiser's parameter vector onto them. One descriptor per letter ('R',
// 'Q', 'J', 'Z', 'B', 'O') holds the letter's shape kind, segment range and
// enabled flag; a fit compiles the enabled ones into the active list with
// their offsets in the vector.
//
// A fit: Compile (reference copy saved, start and upper vectors filled),
// then for every trial RestoreModel and ApplyVector, then Finish.
class COptSchedule {
public:
    // Prepares the parameter groups and creates the per-letter descriptors
    // with their default kinds (R 110, Q 30, J 30, Z off, B 1, O off) over the
    // whole pile.
    void BuildDefault();

    // A kind other than 0 is stored with its parameter count and enables the
    // letter (even without parameters); kind 0 disables it.
    void SetKind(int kind, char letter);
    // 0 for a letter without descriptor, -1 when disabled, else the kind.
    int GetKind(char letter) const;
    void SetRange(int first, int last);
    void SetFullRange();

    // At the start of a fit: saves the model as the reference, collects the
    // enabled descriptors whose range suits their kind, and gives them their
    // offsets and start and upper values. The parameter count goes into the
    // pile model.
    void Compile();
    // Writes a trial vector into the model, pulls the soil values softly into
    // their bounds and carries R and Q into the derived fields.
    void ApplyVector(CParamVector vector);
    // At the end of a fit: keeps the model as the new reference.
    void Finish();

    void SaveModel();
    void RestoreModel();
    void FreeAll();

    const CParamVector& GetStartVector() const { return m_start; }
    const CParamVector& GetUpperVector() const { return m_upper; }
    const std::vector<COptDescriptor>& GetActiveList() const { return m_active; }

private:
    void BuildActiveList();
    void AssignOffsets();
    void ClampModel();
    COptDescriptor* FindLetter(char letter);
    const COptDescriptor* FindLetter(char letter) const;

    CParamVector m_start;
    CParamVector m_upper;
    std::vector<COptDescriptor> m_active;
    std::vector<COptDescriptor> m_letters;
    COptSet m_set;
};
