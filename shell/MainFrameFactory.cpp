// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "MainFrameFactory.h"

#include "CMainFrame.h"

std::unique_ptr<MainFrameInterface> CreateMainFrame()
{
    return std::make_unique<CMainFrame>();
}
