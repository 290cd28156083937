// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "RenderCommand.h"

#include "AppSettings.h"
#include "AtomicSave.h"
#include "CaseReflection.h"
#include "CCaseAnTabView.h"
#include "CCaseResTabView.h"
#include "CMainFrame.h"
#include "CPilingDrivingView.h"
#include "CTarvexApp.h"
#include "CTvxAnView.h"
#include "CTvxModel.h"
#include "CTvxResTabView.h"
#include "CollectingSink.h"
#include "FileErrorMessage.h"
#include "FitVerdict.h"
#include "FunctionView.h"
#include "JsonWriter.h"
#include "LocalPath.h"
#include "OffscreenApp.h"
#include "PictureExport.h"
#include "SWTabView.h"
#include "ToolArgs.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace {

constexpr int kDefaultWidth = 1000;
constexpr int kDefaultHeight = 700;

constexpr const char* kModeNames[] = {
    "1 original waves", "2 CASE analysis", "3 signal matching", "4 CASE result", "5 signal-matching result",
    "6 pile driving",
};

struct RenderOptions {
    std::string path;
    std::optional<int> blow;
    std::optional<int> mode;
    std::string tab;
    std::string fit;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::string out;
};

// Fills options; false, after the message, on a usage error.
bool ParseOptions(const std::vector<std::string>& args, RenderOptions& options, std::ostream& err)
{
    ToolArgs named("render", err);
    if (!named.CollectAfterFile(args, options.path))
        return false;
    std::optional<int> width;
    std::optional<int> height;
    // The mode is checked against the modes after the usage, so that its
    // refusal can list them.
    if (!named.TakeWhole("blow", 1, INT_MAX, options.blow) || !named.TakeWhole("mode", INT_MIN, INT_MAX, options.mode)
        || !named.TakeWhole("width", 1, kMaxPictureSide, width)
        || !named.TakeWhole("height", 1, kMaxPictureSide, height)
        || !named.TakeRequired("tab", options.tab) || !named.TakeOutput("out", options.out))
        return false;
    options.fit = named.Take("fit").value_or(std::string());
    if (!named.CheckAllTaken())
        return false;
    if (!options.fit.empty() && options.fit != "auto" && options.fit != "once") {
        named.Error() << "--fit: '" << options.fit << "' is not auto or once\n";
        return false;
    }
    options.width = width.value_or(kDefaultWidth);
    options.height = height.value_or(kDefaultHeight);
    // Refused before anything is drawn, with the largest the tool draws.
    if (const std::string fault = PictureSizeFault(options.width, options.height, false, true); !fault.empty()) {
        named.Error() << "--width " << options.width << " --height " << options.height << ": " << fault << "\n";
        return false;
    }
    return true;
}

std::string Joined(const QStringList& captions)
{
    return captions.isEmpty() ? std::string("(no pages)") : captions.join(QStringLiteral(", ")).toStdString();
}

} // namespace

