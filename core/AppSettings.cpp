// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "AppSettings.h"

int g_UiLanguage = 0;

AppSettings& appSettings()
{
    static AppSettings settings;
    return settings;
}
