// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QWidget>

#include <array>

class CTvxModel;
class QLabel;
class QLineEdit;

// Tab 0 of the signal-matching view: the static values of the pile toe (gap,
// resistance, quake, damping), with two decimals as the model grid and the
// result fields show them. Leaving a field (Enter, Tab, a click elsewhere)
// stores what was typed into the model, held to the toe's bounds, and shows
// what the model kept.
class BtmSetTabPage : public QWidget {
    Q_OBJECT
public:
    explicit BtmSetTabPage(QWidget* parent = nullptr);

    // Not owned; reloads the fields.
    void SetModel(CTvxModel* model);
    void LoadFromModel();
    // A field that is not a number or lies outside its range (the toe's
    // bounds for R, Q and J) is refused with a message and its value stays. A field as it was shown stays out: its
    // rounded text would replace the model's own value.
    void StoreToModel();

    QLineEdit* Edit(int row) const { return m_Edits[static_cast<std::size_t>(row)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnEnter();
    // The edit ended without Enter: stores when a field holds other text
    // than it was shown with.
    void OnLeave();

    CTvxModel* m_pModel = nullptr;
    std::array<QLabel*, 4> m_Labels{};
    std::array<QLineEdit*, 4> m_Edits{};
    // What each field was given by the last load.
    std::array<QString, 4> m_Shown{};
    bool m_bStoring = false;
};
