// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CommandTable.h"
#include "FrameObserver.h"
#include "FrameState.h"
#include "FunctionView.h"
#include "MainFrameInterface.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCaseResPSDlg;
class CCurvePrintOwner;
class CPilingDrivingView;
class CPrintPageSettings;
class PrintDialogStep;
class CCaseResPSDlg;
class CPrintPageSettings;
class QDockWidget;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;
class QToolBar;
class SidePanel;
class SWTabView;
enum class RecordReportResult;

// The program's one top-level window. It owns the state of the open file
// and listens to it; it shows the view of the current function mode in its
// working area, the information side panel in a dock on the left, the menu,
// six toolbars and the status bar; and it steps through and deletes blows
// with the Up, Down and Del keys in the original-wave mode.
//
// Function modes: 0 no file loaded, 1 original waves, 2 CASE analysis,
// 3 signal-matching analysis, 4 CASE result, 5 signal-matching result,
// 6 pile-driving monitor.
class CMainFrame : public QMainWindow, public MainFrameInterface, public FrameObserver, public FunctionViewHost {
    Q_OBJECT

public:
    // The toolbars, in the order they are made.
    enum ToolBarId {
        MainBar,
        WaveAdjustBar,
        ForceAdjustBar,
        VelocityAdjustBar,
        TimeScaleBar,
        PileDrivingBar,
        ToolBarCount,
    };
    static constexpr int kModeCount = 7;

    CMainFrame();
    ~CMainFrame() override;

    // --- What the application asks ---
    QMainWindow* window() override { return this; }
    FrameState& frameState() override { return m_State; }
    // Opens a data or result file; on success every blow of the new record
    // is valid again and the pile-driving settings start afresh.
    bool OpenDataFile(const QString& path) override;
    void CheckStandardMenu(int commandId) override;
    bool HasUnsavedEdits() override;
    bool MayLeaveRecord(Leaving why, std::string* reopen, const QString& other = {}) override;

    // --- What the state of the open file tells ---
    void sidePanelChanged() override;
    void titleChanged() override;
    void modeChanged(int mode) override;
    void redrawNeeded() override;
    void blowLoaded(bool allPages) override;
    void matchModelRestored() override;
    void parameterPanelHidden() override;
    void fileTreeChanged() override;
    void folderListed() override;
    void fileOpened() override;
    void commitEdits() override;
    // Asks whether to save the wave edits of the blow shown (Save As)
    // before nextBlow replaces it: Yes saves, No lets them go, Cancel stays.
    bool mayDropShownWaves(int nextBlow) override;

    // --- Function modes ---
    int GetFunctionMode() const { return m_State.GetFunctionMode(); }
    // The mode switch: shows the mode's view after its reset, the mode's
    // toolbars and the side panel (hidden in signal-matching analysis).
    // Switching to the current mode repeats the whole switch.
    void SetFunctionMode(int mode);
    // Ends the edit of a field being typed in, in the shown view or the
    // side panel: the value is taken or refused, with its message, before
    // a mode switch opens anything.
    void TakeTypedValues();
    // Entering or leaving pile-driving mode: the side panel's layout, the
    // top-level menus (all but "Function Switch" grey in mode 6) and the
    // file buttons of the main toolbar.
    void UpdateMenusForMode(int newMode, int oldMode);
    // Docks the toolbar immediately right of leftBar, in leftBar's area.
    void DockBarLeftOf(QToolBar* bar, QToolBar* leftBar);
    // The side panel shows the open record again.
    void RefreshSideInfo();

    // Makes blow (from 1) the current blow of the open record; refresh goes
    // to the X01 and W01 blow loaders. False when it could not be loaded.
    virtual bool SelectHammerBlow(int blow, bool refresh);

    // --- Blows deleted with the Del key (blow from 1), kept by the state ---
    // A blow the open record does not have reads as valid.
    bool IsBlowValid(int blow) const { return m_State.IsBlowValid(blow); }
    // Every blow of the open record valid again.
    void ResetBlowValidity();
    // The first valid blow after blow, else the highest valid blow; -1 when
    // there is none or blow is not one of the record's.
    int NextValidBlow(int blow) const;

