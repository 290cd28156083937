// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CW01File.h"

#include "AppSettings.h"
#include "AtomicSave.h"
#include "BinaryFile.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "CChannelSettings.h"
#include "DateText.h"
#include "FileFault.h"
#include "MathOperation.h"
#include "ProgramUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>

namespace {

// The largest W01 file read: the header's items, then at most the blows the
// program shows, each as the analyser writes it (up to four channels of
// 1,024 16-bit samples with their items: under 16 KiB).
constexpr std::uint64_t kLongestFile = 64 * 1024 + std::uint64_t{CChannelSettings::kMaxBlows} * 16 * 1024;
// Every blow ends with at least a 4-byte end item, so a header cannot
// promise more blows than a quarter of the file's bytes.
constexpr std::size_t kSmallestBlow = 4;

constexpr std::uint8_t kItemBegin = 0;
constexpr std::uint8_t kItemEnd = 1;

constexpr std::uint8_t kGroupIdent = 1;
constexpr std::uint8_t kGroupHeader = 2;
constexpr std::uint8_t kGroup3 = 3;
constexpr std::uint8_t kGroupTable = 4;
constexpr std::uint8_t kGroupBlow = 5;
constexpr std::uint8_t kGroupChannel = 6;

// Items of the record header (group 2).
constexpr std::uint8_t kItemBlowCount = 4;
constexpr std::uint8_t kItemPileId = 6;
constexpr std::uint8_t kItemDate = 7;
constexpr std::uint8_t kItemProject = 8;

// Items of a blow (group 5).
constexpr std::uint8_t kItemArea = 3;
constexpr std::uint8_t kItemTestLength = 7;
constexpr std::uint8_t kItemModulus = 8;
constexpr std::uint8_t kItemDensity = 9;
constexpr std::uint8_t kItemWaveSpeedL = 10;
constexpr std::uint8_t kItemWaveSpeed = 11;
constexpr std::uint8_t kItemInterval = 12;
constexpr std::uint8_t kItemJc = 13;
constexpr std::uint8_t kItemStamp = 18;
// The program's own item: the pile's section behind the tag "TVXS", the
// shape as i32, four dimensions and the perimeter as f64 (m).
constexpr std::uint8_t kItemSection = 40;
constexpr std::string_view kSectionTag = "TVXS";
constexpr std::size_t kSectionBytes = 4 + 4 + 5 * 8;

// Items of a channel (group 6).
constexpr std::uint8_t kItemSampleCount = 4;
constexpr std::uint8_t kItemSamples = 6;
constexpr std::uint8_t kItemAccelFactor = 9;
constexpr std::uint8_t kItemName = 13;
constexpr std::uint8_t kItemStrainFactor = 16;

// Codes of the parameter table, stored as u32.
constexpr std::uint32_t kCodeW = 'w';
constexpr std::uint32_t kCodeT = 't';
constexpr std::uint32_t kCodeS = 's';
constexpr std::uint32_t kCodeZ = 'z';
constexpr std::uint32_t kCodeV = 'v';
constexpr std::uint32_t kCodeBar = '|';
constexpr std::uint32_t kCodeU = 'u';

// Stored samples carry this offset.
constexpr int kSampleOffset = 2048;

struct Head {
    std::uint8_t item = 0;
    std::uint8_t group = 0;
    // Head bytes 2 and 3: the payload length of a sample record.
    std::uint16_t length16 = 0;

    // Every record but the sample record takes its length from byte 2.
    std::size_t Length() const { return length16 & 0xFFu; }
    bool IsEnd() const { return item == kItemEnd && Length() == 0; }
};

// The payload of an ordinary record; the length byte keeps it below 256.
struct Payload {
    std::array<std::uint8_t, 255> bytes{};
    std::size_t size = 0;

    std::span<const std::uint8_t> View() const { return {bytes.data(), size}; }
    bool U16(std::uint16_t& v) const
    {
        if (size != 2)
            return false;
        ByteReader in(View());
        return in.readU16(v);
    }
    bool U32(std::uint32_t& v) const
    {
        if (size != 4)
            return false;
        ByteReader in(View());
        return in.readU32(v);
    }
    bool I32(std::int32_t& v) const
    {
        if (size != 4)
            return false;
        ByteReader in(View());
        return in.readI32(v);
    }
    // An f64 value kept as f32 (beyond the float range it becomes an
    // infinity, as the conversion rounds).
    bool F32(float& v) const
    {
        if (size != 8)
            return false;
        double d = 0.0;
        ByteReader in(View());
        if (!in.readF64(d))
            return false;
        v = static_cast<float>(d);
        return true;
    }
    std::string Text() const
    {
        return MathOperation::AnsiToWide(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), size));
    }
};

