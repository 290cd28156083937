// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportWordOutput.h"

#include "AppSettings.h"
#include "BusyJobs.h"
#include "CCarryCapacityReport.h"
#include "CCaseReportModel.h"
#include "FileDialogs.h"
#include "FileErrorMessage.h"
#include "LocalPath.h"
#include "MessageSink.h"
#include "ProgramUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Holds the messages the writer gives on its worker, where no box can be
// shown; they are shown once the work has ended.
class HeldMessages : public MessageSink {
public:
    HeldMessages() : m_pPrevious(SetMessageSink(this)) {}
    ~HeldMessages() override { Release(); }
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    int show(const std::string& text, const std::string& /*caption*/, unsigned /*type*/) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_Texts.push_back(text);
        return MsgBox::IDOK;
    }
    // Puts the program's sink back and gives the messages held.
    std::vector<std::string> Release()
    {
        if (m_bInstalled) {
            SetMessageSink(m_pPrevious);
            m_bInstalled = false;
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_Texts, {});
    }

private:
    MessageSink* m_pPrevious;
    bool m_bInstalled = true;
    std::mutex m_mutex;
    std::vector<std::string> m_Texts;
};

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
        result.error = WriteErrorText(job.path, error != 0 ? error : EIO);
        return result;
    }
    result.ok = true;
    result.items = job.model->GetPageItemCount();
    return result;
}

namespace {

// The document's name: the first item's pile, else a plain one, proposed in
// the save dialog started in the open record's folder.
std::string ChooseDocumentPath(CCaseReportModel& model, const QString& folder, QWidget* parent)
{
    model.LoadItem(0);
    std::string name = model.m_strProjectValues[1];
    // A pile name is text, never a path.
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
    if (name.empty() || name == "." || name == "..")
        name = Tr("Capacity Report", "承载力报告");
    FileDialogs::Request request;
    request.save = true;
    request.title = QString::fromUtf8(Tr("Output to Word", "输出DOC"));
    request.filters = {QStringLiteral("Word (*.docx)")};
    request.folder = folder;
    request.name = QString::fromStdString(name) + QStringLiteral(".docx");
    return localpath::ToBytes(FileDialogs::Run(parent, request));
}

} // namespace

CaseWordOutputResult OutputCaseReportToWord(CaseWordOutputJob job, QWidget* parent, const QString& folder)
{
    if (job.path.empty() && job.model != nullptr)
        job.path = ChooseDocumentPath(*job.model, folder, parent);
    if (job.path.empty())
        return {};

    // The screen is read here, on the GUI thread.
    const EmfReference reference = EmfReference::FromScreen();
    CaseWordOutputResult result;
    HeldMessages held;
    const CWorkerJob::Result ran = RunWithBusyText(
        QString::fromUtf8(Tr("Please wait for the report to complete", "正在导出承载力报告，请稍后...")),
        [&](JobControl&) { result = WriteCaseReportDocx(job, reference); });
    for (const std::string& text : held.Release())
        ShowInfoBox(text);
    if (ran != CWorkerJob::Result::Completed) {
        result.ok = false;
        if (result.error.empty())
            result.error = Tr("The report could not be written.", "无法写出报告。");
    }
    if (!result.ok) {
        ShowMessageBox(result.error, MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        return result;
    }
    if (job.openWhenWritten && !CWordOffice::OpenWithProgram(job.path))
        ShowMessageBox(std::string(Tr("The report was saved as ", "报告已保存为 ")) + job.path
                           + Tr(", but no program opened it.", "，但没有程序打开它。"),
                       MsgBox::MB_OK | MsgBox::MB_ICONINFORMATION);
    return result;
}
