// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ReportBatchCommand.h"

#include "AppSettings.h"
#include "CCaseReportModel.h"
#include "CollectingSink.h"
#include "JsonWriter.h"
#include "OffscreenApp.h"
#include "ReportModeBatch.h"
#include "ToolArgs.h"


namespace {

// The command name goes at the head of every error line and of the messages the sink collects, so
// they all read "tarvex-inspect report batch: ...".
const char kCommand[] = "report batch";

} // namespace

void PrintReportBatchUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect report batch LIST OUTDIR [--format N]\n"
           "         one CASE capacity report per pile of the list file, written into OUTDIR\n"
           "         (a folder that exists; it is not made) with the stored selection (of\n"
           "         format N, 1 to 5, when given)\n";
}

int RunReportBatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    ToolArgs options(kCommand, err);
    // LIST and OUTDIR must be the first two words and neither may start with "--"; "report batch
    // --format 2 list out" is refused with exit 2 before any option is read.
    if (args.size() < 2 || args[0].rfind("--", 0) == 0 || args[1].rfind("--", 0) == 0) {
        options.Error() << "missing LIST or OUTDIR\n";
        PrintReportBatchUsage(err);
        return 2;
    }
    if (!options.Collect(std::vector<std::string>(args.begin() + 2, args.end()))) {
        PrintReportBatchUsage(err);
        return 2;
    }
    std::optional<int> number;
    // TakeWhole accepts a --format from 1 up to kFormatCount only, and CheckAllTaken then refuses
    // any option still unread.
    if (!options.TakeWhole("format", 1, CCaseReportModel::kFormatCount, number, "a report format of 1 to 5")
        || !options.CheckAllTaken()) {
        PrintReportBatchUsage(err);
        return 2;
    }

    // The charts are drawn with the program's fonts, off screen.
    const OffscreenApp app;
    // The tool speaks English.
    g_UiLanguage = 1;

    CollectingSink sink(kCommand);
    // The 1-based format becomes a 0-based index: --format 3 gives 2, and no --format gives -1.
    const int format = number ? *number - 1 : -1;
    const CaseBatchResult result = RunStoredSelectionBatch(args[0], args[1], format);
    // The messages collected during the batch go out before the batch's own error line.
    sink.Flush(err);
    if (!result.error.empty())
        err << "tarvex-inspect " << kCommand << ": " << result.error << "\n";

    // The JSON is written even after an error, listing whatever was written or skipped.
    JsonWriter json(out);
    json.Begin('{');
    json.Key("written");
    json.Begin('[');
    for (const std::string& path : result.written)
        json.Text(path);
    json.End(']');
    json.Key("skipped");
    json.Begin('[');
    for (const CaseBatchSkip& skip : result.skipped) {
        json.Begin('{');
        // The bytes name the file; the JSON shows them and, where they are
        // not UTF-8, gives them in hex as path_bytes.
        json.MemberName("path", skip.bytes.empty() ? skip.path : skip.bytes);
        json.Member("reason", skip.reason);
        json.End('}');
    }
    json.End(']');
    json.End('}');
    // Exit 1 when any pile did not get its report, even though the JSON was written.
    return result.AllWritten() ? 0 : 1;
}
