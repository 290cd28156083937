// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DeviceContext.h"

#include <QBrush>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// The size a font of height 0 gets: the device's own default text size.
constexpr int kDefaultPixelSize = 12;

int DeviceDpi(const QPainter& painter, bool x)
{
    const QPaintDevice* device = painter.device();
    if (device == nullptr)
        return 96;
    return x ? device->logicalDpiX() : device->logicalDpiY();
}

const QString kSerifSC = QStringLiteral("Noto Serif CJK SC");
const QString kSansSC = QStringLiteral("Noto Sans CJK SC");

// The Chinese faces the pages ask for, by the look each stands for.
const QString* ChineseFaceFamily(const QString& face)
{
    static const QHash<QString, const QString*> faces = {
        {QStringLiteral("宋体"), &kSerifSC},     {QStringLiteral("新宋体"), &kSerifSC},
        {QStringLiteral("SimSun"), &kSerifSC},   {QStringLiteral("NSimSun"), &kSerifSC},
        {QStringLiteral("仿宋"), &kSerifSC},     {QStringLiteral("FangSong"), &kSerifSC},
        {QStringLiteral("楷体"), &kSerifSC},     {QStringLiteral("KaiTi"), &kSerifSC},
        {QStringLiteral("黑体"), &kSansSC},      {QStringLiteral("SimHei"), &kSansSC},
        {QStringLiteral("微软雅黑"), &kSansSC},  {QStringLiteral("Microsoft YaHei"), &kSansSC},
    };
    const auto found = faces.constFind(face);
    return found != faces.constEnd() ? found.value() : nullptr;
}

} // namespace

QStringList PageFontFamilies(const QString& face)
{
    // The face as the system resolves it keeps the Latin letters (and the
    // widths the layouts were made with); Chinese letters fall back to the
    // Simplified Chinese forms of the face's look, never to the Japanese
    // ones the system would pick on its own. The face is resolved first, as
    // a face that is not installed would otherwise be skipped for the
    // fallback in every letter.
    static QHash<QString, QString> resolved;
    auto found = resolved.find(face);
    if (found == resolved.end()) {
        QFont probe;
        if (!face.isEmpty())
            probe.setFamily(face);
        found = resolved.insert(face, QFontInfo(probe).family());
    }
    const QString* chinese = ChineseFaceFamily(face);
    return {found.value(), chinese != nullptr ? *chinese : kSansSC};
}

DeviceContext::DeviceContext(QPainter& painter, bool printing)
    : m_painter(painter), m_bPrinting(printing), m_nDpiX(DeviceDpi(painter, true)),
      m_nDpiY(DeviceDpi(painter, false)), m_pen(Qt::black, 0)
{
}

QSize DeviceContext::DeviceSize() const
{
    const QPaintDevice* device = m_painter.device();
    return device != nullptr ? QSize(device->width(), device->height()) : QSize();
}

int DeviceContext::ScreenLogPixelsY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
}

void DeviceContext::SetMapMode(MapMode mode)
{
    m_mapMode = mode;
}

double DeviceContext::ScaleX(double length) const
{
    switch (m_mapMode) {
    case MapLoEnglish:
        return length * m_nDpiX / 100.0 * m_fPageScale;
    case MapLoMetric:
        return length * m_nDpiX / 254.0 * m_fPageScale;
    case MapText:
        break;
    }
    return length;
}

double DeviceContext::ScaleY() const
{
    switch (m_mapMode) {
    case MapLoEnglish:
        return -m_nDpiY / 100.0 * m_fPageScale;
    case MapLoMetric:
        return -m_nDpiY / 254.0 * m_fPageScale;
    case MapText:
        break;
    }
    return 1.0;
}

QPointF DeviceContext::ToDevice(double x, double y) const
{
    return {ScaleX(x), y * ScaleY()};
}

void DeviceContext::SelectPen(const QPen& pen)
{
    m_pen = pen;
}

void DeviceContext::SelectFont(const LogicalFont& font)
{
    m_font = font;
}

