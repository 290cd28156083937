// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTarvexApp.h"

#include "AppSettings.h"
#include "CDlgSingleReport.h"
#include "CMainFrame.h"
#include "CReportArgs.h"
#include "LocalPath.h"
#include "ReportModeBatch.h"
#include "CWaitController.h"
#include "CurveFormat.h"
#include "FileDropFilter.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "IniSettings.h"
#include "MainFrameInterface.h"
#include "ForceUnit.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "ReportModeBatch.h"
#include "SettingsFile.h"
#include "WindowPlacement.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QPalette>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>
#include <QtEndian>

#include <array>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <system_error>
#include <vector>
#include <utility>

namespace {

CTarvexApp* s_pApp = nullptr;

const char* const kLanguageFile = "Language.ini";
const char* const kConfigFile = "DERVOConfig.ini";

// The dark-shadow colour of the desktop's palette, as the tables keep it.
ColorRef DarkShadowColor()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return kDefaultDarkShadowColor;
    const QColor c = QGuiApplication::palette().color(QPalette::Shadow);
    return static_cast<ColorRef>(c.red()) | static_cast<ColorRef>(c.green()) << 8
           | static_cast<ColorRef>(c.blue()) << 16;
}

std::string SettingsFilePath(const QString& name)
{
    return localpath::ToBytes(GetSettingsFolder() + name);
}

// Writes the bytes through a temporary beside the file, so that a failed
// write never leaves a short file behind; a failure is said once.
bool WriteSettingsFile(const QString& name, const QByteArray& bytes)
{
    return settingsfile::Write(SettingsFilePath(name),
                               std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size())));
}

// The fixed-size binary settings files: their bytes, or nothing when the
// file is missing, in the way, or damaged (then kept aside and said).
std::optional<std::vector<std::uint8_t>> ReadFixedSettingsFile(const QString& name, std::size_t size, const char* what,
                                                               const char* whatZh)
{
    const std::string path = SettingsFilePath(name);
    std::optional<std::vector<std::uint8_t>> bytes = settingsfile::Read(path);
    if (bytes && bytes->size() != size) {
        settingsfile::SetAside(path, what, whatZh);
        return std::nullopt;
    }
    return bytes;
}

QByteArray LittleEndianInts(std::initializer_list<std::int32_t> values)
{
    QByteArray bytes;
    for (const std::int32_t v : values) {
        std::array<char, 4> le{};
        qToLittleEndian(v, le.data());
        bytes.append(le.data(), static_cast<qsizetype>(le.size()));
    }
    return bytes;
}

// The primary language of an LCID is its low ten bits; 4 is Chinese, in
// every region.
int LanguageOfLcid(std::uint32_t lcid)
{
    return (lcid & 0x3FFu) == 4u ? 0 : 1;
}

// What the program is started with again after a language switch: the
// record that was open, so that the engineer goes on where they were.
QStringList& RestartArguments()
{
    static QStringList arguments;
    return arguments;
}

void PostCloseFrame(MainFrameInterface* frame)
{
    if (frame == nullptr)
        return;
    QMainWindow* window = frame->window();
    QMetaObject::invokeMethod(window, [window] { window->close(); }, Qt::QueuedConnection);
}

} // namespace

QString GetConfigRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString GetSettingsFolder()
{
    return GetConfigRoot() + QStringLiteral("/Velmaris Technology/Tarvex/");
}

QString GetProfilePath(int language)
{
    const QString organisation =
        language == 1 ? QStringLiteral("Velmaris Technology") : QStringLiteral("维岚科技");
    return GetConfigRoot() + QLatin1Char('/') + organisation + QStringLiteral("/Tarvex.ini");
}

QString GetCurvePensPath()
{
    return GetSettingsFolder() + QStringLiteral("CurveFormat.ini");
}

void LoadStoredCurvePens()
{
    const IniSettings settings(GetCurvePensPath(), IniSettings::Mode::Read);
    if (settings)
        ReadCurvePens(*settings.get(), g_DisplaySettings);
}

void SaveStoredCurvePens()
{
    const IniSettings settings(GetCurvePensPath(), IniSettings::Mode::Write);
    if (settings)
        WriteCurvePens(*settings.get(), g_DisplaySettings);
}

