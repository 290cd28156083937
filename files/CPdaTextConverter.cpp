// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPdaTextConverter.h"

#include "AppSettings.h"
#include "AtomicSave.h"
#include "BinaryFile.h"
#include "BlowFault.h"
#include "CChannelSettings.h"
#include "DateText.h"
#include "FileFault.h"
#include "MathOperation.h"
#include "NumericGuards.h"
#include "PileParamCheck.h"
#include "ProgramUtils.h"
#include "TypedNumber.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <limits>
#include <string_view>
#include <vector>

namespace {

// The largest .000 file read: the header's lines, then the passes over the
// blocks, each a title and 1,024 values, every line under 256 characters
// (a number or a header entry is far shorter).
constexpr std::uint64_t kLongestFile = (101 + 101 * 1025) * std::uint64_t{256};

// Velocities are stored as counts of 1/819.2 m/s; forces as counts of
// 1000 / (c x 819.2).
constexpr float kVelocityDivisor = 819.2f;
constexpr double kVelocityDivisorD = 819.2;
constexpr float kNarrowMultiplier = 8.0f;
constexpr float kDefaultWaveSpeed = 4000.0f;
// The wave speeds the conversion takes (m/s): a pile's.
constexpr float kMinWaveSpeed = RangeOf(PileParam::WaveSpeed).low * 1000.0f;
constexpr float kMaxWaveSpeed = RangeOf(PileParam::WaveSpeed).high * 1000.0f;
// The lightest specific weight read in t/m3: 100 kg/m3, below every pile.
constexpr float kLightestTonnes = 0.1f;

// The header scan reads at most this many lines; a marker must come within
// one line fewer.
constexpr int kMaxHeaderLines = 101;
// Passes over the blocks, and the lines searched for the other marker.
constexpr int kMaxBlockPasses = 101;
constexpr int kMarkerSearchLines = 51;

enum class BlockKind { Velocity, Force };

bool Contains(const std::string& line, std::string_view key)
{
    return line.find(key) != std::string::npos;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void TrimLeft(std::string& s)
{
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    s.erase(0, i);
}

std::string Trim(std::string s)
{
    TrimLeft(s);
    while (!s.empty() && IsBlank(s.back()))
        s.pop_back();
    return s;
}

std::string Mid(const std::string& s, std::size_t start, std::size_t count)
{
    return start >= s.size() ? std::string() : s.substr(start, count);
}

// Line lengths count characters, not bytes: the lines are UTF-8 here.
int CharCount(const std::string& line)
{
    int n = 0;
    for (const char c : line)
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u)
            ++n;
    return n;
}

using HeaderField = CPdaTextConverter::HeaderField;
using Role = HeaderField::Role;

// The analyser's export titles line 4's columns on line 3 and line 8's on
// line 7; the import reads AR and WS, LE and SP, and LP where it is titled.
// The interval keys in the order a line is searched for them: "FREQ"
// without a colon is read with the key of five characters.
constexpr std::array<HeaderField, 9> kHeaderFields{{
    {.name = "AR", .role = Role::Pile, .line = 4, .field = 3, .target = &PdaRecord::area},
    {.name = "WS", .role = Role::Pile, .line = 4, .field = 5, .target = &PdaRecord::waveSpeed},
    {.name = "LP", .role = Role::Pile, .line = 4, .field = 7, .titled = true, .target = &PdaRecord::pileLength},
    {.name = "LE", .role = Role::Pile, .line = 8, .field = 1, .target = &PdaRecord::rawLength},
    {.name = "SP", .role = Role::Pile, .line = 8, .field = 2, .target = &PdaRecord::rawSpecificWeight},
    {.name = "SAM:", .role = Role::SampleCount, .key = "SAM:", .keyLength = 4, .whole = true},
    {.name = "STIME=", .role = Role::Interval, .key = "STIME=", .keyLength = 6, .whole = true},
    {.name = "FRE:", .role = Role::Interval, .key = "FRE:", .keyLength = 4},
    {.name = "FREQ:", .role = Role::Interval, .key = "FREQ", .keyLength = 5},
}};

// The file's lines in order, decoded from the ANSI code page, without their
// LF or CR LF; past the end every line is empty.
class LineSource {
public:
    explicit LineSource(std::span<const std::uint8_t> bytes) : m_Bytes(bytes) {}

    std::string Next()
    {
        if (m_nPos >= m_Bytes.size())
            return {};
        const auto* begin = reinterpret_cast<const char*>(m_Bytes.data());
        const std::string_view rest(begin + m_nPos, m_Bytes.size() - m_nPos);
        const std::size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        m_nPos = lf == std::string_view::npos ? m_Bytes.size() : m_nPos + lf + 1;
        ++m_nLine;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return MathOperation::AnsiToWide(line);
    }
    // Whether every line has been read: a block that needs more lines is
    // cut short.
    bool Ended() const { return m_nPos >= m_Bytes.size(); }
    // The number of the line Next gave last, counted from 1.
    int LineNumber() const { return m_nLine; }

private:
    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_nPos = 0;
    int m_nLine = 0;
};

// A sample's text that is no whole number of counts ("nan", "1e30", "#$%",
// or a blank column inside a row): read as 0 it would pass for a sample of
// the blow. The first one of a block is kept, with where it stands.
struct BadToken {
    int line = 0;   // 0: none
    int sample = 0; // counted from 1
    std::string text;
};

void NoteBadToken(BadToken& bad, int line, int sample, const std::string& text)
{
    if (bad.line == 0)
        bad = {line, sample, text};
}


// The sample interval a frequency in Hz states, in µs; 0 when it states no
// interval of at least 1 µs (a frequency of 0, above 1 MHz or not a number).
double IntervalFromFrequency(float f)
{
    const double interval = 1000000.0 / static_cast<double>(f);
    if (!(f > 0.0f) || !(interval >= 1.0 && interval <= static_cast<double>(INT_MAX)))
        return 0.0;
    return interval;
}

// The value after a key where the line holds it: blanks skipped, up to
// the next blank. A bare number after it is a part of the same value split
// at a blank ("SAM: 10 24"): it is kept, so that the value is none.
std::string ValueAfterKey(const std::string& line, const HeaderField& field)
{
    const std::size_t at = line.find(field.key);
    if (at == std::string::npos)
        return {};
    const std::string rest = line.substr(at);
    std::string value = CPdaTextConverter::GetKeyValue(rest, rest.substr(0, field.keyLength));
    const std::size_t after = rest.find_first_not_of(' ', rest.find(value, field.keyLength) + value.size());
    if (!value.empty() && after != std::string::npos
        && std::string_view("0123456789+-.").find(rest[after]) != std::string_view::npos)
        value += " " + CPdaTextConverter::GetKeyValue(rest.substr(after), {});
    return value;
}

// The blank-separated fields of a line.
int FieldCount(const std::string& line)
{
    int count = 0;
    for (std::size_t i = 0; i < line.size();) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i == line.size())
            break;
        ++count;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
    }
    return count;
}

