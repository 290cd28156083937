// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CVmdFile.h"

#include "BinaryFile.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "AppSettings.h"
#include "BlowFault.h"
#include "CChannelSettings.h"
#include "CPileDrivingStats.h"
#include "FileFault.h"
#include "GlobalTables.h"
#include "PileParamCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// The largest VMD file read: the blow records start at a 32-bit offset, and
// the program shows at most CChannelSettings::kMaxBlows blows of at most
// kMaxSamples samples per channel.
constexpr std::uint64_t kLongestFile =
    std::uint64_t{std::numeric_limits<std::int32_t>::max()}
    + std::uint64_t{CChannelSettings::kMaxBlows} * CVmdFile::BlowRecordSize(CVmdFile::kMaxSamples);

// Every accepted file ends within the largest first-blow offset plus the largest blow count times
// the largest record, and that bound, passed to BinaryFile::Open as the limit, stays below 2^32.
static_assert(kLongestFile < std::uint64_t{1} << 32, "a VMD file stays within what a 32-bit size holds");

// Bytes of the file header that carry data: magic, kind and two offsets.
constexpr std::size_t kFileHeaderSize = CVmdFile::kMagicSize + 3 * 4;

// The pile-driving step an engineer gave a record, kept in the unused
// bytes after the file header: a tag, then the step (f32, m). Files of the
// instruments leave these bytes as they like; only the tag makes them a
// step, and only a plausible one.
constexpr std::uint64_t kDrivingStepOffset = kFileHeaderSize;
constexpr std::array<char, 4> kDrivingStepTag = {'D', 'S', 'T', 'P'};
// Four tag bytes and one four-byte float.
constexpr std::size_t kDrivingStepSize = 8;
// The initial and last embedded lengths the steps were given from, right
// after the step: a tag and two floats (m).
constexpr std::uint64_t kDrivingEndsOffset = kDrivingStepOffset + kDrivingStepSize;
constexpr std::array<char, 4> kDrivingEndsTag = {'D', 'E', 'N', 'D'};
// Four tag bytes and two four-byte floats.
constexpr std::size_t kDrivingEndsSize = 12;
// The panel, the tool and the groups take the same steps.
constexpr float kLongestDrivingStep = RangeOf(PileParam::DrivingStep).high;
// A tagged step outside these bounds, or not finite, is never taken as the driving step;
// ReadLayout keeps a non-zero one as refusedStep, and WriteDrivingStep does not write one.
constexpr float kShortestDrivingStep = RangeOf(PileParam::DrivingStep).low;

// Where the bytes come from: an open file or an image in memory. Both check
// the range against their size before they copy.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Fills all of dest from offset or returns false; a partial read never counts as success, and
    // each caller reports false as a file cut short.
    virtual bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> dest) const = 0;
};

class FileSource final : public ByteSource {
public:
    // Holds a reference, so the BinaryFile must outlive the source; the size is taken once here.
    explicit FileSource(const BinaryFile& file) : m_File(file), m_nSize(file.Size()) {}
    std::uint64_t Size() const override { return m_nSize; }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> dest) const override
    {
        return m_File.ReadAt(offset, dest);
    }

private:
    const BinaryFile& m_File;
    std::uint64_t m_nSize;
};

class ImageSource final : public ByteSource {
public:
    explicit ImageSource(std::span<const std::uint8_t> image) : m_Image(image) {}
    std::uint64_t Size() const override { return m_Image.size(); }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> dest) const override
    {
        // The offset is tested first so that the subtraction cannot wrap. Example: a 100-byte
        // image gives 10 bytes at 90, refuses 11, and allows an empty read at 100.
        if (offset > m_Image.size() || dest.size() > m_Image.size() - offset)
            return false;
        // memcpy is skipped for an empty destination, whose data pointer may be null.
        if (!dest.empty())
            std::memcpy(dest.data(), m_Image.data() + offset, dest.size());
        return true;
    }

private:
    std::span<const std::uint8_t> m_Image;
};

// The parts of a file that every read needs, checked against the file.
struct Layout {
    CVmdFile::Magic magic{};
    std::int32_t kind = 0;
    std::int32_t infoOffset = 0;
    std::int32_t blowOffset = 0;
    VmdTestInfo info;
    std::uint64_t recordSize = 0;
    // 0 when the file holds no accepted step.
    float drivingStep = 0.0f;
    // A tagged, non-zero step outside the accepted range; set only while drivingStep stays 0.
    std::optional<float> refusedStep;
    // Read only after a step was accepted, so clearing the step hides any stored ends too.
    std::optional<CVmdFile::DrivingEnds> drivingEnds;
};

