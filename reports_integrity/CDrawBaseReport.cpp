// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDrawBaseReport.h"

#include "AppSettings.h"
#include "CBasePrintContent.h"
#include "CPrintPageSettings.h"
#include "NumericGuards.h"
#include "PageUnits.h"
#include "ReportPrintArea.h"

#include <QBrush>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int Trunc(double v)
{
    return TruncOr(v, 0);
}

// Measures in the fonts of the page being drawn, so that the blanks which
// space a footer line fill it as it prints, not as the screen would.
class PageTextMeasurer final : public TextMeasurer {
public:
    explicit PageTextMeasurer(DeviceContext& dc)
        : m_dc(dc), m_fUnitsPerPixel(CDrawBaseReport::UnitsPerMm(dc) * 25.4 / 96.0)
    {
    }
    double TextWidth(const std::string& text, double pixelHeight, const std::string& face) const override
    {
        return Measure(QString::fromStdString(text), pixelHeight, face).width() / m_fUnitsPerPixel;
    }
    double FontHeight(double pixelHeight, const std::string& face) const override
    {
        return Measure(QStringLiteral("X"), pixelHeight, face).height() / m_fUnitsPerPixel;
    }

private:
    QSize Measure(const QString& text, double pixelHeight, const std::string& face) const
    {
        const LogicalFont previous = m_dc.GetFont();
        m_dc.SelectFont(CDrawBaseReport::MakeFont(-Trunc(pixelHeight * m_fUnitsPerPixel + 0.5), 400,
                                                  QString::fromStdString(face)));
        const QSize extent = m_dc.GetTextExtent(text);
        m_dc.SelectFont(previous);
        return extent;
    }

    DeviceContext& m_dc;
    double m_fUnitsPerPixel;
};

} // namespace

double BandFontMm(int bandHeightMm)
{
    // At least 10.5 pt, as the printed CASE pages and the Word reports: the
    // size a low band gives is too small to read.
    const double points = std::max(static_cast<double>(FontSizeForBandHeight(bandHeightMm)), 10.5);
    return points * 25.4 / 72.0;
}

HeaderFooterPlan ComposeHeaderFooter(const CPrintPageSettings& settings, int page, int pageCount,
                                     const TextMeasurer& measurer)
{
    HeaderFooterPlan plan;
    if (settings.IsHeaderPrinted()) {
        plan.header = {true, settings.m_strHeader, settings.m_nHeaderPosition, settings.m_nHeaderHeight};
        // Measured in the band's font: a text longer than the line goes on
        // in lines below it.
        std::vector<std::string> lines =
            settings.WrapHeader(measurer, MmToPixels(BandFontMm(settings.m_nHeaderHeight)));
        if (lines.size() > 1) {
            plan.header.text = lines.front();
            plan.headerBelow.assign(lines.begin() + 1, lines.end());
        }
    }
    const bool footer = settings.IsFooterPrinted();
    BandLine& line = plan.footer;
    if (settings.m_nPageNumberChecked == 0) {
        if (footer) {
            line.shown = true;
            line.heightMm = std::max(settings.m_nFooterHeight, settings.GetFooterExtentMm(measurer));
            line.alignment = settings.m_nFooterPosition;
        }
    } else {
        // A page number needs a band of at least 5 mm even when the footer
        // distance is smaller.
        line.shown = true;
        line.heightMm = std::max(5, settings.m_nFooterHeight);
    }
    if (!line.shown)
        return plan;
    // Measured in the font the band draws with, so that a footer text too
    // long for the line is broken where the print needs it.
    const double pixelHeight = MmToPixels(BandFontMm(line.heightMm));
    std::vector<std::string> lines = settings.WrapFooter(measurer, pixelHeight);
    // The last line of a long footer text shares the line of the page
    // number; the lines before it stand above.
    CPrintPageSettings last = settings;
    if (!lines.empty()) {
        last.m_strFooter = lines.back();
        lines.pop_back();
        plan.footerAbove = lines;
        plan.footerAboveAlignment = settings.m_nFooterPosition;
    }
    if (settings.m_nPageNumberChecked == 0) {
        line.text = last.m_strFooter;
        return plan;
    }
    const std::string number = settings.FormatPageNumber(page, pageCount);
    if (!footer) {
        line.text = number;
        line.alignment = settings.m_nPageNumberAlign;
    } else if (settings.m_nPageNumberAlign == settings.m_nFooterPosition) {
        line.text = last.m_strFooter + " " + number;
        line.alignment = settings.m_nFooterPosition;
    } else {
        // Two items at different places on one left-aligned line, spaced
        // with blanks.
        std::string lead;
        std::string gap;
        // The page's own number: "Page 1 of 2" measured as "Page 100 of
        // 100" stood some millimetres short of the right margin.
        last.SplitFooterLine(lead, gap, measurer, pixelHeight, number);
        line.alignment = 0;
        line.text = settings.m_nPageNumberAlign < settings.m_nFooterPosition
                        ? lead + number + gap + last.m_strFooter
                        : lead + last.m_strFooter + gap + number;
    }
    return plan;
}

