// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCmpSetDlg.h"

#include "AppSettings.h"
#include "CTvxModel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

bool Chinese()
{
    // Any language setting other than 1 gives the Chinese texts.
    return g_UiLanguage != 1;
}

QString Text(const char* en, const char* zh)
{
    return QString::fromUtf8(Chinese() ? zh : en);
}

// The model's group letter behind each check, in the checks' order.
constexpr std::array<char, 6> kLetters = {'R', 'Q', 'J', 'B', 'r', 'q'};

bool SimpleShaft(const CTvxModel& model)
{
    // A shaft model of 'S' counts as simple; it has no unloading ratios to fit.
    return model.GetShaftModel() == 'S';
}

} // namespace

CCmpSetDlg::CCmpSetDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Text("Fitting Setting", "拟合设置"));
    const std::array<std::pair<const char*, const char*>, 6> checks = {{
        {"RI", "桩侧极限阻力"},
        {"QI", "桩侧弹限"},
        {"Js", "桩侧阻尼系数"},
        {"Bottom Para", "桩底参数"},
        {"Ru/Rl", "桩侧加载卸载阻力比"},
        {"Qk/Ql", "桩侧加载卸载弹限比"},
    }};
    auto* options = new QGroupBox(Text("Options select", "拟合项选择"), this);
    auto* optionGrid = new QGridLayout(options);
    for (std::size_t k = 0; k < checks.size(); ++k) {
        m_Checks[k] = new QCheckBox(Text(checks[k].first, checks[k].second), options);
        // Two checks to a row in kLetters order: k = 3 ('B') lands in row 1, column 1.
        optionGrid->addWidget(m_Checks[k], static_cast<int>(k / 2), static_cast<int>(k % 2));
    }
    auto* window = new QGroupBox(Text("Window Fitting Set", "拟合窗口设置"), this);
    auto* windowRow = new QHBoxLayout(window);
    m_pWholePile = new QRadioButton(Text("Whole Pile", "整桩拟合"), window);
    m_pWindow = new QRadioButton(Text("Window Select", "窗口拟合"), window);
    windowRow->addWidget(m_pWholePile);
    windowRow->addWidget(m_pWindow);

    m_pOk = new QPushButton(Text("OK", "确定"), this);
    m_pCancel = new QPushButton(Text("Cancel", "取消"), this);
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &CCmpSetDlg::OnBnClickedOk);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(window);
    layout->addLayout(buttons);
}

void CCmpSetDlg::showEvent(QShowEvent* event)
{
    // Runs on every show, so ticks left by a cancelled visit are replaced by the model's current
    // flags.
    LoadFromModel();
    QDialog::showEvent(event);
}

void CCmpSetDlg::LoadFromModel()
{
    // With no model the checks keep whatever state they had; the radio buttons still follow
    // m_nWindowFit.
    if (m_pModel != nullptr) {
        const bool simple = SimpleShaft(*m_pModel);
        for (std::size_t k = 0; k < kLetters.size(); ++k) {
            // Only 'r' and 'q' are ratios; under the simple model their checks are cleared and
            // greyed out.
            const bool ratio = kLetters[k] == 'r' || kLetters[k] == 'q';
            // The simple shaft model has no unloading ratios to fit.
            m_Checks[k]->setChecked(ratio && simple ? false : m_pModel->IsOptimised(kLetters[k]));
            m_Checks[k]->setEnabled(!(ratio && simple));
        }
    }
    // A stored value below 1 means whole pile; 1 or more means window fitting.
    m_pWholePile->setChecked(m_nWindowFit < 1);
    m_pWindow->setChecked(m_nWindowFit >= 1);
}

void CCmpSetDlg::StoreToModel()
{
    if (m_pModel == nullptr)
        return;
    const bool simple = SimpleShaft(*m_pModel);
    for (std::size_t k = 0; k < kLetters.size(); ++k) {
        const bool ratio = kLetters[k] == 'r' || kLetters[k] == 'q';
        // A ratio is stored as off under the simple model even if its check is somehow ticked.
        const bool on = m_Checks[k]->isChecked() && !(ratio && simple);
        m_pModel->SetOptimiseFlag(kLetters[k], on, 0);
    }
}

void CCmpSetDlg::OnBnClickedOk()
{
    StoreToModel();
    // The window choice is kept only on OK; Cancel leaves both the model flags and m_nWindowFit as
    // they were.
    m_nWindowFit = m_pWindow->isChecked() ? 1 : 0;
    accept();
}
