// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTarvexApp.h"

#include "AppSettings.h"
#include "CMainFrame.h"
#include "CWaitController.h"
#include "CWaitView.h"
#include "CommandIds.h"
#include "FileDialogAnswer.h"
#include "FileDialogs.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "TestPaths.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kEnglishBanner = QStringLiteral("QTV-DERVO 1.7.240123    ");
const QString kChineseBanner = QStringLiteral("QTV高应变CASE分析软件 1.7.240123    ");

// A frame that records what the application asks of it. Its open succeeds
// the way a reader does: path stored, title updated.
class RecordingFrame : public CMainFrame {
public:
    bool OpenDataFile(const QString& path) override
    {
        opened.append(path);
        if (!acceptOpen)
            return false;
        frameState().SetFilePath(path.toStdString());
        frameState().UpdateTitle();
        return true;
    }
    void CheckStandardMenu(int commandId) override { checkedMenus.push_back(commandId); }
    void sidePanelChanged() override { ++sidePanelRefreshes; }

    QStringList opened;
    bool acceptOpen = true;
    std::vector<int> checkedMenus;
    int sidePanelRefreshes = 0;
    int shows = 0;

protected:
    void showEvent(QShowEvent* event) override
    {
        ++shows;
        CMainFrame::showEvent(event);
    }
};

QByteArray Int32s(std::initializer_list<std::int32_t> values)
{
    QByteArray bytes;
    for (const std::int32_t v : values) {
        std::array<char, 4> le{};
        qToLittleEndian(v, le.data());
        bytes.append(le.data(), 4);
    }
    return bytes;
}

// Every test gets its own configuration folder, so nothing reaches the
// user's real settings and no test sees another's files.
class CTarvexAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }
    void TearDown() override
    {
        if (m_oldConfigHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
        InitGlobalTables();
        g_UiLanguage = 0;
    }

    static QString SettingsFile(const char* name) { return GetSettingsFolder() + QLatin1String(name); }

    static void WriteSettingsFile(const char* name, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(GetSettingsFolder()));
        QFile file(SettingsFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray ReadSettingsFile(const char* name)
    {
        QFile file(SettingsFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Start-up makes a recording frame; the app owns it, m_frame points to it.
    void UseRecordingFrame(CTarvexApp& app, bool acceptOpen = true)
    {
        m_frame = nullptr;
        app.SetMainFrameFactory([this, acceptOpen] {
            auto made = std::make_unique<RecordingFrame>();
            made->acceptOpen = acceptOpen;
            m_frame = made.get();
            return made;
        });
    }

    // Runs the event loop until it ends, or fails after the deadline.
    static int RunEventLoop()
    {
        bool timedOut = false;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(-99);
        });
        deadline.start(10000);
        const int code = QApplication::exec();
        EXPECT_FALSE(timedOut);
        return code;
    }

    QTemporaryDir m_config;
    QByteArray m_oldConfigHome;
    RecordingFrame* m_frame = nullptr;
};

} // namespace

// The stored choice wins over the system language, and every Chinese LCID
// (whatever its region) selects Chinese.
TEST_F(CTarvexAppTest, LanguageIniChoosesTheLanguage)
{
    struct Case {
        std::int32_t lcid;
        int language;
    };
    const Case cases[] = {{2052, 0}, {1028, 0}, {3076, 0}, {4100, 0}, {1033, 1}, {2057, 1}, {1041, 1}, {0, 1}};
    CTarvexApp app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lcid);
        WriteSettingsFile("Language.ini", Int32s({c.lcid}));
        app.LoadLanguage(QLocale(c.language == 0 ? QLocale::English : QLocale::Chinese));
        EXPECT_EQ(app.m_nLanguage, c.language);
    }
}

// Without a usable "Language.ini" the system's language decides; a short
// file must not be read as a partly garbage LCID.
TEST_F(CTarvexAppTest, MissingOrShortLanguageIniFollowsTheSystem)
{
    CTarvexApp app;
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "three bytes" : "missing");
        if (present)
            WriteSettingsFile("Language.ini", QByteArray("\x04\x08\x00", 3));
        app.LoadLanguage(QLocale(QLocale::Chinese, QLocale::China));
        EXPECT_EQ(app.m_nLanguage, 0);
        app.LoadLanguage(QLocale(QLocale::Chinese, QLocale::Taiwan));
        EXPECT_EQ(app.m_nLanguage, 0);
        app.LoadLanguage(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(app.m_nLanguage, 1);
        app.LoadLanguage(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(app.m_nLanguage, 1);
    }
}

