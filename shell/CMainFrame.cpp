// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CMainFrame.h"

#include "AppSettings.h"
#include "DataFileType.h"
#include "CAboutDlg.h"
#include "CCaseCalc.h"
#include "CCaseResPSDlg.h"
#include "CChannelSettings.h"
#include "CPlaceholderView.h"
#include "CPrintPageSettings.h"
#include "CTarvexApp.h"
#include "CaseReflection.h"
#include "CommandIds.h"
#include "CurveFormatDlg.h"
#include "CurvePrintOwner.h"
#include "FunctionView.h"
#include "HeldMessages.h"
#include "LocalPath.h"
#include "MessageSink.h"
#include "PileSetDlg.h"
#include "BMPOutDlg.h"
#include "FileDialogs.h"
#include "FitVerdict.h"
#include "ProgramUtils.h"
#include "SWTabView.h"
#include "ScreenUtils.h"
#include "SideInfoFields.h"
#include "SideInfoView.h"
#include "SidePanel.h"
#include "ToolbarIcons.h"
#include "VFOPSetDlg.h"
#include "WheelGuard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <vector>

namespace {

using namespace CommandIds;
using ToolbarIcons::Glyph;

QString UiText(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

// --- The menu ---
// A flat list read top to bottom: a submenu entry opens a menu with its
// texts, kEnd closes the innermost one.
constexpr int kSeparator = 0;
constexpr int kSubmenu = -1;
constexpr int kEnd = -2;

struct MenuEntry {
    int id;
    const char* english = nullptr;
    const char* chinese = nullptr;
};

// "Fix LE" and "Fix WS" (32834, 32835) keep their commands and update
// functions but never show in the menu.
const MenuEntry kMenu[] = {
    {kSubmenu, "&File", "文件(&F)"},
    {kOpenWaveFile},
    {kOpenCaseFile},
    {kSeparator},
    {kSaveAs},
    {kSaveAsQtv},
    {kSaveResultRecord},
    {kSaveAsVmdx},
    {kSeparator},
    {kOutputChannelSetting},
    {kSubmenu, "Output to &Excel", "输出到Excel(&E)"},
    {kExcelFormat1},
    {kEnd},
    {kOutputOriginalToExcel},
    {kSeparator},
    {kSubmenu, "Output &report", "报告输出(&R)"},
    {kIntegrityReport},
    {kCapacityReport},
    {kEnd},
    {kOutputImage},
    {kCurvePrint},
    {kCurvePrintPreview},
    {kSeparator},
    {kExit},
    {kEnd},

    {kSubmenu, "Function &Switch", "功能切换(&S)"},
    {kOriginalWave},
    {kCaseAnalysis},
    {kHolvanAnalysis},
    {kPileDrivingMode},
    {kSeparator},
    {kYAxisLock},
    {kSeparator},
    {kDefectAutoAnalysis},
    {kSeparator},
    {kAnalysisInterface},
    {kResultInterface},
    {kSeparator},
    {kParameterPanel},
    {kSeparator},
    {kSubmenu, "&Language Setting", "语言设置(&L)"},
    {kLanguageChinese},
    {kLanguageEnglish},
    {kEnd},
    {kEnd},

    {kSubmenu, "&Wave Adjust", "原始波形展示(&W)"},
    {kWaveMoveUp},
    {kWaveMoveDown},
    {kWaveMoveLeft},
    {kWaveMoveRight},
    {kWaveRotateUp},
    {kWaveRotateDown},
    {kWaveReverse},
    {kWaveFilter},
    {kWaveZero},
    {kWaveRestore},
    {kWaveRotateZero},
    {kEnd},

    {kSubmenu, "&CASE Analysis", "凯斯分析设置(&C)"},
    {kSubmenu, "&Method", "分析方法(&M)"},
    {kMethodRsp},
    {kMethodRmx},
    {kMethodRmn},
    {kMethodRsu},
    {kEnd},
    {kSubmenu, "&Velocity Adjust", "速度曲线调整(&V)"},
    {kVelocityMoveUp},
    {kVelocityMoveDown},
    {kVelocityMoveLeft},
    {kVelocityMoveRight},
    {kVelocityMagnify},
    {kVelocityReduce},
    {kVelocityRotateUp},
    {kVelocityRotateDown},
    {kVelocityRestore},
    {kVelocityRotateZero},
    {kEnd},
    {kSubmenu, "&Force Adjust", "力曲线调整(&F)"},
    {kForceMoveUp},
    {kForceMoveDown},
    {kForceMoveLeft},
    {kForceMoveRight},
    {kForceMagnify},
    {kForceReduce},
    {kForceRotateUp},
    {kForceRotateDown},
    {kForceRestore},
    {kForceRotateZero},
    {kEnd},
    {kSubmenu, "View S&tretch", "视图伸展(&T)"},
    {kDecreaseTimeScale},
    {kIncreaseTimeScale},
    {kEnd},
    {kEnd},

    {kSubmenu, "S&etting", "信息与参数(&E)"},
    {kPileSetting},
    {kOperationSetting},
    {kCurveSetting},
    {kSubmenu, "Standar&d Setting", "规范选择(&D)"},
    {kStandard1},
    {kStandard2},
    {kStandard3},
    {kEnd},
    {kEnd},

    {kSubmenu, "&Help", "帮助(&H)"},
    {kAbout},
    {kEnd},
};

// --- The toolbars ---
struct ToolButton {
    int id; // kSeparator for a separator
    Glyph glyph;
};

struct ToolBarSpec {
    const char* objectName;
    const char* english;
    const char* chinese;
    ToolbarIcons::Ink ink;
    std::vector<ToolButton> buttons;
};

const ToolBarSpec kToolBars[CMainFrame::ToolBarCount] = {
    {"MainBar",
     "Main",
     "主工具栏",
     ToolbarIcons::Ink::Plain,
     {{kOpenWaveFile, Glyph::Open},
      {kSaveAsVmdx, Glyph::Save},
      {kOutputImage, Glyph::Picture},
      {kAnalysisInterface, Glyph::AnalysisChart},
      {kResultInterface, Glyph::ResultTable},
      {kPileSetting, Glyph::PileSetting}}},
    {"WaveAdjustBar",
     "Wave Adjust",
     "原始波形调整",
     ToolbarIcons::Ink::Plain,
     {{kWaveMoveUp, Glyph::ArrowUp},
      {kWaveMoveDown, Glyph::ArrowDown},
      {kWaveMoveLeft, Glyph::ArrowLeft},
      {kWaveMoveRight, Glyph::ArrowRight},
      {kWaveRotateUp, Glyph::RotateUp},
      {kWaveRotateDown, Glyph::RotateDown},
      {kWaveReverse, Glyph::Reverse},
      {kWaveFilter, Glyph::Filter},
      {kWaveRestore, Glyph::Restore},
      {kWaveRotateZero, Glyph::RotateZero},
      {kWaveAdjustSpare, Glyph::Dot}}},
    {"ForceAdjustBar",
     "F Curve Adjust",
     "力曲线调整",
     ToolbarIcons::Ink::Force,
     {{kForceAdjustLabel, Glyph::LetterF},
      {kForceMoveUp, Glyph::ArrowUp},
      {kForceMoveDown, Glyph::ArrowDown},
      {kForceMoveLeft, Glyph::ArrowLeft},
      {kForceMoveRight, Glyph::ArrowRight},
      {kForceMagnify, Glyph::Magnify},
      {kForceReduce, Glyph::Reduce},
      {kForceRotateUp, Glyph::RotateUp},
      {kForceRotateDown, Glyph::RotateDown},
      {kForceRestore, Glyph::Restore},
      {kForceRotateZero, Glyph::RotateZero},
      {kForceFilter, Glyph::Filter}}},
    {"VelocityAdjustBar",
     "V Curve Adjust",
     "速度曲线调整",
     ToolbarIcons::Ink::Velocity,
     {{kVelocityAdjustLabel, Glyph::LetterV},
      {kVelocityMoveUp, Glyph::ArrowUp},
      {kVelocityMoveDown, Glyph::ArrowDown},
      {kVelocityMoveLeft, Glyph::ArrowLeft},
      {kVelocityMoveRight, Glyph::ArrowRight},
      {kVelocityMagnify, Glyph::Magnify},
      {kVelocityReduce, Glyph::Reduce},
      {kVelocityRotateUp, Glyph::RotateUp},
      {kVelocityRotateDown, Glyph::RotateDown},
      {kVelocityRestore, Glyph::Restore},
      {kVelocityRotateZero, Glyph::RotateZero},
      {kVelocityFilter, Glyph::Filter}}},
    {"TimeScaleBar",
     "View Stretch",
     "视图伸展",
     ToolbarIcons::Ink::Plain,
     {{kDecreaseTimeScale, Glyph::StretchTime}, {kIncreaseTimeScale, Glyph::CompressTime}}},
    {"PileDrivingBar",
     "Pile Driving",
     "打桩监控",
     ToolbarIcons::Ink::Plain,
     {{kPileReportSettings, Glyph::ReportSettings},
      {kPileReportToWord, Glyph::ReportWord},
      {kSeparator, Glyph::Dot},
      {kPileReportPreview, Glyph::ReportPreview},
      {kPileReportPrint, Glyph::ReportPrint},
      {kOriginalWave, Glyph::Wave}}},
};

// --- The mode switch ---
// Per mode: which of the five switchable toolbars show, and which are
// docked again right of the main toolbar, in that order (each lands
// immediately right of it, so the last one docked ends up nearest).
struct ModeSwitchRow {
    std::vector<CMainFrame::ToolBarId> shown;
    std::vector<CMainFrame::ToolBarId> redocked;
};

const ModeSwitchRow kModeSwitch[CMainFrame::kModeCount] = {
    {{}, {}},
    {{CMainFrame::WaveAdjustBar}, {CMainFrame::WaveAdjustBar}},
    {{CMainFrame::ForceAdjustBar, CMainFrame::VelocityAdjustBar, CMainFrame::TimeScaleBar},
     {CMainFrame::TimeScaleBar, CMainFrame::ForceAdjustBar, CMainFrame::VelocityAdjustBar}},
    {{}, {}},
    {{}, {}},
    {{}, {}},
    {{CMainFrame::PileDrivingBar}, {CMainFrame::PileDrivingBar}},
};

// The main toolbar's buttons that pile-driving mode disables.
constexpr int kPileDrivingDisabled[] = {kOpenWaveFile, kOutputImage, kAnalysisInterface, kResultInterface,
                                        kPileSetting};

// How often the toolbar buttons follow the state while the window shows.
constexpr int kToolbarUpdateMs = 200;

} // namespace

CMainFrame::CMainFrame()
{
    // Before any window of the program exists, so that none of them ever
    // takes a value from a wheel turned over it unfocused.
    WheelGuard::Install();
    InitDpiScale();
    setObjectName(QStringLiteral("MainFrame"));
    m_pCommands = std::make_unique<CommandTable>(*this, MainFrameCommandRows());

    CreateToolBars();
    m_pMessageBar = new QLabel(this);
    statusBar()->addWidget(m_pMessageBar, 1);
    CreateInfoBar();
    CreateWorkArea();

    setWindowTitle(QString());
    EnsureTempFolder();
    InitScreenMmPerPixel();
    CreateMenus();

    m_State.SetObserver(this);
    LeaveBoxesBeforeClosing(this);

    // The keys are looked at where they enter the window, before the widget
    // with the focus (the blow tree, an edit field) gets them.
    winId();
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);

