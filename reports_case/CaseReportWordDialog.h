// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

class CCaseResPSDlg;

// "Output to Word" of the CASE report dialog, once the dialog has read and
// checked its boxes: the report of its items in its format, into the file
// the engineer chooses (then opened with the desktop's program) or, in
// batch mode, into the dialog's save path.
void OutputCaseReportWordFromDialog(CCaseResPSDlg& dialog);