    // The pile-driving monitor's embedded lengths live with the open record.
    void ResetEmbeddedLengths() { m_State.GetPileDrivingLengths() = PileDrivingLengths(); }

    // --- Parts of the window ---
    // Puts the view of a mode (1 to 6) into the working area in place of the
    // one there; the working area owns the view's widget, which must be the
    // view itself.
    void SetFunctionView(int mode, FunctionView* view) override;
    FunctionView* GetFunctionView(int mode) const;
    // The record report of the open file in the current mode, with the
    // pictures of the CASE or signal-matching views: shown to the user for
    // an empty outputPath, else saved there.
    RecordReportResult WriteRecordReport(const std::string& outputPath);
    // The view that menu commands go to: the current mode's, or the
    // original-wave view while no mode was entered.
    FunctionView* GetActiveView() const { return m_pActiveView; }
    // Puts the side panel into the information dock in place of the one
    // there; the dock owns the panel's widget, which must be the panel.
    void SetSidePanel(SidePanel* panel);
    SidePanel* GetSidePanel() const { return m_pSidePanel; }
    QDockWidget* GetInfoBar() const { return m_pInfoBar; }
    QToolBar* GetToolBar(ToolBarId bar) const { return m_Bars[static_cast<std::size_t>(bar)]; }
    QStackedWidget* GetWorkArea() const { return m_pWorkArea; }
    // The first pane of the status bar.
    QLabel* GetMessageBar() const override { return m_pMessageBar; }
    CommandTable& GetCommands() { return *m_pCommands; }
    // Top-level menus, in menu order.
    const std::vector<QMenu*>& GetTopMenus() const { return m_TopMenus; }
    // Runs the update functions of the commands on the shown toolbars (a
    // timer does so while the window is shown).
    void UpdateToolbarCommands();

    // The frame's keys, looked at before any widget of the window sees
    // them: Up, Down and Del in the original-wave mode. True when the key is
    // used up; false passes it on to the widget with the focus. A field
    // being edited keeps its keys: the frame never sees them.
    bool PreTranslateKey(int key);
    // Whether the widget (the one with the focus) edits a value with the
    // arrow and Del keys: a text field, a spin box, a date or time field, a
    // combo box, a cell's editor in a table.
    static bool IsEditingWidget(const QWidget* widget);
    // The current blow and the blow count in the message bar, in the
    // original-wave mode.
    void ShowBlowPosition();
    // The buttons of the bars on the top row at their full size when they
    // fit the window's width, else smaller: a button pushed into a bar's
    // overflow menu is one the engineer does not see.
    void FitToolBars();