// The eight u16 of a stored date and time: year, month, a value derived
// from the month, day, hour, minute, second, 0. The analyser stores its
// wall-clock reading; the stamp counts that reading as UTC. A reading that
// is no day and time (the writer's zeros and 65535s for a time it could
// not read, month 13) leaves the blow undated (false in dated), never
// dated by the clock; a day no test has is refused, with why naming it.
// 24:00:00, minute 60 and second 60 are carried into the next day, hour or
// minute before the day is held to the table's years; a clock past
// 24:00:00 is no time and leaves the blow undated.
bool StampFromDateTime(std::span<const std::uint8_t, 16> bytes, std::int32_t& stamp, bool& dated, std::string& why)
{
    std::array<std::uint16_t, 8> v{};
    ByteReader in(bytes);
    for (std::uint16_t& x : v)
        in.readU16(x);
    dated = false;
    stamp = 0;
    std::optional<std::tm> reading = CarriedReading(CalendarDate{v[0], v[1], v[3]}, v[4], v[5], v[6]);
    if (!reading)
        return true;
    why = DateFault(PileParam::TestDate,
                    CalendarDate{reading->tm_year + 1900, reading->tm_mon + 1, reading->tm_mday});
    if (!why.empty())
        return false;
    // The reading itself counted as UTC: no zone enters, so that a reading
    // in summer time comes back as stored (undoing the zone's standard
    // offset put it an hour off there). Every day the table takes is within
    // the 32-bit seconds.
    stamp = static_cast<std::int32_t>(timegm(&*reading));
    dated = true;
    return true;
}

// Reads the record stream of one file into a record.
class W01Parser {
public:
    W01Parser(std::span<const std::uint8_t> image, bool headerOnly)
        : m_In(image), m_bHeaderOnly(headerOnly)
    {
    }

    // Where the stream stopped: the start of the last item read, and
    // whether it stopped because the file ends before that item does.
    std::size_t Offset() const { return m_nItemStart; }
    // What is wrong with the item at Offset(), where the stream itself is
    // whole there; empty when nothing more is known.
    const std::string& Why() const { return m_strWhy; }
    // Whether the last blow read held its date and time.
    bool Stamped() const { return m_bStamped; }
    bool Ended() const { return !m_In.ok() || m_In.remaining() == 0 || m_nItemEnd > m_In.size(); }

    bool ReadIdentification()
    {
        Head h;
        Payload p;
        do {
            if (!ReadHead(h))
                return false;
            if (h.group != kGroupIdent)
                return Misplaced(h, "the identification", "标识");
            if (!ReadPayload(h, p))
                return false;
        } while (!h.IsEnd());
        return true;
    }

    bool ReadHeader(W01Info& info)
    {
        // The table stores each entry as three records: code, value, and a
        // third one that is read past.
        enum class Next { Code, Value, Third };
        Next next = Next::Code;
        bool haveCode = false;
        std::uint32_t code = 0;
        Head h;
        Payload p;
        for (;;) {
            if (!ReadHead(h))
                return false;
            if (h.group != kGroupHeader && h.group != kGroupTable)
                return Misplaced(h, "the record header", "记录头");
            if (!ReadPayload(h, p))
                return false;
            if (h.IsEnd())
                return true;
            if (h.group == kGroupHeader) {
                switch (h.item) {
                case kItemBlowCount:
                    p.I32(info.nBlowCount);
                    break;
                case kItemProject:
                    info.strProject = p.Text();
                    break;
                case kItemPileId:
                    info.strPileId = p.Text();
                    break;
                case kItemDate:
                    info.strDateText = p.Text();
                    break;
                default:
                    break;
                }
                continue;
            }
            if (h.item == kItemBegin) {
                next = Next::Code;
                continue;
            }
            switch (next) {
            case Next::Code:
                haveCode = p.U32(code);
                next = Next::Value;
                break;
            case Next::Value: {
                float value = 0.0f;
                if (haveCode && p.F32(value))
                    StoreTableValue(info, code, value);
                next = Next::Third;
                break;
            }
            case Next::Third:
                next = Next::Code;
                break;
            }
        }
    }

