// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ExportCommand.h"

#include "AppSettings.h"
#include "CollectingSink.h"
#include "ExcelExport.h"
#include "FrameState.h"
#include "JsonWriter.h"
#include "ToolArgs.h"

#include <climits>
#include <memory>
#include <optional>

namespace {

// An empty blow keeps the blow the record opens on. kind holds one of three names once
// ParseOptions has passed.
struct ExportOptions {
    std::string path;
    std::string kind;
    std::string out;
    std::optional<int> blow;
    bool english = true;
};

bool ParseOptions(const std::vector<std::string>& list, ExportOptions& options, std::ostream& err)
{
    ToolArgs args("export", err);
    if (!args.CollectAfterFile(list, options.path) || !args.TakeRequired("kind", options.kind)
        || !args.TakeOutput("out", options.out))
        return false;
    // CheckAllTaken comes after every known option has been taken, so any option still left is
    // refused as unknown.
    if (!args.TakeWhole("blow", 1, INT_MAX, options.blow, "a blow number of 1 or more") || !args.TakeLanguage(options.english) || !args.CheckAllTaken())
        return false;
    if (options.kind != "driving" && options.kind != "original" && options.kind != "force") {
        args.Error() << "--kind: '" << options.kind << "' is not driving, original or force\n";
        return false;
    }
    return true;
}

ExcelExportKind KindOf(const std::string& name)
{
    if (name == "driving")
        return ExcelExportKind::Driving;
    // Relies on ParseOptions having refused other names: any name but driving or original maps to
    // Force.
    return name == "original" ? ExcelExportKind::Original : ExcelExportKind::Force;
}

} // namespace

void PrintExportUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect export FILE --kind driving|original|force --out OUT.xlsx [--blow N] [--lang en|zh]\n"
           "         the pile-driving table, the blow's original samples or its force and ZV\n"
           "         as a spreadsheet, written as the program's spreadsheet commands write it\n";
}

int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    ExportOptions options;
    if (!ParseOptions(args, options, err))
        return OptionsRefused(err, PrintExportUsage);
    // Captions and messages in the language asked for, English by default,
    // as every command writes them.
    g_UiLanguage = options.english ? 1 : 0;
    CollectingSink sink("export");
    auto frame = std::make_unique<FrameState>();
    if (!frame->OpenDataFile(options.path)) {
        sink.Flush(err);
        return 1;
    }
    // A blow is loaded only when it differs from the current one. The blow count is checked first,
    // so SelectHammerBlow never sees a number past it.
    if (options.blow && *options.blow != frame->GetCurrentBlow()) {
        if (*options.blow > frame->GetTestInfo().m_nBlowCount || !frame->SelectHammerBlow(*options.blow, 0)) {
            sink.Flush(err);
            err << "tarvex-inspect export: blow " << *options.blow << " could not be loaded\n";
            return 1;
        }
    }
    const ExcelExportKind kind = KindOf(options.kind);
    if (!ExcelExport::Applies(*frame, kind)) {
        err << "tarvex-inspect export: the force kind writes nothing for X01 and W01 records\n";
        return 1;
    }
    ExcelExport job(*frame, kind);
    // The loop has no body because RunStep does the work. It stops at the first step that returns
    // false, and Save follows either way.
    for (int i = 0; i < job.StepCount() && job.RunStep(i); ++i) {
    }
    // A damaged blow the open routine named is named once, in the list of
    // the blows left out.
    for (const DrivingLeftOutBlow& b : job.LeftOut())
        sink.Forget(b.reason);
    // The sink is flushed before the job's error, so the open routine's messages come first.
    if (!job.Save(options.out)) {
        sink.Flush(err);
        err << "tarvex-inspect export: " << job.ErrorText() << "\n";
        return 1;
    }
    // Flushed after the Forget calls, so a damaged blow's reason appears once, in the left-out
    // text rather than also among the sink's messages.
    sink.Flush(err);
    // The blows without a CASE value the driving table left out, as the
    // window's box names them.
    if (const std::string leftOut = job.LeftOutText(); !leftOut.empty())
        err << "tarvex-inspect export: " << leftOut << "\n";
    // The JSON is printed only once the spreadsheet has been saved.
    JsonWriter json(out);
    json.Begin('{');
    json.Member("kind", options.kind);
    json.MemberInt("rows", job.Rows());
    json.MemberName("path", options.out);
    json.End('}');
    return 0;
}
