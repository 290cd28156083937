// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportBuilder.h"

#include "AppSettings.h"
#include "CCaseReportModel.h"

#include <QBrush>
#include <QPen>

namespace {

// The frame's texts are u points tall as a 96-dpi device would show them:
// u is a fraction of the printed page, so the text keeps its place in the
// page's bands on every printer, whatever the screen's resolution.
LogicalFont FrameFont(int lineUnit, const QString& face)
{
    LogicalFont font;
    font.height = -(lineUnit * 96 / 72);
    font.face = face;
    return font;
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
    const int n = page + settings.m_nStartNumber;
    const bool english = g_UiLanguage == 1;
    switch (settings.m_nPageNumberFormat) {
    case 1:
        return QStringLiteral("-%1-").arg(n);
    case 2:
        return english ? QStringLiteral("Page%1").arg(n) : QStringLiteral("第%1页").arg(n);
    case 3:
        return english ? QStringLiteral("Page%1 Total%2").arg(n).arg(pageCount)
                       : QStringLiteral("第%1页 共%2页").arg(n).arg(pageCount);
    default:
        return QString::number(n);
    }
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

    if (settings.m_nGutterWidth > 0) {
        const int g = static_cast<int>(8.0f * k);
        frame.gutter = true;
        // The gutter width is millimetres, like every length of the page
        // settings; as a device pen it would vanish on a fine printer.
        frame.gutterPenWidth = std::max(1, static_cast<int>(static_cast<float>(settings.m_nGutterWidth) * k));
        if (settings.m_nGutterPosition == 0) {
            frame.gutterFrom = QPoint(g, T);
            frame.gutterTo = QPoint(g, B);
            L += g;
        } else {
            frame.gutterFrom = QPoint(L, g);
            frame.gutterTo = QPoint(R, g);
            T += g;
        }
    }

    if (settings.m_nPageNumberChecked != 0) {
        B -= 3 * u;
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
        T = static_cast<int>(static_cast<float>(T)
                             + (static_cast<float>(settings.m_nHeaderHeight) * k + static_cast<float>(u)));
    }

    if (!settings.m_strFooter.empty() && settings.m_nFooterChecked != 0) {
        frame.footer = true;
        const int b0 = B;
        frame.footerAlign = AlignFor(settings.m_nFooterPosition);
        frame.footerAt = QPoint(XFor(settings.m_nFooterPosition, L, R), b0 - u);
        B = b0 - static_cast<int>(static_cast<float>(settings.m_nFooterHeight) * k + static_cast<float>(u));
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

LogicalRect CReportBuilder::DrawFrame(const LogicalRect& rect, DeviceContext& dc) const
{
    // A copy, so that nothing the page does reaches the shared settings.
    const CPrintPageSettings settings =
        m_pOwner->m_pPageSettings != nullptr ? *m_pOwner->m_pPageSettings : CPrintPageSettings();
    const ReportFrameLayout frame = MakeReportFrameLayout(rect, dc.DeviceSize().width(),
                                                          static_cast<float>(dc.LogPixelsX()), settings, m_nPage,
                                                          m_nPageCount);
    const int u = frame.lineUnit;

    dc.FillRect({0, 0, rect.Width(), rect.Height()}, QBrush(QColor(255, 255, 255)));
    dc.SetTextColor(Qt::black);
    dc.SelectFont(FrameFont(u, QStringLiteral("Verdana")));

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
        dc.SelectFont(FrameFont(u, QString::fromStdString(settings.m_strHeaderFont)));
        dc.SetTextAlign(frame.headerAlign);
        dc.TextOut(frame.headerAt.x(), frame.headerAt.y(), QString::fromStdString(settings.m_strHeader));
    }
    if (frame.footer) {
        dc.SelectFont(FrameFont(u, QString::fromStdString(settings.m_strFooterFont)));
        dc.SetTextAlign(frame.footerAlign);
        dc.TextOut(frame.footerAt.x(), frame.footerAt.y(), QString::fromStdString(settings.m_strFooter));
    }
    dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);

    const LogicalRect& c = frame.content;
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