// Reads the file header and the test information and checks them against
// the file: both inside it, 1 <= N <= 4096, at least one blow, and every
// blow record the counts promise inside the file. fault says why not.
bool ReadLayout(const ByteSource& src, Layout& out, std::string& fault)
{
    // Taken once; each cut-short fault reports it against the bytes a part needed.
    const std::uint64_t size = src.Size();
    std::array<std::uint8_t, kFileHeaderSize> head{};
    // A file shorter than the file header fails here, with the header size as the length it
    // needed.
    if (!src.ReadAt(0, head)) {
        fault = filefault::CutShort(size, kFileHeaderSize);
        return false;
    }
    ByteReader header(head);
    header.readBytes(std::span<char>(out.magic));
    header.readI32(out.kind);
    header.readI32(out.infoOffset);
    header.readI32(out.blowOffset);
    if (!header.ok())
        return false;
    // The step is read only where the test information leaves room for it.
    if (out.infoOffset >= static_cast<std::int32_t>(kDrivingStepOffset + kDrivingStepSize)) {
        std::array<std::uint8_t, kDrivingStepSize> step{};
        // A failed read or a missing tag just leaves no step; it is not a fault of the file.
        if (src.ReadAt(kDrivingStepOffset, step)) {
            ByteReader in(step);
            std::array<char, 4> tag{};
            float value = 0.0f;
            if (in.readBytes(std::span<char>(tag)) && in.readF32(value) && tag == kDrivingStepTag) {
                // WriteDrivingStep clears the value to 0 with its tag.
                if (std::isfinite(value) && value >= kShortestDrivingStep && value <= kLongestDrivingStep)
                    out.drivingStep = value;
                else if (value != 0.0f)
                    out.refusedStep = value;
            }
        }
    }
    // Both blocks must fit before the test information. Example: ends {2, 12} pass when both lie
    // in the embedded-length range, while {12, 2} or two equal ends are dropped.
    if (out.drivingStep > 0.0f && out.infoOffset >= static_cast<std::int32_t>(kDrivingEndsOffset + kDrivingEndsSize)) {
        std::array<std::uint8_t, kDrivingEndsSize> ends{};
        if (src.ReadAt(kDrivingEndsOffset, ends)) {
            ByteReader in(ends);
            std::array<char, 4> tag{};
            CVmdFile::DrivingEnds value{};
            // Ends no drive has are left out: the lengths of the blows stand.
            const auto embedded = RangeOf(PileParam::EmbeddedLength);
            if (in.readBytes(std::span<char>(tag)) && in.readF32(value[0]) && in.readF32(value[1])
                && tag == kDrivingEndsTag && std::isfinite(value[0]) && std::isfinite(value[1])
                && value[0] >= embedded.low && value[1] <= embedded.high && value[0] < value[1])
                out.drivingEnds = value;
        }
    }
    // The signs are checked only after the optional blocks; a negative info offset already failed
    // both room checks above, so nothing was read from it.
    if (out.infoOffset < 0 || out.blowOffset < 0) {
        const bool info = out.infoOffset < 0;
        fault = filefault::Value(info ? filefault::Say("offset of the test information", "测试信息的位置")
                                      : filefault::Say("offset of the first blow", "第一锤的位置"),
                                 info ? out.infoOffset : out.blowOffset,
                                 filefault::Say("an offset in the file is not negative", "文件中的位置不能为负"));
        return false;
    }

    std::array<std::uint8_t, VmdTestInfo::kSize> infoBytes{};
    // Widening is safe now that the offset is known not to be negative.
    const auto infoOffset = static_cast<std::uint64_t>(out.infoOffset);
    if (!src.ReadAt(infoOffset, infoBytes)) {
        fault = filefault::CutShort(size, infoOffset + VmdTestInfo::kSize);
        return false;
    }
    ByteReader info(infoBytes);
    if (!out.info.Parse(info))
        return false;

    // This count bounds every later size: a record is BlowRecordSize(n) bytes and each channel
    // holds n samples.
    const std::int32_t n = out.info.sampleCount;
    if (n < 1 || n > CVmdFile::kMaxSamples) {
        fault = filefault::Value(filefault::Say("sample count", "采样点数"), n,
                                 filefault::Say("a record has 1 to 4096", "记录为 1 至 4096"));
        return false;
    }
    if (out.info.blowCount < 1) {
        fault = filefault::Value(filefault::Say("blow count", "锤击数"), out.info.blowCount,
                                 filefault::Say("a record has at least 1", "记录至少有 1 锤"));
        return false;
    }
    // TooManyBlows gives empty text for an accepted count and the reason otherwise.
    if (std::string many = filefault::TooManyBlows(out.info.blowCount); !many.empty()) {
        fault = std::move(many);
        return false;
    }
    out.recordSize = CVmdFile::BlowRecordSize(n);
    const auto blowOffset = static_cast<std::uint64_t>(out.blowOffset);
    // At most 2^31 blows of at most 131,356 bytes: the product fits easily.
    const std::uint64_t records = static_cast<std::uint64_t>(out.info.blowCount) * out.recordSize;
    // Written as records <= size - blowOffset after blowOffset <= size, so no sum can overflow.
    // Example: a 1000-byte file with blows at 200 takes 3 records of 250 (750 <= 800) but refuses
    // 3 of 300, reporting 1100 bytes needed.
    if (blowOffset <= size && records <= size - blowOffset)
        return true;
    fault = filefault::CutShort(size, blowOffset + records);
    return false;
}

} // namespace

