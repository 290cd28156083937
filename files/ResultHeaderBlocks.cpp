// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ResultHeaderBlocks.h"

#include "AnsiField.h"
#include "AtomicSave.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "CTestInfo.h"
#include "DateText.h"
#include "FileErrorMessage.h"
#include "MathOperation.h"
#include "MessageSink.h"
#include "ProgramUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <span>

// Reads the 20 raw tag bytes and then the version word, in the order Write emits them. The tag is
// kept exactly as stored, whether or not it holds a terminator.
void ResultTagBlock::Read(ByteReader& in)
{
    in.readBytes(std::span<char>(tag));
    in.readU32(version);
}

void ResultTagBlock::Write(ByteWriter& out) const
{
    out.writeBytes(std::span<const char>(tag));
    out.writeU32(version);
}

std::string_view ResultTagBlock::TagText() const
{
    // The text stops at the first zero byte. A tag with no zero byte yields all 20 characters, so
    // the view never runs past the array.
    const auto end = std::find(tag.begin(), tag.end(), '\0');
    return {tag.data(), static_cast<std::size_t>(end - tag.begin())};
}

void ResultTagBlock::SetTagText(std::string_view text)
{
    // Clearing the whole field first zero-pads it, so no bytes of an earlier, longer tag survive
    // behind the new text.
    tag.fill('\0');
    // At most 19 bytes are copied, which leaves the last byte zero as the terminator. A
    // 25-character text keeps only its first 19.
    std::memcpy(tag.data(), text.data(), std::min(text.size(), tag.size() - 1));
}

void ResultInfoBlock::Read(ByteReader& in)
{
    // Fields are read in declaration order: 50+50+20+32+20+20+40 = 232 bytes, matching kSize and
    // the offsets in the header. Write must keep the same order.
    in.readBytes(std::span<char>(projectName));
    in.readBytes(std::span<char>(testCompany));
    in.readBytes(std::span<char>(operatorName));
    in.readBytes(std::span<char>(testDate));
    in.readBytes(std::span<char>(constructionDate));
    in.readBytes(std::span<char>(pileId));
    in.readBytes(std::span<char>(instrumentModel));
}

void ResultInfoBlock::Write(ByteWriter& out) const
{
    out.writeBytes(std::span<const char>(projectName));
    out.writeBytes(std::span<const char>(testCompany));
    out.writeBytes(std::span<const char>(operatorName));
    out.writeBytes(std::span<const char>(testDate));
    out.writeBytes(std::span<const char>(constructionDate));
    out.writeBytes(std::span<const char>(pileId));
    out.writeBytes(std::span<const char>(instrumentModel));
}

void ResultInfoBlock::SetFromTestInfo(const CTestInfo& info)
{
    // SetAnsiField fits each text to its field's width.
    SetAnsiField(projectName, info.m_strProjectName);
    SetAnsiField(testCompany, info.m_strTestCompany);
    SetAnsiField(operatorName, info.m_strOperator);
    SetAnsiField(testDate, info.m_strTestDate);
    SetAnsiField(constructionDate, info.m_strConstructionDate);
    SetAnsiField(pileId, info.m_strPileId);
    SetAnsiField(instrumentModel, info.m_strInstrumentModel);
}

CTestInfo ResultInfoBlock::ToTestInfo() const
{
    CTestInfo info;
    info.m_strProjectName = AnsiFieldText(projectName);
    info.m_strTestCompany = AnsiFieldText(testCompany);
    info.m_strOperator = AnsiFieldText(operatorName);
    info.m_strTestDate = AnsiFieldText(testDate);
    info.m_strConstructionDate = AnsiFieldText(constructionDate);
    // The block stores no blow count, so every test information built here reports one blow.
    info.m_nBlowCount = 1;
    info.m_strPileId = AnsiFieldText(pileId);
    info.m_strInstrumentModel = AnsiFieldText(instrumentModel);
    return info;
}

