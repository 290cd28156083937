// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "EmfPaintDevice.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <string>

class CWordOffice;
class QPainter;

// Paints the picture of the current page, width x height pixels, on any
// painter: the page's own painting routine.
using PicturePainter = std::function<void(QPainter& painter, int width, int height)>;

// The picture on white, as a bitmap.
QImage RenderPicture(const PicturePainter& paint, int width, int height);

// The picture as a 24-bit BMP file. False when the file cannot be written.
bool ExportPictureBmp(const std::string& path, const PicturePainter& paint, int width, int height);
// The picture as an EMF file at path with its extension made ".emf",
// drawn on white by the page's routine itself, so that lines and text stay
// vectors. False when the file cannot be created or written.
bool ExportPictureEmf(const std::string& path, const PicturePainter& paint, int width, int height,
                      const EmfReference& reference = EmfReference::FromScreen());
// A new document in word holding the picture at its selection. The picture
// goes through a temporary BMP file in the program's private temporary
// folder, removed before returning. False when no document could be made.
bool ExportPictureToWord(CWordOffice& word, const PicturePainter& paint, int width, int height);

// A printed picture: a page 1200 units wide, as tall as the printable
// area's proportions give, with the picture from 10 % to 90 % of each side,
// or filling room (device pixels of the printable area) when the page
// settings' frame leaves that room.
struct PrintedPictureLayout {
    int pageWidth = 1200;
    int pageHeight = 0;
    QRect picture;
};
PrintedPictureLayout LayOutPrintedPicture(int horzRes, int vertRes);
PrintedPictureLayout LayOutPrintedPicture(int horzRes, int vertRes, const QRect& room);
// Draws the laid-out picture on white over the printable area (device
// pixels from the painter's origin); what lies outside the picture is left
// as it is.
void PrintPicture(QPainter& painter, const QSize& printable, const PrintedPictureLayout& layout,
                  const PicturePainter& paint);
