// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Runs the command-line tool as a child process the way its tests need it:
// without a display, as a script on a build server runs it, and, when a
// settings folder is given, with that folder (XDG_CONFIG_HOME, and HOME when
// given) so that no stored selection of the machine's user changes what is
// written. With a desktop language (a LANG such as "zh_CN.UTF-8") the tool
// runs on a desktop that speaks only that: the caller's other locale
// variables are dropped.
#include "TestPaths.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline ToolRun RunQueryTool(const QStringList& arguments, const QString& settings = {}, const QString& home = {},
                            const QString& desktopLanguage = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (!desktopLanguage.isEmpty()) {
        for (const QString& name : env.keys())
            if (name.startsWith(QLatin1String("LC_")) || name == QLatin1String("LANGUAGE")
                || name == QLatin1String("FC_LANG"))
                env.remove(name);
        env.insert(QStringLiteral("LANG"), desktopLanguage);
    }
    if (!home.isEmpty())
        env.insert(QStringLiteral("HOME"), home);
    if (!settings.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString(InspectProgram()), arguments);
    ToolRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}
