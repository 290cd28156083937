// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "EmfPaintDevice.h"

#include "CBmpWriter.h"
#include "SafeSaveFile.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextItem>
#include <QTransform>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

// Record types.
enum : std::uint32_t {
    // Type codes of the metafile records this writer emits. Each Record begins with one of them.
    kEmrHeader = 1,
    kEmrPolygon = 3,
    kEmrPolyline = 4,
    kEmrPolyPolygon = 8,
    kEmrEof = 14,
    kEmrSetMapMode = 17,
    kEmrSetBkMode = 18,
    kEmrSetPolyFillMode = 19,
    kEmrSetTextAlign = 22,
    kEmrSetTextColor = 24,
    kEmrIntersectClipRect = 30,
    kEmrSaveDc = 33,
    kEmrRestoreDc = 34,
    kEmrSelectObject = 37,
    kEmrCreatePen = 38,
    kEmrCreateBrushIndirect = 39,
    kEmrDeleteObject = 40,
    kEmrStretchDiBits = 81,
    kEmrExtCreateFontIndirectW = 82,
    kEmrExtTextOutW = 84,
};

// Stock objects. Selecting one releases a created pen, brush or font before that object is
// deleted.
constexpr std::uint32_t kNullBrush = 0x80000005;
constexpr std::uint32_t kNullPen = 0x80000008;
constexpr std::uint32_t kSystemFont = 0x8000000D;
// Object-table slots, one each for pen, brush and font. Each is deleted after its draw, so the
// slot is free again for the next one.
constexpr std::uint32_t kPenHandle = 1;
constexpr std::uint32_t kBrushHandle = 2;
constexpr std::uint32_t kFontHandle = 3;
// The handle count written in the header. It is larger than the highest slot used.
constexpr std::uint16_t kHandleCount = 4;
// Bytes of the header record's fixed part: 8 for type and size plus the 100 bytes of fields
// Bytes() writes. The description starts at this offset.
constexpr int kHeaderSize = 108;

} // namespace

