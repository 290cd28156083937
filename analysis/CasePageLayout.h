// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <string>

class CCaseCalc;

// The arithmetic of a CASE page, apart from its widgets: where the picture,
// the three value groups and their rows go, where the markers fall in the
// picture, how the hover cursor snaps to them and what the value rows show.

struct PageRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct CasePageLayout {
    static constexpr int kRows = 18;
    static constexpr int kColumnWidth = 160;

    PageRect plot;
    // The bands of the groups: 0..y1, y1..y2, y2..cy.
    int y1 = 0;
    int y2 = 0;
    std::array<PageRect, 3> groups{};
    std::array<PageRect, kRows> labels{};
    std::array<PageRect, kRows> edits{};
    std::array<bool, kRows> shown{};
    int hoverX = 0;
    int clickX = 0;
};

// The page laid out for a client area of cx x cy with pageRows rows of its
// own group shown (rows 11 to 17); the value column is 160 pixels wide at
// the right. All divisions truncate.
CasePageLayout LayoutCasePage(int cx, int cy, int pageRows, float hoverFraction, float clickFraction);

// The picture column of a marker time t: trunc(t w / T x scale + 0.5).
int MarkerColumn(float t, int width, float duration, float timeScale);

// The hover cursor after a mouse move to x: within count / width pixels
// (integer division) of the t1 column it sits on t1, then the same for t2.
struct HoverSnap {
    int x;
    float fraction;
};
HoverSnap SnapHover(int x, int frameWidth, int peakX, int reflectX, const CCaseCalc& calc, float timeScale);

// Captions and texts of value rows 0 to 10 at hover time t, forces in the
// display unit (unit 0 kN, otherwise t by gravity).
struct CaseInfoRows {
    std::array<std::string, 11> captions;
    std::array<std::string, 11> values;
};
CaseInfoRows MakeCaseInfoRows(const CCaseCalc& calc, float hoverTime, int forceUnit, float gravity);
// A force in kN in the display unit: kN (unit 0), otherwise t by gravity
// (a gravity within 0.0001 of zero counts as 9.8).
float ForceInUnit(float kN, int forceUnit, float gravity);
// "%.2f", with a point whatever the locale.
std::string FormatCaseValue(float value);
