// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "COfficeExcel.h"

#include "AppSettings.h"
#include "ProgramUtils.h"
#include "SafeSaveFile.h"
#include "TypedNumber.h"

#include <tinyxml2.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The sheet's bounds in the xlsx format.
constexpr int kMaxRows = static_cast<int>(LXW_ROW_MAX);
constexpr int kMaxColumns = static_cast<int>(LXW_COL_MAX);

bool InSheet(int row, int column)
{
    return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns;
}

// Code points of a UTF-8 text; a broken sequence counts as one narrow cell
// per byte, so a bad text still gets a width and nothing is read past it.
std::vector<char32_t> CodePoints(const std::string& text)
{
    std::vector<char32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int extra = 0;
        char32_t cp = c;
        if (c >= 0xF0 && c < 0xF8) {
            extra = 3;
            cp = c & 0x07u;
        } else if (c >= 0xE0) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xC0) {
            extra = 1;
            cp = c & 0x1Fu;
        }
        if (static_cast<std::size_t>(extra) > n - i - 1) {
            out.push_back(c);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + static_cast<std::size_t>(k)];
            if ((cc & 0xC0u) != 0x80u) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool IsWide(char32_t cp)
{
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3)
        || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60)
        || (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

int LineCount(const std::string& text)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

uint8_t HorizontalCode(int alignment)
{
    switch (alignment) {
    case COfficeExcel::kAlignLeft:
        return LXW_ALIGN_LEFT;
    case COfficeExcel::kAlignCentre:
        return LXW_ALIGN_CENTER;
    default:
        return LXW_ALIGN_NONE;
    }
}

// One format per combination of alignment, wrap and number format, made
// when first used.
class Formats {
public:
    explicit Formats(lxw_workbook* workbook) : m_pWorkbook(workbook) {}

    lxw_format* Get(int horizontal, int vertical, bool wrap, const std::string& number = std::string())
    {
        auto key = std::make_tuple(horizontal, vertical, wrap, number);
        if (const auto it = m_Made.find(key); it != m_Made.end())
            return it->second;
        lxw_format* format = nullptr;
        if (horizontal != 0 || vertical != 0 || wrap || !number.empty()) {
            format = workbook_add_format(m_pWorkbook);
            if (format != nullptr) {
                if (const uint8_t h = HorizontalCode(horizontal); h != LXW_ALIGN_NONE)
                    format_set_align(format, h);
                if (vertical == COfficeExcel::kAlignMiddle)
                    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
                if (wrap)
                    format_set_text_wrap(format);
                if (!number.empty())
                    format_set_num_format(format, number.c_str());
            }
        }
        m_Made.emplace(std::move(key), format);
        return format;
    }

private:
    lxw_workbook* m_pWorkbook;
    std::map<std::tuple<int, int, bool, std::string>, lxw_format*> m_Made;
};

// printf's "%.Nf" with a point, whatever the C locale says.
std::string FixedText(double value, int digits)
{
    char text[400];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
    return std::string(text, written.ec == std::errc() ? written.ptr : text);
}

// Days from 1 January 1970 to the day (proleptic Gregorian calendar).
long long DaysFromCivil(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yoe = year - era * 400;
    const long long doy = (153LL * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// A spreadsheet's serial day number: days since 30 December 1899.
double SerialDay(int year, int month, int day)
{
    return static_cast<double>(DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30));
}

bool IsRealDay(int year, int month, int day)
{
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day <= 28 || leap;
}

// A number format that shows the date as text shows it: each number becomes
// the year, month or day code (two digits where text has a leading zero),
// everything between them a quoted literal. False for a text that is not
// three numbers, year first, between separators of "-/.YMD年月日".
bool DateFormatOf(const std::string& text, int& year, int& month, int& day, std::string& format)
{
    static const char* const kCodes[3][2] = {{"yyyy", "yyyy"}, {"m", "mm"}, {"d", "dd"}};
    int numbers[3] = {0, 0, 0};
    int found = 0;
    std::size_t i = 0;
    format.clear();
    while (i < text.size()) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
            const std::size_t start = i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0)
                ++i;
            if (found == 3 || i - start > 4)
                return false;
            const std::string digits = text.substr(start, i - start);
            numbers[found] = TypedNumber::ReadInteger(digits).value_or(0);
            // Two digits in the text, two in the cell: "08" and "18" alike,
            // so that 8 April shows as 04-08, not 04-8.
            format += kCodes[found][digits.size() == 2 ? 1 : 0];
            ++found;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) == 0)
            ++i;
        static constexpr std::array<std::string_view, 9> kSeparators = {"-", "/", ".", "Y", "M", "D",
                                                                        "年", "月", "日"};
        const std::string literal = text.substr(start, i - start);
        if (std::find(kSeparators.begin(), kSeparators.end(), literal) == kSeparators.end())
            return false;
        format += '"' + literal + '"';
    }
    year = numbers[0];
    month = numbers[1];
    day = numbers[2];
    return found == 3 && IsRealDay(year, month, day);
}