// Reads the fields in stored order and checks only in.ok() at the end; Write must keep the same
// order and widths, or written files will not read back.
bool VmdTestInfo::Parse(ByteReader& in)
{
    in.readBytes(std::span<char>(projectName));
    in.readBytes(std::span<char>(testCompany));
    in.readBytes(std::span<char>(operatorName));
    in.readI32(sampleCount);
    in.readI32(blowCount);
    in.readI32(testDate);
    in.readI32(constructionDate);
    in.readBytes(std::span<char>(instrumentModel));
    return in.ok();
}

// Field for field the inverse of Parse.
void VmdTestInfo::Write(ByteWriter& out) const
{
    out.writeBytes(std::span<const char>(projectName));
    out.writeBytes(std::span<const char>(testCompany));
    out.writeBytes(std::span<const char>(operatorName));
    out.writeI32(sampleCount);
    out.writeI32(blowCount);
    out.writeI32(testDate);
    out.writeI32(constructionDate);
    out.writeBytes(std::span<const char>(instrumentModel));
}

// The order here is the stored layout of a blow header; reserved fields are read and held, and
// Write puts them back at the same places.
bool VmdBlowHeader::Parse(ByteReader& in)
{
    in.readF32(pileLength);
    in.readF32(testLength);
    in.readF32(secondArea);
    in.readF32(area);
    in.readF32(thirdArea);
    in.readF32(secondDensity);
    in.readF32(density);
    in.readF32(overallWaveSpeed);
    in.readF32(waveSpeed);
    in.readBytes(std::span<char>(pileId));
    in.readF32(reserved56);
    in.readI32(reserved60);
    in.readF32(reserved64);
    in.readF32(jc);
    in.readF32(dropHeight);
    in.readF32(hammerWeight);
    in.readF32(reserved80);
    in.readF32(reserved84);
    in.readI32(reserved88);
    in.readI32(reserved92);
    in.readBytes(std::span<char>(remark));
    in.readI32(testTime);
    for (float& v : accelSensitivity)
        in.readF32(v);
    for (float& v : accelReplay)
        in.readF32(v);
    for (std::int32_t& v : accelFlags)
        in.readI32(v);
    for (float& v : strainSensitivity)
        in.readF32(v);
    for (float& v : strainReplay)
        in.readF32(v);
    for (std::int32_t& v : strainFlags)
        in.readI32(v);
    for (std::int32_t& v : channelCodes)
        in.readI32(v);
    for (std::int32_t& v : reserved232)
        in.readI32(v);
    in.readF32(embeddedLength);
    in.readF32(reserved252);
    in.readI32(sectionShape);
    for (float& v : sectionDims)
        in.readF32(v);
    in.readI32(reserved276);
    in.readI32(sampleInterval);
    return in.ok();
}

void VmdBlowHeader::Write(ByteWriter& out) const
{
    out.writeF32(pileLength);
    out.writeF32(testLength);
    out.writeF32(secondArea);
    out.writeF32(area);
    out.writeF32(thirdArea);
    out.writeF32(secondDensity);
    out.writeF32(density);
    out.writeF32(overallWaveSpeed);
    out.writeF32(waveSpeed);
    out.writeBytes(std::span<const char>(pileId));
    out.writeF32(reserved56);
    out.writeI32(reserved60);
    out.writeF32(reserved64);
    out.writeF32(jc);
    out.writeF32(dropHeight);
    out.writeF32(hammerWeight);
    out.writeF32(reserved80);
    out.writeF32(reserved84);
    out.writeI32(reserved88);
    out.writeI32(reserved92);
    out.writeBytes(std::span<const char>(remark));
    out.writeI32(testTime);
    for (const float v : accelSensitivity)
        out.writeF32(v);
    for (const float v : accelReplay)
        out.writeF32(v);
    for (const std::int32_t v : accelFlags)
        out.writeI32(v);
    for (const float v : strainSensitivity)
        out.writeF32(v);
    for (const float v : strainReplay)
        out.writeF32(v);
    for (const std::int32_t v : strainFlags)
        out.writeI32(v);
    for (const std::int32_t v : channelCodes)
        out.writeI32(v);
    for (const std::int32_t v : reserved232)
        out.writeI32(v);
    out.writeF32(embeddedLength);
    out.writeF32(reserved252);
    out.writeI32(sectionShape);
    for (const float v : sectionDims)
        out.writeF32(v);
    out.writeI32(reserved276);
    out.writeI32(sampleInterval);
}