    m_pUpdateTimer = new QTimer(this);
    m_pUpdateTimer->setInterval(kToolbarUpdateMs);
    connect(m_pUpdateTimer, &QTimer::timeout, this, &CMainFrame::UpdateToolbarCommands);
}

CMainFrame::~CMainFrame()
{
    m_State.SetObserver(nullptr);
    // The views and the side panel read the state of the open file; they go
    // before it does.
    delete m_pWorkArea;
    delete m_pInfoBar;
}

void CMainFrame::CreateToolBars()
{
    for (int i = 0; i < ToolBarCount; ++i) {
        const ToolBarSpec& barRow = kToolBars[i];
        auto* bar = new QToolBar(UiText(barRow.english, barRow.chinese), this);
        bar->setObjectName(QString::fromLatin1(barRow.objectName));
        bar->setIconSize(QSize(32, 32));
        for (const ToolButton& button : barRow.buttons) {
            if (button.id == kSeparator) {
                bar->addSeparator();
                continue;
            }
            QAction* action = m_pCommands->action(button.id);
            action->setIcon(ToolbarIcons::MakeIcon(button.glyph, barRow.ink));
            bar->addAction(action);
        }
        addToolBar(Qt::TopToolBarArea, bar);
        m_Bars[static_cast<std::size_t>(i)] = bar;
        m_BarOrder.push_back(bar);
    }
    DockBarLeftOf(GetToolBar(WaveAdjustBar), GetToolBar(MainBar));
    for (const ToolBarId hidden : {ForceAdjustBar, VelocityAdjustBar, TimeScaleBar})
        GetToolBar(hidden)->hide();
    DockBarLeftOf(GetToolBar(PileDrivingBar), GetToolBar(MainBar));
    GetToolBar(PileDrivingBar)->hide();
}

