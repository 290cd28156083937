// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PrintPageFrame.h"

#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

LogicalFont FrameFont(int height, const QString& face)
{
    LogicalFont font;
    font.height = -height;
    font.face = face;
    return font;
}

// The character height in device units of a band's text: the point size
// the band's distance gives (at least 10.5 pt, as in the Word report) on a
// device of unitsPerMm.
int BandFontHeight(int distanceMm, float unitsPerMm)
{
    const float points = std::max(FontSizeForBandHeight(distanceMm), 10.5f);
    return std::max(1, static_cast<int>(std::lround(points * 25.4f / 72.0f * unitsPerMm)));
}

int AlignFor(int position)
{
    if (position == 1)
        return DeviceContext::AlignCenter | DeviceContext::AlignTop;
    if (position == 2)
        return DeviceContext::AlignRight | DeviceContext::AlignTop;
    return DeviceContext::AlignLeft | DeviceContext::AlignTop;
}

int XFor(int position, int left, int right)
{
    if (position == 1)
        return (left + right) / 2;
    if (position == 2)
        return right;
    return left;
}

} // namespace

QString ReportPageNumberText(const CPrintPageSettings& settings, int page, int pageCount)
{
    return QString::fromStdString(settings.FormatPageNumber(page, pageCount));
}

ReportFrameLayout MakeReportFrameLayout(const LogicalRect& rect, int pageWidth, float dpiX,
                                        const CPrintPageSettings& settings, int page, int pageCount,
                                        const TextMeasurer& measurer)
{
    ReportFrameLayout frame;
    const int u = rect.Height() / 120;
    frame.lineUnit = u;
    // The rectangle handed in is normally the printable page itself; a
    // smaller one (a preview cell) scales the millimetres with it.
    float ratio = 1.0f;
    if (pageWidth > 0 && rect.Width() > 0)
        ratio = static_cast<float>(pageWidth) / static_cast<float>(rect.Width());
    const float k = ((10.0f / ratio) * dpiX) / 254.0f;
    frame.unitsPerMm = k;

    int L = static_cast<int>(static_cast<float>(rect.left) + static_cast<float>(settings.m_nLeftMargin) * k);
    int T = static_cast<int>(static_cast<float>(rect.top) + static_cast<float>(settings.m_nTopMargin) * k);
    int R = static_cast<int>(static_cast<float>(rect.right) - static_cast<float>(settings.m_nRightMargin) * k);
    int B = static_cast<int>(static_cast<float>(rect.bottom) - static_cast<float>(settings.m_nBottomMargin) * k);

    frame.headerFontHeight = BandFontHeight(settings.m_nHeaderHeight, k);
    frame.footerFontHeight = BandFontHeight(settings.m_nFooterHeight, k);

    if (settings.m_nGutterWidth > 0) {
        // The gutter is white room of its width (millimetres, like every
        // length of the page settings) on the binding side, as the Word
        // report's gutter is; a thin binding line stands in it, 8 mm from
        // the paper's edge or in the middle of a narrower gutter.
        const int g = static_cast<int>(static_cast<float>(settings.GetGutterLineMm()) * k);
        const int room = static_cast<int>(static_cast<float>(settings.m_nGutterWidth) * k);
        frame.gutter = true;
        frame.gutterPenWidth = std::max(1, static_cast<int>(0.1f * k));
        if (settings.m_nGutterPosition == 0) {
            frame.gutterFrom = QPoint(rect.left + g, T);
            frame.gutterTo = QPoint(rect.left + g, B);
            L += room;
        } else {
            frame.gutterFrom = QPoint(L, rect.top + g);
            frame.gutterTo = QPoint(R, rect.top + g);
            T += room;
        }
    }

    // A millimetre of white between a band and the content.
    const int gap = std::max(1, static_cast<int>(k));
    if (settings.IsHeaderPrinted()) {
        // The header's line starts the header distance below the paper's
        // top edge.
        frame.header = true;
        frame.headerAlign = AlignFor(settings.m_nHeaderPosition);
        const int top = static_cast<int>(static_cast<float>(rect.top) + static_cast<float>(settings.m_nHeaderHeight) * k);
        frame.headerAt = QPoint(XFor(settings.m_nHeaderPosition, L, R), top);
        frame.headerStep = frame.headerFontHeight * 3 / 2;
        // A header text longer than the line breaks into lines below it,
        // and the content keeps clear of them all.
        const double pixelHeight = static_cast<double>(static_cast<float>(frame.headerFontHeight) / k) * 96.0 / 25.4;
        for (const std::string& text : settings.WrapHeader(measurer, pixelHeight))
            frame.headerLines.push_back(QString::fromStdString(text));
        const int count = std::max(1, static_cast<int>(frame.headerLines.size()));
        T = std::max(T, top + count * frame.headerStep + gap);
    }

    // The footer's lines end the footer distance above the paper's bottom
    // edge. The page number has a line of its own below the footer text
    // when both stand at one place; at different places it shares the
    // footer's last line, whose text keeps the number's room free.
    const int line = frame.footerFontHeight * 3 / 2;
    const int bottom =
        static_cast<int>(static_cast<float>(rect.bottom) - static_cast<float>(settings.m_nFooterHeight) * k);
    int blockTop = bottom;
    const bool numbers = settings.m_nPageNumberChecked != 0;
    if (numbers) {
        frame.pageNumber = true;
        frame.pageNumberText = ReportPageNumberText(settings, page, pageCount);
        frame.pageNumberAlign = AlignFor(settings.m_nPageNumberAlign);
        frame.pageNumberAt = QPoint(XFor(settings.m_nPageNumberAlign, L, R), bottom - line);
        blockTop = bottom - line;
    }
    if (settings.IsFooterPrinted()) {
        const bool ownLine = numbers && settings.m_nPageNumberAlign == settings.m_nFooterPosition;
        const double pixelHeight = static_cast<double>(static_cast<float>(frame.footerFontHeight) / k) * 96.0 / 25.4;
        const std::vector<std::string> lines = settings.WrapFooter(measurer, pixelHeight, !ownLine);
        frame.footer = !lines.empty();
        frame.footerAlign = AlignFor(settings.m_nFooterPosition);
        const int x = XFor(settings.m_nFooterPosition, L, R);
        const int last = ownLine || !numbers ? blockTop : bottom;
        const int count = static_cast<int>(lines.size());
        for (int i = 0; i < count; ++i) {
            frame.footerLines.push_back(QString::fromStdString(lines[static_cast<std::size_t>(i)]));
            frame.footerAt.emplace_back(x, last - (count - i) * line);
        }
        if (count > 0)
            blockTop = std::min(blockTop, last - count * line);
    }
    if (blockTop < bottom)
        B = std::min(B, blockTop - gap);

    frame.content = {L, T, R, B};
    return frame;
}

