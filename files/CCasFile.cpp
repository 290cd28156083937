// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCasFile.h"

#include "AnsiField.h"
#include "BinaryFile.h"
#include "BlowFault.h"
#include "CFitFile.h"
#include "FileFault.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "PileParamCheck.h"
#include "ToeReflection.h"
#include "ProgramUtils.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <memory>

#include <sys/stat.h>

namespace {

// A CASE record is CCasFile::kFileSize bytes; one the fit analysis wrote in
// its older form keeps its fit arrays after the CASE data, so no CASE
// result file is longer than the longest fit record.
constexpr std::uint64_t kLongestCaseFile = CFitFile::kLongestFile;

void ReadSamples(ByteReader& in, CasDataBlock::Samples& samples)
{
    in.readF32s(samples);
}

void WriteSamples(ByteWriter& out, const CasDataBlock::Samples& samples)
{
    out.writeF32s(samples);
}

template <std::size_t N>
void ReadFloats(ByteReader& in, std::array<float, N>& values)
{
    for (float& v : values)
        in.readF32(v);
}

template <std::size_t N>
void WriteFloats(ByteWriter& out, const std::array<float, N>& values)
{
    for (const float v : values)
        out.writeF32(v);
}

bool AllBlanks(std::span<const std::uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == ' '; });
}

std::string LocalClockText(std::time_t t)
{
    std::tm local{};
    std::array<char, 16> text{};
    if (localtime_r(&t, &local) == nullptr
        || std::strftime(text.data(), text.size(), "%H:%M:%S", &local) == 0)
        return {};
    return text.data();
}

} // namespace

// --- Blocks -------------------------------------------------------------------

void CasDataBlock::Read(ByteReader& in)
{
    in.readF32(length);
    in.readF32(area);
    in.readF32(waveSpeed);
    in.readF32(density);
    in.readF32(ratedEnergy);
    in.readF32(dropHeight);
    in.readF32(hammerWeight);
    in.readF32(dt);
    ReadSamples(in, force);
    ReadSamples(in, zv);
    in.readI32(count);
    for (Samples& curve : accel)
        ReadSamples(in, curve);
    for (Samples& curve : strain)
        ReadSamples(in, curve);
    in.readF32(jc);
    in.readI32(method);
    std::uint8_t lock = 0;
    in.readU8(lock);
    lengthLock = static_cast<char>(lock);
    in.readF32(t0);
    in.readF32(t1);
    in.readF32(t2);
    ReadChannelTables(in, *this);
}

void CasDataBlock::Write(ByteWriter& out) const
{
    out.writeF32(length);
    out.writeF32(area);
    out.writeF32(waveSpeed);
    out.writeF32(density);
    out.writeF32(ratedEnergy);
    out.writeF32(dropHeight);
    out.writeF32(hammerWeight);
    out.writeF32(dt);
    WriteSamples(out, force);
    WriteSamples(out, zv);
    out.writeI32(count);
    for (const Samples& curve : accel)
        WriteSamples(out, curve);
    for (const Samples& curve : strain)
        WriteSamples(out, curve);
    out.writeF32(jc);
    out.writeI32(method);
    out.writeU8(static_cast<std::uint8_t>(lengthLock));
    out.writeF32(t0);
    out.writeF32(t1);
    out.writeF32(t2);
    WriteChannelTables(out, *this);
}

void CasResultBlock::Read(ByteReader& in)
{
    in.readF32(defectTime);
    in.readI32(integrityClass);
    in.readF32(onsetTime);
    in.readI32(betaMethod);
    in.readI32(standard);
    in.readBytes(std::span<char>(blanks));
}

void CasResultBlock::Write(ByteWriter& out) const
{
    out.writeF32(defectTime);
    out.writeI32(integrityClass);
    out.writeF32(onsetTime);
    out.writeI32(betaMethod);
    out.writeI32(standard);
    out.writeBytes(std::span<const char>(blanks));
}

void CasTimeBlock::Read(ByteReader& in)
{
    in.readBytes(std::span<char>(testTime));
    in.readBytes(std::span<char>(blanks));
}

