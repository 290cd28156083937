// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CQtvFile.h"

#include "AtomicSave.h"
#include "BinaryFile.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "AppSettings.h"
#include "MathOperation.h"
#include "NumericGuards.h"
#include "PathText.h"
#include "TypedNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

constexpr std::size_t kSiteOffset = 30;
constexpr std::size_t kTimeSearchStart = 38;
constexpr int kTimeSearchSteps = 100;

// "大应变 CASE 法" in GBK: the title is always Chinese, whatever the code
// page of the interface.
constexpr std::uint8_t kTitle[14] = {0xB4, 0xF3, 0xD3, 0xA6, 0xB1, 0xE4, ' ',
                                     'C',  'A',  'S',  'E',  ' ',  0xB7, 0xA8};

// Converter counts per physical unit: a full scale of 32,767 counts spans
// 5000 mV for an accelerometer and 10 mV for a strain gauge.
constexpr double kAccelVoltsPerCount = 0.15259254737998595; // 5000 / 32767
constexpr double kStrainVoltsPerCount = 0.0003051850947599719; // 10 / 32767

// Sensitivities this close to 0 would blow the samples up; such a channel
// reads as zeros.
bool SensitivityUsable(float s)
{
    return !(s > -0.0000001f && s < 0.00000001f);
}

void WriteAscii(ByteWriter& out, std::string_view text)
{
    out.writeBytes(std::span<const char>(text.data(), text.size()));
}

// Where the date behind "Time:" starts: the first "Time:" found at 38 to 137;
// a head without one is read as if it stood at 137.
std::size_t FindDateOffset(std::span<const std::uint8_t> image)
{
    constexpr std::string_view kTime = "Time:";
    int k = 0;
    for (; k < kTimeSearchSteps; ++k) {
        const std::size_t at = kTimeSearchStart + static_cast<std::size_t>(k);
        // A head cut before the place searched ends the search there.
        if (at > image.size() || kTime.size() > image.size() - at)
            break;
        if (std::memcmp(image.data() + at, kTime.data(), kTime.size()) == 0)
            break;
    }
    if (k == kTimeSearchSteps)
        k = kTimeSearchSteps - 1;
    return kTimeSearchStart + static_cast<std::size_t>(k) + kTime.size();
}

// The head's 64 blanks after the clock line: readers pass them over, so
// the program keeps there what the layout has no field for, behind a tag.
constexpr std::size_t kBlankBytes = 64;
constexpr std::string_view kTag = "TVX1 ";

std::string TagText(const CQtvFile& rec)
{
    if (rec.m_nCount >= CQtvFile::kSamples && !rec.m_bHasSection)
        return {};
    std::array<char, 128> text{};
    const int count = std::clamp(rec.m_nCount, 1, CQtvFile::kSamples);
    int n = 0;
    if (rec.m_bHasSection)
        n = std::snprintf(text.data(), text.size(), "%sN%d S%d %.6g %.6g %.6g %.6g P%.6g", kTag.data(), count,
                          rec.m_nSectionShape, static_cast<double>(rec.m_fSectionDims[0]),
                          static_cast<double>(rec.m_fSectionDims[1]), static_cast<double>(rec.m_fSectionDims[2]),
                          static_cast<double>(rec.m_fSectionDims[3]), static_cast<double>(rec.m_fPerimeter));
    // Without a section, or where its digits leave no room, the count alone.
    if (n <= 0 || static_cast<std::size_t>(n) > kBlankBytes)
        n = std::snprintf(text.data(), text.size(), "%sN%d", kTag.data(), count);
    return std::string(text.data(), static_cast<std::size_t>(n));
}

// Named as the open routine names the values it holds to their ranges.
constexpr std::array<CQtvFile::TagField, 7> kTagFields{{
    {.name = "sample count", .nameZh = "点数", .letter = "N", .whole = true},
    {.name = "section shape", .nameZh = "截面形状", .letter = "S", .whole = true},
    {.name = "section dimension 1", .nameZh = "截面尺寸 1", .letter = ""},
    {.name = "section dimension 2", .nameZh = "截面尺寸 2", .letter = ""},
    {.name = "section dimension 3", .nameZh = "截面尺寸 3", .letter = ""},
    {.name = "section dimension 4", .nameZh = "截面尺寸 4", .letter = ""},
    {.name = "perimeter", .nameZh = "周长", .letter = "P"},
}};

