// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportWordOutput.h"

#include "AppSettings.h"
#include "BusyJobs.h"
#include "CCarryCapacityReport.h"
#include "CCaseReportModel.h"
#include "DesktopOpen.h"
#include "MessageSink.h"
#include "ProgramUtils.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstring>
#include <exception>

namespace {

const char* Tr(const char* english, const char* chinese)
{
    return g_UiLanguage == 1 ? english : chinese;
}

} // namespace

CaseWordOutputResult WriteCaseReportDocx(const CaseWordOutputJob& job, const EmfReference& reference)
{
    CaseWordOutputResult result;
    if (job.model == nullptr || job.page == nullptr || job.path.empty()) {
        result.error = Tr("No report or no file to write it to.", "没有报告或没有输出文件。");
        return result;
    }
    // The pictures live in a folder of this output's own, removed with
    // everything in it however the output ends.
    const std::string temp = GetTempFolder();
    const QString base = QString::fromStdString(temp.empty() ? QDir::tempPath().toStdString() : temp);
    QTemporaryDir folder(base + "/caseword-XXXXXX");
    if (!folder.isValid()) {
        result.error = Tr("No folder for the report's pictures could be made.", "无法创建报告图片的临时文件夹。");
        return result;
    }
    CapacityReportSources sources;
    sources.openCalc = job.openCalc;
    sources.openRecord = job.openRecord;
    sources.twoHeaderRows = job.twoHeaderRows;
    sources.reference = reference;
    sources.pictureFolder = folder.path().toStdString();

    job.model->PrepareResultTexts();
    CCarryCapacityReport report;
    if (!report.NewDocument("") || report.m_wdDoc == nullptr) {
        result.error = Tr("The document could not be made.", "无法创建文档。");
        return result;
    }
    if (!report.ExportCaseReport(*job.model, *job.page, sources, result.error))
        return result;
    int error = 0;
    // The document is written to a file beside the target and renamed over
    // it only when complete.
    if (!report.m_wdDoc->Save(job.path, error)) {
        result.error = std::string(Tr("The document could not be saved as ", "无法保存文档 ")) + job.path + ": "
                       + std::strerror(error != 0 ? error : EIO);
        return result;
    }
    result.ok = true;
    result.items = job.model->GetPageItemCount();
    return result;
}

CaseWordOutputResult OutputCaseReportToWord(const CaseWordOutputJob& job)
{
    // The screen is read here, on the GUI thread.
    const EmfReference reference = EmfReference::FromScreen();
    CaseWordOutputResult result;
    const CWorkerJob::Result ran = RunWithBusyText(
        QString::fromUtf8(Tr("Please wait for the report to complete", "正在导出承载力报告，请稍后...")),
        [&](JobControl&) { result = WriteCaseReportDocx(job, reference); });
    if (ran != CWorkerJob::Result::Completed && result.error.empty()) {
        result.ok = false;
        result.error = Tr("The report could not be written.", "无法写出报告。");
    }
    if (!result.ok) {
        ShowMessageBox(result.error, MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        return result;
    }
    if (!OpenWithDesktop(job.path))
        ShowMessageBox(std::string(Tr("The report was saved as ", "报告已保存为 ")) + job.path
                           + Tr(", but no program opened it.", "，但没有程序打开它。"),
                       MsgBox::MB_OK | MsgBox::MB_ICONINFORMATION);
    return result;
}
