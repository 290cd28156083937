// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// Shows and takes down the wait window (CWaitView) around long work. One
// instance; used on the GUI thread only. The window lives on the GUI thread
// and animates while the work runs on a worker or in steps; taking it down
// never waits for anything.
class CWaitController {
public:
    static CWaitController& Instance();
    // Stops a running window and deletes the instance; the next Instance()
    // makes a new one.
    static void Destroy();

    // The first text is only tested for being non-empty; the second is the
    // title of the window the wait window is to cover.
    void SetTexts(const QString& first, const QString& second);
    // Shows the wait window unless one runs; false when no window could be made.
    bool Start();
    // Clears both texts and takes the window down.
    void Stop();
    bool IsRunning() const { return m_bRunning; }

    // Makes the wait window from the second text and the owner title; tests
    // replace it. An empty function restores the real window. Returns the
    // previous one.
    using WindowFactory = std::function<QWidget*(const QString& secondText, const QString& ownerTitle)>;
    static WindowFactory SetWindowFactory(WindowFactory factory);

private:
    CWaitController() = default;

    QPointer<QWidget> m_pWindow;
    QString m_strOwnerTitle;
    QString m_strSecondText;
    bool m_bRunning = false;
};
