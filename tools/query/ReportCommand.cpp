// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ReportCommand.h"

#include "CaseReportCommand.h"
#include "RecordReportCommand.h"
#include "ReportBatchCommand.h"
#include "ReportDrivingCommand.h"
#include "ReportIntegrityCommand.h"

namespace {

// One row per report kind: its name, what runs it with the arguments after
// the kind, and its usage lines.
struct ReportKind {
    const char* name;
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    void (*usage)(std::ostream& out);
};

// The kind word is matched exactly against these names, and the usage lines print in this table's
// order, so a new kind needs only a row here.
constexpr ReportKind kReportKinds[] = {
    {"record", RunRecordReportCommand, PrintRecordReportUsage},
    {"case", RunCaseReportCommand, PrintCaseReportUsage},
    {"batch", RunReportBatchCommand, PrintReportBatchUsage},
    {"driving", RunReportDrivingCommand, PrintReportDrivingUsage},
    {"integrity", RunReportIntegrityCommand, PrintReportIntegrityUsage},
};

} // namespace

void PrintReportUsage(std::ostream& out)
{
    // Prints every kind's usage, one kind after another.
    for (const ReportKind& kind : kReportKinds)
        kind.usage(out);
}

int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) {
        err << "tarvex-inspect report: missing KIND\n";
        PrintReportUsage(err);
        return 2;
    }
    for (const ReportKind& kind : kReportKinds) {
        // The kind word is dropped before the kind's command runs: "report batch a b" passes {"a",
        // "b"}, and that command's exit code is returned as it is.
        if (args[0] == kind.name)
            return kind.run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
    // An unknown kind exits 2 after the usage of all kinds.
    err << "tarvex-inspect report: unknown kind '" << args[0] << "'\n";
    PrintReportUsage(err);
    return 2;
}
