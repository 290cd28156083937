// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PrintOwner.h"

#include <QPageLayout>
#include <QRect>

#include <functional>
#include <string>

class CCaseReportModel;
class CCaseResPSDlg;
class CReportBuilder;
class QWidget;

// The CASE report's side of a print run: printed page p is a sub-page of
// the item the page belongs to, loaded into the model when the run reaches
// it, and drawn by the format's layout on the printable page.
class CaseReportPrintRun : public PrintOwner {
public:
    // Neither is owned; both outlive the run. A null builder draws nothing.
    CaseReportPrintRun(CCaseReportModel& model, CReportBuilder* builder);

    // The printable page of the device.
    void BeginPrinting(DeviceContext& dc, CPrintInfo& info) override;
    void PrintPage(DeviceContext& dc, CPrintInfo& info) override;
    void PrintFrameClosed() override;

    // Run when the print frame is gone (the dialog's run deletes itself).
    std::function<void()> onClosed;

private:
    CCaseReportModel& m_model;
    CReportBuilder* m_pBuilder;
    QRect m_rcPrint;
};

// The dialog's Print Preview and Print: the pages of its items in its
// format, in a print frame owned by the dialog.
void StartCaseReportPreview(CCaseResPSDlg& dialog);
void StartCaseReportPrint(CCaseResPSDlg& dialog);
// Gives the dialog the five page layouts, Print Preview and Print.
void InstallCaseReportPrinting(CCaseResPSDlg& dialog);

// Prints every page of the report through a print frame into a PDF file,
// as Print does with a PDF printer on A4 paper of the orientation given.
// False when the file cannot be written. Returns the number of pages in
// pages.
bool PrintCaseReportPdf(CCaseReportModel& model, CReportBuilder* builder, const std::string& path, int& pages,
                        QPageLayout::Orientation orientation = QPageLayout::Portrait);