TEST_F(CTarvexAppTest, ConfigRoundTripsAndDefaults)
{
    {
        CTarvexApp app;
        EXPECT_EQ(app.m_nOpenFilterIndex, 7);
        EXPECT_EQ(app.m_nSaveFilterIndex, 1);
        app.m_nOpenFilterIndex = 3;
        app.m_nSaveFilterIndex = 258;
    }
    // Eight bytes, two little-endian int32, no header.
    EXPECT_EQ(ReadSettingsFile("DERVOConfig.ini"), QByteArray("\x03\x00\x00\x00\x02\x01\x00\x00", 8));
    {
        CTarvexApp app;
        EXPECT_EQ(app.m_nOpenFilterIndex, 3);
        EXPECT_EQ(app.m_nSaveFilterIndex, 258);
    }

    WriteSettingsFile("DERVOConfig.ini", QByteArray("\x05\x00\x00\x00\x02", 5));
    CTarvexApp app;
    EXPECT_EQ(app.m_nOpenFilterIndex, 7);
    EXPECT_EQ(app.m_nSaveFilterIndex, 1);
}

// The settings folder cannot be made (a plain file is in its way): the
// settings are not written, the file in the way is untouched, and the
// engineer is told once which file could not be saved and why.
TEST_F(CTarvexAppTest, UnwritableConfigIsSaidOnce)
{
    QFile blocker(m_config.path() + QStringLiteral("/Velmaris Technology"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("x");
    blocker.close();
    RecordingMessageSink sink;
    {
        CTarvexApp app;
        app.m_nOpenFilterIndex = 2;
    }
    ASSERT_EQ(sink.count(), 1u);
    const std::string path = QFile::encodeName(SettingsFile("DERVOConfig.ini")).toStdString();
    EXPECT_NE(sink.messages()[0].text.find(path), std::string::npos) << sink.messages()[0].text;
    EXPECT_EQ(blocker.size(), 1);
    EXPECT_FALSE(QFile::exists(SettingsFile("DERVOConfig.ini")));
}

TEST_F(CTarvexAppTest, ForceUnitConversion)
{
    CTarvexApp app;
    AppSettings& settings = appSettings();
    EXPECT_FLOAT_EQ(app.ToDisplayForce(98.0f), 98.0f);
    EXPECT_FLOAT_EQ(app.FromDisplayForce(98.0f), 98.0f);
    EXPECT_EQ(app.GetForceUnitText(), QStringLiteral("kN"));

    settings.m_nForceUnit = 1;
    EXPECT_EQ(app.GetForceUnitText(), QStringLiteral("t"));
    EXPECT_FLOAT_EQ(app.ToDisplayForce(98.0f), 10.0f);
    EXPECT_FLOAT_EQ(app.FromDisplayForce(10.0f), 98.0f);
    settings.m_fGravity = 10.0f;
    EXPECT_FLOAT_EQ(app.ToDisplayForce(98.0f), 9.8f);

    // A gravity too close to zero would blow the forces up: reset to 9.8.
    for (const float tiny : {0.00005f, -0.00005f, 0.0f}) {
        settings.m_fGravity = tiny;
        EXPECT_FLOAT_EQ(app.ToDisplayForce(98.0f), 10.0f) << tiny;
        EXPECT_FLOAT_EQ(settings.m_fGravity, 9.8f);
        settings.m_fGravity = tiny;
        EXPECT_FLOAT_EQ(app.FromDisplayForce(10.0f), 98.0f) << tiny;
    }
    // Just outside the band it is taken as it is.
    settings.m_fGravity = 0.0002f;
    EXPECT_FLOAT_EQ(app.FromDisplayForce(1.0f), 0.0002f);
}

TEST_F(CTarvexAppTest, StandardSelection)
{
    WriteSettingsFile("Language.ini", Int32s({1033}));
    CTarvexApp app;
    UseRecordingFrame(app);
    ASSERT_TRUE(app.EnsureMainWindow());
    const std::array<float, 4> first = {1.0f, 1.0f, 0.8f, 0.6f};
    const std::array<float, 4> third = {1.0f, 0.95f, 0.8f, 0.6f};

    app.SetStandard(2, true);
    EXPECT_EQ(appSettings().m_nStandard, 2);
    EXPECT_EQ(g_BetaThresholds, third);
    EXPECT_EQ(m_frame->checkedMenus, std::vector<int>({40174}));
    EXPECT_EQ(m_frame->sidePanelRefreshes, 1);

    // Out of range: nothing changes, nothing is told.
    for (const int bad : {3, -1, 100}) {
        app.SetStandard(bad, true);
        EXPECT_EQ(appSettings().m_nStandard, 2);
        EXPECT_EQ(g_BetaThresholds, third);
    }
    EXPECT_EQ(m_frame->checkedMenus.size(), 1u);
    EXPECT_EQ(m_frame->sidePanelRefreshes, 1);

    // Without refresh the menu still follows, the side panel does not.
    app.SetStandard(1, false);
    EXPECT_EQ(g_BetaThresholds, first);
    EXPECT_EQ(m_frame->checkedMenus, std::vector<int>({40174, 40173}));
    EXPECT_EQ(m_frame->sidePanelRefreshes, 1);

    // The standards are chosen for a record: greyed in the menu until one
    // is open.
    CMainFrame menus;
    EXPECT_FALSE(UpdatedCommand(menus, CommandIds::kStandard1)->isEnabled());
    ASSERT_TRUE(menus.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
    EXPECT_TRUE(UpdatedCommand(menus, CommandIds::kStandard1)->isEnabled());
}

TEST_F(CTarvexAppTest, SwitchingToTheCurrentLanguageAsksNothing)
{
    WriteSettingsFile("Language.ini", Int32s({1033}));
    CTarvexApp app;
    ASSERT_TRUE(app.InitInstance({}));
    RecordingMessageSink sink;
    app.SwitchLanguage(1);
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_FALSE(appSettings().m_bRestart);
    app.ExitInstance();
}

// Shut-down while the batch export's wait window shows takes it down and
// does not wait for it to go.
TEST_F(CTarvexAppTest, ShutDownStopsTheWaitWindow)
{
    CTarvexApp app;
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_TRUE(CWaitController::Instance().Start());
    QPointer<QWidget> window;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (dynamic_cast<CWaitView*>(w) != nullptr && w->isVisible())
            window = w;
    }
    ASSERT_FALSE(window.isNull());
    app.ExitInstance();
    EXPECT_FALSE(CWaitController::Instance().IsRunning());
    EXPECT_FALSE(window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(CTarvexAppTest, DecliningTheLanguageSwitchChangesNothing)
{
    WriteSettingsFile("Language.ini", Int32s({1033}));
    CTarvexApp app;
    UseRecordingFrame(app);
    ASSERT_TRUE(app.InitInstance({}));
    RecordingMessageSink sink;
    sink.pushAnswer(MsgBox::IDNO);
    app.SwitchLanguage(0);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text,
              "After switching the language, the application must be restarted. Do you want to continue?");
    EXPECT_EQ(sink.messages()[0].caption, "Question");
    EXPECT_EQ(sink.messages()[0].type, MsgBox::MB_YESNO);
    QCoreApplication::processEvents();
    EXPECT_EQ(ReadSettingsFile("Language.ini"), Int32s({1033}));
    EXPECT_FALSE(appSettings().m_bRestart);
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(app.m_nLanguage, 1);
    app.ExitInstance();
}

// Yes writes the other language, closes the frame (which ends the event
// loop) and, after shut-down, starts the program file again without a shell.
TEST_F(CTarvexAppTest, AcceptedLanguageSwitchRestarts)
{
    for (const std::int32_t running : {2052, 1033}) {
        SCOPED_TRACE(running);
        WriteSettingsFile("Language.ini", Int32s({running}));
        InitGlobalTables();
        CTarvexApp app;
        UseRecordingFrame(app);
        ASSERT_TRUE(app.InitInstance({}));
        // The record open at the switch is opened again after the restart.
        const QString open = running == 2052 ? QString() : QStringLiteral("/piles/P07.VMDX");
        m_frame->frameState().SetFilePath(open.toStdString());
        RecordingMessageSink sink;
        sink.pushAnswer(MsgBox::IDYES);
        const int wanted = running == 2052 ? 1 : 0;
        app.SwitchLanguage(wanted);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, running == 2052 ? "切换语言必须重启软件，您是否要继续执行？"
                                                           : "After switching the language, the application must "
                                                             "be restarted. Do you want to continue?");
        EXPECT_EQ(ReadSettingsFile("Language.ini"), Int32s({wanted == 0 ? 2052 : 1033}));
        EXPECT_TRUE(appSettings().m_bRestart);
        // The running instance keeps its language until it restarts.
        EXPECT_EQ(app.m_nLanguage, running == 2052 ? 0 : 1);

        EXPECT_EQ(RunEventLoop(), 0);
        EXPECT_FALSE(m_frame->isVisible());
        EXPECT_EQ(app.ExitInstance(), 0);

        QString program;
        QStringList arguments{QStringLiteral("unset")};
        EXPECT_TRUE(CTarvexApp::RestartIfRequested([&](const QString& p, const QStringList& a) {
            program = p;
            arguments = a;
            return true;
        }));
        EXPECT_EQ(program, QCoreApplication::applicationFilePath());
        EXPECT_EQ(arguments, open.isEmpty() ? QStringList() : QStringList{open});
    }
}

TEST_F(CTarvexAppTest, NoRestartWithoutLanguageSwitch)
{
    CTarvexApp app;
    bool started = false;
    EXPECT_FALSE(CTarvexApp::RestartIfRequested([&](const QString&, const QStringList&) {
        started = true;
        return true;
    }));
    EXPECT_FALSE(started);
}

// A record named on the command line is opened after the frame is shown, by
// its absolute path; the title shows the banner and that path, the file
// becomes a recent file, and closing the window ends the program cleanly.
TEST_F(CTarvexAppTest, StartUpOpensTheFileOnTheCommandLine)
{
    WriteSettingsFile("Language.ini", Int32s({1033}));
    const QString oldCwd = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(m_config.filePath(QStringLiteral("piles"))));
    ASSERT_TRUE(QDir::setCurrent(m_config.filePath(QStringLiteral("piles"))));
    const QString record = QDir::currentPath() + QStringLiteral("/P 12.VMD");
    {
        CTarvexApp app;
        UseRecordingFrame(app);
        const bool started = app.InitInstance({QStringLiteral("P 12.VMD")});
        QDir::setCurrent(oldCwd);
        ASSERT_TRUE(started);
        EXPECT_EQ(g_UiLanguage, 1);
        EXPECT_TRUE(m_frame->isVisible());
        EXPECT_TRUE(m_frame->isMaximized());
        EXPECT_EQ(m_frame->opened, QStringList({record}));
        EXPECT_EQ(m_frame->windowTitle(), kEnglishBanner + record);
        EXPECT_EQ(app.GetRecentFiles(), QStringList({record}));

        QTimer::singleShot(0, m_frame, [this] { m_frame->close(); });
        EXPECT_EQ(RunEventLoop(), 0);
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    QSettings profile(GetProfilePath(1), QSettings::IniFormat);
    EXPECT_EQ(profile.value(QStringLiteral("Recent File List/File1")).toString(), record);
    EXPECT_EQ(profile.value(QStringLiteral("Settings/Language")).toInt(), 1);
    EXPECT_TRUE(QFile::exists(SettingsFile("DERVOConfig.ini")));

    // The next start knows the recent file.
    CTarvexApp again;
    ASSERT_TRUE(again.InitInstance({}));
    EXPECT_EQ(again.GetRecentFiles(), QStringList({record}));
    again.ExitInstance();
}

// Without a file the program starts with the bare banner; the Chinese
// interface keeps its settings under the Chinese organisation name.
TEST_F(CTarvexAppTest, StartUpWithoutFileInChinese)
{
    WriteSettingsFile("Language.ini", Int32s({2052}));
    CTarvexApp app;
    UseRecordingFrame(app);
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(g_UiLanguage, 0);
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_TRUE(m_frame->opened.isEmpty());
    EXPECT_EQ(m_frame->windowTitle(), kChineseBanner);
    app.ExitInstance();
    QSettings profile(GetProfilePath(0), QSettings::IniFormat);
    EXPECT_TRUE(profile.fileName().contains(QStringLiteral("/维岚科技/")));
    EXPECT_EQ(profile.value(QStringLiteral("Settings/Language")).toInt(), 0);
}

TEST_F(CTarvexAppTest, RecentFilesKeepTheNewestFour)
{
    CTarvexApp app;
    for (const char* name : {"/r/a.VMD", "/r/b.VMD", "/r/c.VMD", "/r/b.VMD", "/r/d.VMD", "/r/e.VMD"})
        app.AddToRecentFileList(QString::fromLatin1(name));
    EXPECT_EQ(app.GetRecentFiles(),
              QStringList({"/r/e.VMD", "/r/d.VMD", "/r/b.VMD", "/r/c.VMD"}));
}

// A refused file is not listed as recent, and start-up still succeeds.
TEST_F(CTarvexAppTest, RefusedFileOnTheCommandLine)
{
    CTarvexApp app;
    UseRecordingFrame(app, false);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/no/such/file.VMD")}));
    EXPECT_EQ(m_frame->opened, QStringList({"/no/such/file.VMD"}));
    EXPECT_TRUE(app.GetRecentFiles().isEmpty());
    app.ExitInstance();
}

// Report mode never shows the main window, opens no file (even one named
// before the switch) and ends the program by itself, with a failure code
// when nothing could be written.
TEST_F(CTarvexAppTest, ReportModeStaysHiddenAndEnds)
{
    CTarvexApp app;
    UseRecordingFrame(app);
    ASSERT_TRUE(app.InitInstance({"/data/a.cas", "-report", "list.txt", "out"}));
    EXPECT_NE(RunEventLoop(), 0);
    EXPECT_EQ(m_frame->shows, 0);
    EXPECT_TRUE(m_frame->opened.isEmpty());
    EXPECT_NE(app.ExitInstance(), 0);
}

TEST_F(CTarvexAppTest, DroppedFileIsOpened)
{
    CTarvexApp app;
    UseRecordingFrame(app);
    ASSERT_TRUE(app.InitInstance({}));

    const auto drop = [this](const QList<QUrl>& urls) {
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_frame, &enter);
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_frame, &dropped);
        QCoreApplication::processEvents();
        return enter.isAccepted();
    };
    // Only local files are taken; of several, the first.
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.org/a.VMD"))}));
    EXPECT_TRUE(m_frame->opened.isEmpty());
    EXPECT_TRUE(drop({QUrl(QStringLiteral("https://example.org/a.VMD")), QUrl::fromLocalFile("/r/P1.VMD"),
                      QUrl::fromLocalFile("/r/P2.VMD")}));
    EXPECT_EQ(m_frame->opened, QStringList({"/r/P1.VMD"}));
    EXPECT_EQ(app.GetRecentFiles(), QStringList({"/r/P1.VMD"}));
    app.ExitInstance();
}

