// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// What a CASE result record tells the report lists and the analysis history
// about its pile.
#include "CCasFile.h"

#include "AnsiField.h"
#include "CReportPileItem.h"

void CCasFile::GetPileItemInfo(CReportPileItem& item) const
{
    item.ProjectName = AnsiFieldText(m_Info.projectName);
    item.InstrumentNo = AnsiFieldText(m_Info.instrumentModel);
    item.PileName = AnsiFieldText(m_Info.pileId);
}
