// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The program started on a record as the desktop starts it, for the tests
// that leave the record by the language restart.
#pragma once

#include "CMainFrame.h"
#include "CTarvexApp.h"
#include "StartLanguage.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

// app started on record in English or Chinese, no language chosen before:
// frame becomes the window makeFrame made for it. frame is the caller's,
// since the application keeps the factory that sets it.
template <typename MakeFrame>
::testing::AssertionResult StartProgramOn(CTarvexApp& app, CMainFrame*& frame, const QString& record, bool english,
                                          MakeFrame makeFrame)
{
    frame = nullptr;
    QFile::remove(GetSettingsFolder() + QStringLiteral("Language.ini"));
    if (!WriteStartLanguage(english))
        return ::testing::AssertionFailure() << "the start language was not written";
    app.SetMainFrameFactory([&frame, makeFrame] {
        std::unique_ptr<CMainFrame> made = makeFrame();
        frame = made.get();
        return made;
    });
    if (!app.InitInstance({record}) || frame == nullptr)
        return ::testing::AssertionFailure() << "the program did not start on " << record.toStdString();
    return ::testing::AssertionSuccess();
}
