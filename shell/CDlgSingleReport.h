// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CReportListLoader.h"
#include "CaseReportBatch.h"

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

class CMainFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The page of the export dialog: the output folder and the piles of the
// list, numbered in the order they will be written.
class CWebReportPage : public QWidget {
    Q_OBJECT

public:
    CWebReportPage(QString folder, const CReportGroupList& groups, QWidget* parent = nullptr);

    // "Scan": opens the folder given on the command line in the desktop's
    // file manager, only when it is a folder; what is typed into the box is
    // never used. False when nothing was opened.
    bool OnScan();
    // What opens the folder; tests replace it. An empty function restores
    // the desktop's. Returns the previous one.
    using FolderOpener = std::function<bool(const QUrl& folder)>;
    static FolderOpener SetFolderOpener(FolderOpener opener);

    QTableWidget* GetList() const { return m_pList; }
    QLineEdit* GetFolderEdit() const { return m_pFolder; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitListColumns();
    void FillList(const CReportGroupList& groups);
    void SetColumnWidths();

    QString m_strFolder;
    QLineEdit* m_pFolder = nullptr;
    QTableWidget* m_pList = nullptr;
};

// "Export CASE Report", the window of the command-line report mode: shows
// the piles of the list file grouped by project; "Export Report" lets the
// engineer choose the report style once in the CASE report dialog and then
// writes one capacity report per pile into the output folder.
class CDlgSingleReport : public QDialog {
    Q_OBJECT

public:
    // The list file and output folder come from the report arguments; the
    // frame's CASE report dialog chooses the style (frame may be null: the
    // export then does nothing).
    explicit CDlgSingleReport(CMainFrame* frame, QWidget* parent = nullptr);

    void OnExportReport();
    // The whole export, run from the CASE report dialog's OK.
    void ExportAllGroups(QWidget* reportDialog);
    void SetPromptText(const QString& text);

    const CReportGroupList& GetGroupList() const { return m_Loader.GetGroupList(); }
    const CaseBatchResult& GetLastResult() const { return m_LastResult; }
    CWebReportPage* GetPage() const { return m_pPage; }
    QLabel* GetPrompt() const { return m_pPrompt; }

    // The texts of the cancelled style choice and of a saved document, in
    // the interface language.
    static QString CancelledText();
    static QString SavedText(const QString& path);

private:
    bool LoadReportList();

    CMainFrame* m_pFrame;
    QString m_strListFile;
    QString m_strFolder;
    CReportListLoader m_Loader;
    // The lines of the list that named no readable CASE result, with why.
    std::vector<ListedFileRefusal> m_Refused;
    CWebReportPage* m_pPage = nullptr;
    QLabel* m_pPrompt = nullptr;
    QPushButton* m_pExport = nullptr;
    CaseBatchResult m_LastResult;
};
