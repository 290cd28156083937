// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DeviceContext.h"
#include "DriftNotice.h"
#include "RecordedNothing.h"

#include <functional>
#include <string>
#include <vector>

class CPileDrivingPrintContent;
struct DrivingBlowValues;
struct PileDrivingBlowEntry;

// The layout of the pile-driving records report that the drawn pages, the
// Word document and the report dialog share, so that the three agree on
// which blow goes on which page and where each header item sits.

// The title line above the table of every table page.
inline const char* DrivingReportTitle(bool english)
{
    return english ? "Pile Driving Records" : "打桩监控报告";
}

// The line under the blow table that names the blows the records leave out
// (their records cannot be analysed), in blow order, a run of blows by its
// ends; empty when none was.
std::string DrivingLeftOutNote(const std::vector<int>& blows, bool english);
// The blows whose RSP, RMX or RSU is below 0, of those of the entries.
int DrivingNoCapacityBlows(const std::vector<PileDrivingBlowEntry>& entries);
// The blows of the entries whose lengths break the depth order of the
// drive, in blow order: their lengths are marked.
std::vector<std::int32_t> DrivingOutOfDepthOrder(const std::vector<PileDrivingBlowEntry>& entries);
// The blows of the values whose velocity drift correction gave notice.
std::vector<BlowDriftNotice> DrivingDriftBlows(const std::vector<DrivingBlowValues>& values);
// The blows of the values worked without a channel that recorded nothing.
std::vector<BlowSilentChannels> DrivingSilentBlows(const std::vector<DrivingBlowValues>& values);
// The notes under the table with the average row, each a sentence or two
// of its own: the blows left out; where a static capacity is below 0, that
// it is none, why, and what the average row averages; each blow worked
// without a channel that recorded nothing, with that channel; and the
// blows whose records may end before the pile came to rest. Empty for
// nothing to say.
std::vector<std::string> DrivingTableNotes(const std::vector<int>& leftOut,
                                           const std::vector<PileDrivingBlowEntry>& entries,
                                           const std::vector<BlowDriftNotice>& drift,
                                           const std::vector<BlowSilentChannels>& silent, bool english);

// Where the charts' groups are steps the program estimated (step above 0),
// the note that says so and asks for the step counted over; empty for a
// step the lengths tell or the engineer gave (0).
std::string DrivingStepEstimateNote(float step, bool english);

// Rows of a table page that the two rows of column captions leave for data.
inline constexpr int kDrivingCaptionRows = 2;

// One table page: blows [first, first + count) of the sorted entries, then
// the average row when average is set (it follows the last blow).
struct DrivingTablePage {
    int first = 0;
    int count = 0;
    bool average = false;
    bool operator==(const DrivingTablePage&) const = default;
};

// The table pages of a report of blows entries, rowsPerPage rows a page
// (captions included). Every blow appears on exactly one page and the
// average row once, after the last blow; no blows give no pages. A header
// whose texts need headerExtraRows more rows takes them from the table on
// every page (its values are the same on each), so the rows move on to the
// following pages instead of being lost or overdrawn. A page always keeps
// at least one data row. The notes under the table take noteRows rows of
// the page that holds the average row: where they do not fit under it,
// the average row and the notes go on to a page of their own.
std::vector<DrivingTablePage> PaginateBlowTable(int blows, int rowsPerPage, int headerExtraRows = 0,
                                                int noteRows = 0);

// Data rows one table page holds.
int DataRowsPerPage(int rowsPerPage, int headerExtraRows = 0);

// Table pages of that report (the size of PaginateBlowTable's result).
int CountTablePages(int blows, int rowsPerPage, int headerExtraRows = 0, int noteRows = 0);

// Figure pages: one when the curves are merged into one figure, else one per
// chosen curve.
int CountFigurePages(const CPileDrivingPrintContent& content);

// One shown header item in a grid of kHeaderGridColumns columns: its caption
// cell and its value cell, twice as wide. Columns count from 0.
struct HeaderItemCells {
    int item = 0;  // project item 0 to 5
    int captionColumn = 0;
    int captionSpan = 0;
    int valueColumn = 0;
    int valueSpan = 0;
    bool operator==(const HeaderItemCells&) const = default;
};

// The columns of the Word header table: three items a row at most, each
// taking one part for its caption and two for its value.
inline constexpr int kHeaderGridColumns = 18;

// The header rows that hold a shown item, in order (group 0: Project, Pile
// ID, Date Testing; group 1: Dept Testing, Tested By, Instrument Testing);
// a group with nothing shown makes no row.
struct HeaderRowCells {
    int group = 0;
    std::vector<HeaderItemCells> items;
};
std::vector<HeaderRowCells> LayoutHeaderTable(const CPileDrivingPrintContent& content);

// The shown table columns, in order, as column indices 0 to 11 (the column
// i shows when flag printNum + i is on; GetColumnCaption(i) is its caption).
std::vector<int> ShownColumns(const CPileDrivingPrintContent& content);

// The chosen curves, in the order they are drawn (indices 0 to 5 as
// GetSelectedCurve gives them).
std::vector<int> ChosenCurves(const CPileDrivingPrintContent& content);

// Places the chosen curves into the merged figure: three columns, one row
// for fewer than four curves, else two; gap between the cells and around
// them. draw(curve, cell) returns whether a chart was drawn; a refused chart
// leaves its cell to the next curve of the same row. Returns the cells that
// were drawn, in order. area may run upward (printing) or downward.
std::vector<LogicalRect> PlaceMergedFigure(const LogicalRect& area, int gap, const std::vector<int>& curves,
                                           const std::function<bool(int curve, const LogicalRect& cell)>& draw);
