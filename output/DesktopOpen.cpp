// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DesktopOpen.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

bool OpenWithDesktop(const std::string& path)
{
    // A file URL, never a command line: the path cannot turn into options
    // or commands of the program that opens it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
