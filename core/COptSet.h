// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "OptGroups.h"

// The six parameter groups of the schedule, reached by the letter of a
// descriptor: 'Z' impedance, 'Q' quake, 'R' static resistance, 'J' damping,
// 'B' toe, 'O' unloading ratios. Any other letter reaches no group.
class COptSet {
public:
    // Selects the initial copies of the pile model as the reference set,
    // then prepares every group.
    void PrepareAll();

    int GetParamCount(char letter, int kind) const;
    void Apply(const COptDescriptor& descriptor, const CParamVector& vector);
    void GetStartValues(const COptDescriptor& descriptor, CParamVector& vector);
    void GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector);

    // Whether the descriptor's range suits its kind on the current pile
    // model. Only the segment letters have ranges; 'B', 'O' and unknown
    // letters always fit.
    bool RangeFits(const COptDescriptor& descriptor) const;

private:
    OptBase* Group(char letter);
    const OptBase* Group(char letter) const;

    OptZ m_z;
    OptQk m_qk;
    OptRu m_ru;
    OptJs m_js;
    OptBtm m_btm;
    OptOther m_other;
};
