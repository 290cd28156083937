// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PileDrivingReportLayout.h"

#include "BlowRuns.h"
#include "CPileDrivingPrintContent.h"
#include "DepthOrderMark.h"
#include "DrivingBlowValues.h"
#include "LengthText.h"
#include "PileDrivingBlowEntry.h"
#include "ResultSummary.h"
#include "StaticCapacity.h"

#include <algorithm>
#include <cmath>
#include <sstream>

// An empty list gives an empty note, which DrivingTableNotes takes as "no note". BlowRunsText is
// handed the negation of english, as every note helper in this file is.
std::string DrivingLeftOutNote(const std::vector<int>& blows, bool english)
{
    if (blows.empty())
        return {};
    const std::string list = BlowRunsText(blows, !english);
    return english ? "Blows left out (their records cannot be analysed): " + list + "."
                   : "未列出的锤击（其记录无法分析）：" + list + "。";
}

std::string DrivingStepEstimateNote(float step, bool english)
{
    // Written as a negated comparison so that 0, any negative step and NaN all give no note; only
    // a step above 0 is reported.
    if (!(step > 0.0f))
        return {};
    const std::string metres = LengthText(step) + " m";
    return english ? "The charts group the blows by steps of " + metres
                         + ", an estimate: the blows' lengths do not tell the step they were counted over. "
                           "Type that step as the increment in Pile Driving Mode."
                   : "曲线图按 " + metres + " 的增量对锤击分组，该增量为估计值：入土桩长无法确定计锤的增量。"
                                          "请在打桩监控模式中输入该增量。";
}

int DrivingNoCapacityBlows(const std::vector<PileDrivingBlowEntry>& entries)
{
    // Entries that are not valid are never counted, whatever their average holds.
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const PileDrivingBlowEntry& e) {
        return e.IsValid() && HasNoCapacity(e.average);
    }));
}

std::vector<std::int32_t> DrivingOutOfDepthOrder(const std::vector<PileDrivingBlowEntry>& entries)
{
    // Only the valid entries' averages are passed on, in entry order, so an invalid entry can
    // never be reported as out of depth order.
    std::vector<PileDrivingBlowRecord> blows;
    for (const PileDrivingBlowEntry& e : entries)
        if (e.IsValid())
            blows.push_back(e.average);
    return OutOfDepthOrderBlows(blows);
}

std::vector<BlowDriftNotice> DrivingDriftBlows(const std::vector<DrivingBlowValues>& values)
{
    std::vector<BlowDriftNotice> blows;
    // Only blows whose drift says the record may end before the pile came to rest are kept, paired
    // with that drift for the note text.
    for (const DrivingBlowValues& v : values)
        if (v.drift.mayEndBeforeRest)
            blows.push_back({v.blow, v.drift});
    return blows;
}

std::vector<BlowSilentChannels> DrivingSilentBlows(const std::vector<DrivingBlowValues>& values)
{
    std::vector<BlowSilentChannels> blows;
    // A blow is kept when any of its channels recorded nothing.
    for (const DrivingBlowValues& v : values)
        if (v.silent.Any())
            blows.push_back({v.blow, v.silent});
    return blows;
}

std::vector<std::string> DrivingTableNotes(const std::vector<int>& leftOut,
                                           const std::vector<PileDrivingBlowEntry>& entries,
                                           const std::vector<BlowDriftNotice>& drift,
                                           const std::vector<BlowSilentChannels>& silent, bool english)
{
    // Notes are added in a fixed order: left-out blows, no-capacity blows, the RMX note, one note
    // per silent-channel line, the ETR notes, drift, and depth order.
    std::vector<std::string> notes;
    if (std::string leftOutNote = DrivingLeftOutNote(leftOut, english); !leftOutNote.empty())
        notes.push_back(std::move(leftOutNote));
    const int below = DrivingNoCapacityBlows(entries);
    if (below > 0) {
        // The average's denominator: valid entries whose average is not empty. With 10 such blows
        // and 2 of them below 0, the note gets 10 and 2.
        const int blows = static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const PileDrivingBlowEntry& e) {
            return e.IsValid() && !e.average.IsEmpty();
        }));
        // The English sentences are joined by a space; the Chinese ones are joined directly.
        notes.push_back(NoCapacityNote(!english) + (english ? " " : "") +
                        AverageOfNoCapacityNote(blows, below, !english));
    }
    // The same valid averages DrivingOutOfDepthOrder collects, built here for the RMX and ETR
    // notes.
    std::vector<PileDrivingBlowRecord> blows;
    for (const PileDrivingBlowEntry& e : entries)
        if (e.IsValid())
            blows.push_back(e.average);
    if (std::string atLeast = DrivingRmxAtLeastNote(blows, !english); !atLeast.empty())
        notes.push_back(std::move(atLeast));
    // A note of its own for each blow's line, as the spreadsheet gives it a
    // row.
    std::istringstream silentLines(SilentChannelsBlowsText(silent, !english));
    for (std::string line; std::getline(silentLines, line);)
        notes.push_back(std::move(line));
    for (std::string& etr : DrivingNoEtrNotes(blows, !english))
        notes.push_back(std::move(etr));
    // Every CASE value of the table is read from ZV.
    if (std::string moved = DriftNoticeBlowsText(drift, !english); !moved.empty())
        notes.push_back(std::move(moved));
    // Only whether any blow is out of order matters here; the blows themselves are marked in the
    // table.
    if (!DrivingOutOfDepthOrder(entries).empty())
        notes.push_back(OutOfDepthOrderNote(!english));
    return notes;
}