GutterLine ComputeGutterLine(const CPrintPageSettings& settings, const LogicalRect& area, double u, int out)
{
    GutterLine line;
    if (settings.m_nGutterWidth <= 0)
        return line;
    line.shown = true;
    // The gutter is the strip of its width at the paper's binding edge, the
    // margin lies between it and the area; the line stands in the gutter,
    // as on every other printed page.
    const std::array<int, 4> margins = WantedMarginsMm(settings);
    const double fromEdge = settings.GetGutterLineMm();
    if (settings.GetTopGutterMm() > 0) {
        const int y = area.top + Trunc((margins[1] - fromEdge) * u) * out;
        line.x1 = area.left;
        line.x2 = area.right;
        line.y1 = line.y2 = y;
    } else {
        const int x = area.left - Trunc((margins[0] - fromEdge) * u);
        line.x1 = line.x2 = x;
        line.y1 = area.top;
        line.y2 = area.bottom;
    }
    return line;
}

void DrawTextInRect(DeviceContext& dc, const LogicalRect& rect, const QString& text, int horizontal, int vertical)
{
    if (text.isEmpty())
        return;
    // Page-wise down is the direction from rect.top to rect.bottom; a
    // printed page runs y upward, so down subtracts there.
    const int down = rect.bottom >= rect.top ? 1 : -1;
    const QSize extent = dc.GetTextExtent(text);
    const int height = std::abs(rect.Height());
    int x = rect.left;
    if (horizontal == 1)
        x = rect.left + (rect.Width() - extent.width()) / 2;
    else if (horizontal == 2)
        x = rect.right - extent.width();
    int offset = 0;
    if (vertical == 1)
        offset = (height - extent.height()) / 2;
    else if (vertical == 2)
        offset = height - extent.height();
    const int saved = dc.GetTextAlign();
    dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
    dc.TextOut(x, rect.top + down * offset, text);
    dc.SetTextAlign(saved);
}

CDrawBaseReport::CDrawBaseReport(CBasePrintContent* content, CReportDictionary* dictionary)
    : m_pContent(content), m_pDictionary(dictionary)
{
}

void CDrawBaseReport::SetDeviceMargins(const int& left, const int& top, const int& right, const int& bottom)
{
    m_rcDeviceMargins[0] = left;
    m_rcDeviceMargins[1] = top;
    m_rcDeviceMargins[2] = right;
    m_rcDeviceMargins[3] = bottom;
}

double CDrawBaseReport::UnitsPerMm(const DeviceContext& dc)
{
    return dc.IsPrinting() ? 10.0 : dc.LogPixelsY() / 25.4;
}

QString CDrawBaseReport::ReportFace()
{
    return g_UiLanguage == 1 ? QStringLiteral("Arial") : QStringLiteral("宋体");
}

void CDrawBaseReport::DrawPage(DeviceContext& dc, const LogicalRect& area, int page)
{
    m_fDpiScale = static_cast<float>(dc.LogPixelsX()) / 96.0f;
    // Nominal pixel sizes (pen widths, hatch spacing) as logical units of a
    // 96-per-inch pixel, so a printed line weighs the same on every printer
    // and in the preview, and a 96 dpi picture keeps one pixel.
    m_fUnitScale = static_cast<float>(UnitsPerMm(dc) * 25.4 / 96.0);
    DrawHeaderFooter(dc, area, page);
    LayoutPage(dc, area);
    dc.FillRect(area, QBrush(QColor(255, 255, 255)));
}

LogicalFont CDrawBaseReport::MakeFont(int height, int weight, const QString& face)
{
    LogicalFont font;
    font.height = height;
    font.weight = weight;
    font.face = face;
    return font;
}

LogicalFont CDrawBaseReport::SelectReportFont(DeviceContext& dc, float points, const QString& face)
{
    const LogicalFont previous = dc.GetFont();
    const double height = PointsToMm(points) * UnitsPerMm(dc) * Down(dc);
    dc.SelectFont(MakeFont(Trunc(height), 400, face));
    return previous;
}

int CDrawBaseReport::GetLineHeight(const DeviceContext* dc)
{
    if (dc == nullptr)
        return 14;
    const QSize extent = dc->GetTextExtent(QStringLiteral("中国abdeghjlpqyABDGHJPQY"));
    return Trunc(extent.height() * 1.3);
}

