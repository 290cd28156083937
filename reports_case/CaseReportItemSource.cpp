// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportItemSource.h"

#include "AppSettings.h"
#include "CCaseReportModel.h"
#include "CaseReportValues.h"
#include "DataFileType.h"
#include "FrameState.h"

#include <utility>
#include <vector>

namespace {

CaseReportContext OpenRecordContext(CCaseReportModel& model, const FrameState& frame, const std::string& enlargedEnd)
{
    CaseReportContext context = MakeFrameReportContext(frame, model.GetForceFactor());
    context.enlargedEnd = enlargedEnd;
    return context;
}

} // namespace

// Passes the frame's current info, parameters, computation and record, so the texts show the open
// record as it stands now, unsaved analysis changes included.
void FillOpenRecordTexts(CCaseReportModel& model, const FrameState& frame, const std::string& enlargedEnd)
{
    model.BuildReportTexts(frame.GetTestInfo(), frame.GetTestParams(), frame.GetCaseCalc(), frame.GetBlowRecord(),
                           OpenRecordContext(model, frame, enlargedEnd));
}

void AddOpenRecordItem(CCaseReportModel& model, const FrameState& frame, const std::string& enlargedEnd)
{
    // A fresh item filled from the frame, not from the model's texts, which may belong to another
    // item loaded earlier.
    CReportItem item;
    FillReportValues(frame.GetTestInfo(), frame.GetTestParams(), frame.GetCaseCalc(), frame.GetBlowRecord(),
                     OpenRecordContext(model, frame, enlargedEnd), item);
    // The item keeps its own computation and record, so the list still holds this record after the
    // frame moves on.
    item.SetCopies(&frame.GetCaseCalc(), &frame.GetBlowRecord());
    model.m_Items.Add(std::move(item));
}

int AddCasFileItems(CCaseReportModel& model, std::span<const std::string> paths, const FrameState& frame,
                    const std::string& enlargedEnd)
{
    int added = 0;
    for (const std::string& path : paths) {
        // An empty open path matches nothing, so an open record that has no file path is never
        // taken for a listed file.
        if (!frame.GetFilePath().empty() && path == frame.GetFilePath()) {
            AddOpenRecordItem(model, frame, enlargedEnd);
            ++added;
            continue;
        }
        CReportItem item;
        // A refused file adds nothing and is not counted, so added can be less than the number of
        // paths.
        if (!MakeCasFileReportItem(path, enlargedEnd, model.GetForceFactor(), item))
            continue;
        // Moved: a copy would recompute the item under the open record's
        // sensor arrangement.
        model.m_Items.Add(std::move(item));
        ++added;
    }
    return added;
}

bool BuildItemsFromCheckedCasFiles(CCaseReportModel& model, const FrameState& frame, const std::string& enlargedEnd)
{
    std::vector<TestFileInfo> marked;
    // Nothing marked returns false at once, before any file is read.
    if (frame.GetTestFiles().GetExpandedFiles(marked) == 0)
        return false;
    std::vector<std::string> paths;
    paths.reserve(marked.size());
    for (const TestFileInfo& file : marked)
        paths.push_back(file.m_strPath);
    AddCasFileItems(model, paths, frame, enlargedEnd);
    // Reports whether the list holds any item at all, not whether this call added one; after
    // BuildReportItems has cleared the list, the two agree.
    return model.m_Items.GetCount() > 0;
}

ReportItemsFrom BuildReportItems(CCaseReportModel& model, const FrameState& frame, const std::string& enlargedEnd)
{
    model.m_Items.Clear();
    // For any record type other than a CASE result there is one item, the open record, and it is
    // loaded at once as item 0.
    if (appSettings().m_nFileType != DataFileType::CaseResult) {
        AddOpenRecordItem(model, frame, enlargedEnd);
        model.LoadItem(0);
        return ReportItemsFrom::OpenRecord;
    }
    const bool any = BuildItemsFromCheckedCasFiles(model, frame, enlargedEnd);
    // With the file list no item is loaded, even when items were added, and the dialog starts from
    // the list.
    model.m_nLoadedItem = -1;
    return any ? ReportItemsFrom::MarkedFiles : ReportItemsFrom::NoneMarked;
}