// Reads the tag back; a head without it (any other writer's) leaves the
// record's count at 1024 and gives no section. A tag that holds no number
// where it states one, or a count the record cannot have, is the file's
// fault: read up to a comma, "P2,6" gave a perimeter of 2 m.
std::string ReadTag(std::span<const std::uint8_t> blanks, CQtvFile& rec)
{
    const std::string text(reinterpret_cast<const char*>(blanks.data()), blanks.size());
    if (text.compare(0, kTag.size(), kTag) != 0)
        return {};
    std::vector<std::string> values;
    for (std::size_t i = kTag.size(); i < text.size();) {
        const std::size_t end = std::min(text.find(' ', i), text.size());
        if (end > i)
            values.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    const bool english = g_UiLanguage == 1;
    if (values.size() != 1 && values.size() != kTagFields.size()) {
        std::string tag(kTag);
        for (const std::string& value : values)
            tag += value + " ";
        tag = "\"" + tag.substr(0, tag.size() - 1) + "\"";
        const std::string held = std::to_string(values.size());
        const std::string all = std::to_string(kTagFields.size());
        return english ? "the tag " + tag + " holds " + held + " values, where it holds the count alone or all " + all
                       : "标记 " + tag + " 中有 " + held + " 个数值，应只有点数或全部 " + all + " 个";
    }
    std::vector<int> wholes;
    std::vector<float> numbers;
    std::string fault;
    for (std::size_t k = 0; k < values.size() && fault.empty(); ++k) {
        const CQtvFile::TagField& field = kTagFields[k];
        const std::string_view value = values[k];
        // Told with its letter, as the tag writes it ("P2,6").
        const std::string_view number = value.substr(value.starts_with(field.letter) ? field.letter.size() : 0);
        if (!value.starts_with(field.letter) || !(field.whole ? TypedNumber::ReadInteger(number).has_value()
                                                               : TypedNumber::Read(number).has_value()))
            fault = TypedNumber::NotANumber(english ? field.name : field.nameZh, value, field.whole);
        else if (field.whole)
            wholes.push_back(*TypedNumber::ReadInteger(number));
        else
            numbers.push_back(*TypedNumber::Read(number));
    }
    if (!fault.empty())
        return fault;
    const int count = wholes[0];
    if (count < 1 || count > CQtvFile::kSamples) {
        const std::string samples = std::to_string(CQtvFile::kSamples);
        return english ? std::string(kTagFields[0].name) + " " + values[0] + " (a record holds 1 to " + samples + ")"
                       : std::string(kTagFields[0].nameZh) + " " + values[0] + "（记录为 1 至 " + samples + "）";
    }
    rec.m_nCount = count;
    // A whole section is kept as stored: its values are the open routine's
    // to hold to their ranges, which refuses the record where one is no
    // pile's, rather than opening it as if the tag said nothing. A
    // perimeter of exactly 0 is what a frame without a section saves.
    if (wholes.size() == 2 && numbers.size() == 5 && numbers[4] != 0.0f) {
        rec.m_bHasSection = true;
        rec.m_nSectionShape = wholes[1];
        rec.m_fSectionDims = {numbers[0], numbers[1], numbers[2], numbers[3]};
        rec.m_fPerimeter = numbers[4];
    }
    return {};
}

} // namespace

CQtvFile::CQtvFile() = default;

std::string CQtvFile::PileIdFromPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    // The ID is text: a file copied from a Chinese system keeps its GBK name.
    return ShownPathText(name);
}

bool CQtvFile::Read(const std::string& path)
{
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Read, kMaxFileSize))
        return false;
    const std::uint64_t size = file.Size();
    if (size < kMinFileSize || size > kMaxFileSize)
        return false;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
    if (!file.ReadAt(0, image))
        return false;
    return ReadImage(image);
}

