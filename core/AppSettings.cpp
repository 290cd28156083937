// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "AppSettings.h"

int g_UiLanguage = 0;

namespace {
// Set by ThreadSettingsScope for the current thread; while it is null, the shared static instance
// serves.
thread_local AppSettings* t_own = nullptr;
}

AppSettings& appSettings()
{
    static AppSettings settings;
    return t_own != nullptr ? *t_own : settings;
}

ThreadSettingsScope::ThreadSettingsScope(AppSettings* own)
    : m_pPrevious(t_own)
{
    // A null argument keeps the current settings, yet the destructor still restores the saved
    // pointer, so nested scopes unwind in order.
    if (own != nullptr)
        t_own = own;
}

ThreadSettingsScope::~ThreadSettingsScope()
{
    t_own = m_pPrevious;
}
