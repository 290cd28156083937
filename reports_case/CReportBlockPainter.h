// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCaseReportModel.h"
#include "DeviceContext.h"

#include <QString>

#include <array>
#include <span>
#include <string>

// The text rows an information block gets besides its title: rows, or the
// number of checked entries among the first count when rows is negative.
int BlockRowCount(std::span<const int> checks, int count, int rows);

// Draws the text blocks of a printed CASE report page from the report's
// texts and checks: the report header, the four information blocks, the
// CASE capacity block, the three-by-three information grid and the
// five-row result list. A layout makes one per page, sets its fonts and
// asks for blocks in rectangles (device units).
class CReportBlockPainter {
public:
    explicit CReportBlockPainter(const CCaseReportModel& owner, DeviceContext* dc = nullptr);

    void SetDC(DeviceContext* dc) { m_pDC = dc; }
    DeviceContext* GetDC() const { return m_pDC; }

    void DrawHeaderBlock(const LogicalRect& rect);
    void DrawProjectBlock(const LogicalRect& rect, int rows, bool ruled);
    void DrawSensorBlock(const LogicalRect& rect, int rows, bool ruled);
    void DrawPileBlock(const LogicalRect& rect, int rows, bool ruled);
    void DrawResultBlock(const LogicalRect& rect, int rows, bool ruled);
    // Ruled: one column under the title, "caption:value" centred. Unruled:
    // a list of captions on the left two thirds and their values right
    // aligned on the last third. Nothing at all when no row is left.
    void DrawKeyValueGrid(std::span<const int> checks, int count, std::span<const std::string> captions,
                          std::span<const std::string> values, const LogicalRect& rect, int rows,
                          const QString& title, bool ruled);
    // The pile table with the CASE capacity and BETA lines under it.
    void DrawCaseCapacityLine(const LogicalRect& rect);
    void DrawInfoGrid(const LogicalRect& rect);
    void DrawResultList(const LogicalRect& rect, bool ruled);
    // The right and bottom edges of the cell, or its left and top edges,
    // with the context's current pen.
    static void DrawCellEdges(DeviceContext& dc, const LogicalRect& rect, bool rightAndBottom);

    LogicalFont m_itemFont;
    LogicalFont m_titleFont;
    LogicalFont m_headerFont;

private:
    const CCaseReportModel& m_owner;
    DeviceContext* m_pDC;
};
