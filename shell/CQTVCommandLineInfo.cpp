// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CQTVCommandLineInfo.h"

namespace {

bool IsSwitch(const QString& token)
{
    if (token.startsWith(QLatin1Char('-')))
        return true;
    // An absolute path starts with "/" as well; a switch has no second "/".
    return token.startsWith(QLatin1Char('/')) && token.indexOf(QLatin1Char('/'), 1) < 0;
}

} // namespace

void CQTVCommandLineInfo::ParseCommandLine(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& token = arguments[i];
        const bool last = i + 1 == arguments.size();
        if (IsSwitch(token))
            ParseParam(token.mid(1), true, last);
        else
            ParseParam(token, false, last);
    }
}

void CQTVCommandLineInfo::ParseParam(const QString& param, bool flag, bool last)
{
    if (flag) {
        ParseParamFlag(param);
    } else if (InReportMode()) {
        // The report arguments never become the file to open; a third one
        // replaces the output folder.
        if (m_strFirstArg.isEmpty())
            m_strFirstArg = param;
        else
            m_strSecondArg = param;
    } else {
        ParseParamNotFlag(param);
    }
    ParseLast(last);
}

void CQTVCommandLineInfo::ParseParamFlag(const QString& param)
{
    // Case-sensitive on purpose: "REPORT" is no report switch.
    if (param == QLatin1String("report")) {
        m_nShellCommand = FileNew;
        m_nReportMode = kReportMode;
    } else if (param == QLatin1String("projectreport")) {
        m_nShellCommand = FileNew;
        m_nReportMode = kProjectReportMode;
    }
    // Other switches (embedding, automation, registration, printing) belong
    // to a desktop integration this platform does not have: ignored.
}

void CQTVCommandLineInfo::ParseParamNotFlag(const QString& param)
{
    // The first plain token names the file; later ones are ignored.
    if (m_strFileName.isEmpty())
        m_strFileName = param;
}

void CQTVCommandLineInfo::ParseLast(bool last)
{
    if (last && m_nShellCommand == FileNew && !m_strFileName.isEmpty())
        m_nShellCommand = FileOpen;
}

bool CQTVCommandLineInfo::InReportMode() const
{
    return m_nReportMode == kReportMode || m_nReportMode == kProjectReportMode;
}

bool CQTVCommandLineInfo::IsReportMode() const
{
    return InReportMode() && !m_strFirstArg.isEmpty() && !m_strSecondArg.isEmpty();
}

bool CQTVCommandLineInfo::IsOpenFileCommand() const
{
    return m_nShellCommand == FileOpen && !m_strFileName.isEmpty();
}
