// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CStagedFit.h"

#include <functional>
#include <vector>

class CTvxModel;
class QWidget;

struct AutoFitOutcome {
    int steps = 0;
    bool cancelled = false;
    float startMatchQuality = 0.0f;
    float matchQuality = 0.0f;
    // How far the blow drives the toe of the fitted model.
    ToeMobilisation toe;
    // The values the fit brought onto their bounds before it searched.
    std::vector<BroughtInside> broughtInside;
};

// Runs the automatic fit (CStagedFit) from the model as it stands on a
// worker thread. Meanwhile a modal progress window shows the trial and the
// best match quality so far and offers Cancel, which stops the fit at its
// next trial with the best model found; being modal, it keeps every other
// window from taking input while the model changes, and leaves their size
// and state alone. report(trial, best MQ) runs on the GUI thread at most
// about 30 times a second and once at the end. Returns when the worker has
// ended, the best model in place.
AutoFitOutcome RunAutoFitOnWorker(CTvxModel& model, QWidget* parent,
                                  const std::function<void(int step, float mq)>& report);
