// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportDocx.h"

#include "CaseReportCommand.h"
#include "CaseReportWordOutput.h"

// Writes the prepared CASE report into a Word document at path by handing the job's model, page
// settings and open record to WriteCaseReportDocx, returning 1 after its error on err.
int WriteCaseReportDocxFile(CaseReportJob& job, const std::string& path, int& /*pages*/, std::ostream& err)
{
    CaseWordOutputJob word;
    word.model = job.model.get();
    word.page = &job.pageSettings;
    // Needs job.frame already made, as PrepareCaseReport does before any output.
    word.openCalc = &job.frame->GetCaseCalc();
    word.openRecord = &job.frame->GetBlowRecord();
    word.path = path;
    const CaseWordOutputResult result = WriteCaseReportDocx(word);
    if (!result.ok) {
        err << "tarvex-inspect report case: " << result.error << "\n";
        return 1;
    }
    return 0;
}
