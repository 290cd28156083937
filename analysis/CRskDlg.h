// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCaseBaseDlg.h"

// The resistance page: F - ZV between t1 and t2 (zero elsewhere) on
// screen, its extremes and its value at the hover cursor; the printed plot
// draws the total and static resistance R[T] and R[S] instead.
class CRskDlg : public CCaseBaseDlg {
public:
    using CCaseBaseDlg::CCaseBaseDlg;
    void UpdateUnitLabels() override;
    void DrawPrintPagePlot(QPainter& painter, const QRect& r) override;

protected:
    void DrawPagePlot(QPainter& painter, const QRect& r) override;
    void UpdatePageValues() override;
    void InitPageLabels() override;
};