QString MetafileFaceName(const QString& family)
{
    // The family as this machine resolved it may carry its foundry
    // ("Nimbus Sans [urw]"), and it is often the metric twin of a face
    // every word processor knows: the metafile names that face, so that
    // its texts are set at the widths they were measured with.
    QString face = family;
    // Cuts off the foundry suffix, so "Nimbus Sans [urw]" becomes "Nimbus Sans". A name that
    // starts with " [" is kept as it is.
    const auto foundry = face.indexOf(QLatin1String(" ["));
    if (foundry > 0)
        face.truncate(foundry);
    static const struct {
        const char* local;
        const char* known;
    } kTwins[] = {
        {"Nimbus Sans", "Arial"},
        {"Liberation Sans", "Arial"},
        {"Arimo", "Arial"},
        {"Nimbus Roman", "Times New Roman"},
        {"Liberation Serif", "Times New Roman"},
        {"Tinos", "Times New Roman"},
        {"Nimbus Mono PS", "Courier New"},
        {"Liberation Mono", "Courier New"},
        {"Cousine", "Courier New"},
    };
    // Matched case-insensitively. A face with no twin is returned with only its suffix removed.
    for (const auto& twin : kTwins) {
        if (face.compare(QLatin1String(twin.local), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(twin.known);
    }
    return face;
}

namespace {

// One record being built: its type, a size word filled in at the end, and
// the fields in order.
class Record {
public:
    // The size word stays zero until Finish writes the padded length.
    explicit Record(std::uint32_t type)
    {
        U32(type);
        U32(0);
    }
    // Least significant byte first, the order every field of the format uses.
    Record& U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    Record& I32(int v) { return U32(static_cast<std::uint32_t>(v)); }
    Record& U16(std::uint16_t v)
    {
        m_Bytes.append(static_cast<char>(v & 0xFF));
        m_Bytes.append(static_cast<char>(v >> 8));
        return *this;
    }
    Record& U8(std::uint8_t v)
    {
        m_Bytes.append(static_cast<char>(v));
        return *this;
    }
    // Writes the float's bit pattern unchanged, for the fields the format keeps as 32-bit floats.
    Record& F32(float v)
    {
        std::uint32_t bits = 0;
        static_assert(sizeof bits == sizeof v);
        std::memcpy(&bits, &v, sizeof bits);
        return U32(bits);
    }
    // QRect's right() and bottom() are inclusive edges, so a 10-wide rect at x 0 writes right as
    // 9.
    Record& Rect(const QRect& r) { return I32(r.left()).I32(r.top()).I32(r.right()).I32(r.bottom()); }
    Record& Bytes(const QByteArray& b)
    {
        m_Bytes.append(b);
        return *this;
    }
    Record& Pad()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.append('\0');
        return *this;
    }
    qsizetype Size() const { return m_Bytes.size(); }
    // Pads the record, then patches bytes 4 to 7 with the full length, type and size words
    // included. A record with 6 bytes of fields becomes 16 bytes long, with size 16.
    QByteArray Finish()
    {
        Pad();
        const auto size = static_cast<std::uint32_t>(m_Bytes.size());
        for (int i = 0; i < 4; ++i)
            m_Bytes[4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        return m_Bytes;
    }

private:
    QByteArray m_Bytes;
};

// Red goes in the lowest byte and blue in the third; alpha is dropped. QColor(255, 128, 0) gives
// 0x000080FF.
std::uint32_t ColorRef(const QColor& c)
{
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8)
         | (static_cast<std::uint32_t>(c.blue()) << 16);
}

// Maps Qt's pen styles to the metafile's style codes. Styles not listed, SolidLine among them,
// give 0.
std::uint32_t PenStyle(Qt::PenStyle style)
{
    switch (style) {
    case Qt::NoPen:
        return 5;
    case Qt::DashLine:
        return 1;
    case Qt::DotLine:
        return 2;
    case Qt::DashDotLine:
        return 3;
    case Qt::DashDotDotLine:
        return 4;
    default:
        return 0;
    }
}

// The transform's length scale (mean of the two axes).
double Scale(const QTransform& t)
{
    // The square root of the determinant's magnitude is the geometric mean of the axis scales.
    // scale(2, 8) has determinant 16 and gives 4.
    return std::sqrt(std::abs(t.determinant()));
}

QRect BoundsOf(const std::vector<QPoint>& points)
{
    // With no points, the result is a null QRect.
    if (points.empty())
        return {};
    int l = points[0].x(), r = l, t = points[0].y(), b = t;
    for (const QPoint& p : points) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    return QRect(QPoint(l, t), QPoint(r, b));
}

} // namespace

class EmfPaintEngine : public QPaintEngine {
public:
    EmfPaintEngine()
        : QPaintEngine(QPaintEngine::PaintEngineFeatures(AllFeatures & ~PatternBrush & ~PerspectiveTransform
                                                         & ~ConicalGradientFill & ~PorterDuff))
    {
    }

    bool begin(QPaintDevice*) override
    {
        // m_Records persists across begin/end pairs, so the mode records are written only once. A
        // later painter on the same device appends after them.
        if (m_Records.isEmpty()) {
            Emit(Record(kEmrSetMapMode).U32(1)); // MM_TEXT
            Emit(Record(kEmrSetBkMode).U32(1));  // transparent
            Emit(Record(kEmrSetTextAlign).U32(24)); // baseline, left
        }
        m_bClipSaved = false;
        return true;
    }
    bool end() override
    {
        // Pops the SaveDc that a clip pushed, so the metafile's DC stack ends where begin left it.
        if (m_bClipSaved)
            Emit(Record(kEmrRestoreDc).I32(-1));
        m_bClipSaved = false;
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    // Only the parts flagged as changed are copied. The draws below read these copies.
    void updateState(const QPaintEngineState& changed) override
    {
        const DirtyFlags flags = changed.state();
        if (flags & DirtyTransform)
            m_Transform = changed.transform();
        if (flags & DirtyPen)
            m_Pen = changed.pen();
        if (flags & DirtyBrush)
            m_Brush = changed.brush();
        if (flags & DirtyFont)
            m_Font = changed.font();
        if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) {
            // IntersectClipRect can only narrow the clip, so the previous clip's SaveDc is popped
            // before a new clip is pushed. Only the clip's bounding rectangle is kept.
            if (m_bClipSaved)
                Emit(Record(kEmrRestoreDc).I32(-1));
            m_bClipSaved = false;
            QPainter* p = painter();
            if (p && p->hasClipping()) {
                // Through the engine's whole matrix, as the drawing is: a
                // widget rendered into the picture draws its children with
                // their offset in it, not in the painter's world transform,
                // and their clip must move with them.
                const QRect clip = m_Transform.mapRect(p->clipBoundingRect()).toAlignedRect();
                Emit(Record(kEmrSaveDc));
                // The +1 turns QRect's inclusive right and bottom into the record's exclusive
                // ones. A clip covering x 10 to 19 is written as 10 to 20.
                Emit(Record(kEmrIntersectClipRect).I32(clip.left()).I32(clip.top()).I32(clip.right() + 1)
                         .I32(clip.bottom() + 1));
                m_bClipSaved = true;
            }
        }
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        std::vector<QPoint> mapped;
        mapped.reserve(static_cast<std::size_t>(count));
        // Points are mapped here and rounded to whole units, because every record carries device
        // coordinates.
        for (int i = 0; i < count; ++i)
            mapped.push_back(m_Transform.map(points[i]).toPoint());
        if (mapped.empty())
            return;
        // Polylines are never filled.
        const bool fill = mode != PolylineMode && m_Brush.style() != Qt::NoBrush;
        SelectPenAndBrush(fill);
        if (mode == PolylineMode) {
            Emit(PointsRecord(kEmrPolyline, mapped));
        } else {
            // 2 selects winding fill, 1 odd-even fill, following Qt's draw mode.
            Emit(Record(kEmrSetPolyFillMode).U32(mode == WindingMode ? 2 : 1));
            Emit(PointsRecord(kEmrPolygon, mapped));
        }
        ReleasePenAndBrush();
    }

    void drawPath(const QPainterPath& path) override
    {
        // toSubpathPolygons applies the transform, so these points are already device coordinates.
        const QList<QPolygonF> polygons = path.toSubpathPolygons(m_Transform);
        if (polygons.isEmpty())
            return;
        const bool fill = m_Brush.style() != Qt::NoBrush;
        if (fill) {
            // Filled as one shape so that holes stay holes; outlined by the pen too.
            std::vector<std::uint32_t> counts;
            std::vector<QPoint> all;
            for (const QPolygonF& polygon : polygons) {
                counts.push_back(static_cast<std::uint32_t>(polygon.size()));
                for (const QPointF& p : polygon)
                    all.push_back(p.toPoint());
            }
            SelectPenAndBrush(true);
            Emit(Record(kEmrSetPolyFillMode).U32(path.fillRule() == Qt::WindingFill ? 2 : 1));
            Record record(kEmrPolyPolygon);
            // Layout: bounds, polygon count, total point count, each polygon's own count, then
            // every point.
            record.Rect(BoundsOf(all)).U32(static_cast<std::uint32_t>(counts.size()))
                .U32(static_cast<std::uint32_t>(all.size()));
            for (std::uint32_t n : counts)
                record.U32(n);
            for (const QPoint& p : all)
                record.I32(p.x()).I32(p.y());
            Emit(record);
            ReleasePenAndBrush();
            return;
        }
        SelectPenAndBrush(false);
        // Without a fill, each subpath becomes its own polyline drawn with the pen.
        for (const QPolygonF& polygon : polygons) {
            std::vector<QPoint> mapped;
            for (const QPointF& p : polygon)
                mapped.push_back(p.toPoint());
            Emit(PointsRecord(kEmrPolyline, mapped));
        }
        ReleasePenAndBrush();
    }

    void drawTextItem(const QPointF& origin, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.isEmpty())
            return;
        // Text takes its font from the item, not from m_Font.
        const QFont font = item.font();
        const double scale = Scale(m_Transform);
        // Uses the pixel size if one is set, otherwise the point size at 96 dpi, times the
        // transform's scale. 12 pt at scale 1 gives 16 px.
        const double pixelHeight = (font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0) * scale;
        // The x axis's angle in degrees. Escapement is in tenths of a degree with the sign
        // flipped, so a 90° Qt rotation gives -900.
        const double angle = std::atan2(m_Transform.m12(), m_Transform.m11()) * 180.0 / M_PI;
        const int escapement = static_cast<int>(std::lround(-angle * 10.0));

        Record fontRecord(kEmrExtCreateFontIndirectW);
        // A negative height asks for the character height, not the cell height. Width 0 leaves the
        // width to the reader. Escapement and orientation are both the rotation.
        fontRecord.U32(kFontHandle)
            .I32(-static_cast<int>(std::lround(pixelHeight)))
            .I32(0)
            .I32(escapement)
            .I32(escapement)
            .I32(font.weight())
            .U8(font.italic() ? 1 : 0)
            .U8(font.underline() ? 1 : 0)
            .U8(font.strikeOut() ? 1 : 0)
            .U8(1)  // default charset
            .U8(0)
            .U8(0)
            .U8(0)
            .U8(0);
        // The face field holds 32 UTF-16 units including its terminator, so at most 31 characters,
        // with zeros after them.
        const QString face = MetafileFaceName(font.family()).left(31);
        for (int i = 0; i < 32; ++i)
            fontRecord.U16(i < face.size() ? face.at(i).unicode() : 0);
        Emit(fontRecord);
        Emit(Record(kEmrSelectObject).U32(kFontHandle));
        // QPainter draws text with the pen, so the text colour is the pen's.
        Emit(Record(kEmrSetTextColor).U32(ColorRef(m_Pen.color())));

        const QPoint reference = m_Transform.map(origin).toPoint();
        const QFontMetricsF metrics(font);
        const auto chars = static_cast<std::uint32_t>(text.size());
        // Offset of the string from the record's start: 8 for type and size, 16 bounds, 4 mode, 8
        // scales, and 40 for the text fields up to and including the advances offset.
        constexpr std::uint32_t kStringOffset = 76;
        // The string's bytes rounded up to a multiple of 4: 5 characters take 10 bytes and occupy
        // 12.
        const std::uint32_t stringBytes = (chars * 2 + 3) / 4 * 4;
        const double width = metrics.horizontalAdvance(text) * scale;
        // Approximate bounds: from the baseline minus the pixel height, 1.3 pixel heights tall.
        const QRect bounds(reference.x(), reference.y() - static_cast<int>(pixelHeight),
                           static_cast<int>(std::ceil(width)) + 1, static_cast<int>(pixelHeight * 1.3) + 1);
        Record record(kEmrExtTextOutW);
        record.Rect(bounds)
            .U32(1) // compatible graphics mode
            .F32(0.0f)
            .F32(0.0f)
            .I32(reference.x())
            .I32(reference.y())
            .U32(chars)
            .U32(kStringOffset)
            .U32(0)
            .Rect(QRect())
            .U32(kStringOffset + stringBytes);
        // Writes UTF-16 units, so chars counts units and a surrogate pair counts as two.
        for (QChar c : text)
            record.U16(c.unicode());
        record.Pad();
        // Advances per character, rounded so that they add up to the text's width.
        double sum = 0.0;
        int placed = 0;
        for (QChar c : text) {
            // The second unit of a surrogate pair adds nothing, so the pair takes a single
            // advance.
            sum += (c.isLowSurrogate() ? 0.0 : metrics.horizontalAdvance(c)) * scale;
            const int next = static_cast<int>(std::lround(sum));
            record.I32(next - placed);
            placed = next;
        }
        Emit(record);
        // The stock font is selected before the created font is deleted, so the deleted handle is
        // never the selected one and slot 3 is free again.
        Emit(Record(kEmrSelectObject).U32(kSystemFont));
        Emit(Record(kEmrDeleteObject).U32(kFontHandle));
    }

    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override
    {
        drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override
    {
        // source is in image pixels, and toAlignedRect rounds it outward.
        QImage part = image.copy(source.toAlignedRect());
        if (part.isNull())
            return;
        if (part.hasAlphaChannel()) {
            // Metafile bitmaps have no transparency: lay the picture on white.
            QImage opaque(part.size(), QImage::Format_RGB32);
            opaque.fill(Qt::white);
            QPainter(&opaque).drawImage(0, 0, part);
            part = opaque;
        }
        // The first 14 bytes of EncodeBmp24's output are skipped. The record takes the rest as a
        // 40-byte info header followed by the pixels.
        const QByteArray dib = CBmpWriter::EncodeBmp24(part).mid(14);
        const QRect to = m_Transform.mapRect(target).toAlignedRect();
        // 8 bytes of type and size plus 72 bytes of fields come before the embedded bitmap.
        constexpr std::uint32_t kBitmapInfoOffset = 80;
        Record record(kEmrStretchDiBits);
        // The whole part is the source. The destination stretches it to the mapped target.
        record.Rect(to)
            .I32(to.x())
            .I32(to.y())
            .I32(0)
            .I32(0)
            .I32(part.width())
            .I32(part.height())
            .U32(kBitmapInfoOffset)
            .U32(40)
            .U32(kBitmapInfoOffset + 40)
            .U32(static_cast<std::uint32_t>(dib.size() - 40))
            .U32(0)          // colours are RGB
            .U32(0x00CC0020) // copy the source
            .I32(to.width())
            .I32(to.height())
            .Bytes(dib);
        Emit(record);
    }

    const QByteArray& Records() const { return m_Records; }
    std::uint32_t RecordCount() const { return m_nRecords; }

private:
    void Emit(Record record)
    {
        // Finish pads the record and sets its size. The count goes into the header.
        m_Records.append(record.Finish());
        ++m_nRecords;
    }

    static Record PointsRecord(std::uint32_t type, const std::vector<QPoint>& points)
    {
        Record record(type);
        // Layout: bounds, point count, then x and y for each point.
        record.Rect(BoundsOf(points)).U32(static_cast<std::uint32_t>(points.size()));
        for (const QPoint& p : points)
            record.I32(p.x()).I32(p.y());
        return record;
    }

    void SelectPenAndBrush(bool fill)
    {
        if (m_Pen.style() == Qt::NoPen) {
            Emit(Record(kEmrSelectObject).U32(kNullPen));
        } else {
            // A cosmetic pen keeps its device width; any other pen is scaled, so a 2 px pen at
            // scale 3 draws 6 wide.
            const double width = m_Pen.isCosmetic() ? m_Pen.widthF() : m_Pen.widthF() * Scale(m_Transform);
            Emit(Record(kEmrCreatePen)
                     .U32(kPenHandle)
                     .U32(PenStyle(m_Pen.style()))
                     .I32(static_cast<int>(std::lround(width)))
                     .I32(0)
                     .U32(ColorRef(m_Pen.color())));
            Emit(Record(kEmrSelectObject).U32(kPenHandle));
        }
        if (fill) {
            // Only the brush's colour is written, as a solid brush.
            Emit(Record(kEmrCreateBrushIndirect).U32(kBrushHandle).U32(0).U32(ColorRef(m_Brush.color())).U32(0));
            Emit(Record(kEmrSelectObject).U32(kBrushHandle));
        } else {
            Emit(Record(kEmrSelectObject).U32(kNullBrush));
        }
        // Records what ReleasePenAndBrush must delete. Stock objects are never deleted.
        m_bPenMade = m_Pen.style() != Qt::NoPen;
        m_bBrushMade = fill;
    }

    void ReleasePenAndBrush()
    {
        // Stock objects are reselected first, so an object is never deleted while it is selected.
        if (m_bPenMade) {
            Emit(Record(kEmrSelectObject).U32(kNullPen));
            Emit(Record(kEmrDeleteObject).U32(kPenHandle));
        }
        if (m_bBrushMade) {
            Emit(Record(kEmrSelectObject).U32(kNullBrush));
            Emit(Record(kEmrDeleteObject).U32(kBrushHandle));
        }
        m_bPenMade = m_bBrushMade = false;
    }

    // Every record after the header, in drawing order. m_nRecords counts them; Bytes adds 2 for
    // the header and the EOF.
    QByteArray m_Records;
    std::uint32_t m_nRecords = 0;
    QTransform m_Transform;
    QPen m_Pen;
    QBrush m_Brush;
    QFont m_Font;
    // True while a clip's SaveDc is open, so exactly one RestoreDc matches it.
    bool m_bClipSaved = false;
    bool m_bPenMade = false;
    bool m_bBrushMade = false;
};

EmfReference EmfReference::FromScreen()
{
    EmfReference reference;
    // Asks for a screen only in a QGuiApplication. Otherwise, or when the screen reports less than
    // 1 mm, the reference keeps its defaults.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                              ? QGuiApplication::primaryScreen()
                              : nullptr;
    if (screen != nullptr) {
        const QSize pixels = screen->size();
        const QSizeF mm = screen->physicalSize();
        if (pixels.width() > 0 && pixels.height() > 0 && mm.width() >= 1.0 && mm.height() >= 1.0) {
            reference.horzRes = pixels.width();
            reference.vertRes = pixels.height();
            reference.horzSizeMm = static_cast<int>(mm.width());
            reference.vertSizeMm = static_cast<int>(mm.height());
        }
    }
    return reference;
}

// Sizes are at least 1. An empty path leaves m_pFile null, so the device never opens.
EmfPaintDevice::EmfPaintDevice(const std::string& path, int width, int height, const EmfReference& reference)
    : m_pEngine(std::make_unique<EmfPaintEngine>())
    , m_pFile(path.empty() ? nullptr : std::make_unique<SafeSaveFile>(path))
    , m_nWidth(std::max(1, width))
    , m_nHeight(std::max(1, height))
    , m_Reference(reference)
{
    // Begun at once, so that a path that cannot be written is told before
    // anything is drawn.
    m_bOpen = m_pFile && m_pFile->Begin();
}

EmfPaintDevice::~EmfPaintDevice() = default;

QPaintEngine* EmfPaintDevice::paintEngine() const
{
    return m_pEngine.get();
}

int EmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_nWidth;
    case PdmHeight:
        return m_nHeight;
    case PdmWidthMM:
        // Millimetres from the reference screen's ratio, using integer division. On a 1920 px, 508
        // mm screen, 960 px give 254 mm.
        return m_nWidth * m_Reference.horzSizeMm / m_Reference.horzRes;
    case PdmHeightMM:
        return m_nHeight * m_Reference.vertSizeMm / m_Reference.vertRes;
    case PdmNumColors:
        return 1 << 24;
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        // A fixed 96 dpi, matching the 96/72 point conversion in drawTextItem.
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return 0;
    }
}

