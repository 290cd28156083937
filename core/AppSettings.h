// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>

// The application-wide settings that the analysis core and the file formats
// read. The Qt application object owns the one instance at run time; tests
// set its fields directly. Plain data so that core needs no Qt.
struct AppSettings {
    // 1 when the force channels of the open file hold a percentage of the
    // hammer weight and the second channel pair holds accelerometers.
    int m_nSensorMode = 0;
    // Type of the open file: 0 VMD family, 1 QTV, 2 numbered text, 3 X01,
    // 4 W01, 5 CASE result, 6 fit result, -1 none.
    int m_nFileType = -1;
    // Index of the testing standard that sets the integrity thresholds (0..2).
    int m_nStandard = 0;
    // The "Defect Automatic Analysis" switch, named for its menu item but set
    // while that item is NOT checked: true takes BETA from the defect
    // markers the engineer sets, false searches for the defect
    // automatically. Stored files keep this meaning.
    bool m_bDefectAutoAnalysis = false;
    // Shift step (samples), move step, scale step and rotate step (percent)
    // of the wave-menu edits; the main frame holds them, the CASE computation
    // reads them when it binds its wave adjustments.
    std::array<int, 4> m_nAdjustSteps{1, 5, 5, 5};
    float m_fTimeScale = 1.0f;
    float m_fGravity = 9.8f;
    // 0 kN, otherwise t.
    int m_nForceUnit = 0;
    bool m_bRestart = false;
};

// The settings the program runs with; on a thread inside a
// ThreadSettingsScope, that scope's own settings.
AppSettings& appSettings();

// While it lives, appSettings() on the thread that made it is own (nullptr
// leaves the thread's settings as they are). A private copy of the open
// record switches and computes blows with the settings it was made with:
// it never reads what the program changes meanwhile, and what a blow sets
// (the sensor arrangement) never reaches the program's settings.
class ThreadSettingsScope {
public:
    explicit ThreadSettingsScope(AppSettings* own);
    ~ThreadSettingsScope();
    ThreadSettingsScope(const ThreadSettingsScope&) = delete;
    ThreadSettingsScope& operator=(const ThreadSettingsScope&) = delete;

private:
    AppSettings* m_pPrevious;
};

// 1 selects the English texts, any other value the Chinese ones.
extern int g_UiLanguage;
