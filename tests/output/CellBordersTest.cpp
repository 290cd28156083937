// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The rendered-page check that texts stay inside their cells
// (tests/support/CellBorders.h), on a small table drawn into a PDF where
// each text stands where the drawing put it: a check that missed a text
// running over a border would pass every report it is run on.
#include "CellBorders.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The writer's units: a tenth of a point.
constexpr double kUnit = 10.0;

struct Expected {
    cellborders::Fault fault;
    std::string word;
};

// Draws text so that its ink's left edge (leftInk) or right edge stands
// at x, its baseline at y; points.
void DrawInkAt(QPainter& painter, const QString& text, double x, double baseline, bool rightEdge = false)
{
    const QRectF ink = QFontMetricsF(painter.font(), painter.device()).tightBoundingRect(text);
    const double left = rightEdge ? x * kUnit - ink.right() : x * kUnit - ink.left();
    painter.drawText(QPointF(left, baseline * kUnit), text);
}

} // namespace

// A table of two rows (y 100, 120, 140 pt) and three columns (x 50, 150,
// 250, 350 pt): texts inside their cells pass, in English, in Chinese and
// beside a large title whose letters are longer strokes than the check's
// shortest line, and so do a chart's labels that its y axis ends on or a
// dotted marker line runs through; a text running over a column's border, one whose last
// letter reaches into a border, one set too tall for its row and a caption
// printed over a value are each found, and nothing else.
TEST(CellBordersTest, FindsEveryTextOverABorderAndNoTextInside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("table.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(720);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.setPen(QPen(Qt::black, 0.5 * kUnit));
        for (const double y : {100.0, 120.0, 140.0})
            painter.drawLine(QPointF(50 * kUnit, y * kUnit), QPointF(350 * kUnit, y * kUnit));
        for (const double x : {50.0, 150.0, 250.0, 350.0})
            painter.drawLine(QPointF(x * kUnit, 100 * kUnit), QPointF(x * kUnit, 140 * kUnit));

        QFont title(QStringLiteral("DejaVu Sans"));
        title.setPixelSize(static_cast<int>(28 * kUnit));
        painter.setFont(title);
        DrawInkAt(painter, QStringLiteral("Illustrated Pile Blow"), 50, 80);

        QFont text(QStringLiteral("DejaVu Sans"));
        text.setPixelSize(static_cast<int>(9 * kUnit));
        painter.setFont(text);
        // Row 1: a text well inside, one 30 pt over the border at 250 pt,
        // one whose ink ends inside the half-point border at 350 pt.
        DrawInkAt(painter, QStringLiteral("Jc=1.00"), 55, 114);
        DrawInkAt(painter, QStringLiteral("1362.70kN/m"), 220, 114);
        DrawInkAt(painter, QStringLiteral("Tight"), 349.9, 114, true);
        // Row 2: a text whose baseline lies 1 pt below the row's bottom
        // border; a value with a smaller caption printed 2 pt over its end;
        // a Chinese caption inside its cell.
        DrawInkAt(painter, QStringLiteral("Aggregate"), 55, 141);
        DrawInkAt(painter, QStringLiteral("1828.23"), 160, 133);
        const double valueEnd = 160 + QFontMetricsF(text, &writer).tightBoundingRect(QStringLiteral("1828.23")).width() / kUnit;
        QFont small(QStringLiteral("DejaVu Sans"));
        small.setPixelSize(static_cast<int>(7 * kUnit));
        painter.setFont(small);
        DrawInkAt(painter, QStringLiteral("RSU"), valueEnd - 2.0, 133);
        // A chart below the table: its y axis ends on the "0" under the
        // time axis, a dotted marker line runs through the "1".
        painter.setFont(text);
        painter.drawLine(QPointF(60 * kUnit, 160 * kUnit), QPointF(300 * kUnit, 160 * kUnit));
        const QRectF zero = QFontMetricsF(text, &writer).tightBoundingRect(QStringLiteral("0"));
        DrawInkAt(painter, QStringLiteral("0"), 60 - zero.width() / kUnit / 2, 172);
        painter.drawLine(QPointF(60 * kUnit, 150 * kUnit), QPointF(60 * kUnit, (172 * kUnit + zero.top())));
        DrawInkAt(painter, QStringLiteral("1"), 148, 172);
        painter.setPen(QPen(Qt::black, 0.3 * kUnit, Qt::DotLine));
        const double one = 148 + QFontMetricsF(text, &writer).tightBoundingRect(QStringLiteral("1")).width() / kUnit / 2;
        painter.drawLine(QPointF(one * kUnit, 150 * kUnit), QPointF(one * kUnit, 190 * kUnit));
        painter.setPen(QPen(Qt::black, 0.5 * kUnit));
        QFont chinese(QStringLiteral("Noto Sans CJK SC"));
        chinese.setPixelSize(static_cast<int>(9 * kUnit));
        painter.setFont(chinese);
        DrawInkAt(painter, QStringLiteral("桩底反射时间"), 255, 133);
    }

    const std::vector<cellborders::Page> pages = cellborders::CheckPdf(pdf.toStdString());
    ASSERT_EQ(pages.size(), 1u);
    const cellborders::Page& page = pages.front();
    ASSERT_TRUE(page.error.empty()) << page.error;

    // The borders where they were drawn, within a dot of the rendering.
    std::vector<double> across;
    std::vector<double> down;
    for (const cellborders::RuledLine& l : page.lines)
        (l.down ? down : across).push_back(l.at);
    std::sort(across.begin(), across.end());
    std::sort(down.begin(), down.end());
    const std::vector<double> rows{100, 120, 140, 160};
    const std::vector<double> columns{50, 60, 150, 250, 350};
    ASSERT_EQ(across.size(), rows.size()) << page.Describe();
    ASSERT_EQ(down.size(), columns.size()) << page.Describe();
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_NEAR(across[i], rows[i], 0.5);
    for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_NEAR(down[i], columns[i], 0.5);

    using cellborders::Fault;
    const std::vector<Expected> expected{
        {Fault::CrossesBorder, "1362.70kN/m"},
        {Fault::TouchesBorder, "Tight"},
        {Fault::CrossesBorder, "Aggregate"},
        {Fault::TouchesWord, "1828.23"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.word);
        EXPECT_TRUE(std::any_of(page.findings.begin(), page.findings.end(), [&](const cellborders::Finding& f) {
            return f.fault == e.fault && (f.word.text == e.word || f.other.text == e.word);
        })) << page.Describe();
    }
    EXPECT_EQ(page.findings.size(), expected.size()) << page.Describe();
}