void CasTimeBlock::Write(ByteWriter& out) const
{
    out.writeBytes(std::span<const char>(testTime));
    out.writeBytes(std::span<const char>(blanks));
}

void CasParamBlock::Read(ByteReader& in)
{
    in.readF32(pileLength);
    in.readF32(embeddedLength);
    in.readI32(sectionShape);
    ReadFloats(in, sectionMm);
    in.readI32(blowNumber);
    in.readI32(blowCount);
    in.readBytes(std::span<char>(blanks));
}

int CasParamBlock::GetBlowCount() const
{
    return blowCount >= 1 && blowCount <= 1000000 ? blowCount : 0;
}

int CasParamBlock::GetBlowNumber() const
{
    return blowNumber >= 1 && blowNumber <= GetBlowCount() ? blowNumber : 0;
}

void CasParamBlock::Write(ByteWriter& out) const
{
    out.writeF32(pileLength);
    out.writeF32(embeddedLength);
    out.writeI32(sectionShape);
    WriteFloats(out, sectionMm);
    out.writeI32(blowNumber);
    out.writeI32(blowCount);
    out.writeBytes(std::span<const char>(blanks));
}

bool CasParamBlock::HasSection() const
{
    // The shape code is little-endian: its low byte is the section's first.
    return (static_cast<std::uint32_t>(sectionShape) & 0xFFu) != ' ';
}

void CasParamBlock::ClearSection()
{
    sectionShape = 0x20202020;
    sectionMm.fill(std::bit_cast<float>(0x20202020u));
    blowNumber = kNoBlow;
    blowCount = kNoBlow;
    blanks.fill(' ');
}

// --- The record -----------------------------------------------------------------

CCasFile::CCasFile()
{
    // Only the result block has defaults; every other block starts zero.
    m_Time.blanks.fill('\0');
    m_Params.blanks.fill('\0');
}

bool CCasFile::IsOldFitImage() const
{
    return m_Tag.TagText() == kOldTag;
}

float CCasFile::GetOverallWaveSpeed() const
{
    return 2.0f * m_Data.length / (m_Data.t2 - m_Data.t1);
}

bool CCasFile::Read(const std::string& path)
{
    m_strFault.clear();
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Read, kLongestCaseFile)) {
        m_strFault = filefault::OpenFailed(path, errno, kLongestCaseFile);
        return false;
    }
    // Bytes past the layout carry nothing the reader uses.
    const std::uint64_t size = std::min<std::uint64_t>(file.Size(), kFileSize);
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
    if (!file.ReadAt(0, image)) {
        m_strFault = filefault::CutShort(file.Size(), size);
        return false;
    }
    return ReadImage(image);
}

bool CCasFile::ReadImage(std::span<const std::uint8_t> image)
{
    auto rec = std::make_unique<CCasFile>();
    if (!rec->Parse(image)) {
        m_strFault = rec->m_strFault;
        return false;
    }
    *this = *rec;
    return true;
}

