// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CQTVCommandLineInfo.h"
#include "MainFrameFactory.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class MainFrameInterface;
class QTranslator;

// The user's configuration folder ($XDG_CONFIG_HOME or ~/.config), without a
// trailing '/'.
QString GetConfigRoot();
// The folder of the program's settings files "Language.ini" and
// "DERVOConfig.ini", ending with '/'. The same in both languages.
QString GetSettingsFolder();
// The INI file of the organisation's settings (the language under
// "Settings", the recent files): the organisation is "Velmaris Technology"
// in English and "维岚科技" in Chinese.
QString GetProfilePath(int language);
// The settings file of the curve pens, in the settings folder, so that both
// languages draw with the same pens.
QString GetCurvePensPath();
// Reads the curve pens kept there into g_DisplaySettings; pens not stored
// or not valid keep their values.
void LoadStoredCurvePens();
// Keeps g_DisplaySettings there for the next run.
void SaveStoredCurvePens();

// The application object: starts the program in its language, reads the
// command line, makes the main frame, opens a file named on the command line
// or runs the report mode, and keeps the application-wide settings. The
// settings the analysis core and the file formats read (time scale, sensor
// mode, file type, force unit, gravity, testing standard, defect analysis,
// restart flag) live in appSettings(); the object sets their defaults and
// works on them there.
//
// One instance at a time, made after the QApplication; theApp() reaches it.
class CTarvexApp {
public:
    // Starts new processes; the restart after a language switch uses it.
    using ProcessStarter = std::function<bool(const QString& program, const QStringList& arguments)>;

    static constexpr std::uint32_t kLcidChinese = 2052;
    static constexpr std::uint32_t kLcidEnglish = 1033;
    // Menu commands of the three testing standards, in standard order.
    static constexpr int kStandardCommandFirst = 40172;

    // Builds the global tables, sets the default settings and reads
    // "DERVOConfig.ini".
    CTarvexApp();
    // Writes "DERVOConfig.ini".
    ~CTarvexApp();
    CTarvexApp(const CTarvexApp&) = delete;
    CTarvexApp& operator=(const CTarvexApp&) = delete;

    // Start-up with the command line after the program name. False ends the
    // program. In report mode the main window stays hidden and the event
    // loop ends by itself.
    bool InitInstance(const QStringList& arguments);
    // Shut-down after the event loop; returns the exit code.
    int ExitInstance();

    // "DERVOConfig.ini": the open and save filter indices. A missing or short
    // file leaves 7 and 1; a file that cannot be written is skipped.
    void LoadConfig();
    void SaveConfig() const;

    // Chooses the language from "Language.ini" (LCID 2052, 1028, 3076 ...
    // Chinese, others English) or, when that file is missing or short, from
    // the system's language.
    void LoadLanguage(const QLocale& system = QLocale::system());
    // Makes m_nLanguage the language of the user interface.
    void ApplyLanguage();
    // Asks, writes "Language.ini" and closes the main frame for a restart;
    // nothing when the language is the current one.
    void SwitchLanguage(int language);
    // After the program has shut down: starts it again when a language
    // switch asked for it, on the record that was open. The starter
    // defaults to a detached process.
    static bool RestartIfRequested(const ProcessStarter& start = {});

    // Forces in kN to the display unit and back (t uses the gravity; a
    // gravity within 0.0001 of zero is first reset to 9.8).
    // They work on the settings only, so views call them without an
    // application object.
    static float ToDisplayForce(float kN);
    static float FromDisplayForce(float value);
    static QString GetForceUnitText();

    // Selects testing standard 0..2 (others are ignored); with refresh the
    // CASE computation's integrity class and the side panel follow.
    void SetStandard(int standard, bool refresh);
    // The standard commands are enabled exactly while a data file is open.
    static bool OnUpdateStandard();

    // Makes the main frame when there is none; true when it exists.
    bool EnsureMainWindow();
    // Opens a data file in the main frame and lists it among the recent
    // files; false when it was refused.
    bool OpenDocumentFile(const QString& path);

    // The recent files, newest first, at most four.
    const QStringList& GetRecentFiles() const { return m_RecentFiles; }
    void AddToRecentFileList(const QString& path);

    // The application object, or nullptr while none exists.
    static CTarvexApp* Current();

    MainFrameInterface* GetMainFrame() const { return m_pMainFrame.get(); }
    // Replaces the frame that start-up makes.
    void SetMainFrameFactory(MainFrameFactory factory);

    // Filter index of the open-file and of the save-file dialog (1-based),
    // and the ones a first run starts with.
    static constexpr int kDefaultOpenFilterIndex = 7;
    static constexpr int kDefaultSaveFilterIndex = 1;
    int m_nOpenFilterIndex = kDefaultOpenFilterIndex;
    int m_nSaveFilterIndex = kDefaultSaveFilterIndex;
    // 0 Chinese, 1 English.
    int m_nLanguage = 0;

    static constexpr int kRecentFileCount = 4;

private:
    void LoadProfileSettings();
    void SaveProfileSettings() const;
    // The batch report export of report mode; returns the exit code.
    int RunReportMode();
    // The export without a window, for a session without a display.
    static int RunHeadlessReport(const std::string& listFile, const std::string& folder);

    MainFrameFactory m_frameFactory;
    std::unique_ptr<MainFrameInterface> m_pMainFrame;
    std::unique_ptr<QTranslator> m_pQtTranslator;
    CQTVCommandLineInfo m_CmdInfo;
    QStringList m_RecentFiles;
    int m_nExitCode = 0;
    // The main window was shown (not in report mode): its geometry is kept.
    bool m_bWindowShown = false;
};

// The application object; valid while one exists.
CTarvexApp& theApp();
