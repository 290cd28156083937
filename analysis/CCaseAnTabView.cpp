// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseAnTabView.h"

#include "AppSettings.h"
#include "CCaseBaseDlg.h"
#include "CCaseCalc.h"
#include "CRskDlg.h"
#include "CSWDlg.h"
#include "CTpCpDlg.h"
#include "CUwDwDlg.h"
#include "CasePrintCharts.h"
#include "FrameState.h"
#include "WaveSelection.h"

#include <QLabel>
#include <QTabBar>

#include <memory>

namespace {

// Height in pixels of the tab bar; PlacePage puts the page directly below it.
constexpr int kTabStrip = 20;
// In tab order, matching the four pages the constructor creates; pageCaptions hands the same
// captions to the frame.
constexpr const char* kTabCaptions[] = {"FZV/WDWU", "FZV/ED", "FZV/Rsk", "FZV/TSCS"};

// Defect onset is run from a page's context menu through RunPageCommand, so handlesCommand does
// not claim it for the frame's menus and toolbars.
bool IsPageCommand(int id)
{
    return id == CCaseAnController::DefectOnsetPoint;
}

} // namespace

CCaseAnTabView::CCaseAnTabView(FrameState& state, QWidget* parent)
    : QWidget(parent), m_State(state), m_Control(state.GetCaseCalc())
{
    // The neutral record is loaded before the pages are created and initialised, so they start
    // over it.
    m_Control.LoadStartRecord();
    m_pTabs = new QTabBar(this);
    for (const char* caption : kTabCaptions)
        m_pTabs->addTab(QString::fromLatin1(caption));
    m_pPages = {new CUwDwDlg(m_State, *this, this), new CSWDlg(m_State, *this, this),
                new CRskDlg(m_State, *this, this), new CTpCpDlg(m_State, *this, this)};
    for (std::size_t tab = 0; tab < kTabCount; ++tab) {
        m_pPages[tab]->SetCaseCalc(&m_State.GetCaseCalc());
        m_pPages[tab]->OnInitDialog();
        // Only tab 0 starts visible, matching m_nCurrentTab's initial 0.
        m_pPages[tab]->setVisible(tab == 0);
    }
    m_pTabs->setCurrentIndex(0);
    // SelectTab blocks this signal when it moves the bar itself, so the bar and SelectTab never
    // call each other in a loop.
    connect(m_pTabs, &QTabBar::currentChanged, this, [this](int index) { SelectTab(index); });
}

CCaseAnTabView::~CCaseAnTabView() = default;

CCaseAnTabView* CCaseAnTabView::InstallInto(FunctionViewHost& frame)
{
    auto* view = new CCaseAnTabView(frame.frameState());
    // The message bar is set before the frame takes the view, so status texts written once it is
    // active reach the bar.
    view->SetMessageBar(frame.GetMessageBar());
    frame.SetFunctionView(FrameState::ModeCaseAnalysis, view);
    return view;
}

void CCaseAnTabView::onActivated()
{
    SelectFirstTab();
    UpdateUnitLabels();
}

void CCaseAnTabView::onBlowLoaded(bool /*allPages*/)
{
    // allPages is ignored: only the current tab and the later ones are refilled.
    UpdatePagesInfo();
}

CCaseBaseDlg* CCaseAnTabView::GetPage(int tab)
{
    // Every lookup, even one out of range, rewrites the blow position while CASE analysis is the
    // frame's mode; Finish relies on this to show a refusal after it.
    if (m_State.GetFunctionMode() == FrameState::ModeCaseAnalysis && m_pMessageBar != nullptr)
        m_pMessageBar->setText(QString::fromStdString(
            CaseStatusText(m_State.GetShownBlow(), m_State.GetShownBlowCount(), g_UiLanguage)));
    if (tab < 0 || tab >= kTabCount)
        return nullptr;
    return m_pPages[static_cast<std::size_t>(tab)];
}

void CCaseAnTabView::SelectTab(int tab)
{
    if (tab < 0 || tab >= kTabCount)
        return;
    // The old page is hidden before the new one is shown, so only one page is visible at a time.
    if (tab != m_nCurrentTab)
        m_pPages[static_cast<std::size_t>(m_nCurrentTab)]->hide();
    m_nCurrentTab = tab;
    m_pPages[static_cast<std::size_t>(tab)]->show();
    if (m_pTabs->currentIndex() != tab) {
        const QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(tab);
    }
    // A Rotate Zero mode belongs to the page it was switched on for.
    m_Control.ClearRotateZero();
    if (CCaseBaseDlg* page = GetPage(tab))
        page->RefreshInfo();
    // PlacePage sizes only the current page, so it must follow the change of m_nCurrentTab; a page
    // shown for the first time takes the view's size here.
    PlacePage();
    UpdateUnitLabels();
}

void CCaseAnTabView::SelectFirstTab()
{
    SelectTab(0);
}

