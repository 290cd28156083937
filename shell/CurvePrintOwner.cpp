// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CurvePrintOwner.h"
#include "AppSettings.h"

#include "CRecordReport.h"
#include "CTvxModel.h"
#include "CaseReportValues.h"
#include "DeviceContext.h"
#include "DriftNotice.h"
#include "FrameState.h"
#include "PrintPageFrame.h"

#include <QPainter>

#include <algorithm>

CCurvePrintOwner::CCurvePrintOwner(FrameState& state, ChartSource charts, PictureSource picture,
                                   const CPrintPageSettings* settings)
    : m_State(state), m_Charts(std::move(charts)), m_Picture(std::move(picture)), m_pSettings(settings)
{
}

bool CCurvePrintOwner::IsMatchMode() const
{
    const int mode = m_State.GetFunctionMode();
    return mode == FrameState::ModeMatchAnalysis || mode == FrameState::ModeMatchResult;
}

bool CCurvePrintOwner::IsCaseMode() const
{
    const int mode = m_State.GetFunctionMode();
    return mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeCaseResult;
}

int CCurvePrintOwner::CountPages() const
{
    if (IsMatchMode())
        return CountTvxPrintPages(m_State.GetTvxModel().GetSegmentCount()).printPages;
    return 1;
}

void CCurvePrintOwner::BeginPrinting(DeviceContext& dc, CPrintInfo& info)
{
    static_cast<void>(dc);
    if (IsMatchMode()) {
        m_Paging = CountTvxPrintPages(m_State.GetTvxModel().GetSegmentCount());
        m_nPrintPages = m_Paging.printPages;
        info.maxPage = m_nPrintPages;
    } else if (IsCaseMode()) {
        m_nPrintPages = 1;
        info.maxPage = 1;
    }
}

void CCurvePrintOwner::PrintPage(DeviceContext& dc, CPrintInfo& info)
{
    if (!IsMatchMode() && !IsCaseMode())
        return;
    // The frame of the page settings first, in device units; the page goes
    // into the room it leaves.
    dc.SetMapMode(DeviceContext::MapText);
    const QSize device = dc.DeviceSize();
    LogicalRect room{0, 0, device.width(), device.height()};
    if (m_pSettings != nullptr) {
        const ReportFrameLayout frame = MakePageFrame(dc, *m_pSettings, info.currentPage - 1, info.maxPage);
        DrawPageBands(dc, frame, *m_pSettings);
        room = frame.content;
    }
    QPainter& painter = dc.Painter();
    painter.save();
    painter.translate(room.left, room.top);
    dc.SetMapMode(DeviceContext::MapLoEnglish);
    dc.SetPageScale(1.0);
    // The CASE page's notes, measured at full size, reach below its lists.
    QStringList notes;
    // The fit's first page states its total, and with it the drift
    // correction's sentence of the blow it matched.
    const bool summary = IsMatchMode() && RouteTvxPage(m_Paging, info.currentPage) == TvxPrintPage::Summary;
    if (summary) {
        const std::string drift =
            DriftFitNote(FindDriftNotice(m_State.GetBlowRecord(), m_State.GetCaseCalc()), false);
        if (!drift.empty())
            notes = CaseNoteLines(dc, {drift});
    } else if (!IsMatchMode())
        notes = CaseNoteLines(
            dc, CaseValueNotes(m_State.GetBlowRecord(), m_State.GetCaseCalc(),
                               ShownQuantityEntries(CaseQuantityEntries(m_State.GetTestInfo().m_nBlowCount,
                                                                        m_State.GetBlowRecord(), m_State.GetCaseCalc())),
                               appSettings().m_nFileType));
    // The pages are laid out on 8 by 11 inches; a smaller room (landscape
    // paper, wide margins) gets the whole page shrunk to fit rather than a
    // page cut off.
    const double across = room.Width() * 100.0 / std::max(1, dc.LogPixelsX()) / kCurvePageWidth;
    const int height = summary ? TvxSummaryHeight(static_cast<int>(notes.size()))
                               : CasePageHeight(static_cast<int>(notes.size()));
    const double down = room.Height() * 100.0 / std::max(1, dc.LogPixelsY()) / height;
    dc.SetPageScale(std::min({1.0, across, down}));
    if (summary)
        PrintTvxSummary(dc, m_State.GetTvxModel(), MatchInput(), notes);
    else if (IsMatchMode())
        PrintTarvexPage(dc, info.currentPage);
    else
        PrintCasePage(dc, notes);
    dc.SetPageScale(1.0);
    painter.restore();
}

TvxPrintInput CCurvePrintOwner::MatchInput() const
{
    // The ground as the model holds it, so that the pages and the Word
    // report give the same depths below it.
    return {m_State.GetTestInfo().m_nBlowCount, m_State.GetTvxModel().GetGradeDepth()};
}

void CCurvePrintOwner::PrintTarvexPage(DeviceContext& dc, int page)
{
    CTvxModel& model = m_State.GetTvxModel();
    switch (RouteTvxPage(m_Paging, page)) {
    case TvxPrintPage::Summary: PrintTvxSummary(dc, model, MatchInput()); break;
    case TvxPrintPage::Continuation: PrintTvxContinuation(dc, model, MatchInput(), page); break;
    case TvxPrintPage::LastTable: PrintTvxLastTable(dc, model, MatchInput(), m_Paging); break;
    case TvxPrintPage::SoilModel:
        PrintSoilModelPage(dc, model, FindDriftNotice(m_State.GetBlowRecord(), m_State.GetCaseCalc()), m_Picture);
        break;
    case TvxPrintPage::None: break;
    }
}

void CCurvePrintOwner::PrintCasePage(DeviceContext& dc, const QStringList& notes)
{
    const CTestInfo& info = m_State.GetTestInfo();
    const QDate date = m_PrintDate.isValid() ? m_PrintDate : QDate::currentDate();
    CasePageHeader header;
    header.project = QString::fromStdString(info.m_strProjectName);
    header.instrumentModel = QString::fromStdString(info.m_strInstrumentModel);
    header.pileId = QString::fromStdString(info.m_strPileId);
    header.date = date.toString(QStringLiteral("yyyy-MM-dd"));
    ::PrintCasePage(dc, header, CaseQuantityTexts(m_State.GetCaseCalc(), m_State.GetBlowRecord(), info.m_nBlowCount),
                    CaseChannelTexts(m_State.GetTestParams()), m_Charts ? m_Charts() : nullptr, notes);
}
