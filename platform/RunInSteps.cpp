// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "RunInSteps.h"

#include <QCoreApplication>
#include <QEventLoop>

// Each step runs before the event loop turns, so events are processed only between steps and never
// after the final step.
void RunInSteps(const std::function<bool(int index)>& step)
{
    for (int index = 0; step(index); ++index)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
