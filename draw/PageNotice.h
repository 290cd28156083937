// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// A sentence the engineer must read with a page's values (a record that may
// end before the pile came to rest), set under the page's content across
// its whole width: wrapped at words, black on white. The page's content
// shares what is left above it, so that the notice stands over no curve
// and no value, on screen as in the picture of the page.

// A sans font for the notice on a page of that height, as large as a table
// row of the page's value tables and never below 9 pixels.
QFont PageNoticeFont(int pageHeight);

// The band at the foot of page that text takes in font, with a third of a
// line above and below it; an empty rectangle (height 0) for no text.
QRect PageNoticeBand(const QPainter& painter, const QRect& page, const QString& text, const QFont& font);

// Draws text into the band PageNoticeBand gave.
void DrawPageNotice(QPainter& painter, const QRect& band, const QString& text, const QFont& font);

// Draws text at the foot of page in the font of a page of that height and
// returns the height left above it for the page's content: the whole page
// without text, 0 where the notice takes all of a page too small for it.
int DrawPageNoticeAtFoot(QPainter& painter, const QRect& page, const QString& text);