// Started on a sample record, the real main frame opens it through the open
// routine: the title carries the banner and the path, the record's blows are
// there, and the program closes cleanly when asked.
TEST_F(CTarvexAppTest, StartUpLoadsASampleRecord)
{
    WriteSettingsFile("Language.ini", Int32s({1033}));
    const QString record = QString::fromStdString(Sample("P07.VMDX"));
    CTarvexApp app;
    ASSERT_TRUE(app.InitInstance({record}));
    MainFrameInterface* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->window()->windowTitle(), kEnglishBanner + record);
    EXPECT_TRUE(frame->frameState().IsFileLoaded());
    EXPECT_EQ(frame->frameState().GetTestInfo().m_nBlowCount, 20);
    EXPECT_EQ(frame->frameState().GetCurrentBlow(), 1);

    QTimer::singleShot(0, frame->window(), [frame] { frame->window()->close(); });
    EXPECT_EQ(RunEventLoop(), 0);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A record opened through the Open dialog is a recent file as much as one
// named on the command line: the next start knows it.
TEST_F(CTarvexAppTest, FilesOpenedFromTheDialogAreRecentAcrossRuns)
{
    WriteSettingsFile("Language.ini", Int32s({1033}));
    const QString record = QString::fromStdString(Sample("P07.VMDX"));
    {
        CTarvexApp app;
        ASSERT_TRUE(app.InitInstance({}));
        auto* frame = dynamic_cast<CMainFrame*>(app.GetMainFrame());
        ASSERT_NE(frame, nullptr);
        {
            FileDialogAnswer dialog(record);
            RunFrameCommand(*frame, CommandIds::kOpenWaveFile);
        }
        EXPECT_TRUE(frame->frameState().IsFileLoaded());
        EXPECT_EQ(app.GetRecentFiles(), QStringList({record}));
        app.ExitInstance();
    }
    CTarvexApp again;
    ASSERT_TRUE(again.InitInstance({}));
    EXPECT_EQ(again.GetRecentFiles(), QStringList({record}));
    again.ExitInstance();
}