namespace {

// After ParseHeader the channels stay empty; only ParseBlow fills them.
struct Parsed {
    Layout layout;
    VmdBlowHeader header;
    std::array<std::vector<float>, CVmdFile::kChannels> channels;
};

// Blow numbers count from 1, with 0 taken as the first blow; a negative number fails with no fault
// text.
bool ParseBlow(const ByteSource& src, int blow, Parsed& out, std::string& fault)
{
    if (blow < 0 || !ReadLayout(src, out.layout, fault))
        return false;
    // Example: blow 0 or 1 reads the record at blowOffset, and blow 3 the one at blowOffset + 2 ×
    // recordSize.
    const std::int32_t k = blow == 0 ? 1 : blow;
    // ReadLayout has checked that every counted record lies inside the file, so this count check
    // keeps the read below inside it.
    if (k > out.layout.info.blowCount) {
        fault = filefault::Value(filefault::Say("blow", "锤"), k,
                                 (g_UiLanguage == 1 ? "the record has " : "记录共 ")
                                     + std::to_string(out.layout.info.blowCount)
                                     + filefault::Say(" blows", " 锤"));
        return false;
    }
    const std::uint64_t offset = static_cast<std::uint64_t>(out.layout.blowOffset)
                                 + static_cast<std::uint64_t>(k - 1) * out.layout.recordSize;
    // The whole record is read at once; its length is bounded by the sample count, at most
    // BlowRecordSize(kMaxSamples).
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(out.layout.recordSize));
    if (!src.ReadAt(offset, bytes)) {
        fault = filefault::CutShort(src.Size(), offset + out.layout.recordSize);
        return false;
    }
    ByteReader in(bytes);
    if (!out.header.Parse(in))
        return false;
    const auto n = static_cast<std::size_t>(out.layout.info.sampleCount);
    // After the blow header come the channels in order, each n four-byte floats: 0 to 3
    // accelerations, 4 and up strains.
    for (std::size_t ch = 0; ch < out.channels.size(); ++ch) {
        std::vector<float>& samples = out.channels[ch];
        samples.assign(n, 0.0f);
        for (float& v : samples)
            in.readF32(v);
        // Strain is stored in thousandths; the program works in the
        // unscaled unit.
        if (ch >= 4) {
            for (float& v : samples)
                v *= CVmdFile::kStrainScale;
        }
    }
    return in.ok();
}

bool ParseHeader(const ByteSource& src, Parsed& out, std::string& fault)
{
    if (!ReadLayout(src, out.layout, fault))
        return false;
    // The first blow header is taken from directly behind the test
    // information, wherever the first-blow offset points.
    std::array<std::uint8_t, VmdBlowHeader::kSize> bytes{};
    const std::uint64_t offset = static_cast<std::uint64_t>(out.layout.infoOffset) + VmdTestInfo::kSize;
    if (!src.ReadAt(offset, bytes)) {
        fault = filefault::CutShort(src.Size(), offset + VmdBlowHeader::kSize);
        return false;
    }
    ByteReader in(bytes);
    return out.header.Parse(in);
}

} // namespace

// Alternative factors start at -1, the value GetAltFactor also gives outside its range, and the
// section starts at the default LoadSection falls back to.
CVmdFile::CVmdFile()
{
    m_AltFactors.fill(-1.0f);
    SetDefaultSection();
}

void CVmdFile::SetDefaultSection()
{
    m_nSectionShape = 2;
    m_SectionDims = {1000.0f, 1000.0f, 1000.0f, 0.0f};
}

// Frees each channel's sample memory; header, test information and fault text stay, and GetChannel
// then returns empty spans.
void CVmdFile::Release()
{
    for (std::vector<float>& channel : m_Channels) {
        channel.clear();
        channel.shrink_to_fit();
    }
}

void CVmdFile::AdoptHeader(const Magic& magic, std::int32_t kind, const VmdTestInfo& info,
                           const VmdBlowHeader& header, float drivingStep, std::optional<float> refusedStep,
                           std::optional<DrivingEnds> drivingEnds)
{
    // Called only after a read succeeded, so a failed read leaves the previous header and driving
    // values in place.
    m_fDrivingStep = drivingStep;
    m_RefusedDrivingStep = refusedStep;
    m_DrivingEnds = drivingEnds;
    m_Magic = magic;
    m_nKind = kind;
    m_TestInfo = info;
    m_BlowHeader = header;
    // Must come last: LoadSection reads the magic through GetVersion and the blow header's section
    // fields, both set just above.
    m_bVersion2 = LoadSection();
}

// The blow is parsed into a local Parsed and adopted only when whole, so on any failure only
// m_strFault changes.
bool CVmdFile::Read(const std::string& path, int blow)
{
    m_strFault.clear();
    BinaryFile file;
    // errno is taken straight after the failed Open, before any other call.
    if (!file.Open(path, BinaryFile::Mode::Read, kLongestFile)) {
        m_strFault = filefault::OpenFailed(path, errno, kLongestFile);
        return false;
    }
    Parsed parsed;
    // The temporary FileSource lives until the end of this statement, while the file stays open
    // for the whole call.
    if (!ParseBlow(FileSource(file), blow, parsed, m_strFault))
        return false;
    AdoptHeader(parsed.layout.magic, parsed.layout.kind, parsed.layout.info, parsed.header,
                parsed.layout.drivingStep, parsed.layout.refusedStep, parsed.layout.drivingEnds);
    m_Channels = std::move(parsed.channels);
    return true;
}

