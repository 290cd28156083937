// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTreeCtrlBT.h"

#include "AppSettings.h"
#include "FrameState.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Each item's integer: 0 on a file row, 0 or 1 on a file row without blows (see AddBlowItems and
// the double-click toggle), and the blow number 1..count on a blow row, so 0 is never a blow.
constexpr int kDataRole = Qt::UserRole;
// A bool per item; while it is true, drawRow paints the tick bitmap to the left of the item's
// text.
constexpr int kTickRole = Qt::UserRole + 1;

// The box glyph is 11 by 11 pixels; BoxGlyph's fixed coordinates (2, 5, 8) assume this size.
constexpr int kGlyphSize = 11;
constexpr int kTickWidth = 18;
constexpr int kTickHeight = 9;
// Between a glyph or the tick and the item text.
constexpr int kGlyphGap = 4;
// Where the text of a file row and of a blow row begins.
constexpr int kFileTextLeft = 4 + kGlyphSize + kGlyphGap;
// Worked out, file text starts 4 + 11 + 4 = 19 pixels in and blow text 19 + 18 + 8 = 45 pixels in;
// drawRow places the glyph and the tick by subtracting from these.
constexpr int kBlowTextLeft = kFileTextLeft + kTickWidth + 2 * kGlyphGap;

// Fixed colours rather than palette ones, since drawRow paints every row itself on white.
const QColor kTextNormal(0, 0, 0);
const QColor kTextSelected(255, 255, 255);
const QColor kTextMarked(0x80, 0x80, 0x80);
const QColor kRowLine(235, 235, 235);
const QColor kHoverFlat(0xEE, 0xEE, 0xEE);
const QColor kHoverDark(0x96, 0x96, 0x96);
const QColor kGradientStart(128, 160, 255);
const QColor kGradientEnd(196, 220, 247);

// A white square with a grey border, or a blue one when selected; minus draws only the horizontal
// bar, plus adds the vertical one, and tick draws a small green check inside.
QPixmap BoxGlyph(bool selected, bool plus, bool minus, bool tick)
{
    QPixmap pixmap(kGlyphSize, kGlyphSize);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(selected ? QColor(51, 102, 204) : QColor(128, 128, 128));
    p.drawRect(0, 0, kGlyphSize - 1, kGlyphSize - 1);
    p.setPen(QPen(Qt::black, 1));
    if (plus || minus)
        p.drawLine(2, 5, 8, 5);
    if (plus)
        p.drawLine(5, 2, 5, 8);
    if (tick) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 96, 0), 1.6));
        p.drawPolyline(QPolygonF({QPointF(2.0, 5.5), QPointF(4.5, 8.0), QPointF(9.0, 2.5)}));
    }
    return pixmap;
}

// The green check drawn beside the current blow, 18 by 9 on a transparent background so the row
// colour shows through.
QPixmap TickBitmap()
{
    QPixmap pixmap(kTickWidth, kTickHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 128, 0), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(5.0, 4.0), QPointF(8.5, 7.5), QPointF(16.5, 1.0)}));
    return pixmap;
}

// Every row is as tall as the tree's rows in the instrument software.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Keeps the style's width but forces the height, which agrees with setUniformRowHeights in the
    // constructor.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), CTreeCtrlBT::kRowHeight);
    }
};

QFont RowFont(bool bold)
{
    // The tree keeps the look of the instrument software: Arial in English,
    // SimSun (宋体) in Chinese, 12 pixels high.
    QFont font(g_UiLanguage == 1 ? QStringLiteral("Arial") : QStringLiteral("宋体"));
    font.setPixelSize(12);
    // drawRow asks for bold on top-level rows, so file names stand out from their blows.
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyleStrategy(QFont::PreferQuality);
    return font;
}

} // namespace

