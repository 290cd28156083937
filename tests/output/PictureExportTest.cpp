// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CBmpWriter.h"
#include "DeviceContext.h"
#include "EmfPaintDevice.h"
#include "PictureExport.h"

#include "../files/ScratchFolder.h"

#include <QFile>
#include <QPainter>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace {

std::uint32_t U32(const QByteArray& b, qsizetype at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

std::uint16_t U16(const QByteArray& b, qsizetype at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

std::int32_t I32(const QByteArray& b, qsizetype at)
{
    return static_cast<std::int32_t>(U32(b, at));
}

// Offsets of the records of a metafile by type, in order; fails the test
// on a record that leaves the file.
std::multimap<std::uint32_t, qsizetype> Records(const QByteArray& emf)
{
    std::multimap<std::uint32_t, qsizetype> records;
    qsizetype at = 0;
    while (at + 8 <= emf.size()) {
        const std::uint32_t size = U32(emf, at + 4);
        EXPECT_GE(size, 8u);
        EXPECT_EQ(size % 4, 0u);
        EXPECT_LE(at + static_cast<qsizetype>(size), emf.size());
        if (size < 8)
            break;
        records.emplace(U32(emf, at), at);
        at += size;
    }
    EXPECT_EQ(at, emf.size());
    return records;
}

} // namespace

// The BMP header fields, a row size padded from 2403 to 2404 bytes, blue
// before red, and the bottom row stored first.
TEST(CBmpWriterTest, HeaderRowsBottomUpInBlueGreenRed)
{
    QImage image(801, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixelColor(0, 0, QColor(10, 20, 30));   // top row
    image.setPixelColor(0, 1, QColor(40, 50, 60));   // bottom row
    image.setPixelColor(800, 1, QColor(70, 80, 90)); // last pixel of the bottom row
    const QByteArray bmp = CBmpWriter::EncodeBmp24(image);

    EXPECT_EQ(CBmpWriter::RowSize(801), 2404);
    ASSERT_EQ(bmp.size(), 54 + 2 * 2404);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    struct Field {
        int offset;
        int size;
        std::uint32_t value;
    };
    const Field fields[] = {{2, 4, 54 + 4808}, {6, 2, 0}, {8, 2, 0}, {10, 4, 54}, {14, 4, 40}, {18, 4, 801},
                            {22, 4, 2},        {26, 2, 1}, {28, 2, 24}, {30, 4, 0}, {34, 4, 4808}, {38, 4, 0},
                            {42, 4, 0},        {46, 4, 0}, {50, 4, 0}};
    for (const Field& f : fields) {
        SCOPED_TRACE(f.offset);
        EXPECT_EQ(f.size == 4 ? U32(bmp, f.offset) : U16(bmp, f.offset), f.value);
    }
    const auto byte = [&](qsizetype at) { return static_cast<int>(static_cast<std::uint8_t>(bmp[at])); };
    // First stored row: the bitmap's bottom row.
    EXPECT_EQ(byte(54), 60);
    EXPECT_EQ(byte(55), 50);
    EXPECT_EQ(byte(56), 40);
    EXPECT_EQ(byte(54 + 800 * 3), 90);
    EXPECT_EQ(byte(54 + 800 * 3 + 2), 70);
    // Second stored row: the top row.
    EXPECT_EQ(byte(54 + 2404), 30);
    EXPECT_EQ(byte(54 + 2404 + 2), 10);
}

TEST(CBmpWriterTest, FileThatCannotBeCreatedIsReported)
{
    scratch::ScratchFolder folder;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_FALSE(CBmpWriter::SaveBitmapBmp24(folder / "missing/x.bmp", image));
    ASSERT_TRUE(CBmpWriter::SaveBitmapBmp24(folder / "x.bmp", image));
    QImage back(QString::fromStdString(folder / "x.bmp"));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.pixelColor(3, 3), QColor(Qt::red));
}

TEST(EmfPictureTest, EnsureEmfExtension)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a.png", "a.emf"}, {"a", "a"}, {"a.EMF", "a.EMF"}, {"a.emf", "a.emf"},
        {"/d.x/a", "/d.x/a"}, {"/d/a.b.bmp", "/d/a.b.emf"}, {"a.Emf", "a.Emf"},
    };
    for (const auto& [in, out] : cases) {
        std::string path = in;
        EnsureEmfExtension(path);
        EXPECT_EQ(path, out) << in;
    }
}

