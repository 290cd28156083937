// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

// The address and text of one cell of a document's table: where a caption
// of a template stands, so that the value cell beside it can find it.
struct CWordTableCell {
    CWordTableCell(const int& table, const int& row, const int& column)
        : m_nRow(row), m_nColumn(column), m_nTable(table)
    {
    }

    int m_nRow = 1;
    int m_nColumn = 1;
    int m_nTable = 1;
    int m_nRowSpan = 1;
    int m_nColumnSpan = 1;
    std::string m_strText;
    float m_fWidth = 0.0f;
};
