// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QImage>
#include <QWidget>

class CBlowRecord;
class CCaseCalc;
class QPainter;

// The "Value Result" page of the CASE result: three ruled tables of the
// current blow's results, the capacities for Jc 0.00 to 1.00, the single
// capacities at the stored settings, and the maxima in SI and imperial
// units. Drawn anew from the CASE computation at every repaint. Where the
// blow's velocity drift correction moved ZV far, the notice that says so
// stands under the tables.
class CCaseResGridPage : public QWidget {
public:
    explicit CCaseResGridPage(QWidget* parent = nullptr);

    void SetCaseCalc(const CCaseCalc* calc) { m_pCaseCalc = calc; }
    // The blow the computation was made from (not owned): its channels'
    // drift corrections.
    void SetBlowRecord(const CBlowRecord* blow) { m_pBlowRecord = blow; }

    // The picture for a rectangle of that size, kept until the next call.
    const QImage& RenderBitmap(const QRect& rc);
    // The three tables drawn into r on any painter.
    void paint(QPainter& painter, const QRect& r) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CCaseCalc* m_pCaseCalc = nullptr;
    const CBlowRecord* m_pBlowRecord = nullptr;
    QImage m_bitmap;
};
