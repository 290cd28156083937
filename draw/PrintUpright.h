// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <functional>

class DeviceContext;
class QPainter;
class QRect;
struct LogicalRect;

// A picture drawn y down on a white ground of one pixel per logical unit of
// dc, scaled into r as vectors: the picture's first row at r.top, also on a
// page whose y axis points up (top greater than bottom). Pens keep the
// weight they have on the screen, whatever the printer's resolution.
void PrintUpright(DeviceContext& dc, const LogicalRect& r, const std::function<void(QPainter&, const QRect&)>& draw);