void CDrawBaseReport::DrawHeaderFooter(DeviceContext& dc, const LogicalRect& area, int page)
{
    if (m_pContent == nullptr || m_pContent->GetPageSettings() == nullptr)
        return;
    // A copy: the page is drawn from the settings as they were when it began.
    const CPrintPageSettings settings = *m_pContent->GetPageSettings();
    const double u = UnitsPerMm(dc);
    const int out = -Down(dc);

    const GutterLine gutter = ComputeGutterLine(settings, area, u, out);
    if (gutter.shown) {
        dc.MoveTo(gutter.x1, gutter.y1);
        dc.LineTo(gutter.x2, gutter.y2);
    }

    const HeaderFooterPlan plan = ComposeHeaderFooter(settings, page, m_nPageCount, PageTextMeasurer(dc));
    if (plan.header.shown) {
        const LogicalRect band{area.left, Trunc(area.top + plan.header.heightMm * u * out), area.right, area.top};
        const QString face = QString::fromStdString(settings.m_strHeaderFont);
        DrawBandText(dc, band, plan.header.alignment, false, plan.header.heightMm,
                     QString::fromStdString(plan.header.text), face);
        for (std::size_t i = 0; i < plan.headerBelow.size(); ++i)
            DrawBandText(dc, band, plan.header.alignment, false, plan.header.heightMm,
                         QString::fromStdString(plan.headerBelow[i]), face, static_cast<int>(i) + 1);
    }
    if (plan.footer.shown) {
        // The footer's last line ends the footer distance above the paper's
        // bottom edge, as the header's line starts its distance below the
        // top edge and as a Word page has them; a long footer text's first
        // lines stand above it. The band below the area holds them all.
        const LogicalRect band{area.left, area.bottom, area.right,
                               Trunc(PaperBottom(dc) + settings.m_nFooterHeight * u * out)};
        const QString face = QString::fromStdString(settings.m_strFooterFont);
        // Page numbers print in the footer's font even without a footer.
        const int lines = static_cast<int>(plan.footerAbove.size());
        for (int i = 0; i < lines; ++i) {
            const int below = lines - i;
            DrawBandText(dc, band, plan.footerAboveAlignment, true, plan.footer.heightMm,
                         QString::fromStdString(plan.footerAbove[static_cast<std::size_t>(i)]), face, below,
                         lines + 1);
        }
        DrawBandText(dc, band, plan.footer.alignment, true, plan.footer.heightMm,
                     QString::fromStdString(plan.footer.text), face, 0, lines + 1);
    }
}

int CDrawBaseReport::PaperBottom(const DeviceContext& dc) const
{
    const QSize size = dc.DeviceSize();
    if (!dc.IsPrinting())
        return size.height();
    // The device's origin is its first printable point; the paper goes on
    // for the unprintable bottom edge below the printable height.
    const double printable = size.height() * 254.0 / std::max(1, dc.LogPixelsY());
    return -Trunc(printable + 0.5) - m_rcDeviceMargins[3];
}

void CDrawBaseReport::DrawBandText(DeviceContext& dc, const LogicalRect& band, int alignment, bool isFooter,
                                   int heightMm, const QString& text, const QString& face, int linesBelow,
                                   int linesTotal)
{
    const double u = UnitsPerMm(dc);
    const int down = Down(dc);
    // The unprintable edge to the tenth of a millimetre: whole millimetres
    // would set the header up to 0.9 mm lower on a printer that has one
    // than on the whole sheet of a PDF.
    const int edge = dc.IsPrinting() ? Trunc((m_rcDeviceMargins[1] / 10.0) * u) : 1;
    const double fontMm = BandFontMm(heightMm);

    const LogicalFont previous = dc.GetFont();
    dc.SelectFont(MakeFont(Trunc(down * fontMm * u), 400, face));
    const int lineHeight = dc.GetTextMetrics().height;

    LogicalRect line;
    line.left = band.left;
    line.right = band.right;
    if (!isFooter) {
        // The header line's top stands the band's height below the paper's
        // top edge, which lies edge units above the device's origin.
        line.top = (band.bottom - band.top) - down * edge;
        // A printer whose unprintable edge reaches below that prints the
        // line whole at the first row it can print, not cut.
        if (dc.IsPrinting() && (line.top * down) < 0)
            line.top = 0;
        // The further lines of a long header, each a line lower.
        line.top += down * linesBelow * lineHeight;
    } else {
        // The band reaches from the area's bottom to the footer distance
        // above the paper's edge, where the last line ends; the lines of a
        // long footer stack upward from there, and none enters the area.
        const int total = std::max(linesTotal, linesBelow + 1) * lineHeight;
        int bottom = band.bottom;
        if ((bottom - down * total - band.top) * down < 0)
            bottom = band.top + down * total;
        line.top = bottom - down * (linesBelow + 1) * lineHeight;
    }
    line.bottom = line.top + down * lineHeight;
    DrawTextInRect(dc, line, text, alignment, 1);
    dc.SelectFont(previous);
}
