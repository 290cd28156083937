// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CaseReportLayouts.h"

// Format Two: the capacity block, the four-waveform chart two by two and the
// information grid.
// The items are fixed; sub-page 1 is the result summary.
class CReportTwo : public CReportBuilder {
public:
    explicit CReportTwo(CCaseReportModel* owner) : CReportBuilder(owner, 1) {}
    void DrawPage(int subPage, QRect rect, DeviceContext* dc) override;
    // Where sub-page 0 puts its parts in the content rectangle of a device
    // of dpiY dots per inch. On landscape paper (uprightRowUnit, see
    // UprightRowUnit) the texts keep the portrait page's row unit and the
    // chart fills the width and the height the blocks leave.
    static ResultPageBands Bands(const LogicalRect& content, int dpiY, int uprightRowUnit = 0);
};
