// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QByteArray>
#include <QImage>

#include <string>

// Uncompressed 24-bit BMP files: a 14-byte file header, a 40-byte
// information header, then the rows from the bottom up, blue-green-red,
// each padded to a multiple of four bytes.
class CBmpWriter {
public:
    static constexpr int kHeaderBytes = 54;

    // Bytes in one stored row of a picture that wide.
    static int RowSize(int width) { return (24 * width + 31) / 32 * 4; }
    // The whole file for the image; empty for a null image.
    static QByteArray EncodeBmp24(const QImage& image);
    // Writes the file as every file is saved (the old one stays until the
    // new one is complete). False, with errno telling why, when it cannot be
    // created or written; the caller tells the user.
    static bool SaveBitmapBmp24(const std::string& path, const QImage& image);
};
