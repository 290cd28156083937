// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>
#include <span>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;

// What the two-panel wave pages of the measured-wave tab view share: the
// plot left of a value column of ValueColumn::kWidth pixels, the picture
// kept from the last render, and the cursor that follows the mouse over it.
// Every paint renders the page afresh through PaintPage; a mouse move only
// copies the kept picture, draws the cursor line and asks for the values
// under it.
class TwoPanelPage : public QWidget {
    Q_OBJECT

public:
    // One row of the value column: the ids that name its label ("label1201")
    // and its read-only value field ("field1090"), and the label's text.
    struct ValueRow {
        int labelId;
        int fieldId;
        const char* caption;
    };

    explicit TwoPanelPage(QWidget* parent = nullptr);

    // Draws the page, width x height pixels, on any painter: the screen, a
    // picture export, a printer.
    virtual void PaintPage(QPainter& painter, int width, int height) = 0;
    virtual void UpdateValues() = 0;
    // Renders the page into its own picture of the rectangle's size; the
    // picture stays owned by the page, valid until the next render.
    const QImage* RenderBitmap(const QRect& rect);

    // The plot area left of the value column.
    QRect GetPlotRect() const;
    float GetCursorFraction() const { return m_fCursorFraction; }
    QPoint GetCursorPoint() const { return m_CursorPoint; }
    // Group box 0 (upper) or 1 (lower) of the value column; null otherwise.
    QGroupBox* GetGroup(int index) const;
    // The value field and the label of a row; null outside the rows.
    QLineEdit* GetValueField(int row) const;
    QLabel* GetValueLabel(int row) const;

protected:
    static QString LabelName(int id);
    // Makes the two group boxes ("group1103" above, "group1104" below) and
    // the rows.
    void MakeValueColumn(const QString& upperTitle, const QString& lowerTitle, std::span<const ValueRow> rows);
    // Moves group box `group` into the band from (left, top) to (right,
    // bottom) and spreads rows firstRow .. firstRow + rowCount - 1 over it.
    void LayoutGroup(int left, int top, int right, int bottom, int firstRow, int rowCount, int group);

    // May move a cursor placed at point (and its fraction of the record)
    // onto a mark of the page; by default it stays.
    virtual void SnapCursor(QPoint& /*point*/, float& /*fraction*/) const {}
    // Whether the page has a record whose values the cursor reads.
    virtual bool HasRecord() const = 0;

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    // The cursor's place as a fraction of the record.
    float m_fCursorFraction = 0.0f;
    QPoint m_CursorPoint;
    QImage m_PageBitmap;
    std::array<QGroupBox*, 2> m_pGroups{};
    std::vector<QLabel*> m_pLabels;
    std::vector<QLineEdit*> m_pFields;

private:
    void DrawCursor(QPainter& painter) const;

    // The paint under way only moves the cursor.
    bool m_bCursorOnly = false;
};
