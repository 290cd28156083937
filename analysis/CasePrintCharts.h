// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PrintUpright.h"

class CCaseBaseDlg;
class CCaseCalc;
class QPainter;
class QRect;

// The CASE results as pictures for paper and report documents: black line
// art for a white background, drawn on any painter (picture, printer,
// PDF). The CASE view offers them as its own operations.

// The activated static capacity bar chart of RSP, RMX, RSU and the
// driving-formula capacity (kN whatever the display unit) inside r, y
// down; no background.
void DrawCapacityChart(QPainter& painter, const CCaseCalc& calc, const QRect& r);

// The four printed plots stacked in r, y down: F and ZV, wave down and up,
// resistance, energy and displacement; no background.
void DrawPrintWaves(QPainter& painter, CCaseBaseDlg& waves, CCaseBaseDlg& resistance, CCaseBaseDlg& energy,
                    const QRect& r);
