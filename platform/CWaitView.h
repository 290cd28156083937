// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;

// The busy window of the wait controller: a white, translucent window over
// the window it covers, with a rotating gradient ring and a red text whose
// dots cycle. It animates on its own timer while the work runs elsewhere.
class CWaitView : public QWidget {
public:
    // Covers the top-level window titled ownerTitle when both texts are
    // non-empty and such a window exists, else the screen's work area.
    CWaitView(const QString& secondText, const QString& ownerTitle);

    // The text in the interface language.
    static QString DefaultText();
    // Draws one frame (0 to 11) of the picture into a client area of that size.
    static void Render(QPainter& painter, QSize client, int frame, const QString& text);

    int Frame() const { return m_nFrame; }
    const QString& Text() const { return m_strText; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void renderBackBuffer();

    static constexpr int kTimerInterval = 100;
    QBasicTimer m_timer;
    QString m_strText;
    int m_nFrame = 0;
    // The frame is drawn here on the timer; painting only copies it.
    QImage m_backBuffer;
};