QByteArray EmfPaintDevice::Bytes() const
{
    // Two strings, each ended by a NUL, then one more NUL. They are written below as UTF-16
    // little-endian and padded to 4 bytes.
    static const QString kDescription = QStringLiteral("AppName") + QChar(0) + QStringLiteral("Image Description")
                                      + QChar(0) + QChar(0);
    QByteArray description;
    for (QChar c : kDescription) {
        description.append(static_cast<char>(c.unicode() & 0xFF));
        description.append(static_cast<char>(c.unicode() >> 8));
    }
    while (description.size() % 4 != 0)
        description.append('\0');

    Record eof(kEmrEof);
    // No palette entries, their offset, and 20: the EOF record's own length of 8 bytes for type
    // and size plus three fields.
    eof.U32(0).U32(16).U32(20);
    const QByteArray eofBytes = eof.Finish();

    const QByteArray& records = m_pEngine->Records();
    // The whole file's length: header, description, records and EOF.
    const auto total = static_cast<std::uint32_t>(kHeaderSize + description.size() + records.size() + eofBytes.size());
    // The frame in 0.01 mm, whole millimetres of the reference screen.
    const int frameRight = m_nWidth * m_Reference.horzSizeMm / m_Reference.horzRes * 100;
    const int frameBottom = m_nHeight * m_Reference.vertSizeMm / m_Reference.vertRes * 100;
    Record header(kEmrHeader);
    header.Rect(QRect(0, 0, m_nWidth, m_nHeight))
        .I32(0)
        .I32(0)
        .I32(frameRight)
        .I32(frameBottom)
        .U32(0x464D4520) // " EMF"
        .U32(0x00010000)
        .U32(total)
        .U32(m_pEngine->RecordCount() + 2)
        .U16(kHandleCount)
        .U16(0)
        .U32(static_cast<std::uint32_t>(kDescription.size()))
        .U32(kHeaderSize)
        .U32(0)
        .I32(m_Reference.horzRes)
        .I32(m_Reference.vertRes)
        .I32(m_Reference.horzSizeMm)
        .I32(m_Reference.vertSizeMm)
        .U32(0)
        .U32(0)
        .U32(0)
        .I32(m_Reference.horzSizeMm * 1000)
        .I32(m_Reference.vertSizeMm * 1000);
    // The record size covers the description that follows the fixed part.
    QByteArray bytes = header.Finish();
    // Finish wrote 108, which is already 4-aligned. The size is patched to take in the description
    // that follows.
    const auto headerSize = static_cast<std::uint32_t>(kHeaderSize + description.size());
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<char>((headerSize >> (8 * i)) & 0xFF);
    bytes.append(description);
    bytes.append(records);
    bytes.append(eofBytes);
    return bytes;
}

