// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QBasicTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

// The progress window of the exports: a text and a progress bar. Until the
// work reports how far it is, the bar steps on a timer and fills once a
// second; the user cannot dismiss it with keys or clicks.
class CprogressDlg : public QWidget {
public:
    CprogressDlg();

    // The text in the interface language.
    static QString DefaultText();

    // Shows done of total as the bar's percentage from now on.
    void SetProgress(int done, int total);

    QLabel* TextLabel() const { return m_pText; }
    QProgressBar* ProgressBar() const { return m_pProgress; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_pText = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QBasicTimer m_timer;
    // Set once the work reports real progress; the timer then stops.
    bool m_bReported = false;
};