// Guards the window's normal geometry: shown maximised, which a desktop
// without a window manager ignores, it still has a usable size (80 % of the
// screen, centred) on a first start, and the next start takes the geometry
// the last run left.
TEST_F(CTarvexAppTest, MainWindowGetsAUsableNormalGeometryAndKeepsIt)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect moved(available.left() + 20, available.top() + 10, available.width() / 2, available.height() / 2);
    {
        CTarvexApp app;
        UseRecordingFrame(app);
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(m_frame->normalGeometry(), WindowPlacement::DefaultGeometry(available));
        m_frame->showNormal();
        m_frame->setGeometry(moved);
        app.ExitInstance();
    }
    CTarvexApp again;
    UseRecordingFrame(again);
    ASSERT_TRUE(again.InitInstance({}));
    EXPECT_EQ(m_frame->normalGeometry(), moved);
    again.ExitInstance();
}

// Binary garbage in the window, profile and curve settings (a crash while
// writing, a disk fault) was read past without a word and then overwritten
// with the defaults: whatever could have been recovered was gone. Each such
// file is kept as "<name>.bad" before the defaults are written, and the
// engineer with an English window is told so in English, as for a damaged
// dialog settings file, which is read before the window's language is set.
TEST_F(CTarvexAppTest, GarbledSettingsAreKeptAsideAndSaidInTheWindowsLanguage)
{
    WriteSettingsFile("Language.ini", Int32s({1033}));
    const QByteArray garbage("\x00\xff\x13[General]\x01\x02geometry=\x7f\x00\x9c", 22);
    const QString window = SettingsFile("Window.ini");
    const QString curves = GetCurvePensPath();
    const QString profile = GetProfilePath(1);
    for (const QString& path : {window, curves, profile}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(garbage), garbage.size());
    }
    // Five bytes where two four-byte numbers belong.
    WriteSettingsFile("DERVOConfig.ini", QByteArray("\x05\x00\x00\x00\x02", 5));
    RecordingMessageSink sink;
    {
        CTarvexApp app;
        UseRecordingFrame(app);
        ASSERT_TRUE(app.InitInstance({}));
        app.ExitInstance();
    }
    for (const QString& path : {window, curves, profile}) {
        SCOPED_TRACE(path.toStdString());
        QFile bad(path + QStringLiteral(".bad"));
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        EXPECT_EQ(bad.readAll(), garbage);
    }
    // The window and profile settings the run wrote in their place are text
    // again (the curve pens are written only when the engineer changes them).
    for (const QString& path : {window, profile}) {
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_FALSE(written.readAll().contains('\0'));
    }
    const std::vector<std::string> said = [&sink] {
        std::vector<std::string> texts;
        for (const auto& m : sink.messages())
            texts.push_back(m.text);
        return texts;
    }();
    for (const QString& path : {window, curves, profile, SettingsFile("DERVOConfig.ini")}) {
        const std::string file = QFile::encodeName(path).toStdString();
        const std::string name = QFile::encodeName(QFileInfo(path).fileName()).toStdString();
        const auto it = std::find_if(said.begin(), said.end(),
                                     [&file](const std::string& t) { return t.find(file) != std::string::npos; });
        ASSERT_NE(it, said.end()) << file;
        EXPECT_NE(it->find(" could not be read. It was kept as " + name + ".bad and the default settings are used."),
                  std::string::npos)
            << *it;
    }
}

