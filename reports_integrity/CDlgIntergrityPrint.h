// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CDlgPrintContent.h"
#include "CIntergrityPrintContent.h"
#include "CReportDictionary.h"
#include "IntegrityPiles.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

// What the integrity report dialog works on.
struct IntegrityDialogContext {
    // The piles; null: none but what the dictionary holds.
    IntegrityPileSource* piles = nullptr;
    // The shared page settings (the page setup changes them).
    CPrintPageSettings* pageSettings = nullptr;
    // Where the options file lives (ends with '/').
    std::string settingsFolder;
    std::string forceUnit = "kN";
    // The open data file; its folder is where pictures are offered.
    std::string openFilePath;
    // Hidden while a preview is open.
    QWidget* mainWindow = nullptr;
};

// "Integrity Report Content": the engineer chooses the report format and its
// items and sends the report to Word, the preview, the printer or a curve
// picture. With a CASE result file open, every marked result file is one
// pile and one page.
class CDlgIntergrityPrint : public CDlgPrintContent {
    Q_OBJECT

public:
    explicit CDlgIntergrityPrint(IntegrityDialogContext context, QWidget* parent = nullptr);
    ~CDlgIntergrityPrint() override;

    bool CollectContent() override;
    void DrawReportPage(DeviceContext& dc) override;
    // save: the boxes into the options; else the options into the boxes.
    void UpdateData(bool save);
    // The piles of the report; runs once, shortly after the dialog opens.
    void OnTimer();

    // The output buttons.
    void OnOutputToWord();
    void OnPrintPreview();
    void OnPrint();
    void OnPageSetup();
    void OnExportPicture();
    void OnFormatChanged();
    void OnDateClicked();
    void OnCurveClicked(int flag);

    // Where "Output to Word" saves the document before it is opened; tests
    // set it. Empty: a new document in the user's documents.
    std::string m_strWordOutputPath;
    bool m_bOpenWordDocument = true;

    CIntergrityPrintContent m_Content;
    CReportDictionary m_Dictionary;
    int m_nLastDrawnPile = 0;

    QCheckBox* ItemBox(int flag) const { return m_ItemBoxes[static_cast<std::size_t>(flag)]; }
    QComboBox* FormatCombo() const { return m_FormatCombo; }

private:
    void BuildControls();
    void ApplyFormatStates();
    void SaveOptions();
    QString Tr(const char* english, const char* chinese) const;

    IntegrityDialogContext m_Context;
    QComboBox* m_FormatCombo = nullptr;
    std::array<QCheckBox*, CIntergrityPrintContent::kFlagCount> m_ItemBoxes{};
    QRadioButton* m_pOnset = nullptr;
    QRadioButton* m_pPeak = nullptr;
    QRadioButton* m_pEmf = nullptr;
    QRadioButton* m_pBmp = nullptr;
};