void CCaseAnTabView::UpdatePagesInfo()
{
    const TabRange range = PagesInfoRange(m_nCurrentTab);
    // For example, on tab 2 only pages 2 and 3 are refilled and repainted; pages before the
    // current tab keep their info.
    for (int tab = range.first; tab <= range.last; ++tab)
        if (CCaseBaseDlg* page = GetPage(tab)) {
            page->UpdateInfo();
            page->update();
        }
}

// A new area or wave speed scales the forces: the readouts and the page's
// picture (its force axis with them) are made again, not only repainted.
void CCaseAnTabView::onRedrawNeeded()
{
    UpdatePagesInfo();
    if (CCaseBaseDlg* page = GetPage(m_nCurrentTab))
        page->Refresh();
}

void CCaseAnTabView::onTimeScaleChanged()
{
    UpdatePagesInfo();
    // The page's own picture shows the new time scale at once; repainting
    // the tab view alone leaves it as it was until the mouse moves.
    if (CCaseBaseDlg* page = GetPage(m_nCurrentTab))
        page->Refresh();
}

void CCaseAnTabView::Recalculate()
{
    // The computation is shared by all pages, but only the current page is refreshed here.
    m_State.GetCaseCalc().Recalc();
    if (CCaseBaseDlg* page = GetPage(m_nCurrentTab))
        page->Refresh();
}

void CCaseAnTabView::ReloadFromBlowRecord()
{
    // Rebuilds the computation from the blow record: the global wave selection is applied with Jc,
    // drop height and hammer weight from the test parameters, then recomputed.
    WaveSelection selection;
    selection.Init(&m_State.GetCaseCalc(), &m_State.GetBlowRecord());
    selection.LoadGlobalSelection();
    const TestParamBlock& params = m_State.GetTestParams();
    selection.ApplyToCaseCalc(params.jc, params.dropHeight, params.hammerWeight);
    Recalculate();
}

void CCaseAnTabView::ResetTimeScale()
{
    // The time scale is a global setting, so every page resets its cursor, not only the current
    // one.
    appSettings().m_fTimeScale = 1.0f;
    for (std::size_t tab : {1u, 2u, 0u, 3u})
        m_pPages[tab]->ResetCursor();
}

void CCaseAnTabView::UpdateUnitLabels()
{
    if (m_nCurrentTab >= 0 && m_nCurrentTab < kTabCount)
        m_pPages[static_cast<std::size_t>(m_nCurrentTab)]->UpdateUnitLabels();
}

void CCaseAnTabView::RefreshSideInfo()
{
    m_State.RefreshSideInfo();
}

void CCaseAnTabView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlacePage();
}

void CCaseAnTabView::PlacePage()
{
    // Below 400 x 100 the children keep their size.
    if (width() < 400 || height() < 100)
        return;
    m_pTabs->setGeometry(0, 0, width(), kTabStrip);
    // The page fills the rest of the height; a 600 x 400 view gives the page 600 x 380 at y = 20.
    m_pPages[static_cast<std::size_t>(m_nCurrentTab)]->setGeometry(0, kTabStrip, width(), height() - kTabStrip);
}

bool CCaseAnTabView::handlesCommand(int id) const
{
    return CCaseAnController::IsCaseCommand(id) && !IsPageCommand(id);
}

void CCaseAnTabView::runCommand(int id)
{
    using C = CCaseAnController;
    // Rotate Zero only toggles a mode; the page click that applies it comes later through
    // ApplyRotateZero. The filters open a dialog and do not go through Run.
    switch (id) {
    case C::VelocityRotateZero:
    case C::ForceRotateZero:
        m_Control.ToggleRotateZero(id == C::VelocityRotateZero);
        return;
    case C::VelocityFilter:
    case C::ForceFilter:
        RunFilter(id == C::VelocityFilter);
        return;
    default:
        break;
    }
    // From the menu bar and the toolbars every edit pivots at the clicked time.
    CCaseBaseDlg* page = m_pPages[static_cast<std::size_t>(m_nCurrentTab)];
    const float t = page->GetCursorTime();
    // The adjust steps are read at every command, so a change to the operation settings applies to
    // the next edit.
    Finish(m_Control.Run(id, t, t, appSettings().m_nAdjustSteps));
}

void CCaseAnTabView::RunPageCommand(int id, float clicked, float hover)
{
    Finish(m_Control.Run(id, clicked, hover, appSettings().m_nAdjustSteps));
}

void CCaseAnTabView::Finish(const CCaseAnController::Outcome& out)
{
    if (!out.handled)
        return;
    // The edited values are taken before ApplyTestParams so that NoteEdit gets the state from
    // before the change.
    if (out.storeLengthAndSpeed) {
        const FrameState::EditedValues before = m_State.GetEditedValues();
        TestParamBlock params = m_State.GetTestParams();
        params.testLength = m_State.GetCaseCalc().GetLength();
        params.overallWaveSpeed = m_State.GetCaseCalc().GetWaveSpeed();
        m_State.ApplyTestParams(params);
        m_State.NoteEdit(before);
    }
    if (out.refreshPage)
        if (CCaseBaseDlg* page = GetPage(m_nCurrentTab))
            page->Refresh();
    // After the page, whose GetPage wrote the blow position.
    if (out.refused && m_pMessageBar != nullptr)
        m_pMessageBar->setText(QString::fromStdString(RefusedMarkerText(g_UiLanguage)));
    // The method and lock items of the toolbars show the new state.
    if (out.frameLayout && window() != this)
        window()->update();
}