std::optional<std::uint64_t> CQtvFile::RecordSize(std::span<const std::uint8_t> image)
{
    constexpr std::string_view kTime = "Time:";
    const std::size_t date = FindDateOffset(image);
    const std::size_t mark = date - kTime.size();
    if (kTime.size() > image.size() || mark > image.size() - kTime.size()
        || std::memcmp(image.data() + mark, kTime.data(), kTime.size()) != 0)
        return std::nullopt;
    // Every field after the date lies at a fixed distance from it.
    constexpr std::size_t kWrittenDateOffset = 44;
    return date + (kWrittenSize - kWrittenDateOffset);
}

bool CQtvFile::ReadImage(std::span<const std::uint8_t> image)
{
    m_strFault.clear();
    if (image.size() < kMinFileSize || image.size() > kMaxFileSize)
        return false;
    CQtvFile rec = *this;
    rec.m_nCount = kSamples;
    rec.m_bHasSection = false;

    ByteReader in(image);
    std::array<char, 10> site{};
    in.seek(kSiteOffset);
    in.readBytes(std::span<char>(site));
    // Only the first 8 bytes belong to the site.
    rec.m_strSite = MathOperation::AnsiToWide(std::string_view(site.data(), 8));

    in.seek(FindDateOffset(image));
    std::string date;
    in.readText(8, date);
    rec.m_strDate = "20" + date;
    in.skip(1);
    in.readText(8, rec.m_strClock);
    in.skip(1);
    std::array<std::uint8_t, kBlankBytes> blanks{};
    if (in.readBytes(std::span<std::uint8_t>(blanks))) {
        const std::string fault = ReadTag(blanks, rec);
        if (!fault.empty()) {
            m_strFault = fault;
            return false;
        }
    }
    in.skip(69 - 1 - kBlankBytes);

    double testLength = 0.0;
    std::int16_t dtUs = 0;
    double area = 0.0;
    double density = 0.0;
    std::array<double, 2> accelSens{};
    std::array<double, 2> strainSens{};
    double jc = 0.0;
    std::int16_t waveSpeedMs = 0;
    float overallWaveSpeedMs = 0.0f;
    in.readF64(testLength);
    in.readI16(dtUs);
    in.skip(7);
    in.readF64(area);
    in.readF64(density);
    in.readF64(accelSens[0]);
    in.readF64(accelSens[1]);
    in.readF64(strainSens[0]);
    in.readF64(strainSens[1]);
    in.readF64(jc);
    in.readI16(waveSpeedMs);
    in.skip(1);
    in.readF32(overallWaveSpeedMs);
    in.readF32(rec.m_fArea2);
    in.readF32(rec.m_fArea3);
    in.readF32(rec.m_fDensity2);
    in.readF32(rec.m_fHammerWeight);
    in.readF32(rec.m_fDropHeight);
    in.readText(10, rec.m_strFileDate);
    in.skip(1);
    in.readText(8, rec.m_strFileClock);
    in.skip(7);
    for (Channel& channel : rec.m_Channels) {
        for (float& v : channel)
            in.readF32(v);
    }
    if (!in.ok())
        return false;

    rec.m_fTestLength = static_cast<float>(testLength);
    rec.m_fDt = static_cast<float>(dtUs) / 1000.0f;
    rec.m_fArea = static_cast<float>(area);
    rec.m_fDensity = static_cast<float>(density);
    rec.m_fAccelSensitivity[0] = static_cast<float>(accelSens[0] / 98.0);
    rec.m_fAccelSensitivity[1] = static_cast<float>(accelSens[1] / 98.0);
    rec.m_fStrainSensitivity[0] = static_cast<float>(strainSens[0]);
    rec.m_fStrainSensitivity[1] = static_cast<float>(strainSens[1]);
    rec.m_fJc = static_cast<float>(jc);
    rec.m_fWaveSpeed = static_cast<float>(waveSpeedMs) / 1000.0f;
    rec.m_fOverallWaveSpeed = overallWaveSpeedMs / 1000.0f;
    rec.m_fRatedEnergy = rec.m_fHammerWeight * rec.m_fDropHeight;

    for (std::size_t c = 0; c < rec.m_Channels.size(); ++c)
        rec.m_Heard[c].assign(rec.m_Channels[c].begin(), rec.m_Channels[c].end());
    for (std::size_t c = 0; c < rec.m_Channels.size(); ++c) {
        const bool accel = c < 2;
        const float s = accel ? rec.m_fAccelSensitivity[c] : rec.m_fStrainSensitivity[c - 2];
        Channel& channel = rec.m_Channels[c];
        if (!SensitivityUsable(s)) {
            channel.fill(0.0f);
            continue;
        }
        const double scale = accel ? 1000.0 : 2.0;
        for (float& v : channel)
            v = static_cast<float>(static_cast<double>(v) * 5.0 / 32767.0 * scale / static_cast<double>(s));
    }
    *this = rec;
    return true;
}