LogicalRect PaperRect(const DeviceContext& dc)
{
    const QSize size = dc.DeviceSize();
    const auto* printer = dynamic_cast<const QPrinter*>(dc.Painter().device());
    if (printer == nullptr || printer->fullPage())
        return {0, 0, size.width(), size.height()};
    const QPageLayout layout = printer->pageLayout();
    const int resolution = printer->resolution();
    const QRect paper = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    const int left = paper.left() - paint.left();
    const int top = paper.top() - paint.top();
    return {left, top, left + paper.width(), top + paper.height()};
}

ReportFrameLayout MakePageFrame(const DeviceContext& dc, const CPrintPageSettings& settings, int page, int pageCount)
{
    const LogicalRect paper = PaperRect(dc);
    ReportFrameLayout frame = MakeReportFrameLayout(paper, paper.Width(), static_cast<float>(dc.LogPixelsX()),
                                                    settings, page, pageCount);
    KeepContentPrintable(frame, dc);
    return frame;
}

void KeepContentPrintable(ReportFrameLayout& frame, const DeviceContext& dc)
{
    const QSize size = dc.DeviceSize();
    LogicalRect& c = frame.content;
    c.left = std::max(c.left, 0);
    c.top = std::max(c.top, 0);
    c.right = std::min(c.right, size.width());
    c.bottom = std::min(c.bottom, size.height());
}

void DrawPageBands(DeviceContext& dc, const ReportFrameLayout& frame, const CPrintPageSettings& settings)
{
    dc.SetTextColor(Qt::black);
    // The page number stands in the footer's face: it shares the footer's
    // line, whose room was measured in that face.
    dc.SelectFont(FrameFont(frame.footerFontHeight, QString::fromStdString(settings.m_strFooterFont)));

    if (frame.gutter) {
        QPen pen(Qt::black);
        pen.setWidth(frame.gutterPenWidth);
        dc.SelectPen(pen);
        dc.MoveTo(frame.gutterFrom.x(), frame.gutterFrom.y());
        dc.LineTo(frame.gutterTo.x(), frame.gutterTo.y());
    }
    if (frame.pageNumber) {
        dc.SetTextAlign(frame.pageNumberAlign);
        dc.TextOut(frame.pageNumberAt.x(), frame.pageNumberAt.y(), frame.pageNumberText);
    }
    if (frame.header) {
        dc.SelectFont(FrameFont(frame.headerFontHeight, QString::fromStdString(settings.m_strHeaderFont)));
        dc.SetTextAlign(frame.headerAlign);
        for (std::size_t i = 0; i < frame.headerLines.size(); ++i)
            dc.TextOut(frame.headerAt.x(), frame.headerAt.y() + static_cast<int>(i) * frame.headerStep,
                       frame.headerLines[i]);
    }
    if (frame.footer) {
        dc.SelectFont(FrameFont(frame.footerFontHeight, QString::fromStdString(settings.m_strFooterFont)));
        dc.SetTextAlign(frame.footerAlign);
        for (std::size_t i = 0; i < frame.footerLines.size() && i < frame.footerAt.size(); ++i)
            dc.TextOut(frame.footerAt[i].x(), frame.footerAt[i].y(), frame.footerLines[i]);
    }
    dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
}