QFont DeviceContext::DeviceFont() const
{
    QFont font;
    font.setFamilies(PageFontFamilies(m_font.face));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(m_font.weight, 1, 1000)));
    const double scale = std::fabs(ScaleY());
    double pixels = kDefaultPixelSize;
    if (m_font.height < 0) {
        pixels = -m_font.height * scale;
    } else if (m_font.height > 0) {
        // A cell height: the em that gives this ascent plus descent.
        QFont probe(font);
        probe.setPixelSize(1000);
        const double cell = QFontMetricsF(probe, m_painter.device()).height();
        pixels = m_font.height * scale * (cell > 0.0 ? 1000.0 / cell : 1.0);
    }
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    return font;
}

DeviceContext::TextMetrics DeviceContext::GetTextMetrics() const
{
    const QFontMetricsF fm(DeviceFont(), m_painter.device());
    const double sx = std::fabs(ScaleX(1.0));
    const double sy = std::fabs(ScaleY());
    TextMetrics metrics;
    metrics.height = static_cast<int>(std::lround(fm.height() / sy));
    metrics.ascent = static_cast<int>(std::lround(fm.ascent() / sy));
    metrics.descent = static_cast<int>(std::lround(fm.descent() / sy));
    metrics.aveCharWidth = static_cast<int>(std::lround(fm.averageCharWidth() / sx));
    return metrics;
}

QSize DeviceContext::GetTextExtent(const QString& text) const
{
    const QFontMetricsF fm(DeviceFont(), m_painter.device());
    const double sx = std::fabs(ScaleX(1.0));
    const double sy = std::fabs(ScaleY());
    return {static_cast<int>(std::lround(fm.horizontalAdvance(text) / sx)),
            static_cast<int>(std::lround(fm.height() / sy))};
}

void DeviceContext::MoveTo(int x, int y)
{
    m_current = QPoint(x, y);
}

void DeviceContext::LineTo(int x, int y)
{
    QPen pen(m_pen);
    // Widths are logical like every other length; 0 stays one device unit.
    pen.setWidthF(m_pen.widthF() > 0.0 ? std::max(1.0, std::fabs(ScaleX(m_pen.widthF()))) : 0.0);
    m_painter.setPen(pen);
    m_painter.drawLine(ToDevice(m_current.x(), m_current.y()), ToDevice(x, y));
    m_current = QPoint(x, y);
}

void DeviceContext::TextOut(int x, int y, const QString& text)
{
    const QFont font = DeviceFont();
    const QFontMetricsF fm(font, m_painter.device());
    double dx = 0.0;
    if ((m_nTextAlign & AlignCenter) == AlignCenter)
        dx = -fm.horizontalAdvance(text) / 2.0;
    else if ((m_nTextAlign & AlignRight) == AlignRight)
        dx = -fm.horizontalAdvance(text);
    double dy = fm.ascent();
    if ((m_nTextAlign & AlignBaseline) == AlignBaseline)
        dy = 0.0;
    else if ((m_nTextAlign & AlignBottom) == AlignBottom)
        dy = -fm.descent();

    m_painter.save();
    m_painter.setFont(font);
    m_painter.setPen(QPen(m_textColor));
    m_painter.translate(ToDevice(x, y));
    // Turning is the one transform texts get; it never mirrors them.
    if (m_font.escapement != 0)
        m_painter.rotate(-m_font.escapement / 10.0);
    m_painter.drawText(QPointF(dx, dy), text);
    m_painter.restore();
}

void DeviceContext::FillRect(const LogicalRect& rect, const QBrush& brush)
{
    const QRectF area = QRectF(ToDevice(rect.left, rect.top), ToDevice(rect.right, rect.bottom)).normalized();
    m_painter.fillRect(area, brush);
}

LogicalFont DeviceContext::PointFont(int tenths, const QString& face)
{
    // Rounded like a multiply-and-divide of the screen's resolution.
    const long long dpi = ScreenLogPixelsY();
    const long long product = static_cast<long long>(tenths) * dpi;
    const long long height = product >= 0 ? (product + 360) / 720 : (product - 360) / 720;
    LogicalFont font;
    font.height = -static_cast<int>(height);
    font.face = face;
    return font;
}
