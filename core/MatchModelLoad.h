// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCaseCalc.h"
#include "CForwardSimulation.h"

#include <cmath>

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

// The perimeter (m) the model takes for a pile given without one: its unit
// shaft resistances then read as kN per metre of pile.
inline constexpr float kModelPerimeterNotGiven = 1.0f;

// A new analysis of a blow, the same in the window and in the command-line
// tool, so that one blow gives one model and one verdict: the perimeter as
// the engineer gives it (kModelPerimeterNotGiven where none, none above 0 or
// no number is given; it also sets the area the toe bears on and so the
// toe's default bound), the ground the embedded length puts below the test
// length (the length below the gauges).
template <class Model>
bool LoadModelForBlow(Model& model, const CCaseCalc& calc, float perimeter, float testLength, float embeddedLength)
{
    const float given = std::isfinite(perimeter) && perimeter > 0.0f ? perimeter : kModelPerimeterNotGiven;
    if (!LoadModelFromCase(model, calc, given))
        return false;
    // An embedded length too short to move the ground off the toe in float
    // (1e-30 m below 19 m of pile) is in the ground all the same: the ground
    // stands a float's step above the toe, as for 1e-6 m, never at it, where
    // the model reads it as no ground given (the whole pile in the soil).
    float grade = testLength - embeddedLength;
    if (embeddedLength > 0.0f && !(grade < testLength))
        grade = std::nextafter(testLength, 0.0f);
    model.SetGradeDepth(grade);
    return true;
}