void CMainFrame::CreateInfoBar()
{
    m_pInfoBar = new QDockWidget(UiText("Parameter", "信息栏"), this);
    m_pInfoBar->setObjectName(QStringLiteral("InfoBar"));
    m_pInfoBar->setAllowedAreas(Qt::LeftDockWidgetArea);
    auto* panel = new SideInfoView(*this, m_pInfoBar);
    m_pSidePanel = panel;
    m_pInfoBar->setWidget(panel);
    addDockWidget(Qt::LeftDockWidgetArea, m_pInfoBar);
    // The first switch to a mode other than signal-matching analysis shows
    // it.
    m_pInfoBar->hide();
}

void CMainFrame::CreateWorkArea()
{
    m_pWorkArea = new QStackedWidget(this);
    // Page 0: the empty working area while no mode has been entered.
    m_pWorkArea->addWidget(new QWidget(m_pWorkArea));
    for (int mode = 1; mode < kModeCount; ++mode) {
        auto* view = new CPlaceholderView(m_pWorkArea);
        m_pWorkArea->addWidget(view);
        m_Views[static_cast<std::size_t>(mode)] = view;
    }
    m_pActiveView = m_Views[FrameState::ModeOriginalWaves];
    setCentralWidget(m_pWorkArea);
}

void CMainFrame::CreateMenus()
{
    std::vector<QMenu*> open;
    for (const MenuEntry& entry : kMenu) {
        if (entry.id == kSubmenu) {
            const QString title = UiText(entry.english, entry.chinese);
            QMenu* menu = open.empty() ? menuBar()->addMenu(title) : open.back()->addMenu(title);
            if (open.empty())
                m_TopMenus.push_back(menu);
            // A grey item whose dialog is not in this version says so.
            menu->setToolTipsVisible(true);
            // The items show their state as the menu opens.
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { m_pCommands->Update(menu->actions()); });
            open.push_back(menu);
        } else if (entry.id == kEnd) {
            open.pop_back();
        } else if (entry.id == kSeparator) {
            open.back()->addSeparator();
        } else {
            open.back()->addAction(m_pCommands->action(entry.id));
        }
    }
    m_pCommands->action(g_UiLanguage == 1 ? kLanguageEnglish : kLanguageChinese)->setChecked(true);
    CheckStandardMenu(kStandard1 + appSettings().m_nStandard);
}

bool CMainFrame::OpenDataFile(const QString& path)
{
    // Every way of opening a record comes here (the open commands, the
    // recent files, a dropped file, the blow tree): the record it replaces
    // is not left with edits unsaved unasked. A frame nobody sees (report
    // mode, the command-line tool) has no engineer's edits to ask about.
    if (isVisible() && !MayLeaveRecord(Leaving::OpenAnother, nullptr, path))
        return false;
    // The file layer works with the bytes of the name as the file system
    // holds them.
    if (!m_State.OpenDataFile(localpath::ToBytes(path)))
        return false;
    // The waves of a blow whose toe reflection returns after its record
    // ends are shown, but it has no CASE value: the engineer sees why at
    // once, not only in the result box below the pile page. A frame nobody
    // sees (the command-line tool) says it in its own output.
    if (isVisible()) {
        if (std::string fault = ShownBlowReflectionFault(m_State); !fault.empty()) {
            const bool english = g_UiLanguage == 1;
            if (english)
                fault[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(fault[0])));
            ShowMessageBox(fault + (english ? "." : "。"), MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
        }
    }
    return true;
}