std::string DigitsFormat(int digits)
{
    return digits <= 0 ? std::string("0") : "0." + std::string(static_cast<std::size_t>(std::min(digits, 30)), '0');
}

} // namespace

bool COfficeExcel::Create()
{
    m_Cells.clear();
    m_Widths.clear();
    m_Merges.clear();
    m_nHorizontal = 0;
    m_nVertical = 0;
    m_nTitleFirst = 0;
    m_nTitleLast = 0;
    m_bSheetOpen = false;
    m_bCreated = true;
    return true;
}

bool COfficeExcel::OpenSheet(const std::string& name)
{
    if (!m_bCreated || name != "sheet1") {
        ShowInfoBox(g_UiLanguage == 1 ? "Get sheet failed" : "获取sheet失败!");
        return false;
    }
    m_bSheetOpen = true;
    m_Widths.clear();
    return true;
}

void COfficeExcel::SetCell(int row, int column, std::string text)
{
    if (m_bSheetOpen && InSheet(row, column))
        m_Cells[{row, column}] = CellValue{std::move(text), false, 0.0, {}};
}

void COfficeExcel::SetNumber(int row, int column, double value, int digits)
{
    if (m_bSheetOpen && InSheet(row, column))
        m_Cells[{row, column}] = CellValue{FixedText(value, digits), true, value, DigitsFormat(digits)};
}

void COfficeExcel::SetMarkedNumber(int row, int column, double value, int digits, const std::string& mark)
{
    SetMarked(row, column, value, digits, mark, false);
}

void COfficeExcel::SetNumberMarkedAfter(int row, int column, double value, int digits, const std::string& mark)
{
    SetMarked(row, column, value, digits, mark, true);
}

void COfficeExcel::SetMarked(int row, int column, double value, int digits, const std::string& mark, bool after)
{
    if (mark.find('"') != std::string::npos) {
        SetNumber(row, column, value, digits);
        return;
    }
    const std::string quoted = '"' + mark + '"';
    if (m_bSheetOpen && InSheet(row, column))
        m_Cells[{row, column}] =
            after ? CellValue{FixedText(value, digits) + mark, true, value, DigitsFormat(digits) + quoted}
                  : CellValue{mark + FixedText(value, digits), true, value, quoted + DigitsFormat(digits)};
}

void COfficeExcel::SetDate(int row, int column, const std::string& text)
{
    int year = 0;
    int month = 0;
    int day = 0;
    std::string format;
    if (!DateFormatOf(text, year, month, day, format)) {
        SetCell(row, column, text);
        return;
    }
    if (m_bSheetOpen && InSheet(row, column))
        m_Cells[{row, column}] = CellValue{text, true, SerialDay(year, month, day), format};
}

void COfficeExcel::SetClockTime(int row, int column, const std::tm& local)
{
    char text[16];
    const std::size_t n = std::strftime(text, sizeof text, "%H:%M:%S", &local);
    const int year = local.tm_year + 1900;
    const int month = local.tm_mon + 1;
    if (!IsRealDay(year, month, local.tm_mday)) {
        SetCell(row, column, std::string(text, n));
        return;
    }
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    if (m_bSheetOpen && InSheet(row, column))
        m_Cells[{row, column}] = CellValue{std::string(text, n), true,
                                           SerialDay(year, month, local.tm_mday) + seconds / 86400.0, "hh:mm:ss"};
}

void COfficeExcel::SetPrintTitleRows(int first, int last)
{
    if (first >= 1 && last >= first && last <= kMaxRows) {
        m_nTitleFirst = first;
        m_nTitleLast = last;
    }
}

void COfficeExcel::SetSheetAlignment(int horizontal, int vertical)
{
    m_nHorizontal = horizontal;
    m_nVertical = vertical;
}

void COfficeExcel::MergeRow(int row, int firstColumn, int lastColumn, int horizontal, int vertical)
{
    if (!m_bSheetOpen || !InSheet(row, firstColumn) || !InSheet(row, lastColumn) || lastColumn < firstColumn)
        return;
    m_Merges.push_back({row, firstColumn, lastColumn, horizontal, vertical});
}

