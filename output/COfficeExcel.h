// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The program's spreadsheet: one new workbook with the single sheet
// "sheet1", written cell by cell, then saved as a real .xlsx file. Numbers
// are stored as numbers shown with the digits the writer gives, dates and
// times as dates, everything else as text, so that the engineer's formulas
// calculate with them. The sheet prints one page wide over the cells used.
// The cells are kept in memory until SaveAs, so a writer can fill the sheet
// on any thread and a failed export leaves nothing on the disk.
//
// Rows and columns count from 1 (row 1 the top row, column 1 column A), as
// the writers number them.
class COfficeExcel {
public:
    // Alignment codes the writers pass.
    static constexpr int kAlignLeft = 2;
    static constexpr int kAlignCentre = 3;
    static constexpr int kAlignMiddle = 2;
    static constexpr double kDefaultColumnWidth = 10.0;

    COfficeExcel() = default;

    // Starts a new, empty workbook holding the sheet "sheet1". Always true:
    // nothing outside the program is needed.
    bool Create();
    // Opens the named sheet for writing and sets every column to width 10.
    // A sheet the workbook lacks shows "Get sheet failed" (in the interface
    // language) and gives false; nothing is written then.
    bool OpenSheet(const std::string& name);

    // Writes text into the cell; ignored outside the sheet or before
    // OpenSheet.
    void SetCell(int row, int column, std::string text);
    // Writes a number shown with that many decimals (printf's "%.Nf").
    void SetNumber(int row, int column, double value, int digits);
    // The same, shown after a mark ("\u2265 1200.00"); the cell still holds
    // the number, so that formulas calculate with it.
    void SetMarkedNumber(int row, int column, double value, int digits, const std::string& mark);
    // The same with the mark after the number ("9.00 !").
    void SetNumberMarkedAfter(int row, int column, double value, int digits, const std::string& mark);
    // Writes a calendar date given as the records' text ("2023Y5M6D",
    // "2023年5月6日", "2023-05-06", "2023/5/6", "2023.5.6") as a date shown
    // exactly as that text; any other text stays text.
    void SetDate(int row, int column, const std::string& text);
    // Writes a local time as a date and time shown as "hh:mm:ss".
    void SetClockTime(int row, int column, const std::tm& local);
    // Rows first to last (from 1) repeat at the top of every printed page.
    void SetPrintTitleRows(int first, int last);
    // The alignment every cell gets unless a merged range sets its own.
    void SetSheetAlignment(int horizontal, int vertical);
    // Merges columns first to last of the row into one cell, aligned so.
    void MergeRow(int row, int firstColumn, int lastColumn, int horizontal, int vertical);
    // Sets the columns' widths to fit the texts of their cells outside
    // merged ranges, as a spreadsheet's own column fit does.
    void AutoFitColumns(int firstColumn, int lastColumn);

    // The text of a cell as the sheet shows it; nullptr for an empty one.
    const std::string* Cell(int row, int column) const;
    // The number of the lowest row that holds a cell; 0 for an empty sheet.
    int GetUsedRowCount() const;
    double ColumnWidth(int column) const;

    // Writes the workbook to path: a temporary file in the same folder,
    // renamed over path only once complete, so a failure leaves no
    // half-written file and an older file at path as it was. False with
    // error holding an errno value when it could not be saved; failed, when
    // given, names what failed: path, or the program's temporary folder
    // where the library's part files had no room.
    bool SaveAs(const std::string& path, int& error, std::string* failed = nullptr) const;

    // Display width of a text in character cells: the widest of its lines,
    // East-Asian wide characters counting two.
    static double TextWidth(const std::string& text);

private:
    // A number shown with a mark before it, or after it.
    void SetMarked(int row, int column, double value, int digits, const std::string& mark, bool after);
    // A cell's value as stored: text, or a number (dates and times are
    // numbers too) with the number format that shows it as text does.
    struct CellValue {
        std::string text;
        bool number = false;
        double value = 0.0;
        std::string format;
    };
    struct Merge {
        int row;
        int first;
        int last;
        int horizontal;
        int vertical;
    };
    const Merge* MergeAt(int row, int column) const;

    bool m_bCreated = false;
    bool m_bSheetOpen = false;
    std::map<std::pair<int, int>, CellValue> m_Cells;
    std::map<int, double> m_Widths;
    std::vector<Merge> m_Merges;
    int m_nHorizontal = 0;
    int m_nVertical = 0;
    int m_nTitleFirst = 0;
    int m_nTitleLast = 0;
};