// A settings file over 1 MB was said to be ignored, then overwritten at
// exit without a copy. It is kept as "<name>.bad" like a garbled one.
TEST_F(CTarvexAppTest, SettingsFilesTooLargeAreKeptAside)
{
    WriteSettingsFile("Language.ini", Int32s({1033}));
    const QByteArray large(1024 * 1024 + 1, 'x');
    const QString config = SettingsFile("DERVOConfig.ini");
    const QString profile = GetProfilePath(1);
    ASSERT_TRUE(profile.endsWith(QStringLiteral("/Tarvex.ini")));
    for (const QString& path : {config, profile}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(large), large.size());
    }
    RecordingMessageSink sink;
    {
        CTarvexApp app;
        UseRecordingFrame(app);
        ASSERT_TRUE(app.InitInstance({}));
        app.ExitInstance();
    }
    for (const QString& path : {config, profile}) {
        SCOPED_TRACE(path.toStdString());
        QFile bad(path + QStringLiteral(".bad"));
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        EXPECT_EQ(bad.readAll(), large);
        const std::string file = QFile::encodeName(path).toStdString();
        const std::string name = QFile::encodeName(QFileInfo(path).fileName()).toStdString();
        const auto it = std::find_if(sink.messages().begin(), sink.messages().end(),
                                     [&file](const auto& m) { return m.text.find(file) != std::string::npos; });
        ASSERT_NE(it, sink.messages().end());
        EXPECT_EQ(it->text, "The settings file " + file + " is not read: it is larger than 1 MB, more than any settings "
                                "file holds. It was kept as " + name + ".bad and the defaults are used.");
    }
}