// The sample interval a header line states, in µs: the first key it holds
// decides. 0 when it holds none or its value gives no interval of at least
// 1 us; a value that is no number is told in fault.
double IntervalFromLine(const std::string& line, std::string& fault)
{
    for (const HeaderField& field : kHeaderFields) {
        if (field.role != Role::Interval || !Contains(line, field.key))
            continue;
        const std::string text = ValueAfterKey(line, field);
        if (field.whole)
            return std::max(TypedNumber::ReadIntegerField(field.name, text, fault).value_or(0), 0);
        return IntervalFromFrequency(TypedNumber::ReadField(field.name, text, fault).value_or(0.0f));
    }
    return 0.0;
}

// The pile values placed on line n of the header; the line before titles
// the columns.
void ReadPlacedFields(int n, const std::string& line, const std::string& titles, PdaRecord& rec,
                      std::string& fault)
{
    // Under titles that name its fields, a line of more or fewer values
    // than titles has a value split at a blank ("2 45") or one missing:
    // which text is whose cannot be told.
    std::string names;
    bool titled = true;
    for (const HeaderField& field : kHeaderFields) {
        if (field.line != n)
            continue;
        names += (names.empty() ? "" : ", ") + std::string(field.name);
        titled = titled && Trim(CPdaTextConverter::GetField(titles, field.field)) == field.name;
    }
    if (names.empty())
        return;
    if (titled && FieldCount(line) != FieldCount(titles)) {
        if (fault.empty()) {
            const std::string values = std::to_string(FieldCount(line));
            const std::string columns = std::to_string(FieldCount(titles));
            fault = g_UiLanguage == 1 ? "line " + std::to_string(n) + " holds " + values + " values under its "
                                            + columns + " column titles, so its " + names
                                            + " cannot be told: \"" + Trim(line) + "\""
                                      : "第 " + std::to_string(n) + " 行在 " + columns + " 个列标题下有 " + values
                                            + " 个数值，无法确定其 " + names + "：“" + Trim(line) + "”";
        }
        return;
    }
    for (const HeaderField& field : kHeaderFields) {
        if (field.line != n)
            continue;
        if (field.titled && Trim(CPdaTextConverter::GetField(titles, field.field)) != field.name)
            continue;
        const std::string text = Trim(CPdaTextConverter::GetField(line, field.field));
        if (const std::optional<float> value = TypedNumber::ReadField(field.name, text, fault))
            rec.*field.target = *value;
    }
}

void ShowConverterInfo(const char* english, const char* chinese)
{
    ShowInfoBox(g_UiLanguage == 1 ? english : chinese);
}

// Rows after a block's first row and, for the narrow layout, the values on
// its final line, by the sample count.
struct BlockShape {
    int rows = 0;
    int finalValues = 0;
};

BlockShape ShapeFor(std::int32_t sampleCount, bool narrow)
{
    if (sampleCount == 1024)
        return narrow ? BlockShape{101, 4} : BlockShape{63, 0};
    if (sampleCount == 512)
        return narrow ? BlockShape{50, 2} : BlockShape{31, 0};
    return {};
}

// Wide layout: 16 values in columns of five characters per row. Returns
// how many samples the file holds before it ends: every value is written
// in its column, so an empty column at the end is one the file was cut
// before.
int ReadWideBlock(LineSource& src, const std::string& first, int rows,
                  std::array<float, PdaRecord::kSamples>& out, BadToken& bad)
{
    int read = 0;
    bool cut = false;
    for (int r = 0; r <= rows; ++r) {
        if (r > 0 && src.Ended())
            cut = true;
        const std::string line = r == 0 ? first : src.Next();
        for (int k = 0; k < 16; ++k) {
            const std::string column = Trim(Mid(line, static_cast<std::size_t>(5 * k), 5));
            const int sample = 16 * r + k;
            const std::optional<int> count = TypedNumber::ReadInteger(column);
            out[static_cast<std::size_t>(sample)] = static_cast<float>(count.value_or(0));
            if (!cut && column.empty() && src.Ended())
                cut = true;
            if (cut)
                continue;
            ++read;
            // Every value is written in its column: a blank one inside the
            // file is no sample either.
            if (!count)
                NoteBadToken(bad, src.LineNumber(), sample + 1, column);
        }
    }
    return read;
}

