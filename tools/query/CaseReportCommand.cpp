// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportCommand.h"

#include "AppSettings.h"
#include "CCaseResConfig.h"
#include "CTarvexApp.h"
#include "CaseReportDocx.h"
#include "CaseReportValues.h"
#include "CollectingSink.h"
#include "ForceUnit.h"
#include "JsonWriter.h"
#include "ToolArgs.h"

#include <QApplication>
#include <QFileInfo>

namespace {

const char kCommand[] = "report case";

bool IsCaseResultFile(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).suffix().compare(QStringLiteral("cas"), Qt::CaseInsensitive) == 0;
}

// The user's stored selection of the format, or the format's defaults.
void LoadSelection(CaseReportJob& job)
{
    CCaseReportModel& model = *job.model;
    CCaseResConfig config(&model, CCaseResConfig::DefaultPath(GetSettingsFolder().toStdString()));
    if (!config.Load())
        model.ResetSelection();
    if (model.m_nFormat != job.format && !config.LoadReport(job.format, true))
        model.ApplyFormatDefaults(job.format);
    model.m_nFormat = job.format;
    model.m_nPrevFormat = job.format;
}

// The first file is the open record, whose texts and tables the report
// starts from; then one item per file, in order. False after the reader's
// message when a file is refused.
bool AddItems(CaseReportJob& job, CollectingSink& sink, std::ostream& err)
{
    CCaseReportModel& model = *job.model;
    auto refuse = [&](const std::string& path, const char* why) {
        if (!sink.Flush(err))
            err << "tarvex-inspect " << kCommand << ": " << path << why << "\n";
        return false;
    };
    for (const std::string& path : job.files)
        if (!IsCaseResultFile(path))
            return refuse(path, " is not a CASE result file (.cas)");
    if (!job.frame->OpenDataFile(job.files.front()))
        return refuse(job.files.front(), " could not be read");
    model.BuildReportTexts(job.frame->GetTestInfo(), job.frame->GetTestParams(), job.frame->GetCaseCalc(),
                           job.frame->GetBlowRecord(), MakeFrameReportContext(*job.frame, model.GetForceFactor()));
    for (const std::string& path : job.files) {
        CReportItem item;
        if (!MakeCasFileReportItem(path, std::string(), model.GetForceFactor(), item))
            return refuse(path, " could not be read");
        model.m_Items.Add(std::move(item));
    }
    return true;
}

// The outputs the command writes, in this order.
struct CaseReportOutput {
    const char* name;
    int (*write)(CaseReportJob& job, const std::string& path, int& pages, std::ostream& err);
};

constexpr CaseReportOutput kOutputs[] = {
    {"docx", WriteCaseReportDocxFile},
};

} // namespace

void PrintCaseReportUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect report case FILE... --format N --docx OUT.docx\n"
           "         the CASE report of the CASE result files (one item each) in report\n"
           "         format N (1 to 5) with its stored selection, written as a Word document\n";
}

int PrepareCaseReport(const std::vector<std::string>& args, std::span<const char* const> outputNames,
                      CaseReportJob& job, std::ostream& err)
{
    ToolArgs options(kCommand, err);
    auto first = args.begin();
    while (first != args.end() && first->rfind("--", 0) != 0)
        job.files.push_back(*first++);
    if (job.files.empty()) {
        options.Error() << "missing FILE\n";
        return 2;
    }
    std::string formatText;
    if (!options.Collect(std::vector<std::string>(first, args.end())) || !options.TakeRequired("format", formatText))
        return 2;
    int format = 0;
    if (!ParseWhole(formatText, 1, CCaseReportModel::kFormatCount, format)) {
        options.Error() << "--format: '" << formatText << "' is not a report format of 1 to 5\n";
        return 2;
    }
    job.format = format - 1;
    for (const char* name : outputNames) {
        if (const std::optional<std::string> path = options.Take(name))
            job.outputs[name] = *path;
    }
    if (!options.CheckAllTaken())
        return 2;
    if (job.outputs.empty()) {
        options.Error() << "missing output: give --" << outputNames.front() << " OUT\n";
        return 2;
    }

    CollectingSink sink(kCommand);
    job.frame = std::make_unique<FrameState>();
    job.model = std::make_unique<CCaseReportModel>(&job.pageSettings);
    CCaseReportModel& model = *job.model;
    LoadSelection(job);
    model.SetForceUnit(GetForceUnitText().toStdString(), appSettings().m_fGravity);
    model.SetSensorCaptions(appSettings().m_nSensorMode);
    if (!AddItems(job, sink, err))
        return 1;
    sink.Flush(err);
    model.m_nLoadedItem = -1;
    if (!model.CheckSelection()) {
        sink.Flush(err);
        return 1;
    }
    model.PrepareResultTexts();
    return 0;
}

int RunCaseReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // The charts are drawn with the program's fonts, off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "tarvex-inspect";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    // The tool speaks English.
    g_UiLanguage = 1;

    std::vector<const char*> names;
    for (const CaseReportOutput& output : kOutputs)
        names.push_back(output.name);
    CaseReportJob job;
    if (const int code = PrepareCaseReport(args, names, job, err); code != 0) {
        if (code == 2)
            PrintCaseReportUsage(err);
        return code;
    }
    int pages = 0;
    for (const CaseReportOutput& output : kOutputs) {
        const auto path = job.outputs.find(output.name);
        if (path == job.outputs.end())
            continue;
        if (const int code = output.write(job, path->second, pages, err); code != 0)
            return code;
    }
    JsonWriter json(out);
    json.Begin('{');
    json.MemberInt("format", job.format + 1);
    json.MemberInt("items", job.model->m_Items.GetCount());
    if (const auto docx = job.outputs.find("docx"); docx != job.outputs.end())
        json.Member("path", docx->second);
    json.End('}');
    return 0;
}