    // --- Command handlers and update functions of the command table ---
    void OnExit();
    void OnAbout();
    // The picture of the current mode's page as a file, a document or a
    // printed page.
    void OnOutputImage();
    void OnRecordReport();
    // Curve Setting: the curve format dialog of the mode, modeless.
    void OnCurveSetting();
    // Curve Print and Curve Print Preview: the CASE page in modes 2 and 4,
    // the signal-matching document in modes 3 and 5, through a print frame
    // that hides this window while it is open (MainFrameCurvePrint.cpp).
    void OnCurvePrint();
    void OnCurvePrintPreview();
    // Enabled from the CASE analysis mode on.
    void OnUpdateCurvePrint(CommandState& state) const;
    // Replaces the print dialog of Curve Print (tests and the command-line
    // tool print to a PDF).
    void SetCurvePrintDialogStep(std::function<std::unique_ptr<PrintDialogStep>()> make);
    // The pages the last Curve Print or preview counted when it began; 0
    // before the first.
    int GetCurvePrintPages() const;
    void OnLanguageChinese();
    void OnLanguageEnglish();
    void OnStandard1();
    void OnStandard2();
    void OnStandard3();
    void OnUpdateStandard(CommandState& state) const;
    // The section, model and hammer of the record in "Parameter Setting";
    // in the original waves and the CASE analysis only.
    void OnPileSetting();
    void OnUpdatePileSetting(CommandState& state) const;
    void OnParameterPanel();
    void OnUpdateParameterPanel(CommandState& state) const;
    // Operation Setting: on OK the side panel and the shown view follow the
    // new units and steps.
    void OnOperationSetting();
    void OnUpdateOperationSetting(CommandState& state) const;
    // Defect Automatic Analysis: switches between the automatic BETA search
    // (check mark) and BETA from the defect markers, clears both markers and
    // has the CASE pages recomputed.
    void OnDefectAutoAnalysis();
    void OnUpdateDefectAutoAnalysis(CommandState& state) const;
    void OnHolvanAnalysis();
    void OnUpdateHolvanAnalysis(CommandState& state) const;
    // From no file or the original waves: the wave selection, then the CASE
    // analysis mode once it is confirmed.
    void OnCaseAnalysis();
    void OnUpdateCaseAnalysis(CommandState& state) const;
    // Between the CASE analysis and its result view.
    void OnAnalysisInterface();
    void OnUpdateAnalysisInterface(CommandState& state) const;
    void OnResultInterface();
    void OnUpdateResultInterface(CommandState& state) const;
    // Shows the wave selection of the current blow modally; true when the
    // engineer confirmed it and the CASE computation took the channels. The
    // program installs the dialog of the wave views; without one the
    // command does nothing.
    using WaveSelectRunner = std::function<bool(FrameState& state, QWidget* parent)>;
    void SetWaveSelectRunner(WaveSelectRunner runner) { m_WaveSelectRunner = std::move(runner); }
    // The data-file commands: the open dialogs hand the chosen file to
    // OpenDataFile; Save As and Save Result Record write the current blow or
    // analysis after their dialogs.
    void OnOpenWaveFile();
    // Grey in pile-driving mode, whose monitor keeps its record; the
    // toolbar's updates must not bring the button back there.
    void OnUpdateOpenWaveFile(CommandState& state) const;
    void OnOpenCaseFile();
    void OnOpenFitFile();
    void OnSaveAs();
    // Grey while no record is open: there is no blow to write.
    void OnUpdateSaveAs(CommandState& state) const;
    void OnSaveResultRecord();
    // Enabled from the CASE analysis mode on, except in signal-matching
    // analysis while no computed result is shown.
    void OnUpdateSaveResultRecord(CommandState& state) const;
    // No menu or toolbar offers it; it stays grey.
    void OnUpdateOpenFitFile(CommandState& state) const;
    // The spreadsheet exports and the export channel settings
    // (MainFrameExcelCommands.cpp).
    void OnOutputChannelSetting();
    void OnOutputExcelFormat1();
    void OnOutputOriginalData();
    void OnOutputExcelSamples();
    // Enabled in the original-wave mode only.
    void OnUpdateOriginalWaveMode(CommandState& state) const;
    // As above, once a data file other than a fit result has been read.
    void OnUpdateOutputSamples(CommandState& state) const;
    // Set while a spreadsheet export runs: the side panel does not refresh.
    bool IsExcelExporting() const { return m_bExcelExporting; }

