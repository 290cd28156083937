// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <functional>

class CTvxModel;
class QWidget;

struct AutoFitOutcome {
    int steps = 0;
    bool cancelled = false;
};

// Runs the automatic fit's steps (CAutoFitRule) on a worker thread, the
// model's fit begun by the caller. Meanwhile a modal progress window shows
// the step and the match quality and offers Cancel, so that nothing else
// can touch the model; the GUI keeps painting. report(step, MQ) runs on the
// GUI thread at most about 30 times a second and once for the last step.
// Returns when the worker has ended.
AutoFitOutcome RunAutoFitOnWorker(CTvxModel& model, QWidget* parent,
                                  const std::function<void(int step, float mq)>& report);
