// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCaseReportModel.h"
#include "CReportBuilder.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>

class CCaseHeadSetdlg;
class CCaseResConfig;
class CPrintPageSettings;
class FrameState;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class CCaseResPSDlg;

// What the dialog's output buttons run, filled in by the printed pages and
// the Word writer. The dialog calls them after the selection passed its
// limits and the result texts are ready; an output that is not filled in
// tells the engineer it is not available and does nothing else.
struct CaseReportOutputs {
    std::function<void(CCaseResPSDlg& dialog)> outputWord;
    std::function<void(CCaseResPSDlg& dialog)> printPreview;
    std::function<void(CCaseResPSDlg& dialog)> print;
    // The page layout of a format (0 to 4). Unset, or null for a format:
    // the base layout, which draws nothing but imposes the format's
    // selection.
    std::function<std::unique_ptr<CReportBuilder>(int format, CCaseReportModel& model)> makeBuilder;
};

// "Output CASE Report": the engineer picks the report format and the items
// the report shows, sets the header and the page, and sends the report to
// Word, the preview or the printer. The texts, checks and items live in
// m_Model, which the pages and the Word writer read. The main frame keeps
// one dialog for its whole life: PrepareReport, then exec().
class CCaseResPSDlg : public QDialog {
    Q_OBJECT

public:
    // frame: the open record (not owned, outlives the dialog); pageSettings:
    // the application's page settings (not owned; may be null);
    // settingsFolder: where the configuration and the header templates
    // live, ending with '/'.
    CCaseResPSDlg(FrameState& frame, CPrintPageSettings* pageSettings, std::string settingsFolder,
                  QWidget* parent = nullptr);
    ~CCaseResPSDlg() override;

    // Reads the stored configuration and fills the texts of the open record,
    // without showing the dialog.
    void PrepareReport();

    // Batch export: the output buttons give way to OK, which hands the
    // dialog to the callback; Word saves to the path instead of opening.
    void SetBatchMode(const int& flag);
    void SetReportSavePath(const std::string& path) { m_strSavePath = path; }
    void SetExportCallback(std::function<void(QWidget* dialog)> callback) { m_fnExport = std::move(callback); }
    // The open record, which the report shows when it holds no item.
    const FrameState& GetOpenRecord() const { return m_Frame; }
    const std::string& GetReportSavePath() const { return m_strSavePath; }

    // The outputs. Each reads the boxes and stops when the selection breaks
    // a limit of its format.
    void OnOutputWord();
    void OnPrintPreview();
    void OnPrint();

    // A new page layout for the format, which sets and frees or locks the
    // item boxes.
    void CreateReportBuilder(int format);
    CReportBuilder* GetReportBuilder() const { return m_pBuilder.get(); }
    // The pages of a print run (Model::CountPages).
    int CountPages() { return m_Model.CountPages(); }
    // Item index becomes the loaded one, its header values put under the
    // engineer's titles. False outside the list.
    bool LoadItem(const int& index);
    int GetPageItemCount() const { return m_Model.GetPageItemCount(); }

    // Handlers, public so that the batch export and tests can drive them.
    void OnFormatChange(int format);
    void OnHeadersSetting();
    void OnPageSetup();
    void OnTestDateClicked();
    void OnIntegrityClicked();
    void OnBatchOK();
    // Builds the item list (run 100 ms after the dialog opens).
    void OnTimer();
    // The boxes into the model, and back.
    void ReadControls();
    void UpdateControls();

    CCaseReportModel m_Model;
    CaseReportOutputs m_Outputs;
    // Pixels per inch of the screen / 96, truncated.
    int m_nScreenScale = 1;

    // The widgets, for the tests and the layouts' screenshots.
    QComboBox* formatBox() const { return m_pFormat; }
    QCheckBox* projectBox(int i) const { return m_pProject[static_cast<std::size_t>(i)]; }
    QCheckBox* curveBox(int i) const { return m_pCurves[static_cast<std::size_t>(i)]; }
    QCheckBox* sensorBox(int i) const { return m_pSensors[static_cast<std::size_t>(i)]; }
    QCheckBox* pileBox(int i) const { return m_pPile[static_cast<std::size_t>(i)]; }
    QCheckBox* resultBox(int i) const { return m_pResult[static_cast<std::size_t>(i)]; }
    QRadioButton* betaRadio(int mode) const { return m_pBeta[static_cast<std::size_t>(mode)]; }
    QPushButton* okButton() const { return m_pOk; }
    QGroupBox* operateGroup() const { return m_pOperate; }
    CCaseHeadSetdlg* headSetDialog() const { return m_pHeadSetDlg; }
    CCaseResConfig* config() const { return m_pConfig.get(); }

public slots:
    // Cancel, Escape and the close box: the configuration is saved.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The modal steps, apart so that tests can answer them.
    virtual bool RunHeadersDialog();
    virtual void RunPageSetup();

private:
    void BuildWidgets();
    void OnInitDialog();
    void SetSensorBoxes();
    void UpdateBetaRadios();
    void ShowOutputButtons();
    // Reads the boxes, checks the limits and prepares the result texts;
    // false when an output must not start.
    bool PrepareOutput(bool printing);
    void RunOutput(const std::function<void(CCaseResPSDlg&)>& output);
    void SaveConfig();
    std::string EnlargedEnd() const;

    FrameState& m_Frame;
    std::string m_strSettingsFolder;
    std::unique_ptr<CCaseResConfig> m_pConfig;
    std::unique_ptr<CReportBuilder> m_pBuilder;
    CCaseHeadSetdlg* m_pHeadSetDlg = nullptr;
    bool m_bBatchMode = false;
    std::string m_strSavePath;
    std::function<void(QWidget*)> m_fnExport;
    // A sensor box whose channel holds no data stays disabled.
    std::array<bool, 6> m_bSensorAvailable{true, true, true, true, true, true};

    QComboBox* m_pFormat = nullptr;
    std::array<QCheckBox*, CCaseReportModel::kProjectCount> m_pProject{};
    std::array<QCheckBox*, CCaseReportModel::kCurveCount> m_pCurves{};
    std::array<QCheckBox*, CCaseReportModel::kSensorCount> m_pSensors{};
    std::array<QCheckBox*, CCaseReportModel::kPileCount> m_pPile{};
    std::array<QCheckBox*, CCaseReportModel::kResultCount> m_pResult{};
    std::array<QRadioButton*, 2> m_pBeta{};
    QButtonGroup* m_pBetaGroup = nullptr;
    QGroupBox* m_pOperate = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};
