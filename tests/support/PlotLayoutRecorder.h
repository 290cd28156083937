// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QColor>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextItem>

#include <map>
#include <string>
#include <tuple>
#include <vector>

// A paint device that keeps where each text and each curve of a picture
// went, in device pixels, with the clip rectangle each was drawn in: a wave
// plot is drawn clipped to its own picture, so the clip tells the plots of a
// page apart. Texts and lines are all it keeps.
class PlotLayoutRecorder : public QPaintDevice {
public:
    struct Text {
        QString text;
        QRectF box;
        QRectF clip;
    };
    struct Curve {
        QPolygonF points;
        QColor colour;
        QRectF clip;
    };

    PlotLayoutRecorder(int width, int height) : m_Engine(*this), m_nWidth(width), m_nHeight(height) {}
    ~PlotLayoutRecorder() override = default;

    QPaintEngine* paintEngine() const override { return &m_Engine; }

    std::vector<Text> texts;
    std::vector<Curve> curves;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_nWidth;
        case PdmHeight: return m_nHeight;
        case PdmWidthMM: return m_nWidth * 254 / 960;
        case PdmHeightMM: return m_nHeight * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(PlotLayoutRecorder& owner) : QPaintEngine(QPaintEngine::AllFeatures), m_Owner(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            const QFontMetricsF metrics(item.font());
            const QRectF box(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()),
                             metrics.ascent() + metrics.descent());
            m_Owner.texts.push_back({item.text(), painter()->combinedTransform().mapRect(box), Clip()});
        }
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
        {
            if (mode != PolylineMode)
                return;
            QPolygonF line;
            for (int i = 0; i < count; ++i)
                line << points[i];
            m_Owner.curves.push_back(
                {painter()->combinedTransform().map(line), painter()->pen().color(), Clip()});
        }
        void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
        {
            std::vector<QPointF> converted(points, points + count);
            drawPolygon(converted.data(), count, mode);
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        QRectF Clip() const
        {
            const QPainter* p = painter();
            const QRectF all(0, 0, m_Owner.m_nWidth, m_Owner.m_nHeight);
            return p->hasClipping() ? p->combinedTransform().mapRect(p->clipBoundingRect()) : all;
        }
        PlotLayoutRecorder& m_Owner;
    };

    mutable Engine m_Engine;
    int m_nWidth;
    int m_nHeight;
};

// What is wrong with the layout of the wave plots recorded: one message per
// fault, empty when every plot is laid out as an engineer reads it. A plot
// is what was drawn in one clip rectangle that holds a curve (a line of
// more than two points in a colour); its curves' area is where its curves
// run. In every plot:
// - every text lies inside the plot (nothing cut off) and clear of every
//   other text;
// - "T(/10ms)" and "2L/C" name rows of time numbers below the curves' area,
//   the numbers in their names' rows, also below it;
// - every legend (a text that is neither a number, with or without its unit,
//   nor a row's name) stands above the curves' area.
// The value numbers of the axes stand at the plot's left and right edges,
// beside the curves they scale, and are checked only for room and overlap.
inline QStringList PlotLayoutFaults(const PlotLayoutRecorder& recorder)
{
    const auto isNumber = [](const QString& text) {
        QString value = text.trimmed();
        if (value.endsWith(QLatin1Char(')')) && value.contains(QLatin1Char('(')))
            value.truncate(value.indexOf(QLatin1Char('(')));
        bool number = false;
        value.toDouble(&number);
        return number;
    };
    QStringList faults;
    using Key = std::tuple<double, double, double, double>;
    const auto key = [](const QRectF& r) { return Key{r.left(), r.top(), r.right(), r.bottom()}; };
    std::map<Key, QRectF> areas;
    for (const PlotLayoutRecorder::Curve& c : recorder.curves) {
        if (c.points.size() <= 2 || c.colour == QColor(Qt::black))
            continue;
        const QRectF run = c.points.boundingRect().intersected(c.clip);
        auto [it, added] = areas.try_emplace(key(c.clip), run);
        if (!added)
            it->second = it->second.united(run);
    }
    if (areas.empty())
        faults << QStringLiteral("no curves were drawn");
    const auto say = [&faults](const QString& what, const QRectF& box) {
        faults << QStringLiteral("%1 at (%2, %3, %4 x %5)")
                      .arg(what)
                      .arg(box.left())
                      .arg(box.top())
                      .arg(box.width())
                      .arg(box.height());
    };
    for (const auto& [clipKey, curves] : areas) {
        std::vector<const PlotLayoutRecorder::Text*> texts;
        for (const PlotLayoutRecorder::Text& t : recorder.texts) {
            if (key(t.clip) == clipKey)
                texts.push_back(&t);
        }
        const QRectF clip(QPointF(std::get<0>(clipKey), std::get<1>(clipKey)),
                          QPointF(std::get<2>(clipKey), std::get<3>(clipKey)));
        // Half a pixel of slack for the rounding of glyph metrics.
        const auto inner = [](const QRectF& r) { return r.adjusted(0.5, 0.5, -0.5, -0.5); };
        std::vector<double> nameRows;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const PlotLayoutRecorder::Text& t = *texts[i];
            if (!clip.adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.box))
                say(QStringLiteral("\"%1\" cut off by its plot").arg(t.text), t.box);
            for (std::size_t j = 0; j < i; ++j) {
                if (inner(t.box).intersects(inner(texts[j]->box)))
                    say(QStringLiteral("\"%1\" over \"%2\"").arg(t.text, texts[j]->text), t.box);
            }
            if (t.text == QLatin1String("T(/10ms)") || t.text == QLatin1String("2L/C")) {
                nameRows.push_back(t.box.top());
                if (t.box.top() < curves.bottom())
                    say(QStringLiteral("\"%1\" inside the curves' area").arg(t.text), t.box);
            } else if (!isNumber(t.text) && t.box.bottom() > curves.top() + 0.5) {
                say(QStringLiteral("legend \"%1\" not above the curves").arg(t.text), t.box);
            }
        }
        if (nameRows.size() != 2)
            faults << QStringLiteral("%1 time rows named in a plot").arg(nameRows.size());
        for (const double row : nameRows) {
            int numbers = 0;
            for (const PlotLayoutRecorder::Text* t : texts) {
                bool number = false;
                t->text.toInt(&number);
                numbers += number && t->box.top() == row ? 1 : 0;
            }
            if (numbers < 2)
                faults << QStringLiteral("a time row holds %1 numbers").arg(numbers);
        }
    }
    return faults;
}