// The tick is drawn once here and reused for every row; the tree starts with the plus and minus
// glyphs.
CTreeCtrlBT::CTreeCtrlBT(FrameState& state, QWidget* parent) : QTreeWidget(parent), m_State(state), m_Tick(TickBitmap())
{
    setObjectName(QStringLiteral("BlowTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    // No branch decoration or indentation, because drawRow positions glyphs and text itself from
    // the fixed offsets.
    setRootIsDecorated(false);
    setIndentation(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without mouse tracking, mouseMoveEvent would only arrive while a button is held, and the
    // hover highlight would not follow the pointer.
    setMouseTracking(true);
    setUniformRowHeights(true);
    setItemDelegate(new RowHeightDelegate(this));
    setFocusPolicy(Qt::StrongFocus);
    // The rows paint their own colours on white.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    SetExpandGlyphs();
}

QTreeWidgetItem* CTreeCtrlBT::InsertFileItem(const QString& text)
{
    auto* item = new QTreeWidgetItem(this, QStringList(text));
    SetItemData(item, 0);
    return item;
}

// Blows are labelled "No.1 ", "No.2 " and so on and carry their number as data, which FindBlowItem
// matches. A file without blows gets data 1 when openFile is set, which the check glyphs then show
// as ticked.
void CTreeCtrlBT::AddBlowItems(QTreeWidgetItem* fileItem, int count, bool openFile)
{
    if (fileItem == nullptr)
        return;
    if (count <= 0) {
        SetItemData(fileItem, openFile ? 1 : 0);
        return;
    }
    QList<QTreeWidgetItem*> blows;
    blows.reserve(count);
    for (int i = 1; i <= count; ++i) {
        auto* item = new QTreeWidgetItem(QStringList(QStringLiteral("No.%1 ").arg(i)));
            SetItemData(item, i);
        blows.append(item);
    }
    fileItem->addChildren(blows);
}

void CTreeCtrlBT::SetItemTick(QTreeWidgetItem* item, bool tick)
{
    if (item != nullptr)
        item->setData(0, kTickRole, tick);
}

bool CTreeCtrlBT::HasTick(const QTreeWidgetItem* item) const
{
    return item != nullptr && item->data(0, kTickRole).toBool();
}

// A null item gives 0, the same value as a file row, so callers cannot mistake it for a blow.
int CTreeCtrlBT::ItemData(const QTreeWidgetItem* item)
{
    return item != nullptr ? item->data(0, kDataRole).toInt() : 0;
}

void CTreeCtrlBT::SetItemData(QTreeWidgetItem* item, int value)
{
    if (item != nullptr)
        item->setData(0, kDataRole, value);
}

void CTreeCtrlBT::SetExpandGlyphs()
{
    // Index 0 is the collapsed plus and index 1 the expanded minus; the two empty slots keep the
    // array at four entries for SetCheckGlyphs.
    m_Glyphs = {BoxGlyph(false, true, false, false), BoxGlyph(false, false, true, false), QPixmap(), QPixmap()};
    m_nGlyphCount = 2;
    m_nGlyphSet = 0;
    viewport()->update();
}

void CTreeCtrlBT::SetCheckGlyphs()
{
    // Indexed as drawRow picks them: 0 ticked and selected, 1 ticked, 2 empty and selected, 3
    // empty.
    m_Glyphs = {BoxGlyph(true, false, false, true), BoxGlyph(false, false, false, true),
                BoxGlyph(true, false, false, false), BoxGlyph(false, false, false, false)};
    m_nGlyphCount = 4;
    m_nGlyphSet = 1;
    viewport()->update();
}

void CTreeCtrlBT::ClearItems()
{
    // clear() deletes the items, so every remembered item pointer is dropped first; otherwise
    // drawRow and the handlers would touch freed items.
    m_pHoverItem = nullptr;
    m_pMarkedItem = nullptr;
    m_pCurrentBlowItem = nullptr;
    m_pCurrentFileItem = nullptr;
    clear();
}

void CTreeCtrlBT::CollapseCurrent()
{
    // With check boxes there is nothing to collapse; only the current file's selection goes.
    if (!IsExpandGlyphMode()) {
        if (m_pCurrentFileItem != nullptr)
            m_pCurrentFileItem->setSelected(false);
        return;
    }
    // m_pCurrentBlowItem keeps pointing at the blow; only its tick is removed.
    SetItemTick(m_pCurrentBlowItem, false);
    if (m_pCurrentFileItem != nullptr)
        m_pCurrentFileItem->setExpanded(false);
    viewport()->update();
}

QTreeWidgetItem* CTreeCtrlBT::FindBlowItem(int n) const
{
    // The blows are those of the open file; before a file item became
    // current, of the first file.
    const QTreeWidgetItem* file = m_pCurrentFileItem != nullptr ? m_pCurrentFileItem : topLevelItem(0);
    if (file == nullptr)
        return nullptr;
    // A linear search by data, not by position, so it needs the blow numbers AddBlowItems stored.
    for (int i = 0; i < file->childCount(); ++i) {
        if (ItemData(file->child(i)) == n)
            return file->child(i);
    }
    return nullptr;
}

bool CTreeCtrlBT::SelectBlow(int n)
{
    const int count = m_State.GetTestInfo().m_nBlowCount;
    // The test against the state's current blow makes a repeated selection a no-op that emits
    // nothing. Example: with 5 blows, n = 6 or n = 0 returns false.
    if (n < 1 || n > count || n == m_State.GetCurrentBlow())
        return false;
    QTreeWidgetItem* item = FindBlowItem(n);
    if (item == nullptr)
        return false;
    TickBlowItem(item);
    emit blowSelected();
    return true;
}

// Moves the tick and highlight like SelectBlow does, but emits no blowSelected and skips the range
// checks.
void CTreeCtrlBT::ShowCurrentBlow(int n)
{
    QTreeWidgetItem* item = FindBlowItem(n);
    if (item != nullptr && item != m_pCurrentBlowItem)
        TickBlowItem(item);
}

// Unlike MakeCurrent, it never null-checks item; every caller passes an item that FindBlowItem
// found.
void CTreeCtrlBT::TickBlowItem(QTreeWidgetItem* item)
{
    SetItemTick(m_pCurrentBlowItem, false);
    if (m_pCurrentBlowItem != nullptr)
        m_pCurrentBlowItem->setSelected(false);
    SetItemTick(item, true);
    m_pCurrentBlowItem = item;
    setCurrentItem(item);
    // The highlight goes with the blow, as after a click on it.
    item->setSelected(true);
    // The hover pointer follows too, so the hover gradient is not left on the row that was current
    // before.
    m_pHoverItem = item;
    scrollToItem(item);
    viewport()->update();
}

// The tick moves only with expansion glyphs; with check glyphs the tick role is left alone.
// repaint() paints at once, before blowSelected is emitted.
void CTreeCtrlBT::MakeCurrent(QTreeWidgetItem* item)
{
    if (IsExpandGlyphMode())
        SetItemTick(m_pCurrentBlowItem, false);
    if (m_pCurrentBlowItem != nullptr)
        m_pCurrentBlowItem->setSelected(false);
    setCurrentItem(item);
    item->setSelected(true);
    if (IsExpandGlyphMode())
        SetItemTick(item, true);
    m_pCurrentBlowItem = item;
    m_pHoverItem = item;
    viewport()->repaint();
    emit blowSelected();
}

bool CTreeCtrlBT::IsMarked(const QTreeWidgetItem* item) const
{
    // Only leaf rows while marking is on; item must not be null, which TextColor checks first.
    return m_bMarking && item->childCount() == 0 && m_State.IsHammerMarkedInvalid(ItemData(item));
}

QColor CTreeCtrlBT::TextColor(const QTreeWidgetItem* item, bool selected) const
{
    // Order of precedence: marked grey, then white for a selected row drawn with the gradient,
    // otherwise black.
    if (item == nullptr)
        return kTextNormal;
    if (IsMarked(item))
        return kTextMarked;
    if (selected && m_bRowGradient)
        return kTextSelected;
    return kTextNormal;
}

void CTreeCtrlBT::OnMarkInvalidHammer()
{
    // Works on the row ShowMarkingMenu remembered, not on the current selection.
    if (m_pMarkedItem == nullptr)
        return;
    m_State.SetHammerMarkedInvalid(ItemData(m_pMarkedItem), true);
    viewport()->update();
}

void CTreeCtrlBT::OnCancelMarking()
{
    if (m_pMarkedItem == nullptr)
        return;
    const int blow = ItemData(m_pMarkedItem);
    if (!m_State.IsHammerMarkedInvalid(blow))
        return;
    m_State.SetHammerMarkedInvalid(blow, false);
    viewport()->update();
}

void CTreeCtrlBT::ShowMarkingMenu(QTreeWidgetItem* item, const QPoint& globalPos)
{
    // m_pMarkedItem stays set after the menu closes; the two handlers read it when an action
    // fires.
    m_pMarkedItem = item;
    const bool english = g_UiLanguage == 1;
    const bool marked = m_State.IsHammerMarkedInvalid(ItemData(item));
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("MarkingMenu"));
    QAction* mark = menu.addAction(english ? QStringLiteral("Mark Invalid Hammer") : QStringLiteral("标记无效锤"));
    QAction* cancel = menu.addAction(english ? QStringLiteral("Cancel Marking") : QStringLiteral("取消标记"));
    // Exactly one action is enabled, depending on whether the blow is already marked.
    mark->setEnabled(!marked);
    cancel->setEnabled(marked);
    connect(mark, &QAction::triggered, this, &CTreeCtrlBT::OnMarkInvalidHammer);
    connect(cancel, &QAction::triggered, this, &CTreeCtrlBT::OnCancelMarking);
    menu.exec(globalPos);
}

// Replaces the default row painting entirely; the base drawRow is never called.
void CTreeCtrlBT::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QTreeWidgetItem* item = itemFromIndex(index);
    if (item == nullptr)
        return;
    // A row counts as a file row when it is top-level or has children, so a file without blows is
    // still a file row.
    const bool fileRow = item->childCount() > 0 || item->parent() == nullptr;
    const bool selectedBit = item->isSelected();
    // The blow highlight needs focus, but the glyph choice below uses the selection alone.
    const bool selected = selectedBit && hasFocus();
    const bool hovered = item == m_pHoverItem;
    // The row spans the whole viewport width and stops one pixel short, leaving room for the
    // separator line.
    const QRect row(option.rect.left(), option.rect.top(), viewport()->width(), option.rect.height() - 1);

    painter->save();
    painter->fillRect(option.rect, Qt::white);
    if (fileRow) {
        if (m_bRowGradient) {
            QLinearGradient gradient(row.topLeft(), row.topRight());
            gradient.setColorAt(0.0, kGradientStart);
            gradient.setColorAt(1.0, kGradientEnd);
            painter->fillRect(row, gradient);
        } else if (hovered) {
            painter->fillRect(row, kHoverFlat);
        }
    } else if (selected) {
        painter->fillRect(row, kHoverFlat);
    } else if (hovered) {
        QLinearGradient gradient(row.topLeft(), row.topRight());
        gradient.setColorAt(0.0, kHoverFlat);
        gradient.setColorAt(1.0, kHoverDark);
        painter->fillRect(row, gradient);
    }
    painter->setPen(kRowLine);
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());

    const int textLeft = row.left() + (item->parent() == nullptr ? kFileTextLeft : kBlowTextLeft);
    if (fileRow && m_nGlyphCount > 0) {
        // With check boxes the tick stands where the expansion would.
        const bool expanded = IsExpandGlyphMode() ? item->isExpanded() : ItemData(item) == 1;
        int image = expanded ? 1 : 0;
        if (m_nGlyphCount == 4)
            image = expanded ? (selectedBit ? 0 : 1) : (selectedBit ? 2 : 3);
        const QPixmap& glyph = m_Glyphs[static_cast<std::size_t>(image)];
        // For a file row the glyph lands at 19 - 11 - 4 = 4 pixels from the left, centred
        // vertically.
        painter->drawPixmap(textLeft - glyph.width() - kGlyphGap, row.top() + (row.height() - glyph.height()) / 2,
                            glyph);
    }
    // For a blow row the tick lands at 45 - (18 + 4) = 23 pixels, between the file glyph's column
    // and the text.
    if (HasTick(item))
        painter->drawPixmap(textLeft - (m_Tick.width() + kGlyphGap),
                            row.top() + (row.height() - m_Tick.height()) / 2, m_Tick);

    painter->setFont(RowFont(item->parent() == nullptr));
    painter->setPen(TextColor(item, selected));
    const QRect textRect(textLeft, row.top() + 1, row.right() - textLeft, row.height() - 2);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item->text(0));
    painter->restore();
}

