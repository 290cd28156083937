// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "X01Record.h"

#include "AtomicSave.h"
#include "BinaryFile.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "CChannelSettings.h"
#include "DateText.h"
#include "FileErrorMessage.h"
#include "FileFault.h"
#include "MathOperation.h"
#include "ProgramUtils.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>
#include <string_view>

namespace {

// The largest X01 file read: one block per blow, at most the blows the
// program shows.
constexpr std::uint64_t kLongestFile = std::uint64_t{CChannelSettings::kMaxBlows} * CX01File::kBlockSize;

constexpr std::size_t kNameWidth = 10;
constexpr std::size_t kProjectWidth = 26;
// The stored counts sit on an offset of 2048 (a 12-bit converter's zero).
constexpr double kCountOffset = 2048.0;
// Samples averaged for the zero line of a channel.
constexpr int kBaselineSamples = 80;

using Channel = std::array<float, X01Record::kSamples>;
using StoredChannel = std::array<std::int16_t, X01Record::kSamples>;

constexpr std::int16_t kI16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int16_t kI16Max = std::numeric_limits<std::int16_t>::max();

// A value for a 16-bit field: the ends of the range where it does not fit,
// so that no value turns into another by wrapping; nan gives nanValue.
std::int16_t SaturateI16(double v, std::int16_t nanValue)
{
    if (std::isnan(v))
        return nanValue;
    if (v <= static_cast<double>(kI16Min))
        return kI16Min;
    if (v >= static_cast<double>(kI16Max))
        return kI16Max;
    return static_cast<std::int16_t>(v);
}

std::int32_t SaturateI32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The zero line of a channel: the mean of its first 80 counts, cut toward
// zero.
int Baseline(const StoredChannel& stored)
{
    int sum = 0;
    for (int i = 0; i < kBaselineSamples; ++i)
        sum += stored[static_cast<std::size_t>(i)];
    return sum / kBaselineSamples;
}

// The leading decimal number of count bytes from `from`, as the C library
// reads one: blanks, an optional sign, digits; 0 when there is none.
int NumberAt(std::span<const std::uint8_t> text, std::size_t from, std::size_t count)
{
    std::size_t i = from;
    const std::size_t end = std::min(text.size(), from + count);
    while (i < end && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int value = 0;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// Days from 1970-01-01 to the date; days past the month's end run on into
// the next month.
std::int64_t DaysFromCivil(int year, int month, int day)
{
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

// Fixed-width text in the file code page: zeros, then at most width bytes,
// cut between characters. A text that fills the field has no terminator.
void WriteAnsiBytes(ByteWriter& out, std::size_t width, const std::string& text)
{
    std::vector<char> buffer(width + 1, '\0');
    MathOperation::WideToAnsiBuffer(text, buffer.data(), buffer.size());
    out.writeBytes(std::span<const char>(buffer.data(), width));
}

// The name of the written file without its folder, up to its first '.';
// empty when it has none.
std::string FileNameField(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

// Counts to physical samples: strain from the strain counts and the wave
// speed, acceleration from the differences of the velocity counts. The
// sample interval follows from the test length; false when it does not come
// out as a finite interval that the 16-bit field can hold.
bool ConvertCounts(X01Record& rec)
{
    if (rec.fEmbeddedLength == 0.0f)
        rec.fEmbeddedLength = rec.fTestLength;
    const float c = rec.fWaveSpeed;
    const float length = rec.fTestLength;
    // Below 1 m the whole metres are 0 and so would be the divisor.
    const float r = length / std::trunc(length);
    const float intervalUs = std::trunc(r / c * 1000.0f);
    const float dt = r / c / 1000.0f;
    if (!std::isfinite(intervalUs) || intervalUs < static_cast<float>(kI16Min)
        || intervalUs > static_cast<float>(kI16Max) || !std::isfinite(dt) || dt == 0.0f)
        return false;

    for (std::size_t k = 0; k < 2; ++k) {
        for (float& v : rec.fCh[k])
            v = v / 200.0f / c;
    }
    rec.nIntervalUs = static_cast<std::int16_t>(intervalUs);
    for (std::size_t k = 2; k < 4; ++k) {
        Channel& ch = rec.fCh[k];
        Channel velocity{};
        for (std::size_t i = 0; i < ch.size(); ++i)
            velocity[i] = ch[i] / 200.0f;
        for (std::size_t i = 0; i + 1 < ch.size(); ++i)
            ch[i] = (velocity[i + 1] - velocity[i]) / dt;
        ch[ch.size() - 1] = ch[ch.size() - 2];
    }
    rec.fAccelSens[0] /= 9.8f;
    rec.fAccelSens[1] /= 9.8f;
    return true;
}

} // namespace


bool CX01File::ParseHeader(std::span<const std::uint8_t> header, X01Record& rec) const
{
    ByteReader in(header);
    std::int16_t interval = 0;
    double testLength = 0.0;
    double area = 0.0;
    double modulus = 0.0;
    double specificWeight = 0.0;
    double waveSpeed = 0.0;
    std::array<std::uint8_t, kStampSize> stamp{};
    double embedded = 0.0;
    std::array<std::int16_t, 2> accelFactor{};
    std::array<double, 2> strainFactor{};
    double jc = 0.0;
    std::string name;
    std::string project;

    in.skip(6); // flags
    in.readI16(interval);
    in.skip(16); // two constants
    in.readF64(testLength);
    in.readF64(area);
    in.readF64(modulus);
    in.readF64(specificWeight);
    in.readF64(waveSpeed);
    in.skip(8); // c_L: the program takes c for both
    in.readText(kNameWidth, name);
    in.readBytes(stamp);
    in.readText(kProjectWidth, project);
    in.skip(8);
    in.readF64(embedded);
    in.skip(4); // blow number and a zero
    in.readI16(accelFactor[0]);
    in.readI16(accelFactor[1]);
    in.skip(8);
    in.readF64(strainFactor[0]);
    in.readF64(strainFactor[1]);
    in.skip(34); // area and modulus again, constants
    in.readF64(jc);
    in.skip(2 + kLongStampSize); // a constant and the second stamp
    in.readF32(rec.fStrainReplay[0]);
    in.readF32(rec.fStrainReplay[1]);
    in.readF32(rec.fAccelReplay[0]);
    in.readF32(rec.fAccelReplay[1]);
    if (!in.ok())
        return false;

    rec.nIntervalUs = interval;
    rec.fTestLength = static_cast<float>(testLength);
    rec.fArea = static_cast<float>(area / 10000.0); // cm2 to m2
    rec.fModulus = static_cast<float>(modulus);
    rec.fDensity = static_cast<float>(specificWeight / 9.81 * 1000.0);
    rec.fWaveSpeed = static_cast<float>(waveSpeed / 1000.0);
    rec.fWaveSpeedL = rec.fWaveSpeed;
    rec.strName = name;
    rec.strProject = project;
    std::int64_t t = 0;
    // A stamp that is no day, or beyond the 32-bit seconds (which would
    // come back as another date), leaves the blow undated: the time the
    // file was read is no time of the test.
    rec.bDated = ParseStamp(stamp, t) && t == SaturateI32(t);
    rec.tStamp = rec.bDated ? SaturateI32(t) : 0;
    rec.fEmbeddedLength = static_cast<float>(embedded);
    rec.fAccelSens[0] = 1000.0f / static_cast<float>(accelFactor[0]);
    rec.fAccelSens[1] = 1000.0f / static_cast<float>(accelFactor[1]);
    rec.fStrainSens[0] = static_cast<float>(1000.0 / strainFactor[0]);
    rec.fStrainSens[1] = static_cast<float>(1000.0 / strainFactor[1]);
    rec.fJc = static_cast<float>(jc);
    return true;
}

bool CX01File::ParseBlock(std::span<const std::uint8_t> block, X01Record& rec) const
{
    if (block.size() != kBlockSize)
        return false;
    ByteReader in(block.first(kHeaderOffset));
    std::array<StoredChannel, X01Record::kChannels> stored{};
    for (StoredChannel& ch : stored) {
        for (std::int16_t& v : ch)
            in.readI16(v);
    }
    if (!in.ok() || !ParseHeader(block.subspan(kHeaderOffset), rec))
        return false;
    // Channel 1 has its own zero line; channels 2 to 4 share that of
    // channel 2.
    const int b1 = m_bRawCounts ? 0 : Baseline(stored[0]);
    const int b2 = m_bRawCounts ? 0 : Baseline(stored[1]);
    for (std::size_t k = 0; k < stored.size(); ++k) {
        const int b = k == 0 ? b1 : b2;
        for (std::size_t i = 0; i < stored[k].size(); ++i)
            rec.fCh[k][i] = static_cast<float>(stored[k][i] - b);
    }
    for (std::size_t k = 0; k < rec.fCh.size(); ++k)
        rec.fHeard[k].assign(rec.fCh[k].begin(), rec.fCh[k].end());
    return m_bRawCounts || ConvertCounts(rec);
}

bool CX01File::Read(X01Record& rec, int index)
{
    if (m_strPath.empty())
        return false;
    BinaryFile file;
    if (!file.Open(m_strPath, BinaryFile::Mode::Read, kLongestFile)) {
        const int error = errno;
        ShowFileErrorMessage(m_strPath, error);
        return false;
    }
    const std::uint64_t blows = file.Size() / kBlockSize;
    m_nBlowCount = static_cast<int>(std::min<std::uint64_t>(blows, std::numeric_limits<int>::max()));
    if (index < 0 || index >= m_nBlowCount)
        return false;
    std::vector<std::uint8_t> block(kBlockSize);
    if (!file.ReadAt(static_cast<std::uint64_t>(index) * kBlockSize, block))
        return false;
    file.Close();
    X01Record parsed = rec;
    if (!ParseBlock(block, parsed))
        return false;
    rec = parsed;
    return true;
}

bool CX01File::ReadImage(std::span<const std::uint8_t> image, X01Record& rec, int index)
{
    const std::size_t blows = image.size() / kBlockSize;
    m_nBlowCount = static_cast<int>(std::min<std::size_t>(blows, std::numeric_limits<int>::max()));
    if (index < 0 || index >= m_nBlowCount)
        return false;
    X01Record parsed = rec;
    if (!ParseBlock(image.subspan(static_cast<std::size_t>(index) * kBlockSize, kBlockSize), parsed))
        return false;
    rec = parsed;
    return true;
}

bool CX01File::ReadHeader(const std::string& path, X01Record& rec)
{
    m_strFault.clear();
    if (path.empty())
        return false;
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Read, kLongestFile)) {
        const int error = errno;
        m_strFault = filefault::OpenFailed(path, error, kLongestFile);
        ShowFileErrorMessage(path, error);
        return false;
    }
    const std::uint64_t blows = file.Size() / kBlockSize;
    m_nBlowCount = static_cast<int>(std::min<std::uint64_t>(blows, std::numeric_limits<int>::max()));
    std::array<std::uint8_t, kHeaderSize> header{};
    if (m_nBlowCount < 1 || !file.ReadAt(kHeaderOffset, header)) {
        m_strFault = filefault::CutShort(file.Size(), kBlockSize);
        return false;
    }
    X01Record parsed = rec;
    if (!ParseHeader(header, parsed))
        return false;
    rec = parsed;
    return true;
}

bool CX01File::ReadHeaderImage(std::span<const std::uint8_t> image, X01Record& rec)
{
    const std::size_t blows = image.size() / kBlockSize;
    m_nBlowCount = static_cast<int>(std::min<std::size_t>(blows, std::numeric_limits<int>::max()));
    if (m_nBlowCount < 1)
        return false;
    X01Record parsed = rec;
    if (!ParseHeader(image.subspan(kHeaderOffset, kHeaderSize), parsed))
        return false;
    rec = parsed;
    return true;
}

std::vector<std::uint8_t> CX01File::MakeBlock(const X01Record& rec, const std::string& fileName,
                                              int blowIndex) const
{
    // Strain in counts of the strain factor; acceleration summed into
    // velocity, then in counts of the accelerometer factor.
    std::array<Channel, X01Record::kChannels> ch = rec.fCh;
    const float dt = static_cast<float>(rec.nIntervalUs) / 1000000.0f;
    for (std::size_t k = 0; k < 2; ++k) {
        const float perUnit = 1000000.0f / rec.fStrainSens[k];
        for (float& v : ch[k])
            v = perUnit * v * 88.34981f;
    }
    for (std::size_t k = 2; k < 4; ++k) {
        const Channel& a = rec.fCh[k];
        Channel& out = ch[k];
        out[0] = 0.0f;
        for (std::size_t i = 1; i < out.size(); ++i)
            out[i] = a[i - 1] * dt + out[i - 1];
        for (float& v : out)
            v = v * rec.fAccelSens[k - 2] / 5.12855f;
    }

    ByteWriter out;
    out.reserve(kBlockSize);
    for (const Channel& channel : ch) {
        for (const float v : channel)
            out.writeI16(StoredCount(v));
    }
    // An undated record is written with the stamp of a time that cannot be
    // broken down, which reads back undated.
    const std::int64_t t = rec.bDated ? std::int64_t{rec.tStamp} : std::numeric_limits<std::int64_t>::max();
    std::array<std::uint8_t, kStampSize> stamp{};
    FormatStamp(t, stamp);
    std::array<std::uint8_t, kLongStampSize> longStamp{};
    FormatStamp(t, longStamp);
    const double areaCm2 = static_cast<double>(rec.fArea) * 10.0;
    const double modulusMPa = static_cast<double>(rec.fModulus) * 1000.0;

    out.writeU16(1);
    out.writeU16(0);
    out.writeU16(0);
    out.writeI16(rec.nIntervalUs);
    out.writeF64(1.0);
    out.writeF64(1.0);
    out.writeF64(static_cast<double>(rec.fTestLength));
    out.writeF64(areaCm2);
    out.writeF64(modulusMPa);
    out.writeF64(static_cast<double>(rec.fDensity));
    out.writeF64(static_cast<double>(rec.fWaveSpeed));
    out.writeF64(static_cast<double>(rec.fWaveSpeedL));
    WriteAnsiBytes(out, kNameWidth, fileName);
    out.writeBytes(stamp);
    WriteAnsiBytes(out, kProjectWidth, rec.strProject);
    out.writeF64(0.0);
    out.writeF64(static_cast<double>(rec.fEmbeddedLength));
    out.writeI16(SaturateI16(static_cast<double>(blowIndex) + 1.0, 0));
    out.writeI16(0);
    out.writeI16(SaturateI16(std::trunc(static_cast<double>(rec.fAccelSens[0])), 0));
    out.writeI16(SaturateI16(std::trunc(static_cast<double>(rec.fAccelSens[1])), 0));
    out.writeF64(0.0);
    out.writeF64(static_cast<double>(rec.fStrainSens[0]));
    out.writeF64(static_cast<double>(rec.fStrainSens[1]));
    out.writeF64(areaCm2);
    out.writeF64(modulusMPa);
    constexpr std::uint8_t kMarker[8] = {0x02, 0x20, 0, 0, 0, 0, 0, 0};
    out.writeBytes(std::span<const std::uint8_t>(kMarker));
    out.writeF64(0.0);
    out.writeI16(0);
    out.writeF64(static_cast<double>(rec.fJc));
    out.writeI16(512);
    out.writeBytes(longStamp);
    out.writeF32(rec.fStrainReplay[0]);
    out.writeF32(rec.fStrainReplay[1]);
    out.writeF32(rec.fAccelReplay[0]);
    out.writeF32(rec.fAccelReplay[1]);
    return out.data();
}

bool CX01File::Write(const X01Record& rec, const std::string& path, int blowIndex)
{
    m_strPath = path;
    if (path.empty())
        return false;
    int error = 0;
    if (!SaveFileAtomically(path, MakeBlock(rec, FileNameField(path), blowIndex), error)) {
        ShowWriteErrorMessage(path, error);
        return false;
    }
    return true;
}

std::int16_t CX01File::StoredCount(float sample)
{
    // The analyser's encoding: negative samples are cut after adding 1, so
    // -1.5 is stored as 2048 and -2.0 as 2047.
    const double v = static_cast<double>(sample);
    if (std::isnan(v))
        return static_cast<std::int16_t>(kCountOffset);
    const double whole = v >= 0.0 ? std::trunc(v) : std::trunc(v + 1.0);
    return SaturateI16(whole + kCountOffset, 0);
}

bool CX01File::ParseStamp(std::span<const std::uint8_t> text, std::int64_t& t)
{
    const auto at = [&text](std::size_t i) -> int { return i < text.size() ? text[i] : 0; };
    const bool hasDash = std::find(text.begin(), text.end(), '-') != text.end();
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!hasDash || at(2) != '-') {
        // The binary stamp: YYYYMMDD, then minute, second and hour bytes.
        year = NumberAt(text, 0, 4);
        month = NumberAt(text, 4, 2);
        day = NumberAt(text, 6, 2);
        minute = at(10);
        second = at(11);
        hour = at(12);
    } else if (at(6) == '-') {
        // "DD-Mon-YY" with the binary time bytes.
        static constexpr std::string_view kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        day = NumberAt(text, 0, 2);
        const std::string_view name(reinterpret_cast<const char*>(text.data()) + 3, 3);
        for (int m = 0; m < 12; ++m) {
            if (name == kMonths[m])
                month = m + 1;
        }
        year = YearOfTwoDigits(NumberAt(text, 7, 2));
        minute = at(10);
        second = at(11);
        hour = at(12);
    } else {
        // "DD-Monthname-YY", which carries no time of day.
        static constexpr std::string_view kMonths[12] = {
            "January", "February", "March",     "April",   "May",      "June",
            "July",    "August",   "September", "October", "November", "December"};
        day = NumberAt(text, 0, 2);
        hour = 8;
        const auto dash = std::find(text.begin() + 3, text.end(), '-');
        if (dash != text.end()) {
            const auto end = static_cast<std::size_t>(dash - text.begin());
            const std::string_view name(reinterpret_cast<const char*>(text.data()) + 3, end - 3);
            for (int m = 0; m < 12; ++m) {
                if (name == kMonths[m])
                    month = m + 1;
            }
            year = YearOfTwoDigits(NumberAt(text, end + 1, 2));
        }
    }
    // 24:00:00 is midnight of the next day, as every reader carries it; a
    // clock past it is no time, and a day no test has no stamp of the
    // test's.
    const std::optional<std::tm> reading = CarriedReading(CalendarDate{year, month, day}, hour, minute, second);
    if (!reading)
        return false;
    const CalendarDate carried{reading->tm_year + 1900, reading->tm_mon + 1, reading->tm_mday};
    if (!DateFault(PileParam::TestDate, carried).empty())
        return false;
    // The stamp holds the analyser's wall clock; it is kept as if it were
    // UTC, so that breaking the value down as UTC shows the reading stored.
    t = DaysFromCivil(carried.year, carried.month, carried.day) * 86400 + reading->tm_hour * 3600
        + reading->tm_min * 60 + reading->tm_sec;
    return true;
}

void CX01File::FormatStamp(std::int64_t t, std::span<std::uint8_t> out)
{
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    const auto put = [&out](std::size_t i, int v) {
        if (i < out.size())
            out[i] = static_cast<std::uint8_t>(v);
    };
    // The reading the stamp counts as UTC, as the reader gives it: no
    // zone's offset or summer time enters.
    std::tm local{};
    const bool inRange = t >= std::numeric_limits<std::time_t>::min()
                         && t <= std::numeric_limits<std::time_t>::max();
    const std::time_t value = inRange ? static_cast<std::time_t>(t) : 0;
    if (!inRange || gmtime_r(&value, &local) == nullptr) {
        put(10, 255);
        put(11, 255);
        put(12, 255);
        return;
    }
    std::array<char, 32> date{};
    const std::size_t n = std::strftime(date.data(), date.size(), "%Y%m%d", &local);
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 8); ++i)
        put(i, static_cast<unsigned char>(date[i]));
    put(10, local.tm_min);
    put(11, local.tm_sec);
    put(12, local.tm_hour);
}
