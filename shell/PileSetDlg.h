// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PileSetCheck.h"

#include <QDialog>

#include <array>

class FrameState;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Parameter Setting": the pile's cross-section of the open record (one of
// nine shapes with up to three dimensions, from which the area and the
// perimeter are computed, or typed for the shape "other"), the instrument
// model, the drop height, the hammer weight and the belled-pile text. OK
// stores them into the state, which then brings the shown record up to
// them; Cancel stores nothing.
class PileSetDlg : public QDialog {
    Q_OBJECT

public:
    PileSetDlg(FrameState& state, QWidget* parent = nullptr);

    QComboBox* GetShapeCombo() const { return m_pShape; }
    QComboBox* GetModelCombo() const { return m_pModel; }
    // 0 to 2: a, b, c; 3 area; 4 perimeter; 5 drop height; 6 hammer weight;
    // 7 belled-pile text.
    QLineEdit* GetField(int index) const { return m_Fields.at(static_cast<std::size_t>(index)); }
    QLabel* GetDimensionLabel(int field) const { return m_DimLabels.at(static_cast<std::size_t>(field)); }
    QPushButton* GetCalculateButton() const { return m_pCalculate; }

    // Checks and computes the section from the fields; false after a
    // refusal's warning.
    bool OnCalculate();
    void OnShapeChanged();
    void accept() override;

private:
    int CurrentShape() const;
    void ShowTexts(const PileSetCheck::Texts& texts);
    PileSetCheck::Texts ReadTexts() const;
    void ApplyShape(int code);

    FrameState& m_State;
    PileSetCheck::Section m_Section;
    QComboBox* m_pShape = nullptr;
    QComboBox* m_pModel = nullptr;
    std::array<QLineEdit*, 8> m_Fields{};
    std::array<QLabel*, 3> m_DimLabels{};
    QLabel* m_pHammerLabel = nullptr;
    QWidget* m_pPicture = nullptr;
    QPushButton* m_pCalculate = nullptr;
};
