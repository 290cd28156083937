// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportBuilder.h"

#include "AppSettings.h"
#include "CCaseReportModel.h"
#include "CPrintPageSettings.h"

#include <QBrush>
#include <QPen>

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
                                        const CPrintPageSettings& settings, int page, int pageCount)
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
        // report's gutter is; a thin binding line stands 8 mm from the
        // paper's edge.
        const int g = static_cast<int>(8.0f * k);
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

    if (settings.m_nPageNumberChecked != 0) {
        // The number's band holds a line of its font.
        B -= std::max(3 * u, static_cast<int>(1.2 * u) + frame.footerFontHeight * 6 / 5);
        frame.pageNumber = true;
        frame.pageNumberText = ReportPageNumberText(settings, page, pageCount);
        int x = 0;
        if (settings.m_nPageNumberAlign == 0)
            x = static_cast<int>(static_cast<float>(L) + 6.0f * k);
        else if (settings.m_nPageNumberAlign == 1)
            x = static_cast<int>(static_cast<float>((L + R) / 2) - 3.0f * k);
        else
            x = static_cast<int>(static_cast<float>(R) - 12.0f * k);
        frame.pageNumberAt = QPoint(x, static_cast<int>(B + u * 1.2));
    }

    if (!settings.m_strHeader.empty() && settings.m_nHeaderChecked != 0) {
        frame.header = true;
        frame.headerAlign = AlignFor(settings.m_nHeaderPosition);
        frame.headerAt = QPoint(XFor(settings.m_nHeaderPosition, L, R), T);
        // The band holds the header's line whatever its distance.
        const float band = std::max(static_cast<float>(settings.m_nHeaderHeight) * k,
                                    static_cast<float>(frame.headerFontHeight) * 1.2f);
        T = static_cast<int>(static_cast<float>(T) + (band + static_cast<float>(u)));
    }

    if (!settings.m_strFooter.empty() && settings.m_nFooterChecked != 0) {
        frame.footer = true;
        const int b0 = B;
        frame.footerAlign = AlignFor(settings.m_nFooterPosition);
        // The line of the footer's font stands above the number's band, and
        // the band holds it whatever its distance.
        const int line = frame.footerFontHeight * 6 / 5;
        frame.footerAt = QPoint(XFor(settings.m_nFooterPosition, L, R), b0 - std::max(u, line));
        const float band = std::max(static_cast<float>(settings.m_nFooterHeight) * k, static_cast<float>(line));
        B = b0 - static_cast<int>(band + static_cast<float>(u));
    }

    frame.content = {L, T, R, B};
    return frame;
}

std::array<int, 10> EffectiveProjectChecks(const CCaseReportModel& model)
{
    std::array<int, CCaseReportModel::kProjectCount> checks = model.m_nProjectChecks;
    if (model.m_strProjectValues[CCaseReportModel::kTestDate].find(':') != std::string::npos)
        checks[CCaseReportModel::kTestTime] = 0;
    return checks;
}

QPen ReportLinePen()
{
    QPen pen(Qt::black);
    pen.setWidth(0);
    pen.setStyle(Qt::SolidLine);
    return pen;
}

CReportBuilder::CReportBuilder(CCaseReportModel* owner, int format) : m_pOwner(owner), m_nFormat(format) {}

CReportBuilder::~CReportBuilder() = default;

void CReportBuilder::DrawPage(int subPage, QRect rect, DeviceContext* dc)
{
    static_cast<void>(subPage);
    static_cast<void>(rect);
    static_cast<void>(dc);
}

void CReportBuilder::ApplyDefaultSelection()
{
    if (m_pOwner != nullptr)
        m_pOwner->ApplyLayoutSelection(m_nFormat);
}

LogicalRect CReportBuilder::DrawFrame(const LogicalRect& rect, DeviceContext& dc, bool border) const
{
    // A copy, so that nothing the page does reaches the shared settings.
    const CPrintPageSettings settings =
        m_pOwner->m_pPageSettings != nullptr ? *m_pOwner->m_pPageSettings : CPrintPageSettings();
    const ReportFrameLayout frame = MakeReportFrameLayout(rect, dc.DeviceSize().width(),
                                                          static_cast<float>(dc.LogPixelsX()), settings, m_nPage,
                                                          m_nPageCount);

    dc.FillRect({0, 0, rect.Width(), rect.Height()}, QBrush(QColor(255, 255, 255)));
    dc.SetTextColor(Qt::black);
    dc.SelectFont(FrameFont(frame.footerFontHeight, QStringLiteral("Verdana")));

    if (frame.gutter) {
        QPen pen(Qt::black);
        pen.setWidth(frame.gutterPenWidth);
        dc.SelectPen(pen);
        dc.MoveTo(frame.gutterFrom.x(), frame.gutterFrom.y());
        dc.LineTo(frame.gutterTo.x(), frame.gutterTo.y());
    }
    if (frame.pageNumber) {
        dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
        dc.TextOut(frame.pageNumberAt.x(), frame.pageNumberAt.y(), frame.pageNumberText);
    }
    if (frame.header) {
        dc.SelectFont(FrameFont(frame.headerFontHeight, QString::fromStdString(settings.m_strHeaderFont)));
        dc.SetTextAlign(frame.headerAlign);
        dc.TextOut(frame.headerAt.x(), frame.headerAt.y(), QString::fromStdString(settings.m_strHeader));
    }
    if (frame.footer) {
        dc.SelectFont(FrameFont(frame.footerFontHeight, QString::fromStdString(settings.m_strFooterFont)));
        dc.SetTextAlign(frame.footerAlign);
        dc.TextOut(frame.footerAt.x(), frame.footerAt.y(), QString::fromStdString(settings.m_strFooter));
    }
    dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);

    const LogicalRect& c = frame.content;
    if (!border)
        return c;
    dc.SelectPen(ReportLinePen());
    dc.MoveTo(c.left, c.top);
    dc.LineTo(c.right - 1, c.top);
    dc.LineTo(c.right - 1, c.bottom - 1);
    dc.LineTo(c.left, c.bottom - 1);
    dc.LineTo(c.left, c.top);
    return c;
}

BlockItemCounts CReportBuilder::CountBlockItems() const
{
    const CCaseReportModel& model = *m_pOwner;
    const std::array<int, CCaseReportModel::kProjectCount> project = EffectiveProjectChecks(model);
    BlockItemCounts counts;
    counts.project = CCaseReportModel::CountChecked(project, CCaseReportModel::kProjectCount);
    // Format One prints the test time inside the test date.
    if (model.m_nFormat == 0 && project[CCaseReportModel::kTestTime] != 0)
        --counts.project;
    counts.sensor = CCaseReportModel::CountChecked(model.m_nSensorChecks, 6);
    counts.pile = CCaseReportModel::CountChecked(model.m_nPileChecks, CCaseReportModel::kPileCount);
    counts.result = CCaseReportModel::CountChecked(model.m_nResultChecks, CCaseReportModel::kResultCount);
    return counts;
}

LogicalRect ToLogicalRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}
