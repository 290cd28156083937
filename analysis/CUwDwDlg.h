// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCaseBaseDlg.h"

// The page of the wave going down, WD = (F + ZV)/2, and the wave coming
// up, WU = (F - ZV)/2: their signed maxima and their values at the hover
// cursor, in the display force unit.
class CUwDwDlg : public CCaseBaseDlg {
public:
    using CCaseBaseDlg::CCaseBaseDlg;
    void UpdateUnitLabels() override;
    void DrawPrintPagePlot(QPainter& painter, const QRect& r) override;

protected:
    void DrawPagePlot(QPainter& painter, const QRect& r) override;
    void UpdatePageValues() override;
    void InitPageLabels() override;
};
