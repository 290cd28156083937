// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

// Sets a scratch folder as the user's config folder for its lifetime, so
// that what the program remembers starts empty and stays out of the
// tester's own profile.
class ConfigHomeScope {
public:
    ConfigHomeScope()
        : m_saved(qgetenv("XDG_CONFIG_HOME")), m_had(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_folder.path().toUtf8());
    }
    ~ConfigHomeScope()
    {
        if (m_had)
            qputenv("XDG_CONFIG_HOME", m_saved);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    ConfigHomeScope(const ConfigHomeScope&) = delete;
    ConfigHomeScope& operator=(const ConfigHomeScope&) = delete;

private:
    QTemporaryDir m_folder;
    QByteArray m_saved;
    bool m_had;
};
