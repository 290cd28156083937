// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CaseReportBatch.h"

#include <string>

class CCaseReportModel;

// True where no dialog can be seen: neither DISPLAY nor WAYLAND_DISPLAY is
// set, or Qt draws off screen. Report mode then never waits for an answer.
bool IsHeadlessSession();

// The stored report selection for a run without the report dialog: the
// stored format, or format (0 to 4) when it is not negative, with that
// format's stored selection or else its defaults; the force unit and sensor
// captions of the program's settings.
void LoadStoredReportSelection(CCaseReportModel& model, int format);

// The batch export without any window: the list file's piles written into
// the folder with the stored selection. A listed line that names no
// readable CASE result file is skipped with its reason; an output folder
// that is not a folder, or a list without one readable record, sets the
// result's error. Messages of the readers go through the message sink.
CaseBatchResult RunStoredSelectionBatch(const std::string& listFile, const std::string& folder, int format = -1);