    bool ReadBlow(W01Blow& blow)
    {
        m_bStamped = false;
        // Channel counter of the blow: item 0 of group 6 begins a channel.
        int k = -1;
        Head h;
        Payload p;
        for (;;) {
            if (!ReadHead(h))
                return false;
            switch (h.group) {
            case kGroupHeader:
                if (!ReadPayload(h, p))
                    return false;
                if (h.IsEnd())
                    return true;
                break;
            case kGroup3:
            case 8:
                if (!ReadPayload(h, p))
                    return false;
                break;
            case kGroupBlow:
                if (!ReadPayload(h, p))
                    return false;
                if (h.IsEnd())
                    return true;
                if (!ReadBlowItem(h, p, blow))
                    return false;
                break;
            case kGroupChannel:
                if (m_bHeaderOnly) {
                    const std::size_t length = h.item == kItemSamples ? h.length16 : h.Length();
                    if (!m_In.skip(length))
                        return false;
                    if (h.IsEnd())
                        return true;
                    break;
                }
                if (h.item == kItemSamples) {
                    if (!ReadSamples(h, k, blow))
                        return false;
                    break;
                }
                if (!ReadPayload(h, p))
                    return false;
                ReadChannelItem(h, p, k, blow);
                break;
            default:
                // Groups 1, 4 and 7 and codes outside 1 to 8 have no place
                // in a blow.
                return Misplaced(h, "a blow", "锤击");
            }
        }
    }

private:
    bool ReadHead(Head& h)
    {
        m_nItemStart = m_In.offset();
        const bool read = m_In.readU8(h.item) && m_In.readU8(h.group) && m_In.readU16(h.length16);
        // The samples item counts its length in all 16 bits.
        const std::size_t length = h.item == kItemSamples && h.group == kGroupChannel ? h.length16 : h.Length();
        m_nItemEnd = read ? m_In.offset() + length : m_In.size() + 1;
        return read;
    }

    bool ReadPayload(const Head& h, Payload& p)
    {
        p.size = h.Length();
        return m_In.readBytes(std::span<std::uint8_t>(p.bytes.data(), p.size));
    }

    static void StoreTableValue(W01Info& info, std::uint32_t code, float value)
    {
        switch (code) {
        case kCodeW:
            info.fTableW = value;
            break;
        case kCodeT:
            info.fTableT = value;
            break;
        case kCodeS:
            info.fTableS = value;
            break;
        case kCodeZ:
            info.fTableZ = value;
            break;
        case kCodeV:
            info.fTableV = value;
            break;
        case kCodeBar:
            info.fTableBar = value;
            break;
        case kCodeU:
            info.fTableU = value;
            break;
        default:
            break;
        }
    }

    bool Misplaced(const Head& h, const char* english, const char* chinese)
    {
        m_strWhy = g_UiLanguage == 1
                       ? "an item of group " + std::to_string(h.group) + " has no place in " + english
                       : std::string(chinese) + "中不应有第 " + std::to_string(h.group) + " 组的项";
        return false;
    }

    // A value of the blow's pile stored in other than its eight bytes would
    // leave the field at 0 without a word: a Jc of 0 took RMX from 2,316 to
    // 3,874 kN. Such an item is damaged, and so is the blow.
    bool ReadBlowItem(const Head& h, const Payload& p, W01Blow& blow)
    {
        struct ValueItem {
            std::uint8_t item;
            const char* english;
            const char* chinese;
        };
        static constexpr std::array<ValueItem, 8> kValues{{
            {kItemArea, "area", "面积"},
            {kItemTestLength, "length below the gauges", "传感器以下桩长"},
            {kItemModulus, "elastic modulus", "弹性模量"},
            {kItemDensity, "density", "密度"},
            {kItemWaveSpeedL, "overall wave speed", "平均波速"},
            {kItemWaveSpeed, "wave speed", "波速"},
            {kItemInterval, "sample interval", "采样间隔"},
            {kItemJc, "Jc", "Jc"},
        }};
        for (const ValueItem& v : kValues) {
            if (v.item == h.item && p.size != 8) {
                m_strWhy = g_UiLanguage == 1 ? std::string("the ") + v.english + " item holds "
                                                   + std::to_string(p.size) + " bytes (its value takes 8)"
                                             : std::string(v.chinese) + "项有 " + std::to_string(p.size)
                                                   + " 字节（其值应为 8 字节）";
                return false;
            }
        }
        switch (h.item) {
        case kItemSection:
            ReadSection(p, blow);
            break;
        case kItemStamp:
            m_bStamped = true;
            blow.tStamp = 0;
            blow.bDated = false;
            if (p.size == 16
                && !StampFromDateTime(std::span<const std::uint8_t, 16>(p.bytes.data(), 16), blow.tStamp,
                                      blow.bDated, m_strWhy))
                return false;
            break;
        case kItemArea:
            p.F32(blow.fArea);
            break;
        case kItemTestLength:
            p.F32(blow.fTestLength);
            break;
        case kItemModulus:
            p.F32(blow.fModulus);
            break;
        case kItemDensity:
            p.F32(blow.fDensity);
            break;
        case kItemWaveSpeedL:
            p.F32(blow.fWaveSpeedL);
            break;
        case kItemWaveSpeed:
            p.F32(blow.fWaveSpeed);
            break;
        case kItemInterval:
            p.F32(blow.fInterval);
            break;
        case kItemJc:
            p.F32(blow.fJc);
            break;
        default:
            break;
        }
        return true;
    }

