// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
struct PilePageFields;

// The "Pile-Soil" page of the side panel: pile ID, lengths, area, wave
// speeds, density, elastic modulus and Jc. The modulus is computed from the
// density and the wave speed whenever either field is left; it is never
// typed.
class CPILEINFODlg : public QWidget {
    Q_OBJECT

public:
    explicit CPILEINFODlg(QWidget* parent = nullptr);

    void SetFields(const PilePageFields& fields);
    PilePageFields GetFields() const;
    void SetFieldsEnabled(bool on);
    // The embedded length shown is blow's own (its number in the caption);
    // 0: the record's, as the caption has it in the other modes.
    void SetEmbeddedLengthBlow(int blow);
    QLabel* GetEmbeddedLengthCaption() const { return m_pEmbeddedCaption; }

    QLineEdit* GetWaveSpeedEdit() const { return m_pWaveSpeed; }
    QLineEdit* GetDensityEdit() const { return m_pDensity; }
    QLineEdit* GetModulusEdit() const { return m_pModulus; }

private:
    void UpdateModulus();

    QLineEdit* m_pPileId = nullptr;
    QLineEdit* m_pPileLength = nullptr;
    QLineEdit* m_pTestLength = nullptr;
    QLineEdit* m_pEmbeddedLength = nullptr;
    QLineEdit* m_pArea = nullptr;
    QLineEdit* m_pWaveSpeed = nullptr;
    QLineEdit* m_pOverallWaveSpeed = nullptr;
    QLineEdit* m_pDensity = nullptr;
    QLineEdit* m_pModulus = nullptr;
    QLineEdit* m_pJc = nullptr;
    QLabel* m_pEmbeddedCaption = nullptr;
};
