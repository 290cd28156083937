// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BlowInitRefusal.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "ProgramUtils.h"

void RefuseBlowRecord(CBlowRecord& record)
{
    ShowInfoBox(g_UiLanguage == 1
                    ? "The blow's pile or sampling parameters are out of range; it cannot be shown."
                    : "该锤的桩参数或采样参数超出范围，无法显示。");
    // The view's start state; channels handed no samples stay not valid.
    record.Init(1.0f, 1.0f, 1.0f, 1.0f, 20.0f, 1024, 0.00001f, 1.0f);
    const CBlowRecord::ChannelSamples none{};
    const CBlowRecord::ChannelFactors zero{};
    record.SetAccelData(none, zero, zero, zero, zero);
    record.SetStrainData(none, zero, zero, zero, zero);
    record.UpdateDerivedCurves();
}