    // --- Mode and view commands ---
    // Back to the original waves from any mode, the side panel's edits kept.
    void OnOriginalWave();
    void OnUpdateOriginalWave(CommandState& state) const;
    // Offered from no file or the original waves while the open record is a
    // .VMDX file.
    void OnPileDrivingMode();
    void OnUpdatePileDrivingMode(CommandState& state) const;
    // The CASE pages show 1/1, 1/2, 1/4 or 1/8 of the record.
    void OnDecreaseTimeScale();
    void OnUpdateDecreaseTimeScale(CommandState& state) const;
    void OnIncreaseTimeScale();
    void OnUpdateIncreaseTimeScale(CommandState& state) const;
    void OnYAxisLock();
    void OnUpdateYAxisLock(CommandState& state) const;
    // The analysis input as a QTV record for the signal-matching program.
    void OnSaveAsQtv();
    void OnSaveAsVmdx();
    void OnUpdateCurveSetting(CommandState& state) const;
    void OnUpdateOutputImage(CommandState& state) const;
    void OnUpdateRecordReport(CommandState& state) const;
    // The CASE report dialog with its stored configuration
    // (MainFrameCaseReport.cpp); offered in the CASE analysis and result.
    void OnCapacityReport();
    void OnUpdateCapacityReport(CommandState& state) const;
    // The integrity report dialog (MainFrameIntegrityReport.cpp); offered
    // in the same modes as the CASE report.
    void OnIntegrityReport();
    // The pile-driving records report of the monitor in a mode
    // (MainFramePileDrivingReport.cpp): 0 dialog, 1 Word, 2 print, 3 preview.
    void OnPileDrivingReport(CPilingDrivingView& view, int mode);
    // The one CASE report dialog, made on first use.
    CCaseResPSDlg& GetCaseReportDialog();
    // The page settings every report shares.
    CPrintPageSettings& GetPageSettings();
    // The time scale after one Decrease (doubled, at most 8) or Increase
    // (halved, at least 1) command.
    static float NextTimeScale(float scale, bool decrease);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Closing (the close button, Alt+F4, Exit) asks about edits not saved
    // first; a restart asked before it posted the close.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // No toolbar or dock list on right click: the toolbars follow the mode.
    QMenu* createPopupMenu() override { return nullptr; }

private:
    // Save As and Save As VMDX; true when the file was written, whose path
    // written receives.
    bool SaveAs(std::string* written);
    // Save Result Record's dialog and write; the path written when
    // written is given. False when nothing was written (no result to keep,
    // cancelled, or the writer failed).
    bool SaveResultRecord(std::string* written);
    // Before the analysis is left for the original waves: its edits not
    // saved are asked about (the next analysis is made afresh of the blow);
    // Yes saves it as a result record. False: the engineer stays.
    bool MayLeaveAnalysis();
    bool SaveAsVmdx(std::string* written);
    void CreateToolBars();
    void CreateInfoBar();
    void CreateWorkArea();
    void CreateMenus();
    // Del on the current blow: asks, then deletes it unless it is the last
    // valid one. False when the engineer cancelled.
    bool DeleteCurrentBlow();
    // A record read past OpenDataFile still starts with every blow valid.
    void EnsureBlowValiditySized();
    // Asks where to save, runs the export with the progress window, then
    // opens the workbook or reports why it was not written.
    void RunExcelExportCommand(int kind);
    void ChangeTimeScale(bool decrease);
    SWTabView* GetOriginalWaveView() const;
    void StartCurvePrint(bool preview);
    // A signal-matching model that left the physical gives no result to
    // show, print or save: says why and returns true.
    bool SayMatchNoResult();

    FrameState m_State;
    WaveSelectRunner m_WaveSelectRunner;
    std::unique_ptr<CommandTable> m_pCommands;
    std::array<QToolBar*, ToolBarCount> m_Bars{};
    // The toolbars of the top line in their order, for docking one right of
    // another.
    std::vector<QToolBar*> m_BarOrder;
    std::vector<QMenu*> m_TopMenus;
    QStackedWidget* m_pWorkArea = nullptr;
    std::array<FunctionView*, kModeCount> m_Views{};
    FunctionView* m_pActiveView = nullptr;
    // The curve format dialogs; at most one of each, remade by every Curve
    // Setting command.
    QPointer<QDialog> m_pCaseCurveDlg;
    QPointer<QDialog> m_pOrgCurveDlg;
    QDockWidget* m_pInfoBar = nullptr;
    SidePanel* m_pSidePanel = nullptr;
    QLabel* m_pMessageBar = nullptr;
    QTimer* m_pUpdateTimer = nullptr;
    bool m_bExcelExporting = false;
    std::unique_ptr<CCurvePrintOwner> m_pCurvePrintOwner;
    std::function<std::unique_ptr<PrintDialogStep>()> m_MakeCurvePrintDialogStep;
    std::unique_ptr<CPrintPageSettings> m_pPageSettings;
    std::unique_ptr<CCaseResPSDlg> m_pCaseResPSDlg;
};