CTarvexApp& theApp()
{
    return *s_pApp;
}

CTarvexApp* CTarvexApp::Current()
{
    return s_pApp;
}

CTarvexApp::CTarvexApp() : m_frameFactory(&CreateMainFrame)
{
    s_pApp = this;
    // A run says each settings file's trouble once.
    settingsfile::ForgetSaid();
    // The tables come first: they also set the application settings to their
    // defaults (no file type, time scale 1, gravity 9.8, standard 0, kN).
    InitGlobalTables(DarkShadowColor());
    // What is wrong with a settings file is said in the language the window
    // will show, which is known first.
    LoadLanguage();
    g_UiLanguage = m_nLanguage;
    LoadConfig();
}

CTarvexApp::~CTarvexApp()
{
    SaveConfig();
    if (m_pQtTranslator)
        QCoreApplication::removeTranslator(m_pQtTranslator.get());
    if (s_pApp == this)
        s_pApp = nullptr;
}

void CTarvexApp::LoadConfig()
{
    m_nOpenFilterIndex = kDefaultOpenFilterIndex;
    m_nSaveFilterIndex = kDefaultSaveFilterIndex;
    // A file of another size keeps both defaults rather than half a value.
    const std::optional<std::vector<std::uint8_t>> bytes =
        ReadFixedSettingsFile(QLatin1String(kConfigFile), 8, "The dialog settings file", "对话框设置文件");
    if (!bytes)
        return;
    m_nOpenFilterIndex = qFromLittleEndian<std::int32_t>(bytes->data());
    m_nSaveFilterIndex = qFromLittleEndian<std::int32_t>(bytes->data() + 4);
}

void CTarvexApp::SaveConfig() const
{
    WriteSettingsFile(QLatin1String(kConfigFile), LittleEndianInts({m_nOpenFilterIndex, m_nSaveFilterIndex}));
}

void CTarvexApp::LoadLanguage(const QLocale& system)
{
    // The file's trouble is said in the language chosen without it, not in
    // the one of whatever ran before.
    const std::string path = SettingsFilePath(QLatin1String(kLanguageFile));
    const bool regular = settingsfile::Inspect(path) == settingsfile::State::Regular;
    const std::optional<std::vector<std::uint8_t>> bytes = regular ? settingsfile::Read(path) : std::nullopt;
    if (bytes && bytes->size() == 4) {
        m_nLanguage = LanguageOfLcid(qFromLittleEndian<std::uint32_t>(bytes->data()));
        return;
    }
    // No usable choice stored: the language the desktop shows its own texts in.
    const QStringList uiLanguages = system.uiLanguages();
    const QLocale ui = uiLanguages.isEmpty() ? system : QLocale(uiLanguages.first());
    m_nLanguage = ui.language() == QLocale::Chinese ? 0 : 1;
    const int running = g_UiLanguage;
    g_UiLanguage = m_nLanguage;
    if (bytes)
        settingsfile::SetAside(path, "The language settings file", "语言设置文件");
    else if (!regular)
        settingsfile::Read(path);
    g_UiLanguage = running;
}

void CTarvexApp::ApplyLanguage()
{
    g_UiLanguage = m_nLanguage;
    const QLocale locale = m_nLanguage == 0 ? QLocale(QLocale::Chinese, QLocale::China)
                                            : QLocale(QLocale::English, QLocale::UnitedStates);
    QLocale::setDefault(locale);

    // Qt's own dialogs (file choosers, standard buttons) follow as well.
    if (m_pQtTranslator) {
        QCoreApplication::removeTranslator(m_pQtTranslator.get());
        m_pQtTranslator.reset();
    }
    if (m_nLanguage == 0 && QCoreApplication::instance() != nullptr) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator.get());
            m_pQtTranslator = std::move(translator);
        }
    }
}

