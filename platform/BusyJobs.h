// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CWorkerJob.h"

#include <QString>

// Runs the work on a worker while the progress window shows how far it is;
// returns when the work has ended.
CWorkerJob::Result RunWithProgressDlg(CWorkerJob::Work work);
// Runs the work on a worker while the dark busy window shows the text;
// returns when the work has ended.
CWorkerJob::Result RunWithBusyText(const QString& text, CWorkerJob::Work work);