bool CMainFrame::SelectHammerBlow(int blow, bool refresh)
{
    return m_State.SelectHammerBlow(blow, refresh ? 1 : 0);
}

void CMainFrame::CheckStandardMenu(int commandId)
{
    for (const int id : {kStandard1, kStandard2, kStandard3})
        m_pCommands->action(id)->setChecked(id == commandId);
}

// --- Observer ---

void CMainFrame::sidePanelChanged()
{
    RefreshSideInfo();
}

void CMainFrame::titleChanged()
{
    // The path in the title is shown decoded; the banner is the program's.
    const std::string& title = m_State.GetTitle();
    const std::string banner = FrameState::GetVersionBanner();
    setWindowTitle(title.starts_with(banner)
                       ? QString::fromStdString(banner) + localpath::DisplayName(title.substr(banner.size()))
                       : localpath::DisplayName(title));
    // A load ends with its title, also when the mode stays the same.
    ShowBlowPosition();
}

void CMainFrame::modeChanged(int mode)
{
    const int oldMode = m_State.GetPreviousFunctionMode();
    if (mode >= 1 && mode < kModeCount) {
        const ModeSwitchRow& row = kModeSwitch[mode];
        FunctionView* view = m_Views[static_cast<std::size_t>(mode)];
        m_pActiveView = view;
        view->onActivated();
        m_pWorkArea->setCurrentWidget(view->widget());
        for (int bar = WaveAdjustBar; bar < ToolBarCount; ++bar) {
            const bool shown = std::find(row.shown.begin(), row.shown.end(), bar) != row.shown.end();
            m_Bars[static_cast<std::size_t>(bar)]->setVisible(shown);
        }
        for (const ToolBarId bar : row.redocked)
            DockBarLeftOf(GetToolBar(bar), GetToolBar(MainBar));
        FitToolBars();
    }
    if (mode == FrameState::ModeMatchAnalysis) {
        m_pInfoBar->hide();
    } else {
        m_pInfoBar->show();
        UpdateMenusForMode(mode, oldMode);
        m_pSidePanel->Refresh(mode);
    }
    UpdateToolbarCommands();
}

void CMainFrame::redrawNeeded()
{
    if (m_pActiveView != nullptr)
        m_pActiveView->onRedrawNeeded();
    ShowBlowPosition();
}

void CMainFrame::ShowBlowPosition()
{
    // The original waves and the signal matching say which blow of how
    // many they show (a fit record holds one); a redraw after another blow
    // or another record must not leave the last one's. The CASE view and
    // the pile-driving monitor write their own.
    const int mode = m_State.GetFunctionMode();
    const bool ownText = mode == FrameState::ModeOriginalWaves || mode == FrameState::ModeMatchAnalysis
                         || mode == FrameState::ModeMatchResult;
    if (ownText && m_pMessageBar != nullptr)
        m_pMessageBar->setText(
            QString::fromStdString(FormatBlowPosition(m_State.GetShownBlow(), m_State.GetShownBlowCount())));
}

void CMainFrame::blowLoaded(bool allPages)
{
    for (FunctionView* view : m_Views) {
        if (view != nullptr)
            view->onBlowLoaded(allPages);
    }
}

void CMainFrame::matchModelRestored()
{
    for (FunctionView* view : m_Views) {
        if (view != nullptr)
            view->onMatchModelRestored();
    }
}

void CMainFrame::parameterPanelHidden()
{
    m_pInfoBar->hide();
}

void CMainFrame::fileTreeChanged()
{
    m_pSidePanel->RebuildFileTree();
}

void CMainFrame::folderListed()
{
    m_pSidePanel->ClearTreeSelectFlag();
}

void CMainFrame::fileOpened()
{
    ResetEmbeddedLengths();
    CheckStandardMenu(kStandard1 + appSettings().m_nStandard);
}

// --- Modes ---

void CMainFrame::SetFunctionMode(int mode)
{
    if (mode != m_State.GetFunctionMode())
        TakeTypedValues();
    m_State.SetFunctionMode(mode);
}

void CMainFrame::TakeTypedValues()
{
    // A field of the view being left ends its edit before the view goes,
    // as leaving it by Tab does: the value typed is taken or refused with
    // the same checks, never dropped by the next view.
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QWidget* panel = m_pSidePanel->widget();
    if (field != nullptr && field->window() == this && (panel == nullptr || !panel->isAncestorOf(field)))
        field->clearFocus();
    m_pSidePanel->TakeTypedValues();
}

void CMainFrame::UpdateMenusForMode(int newMode, int oldMode)
{
    const int pileDriving = FrameState::ModePileDriving;
    if (newMode == oldMode || (newMode != pileDriving && oldMode != pileDriving))
        return;
    const bool enable = newMode != pileDriving;
    m_pSidePanel->ShowModePanels(enable);
    for (std::size_t i = 0; i < m_TopMenus.size(); ++i) {
        // The second menu, "Function Switch", is the way out of the mode.
        if (i != 1)
            m_TopMenus[i]->menuAction()->setEnabled(enable);
    }
    for (const int id : kPileDrivingDisabled)
        m_pCommands->action(id)->setEnabled(enable);
    QToolBar* pileBar = GetToolBar(PileDrivingBar);
    if (!pileBar->isHidden()) {
        DockBarLeftOf(pileBar, GetToolBar(MainBar));
        // The view's reset has run already, so the first entry after an open
        // still saw the settings unset.
        m_State.GetPileDrivingLengths().reset = false;
    }
}

