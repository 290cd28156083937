// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <algorithm>

// The page layout of a Word report, in points (28.3527 to the centimetre):
// what the page settings give the document and what was applied last.
struct CWordPageLayout {
    static constexpr float kPointsPerCm = 28.3527f;

    float m_fPageHeight = 29.7f * kPointsPerCm;
    float m_fPageWidth = 21.0f * kPointsPerCm;
    float m_fTopMargin = 2.0f * kPointsPerCm;
    float m_fLeftMargin = 2.0f * kPointsPerCm;
    float m_fBottomMargin = 1.5f * kPointsPerCm;
    float m_fRightMargin = 1.5f * kPointsPerCm;
    float m_fHeaderDistance = 1.5f * kPointsPerCm;
    float m_fFooterDistance = 1.7f * kPointsPerCm;
    // Space the footer and the header bands take from the page's edge;
    // -1 while not known.
    float m_fFooterExtent = -1.0f;
    float m_fHeaderExtent = -1.0f;
    unsigned char m_bHeader = 0;
    unsigned char m_bFooter = 0;
    float m_fLinesPerPage = 44.0f;
    // 0 default, 1 grid, 2 line grid, 3 characters and lines.
    int m_nLayoutMode = 2;
    float m_fCharsPerLine = 44.0f;
    // Carried along unchanged.
    int m_nReserved = 0;

    // Where the text may start below the page top: past the margin, the
    // header's distance and the header band, whichever reaches furthest.
    float GetTextTop() const
    {
        return std::max(std::max(m_fTopMargin, m_fHeaderDistance), m_fHeaderExtent);
    }
    // Where the text must end, from the page top.
    float GetTextBottom() const
    {
        return m_fPageHeight - std::max(std::max(m_fBottomMargin, m_fFooterDistance), m_fFooterExtent);
    }
};
