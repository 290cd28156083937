// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

class DeviceContext;
struct LogicalRect;

// The printed CASE charts as the CASE analysis view offers them to pages
// drawn outside its library (the main frame's printed CASE page): each is
// copied upright into r on a printed page.
class CaseChartPrinter {
public:
    virtual ~CaseChartPrinter() = default;
    // The four stacked plots: F and ZV, wave down and up, resistance,
    // energy and displacement.
    virtual void PrintWaves(DeviceContext& dc, const LogicalRect& r) = 0;
    // The static capacity bar chart.
    virtual void PrintCapacityChart(DeviceContext& dc, const LogicalRect& r) = 0;
};