void COfficeExcel::AutoFitColumns(int firstColumn, int lastColumn)
{
    firstColumn = std::max(firstColumn, 1);
    lastColumn = std::min(lastColumn, kMaxColumns);
    std::map<int, double> widest;
    for (const auto& [key, cell] : m_Cells) {
        const int column = key.second;
        if (column < firstColumn || column > lastColumn || MergeAt(key.first, column) != nullptr)
            continue;
        widest[column] = std::max(widest[column], TextWidth(cell.text));
    }
    // A column without text keeps a narrow width, as a fit leaves it.
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const auto it = widest.find(column);
        m_Widths[column] = it == widest.end() ? kDefaultColumnWidth : it->second + 1.0;
    }
}

const std::string* COfficeExcel::Cell(int row, int column) const
{
    const auto it = m_Cells.find({row, column});
    return it == m_Cells.end() ? nullptr : &it->second.text;
}

int COfficeExcel::GetUsedRowCount() const
{
    int last = 0;
    for (const auto& [key, cell] : m_Cells)
        last = std::max(last, key.first);
    return last;
}

double COfficeExcel::ColumnWidth(int column) const
{
    const auto it = m_Widths.find(column);
    return it == m_Widths.end() ? kDefaultColumnWidth : it->second;
}

double COfficeExcel::TextWidth(const std::string& text)
{
    double widest = 0.0;
    double line = 0.0;
    for (const char32_t cp : CodePoints(text)) {
        if (cp == U'\n') {
            widest = std::max(widest, line);
            line = 0.0;
            continue;
        }
        line += IsWide(cp) ? 2.0 : 1.0;
    }
    return std::max(widest, line);
}

const COfficeExcel::Merge* COfficeExcel::MergeAt(int row, int column) const
{
    for (const Merge& m : m_Merges) {
        if (m.row == row && column >= m.first && column <= m.last)
            return &m;
    }
    return nullptr;
}

namespace {

// libxlsxwriter prints its own error lines ("[ERROR][./src/packager.c:...]")
// to stderr when writing the workbook out fails; the program says what
// failed in its own words, so the library's lines are dropped while it
// writes. Descriptor 2 belongs to the whole process: other threads' lines
// written meanwhile are lost too, so only the one call that writes out is
// wrapped, and one save at a time redirects, so that two saves never
// restore each other's descriptor. errno is kept for the caller's message.
std::mutex g_StderrMutex;

template <typename Call>
auto WithoutStderr(Call call)
{
    const std::lock_guard<std::mutex> lock(g_StderrMutex);
    std::fflush(stderr);
    const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved >= 0) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    errno = 0;
    const auto result = call();
    const int error = errno;
    std::fflush(stderr);
    if (saved >= 0) {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    errno = error;
    return result;
}

// Whether the package at path is whole: every part reads back and every XML
// part is well-formed. The library writes each part to a temporary file
// of its own without checking those writes, so a disk that fills up (or a
// file-size limit) cuts a part short while the package itself closes
// without an error; only reading it back tells.
bool IsWholePackage(const std::string& path)
{
    int zerr = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> zip(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &zerr),
                                                        &zip_discard);
    if (zip == nullptr)
        return false;
    const zip_int64_t entries = zip_get_num_entries(zip.get(), 0);
    if (entries <= 0)
        return false;
    for (zip_int64_t i = 0; i < entries; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(zip.get(), index, 0);
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(zip.get(), index, 0), &zip_fclose);
        if (name == nullptr || file == nullptr)
            return false;
        std::string bytes;
        char buffer[8192];
        zip_int64_t n = 0;
        while ((n = zip_fread(file.get(), buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
        if (n < 0)
            return false;
        const std::string_view part(name);
        if (part.ends_with(".xml") || part.ends_with(".rels")) {
            tinyxml2::XMLDocument doc;
            if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS)
                return false;
        }
    }
    return true;
}

} // namespace

