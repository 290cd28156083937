// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ReportModeBatch.h"

#include "AppSettings.h"
#include "CCaseReportModel.h"
#include "CCaseResConfig.h"
#include "CPrintPageSettings.h"
#include "CReportListLoader.h"
#include "CTarvexApp.h"
#include "ForceUnit.h"

#include <QGuiApplication>

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Returns the English text when g_UiLanguage is 1, otherwise the Chinese text.
const char* Tr(const char* english, const char* chinese)
{
    return g_UiLanguage == 1 ? english : chinese;
}

} // namespace

bool IsHeadlessSession()
{
    const QString platform = QGuiApplication::platformName();
    // An offscreen or minimal platform is headless whatever the environment; otherwise both
    // display variables must be unset or empty.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return true;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void LoadStoredReportSelection(CCaseReportModel& model, int format)
{
    CCaseResConfig config(&model, CCaseResConfig::DefaultPath(GetSettingsFolder().toStdString()));
    // A config that fails to load leaves the model with a reset selection.
    if (!config.Load())
        model.ResetSelection();
    // A negative format keeps the stored one; a format equal to the stored one is not reloaded.
    if (format >= 0 && model.m_nFormat != format) {
        if (!config.LoadReport(format, true))
            model.ApplyFormatDefaults(format);
        model.m_nFormat = format;
    }
    // The previous and current format end up equal before that format's layout selection is
    // applied.
    model.m_nPrevFormat = model.m_nFormat;
    model.ApplyLayoutSelection(model.m_nFormat);
    model.SetForceUnit(GetForceUnitText().toStdString(), appSettings().m_fGravity);
    model.SetSensorCaptions(appSettings().m_nSensorMode);
}

CaseBatchResult RunStoredSelectionBatch(const std::string& listFile, const std::string& folder, int format)
{
    CaseBatchResult result;
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so a missing path and an
    // unreadable one both end here.
    if (!std::filesystem::is_directory(folder, ec)) {
        result.error = std::string(Tr("The output folder does not exist or is not a folder: ",
                                      "输出文件夹不存在或不是文件夹：")) + folder;
        return result;
    }
    CReportListLoader loader;
    std::vector<ListedFileRefusal> refused;
    loader.LoadFromListFile(listFile, &refused);
    // A list error stops the run before any export; lines the loader refused are only skipped.
    if (!loader.GetListError().empty()) {
        result.error = loader.GetListError();
        return result;
    }
    // Refused list lines come first in skipped, ahead of those the export skips.
    for (const ListedFileRefusal& refusal : refused)
        result.skipped.push_back({refusal.shown, refusal.reason, refusal.bytes});
    if (loader.GetGroupList().GetCount() == 0) {
        result.error = std::string(Tr("The list names no readable CASE result file: ",
                                      "列表中没有可读取的CASE结果文件：")) + listFile;
        return result;
    }

    // The job holds pointers to these locals, valid only for the export call below.
    CPrintPageSettings pageSettings;
    CCaseReportModel model(&pageSettings);
    LoadStoredReportSelection(model, format);
    CaseBatchJob job;
    job.model = &model;
    job.page = &pageSettings;
    job.folder = folder;
    CaseBatchResult written = ExportCaseReportGroups(loader.GetGroupList(), job);
    result.written = std::move(written.written);
    result.error = std::move(written.error);
    result.skipped.insert(result.skipped.end(), written.skipped.begin(), written.skipped.end());
    return result;
}
