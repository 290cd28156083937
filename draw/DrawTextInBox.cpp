// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrawTextInBox.h"

#include "DeviceContext.h"

#include <QSize>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

void DrawCornerLines(DeviceContext& dc, int x1, int y1, int x2, int y2, bool topLeft)
{
    dc.MoveTo(x2, y1);
    if (topLeft) {
        dc.LineTo(x1, y1);
        dc.LineTo(x1, y2);
    } else {
        dc.LineTo(x2, y2);
        dc.LineTo(x1, y2);
    }
}

namespace {

void WrapTextInBox(DeviceContext& dc, const QString& text, int x, int y, int width, int height, int d)
{
    const QSize extent = dc.GetTextExtent(text);
    const int cy = extent.height();
    if (extent.width() <= width || text.isEmpty()) {
        dc.TextOut(x, y + (height + d * cy) / 2, text);
        return;
    }
    const int length = static_cast<int>(text.size());
    const int average = static_cast<int>(static_cast<double>(extent.width()) / length + 0.5);
    // A box narrower than one character still shows the text, one
    // character a row, instead of dividing by zero rows.
    const int perLine = average > 0 ? std::max(width / average, 1) : length;
    const int lines = length / perLine + (length % perLine != 0 ? 1 : 0);
    const int rowHeight = height / lines;
    int rowTop = y;
    for (int start = 0; start < length; start += perLine) {
        dc.TextOut(x, rowTop + (d * cy + rowHeight) / 2, text.mid(start, perLine));
        rowTop += rowHeight;
    }
}

} // namespace

namespace {

// The text in lines no wider than room: broken at blanks and beside
// Chinese characters, a word wider than a line between its letters.
QStringList WrapToRoom(DeviceContext& dc, const QString& text, int room)
{
    QStringList pieces;
    QStringList before;
    QString blanks;
    // A closing bracket or mark stays with what it closes, an opening
    // bracket with what it opens: "（µs）" never breaks before its "）".
    static const QString closing = QStringLiteral(")）」』】》〉，。、：；！？");
    static const QString opening = QStringLiteral("(（「『【《〈");
    for (const QChar ch : text) {
        const bool joins = !pieces.isEmpty() && blanks.isEmpty() && !pieces.back().isEmpty()
                           && (closing.contains(ch) || opening.contains(pieces.back().back()));
        if (ch.isSpace()) {
            blanks += ch;
        } else if (joins) {
            pieces.back() += ch;
        } else if (ch.unicode() >= 0x2E80 || pieces.isEmpty() || !blanks.isEmpty() || pieces.back().isEmpty()
                   || pieces.back().back().unicode() >= 0x2E80) {
            pieces.append(QString(ch));
            before.append(blanks);
            blanks.clear();
        } else {
            pieces.back() += ch;
        }
    }
    const auto fits = [&](const QString& line) { return dc.GetTextExtent(line).width() <= room; };
    QStringList lines;
    QString line;
    for (int i = 0; i < pieces.size(); ++i) {
        const QString joined = line.isEmpty() ? pieces[i] : line + before[i] + pieces[i];
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines.append(line);
        line.clear();
        for (const QChar ch : pieces[i]) {
            if (!line.isEmpty() && !fits(line + ch)) {
                lines.append(line);
                line.clear();
            }
            line += ch;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

} // namespace

void DrawTextInBox(DeviceContext& dc, const QString& text, int x, int y, int width, int height,
                   int horizontal, int vertical)
{
    // A printed page runs y upwards, a picture downwards: the text's height
    // counts the other way.
    const int d = dc.IsPrinting() ? 1 : -1;
    if (horizontal == 0 && vertical == 0) {
        WrapTextInBox(dc, text, x, y, width, height, d);
        return;
    }
    QSize extent = dc.GetTextExtent(text);
    // A text wider than its box, less a fifth of its height on either side,
    // is broken into lines that the box holds, set smaller where the box is
    // too low for them: a long name or caption never crosses the box's
    // borders into the next cell.
    const int room = std::abs(width) - 2 * (std::abs(extent.height()) / 5);
    if (room > 0 && extent.width() > room && dc.GetFont().height != 0) {
        const LogicalFont previous = dc.GetFont();
        QStringList lines;
        int lineHeight = 0;
        for (int step = 0; step < 12; ++step) {
            LogicalFont font = previous;
            font.height = static_cast<int>(previous.height * std::pow(0.9, step));
            if (font.height == 0)
                break;
            dc.SelectFont(font);
            lines = WrapToRoom(dc, text, room);
            lineHeight = std::abs(dc.GetTextExtent(QStringLiteral("X")).height());
            // The same pad clear of the top and bottom borders: lines that
            // fill the box to its borders touch them.
            if (static_cast<long long>(lines.size()) * lineHeight + 2 * (std::abs(extent.height()) / 5)
                <= std::abs(height))
                break;
        }
        const int block = static_cast<int>(lines.size()) * lineHeight;
        int top = y + (height + d * block) / 2;
        if (vertical == 0)
            top = y + 2;
        for (const QString& line : lines) {
            const int cx = dc.GetTextExtent(line).width();
            int left = x + (width - cx) / 2;
            if (horizontal == 0)
                left = x;
            else if (horizontal == 2)
                left = static_cast<int>(x + width - 1.1 * cx);
            dc.TextOut(left, top, line);
            top -= d * lineHeight;
        }
        dc.SelectFont(previous);
        return;
    }
    const int cx = extent.width();
    const int cy = extent.height();

    int left = x + (width - cx) / 2;
    if (horizontal == 0)
        left = x;
    else if (horizontal == 2)
        left = static_cast<int>(x + width - 1.1 * cx);

    int top = y + (height + d * cy) / 2;
    if (vertical == 0)
        top = y + 2;
    else if (vertical == 2)
        top = y + height + d * cy;
    dc.TextOut(left, top, text);
}
