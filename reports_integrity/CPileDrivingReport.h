// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

class CDrawPileDrivingReport;
class CPileDrivingPrintContent;
class CPileDrivingReportDictionary;

// Writes the pile-driving records report into a new Word document at path:
// per table page the header table and the per-blow table (the same rows the
// drawn pages show), then the figure pages drawn by figures. The page
// counts of content are set. False when nothing could be written (a file
// that could not be saved has been reported). show: the saved document is
// opened with the desktop's program.
bool WritePileDrivingReport(const CPileDrivingPrintContent& content, CPileDrivingReportDictionary& dictionary,
                            const CDrawPileDrivingReport& figures, int headerExtraRows, const std::string& path,
                            bool show = false);