// The header of an 800 x 600 picture against a 1920 x 1080 screen of
// 508 x 286 mm: the frame in whole millimetres times 100, the counts
// matching the records, the description; a line stays a polyline with its
// device points and a text stays text.
TEST(EmfPictureTest, HeaderFieldsAndVectorRecords)
{
    const EmfReference reference{1920, 1080, 508, 286};
    EmfPaintDevice device({}, 800, 600, reference);
    {
        QPainter painter(&device);
        painter.fillRect(QRect(0, 0, 800, 600), Qt::white);
        painter.setPen(QPen(QColor(0, 0, 150), 2));
        painter.drawLine(10, 20, 700, 500);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        painter.drawText(QPoint(100, 100), QStringLiteral("Fmx"));
    }
    const QByteArray emf = device.Bytes();
    const auto records = Records(emf);
    ASSERT_EQ(records.count(1), 1u);
    EXPECT_EQ(U32(emf, 0), 1u);
    const std::int32_t bounds[] = {0, 0, 799, 599};
    const std::int32_t frame[] = {0, 0, 21100, 15800};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(I32(emf, 8 + 4 * i), bounds[i]);
        EXPECT_EQ(I32(emf, 24 + 4 * i), frame[i]);
    }
    EXPECT_EQ(U32(emf, 40), 0x464D4520u);
    EXPECT_EQ(U32(emf, 44), 0x10000u);
    EXPECT_EQ(U32(emf, 48), static_cast<std::uint32_t>(emf.size()));
    EXPECT_EQ(U32(emf, 52), static_cast<std::uint32_t>(records.size()));
    EXPECT_EQ(I32(emf, 72), 1920);
    EXPECT_EQ(I32(emf, 76), 1080);
    EXPECT_EQ(I32(emf, 80), 508);
    EXPECT_EQ(I32(emf, 84), 286);
    const std::uint32_t chars = U32(emf, 60);
    const QString description =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(emf.constData() + U32(emf, 64)), chars);
    EXPECT_EQ(description, QStringLiteral("AppName") + QChar(0) + QStringLiteral("Image Description") + QChar(0)
                               + QChar(0));
    EXPECT_EQ(U32(emf, emf.size() - 20), 14u); // the last record ends the file

    ASSERT_EQ(records.count(4), 1u); // the line as a polyline
    const qsizetype line = records.find(4)->second;
    EXPECT_EQ(U32(emf, line + 24), 2u);
    EXPECT_EQ(I32(emf, line + 28), 10);
    EXPECT_EQ(I32(emf, line + 32), 20);
    EXPECT_EQ(I32(emf, line + 36), 700);
    EXPECT_EQ(I32(emf, line + 40), 500);
    ASSERT_EQ(records.count(84), 1u); // the text as text
    const qsizetype text = records.find(84)->second;
    EXPECT_EQ(I32(emf, text + 36), 100);
    EXPECT_EQ(I32(emf, text + 40), 100);
    ASSERT_EQ(U32(emf, text + 44), 3u);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(emf.constData() + text + U32(emf, text + 48)), 3),
              QStringLiteral("Fmx"));
}

// A window's widgets drawn into a metafile, as "Output image" draws the
// pile-driving monitor's tables: a child widget's text stands inside the
// clip it is drawn under. The clip used to stay where the child would
// stand at the picture's origin, and the office suite showed the tables'
// cells empty, though their texts were in the file.
TEST(EmfPictureTest, AChildWidgetsTextStandsInsideItsClip)
{
    QWidget window;
    window.resize(400, 200);
    auto* table = new QTableWidget(2, 2, &window);
    table->setGeometry(180, 60, 200, 120);
    table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("4176.85")));
    EmfPaintDevice device({}, 400, 200, EmfReference{1920, 1080, 508, 286});
    {
        QPainter painter(&device);
        window.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    const QByteArray emf = device.Bytes();
    ASSERT_FALSE(Records(emf).empty());
    // The records in order: the clip in force at each text.
    std::vector<QRect> clips;
    int texts = 0;
    for (qsizetype at = 0; at + 8 <= emf.size(); at += U32(emf, at + 4)) {
        const std::uint32_t type = U32(emf, at);
        if (type == 33) // SaveDC: the clip so far holds
            clips.push_back(clips.empty() ? QRect() : clips.back());
        else if (type == 34 && !clips.empty()) // RestoreDC
            clips.pop_back();
        else if (type == 30 && !clips.empty()) // IntersectClipRect
            clips.back() = QRect(QPoint(I32(emf, at + 8), I32(emf, at + 12)),
                                 QPoint(I32(emf, at + 16) - 1, I32(emf, at + 20) - 1));
        if (type != 84 || U32(emf, at + 44) != 7u)
            continue;
        const QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(emf.constData() + at + U32(emf, at + 48)), 7);
        if (text != QStringLiteral("4176.85"))
            continue;
        ++texts;
        const QPoint reference(I32(emf, at + 36), I32(emf, at + 40));
        EXPECT_TRUE(table->geometry().contains(reference)) << reference.x() << "," << reference.y();
        // The cell's text is drawn clipped to its cell.
        ASSERT_FALSE(clips.empty());
        ASSERT_FALSE(clips.back().isNull());
        EXPECT_TRUE(clips.back().contains(reference))
            << clips.back().x() << "," << clips.back().y() << " " << clips.back().width() << "x"
            << clips.back().height();
    }
    EXPECT_EQ(texts, 1);
}

