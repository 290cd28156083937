// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportBuilder.h"

#include "CCaseReportModel.h"

CReportBuilder::CReportBuilder(CCaseReportModel* owner, int format)
    : m_pOwner(owner),
      m_nFormat(format)
{
}

CReportBuilder::~CReportBuilder() = default;

void CReportBuilder::DrawPage(int subPage, QRect rect, DeviceContext* dc)
{
    static_cast<void>(subPage);
    static_cast<void>(rect);
    static_cast<void>(dc);
}

void CReportBuilder::ApplyDefaultSelection()
{
    if (m_pOwner != nullptr)
        m_pOwner->ApplyLayoutSelection(m_nFormat);
}