    // The section item where it carries the tag; any other item of that
    // code is read past.
    static void ReadSection(const Payload& p, W01Blow& blow)
    {
        if (p.size != kSectionBytes
            || std::memcmp(p.bytes.data(), kSectionTag.data(), kSectionTag.size()) != 0)
            return;
        ByteReader in(p.View());
        in.skip(kSectionTag.size());
        std::int32_t shape = 0;
        std::array<double, 5> values{};
        in.readI32(shape);
        for (double& v : values)
            in.readF64(v);
        // A perimeter of exactly 0 is what a frame without a section saves;
        // any other value is the open routine's to hold to its range.
        if (!in.ok() || values[4] == 0.0)
            return;
        blow.bHasSection = true;
        blow.nSectionShape = shape;
        for (std::size_t i = 0; i < 4; ++i)
            blow.fSectionDims[i] = static_cast<float>(values[i]);
        blow.fPerimeter = static_cast<float>(values[4]);
    }

    // Records before the first channel begin record (k = -1) have no slot
    // and are read past.
    static void ReadChannelItem(const Head& h, const Payload& p, int& k, W01Blow& blow)
    {
        if (h.item == kItemBegin) {
            if (k < INT_MAX)
                ++k;
            return;
        }
        if (k < 0)
            return;
        const auto s = static_cast<std::size_t>(k % 2);
        switch (h.item) {
        case kItemSampleCount:
            p.U16(k < 2 ? blow.nAccelCount[s] : blow.nStrainCount[s]);
            break;
        case kItemAccelFactor:
            p.F32(blow.fAccelSens[s]);
            break;
        case kItemStrainFactor:
            p.F32(blow.fStrainSens[s]);
            break;
        case kItemName:
            // The channel name: the slot follows from the channel's order.
            break;
        default:
            break;
        }
    }

