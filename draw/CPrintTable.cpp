// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPrintTable.h"

#include "AppSettings.h"

#include <QBrush>
#include <QPen>

#include <algorithm>
#include <cstdlib>

namespace {

int CentreX(const LogicalRect& cell)
{
    return (cell.left + cell.right) / 2;
}

int CentreY(const LogicalRect& cell)
{
    return (cell.top + cell.bottom) / 2;
}

// The top of a one-line text that sits in the middle of the cell.
int MiddleTextTop(const LogicalRect& cell, int fontHeight)
{
    return static_cast<int>(cell.top + ((cell.bottom - cell.top) - fontHeight) / 2.0);
}

} // namespace

void CPrintTable::Attach(DeviceContext* dc, int left, int top, int right, int bottom)
{
    m_pDC = dc;
    m_rect = {left, top, right, bottom};
    if (m_pDC != nullptr)
        m_pDC->FillRect(m_rect, QBrush(QColor(255, 255, 255)));
}

int CPrintTable::GridFontHeight(int width, int height, int rows, int columns)
{
    return std::min({(width / columns) * 8 / 7, (height / rows) * 3 / 2, 100});
}

void CPrintTable::DrawGrid(int rows, int columns, const QPen& pen, bool drawLines)
{
    if (rows > 0)
        m_nRows = rows;
    if (columns > 0)
        m_nColumns = columns;
    if (m_pDC == nullptr)
        return;
    DeviceContext& dc = *m_pDC;
    dc.SelectPen(pen);

    LogicalFont font;
    font.height = GridFontHeight(m_rect.Width(), m_rect.Height(), m_nRows, m_nColumns);
    font.face = g_UiLanguage == 1 ? QStringLiteral("Arial") : QStringLiteral("新宋体");
    dc.SelectFont(font);

    if (!drawLines)
        return;
    for (int row = 0; row < m_nRows; ++row) {
        const int y = GetCellRect(row, 0).top;
        dc.MoveTo(m_rect.left, y);
        dc.LineTo(m_rect.right - 1, y);
    }
    dc.MoveTo(m_rect.left, m_rect.bottom - 1);
    dc.LineTo(m_rect.right - 1, m_rect.bottom - 1);
    for (int column = 0; column < m_nColumns; ++column) {
        const int x = GetCellRect(0, column).left;
        dc.MoveTo(x, m_rect.top);
        dc.LineTo(x, m_rect.bottom - 1);
    }
    dc.MoveTo(m_rect.right - 1, m_rect.top);
    dc.LineTo(m_rect.right - 1, m_rect.bottom - 1);
}

LogicalRect CPrintTable::GetCellRect(int row, int column) const
{
    if (row < 0 || row > m_nRows - 1 || column < 0 || column > m_nColumns - 1)
        return {};
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    return {m_rect.left + column * width / m_nColumns, m_rect.top + row * height / m_nRows,
            m_rect.left + (column + 1) * width / m_nColumns - 1,
            m_rect.top + (row + 1) * height / m_nRows - 1};
}

void CPrintTable::DrawCellTextCentered(int row, int column, const QString& text, const LogicalFont& font,
                                       bool vertical)
{
    if (m_pDC == nullptr)
        return;
    DeviceContext& dc = *m_pDC;
    dc.SetTextAlign(DeviceContext::AlignCenter | DeviceContext::AlignTop);
    dc.SelectFont(font);
    const DeviceContext::TextMetrics metrics = dc.GetTextMetrics();
    const int h = metrics.height;
    const LogicalRect cell = GetCellRect(row, column);

    int x = CentreX(cell);
    int y = CentreY(cell) - h / 2;
    int room = cell.right - cell.left;
    if (vertical) {
        x = CentreX(cell) - h / 2;
        y = CentreY(cell) + h / 2;
        room = cell.bottom - cell.top;
    }
    // A font without a width (nothing measured) leaves the text whole.
    const qsizetype fit = metrics.aveCharWidth > 0 ? std::max(room / metrics.aveCharWidth, 0) : text.size();
    dc.TextOut(x, y, text.left(fit));
}

void CPrintTable::DrawCellTextWithUnit(int row, int column, const QString& text, const LogicalFont& font)
{
    if (m_pDC == nullptr)
        return;
    DeviceContext& dc = *m_pDC;
    dc.SetTextAlign(DeviceContext::AlignCenter | DeviceContext::AlignTop);
    dc.SelectFont(font);
    const LogicalRect cell = GetCellRect(row, column);
    const int fontHeight = font.height;
    const int absHeight = std::abs(fontHeight);
    const qsizetype n = absHeight > 0 ? (cell.right - cell.left) / absHeight : text.size();

    if (text.size() <= n) {
        dc.TextOut(CentreX(cell), CentreY(cell) - fontHeight / 2, text);
        return;
    }
    const qsizetype cut = std::max<qsizetype>(n, 0);
    QString first = text.left(cut);
    QString second = text.mid(cut);
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (second.contains(QLatin1Char(')')) && open >= 0) {
        first = text.left(open);
        second = text.mid(open);
    }
    const int middle = CentreY(cell);
    const int upper = (cell.top + middle) / 2;
    const int lower = (middle + cell.bottom) / 2;
    dc.TextOut(CentreX(cell), upper - fontHeight / 2, first);
    if (!second.isEmpty())
        dc.TextOut(CentreX(cell), lower - fontHeight / 2, second);
}

void CPrintTable::DrawCellTextLeft(int row, int column, const QString& text, const LogicalFont& font)
{
    if (m_pDC == nullptr)
        return;
    DeviceContext& dc = *m_pDC;
    dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
    dc.SelectFont(font);
    const LogicalRect cell = GetCellRect(row, column);
    dc.TextOut(cell.left + font.height / 2, MiddleTextTop(cell, font.height), text);
}

void CPrintTable::DrawCellTextRight(int row, int column, const QString& text, const LogicalFont& font)
{
    if (m_pDC == nullptr)
        return;
    DeviceContext& dc = *m_pDC;
    dc.SetTextAlign(DeviceContext::AlignRight | DeviceContext::AlignTop);
    dc.SelectFont(font);
    const LogicalRect cell = GetCellRect(row, column);
    dc.TextOut(cell.right - font.height / 4, MiddleTextTop(cell, font.height), text);
}
