// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QDialog>

#include <array>

class CTvxModel;
class QCheckBox;
class QPushButton;
class QRadioButton;

// "Fitting Setting": which parameter groups the automatic fit may vary, and
// whether it fits the whole pile or only the view's fit window. OK stores
// the groups in the model; Cancel stores nothing and keeps the window
// choice the dialog was opened with.
class CCmpSetDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCmpSetDlg(QWidget* parent = nullptr);

    void SetModel(CTvxModel* model) { m_pModel = model; }
    // The view's choice before the dialog opens.
    void SetWindowFit(bool windowFit) { m_nWindowFit = windowFit ? 1 : 0; }
    // 0 whole pile, 1 fit window: what OK took, or what was loaded.
    int WindowFit() const { return m_nWindowFit; }

    // Ticks, greying and radio from the model and the loaded window choice.
    void LoadFromModel();
    void StoreToModel();
    void OnBnClickedOk();

    // Checks in the order Rl, Ql, Js, toe, Ru/Rl, Qk/Ql.
    QCheckBox* Check(int k) const { return m_Checks[static_cast<std::size_t>(k)]; }
    QRadioButton* WholePileRadio() const { return m_pWholePile; }
    QRadioButton* WindowRadio() const { return m_pWindow; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CTvxModel* m_pModel = nullptr;
    int m_nWindowFit = 0;
    std::array<QCheckBox*, 6> m_Checks{};
    QRadioButton* m_pWholePile = nullptr;
    QRadioButton* m_pWindow = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};
