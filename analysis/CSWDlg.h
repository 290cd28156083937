// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCaseBaseDlg.h"

// The energy and displacement page: the transferred energy (kN.m) and the
// pile-head displacement (mm), each on its own scale with a shared zero
// line; maximum and final values, the transfer ratio and the values at the
// hover cursor. Neither depends on the force unit.
class CSWDlg : public CCaseBaseDlg {
public:
    using CCaseBaseDlg::CCaseBaseDlg;
    void DrawPrintPagePlot(QPainter& painter, const QRect& r) override;

protected:
    void DrawPagePlot(QPainter& painter, const QRect& r) override;
    void UpdatePageValues() override;
    void InitPageLabels() override;
};
