// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Length conversions of the report pages. Pixels are 96-per-inch pixels.
// The factors are the ones the stored report layouts were measured with
// (0.3527 mm to the point, not 25.4 / 72), so page geometry comes out the
// same as in the reports engineers already file.

inline double CmToPoints(double cm) { return cm / 0.03527; }
inline double MmToPoints(double mm) { return mm / 0.3527; }
inline double PixelsToPoints(double px) { return px / 96.0 * 72.0; }
inline double PointsToPixels(double pt) { return pt / 72.0 * 96.0; }
inline double MmToPixels(double mm) { return mm / 25.4 * 96.0; }

// Rounded to hundredths of a centimetre.
double PointsToCm(double pt);
// Whole millimetres.
double PointsToMm(double pt);
double PixelsToMm(double px);