// Like Read, but from bytes in memory; nothing refers to the image after the call.
bool CVmdFile::ReadImage(std::span<const std::uint8_t> image, int blow)
{
    m_strFault.clear();
    Parsed parsed;
    if (!ParseBlow(ImageSource(image), blow, parsed, m_strFault))
        return false;
    AdoptHeader(parsed.layout.magic, parsed.layout.kind, parsed.layout.info, parsed.header,
                parsed.layout.drivingStep, parsed.layout.refusedStep, parsed.layout.drivingEnds);
    m_Channels = std::move(parsed.channels);
    return true;
}

// Takes the first blow header but no samples, so the channels keep whatever an earlier read left
// in them.
bool CVmdFile::ReadHeader(const std::string& path)
{
    m_strFault.clear();
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Read, kLongestFile)) {
        m_strFault = filefault::OpenFailed(path, errno, kLongestFile);
        return false;
    }
    Parsed parsed;
    if (!ParseHeader(FileSource(file), parsed, m_strFault))
        return false;
    AdoptHeader(parsed.layout.magic, parsed.layout.kind, parsed.layout.info, parsed.header,
                parsed.layout.drivingStep, parsed.layout.refusedStep, parsed.layout.drivingEnds);
    return true;
}

// Gives only the stated blow count. Unlike ReadLayout, it checks neither the sample count nor that
// the blows fit in the file, and sets no fault text; count is unchanged on failure.
bool CVmdFile::ReadStatedBlowCount(const std::string& path, std::int32_t& count)
{
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Read, kLongestFile))
        return false;
    std::array<std::uint8_t, kFileHeaderSize> head{};
    if (!file.ReadAt(0, head))
        return false;
    ByteReader header(head);
    // A spare CVmdFile lets GetVersion judge the magic; an unknown magic (4) is refused.
    CVmdFile marks;
    std::int32_t kind = 0;
    std::int32_t infoOffset = -1;
    header.readBytes(std::span<char>(marks.m_Magic));
    header.readI32(kind);
    header.readI32(infoOffset);
    if (!header.ok() || marks.GetVersion() == 4 || infoOffset < 0)
        return false;
    std::array<std::uint8_t, VmdTestInfo::kSize> infoBytes{};
    if (!file.ReadAt(static_cast<std::uint64_t>(infoOffset), infoBytes))
        return false;
    ByteReader in(infoBytes);
    VmdTestInfo info;
    if (!info.Parse(in) || info.blowCount < 1 || !filefault::TooManyBlows(info.blowCount).empty())
        return false;
    count = info.blowCount;
    return true;
}

bool CVmdFile::ReadHeaderImage(std::span<const std::uint8_t> image)
{
    m_strFault.clear();
    Parsed parsed;
    if (!ParseHeader(ImageSource(image), parsed, m_strFault))
        return false;
    AdoptHeader(parsed.layout.magic, parsed.layout.kind, parsed.layout.info, parsed.header,
                parsed.layout.drivingStep, parsed.layout.refusedStep, parsed.layout.drivingEnds);
    return true;
}

// Compares the magic up to its first zero byte. A magic with no zero byte, or any text not listed,
// gives 4, and two texts share 2.
int CVmdFile::GetVersion() const
{
    const auto end = std::find(m_Magic.begin(), m_Magic.end(), '\0');
    if (end == m_Magic.end())
        return 4;
    const std::string_view magic(m_Magic.data(), static_cast<std::size_t>(end - m_Magic.begin()));
    if (magic == "QTVPDA3")
        return 0;
    if (magic == "QTVPDA4")
        return 1;
    if (magic == "QTVPDA5" || magic == "QTVPDA5FX")
        return 2;
    if (magic == "PDABAK")
        return 3;
    if (magic == "QTVPDACS")
        return -1;
    return 4;
}

// Needs version 2, code 2 in the second slot and 0 in the third; other versions never count,
// whatever their codes.
bool CVmdFile::HoldsAccelerometerPairs() const
{
    const std::array<std::int32_t, 4>& codes = m_BlowHeader.channelCodes;
    return GetVersion() == 2 && codes[1] == 2 && codes[2] == 0;
}