void CCaseAnTabView::updateCommand(int id, CommandState& state) const
{
    using C = CCaseAnController;
    const CCaseCalc& calc = m_Control.Calc();
    switch (id) {
    // Only the lock, method and Rotate Zero items are checkable; any other id leaves state as
    // passed.
    case C::FixLength: state.checked = calc.GetLengthLock() == 'L'; break;
    case C::FixWaveSpeed: state.checked = calc.GetLengthLock() == 'C'; break;
    case C::MethodRsp:
    case C::MethodRmx:
    case C::MethodRmn:
    // MethodRsp is checked when the computation's method is 1, and MethodRsu when it is 4.
    case C::MethodRsu: state.checked = calc.GetMethod() == id - C::MethodRsp + 1; break;
    case C::VelocityRotateZero: state.checked = m_Control.IsRotateZeroOn(true); break;
    case C::ForceRotateZero: state.checked = m_Control.IsRotateZeroOn(false); break;
    default: break;
    }
}

QStringList CCaseAnTabView::pageCaptions() const
{
    QStringList captions;
    for (const char* caption : kTabCaptions)
        captions.append(QString::fromLatin1(caption));
    return captions;
}

bool CCaseAnTabView::paintPage(int index, QPainter& painter, const QRect& rect)
{
    // Paints any page, shown or hidden, into rect; false tells the caller nothing was drawn.
    if (index < 0 || index >= kTabCount)
        return false;
    m_pPages[static_cast<std::size_t>(index)]->paint(painter, rect);
    return true;
}

bool CCaseAnTabView::paintReportPicture(ReportPicture picture, QPainter& painter, const QRect& rect)
{
    // Only the two CASE pictures are drawn here; any other kind returns false.
    if (picture == ReportPicture::CaseWaves)
        DrawPrintWaves(painter, rect);
    else if (picture == ReportPicture::CaseCapacity)
        DrawCapacityChart(painter, rect);
    else
        return false;
    return true;
}

void CCaseAnTabView::ApplyRotateZero()
{
    CCaseBaseDlg* page = m_pPages[static_cast<std::size_t>(m_nCurrentTab)];
    // The current page's cursor time is used, and the page is refreshed only when a mode was on
    // and a curve changed.
    if (m_Control.ApplyRotateZero(page->GetCursorTime()))
        if (CCaseBaseDlg* shown = GetPage(m_nCurrentTab))
            shown->Refresh();
}

void CCaseAnTabView::RunFilter(bool velocity)
{
    // Cancel puts back the computation that was shown. The dialog's own
    // Cancel gives the blow its unfiltered waves and combines them into the
    // computation anew, which is not what was shown for a CASE result opened
    // from its file: its waves and markers are the stored analysis.
    CCaseCalc& calc = m_State.GetCaseCalc();
    const auto shown = std::make_unique<CCaseCalc>();
    // Full copy of the computation made before the dialog runs, so it can replace whatever the
    // dialog did to the computation.
    shown->RestoreFrom(calc);
    FilterDlg dialog(this, this);
    dialog.SetBlowRecord(&m_State.GetBlowRecord());
    dialog.SetCutoffs(m_Control.FilterCutoffs(velocity));
    dialog.SetFilterVelocity(velocity);
    if (dialog.exec() == QDialog::Rejected) {
        calc.RestoreFrom(*shown);
        onRedrawNeeded();
    }
    // Also after Cancel: the next dialog of this kind starts from what was
    // shown. The dialog only ever filters with a pair the filters take.
    m_Control.StoreFilterCutoffs(velocity, dialog.GetCutoffs(), g_UiLanguage);
    // Runs after either button, so the side info follows the computation that remains.
    RefreshSideInfo();
}

void CCaseAnTabView::DrawCapacityChart(QPainter& painter, const QRect& r)
{
    ::DrawCapacityChart(painter, m_State.GetCaseCalc(), r);
}

void CCaseAnTabView::DrawPrintWaves(QPainter& painter, const QRect& r)
{
    ::DrawPrintWaves(painter, *m_pPages[0], *m_pPages[2], *m_pPages[1], r);
}

void CCaseAnTabView::PrintWaves(DeviceContext& dc, const LogicalRect& r)
{
    PrintUpright(dc, r, [this](QPainter& painter, const QRect& rect) { DrawPrintWaves(painter, rect); });
}

void CCaseAnTabView::PrintCapacityChart(DeviceContext& dc, const LogicalRect& r)
{
    PrintUpright(dc, r, [this](QPainter& painter, const QRect& rect) { DrawCapacityChart(painter, rect); });
}

void CCaseAnTabView::onSettingsChanged()
{
    // Units first, then the recompute and page refresh, so the refreshed page shows the new units.
    UpdateUnitLabels();
    Recalculate();
}