bool CCasFile::Parse(std::span<const std::uint8_t> image)
{
    const auto refuse = [this](std::string why) {
        m_strFault = std::move(why);
        return false;
    };
    // A record longer than any the format holds is damaged, from a file or
    // from memory alike.
    if (image.size() < kOldImageSize)
        return refuse(filefault::CutShort(image.size(), kFileSize));
    if (image.size() > kLongestCaseFile)
        return refuse(filefault::TooLarge(image.size(), kLongestCaseFile));
    ByteReader in(image);
    m_Tag.Read(in);
    const bool old = IsOldFitImage();
    if (!old && image.size() < kFileSize)
        return refuse(filefault::CutShort(image.size(), kFileSize));
    m_Info.Read(in);
    m_Data.Read(in);
    if (!old) {
        m_Result.Read(in);
        m_Time.Read(in);
        // The clock as every reader reads it: 24:00:00 of 18 April is 19
        // April, 24:30:00 no time (never midnight of the day stated).
        CarryTestClock(m_Info.testDate, m_Time.testTime);
        m_Params.Read(in);
        m_bResultBlocks = true;
        // Four blanks where an older writer stored nothing.
        if (AllBlanks(image.subspan(kResultOffset + 8, 4))) {
            m_Result.betaMethod = 0;
            m_Result.onsetTime = -1.0f;
        }
        if (AllBlanks(image.subspan(kResultOffset + 16, 4)))
            m_Result.standard = 0;
    } else {
        m_Params.pileLength = m_Data.length;
        m_Params.embeddedLength = m_Data.length;
        // The old image stores no section either.
        m_Params.ClearSection();
        // Nor a test time: the record says it has none.
        SetAnsiField(m_Time.testTime, kNoTestTimeText);
        m_Result = CasResultBlock();
        m_bResultBlocks = false;
    }
    if (!in.ok())
        return refuse(filefault::CutShort(image.size(), kFileSize));
    // A date no test has is refused, naming it: the side panel and every
    // writer hold only the dates of the table of ranges. The day is the one
    // the clock carried to (2037-12-31 24:00:00 is 2038).
    if (std::string date = m_Info.DateFault(); !date.empty())
        return refuse(std::move(date));

    // Everything the loaders size or divide by: refused here, so that no
    // caller reads past a sample array or builds a record from a wave speed
    // that is not one.
    if (m_Tag.version != 1 && m_Tag.version != 2)
        return refuse(filefault::Value(filefault::Say("version", "版本"), m_Tag.version,
                                       filefault::Say("a CASE result record is version 1 or 2",
                                                      "凯斯分析结果记录为版本 1 或 2")));
    if (m_Data.count < 1 || m_Data.count > CasDataBlock::kMaxSamples)
        return refuse(filefault::Value(filefault::Say("sample count", "采样点数"), m_Data.count,
                                       filefault::Say("a record has 1 to 4096", "记录为 1 至 4096")));
    // c_L is 2L / (t2 - t1): a t2 not after t1 gives none. A peak marker
    // outside the record is told as that, before what it makes of t2
    // (t1 = 1,000 ms in a 51 ms record read as "t2 is not after t1").
    std::string fault = blowfault::Sampling(m_Data.dt * 1000.0f, m_Data.count);
    if (fault.empty() && !(m_Data.t2 > m_Data.t1)) {
        fault = blowfault::Markers(m_Data.t0, m_Data.t1, m_Data.count, m_Data.dt);
        if (fault.empty())
            fault = filefault::Say("the second marker t2 is not after the first t1", "第二标记 t2 不在第一标记 t1 之后");
    }
    if (!fault.empty())
        return refuse(fault);
    // A pile no pile can be gives capacities all the same: each value is
    // named with the range a pile has. The record's c_L is the one its
    // markers give, 2L / (t2 - t1).
    fault = PileParamCheck::Check(PileParam::TestLength, m_Data.length);
    if (fault.empty()) {
        fault = PileParamCheck::Check(PileParam::OverallWaveSpeed, GetOverallWaveSpeed());
        if (!fault.empty())
            fault = filefault::Say("the markers t1 and t2 give an ", "标记 t1 与 t2 给出的") + fault;
    }
    if (fault.empty()) {
        fault = PileParamCheck::Check(PileBlowParams{
            .testLength = m_Data.length,
            .area = m_Data.area,
            .waveSpeed = m_Data.waveSpeed,
            .overallWaveSpeed = GetOverallWaveSpeed(),
            .density = m_Data.density,
            .jc = m_Data.jc,
            .count = m_Data.count,
            .dt = m_Data.dt,
        });
    }
    // Markers that contradict the record: a peak at or before the onset
    // gives c_L and BETA of a peak the blow never had.
    if (fault.empty())
        fault = blowfault::Markers(m_Data.t0, m_Data.t1, m_Data.count, m_Data.dt);
    if (fault.empty()) {
        fault = CheckToeReflection(ToeReflection{
            .testLength = m_Data.length,
            .overallWaveSpeed = GetOverallWaveSpeed(),
            .peakTime = m_Data.t1,
            .count = m_Data.count,
            .dt = m_Data.dt,
        });
    }
    // Gains and samples no instrument gives: refused here too, so that the
    // report list never takes such a record for a pile. A version-2 record
    // keeps the a-a arrangement, whose force channels hold shares of the
    // hammer weight.
    const CasDataBlock& d = m_Data;
    if (fault.empty()) {
        // The pair flags gate the channels the blow record loads; in the a-a
        // arrangement the accelerometer flags gate the force channels too.
        blowfault::FourFlags accelUsed{};
        blowfault::FourFlags strainUsed{};
        for (std::size_t i = 0; i < 4; ++i) {
            accelUsed[i] = d.accelPair[i] != 0;
            strainUsed[i] = m_Tag.version != 2 && d.strainPair[i] != 0;
        }
        fault = blowfault::FourPairGains(d.accelSens, d.accelReplay, d.strainSens, d.strainReplay, accelUsed,
                                         strainUsed);
    }
    if (fault.empty())
        fault = blowfault::HammerNumbers(d.dropHeight, d.hammerWeight);
    // The pile block: its lengths and its section are the pile's as a VMD
    // states them, held alike (an older image keeps neither; its lengths
    // are the test length's, checked above).
    if (fault.empty() && m_bResultBlocks) {
        // What the record's waves reach after the first peak, as the window
        // holds a pile length in the CASE analysis.
        const float reach = GetOverallWaveSpeed() * (static_cast<float>(d.count - 1) * d.dt - d.t1) / 2.0f;
        fault = blowfault::PileLengths(m_Params.pileLength, m_Params.embeddedLength, reach, true);
    }
    if (fault.empty() && m_bResultBlocks && m_Params.HasSection())
        fault = blowfault::WorkedSection(m_Params.sectionShape, m_Params.sectionMm);
    if (fault.empty())
        fault = blowfault::AnalysedBlow(d.force, d.zv, d.accel, d.strain, d.count, d.waveSpeed, d.density, d.area,
                                        m_Tag.version == 2);
    if (!fault.empty())
        return refuse(fault);
    return true;
}

