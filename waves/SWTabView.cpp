// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SWTabView.h"

#include "AppSettings.h"
#include "CBaseWaveAvgPage.h"
#include "CAEPage.h"
#include "CBlowRecord.h"
#include "CFEPage.h"
#include "CFZVPage.h"
#include "CVDPage.h"
#include "CVFEDPage.h"
#include "CommandIds.h"
#include "FrameState.h"
#include "SCFZVED.h"
#include "SWUWDWPAGE.h"
#include "SideInfoFields.h"

#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

using namespace CommandIds;

// The record's state before any file is read.
constexpr int kStartSamples = 1024;
// A start record of 1024 samples at this interval spans 1024 × 0.00001 = 0.01024 in the interval's
// time unit.
constexpr float kStartPileLength = 20.0f;
constexpr float kStartInterval = 0.00001f;

// The tab text is read as UTF-8 (for the ε captions) and the object name as Latin-1.
struct TabSpec {
    const char* text;
    const char* objectName;
};

// The order must match the built array in the constructor and the tab constants, such as kFzvEdTab
// = 1 and kForceStrainTab = 6; it fills tabs 0 to 6 in turn.
constexpr TabSpec kTabs[SWTabView::kTabCount] = {
    {"FZV-WDWU", "SWUWDWPAGE"}, {"FZV-ED", "FzvEdPage"}, {"F", "AvgForcePage"}, {"ZV", "AvgZvPage"},
    {"V-D", "VdHost"},          {"a-ε", "AeHost"},       {"F-ε", "FeHost"},
};

// All four channels of both the acceleration and strain data point at one zero array, with every
// factor 1 except the last two sets.
void PutRecordInStartState(CBlowRecord& record)
{
    record.Init(1.0f, 1.0f, 1.0f, 1.0f, kStartPileLength, kStartSamples, kStartInterval, 1.0f);
    record.SetAreaCopy(1.0f);
    // The array is static, so the pointers handed to the record stay valid after this call
    // returns.
    static const std::array<float, kStartSamples> zeros{};
    const float* z = zeros.data();
    const CBlowRecord::ChannelSamples raw = {z, z, z, z};
    const CBlowRecord::ChannelFactors ones = {1.0f, 1.0f, 1.0f, 1.0f};
    const CBlowRecord::ChannelFactors none = {-1.0f, -1.0f, -1.0f, -1.0f};
    record.SetAccelData(raw, ones, ones, none, none);
    record.SetStrainData(raw, ones, ones, none, none);
}

} // namespace

SWTabView::SWTabView(FrameState& state, QWidget* parent) : QWidget(parent), m_State(state)
{
    setObjectName(QStringLiteral("SWTabView"));
    // This must come before any page is attached, because SetBlowRecord computes at once; for the
    // wave-up/down page it runs ComputeWaves on the record.
    PutRecordInStartState(GetBlowRecord());

    m_pTabCtrl = new QTabWidget(this);
    m_pTabCtrl->setObjectName(QStringLiteral("tab1106"));
    m_pWuWdPage = new SWUWDWPAGE(m_State, m_ViewState, m_pTabCtrl);
    m_pFzvEdPage = new SCFZVED(m_State, m_ViewState, m_pTabCtrl);
    m_pAvgForcePage = new CBaseWaveAvgPage(m_State, m_ViewState, m_pTabCtrl);
    m_pAvgZvPage = new CBaseWaveAvgPage(m_State, m_ViewState, m_pTabCtrl);
    m_pVdPage = new CVDPage(m_State, m_ViewState, m_pTabCtrl);
    m_pAePage = new CAEPage(m_State, m_ViewState, m_pTabCtrl);
    m_pFePage = new CFEPage(m_State, m_ViewState, m_pTabCtrl);
    // Each entry's position is its tab index, so kTabs[tab] names and captions the page at the
    // same place.
    const std::array<QWidget*, kTabCount> built = {m_pWuWdPage, m_pFzvEdPage, m_pAvgForcePage, m_pAvgZvPage,
                                                   m_pVdPage,   m_pAePage,    m_pFePage};
    for (int tab = 0; tab < kTabCount; ++tab) {
        QWidget* page = built[static_cast<std::size_t>(tab)];
        page->setObjectName(QString::fromLatin1(kTabs[tab].objectName));
        m_pPages[static_cast<std::size_t>(tab)] = page;
        m_pTabCtrl->addTab(page, QString::fromUtf8(kTabs[tab].text));
    }
    m_pWuWdPage->SetBlowRecord(&GetBlowRecord());
    m_pAvgZvPage->SetBlowRecord(&GetBlowRecord());
    // The two averaged pages share one class and are told apart only by this mode.
    m_pAvgZvPage->SetMode('V');
    m_pAvgForcePage->SetBlowRecord(&GetBlowRecord());
    m_pAvgForcePage->SetMode('F');
    m_pFzvEdPage->SetBlowRecord(&GetBlowRecord());
    // GetChannelPage is non-null for every tab from 4 to 6, so this loop needs no null check.
    for (int tab = kVelocityDisplacementTab; tab <= kForceStrainTab; ++tab)
        GetChannelPage(tab)->SetBlowRecord(&GetBlowRecord());
    // These two pages are children of the view, not of the tab control, and stay hidden; only
    // paintPage draws them.
    m_pFzvPage = new CFZVPage(m_State, m_ViewState, this);
    m_pFzvPage->setVisible(false);
    m_pFzvPage->SetBlowRecord(&GetBlowRecord());
    m_pVfedPage = new CVFEDPage(m_State, this);
    m_pVfedPage->setVisible(false);
    m_pVfedPage->SetBlowRecord(&GetBlowRecord());

    m_nCurTab = 0;
    m_pTabCtrl->setCurrentIndex(0);
    // The slot is connected only after tab 0 is current, so adding and selecting tabs above
    // prepares no page.
    connect(m_pTabCtrl, &QTabWidget::currentChanged, this, &SWTabView::OnTabSelChange);
}

