// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CAutoFitRule.h"

#include <cmath>

bool CAutoFitRule::Done(int step, float mq)
{
    // float on purpose: the band is compared in single precision, as the
    // MQ itself is kept.
    const float d = std::fabs(m_fReference - mq);
    if (d < kCalmBand) {
        ++m_nCalm;
        return m_nCalm > kCalmSteps && step > kEarliestStop;
    }
    m_nCalm = 0;
    m_fReference = mq;
    return false;
}
