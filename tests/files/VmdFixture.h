// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Builds VMD-family file images byte by byte from the format's layout
// tables, apart from the production writer, so that the reader is checked
// against the layout and not against itself.

#include "ScratchFolder.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace vmdfix {

// Offsets inside the blow header.
constexpr std::size_t kPileLength = 0;
constexpr std::size_t kTestLength = 4;
constexpr std::size_t kSecondArea = 8;
constexpr std::size_t kArea = 12;
constexpr std::size_t kSecondDensity = 20;
constexpr std::size_t kDensity = 24;
constexpr std::size_t kOverallWaveSpeed = 28;
constexpr std::size_t kWaveSpeed = 32;
constexpr std::size_t kPileId = 36;
constexpr std::size_t kJc = 68;
constexpr std::size_t kDropHeight = 72;
constexpr std::size_t kHammerWeight = 76;
constexpr std::size_t kTestTime = 116;
constexpr std::size_t kAccelSens = 120;
constexpr std::size_t kAccelReplay = 136;
constexpr std::size_t kStrainSens = 168;
constexpr std::size_t kStrainReplay = 184;
constexpr std::size_t kCodes = 216;
constexpr std::size_t kEmbedded = 248;
constexpr std::size_t kShape = 256;
constexpr std::size_t kDims = 260;
constexpr std::size_t kInterval = 280;
constexpr std::size_t kHeaderSize = 284;

struct Image {
    std::vector<std::uint8_t> bytes;

    void Grow(std::size_t end)
    {
        if (bytes.size() < end)
            bytes.resize(end, 0);
    }
    void PutU32(std::size_t off, std::uint32_t v)
    {
        Grow(off + 4);
        for (int i = 0; i < 4; ++i)
            bytes[off + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void PutI32(std::size_t off, std::int32_t v) { PutU32(off, static_cast<std::uint32_t>(v)); }
    void PutF32(std::size_t off, float v) { PutU32(off, std::bit_cast<std::uint32_t>(v)); }
    void PutBytes(std::size_t off, std::string_view text)
    {
        Grow(off + text.size());
        std::memcpy(bytes.data() + off, text.data(), text.size());
    }
    std::uint32_t GetU32(std::size_t off) const
    {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | bytes.at(off + static_cast<std::size_t>(i));
        return v;
    }
    float GetF32(std::size_t off) const { return std::bit_cast<float>(GetU32(off)); }
};

struct Layout {
    std::string magic = "QTVPDA5";
    std::int32_t kind = 3;
    std::int32_t infoOffset = 50;
    std::int32_t blowOffset = 166;
    std::int32_t samples = 1024;
    std::int32_t blows = 1;
};

inline std::size_t BlowStart(const Layout& s, int blow)
{
    return static_cast<std::size_t>(s.blowOffset)
           + static_cast<std::size_t>(blow - 1) * (kHeaderSize + 32u * static_cast<std::size_t>(s.samples));
}

// Sample i of accelerometer channel c (0..3) of blow b as stored.
inline float AccelSample(int b, int c, int i)
{
    return static_cast<float>(b * 100 + c * 10 + i % 10);
}

// Every sample of strain channel e (0..3) of blow b as stored, in the
// file's unit of 1: sixteen-thousandths, strains a gauge reads (61 µε a
// step), whose thousandths the reader's factor 1000 gives exactly.
inline float StrainStored(int b, int e)
{
    return static_cast<float>(b + e) / 16384.0f;
}

// A complete file: magic, kind and offsets, a test information with N and
// the blow count, and every blow with pile length 10 b, the pair codes
// {1, 0, 2, 0} and the samples above.
inline Image MakeImage(const Layout& s)
{
    Image img;
    img.PutBytes(0, s.magic.substr(0, 10));
    img.PutI32(10, s.kind);
    img.PutI32(14, s.infoOffset);
    img.PutI32(18, s.blowOffset);
    const auto info = static_cast<std::size_t>(s.infoOffset);
    img.PutBytes(info + 0, "Harbour Pier");
    img.PutBytes(info + 20, "Velmaris Lab");
    img.PutBytes(info + 40, "Chen");
    img.PutI32(info + 60, s.samples);
    img.PutI32(info + 64, s.blows);
    img.PutI32(info + 68, 1683331200);
    img.PutI32(info + 72, 1682294400);
    img.PutBytes(info + 76, "QTV-M5");
    for (int b = 1; b <= s.blows; ++b) {
        const std::size_t h = BlowStart(s, b);
        img.PutF32(h + kPileLength, 10.0f * static_cast<float>(b));
        img.PutI32(h + kCodes + 0, 1);
        img.PutI32(h + kCodes + 8, 2);
        img.PutI32(h + kInterval, 50);
        const std::size_t ch0 = h + kHeaderSize;
        const auto n = static_cast<std::size_t>(s.samples);
        for (int c = 0; c < 8; ++c) {
            for (int i = 0; i < s.samples; ++i) {
                const float v = c < 4 ? AccelSample(b, c, i) : StrainStored(b, c - 4);
                img.PutF32(ch0 + (static_cast<std::size_t>(c) * n + static_cast<std::size_t>(i)) * 4, v);
            }
        }
    }
    return img;
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace vmdfix

namespace vmdfix {

// A path of its own for each test process, since CTest runs the cases of
// one executable in parallel processes. Removed when the holder goes.
class TempFile {
public:
    explicit TempFile(const std::string& name)
        : m_path(scratch::WritableTempDir() + "tarvex_" + std::to_string(::getpid()) + "_" + name)
    {
    }
    ~TempFile() { std::remove(m_path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace vmdfix