void CTreeCtrlBT::mousePressEvent(QMouseEvent* event)
{
    // The base handler is never called, so Qt does not select or expand on a press; MakeCurrent
    // does the selecting.
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::RightButton) {
        // The marking menu opens only for leaf rows while marking is on; any other right click is
        // swallowed.
        if (item != nullptr && m_bMarking && item->childCount() == 0)
            ShowMarkingMenu(item, event->globalPosition().toPoint());
        return;
    }
    // Clicks on files with blows do nothing: they open by double click.
    if (event->button() == Qt::LeftButton && item != nullptr && item->childCount() == 0)
        MakeCurrent(item);
}

void CTreeCtrlBT::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item != nullptr)
        m_pHoverItem = item;
    // The cases run in order: first a different file with blows is reported for opening, then with
    // check glyphs any row's data toggles between 0 and 1, then a file's expansion flips.
    if (item != nullptr && item != m_pCurrentFileItem && item->childCount() > 0) {
        emit fileActivated(item);
        return;
    }
    if (item != nullptr && !IsExpandGlyphMode()) {
        SetItemData(item, ItemData(item) == 1 ? 0 : 1);
        viewport()->update();
        emit checkToggled(item);
        return;
    }
    if (item != nullptr && item->childCount() > 0) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CTreeCtrlBT::mouseMoveEvent(QMouseEvent* event)
{
    // The hover only changes when the pointer is over a row, so moving over empty space keeps the
    // last one lit.
    QTreeWidget::mouseMoveEvent(event);
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item != nullptr && item != m_pHoverItem) {
        m_pHoverItem = item;
        viewport()->update();
    }
}

