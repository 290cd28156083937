// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "BndSetLogic.h"

#include <QDialog>

#include <array>
#include <optional>

class CEditListCtrl;
class CTvxModel;
class QLineEdit;
class QPushButton;

// "Border Set": the bounds within which the automatic fit may move the soil
// values, per soil layer down the pile and for everything below the last
// layer. Nothing reaches the model before OK or Enter, which store the whole
// table and the toe bounds and give every segment the bounds of its layer;
// Enter keeps the dialog open.
class CBndSetDlg : public QDialog {
    Q_OBJECT
public:
    explicit CBndSetDlg(QWidget* parent = nullptr);

    void SetModel(CTvxModel* model);
    void LoadFromModel();
    // Reads the table and the toe bounds; false, storing nothing, when a
    // value is refused (with its message).
    bool StoreToModel();
    // Enter: store and stay open.
    bool ApplyBounds();
    // OK: an open cell edit first, then store and close.
    void OnOkButton();
    // The default table for the model's pile length and the toe bounds for
    // its area, shown only.
    void OnDefault();
    // Appends a layer row with the usual bounds, refused at the grid's limit.
    void OnAddSolum();
    // The right button over the grid at pos (viewport pixels): the layer
    // menu, or the refusal when the grid is full.
    void OnGridMouseDown(QPoint pos);
    // A cell text typed into row, column: refused (with its message) when it
    // is no number in the column's range or would cross its pair's bound.
    bool CommitCellEdit(int row, int column, const QString& text);
    // Rows including the header, as the limit counts them.
    int GridRows() const;

    CEditListCtrl* Grid() const { return m_pGrid; }
    // Toe edits: Rl upper, Rl lower, Ql upper, Ql lower, Js upper, Js lower.
    QLineEdit* BottomEdit(int k) const { return m_Bottom[static_cast<std::size_t>(k)]; }
    QPushButton* DefaultButton() const { return m_pDefault; }
    QPushButton* OkButton() const { return m_pOk; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetRow(int row, const BndSetLogic::LayerRow& values);
    std::optional<float> CellNumber(int row, int column) const;
    bool ReadToeBounds(BndSetLogic::ToeBounds& toe);
    void ShowToeBounds(const BndSetLogic::ToeBounds& toe);

    CTvxModel* m_pModel = nullptr;
    CEditListCtrl* m_pGrid = nullptr;
    std::array<QLineEdit*, 6> m_Bottom{};
    QPushButton* m_pDefault = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};
