// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <functional>

// For long work that must stay on the GUI thread (painting widgets into
// pictures): calls step(0), step(1), ... until a step returns false, and
// lets the event loop turn between two steps, so that busy windows animate
// and windows repaint. User input waits until the end. Keep each step short
// (a page, a picture): nothing runs while a step does.
void RunInSteps(const std::function<bool(int index)>& step);
