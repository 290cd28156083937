// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTpCpDlg.h"

#include "CCaseCalc.h"
#include "CurvePen.h"

namespace {

// Pen indices handed to CurvePen for the two stress curves.
constexpr int kTensionPen = 7;
constexpr int kCompressionPen = 8;

} // namespace

void CTpCpDlg::DrawPagePlot(QPainter& painter, const QRect& r)
{
    const CCaseCalc& calc = Calc();
    const PlotRange range = StressScreenRange(calc);
    const int k = PenFactor(painter);
    // The curves stay in kN/m2; the tick labels read in MPa.
    DrawPagePlotFrame(painter, r, {range, QStringLiteral("MPa"), 0.001f, std::nullopt, QString()},
                      {{&calc.GetCompressionStressSeries(), QStringLiteral("CS"), CurvePen(kCompressionPen, k), range},
                       {&calc.GetTensionStressSeries(), QStringLiteral("TS"), CurvePen(kTensionPen, k), range}});
}

void CTpCpDlg::UpdatePageValues()
{
    // Without a computation the fields keep what they last showed; neither the values nor the
    // labels depend on the force unit.
    if (HasCalc())
        SetPageValues(StressRows(Calc(), Cursor()));
}

void CTpCpDlg::InitPageLabels()
{
    if (HasCalc())
        SetPageLabels(StressRows(Calc(), Cursor()));
}
