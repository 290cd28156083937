// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CTarvexApp.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

// Makes the program start in English or Chinese, as the language switch
// leaves it: Language.ini in the settings folder holds the language id
// (1033 English, 2052 Chinese). True when written.
inline bool WriteStartLanguage(bool english)
{
    const QString folder = GetSettingsFolder();
    if (!QDir().mkpath(folder))
        return false;
    QFile ini(folder + QStringLiteral("Language.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint32 lcid = english ? 1033 : 2052;
    return ini.write(reinterpret_cast<const char*>(&lcid), sizeof lcid) == sizeof lcid;
}
