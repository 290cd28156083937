// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>
#include <QStringList>

// The program's command line: a data file to open, or the batch report mode
// ("report" or "projectreport" after "/" or "-", then the list file and the
// output folder).
//
// A token that starts with "-" is a switch. One that starts with "/" is a
// switch only when no further "/" follows, so that "/report" is the switch
// and "/home/user/pile.VMD" is a path.
class CQTVCommandLineInfo {
public:
    enum ShellCommand {
        FileNew,
        FileOpen,
    };

    // The report modes of the two switches; both run the same export.
    static constexpr int kReportMode = 7;
    static constexpr int kProjectReportMode = 8;

    // Parses the tokens after the program name, in order.
    void ParseCommandLine(const QStringList& arguments);
    // One token: param without its switch prefix when flag is set; last is
    // set for the final token.
    void ParseParam(const QString& param, bool flag, bool last);

    // True for the report mode with both the list file and the output folder.
    bool IsReportMode() const;
    // True when a data file is to be opened.
    bool IsOpenFileCommand() const;

    int GetReportMode() const { return m_nReportMode; }
    // The list file.
    const QString& GetFirstReportArg() const { return m_strFirstArg; }
    // The output folder.
    const QString& GetSecondReportArg() const { return m_strSecondArg; }

    ShellCommand m_nShellCommand = FileNew;
    // The data file named on the command line, as given.
    QString m_strFileName;

private:
    void ParseParamFlag(const QString& param);
    void ParseParamNotFlag(const QString& param);
    void ParseLast(bool last);
    bool InReportMode() const;

    int m_nReportMode = -2;
    QString m_strSecondArg;
    QString m_strFirstArg;
};
