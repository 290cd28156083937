// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPlaceholderFrame.h"

#include "AppSettings.h"

#include <QWidget>

#include <cstdio>

CPlaceholderFrame::CPlaceholderFrame()
{
    // The working area stays empty while no file is loaded.
    setCentralWidget(new QWidget(this));
    // The frame registers as observer first and then calls titleChanged itself, so the window
    // shows the state's title from the start rather than only after the first change.
    m_State.SetObserver(this);
    titleChanged();
}

bool CPlaceholderFrame::OpenDataFile(const QString& path)
{
    const QString text = g_UiLanguage == 1
                             ? QStringLiteral("Opening data files is not available in this version: %1")
                             : QStringLiteral("此版本尚不能打开数据文件：%1");
    std::fprintf(stderr, "%s\n", qUtf8Printable(text.arg(path)));
    // The path replaces %1 in the message; false tells the caller that no file was opened.
    return false;
}

void CPlaceholderFrame::CheckStandardMenu(int /*commandId*/) {}

void CPlaceholderFrame::titleChanged()
{
    setWindowTitle(QString::fromStdString(m_State.GetTitle()));
}
