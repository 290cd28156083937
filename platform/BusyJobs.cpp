// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BusyJobs.h"

#include "BusyWindow.h"
#include "CprogressDlg.h"
#include "WaitThread.h"

CWorkerJob::Result RunWithProgressDlg(CWorkerJob::Work work)
{
    // Heap-allocated because CloseBusyWindow hides it and leaves its deletion to the event loop.
    auto* dialog = new CprogressDlg;
    dialog->show();
    CWorkerJob job;
    // Connected before Run so that no progress report of the work is lost.
    QObject::connect(&job, &CWorkerJob::progressChanged, dialog, &CprogressDlg::SetProgress);
    const CWorkerJob::Result result = job.Run(std::move(work));
    CloseBusyWindow(dialog);
    return result;
}

CWorkerJob::Result RunWithBusyText(const QString& text, CWorkerJob::Work work)
{
    StartWaitThread(text);
    CWorkerJob job;
    const CWorkerJob::Result result = job.Run(std::move(work));
    // Run returns only once the work has ended, so the busy text stays up for all of it.
    StopWaitThread();
    return result;
}
