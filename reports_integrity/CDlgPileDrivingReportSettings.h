// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CDlgPrintContent.h"
#include "CDrawPileDrivingReport.h"
#include "CPileDrivingPrintContent.h"
#include "CReportDictionary.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QEventLoop;
class CDlgPileDrivingReportSettings;

// What the pile-driving report dialog works on, filled in by the monitor's
// commands.
struct PileDrivingDialogContext {
    // The monitor's blow entries; unset when there is no monitor, and the
    // report then has no pages.
    std::optional<std::vector<PileDrivingBlowEntry>> blows;
    // The blows the monitor left out, named under the table.
    std::vector<int> leftOutBlows;
    // The blows whose velocity drift correction gave notice.
    std::vector<BlowDriftNotice> driftBlows;
    // The blows worked without a channel that recorded nothing.
    std::vector<BlowSilentChannels> silentBlows;
    // The step of the monitor's groups where it is the program's estimate;
    // 0 for a step told or given.
    float estimatedStep = 0.0f;
    // The monitor's own chart routine, drawn off screen.
    DrivingChartDrawer drawChart;
    // Fills the dictionary with the open record's texts.
    std::function<void(CPileDrivingReportDictionary&)> setValues;
    // The shared page settings (the page setup changes them).
    CPrintPageSettings* pageSettings = nullptr;
    // Where the options file lives (ends with '/').
    std::string settingsFolder;
    std::string forceUnit = "kN";
    // Hidden while a preview is open.
    QWidget* mainWindow = nullptr;
};

// Where the dialog's outputs go. The defaults write the Word document and
// open the print frame; tests put recorders in.
struct PileDrivingReportOutputs {
    // Writes the report into a Word document.
    std::function<void(CDlgPileDrivingReportSettings& dialog)> word;
    // Opens the print frame with the title, for the preview or the printer.
    std::function<void(CDlgPileDrivingReportSettings& dialog, const QString& title, bool preview)> printFrame;
};

// "Pile Driving Records Settings": the engineer chooses the project items,
// the table columns and the charts of the pile-driving records report and
// sends it to Word, the preview or the printer. Opened by the monitor's four
// report commands: mode 0 shows the dialog; 1 (Word), 2 (print) and 3
// (preview) never show it, produce that one output with the stored options
// and close.
class CDlgPileDrivingReportSettings : public CDlgPrintContent {
    Q_OBJECT

public:
    CDlgPileDrivingReportSettings(int mode, PileDrivingDialogContext context, QWidget* parent = nullptr);
    ~CDlgPileDrivingReportSettings() override;

    // Mode 0: the dialog, modal, until it is closed. Modes 1 to 3: the one
    // output without showing anything of the dialog; a preview or print
    // returns once its frame is gone.
    int Run();

    bool CollectContent() override;
    void DrawReportPage(DeviceContext& dc) override;
    void PrintFrameClosed() override;

    // The choice checked, saved and counted into pages; false when the
    // engineer cancelled at a question.
    bool PrepareOutput();
    // Table and figure pages of the report from the monitor's entries.
    void Paginate();
    // save: the boxes into the options; else the options into the boxes.
    void UpdateData(bool save);

    // The buttons.
    void OnOutputToWord();
    void OnPrintPreview();
    void OnPrint();
    void OnPageSetup();
    // A curve box was clicked: Merge is offered for two curves or more.
    void OnCurveClicked();

    // Writes the .docx with the chosen pages (the default Word output).
    void WriteWordDocument();

    int Mode() const { return m_nMode; }
    QCheckBox* FlagBox(int flag) const { return m_Boxes[static_cast<std::size_t>(flag)]; }
    QComboBox* FormatCombo() const { return m_FormatCombo; }

    CPileDrivingPrintContent m_Content;
    CPileDrivingReportDictionary m_Dictionary;
    PileDrivingReportOutputs m_Outputs;
    // Rows the header's wrapped texts take from each table page.
    int m_nHeaderExtraRows = 0;
    // Rows the notes under the table take on the printed page that holds
    // the average row, as the pages were counted.
    int m_nNoteRows = 0;
    // Where Word output saves the document; empty: a new document in the
    // user's documents, opened with the desktop's program.
    std::string m_strWordOutputPath;
    bool m_bOpenWordDocument = true;

private:
    void BuildControls();
    void ApplyMergeState();
    // Says so when the report has no pages.
    bool HasPages() const;
    void OpenPrintFrame(bool preview);
    // The monitor's entries and charts into a painter made on the options.
    void FeedPainter(CDrawPileDrivingReport& painter) const;
    QString ReportTitle() const;

    int m_nMode;
    PileDrivingDialogContext m_Context;
    QComboBox* m_FormatCombo = nullptr;
    std::array<QCheckBox*, CPileDrivingPrintContent::kFlagCount> m_Boxes{};
    // Set while a print frame of a hidden run is open.
    bool m_bFrameOpen = false;
    QEventLoop* m_pFrameLoop = nullptr;
};