bool EmfPaintDevice::Close()
{
    if (!m_pFile)
        return false;
    // Begin failed, so nothing is written, and dropping the file discards its work.
    if (!m_bOpen) {
        m_pFile.reset();
        return false;
    }
    const QByteArray bytes = Bytes();
    // Commit runs only when Write succeeded.
    const bool written =
        m_pFile->Write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())))
        && m_pFile->Commit();
    // Keeps the failure's errno past the temporary's removal.
    const int error = errno;
    // Dropping the file may change errno, which is why it was saved just above.
    m_pFile.reset();
    m_bOpen = false;
    errno = error;
    return written;
}

void EnsureEmfExtension(std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    // Only a dot after the last slash counts. "out.d/report" has none and is returned unchanged,
    // without an extension added.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart)
        return;
    const std::string extension = path.substr(dot + 1);
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    if (extension.size() == 3 && lower(extension[0]) == 'e' && lower(extension[1]) == 'm' && lower(extension[2]) == 'f')
        return;
    // Any other extension is replaced: "chart.png" becomes "chart.emf". "report.EMF" was kept
    // above.
    path.replace(dot, std::string::npos, ".emf");
}

std::unique_ptr<EmfPaintDevice> CreateEmfDC(const std::string& path, int width, int height,
                                            const EmfReference& reference)
{
    std::string emfPath = path;
    EnsureEmfExtension(emfPath);
    // Empty only when path was empty.
    if (emfPath.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    auto device = std::make_unique<EmfPaintDevice>(emfPath, width, height, reference);
    if (!device->IsOpen()) {
        // errno from the failed Begin is kept across the device's destruction.
        const int error = errno;
        device.reset();
        errno = error;
        return nullptr;
    }
    return device;
}
