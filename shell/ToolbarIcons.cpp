// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ToolbarIcons.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ToolbarIcons {
namespace {

// Every glyph is drawn in a 32 x 32 box; the engine scales it to the button.
constexpr qreal kBox = 32.0;
// This is a width in box units and is scaled along with the glyph, so a 16-pixel button draws it
// 1.2 pixels wide.
constexpr qreal kStroke = 2.4;

// Round caps reach half the pen width past each end point, and round joins soften the corners of
// paths and polylines.
QPen Stroke(const QColor& ink, qreal width = kStroke)
{
    return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The copy keeps the ink's hue and changes only its alpha. Alpha 50 of 255 gives a fill at about a
// fifth of full opacity.
QColor Tint(const QColor& ink, int alpha)
{
    QColor c = ink;
    c.setAlpha(alpha);
    return c;
}

// A filled arrow head with its tip at `tip`, pointing along `dir` (unit).
void ArrowHead(QPainter& p, QPointF tip, QPointF dir, const QColor& ink, qreal size = 6.0)
{
    // perp is dir turned a quarter turn. With tip (16,4), dir (0,-1) and size 10, the base is
    // (16,14) and the corners are (23.5,14) and (8.5,14), so the head is size long and 1.5 times
    // size wide.
    const QPointF perp(-dir.y(), dir.x());
    const QPointF base = tip - dir * size;
    const QPointF head[3] = {tip, base + perp * (size * 0.75), base - perp * (size * 0.75)};
    p.setPen(Stroke(ink, 1.0));
    p.setBrush(ink);
    p.drawPolygon(head, 3);
    // The brush is reset so that strokes drawn after the head are not filled.
    p.setBrush(Qt::NoBrush);
}

// An arc about `centre` from startDeg over sweepDeg (counter-clockwise
// positive, 0 at three o'clock) with an arrow head at its end.
void ArcArrow(QPainter& p, QPointF centre, qreal radius, qreal startDeg, qreal sweepDeg, const QColor& ink)
{
    // The box bounds the circle, since arcMoveTo and arcTo take the ellipse's bounding rectangle.
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.arcMoveTo(box, startDeg);
    // Leave room for the head so the line does not poke through its tip.
    const qreal headDeg = (5.0 / radius) * 180.0 / std::numbers::pi * (sweepDeg < 0 ? -1.0 : 1.0);
    path.arcTo(box, startDeg, sweepDeg - headDeg);
    p.setPen(Stroke(ink));
    p.drawPath(path);
    const qreal end = (startDeg + sweepDeg) * std::numbers::pi / 180.0;
    // The tip lies at the full sweep end. Sine is negated because screen y grows downward while
    // the angles count counter-clockwise.
    const QPointF tip = centre + QPointF(std::cos(end), -std::sin(end)) * radius;
    const qreal sign = sweepDeg < 0 ? -1.0 : 1.0;
    // The direction is the tangent of (cos, -sin), which is (-sin, -cos), flipped for clockwise
    // sweeps. An arc ending at 0 degrees counter-clockwise points (0,-1), straight up at three
    // o'clock.
    const QPointF dir(-std::sin(end) * sign, -std::cos(end) * sign);
    ArrowHead(p, tip, dir, ink);
}

void Text(QPainter& p, const QRectF& box, const QString& text, qreal pixelSize, const QColor& ink)
{
    QFont font;
    // The size is in box units and is truncated to whole units before the painter's scale is
    // applied.
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, text);
}

// The page's top-right corner is cut from (21,3) to (26,8), and the polyline draws the folded
// flap. The white fill covers anything drawn before it.
void Document(QPainter& p, const QColor& ink)
{
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(21, 3);
    page.lineTo(26, 8);
    page.lineTo(26, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    p.setPen(Stroke(ink, 2.0));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(21, 3), QPointF(21, 8), QPointF(26, 8)}));
}

void Magnifier(QPainter& p, QPointF centre, qreal radius, const QColor& ink)
{
    p.setPen(Stroke(ink));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(Qt::NoBrush);
    // 0.7071 is about the cosine of 45 degrees, so rim is the circle's lower-right point. At
    // radius 9 the handle runs from centre plus (6.36,6.36) to centre plus (13.56,13.56).
    const QPointF rim = centre + QPointF(radius, radius) * 0.7071;
    p.setPen(Stroke(ink, 3.6));
    p.drawLine(rim, rim + QPointF(radius, radius) * 0.8);
}

