// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ExcelExport.h"

#include "BusyWindow.h"
#include "CWorkerJob.h"
#include "CprogressDlg.h"
#include "RunInSteps.h"

bool RunExcelExport(ExcelExport& job, const std::string& path)
{
    auto* dialog = new CprogressDlg;
    dialog->show();
    // One more step than there are blows: the workbook itself.
    const int total = job.StepCount() + 1;
    RunInSteps([&job, dialog, total](int index) {
        if (index >= job.StepCount())
            return false;
        const bool ok = job.RunStep(index);
        dialog->SetProgress(index + 1, total);
        return ok;
    });
    bool saved = false;
    if (!job.Failed()) {
        CWorkerJob worker;
        // The save touches only the job's own copies.
        const CWorkerJob::Result result = worker.Run([&job, &path, &saved](JobControl&) { saved = job.Save(path); });
        saved = saved && result == CWorkerJob::Result::Completed;
    }
    dialog->SetProgress(total, total);
    CloseBusyWindow(dialog);
    return saved;
}
