// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QWidget>

#include <array>

class CTvxModel;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// Tab 1 of the signal-matching view: the simple or extended soil model at
// the shaft and at the toe with the ratios of the extended models and the
// toe's plug and radiation values. Enter stores; a tick stores at once.
class ModelSetPage : public QWidget {
    Q_OBJECT
public:
    // Shaft Ru/Rl, Rn/Rl, Qu/Ql; toe Rn/Rl, Qu/Ql, plug weight, radiation
    // weight, radiation damping.
    static constexpr int kFieldCount = 8;

    explicit ModelSetPage(QWidget* parent = nullptr);

    // Not owned; stored without a reload.
    void SetModel(CTvxModel* model) { m_pModel = model; }
    void LoadFromModel();
    void StoreToModel();
    void EnableShaftGroup(bool on);
    void EnableToeGroup(bool on);

    QLineEdit* Edit(int field) const { return m_Edits[static_cast<std::size_t>(field)]; }
    QLabel* Label(int field) const { return m_Labels[static_cast<std::size_t>(field)]; }
    QCheckBox* ShaftCheck() const { return m_pShaftExt; }
    QCheckBox* ToeCheck() const { return m_pToeExt; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnEnter();
    // The edit ended without Enter: stores when a field holds other text
    // than it was shown with.
    void OnLeave();

    CTvxModel* m_pModel = nullptr;
    QGroupBox* m_pShaftGroup = nullptr;
    QGroupBox* m_pToeGroup = nullptr;
    QCheckBox* m_pShaftExt = nullptr;
    QCheckBox* m_pToeExt = nullptr;
    std::array<QLabel*, kFieldCount> m_Labels{};
    std::array<QLineEdit*, kFieldCount> m_Edits{};
    // What each field was given by the last load.
    std::array<QString, kFieldCount> m_Shown{};
    bool m_bStoring = false;
};
