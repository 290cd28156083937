// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "COfficeExcel.h"

#include "AppSettings.h"
#include "ProgramUtils.h"
#include "SafeSaveFile.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <tuple>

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

// One format per combination of alignment and wrap, made when first used.
class Formats {
public:
    explicit Formats(lxw_workbook* workbook) : m_pWorkbook(workbook) {}

    lxw_format* Get(int horizontal, int vertical, bool wrap)
    {
        const auto key = std::make_tuple(horizontal, vertical, wrap);
        if (const auto it = m_Made.find(key); it != m_Made.end())
            return it->second;
        lxw_format* format = nullptr;
        if (horizontal != 0 || vertical != 0 || wrap) {
            format = workbook_add_format(m_pWorkbook);
            if (format != nullptr) {
                if (const uint8_t h = HorizontalCode(horizontal); h != LXW_ALIGN_NONE)
                    format_set_align(format, h);
                if (vertical == COfficeExcel::kAlignMiddle)
                    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
                if (wrap)
                    format_set_text_wrap(format);
            }
        }
        m_Made.emplace(key, format);
        return format;
    }

private:
    lxw_workbook* m_pWorkbook;
    std::map<std::tuple<int, int, bool>, lxw_format*> m_Made;
};

} // namespace

bool COfficeExcel::Create()
{
    m_Cells.clear();
    m_Widths.clear();
    m_Merges.clear();
    m_nHorizontal = 0;
    m_nVertical = 0;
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
        m_Cells[{row, column}] = std::move(text);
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
    for (const auto& [key, text] : m_Cells) {
        const int column = key.second;
        if (column < firstColumn || column > lastColumn || MergeAt(key.first, column) != nullptr)
            continue;
        widest[column] = std::max(widest[column], TextWidth(text));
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
    return it == m_Cells.end() ? nullptr : &it->second;
}

int COfficeExcel::GetUsedRowCount() const
{
    int last = 0;
    for (const auto& [key, text] : m_Cells)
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

bool COfficeExcel::SaveAs(const std::string& path, int& error) const
{
    error = 0;
    errno = 0;
    SafeSaveFile save(path);
    if (path.empty() || !save.Begin()) {
        error = path.empty() || errno == 0 ? ENOENT : errno;
        return false;
    }
    lxw_workbook* workbook = workbook_new(save.GetTempPath().c_str());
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
    for (const auto& [key, text] : m_Cells)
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
    for (const auto& [key, text] : m_Cells) {
        int& lines = rowLines[key.first];
        lines = std::max(lines, LineCount(text));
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
    for (const auto& [key, text] : m_Cells) {
        if (!ok)
            break;
        if (MergeAt(key.first, key.second) != nullptr)
            continue;
        lxw_format* format = formats.Get(m_nHorizontal, m_nVertical, text.find('\n') != std::string::npos);
        ok = worksheet_write_string(sheet, static_cast<lxw_row_t>(key.first - 1),
                                    static_cast<lxw_col_t>(key.second - 1), text.c_str(), format)
            == LXW_NO_ERROR;
    }

    // The workbook is written to the disk only now; it is freed either way.
    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    if (!ok || closed != LXW_NO_ERROR) {
        error = errno != 0 ? errno : EIO;
        return false;
    }
    if (!save.Commit()) {
        error = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}
