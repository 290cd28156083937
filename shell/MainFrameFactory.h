// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <functional>
#include <memory>

class MainFrameInterface;

// Makes the program's main frame, hidden. Start-up calls it once.
std::unique_ptr<MainFrameInterface> CreateMainFrame();

using MainFrameFactory = std::function<std::unique_ptr<MainFrameInterface>()>;
