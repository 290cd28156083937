// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CaseReportLayouts.h"

// Format Three: a taller four-waveform chart with the Jc table under it, then
// the capacity block and the information grid.
// The items are fixed; sub-page 1 is the result summary.
class CReportThree : public CReportBuilder {
public:
    explicit CReportThree(CCaseReportModel* owner) : CReportBuilder(owner, 2) {}
    void DrawPage(int subPage, QRect rect, DeviceContext* dc) override;
    // Where sub-page 0 puts its parts in the content rectangle of a device
    // of dpiY dots per inch. On landscape paper (uprightRowUnit, see
    // UprightRowUnit) the texts keep the portrait page's row unit; the Jc
    // table runs down beside the chart, which takes the rest of the width.
    static ResultPageBands Bands(const LogicalRect& content, int dpiY, int uprightRowUnit = 0);
};