// Narrow layout: a start value in characters 0 to 3 and ten differences of
// three characters from character 5 on; each sample is the running sum.
// Rows 0 to R hold ten samples each, the final line the first count ones.
// Returns how many of them the line holds; with atEnd (the file ends with
// this line) an empty field is one the file was cut before.
int ReadNarrowLine(const std::string& line, int lineNumber, int firstSample, int count,
                   std::array<float, PdaRecord::kSamples>& out, bool atEnd, BadToken& bad)
{
    // At most 4 + 10 x 3 digits: the sum cannot overflow.
    const std::string start = Trim(Mid(line, 0, 4));
    const std::optional<int> first = TypedNumber::ReadInteger(start);
    int running = first.value_or(0);
    bool cut = atEnd && start.empty();
    if (!cut && !start.empty() && !first)
        NoteBadToken(bad, lineNumber, firstSample + 1, start);
    int held = 0;
    for (int k = 0; k < count; ++k) {
        const std::string step = Trim(Mid(line, static_cast<std::size_t>(5 + 3 * k), 3));
        const std::optional<int> difference = TypedNumber::ReadInteger(step);
        running += difference.value_or(0);
        out[static_cast<std::size_t>(firstSample + k)] = static_cast<float>(running);
        if (atEnd && step.empty())
            cut = true;
        if (cut)
            continue;
        ++held;
        if (!step.empty() && !difference)
            NoteBadToken(bad, lineNumber, firstSample + k + 1, step);
    }
    return held;
}

// Returns how many samples the file holds before it ends.
int ReadNarrowBlock(LineSource& src, const std::string& first, const BlockShape& shape,
                    std::array<float, PdaRecord::kSamples>& out, BadToken& bad)
{
    int read = 0;
    bool cut = false;
    for (int r = 0; r <= shape.rows + 1; ++r) {
        if (r > 0 && src.Ended())
            cut = true;
        const std::string line = r == 0 ? first : src.Next();
        const bool last = r == shape.rows + 1;
        const int expected = last ? shape.finalValues : 10;
        BadToken lineBad;
        const int held = ReadNarrowLine(line, src.LineNumber(), 10 * r, expected, out, src.Ended(), lineBad);
        if (!cut && lineBad.line != 0)
            NoteBadToken(bad, lineBad.line, lineBad.sample, lineBad.text);
        if (!cut)
            read += held;
        if (held < expected)
            cut = true;
    }
    return read;
}

// A wide block's value at the end of its five-character column (99999 or
// -9999) is what the export writes for a value that does not fit: the
// record's own value is lost, and a line such as "99999999999" reads as
// several such values.
std::string BeyondColumns(std::span<const float> counts, const char* block, const char* blockZh)
{
    const auto at = std::find_if(counts.begin(), counts.end(), [](float c) { return c >= 99999.0f || c <= -9999.0f; });
    if (at == counts.end())
        return {};
    const std::string n = std::to_string(at - counts.begin() + 1);
    const std::string value = *at > 0.0f ? "99999" : "-9999";
    return g_UiLanguage == 1 ? std::string(block) + " sample " + n + " is " + value
                                   + " (the end of its five-character column: a value beyond the format's columns)"
                             : std::string(blockZh) + "第 " + n + " 个采样值为 " + value + "（已到五字符列的端值：数值超出了此格式的列宽）";
}

// "line 80: force sample 17 is "nan", not a number".
std::string NotACount(const BadToken& bad, bool velocity)
{
    const std::string line = std::to_string(bad.line);
    const std::string n = std::to_string(bad.sample);
    if (g_UiLanguage == 1) {
        const std::string text = bad.text.empty() ? "blank" : "\"" + bad.text + "\"";
        return "line " + line + ": " + (velocity ? "velocity" : "force") + " sample " + n + " is " + text
               + ", not a number";
    }
    const std::string text = bad.text.empty() ? "空白" : "“" + bad.text + "”";
    return "第 " + line + " 行：" + (velocity ? "速度" : "力") + "第 " + n + " 个采样值为" + text + "，不是数值";
}

// --- export ---

// Integer text ("%Wd") of trunc(value), held inside its column: a wider
// value becomes the widest the column holds. With blankBefore the column's
// first character also stays blank.
std::string IntColumn(float value, int width, bool blankBefore)
{
    const int chars = blankBefore ? width - 1 : width;
    const double hi = std::pow(10.0, chars) - 1.0;
    const double lo = -(std::pow(10.0, chars - 1) - 1.0);
    double v = std::trunc(static_cast<double>(value));
    if (std::isnan(v))
        v = 0.0;
    const auto n = static_cast<long long>(std::clamp(v, lo, hi));
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), n);
    std::string s(text.data(), result.ptr);
    if (s.size() < static_cast<std::size_t>(width))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

// A count the single-precision product left a hair below a whole number
// is that number, so that truncating it keeps what was typed: 0.0001 m²
// is 0.99999997 cm² in floats, and AR 0 is no pile's area.
float WholeWhereFloatMissed(float value)
{
    const double whole = std::round(static_cast<double>(value));
    return std::fabs(static_cast<double>(value) - whole) <= 1e-6 * std::max(1.0, std::fabs(whole))
               ? static_cast<float>(whole)
               : value;
}

// Fixed-point text ("%W.Pf"), held inside its column in the same way.
std::string FixedColumn(float value, int width, int precision, bool blankBefore)
{
    const int chars = blankBefore ? width - 1 : width;
    const double step = std::pow(10.0, -precision);
    const double hi = std::pow(10.0, chars - precision - 1) - step;
    const double lo = -(std::pow(10.0, chars - precision - 2) - step);
    double v = static_cast<double>(value);
    if (std::isnan(v))
        v = 0.0;
    v = std::clamp(v, lo, hi);
    std::array<char, 64> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed, precision);
    std::string s(text.data(), result.ptr);
    if (s.size() < static_cast<std::size_t>(width))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

