// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CBmpWriter.h"

#include "AtomicSave.h"

#include <QString>

#include <cerrno>
#include <cstdint>
#include <span>

namespace {

void PutU16(char* at, std::uint16_t value)
{
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>(value >> 8);
}

void PutU32(char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

QByteArray CBmpWriter::EncodeBmp24(const QImage& image)
{
    if (image.isNull())
        return {};
    // The pictures come as 32-bit pixels and are read as they are: a
    // conversion would hold another copy of a picture of up to a hundred
    // million pixels, and Qt converts a large one on threads of its own,
    // which wait for ever where the address space leaves no room for their
    // stacks.
    const bool direct = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    const QImage rgb = direct ? image : image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return {};
    const int width = rgb.width();
    const int height = rgb.height();
    const qsizetype rowSize = RowSize(width);
    const qsizetype imageSize = rowSize * height;
    // The padding bytes stay zero.
    QByteArray file(kHeaderBytes + imageSize, '\0');
    char* out = file.data();
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out + 2, static_cast<std::uint32_t>(kHeaderBytes + imageSize));
    PutU32(out + 10, kHeaderBytes);
    PutU32(out + 14, 40);
    PutU32(out + 18, static_cast<std::uint32_t>(width));
    PutU32(out + 22, static_cast<std::uint32_t>(height));
    PutU16(out + 26, 1);
    PutU16(out + 28, 24);
    PutU32(out + 34, static_cast<std::uint32_t>(imageSize));
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        char* row = out + kHeaderBytes + rowSize * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<char>(qBlue(source[x]));
            row[3 * x + 1] = static_cast<char>(qGreen(source[x]));
            row[3 * x + 2] = static_cast<char>(qRed(source[x]));
        }
    }
    return file;
}

bool CBmpWriter::SaveBitmapBmp24(const std::string& path, const QImage& image)
{
    const QByteArray bytes = EncodeBmp24(image);
    if (bytes.isEmpty()) {
        // No picture, or none that could be converted in memory.
        errno = image.isNull() ? EINVAL : ENOMEM;
        return false;
    }
    int error = 0;
    if (SaveFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size())),
                           error))
        return true;
    errno = error;
    return false;
}