void CTarvexApp::SwitchLanguage(int language)
{
    if (language == m_nLanguage)
        return;
    const bool english = g_UiLanguage == 1;
    // The file to open again: the record as the engineer leaves it.
    std::string open = m_pMainFrame ? m_pMainFrame->frameState().GetFilePath() : std::string();
    if (m_pMainFrame && m_pMainFrame->HasUnsavedEdits()) {
        // The one question names the record and offers to save it first.
        if (!m_pMainFrame->MayLeaveRecord(MainFrameInterface::Leaving::Restart, &open))
            return;
    } else {
        const char* question =
            english ? "After switching the language, the application must be restarted. Do you want to continue?"
                    : "切换语言必须重启软件，您是否要继续执行？";
        if (ShowMessageBox(question, MsgBox::MB_YESNO) != MsgBox::IDYES)
            return;
    }
    // The other language than the one running.
    const std::uint32_t lcid = m_nLanguage == 1 ? kLcidChinese : kLcidEnglish;
    // A restart would come back in the same language; the write says why
    // it failed instead.
    if (!WriteSettingsFile(QLatin1String(kLanguageFile), LittleEndianInts({static_cast<std::int32_t>(lcid)})))
        return;
    appSettings().m_bRestart = true;
    RestartArguments() = open.empty() ? QStringList() : QStringList{localpath::FromBytes(open)};
    PostCloseFrame(m_pMainFrame.get());
}

bool CTarvexApp::RestartIfRequested(const ProcessStarter& start)
{
    if (!appSettings().m_bRestart)
        return false;
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList arguments = RestartArguments();
    if (start)
        return start(program, arguments);
    return QProcess::startDetached(program, arguments);
}

float CTarvexApp::ToDisplayForce(float kN)
{
    return ::ToDisplayForce(kN);
}

float CTarvexApp::FromDisplayForce(float value)
{
    return ::FromDisplayForce(value);
}

QString CTarvexApp::GetForceUnitText()
{
    return ::GetForceUnitText();
}

void CTarvexApp::SetStandard(int standard, bool refresh)
{
    if (standard < 0 || standard >= kStandardCount)
        return;
    MainFrameInterface* frame = m_pMainFrame.get();
    CCaseCalc* caseCalc = refresh && frame != nullptr ? &frame->frameState().GetCaseCalc() : nullptr;
    ::SetStandard(standard, caseCalc);
    if (frame == nullptr)
        return;
    frame->CheckStandardMenu(kStandardCommandFirst + standard);
    if (refresh)
        frame->frameState().RefreshSideInfo();
}

bool CTarvexApp::OnUpdateStandard()
{
    return appSettings().m_nFileType != -1;
}

bool CTarvexApp::EnsureMainWindow()
{
    if (!m_pMainFrame && m_frameFactory)
        m_pMainFrame = m_frameFactory();
    return m_pMainFrame != nullptr;
}

bool CTarvexApp::OpenDocumentFile(const QString& path)
{
    if (!EnsureMainWindow())
        return false;
    if (!m_pMainFrame->OpenDataFile(path))
        return false;
    AddToRecentFileList(path);
    return true;
}

void CTarvexApp::AddToRecentFileList(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_RecentFiles.removeAll(absolute);
    m_RecentFiles.prepend(absolute);
    while (m_RecentFiles.size() > kRecentFileCount)
        m_RecentFiles.removeLast();
    // Kept at once: a run that ends without its exit keeps them too.
    SaveProfileSettings();
}

void CTarvexApp::SetMainFrameFactory(MainFrameFactory factory)
{
    m_frameFactory = std::move(factory);
}

void CTarvexApp::LoadProfileSettings()
{
    m_RecentFiles.clear();
    const IniSettings profile(GetProfilePath(g_UiLanguage), IniSettings::Mode::Read);
    if (!profile)
        return;
    profile->beginGroup(QStringLiteral("Recent File List"));
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString path = profile->value(QStringLiteral("File%1").arg(i)).toString();
        if (!path.isEmpty())
            m_RecentFiles.append(path);
    }
    profile->endGroup();
}

void CTarvexApp::SaveProfileSettings() const
{
    const IniSettings profile(GetProfilePath(g_UiLanguage), IniSettings::Mode::Write);
    if (!profile)
        return;
    profile->remove(QStringLiteral("Recent File List"));
    profile->beginGroup(QStringLiteral("Recent File List"));
    for (qsizetype i = 0; i < m_RecentFiles.size(); ++i)
        profile->setValue(QStringLiteral("File%1").arg(i + 1), m_RecentFiles[i]);
    profile->endGroup();
    // Kept for the desktop's own tools; the program reads "Language.ini".
    profile->setValue(QStringLiteral("Settings/Language"), m_nLanguage);
}

