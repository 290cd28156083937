// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QWidget>

#include <array>

class FrameState;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
struct ResultSummary;

// The side panel's result summary of the current blow: blow number, RSP,
// RMX, RSU, FMX, VMX, EMX, DMX, DFN, CSX, TSX, TSN, BTA, the integrity class
// and its description. Computed on the spot from the blow in the
// original-wave mode, read from the CASE computation in the CASE analysis
// mode. Choosing a class forces the class of the CASE analysis.
class CSideInfoResGroup : public QWidget {
    Q_OBJECT

public:
    // The fields in their order on the box.
    enum Field { Blow, Rsp, Rmx, Rsu, Fmx, Vmx, Emx, Dmx, Dfn, Csx, Tsx, Tsn, Bta, FieldCount };

    explicit CSideInfoResGroup(FrameState& state, QWidget* parent = nullptr);

    // Shows the values for the function mode; keeps what it showed in the
    // other modes and while the frame saves a record. A fit record has no
    // CASE values of its own: the box is empty.
    void RefreshResults(int mode);
    // The force labels follow the display force unit.
    void UpdateUnitLabels();

    QLineEdit* GetField(Field f) const { return m_Fields[static_cast<std::size_t>(f)]; }
    QLabel* GetLabel(Field f) const { return m_Labels[static_cast<std::size_t>(f)]; }
    QComboBox* GetClassCombo() const { return m_pClass; }
    QPlainTextEdit* GetDescription() const { return m_pDescription; }

private:
    void Show(const ResultSummary& summary);
    void OnIntegrityClassChanged(int item);

    FrameState& m_State;
    std::array<QLabel*, FieldCount> m_Labels{};
    std::array<QLineEdit*, FieldCount> m_Fields{};
    QComboBox* m_pClass = nullptr;
    QPlainTextEdit* m_pDescription = nullptr;
};
