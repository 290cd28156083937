// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseResTabView.h"

#include "AppSettings.h"
#include "CCaseResGridPage.h"
#include "CCaseResPicDlg.h"
#include "FrameState.h"

#include <QTabBar>

namespace {

// The height in pixels of the tab row across the top; both pages share the rest of the view below
// it.
constexpr int kTabStrip = 20;

} // namespace

CCaseResTabView::CCaseResTabView(FrameState& state, QWidget* parent) : QWidget(parent), m_State(state)
{
    m_pTabs = new QTabBar(this);
    const bool english = g_UiLanguage == 1;
    m_pTabs->addTab(english ? QStringLiteral("Wave Result") : QStringLiteral("结果曲线"));
    m_pTabs->addTab(english ? QStringLiteral("Value Result") : QStringLiteral("结果汇总"));
    m_pPicPage = new CCaseResPicDlg(m_State, this);
    m_pGridPage = new CCaseResGridPage(this);
    // The value page takes the frame state's blow record here, once, for the drift notice under
    // its tables.
    m_pGridPage->SetBlowRecord(&m_State.GetBlowRecord());
    // Only the wave-result page starts on show, matching tab 0 and the starting value of
    // m_nCurTab.
    m_pGridPage->hide();
    // Any tab change by the user reaches OnTabSelChange, which records the tab and swaps the
    // visible page.
    connect(m_pTabs, &QTabBar::currentChanged, this, [this](int index) { OnTabSelChange(index); });
}

CCaseResTabView::~CCaseResTabView() = default;

CCaseResTabView* CCaseResTabView::InstallInto(FunctionViewHost& frame)
{
    // The view is made with no parent; the frame receives it through SetFunctionView under the
    // CASE result mode.
    auto* view = new CCaseResTabView(frame.frameState());
    view->SetCaseCalc(&frame.frameState().GetCaseCalc());
    frame.SetFunctionView(FrameState::ModeCaseResult, view);
    return view;
}

void CCaseResTabView::SetCaseCalc(const CCaseCalc* calc)
{
    m_pCaseCalc = calc;
    m_pPicPage->SetCaseCalc(calc);
    m_pGridPage->SetCaseCalc(calc);
}

void CCaseResTabView::ShowWaveTab()
{
    m_nCurTab = 0;
    {
        // Blocked so that moving the tab row to 0 does not also run OnTabSelChange; ShowPage is
        // called directly below instead.
        const QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(0);
    }
    ShowPage(false);
    m_pPicPage->RefreshReadouts();
}

void CCaseResTabView::ResetToWaveTab()
{
    // The tab row is left as it stands, so it can still mark tab 1 until ShowWaveTab runs.
    m_pPicPage->ResetCursor();
    m_nCurTab = 0;
    ShowPage(false);
}

void CCaseResTabView::onBlowLoaded(bool /*allPages*/)
{
    m_pPicPage->RefreshReadouts();
    m_pPicPage->GetPlotFrame()->update();
    m_pGridPage->update();
}

QStringList CCaseResTabView::pageCaptions() const
{
    // These captions are English whatever the UI language, unlike the tab labels in the
    // constructor.
    return {QStringLiteral("Wave Result"), QStringLiteral("Value Result")};
}

void CCaseResTabView::selectPage(int index)
{
    if (index < 0 || index >= m_pTabs->count())
        return;
    // Selecting the tab that is already current emits no currentChanged, so the page switch is run
    // directly to keep the shown page in step.
    if (m_pTabs->currentIndex() != index)
        m_pTabs->setCurrentIndex(index);
    else
        OnTabSelChange(index);
}

bool CCaseResTabView::paintPage(int index, QPainter& painter, const QRect& rect)
{
    // Index 1 draws the value tables; every other index draws the wave plots, and the result is
    // always true.
    if (index == 1)
        m_pGridPage->paint(painter, rect);
    else
        m_pPicPage->paint(painter, rect);
    return true;
}

void CCaseResTabView::OnTabSelChange(int index)
{
    m_nCurTab = index;
    ShowPage(index != 0);
}

void CCaseResTabView::ShowPage(bool values)
{
    // Exactly one of the two pages is visible at a time.
    m_pPicPage->setVisible(!values);
    m_pGridPage->setVisible(values);
    PlacePages();
}

void CCaseResTabView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlacePages();
}

void CCaseResTabView::PlacePages()
{
    // Below 400 x 100 the pages keep their last layout.
    if (width() < 400 || height() < 100)
        return;
    m_pTabs->setGeometry(0, 0, width(), kTabStrip);
    const QRect below(0, kTabStrip, width(), height() - kTabStrip);
    m_pPicPage->setGeometry(below);
    m_pGridPage->setGeometry(below);
}
