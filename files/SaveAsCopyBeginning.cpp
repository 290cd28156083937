// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Where a Save As copy's record begins. A record begun inside its blow
// gives only the values it holds: a numbered text file, which stores the
// velocity, lacks the energy and the motion before its first sample; a
// velocity summed from an accelerometer lacks the speed the pile had
// there. No format keeps a mark of where its record began: each reader
// judges it from the samples. The samples are written as the record holds
// them, so a velocity stored at the first sample becomes that sample's
// acceleration in a format that sums it, which its reader takes for a rise
// from rest within that sample; a summed velocity stored as it stands
// reads as the pile's speed. Either copy would give values the record
// cannot (a .000 begun at its peak, which has no value, gave BETA 0.66 and
// a defective class from its QTV copy). The copy is written and read back
// in a scratch folder, and its values are weighed against the record's
// before the file is written: a copy that gives a value the record cannot
// is refused, one that gives fewer says which.
#include "FrameState.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "DataFileType.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "RecordBeginning.h"
#include "RecordedNothing.h"
#include "ResultSummary.h"
#include "SaveAsChoice.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The values a record begun inside its blow may lack, as Result Info and
// the CASE pages name them.
struct BegunValueName {
    CaseValue value;
    const char* name;
};
constexpr BegunValueName kCopyBegunValues[] = {
    {CaseValue::FMX, "FMX"}, {CaseValue::CSX, "CSX"}, {CaseValue::VMX, "VMX"}, {CaseValue::RSP, "RSP"},
    {CaseValue::RMX, "RMX"}, {CaseValue::RSU, "RSU"}, {CaseValue::RAU, "RAU"}, {CaseValue::TSX, "TSX"},
    {CaseValue::EMX, "EMX"}, {CaseValue::EFN, "EFN"}, {CaseValue::ETR, "ETR"}, {CaseValue::DMX, "DMX"},
    {CaseValue::DFN, "DFN"}, {CaseValue::AMX, "AMX"}, {CaseValue::BETA, "BTA"},
};

// "EMX, DMX and BTA" / "EMX、DMX、BTA": the values none in `none` and given
// in `given`.
std::string CopyValuesNoneIn(const BegunValues& none, const BegunValues& given, bool chinese)
{
    std::vector<std::string> names;
    for (const BegunValueName& v : kCopyBegunValues) {
        if (none.IsNone(v.value) && !given.IsNone(v.value))
            names.emplace_back(v.name);
    }
    return NamesListed(names, chinese);
}

std::string CopySharePercent(float share)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", 100.0 * static_cast<double>(share));
    return text;
}

// The format's name as a refusal names it.
std::string CopyFormatName(const SaveAsChoice& choice)
{
    switch (choice.m_nFormat) {
    case SaveAsChoice::Qtv:
        return "QTV";
    case SaveAsChoice::Numbered:
        return ".000";
    case SaveAsChoice::Vmd:
        return "VMD";
    case SaveAsChoice::Vmd2:
        return "VMD2";
    case SaveAsChoice::Vmd3:
        return "VMD3";
    case SaveAsChoice::X01:
        return "X01";
    default:
        return "W01";
    }
}

} // namespace

std::unique_ptr<FrameState> FrameState::ReadBackCopy(const std::function<bool(const std::string&)>& write,
                                                     const std::string& extension, int* fileType) const
{
    if (!EnsureTempFolder())
        return nullptr;
    const std::string path = GetTempFolder() + "/save-as-read-back-" + std::to_string(::getpid()) + extension;
    // The scratch copy says nothing of itself, and its reader's settings
    // are not the program's.
    const FirstMessageSink quiet(FirstMessageSink::Scope::Thread);
    const AppSettings settings = appSettings();
    // Large fixed arrays: kept off the stack. The reader reads its file's
    // type from the settings, as an open sets it.
    auto read = std::make_unique<FrameState>();
    const int type = DataFileType::GetPathType(path);
    bool opened = false;
    if (write(path)) {
        appSettings().m_nFileType = type;
        opened = read->OpenFileByType(path, type);
    }
    std::remove(path.c_str());
    if (fileType != nullptr)
        *fileType = type;
    appSettings() = settings;
    return opened ? std::move(read) : nullptr;
}