void Draw(QPainter& p, Glyph glyph, const QColor& ink)
{
    // Every glyph starts from the default pen and no brush. Transforms set by the arrow and rotate
    // cases are not undone here; paint's save and restore undo them.
    p.setPen(Stroke(ink));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Open: {
        QPainterPath folder;
        folder.moveTo(3, 8);
        folder.lineTo(12, 8);
        folder.lineTo(15, 11);
        folder.lineTo(29, 11);
        folder.lineTo(29, 26);
        folder.lineTo(3, 26);
        folder.closeSubpath();
        p.setBrush(Tint(ink, 50));
        p.drawPath(folder);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(3, 15), QPointF(29, 15));
        break;
    }
    case Glyph::Save:
        p.setBrush(Tint(ink, 50));
        p.drawRoundedRect(QRectF(5, 5, 22, 22), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 5, 12, 7));
        p.drawRect(QRectF(9, 17, 14, 10));
        break;
    case Glyph::Picture:
        p.drawRect(QRectF(4, 6, 24, 20));
        p.drawPolyline(QPolygonF({QPointF(6, 24), QPointF(13, 15), QPointF(18, 20), QPointF(22, 16),
                                  QPointF(26, 22)}));
        p.setBrush(ink);
        p.drawEllipse(QPointF(21, 11), 2.0, 2.0);
        break;
    case Glyph::AnalysisChart:
        p.drawPolyline(QPolygonF({QPointF(5, 4), QPointF(5, 27), QPointF(28, 27)}));
        p.drawPolyline(QPolygonF({QPointF(6, 22), QPointF(10, 8), QPointF(14, 20), QPointF(18, 14),
                                  QPointF(22, 19), QPointF(27, 17)}));
        p.setPen(QPen(ink, 1.4, Qt::DashLine));
        p.drawLine(QPointF(18, 4), QPointF(18, 26));
        break;
    case Glyph::ResultTable:
        p.drawRect(QRectF(4, 6, 24, 20));
        p.setPen(Stroke(ink, 1.4));
        for (const qreal y : {11.0, 16.0, 21.0})
            p.drawLine(QPointF(4, y), QPointF(28, y));
        p.drawLine(QPointF(12, 6), QPointF(12, 26));
        break;
    case Glyph::PileSetting: {
        p.setBrush(ink);
        p.drawRect(QRectF(9, 2, 14, 5));
        QPainterPath pile;
        pile.moveTo(13, 10);
        pile.lineTo(19, 10);
        pile.lineTo(19, 25);
        pile.lineTo(16, 29);
        pile.lineTo(13, 25);
        pile.closeSubpath();
        p.setBrush(Tint(ink, 60));
        p.drawPath(pile);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(3, 18), QPointF(11, 18));
        p.drawLine(QPointF(21, 18), QPointF(29, 18));
        break;
    }
    case Glyph::ArrowUp:
    case Glyph::ArrowDown:
    case Glyph::ArrowLeft:
    case Glyph::ArrowRight: {
        // Each arrow is drawn pointing up and then turned. Screen rotation is clockwise, so 90
        // degrees gives right and 270 gives left.
        const qreal turn = glyph == Glyph::ArrowUp     ? 0.0
                           : glyph == Glyph::ArrowRight ? 90.0
                           : glyph == Glyph::ArrowDown  ? 180.0
                                                        : 270.0;
        // Translating to the box centre, rotating and translating back makes the turn happen about
        // (16,16).
        p.translate(16, 16);
        p.rotate(turn);
        p.translate(-16, -16);
        p.setPen(Stroke(ink, 3.2));
        p.drawLine(QPointF(16, 28), QPointF(16, 12));
        // A size-10 head with its tip at y 4 has its base at y 14, which hides the shaft's end at
        // y 12.
        ArrowHead(p, QPointF(16, 4), QPointF(0, -1), ink, 10.0);
        break;
    }
    case Glyph::RotateUp:
    case Glyph::RotateDown: {
        // Translating by the box height and scaling y by -1 maps y to 32 minus y. The pivot (5,25)
        // then sits at (5,7), and the arc's counter-clockwise turn appears clockwise.
        if (glyph == Glyph::RotateDown) {
            p.translate(0, kBox);
            p.scale(1, -1);
        }
        const QPointF pivot(5, 25);
        p.setPen(Stroke(ink, 1.6));
        p.drawLine(pivot, QPointF(29, 25));
        p.setPen(Stroke(ink));
        p.drawLine(pivot, QPointF(27, 9));
        p.setBrush(ink);
        p.drawEllipse(pivot, 2.0, 2.0);
        p.setBrush(Qt::NoBrush);
        // The 30-degree arc stays below the lever, which rises 16 over 22 for about 36 degrees.
        ArcArrow(p, pivot, 17.0, 0.0, 30.0, ink);
        break;
    }
    case Glyph::Reverse: {
        p.setPen(Stroke(ink, 1.4));
        p.drawLine(QPointF(3, 16), QPointF(21, 16));
        QPainterPath up;
        up.moveTo(4, 16);
        up.cubicTo(8, 3, 16, 3, 20, 16);
        p.setPen(Stroke(ink));
        p.drawPath(up);
        // The lower half mirrors the upper curve about y 16 and is drawn dashed.
        QPainterPath down;
        down.moveTo(4, 16);
        down.cubicTo(8, 29, 16, 29, 20, 16);
        p.setPen(QPen(ink, 2.0, Qt::DashLine, Qt::RoundCap));
        p.drawPath(down);
        p.setPen(Stroke(ink));
        // The shaft runs from 10 to 22, where the bases of the two size-6 heads (tips at 4 and 28)
        // meet it.
        p.drawLine(QPointF(26, 10), QPointF(26, 22));
        ArrowHead(p, QPointF(26, 4), QPointF(0, -1), ink, 6.0);
        ArrowHead(p, QPointF(26, 28), QPointF(0, 1), ink, 6.0);
        break;
    }
    case Glyph::Filter: {
        QPainterPath funnel;
        funnel.moveTo(4, 5);
        funnel.lineTo(28, 5);
        funnel.lineTo(18, 17);
        funnel.lineTo(18, 26);
        funnel.lineTo(14, 29);
        funnel.lineTo(14, 17);
        funnel.closeSubpath();
        p.setBrush(Tint(ink, 50));
        p.drawPath(funnel);
        break;
    }
    case Glyph::Restore:
        // The arc runs from -60 degrees through 270 degrees counter-clockwise and ends at 210
        // degrees, leaving a quarter of the circle open.
        ArcArrow(p, QPointF(16, 17), 10.0, -60.0, 270.0, ink);
        break;
    case Glyph::RotateZero:
        p.setPen(Stroke(ink, 1.6));
        p.drawLine(QPointF(3, 28), QPointF(29, 28));
        ArcArrow(p, QPointF(11, 13), 7.0, -30.0, 240.0, ink);
        Text(p, QRectF(16, 8, 16, 20), QStringLiteral("0"), 17, ink);
        break;
    case Glyph::Magnify:
    case Glyph::Reduce:
        // Magnify and Reduce share the lens and the horizontal bar; only Magnify adds the vertical
        // bar that makes a plus.
        Magnifier(p, QPointF(13, 13), 9.0, ink);
        p.setPen(Stroke(ink, 2.2));
        p.drawLine(QPointF(9, 13), QPointF(17, 13));
        if (glyph == Glyph::Magnify)
            p.drawLine(QPointF(13, 9), QPointF(13, 17));
        break;
    case Glyph::LetterF:
        Text(p, QRectF(0, 0, kBox, kBox), QStringLiteral("F"), 24, ink);
        break;
    case Glyph::LetterV:
        Text(p, QRectF(0, 0, kBox, kBox), QStringLiteral("V"), 24, ink);
        break;
    case Glyph::StretchTime:
        p.drawLine(QPointF(16, 8), QPointF(16, 24));
        p.drawLine(QPointF(13, 16), QPointF(8, 16));
        p.drawLine(QPointF(19, 16), QPointF(24, 16));
        ArrowHead(p, QPointF(2, 16), QPointF(-1, 0), ink, 7.0);
        ArrowHead(p, QPointF(30, 16), QPointF(1, 0), ink, 7.0);
        break;
    case Glyph::CompressTime:
        p.drawLine(QPointF(15, 8), QPointF(15, 24));
        p.drawLine(QPointF(17, 8), QPointF(17, 24));
        p.drawLine(QPointF(2, 16), QPointF(6, 16));
        p.drawLine(QPointF(30, 16), QPointF(26, 16));
        ArrowHead(p, QPointF(13, 16), QPointF(1, 0), ink, 7.0);
        ArrowHead(p, QPointF(19, 16), QPointF(-1, 0), ink, 7.0);
        break;
    case Glyph::ReportSettings:
        Document(p, ink);
        p.setPen(Stroke(ink, 1.6));
        for (const qreal y : {12.0, 18.0, 24.0})
            p.drawLine(QPointF(10, y), QPointF(23, y));
        p.setBrush(ink);
        p.drawEllipse(QPointF(19, 12), 2.0, 2.0);
        p.drawEllipse(QPointF(13, 18), 2.0, 2.0);
        p.drawEllipse(QPointF(17, 24), 2.0, 2.0);
        break;
    case Glyph::ReportWord:
        Document(p, ink);
        Text(p, QRectF(7, 9, 19, 20), QStringLiteral("W"), 14, ink);
        break;
    case Glyph::ReportPreview:
        Document(p, ink);
        p.setPen(Stroke(ink, 1.4));
        p.drawLine(QPointF(10, 9), QPointF(18, 9));
        Magnifier(p, QPointF(15, 17), 5.5, ink);
        break;
    case Glyph::ReportPrint:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 9));
        p.setBrush(Tint(ink, 60));
        p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 19, 14, 10));
        break;
    case Glyph::Wave: {
        QPolygonF wave;
        // The 53 points run x from 3 to 29 in steps of 0.5. The sine covers two periods, and its
        // swing decays from 11 to about 0.9 (11 times e to the -2.5). It is subtracted so that
        // positive swings are drawn upward.
        for (int i = 0; i <= 52; ++i) {
            const double x = 3.0 + i * 0.5;
            const double t = i / 52.0;
            wave << QPointF(x, 16.0 - 11.0 * std::exp(-2.5 * t) * std::sin(4.0 * std::numbers::pi * t));
        }
        p.setPen(Stroke(ink, 1.4));
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
        p.setPen(Stroke(ink));
        p.drawPolyline(wave);
        break;
    }
    case Glyph::Dot:
        p.setBrush(Tint(ink, 120));
        p.drawEllipse(QPointF(16, 16), 3.0, 3.0);
        break;
    }
}