int CTarvexApp::RunReportMode()
{
    // The export reads its two arguments from here.
    CReportArgs& args = CReportArgs::GetInstance();
    args.SetFirstArg(localpath::ToBytes(m_CmdInfo.GetFirstReportArg()));
    args.SetSecondArg(localpath::ToBytes(m_CmdInfo.GetSecondReportArg()));

    // Nothing could be written into a folder that is not there.
    std::error_code folderError;
    if (!std::filesystem::is_directory(args.GetSecondArg(), folderError)) {
        const QString refused = g_UiLanguage == 1
                                    ? QStringLiteral("The output folder %1 does not exist or is not a folder.")
                                    : QStringLiteral("输出文件夹 %1 不存在或不是文件夹。");
        std::fprintf(stderr, "%s\n", qUtf8Printable(refused.arg(m_CmdInfo.GetSecondReportArg())));
        return 1;
    }

    // Nobody could answer a dialog: the export runs at once with the stored
    // report selection and says on the console what it wrote and skipped.
    if (IsHeadlessSession())
        return RunHeadlessReport(args.GetFirstArg(), args.GetSecondArg());

    CDlgSingleReport dialog(dynamic_cast<CMainFrame*>(m_pMainFrame.get()));
    dialog.exec();
    // A script that starts report mode learns whether every pile was
    // written; a cancelled run wrote none.
    const CaseBatchResult& result = dialog.GetLastResult();
    return !result.written.empty() && result.AllWritten() ? 0 : 1;
}

int CTarvexApp::RunHeadlessReport(const std::string& listFile, const std::string& folder)
{
    // The readers' messages go to stderr instead of boxes.
    MessageSink* previous = SetMessageSink(nullptr);
    const CaseBatchResult result = RunStoredSelectionBatch(listFile, folder);
    SetMessageSink(previous);
    for (const std::string& path : result.written)
        std::printf("%s %s\n", g_UiLanguage == 1 ? "written" : "已导出", path.c_str());
    for (const CaseBatchSkip& skip : result.skipped)
        std::printf("%s %s: %s\n", g_UiLanguage == 1 ? "skipped" : "未导出", skip.path.c_str(), skip.reason.c_str());
    if (!result.error.empty())
        std::fprintf(stderr, "%s\n", result.error.c_str());
    std::fflush(stdout);
    return result.AllWritten() ? 0 : 1;
}

bool CTarvexApp::InitInstance(const QStringList& arguments)
{
    LoadLanguage();
    ApplyLanguage();
    LoadProfileSettings();
    LoadStoredCurvePens();

    m_CmdInfo = CQTVCommandLineInfo();
    m_CmdInfo.ParseCommandLine(arguments);

    // Both a file to open and a plain start need the frame; it stays hidden
    // until it is shown below, and in report mode for good.
    if (!EnsureMainWindow())
        return false;
    QMainWindow* window = m_pMainFrame->window();
    FileDropFilter::Install(window, [this](const QString& path) { OpenDocumentFile(path); });

    if (m_CmdInfo.IsReportMode()) {
        m_nExitCode = RunReportMode();
        // The program ends once the event loop runs, the frame never shown.
        const int code = m_nExitCode;
        QMetaObject::invokeMethod(
            window,
            [window, code] {
                window->close();
                QCoreApplication::exit(code);
            },
            Qt::QueuedConnection);
        return true;
    }

    m_pMainFrame->frameState().UpdateTitle();
    // Maximised is only a request: the normal geometry must be usable too.
    WindowPlacement::Restore(window);
    window->showMaximized();
    m_bWindowShown = true;
    if (m_CmdInfo.IsOpenFileCommand())
        OpenDocumentFile(QFileInfo(m_CmdInfo.m_strFileName).absoluteFilePath());
    return true;
}

int CTarvexApp::ExitInstance()
{
    // A wait window still up is taken down; nothing waits for it.
    CWaitController::Destroy();
    SaveProfileSettings();
    if (m_pMainFrame && m_bWindowShown)
        WindowPlacement::Save(m_pMainFrame->window());
    DeleteTempFolder();
    CReportArgs::Release();
    m_pMainFrame.reset();
    return m_nExitCode;
}