    // The sample record: a u16 count C, then C samples of T / C bytes each
    // (2: signed 16-bit, any other quotient: signed 8-bit). The first 1024
    // are kept, the rest read past; positions from C on become 0. Both the
    // record length T and the bytes the samples take must lie in the file.
    bool ReadSamples(const Head& h, int k, W01Blow& blow)
    {
        std::uint16_t count = 0;
        if (h.length16 > m_In.remaining() || !m_In.readU16(count))
            return false;
        const bool wide = count > 0 && h.length16 / count == 2;
        const std::size_t width = wide ? 2 : 1;
        if (static_cast<std::size_t>(count) * width > m_In.remaining())
            return false;
        const int kept = std::min<int>(count, kSamples);
        std::array<int, kSamples> stored{};
        for (int i = 0; i < kept; ++i) {
            if (wide) {
                std::int16_t x = 0;
                m_In.readI16(x);
                stored[static_cast<std::size_t>(i)] = x;
            } else {
                std::uint8_t x = 0;
                m_In.readU8(x);
                stored[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(x);
            }
        }
        m_In.skip(static_cast<std::size_t>(count - kept) * width);
        if (!m_In.ok())
            return false;
        if (k < 0)
            return true;

        int baseline = 0;
        if (wide && count >= CW01File::kBaselineSamples) {
            int sum = 0;
            for (int i = 0; i < CW01File::kBaselineSamples; ++i)
                sum += stored[static_cast<std::size_t>(i)];
            baseline = sum / CW01File::kBaselineSamples;
        }
        const bool accel = k < 2;
        const auto slot = static_cast<std::size_t>(k % 2) + (accel ? 0u : 2u);
        std::array<float, kSamples>& out = blow.fCh[slot];
        for (std::size_t i = 0; i < out.size(); ++i) {
            const int x = static_cast<int>(i) < kept ? stored[i] - (accel ? 0 : baseline) : 0;
            out[i] = static_cast<float>(x);
        }
        return true;
    }

    static constexpr int kSamples = W01Blow::kSamples;

    ByteReader m_In;
    bool m_bHeaderOnly;
    std::size_t m_nItemStart = 0;
    std::size_t m_nItemEnd = 0;
    std::string m_strWhy;
    bool m_bStamped = false;
};

// The channels were not read in header-only mode and stay as they were.
void ConvertRecord(W01Record& rec, bool channels)
{
    W01Info& info = rec.info;
    info.fTableZ /= 9.81f;
    info.fTableW /= 1000.0f;
    info.fTableV /= 1000.0f;
    info.fTableU /= 1000000.0f;
    W01Blow& blow = rec.blow;
    blow.fWaveSpeed /= 1000.0f;
    blow.fWaveSpeedL /= 1000.0f;
    blow.fDensity /= 9.81f;
    blow.fModulus /= 1000000.0f;
    for (float& s : blow.fAccelSens)
        s /= 49000.0f;
    for (float& s : blow.fStrainSens)
        s = 1000.0f / s;
    if (!channels)
        return;
    for (std::size_t ch = 0; ch < blow.fCh.size(); ++ch)
        blow.fHeard[ch].assign(blow.fCh[ch].begin(), blow.fCh[ch].end());
    for (std::size_t ch = 2; ch < 4; ++ch)
        for (float& x : blow.fCh[ch])
            x = x / 200.0f / info.fTableV;
}

// --- writing ---

void PutHead(ByteWriter& out, std::uint8_t item, std::uint8_t group, std::uint16_t length)
{
    out.writeU8(item);
    out.writeU8(group);
    out.writeU16(length);
}

void PutEmpty(ByteWriter& out, std::uint8_t item, std::uint8_t group)
{
    PutHead(out, item, group, 0);
}

void PutU16(ByteWriter& out, std::uint8_t item, std::uint8_t group, std::uint16_t v)
{
    PutHead(out, item, group, 2);
    out.writeU16(v);
}

void PutU32(ByteWriter& out, std::uint8_t item, std::uint8_t group, std::uint32_t v)
{
    PutHead(out, item, group, 4);
    out.writeU32(v);
}

void PutF64(ByteWriter& out, std::uint8_t item, std::uint8_t group, double v)
{
    PutHead(out, item, group, 8);
    out.writeF64(v);
}

void PutBytes(ByteWriter& out, std::uint8_t item, std::uint8_t group, std::span<const std::uint8_t> bytes)
{
    PutHead(out, item, group, static_cast<std::uint16_t>(bytes.size()));
    out.writeBytes(bytes);
}

// A text in the file code page; the length byte holds at most 255 bytes,
// so a longer text is cut there, between characters.
void PutText(ByteWriter& out, std::uint8_t item, std::uint8_t group, const std::string& text)
{
    std::array<char, 256> ansi{};
    const int n = MathOperation::WideToAnsiBuffer(text, ansi.data(), ansi.size());
    PutHead(out, item, group, static_cast<std::uint16_t>(n));
    out.writeBytes(std::span<const char>(ansi.data(), static_cast<std::size_t>(n)));
}

// The clock reading the stamp counts as UTC, as the reader gives it, so
// that no zone's offset or summer time moves it; one that cannot be broken
// down gives a zero date and 65535 for the clock fields.
void PutDateTime(ByteWriter& out, std::int32_t stamp, bool dated)
{
    const std::time_t t = stamp;
    std::tm tm{};
    // An undated blow stays undated: the zeros and 65535s of a time that
    // cannot be broken down.
    std::array<std::uint16_t, 8> v{0, 0, 0, 0, 65535, 65535, 65535, 0};
    if (dated && gmtime_r(&t, &tm) != nullptr && tm.tm_year + 1900 >= 0 && tm.tm_year + 1900 <= 65535) {
        const auto month = static_cast<std::uint16_t>(tm.tm_mon + 1);
        v = {static_cast<std::uint16_t>(tm.tm_year + 1900),
             month,
             static_cast<std::uint16_t>(month / 3),
             static_cast<std::uint16_t>(tm.tm_mday),
             static_cast<std::uint16_t>(tm.tm_hour),
             static_cast<std::uint16_t>(tm.tm_min),
             static_cast<std::uint16_t>(tm.tm_sec),
             0};
    }
    PutHead(out, kItemStamp, kGroupBlow, 16);
    for (const std::uint16_t x : v)
        out.writeU16(x);
}

// A sample as its nearest count, a strain sample + 2048 (the reader takes
// the mean of the first samples off again), held at the ends of the signed
// 16-bit range instead of wrapping; a NaN counts as 0. A copy read back
// holds whole counts up to the rounding of its factors, which the nearest
// count keeps where trunc(x) lost one at every save.
std::int16_t StoredSample(float x, bool accel)
{
    double t = std::round(static_cast<double>(x)) + (accel ? 0 : kSampleOffset);
    if (std::isnan(t))
        t = 0.0;
    t = std::clamp(t, static_cast<double>(INT16_MIN), static_cast<double>(INT16_MAX));
    return static_cast<std::int16_t>(t);
}

// One channel group: kind 0 accelerometer or 1 strain, index 0 or 1 within
// its pair.
void PutChannel(ByteWriter& out, int kind, int index, double factor,
                const std::array<float, W01Blow::kSamples>& samples, std::uint16_t stated)
{
    // A blow shorter than the record keeps its own samples at their own
    // interval: the count item says how many the record holds. A reader
    // takes the samples' width from the record's length over the count, 2
    // bytes only from 3 samples on (2 + 2 x 2 bytes over 2 is 3): one or two
    // samples are written as 1024, their own first.
    constexpr std::uint16_t kFewestKept = 3;
    const std::uint16_t count = stated >= kFewestKept && stated < W01Blow::kSamples
                                    ? stated
                                    : static_cast<std::uint16_t>(W01Blow::kSamples);
    static constexpr std::array<const char*, 4> kNames{"A1", "A2", "F1", "F2"};
    const bool accel = kind == 0;
    const std::array<std::uint8_t, 2> begin{static_cast<std::uint8_t>(kind), 0x20};
    const std::array<std::uint8_t, 2> position{static_cast<std::uint8_t>(index), 0};
    PutBytes(out, kItemBegin, kGroupChannel, begin);
    PutBytes(out, 2, kGroupChannel, position);
    PutU16(out, kItemSampleCount, kGroupChannel, count);
    PutU16(out, 5, kGroupChannel, 1);
    const std::string_view name = kNames[static_cast<std::size_t>(2 * kind + index)];
    PutBytes(out, kItemName, kGroupChannel,
             std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
    if (accel) {
        PutU16(out, 7, kGroupChannel, 1);
        PutF64(out, kItemAccelFactor, kGroupChannel, factor);
    } else {
        PutF64(out, kItemStrainFactor, kGroupChannel, factor);
    }
    // Calibration constants of the analyser, stored as their exact bytes.
    constexpr std::uint64_t kAccelConstant = 0x40E6CB5825A5A5A5ull;  // about 46.7 thousand
    constexpr std::uint64_t kStrainConstant = 0x4072AA624DD2F1AAull; // 298.649
    PutF64(out, 14, kGroupChannel, std::bit_cast<double>(accel ? kAccelConstant : kStrainConstant));
    PutF64(out, 15, kGroupChannel, 1.0);
    if (!accel)
        PutF64(out, 18, kGroupChannel, 5.0);
    PutHead(out, kItemSamples, kGroupChannel, static_cast<std::uint16_t>(2 + 2 * count));
    out.writeU16(count);
    for (std::size_t i = 0; i < count; ++i)
        out.writeI16(StoredSample(samples[i], accel));
    PutEmpty(out, kItemEnd, kGroupChannel);
}

std::string LocalClockText()
{
    const std::time_t now = GetClockTime();
    std::tm tm{};
    std::array<char, 32> text{};
    if (localtime_r(&now, &tm) == nullptr
        || std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &tm) == 0)
        return {};
    return text.data();
}

// The writer's changes to the record before it is stored.
void PrepareRecord(W01Record& rec)
{
    W01Info& info = rec.info;
    W01Blow& blow = rec.blow;
    info.fTableW = blow.fWaveSpeed;
    info.fTableT = blow.fTestLength;
    info.fTableS = blow.fArea;
    info.fTableZ = blow.fDensity;
    info.fTableV = blow.fWaveSpeedL;
    info.fTableBar = blow.fJc;
    info.fTableU = blow.fModulus;
    info.nBlowCount = 1;
    info.strDateText = LocalClockText();
    // Strain as the analyser counts it: 200 counts a unit at each km/s of
    // the overall wave speed, the one the reader divides by. The
    // accelerometer channels keep their accelerations, one count a unit,
    // as the analyser and the reader take them.
    for (std::size_t ch = 2; ch < 4; ++ch)
        for (float& x : blow.fCh[ch])
            x = x * blow.fWaveSpeedL * 200.0f;
}

} // namespace

