// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportArgs.h"

#include <memory>

namespace {

// The one owner of the instance, shared by GetInstance and Release.
std::unique_ptr<CReportArgs>& Instance()
{
    static std::unique_ptr<CReportArgs> instance;
    return instance;
}

} // namespace

CReportArgs& CReportArgs::GetInstance()
{
    std::unique_ptr<CReportArgs>& instance = Instance();
    // After Release the pointer is empty again, so the next call makes a fresh instance with both
    // texts empty.
    if (!instance)
        instance.reset(new CReportArgs());
    return *instance;
}

void CReportArgs::Release()
{
    Instance().reset();
}
