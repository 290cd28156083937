// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CRskDlg.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CurvePen.h"
#include "ForceUnit.h"

namespace {

// The index handed to CurvePen for the one screen curve.
constexpr int kResistancePen = 6;

// Both the value rows and the labels come from here, built with the force unit and gravity from
// the settings, so a change of unit reaches them on their next rebuild.
PageRows Rows(const CCaseCalc& calc, HoverCursor cursor)
{
    const AppSettings& settings = appSettings();
    return ResistanceRows(calc, cursor, settings.m_nForceUnit, settings.m_fGravity);
}

} // namespace

void CRskDlg::DrawPagePlot(QPainter& painter, const QRect& r)
{
    const CCaseCalc& calc = Calc();
    const PlotRange range = ResistanceScreenRange(calc);
    // One curve, F - ZV, with labels at scale 1.0, no second axis and the force unit's text on its
    // axis.
    DrawPagePlotFrame(painter, r, {range, GetForceUnitText(), 1.0f, std::nullopt, QString()},
                      {{&calc.GetFMinusZVSeries(), QStringLiteral("Rsk"), CurvePen(kResistancePen, PenFactor(painter)),
                        range}});
}

void CRskDlg::DrawPrintPagePlot(QPainter& painter, const QRect& r)
{
    // Without a computation the printed plot stays empty.
    if (!HasCalc())
        return;
    const CCaseCalc& calc = Calc();
    const PlotRange range = ResistancePrintRange(calc);
    const CWaveSeries& total = calc.GetTotalResistanceSeries();
    const CWaveSeries& stat = calc.GetStaticResistanceSeries();
    // Thin black lines on paper whatever the device's resolution; each
    // caption gives the size of the curve it names.
    DrawPrintPlotFrame(painter, r, range,
                       {{&stat, QString(), QPen(Qt::black, 1, Qt::SolidLine), range},
                        {&total, QString(), QPen(Qt::black, 1, Qt::DashLine), range}},
                       ResistancePrintCaptions(calc),
                       {QStringLiteral("kN"), QStringLiteral("R[T]"), QStringLiteral("kN"), QStringLiteral("R[S]")});
}

void CRskDlg::UpdatePageValues()
{
    // Without a computation the fields keep what they last showed.
    if (HasCalc())
        SetPageValues(Rows(Calc(), Cursor()));
}

void CRskDlg::InitPageLabels()
{
    if (HasCalc())
        SetPageLabels(Rows(Calc(), Cursor()));
}

void CRskDlg::UpdateUnitLabels()
{
    // The base class goes first; the labels are then rebuilt, because Rows reads the force unit
    // that has just changed.
    CCaseBaseDlg::UpdateUnitLabels();
    InitPageLabels();
}
