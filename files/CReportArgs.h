// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

// The two arguments of the command-line report mode, kept between the
// start-up and the batch export: the list file and the output folder. One
// instance for the process, made on first use.
class CReportArgs {
public:
    // The instance; made, with both texts empty, on the first call after
    // start or after Release.
    static CReportArgs& GetInstance();
    // Deletes the instance, if any. For the end of the program.
    static void Release();

    void SetFirstArg(const std::string& text) { m_strFirstArg = text; }
    // The list file.
    std::string GetFirstArg() const { return m_strFirstArg; }
    void SetSecondArg(const std::string& text) { m_strSecondArg = text; }
    // The output folder.
    std::string GetSecondArg() const { return m_strSecondArg; }

    CReportArgs(const CReportArgs&) = delete;
    CReportArgs& operator=(const CReportArgs&) = delete;
    ~CReportArgs() = default;

private:
    CReportArgs() = default;

    std::string m_strFirstArg;
    std::string m_strSecondArg;
};
