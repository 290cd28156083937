// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCaseBaseDlg.h"

// The stress page: compression and tension stress along the pile, shown in
// MPa whatever the force unit; it has no printed plot.
class CTpCpDlg : public CCaseBaseDlg {
public:
    using CCaseBaseDlg::CCaseBaseDlg;

protected:
    void DrawPagePlot(QPainter& painter, const QRect& r) override;
    void UpdatePageValues() override;
    void InitPageLabels() override;
};