SWTabView::~SWTabView() = default;

SWTabView* SWTabView::InstallInto(FunctionViewHost& frame)
{
    auto* view = new SWTabView(frame.frameState());
    view->SetMessageBar(frame.GetMessageBar());
    frame.SetFunctionView(FrameState::ModeOriginalWaves, view);
    return view;
}

CBaseWaveOrgPage* SWTabView::GetChannelPage(int tab) const
{
    switch (tab) {
    case kVelocityDisplacementTab:
        return m_pVdPage;
    case kAccelStrainTab:
        return m_pAePage;
    case kForceStrainTab:
        return m_pFePage;
    default:
        return nullptr;
    }
}

CBlowRecord& SWTabView::GetBlowRecord()
{
    return m_State.GetBlowRecord();
}

QString SWTabView::GetBlowPositionText() const
{
    return QString::fromStdString(FormatBlowPosition(m_State.m_nCurrentBlow, m_State.GetTestInfo().m_nBlowCount));
}

// Any index outside 0 to 6 falls back to tab 5's page; resizeEvent and OnTabSelChange call this
// mainly to refresh the message bar.
QWidget* SWTabView::GetPage(int index)
{
    QWidget* page = index >= 0 && index < kTabCount ? m_pPages[static_cast<std::size_t>(index)]
                                                    : m_pPages[kAccelStrainTab];
    // The QPointer reads null both before SetMessageBar and after the label is destroyed.
    if (m_State.GetFunctionMode() == FrameState::ModeOriginalWaves && m_pMessageBar != nullptr)
        m_pMessageBar->setText(GetBlowPositionText());
    return page;
}

void SWTabView::resizeEvent(QResizeEvent* event)
{
    // Too small to lay the pages out: everything stays where it was.
    if (width() < 400 || height() < 100)
        return;
    QWidget::resizeEvent(event);
    m_pTabCtrl->setGeometry(0, 0, width(), height());
    // The result is discarded: the call only rewrites the blow position in the message bar.
    GetCurrentPage();
}

void SWTabView::OnTabSelChange(int index)
{
    m_ViewState.m_bRotateZero = false;
    // Each kind of tab gets its own preparation: tab 0 recomputes the waves up and down, tab 1 its
    // derived curves, tabs 2 and 3 their values, and tabs 4 to 6 Activate.
    if (index == 0)
        m_pWuWdPage->ComputeWaves();
    else if (index == kFzvEdTab)
        m_pFzvEdPage->Recompute();
    else if (CBaseWaveAvgPage* average = AveragePage(index))
        average->UpdateValues();
    else if (IsChannelTab(index))
        GetChannelPage(index)->Activate();
    // The current tab is stored before UpdateUnitLabels, which picks its page by m_nCurTab; done
    // the other way round, it would label the old tab.
    m_nCurTab = index;
    GetPage(index);
    UpdateUnitLabels();
}