std::span<const CQtvFile::TagField> CQtvFile::TagFields()
{
    return kTagFields;
}

std::vector<std::uint8_t> CQtvFile::MakeImage() const
{
    ByteWriter out;
    out.reserve(kWrittenSize);
    WriteAscii(out, "QTV\n");
    out.writeBytes(std::span<const std::uint8_t>(kTitle));
    WriteAscii(out, "      \nSite:");
    // At most 7 bytes of site and its terminator.
    out.writeText(8, m_strSite);
    // The stamps of the head are fixed texts; the record's date and clock
    // are not stored.
    WriteAscii(out, "\nTime:10-01-01");
    out.writeU8(0);
    WriteAscii(out, "01-01-01\n");
    std::string blanks = TagText(*this);
    blanks.resize(kBlankBytes, ' ');
    WriteAscii(out, blanks);
    out.writeU8(0x1E);
    out.writeU8(0x01);
    out.writeU16(1);
    out.writeF64(static_cast<double>(m_fTestLength));
    out.writeI16(NearestWholeUsI16(static_cast<double>(m_fDt) * 1000.0));
    out.writeU8(0x01);
    out.writeU8(0x01);
    out.writeU8(0x00);
    out.writeZeros(4);
    out.writeF64(static_cast<double>(m_fArea));
    out.writeF64(static_cast<double>(m_fDensity));
    out.writeF64(static_cast<double>(m_fAccelSensitivity[0]) * 98.0);
    out.writeF64(static_cast<double>(m_fAccelSensitivity[1]) * 98.0);
    out.writeF64(static_cast<double>(m_fStrainSensitivity[0]));
    out.writeF64(static_cast<double>(m_fStrainSensitivity[1]));
    out.writeF64(static_cast<double>(m_fJc));
    out.writeI16(TruncToI16(m_fWaveSpeed * 1000.0f));
    out.writeU8(0xFF);
    out.writeF32(m_fOverallWaveSpeed * 1000.0f);
    out.writeF32(m_fArea2);
    out.writeF32(m_fArea3);
    out.writeF32(m_fDensity2);
    out.writeF32(m_fHammerWeight);
    out.writeF32(m_fDropHeight);
    WriteAscii(out, "2010-01-01 00:00:00");
    out.writeZeros(7);
    for (std::size_t c = 0; c < m_Channels.size(); ++c) {
        const bool accel = c < 2;
        const double s = static_cast<double>(accel ? m_fAccelSensitivity[c] : m_fStrainSensitivity[c - 2]);
        const double perCount = (accel ? kAccelVoltsPerCount : kStrainVoltsPerCount) / s;
        for (const float v : m_Channels[c])
            out.writeF32(static_cast<float>(static_cast<double>(v) / perCount));
    }
    return out.data();
}

bool CQtvFile::Write(const std::string& path, int* error)
{
    int failure = 0;
    const bool ok = SaveFileAtomically(path, MakeImage(), failure);
    if (error != nullptr)
        *error = failure;
    return ok;
}
