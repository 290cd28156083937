// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportLayouts.h"

#include "AppSettings.h"
#include "CCaseReportModel.h"
#include "CReportBlockPainter.h"
#include "CReportFive.h"
#include "CReportFour.h"
#include "CReportOne.h"
#include "CReportThree.h"
#include "CReportTwo.h"
#include "CaseResultTables.h"

#include <QBrush>

#include <algorithm>

// Formats 0 to 4 map to layouts One to Five, each holding a pointer to the model, so the model
// must outlive the builder; any other format gives null, which the print run draws as nothing.
std::unique_ptr<CReportBuilder> MakeCaseReportBuilder(int format, CCaseReportModel& model)
{
    switch (format) {
    case 0:
        return std::make_unique<CReportOne>(&model);
    case 1:
        return std::make_unique<CReportTwo>(&model);
    case 2:
        return std::make_unique<CReportThree>(&model);
    case 3:
        return std::make_unique<CReportFour>(&model);
    case 4:
        return std::make_unique<CReportFive>(&model);
    default:
        return nullptr;
    }
}

CaseReportDrawing ReportPageDrawing(const CCaseReportModel& model)
{
    // Passes no open computation or record, so only the model's own choice applies: its loaded
    // item, else the open record it points at.
    return MakeReportDrawing(model, nullptr, nullptr);
}

LogicalFont ReportBlockFont(int height, int weight, const QString& chineseFace)
{
    LogicalFont font;
    font.height = height;
    font.weight = weight;
    // UI language 1 uses Arial for every weight; any other language uses the Chinese face given.
    font.face = g_UiLanguage == 1 ? QStringLiteral("Arial") : chineseFace;
    return font;
}

void DrawReportTitleLine(DeviceContext& dc, const LogicalRect& band, const LogicalFont& font)
{
    // The centre flag is added to the caller's alignment and the saved value is put back
    // afterwards, so the caller's alignment survives the call.
    const int saved = dc.GetTextAlign();
    dc.SetTextAlign(saved | DeviceContext::AlignCenter);
    dc.SelectFont(font);
    dc.TextOut((band.left + band.right) / 2, (band.top + band.bottom) / 2,
               g_UiLanguage == 1 ? QStringLiteral("Case Result") : QStringLiteral("Case 结果"));
    dc.SetTextAlign(saved);
}

bool BeginResultPage(const CReportBuilder& builder, const CCaseReportModel& model, int subPage,
                     const LogicalRect& rect, DeviceContext& dc, LogicalRect& content)
{
    // Sub-page 1 frames only the summary values; every other sub-page frames the format's own
    // values. The false asks for no border.
    content = builder.DrawFrame(rect, dc,
                                subPage == 1 ? ReportShownValues(model, {ReportValuePart::Summary})
                                             : FormatPageShownValues(model, builder.GetFormat()),
                                false);
    dc.SelectPen(ReportLinePen());
    if (subPage == 1)
        DrawResultSummary(dc, ReportPageDrawing(model), content);
    // Only sub-page 0 is left for the caller to fill; sub-page 2 and beyond get the frame alone.
    return subPage == 0;
}

void DrawResultPageTitle(DeviceContext& dc, const ResultPageBands& bands, const QString& chineseTitleFace)
{
    DrawReportTitleLine(dc, bands.title, ReportBlockFont(bands.rowUnit, 700, chineseTitleFace));
}

int UprightRowUnit(const DeviceContext& dc, const LogicalRect& content)
{
    if (!IsPrintedLandscape(dc))
        return 0;
    // Held upright, the paper's long side runs down the page: the content
    // grows by what the width exceeds the height by, with the same margins,
    // header and footer above and below it.
    const QSize page = dc.DeviceSize();
    // Example: content 1000 high on a 2000 by 1400 landscape page gives (1000 + 600) / 40 = 40.
    return (content.Height() + page.width() - page.height()) / 40;
}

int LandscapeRowUnit(int uprightRowUnit, const LogicalRect& content, int leastRows)
{
    // Example: upright 40, content 600 high, leastRows 20 gives min(40, 30) = 30. A leastRows of 0
    // or less counts as 1, and the result is never below 1.
    return std::max(std::min(uprightRowUnit, content.Height() / std::max(leastRows, 1)), 1);
}

ResultPageBands ResultPageTitleBands(const LogicalRect& content, int rowUnit)
{
    const auto [L, T, R, B] = content;
    ResultPageBands bands;
    // A rowUnit of 0 or less falls back to a fortieth of the content's height. The title band is
    // 2r - r/3 high: r = 30 gives 50.
    const int r = rowUnit > 0 ? rowUnit : (B - T) / 40;
    bands.rowUnit = r;
    bands.title = {L, T, R, T + 2 * r - r / 3};
    return bands;
}

void PlaceInfoGrid(ResultPageBands& bands, const LogicalRect& content, int dpiY)
{
    const int r = bands.rowUnit;
    // The rule stands three row units above the content's foot.
    bands.ruleY = content.bottom - 3 * r;
    // The grid starts 10/96 inch below the rule; at dpiY 600 that is 62.5 device units, truncated
    // together with the rule's position.
    bands.infoGrid = {content.left, static_cast<int>(content.bottom - 3 * r + dpiY * 10 / 96.0), content.right,
                      content.bottom};
}

void DrawInfoGridRule(DeviceContext& dc, const LogicalRect& content, const ResultPageBands& bands)
{
    dc.SelectPen(ReportLinePen());
    dc.MoveTo(content.left, bands.ruleY);
    dc.LineTo(content.right, bands.ruleY);
}

void SetReportBlockFonts(CReportBlockPainter& painter, int rowUnit)
{
    painter.m_titleFont = ReportBlockFont(rowUnit / 2, 700);
    painter.m_itemFont = ReportBlockFont(rowUnit / 2, 400);
    // The header font is a little larger than the others: rowUnit 36 gives 20 against 18.
    painter.m_headerFont = ReportBlockFont(static_cast<int>(rowUnit / 1.8), 700);
    // The rows of a landscape page are lower than a portrait page's; their
    // texts keep a size the reader takes in all the same.
    if (DeviceContext* dc = painter.GetDC()) {
        painter.m_titleFont = AtLeastPrintedSize(*dc, painter.m_titleFont);
        painter.m_itemFont = AtLeastPrintedSize(*dc, painter.m_itemFont);
        painter.m_headerFont = AtLeastPrintedSize(*dc, painter.m_headerFont);
    }
}