int OpenPage(CMainFrame& frame, const PageOptions& options, const std::string& command, std::ostream& err,
             FunctionView*& view, int& index, QStringList& tabs)
{
    const std::string prefix = "tarvex-inspect " + command + ": ";
    CollectingSink sink(command);
    // The pages draw with the pens the program would draw with.
    LoadStoredCurvePens();
    SWTabView::InstallInto(frame);
    CCaseAnTabView* caseView = CCaseAnTabView::InstallInto(frame);
    CCaseResTabView::InstallInto(frame);
    CTvxAnView* matchView = CTvxAnView::InstallInto(frame);
    CTvxResTabView::InstallInto(frame, matchView);
    CPilingDrivingView::InstallInto(frame);
    FrameState& state = frame.frameState();
    if (!frame.OpenDataFile(localpath::FromBytes(options.path))) {
        sink.Flush(err);
        return 1;
    }
    sink.Flush(err);

    if (options.blow && *options.blow != state.GetCurrentBlow()) {
        const int blows = state.GetTestInfo().m_nBlowCount;
        if (*options.blow > blows) {
            err << prefix << "--blow " << *options.blow << ": the record has " << blows
                << (blows == 1 ? " blow\n" : " blows\n");
            return 1;
        }
        const bool loaded = frame.SelectHammerBlow(*options.blow, false);
        if (!sink.Flush(err) && !loaded)
            err << prefix << "blow " << *options.blow << " could not be loaded\n";
        if (!loaded)
            return 1;
    }
    // Entering the CASE analysis or its result from a measured record takes
    // the blow's channels as the CASE Analysis command does with every
    // channel chosen; a CASE result record is already there with its stored
    // analysis.
    const bool caseMode = options.mode == FrameState::ModeCaseAnalysis || options.mode == FrameState::ModeCaseResult;
    if (caseMode && state.GetFunctionMode() != FrameState::ModeCaseAnalysis
        && state.GetFunctionMode() != FrameState::ModeCaseResult)
        caseView->ReloadFromBlowRecord();
    // Entering the signal matching from a measured record is what the window
    // does: the CASE analysis of the blow, then HOLVAN Analysis builds the
    // model from it.
    const bool matchMode = options.mode == FrameState::ModeMatchAnalysis || options.mode == FrameState::ModeMatchResult;
    if (matchMode && state.GetFunctionMode() != FrameState::ModeMatchAnalysis
        && state.GetFunctionMode() != FrameState::ModeMatchResult) {
        if (state.GetFunctionMode() != FrameState::ModeCaseAnalysis
            && state.GetFunctionMode() != FrameState::ModeCaseResult) {
            caseView->ReloadFromBlowRecord();
            // The window's CASE Analysis refuses a blow without a CASE
            // value, so no model is ever built from it.
            if (const std::string fault = CaseReflectionFault(state.GetCaseCalc()); !fault.empty()) {
                sink.Flush(err);
                err << prefix << options.path << ": " << fault << "\n";
                return 1;
            }
            frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
        }
        frame.OnHolvanAnalysis();
    }
    if (!options.fit.empty()) {
        // The fit runs on the model the signal-matching view was given: a
        // .fit record opens with it.
        if (state.GetFunctionMode() != FrameState::ModeMatchAnalysis) {
            err << prefix << "--fit: " << options.path << " opens without a signal-matching model (a .fit record has one)\n";
            return 1;
        }
        // Calculate and Auto Calculate wait for a comparison, as in the
        // window; a model just built from a measured blow has none yet.
        const char curve = state.GetTvxModel().GetMatchCurve();
        if (curve != 'F' && curve != 'V' && curve != 'U' && curve != 'D') {
            err << prefix << "--fit: no comparison is chosen for the signal matching of " << options.path
                << " (a .fit record has one)\n";
            return 1;
        }
        if (options.fit == "auto")
            matchView->OnAutoCalculate();
        else
            matchView->OnCalculate();
    }
    if (options.mode)
        frame.SetFunctionMode(*options.mode);
    sink.Flush(err);
    // The CASE pages and everything made of them show CASE values: a blow
    // whose toe reflection returns after its record ends has none.
    const int shownMode = state.GetFunctionMode();
    // Nor do the signal-matching pages of a model that left the physical:
    // the reader or the Calculate that computed it has said why.
    if ((shownMode == FrameState::ModeMatchAnalysis || shownMode == FrameState::ModeMatchResult)
        && state.GetMatchView().resultMode && !FindToeMobilisation(state.GetTvxModel()).physical)
        return 1;
    if (shownMode == FrameState::ModeCaseAnalysis || shownMode == FrameState::ModeCaseResult) {
        if (const std::string fault = CaseReflectionFault(state.GetCaseCalc()); !fault.empty()) {
            err << prefix << options.path << ": " << fault << "\n";
            return 1;
        }
    }

    view = frame.GetActiveView();
    tabs = view != nullptr ? view->pageCaptions() : QStringList();
    // No caption given: the mode's first page.
    index = options.tab.empty() && !tabs.isEmpty() ? 0
                                                   : static_cast<int>(tabs.indexOf(QString::fromStdString(options.tab)));
    if (index >= 0) {
        view->selectPage(index);
        return 0;
    }
    // A page on no tab is drawn without being shown.
    const QStringList hidden = view != nullptr ? view->hiddenPageCaptions() : QStringList();
    if (const auto j = hidden.indexOf(QString::fromStdString(options.tab)); !options.tab.empty() && j >= 0) {
        index = static_cast<int>(tabs.size() + j);
        return 0;
    }
    err << prefix << "--tab: no page '" << options.tab << "' in mode " << frame.GetFunctionMode()
        << "; its pages: " << Joined(tabs);
    if (!hidden.isEmpty())
        err << "; on no tab: " << Joined(hidden);
    err << "\n";
    return 2;
}