bool CVmdFile::LoadSection()
{
    // Only version-2 headers carry the pile section; older ones hold other
    // data at those offsets.
    if (GetVersion() != 2) {
        SetDefaultSection();
        return false;
    }
    // A code no section has is the blow's fault (BlowFault); the blow is
    // then refused, and the shape held meanwhile is a section's.
    m_nSectionShape = m_BlowHeader.sectionShape;
    // Only the held shape becomes 0; the raw code stays in m_BlowHeader.sectionShape, where
    // BlowFault checks it through WorkedSection.
    if (!RangeOf(PileParam::SectionShape).Holds(static_cast<float>(m_nSectionShape)))
        m_nSectionShape = 0;
    m_SectionDims = m_BlowHeader.sectionDims;
    // The result becomes m_bVersion2 in AdoptHeader.
    return true;
}

// Copies at most the array's size and zero-fills the rest; a text that fills the whole array
// leaves no zero byte, and GetVersion then gives 4.
CVmdFile::Magic CVmdFile::MakeMagic(std::string_view text)
{
    Magic magic{};
    std::copy_n(text.begin(), std::min(text.size(), magic.size()), magic.begin());
    return magic;
}

void CVmdFile::SetMagic(std::string_view magic)
{
    m_Magic = MakeMagic(magic);
}

// Runs its checks in order and returns the first fault: sampling, header numbers, pile parameters,
// lengths against wave reach, section, channel gains, each channel, then a record where every
// channel is flat. Empty text accepts the blow.
std::string CVmdFile::BlowFault() const
{
    static constexpr std::array<const char*, kChannels> kNames{"A1", "A2", "A3", "A4", "e1", "e2", "e3", "e4"};
    const VmdBlowHeader& h = m_BlowHeader;
    std::string fault = blowfault::Sampling(std::int64_t{h.sampleInterval}, m_TestInfo.sampleCount);
    if (fault.empty()) {
        // The header's other numbers the program reads; the pile's own are
        // held to a pile's ranges below.
        const bool section = GetVersion() == 2;
        // The section's dimensions are stored in mm.
        constexpr float kMm = 0.001f;
        constexpr auto kDim = PileParam::SectionDimension;
        // Versions other than 2 pass 0 for the four section dimensions, since their bytes hold no
        // section there.
        const std::array<blowfault::HeaderNumber, 9> numbers{{
            {"pile length", "桩长", "m", h.pileLength},
            {"embedded length", "入土深度", "m", h.embeddedLength},
            {"second area", "第二面积", "m²", h.secondArea},
            {"drop height", "落距", "m", h.dropHeight, PileParam::DropHeight, 1.0f, true},
            {"hammer weight", "锤重", "kN", h.hammerWeight, PileParam::HammerWeight, 1.0f, true},
            {"section dimension 1", "截面尺寸 1", "mm", section ? h.sectionDims[0] : 0.0f, kDim, kMm},
            {"section dimension 2", "截面尺寸 2", "mm", section ? h.sectionDims[1] : 0.0f, kDim, kMm},
            {"section dimension 3", "截面尺寸 3", "mm", section ? h.sectionDims[2] : 0.0f, kDim, kMm},
            {"section dimension 4", "截面尺寸 4", "mm", section ? h.sectionDims[3] : 0.0f, kDim, kMm},
        }};
        fault = blowfault::HeaderNumbers(numbers);
    }
    if (fault.empty()) {
        // Wave speeds and the sample interval are divided by 1000 into the units PileParamCheck
        // takes; e.g. an interval of 50 gives dt 0.05.
        fault = PileParamCheck::Check(PileBlowParams{
            .testLength = h.testLength,
            .area = h.area,
            .waveSpeed = h.waveSpeed / 1000.0f,
            .overallWaveSpeed = h.overallWaveSpeed / 1000.0f,
            .density = h.density,
            .jc = h.jc,
            .count = m_TestInfo.sampleCount,
            .dt = static_cast<float>(h.sampleInterval) / 1000.0f,
        });
    }
    if (fault.empty()) {
        // What the record's waves reach at c_L, as the window reckons it.
        const float dt = static_cast<float>(h.sampleInterval) / 1000.0f;
        // Example: interval 50, 1024 samples and overall wave speed 4000 give 0.05 × 1024 × 4 / 2
        // = 102.4.
        const float reach = dt * static_cast<float>(m_TestInfo.sampleCount) * (h.overallWaveSpeed / 1000.0f) / 2.0f;
        fault = blowfault::PileLengths(h.pileLength, h.embeddedLength, reach);
    }
    // A shape code no section has is refused as the other formats refuse
    // it, not drawn as a round one; the perimeter the window works from the
    // section's dimensions is held as every path holds a perimeter.
    if (fault.empty() && m_bVersion2)
        fault = blowfault::WorkedSection(h.sectionShape, m_SectionDims);
    // The force channels of a record whose second pair holds accelerometers
    // keep shares of the hammer weight, not strains.
    const bool hammerShares = m_nKind == 4 || (m_nKind == 3 && HoldsAccelerometerPairs());
    if (fault.empty()) {
        // The channels the blow record loads, as the reader gates them: a
        // kind-3 record holds one force and one velocity pair, or two pairs
        // of accelerometers, whatever its codes say; a pair whose code is 0
        // is absent. In the a-a arrangement the force comes from A3 and A4,
        // gated by the first two codes, and there are no strain gauges.
        std::array<std::int32_t, 4> codes = h.channelCodes;
        if (m_nKind == 3)
            codes = hammerShares ? std::array<std::int32_t, 4>{1, 1, 1, 1} : std::array<std::int32_t, 4>{1, 1, 0, 0};
        blowfault::FourFlags accelUsed{};
        blowfault::FourFlags strainUsed{};
        // Example: kind 4 with codes {1, 0, 1, 1} repeats the first two codes over the four, so it
        // checks the accelerometer gains of A1 and A3 and no strain gains.
        for (std::size_t i = 0; i < 4; ++i) {
            accelUsed[i] = hammerShares ? codes[i % 2] != 0 : codes[i] != 0;
            strainUsed[i] = !hammerShares && codes[i] != 0;
        }
        fault = blowfault::FourPairGains(h.accelSensitivity, h.accelReplay, h.strainSensitivity, h.strainReplay,
                                         accelUsed, strainUsed);
    }
    const blowfault::Measure force = hammerShares ? blowfault::Measure::HammerWeightShare : blowfault::Measure::Strain;
    // Stops at the first channel with a fault; force channels are judged as hammer-weight shares
    // where hammerShares holds, else as strains.
    for (std::size_t ch = 0; ch < m_Channels.size() && fault.empty(); ++ch)
        fault = blowfault::Channel(kNames[ch], m_Channels[ch], ch < 4 ? blowfault::Measure::Acceleration : force);
    // Flatness is taken over every channel, so the no-blow fault comes only when all channels are
    // flat and no earlier check failed.
    bool flat = true;
    for (std::size_t ch = 0; ch < m_Channels.size(); ++ch)
        flat = flat && blowfault::Flat(m_Channels[ch], ch < 4 ? blowfault::Measure::Acceleration : force);
    if (fault.empty() && flat)
        fault = blowfault::NoBlowRecorded();
    return fault;
}

