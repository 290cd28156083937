// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DesktopOpen.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <utility>

namespace {

bool OpenWithDesktopServices(const std::string& path)
{
    // A file URL, never a command line: the path cannot turn into options
    // or commands of the program that opens it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

DesktopOpenFunction& Opener()
{
    static DesktopOpenFunction open = &OpenWithDesktopServices;
    return open;
}

} // namespace

bool OpenWithDesktop(const std::string& path)
{
    return Opener()(path);
}

DesktopOpenFunction SetDesktopOpenFunction(DesktopOpenFunction open)
{
    DesktopOpenFunction previous = std::move(Opener());
    Opener() = open ? std::move(open) : DesktopOpenFunction(&OpenWithDesktopServices);
    return previous;
}
