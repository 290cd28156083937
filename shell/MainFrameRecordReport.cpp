// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The record report command: the open record's results into a new Word
// document, with the pictures the mode's views draw.
#include "CMainFrame.h"

#include "RecordReport.h"

#include <QApplication>

namespace {

RecordReportPainter PictureOf(FunctionView* view, FunctionView::ReportPicture picture)
{
    if (view == nullptr)
        return {};
    return [view, picture](QPainter& painter, const QRect& rect) {
        return view->paintReportPicture(picture, painter, rect);
    };
}

} // namespace

RecordReportResult CMainFrame::WriteRecordReport(const std::string& outputPath)
{
    // A model that left the physical has no tables to write: its numbers
    // are no capacities.
    if (SayMatchNoResult())
        return RecordReportResult::NoResult;
    using Picture = FunctionView::ReportPicture;
    RecordReportPictures pictures;
    // Both CASE modes draw with the CASE analysis view, which keeps the
    // pages of the computation; both signal-matching modes with the result
    // view's final result page.
    FunctionView* caseView = GetFunctionView(FrameState::ModeCaseAnalysis);
    pictures.waves = PictureOf(caseView, Picture::CaseWaves);
    pictures.capacity = PictureOf(caseView, Picture::CaseCapacity);
    pictures.result = PictureOf(GetFunctionView(FrameState::ModeMatchResult), Picture::MatchFinalResult);
    return ::WriteRecordReport(m_State, pictures, outputPath);
}

void CMainFrame::OnRecordReport()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WriteRecordReport(std::string());
    QApplication::restoreOverrideCursor();
}

void CMainFrame::OnUpdateRecordReport(CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode >= FrameState::ModeCaseAnalysis && mode <= FrameState::ModeMatchResult;
}