// Out-of-range channels give an empty span; a span stays valid only until SetChannel, Read,
// ReadImage or Release replaces or frees that channel.
std::span<const float> CVmdFile::GetChannel(int channel) const
{
    if (channel < 0 || channel >= kChannels)
        return {};
    return m_Channels[static_cast<std::size_t>(channel)];
}

std::span<float> CVmdFile::GetChannel(int channel)
{
    if (channel < 0 || channel >= kChannels)
        return {};
    return m_Channels[static_cast<std::size_t>(channel)];
}

// Out-of-range channels are ignored; the buffer is moved in with no check of its length against
// the sample count.
void CVmdFile::SetChannel(int channel, std::vector<float> samples)
{
    if (channel >= 0 && channel < kChannels)
        m_Channels[static_cast<std::size_t>(channel)] = std::move(samples);
}

// Two factors per channel, at 2 × channel + which; e.g. channel 3, which 1 reads entry 7. -1
// outside the range.
float CVmdFile::GetAltFactor(int channel, int which) const
{
    if (channel < 0 || channel >= kChannels || which < 0 || which > 1)
        return -1.0f;
    return m_AltFactors[static_cast<std::size_t>(2 * channel + which)];
}

namespace {

// Always writes the fixed kTestInfoOffset and kFirstBlowOffset, whatever offsets the file was read
// with; every writer here places its blocks there.
void WriteFileHeader(ByteWriter& out, const CVmdFile::Magic& magic, std::int32_t kind)
{
    out.writeBytes(std::span<const char>(magic));
    out.writeI32(kind);
    out.writeI32(CVmdFile::kTestInfoOffset);
    out.writeI32(CVmdFile::kFirstBlowOffset);
}

// Up to n samples of the buffer, zeros where it ends, each divided by
// divisor when one is given.
void WriteSamples(ByteWriter& out, std::span<const float> samples, std::size_t n, float divisor)
{
    // Example: a 3-sample buffer with n 5 writes its three values, then two zeros; a longer buffer
    // is cut at n. A divisor of 0 means no division.
    for (std::size_t i = 0; i < n; ++i) {
        const float v = i < samples.size() ? samples[i] : 0.0f;
        out.writeF32(divisor != 0.0f ? v / divisor : v);
    }
}

} // namespace

// Writes the file header and test information in place at their fixed offsets, header first; if
// the second write fails, the file keeps the new header with the old information.
bool CVmdFile::WriteHeader(const std::string& path, const VmdTestInfo& info, int kind,
                           std::string_view magic)
{
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Update))
        return false;
    ByteWriter head;
    WriteFileHeader(head, MakeMagic(magic), kind);
    ByteWriter block;
    info.Write(block);
    // Bytes 22 to 49 of an existing file are left as they are.
    return file.WriteAt(0, head.data()) && file.WriteAt(kTestInfoOffset, block.data());
}

