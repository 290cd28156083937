// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The main frame's Curve Print and Curve Print Preview commands.
#include "CMainFrame.h"

#include "CPrintFrame.h"
#include "CPrintView.h"
#include "CaseChartPrinter.h"
#include "CurvePrintOwner.h"
#include "PrintDialogStep.h"

#include <QPainter>

#include <exception>

namespace {

// The signal-matching result page whose picture closes the printed
// document.
const QString kFinalResultPage = QStringLiteral("Result Preview");

} // namespace

void CMainFrame::OnCurvePrint()
{
    StartCurvePrint(false);
}

void CMainFrame::OnCurvePrintPreview()
{
    StartCurvePrint(true);
}

void CMainFrame::OnUpdateCurvePrint(CommandState& state) const
{
    state.enabled = GetFunctionMode() >= FrameState::ModeCaseAnalysis;
}

void CMainFrame::SetCurvePrintDialogStep(std::function<std::unique_ptr<PrintDialogStep>()> make)
{
    m_MakeCurvePrintDialogStep = std::move(make);
}

int CMainFrame::GetCurvePrintPages() const
{
    return m_pCurvePrintOwner ? m_pCurvePrintOwner->GetPrintPages() : 0;
}

void CMainFrame::StartCurvePrint(bool preview)
{
    if (SayMatchNoResult())
        return;
    if (!m_pCurvePrintOwner) {
        m_pCurvePrintOwner = std::make_unique<CCurvePrintOwner>(
            m_State,
            [this] { return dynamic_cast<CaseChartPrinter*>(GetFunctionView(FrameState::ModeCaseAnalysis)); },
            [this](QPainter& painter, const QRect& rect) {
                FunctionView* result = GetFunctionView(FrameState::ModeMatchResult);
                if (result == nullptr)
                    return;
                const auto page = static_cast<int>(result->pageCaptions().indexOf(kFinalResultPage));
                if (page >= 0)
                    result->paintPage(page, painter, rect);
            },
            &GetPageSettings());
    }
    try {
        const bool english = g_UiLanguage == 1;
        const QString title = preview ? (english ? QStringLiteral("Curve Print Preview") : QStringLiteral("曲线打印预览"))
                                      : (english ? QStringLiteral("Curve Print") : QStringLiteral("曲线打印"));
        auto* frame = new CPrintFrame(m_pCurvePrintOwner.get(), this, this, title);
        if (m_MakeCurvePrintDialogStep)
            frame->GetView()->SetDialogStep(m_MakeCurvePrintDialogStep());
        // The print dialog offers the whole document: left at one page, it
        // would print the first page of a longer one only.
        frame->GetView()->SetPageRange(1, m_pCurvePrintOwner->CountPages());
        if (preview)
            frame->GetView()->StartPreview();
        else
            frame->GetView()->StartPrint();
    } catch (const std::exception&) {
        // Printing that cannot start ends the command quietly.
    }
}