std::string ResultInfoBlock::DateFault() const
{
    std::string fault = DateTextFault(PileParam::TestDate, AnsiFieldText(testDate));
    // The test date is checked first. The construction date is looked at only when the test date
    // has no fault, so at most one fault comes back.
    return fault.empty() ? DateTextFault(PileParam::ConstructionDate, AnsiFieldText(constructionDate)) : fault;
}

std::int32_t ResultTestTimeSeconds(const std::string& testDate, const std::string& testTime)
{
    // Date and clock are read together, so that a carried clock can move the date before the
    // seconds are computed.
    const TextReading read = ReadClockText(testDate, testTime);
    // A date the record does not name is not made today's.
    if (!read.date)
        return 0;
    // A record that holds no time of day keeps its day.
    std::tm clock{};
    // Without a clock, the zero-initialised tm leaves hour, minute and second at 0, which gives
    // the start of the named day.
    if (read.clock)
        clock = *read.clock;
    const std::time_t t = LocalTimeOf(read.date->year, read.date->month, read.date->day, clock.tm_hour,
                                      clock.tm_min, clock.tm_sec);
    // -1 is the time_t failure value. It is reported as 0, the same as a date that names no day.
    if (t == static_cast<std::time_t>(-1))
        return 0;
    // A time past 2038 keeps its low 32 bits, as the other readers store it.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(t));
}

void CarryTestClock(std::array<char, 32>& testDate, std::array<char, 32>& testTime)
{
    const std::string timeText = AnsiFieldText(testTime);
    const TextReading read = ReadClockText(AnsiFieldText(testDate), timeText);
    // A clock that is no time of day is replaced by the no-time text, and the date field is left
    // as it was.
    if (!read.clock) {
        SetAnsiField(testTime, kNoTestTimeText);
        return;
    }
    // A clock read as it stands returns here, so both fields keep their original bytes.
    if (!read.carried)
        return;
    // The date is rewritten only when one was read. A carried clock with no readable date changes
    // only the time text.
    if (read.date)
        SetAnsiField(testDate, DateText(*read.date));
    SetAnsiField(testTime, ClockText(*read.clock));
}

void ReadChannelTables(ByteReader& in, std::span<float, 4> accelSens, std::span<float, 4> accelReplay,
                       std::span<std::uint32_t, 4> accelPair, std::span<float, 4> strainSens,
                       std::span<float, 4> strainReplay, std::span<std::uint32_t, 4> strainPair)
{
    // Six groups of four 32-bit values, 96 bytes in all. Accelerometer sensitivities, replay
    // factors and pair flags come first, then the same three for the strain gauges.
    in.readF32s(accelSens);
    in.readF32s(accelReplay);
    for (std::uint32_t& v : accelPair)
        in.readU32(v);
    in.readF32s(strainSens);
    in.readF32s(strainReplay);
    for (std::uint32_t& v : strainPair)
        in.readU32(v);
}

void WriteChannelTables(ByteWriter& out, std::span<const float, 4> accelSens, std::span<const float, 4> accelReplay,
                        std::span<const std::uint32_t, 4> accelPair, std::span<const float, 4> strainSens,
                        std::span<const float, 4> strainReplay, std::span<const std::uint32_t, 4> strainPair)
{
    // Emits the same six groups in the same order ReadChannelTables consumes them, so a table
    // written here reads back field for field.
    out.writeF32s(accelSens);
    out.writeF32s(accelReplay);
    for (const std::uint32_t v : accelPair)
        out.writeU32(v);
    out.writeF32s(strainSens);
    out.writeF32s(strainReplay);
    for (const std::uint32_t v : strainPair)
        out.writeU32(v);
}

bool SaveResultImage(const std::string& path, const std::vector<std::uint8_t>& image)
{
    int error = 0;
    // On failure, error receives the failing call's error code, which picks the wording below.
    if (SaveFileAtomically(path, image, error))
        return true;
    // The format's word belongs to a file that could not be made; a disk
    // that filled while it was written is told as that alone.
    const bool writing = error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO;
    ShowMessage((writing ? std::string() : std::string("Can't Open File\n")) + WriteErrorText(path, error), "ERROR",
                MsgBox::MB_OK);
    return false;
}
