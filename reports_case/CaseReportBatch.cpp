// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportBatch.h"

#include "CCaseReportModel.h"
#include "CReportGroupList.h"
#include "PathText.h"
#include "CaseReportItemSource.h"
#include "CaseReportWordOutput.h"
#include "FrameState.h"
#include "AppSettings.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* Tr(const char* english, const char* chinese)
{
    return g_UiLanguage == 1 ? english : chinese;
}

bool IsUnsafeByte(unsigned char c)
{
    return c < 0x20 || c == 0x7f || std::strchr("/\\:*?\"<>|", c) != nullptr;
}

// The folder's own path, resolved as far as it exists, for comparing.
fs::path Resolved(const fs::path& path)
{
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : resolved;
}

bool IsDirectlyInside(const fs::path& file, const fs::path& folder)
{
    if (file.filename().empty() || file.filename() == "." || file.filename() == "..")
        return false;
    return Resolved(file).parent_path() == Resolved(folder);
}

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// One pile into its own document: its record's texts and one item made
// from it alone. Empty when written, else why not.
std::string WritePile(const CaseBatchJob& job, FrameState& frame, const CReportPileItem& pile,
                      const std::string& path, const EmfReference& reference)
{
    CCaseReportModel& model = *job.model;
    if (!frame.OpenDataFile(pile.OriginalFile))
        return Tr("the file could not be read", "文件无法读取");
    // The header titles and the values typed for custom titles were chosen
    // once for all piles: the pile's texts must not replace them. Loading
    // the pile's item below maps the known titles to this pile's values.
    const auto header = model.m_strHeaderValues;
    FillOpenRecordTexts(model, frame, job.enlargedEnd);
    model.m_strHeaderValues = header;
    model.m_Items.Clear();
    const std::string file = frame.GetFilePath();
    AddCasFileItems(model, std::span<const std::string>(&file, 1), frame, job.enlargedEnd);
    model.m_nLoadedItem = -1;
    if (model.m_Items.GetCount() == 0)
        return Tr("the file could not be read", "文件无法读取");

    CaseWordOutputJob word;
    word.model = &model;
    word.page = job.page;
    word.openCalc = &frame.GetCaseCalc();
    word.openRecord = &frame.GetBlowRecord();
    word.twoHeaderRows = job.twoHeaderRows;
    word.path = path;
    word.openWhenWritten = false;
    const CaseWordOutputResult result = WriteCaseReportDocx(word, reference);
    return result.ok ? std::string() : result.error;
}

} // namespace

std::string MakeSafeNamePart(const std::string& text)
{
    std::string safe = text;
    for (char& c : safe) {
        if (IsUnsafeByte(static_cast<unsigned char>(c)))
            c = '_';
    }
    for (std::size_t at = safe.find(".."); at != std::string::npos; at = safe.find("..", at))
        safe.replace(at, 2, "__");
    return safe;
}

std::string ReportTimeStamp(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

std::string BuildReportFilePath(const std::string& folder, const std::string& project, const std::string& pile,
                                const std::string& stamp)
{
    const std::string stem = MakeSafeNamePart(project) + "_" + MakeSafeNamePart(pile) + "_" + MakeSafeNamePart(stamp);
    const fs::path dir(folder);
    fs::path path = dir / (stem + ".docx");
    // Two piles of the same project and ID within one second must not
    // overwrite each other.
    for (int n = 2; Exists(path); ++n)
        path = dir / (stem + "_" + std::to_string(n) + ".docx");
    if (!IsDirectlyInside(path, dir))
        return {};
    return path.string();
}

CaseBatchResult ExportCaseReportGroups(const CReportGroupList& groups, const CaseBatchJob& job,
                                       const EmfReference& reference)
{
    CaseBatchResult result;
    if (job.model == nullptr || job.page == nullptr) {
        result.error = Tr("No report to write.", "没有可导出的报告。");
        return result;
    }
    // Once for all piles, before any file is written.
    if (!job.model->CheckSelection()) {
        result.error = Tr("The report selection breaks a limit of its format.", "报告样式不符合该格式的限制。");
        return result;
    }
    // About 165 KB of samples per record: not on the stack.
    const auto frame = std::make_unique<FrameState>();
    for (int g = 0; g < groups.GetCount(); ++g) {
        const CReportGroup* group = groups.GetAt(g);
        for (int i = 0; i < group->GetCount(); ++i) {
            const CReportPileItem pile = *group->GetItem(i);
            const std::time_t now = job.now ? job.now() : std::time(nullptr);
            const std::string path =
                BuildReportFilePath(job.folder, group->GetProjectName(), pile.PileName, ReportTimeStamp(now));
            std::string reason;
            if (path.empty())
                reason = Tr("the document name would lie outside the output folder", "报告文件名超出输出文件夹");
            else
                reason = WritePile(job, *frame, pile, path, reference);
            if (reason.empty())
                result.written.push_back(path);
            else
                result.skipped.push_back({ShownPathText(pile.OriginalFile), reason, pile.OriginalFile});
            if (job.afterPile)
                job.afterPile(pile, reason.empty() ? path : std::string());
        }
    }
    return result;
}