FrameState::CopyBeginning FrameState::CopyBeginningOf(const SaveAsChoice& choice,
                                                      const std::function<bool(const std::string&)>& write) const
{
    CopyBeginning result;
    // The program does not open X01 files: their readers' own rules apply.
    if (choice.m_nFormat == SaveAsChoice::X01 || !m_pBlowRecord || m_pBlowRecord->GetCount() < 1)
        return result;
    const std::unique_ptr<CCaseCalc> here = MakeBlowCaseCalc(*this);
    // The record's own type, from the file it was read from: the program's
    // setting follows the file opened last.
    const int recordType = m_strFilePath.empty() ? appSettings().m_nFileType : DataFileType::GetPathType(m_strFilePath);
    const RecordBeginning mine = BlowRecordBeginning(*here, recordType);
    const BegunValues record = BegunValuesOf(mine);

    std::string extension = ".W01";
    switch (choice.m_nFormat) {
    case SaveAsChoice::Qtv:
        extension = ".QTV";
        break;
    case SaveAsChoice::Numbered:
        extension = ".000";
        break;
    case SaveAsChoice::Vmd:
        extension = ".VMD";
        break;
    case SaveAsChoice::Vmd2:
        extension = ".VMD2";
        break;
    case SaveAsChoice::Vmd3:
        extension = ".VMD3";
        break;
    default:
        break;
    }
    // The writer of the save itself, aimed at the scratch copy: whatever
    // it makes of the samples is what is weighed.
    int copyType = -1;
    const std::unique_ptr<FrameState> read = ReadBackCopy(write, extension, &copyType);
    if (!read)
        return result;
    const std::unique_ptr<CCaseCalc> there = MakeBlowCaseCalc(*read);
    const RecordBeginning theirs = BlowRecordBeginning(*there, copyType);
    const BegunValues copy = BegunValuesOf(theirs);

    const bool chinese = g_UiLanguage != 1;
    const std::string format = CopyFormatName(choice);
    // Values the record cannot give and the copy would: no copy of it.
    if (const std::string given = CopyValuesNoneIn(record, copy, chinese); !given.empty()) {
        const std::string share = CopySharePercent(mine.forceShare);
        const std::string zeroLine = std::to_string(mine.zeroLineSamples);
        const bool zeroOnly = record.forceZero && !record.velocity && !record.motion;
        // A record with no rest before its blow and a zero line that takes
        // the blow in has no share of its peak to name: its first force is
        // weighed from no rest.
        if (mine.restUnknown) {
            if (chinese)
                result.refusal = "记录在锤击之前没有静止段，而力的零线取自前 " + zeroLine
                                 + " 个采样点的均值，其中含有锤击，不能给出 " + given + "，而其 " + format
                                 + " 副本重新打开时会把它们当作实测值给出：该格式不保存记录从何处开始，其读取程序由采样判断";
            else
                result.refusal = "the record holds no rest before its blow, and its force's zero line, the mean of "
                                 "its first " + zeroLine + " samples, takes in the blow; it cannot give " + given
                                 + ", which its " + format
                                 + " copy would reopen with as measured: the format keeps no mark of where its "
                                   "record began, and its reader judges that from the samples";
            return result;
        }
        if (chinese)
            result.refusal = (zeroOnly ? "记录的力以其前 " + zeroLine + " 个采样点的均值为零线，而锤击落在其中"
                                       : "记录始于锤击之中（第一个采样的力已为其峰值的 " + share + "%）")
                             + "，不能给出 " + given + "，而其 " + format
                             + " 副本重新打开时会把它们当作实测值给出：该格式不保存记录从何处开始，其读取程序由采样判断";
        else
            result.refusal = (zeroOnly ? "the record's force takes its zero line from the mean of its first " + zeroLine
                                             + " samples, among which its blow lies,"
                                       : "the record begins inside its blow (its first sample's force is " + share
                                             + " % of its peak)")
                             + " and cannot give " + given + ", which its " + format
                             + " copy would reopen with as measured: the format keeps no mark of where its record "
                               "began, and its reader judges that from the samples";
        return result;
    }
    // Values the record gives and the copy would not: said before writing.
    if (const std::string lost = CopyValuesNoneIn(copy, record, chinese); !lost.empty()) {
        // A copy that gives no CASE value at all says so, and why, as its
        // opening will: not a share of a peak its reader never placed.
        if (const std::string whole = BegunInBlowFault(theirs, chinese); !whole.empty()) {
            result.loss = chinese ? "数值（副本重新打开时：" + whole + "）" : "Values (reopened, the copy says: " + whole + ")";
            return result;
        }
        const std::string share = CopySharePercent(theirs.forceShare);
        const std::string zeroLine = std::to_string(theirs.zeroLineSamples);
        if (copy.forceZero && !copy.velocity && !copy.motion)
            result.loss = chinese ? "数值（副本的读取程序以其前 " + zeroLine + " 个采样点的均值为力的零线，而锤击落在其中："
                                        + lost + " 无值）"
                                  : "Values (the copy's reader takes the force's zero line from the mean of its first "
                                        + zeroLine + " samples, among which the blow lies: " + lost + " none)";
        else
            result.loss = chinese ? "数值（副本重新打开时读作始于锤击之中，第一个采样的力为其峰值的 " + share + "%："
                                        + lost + " 无值）"
                                  : "Values (the copy reopens as begun inside its blow, its first sample's force "
                                        + share + " % of its peak: " + lost + " none)";
    }
    return result;
}
