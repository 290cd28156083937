// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The integrity report command of the main frame.
#include "CMainFrame.h"

#include "CDlgIntergrityPrint.h"
#include "CTarvexApp.h"
#include "IntegrityPiles.h"

void CMainFrame::OnIntegrityReport()
{
    FramePileSource piles(m_State);
    IntegrityDialogContext context;
    context.piles = &piles;
    context.pageSettings = &GetPageSettings();
    context.settingsFolder = GetSettingsFolder().toStdString();
    context.forceUnit = CTarvexApp::GetForceUnitText().toStdString();
    context.openFilePath = m_State.GetFilePath();
    context.mainWindow = this;
    // Modal, with no parent, and gone when closed.
    CDlgIntergrityPrint dialog(std::move(context));
    dialog.exec();
}
