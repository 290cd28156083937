// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CSWDlg.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CurvePen.h"

#include <algorithm>
#include <vector>

namespace {

// Pen indices handed to CurvePen, one for each screen curve.
constexpr int kEnergyPen = 4;
constexpr int kDisplacementPen = 5;

PageRows Rows(const CCaseCalc& calc, HoverCursor cursor)
{
    // The rows depend on the file type in the settings, not on the force unit.
    return EnergyRows(calc, cursor, appSettings().m_nFileType);
}

} // namespace

void CSWDlg::DrawPagePlot(QPainter& painter, const QRect& r)
{
    const CCaseCalc& calc = Calc();
    const EnergyScreenRanges ranges = EnergyScreenRange(calc);
    // Each range runs from -y to y, so zero sits at mid-height on both scales and the two curves
    // share one zero line.
    const PlotRange energyRange = NonFlatRange(ranges.y, -ranges.y);
    const PlotRange displacementRange = NonFlatRange(ranges.yd, -ranges.yd);
    // The energy in kN.m is drawn from a copy: the computation keeps its
    // kN.mm, so repainting never changes EMX or EFN.
    const CWaveSeries& energy = calc.GetEnergySeries();
    // A negative count gives an empty copy instead of an oversized vector.
    std::vector<float> kNm(static_cast<std::size_t>(std::max(energy.GetCount(), 0)));
    for (std::size_t i = 0; i < kNm.size(); ++i)
        kNm[i] = energy.ValueAt(static_cast<int>(i)) / 1000.0f;
    // DrawPagePlotFrame gets a pointer to this local series, which lasts until the function
    // returns.
    const CWaveSeries energyKNm(kNm.data(), static_cast<int>(kNm.size()), energy.GetDt());

    // One pen factor serves both curves' pens.
    const int k = PenFactor(painter);
    DrawPagePlotFrame(painter, r,
                      {energyRange, QStringLiteral("kN.m"), 1.0f, displacementRange, QStringLiteral("mm")},
                      {{&energyKNm, QStringLiteral("Energy"), CurvePen(kEnergyPen, k), energyRange},
                       {&calc.GetDisplacementSeries(), QStringLiteral("D"), CurvePen(kDisplacementPen, k),
                        displacementRange}});
}

void CSWDlg::DrawPrintPagePlot(QPainter& painter, const QRect& r)
{
    if (!HasCalc())
        return;
    const CCaseCalc& calc = Calc();
    const EnergyPrintRanges ranges = EnergyPrintRange(calc);
    const CWaveSeries& energy = calc.GetEnergySeries();
    const CWaveSeries& displacement = calc.GetDisplacementSeries();
    // The printed plot takes the energy series as computed, on its own range, while the frame's
    // axis is scaled to the displacement range.
    DrawPrintPlotFrame(painter, r, ranges.displacement,
                       {{&displacement, QString(), QPen(Qt::black, 1, Qt::DashLine), ranges.displacement},
                        {&energy, QString(), QPen(Qt::black, 1, Qt::SolidLine), ranges.energy}},
                       EnergyPrintCaptions(calc),
                       {QStringLiteral("kN.m"), QStringLiteral("E"), QStringLiteral("mm"), QStringLiteral("D")});
}

void CSWDlg::UpdatePageValues()
{
    // Without a computation the fields keep what they last showed.
    if (HasCalc())
        SetPageValues(Rows(Calc(), Cursor()));
}

void CSWDlg::InitPageLabels()
{
    // The labels come from the same rows as the values, so they match.
    if (HasCalc())
        SetPageLabels(Rows(Calc(), Cursor()));
}