// A settings file that is a link leading back to itself names no file:
// its settings were ignored without a word. It is said, and left as it is.
TEST_F(CTarvexAppTest, ASettingsLinkThatLoopsIsSaidAndLeftAlone)
{
    WriteSettingsFile("Language.ini", Int32s({1033}));
    const QString config = SettingsFile("DERVOConfig.ini");
    ASSERT_TRUE(QFile::link(config, config));
    RecordingMessageSink sink;
    {
        CTarvexApp app;
        UseRecordingFrame(app);
        ASSERT_TRUE(app.InitInstance({}));
        app.ExitInstance();
    }
    const std::string file = QFile::encodeName(config).toStdString();
    const auto it = std::find_if(sink.messages().begin(), sink.messages().end(),
                                 [&file](const auto& m) { return m.text.find(file) != std::string::npos; });
    ASSERT_NE(it, sink.messages().end());
    EXPECT_EQ(it->text, "The settings file " + file
                            + " is not read: it is a link that leads back to itself. The defaults are used.");
    EXPECT_TRUE(QFileInfo(config).isSymLink());
}

TEST(WindowPlacementTest, ChoosesTheLastGeometryOnlyWhenItIsUsable)
{
    const QRect screen(0, 0, 1600, 1000);
    const QRect belowPanel(0, 30, 1600, 970);
    EXPECT_EQ(WindowPlacement::DefaultGeometry(screen), QRect(160, 100, 1280, 800));
    EXPECT_EQ(WindowPlacement::DefaultGeometry(belowPanel), QRect(160, 127, 1280, 776));
    struct Case {
        const char* name;
        QRect saved;
        QRect chosen;
    };
    const Case cases[] = {
        {"none saved", QRect(), QRect(160, 100, 1280, 800)},
        {"the size a refused maximise leaves", QRect(0, 0, 730, 107), QRect(160, 100, 1280, 800)},
        {"usable", QRect(100, 50, 1000, 700), QRect(100, 50, 1000, 700)},
        {"larger than the screen", QRect(-10, -10, 2000, 1200), QRect(0, 0, 1600, 1000)},
        {"partly off the screen", QRect(1000, 600, 800, 600), QRect(800, 400, 800, 600)},
        {"on a screen no longer there", QRect(3000, 100, 800, 600), QRect(160, 100, 1280, 800)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowPlacement::ChooseGeometry(c.saved, screen), c.chosen);
    }
}