void CMainFrame::DockBarLeftOf(QToolBar* bar, QToolBar* leftBar)
{
    if (bar == nullptr || leftBar == nullptr || bar == leftBar)
        return;
    Qt::ToolBarArea area = toolBarArea(leftBar);
    if (area == Qt::NoToolBarArea)
        area = Qt::TopToolBarArea;
    m_BarOrder.erase(std::remove(m_BarOrder.begin(), m_BarOrder.end(), bar), m_BarOrder.end());
    auto at = std::find(m_BarOrder.begin(), m_BarOrder.end(), leftBar);
    at = at == m_BarOrder.end() ? at : at + 1;
    at = m_BarOrder.insert(at, bar);
    // Qt lines toolbars up in insertion order: put the bar before the one
    // that now follows it in the same area.
    QToolBar* next = nullptr;
    for (auto it = at + 1; it != m_BarOrder.end(); ++it) {
        if (toolBarArea(*it) == area) {
            next = *it;
            break;
        }
    }
    const bool hidden = bar->isHidden();
    if (next != nullptr)
        insertToolBar(next, bar);
    else
        addToolBar(area, bar);
    bar->setHidden(hidden);
}

void CMainFrame::RefreshSideInfo()
{
    m_pSidePanel->Refresh(m_State.GetFunctionMode());
}

// --- Blows ---

void CMainFrame::ResetBlowValidity()
{
    m_State.ResetBlowValidity(std::clamp(m_State.GetTestInfo().m_nBlowCount, 0, CChannelSettings::kMaxBlows));
}

void CMainFrame::EnsureBlowValiditySized()
{
    if (m_State.GetBlowValidityCount()
        != std::clamp(m_State.GetTestInfo().m_nBlowCount, 0, CChannelSettings::kMaxBlows))
        ResetBlowValidity();
}

int CMainFrame::NextValidBlow(int blow) const
{
    return m_State.NextValidBlow(blow);
}

bool CMainFrame::PreTranslateKey(int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Delete)
        return false;
    if (m_State.GetFunctionMode() != FrameState::ModeOriginalWaves)
        return false;
    // A CASE result holds one blow per file; its list is not edited here.
    constexpr int kCaseResultFile = 5;
    if (key == Qt::Key_Delete && appSettings().m_nFileType == kCaseResultFile)
        return false;
    const int count = m_State.GetTestInfo().m_nBlowCount;
    const int current = m_State.GetCurrentBlow();
    if (count < 1 || current < 1 || current > count)
        return true;
    if (key == Qt::Key_Delete)
        return DeleteCurrentBlow();
    m_pSidePanel->BlowTreeKey(key);
    return true;
}

bool CMainFrame::IsEditingWidget(const QWidget* widget)
{
    // A text box takes Delete and the arrows for its own text, read-only
    // or not: a box that only shows a value (the elastic modulus, RSP, the
    // description) looks like any other, and a key pressed there must not
    // delete or switch the blow behind it. A combo box's own line edit and a
    // cell editor are children of the widget that names the kind: look up
    // from the focus.
    for (const QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(w) != nullptr || qobject_cast<const QTextEdit*>(w) != nullptr
            || qobject_cast<const QPlainTextEdit*>(w) != nullptr || qobject_cast<const QAbstractSpinBox*>(w) != nullptr
            || qobject_cast<const QComboBox*>(w) != nullptr)
            return true;
    }
    return false;
}

bool CMainFrame::DeleteCurrentBlow()
{
    const int blow = m_State.GetCurrentBlow();
    // Deleting the blow shown shows another, which a record saved as VMDX
    // no longer does: the switch says why, and the blow stays in the list.
    if (m_State.IsBlowSwitchHeld()) {
        m_State.SelectHammerBlow(blow > 1 ? blow - 1 : blow + 1, 0);
        return true;
    }
    const QString question = g_UiLanguage == 1 ? QStringLiteral("Are you sure you want to delete the data of Hammer %1?")
                                               : QStringLiteral("确定要删除第%1锤数据吗?");
    const std::string caption = g_UiLanguage == 1 ? "Information" : "提示";
    if (ShowMessage(question.arg(blow).toStdString(), caption, MsgBox::MB_OKCANCEL | MsgBox::MB_ICONQUESTION)
        != MsgBox::IDOK)
        return false;

    EnsureBlowValiditySized();
    m_State.SetBlowValid(blow, false);
    const int shown = NextValidBlow(blow);
    if (shown < 1) {
        m_State.SetBlowValid(blow, true);
        ShowInfoBox(g_UiLanguage == 1 ? "Failed to delete the data!" : "删除失败,请确保树中有1个以上的锤数据!");
        return true;
    }
    m_pSidePanel->RebuildBlowTree(shown);
    SelectHammerBlow(shown, true);
    return true;
}

// --- Parts ---

