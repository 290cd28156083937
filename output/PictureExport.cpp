// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PictureExport.h"

#include "CBmpWriter.h"
#include "CWordOffice.h"
#include "FileErrorMessage.h"
#include "AppSettings.h"
#include "ProgramUtils.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <new>

namespace {

// Draws a page's picture through its PicturePainter into a bitmap, a BMP file, an EMF file or a
// new Word document, and lays it out on a printed page. Each export first lets PictureSizeFault
// judge the size, then renders, then writes. On failure it returns false and leaves the cause in
// errno: EFBIG for a refused size, ENOMEM for memory, and std::bad_alloc is turned into ENOMEM. A
// Word picture's byte count is the BMP header plus one padded row per line of height. Printing
// maps the picture onto a page 1200 units wide, which the painter scales onto the printable area.
long long WordPictureBytes(int width, int height)
{
    return CBmpWriter::kHeaderBytes + static_cast<long long>(CBmpWriter::RowSize(width)) * height;
}

// False, errno EFBIG, for a size PictureSizeFault refuses.
bool SizeTaken(int width, int height, bool word)
{
    // Only whether a fault exists matters here; the message, in English when g_UiLanguage is 1, is
    // thrown away.
    if (PictureSizeFault(width, height, word, g_UiLanguage == 1).empty())
        return true;
    // EFBIG lets the caller tell a refused size from a write that failed.
    errno = EFBIG;
    return false;
}

bool WriteEmf(const std::string& path, const PicturePainter& paint, int width, int height,
              const EmfReference& reference);
bool WritePictureToWord(CWordOffice& word, const PicturePainter& paint, int width, int height);

} // namespace

std::string PictureSizeFault(int width, int height, bool word, bool english)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    // The sides are checked first, so the product below is never taken of a zero or negative side
    // and stays far inside long long.
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
        return english ? "a picture of " + size + " pixels (a side has 1 to " + std::to_string(kMaxPictureSide) +
                             " pixels)"
                       : "图片 " + size + " 像素（每边为 1 至 " + std::to_string(kMaxPictureSide) + " 像素）";
    const long long pixels = static_cast<long long>(width) * height;
    // For example, 20000 x 20000 passes the side check but makes 400,000,000 pixels and is refused
    // here.
    if (pixels > kMaxPicturePixels)
        return english ? "a picture of " + size + " = " + std::to_string(pixels) + " pixels (a picture has at most " +
                             std::to_string(kMaxPicturePixels) + ", such as 10000 x 10000)"
                       : "图片 " + size + " = " + std::to_string(pixels) + " 像素（图片最多 " +
                             std::to_string(kMaxPicturePixels) + " 像素，如 10000 x 10000）";
    // The BMP size is worked out for every picture but only limits one bound for a Word document.
    const long long bytes = WordPictureBytes(width, height);
    if (word && bytes > kMaxWordPictureBytes)
        return english ? "a picture of " + size + " pixels for a Word document, a BMP of " + std::to_string(bytes) +
                             " bytes (a document's picture has at most " + std::to_string(kMaxWordPictureBytes) +
                             " bytes, such as 4096 x 5461 pixels)"
                       : "Word 文档中的图片 " + size + " 像素，BMP 为 " + std::to_string(bytes) + " 字节（文档中的图片最多 " +
                             std::to_string(kMaxWordPictureBytes) + " 字节，如 4096 x 5461 像素）";
    return {};
}

QImage RenderPicture(const PicturePainter& paint, int width, int height)
{
    // A bitmap whose memory cannot be had is a null image: nothing is
    // painted on it.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // A fresh RGB32 image holds no defined pixels, so it is whitened before the routine paints on
    // it.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, width, height);
    return image;
}

