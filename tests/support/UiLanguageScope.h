// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "AppSettings.h"

// Values of g_UiLanguage.
inline constexpr int kEnglish = 1;
inline constexpr int kChinese = 0;

// Sets the interface language for one test and puts the old one back, so
// that a failing test cannot leave the next one in the wrong language.
class LanguageScope {
public:
    explicit LanguageScope(int language)
        : m_saved(g_UiLanguage)
    {
        g_UiLanguage = language;
    }
    ~LanguageScope() { g_UiLanguage = m_saved; }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    int m_saved;
};