// The glyph is drawn as vectors at whatever size is asked for, so the icon keeps no pixmaps. A
// clone carries the same glyph and ink.
class GlyphEngine : public QIconEngine {
public:
    GlyphEngine(Glyph glyph, const QColor& ink) : m_Glyph(glyph), m_Ink(ink) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State /*state*/) override
    {
        // The glyph fills the largest centred square; an empty rect draws nothing.
        const qreal side = std::min(rect.width(), rect.height());
        if (side <= 0)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        // For a 24 x 16 rect at the origin, side is 16, the x offset is 4 and the scale is 0.5.
        painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / kBox, side / kBox);
        Draw(*painter, m_Glyph, InkFor(mode));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The pixmap has size times scale device pixels, and its ratio makes the painter work in
        // logical units. A 16 x 16 icon at scale 2 is 32 x 32 pixels and is transparent outside
        // the strokes.
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QIconEngine* clone() const override { return new GlyphEngine(m_Glyph, m_Ink); }
    QString key() const override { return QStringLiteral("tarvex-glyph"); }

private:
    // Disabled ignores the ink and uses a fixed grey, and Active uses lighter(200). The icon state
    // is never read, so On and Off look the same.
    QColor InkFor(QIcon::Mode mode) const
    {
        switch (mode) {
        case QIcon::Disabled:
            return QColor(160, 160, 160);
        case QIcon::Active:
            return m_Ink.lighter(200);
        case QIcon::Normal:
        case QIcon::Selected:
            break;
        }
        return m_Ink;
    }

    Glyph m_Glyph;
    QColor m_Ink;
};

} // namespace

QColor InkColor(Ink ink)
{
    // Plain, like any value not listed, falls through to the blue-grey default.
    switch (ink) {
    case Ink::Force:
        return QColor(0, 0, 150);
    case Ink::Velocity:
        return QColor(150, 0, 0);
    case Ink::Plain:
        break;
    }
    return QColor(40, 60, 110);
}

QIcon MakeIcon(Glyph glyph, Ink ink)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new GlyphEngine(glyph, InkColor(ink)));
}

} // namespace ToolbarIcons
