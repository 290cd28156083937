// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportCommand.h"

#include "CaseReportDocx.h"

#include "AppSettings.h"
#include "CCaseResConfig.h"
#include "CMainFrame.h"
#include "CTarvexApp.h"
#include "CaseReportItemSource.h"
#include "CaseReportLayouts.h"
#include "CaseReportPrinter.h"
#include "CaseReportValues.h"
#include "CollectingSink.h"
#include "ForceUnit.h"
#include "JsonWriter.h"
#include "OffscreenApp.h"
#include "RenderCommand.h"
#include "ToolArgs.h"

#include "DataFileType.h"

#include <QFileInfo>


namespace {

const char kCommand[] = "report case";

bool IsCaseResultFile(const std::string& path)
{
    return DataFileType::GetPathType(path) == DataFileType::CaseResult;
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

// One item per file, in order. False after the reader's message when a file
// is refused.
bool AddItems(CaseReportJob& job, CollectingSink& sink, std::ostream& err)
{
    CCaseReportModel& model = *job.model;
    for (const std::string& path : job.files) {
        bool added = false;
        if (IsCaseResultFile(path)) {
            CReportItem item;
            added = MakeCasFileReportItem(path, std::string(), model.GetForceFactor(), item);
            if (added)
                model.m_Items.Add(std::move(item));
        } else {
            // A measured record is reported as the CASE analysis shows it:
            // opened in the program's frame and taken into that view.
            CMainFrame frame;
            PageOptions page;
            page.path = path;
            page.mode = FrameState::ModeCaseAnalysis;
            FunctionView* view = nullptr;
            int index = -1;
            QStringList tabs;
            added = OpenPage(frame, page, kCommand, err, view, index, tabs) == 0;
            if (added)
                AddOpenRecordItem(model, frame.frameState(), std::string());
            else
                return false; // the open routine's message has named the file and why
        }
        if (!added) {
            // The reader's refusal names the file and why, once.
            if (!sink.Flush(err))
                err << "tarvex-inspect " << kCommand << ": " << path << " could not be read\n";
            return false;
        }
    }
    return true;
}

int WritePdf(CaseReportJob& job, const std::string& path, int& pages, std::ostream& err)
{
    if (job.model->CountPages() == 0) {
        err << "tarvex-inspect " << kCommand << ": no page to print: check a curve, Origin or Results Info\n";
        return 1;
    }
    CollectingSink sink(kCommand);
    if (!PrintCaseReportPdf(*job.model, job.builder.get(), path, pages,
                            job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait)) {
        // The print job's own message says what failed and why.
        if (!sink.Flush(err))
            err << "tarvex-inspect " << kCommand << ": " << path << " could not be written\n";
        return 1;
    }
    sink.Flush(err);
    return 0;
}

// The outputs the command writes, in this order.
struct CaseReportOutput {
    const char* name;
    int (*write)(CaseReportJob& job, const std::string& path, int& pages, std::ostream& err);
};

constexpr CaseReportOutput kOutputs[] = {
    {"pdf", WritePdf},
    {"docx", WriteCaseReportDocxFile},
};

} // namespace

void PrintCaseReportUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect report case FILE... --format N [--lang en|zh] (--pdf OUT.pdf\n"
           "         [--orientation portrait|landscape] | --docx OUT.docx)\n"
           "         the CASE report of the files (CASE result files or data files, one item each)\n"
           "         in report format N (1 to 5) with its stored selection, printed to a PDF (A4,\n"
           "         portrait unless landscape is asked for) or written into a Word document, in\n"
           "         English (the default) or Chinese\n";
}

int PrepareCaseReport(const std::vector<std::string>& args, std::span<const char* const> outputNames,
                      CaseReportJob& job, std::ostream& err)
{
    ToolArgs options(kCommand, err);
    std::string formatText;
    if (!options.CollectAfterFiles(args, job.files) || !options.TakeRequired("format", formatText))
        return 2;
    int format = 0;
    if (!ParseWhole(formatText, 1, CCaseReportModel::kFormatCount, format)) {
        options.Error() << "--format: '" << formatText << "' is not a report format of 1 to 5\n";
        return 2;
    }
    job.format = format - 1;
    bool english = g_UiLanguage == 1;
    if (!options.TakeLanguage(english) || !options.TakeLandscape(job.landscape, options.Has("pdf")))
        return 2;
    // Every caption of the report follows the language from here on.
    g_UiLanguage = english ? 1 : 0;
    for (const char* name : outputNames) {
        if (const std::optional<std::string> path = options.Take(name)) {
            if (!options.CheckOutput(*path))
                return 1;
            job.outputs[name] = *path;
        }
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
    // The table captions, and the texts the pages fall back on, as the
    // dialog fills them from the open record.
    FillOpenRecordTexts(model, *job.frame, std::string());
    sink.Flush(err);
    // The first page loads the first item.
    model.m_nLoadedItem = -1;

    job.builder = MakeCaseReportBuilder(job.format, model);
    job.builder->ApplyDefaultSelection();
    if (!model.CheckSelection()) {
        sink.Flush(err);
        return 1;
    }
    model.PrepareResultTexts();
    return 0;
}

int RunCaseReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // The pages are printed through the program's print frame, off screen.
    const OffscreenApp app;
    // The tool speaks English unless --lang says otherwise.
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
    if (job.outputs.contains("pdf"))
        json.MemberInt("pages", pages);
    if (const auto docx = job.outputs.find("docx"); docx != job.outputs.end())
        json.MemberName("path", docx->second);
    json.End('}');
    return 0;
}
