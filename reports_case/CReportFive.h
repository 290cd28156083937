// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CaseReportLayouts.h"

// Format Five: the four-waveform chart in one column over the result list.
// The items are fixed; sub-page 1 is the result summary.
class CReportFive : public CReportBuilder {
public:
    explicit CReportFive(CCaseReportModel* owner) : CReportBuilder(owner, 4) {}
    void DrawPage(int subPage, QRect rect, DeviceContext* dc) override;
    // Where sub-page 0 puts its parts in the content rectangle of a device
    // of dpiY dots per inch. On landscape paper (uprightRowUnit, see
    // UprightRowUnit) the texts keep the portrait page's row unit and the
    // four charts stand two by two, where the width is.
    static ResultPageBands Bands(const LogicalRect& content, int dpiY, int uprightRowUnit = 0);
};
