// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ByteReader.h"

#include "MathOperation.h"

#include <bit>
#include <cstring>
#include <string_view>

// Compares count with the bytes left, not offset plus count, so a huge count cannot wrap past the
// end; seek and every advance keep the offset within the buffer, so the subtraction never wraps
// either. It only checks and never moves the cursor.
bool ByteReader::take(std::size_t count)
{
    if (!m_bOk || count > m_Data.size() - m_nOffset) {
        m_bOk = false;
        return false;
    }
    return true;
}

// An offset equal to the size is allowed and leaves nothing to read; a failed cursor stays failed
// even for an offset that fits.
bool ByteReader::seek(std::size_t offset)
{
    if (!m_bOk || offset > m_Data.size()) {
        m_bOk = false;
        return false;
    }
    m_nOffset = offset;
    return true;
}

bool ByteReader::skip(std::size_t count)
{
    if (!take(count))
        return false;
    m_nOffset += count;
    return true;
}

bool ByteReader::readBytes(std::span<std::uint8_t> out)
{
    if (!take(out.size()))
        return false;
    // An empty span passes take(0) and copies nothing; the test keeps a possibly null data pointer
    // away from memcpy.
    if (!out.empty())
        std::memcpy(out.data(), m_Data.data() + m_nOffset, out.size());
    m_nOffset += out.size();
    return true;
}

bool ByteReader::readBytes(std::span<char> out)
{
    return readBytes(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(out.data()), out.size()));
}

bool ByteReader::readU8(std::uint8_t& value)
{
    if (!take(1))
        return false;
    value = m_Data[m_nOffset];
    m_nOffset += 1;
    return true;
}

bool ByteReader::readU16(std::uint16_t& value)
{
    if (!take(2))
        return false;
    const std::uint8_t* p = m_Data.data() + m_nOffset;
    // The first byte is the low one: bytes 0x34, 0x12 give 0x1234.
    value = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    m_nOffset += 2;
    return true;
}

bool ByteReader::readI16(std::int16_t& value)
{
    std::uint16_t u = 0;
    if (!readU16(u))
        return false;
    // The bits are reused as two's complement: 0xFFFF reads as -1.
    value = static_cast<std::int16_t>(u);
    return true;
}

bool ByteReader::readU32(std::uint32_t& value)
{
    if (!take(4))
        return false;
    const std::uint8_t* p = m_Data.data() + m_nOffset;
    value = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
            | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    m_nOffset += 4;
    return true;
}

bool ByteReader::readI32(std::int32_t& value)
{
    std::uint32_t u = 0;
    if (!readU32(u))
        return false;
    value = static_cast<std::int32_t>(u);
    return true;
}

bool ByteReader::readF32(float& value)
{
    std::uint32_t u = 0;
    if (!readU32(u))
        return false;
    // The four bytes are taken as the float's bit pattern, with no numeric conversion.
    value = std::bit_cast<float>(u);
    return true;
}

bool ByteReader::readF32s(std::span<float> values)
{
    // The count is checked before it is multiplied, so that it cannot wrap.
    if (values.size() > remaining() / 4) {
        // Fails as take does, with the output untouched and the cursor marked failed.
        m_bOk = false;
        return false;
    }
    if (!take(4 * values.size()))
        return false;
    const std::uint8_t* p = m_Data.data() + m_nOffset;
    if constexpr (std::endian::native == std::endian::little) {
        // The files are little-endian: a run is the host's own floats.
        if (!values.empty())
            std::memcpy(values.data(), p, 4 * values.size());
    } else {
        // On a big-endian host each float is put together byte by byte, low byte first, as readU32
        // does.
        for (float& v : values) {
            v = std::bit_cast<float>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
                                     | (static_cast<std::uint32_t>(p[2]) << 16)
                                     | (static_cast<std::uint32_t>(p[3]) << 24));
            p += 4;
        }
    }
    m_nOffset += 4 * values.size();
    return true;
}

bool ByteReader::readF64(double& value)
{
    std::uint32_t lo = 0;
    std::uint32_t hi = 0;
    // All eight bytes are checked first, so neither half's read can fail; the low word comes first
    // in the file, then the high word.
    if (!take(8))
        return false;
    readU32(lo);
    readU32(hi);
    value = std::bit_cast<double>(static_cast<std::uint64_t>(lo) | (static_cast<std::uint64_t>(hi) << 32));
    return true;
}

bool ByteReader::readText(std::size_t width, std::string& text)
{
    if (!take(width))
        return false;
    // The whole field is consumed whatever the text's length, so the next field starts width bytes
    // on.
    const std::string_view field(reinterpret_cast<const char*>(m_Data.data() + m_nOffset), width);
    text = MathOperation::AnsiToWide(field);
    m_nOffset += width;
    return true;
}
