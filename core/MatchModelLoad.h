// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCaseCalc.h"
#include "CForwardSimulation.h"

// Builds the signal-matching model from the CASE computation: the pile
// (density, wave speeds, area, sample count and interval of the
// computation; the length, perimeter and pile damping given), the measured
// force and ZV, the match windows from the onset and the peak. length is
// the computation's own for a new analysis and a stored fit's for one
// restored from it, whose segments it must fit. False, with the rest left
// alone, when the model refuses the record. A template so that a test can
// watch the calls on a model of its own.
template <class Model>
bool LoadModelFromCase(Model& model, const CCaseCalc& calc, float length, float perimeter, float pileDamping)
{
    model.SetPileParams(calc.GetDensity(), calc.GetMaterialWaveSpeed(), calc.GetWaveSpeed(), length, calc.GetArea(),
                        perimeter, calc.GetCount(), calc.GetDt());
    model.SetPileDamping(pileDamping);
    if (!model.SetMeasuredRecords(calc.GetForceSeries(), calc.GetZVSeries()))
        return false;
    model.SetMatchWindowTimes(calc.GetOnsetTime(), calc.GetPeakTime());
    return true;
}

// A new analysis of a blow: the computation's own length and the pile's
// own damping from its default, whatever an earlier fit settled on.
template <class Model>
bool LoadModelFromCase(Model& model, const CCaseCalc& calc, float perimeter)
{
    return LoadModelFromCase(model, calc, calc.GetLength(), perimeter, kDefaultPileDamping);
}