// The date and time of the header, "  %d-%B-%y" and "  %H:%M:%S" with the
// English month names whatever the locale.
constexpr std::array<const char*, 12> kMonths{"January", "February", "March",     "April",   "May",      "June",
                                               "July",    "August",   "September", "October", "November", "December"};

std::string TwoDigits(int v)
{
    const int x = ((v % 100) + 100) % 100;
    return std::string{static_cast<char>('0' + x / 10), static_cast<char>('0' + x % 10)};
}

// "  dd-Month-yy  HH:MM:SS": the test's date and clock when the record has
// them; dashes in both columns for a record without a date, which read
// back as none (the time of saving is no time of the test).
std::string HeaderDateTime(const PdaRecord& rec)
{
    if (rec.testYear <= 0)
        return "  --  --:--:--";
    std::tm tm{};
    tm.tm_year = rec.testYear - 1900;
    tm.tm_mon = rec.testMonth - 1;
    tm.tm_mday = rec.testDay;
    tm.tm_hour = rec.testHour;
    tm.tm_min = rec.testMinute;
    tm.tm_sec = rec.testSecond;
    const int month = std::clamp(tm.tm_mon, 0, 11);
    return "  " + TwoDigits(tm.tm_mday) + "-" + kMonths[static_cast<std::size_t>(month)] + "-"
           + TwoDigits(tm.tm_year) + "  " + TwoDigits(tm.tm_hour) + ":" + TwoDigits(tm.tm_min) + ":"
           + TwoDigits(tm.tm_sec);
}

// Reads "dd-Month-yy" and "HH:MM:SS" of line 4; the record keeps year 0
// when the date is not one. Month names are compared as written, as the
// analysers write them ("April", never "april"). A two-digit year is read as YearOfTwoDigits
// reads it.
void ReadHeaderDateTime(const std::string& date, const std::string& clock, PdaRecord& rec)
{
    const std::size_t first = date.find('-');
    const std::size_t second = first == std::string::npos ? first : date.find('-', first + 1);
    if (second == std::string::npos)
        return;
    const std::string monthName = date.substr(first + 1, second - first - 1);
    const auto named = std::find_if(kMonths.begin(), kMonths.end(),
                                    [&](const char* m) { return monthName == m; });
    const std::string day = date.substr(0, first);
    const std::string year = date.substr(second + 1);
    const auto digits = [](const std::string& t) {
        return !t.empty() && t.size() <= 2
               && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (named == kMonths.end() || !digits(day) || !digits(year))
        return;
    // A clock that is no clock ("ab:cd:ef") leaves the record undated, as
    // one past 24:00:00 does: never midnight of the day.
    int h = -1;
    int m = -1;
    int sec = -1;
    if (!ParseClockText(clock, h, m, sec))
        return;
    const CalendarDate read{YearOfTwoDigits(TypedNumber::ReadInteger(year).value_or(0)),
                            static_cast<int>(named - kMonths.begin()) + 1, TypedNumber::ReadInteger(day).value_or(0)};
    // A day that is no day (29 February 2023, 32 January) is no date, and
    // a clock past 24:00:00 no time: the record is undated, never moved to
    // another day. 24:00:00 is midnight of the next day and a 60th second
    // or minute the next minute or hour, as the W01 reader carries them.
    const std::optional<std::tm> carried = CarriedReading(read, h, m, sec);
    if (!carried)
        return;
    const std::tm& back = *carried;
    rec.testYear = back.tm_year + 1900;
    rec.testMonth = back.tm_mon + 1;
    rec.testDay = back.tm_mday;
    rec.testHour = back.tm_hour;
    rec.testMinute = back.tm_min;
    rec.testSecond = back.tm_sec;
}

// The names of line 2, "Project Name - <project>, Pile Name - <pile>, PD -".
void ReadNames(const std::string& line, PdaRecord& rec)
{
    constexpr std::string_view kProject = "Project Name - ";
    constexpr std::string_view kPile = ", Pile Name - ";
    constexpr std::string_view kDepth = ", PD -";
    const std::size_t project = line.find(kProject);
    if (project == std::string::npos)
        return;
    const std::size_t pile = line.find(kPile, project + kProject.size());
    if (pile == std::string::npos)
        return;
    const std::size_t depth = line.rfind(kDepth);
    rec.projectName = Trim(line.substr(project + kProject.size(), pile - project - kProject.size()));
    const std::size_t pileStart = pile + kPile.size();
    rec.pileName = Trim(depth == std::string::npos || depth < pileStart ? line.substr(pileStart)
                                                                       : line.substr(pileStart, depth - pileStart));
}

// The identification line of the analyser's export: 81 characters.
std::string IdentificationLine()
{
    std::string line = "PDA Pile Driving Analyzer data file   (C) 2002";
    const std::string version = "PAK Version 4.12  C4";
    line.append(81 - line.size() - version.size(), ' ');
    return line + version;
}

} // namespace

