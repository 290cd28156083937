// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The tarvex program: the application object on a Qt application.
#include "CCaseAnTabView.h"
#include "CCaseResTabView.h"
#include "CMainFrame.h"
#include "CPilingDrivingView.h"
#include "CQTVCommandLineInfo.h"
#include "CTarvexApp.h"
#include "CTvxAnView.h"
#include "CTvxResTabView.h"
#include "DesktopLanguage.h"
#include "LocalPath.h"
#include "QtMessageSink.h"
#include "SWTabView.h"
#include "WaveSelDlg.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

QStringList ArgumentsAfterProgram(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(localpath::FromBytes(argv[i]));
    return arguments;
}

// Report mode never shows a window, so it must also run where there is no
// display at all (a build server, a scheduled job).
void UseOffscreenForHeadlessReport(int argc, char** argv)
{
    CQTVCommandLineInfo info;
    info.ParseCommandLine(ArgumentsAfterProgram(argc, argv));
    if (info.IsReportMode() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// No display to show a box on: the offscreen platform a headless report run
// chose above, or none of the display variables.
bool IsHeadless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")
           || (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

bool IsReportRun(int argc, char** argv)
{
    CQTVCommandLineInfo info;
    info.ParseCommandLine(ArgumentsAfterProgram(argc, argv));
    return info.IsReportMode();
}

// Every message on stderr; a question gets the answer that changes nothing.
class ConsoleSink : public MessageSink {
public:
    int show(const std::string& text, const std::string& caption, unsigned type) override
    {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        switch (type & MsgBox::MB_TYPEMASK) {
        case MsgBox::MB_YESNO:
            return MsgBox::IDNO;
        case MsgBox::MB_OKCANCEL:
            return MsgBox::IDCANCEL;
        default:
            return MsgBox::IDOK;
        }
    }
};

// The main frame with the function views of the other libraries put in.
std::unique_ptr<MainFrameInterface> CreateProgramFrame()
{
    auto frame = std::make_unique<CMainFrame>();
    SWTabView::InstallInto(*frame);
    CCaseAnTabView* caseView = CCaseAnTabView::InstallInto(*frame);
    CCaseResTabView* resultView = CCaseResTabView::InstallInto(*frame);
    // CASE Analysis starts from the whole record with the cursors at its
    // start, before the engineer chooses the channels; the result view
    // starts again from its plots.
    frame->SetWaveSelectRunner([caseView, resultView](FrameState& state, QWidget* parent) {
        caseView->ResetTimeScale();
        if (!WaveSelDlg::RunForFrame(state, parent))
            return false;
        resultView->ResetToWaveTab();
        return true;
    });
    CTvxAnView* matchView = CTvxAnView::InstallInto(*frame);
    CTvxResTabView::InstallInto(*frame, matchView);
    CPilingDrivingView* drivingView = CPilingDrivingView::InstallInto(*frame);
    drivingView->SetReportRunner(
        [owner = frame.get()](CPilingDrivingView& view, int mode) { owner->OnPileDrivingReport(view, mode); });
    return frame;
}

} // namespace

int main(int argc, char** argv)
{
    // A write beyond the file-size limit fails with EFBIG and is told like
    // a full disk; the default action would end the program mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
    UseOffscreenForHeadlessReport(argc, argv);
    MatchFacesApartFromTheDesktopLanguage();
    QApplication qtApp(argc, argv);
    SettleTheDesktopLanguage();
    QApplication::setApplicationName(QStringLiteral("Tarvex"));
    QApplication::setDesktopFileName(QStringLiteral("tarvex"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tarvex.png")));

    // A report run without a display has nobody to answer a box (a
    // settings file in the way is said before anything else): its messages
    // go to stderr.
    QtMessageSink sink;
    ConsoleSink console;
    SetMessageSink(IsReportRun(argc, argv) && IsHeadless() ? static_cast<MessageSink*>(&console) : &sink);

    int code = 0;
    {
        CTarvexApp app;
        app.SetMainFrameFactory(&CreateProgramFrame);
        // Qt has taken its own options (-platform, -style ...) out of argv.
        if (app.InitInstance(ArgumentsAfterProgram(argc, argv))) {
            QApplication::exec();
            code = app.ExitInstance();
        } else {
            app.ExitInstance();
            code = 1;
        }
    }
    // After the settings are written, so that the new instance reads them.
    CTarvexApp::RestartIfRequested();
    SetMessageSink(nullptr);
    return code;
}