bool CheckFunctionMode(const std::optional<int>& mode, const std::string& command, std::ostream& err)
{
    if (!mode || (*mode >= 1 && *mode <= 6))
        return true;
    err << "tarvex-inspect " << command << ": --mode " << *mode << " is not a function mode; the modes:";
    for (const char* name : kModeNames)
        err << (name == kModeNames[0] ? " " : ", ") << name;
    err << "\n";
    return false;
}

namespace {

int Render(const RenderOptions& options, std::ostream& out, std::ostream& err)
{
    CMainFrame frame;
    FunctionView* view = nullptr;
    int index = -1;
    QStringList tabs;
    const PageOptions page{options.path, options.blow, options.mode, options.tab, options.fit};
    if (const int code = OpenPage(frame, page, "render", err, view, index, tabs); code != 0)
        return code;
    QImage image(options.width, options.height, QImage::Format_RGB32);
    if (image.isNull()) {
        err << "tarvex-inspect render: " << WriteErrorText(options.out, ENOMEM) << "\n";
        return 1;
    }
    image.fill(Qt::white);
    bool painted = false;
    {
        QPainter painter(&image);
        painted = view->paintPage(index, painter, image.rect());
    }
    if (!painted) {
        err << "tarvex-inspect render: the page '" << options.tab << "' has no picture yet\n";
        return 1;
    }
    // Encoded in memory and saved as every file is: a full disk leaves the
    // old picture, never a cut one.
    QByteArray png;
    QBuffer buffer(&png);
    int error = 0;
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        err << "tarvex-inspect render: the picture could not be encoded as PNG\n";
        return 1;
    }
    if (!SaveFileAtomically(options.out,
                            std::span(reinterpret_cast<const std::uint8_t*>(png.constData()), static_cast<std::size_t>(png.size())),
                            error)) {
        err << "tarvex-inspect render: " << WriteErrorText(options.out, error) << "\n";
        return 1;
    }

    JsonWriter json(out);
    json.BeginLines('{');
    json.MemberInt("mode", frame.GetFunctionMode());
    json.Member("tab", options.tab);
    json.Key("tabs");
    json.Begin('[');
    for (const QString& caption : tabs)
        json.Text(caption.toStdString());
    json.End(']');
    json.MemberInt("width", options.width);
    json.MemberInt("height", options.height);
    json.End('}');
    return 0;
}

} // namespace

void PrintRenderUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect render FILE [--blow N] [--fit auto|once] [--mode M] --tab NAME\n"
           "                              [--width W] [--height H] --out PATH.png\n"
           "         modes: 1 original waves, 2 CASE analysis, 3 signal matching, 4 CASE result,\n"
           "         5 signal-matching result, 6 pile driving; NAME: a page's English caption\n";
}

int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    RenderOptions options;
    if (!ParseOptions(args, options, err))
        return OptionsRefused(err, PrintRenderUsage);
    if (!CheckFunctionMode(options.mode, "render", err))
        return 2;
    const OffscreenApp app;
    // The tool speaks English, as the tab captions it is given.
    g_UiLanguage = 1;
    return Render(options, out, err);
}
