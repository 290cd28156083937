// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PictureExport.h"

#include "CBmpWriter.h"
#include "CWordOffice.h"
#include "FileErrorMessage.h"
#include "ProgramUtils.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>

QImage RenderPicture(const PicturePainter& paint, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, width, height);
    return image;
}

bool ExportPictureBmp(const std::string& path, const PicturePainter& paint, int width, int height)
{
    return CBmpWriter::SaveBitmapBmp24(path, RenderPicture(paint, width, height));
}

bool ExportPictureEmf(const std::string& path, const PicturePainter& paint, int width, int height,
                      const EmfReference& reference)
{
    std::unique_ptr<EmfPaintDevice> device = CreateEmfDC(path, width, height, reference);
    if (!device)
        return false;
    {
        QPainter painter(device.get());
        painter.fillRect(QRect(0, 0, width, height), Qt::white);
        paint(painter, width, height);
    }
    return device->Close();
}

bool ExportPictureToWord(CWordOffice& word, const PicturePainter& paint, int width, int height)
{
    if (!EnsureTempFolder())
        return false;
    QTemporaryFile file(QDir(QString::fromStdString(GetTempFolder())).filePath(QStringLiteral("tmpfile_XXXXXX.bmp")));
    if (!file.open())
        return false;
    const std::string path = file.fileName().toStdString();
    file.close();
    if (!CBmpWriter::SaveBitmapBmp24(path, RenderPicture(paint, width, height))) {
        // The picture on its way is named: the document's own folder may
        // have room where the temporary folder has none.
        ShowWriteErrorMessage(path, errno != 0 ? errno : EIO);
        return false;
    }
    if (!word.NewDocument(""))
        return false;
    // A picture wider than the text column is scaled down to fit it, as a
    // word processor does with an inserted picture (96 pixels to the inch).
    CWordPageLayout layout;
    word.ReadPageLayout(&layout);
    const float textWidth = layout.m_fPageWidth - layout.m_fLeftMargin - layout.m_fRightMargin;
    float widthPt = static_cast<float>(width) * 0.75f;
    float heightPt = static_cast<float>(height) * 0.75f;
    if (textWidth > 0.0f && widthPt > textWidth) {
        heightPt *= textWidth / widthPt;
        widthPt = textWidth;
    }
    // The picture's bytes are taken into the document here; the temporary
    // file goes when file leaves scope.
    return word.InsertPictureAtSelection(path, widthPt, heightPt);
}

PrintedPictureLayout LayOutPrintedPicture(int horzRes, int vertRes)
{
    PrintedPictureLayout layout;
    layout.pageHeight = horzRes > 0 ? layout.pageWidth * vertRes / horzRes : 0;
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
    if (right > left && bottom > top)
        layout.picture = QRect(left, top, right - left, bottom - top);
    return layout;
}

void PrintPicture(QPainter& painter, const QSize& printable, const PrintedPictureLayout& layout,
                  const PicturePainter& paint)
{
    if (layout.pageHeight <= 0 || layout.picture.isEmpty())
        return;
    // The page of pageWidth x pageHeight pixels is scaled onto the printable
    // area by the painter: the picture's lines and texts stay vectors.
    painter.save();
    painter.scale(static_cast<double>(printable.width()) / layout.pageWidth,
                  static_cast<double>(printable.height()) / layout.pageHeight);
    painter.translate(layout.picture.topLeft());
    const QRect picture(QPoint(0, 0), layout.picture.size());
    painter.setClipRect(picture, Qt::IntersectClip);
    painter.fillRect(picture, Qt::white);
    paint(painter, picture.width(), picture.height());
    painter.restore();
}