// A chart's texts drawn in the common faces name those faces in the
// metafile, whichever face stands in for them on this machine, so that a
// word processor sets them at the widths they were laid out with (a
// family it does not know puts a wider face in, and a caption at the
// picture's edge is cut).
TEST(EmfPictureTest, TextsNameTheFacesTheChartAskedFor)
{
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        SCOPED_TRACE(face);
        EmfPaintDevice device({}, 400, 300, EmfReference{1920, 1080, 508, 286});
        {
            QPainter painter(&device);
            DeviceContext dc(painter, false);
            dc.SelectFont(DeviceContext::PointFont(100, QString::fromLatin1(face)));
            dc.TextOut(20, 20, QStringLiteral("T(/10ms)"));
        }
        const QByteArray emf = device.Bytes();
        const auto records = Records(emf);
        ASSERT_GE(records.count(82), 1u); // the font of the text
        const qsizetype font = records.find(82)->second;
        // The face: 32 characters after the handle and the LOGFONT's fields.
        const QString named =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(emf.constData() + font + 12 + 28), 32);
        EXPECT_EQ(named.left(named.indexOf(QChar(0))), QString::fromLatin1(face));
    }
}

// The file goes to the chosen name with ".emf"; a folder that does not
// exist gives no metafile.
TEST(EmfPictureTest, ExportWritesUnderTheEmfName)
{
    scratch::ScratchFolder folder;
    const PicturePainter paint = [](QPainter& p, int w, int h) { p.drawLine(0, 0, w, h); };
    EXPECT_FALSE(ExportPictureEmf(folder / "missing/p.emf", paint, 80, 60));
    EXPECT_EQ(CreateEmfDC(folder / "missing/p.emf", 80, 60), nullptr);
    ASSERT_TRUE(ExportPictureEmf(folder / "p.png", paint, 80, 60));
    EXPECT_TRUE(std::filesystem::exists(folder / "p.emf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "p.png"));
}

TEST(PrintedPictureTest, LayoutOnA600DpiA4Page)
{
    const PrintedPictureLayout layout = LayOutPrintedPicture(4960, 7016);
    EXPECT_EQ(layout.pageWidth, 1200);
    EXPECT_EQ(layout.pageHeight, 1697);
    EXPECT_EQ(layout.picture, QRect(120, 169, 960, 1358));
}

// The picture lands inside the 10 % margins of the printable area, the
// margins stay white.
TEST(PrintedPictureTest, PictureDrawnInsideTheMargins)
{
    QImage sheet(600, 850, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        PrintPicture(painter, sheet.size(), LayOutPrintedPicture(sheet.width(), sheet.height()),
                     [](QPainter& p, int w, int h) { p.fillRect(0, 0, w, h, Qt::black); });
    }
    EXPECT_EQ(sheet.pixelColor(300, 425), QColor(Qt::black));
    EXPECT_EQ(sheet.pixelColor(300, 80), QColor(Qt::white));
    EXPECT_EQ(sheet.pixelColor(50, 425), QColor(Qt::white));
    EXPECT_EQ(sheet.pixelColor(65, 90), QColor(Qt::black));
    EXPECT_EQ(sheet.pixelColor(535, 760), QColor(Qt::black));
}