void CMainFrame::SetFunctionView(int mode, FunctionView* view)
{
    if (mode < 1 || mode >= kModeCount || view == nullptr)
        return;
    const auto slot = static_cast<std::size_t>(mode);
    FunctionView* old = m_Views[slot];
    if (old == view)
        return;
    QWidget* oldWidget = old != nullptr ? old->widget() : nullptr;
    const bool wasShown = oldWidget != nullptr && m_pWorkArea->currentWidget() == oldWidget;
    m_pWorkArea->insertWidget(mode, view->widget());
    m_Views[slot] = view;
    if (m_pActiveView == old)
        m_pActiveView = view;
    if (wasShown)
        m_pWorkArea->setCurrentWidget(view->widget());
    if (oldWidget != nullptr) {
        m_pWorkArea->removeWidget(oldWidget);
        delete oldWidget;
    }
}

FunctionView* CMainFrame::GetFunctionView(int mode) const
{
    if (mode < 1 || mode >= kModeCount)
        return nullptr;
    return m_Views[static_cast<std::size_t>(mode)];
}

void CMainFrame::SetSidePanel(SidePanel* panel)
{
    if (panel == nullptr || panel == m_pSidePanel)
        return;
    QWidget* oldWidget = m_pSidePanel != nullptr ? m_pSidePanel->widget() : nullptr;
    m_pInfoBar->setWidget(panel->widget());
    m_pSidePanel = panel;
    delete oldWidget;
}

void CMainFrame::UpdateToolbarCommands()
{
    for (QToolBar* bar : m_Bars) {
        if (!bar->isHidden())
            m_pCommands->Update(bar->actions());
    }
}

// --- Events ---

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::KeyPress
        && !IsEditingWidget(focusWidget()))
        return PreTranslateKey(static_cast<QKeyEvent*>(event)->key());
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    UpdateToolbarCommands();
    m_pUpdateTimer->start();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FitToolBars();
}

void CMainFrame::FitToolBars()
{
    constexpr int kFullIcon = 32;
    constexpr int kSmallIcon = 24;
    const auto rowWidth = [this] {
        int sum = 0;
        for (QToolBar* bar : m_Bars) {
            if (!bar->isHidden() && toolBarArea(bar) == Qt::TopToolBarArea)
                sum += bar->sizeHint().width();
        }
        return sum;
    };
    for (QToolBar* bar : m_Bars)
        bar->setIconSize(QSize(kFullIcon, kFullIcon));
    if (rowWidth() <= width())
        return;
    for (QToolBar* bar : m_Bars)
        bar->setIconSize(QSize(kSmallIcon, kSmallIcon));
}

void CMainFrame::hideEvent(QHideEvent* event)
{
    m_pUpdateTimer->stop();
    QMainWindow::hideEvent(event);
}

// --- Commands ---

