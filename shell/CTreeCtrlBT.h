// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QPixmap>
#include <QTreeWidget>

#include <array>

class FrameState;
class QMenu;

// The blow tree of the side panel: the data files of the opened folder as
// top-level items and, under each, its blows "No.1 ", "No.2 ", ... The tree
// paints every row itself: a plus or minus box in front of a file (or a
// check box while a folder of CASE results is listed), a tick in front of
// the current blow, blows marked invalid in grey.
//
// A click on a blow makes it the current blow item and tells the panel
// (blowSelected); Up and Down step to the neighbouring valid blow; a double
// click on another file asks the panel to open it (fileActivated); in a
// VMD3 set the right mouse button marks a blow invalid or cancels the mark.
//
// Item data: a blow item holds its blow number; a file item holds 0, or,
// without blow items, its check state (1 ticked).
class CTreeCtrlBT : public QTreeWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 25;

    explicit CTreeCtrlBT(FrameState& state, QWidget* parent = nullptr);

    // A top-level file item, last.
    QTreeWidgetItem* InsertFileItem(const QString& text);
    // Blow items 1 to count under the file; with count 0 the file item's
    // check state becomes openFile.
    void AddBlowItems(QTreeWidgetItem* fileItem, int count, bool openFile);
    // Shows or removes the tick in front of the item.
    void SetItemTick(QTreeWidgetItem* item, bool tick);
    bool HasTick(const QTreeWidgetItem* item) const;
    static int ItemData(const QTreeWidgetItem* item);
    static void SetItemData(QTreeWidgetItem* item, int value);

    // The plus and minus boxes (a record's blows can be opened) or the
    // check boxes (a list of CASE results is ticked for reports).
    void SetExpandGlyphs();
    void SetCheckGlyphs();
    bool IsExpandGlyphMode() const { return m_nGlyphSet == 0; }
    // File rows in a blue gradient and the selected row in white text.
    void SetRowGradient(bool on) { m_bRowGradient = on; }
    bool GetRowGradient() const { return m_bRowGradient; }
    // The marking menu is offered, and marks are shown, only while set.
    void SetMarkingEnabled(bool on) { m_bMarking = on; }
    bool IsMarkingEnabled() const { return m_bMarking; }

    QTreeWidgetItem* GetCurrentBlowItem() const { return m_pCurrentBlowItem; }
    void SetCurrentBlowItem(QTreeWidgetItem* item) { m_pCurrentBlowItem = item; }
    QTreeWidgetItem* GetCurrentFileItem() const { return m_pCurrentFileItem; }
    void SetCurrentFileItem(QTreeWidgetItem* item) { m_pCurrentFileItem = item; }
    // Removes every item; the current items are forgotten.
    void ClearItems();
    // Before another file is shown: the current file's tick and expansion
    // (or, with check boxes, its selection) go.
    void CollapseCurrent();
    // Makes blow n of the open file the current blow item and tells the
    // panel. False when n is not another blow of the record or the tree
    // does not list it.
    bool SelectBlow(int n);
    // Puts the tick and the selection back on blow n, the blow shown, after
    // the record refused the one chosen; tells nobody.
    void ShowCurrentBlow(int n);
    // The blow item of the open file for blow n; nullptr when not listed.
    QTreeWidgetItem* FindBlowItem(int n) const;

    // The marking menu's commands for the blow of the last right click.
    void OnMarkInvalidHammer();
    void OnCancelMarking();
    // The colour the item's text is drawn in.
    QColor TextColor(const QTreeWidgetItem* item, bool selected) const;

signals:
    // A blow item was made current by a click or a key.
    void blowSelected();
    // Another file with blow items was double-clicked.
    void fileActivated(QTreeWidgetItem* item);
    // With check boxes: an item's tick was toggled by a double click.
    void checkToggled(QTreeWidgetItem* item);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Home, End, Page Up and Page Down among the open file's blows.
    void JumpToBlow(QKeyEvent* event);
    void MakeCurrent(QTreeWidgetItem* item);
    // The tick, the selection and the view move to the blow item.
    void TickBlowItem(QTreeWidgetItem* item);
    void ShowMarkingMenu(QTreeWidgetItem* item, const QPoint& globalPos);
    bool IsMarked(const QTreeWidgetItem* item) const;

    FrameState& m_State;
    // The glyph images: two (collapsed, expanded) or four (ticked and
    // selected, ticked, selected, empty).
    std::array<QPixmap, 4> m_Glyphs;
    int m_nGlyphCount = 0;
    int m_nGlyphSet = 0;
    QPixmap m_Tick;
    bool m_bRowGradient = true;
    bool m_bMarking = false;
    QTreeWidgetItem* m_pHoverItem = nullptr;
    QTreeWidgetItem* m_pMarkedItem = nullptr;
    QTreeWidgetItem* m_pCurrentBlowItem = nullptr;
    QTreeWidgetItem* m_pCurrentFileItem = nullptr;
};
