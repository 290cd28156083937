// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "RecordReportCommand.h"

#include "AppSettings.h"
#include "CMainFrame.h"
#include "CollectingSink.h"
#include "FunctionView.h"
#include "JsonWriter.h"
#include "OffscreenApp.h"
#include "ProgramUtils.h"
#include "RecordReport.h"
#include "RenderCommand.h"
#include "ToolArgs.h"


#include <climits>

namespace {

// Fills the page options and the output path; --fit is taken as free text and, once no stray
// option is left, must be empty, auto or once, while the mode's range is left to
// CheckFunctionMode.
bool ParseOptions(const std::vector<std::string>& list, PageOptions& page, std::string& outPath, bool& english,
                  std::ostream& err)
{
    ToolArgs args("report record", err);
    if (!args.CollectAfterFile(list, page.path) || !args.TakeWhole("blow", 1, INT_MAX, page.blow, "a whole number")
        || !args.TakeWhole("mode", INT_MIN, INT_MAX, page.mode, "a whole number"))
        return false;
    page.fit = args.Take("fit").value_or(std::string());
    if (!args.TakeOutput("out", outPath) || !args.TakeLanguage(english) || !args.CheckAllTaken())
        return false;
    if (!page.fit.empty() && page.fit != "auto" && page.fit != "once") {
        args.Error() << "--fit: '" << page.fit << "' is not auto or once\n";
        return false;
    }
    return true;
}

} // namespace

void PrintRecordReportUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect report record FILE [--blow N] [--mode M] [--fit auto|once] --out PATH [--lang en|zh]\n"
           "         the record report of the mode (2, 4: blow summary; 3, 5: signal-matching tables)\n"
           "         written into the Word document PATH\n";
}

// Parses, checks the mode (2 when unknown), opens the page through OpenPage, whose code is
// returned unchanged, then asks the frame for the record report and prints the mode and path only
// when it is saved.
int RunRecordReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    PageOptions page;
    std::string outPath;
    // The tool speaks English unless --lang says otherwise.
    bool english = true;
    if (!ParseOptions(args, page, outPath, english, err))
        return OptionsRefused(err, PrintRecordReportUsage);
    if (!CheckFunctionMode(page.mode, "report record", err))
        return 2;
    const OffscreenApp app;
    g_UiLanguage = english ? 1 : 0;
    CMainFrame frame;
    FunctionView* view = nullptr;
    int index = -1;
    QStringList tabs;
    if (const int code = OpenPage(frame, page, "report record", err, view, index, tabs); code != 0)
        return code;
    // Collects the report writer's messages; they are flushed before the result is judged, so they
    // precede the tool's own message.
    CollectingSink sink("report");
    const RecordReportResult result = frame.WriteRecordReport(outPath);
    sink.Flush(err);
    if (result == RecordReportResult::NothingInThisMode) {
        err << "tarvex-inspect report record: mode " << frame.GetFunctionMode() << " writes no record report\n";
        return 1;
    }
    // Failures other than a mode without a report have already been told through the sink.
    if (result != RecordReportResult::Saved)
        return 1;
    JsonWriter json(out);
    json.Begin('{');
    // The frame's current mode is reported, which is the record's own mode when --mode was not
    // given.
    json.MemberInt("mode", frame.GetFunctionMode());
    json.MemberName("path", outPath);
    json.End('}');
    return 0;
}