void CTreeCtrlBT::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool jump =
        key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    // The jump keys need a current blow, because JumpToBlow compares rows with that blow's parent.
    if (IsExpandGlyphMode() && jump && m_pCurrentBlowItem != nullptr) {
        JumpToBlow(event);
        return;
    }
    if (!IsExpandGlyphMode() || (key != Qt::Key_Up && key != Qt::Key_Down)) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    // The step goes from the state's current blow, not from the tree's caret; the returned n is
    // below 1 when no valid blow lies that way.
    const int n = m_State.NeighbourValidBlow(m_State.GetCurrentBlow(), key == Qt::Key_Down ? 1 : -1);
    if (n < 1) {
        // At the first or last valid blow the key goes nowhere.
        event->accept();
        return;
    }
    // When SelectBlow refuses, for instance because no row carries that number, the tree handles
    // the key itself.
    if (!SelectBlow(n))
        QTreeWidget::keyPressEvent(event);
}

void CTreeCtrlBT::JumpToBlow(QKeyEvent* event)
{
    // Home, End and the page keys choose a blow as a click on it does: the
    // caret's move picks the row, and that blow, or the nearest valid one
    // back towards where the caret came from, becomes current. A move out
    // of the open file's blows stops at its first or last valid blow.
    event->accept();
    const int key = event->key();
    const int forward = key == Qt::Key_End || key == Qt::Key_PageDown ? 1 : -1;
    const int count = m_State.GetTestInfo().m_nBlowCount;
    int n = -1;
    if (key == Qt::Key_Home || key == Qt::Key_End) {
        // Example: Home searches forward from 0 for the first valid blow; End searches backward
        // from count + 1 for the last one.
        n = m_State.NeighbourValidBlow(forward > 0 ? count + 1 : 0, -forward);
    } else {
        QTreeWidgetItem* before = currentItem();
        QTreeWidget::keyPressEvent(event);
        QTreeWidgetItem* reached = currentItem();
        // The caret's move only measures where the key would go; SelectBlow then makes the chosen
        // blow current through TickBlowItem.
        setCurrentItem(before);
        const bool blowRow = reached != nullptr && reached->parent() != nullptr
                             && reached->parent() == m_pCurrentBlowItem->parent();
        const int target = blowRow ? ItemData(reached) : (forward > 0 ? count + 1 : 0);
        const bool valid = target >= 1 && target <= count && m_State.IsBlowValid(target);
        // Example: with 20 blows, PageDown reaching blow 12 when it is invalid searches back from
        // 12 towards the blow it started from.
        n = valid ? target : m_State.NeighbourValidBlow(target, -forward);
    }
    if (n >= 1)
        SelectBlow(n);
}
