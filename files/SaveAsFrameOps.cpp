// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The per-file state's Save As: the current blow written in the format of
// the chosen name, and the written file dated by the test.
#include "FrameState.h"

#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CQtvFile.h"
#include "CTestFileList.h"
#include "CVmdFile.h"
#include "DataFileType.h"
#include "DateText.h"
#include "FrameObserver.h"
#include "AppSettings.h"
#include "BlowFault.h"
#include "MathOperation.h"
#include "PathText.h"
#include "ProgramUtils.h"
#include "SaveAsChoice.h"

#include "MessageSink.h"
#include "NumericGuards.h"
#include "OutputTarget.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <fcntl.h>
#include <string_view>
#include <utility>
#include <sys/stat.h>

namespace {

bool English()
{
    return g_UiLanguage == 1;
}

std::string Named(const char* english, const char* chinese)
{
    return English() ? english : chinese;
}

std::string Value(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

bool Blank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// What the loss list says of one value.
class LossList {
public:
    // A value the format has no field for, given only when the engineer's
    // value differs from the one the file reads back as.
    void Value(bool lost, const char* english, const char* chinese, const std::string& shown)
    {
        if (lost)
            m_Lines.push_back(Named(english, chinese) + " (" + shown + ")");
    }
    // A text the format has no field for.
    void Text(const std::string& text, const std::string& readBack, const char* english, const char* chinese)
    {
        if (!Blank(text) && text != readBack)
            m_Lines.push_back(Named(english, chinese) + " (\"" + text + "\")");
    }
    // A text field of width bytes, terminated by a zero when terminated.
    void Field(const std::string& text, std::size_t width, bool terminated, const char* english,
               const char* chinese)
    {
        const std::size_t room = terminated ? width - 1 : width;
        if (MathOperation::WideToAnsi(text).size() <= room)
            return;
        std::vector<char> buffer(room + 1, '\0');
        MathOperation::WideToAnsiBuffer(text, buffer.data(), buffer.size());
        const std::string kept = MathOperation::AnsiToWide(std::string_view(buffer.data(), room));
        m_Lines.push_back(Named(english, chinese)
                          + (English() ? " (only \"" + kept + "\" of \"" + text + "\")"
                                       : "（只能保存“" + kept + "”，原为“" + text + "”）"));
    }
    void Line(const std::string& line) { m_Lines.push_back(line); }

    std::vector<std::string> m_Lines;
};

// The texts of the VMD family's test information and blow headers, each
// in a 20-byte field with its terminator.
void VmdTextLines(LossList& list, const CTestInfo& info)
{
    list.Field(info.m_strProjectName, 20, true, "Project Name", "工程名称");
    list.Field(info.m_strTestCompany, 20, true, "Test Company", "检测单位");
    list.Field(info.m_strOperator, 20, true, "Operator", "检测人员");
    list.Field(info.m_strPileId, 20, true, "Pile ID", "桩号");
    // Their dates are seconds, which hold no "none" (0 is 1970, which the
    // reader refuses): a record without a construction date is written
    // with the test's day in its place.
    CalendarDate cast;
    CalendarDate test;
    if (!ParseDateText(info.m_strConstructionDate, cast) && ParseDateText(info.m_strTestDate, test)) {
        const std::string day = DocumentDateText(DateText(test));
        const std::string had = Blank(info.m_strConstructionDate) ? std::string() : info.m_strConstructionDate;
        list.Line(Named("Date Const.", "灌注日期")
                  + (English() ? " (" + (had.empty() ? std::string("none") : "\"" + had + "\"")
                                     + ": written as the test date " + day + ", which the copy shows)"
                               : "（" + (had.empty() ? std::string("无") : "“" + had + "”") + "：以检测日期 " + day
                                     + " 写入，副本中显示该日期）"));
    }
}

// The lines of a format that keeps stored samples of a blow of count
// samples dtMs apart: samples thinned or spread, and an interval the
// format rounds to the nearest whole microsecond where it keeps them.
void SampleLines(LossList& list, int count, int stored, float dtMs, bool wholeUs)
{
    if (count > stored) {
        char line[160];
        std::snprintf(line, sizeof line,
                      English() ? " (%d of the %d samples, evenly over the blow)" : "（%d 个采样点中的 %d 个，均匀取自整锤）",
                      English() ? stored : count, English() ? count : stored);
        list.Line(Named("Samples", "采样点") + line);
    } else if (count > 0 && count < stored) {
        char line[200];
        if (stored % count == 0)
            std::snprintf(line, sizeof line,
                          English() ? " (each of the %d samples stored %d times)" : "（%d 个采样点每个重复保存 %d 次）",
                          count, stored / count);
        else
            std::snprintf(line, sizeof line,
                          English() ? " (the %d samples spread over %d)" : "（%d 个采样点被拉伸为 %d 个）", count, stored);
        list.Line(Named("Samples", "采样点") + line);
    }
    if (count > 0 && wholeUs) {
        const double spanUs = static_cast<double>(dtMs) * 1000.0 * count / stored;
        const auto keptUs = static_cast<double>(NearestWholeUs(spanUs));
        if (WholeUsMovesInterval(spanUs)) {
            char line[160];
            std::snprintf(line, sizeof line,
                          English() ? " (%.2f µs stored as %.0f µs)" : "（%.2f µs 保存为 %.0f µs）", spanUs, keptUs);
            list.Line(Named("Sample Interval", "采样间隔") + line);
        }
    }
}

// "E1 and E2" / "E1、E2".
std::string ChannelNames(const std::vector<int>& channels, char prefix)
{
    std::string text;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (i > 0)
            text += English() ? " and " : "、";
        text += prefix + std::to_string(channels[i] + 1);
    }
    return text;
}

// What a .000 copy makes of the chosen channels: it keeps one force and
// one velocity, so two gauges (or accelerometers) reopen as their mean, and
// a channel that recorded nothing is left out of it. Empty when each kind
// is one channel kept as it is.
std::string NumberedMergeLine(const FrameState::NumberedMerge& merge)
{
    if (merge.strain.size() < 2 && merge.accel.size() < 2 && merge.strainLeftOut.empty()
        && merge.accelLeftOut.empty())
        return {};
    const auto wave = [](const std::vector<int>& used, char prefix, const char* english, const char* chinese) {
        if (used.empty())
            return English() ? std::string("no ") + english : std::string("无") + chinese;
        if (used.size() == 1)
            return English() ? "the " + std::string(english) + " is " + ChannelNames(used, prefix)
                             : std::string(chinese) + "为 " + ChannelNames(used, prefix);
        return English() ? "the " + std::string(english) + " is the mean of " + ChannelNames(used, prefix)
                         : std::string(chinese) + "为 " + ChannelNames(used, prefix) + " 的平均值";
    };
    std::string text = English() ? " (the file keeps one force and one velocity: " : "（该文件只保存一条力和一条速度曲线：";
    text += wave(merge.strain, 'E', "force", "力") + (English() ? ", " : "，")
            + wave(merge.accel, 'A', "velocity", "速度");
    std::string left;
    if (!merge.strainLeftOut.empty())
        left = ChannelNames(merge.strainLeftOut, 'E');
    if (!merge.accelLeftOut.empty())
        left += (left.empty() ? "" : (English() ? " and " : "、")) + ChannelNames(merge.accelLeftOut, 'A');
    if (!left.empty()) {
        const bool several = merge.strainLeftOut.size() + merge.accelLeftOut.size() > 1;
        text += English() ? "; " + left + (several ? " recorded nothing and are" : " recorded nothing and is")
                                + " left out"
                          : "；" + left + " 未记录到数据，未计入";
    }
    return Named("Channels", "通道") + text + (English() ? ")" : "）");
}

// Whether the block gives no section: the 1 m square and the perimeter
// the program takes for a record that states none.
bool NoSectionGiven(const TestParamBlock& p)
{
    return p.sectionShape == 2 && p.sectionDims[0] == 1.0f && p.sectionDims[1] == 1.0f
           && p.perimeter == kPerimeterNotGiven;
}

// A VMD-family file keeps the section's shape and dimensions, from which
// its reader works the perimeter out: a perimeter they do not give is
// named, so that a fit of the file reopened is not given another shaft (a
// record that states no section reopened as the 1 m square, 4 m round).
void VmdSectionLine(LossList& list, const TestParamBlock& p)
{
    std::int32_t shape = 0;
    std::array<float, 4> mm{};
    FrameState::GetSectionMm(p, shape, mm);
    TestParamBlock back = p;
    FrameState::SetSectionParams(shape, mm, back);
    // A perimeter typed to a centimetre or two beside its section's (2.5 m
    // round a 0.8 m pile) is that section's.
    if (std::fabs(back.perimeter - p.perimeter) <= 0.01f * std::fabs(p.perimeter))
        return;
    if (NoSectionGiven(p))
        list.Line(Named("Pile Section", "桩截面")
                  + (English() ? " (none given: reopens as the 1 m square, circumference " + Value(back.perimeter) + " m)"
                               : "（未给出：重新打开后为 1 m 方形截面，周长 " + Value(back.perimeter) + " m）"));
    else
        list.Line(Named("Pile Section", "桩截面")
                  + (English() ? " (circumference " + Value(p.perimeter) + " m reopens as " + Value(back.perimeter) + " m)"
                               : "（周长 " + Value(p.perimeter) + " m 重新打开后为 " + Value(back.perimeter) + " m）"));
}

// The format a file's extension names, as the lists name it: "QTV".
std::string FormatOfPath(const std::string& path)
{
    return DataFileType::GetListedExtension(path);
}

// The samples a format stores of a blow of count samples: .VMD3 its own,
// W01, QTV, .VMD and .VMD2 up to 1024 of them, the numbered text file 512
// or 1024, X01 1024. A longer blow keeps every second (fourth, ...) sample
// over the same time, a shorter one is spread over them.
int StoredSamples(int format, int count)
{
    constexpr int kFileSamples = 1024;
    switch (format) {
    case SaveAsChoice::Vmd3:
        return count;
    case SaveAsChoice::Numbered:
        return count == 512 ? 512 : kFileSamples;
    case SaveAsChoice::X01:
        return kFileSamples;
    default:
        return std::min(count, kFileSamples);
    }
}

// Why the file at path is not written: what it would hold that its own
// reader refuses.
void ShowRefusal(const std::string& path, const std::string& fault, const char* englishCaption,
                 const char* chineseCaption)
{
    const std::string format = FormatOfPath(path);
    const std::string shown = ShownPathText(path);
    ShowMessage(English() ? "The " + (format.empty() ? std::string() : format + " ") + "file " + shown
                                + " cannot keep this blow: it would hold " + fault
                                + ", which its reader refuses. Nothing was written."
                          : (format.empty() ? std::string() : format + " 格式的") + "文件 " + shown + " 不能保存此锤：文件中将为"
                                + fault + "，读取时会被拒绝。未写入任何内容。",
                Named(englishCaption, chineseCaption), MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
}

// Said before anything is written, so that the engineer can keep the record
// in a format that holds it all: true when the list is empty or the
// engineer saves all the same.
bool ConfirmLosses(const std::vector<std::string>& losses, const std::string& path, const char* englishCaption,
                   const char* chineseCaption)
{
    if (losses.empty())
        return true;
    // The format is the one the file's extension names, so that the
    // engineer sees which choice loses what, and where.
    const std::string format = FormatOfPath(path);
    const std::string shown = ShownPathText(path);
    std::string text = English() ? "The " + (format.empty() ? std::string() : format + " ") + "file " + shown
                                       + " will not keep:\n"
                                 : (format.empty() ? std::string() : format + " 格式的") + "文件 " + shown + " 不能保存：\n";
    for (const std::string& line : losses)
        text += "  " + line + "\n";
    text += English() ? "Save anyway?" : "仍然保存吗？";
    // Cancel is the default: Enter never saves what loses a value.
    return ShowMessage(text, Named(englishCaption, chineseCaption),
                       MsgBox::MB_OKCANCEL | MsgBox::MB_ICONWARNING | MsgBox::MB_DEFBUTTON2)
           == MsgBox::IDOK;
}

// The test date and time the record shows, as calendar fields; false where
// they are no date and time of day.
bool ShownReading(const CTestInfo& info, std::tm& reading)
{
    CalendarDate date;
    int hour = -1;
    int minute = -1;
    int second = -1;
    if (!ParseDateText(info.m_strTestDate, date) || !ParseClockText(info.m_strTestTime, hour, minute, second))
        return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    reading = ReadingOf(date, hour, minute, second);
    return true;
}

// Whether the stamp, in this zone, shows the reading's date and time.
bool StampShowsReading(std::int32_t stamp, const std::tm& reading)
{
    std::tm local{};
    return BreakDownStamp(stamp, StampClock::Local, local) && local.tm_year == reading.tm_year
           && local.tm_mon == reading.tm_mon && local.tm_mday == reading.tm_mday && local.tm_hour == reading.tm_hour
           && local.tm_min == reading.tm_min && local.tm_sec == reading.tm_sec;
}


// A QTV file dates its test by its modification time: an undated record's
// copy gets 1 January 1970 00:00 UTC, which its reader takes for no date in
// every zone (the time of saving would date it by the save).
void StampUndated(const std::string& path)
{
    struct timespec times[2] = {};
    times[0].tv_nsec = 100;
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace

std::string FrameState::DateKeptFault(DateStore store) const
{
    const CTestInfo& info = m_TestInfo;
    // A date the record shows that no test has: every reader refuses it.
    for (const auto& [which, text] : {std::pair{PileParam::TestDate, &info.m_strTestDate},
                                      std::pair{PileParam::ConstructionDate, &info.m_strConstructionDate}}) {
        if (std::string fault = DateTextFault(which, *text); !fault.empty())
            return fault;
    }
    if (!info.IsDated()) {
        // Seconds hold no "none": the date written would be made up (the
        // time of saving, or the 1970 of a zero the reader refuses).
        if (store != DateStore::Moment)
            return {};
        return Named("no test date (type the test date first)", "无检测日期（请先填写检测日期）");
    }
    if (store == DateStore::Reading)
        return StampFault(PileParam::TestDate, ShownTestReadingAsUtc(), StampClock::Utc);
    if (store != DateStore::Moment)
        return {};
    // The VMD family keeps each date at the test's time of day, in 32-bit
    // seconds read in this zone: a moment past them wraps to another
    // century.
    const std::int32_t moment = ShownTestStamp();
    for (const auto& [which, text] : {std::pair{PileParam::TestDate, &info.m_strTestDate},
                                      std::pair{PileParam::ConstructionDate, &info.m_strConstructionDate}}) {
        const std::time_t seconds = MathOperation::ParseDate(*text, moment);
        if (seconds < std::numeric_limits<std::int32_t>::min() || seconds > std::numeric_limits<std::int32_t>::max()) {
            CalendarDate date;
            ParseDateText(*text, date);
            return DateFault(which, date);
        }
        if (std::string fault = StampFault(which, static_cast<std::int32_t>(seconds), StampClock::Local);
            !fault.empty())
            return fault;
    }
    return {};
}

bool FrameState::ConfirmResultRecordLosses(const std::string& path) const
{
    // The result records keep the dates as their texts, which their reader
    // holds to the table's years.
    if (const std::string fault = DateKeptFault(DateStore::Text); !fault.empty()) {
        ShowRefusal(path, fault, "Save Result Record", "保存单锤结果文件");
        return false;
    }
    // A result record holds one blow's analysis.
    const bool fit = m_nFunctionMode == ModeMatchAnalysis || m_nFunctionMode == ModeMatchResult;
    if (AskOfBlowsHeld(path, Named("Save Result Record", "保存单锤结果文件"),
                       fit ? DataFileType::FitResult : DataFileType::CaseResult)
        == BlowsHeld::Kept)
        return false;
    return ConfirmLosses(ResultRecordLosses(), path, "Save Result Record", "保存单锤结果文件");
}

bool FrameState::ConfirmVmdxLosses(const std::string& path) const
{
    if (const std::string fault = DateKeptFault(DateStore::Moment); !fault.empty()) {
        ShowRefusal(path, fault, "Save As VMDX", "另存为VMDX");
        return false;
    }
    // The file holds the record's blows that are written; one of more blows
    // loses the rest. The file of an earlier save is the record's own.
    if (!(m_bVmdxSaved && path == m_strVmdxPath)
        && AskOfBlowsHeld(path, Named("Save As VMDX", "另存为VMDX"), DataFileType::Vmd,
                          static_cast<int>(BlowsToSave(SaveScope::WholeRecord).size()))
               == BlowsHeld::Kept)
        return false;
    // Every blow of the file holds 1024 samples, a longer record's further
    // apart: an interval no reader takes is not written.
    const int count = m_pBlowRecord->GetCount();
    if (count > CVmdFile::kWriteSamples) {
        const double spanUs = static_cast<double>(m_pBlowRecord->GetDt()) * 1000.0 * count / CVmdFile::kWriteSamples;
        if (std::string fault = blowfault::Sampling(static_cast<float>(NearestWholeUs(spanUs)), CVmdFile::kWriteSamples);
            !fault.empty()) {
            char kept[160];
            std::snprintf(kept, sizeof kept, English() ? " for the %d samples kept as %d" : "（%d 个采样点保存为 %d 个）",
                          count, CVmdFile::kWriteSamples);
            ShowRefusal(path, fault + kept, "Save As VMDX", "另存为VMDX");
            return false;
        }
    }
    // The VMD family's texts, and the instrument in 40 bytes.
    LossList list;
    VmdTextLines(list, m_TestInfo);
    list.Field(m_TestInfo.m_strInstrumentModel, 40, true, "Instrument", "仪器型号");
    // Every blow of the file holds 1024 samples: a record of another count
    // is spread or thinned to them.
    SampleLines(list, m_pBlowRecord->GetCount(), CVmdFile::kWriteSamples, m_pBlowRecord->GetDt(), true);
    VmdSectionLine(list, m_TestParams);
    return ConfirmLosses(list.m_Lines, path, "Save As VMDX", "另存为VMDX");
}

std::vector<std::string> FrameState::ResultRecordLosses() const
{
    // The header of both result records, each text in a field with its
    // terminator.
    const CTestInfo& info = m_TestInfo;
    LossList list;
    list.Field(info.m_strProjectName, 50, true, "Project Name", "工程名称");
    list.Field(info.m_strTestCompany, 50, true, "Test Company", "检测单位");
    list.Field(info.m_strOperator, 20, true, "Operator", "检测人员");
    list.Field(info.m_strTestDate, 32, true, "Test Date", "检测日期");
    list.Field(info.m_strConstructionDate, 20, true, "Date Const.", "灌注日期");
    list.Field(info.m_strPileId, 20, true, "Pile ID", "桩号");
    list.Field(info.m_strInstrumentModel, 40, true, "Instrument", "仪器型号");
    return list.m_Lines;
}

std::vector<std::string> FrameState::SaveAsLosses(const SaveAsChoice& choice) const
{
    const TestParamBlock& p = m_TestParams;
    const CTestInfo& info = m_TestInfo;
    LossList list;
    const int format = choice.m_nFormat;
    const bool vmd = format == SaveAsChoice::Vmd || format == SaveAsChoice::Vmd2 || format == SaveAsChoice::Vmd3;
    const bool qtv = format == SaveAsChoice::Qtv;
    const bool numbered = format == SaveAsChoice::Numbered;
    const bool x01 = format == SaveAsChoice::X01;
    const bool w01 = !vmd && !qtv && !numbered && !x01;

    // Every format is written with the blow shown alone.
    if (info.m_nBlowCount > 1) {
        const std::string source = std::filesystem::path(m_strFilePath).filename().string();
        const std::string blow = std::to_string(m_nCurrentBlow);
        const std::string count = std::to_string(info.m_nBlowCount);
        list.Line(English() ? "Blows (blow " + blow + " alone of the " + count + " of " + source + ")"
                            : "锤击（只保存 " + source + " 共 " + count + " 锤中的第" + blow + "锤）");
    }

    // Texts, each in its own field or in none.
    if (vmd) {
        VmdTextLines(list, info);
    } else {
        if (qtv)
            list.Field(info.m_strProjectName, 8, true, "Project Name", "工程名称");
        else if (x01)
            list.Field(info.m_strProjectName, 26, false, "Project Name", "工程名称");
        else if (w01)
            list.Field(info.m_strProjectName, 256, true, "Project Name", "工程名称");
        // A QTV file names its pile by its file name.
        if (qtv)
            list.Text(info.m_strPileId, CQtvFile::PileIdFromPath(choice.GetTargetPath()), "Pile ID", "桩号");
        else if (x01)
            list.Text(info.m_strPileId, "", "Pile ID", "桩号");
        else if (w01)
            list.Field(info.m_strPileId, 256, true, "Pile ID", "桩号");
        list.Text(info.m_strTestCompany, qtv ? "QTV" : numbered || w01 ? "VELMARIS" : "", "Test Company", "检测单位");
        list.Text(info.m_strOperator, qtv ? "None" : numbered || w01 ? "VOSKEL" : "", "Operator", "检测人员");
    }

    // Dates: every format keeps the test date as a date, none keeps a text
    // that names no day; only the VMD family keeps the construction date.
    CalendarDate test;
    const bool testRead = ParseDateText(info.m_strTestDate, test);
    if (!testRead && !Blank(info.m_strTestDate))
        list.Line(Named("Test Date", "检测日期") + " (\"" + info.m_strTestDate + "\")");
    // An undated QTV copy is kept undated by the file's time of 1 January
    // 1970, which its reader takes for no date, until a copy of the file
    // changes it.
    else if (qtv && !testRead)
        list.Line(Named("Test Date", "检测日期")
                  + Named(" (none: kept as the file's modification time of 1 January 1970, which a copy of the file "
                          "changes)",
                          "（无：以文件修改时间 1970 年 1 月 1 日保存，复制文件会改变它）"));
    // A QTV file has no field for it: the reader takes the file's
    // modification time, which the save stamps and any copy changes.
    else if (qtv && testRead)
        list.Line(Named("Test Date", "检测日期")
                  + (English() ? " (\"" + info.m_strTestDate
                                     + "\" only as the file's modification time, which a copy of the file changes)"
                               : "（“" + info.m_strTestDate + "”只作为文件的修改时间保存，复制文件会改变它）"));
    if (!vmd) {
        CalendarDate cast;
        const bool castRead = ParseDateText(info.m_strConstructionDate, cast);
        // QTV, W01 and X01 readers give the test date as the construction
        // date; the numbered text file's gives none.
        const bool same = castRead ? !numbered && testRead && cast == test : Blank(info.m_strConstructionDate);
        if (!same)
            list.Line(Named("Date Const.", "灌注日期") + " (\"" + info.m_strConstructionDate + "\")");
        // Where the format has no field for it and its reader shows the test
        // date in its place, a record without one reopens with that.
        else if ((qtv || w01 || x01) && !castRead && testRead)
            list.Line(Named("Date Const.", "灌注日期")
                      + (English() ? " (none: reopens as the test date " + DocumentDateText(DateText(test)) + ")"
                                   : "（无：重新打开后显示为检测日期 " + DocumentDateText(DateText(test)) + "）"));
    }

    // A format that keeps the clock reading alone: in the hour summer time
    // repeats the reading names two moments, and the file reopens at the
    // one the zone's rules take.
    if (w01 || numbered || x01) {
        std::tm reading{};
        if (ShownReading(info, reading)) {
            const std::int32_t moment = ShownTestStamp();
            bool moved = false;
            const std::time_t back = LocalTimeOf(reading.tm_year + 1900, reading.tm_mon + 1, reading.tm_mday,
                                                 reading.tm_hour, reading.tm_min, reading.tm_sec, &moved);
            if (back != static_cast<std::time_t>(-1) && !moved && back != moment) {
                const long long minutes = (static_cast<long long>(back) - moment) / 60;
                char line[320];
                char clock[32];
                std::strftime(clock, sizeof clock, "%H:%M:%S", &reading);
                if (English())
                    std::snprintf(line, sizeof line,
                                  " (%s is in the hour summer time repeats: the file keeps the clock reading, which "
                                  "reopens %lld min %s)",
                                  clock, std::llabs(minutes), minutes > 0 ? "later" : "earlier");
                else
                    std::snprintf(line, sizeof line, "（%s 位于夏令时结束时重复的一小时内：文件只保存时钟读数，重新打开后%s %lld 分钟）",
                                  clock, minutes > 0 ? "晚" : "早", std::llabs(minutes));
                list.Line(Named("Test Time", "检测时间") + line);
            }
        }
    }

    // Values the analysis uses.
    if (!vmd) {
        const bool holdsPileLength = numbered;
        list.Value(!holdsPileLength && p.pileLength != p.testLength, "Pile Length(m)", "桩长(m)", Value(p.pileLength));
        const float embeddedReadBack = numbered ? p.pileLength : x01 ? p.embeddedLength : p.testLength;
        list.Value(p.embeddedLength != embeddedReadBack, "Embedded Length(m)", "入土桩长(m)",
                   Value(p.embeddedLength));
        // The numbered text file keeps one wave speed, WS: the overall one.
        list.Value(numbered && p.waveSpeed != p.overallWaveSpeed, "Wave Speed(m/s)", "弹性波速(m/s)",
                   Value(p.waveSpeed * 1000.0f));
        constexpr float kJcReadBack = 0.4f;
        list.Value(numbered && p.jc != kJcReadBack, "Jc", "Jc", Value(p.jc));
        constexpr float kHammerReadBack = CCaseCalc::kHammerNotGiven;
        list.Value(!qtv && p.hammerWeight != kHammerReadBack, "Hammer Weight(kN)", "锤重(kN)", Value(p.hammerWeight));
        list.Value(!qtv && p.dropHeight != kHammerReadBack, "Drop Height(m)", "落高(m)", Value(p.dropHeight));
    }
    // The numbered text file keeps force and velocity, not the sensors:
    // its reader gives every channel the sensitivity 6.
    if (numbered) {
        constexpr float kSensitivityReadBack = 6.0f;
        const auto at = [](const std::array<float, 4>& values, int k) {
            return k >= 0 && k < 4 ? values[static_cast<std::size_t>(k)] : kSensitivityReadBack;
        };
        const std::array<std::pair<const char*, float>, 4> sensors = {{
            {"A1", at(p.accelSensitivity, choice.m_nAccelZv1)},
            {"A2", at(p.accelSensitivity, choice.m_nAccelZv2)},
            {"E1", at(p.strainSensitivity, choice.m_nStrainF1)},
            {"E2", at(p.strainSensitivity, choice.m_nStrainF2)},
        }};
        std::string lost;
        for (const auto& [name, sensitivity] : sensors) {
            if (sensitivity != kSensitivityReadBack)
                lost += std::string(lost.empty() ? "" : ", ") + name + " " + Value(sensitivity);
        }
        if (!lost.empty())
            list.Line(Named("Sensitivities", "灵敏度") + " (" + lost + ")");
        if (std::string merged = NumberedMergeLine(
                MergeFor000(choice.m_nStrainF1, choice.m_nStrainF2, choice.m_nAccelZv1, choice.m_nAccelZv2));
            !merged.empty())
            list.Line(merged);
    }

    // Samples and their interval. .VMD3 holds the blow's own samples, W01,
    // QTV, .VMD and .VMD2 up to 1024 of them, the numbered text file 512 or
    // 1024, X01 1024: a longer blow keeps every second (fourth, ...) sample
    // over the same time, a shorter one is spread over them. Every format
    // but W01 (seconds in double precision) keeps the interval in whole
    // microseconds.
    const CBlowRecord& record = *m_pBlowRecord;
    const int count = record.GetCount();
    SampleLines(list, count, StoredSamples(format, count), record.GetDt(), !w01);
    // A W01 reader takes the mean of a force channel's first samples as
    // its zero line: an impact among them is moved later by samples at
    // rest, which moves t0, t1 and t2 with it; in a record with neither
    // room nor a quiet end to move it by, it reopens with its force lowered.
    if (w01) {
        const W01ImpactMove move =
            PlanW01Impact(choice.m_nStrainF1, choice.m_nStrainF2, choice.m_nAccelZv1, choice.m_nAccelZv2);
        if (!move.forceKept) {
            list.Line(Named("Force", "力")
                      + Named(" (the impact lies within the first 80 samples, from which a W01 reader takes the "
                              "force's zero line, and the record has no quiet end to move it later by)",
                              "（冲击位于前 80 个采样点内，W01 读取时以其均值为力的零线，且记录末尾没有可后移的平静段）"));
        } else if (move.lead > 0) {
            char line[320];
            const double later = static_cast<double>(move.lead) * static_cast<double>(move.dtMs);
            if (English())
                std::snprintf(line, sizeof line,
                              " (moved %.2f ms later, behind %d samples at rest: a W01 reader takes the force's zero "
                              "line from the first 80 samples%s)",
                              later, move.lead, move.dropped > 0 ? "; as many of the quiet end are left out" : "");
            else
                std::snprintf(line, sizeof line, "（后移 %.2f ms，前面补 %d 个静止采样点：W01 读取时以前 80 个采样点为力的零线%s）",
                              later, move.lead, move.dropped > 0 ? "；末尾同样数目的平静采样点不保存" : "");
            list.Line(Named("Impact", "冲击") + line);
        }
    }
    // The VMD family, QTV and W01 keep the pile's section and perimeter;
    // the others reopen with the default square of 1 m and no perimeter.
    if (numbered || x01) {
        if (!NoSectionGiven(p))
            list.Line(Named("Pile Section", "桩截面") + Named(" (circumference ", "（周长 ") + Value(p.perimeter)
                      + Named(" m)", " m）"));
    }
    if (vmd)
        VmdSectionLine(list, p);
    // The numbered text file keeps the area in whole cm2 and the density
    // in hundredths of a t/m3.
    if (numbered) {
        const NumberedReadBack back = ReadBack000();
        const float areaKept = back.area;
        if (back.fault.empty() && std::fabs(areaKept - p.area) > 1e-7f) {
            char line[120];
            std::snprintf(line, sizeof line, English() ? " (%.7g kept as %.4f)" : "（%.7g 保存为 %.4f）",
                          static_cast<double>(p.area), static_cast<double>(areaKept));
            list.Line(Named("CSA(m²)", "截面积(m²)") + line);
        }
        const float densityKept = back.density;
        if (back.fault.empty() && std::fabs(densityKept - p.density) > 0.01f) {
            char line[120];
            std::snprintf(line, sizeof line, English() ? " (%.0f kept as %.0f)" : "（%.0f 保存为 %.0f）",
                          static_cast<double>(p.density), static_cast<double>(densityKept));
            list.Line(Named("Density(kg/m³)", "密度(kg/m³)") + line);
        }
    }
    // A W01 file stores 16-bit counts: accelerations one count a m/s², strain
    // 200 counts a unit at each km/s of c_L above a zero line of 2048.
    if (w01) {
        const CBlowRecord& blow = *m_pBlowRecord;
        const auto peak = [](const CCurveRef* curve) {
            return curve != nullptr && curve->GetSeries() != nullptr ? curve->GetSeries()->AbsPeak() : 0.0f;
        };
        // How far each channel's largest value goes towards the end of the
        // 16-bit range, 1 at the end.
        const auto accelCounts = [&](int k) {
            const CAccelChannel* ch = blow.GetAccelChannel(k);
            return ch != nullptr ? peak(ch->GetAccelCurve()) / 32767.0f : 0.0f;
        };
        const auto strainCounts = [&](int k) {
            const CStrainChannel* ch = blow.GetStrainChannel(k);
            return ch != nullptr ? peak(ch->GetStrainCurve()) * p.overallWaveSpeed * 200.0f / (32767.0f - 2048.0f)
                                 : 0.0f;
        };
        const std::array<std::pair<std::string, float>, 4> channels = {{
            {"A" + std::to_string(choice.m_nAccelZv1 + 1), accelCounts(choice.m_nAccelZv1)},
            {"A" + std::to_string(choice.m_nAccelZv2 + 1), accelCounts(choice.m_nAccelZv2)},
            {"E" + std::to_string(choice.m_nStrainF1 + 1), strainCounts(choice.m_nStrainF1)},
            {"E" + std::to_string(choice.m_nStrainF2 + 1), strainCounts(choice.m_nStrainF2)},
        }};
        for (const auto& [name, share] : channels) {
            if (share > 1.0f)
                list.Line(Named("Channel ", "通道 ") + name
                          + Named(" (values beyond the counts the format stores, held at its limit)",
                                  "（数值超出该格式可保存的计数，将被截断）"));
        }
    }
    return list.m_Lines;
}


std::string FrameState::SaveAsRefusal(const SaveAsChoice& choice) const
{
    // The interval of the stored samples: whole microseconds in every
    // format but W01, and a longer blow's 1024 samples stand further apart
    // (2048 at 200 µs are 1024 at 400 µs), a shorter one's closer.
    const int format = choice.m_nFormat;
    const bool vmd = format == SaveAsChoice::Vmd || format == SaveAsChoice::Vmd2 || format == SaveAsChoice::Vmd3;
    const bool text = format == SaveAsChoice::Qtv || format == SaveAsChoice::Numbered;
    if (std::string fault =
            DateKeptFault(vmd ? DateStore::Moment : text ? DateStore::Text : DateStore::Reading);
        !fault.empty())
        return fault;
    // A copy of no channel that measured the blow holds zeros only, which
    // every reader refuses as no blow.
    if (choice.m_nStrainF1 < 0 && choice.m_nStrainF2 < 0 && choice.m_nAccelZv1 < 0 && choice.m_nAccelZv2 < 0)
        return Named("no channel that measured the blow (every channel recorded nothing)",
                     "无记录到锤击的通道（所有通道均未记录到数据）");
    if (format == SaveAsChoice::X01)
        return {};
    const CBlowRecord& record = *m_pBlowRecord;
    const int count = record.GetCount();
    const int stored = StoredSamples(format, count);
    if (count > 0) {
        const double spanUs = static_cast<double>(record.GetDt()) * 1000.0 * count / stored;
        const bool w01 = format != SaveAsChoice::Qtv && format != SaveAsChoice::Numbered
                         && format != SaveAsChoice::Vmd && format != SaveAsChoice::Vmd2 && format != SaveAsChoice::Vmd3;
        const float keptUs = w01 ? static_cast<float>(spanUs) : static_cast<float>(NearestWholeUs(spanUs));
        std::string fault = blowfault::Sampling(keptUs, stored);
        if (!fault.empty()) {
            if (stored != count) {
                char kept[160];
                std::snprintf(kept, sizeof kept, English() ? " for the %d samples kept as %d" : "（%d 个采样点保存为 %d 个）",
                              count, stored);
                fault += kept;
            }
            return fault;
        }
    }
    if (format == SaveAsChoice::Numbered)
        return ReadBack000().fault;
    return {};
}

bool FrameState::OnSaveAs(const SaveAsChoice& asked)
{
    // A gauge that recorded nothing is written as it was recorded, not
    // replaced by its live partner twice.
    const SaveAsChoice choice = asked.KeepingSilentPartners(*m_pBlowRecord);
    const auto losses = [this, &choice] {
        std::vector<std::string> lines = SaveAsLosses(choice);
        if (std::string line = CopyDriftLine(choice); !line.empty())
            lines.push_back(std::move(line));
        for (std::string& line : CopyChannelLines(choice))
            lines.push_back(std::move(line));
        return lines;
    };
    const bool saved = WriteBlowFile(choice, losses, "Save As", "另存为",
                                     [this, &choice](const std::string& path) { return WriteSaveAsFormat(choice, path); });
    // A record of one blow is kept whole by it; the blows of a VMD record
    // only by Save As VMDX.
    if (saved && !IsKeptWholeByVmdx())
        EditsSaved();
    return saved;
}

bool FrameState::OnSaveAsQtvForHolvan(const std::string& path)
{
    // The file holds the CASE waves, not channels; the checks of the QTV
    // format are asked of the channels that measured the blow, from which
    // those waves were made. It is written under the name the dialog gave,
    // whatever the case of its extension.
    SaveAsChoice choice;
    choice.SetFileName(path, appSettings().m_nSensorMode);
    choice.m_nFormat = SaveAsChoice::Qtv;
    choice.m_strQtvPath = path;
    choice.ChooseFirstChannels(*m_pBlowRecord);
    return WriteBlowFile(choice, [this, &choice] { return SaveAsLosses(choice); }, "Save As QTV (for HOLVAN)",
                         "另存为拟合文件", [this](const std::string& target) { return SaveQtvForHolvan(target); });
}

FrameState::BlowsHeld FrameState::AskOfBlowsHeld(const std::string& path, const std::string& caption, int type,
                                                  int written) const
{
    // The door every output passes: the record open by any name, and a
    // file whose content holds more blows than the save writes, whatever
    // its name says.
    OutputTarget::Written what;
    what.type = type;
    what.blows = std::max(written, 1);
    what.blow = m_nCurrentBlow;
    what.source = std::filesystem::path(m_strFilePath).filename().string();
    // A rewrite of the whole record leaves out the blows deleted.
    if (written > 1)
        what.deleted = m_TestInfo.m_nBlowCount - CountValidBlows();
    const OutputTarget::Judgement judged = OutputTarget::Judge(path, what);
    if (judged.verdict == OutputTarget::Verdict::Write) {
        OutputTarget::Admit(path, what, caption);
        return BlowsHeld::None;
    }
    return OutputTarget::Admit(path, what, caption) ? BlowsHeld::Replaced : BlowsHeld::Kept;
}

bool FrameState::WriteBlowFile(const SaveAsChoice& choice, const std::function<std::vector<std::string>()>& losses,
                               const char* englishCaption, const char* chineseCaption,
                               const std::function<bool(const std::string&)>& write)
{
    struct Saving {
        bool& flag;
        explicit Saving(bool& f) : flag(f) { flag = true; }
        ~Saving() { flag = false; }
        Saving(const Saving&) = delete;
        Saving& operator=(const Saving&) = delete;
    } saving(m_bSaving);
    m_pObserver->commitEdits();
    const std::string caption = Named(englishCaption, chineseCaption);
    const std::string& path = choice.GetTargetPath();

    // A blow deleted is no blow of the record any more: never written.
    if (BlowsToSave(SaveScope::ShownBlow).empty()) {
        ShowMessage(English() ? "Blow " + std::to_string(m_nCurrentBlow) + " was deleted: it is not saved."
                              : "第" + std::to_string(m_nCurrentBlow) + "锤已删除，不再保存。",
                    caption, MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
        return false;
    }

    // A file its own reader refuses is no copy of the blow: said, and
    // nothing written.
    if (const std::string refused = SaveAsRefusal(choice); !refused.empty()) {
        ShowRefusal(path, refused, englishCaption, chineseCaption);
        return false;
    }
    // A copy keeps what its record holds: one that would reopen with values
    // the record, begun inside its blow, cannot give is no copy of it, and
    // one that reopens with fewer says which before it is written.
    const CopyBeginning begun = CopyBeginningOf(choice, write);
    if (!begun.refusal.empty()) {
        ShowMessage(English() ? "Cannot save " + ShownPathText(path) + ": " + begun.refusal + ". Nothing was written."
                              : "无法保存 " + ShownPathText(path) + "：" + begun.refusal + "。未写入任何内容。",
                    caption, MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
        return false;
    }
    const auto listed = [&losses, &begun] {
        std::vector<std::string> lines = losses();
        if (!begun.loss.empty())
            lines.push_back(begun.loss);
        return lines;
    };
    // The record open reads its blows from its file: a file of one blow
    // never replaces a file of more unasked, nor that one at all.
    const BlowsHeld held = AskOfBlowsHeld(path, caption, choice.WrittenType());
    if (held == BlowsHeld::Kept)
        return false;
    if (!ConfirmLosses(listed(), path, englishCaption, chineseCaption))
        return false;
    struct stat existing {};
    if (held == BlowsHeld::None && path != choice.m_strAskedPath && ::stat(path.c_str(), &existing) == 0) {
        // A file the engineer was not asked about yet (a path the format's
        // extension made from a name given without the dialog) is asked
        // for here.
        const std::string shown = ShownPathText(path);
        const std::string text = English() ? shown + " already exists.\nDo you want to replace it?"
                                           : shown + " 已存在。\n要替换它吗？";
        if (ShowMessage(text, caption, MsgBox::MB_YESNO | MsgBox::MB_ICONWARNING | MsgBox::MB_DEFBUTTON2)
            != MsgBox::IDYES)
            return false;
    }

    // The writers report their own failures. Only a file just written
    // takes the test date: a failed save leaves the file that was there,
    // and its times, as they were.
    if (!write(path))
        return false;
    if (choice.m_nFormat == SaveAsChoice::Qtv && !m_TestInfo.IsDated())
        StampUndated(path);
    else
        StampFileTime(path, m_TestInfo.m_strTestDate, m_TestInfo.m_strTestTime, ShownTestStamp());
    return true;
}


std::int32_t FrameState::ShownTestStamp() const
{
    // The date and time shown are the test's own, as the engineer may have
    // typed them; the block's stamp only where they name no moment (a W01
    // reading taken as this zone's clock came back 8 hours later at UTC+8,
    // a test at 23:30:05 on the next day).
    const std::int32_t stamp = m_TestParams.testTime;
    std::tm shown{};
    if (!ShownReading(m_TestInfo, shown))
        return stamp;
    // A reading the stamp shows is the stamp: in the hour summer time
    // repeats the reading names two moments, and the one recorded stays.
    if (StampShowsReading(stamp, shown))
        return stamp;
    bool moved = false;
    const std::time_t local = LocalTimeOf(shown.tm_year + 1900, shown.tm_mon + 1, shown.tm_mday, shown.tm_hour,
                                          shown.tm_min, shown.tm_sec, &moved);
    if (local == static_cast<std::time_t>(-1) || moved || local < std::numeric_limits<std::int32_t>::min()
        || local > std::numeric_limits<std::int32_t>::max())
        return stamp;
    return static_cast<std::int32_t>(local);
}

std::int32_t FrameState::ShownTestReadingAsUtc() const
{
    // No zone enters: a reading in the hour summer time skips has no local
    // moment, and one in the hour it repeats two.
    std::tm reading{};
    if (!ShownReading(m_TestInfo, reading)) {
        const std::time_t stamp = m_TestParams.testTime;
        if (localtime_r(&stamp, &reading) == nullptr)
            return m_TestParams.testTime;
    }
    const std::time_t utc = timegm(&reading);
    if (utc == static_cast<std::time_t>(-1) || utc < std::numeric_limits<std::int32_t>::min()
        || utc > std::numeric_limits<std::int32_t>::max())
        return m_TestParams.testTime;
    return static_cast<std::int32_t>(utc);
}

bool FrameState::StampFileTime(const std::string& path, const std::string& testDate, const std::string& testTime,
                               std::optional<std::int32_t> moment)
{
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return false;

    CalendarDate date;
    if (!ParseDateText(testDate, date))
        return false;
    // The test's own time of day when the record has one: a single-blow
    // file dated by its times keeps it. Else the clock's.
    int hour = -1;
    int minute = -1;
    int second = -1;
    if (!ParseClockText(testTime, hour, minute, second))
        hour = -1;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        const std::time_t now = GetClockTime();
        std::tm clock{};
        if (localtime_r(&now, &clock) == nullptr)
            return false;
        hour = clock.tm_hour;
        minute = clock.tm_min;
        second = clock.tm_sec;
    }
    bool moved = false;
    std::time_t stamp = LocalTimeOf(date.year, date.month, date.day, hour, minute, second, &moved);
    if (stamp == static_cast<std::time_t>(-1) || moved)
        return false;
    if (moment && StampShowsReading(*moment, ReadingOf(date, hour, minute, second)))
        stamp = *moment;

    // There is no creation time to set here: the change of the contents
    // carries the date, the access follows one tick later.
    struct timespec times[2] = {};
    times[0].tv_sec = stamp;
    times[0].tv_nsec = 100;
    times[1].tv_sec = stamp;
    times[1].tv_nsec = 0;
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}
