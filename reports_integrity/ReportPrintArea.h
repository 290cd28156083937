// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DeviceContext.h"
#include "TextMeasurer.h"

#include <array>

class CPrintPageSettings;

// Where a drawn report page may draw, worked out from the page settings and
// the printer. Everything here is arithmetic, so that the print run of the
// report dialogs and the command-line tool lay pages out alike.

// The margins a page wants, in mm: left, top, right, bottom. The top and
// bottom make room for the header and footer bands when those are taller;
// the gutter widens the margin on the binding side (left or top).
std::array<int, 4> WantedMarginsMm(const CPrintPageSettings& settings,
                                   const TextMeasurer& measurer = ScreenTextMeasurer());

// The area inside the wanted margins on paper of the given size, in 0.1 mm
// from the paper's top-left corner with y growing downward. Only a first
// guess: MeasurePrintArea replaces it once a printer is known.
LogicalRect PaperPrintArea(const std::array<int, 4>& marginsMm, int paperWidthMm, int paperHeightMm);

// What a print device tells about its paper, in device pixels.
struct PrintDeviceGeometry {
    int dpiX = 96;
    int dpiY = 96;
    // From the paper's corner to the first printable pixel.
    int offsetX = 0;
    int offsetY = 0;
    // The whole sheet.
    int physicalWidth = 0;
    int physicalHeight = 0;
    // The printable part the painter draws on; its origin is at the offset.
    int drawWidth = 0;
    int drawHeight = 0;
};

struct MeasuredPrintArea {
    // In 0.1 mm with y up from the printable origin (top and bottom
    // negative), as pages are drawn.
    LogicalRect area;
    // The sheet's unprintable margins left, top, right, bottom in 0.1 mm.
    std::array<int, 4> deviceMargins{};
};

// The area inside the wanted margins (0.1 mm each) on this device. A margin
// smaller than the printer's unprintable edge is raised to that edge: a
// printer that cannot print as close to the edge gets its own limit.
MeasuredPrintArea MeasurePrintArea(const PrintDeviceGeometry& device, int left, int top, int right, int bottom);

// The geometry of the device a painter draws on (a printer, a preview page
// or any other paint device).
PrintDeviceGeometry DeviceGeometryOf(const DeviceContext& dc);

// The pages of a report run: the pages of one copy times the copies, where
// no copy counts as one.
int ReportPageTotal(int pageCount, int copyCount);
