// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportBuilder.h"

#include "AppSettings.h"
#include "CCaseReportModel.h"
#include "CPrintPageSettings.h"
#include "CPrintTable.h"

#include <QBrush>
#include <QPen>
#include <QStringList>

#include <algorithm>
#include <cmath>

// Copies the model's checks and, when the test date value already holds a ':' (so it carries a
// time), unchecks the test time so it is not shown twice.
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
    // Width 0 in Qt is a cosmetic pen, one device pixel wide at any scale.
    pen.setWidth(0);
    pen.setStyle(Qt::SolidLine);
    return pen;
}

void DrawReportBorder(DeviceContext& dc, const LogicalRect& rect)
{
    dc.SelectPen(ReportLinePen());
    dc.MoveTo(rect.left, rect.top);
    // Stops one unit short of right and bottom because rectangles here treat those edges as
    // exclusive (see ToLogicalRect).
    dc.LineTo(rect.right - 1, rect.top);
    dc.LineTo(rect.right - 1, rect.bottom - 1);
    dc.LineTo(rect.left, rect.bottom - 1);
    dc.LineTo(rect.left, rect.top);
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
    // Does nothing when no model is attached.
    if (m_pOwner != nullptr)
        m_pOwner->ApplyLayoutSelection(m_nFormat);
}

LogicalRect CReportBuilder::DrawFrame(const LogicalRect& rect, DeviceContext& dc,
                                      const std::vector<ShownCaseValue>& shown, bool border) const
{
    // A copy, so that nothing the page does reaches the shared settings.
    const CPrintPageSettings settings =
        m_pOwner->m_pPageSettings != nullptr ? *m_pOwner->m_pPageSettings : CPrintPageSettings();
    // The frame is placed from the page rectangle, the paper width, the device's horizontal dpi,
    // the copied settings and the page's number and count, then pulled inside the printable area.
    ReportFrameLayout frame = MakeReportFrameLayout(rect, PaperRect(dc).Width(), static_cast<float>(dc.LogPixelsX()),
                                                    settings, m_nPage, m_nPageCount);
    KeepContentPrintable(frame, dc);

    // Paints the whole page white from the origin before any band or text is drawn.
    dc.FillRect({0, 0, rect.Width(), rect.Height()}, QBrush(QColor(255, 255, 255)));
    dc.SetTextColor(Qt::black);
    DrawPageBands(dc, frame, settings);

    const LogicalRect& c = frame.content;
    // The notes sit at the bottom of the content; their top becomes the bottom of the returned
    // area, so blocks laid out in it cannot overlap them.
    const int noticeTop = DrawValueNotes(c, dc, shown);
    if (border) {
        DrawReportBorder(dc, c);
        // The dividing line appears only when there are notes, since without them the top equals
        // the content bottom.
        if (noticeTop < c.bottom) {
            dc.MoveTo(c.left, noticeTop);
            dc.LineTo(c.right - 1, noticeTop);
        }
    }
    return {c.left, c.top, c.right, noticeTop};
}

int CReportBuilder::DrawValueNotes(const LogicalRect& content, DeviceContext& dc,
                                   const std::vector<ShownCaseValue>& shown) const
{
    const std::vector<std::string> notes = m_pOwner->ReportNotes(shown);
    if (notes.empty())
        return content.bottom;
    // 8 pt, in lines as wide as the content less a millimetre each side.
    LogicalFont font;
    // 8 pt converted to device units, e.g. 600 dpi gives 66.67, rounded to 67 and stored as -67.
    font.height = -static_cast<int>(std::lround(8.0 * dc.LogPixelsY() / 72.0));
    font.face = g_UiLanguage == 1 ? QStringLiteral("Arial") : QStringLiteral("宋体");
    dc.SelectFont(font);
    // One millimetre in device units, e.g. 600 / 25.4 = 23.6, rounded to 24.
    const int pad = static_cast<int>(std::lround(dc.LogPixelsX() / 25.4));
    const int room = content.right - content.left - 2 * pad;
    QStringList lines;
    for (const std::string& note : notes)
        lines += WrapToWidth(dc, QString::fromStdString(note), room);
    const int lineHeight = dc.GetTextExtent(QStringLiteral("Ag")).height();
    // The lines stack up from the content bottom with one pad above and one below; for example 3
    // lines of 70, pad 24 and bottom 5000 give top 4742 and a first line at 4766.
    const int top = content.bottom - static_cast<int>(lines.size()) * lineHeight - 2 * pad;
    // The caller's text alignment is saved and put back after the notes are written.
    const int saved = dc.GetTextAlign();
    dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
    for (int i = 0; i < lines.size(); ++i)
        dc.TextOut(content.left + pad, top + pad + i * lineHeight, lines[i]);
    dc.SetTextAlign(saved);
    return top;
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
    // Right and bottom are one past the last pixel, left plus width and top plus height.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}
