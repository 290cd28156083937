// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportWordDialog.h"

#include "CCaseResPSDlg.h"
#include "CPrintPageSettings.h"
#include "CaseReportWordOutput.h"
#include "FileDialogs.h"
#include "FrameState.h"

void OutputCaseReportWordFromDialog(CCaseResPSDlg& dialog)
{
    CCaseReportModel& model = dialog.m_Model;
    // Without the application's settings the report takes the defaults.
    static const CPrintPageSettings kDefaults;
    CaseWordOutputJob job;
    job.model = &model;
    job.page = model.m_pPageSettings != nullptr ? model.m_pPageSettings : &kDefaults;
    const FrameState& open = dialog.GetOpenRecord();
    job.openCalc = &open.GetCaseCalc();
    job.openRecord = &open.GetBlowRecord();
    job.twoHeaderRows = model.m_bTwoHeaderRows;
    job.path = dialog.GetReportSavePath();
    // A document saved where the batch export says stays closed; one the
    // engineer placed is opened.
    job.openWhenWritten = job.path.empty();
    OutputCaseReportToWord(job, &dialog, FileDialogs::RecordFolder(open.GetFilePath()));
}
