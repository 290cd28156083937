// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PrintCommand.h"

#include "CaseReflection.h"

#include "AppSettings.h"
#include "CCaseAnTabView.h"
#include "CMainFrame.h"
#include "CTvxAnView.h"
#include "CollectingSink.h"
#include "FrameState.h"
#include "JsonWriter.h"
#include "LocalPath.h"
#include "OffscreenApp.h"
#include "PrintDialogStep.h"
#include "PrintOwner.h"
#include "RenderCommand.h"
#include "ToolArgs.h"

#include <QPrinter>

#include <climits>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {

struct PrintOptions {
    std::string path;
    std::optional<int> blow;
    int mode = 0;
    std::string pdf;
    // The pages print the English texts of the program unless --lang says
    // otherwise.
    bool english = true;
    bool landscape = false;
};

// The print dialog answered at once: every page into one PDF file, on
// paper of the orientation chosen.
class PdfFileStep : public PrintDialogStep {
public:
    PdfFileStep(QString path, bool landscape) : m_path(std::move(path)), m_landscape(landscape) {}

    bool Run(QPrinter& printer, CPrintInfo& info, QWidget* parent) override
    {
        static_cast<void>(parent);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
        printer.setPageOrientation(m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        info.fromPage = info.minPage;
        info.toPage = info.maxPage;
        return true;
    }

private:
    QString m_path;
    bool m_landscape;
};

// Which file a name stands for: a file replaced by a rename is another one.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

bool ParseOptions(const std::vector<std::string>& args, PrintOptions& options, std::ostream& err)
{
    ToolArgs named("print", err);
    std::string mode;
    if (!named.CollectAfterFile(args, options.path) || !named.TakeRequired("mode", mode)
        || !named.TakeOutput("pdf", options.pdf) || !named.TakeLanguage(options.english)
        || !named.TakeLandscape(options.landscape)
        || !named.TakeWhole("blow", 1, INT_MAX, options.blow, "a whole number of 1 or more") || !named.CheckAllTaken())
        return false;
    if (!ParseWhole(mode, FrameState::ModeCaseAnalysis, FrameState::ModeMatchResult, options.mode)) {
        named.Error() << "--mode: '" << mode
                      << "' is not a printing mode: 2 CASE analysis, 3 signal matching, 4 CASE result, "
                         "5 signal-matching result\n";
        return false;
    }
    return true;
}

// Signal matching of the open blow as the engineer starts it: the CASE
// analysis, HOLVAN Analysis, the comparison ZV->F, then Auto Calculate. A .fit record already
// opens with its model in signal matching.
int StartSignalMatching(CMainFrame& frame, const std::string& path, std::ostream& err)
{
    FrameState& state = frame.frameState();
    if (state.GetFunctionMode() == FrameState::ModeMatchAnalysis)
        return 0;
    CollectingSink sink("print");
    if (state.GetFunctionMode() != FrameState::ModeCaseAnalysis && state.GetFunctionMode() != FrameState::ModeCaseResult) {
        if (auto* caseView = dynamic_cast<CCaseAnTabView*>(frame.GetFunctionView(FrameState::ModeCaseAnalysis)))
            caseView->ReloadFromBlowRecord();
        // The window's CASE Analysis refuses a blow without a CASE value (no
        // channel measured its force or velocity, or its toe reflection
        // returns after its record ends), so no model is ever built from it.
        if (const std::string fault = CaseReflectionFault(state.GetCaseCalc()); !fault.empty()) {
            sink.Flush(err);
            err << "tarvex-inspect print: " << path << ": " << fault << "\n";
            return 1;
        }
        frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    }
    frame.OnHolvanAnalysis();
    auto* matchView = dynamic_cast<CTvxAnView*>(frame.GetFunctionView(FrameState::ModeMatchAnalysis));
    if (state.GetFunctionMode() != FrameState::ModeMatchAnalysis || matchView == nullptr) {
        if (!sink.Flush(err))
            err << "tarvex-inspect print: signal matching refused the blow\n";
        return 1;
    }
    // The fit compares the force computed from the measured ZV, the
    // comparison an engineer chooses first (ZV->F).
    matchView->OnMatchForce();
    matchView->OnAutoCalculate();
    sink.Flush(err);
    return 0;
}

int Print(const PrintOptions& options, std::ostream& out, std::ostream& err)
{
    CMainFrame frame;
    FunctionView* view = nullptr;
    int index = -1;
    QStringList tabs;
    const bool match = options.mode == FrameState::ModeMatchAnalysis || options.mode == FrameState::ModeMatchResult;
    PageOptions page{options.path, options.blow, std::nullopt, std::string(), std::string()};
    if (!match)
        page.mode = options.mode;
    if (const int code = OpenPage(frame, page, "print", err, view, index, tabs); code != 0)
        return code;
    if (match) {
        if (const int code = StartSignalMatching(frame, options.path, err); code != 0)
            return code;
        frame.SetFunctionMode(options.mode);
    }

    const QString pdf = localpath::FromBytes(options.pdf);
    // A print that saved its file put a new one in place of the old: the
    // old one stays as it was on any failure.
    const std::optional<FileIdentity> before = IdentityOf(options.pdf);
    frame.SetCurvePrintDialogStep(
        [pdf, landscape = options.landscape] { return std::make_unique<PdfFileStep>(pdf, landscape); });
    CollectingSink sink("print");
    frame.OnCurvePrint();
    const bool said = sink.Flush(err);
    const std::optional<FileIdentity> after = IdentityOf(options.pdf);
    if (!after || after == before) {
        if (!said)
            err << "tarvex-inspect print: " << options.pdf << " could not be written\n";
        return 1;
    }
    JsonWriter json(out);
    json.BeginLines('{');
    json.MemberInt("mode", frame.GetFunctionMode());
    json.MemberInt("pages", frame.GetCurvePrintPages());
    json.End('}');
    return 0;
}

} // namespace

void PrintPrintUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect print FILE [--blow N] --mode M --pdf OUT.pdf [--lang en|zh]\n"
           "         [--orientation portrait|landscape]\n"
           "         modes: 2 CASE analysis, 3 signal matching, 4 CASE result, 5 signal-matching result\n";
}

int RunPrintCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    PrintOptions options;
    if (!ParseOptions(args, options, err))
        return OptionsRefused(err, PrintPrintUsage);
    const OffscreenApp app;
    g_UiLanguage = options.english ? 1 : 0;
    return Print(options, out, err);
}