void SWTabView::ResetToFirstTab()
{
    // Entering the mode shows tab 0 without the preparation of a tab change.
    const QSignalBlocker blocker(m_pTabCtrl);
    m_pTabCtrl->setCurrentIndex(0);
    m_nCurTab = 0;
}

void SWTabView::onActivated()
{
    // The tab is reset first so that the unit labels and the redraw both go to tab 0.
    ResetToFirstTab();
    UpdateUnitLabels();
    RedrawCurrentPage();
}

void SWTabView::onBlowLoaded(bool allPages)
{
    ClearCurveSelections();
    if (allPages) {
        // ReloadPages resets the wave-up/down page's cursor, which already runs ComputeWaves; only
        // the else branch has to call it directly.
        ReloadPages();
        for (int tab = kVelocityDisplacementTab; tab <= kForceStrainTab; ++tab)
            GetChannelPage(tab)->InitCurves();
        m_pFzvPage->InitCurves();
    } else {
        m_pWuWdPage->ComputeWaves();
    }
    // The energy and displacement follow the blow, and the averaged pages
    // show the channels it has.
    m_pFzvEdPage->Refresh();
    // The four-panel page reads the averaged curves the refresh recomputed.
    m_pVfedPage->UpdateValues();
    m_pAvgForcePage->UpdateChannels();
    m_pAvgZvPage->UpdateChannels();
    // Only the shown tab's values are filled now; another tab gets them through OnTabSelChange
    // when chosen.
    UpdatePageValues();
    RedrawCurrentPage();
}

void SWTabView::ReloadPages()
{
    // With sensor mode 1 the captions of tabs 5 and 6 read "a-a" and "F-a"; pageCaptions reports
    // these texts.
    const bool forceFromAccel = appSettings().m_nSensorMode == 1;
    m_pTabCtrl->setTabText(5, forceFromAccel ? QStringLiteral("a-a") : QString::fromUtf8("a-ε"));
    m_pTabCtrl->setTabText(6, forceFromAccel ? QStringLiteral("F-a") : QString::fromUtf8("F-ε"));
    for (int tab = kVelocityDisplacementTab; tab <= kForceStrainTab; ++tab)
        GetChannelPage(tab)->ResetPage();
    m_pFzvPage->ResetPage();
    m_pVfedPage->ResetCursor();
    m_pFzvEdPage->ResetCursor();
    m_pAvgZvPage->ResetCursor();
    m_pAvgForcePage->ResetCursor();
    m_pWuWdPage->ResetCursor();
}

void SWTabView::UpdatePageValues()
{
    if (m_nCurTab == 0)
        m_pWuWdPage->UpdateValues();
    else if (m_nCurTab == kFzvEdTab)
        m_pFzvEdPage->UpdateValues();
    else if (CBaseWaveAvgPage* average = AveragePage(m_nCurTab))
        average->UpdateValues();
    else if (IsChannelTab(m_nCurTab))
        GetChannelPage(m_nCurTab)->UpdateValues();
}

void SWTabView::UpdateUnitLabels()
{
    if (m_nCurTab == 0)
        m_pWuWdPage->UpdateUnitLabels();
    else if (m_nCurTab == kFzvEdTab)
        m_pFzvEdPage->UpdateUnitLabels();
    else if (CBaseWaveAvgPage* average = AveragePage(m_nCurTab))
        average->UpdateUnitLabels();
    else if (m_nCurTab == kForceStrainTab)
        m_pFePage->UpdateForceUnitLabels();
}

void SWTabView::RedrawCurrentPage()
{
    // A channel page lays itself out again: its curves may have changed.
    CBaseWaveOrgPage* channelPage = GetChannelPage(m_nCurTab);
    if (channelPage != nullptr)
        channelPage->Relayout();
    GetCurrentPage()->update();
    if (channelPage != nullptr)
        channelPage->GetWavePanel()->update();
}

CBaseWaveAvgPage* SWTabView::AveragePage(int tab) const
{
    // For example, tab 3 gives the ZV page, while tab 5 gives nullptr.
    return tab == kAvgForceTab ? m_pAvgForcePage : tab == kAvgZvTab ? m_pAvgZvPage : nullptr;
}