bool CW01File::Read(W01Record& rec, int blowNumber) const
{
    m_strFault.clear();
    m_nBlowsRead = 0;
    m_bBytesRead = false;
    BinaryFile file;
    if (m_strPath.empty())
        return false;
    if (!file.Open(m_strPath, BinaryFile::Mode::Read, kLongestFile)) {
        m_strFault = filefault::OpenFailed(m_strPath, errno, kLongestFile);
        return false;
    }
    std::vector<std::uint8_t> image(static_cast<std::size_t>(file.Size()));
    if (!file.ReadAt(0, image)) {
        m_strFault = filefault::EndsEarly(file.Size());
        return false;
    }
    return ReadImage(image, rec, blowNumber);
}

bool CW01File::ReadBlowCount(std::int32_t& count) const
{
    BinaryFile file;
    if (m_strPath.empty() || !file.Open(m_strPath, BinaryFile::Mode::Read, kLongestFile))
        return false;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(file.Size()));
    if (!file.ReadAt(0, image))
        return false;
    W01Parser parser(image, true);
    W01Info info;
    if (!parser.ReadIdentification() || !parser.ReadHeader(info))
        return false;
    if (info.nBlowCount < 1 || static_cast<std::size_t>(info.nBlowCount) > image.size() / kSmallestBlow
        || !filefault::TooManyBlows(info.nBlowCount).empty())
        return false;
    count = info.nBlowCount;
    return true;
}

