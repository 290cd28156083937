// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "TwoPanelPage.h"

#include "ValueColumn.h"
#include "ReadoutField.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScopedValueRollback>

#include <algorithm>

// Mouse tracking makes Qt deliver moves with no button held; without it the cursor would follow
// the pointer only while dragging.
TwoPanelPage::TwoPanelPage(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    // The page paints every pixel of its plot itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Object name of a row's label from its id: 1201 gives "label1201".
QString TwoPanelPage::LabelName(int id)
{
    return QStringLiteral("label%1").arg(id);
}

// Creates the two group boxes, then a label and a read-only field for each row in the span's
// order, so row i of the span is index i for GetValueField, GetValueLabel and LayoutGroup. All are
// children of the page; none is placed until LayoutGroup runs.
void TwoPanelPage::MakeValueColumn(const QString& upperTitle, const QString& lowerTitle,
                                   std::span<const ValueRow> rows)
{
    m_pGroups[0] = new QGroupBox(upperTitle, this);
    m_pGroups[0]->setObjectName(QStringLiteral("group1103"));
    m_pGroups[1] = new QGroupBox(lowerTitle, this);
    m_pGroups[1]->setObjectName(QStringLiteral("group1104"));
    for (const ValueRow& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.caption), this);
        label->setObjectName(LabelName(row.labelId));
        m_pLabels.push_back(label);
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("field%1").arg(row.fieldId));
        field->setReadOnly(true);
        MakeReadoutField(field);
        m_pFields.push_back(field);
    }
}

QGroupBox* TwoPanelPage::GetGroup(int index) const
{
    // Any index but 0 or 1 gives null rather than reading outside the array.
    return index == 0 || index == 1 ? m_pGroups[static_cast<std::size_t>(index)] : nullptr;
}

QLineEdit* TwoPanelPage::GetValueField(int row) const
{
    return row >= 0 && row < static_cast<int>(m_pFields.size()) ? m_pFields[static_cast<std::size_t>(row)] : nullptr;
}

QLabel* TwoPanelPage::GetValueLabel(int row) const
{
    return row >= 0 && row < static_cast<int>(m_pLabels.size()) ? m_pLabels[static_cast<std::size_t>(row)] : nullptr;
}

// Unlike the getters it checks nothing: group must be 0 or 1 and rows firstRow .. firstRow +
// rowCount - 1 must already exist.
void TwoPanelPage::LayoutGroup(int left, int top, int right, int bottom, int firstRow, int rowCount, int group)
{
    const QRect box = ValueColumn::GroupBox(left, top, right, bottom);
    m_pGroups[static_cast<std::size_t>(group)]->setGeometry(box);
    // r is the row's place within the group, which PlaceRow spaces by; row is its index in the
    // page's lists.
    for (int r = 0; r < rowCount; ++r) {
        const auto row = static_cast<std::size_t>(firstRow + r);
        ValueColumn::PlaceRow(box, r, rowCount, m_pLabels[row], m_pFields[row]);
    }
}

QRect TwoPanelPage::GetPlotRect() const
{
    // Clamped at zero, so a page narrower than the column gets an empty plot, which paintEvent and
    // mouseMoveEvent skip; a page 500 wide gets a plot 340 wide.
    return {0, 0, std::max(0, width() - ValueColumn::kWidth), height()};
}

const QImage* TwoPanelPage::RenderBitmap(const QRect& rect)
{
    // At least 1 x 1 so the image is never null, while PaintPage still gets the rectangle's own
    // size.
    QImage image(std::max(rect.width(), 1), std::max(rect.height(), 1), QImage::Format_RGB32);
    {
        // Scoped so that painting ends before the picture is copied into m_PageBitmap.
        QPainter painter(&image);
        PaintPage(painter, rect.width(), rect.height());
    }
    m_PageBitmap = image;
    return &m_PageBitmap;
}

void TwoPanelPage::DrawCursor(QPainter& painter) const
{
    const QRect plot = GetPlotRect();
    // A cursor kept from a wider plot, at or right of the plot's width, is not drawn.
    if (m_CursorPoint.x() >= plot.width())
        return;
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(m_CursorPoint.x(), 0, m_CursorPoint.x(), plot.height() - 1);
}

void TwoPanelPage::paintEvent(QPaintEvent* /*event*/)
{
    const QRect plot = GetPlotRect();
    QPainter painter(this);
    // The opaque-paint attribute stops Qt erasing the widget, so the value column's background is
    // filled on every paint.
    painter.fillRect(QRect(plot.width(), 0, width() - plot.width(), height()), palette().window());
    if (plot.isEmpty())
        return;
    // A cursor-only paint reuses the kept picture unless the plot changed size since it was
    // rendered; any other paint renders afresh.
    if (!m_bCursorOnly || m_PageBitmap.size() != plot.size())
        RenderBitmap(plot);
    painter.drawImage(0, 0, m_PageBitmap);
    DrawCursor(painter);
}

void TwoPanelPage::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    const int plotWidth = GetPlotRect().width();
    QPoint point = event->position().toPoint();
    // Moves with no record, over a plot under one pixel wide or right of the plot leave the cursor
    // and values as they were.
    if (!HasRecord() || plotWidth < 1 || point.x() > plotWidth - 1)
        return;
    // A point at x 170 of a plot 340 wide gives 0.5.
    float fraction = static_cast<float>(point.x()) / static_cast<float>(plotWidth);
    SnapCursor(point, fraction);
    m_CursorPoint = point;
    m_fCursorFraction = fraction;
    {
        // The flag holds only for the synchronous repaint and is restored after it, so any later
        // paint renders afresh.
        const QScopedValueRollback<bool> cursorOnly(m_bCursorOnly, true);
        repaint(GetPlotRect());
    }
    // Runs after the new point and fraction are stored.
    UpdateValues();
}