// Without ends the twelve bytes are zeroed, which removes the tag; ReadLayout reads ends only
// while a step is accepted.
bool CVmdFile::WriteDrivingEnds(const std::string& path, std::optional<DrivingEnds> ends)
{
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Update))
        return false;
    ByteWriter out;
    if (ends) {
        out.writeBytes(std::span<const char>(kDrivingEndsTag));
        out.writeF32((*ends)[0]);
        out.writeF32((*ends)[1]);
    } else {
        const std::array<std::uint8_t, kDrivingEndsSize> none{};
        out.writeBytes(std::span<const std::uint8_t>(none));
    }
    return file.WriteAt(kDrivingEndsOffset, out.data());
}

bool CVmdFile::WriteDrivingStep(const std::string& path, float step)
{
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Update))
        return false;
    ByteWriter out;
    // Uses the same bounds ReadLayout applies; a step it would refuse is replaced by eight zero
    // bytes, so the file then holds no step and its ends are no longer read.
    const bool kept = std::isfinite(step) && step >= kShortestDrivingStep && step <= kLongestDrivingStep;
    if (kept) {
        out.writeBytes(std::span<const char>(kDrivingStepTag));
        out.writeF32(step);
    } else {
        const std::array<std::uint8_t, kDrivingStepSize> none{};
        out.writeBytes(std::span<const std::uint8_t>(none));
    }
    return file.WriteAt(kDrivingStepOffset, out.data());
}

// Slots count from 0 here, unlike Read. The test information's blow count is left alone, and
// ReadLayout reads only blows that count and the file length cover.
bool CVmdFile::WriteBlow(const std::string& path, const VmdBlowHeader& header,
                         const ChannelBuffers& accel, const ChannelBuffers& strain, int slot, int samples)
{
    if (slot < 0 || samples < 1)
        return false;
    const auto n = static_cast<std::size_t>(samples);
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Update))
        return false;
    ByteWriter out;
    // reserve only sizes the buffer; the record is the blow header plus every channel's n samples.
    out.reserve(static_cast<std::size_t>(BlowRecordSize(samples)));
    header.Write(out);
    for (const std::span<const float> channel : accel)
        WriteSamples(out, channel, n, 0.0f);
    // Strain is divided by kStrainScale, undoing the multiplication ParseBlow applies on reading.
    for (const std::span<const float> channel : strain)
        WriteSamples(out, channel, n, kStrainScale);
    // Example: slot 2 lands at kFirstBlowOffset + 2 × BlowRecordSize(samples), where ParseBlow
    // reads blow 3 of a file whose blows start at kFirstBlowOffset.
    const std::uint64_t offset = static_cast<std::uint64_t>(kFirstBlowOffset)
                                 + static_cast<std::uint64_t>(slot) * BlowRecordSize(samples);
    return file.WriteAt(offset, out.data());
}

// Rewrites the whole file from the held state under a fixed magic text. Each of the blowCount
// records gets the same held blow header and samples; a negative sample count writes no samples.
bool CVmdFile::WriteFX(const std::string& path, int kind) const
{
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Truncate))
        return false;
    ByteWriter head;
    WriteFileHeader(head, MakeMagic("QTVPDA5FX"), kind);
    ByteWriter info;
    m_TestInfo.Write(info);
    if (!file.WriteAt(0, head.data()) || !file.WriteAt(kTestInfoOffset, info.data()))
        return false;
    const auto n = static_cast<std::size_t>(std::max(m_TestInfo.sampleCount, 0));
    std::uint64_t offset = kFirstBlowOffset;
    ByteWriter blow;
    for (std::int32_t b = 0; b < m_TestInfo.blowCount; ++b) {
        // clear empties the reused buffer, so offset advances by exactly one record each pass.
        blow.clear();
        m_BlowHeader.Write(blow);
        for (std::size_t ch = 0; ch < m_Channels.size(); ++ch)
            WriteSamples(blow, m_Channels[ch], n, ch < 4 ? 0.0f : kStrainScale);
        if (!file.WriteAt(offset, blow.data()))
            return false;
        offset += blow.size();
    }
    return true;
}

// Shifts the stored clock values back by kVmd3ClockOffset, subtracting in 64 bits before
// narrowing; each call shifts again, so it must run once per read.
void CVmdFile::ReadVmd3Clock()
{
    const auto back = [](std::int32_t stored) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(stored) - kVmd3ClockOffset);
    };
    // The distance is taken before testDate is shifted. The test time moves only when it lies a
    // multiple of 86400 from the test date; both dates always move.
    const std::int64_t apart = static_cast<std::int64_t>(m_BlowHeader.testTime) - m_TestInfo.testDate;
    if (apart % 86400 == 0)
        m_BlowHeader.testTime = back(m_BlowHeader.testTime);
    m_TestInfo.testDate = back(m_TestInfo.testDate);
    m_TestInfo.constructionDate = back(m_TestInfo.constructionDate);
}