bool CW01File::ReadImage(std::span<const std::uint8_t> image, W01Record& rec, int blowNumber) const
{
    // Parsed into a copy: fields the file does not hold keep rec's values,
    // and a refused stream leaves rec as it was.
    W01Record parsed = rec;
    m_nBlowsRead = 0;
    m_bBytesRead = true;
    W01Parser parser(image, m_bHeaderOnly);
    const auto refuse = [&] {
        if (parser.Ended())
            m_strFault = filefault::EndsEarly(image.size());
        else
            m_strFault = filefault::DamagedAt(parser.Offset())
                         + (parser.Why().empty() ? std::string() : (g_UiLanguage == 1 ? ": " : "：") + parser.Why());
        return false;
    };
    if (!parser.ReadIdentification() || !parser.ReadHeader(parsed.info))
        return refuse();
    // A record without a blow has nothing to show: refused for its count,
    // not later for the empty blow's sample interval of 0 µs.
    if (parsed.info.nBlowCount < 1) {
        m_strFault = filefault::Value(filefault::Say("blow count", "锤击数"), parsed.info.nBlowCount,
                                      filefault::Say("a record holds at least one blow", "记录至少有一锤"));
        return false;
    }
    // The folder list inserts this many blows: a damaged count is refused
    // here, where the file's size is known.
    if (static_cast<std::size_t>(parsed.info.nBlowCount) > image.size() / kSmallestBlow) {
        m_strFault = filefault::Value(filefault::Say("blow count", "锤击数"), parsed.info.nBlowCount,
                                      filefault::Say("more than the file's bytes can hold", "超出文件字节所能容纳的锤数"));
        return false;
    }
    if (std::string many = filefault::TooManyBlows(parsed.info.nBlowCount); !many.empty()) {
        m_strFault = std::move(many);
        return false;
    }
    for (std::int32_t b = 1; b <= parsed.info.nBlowCount; ++b) {
        if (!parser.ReadBlow(parsed.blow))
            return refuse();
        // A blow that holds no date and time reads as undated, as one whose
        // reading is no day: never dated by the clock, nor by the 1970 of a
        // zero, which no test has and no reader takes back.
        if (!parser.Stamped()) {
            parsed.blow.tStamp = 0;
            parsed.blow.bDated = false;
        }
        m_nBlowsRead = b;
        if (b == blowNumber)
            break;
    }
    if (!m_bRawCounts)
        ConvertRecord(parsed, !m_bHeaderOnly);
    rec = std::move(parsed);
    return true;
}