bool CCasFile::ReadHeader(const std::string& path)
{
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Read, kLongestCaseFile))
        return false;
    std::array<std::uint8_t, kDataOffset> head{};
    if (!file.ReadAt(0, head))
        return false;
    auto rec = std::make_unique<CCasFile>(*this);
    ByteReader in(head);
    rec->m_Tag.Read(in);
    rec->m_Info.Read(in);
    if (!rec->IsOldFitImage()) {
        std::array<std::uint8_t, CasTimeBlock::kSize> time{};
        if (!file.ReadAt(kTimeOffset, time))
            return false;
        ByteReader timeIn(time);
        rec->m_Time.Read(timeIn);
        CarryTestClock(rec->m_Info.testDate, rec->m_Time.testTime);
    } else {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return false;
        SetAnsiField(rec->m_Time.testTime, LocalClockText(st.st_mtime));
    }
    *this = *rec;
    return true;
}

std::vector<std::uint8_t> CCasFile::MakeImage() const
{
    ByteWriter out;
    out.reserve(kFileSize);
    m_Tag.Write(out);
    m_Info.Write(out);
    m_Data.Write(out);
    m_Result.Write(out);
    m_Time.Write(out);
    m_Params.Write(out);
    return out.data();
}

bool CCasFile::Write(const std::string& path) const
{
    return SaveResultImage(path, MakeImage());
}

void CCasFile::SetMainBlocks(const ResultTagBlock& tag, const ResultInfoBlock& info,
                             const CasDataBlock& data)
{
    m_Tag = tag;
    m_Info = info;
    m_Data = data;
}

void CCasFile::SetExtraBlocks(const CasTimeBlock& time, const CasParamBlock& params,
                              const CasResultBlock& result)
{
    m_Time = time;
    m_Params = params;
    m_Result = result;
}
