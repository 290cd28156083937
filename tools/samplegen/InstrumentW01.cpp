// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "InstrumentW01.h"

#include "ByteWriter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <span>
#include <string_view>
#include <utility>

namespace {

// Every channel must hold exactly this many samples, or InstrumentW01Image returns an empty image;
// it is also the count written in each channel's sample record.
constexpr int kSamples = 1024;
// Strain samples are written about this mid-scale value, shifted by each gauge's own zero offset.
constexpr int kMidScale = 2048;
// Strain counts per unit of a strain channel and km/s of c_L.
constexpr float kStrainCounts = 200.0f;

// The stream is a run of records: item code, group code, u16 payload length,
// payload. Groups: 1 identification, 2 record header, 3 trigger settings,
// 4 parameter table, 5 blow, 6 channel. Item 0 begins a group, item 1 with
// no payload ends it.
class RecordStream {
public:
    // Every record starts with this four-byte head. The length counts payload bytes only, so each
    // writer below passes exactly the number of bytes it then writes.
    void Head(std::uint8_t item, std::uint8_t group, std::size_t length)
    {
        m_Out.writeU8(item);
        m_Out.writeU8(group);
        m_Out.writeU16(static_cast<std::uint16_t>(length));
    }
    void Begin(std::uint8_t group) { Head(0, group, 0); }
    void End(std::uint8_t group) { Head(1, group, 0); }
    void Empty(std::uint8_t item, std::uint8_t group) { Head(item, group, 0); }
    void U16(std::uint8_t item, std::uint8_t group, std::uint16_t v)
    {
        Head(item, group, 2);
        m_Out.writeU16(v);
    }
    void U32(std::uint8_t item, std::uint8_t group, std::uint32_t v)
    {
        Head(item, group, 4);
        m_Out.writeU32(v);
    }
    void F64(std::uint8_t item, std::uint8_t group, double v)
    {
        Head(item, group, 8);
        m_Out.writeF64(v);
    }
    void Text(std::uint8_t item, std::uint8_t group, std::string_view text)
    {
        // Texts are cut to 255 bytes, and the head's length is the cut length, so a long project
        // or pile name still gives a consistent record.
        const std::size_t n = std::min<std::size_t>(text.size(), 255);
        Head(item, group, n);
        m_Out.writeBytes(std::span<const char>(text.data(), n));
    }
    void Bytes(std::uint8_t item, std::uint8_t group, std::span<const std::uint8_t> bytes)
    {
        Head(item, group, bytes.size());
        m_Out.writeBytes(bytes);
    }
    // The sample record: the count, then the samples as signed 16-bit.
    void Samples(std::span<const std::int16_t> samples)
    {
        // The payload is two bytes for the count plus two per sample; for 1024 samples that is 2 +
        // 2048 = 2050.
        Head(6, 6, 2 + 2 * samples.size());
        m_Out.writeU16(static_cast<std::uint16_t>(samples.size()));
        for (const std::int16_t x : samples)
            m_Out.writeI16(x);
    }
    const std::vector<std::uint8_t>& Data() const { return m_Out.data(); }

private:
    ByteWriter m_Out;
};

// Rounds to nearest, with halves away from zero, and clamps to the signed 16-bit range; for
// example, 40000.4 gives 32767 and -1.5 gives -2.
std::int16_t Count(float x)
{
    return static_cast<std::int16_t>(std::clamp(std::lround(x), -32768L, 32767L));
}

// The clock's date as "yyyy-mm-dd".
std::string DateText(std::int32_t clock)
{
    const std::time_t t = clock;
    std::tm tm{};
    // Broken down as UTC, so the date does not follow the TZ setting.
    gmtime_r(&t, &tm);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

// Year, month, quarter, day, hour, minute, second, 0.
void PutClock(RecordStream& out, std::int32_t clock)
{
    const std::time_t t = clock;
    std::tm tm{};
    gmtime_r(&t, &tm);
    const std::array<std::uint16_t, 8> v = {
        static_cast<std::uint16_t>(tm.tm_year + 1900), static_cast<std::uint16_t>(tm.tm_mon + 1),
        static_cast<std::uint16_t>((tm.tm_mon + 1) / 3), static_cast<std::uint16_t>(tm.tm_mday),
        static_cast<std::uint16_t>(tm.tm_hour),        static_cast<std::uint16_t>(tm.tm_min),
        static_cast<std::uint16_t>(tm.tm_sec),         0};
    std::array<std::uint8_t, 16> bytes{};
    // Each value is stored low byte first; for example, hour 13 becomes 0D 00.
    for (std::size_t i = 0; i < v.size(); ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(v[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(v[i] >> 8);
    }
    // The eight values go out as one raw 16-byte record, item 18 of the blow group.
    out.Bytes(18, 5, bytes);
}

void PutChannel(RecordStream& out, int kind, int index, std::string_view name, double factor,
                const std::vector<std::int16_t>& counts)
{
    const std::array<std::uint8_t, 2> begin = {static_cast<std::uint8_t>(kind), 0x20};
    const std::array<std::uint8_t, 2> position = {static_cast<std::uint8_t>(index), 0};
    out.Bytes(0, 6, begin);
    out.Bytes(2, 6, position);
    // The sample count appears here and again at the head of the sample record.
    out.U16(4, 6, static_cast<std::uint16_t>(counts.size()));
    out.U16(5, 6, 1);
    out.Text(13, 6, name);
    // Acceleration channels (kind 0) carry their factor under item 9, and strain channels under
    // item 16.
    out.F64(kind == 0 ? 9 : 16, 6, factor);
    out.Samples(counts);
    out.End(6);
}

} // namespace

std::vector<std::uint8_t> InstrumentW01Image(const InstrumentW01Blow& blow)
{
    // All four channels are checked before anything is written, so bad input yields an empty
    // vector rather than a partial stream.
    for (std::size_t k = 0; k < 2; ++k) {
        if (blow.acceleration[k].size() != kSamples || blow.strain[k].size() != kSamples)
            return {};
    }
    // waveSpeed is in km/s, and c is in m/s; for example, 4.0 gives 4000.
    const double c = static_cast<double>(blow.waveSpeed) * 1000.0;
    RecordStream out;

    out.Begin(1);
    out.Text(2, 1, "PAL-W 3.2");
    out.U32(3, 1, 101);
    out.End(1);

    // The header and the parameter table close together.
    out.Begin(2);
    out.U32(4, 2, 1);
    out.Text(8, 2, blow.project);
    out.Text(6, 2, blow.pileId);
    out.Text(7, 2, DateText(blow.clock));
    // The parameter table opens inside the header group, and its End(4) closes both, so no End(2)
    // is written.
    out.Begin(4);
    // Each entry is a character code and its value; for example, a density of 2400 gives z = 23544
    // and, with c = 4000, u = 3.84e10.
    const std::array<std::pair<std::uint32_t, double>, 7> table = {{
        {'w', c},
        {'t', blow.testLength},
        {'s', blow.area},
        {'z', static_cast<double>(blow.density) * 9.81},
        {'v', c},
        {'|', blow.jc},
        {'u', static_cast<double>(blow.density) * c * c},
    }};
    for (const auto& [code, value] : table) {
        // Each parameter takes three records: its code, its value and a u16 of 1.
        out.U32(2, 4, code);
        out.F64(3, 4, value);
        out.U16(4, 4, 1);
    }
    out.End(4);

    out.Begin(3);
    out.Empty(4, 3);
    out.F64(6, 3, 0.0);
    out.End(3);

    out.Begin(5);
    PutClock(out, blow.clock);
    out.F64(3, 5, blow.area);
    out.F64(11, 5, c);
    // dt is held in ms and written divided by 1000; for example, 0.1 becomes 0.0001.
    out.F64(12, 5, static_cast<double>(blow.dt) / 1000.0);
    out.F64(9, 5, static_cast<double>(blow.density) * 9.81);
    out.F64(8, 5, static_cast<double>(blow.density) * c * c);
    out.F64(13, 5, blow.jc);
    out.F64(7, 5, blow.testLength);
    out.F64(10, 5, c);
    static constexpr std::array<std::string_view, 4> kNames = {"A1", "A2", "F1", "F2"};
    // One buffer serves all four channels; each loop overwrites every entry before PutChannel
    // writes it.
    std::vector<std::int16_t> counts(kSamples);
    for (std::size_t k = 0; k < 2; ++k) {
        for (std::size_t i = 0; i < counts.size(); ++i)
            counts[i] = Count(blow.acceleration[k][i]);
        PutChannel(out, 0, static_cast<int>(k), kNames[k],
                   static_cast<double>(blow.accelSensitivity[k]) * 49000.0, counts);
    }
    for (std::size_t k = 0; k < 2; ++k) {
        // For example, with c_L = 4 km/s, perUnit is 800, so a strain of 0.5 with zero offset 10
        // gives 400 + 2058 = 2458 counts.
        const float perUnit = kStrainCounts * blow.waveSpeed;
        for (std::size_t i = 0; i < counts.size(); ++i)
            counts[i] = Count(blow.strain[k][i] * perUnit + static_cast<float>(kMidScale + blow.strainZero[k]));
        PutChannel(out, 1, static_cast<int>(k), kNames[2 + k],
                   1000.0 / static_cast<double>(blow.strainSensitivity[k]), counts);
    }
    out.End(5);
    // The stream's bytes are returned as the file's image.
    return out.Data();
}