std::vector<std::uint8_t> CW01File::WriteImage(W01Record& rec)
{
    PrepareRecord(rec);
    const W01Info& info = rec.info;
    const W01Blow& blow = rec.blow;
    ByteWriter out;
    out.reserve(4 * (2 + 2 * kSamples + 200) + 600);

    PutEmpty(out, kItemBegin, kGroupIdent);
    static constexpr std::string_view kCreator = "Nov 06 2002 PAL";
    PutBytes(out, 2, kGroupIdent,
             std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(kCreator.data()),
                                           kCreator.size()));
    PutU32(out, 3, kGroupIdent, 101);
    PutEmpty(out, kItemEnd, kGroupIdent);

    // The record header has no end record: the parameter table's ends both.
    PutEmpty(out, kItemBegin, kGroupHeader);
    PutU32(out, 3, kGroupHeader, 0);
    PutU32(out, kItemBlowCount, kGroupHeader, static_cast<std::uint32_t>(info.nBlowCount));
    PutU32(out, 9, kGroupHeader, 0);
    PutEmpty(out, 5, kGroupHeader);
    PutU32(out, 17, kGroupHeader, 2);
    PutText(out, kItemProject, kGroupHeader, info.strProject);
    PutText(out, kItemPileId, kGroupHeader, info.strPileId);
    const std::size_t dateBytes = std::min<std::size_t>(info.strDateText.size(), 5);
    PutBytes(out, kItemDate, kGroupHeader,
             std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(info.strDateText.data()),
                                           dateBytes));
    static constexpr std::array<std::uint8_t, 6> kFormat1{0x00, 0x20, 0x02, 0x00, 0x00, 0x04};
    static constexpr std::array<std::uint8_t, 6> kFormat2{0x01, 0x20, 0x02, 0x00, 0x00, 0x04};
    PutBytes(out, 2, kGroupHeader, kFormat1);
    PutBytes(out, 2, kGroupHeader, kFormat2);

    PutEmpty(out, kItemBegin, kGroupTable);
    const std::array<std::pair<std::uint32_t, float>, 7> table{{
        {kCodeW, info.fTableW},
        {kCodeT, info.fTableT},
        {kCodeS, info.fTableS},
        {kCodeZ, info.fTableZ},
        {kCodeV, info.fTableV},
        {kCodeBar, info.fTableBar},
        {kCodeU, info.fTableU},
    }};
    for (const auto& [code, value] : table) {
        PutU32(out, 2, kGroupTable, code);
        PutF64(out, 3, kGroupTable, static_cast<double>(value));
        PutU16(out, 4, kGroupTable, 1);
    }
    PutEmpty(out, kItemEnd, kGroupTable);

    PutEmpty(out, kItemBegin, kGroup3);
    PutEmpty(out, 4, kGroup3);
    PutF64(out, 6, kGroup3, 0.0);
    PutEmpty(out, kItemEnd, kGroup3);

    PutEmpty(out, kItemBegin, kGroupBlow);
    PutDateTime(out, blow.tStamp, blow.bDated);
    PutU32(out, 4, kGroupBlow, 1);
    PutU32(out, 5, kGroupBlow, 1);
    PutF64(out, kItemArea, kGroupBlow, static_cast<double>(blow.fArea));
    PutF64(out, 6, kGroupBlow, 0.0);
    PutF64(out, kItemWaveSpeed, kGroupBlow, static_cast<double>(blow.fWaveSpeed));
    PutF64(out, kItemInterval, kGroupBlow, static_cast<double>(blow.fInterval));
    PutF64(out, kItemDensity, kGroupBlow, static_cast<double>(blow.fDensity));
    PutF64(out, kItemModulus, kGroupBlow, static_cast<double>(blow.fModulus));
    PutF64(out, 6, kGroup3, 0.0);
    PutF64(out, kItemJc, kGroupBlow, static_cast<double>(blow.fJc));
    PutF64(out, kItemTestLength, kGroupBlow, static_cast<double>(blow.fTestLength));
    PutF64(out, kItemWaveSpeedL, kGroupBlow, static_cast<double>(blow.fWaveSpeedL));
    PutF64(out, 16, kGroupBlow, 0.0);
    if (blow.bHasSection) {
        ByteWriter section;
        section.writeBytes(std::span<const char>(kSectionTag.data(), kSectionTag.size()));
        section.writeI32(blow.nSectionShape);
        for (const float d : blow.fSectionDims)
            section.writeF64(static_cast<double>(d));
        section.writeF64(static_cast<double>(blow.fPerimeter));
        PutBytes(out, kItemSection, kGroupBlow, section.data());
    }
    for (int index = 0; index < 2; ++index)
        PutChannel(out, 0, index, static_cast<double>(blow.fAccelSens[static_cast<std::size_t>(index)]),
                   blow.fCh[static_cast<std::size_t>(index)], blow.nAccelCount[static_cast<std::size_t>(index)]);
    for (int index = 0; index < 2; ++index)
        PutChannel(out, 1, index, static_cast<double>(blow.fStrainSens[static_cast<std::size_t>(index)]),
                   blow.fCh[2 + static_cast<std::size_t>(index)], blow.nStrainCount[static_cast<std::size_t>(index)]);
    PutEmpty(out, kItemEnd, kGroupBlow);
    // The analyser ends its files with the begin record of a next blow.
    PutEmpty(out, kItemBegin, kGroupBlow);
    return out.data();
}

bool CW01File::Write(W01Record& rec, const std::string& path, int* error)
{
    int code = ENOENT;
    bool ok = false;
    if (!path.empty()) {
        const std::vector<std::uint8_t> image = WriteImage(rec);
        ok = SaveFileAtomically(path, image, code);
    }
    if (error != nullptr)
        *error = ok ? 0 : code;
    return ok;
}
