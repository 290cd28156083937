// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QColor>
#include <QPen>
#include <QPoint>
#include <QSize>
#include <QString>

#include <QStringList>

class QBrush;
class QPainter;

// The font families a page's face is drawn with: the face as installed (or
// as the system stands in for it) for the Latin letters, then the
// Simplified Chinese face of the same look ("宋体" serif, "黑体" sans ...)
// for the Chinese letters. Needs a GUI application.
QStringList PageFontFamilies(const QString& face);

// A rectangle in logical units given by its four edges, as page layouts
// state them. On a page whose y axis points up, top is greater than bottom;
// nothing here normalises it.
struct LogicalRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const LogicalRect&) const = default;
};

// A font as page layouts ask for it. height < 0 is the character height,
// height > 0 the cell height (ascent plus descent), both in logical units.
// escapement turns the text, in tenths of a degree counter-clockwise.
struct LogicalFont {
    int height = 0;
    int weight = 400;
    int escapement = 0;
    QString face;
};

// The drawing surface of every printed page and chart: a QPainter with the
// logical coordinates, pen, font and text alignment that page layouts are
// written in.
//
// Logical points are mapped to device points here, never through a painter
// transform: a transform that turns the y axis up would mirror every text.
// Texts are placed by an explicit anchor (top, baseline or bottom; left,
// centre or right) because Qt draws from the baseline.
//
// Drawing operations are virtual so that tests can record what a layout
// draws in logical units.
class DeviceContext {
public:
    enum MapMode {
        MapText,       // device units, y down
        MapLoEnglish,  // 0.01 inch, y up from the top-left corner
        MapLoMetric,   // 0.1 mm, y up from the top-left corner
    };

    // Text alignment flags; combine one horizontal and one vertical flag.
    enum TextAlign {
        AlignLeft = 0,
        AlignRight = 2,
        AlignCenter = 6,
        AlignTop = 0,
        AlignBottom = 8,
        AlignBaseline = 24,
    };

    // printing: the page goes to a printer, a PDF or a print preview.
    DeviceContext(QPainter& painter, bool printing);
    virtual ~DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    QPainter& Painter() const { return m_painter; }
    bool IsPrinting() const { return m_bPrinting; }

    // Dots per inch of the device drawn on.
    int LogPixelsX() const { return m_nDpiX; }
    int LogPixelsY() const { return m_nDpiY; }
    // Size of the drawable area in device units.
    QSize DeviceSize() const;
    // Dots per inch of the screen, which point fonts are made against.
    static int ScreenLogPixelsY();

    void SetMapMode(MapMode mode);
    MapMode GetMapMode() const { return m_mapMode; }
    // Shrinks (or grows) everything drawn in a mapping of 0.01 inch or
    // 0.1 mm by the factor, fonts and pens included: a page laid out for
    // a taller sheet fits a smaller printable area. 1 by default.
    void SetPageScale(double scale) { m_fPageScale = scale > 0.0 ? scale : 1.0; }
    QPointF ToDevice(double x, double y) const;
    // A logical length along x in device units.
    double ScaleX(double length) const;

    // Pen width in logical units; 0 is one device unit.
    void SelectPen(const QPen& pen);
    const QPen& GetPen() const { return m_pen; }
    void SelectFont(const LogicalFont& font);
    const LogicalFont& GetFont() const { return m_font; }
    void SetTextAlign(int align) { m_nTextAlign = align; }
    int GetTextAlign() const { return m_nTextAlign; }
    void SetTextColor(const QColor& color) { m_textColor = color; }

    // Cell height, ascent, descent and average character width of the
    // selected font, in logical units.
    struct TextMetrics {
        int height = 0;
        int ascent = 0;
        int descent = 0;
        int aveCharWidth = 0;
    };
    TextMetrics GetTextMetrics() const;
    // Width and cell height of the text in the selected font, logical units.
    QSize GetTextExtent(const QString& text) const;

    void MoveTo(int x, int y);
    QPoint GetCurrentPosition() const { return m_current; }
    // A line from the current position, which then moves to (x, y).
    virtual void LineTo(int x, int y);
    virtual void TextOut(int x, int y, const QString& text);
    virtual void FillRect(const LogicalRect& rect, const QBrush& brush);

    // A point font "made against the screen": tenths of a point become a
    // character height of tenths x screen dpi / 720 logical units.
    static LogicalFont PointFont(int tenths, const QString& face);

private:
    double ScaleY() const;
    // The QFont for the selected logical font on this device.
    QFont DeviceFont() const;

    QPainter& m_painter;
    bool m_bPrinting;
    int m_nDpiX;
    int m_nDpiY;
    MapMode m_mapMode = MapText;
    double m_fPageScale = 1.0;
    QPen m_pen;
    LogicalFont m_font;
    int m_nTextAlign = AlignLeft | AlignTop;
    QColor m_textColor = Qt::black;
    QPoint m_current;
};