void SWTabView::ClearCurveSelections()
{
    // The hidden F-ZV page is cleared too; the four-panel page has no selection here.
    for (int tab = kVelocityDisplacementTab; tab <= kForceStrainTab; ++tab)
        GetChannelPage(tab)->ClearSelection();
    m_pFzvPage->ClearSelection();
}

// The wave edits reach the channel page of the tab shown; the other pages
// have no wave to edit and leave them grey.
bool SWTabView::handlesCommand(int id) const
{
    return CBaseWaveOrgPage::IsWaveEdit(id);
}

void SWTabView::runCommand(int id)
{
    // On tabs 0 to 3 there is no channel page, so the command does nothing.
    if (CBaseWaveOrgPage* page = GetChannelPage(m_nCurTab))
        page->RunWaveEdit(id);
}

void SWTabView::updateCommand(int id, CommandState& state) const
{
    if (const CBaseWaveOrgPage* page = GetChannelPage(m_nCurTab)) {
        page->UpdateWaveEdit(id, state);
        return;
    }
    // Without a channel page the wave edits show grey and unchecked.
    state.enabled = false;
    state.checked = false;
}

QStringList SWTabView::pageCaptions() const
{
    QStringList captions;
    for (int tab = 0; tab < m_pTabCtrl->count(); ++tab)
        captions.append(m_pTabCtrl->tabText(tab));
    return captions;
}

void SWTabView::selectPage(int index)
{
    // An index out of range is ignored; a new index emits currentChanged, which prepares the page
    // through OnTabSelChange.
    if (index >= 0 && index < m_pTabCtrl->count())
        m_pTabCtrl->setCurrentIndex(index);
}

int SWTabView::currentPage() const
{
    return m_pTabCtrl->currentIndex();
}

QStringList SWTabView::hiddenPageCaptions() const
{
    // The order matches kForceZvPage = 7 and kFourPanelPage = 8.
    return {QStringLiteral("F-ZV"), QStringLiteral("F-V-E-D")};
}

bool SWTabView::paintPage(int index, QPainter& painter, const QRect& rect)
{
    // Each branch translates to the rect's corner and restores afterwards, so a page draws from
    // (0, 0) at the rect's size.
    if (index == kFourPanelPage) {
        painter.save();
        painter.translate(rect.topLeft());
        m_pVfedPage->PaintPage(painter, rect.width(), rect.height());
        painter.restore();
        return true;
    }
    CBaseWaveOrgPage* channelPage = index == kForceZvPage ? m_pFzvPage : GetChannelPage(index);
    // A page on no tab sees no blow switch: its bands follow the blow now.
    if (index == kForceZvPage)
        m_pFzvPage->InitCurves();
    if (channelPage != nullptr) {
        painter.save();
        painter.translate(rect.topLeft());
        // A picture: the selected curve is not highlighted in it.
        channelPage->SetPictureMode(true);
        channelPage->PaintPage(painter, rect.width(), rect.height());
        channelPage->SetPictureMode(false);
        painter.restore();
        return true;
    }
    // The two-panel pages of tabs 0 to 3.
    const std::array<TwoPanelPage*, 4> pages = {m_pWuWdPage, m_pFzvEdPage, m_pAvgForcePage, m_pAvgZvPage};
    // Indexes 4 to 8 are handled above, so only 0 to 3 reach here; negative indexes and those
    // above 8 give false.
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return false;
    painter.save();
    painter.translate(rect.topLeft());
    pages[static_cast<std::size_t>(index)]->PaintPage(painter, rect.width(), rect.height());
    painter.restore();
    return true;
}

void SWTabView::OnYAxisLock()
{
    // Both the view and the shown page are redrawn, so the panels switch between locked and free
    // ordinates.
    m_ViewState.m_bYAxisLock = !m_ViewState.m_bYAxisLock;
    update();
    RedrawCurrentPage();
}

void SWTabView::onSettingsChanged()
{
    // Outside the original-wave mode the changed settings are picked up through the other calls,
    // such as onActivated and tab changes.
    if (m_State.GetFunctionMode() != FrameState::ModeOriginalWaves)
        return;
    UpdateUnitLabels();
    UpdatePageValues();
    RedrawCurrentPage();
}