bool CPdaTextConverter::ConvertPdaFile(PdaRecord& rec, std::string* fault) const
{
    const std::string_view path(m_strPath);
    if (path.size() < 4)
        return false;
    const std::string_view ext = path.substr(path.size() - 4);
    if (ext != ".000" && ext != ".001") {
        if (fault != nullptr)
            *fault = filefault::Say("only .000 and .001 files hold a record the program reads",
                                    "只有 .000 和 .001 文件中有本程序能读取的记录");
        return false;
    }
    if (!ImportPda(rec, fault))
        return false;
    ScalePdaRecord(rec);
    std::string pileFault = PileFault(rec);
    // A day that exists but no test has (a two-digit year past 2037) is
    // refused; one that does not exist (30 February) is no date at all.
    if (const CalendarDate date{rec.testYear, rec.testMonth, rec.testDay}; pileFault.empty() && date.IsValid())
        pileFault = DateFault(PileParam::TestDate, date);
    // Scaled, the force is the strain at the gauges and the velocity's
    // differences the acceleration. The first sample's acceleration carries
    // the velocity the file stores there, no measured acceleration: the
    // velocity itself was checked as read.
    const auto n = static_cast<std::size_t>(rec.sampleCount == 512 ? 512 : 1024);
    std::array<float, PdaRecord::kSamples> differences = rec.velocityBlock;
    differences[0] = 0.0f;
    if (pileFault.empty())
        pileFault = blowfault::Samples(std::span(rec.forceBlock).first(n), "force", "力", blowfault::Measure::Strain);
    if (pileFault.empty())
        pileFault = blowfault::Samples(std::span(differences).first(n), "acceleration (from the velocity)",
                                       "加速度（由速度求得）", blowfault::Measure::Acceleration);
    if (pileFault.empty() && blowfault::Flat(std::span(rec.forceBlock).first(n), blowfault::Measure::Strain)
        && blowfault::Flat(std::span(differences).first(n), blowfault::Measure::Acceleration))
        pileFault = blowfault::NoBlowRecorded();
    if (pileFault.empty())
        return true;
    if (fault != nullptr)
        *fault = pileFault;
    return false;
}

std::string CPdaTextConverter::PileFault(const PdaRecord& rec)
{
    // The scaling takes LE by the table of ranges and SP only within the
    // ranges the format gives it, and leaves the record's 0 otherwise: the
    // file's own value is the one to tell.
    const bool english = g_UiLanguage == 1;
    // A length by its field's name, LE or LP, and the table's range.
    const auto lengthFault = [](const char* field, PileParam param, float value) {
        const std::string fault = PileParamCheck::Check(param, value);
        return fault.empty() ? fault
                             : field + fault.substr(std::min(PileParamCheck::Name(param).size(), fault.size()));
    };
    if (rec.length == 0.0f)
        return lengthFault("LE", PileParam::TestLength, rec.rawLength);
    if (std::string lp = lengthFault("LP", PileParam::PileLength, rec.pileLength); !lp.empty())
        return lp;
    if (rec.density2 == 0.0f) {
        const std::string sp = PileParamCheck::Number(rec.rawSpecificWeight);
        return english ? "SP " + sp + " (a pile's specific weight is 0.1 to less than 10 t/m³, 10 to 100 kN/m³, "
                                      "or more than 100 and less than 10000 kg/m³)"
                       : "SP " + sp + "（桩的重度为 0.1 至小于 10 t/m³、10 至 100 kN/m³，或大于 100 且小于 10000 kg/m³）";
    }
    const float dt = static_cast<float>(static_cast<double>(rec.sampleInterval) / 1000.0);
    std::string fault = PileParamCheck::Check(PileBlowParams{
        .testLength = rec.length,
        .area = rec.area / 1000.0f,
        .waveSpeed = rec.waveSpeed / 1000.0f,
        .overallWaveSpeed = rec.waveSpeed / 1000.0f,
        .density = rec.density2,
        // The format holds no Jc.
        .jc = std::nullopt,
        .count = PdaRecord::kSamples,
        .dt = dt,
    });
    if (!fault.empty())
        return fault;
    // The whole pile within what the waves reach, as the window holds it
    // (a longer one would silently keep the length shown before); its
    // embedded length is the pile's own.
    const int count = rec.sampleCount == 512 ? 512 : PdaRecord::kSamples;
    const float reach = dt * static_cast<float>(count) * (rec.waveSpeed / 1000.0f) / 2.0f;
    return blowfault::PileLengths(rec.pileLength, rec.pileLength, reach);
}