int DataRowsPerPage(int rowsPerPage, int headerExtraRows)
{
    // Example: 30 rows with 3 extra header rows leave 30 - 2 - 3 = 25 data rows. A negative
    // headerExtraRows counts as 0, and no page drops below 1.
    return std::max(1, rowsPerPage - kDrivingCaptionRows - std::max(0, headerExtraRows));
}

std::vector<DrivingTablePage> PaginateBlowTable(int blows, int rowsPerPage, int headerExtraRows, int noteRows)
{
    std::vector<DrivingTablePage> pages;
    // No blows give no pages at all, not even a page for the average row.
    if (blows <= 0)
        return pages;
    const int capacity = DataRowsPerPage(rowsPerPage, headerExtraRows);
    // The average row always finds its page; notes longer than the rest of
    // a page run on under it.
    const int notes = std::clamp(noteRows, 0, capacity - 1);
    // The average row takes one row after the last blow, like a blow.
    int next = 0;
    bool averageDone = false;
    while (!averageDone) {
        DrivingTablePage page;
        page.first = next;
        page.count = std::min(capacity, blows - next);
        next += page.count;
        // The average row needs one free row after the blows plus the note rows. With capacity 25
        // and no notes: 48 blows give pages of 25 and 23, with the average on the second. 50 blows
        // fill two pages, so a third page holds only the average row.
        page.average = next == blows && page.count + notes < capacity;
        averageDone = page.average;
        pages.push_back(page);
    }
    return pages;
}

int CountTablePages(int blows, int rowsPerPage, int headerExtraRows, int noteRows)
{
    // Built from the full pagination so the count always matches the pages drawn.
    return static_cast<int>(PaginateBlowTable(blows, rowsPerPage, headerExtraRows, noteRows).size());
}

int CountFigurePages(const CPileDrivingPrintContent& content)
{
    // Taken as the content reports it; the choice between one merged figure and one figure per
    // curve rests with the content.
    return content.GetFigureCount();
}

std::vector<HeaderRowCells> LayoutHeaderTable(const CPileDrivingPrintContent& content)
{
    std::vector<HeaderRowCells> rows;
    for (int group = 0; group < 2; ++group) {
        HeaderRowCells row;
        row.group = group;
        // Group 0 looks at flags 0 to 2 and group 1 at flags 3 to 5; the items keep their flag
        // order.
        for (int item = group * 3; item < group * 3 + 3; ++item) {
            if (content.m_nFlags[item] != 0)
                row.items.push_back({item, 0, 0, 0, 0});
        }
        if (row.items.empty())
            continue;
        // 18 columns divide evenly for 1, 2 or 3 items. The span is 6, 3 or 2: with two items the
        // cells are caption 0 and value 3 to 8, then caption 9 and value 12 to 17.
        const int span = kHeaderGridColumns / (3 * static_cast<int>(row.items.size()));
        int column = 0;
        for (HeaderItemCells& cells : row.items) {
            cells.captionColumn = column;
            cells.captionSpan = span;
            cells.valueColumn = column + span;
            cells.valueSpan = 2 * span;
            column += 3 * span;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<int> ShownColumns(const CPileDrivingPrintContent& content)
{
    std::vector<int> columns;
    for (int i = 0; i < CPileDrivingPrintContent::kColumns; ++i) {
        // Column flags start at printNum; column i is flag printNum + i.
        if (content.m_nFlags[CPileDrivingPrintContent::printNum + i] != 0)
            columns.push_back(i);
    }
    return columns;
}

std::vector<int> ChosenCurves(const CPileDrivingPrintContent& content)
{
    std::vector<int> curves;
    // Asks for selections 0, 1, 2 and so on until the content returns a negative curve.
    for (int n = 0;; ++n) {
        const int curve = content.GetSelectedCurve(n);
        if (curve < 0)
            break;
        curves.push_back(curve);
    }
    return curves;
}

std::vector<LogicalRect> PlaceMergedFigure(const LogicalRect& area, int gap, const std::vector<int>& curves,
                                           const std::function<bool(int curve, const LogicalRect& cell)>& draw)
{
    std::vector<LogicalRect> drawn;
    if (curves.empty())
        return drawn;
    constexpr int kColumnsPerRow = 3;
    // Only curve slots 0 to 5 are visited: curves 0 to 2 go in row 0 and curves 3 to 5 in row 1.
    const int rows = curves.size() < 4 ? 1 : 2;
    // Going down the figure adds on a picture and subtracts on a printed page.
    const int down = area.Height() < 0 ? -1 : 1;
    // Three cells take four gaps across: one at each side and one between each pair.
    const int cellWidth = (area.Width() - 4 * gap) / kColumnsPerRow;
    // With down = -1 the height and gaps are negative together. Example: height -1000, gap 20, two
    // rows: (-1000 + 60) / 2 = -470, so cells extend downward in y-up units.
    const int cellHeight = (area.Height() - down * (rows + 1) * gap) / rows;
    for (int row = 0; row < rows; ++row) {
        int placed = 0;
        for (int column = 0; column < kColumnsPerRow; ++column) {
            const std::size_t slot = static_cast<std::size_t>(row * kColumnsPerRow + column);
            if (slot >= curves.size())
                break;
            LogicalRect cell;
            // The x position follows the count of charts placed, not the slot. A refused chart's
            // room goes to the next curve of its row, while rows stay fixed by slot.
            cell.left = area.left + gap + (cellWidth + gap) * placed;
            cell.top = area.top + down * gap + (cellHeight + down * gap) * row;
            cell.right = cell.left + cellWidth;
            cell.bottom = cell.top + cellHeight;
            // An empty draw function draws nothing, and the result stays empty.
            if (draw && draw(curves[slot], cell)) {
                drawn.push_back(cell);
                ++placed;
            }
        }
    }
    return drawn;
}
