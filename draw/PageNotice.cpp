// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PageNotice.h"

#include "DeviceContext.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kNoticeTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The notice's side margin: the page's content keeps its own edges, the
// text stands a little inside them.
int NoticeInset(const QFontMetrics& metrics)
{
    return std::max(2, metrics.height() / 3);
}

// The notice's font with the faces the pages set their text in: a Chinese
// notice in the Simplified Chinese face of the font's look, as every other
// Chinese text of the page, rather than in whatever CJK face the system
// falls back to first (a Japanese one on an English desktop).
QFont NoticeFont(const QFont& font)
{
    QFont notice = font;
    notice.setFamilies(PageFontFamilies(font.family()));
    return notice;
}

} // namespace

QFont PageNoticeFont(int pageHeight)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    // A value table's row is the inner height over 37.5; the font's line
    // is made to fit it.
    const int line = std::max(9, static_cast<int>(static_cast<float>(pageHeight) / 37.5f));
    font.setPixelSize(line);
    const int height = QFontMetrics(font).height();
    if (height > line)
        font.setPixelSize(std::max(9, line * line / height));
    return font;
}

QRect PageNoticeBand(const QPainter& painter, const QRect& page, const QString& text, const QFont& font)
{
    if (text.isEmpty() || page.width() < 1 || page.height() < 1)
        return QRect(page.left(), page.bottom() + 1, page.width(), 0);
    const QFontMetrics metrics(NoticeFont(font), painter.device());
    const int inset = NoticeInset(metrics);
    const int width = std::max(1, page.width() - 2 * inset);
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, width, 1 << 20), kNoticeTextFlags, text);
    // Never more than the page: a page too small for its notice gives all
    // of itself to it, and its content none.
    const int height = std::min(page.height(), wrapped.height() + 2 * inset);
    return QRect(page.left(), page.bottom() + 1 - height, page.width(), height);
}

void DrawPageNotice(QPainter& painter, const QRect& band, const QString& text, const QFont& font)
{
    if (text.isEmpty() || band.height() < 1)
        return;
    const QFontMetrics metrics(NoticeFont(font), painter.device());
    const int inset = NoticeInset(metrics);
    painter.save();
    painter.fillRect(band, Qt::white);
    painter.setFont(NoticeFont(font));
    painter.setPen(Qt::black);
    painter.drawText(band.adjusted(inset, inset, -inset, 0), kNoticeTextFlags, text);
    painter.restore();
}

int DrawPageNoticeAtFoot(QPainter& painter, const QRect& page, const QString& text)
{
    const QFont font = PageNoticeFont(page.height());
    const QRect band = PageNoticeBand(painter, page, text, font);
    DrawPageNotice(painter, band, text, font);
    return page.height() - band.height();
}
