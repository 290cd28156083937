// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CBndSetDlg.h"

#include "AppSettings.h"
#include "CEditListCtrl.h"
#include "CListCtrlEdit.h"
#include "CTvxModel.h"
#include "MessageSink.h"
#include "ModelFieldEdit.h"
#include "ProgramUtils.h"
#include "ResultSummary.h"
#include "TvxAnViewLogic.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

using namespace BndSetLogic;

namespace {

// Any language setting other than 1 shows the Chinese texts, for headers, labels and messages
// alike.
bool Chinese()
{
    return g_UiLanguage != 1;
}

// Both texts are read as UTF-8, so the Chinese literals keep their characters.
QString Text(const char* en, const char* zh)
{
    return QString::fromUtf8(Chinese() ? zh : en);
}

// Shown cells and the comparison in StoreToModel both use this two-decimal text, so an untouched
// cell matches the text of its stored value.
QString Fixed2(float v)
{
    return QString::fromStdString(FormatFixed2(v));
}

// The main Return key and the keypad Enter both count.
bool IsEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// The toe edits' names in messages, in the order of the edits.
QString ToeLabel(int k)
{
    // k / 2 picks the letter and the parity the bound, matching m_Bottom's order: k = 3 gives Ql
    // Lower limit.
    static constexpr std::array<const char*, 3> kNames = {"Rl", "Ql", "Js"};
    return QString::fromLatin1(kNames[static_cast<std::size_t>(k / 2)]) + QLatin1Char(' ')
           + (k % 2 == 0 ? Text("Upper limit", "上限") : Text("Lower limit", "下限"));
}

} // namespace