void CMainFrame::OnExit()
{
    close();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The language switch asked before it posted the close.
    if (!appSettings().m_bRestart && !MayLeaveRecord(Leaving::Close, nullptr)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool CMainFrame::HasUnsavedEdits()
{
    if (!m_State.IsFileLoaded())
        return false;
    // What is typed in a box but not yet entered is an edit too: a box
    // that asks on leaving (a driving length) is answered first.
    LeaveBoxesNow(this);
    m_pSidePanel->CommitEdits();
    return m_State.HasUnsavedEdits();
}

bool CMainFrame::MayLeaveRecord(Leaving why, std::string* reopen, const QString& other)
{
    if (reopen != nullptr)
        *reopen = m_State.IsFileLoaded() ? m_State.GetRecordFilePath() : std::string();
    if (!HasUnsavedEdits())
        return true;
    const std::string name =
        QFileInfo(localpath::FromBytes(m_State.GetRecordFilePath())).fileName().toStdString();
    const std::string otherName = QFileInfo(other).fileName().toStdString();
    const bool english = g_UiLanguage == 1;
    std::string text;
    if (english) {
        switch (why) {
        case Leaving::Restart:
            text = "After switching the language, the application must be restarted.\n\n" + name
                   + " has changes that are not saved.\nDo you want to save them before the restart?\n(No restarts "
                     "without them: the record reopens as it was last saved.)";
            break;
        case Leaving::OpenAnother:
            text = name + " has changes that are not saved.\nDo you want to save them before " + otherName
                   + " is opened?\n(No opens it without them.)";
            break;
        case Leaving::Close:
            text = name + " has changes that are not saved.\nDo you want to save them before closing?\n(No closes "
                          "without them.)";
            break;
        }
    } else {
        switch (why) {
        case Leaving::Restart:
            text = "切换语言必须重启软件。\n\n" + name
                   + " 有未保存的修改。\n重启前是否保存？\n（选择“否”将不保存而重启：记录按上次保存的内容重新打开。）";
            break;
        case Leaving::OpenAnother:
            text = name + " 有未保存的修改。\n打开 " + otherName + " 前是否保存？\n（选择“否”将不保存而打开。）";
            break;
        case Leaving::Close:
            text = name + " 有未保存的修改。\n关闭前是否保存？\n（选择“否”将不保存而关闭。）";
            break;
        }
    }
    // A record saved one blow at a time: Yes can write the blow shown
    // alone, never its other blows or a blow deleted.
    const int type = appSettings().m_nFileType;
    const int mode = m_State.GetFunctionMode();
    const bool resultRecord = (type == DataFileType::CaseResult || type == DataFileType::FitResult)
                              && mode >= FrameState::ModeCaseAnalysis && mode <= FrameState::ModeMatchResult;
    if (m_State.RecordHasUnsavedEdits() && !resultRecord) {
        if (const std::string note = m_State.OneBlowSaveNote(); !note.empty())
            text += "\n" + note;
    }
    switch (ShowMessageBox(text, MsgBox::MB_YESNOCANCEL | MsgBox::MB_ICONQUESTION)) {
    case MsgBox::IDYES: {
        // The record's edits by the save that keeps it whole: every blow of
        // a VMD record as .VMDX, the one blow of any other through Save As;
        // the analysis shown as a result record. Not saved (cancelled or
        // failed): the engineer stays. A restart opens what was written
        // last, the analysis where there is one.
        std::string written;
        // A result record shown in its analysis is saved as one: its test
        // texts and pile values are the record's, written with the analysis.
        if (m_State.RecordHasUnsavedEdits() && !resultRecord
            && !(m_State.IsKeptWholeByVmdx() ? SaveAsVmdx(&written) : SaveAs(&written)))
            return false;
        if ((m_State.AnalysisHasUnsavedEdits() || (resultRecord && m_State.RecordHasUnsavedEdits()))
            && !SaveResultRecord(&written))
            return false;
        if (reopen != nullptr && !written.empty())
            *reopen = written;
        return true;
    }
    case MsgBox::IDNO:
        return true;
    default:
        return false;
    }
}

bool CMainFrame::MayLeaveAnalysis()
{
    if (!m_State.IsFileLoaded() || !m_State.AnalysisHasUnsavedEdits())
        return true;
    const std::string name =
        QFileInfo(localpath::FromBytes(m_State.GetRecordFilePath())).fileName().toStdString();
    const int mode = m_State.GetFunctionMode();
    const bool model = mode == FrameState::ModeMatchAnalysis || mode == FrameState::ModeMatchResult;
    const std::string text =
        g_UiLanguage == 1
            ? std::string(model ? "The signal-matching model of " : "The CASE analysis of ") + name
                  + " has changes that are not saved.\nDo you want to save them as a result record before leaving "
                    "it?\n(No leaves it without them: the next analysis is made afresh of the blow.)"
            : name + (model ? " 的拟合模型" : " 的凯斯分析")
                  + "有未保存的修改。\n离开前是否保存为结果文件？\n（选择“否”将不保存而离开：下次分析将由锤击数据重新生成。）";
    switch (ShowMessageBox(text, MsgBox::MB_YESNOCANCEL | MsgBox::MB_ICONQUESTION)) {
    case MsgBox::IDYES:
        return SaveResultRecord(nullptr);
    case MsgBox::IDNO:
        return true;
    default:
        return false;
    }
}

void CMainFrame::OnAbout()
{
    CAboutDlg dialog(this);
    dialog.exec();
}

void CMainFrame::OnOutputImage()
{
    BMPOutDlg dialog(this);
    dialog.SetMainWindow(this);
    dialog.SetRecordFolder(FileDialogs::RecordFolder(m_State.GetFilePath()));
    dialog.SetPageSettings(&GetPageSettings());
    dialog.SetPicture([this](QPainter& painter, int width, int height) {
        if (FunctionView* view = GetActiveView())
            view->paintPage(view->currentPage(), painter, QRect(0, 0, width, height));
    });
    dialog.exec();
}

void CMainFrame::OnCurveSetting()
{
    delete m_pCaseCurveDlg.data();
    delete m_pOrgCurveDlg.data();
    CSetCurveParaDlg* dialog = nullptr;
    const int mode = GetFunctionMode();
    if (mode == 2) {
        dialog = new CSetCaseCurveParaDlg(this);
        m_pCaseCurveDlg = dialog;
    } else if (mode == 1) {
        dialog = new CSetOrgCurveParaDlg(
            [this] {
                const auto* tabs = dynamic_cast<const SWTabView*>(GetFunctionView(1));
                return tabs != nullptr ? tabs->GetCurrentTab() : 0;
            },
            this);
        m_pOrgCurveDlg = dialog;
    } else {
        return;
    }
    // The pens are kept for the next run, and every page draws with them.
    connect(dialog, &CSetCurveParaDlg::penStored, this, [this] {
        SaveStoredCurvePens();
        for (FunctionView* view : m_Views) {
            if (view == nullptr)
                continue;
            view->widget()->update();
            for (QWidget* child : view->widget()->findChildren<QWidget*>())
                child->update();
        }
    });
    dialog->adjustSize();
    dialog->move(geometry().center() - dialog->rect().center());
    dialog->show();
}

void CMainFrame::OnLanguageChinese()
{
    if (CTarvexApp* app = CTarvexApp::Current())
        app->SwitchLanguage(0);
}

void CMainFrame::OnLanguageEnglish()
{
    if (CTarvexApp* app = CTarvexApp::Current())
        app->SwitchLanguage(1);
}

void CMainFrame::OnStandard1()
{
    if (CTarvexApp* app = CTarvexApp::Current())
        app->SetStandard(0, true);
}

void CMainFrame::OnStandard2()
{
    if (CTarvexApp* app = CTarvexApp::Current())
        app->SetStandard(1, true);
}

void CMainFrame::OnStandard3()
{
    if (CTarvexApp* app = CTarvexApp::Current())
        app->SetStandard(2, true);
}

void CMainFrame::OnUpdateStandard(CommandState& state) const
{
    state.enabled = CTarvexApp::OnUpdateStandard();
}

void CMainFrame::OnPileSetting()
{
    PileSetDlg dialog(m_State, this);
    dialog.exec();
}

void CMainFrame::OnUpdatePileSetting(CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode == FrameState::ModeOriginalWaves || mode == FrameState::ModeCaseAnalysis;
}

void CMainFrame::OnParameterPanel()
{
    m_pInfoBar->setVisible(m_pInfoBar->isHidden());
}

void CMainFrame::OnUpdateParameterPanel(CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode == 1 || mode == 2 || mode == 4 || mode == 6;
    state.checked = !m_pInfoBar->isHidden();
}

void CMainFrame::OnOperationSetting()
{
    VFOPSetDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RefreshSideInfo();
    if (m_pActiveView != nullptr)
        m_pActiveView->onSettingsChanged();
}

void CMainFrame::OnUpdateOperationSetting(CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode == FrameState::ModeOriginalWaves || mode == FrameState::ModeCaseAnalysis;
}

void CMainFrame::OnDefectAutoAnalysis()
{
    // Set means BETA from the defect markers, clear the automatic search.
    bool& fromMarkers = appSettings().m_bDefectAutoAnalysis;
    fromMarkers = !fromMarkers;
    CCaseCalc& calc = m_State.GetCaseCalc();
    calc.SetBetaMethod(static_cast<std::uint8_t>(fromMarkers ? 1 : 0));
    calc.SetDefect(-1.0f);
    calc.SetDefectOnset(-1.0f);
    if (FunctionView* view = GetFunctionView(FrameState::ModeCaseAnalysis))
        view->onSettingsChanged();
}

void CMainFrame::OnUpdateDefectAutoAnalysis(CommandState& state) const
{
    state.enabled = m_State.GetFunctionMode() == FrameState::ModeCaseAnalysis;
    state.checked = !appSettings().m_bDefectAutoAnalysis;
}

void CMainFrame::OnCaseAnalysis()
{
    if (m_State.GetFunctionMode() >= FrameState::ModeCaseAnalysis || !m_WaveSelectRunner)
        return;
    // A value typed and left by this command is taken or refused before
    // Wave Select opens on the blow it belongs to.
    TakeTypedValues();
    if (!m_WaveSelectRunner(m_State, this))
        return;
    m_pSidePanel->StoreProjectInfo();
    SetFunctionMode(FrameState::ModeCaseAnalysis);
    // The analysis just made of the blow: its method, markers and class
    // are the blow's own; the channels Wave Select left out are not.
    m_State.TakeAnalysisBaseline(FrameState::AnalysisSource::Blow);
}

void CMainFrame::OnUpdateCaseAnalysis(CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode <= FrameState::ModeOriginalWaves;
    state.checked = mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeCaseResult;
}

// From a result mode back to its analysis: the CASE result to the CASE
// analysis, the signal-matching result to the signal matching.
void CMainFrame::OnAnalysisInterface()
{
    m_pSidePanel->StoreProjectInfo();
    const int mode = m_State.GetFunctionMode();
    if (mode == FrameState::ModeCaseResult)
        SetFunctionMode(FrameState::ModeCaseAnalysis);
    else if (mode == FrameState::ModeMatchResult)
        SetFunctionMode(FrameState::ModeMatchAnalysis);
}

void CMainFrame::OnUpdateAnalysisInterface(CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode >= FrameState::ModeCaseAnalysis && mode <= FrameState::ModeMatchResult;
    state.checked = mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeMatchAnalysis;
}

bool CMainFrame::SayMatchNoResult()
{
    const std::string why = m_State.MatchNoResult();
    if (why.empty())
        return false;
    ShowLeftPhysical(why, g_UiLanguage != 1);
    return true;
}

void CMainFrame::OnResultInterface()
{
    m_pSidePanel->StoreProjectInfo();
    const int mode = m_State.GetFunctionMode();
    if (mode == FrameState::ModeMatchAnalysis && SayMatchNoResult())
        return;
    if (mode == FrameState::ModeCaseAnalysis)
        SetFunctionMode(FrameState::ModeCaseResult);
    else if (mode == FrameState::ModeMatchAnalysis && m_State.GetMatchView().resultMode)
        SetFunctionMode(FrameState::ModeMatchResult);
}

void CMainFrame::OnUpdateResultInterface(CommandState& state) const
{
    // The signal-matching analysis leads to its result once it shows one.
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeCaseResult
                    || mode == FrameState::ModeMatchResult
                    || (mode == FrameState::ModeMatchAnalysis && m_State.GetMatchView().resultMode);
    state.checked = mode == FrameState::ModeCaseResult || mode == FrameState::ModeMatchResult;
}

void CMainFrame::OnHolvanAnalysis()
{
    const int mode = m_State.GetFunctionMode();
    if (mode != FrameState::ModeCaseAnalysis && mode != FrameState::ModeCaseResult)
        return;
    FunctionView* view = m_Views[static_cast<std::size_t>(FrameState::ModeMatchAnalysis)];
    if (view == nullptr)
        return;
    // Taken or refused before the model is built from the blow.
    TakeTypedValues();
    // The model is made of the CASE analysis as it stands: edits of it not
    // saved go into the model, which is then not saved either.
    const bool caseEdited = m_State.AnalysisHasUnsavedEdits();
    if (!view->loadNewMatchData())
        return;
    m_pSidePanel->StoreProjectInfo();
    SetFunctionMode(FrameState::ModeMatchAnalysis);
    // The model just made of the blow is what an edit of it departs from.
    m_State.TakeAnalysisBaseline(FrameState::AnalysisSource::Blow, caseEdited);
}

// Open once the CASE computation holds the blow's F and ZV (the CASE
// workspaces); the matching workspaces show the check mark.
void CMainFrame::OnUpdateHolvanAnalysis(CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeCaseResult;
    state.checked = mode == FrameState::ModeMatchAnalysis || mode == FrameState::ModeMatchResult;
}
