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

bool ParseOptions(const std::vector<std::string>& list, PageOptions& page, std::string& outPath, std::ostream& err)
{
    ToolArgs args("report record", err);
    if (!args.CollectAfterFile(list, page.path))
        return false;
    for (const auto& [name, low, value] : {std::tuple{"blow", long{1}, &page.blow},
                                           std::tuple{"mode", long{INT_MIN}, &page.mode}}) {
        if (const std::optional<std::string> text = args.Take(name)) {
            int n = 0;
            if (!ParseWhole(*text, low, INT_MAX, n)) {
                args.Error() << "--" << name << ": '" << *text << "' is not a whole number\n";
                return false;
            }
            *value = n;
        }
    }
    page.fit = args.Take("fit").value_or(std::string());
    if (!args.TakeRequired("out", outPath) || !args.CheckAllTaken())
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
    out << "usage: tarvex-inspect report record FILE [--blow N] [--mode M] [--fit auto|once] --out PATH\n"
           "         the record report of the mode (2, 4: blow summary; 3, 5: signal-matching tables)\n"
           "         written into the Word document PATH\n";
}

int RunRecordReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    PageOptions page;
    std::string outPath;
    if (!ParseOptions(args, page, outPath, err)) {
        PrintRecordReportUsage(err);
        return 2;
    }
    if (!CheckFunctionMode(page.mode, "report record", err))
        return 2;
    const OffscreenApp app;
    g_UiLanguage = 1;
    CMainFrame frame;
    FunctionView* view = nullptr;
    int index = -1;
    QStringList tabs;
    if (const int code = OpenPage(frame, page, "report record", err, view, index, tabs); code != 0)
        return code;
    CollectingSink sink("report");
    const RecordReportResult result = frame.WriteRecordReport(outPath);
    sink.Flush(err);
    DeleteTempFolder();
    if (result == RecordReportResult::NothingInThisMode) {
        err << "tarvex-inspect report record: mode " << frame.GetFunctionMode() << " writes no record report\n";
        return 1;
    }
    if (result != RecordReportResult::Saved)
        return 1;
    JsonWriter json(out);
    json.Begin('{');
    json.MemberInt("mode", frame.GetFunctionMode());
    json.MemberName("path", outPath);
    json.End('}');
    return 0;
}
