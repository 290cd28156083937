// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QBasicTimer>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

// What StartWaitThread shows: a window that takes the busy text.
class BusyTextWindow : public QWidget {
public:
    using QWidget::QWidget;
    virtual void SetBusyText(const QString& text) = 0;
};

// Where the dark busy window draws its parts for one arc angle.
struct PennwickLayout {
    QRect picture;
    QRect text;
    // The square the arc is drawn in and the arc's pen width.
    QRectF arc;
    float penWidth = 0.0f;
    // The band below the arc that holds the text, and the text's left edge.
    QRect band;
    int textLeft = 0;
};

// The dark grey, translucent busy window: a picture, an arc that grows by
// one step per tick and starts again after a full circle, and the busy text
// sliding right below it.
class CPennwickWait : public BusyTextWindow {
public:
    CPennwickWait();

    // The text shown until a caller gives its own.
    static QString DefaultText();
    static constexpr float kArcStep = 36.0f;
    // The layout for a client area, an arc angle and the text's measured width.
    static PennwickLayout Layout(QSize client, float angle, int textWidth);
    // The arc angle after that many ticks of the timer from the start.
    static float AngleAfterTicks(int ticks);
    // Draws the whole picture for an arc angle.
    static void Render(QPainter& painter, QSize client, float angle, const QString& text);

    void SetBusyText(const QString& text) override;
    const QString& BusyText() const { return m_strText; }
    float Angle() const { return m_fArcAngle; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QBasicTimer m_timer;
    QString m_strText;
    float m_fArcAngle = kArcStep;
};
