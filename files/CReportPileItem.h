// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

// One analysed pile: which data file was analysed, where the result record
// was saved and when, and the project, pile and instrument it belongs to.
// It is an entry of the analysis-record history and an item of the batch
// report lists.
//
// Copying is not plain: a copy and an assignment both take the time of the
// copy as their analysis time, and neither takes the project type of the
// source (a copy has the default one, an assignment keeps its own).
class CReportPileItem {
public:
    // The defaults, with the analysis time now.
    CReportPileItem();
    CReportPileItem(const CReportPileItem& other);
    CReportPileItem& operator=(const CReportPileItem& other);
    ~CReportPileItem() = default;

    // The defaults again, with the analysis time now.
    void Reset();
    // The analysis time becomes the current local time.
    void StampAnalysisTime();

    void SetOriginalFile(const std::string& path) { OriginalFile = path; }
    void SetAnalysisFile(const std::string& path) { AnalysisFile = path; }
    void SetFileType(int type) { FileType = type; }

    // Neither an original nor an analysis file.
    bool IsEmpty() const;
    // The same original and analysis files, compared exactly.
    bool IsSameFiles(const CReportPileItem& other) const;

    // The project type every item starts with.
    static constexpr const char* kDefaultProjectType = "声波";

    std::string ProjectType = kDefaultProjectType;
    std::string InstrumentNo;
    std::string ProjectName;
    std::string PileName;
    // The analysed data file.
    std::string OriginalFile;
    // The result record.
    std::string AnalysisFile;
    // Local time "%Y-%m-%d %H:%M:%S".
    std::string AnalysisTime;
    int FileType = 1;

private:
    void CopyFields(const CReportPileItem& other);
};
