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

// The largest picture drawn. A picture is a bitmap of the whole size on
// its way (a BMP, a PNG, a Word picture, and the signal-matching panels in
// an EMF), some ten bytes a pixel until it is written: 100 million pixels
// take about a gigabyte. A larger one ran the tool out of memory and ended
// it (std::bad_alloc); an A4 page at 600 dpi has 35 million.
constexpr int kMaxPictureSide = 20000;
constexpr long long kMaxPicturePixels = 100'000'000;
// A picture in a Word document is a 24-bit BMP of at most this many bytes,
// the most the document writer takes of a picture: some 22 million pixels.
constexpr long long kMaxWordPictureBytes = 64LL * 1024 * 1024;
// Why a picture of width x height pixels is not drawn (into a Word document
// when word), in English or Chinese; empty when it is.
std::string PictureSizeFault(int width, int height, bool word, bool english);

// The picture on white, as a bitmap; a null image when its memory cannot be
// had.
QImage RenderPicture(const PicturePainter& paint, int width, int height);

// The exports below draw nothing of a size PictureSizeFault refuses (errno
// EFBIG) and fail with ENOMEM when the memory of a picture cannot be had.
//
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
