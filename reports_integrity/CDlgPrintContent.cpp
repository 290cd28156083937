// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDlgPrintContent.h"

#include "CPrintFrame.h"
#include "CPrintView.h"

CDlgPrintContent::CDlgPrintContent(const CPrintPageSettings* settings, QWidget* mainWindow, QWidget* parent)
    : QDialog(parent), ReportPageRun(settings), m_pMainWindow(mainWindow)
{
}

void CDlgPrintContent::Preview(const QString& title)
{
    OpenFrame(title, true);
}

void CDlgPrintContent::Print(const QString& title)
{
    OpenFrame(title, false);
}

void CDlgPrintContent::OpenFrame(const QString& title, bool preview)
{
    // The frame deletes itself when it closes and then tells this dialog.
    auto* frame = new CPrintFrame(this, this, m_pMainWindow, title);
    // Above the dialog's modal run, so that the frame takes input.
    frame->setWindowModality(Qt::ApplicationModal);
    CPrintView* view = frame->GetView();
    view->SetPageRange(1, GetPageTotal());
    if (m_MakeDialogStep)
        view->SetDialogStep(m_MakeDialogStep());
    if (preview)
        view->StartPreview();
    else
        view->StartPrint();
}

void CDlgPrintContent::PrintFrameClosed()
{
    if (m_bCloseWhenDone)
        close();
}
