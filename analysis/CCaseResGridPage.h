// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QImage>
#include <QWidget>

class CCaseCalc;
class QPainter;

// The "Value Result" page of the CASE result: three ruled tables of the
// current blow's results, the capacities for Jc 0.00 to 1.00, the single
// capacities at the stored settings, and the maxima in SI and imperial
// units. Drawn anew from the CASE computation at every repaint.
class CCaseResGridPage : public QWidget {
public:
    explicit CCaseResGridPage(QWidget* parent = nullptr);

    void SetCaseCalc(const CCaseCalc* calc) { m_pCaseCalc = calc; }

    // The picture for a rectangle of that size, kept until the next call.
    const QImage& RenderBitmap(const QRect& rc);
    // The three tables drawn into r on any painter.
    void paint(QPainter& painter, const QRect& r) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CCaseCalc* m_pCaseCalc = nullptr;
    QImage m_bitmap;
};