bool COfficeExcel::SaveAs(const std::string& path, int& error, std::string* failed) const
{
    error = 0;
    errno = 0;
    if (failed != nullptr)
        *failed = path;
    SafeSaveFile save(path);
    if (path.empty() || !save.Begin()) {
        error = path.empty() || errno == 0 ? ENOENT : errno;
        return false;
    }
    // The library writes each part through a file of its own before it
    // packs them: in the program's private temporary folder, which goes
    // with the program, so that none is left behind.
    std::string tempFolder = EnsureTempFolder() ? GetTempFolder() : std::string();
    lxw_workbook_options options{};
    options.tmpdir = tempFolder.empty() ? nullptr : tempFolder.data();
    lxw_workbook* workbook = workbook_new_opt(save.GetTempPath().c_str(), &options);
    if (workbook == nullptr) {
        error = errno != 0 ? errno : EIO;
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "sheet1");
    Formats formats(workbook);
    bool ok = sheet != nullptr;

    // Every column width 10 unless fitted: the used columns one by one, the
    // rest as one range, so that no two column ranges overlap.
    int lastColumn = 0;
    for (const auto& [key, cell] : m_Cells)
        lastColumn = std::max(lastColumn, key.second);
    for (const auto& [column, width] : m_Widths)
        lastColumn = std::max(lastColumn, column);
    for (int column = 1; ok && column <= lastColumn; ++column)
        ok = worksheet_set_column(sheet, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1),
                                  ColumnWidth(column), nullptr)
            == LXW_NO_ERROR;
    if (ok && lastColumn < kMaxColumns)
        ok = worksheet_set_column(sheet, static_cast<lxw_col_t>(lastColumn), static_cast<lxw_col_t>(kMaxColumns - 1),
                                  kDefaultColumnWidth, nullptr)
            == LXW_NO_ERROR;

    // Rows whose texts break into lines are made tall enough to show them.
    std::map<int, int> rowLines;
    for (const auto& [key, cell] : m_Cells) {
        int& lines = rowLines[key.first];
        lines = std::max(lines, LineCount(cell.text));
    }
    for (const auto& [row, lines] : rowLines) {
        if (ok && lines > 1)
            ok = worksheet_set_row(sheet, static_cast<lxw_row_t>(row - 1), 15.0 * lines, nullptr) == LXW_NO_ERROR;
    }

    for (const Merge& m : m_Merges) {
        if (!ok)
            break;
        const std::string* text = Cell(m.row, m.first);
        const std::string value = text != nullptr ? *text : std::string();
        lxw_format* format = formats.Get(m.horizontal, m.vertical, value.find('\n') != std::string::npos);
        const auto r = static_cast<lxw_row_t>(m.row - 1);
        ok = worksheet_merge_range(sheet, r, static_cast<lxw_col_t>(m.first - 1), r, static_cast<lxw_col_t>(m.last - 1),
                                   value.c_str(), format)
            == LXW_NO_ERROR;
    }
    for (const auto& [key, cell] : m_Cells) {
        if (!ok)
            break;
        if (MergeAt(key.first, key.second) != nullptr)
            continue;
        const auto r = static_cast<lxw_row_t>(key.first - 1);
        const auto c = static_cast<lxw_col_t>(key.second - 1);
        if (cell.number) {
            lxw_format* format = formats.Get(m_nHorizontal, m_nVertical, false, cell.format);
            ok = worksheet_write_number(sheet, r, c, cell.value, format) == LXW_NO_ERROR;
        } else {
            lxw_format* format = formats.Get(m_nHorizontal, m_nVertical, cell.text.find('\n') != std::string::npos);
            ok = worksheet_write_string(sheet, r, c, cell.text.c_str(), format) == LXW_NO_ERROR;
        }
    }

    // On paper: the cells used, one page wide, the title rows on every page.
    const int lastRow = GetUsedRowCount();
    if (ok && lastRow > 0 && lastColumn > 0) {
        ok = worksheet_print_area(sheet, 0, 0, static_cast<lxw_row_t>(lastRow - 1),
                                  static_cast<lxw_col_t>(lastColumn - 1))
            == LXW_NO_ERROR;
        worksheet_fit_to_pages(sheet, 1, 0);
    }
    if (ok && m_nTitleFirst > 0)
        ok = worksheet_repeat_rows(sheet, static_cast<lxw_row_t>(m_nTitleFirst - 1),
                                   static_cast<lxw_row_t>(m_nTitleLast - 1))
            == LXW_NO_ERROR;

    // The workbook is written to the disk only now; it is freed either way.
    errno = 0;
    const lxw_error closed = WithoutStderr([workbook] { return workbook_close(workbook); });
    // The errno of a write that failed inside the library, if any.
    const int closeErrno = errno;
    // The package itself was written (the library checks its own writes
    // to it), so a full disk behind a short part was the temporary
    // folder's, not the target's. A file-size limit binds both alike and
    // is told as the target cut short.
    const bool partFailed = closed == LXW_ERROR_CREATING_TMPFILE
                            || (closed == LXW_NO_ERROR && closeErrno != 0 && closeErrno != EFBIG);
    if (partFailed && failed != nullptr && !tempFolder.empty())
        *failed = tempFolder;
    if (!ok || closed != LXW_NO_ERROR) {
        error = closeErrno != 0 ? closeErrno : EIO;
        return false;
    }
    if (!IsWholePackage(save.GetTempPath())) {
        error = closeErrno != 0 ? closeErrno : saverefusal::kCutShort;
        return false;
    }
    if (!save.Commit()) {
        error = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}
