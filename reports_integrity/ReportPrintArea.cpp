// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ReportPrintArea.h"

#include "CDrawBaseReport.h"
#include "CPrintPageSettings.h"
#include "PageUnits.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// Device pixels to whole 0.1 mm, rounded to the nearest.
int PixelsToTenthMm(int pixels, int dpi)
{
    // A dpi of 0 or below gives 0 instead of a division by zero.
    if (dpi <= 0)
        return 0;
    // 254 tenths of a millimetre per inch. Example: 300 pixels at 300 dpi give 254.
    return static_cast<int>(std::lround(static_cast<double>(pixels) * 254.0 / dpi));
}

} // namespace

std::array<int, 4> WantedMarginsMm(const CPrintPageSettings& settings, const TextMeasurer& measurer)
{
    // The bands print at least in 10.5 pt (BandFontMm): the header's line
    // from its distance below the paper's edge, the footer's lines up to
    // its distance above the bottom edge, a long footer text in as many
    // lines as it takes. The area keeps clear of them all.
    const auto linesMm = [&](int lines, int bandMm, const std::string& face) {
        const double px = MmToPixels(BandFontMm(bandMm));
        // The font height is in pixels at 96 per inch, rounded up to whole mm. Example: 2 lines of
        // 20 px give 40 × 25.4 / 96 = 10.58, so 11 mm.
        return static_cast<int>(std::ceil(lines * measurer.FontHeight(px, face) * 25.4 / 96.0));
    };
    int header = settings.GetHeaderExtentMm(measurer);
    // A printed header needs at least its distance from the edge plus its wrapped lines, counting
    // one line even when wrapping returns none.
    if (settings.IsHeaderPrinted()) {
        const std::size_t lines =
            settings.WrapHeader(measurer, MmToPixels(BandFontMm(settings.m_nHeaderHeight))).size();
        header = std::max(header, settings.m_nHeaderHeight
                                      + linesMm(static_cast<int>(std::max<std::size_t>(lines, 1)),
                                                settings.m_nHeaderHeight, settings.m_strHeaderFont));
    }
    int footer = settings.GetFooterExtentMm(measurer);
    if (footer > 0) {
        // With page numbers the band is at least 5 mm; without them it is the larger of the footer
        // height and its extent. The band sets the font the footer wraps in.
        const int band = settings.m_nPageNumberChecked != 0 ? std::max(5, settings.m_nFooterHeight)
                                                            : std::max(settings.m_nFooterHeight, footer);
        const std::size_t lines = settings.WrapFooter(measurer, MmToPixels(BandFontMm(band))).size();
        footer = std::max(footer, settings.m_nFooterHeight
                                      + linesMm(static_cast<int>(std::max<std::size_t>(lines, 1)), band,
                                                settings.m_strFooterFont));
    }
    // The gutter is white room on the binding side, as the Word reports
    // have it.
    const int left = settings.GetLeftMarginWithGutterMm();
    // The left margin already includes its gutter. The top takes the larger of the margin and the
    // header room, then adds the top gutter.
    const int top = std::max(settings.m_nTopMargin, header) + settings.GetTopGutterMm();
    return {left, top, settings.m_nRightMargin, std::max(settings.m_nBottomMargin, footer)};
}

LogicalRect PaperPrintArea(const std::array<int, 4>& marginsMm, int paperWidthMm, int paperHeightMm)
{
    const int left = 10 * marginsMm[0];
    const int top = 10 * marginsMm[1];
    // Example: margins 25, 20, 15, 20 on 210 × 297 mm paper give left 250, top 200, right 250 +
    // 1700 = 1950, bottom 200 + 2570 = 2770.
    return {left, top, left + 10 * (paperWidthMm - marginsMm[0] - marginsMm[2]),
            top + 10 * (paperHeightMm - marginsMm[1] - marginsMm[3])};
}

MeasuredPrintArea MeasurePrintArea(const PrintDeviceGeometry& device, int left, int top, int right, int bottom)
{
    MeasuredPrintArea result;
    std::array<int, 4>& edge = result.deviceMargins;
    // Draw sizes are taken as absolute values, so a negative size still gives a positive width.
    const int width = PixelsToTenthMm(std::abs(device.drawWidth), device.dpiX);
    const int height = PixelsToTenthMm(std::abs(device.drawHeight), device.dpiY);
    edge[0] = PixelsToTenthMm(device.offsetX, device.dpiX);
    edge[1] = PixelsToTenthMm(device.offsetY, device.dpiY);
    // The right edge is what the sheet has beyond the printable width and the left offset. Example
    // at 600 dpi: sheet 4960 px = 2100, printable 4760 px = 2015, offset 100 px = 42, so the right
    // edge is 43.
    edge[2] = PixelsToTenthMm(device.physicalWidth, device.dpiX) - width - edge[0];
    edge[3] = PixelsToTenthMm(device.physicalHeight, device.dpiY) - height - edge[1];

    // Each wanted margin is raised to the printer's edge on its side, never lowered.
    left = std::max(left, edge[0]);
    top = std::max(top, edge[1]);
    right = std::max(right, edge[2]);
    bottom = std::max(bottom, edge[3]);
    // The drawing origin is the first printable pixel; y grows upward.
    result.area = {left - edge[0], edge[1] - top, width - (right - edge[2]), -height + (bottom - edge[3])};
    return result;
}

PrintDeviceGeometry DeviceGeometryOf(const DeviceContext& dc)
{
    // Without a printer, the device's own size stands for both the sheet and the drawable part,
    // with no offset.
    PrintDeviceGeometry geometry;
    geometry.dpiX = dc.LogPixelsX();
    geometry.dpiY = dc.LogPixelsY();
    const QSize size = dc.DeviceSize();
    geometry.drawWidth = size.width();
    geometry.drawHeight = size.height();
    geometry.physicalWidth = size.width();
    geometry.physicalHeight = size.height();
    const auto* printer = dynamic_cast<const QPrinter*>(dc.Painter().device());
    if (printer != nullptr) {
        const int resolution = printer->resolution();
        const QPageLayout layout = printer->pageLayout();
        const QRect full = layout.fullRectPixels(resolution);
        geometry.physicalWidth = full.width();
        geometry.physicalHeight = full.height();
        // With fullPage set, the painter's origin is the paper's corner, so the offsets stay 0.
        if (!printer->fullPage()) {
            const QRect paint = layout.paintRectPixels(resolution);
            geometry.offsetX = paint.left() - full.left();
            geometry.offsetY = paint.top() - full.top();
        }
    }
    return geometry;
}

int ReportPageTotal(int pageCount, int copyCount)
{
    // A copy count of 0 or below counts as one copy. Example: 3 pages and 0 copies give 3.
    return pageCount * std::max(copyCount, 1);
}
