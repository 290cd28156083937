// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "IntegrityWordExport.h"

#include "AppSettings.h"
#include "CCustomerIntergrityReport.h"
#include "CDrawIntergrityReport.h"
#include "CReportDictionary.h"
#include "FileErrorMessage.h"
#include "ProgramUtils.h"
#include "SourceTemplateFolder.h"
#include "WordDocument.h"

#include <cerrno>
#include <filesystem>
#include <memory>

namespace {

bool English()
{
    return g_UiLanguage == 1;
}

bool IsFolder(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// The template is checked before any document is made, so that the
// caller gets one message saying what is wrong with it.
std::string CheckTemplate(const std::string& path)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return "报告模板\"" + path + "\"不存在，导出Doc失败！";
    WordDocument::LoadError why = WordDocument::LoadError::None;
    int error = 0;
    if (WordDocument::Load(path, why, error))
        return {};
    switch (why) {
    case WordDocument::LoadError::MacroEnabled:
        return English() ? "The report template \"" + path + "\" holds macros; templates with macros are not used."
                         : "报告模板\"" + path + "\"含有宏，不能使用含宏的模板！";
    case WordDocument::LoadError::CannotOpen:
        return FileErrorText(path, error);
    default:
        return English() ? "The report template \"" + path + "\" is not a Word document (.docx)."
                         : "报告模板\"" + path + "\"不是Word文档(.docx)，导出Doc失败！";
    }
}

// The curves of the drawn integrity report, painted as a metafile at the
// cell's size for the pile the dictionary has selected.
bool PaintDrawnCurves(CIntergrityPrintContent& content, CReportDictionary& dictionary, int widthMm, int heightMm,
                      const std::string& path)
{
    CDrawIntergrityReport painter(&content, &dictionary);
    return painter.ExportEmf(widthMm, heightMm, path);
}

} // namespace

std::string GetIntegrityTemplateFolder()
{
    const std::string app = GetModuleFolder();
    if (IsFolder(app + "Dot"))
        return app + "Dot/";
    if (!app.empty() && IsFolder(app + "../share/tarvex/Dot"))
        return app + "../share/tarvex/Dot/";
    // Run from the build tree: the templates of the sources.
    return std::string(SourceTemplateFolder()) + "/";
}

std::string GetIntegrityTemplatePath(int style)
{
    return GetIntegrityTemplateFolder() + CIntergrityPrintContent::GetTemplateName(style);
}

IntegrityWordResult WriteIntegrityWordReport(const IntegrityWordRequest& request)
{
    IntegrityWordResult result;
    if (request.content == nullptr) {
        result.message = English() ? "No report options." : "没有报告选项。";
        return result;
    }
    result.message = CheckTemplate(request.templatePath);
    if (!result.message.empty())
        return result;

    std::unique_ptr<CIntergrityReport> writer;
    if (request.content->m_nReportStyle == 0)
        writer = std::make_unique<CIntergrityReport>(request.pageSettings);
    else
        writer = std::make_unique<CCustomerIntergrityReport>(request.pageSettings);
    // The document is saved here and shown below, not on destruction.
    writer->m_bKeepOpen = 0;
    writer->SetCurvePicture(request.paintCurves ? request.paintCurves : CurvePictureFunction(PaintDrawnCurves));
    if (!writer->NewDocument(request.templatePath)) {
        result.message = English() ? "The report template could not be opened." : "报告模板无法打开，导出Doc失败！";
        return result;
    }
    writer->SetPileCount(request.pileCount);
    CIntergrityPrintContent options = *request.content;
    if (!writer->WriteReport(&options, request.dictionary)) {
        result.message = writer->GetLastError();
        return result;
    }
    int error = writer->PictureWriteError();
    // A report without the curves it was to hold is not saved over the
    // engineer's old one. The picture that failed has said so under its
    // own name; the report's folder is not blamed for the temporary's.
    if (error != 0)
        return result;
    if (!writer->m_wdDoc->Save(request.outputPath, error)) {
        result.message = WriteErrorText(request.outputPath, error != 0 ? error : EIO);
        return result;
    }
    result.pages = writer->GetPageCount();
    result.ok = true;
    // Shown as the writer shows its documents: the saved file opened with
    // the desktop's program (a program that cannot be started is told by
    // the writer's own message).
    if (request.openWhenDone) {
        writer->ShowApplication();
        writer->ReleaseAll();
    }
    return result;
}
