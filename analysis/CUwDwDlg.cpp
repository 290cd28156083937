// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CUwDwDlg.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CurvePen.h"
#include "ForceUnit.h"

namespace {

// Pen numbers of the two curves: WU draws with pen 2 and WD with pen 3, each with the painter's
// pen factor.
constexpr int kWuPen = 2;
constexpr int kWdPen = 3;

// The rows are built afresh from the settings on each call, so a change of force unit or gravity
// shows on the next refresh.
PageRows Rows(const CCaseCalc& calc, HoverCursor cursor)
{
    const AppSettings& settings = appSettings();
    return WaveRows(calc, cursor, settings.m_nForceUnit, settings.m_fGravity);
}

} // namespace

// Both curves share one range, plus and minus 1.1 times the larger absolute peak of the two, so
// their heights compare directly.
void CUwDwDlg::DrawPagePlot(QPainter& painter, const QRect& r)
{
    const CCaseCalc& calc = Calc();
    const PlotRange range = WaveScreenRange(calc);
    const int k = PenFactor(painter);
    DrawPagePlotFrame(painter, r, {range, GetForceUnitText(), 1.0f, std::nullopt, QString()},
                      {{&calc.GetWD(), QStringLiteral("WD"), CurvePen(kWdPen, k), range},
                       {&calc.GetWU(), QStringLiteral("WU"), CurvePen(kWuPen, k), range}});
}

void CUwDwDlg::DrawPrintPagePlot(QPainter& painter, const QRect& r)
{
    // With no calculation the print path returns with nothing drawn; the screen path reads Calc()
    // without this check.
    if (!HasCalc())
        return;
    const CCaseCalc& calc = Calc();
    const PlotRange range = WavePrintRange(calc);
    const int k = PenFactor(painter);
    // The captions give the peaks in kN whatever the display unit.
    DrawPrintPlotFrame(painter, r, range,
                       {{&calc.GetWD(), QString(), CurvePen(kWdPen, k), range},
                        {&calc.GetWU(), QString(), CurvePen(kWuPen, k), range}},
                       WavePrintCaptions(calc),
                       {QStringLiteral("kN"), QStringLiteral("WD"), QStringLiteral("kN"), QStringLiteral("WU")});
}

void CUwDwDlg::UpdatePageValues()
{
    // Values and labels both come from Rows; without a calculation the fields keep whatever they
    // last held.
    if (HasCalc())
        SetPageValues(Rows(Calc(), Cursor()));
}

void CUwDwDlg::InitPageLabels()
{
    if (HasCalc())
        SetPageLabels(Rows(Calc(), Cursor()));
}

void CUwDwDlg::UpdateUnitLabels()
{
    // Base labels first, then the page rows, whose captions carry the unit ("kN" or "t") and so
    // are rebuilt after a unit change.
    CCaseBaseDlg::UpdateUnitLabels();
    InitPageLabels();
}