bool CPdaTextConverter::ImportPda(PdaRecord& rec, std::string* fault) const
{
    BinaryFile file;
    if (m_strPath.empty())
        return false;
    if (!file.Open(m_strPath, BinaryFile::Mode::Read, kLongestFile)) {
        if (fault != nullptr)
            *fault = filefault::OpenFailed(m_strPath, errno, kLongestFile);
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
    if (!file.ReadAt(0, bytes)) {
        if (fault != nullptr)
            *fault = filefault::EndsEarly(file.Size());
        return false;
    }
    return ImportPdaText(bytes, rec, fault);
}

bool CPdaTextConverter::ImportPdaText(std::span<const std::uint8_t> bytes, PdaRecord& rec, std::string* fault)
{
    PdaRecord parsed = rec;
    LineSource src(bytes);

    // Header scan.
    long long headerLength = 0;
    bool haveCount = false;
    bool haveInterval = false;
    int markerLine = 0;
    BlockKind kind = BlockKind::Velocity;
    // The first number of the header that is none: the file is refused
    // with it, as read up to a comma it gave another pile ("2,45" t/m3 a
    // density of 2,000 kg/m3).
    std::string numberFault;
    const HeaderField& countField =
        *std::find_if(kHeaderFields.begin(), kHeaderFields.end(),
                      [](const HeaderField& f) { return f.role == Role::SampleCount; });
    std::string titles;
    for (int n = 1; n <= kMaxHeaderLines; ++n) {
        const std::string line = src.Next();
        headerLength += CharCount(line);
        if (n == 2)
            ReadNames(line, parsed);
        ReadPlacedFields(n, line, titles, parsed, numberFault);
        if (n == 4)
            ReadHeaderDateTime(Trim(GetField(line, 8)), Trim(GetField(line, 9)), parsed);
        titles = line;
        if (!haveCount && Contains(line, countField.key)) {
            parsed.sampleCount =
                TypedNumber::ReadIntegerField(countField.name, ValueAfterKey(line, countField), numberFault)
                    .value_or(0);
            haveCount = true;
        }
        if (!haveInterval) {
            // A frequency that is no whole number of µs (FRE: 10240, 97.66
            // µs) is read to the nearest µs, as every writer keeps an
            // interval: cut to 97 it put t1 and the capacities 1 % off.
            const double stated = IntervalFromLine(line, numberFault);
            if (stated >= 1.0) {
                parsed.sampleInterval = NearestWholeUs(stated);
                parsed.statedInterval = stated;
                haveInterval = true;
            }
        }
        if (Contains(line, "VEL:")) {
            kind = BlockKind::Velocity;
            markerLine = n;
            break;
        }
        if (Contains(line, "FOR:")) {
            kind = BlockKind::Force;
            markerLine = n;
            break;
        }
    }
    // Of a file that holds a block, the number that is none is the reason.
    if (!numberFault.empty() && markerLine != 0 && markerLine < kMaxHeaderLines) {
        if (fault != nullptr)
            *fault = numberFault;
        return false;
    }
    if (!haveInterval) {
        ShowConverterInfo("This data file doesn't have time parameter, cannot convert!",
                          "此数据文件中无时间参数，不能转换");
        if (fault != nullptr)
            *fault = filefault::Say("its header gives no sample interval (STIME=, FRE: or FREQ:)",
                                    "文件头中没有采样间隔（STIME=、FRE: 或 FREQ:）");
        return false;
    }
    if (markerLine == 0 || markerLine >= kMaxHeaderLines) {
        ShowConverterInfo("This data file is not PDA format data", "此数据文件非PDA格式数据");
        if (fault != nullptr) {
            const std::string lines = std::to_string(kMaxHeaderLines - 1);
            *fault = g_UiLanguage == 1 ? "no VEL: or FOR: line in its first " + lines + " lines"
                                       : "前 " + lines + " 行中没有 VEL: 或 FOR: 行";
        }
        return false;
    }

    // Blocks.
    const long long estimateBytes = static_cast<long long>(bytes.size()) - headerLength - 6;
    bool narrow = true;
    bool haveVelocity = false;
    bool haveForce = false;
    // A block the file ends inside of is a damaged record, not a blow
    // whose later samples are zero.
    std::string cutFault;
    std::string tokenFault;
    for (int pass = 0; pass < kMaxBlockPasses && !(haveVelocity && haveForce); ++pass) {
        const std::string first = src.Next();
        const int length = CharCount(first);
        if (length >= 80)
            narrow = false;
        else if (length < 40)
            narrow = true;
        if (!haveCount) {
            const bool large = narrow ? static_cast<double>(estimateBytes) / 3.4 > 1024.0
                                      : estimateBytes / 5 >= 1024;
            parsed.sampleCount = large ? 1024 : 512;
            haveCount = true;
        }
        const BlockShape shape = ShapeFor(parsed.sampleCount, narrow);
        std::array<float, PdaRecord::kSamples>& out =
            kind == BlockKind::Velocity ? parsed.velocityBlock : parsed.forceBlock;
        const int expected = narrow ? 10 * (shape.rows + 1) + shape.finalValues : 16 * (shape.rows + 1);
        BadToken bad;
        const int read =
            narrow ? ReadNarrowBlock(src, first, shape, out, bad) : ReadWideBlock(src, first, shape.rows, out, bad);
        if (read < expected && cutFault.empty()) {
            cutFault = kind == BlockKind::Velocity ? blowfault::CutBlock("velocity", "速度", read, expected)
                                                   : blowfault::CutBlock("force", "力", read, expected);
        }
        if (bad.line != 0 && tokenFault.empty())
            tokenFault = NotACount(bad, kind == BlockKind::Velocity);
        (kind == BlockKind::Velocity ? haveVelocity : haveForce) = true;
        if (haveVelocity && haveForce)
            break;

        const std::string_view other = kind == BlockKind::Velocity ? "FOR:" : "VEL:";
        for (int j = 1; j <= kMarkerSearchLines; ++j) {
            if (Contains(src.Next(), other) && j < kMarkerSearchLines) {
                kind = kind == BlockKind::Velocity ? BlockKind::Force : BlockKind::Velocity;
                break;
            }
        }
    }
    if (cutFault.empty() && !(haveVelocity && haveForce)) {
        const int expected = parsed.sampleCount == 512 ? 512 : 1024;
        cutFault = haveVelocity ? blowfault::CutBlock("force", "力", 0, expected)
                                : blowfault::CutBlock("velocity", "速度", 0, expected);
    }
    if (cutFault.empty())
        cutFault = blowfault::Sampling(std::int64_t{parsed.sampleInterval}, PdaRecord::kSamples);
    if (cutFault.empty() && parsed.sampleCount != 512 && parsed.sampleCount != 1024) {
        const std::string count = std::to_string(parsed.sampleCount);
        cutFault = g_UiLanguage == 1 ? "sample count " + count + " (the format holds 512 or 1024)"
                                     : "采样点数 " + count + "（此格式为 512 或 1024）";
    }
    const auto n = static_cast<std::size_t>(parsed.sampleCount);
    if (cutFault.empty() && !narrow) {
        cutFault = BeyondColumns(std::span(parsed.velocityBlock).first(n), "velocity", "速度");
        if (cutFault.empty())
            cutFault = BeyondColumns(std::span(parsed.forceBlock).first(n), "force", "力");
    }
    if (cutFault.empty())
        cutFault = tokenFault;
    if (!cutFault.empty()) {
        if (fault != nullptr)
            *fault = cutFault;
        return false;
    }
    if (narrow) {
        for (float& x : parsed.forceBlock)
            x *= kNarrowMultiplier;
        for (float& x : parsed.velocityBlock)
            x *= kNarrowMultiplier;
    }
    std::array<float, PdaRecord::kSamples> velocity{};
    std::transform(parsed.velocityBlock.begin(), parsed.velocityBlock.end(), velocity.begin(),
                   [](float count) { return count / kVelocityDivisor; });
    const std::string speedFault = blowfault::VelocitySamples(std::span(velocity).first(n), "velocity", "速度");
    if (!speedFault.empty()) {
        if (fault != nullptr)
            *fault = speedFault;
        return false;
    }
    rec = parsed;
    return true;
}

bool CPdaTextConverter::ScalePdaRecord(PdaRecord& rec)
{
    if (rec.sampleCount == 512) {
        std::fill(rec.forceBlock.begin() + 512, rec.forceBlock.end(), 0.0f);
        std::fill(rec.velocityBlock.begin() + 512, rec.velocityBlock.end(), 0.0f);
    }
    rec.forceCounts.assign(rec.forceBlock.begin(), rec.forceBlock.end());
    rec.velocityCounts.assign(rec.velocityBlock.begin(), rec.velocityBlock.end());
    if (!(rec.waveSpeed >= kMinWaveSpeed && rec.waveSpeed <= kMaxWaveSpeed)) {
        const std::string read = PileParamCheck::Number(rec.waveSpeed);
        const std::string low = PileParamCheck::Number(kMinWaveSpeed);
        const std::string high = PileParamCheck::Number(kMaxWaveSpeed);
        rec.waveSpeed = kDefaultWaveSpeed;
        ShowInfoBox(g_UiLanguage == 1 ? "The PDA file gives no wave speed the conversion can use (" + read
                                            + " m/s, where a pile has " + low + " to " + high
                                            + " m/s), so 4000 m/s is taken."
                                      : "PDA 文件中没有转换可用的波速（" + read + " m/s，桩的波速为 " + low + " 至 "
                                            + high + " m/s），采用 4000 m/s。");
    }
    rec.accelSensitivity1 = 6.0f;
    rec.accelSensitivity2 = 6.0f;
    rec.strainSensitivity1 = 6.0f;
    rec.strainSensitivity2 = 6.0f;
    rec.waveSpeed2 = rec.waveSpeed;

    // The specific weight comes in t/m3, kN/m3 or kg/m3, read in the unit
    // a pile's value fits: timber has 0.5 to 1 t/m3 (500 to 1000 kg/m3),
    // which in kN/m3 would be no pile's.
    const float s = rec.rawSpecificWeight;
    bool haveDensity = true;
    float density = 0.0f;
    if (s >= kLightestTonnes && s < 10.0f)
        density = s * 1000.0f;
    else if (s >= 10.0f && s <= 100.0f)
        density = static_cast<float>(static_cast<double>(s) * 1000.0 / 9.81);
    else if (s > 100.0f && s < 10000.0f)
        density = s;
    else
        haveDensity = false;
    if (haveDensity) {
        rec.density1 = density;
        rec.density2 = density;
    }
    // LE by the one range table every reader takes a length below the
    // gauges by; PileFault names one outside it.
    if (PileParamCheck::Range(PileParam::TestLength).Holds(rec.rawLength))
        rec.length = rec.rawLength;
    // A file without LP gives the whole pile the length below the gauges;
    // an LP it states is the pile's, kept as stated (PileFault names one no
    // pile has), never replaced by LE.
    if (rec.pileLength == 0.0f)
        rec.pileLength = rec.length;

    for (float& v : rec.velocityBlock)
        v /= kVelocityDivisor;
    const auto kf = static_cast<float>(static_cast<double>(rec.waveSpeed) * kVelocityDivisorD);
    for (float& f : rec.forceBlock)
        f /= kf / 1000.0f;

    // Velocities to accelerations by backward differences: the program
    // sums a sample's acceleration into the velocity of that same sample,
    // so each velocity comes back beside the force of its own sample (a
    // forward difference put it one sample ahead). The first sample's
    // acceleration is its whole velocity, so that the sum gives back every
    // velocity as the file stores it: taken from the first sample, one
    // sample's error (a count of noise, a record begun on the pulse) moved
    // every velocity by as much, and VMX and the set with it. The import
    // never hands over an interval below 1 us; without one there is no
    // acceleration to compute.
    std::array<float, PdaRecord::kSamples>& v = rec.velocityBlock;
    const std::size_t n = rec.sampleCount == 512 ? 512 : v.size();
    if (rec.sampleInterval >= 1) {
        const float dt = static_cast<float>(rec.sampleInterval) / 1000000.0f;
        for (std::size_t i = n - 1; i > 0; --i)
            v[i] = (v[i] - v[i - 1]) / dt;
        v[0] /= dt;
    } else {
        v.fill(0.0f);
    }
    rec.area /= 10.0f;
    return true;
}

std::string CPdaTextConverter::GetKeyValue(const std::string& line, const std::string& key)
{
    std::size_t pos = key.size();
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    if (pos >= line.size())
        return {};
    const std::size_t end = line.find(' ', pos);
    return line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
}

std::string CPdaTextConverter::GetField(const std::string& line, int n)
{
    std::string s = line;
    for (int i = 1; i < n; ++i) {
        TrimLeft(s);
        const std::size_t blank = s.find(' ');
        if (blank == std::string::npos)
            break; // no further separator: the text stays as it is
        s.erase(0, blank + 1);
    }
    TrimLeft(s);
    const std::size_t blank = s.find(' ');
    if (blank != std::string::npos)
        s.erase(blank + 1);
    return s;
}

bool CPdaTextConverter::UnscalePdaRecord(PdaRecord& rec)
{
    const auto kf = static_cast<float>(static_cast<double>(rec.waveSpeed) * kVelocityDivisorD);
    for (float& f : rec.forceBlock)
        f *= kf;
    // The velocity of each sample: the accelerations summed up to and
    // including it, the first sample's too, as the program integrates them,
    // so that it stands beside the force of its own sample and a record
    // begun on its pulse keeps the velocity it was shown with.
    const float dt = static_cast<float>(rec.sampleInterval) / 1000000.0f;
    std::array<float, PdaRecord::kSamples>& v = rec.velocityBlock;
    v[0] *= dt * kVelocityDivisor;
    for (std::size_t i = 1; i < v.size(); ++i)
        v[i] = v[i] * dt * kVelocityDivisor + v[i - 1];
    return true;
}

std::string CPdaTextConverter::ExportPakText(PdaRecord& rec)
{
    if (rec.sampleInterval < 1)
        return {};
    // Header values in single precision, then truncated. Each is kept
    // inside its column; the fields the importer reads (AR and WS of line
    // 4, LE and SP of line 8) and those before them also keep a blank in
    // front, so that the lines still split at blanks.
    const float ar = WholeWhereFloatMissed(rec.area * 10.0f);
    const float em = rec.rawSpecificWeight * rec.waveSpeed * rec.waveSpeed / 98100.0f;
    const float eg = rec.density2 * rec.waveSpeed2 * rec.waveSpeed2 / 98100000.0f;
    const std::string dateTime = HeaderDateTime(rec);
    // The names end at the line's own separators: a comma of theirs stays,
    // a line break cannot.
    const auto oneLine = [](std::string text) {
        std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        return text;
    };
    const float pileLength = rec.pileLength > 0.0f ? rec.pileLength : rec.length;
    // The layout holds blocks of 512 or 1024 samples.
    const std::size_t samples = rec.sampleCount == 512 ? 512 : 1024;
    std::array<std::string, 11> header{
        IdentificationLine(),
        "Project Name - " + oneLine(rec.projectName) + ", Pile Name - " + oneLine(rec.pileName) + ", PD -",
        "  FM    VM    AR    EM    WS     LI      LP      DATE     HR:MM:SS",
        FixedColumn(1.0f, 5, 2, false) + FixedColumn(1.0f, 6, 2, true) + IntColumn(ar, 7, true)
            + IntColumn(em, 5, true) + IntColumn(rec.waveSpeed, 6, true)
            + FixedColumn(1.0f, 8, 2, true) + FixedColumn(pileLength, 8, 1, false) + dateTime,
        "  EG    AG    A1    A2    F1    F2    RF1   RF2   RV1   RV2",
        IntColumn(eg, 5, false) + IntColumn(ar, 7, false) + FixedColumn(rec.accelSensitivity1, 6, 2, false)
            + FixedColumn(rec.accelSensitivity2, 6, 2, false)
            + FixedColumn(rec.strainSensitivity1, 6, 2, false)
            + FixedColumn(rec.strainSensitivity2, 6, 2, false) + FixedColumn(1.0f, 6, 2, false)
            + FixedColumn(1.0f, 6, 2, false) + FixedColumn(1.0f, 6, 2, false)
            + FixedColumn(1.0f, 6, 2, false),
        "  LE    SP    WH    WR            ACTIVE TRANS  ****",
        FixedColumn(rec.length, 5, 1, false) + FixedColumn(rec.density1 / 1000.0f, 7, 2, true)
            + FixedColumn(0.0f, 6, 1, false) + FixedColumn(0.0f, 6, 1, false)
            + "  METRIC    F12    A12  ",
        "BN      1/     1; BCNT= 1250; SET=  0.000; CI=  0.000;BT=  0.000",
        "SAM: " + std::to_string(samples),
        "FRE: " + std::to_string(1000000 / rec.sampleInterval),
    };

    std::string text;
    text.reserve(16 * 1024);
    for (const std::string& line : header)
        text += line + "\r\n";
    text += "VEL:\r\n";
    UnscalePdaRecord(rec);
    // Samples fill their five-character columns, so the widest value is
    // 99999 and the lowest -9999. Each is its nearest count: a copy read
    // back holds whole counts up to the rounding of its factors, which
    // trunc lost one of at every save.
    const auto block = [&text, samples](const std::array<float, PdaRecord::kSamples>& values) {
        for (std::size_t r = 0; r < samples / 16; ++r) {
            for (std::size_t k = 0; k < 16; ++k)
                text += IntColumn(std::round(values[16 * r + k]), 5, false);
            text += "\r\n";
        }
    };
    block(rec.velocityBlock);
    text += "FOR:\r\n";
    block(rec.forceBlock);
    return MathOperation::WideToAnsi(text);
}

bool CPdaTextConverter::ExportPak(PdaRecord& rec, const std::string& path, int* error)
{
    int code = EINVAL;
    bool ok = false;
    if (rec.sampleInterval >= 1) {
        const std::string text = ExportPakText(rec);
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                  text.size());
        ok = SaveFileAtomically(path, bytes, code);
    }
    if (error != nullptr)
        *error = ok ? 0 : code;
    return ok;
}

std::span<const CPdaTextConverter::HeaderField> CPdaTextConverter::HeaderFields()
{
    return kHeaderFields;
}
