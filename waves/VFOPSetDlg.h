// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "RangeTable.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

// "Operation Setting": the step sizes of the curve edit commands and, in
// the English interface only, the force unit and the gravity g. Each show
// starts from the program's settings; OK checks every field and stores
// them all, or shows a range message and stores nothing.
class VFOPSetDlg : public QDialog {
    Q_OBJECT

public:
    // The typed gravity is kept within these (m/s2), so that turning kN
    // into tonnes never divides by zero.
    static constexpr float kMinGravity = RangeOf(PileParam::Gravity).low;
    static constexpr float kMaxGravity = RangeOf(PileParam::Gravity).high;

    explicit VFOPSetDlg(QWidget* parent = nullptr);

    int m_nShiftPoints = 1;   // 1..50 samples
    int m_nMovePercent = 5;   // 1..100 % of the curve's absolute peak
    int m_nScalePercent = 5;  // 1..100 %
    int m_nRotatePercent = 5; // 1..100 %

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads the field as an integer within lo..hi; otherwise says so with
    // the field's caption and the text typed, puts the focus there and
    // returns false.
    bool ReadRange(QLineEdit* field, int lo, int hi, int& value);
    // The caption beside a step field, with its unit.
    QString FieldCaption(QLineEdit* field) const;

    QLineEdit* m_pShift;
    QLineEdit* m_pMove;
    QLineEdit* m_pScale;
    QLineEdit* m_pRotate;
    QWidget* m_pUnitGroup;
    QComboBox* m_pForceUnit;
    QLineEdit* m_pGravity;
    QHash<const QLineEdit*, QString> m_Captions;
};