CBndSetDlg::CBndSetDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Text("Border Set", "边界设置"));

    auto* side = new QGroupBox(Text("Pile Side Set", "桩侧设置"), this);
    m_pGrid = new CEditListCtrl(side);
    m_pGrid->setColumnCount(kColumns);
    m_pGrid->verticalHeader()->hide();
    m_pGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList headers;
    for (int c = 0; c < kColumns; ++c) {
        headers << QString::fromStdString(ColumnHeader(c, Chinese()));
        m_pGrid->SetColumnEditable(c, true);
    }
    m_pGrid->setHorizontalHeaderLabels(headers);
    m_pGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Nine empty rows until SetModel loads the model's layers, which resets the row count.
    m_pGrid->setRowCount(9);
    // Each finished cell edit is judged by CommitCellEdit; only the row, column and new text are
    // used.
    m_pGrid->SetEditValidator([this](QWidget*, int row, int column, const QString& text, const QString&) {
        return CommitCellEdit(row, column, text);
    });
    m_pGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click anywhere in the grid offers Add Soil Layer, which always appends at the
    // bottom, whatever row lay under the pointer.
    connect(m_pGrid, &QWidget::customContextMenuRequested, this, &CBndSetDlg::OnGridMouseDown);
    // Enter in the cell editor commits the cell and then stores like Enter
    // anywhere else in the dialog; the editor keeps Enter from the dialog.
    m_pGrid->ShowEditor(false, -1, -1, QRect());
    m_pGrid->Editor()->installEventFilter(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->addWidget(m_pGrid);

    auto* bottom = new QGroupBox(Text("Pile Bottom Set", "桩底设置"), this);
    auto* bottomLayout = new QVBoxLayout(bottom);
    for (int g = 0; g < 3; ++g) {
        static constexpr std::array<const char*, 3> kGroups = {"Rl", "Ql", "Js"};
        auto* group = new QGroupBox(QString::fromLatin1(kGroups[static_cast<std::size_t>(g)]), bottom);
        auto* rows = new QGridLayout(group);
        for (int r = 0; r < 2; ++r) {
            // Upper at r = 0 and lower at r = 1 give k = 2g + r the order of ToeBounds, ToeLabel
            // and ToeCellRange: even k upper, odd k lower.
            const auto k = static_cast<std::size_t>(2 * g + r);
            m_Bottom[k] = new QLineEdit(group);
            rows->addWidget(new QLabel(r == 0 ? Text("Upper limit", "上限") : Text("Lower limit", "下限"), group),
                            r, 0);
            rows->addWidget(m_Bottom[k], r, 1);
        }
        bottomLayout->addWidget(group);
    }
    bottomLayout->addStretch();

    m_pDefault = new QPushButton(Text("Default", "默认值"), this);
    m_pOk = new QPushButton(Text("OK", "确定"), this);
    m_pCancel = new QPushButton(Text("Cancel", "取消"), this);
    // Enter stores without closing; only the OK button closes.
    for (QPushButton* b : {m_pDefault, m_pOk, m_pCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(m_pDefault, &QPushButton::clicked, this, &CBndSetDlg::OnDefault);
    connect(m_pOk, &QPushButton::clicked, this, &CBndSetDlg::OnOkButton);
    // Cancel closes without storing, but bounds already stored by an Enter stay in the model.
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pDefault);
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);

    auto* body = new QHBoxLayout;
    body->addWidget(side, 1);
    body->addWidget(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    resize(820, 520);
}

void CBndSetDlg::SetModel(CTvxModel* model)
{
    m_pModel = model;
    LoadFromModel();
}

int CBndSetDlg::GridRows() const
{
    // Adds the header row, so that the count compares with kMaxGridRows: 51 layer rows make 52 and
    // refuse another.
    return m_pGrid->rowCount() + 1;
}

void CBndSetDlg::SetRow(int row, const LayerRow& values)
{
    // Cells missing after clearContents or a larger row count get new items; existing ones only
    // change their text.
    for (int c = 0; c < kColumns; ++c) {
        const QString text = Fixed2(values[static_cast<std::size_t>(c)]);
        if (QTableWidgetItem* cell = m_pGrid->item(row, c))
            cell->setText(text);
        else
            m_pGrid->setItem(row, c, new QTableWidgetItem(text));
    }
}

void CBndSetDlg::ShowToeBounds(const ToeBounds& toe)
{
    // Toe values use FormatModelField, and ReadToeBounds compares the fields against the same
    // formatting.
    const std::array<float, 6> values = {toe.rUpper, toe.rLower, toe.qUpper, toe.qLower, toe.jUpper, toe.jLower};
    for (std::size_t k = 0; k < values.size(); ++k)
        m_Bottom[k]->setText(QString::fromStdString(TvxAnViewLogic::FormatModelField(values[k])));
}

void CBndSetDlg::LoadFromModel()
{
    if (m_pModel == nullptr)
        return;
    const std::vector<LayerRow> layers = LoadLayers(*m_pModel);
    m_pGrid->clearContents();
    // The row count becomes the model's layer count, dropping rows added or defaulted before.
    m_pGrid->setRowCount(static_cast<int>(layers.size()));
    for (std::size_t i = 0; i < layers.size(); ++i)
        SetRow(static_cast<int>(i), layers[i]);
    ShowToeBounds(LoadToeBounds(*m_pModel));
}

std::optional<float> CBndSetDlg::CellNumber(int row, int column) const
{
    // Empty for a missing cell or text that is no number; any float is accepted, as this value
    // serves only as an old value or as the partner in a pair check.
    const QTableWidgetItem* cell = m_pGrid->item(row, column);
    if (cell == nullptr)
        return std::nullopt;
    float v = 0.0f;
    const float big = std::numeric_limits<float>::max();
    if (TvxAnViewLogic::ReadModelField(cell->text().toStdString(), -big, big, v) != TvxAnViewLogic::FieldCheck::Ok)
        return std::nullopt;
    return v;
}

bool CBndSetDlg::CommitCellEdit(int row, int column, const QString& text)
{
    const CellRange range = CellRangeFor(column);
    const ModelField field{QString::fromStdString(ColumnHeader(column, Chinese())), range.min, range.max};
    // An empty or unreadable cell passes 0 as the old value.
    const float old = CellNumber(row, column).value_or(0.0f);
    float value = old;
    if (!ReadModelText(text, field, old, value))
        return false;
    const int pair = PairColumn(column);
    // An empty or unreadable partner cell skips the pair check, so the two bounds of a row can be
    // typed in either order.
    const std::optional<float> other = pair >= 0 ? CellNumber(row, pair) : std::nullopt;
    if (other) {
        const PairCheck check = CheckPair(column, value, *other);
        if (check != PairCheck::Ok) {
            const QTableWidgetItem* otherCell = m_pGrid->item(row, pair);
            // row + 1 counts rows from 1; the typed text and the partner's text appear as the
            // engineer sees them.
            const PairFault fault{check,
                                  row + 1,
                                  ColumnHeader(column, Chinese()),
                                  text.trimmed().toStdString(),
                                  ColumnHeader(pair, Chinese()),
                                  otherCell != nullptr ? otherCell->text().toStdString() : std::string()};
            ShowMessage(PairMessage(fault, Chinese()), "Error", MsgBox::MB_OK | MsgBox::MB_ICONERROR);
            return false;
        }
    }
    return true;
}

// toe comes in holding the model's values and is overwritten only after all six fields read; the
// first refusal returns with toe unchanged.
bool CBndSetDlg::ReadToeBounds(ToeBounds& toe)
{
    std::array<float, 6> values{};
    const std::array<float, 6> old = {toe.rUpper, toe.rLower, toe.qUpper, toe.qLower, toe.jUpper, toe.jLower};
    for (std::size_t k = 0; k < values.size(); ++k) {
        // A field as the dialog showed it keeps the model's own value: its
        // rounded text would replace it.
        if (m_Bottom[k]->text() == QString::fromStdString(TvxAnViewLogic::FormatModelField(old[k]))) {
            values[k] = old[k];
            continue;
        }
        const CellRange range = ToeCellRange(static_cast<int>(k));
        if (!ReadModelValue(m_Bottom[k], ModelField{ToeLabel(static_cast<int>(k)), range.min, range.max}, old[k],
                            values[k])) {
            // The message names the value kept: the field shows it again.
            ShowModelValue(m_Bottom[k], old[k]);
            return false;
        }
    }
    toe = {values[0], values[1], values[2], values[3], values[4], values[5]};
    return true;
}

bool CBndSetDlg::StoreToModel()
{
    if (m_pModel == nullptr)
        return false;
    // Toe bounds are read and checked before any layer, and every refusal returns before
    // StoreBounds, so a failed store leaves the model as it was.
    ToeBounds toe = LoadToeBounds(*m_pModel);
    if (!ReadToeBounds(toe))
        return false;
    // Only the toe is checked for crossed pairs here; layer pairs are checked cell by cell in
    // CommitCellEdit.
    if (ToeBoundsCrossed(toe)) {
        ShowInfoBox(BottomErrorMessage(Chinese()));
        return false;
    }
    // The model keeps the first 50 layers; rows below them are not read.
    const int count = std::min(m_pGrid->rowCount(), CTvxModel::kMaxLayers);
    // A cell that reads as the model's value of its place, to the two
    // decimals shown, keeps that value: confirming the table as it stands
    // changes no bound.
    const std::vector<LayerRow> stored = LoadLayers(*m_pModel);
    std::vector<LayerRow> layers;
    for (int i = 0; i < count; ++i) {
        LayerRow row{};
        for (int c = 0; c < kColumns; ++c) {
            const auto k = static_cast<std::size_t>(c);
            const QTableWidgetItem* cell = m_pGrid->item(i, c);
            const auto at = static_cast<std::size_t>(i);
            // Rows past the model's current layers, such as ones just added, have no stored value
            // and are always read from their text.
            if (cell != nullptr && at < stored.size() && cell->text() == Fixed2(stored[at][k])) {
                row[k] = stored[at][k];
                continue;
            }
            const CellRange range = CellRangeFor(c);
            // The label carries the row counted from 1, naming the cell a refusal is about.
            const ModelField field{QString::fromStdString(ColumnHeader(c, Chinese())) + QStringLiteral(" (%1)").arg(i + 1),
                                   range.min, range.max};
            // A missing cell is read as empty text, with 0 as the old value.
            if (!ReadModelText(cell != nullptr ? cell->text() : QString(), field, 0.0f, row[k]))
                return false;
        }
        layers.push_back(row);
    }
    StoreBounds(*m_pModel, layers, toe);
    return true;
}

// Callers from Enter ignore the result: a refusal has already shown its message, and the dialog
// stays open either way.
bool CBndSetDlg::ApplyBounds()
{
    return StoreToModel();
}

void CBndSetDlg::OnOkButton()
{
    // An open editor is committed first so that its text is in the table StoreToModel reads; the
    // dialog closes only when the store succeeds.
    if (m_pGrid->Editor()->isVisible())
        m_pGrid->OnEndEdit(EditEnd::Enter);
    if (StoreToModel())
        accept();
}

void CBndSetDlg::OnDefault()
{
    if (m_pModel == nullptr)
        return;
    // Only the grid and the toe fields change; the model takes the defaults on Enter or OK.
    const float L = m_pModel->GetPileLength();
    const std::vector<LayerRow> layers = DefaultLayerTable(L);
    m_pGrid->clearContents();
    // Less the header row: L = 104 gives 51 rows, 50 default layers and one empty row, which
    // StoreToModel does not read since it stops at kMaxLayers.
    m_pGrid->setRowCount(DefaultGridRows(L) - 1);
    for (std::size_t i = 0; i < layers.size(); ++i)
        SetRow(static_cast<int>(i), layers[i]);
    // The toe bounds come from the model's area and perimeter, not from its present toe bounds.
    ShowToeBounds(DefaultToeBounds(m_pModel->GetArea(), m_pModel->GetPerimeter()));
}

void CBndSetDlg::OnAddSolum()
{
    if (GridRows() >= kMaxGridRows) {
        // In Chinese the caption is the application's name, in English Error.
        const std::string caption = Chinese() ? QCoreApplication::applicationName().toStdString() : "Error";
        ShowMessage(AppendRefusedMessage(Chinese()), caption, MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        return;
    }
    const int row = m_pGrid->rowCount();
    m_pGrid->setRowCount(row + 1);
    // The new row takes AddedLayer's values at the bottom of the grid.
    SetRow(row, AddedLayer());
}

void CBndSetDlg::OnGridMouseDown(QPoint pos)
{
    // When the grid is full, only the refusal shows and the menu does not open.
    if (GridRows() >= kMaxGridRows) {
        ShowMessage(AppendRefusedMessage(Chinese()), "Error", MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        return;
    }
    QMenu menu(this);
    menu.addAction(Text("Add Soil Layer", "添加土层"), this, &CBndSetDlg::OnAddSolum);
    menu.exec(m_pGrid->viewport()->mapToGlobal(pos));
}

void CBndSetDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter stores the bounds and leaves the dialog open; other keys, such as Escape, go on to
    // QDialog.
    if (IsEnter(event)) {
        event->accept();
        ApplyBounds();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CBndSetDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the cell editor commits the cell before storing, so the text just typed is part of
    // the table read; returning true ends the key's handling here.
    if (watched == m_pGrid->Editor() && event->type() == QEvent::KeyPress
        && IsEnter(static_cast<QKeyEvent*>(event))) {
        m_pGrid->OnEndEdit(EditEnd::Enter);
        ApplyBounds();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
