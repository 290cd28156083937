// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <span>
#include <string>

class CCaseReportModel;
class FrameState;

// Where the items of a CASE report come from: the open record, or the CASE
// result files marked in the blow tree. Each marked file is read on its own
// beside the open record, which stays open with any unsaved analysis
// changes; the open file itself, when marked, is taken as it is now.

// The open record's texts into the model (its force unit applied), with
// the table captions and the tables' values.
void FillOpenRecordTexts(CCaseReportModel& model, const FrameState& frame, const std::string& enlargedEnd);
// Appends the open record as an item: its texts, made afresh (the model's
// texts may be another item's), and copies of its CASE computation and
// blow record. The model's own texts are not touched.
void AddOpenRecordItem(CCaseReportModel& model, const FrameState& frame, const std::string& enlargedEnd);
// Appends an item for each CASE result file in order; a path equal to the
// open record's is the open record. A file the reader refuses is skipped
// (the reader has said why). Returns the number of items added.
int AddCasFileItems(CCaseReportModel& model, std::span<const std::string> paths, const FrameState& frame,
                    const std::string& enlargedEnd);
// The CASE result files marked in the frame's test-file list as items.
// False when the list then holds no item.
bool BuildItemsFromCheckedCasFiles(CCaseReportModel& model, const FrameState& frame, const std::string& enlargedEnd);

// How the item list was made.
enum class ReportItemsFrom {
    OpenRecord,  // the open file is not a CASE result: one item, loaded
    MarkedFiles, // the marked CASE result files; no item loaded
    NoneMarked,  // a CASE result file is open but nothing usable is marked
};
// Clears the list and builds it as the report dialog does when it opens:
// the open record for any file but a CASE result, else the marked CASE
// result files. Sets the loaded item (0, or -1 for the file list). The
// message for NoneMarked is the caller's.
ReportItemsFrom BuildReportItems(CCaseReportModel& model, const FrameState& frame, const std::string& enlargedEnd);