bool ExportPictureBmp(const std::string& path, const PicturePainter& paint, int width, int height)
{
    if (!SizeTaken(width, height, false))
        return false;
    // The try also covers allocations made while painting or writing, not only the bitmap itself.
    try {
        const QImage image = RenderPicture(paint, width, height);
        // A null image means the bitmap's memory was refused without an exception.
        if (image.isNull()) {
            errno = ENOMEM;
            return false;
        }
        return CBmpWriter::SaveBitmapBmp24(path, image);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
}

bool ExportPictureEmf(const std::string& path, const PicturePainter& paint, int width, int height,
                      const EmfReference& reference)
{
    if (!SizeTaken(width, height, false))
        return false;
    try {
        return WriteEmf(path, paint, width, height, reference);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
}

namespace {

bool WriteEmf(const std::string& path, const PicturePainter& paint, int width, int height,
              const EmfReference& reference)
{
    std::unique_ptr<EmfPaintDevice> device = CreateEmfDC(path, width, height, reference);
    if (!device)
        return false;
    {
        // The painter lives in its own block so that it has finished with the device before Close
        // ends the file.
        QPainter painter(device.get());
        // The white ground is filled before the routine paints, as RenderPicture does for bitmaps.
        painter.fillRect(QRect(0, 0, width, height), Qt::white);
        paint(painter, width, height);
    }
    return device->Close();
}

} // namespace

bool ExportPictureToWord(CWordOffice& word, const PicturePainter& paint, int width, int height)
{
    // Passing true adds the Word byte limit to the side and pixel limits.
    if (!SizeTaken(width, height, true))
        return false;
    try {
        return WritePictureToWord(word, paint, width, height);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
}

namespace {

bool WritePictureToWord(CWordOffice& word, const PicturePainter& paint, int width, int height)
{
    if (!EnsureTempFolder())
        return false;
    // Qt replaces XXXXXX with a unique name in the program's temporary folder.
    QTemporaryFile file(QDir(QString::fromStdString(GetTempFolder())).filePath(QStringLiteral("tmpfile_XXXXXX.bmp")));
    if (!file.open())
        return false;
    const std::string path = file.fileName().toStdString();
    // Only the name is kept; the file is closed so the BMP writer can open it by path, and
    // QTemporaryFile still deletes it when it is destroyed.
    file.close();
    const QImage image = RenderPicture(paint, width, height);
    if (image.isNull()) {
        errno = ENOMEM;
        return false;
    }
    if (!CBmpWriter::SaveBitmapBmp24(path, image)) {
        // The picture on its way is named: the document's own folder may
        // have room where the temporary folder has none.
        ShowWriteErrorMessage(path, errno != 0 ? errno : EIO);
        return false;
    }
    // The document is made only after the BMP is written, so a failed render or write leaves no
    // empty document behind.
    if (!word.NewDocument(""))
        return false;
    // A picture wider than the text column is scaled down to fit it, as a
    // word processor does with an inserted picture (96 pixels to the inch).
    CWordPageLayout layout;
    word.ReadPageLayout(&layout);
    const float textWidth = layout.m_fPageWidth - layout.m_fLeftMargin - layout.m_fRightMargin;
    // 0.75 points per pixel is 72/96. For example, 1600 pixels make 1200 pt; in a 451 pt column
    // the height is multiplied by 451/1200 and the width becomes 451.
    float widthPt = static_cast<float>(width) * 0.75f;
    float heightPt = static_cast<float>(height) * 0.75f;
    // A zero or negative text width, as from an unread layout, leaves the picture at its natural
    // size.
    if (textWidth > 0.0f && widthPt > textWidth) {
        heightPt *= textWidth / widthPt;
        widthPt = textWidth;
    }
    // The picture's bytes are taken into the document here; the temporary
    // file goes when file leaves scope.
    return word.InsertPictureAtSelection(path, widthPt, heightPt);
}

} // namespace

PrintedPictureLayout LayOutPrintedPicture(int horzRes, int vertRes)
{
    PrintedPictureLayout layout;
    // Integer division: horzRes 4800 and vertRes 6800 give 1200 * 6800 / 4800 = 1700. A horzRes of
    // 0 gives a height of 0, which PrintPicture refuses.
    layout.pageHeight = horzRes > 0 ? layout.pageWidth * vertRes / horzRes : 0;
    // With that page, the picture spans 120..1080 across and 170..1530 down.
    const int left = static_cast<int>(0.1 * layout.pageWidth);
    const int right = static_cast<int>(0.9 * layout.pageWidth);
    const int top = static_cast<int>(0.1 * layout.pageHeight);
    const int bottom = static_cast<int>(0.9 * layout.pageHeight);
    layout.picture = QRect(left, top, right - left, bottom - top);
    return layout;
}

PrintedPictureLayout LayOutPrintedPicture(int horzRes, int vertRes, const QRect& room)
{
    PrintedPictureLayout layout;
    layout.pageHeight = horzRes > 0 ? layout.pageWidth * vertRes / horzRes : 0;
    // The picture stays empty, so PrintPicture draws nothing.
    if (horzRes <= 0 || vertRes <= 0)
        return layout;
    // The room in page units, rounded inwards so that the picture never
    // reaches into a margin or a band.
    const double k = static_cast<double>(layout.pageWidth) / horzRes;
    const double ky = static_cast<double>(layout.pageHeight) / vertRes;
    const int left = static_cast<int>(std::ceil(room.left() * k));
    const int top = static_cast<int>(std::ceil(room.top() * ky));
    const int right = static_cast<int>(std::floor((room.left() + room.width()) * k));
    const int bottom = static_cast<int>(std::floor((room.top() + room.height()) * ky));
    // A room too small to keep a unit after rounding leaves the picture empty.
    if (right > left && bottom > top)
        layout.picture = QRect(left, top, right - left, bottom - top);
    return layout;
}

void PrintPicture(QPainter& painter, const QSize& printable, const PrintedPictureLayout& layout,
                  const PicturePainter& paint)
{
    // A zero height or an empty picture comes from a layout with no resolution or no room; nothing
    // is drawn.
    if (layout.pageHeight <= 0 || layout.picture.isEmpty())
        return;
    // The page of pageWidth x pageHeight pixels is scaled onto the printable
    // area by the painter: the picture's lines and texts stay vectors.
    painter.save();
    // For example, a printable width of 4800 pixels on a 1200-unit page scales by 4.
    painter.scale(static_cast<double>(printable.width()) / layout.pageWidth,
                  static_cast<double>(printable.height()) / layout.pageHeight);
    painter.translate(layout.picture.topLeft());
    const QRect picture(QPoint(0, 0), layout.picture.size());
    // IntersectClip keeps any clip the caller set, so the picture stays within both.
    painter.setClipRect(picture, Qt::IntersectClip);
    painter.fillRect(picture, Qt::white);
    paint(painter, picture.width(), picture.height());
    // Restoring returns the caller's transform and clip for the page's other drawing.
    painter.restore();
}
