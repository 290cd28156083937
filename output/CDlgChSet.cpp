// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDlgChSet.h"

#include "AppSettings.h"
#include "CChannelSettings.h"
#include "ProgramUtils.h"
#include "TypedNumber.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string>

namespace {

QString Tr(const char* english, const char* chinese)
{
    // Language 1 is English; any other value gives the Chinese texts.
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

} // namespace

CDlgChSet::CDlgChSet(CChannelSettings& settings, int blowCount, int channelMode, QWidget* parent)
    : QDialog(parent), m_Settings(settings), m_nBlowCount(blowCount)
{
    setWindowTitle(Tr("Export Channel Setting", "输出通道设置"));
    auto* layout = new QVBoxLayout(this);

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(Tr("Blow Number:", "锤击数:"), this));
    m_pBegin = new QLineEdit(QString::number(1), this);
    // The range starts as the whole record, 1 to blowCount.
    m_pEnd = new QLineEdit(QString::number(blowCount), this);
    for (QLineEdit* edit : {m_pBegin, m_pEnd}) {
        // Every key is taken: Apply reads the whole text, and a filter of
        // the keys made "1.5" blow 15 unseen.
        edit->setMinimumWidth(60);
    }
    range->addWidget(m_pBegin);
    range->addWidget(new QLabel(QStringLiteral("~"), this));
    range->addWidget(m_pEnd);
    layout->addLayout(range);

    // Each group's five radios share one QButtonGroup, so checking one clears the others; the
    // first four read prefix plus 1 to 4 and the fifth the bare prefix, which CheckedChoice reads
    // as the combined choice 0.
    const auto makeGroup = [this, layout](const QString& title, const char* prefix, std::array<QRadioButton*, 5>& out) {
        auto* box = new QGroupBox(title, this);
        auto* row = new QHBoxLayout(box);
        auto* group = new QButtonGroup(box);
        for (int k = 0; k < 5; ++k) {
            const QString text = k < 4 ? QString::fromLatin1(prefix) + QString::number(k + 1) : QString::fromLatin1(prefix);
            out[static_cast<std::size_t>(k)] = new QRadioButton(text, box);
            group->addButton(out[static_cast<std::size_t>(k)]);
            row->addWidget(out[static_cast<std::size_t>(k)]);
        }
        layout->addWidget(box);
    };
    makeGroup(Tr("V-Channel", "速通道"), "a", m_Velocity);
    makeGroup(Tr("F-Channel", "力通道"), "F", m_Force);

    // Both groups open on the combined radio, so an Apply straight away sets choice 0 for velocity
    // and force.
    m_Velocity[4]->setChecked(true);
    m_Force[4]->setChecked(true);
    // Four channels are two of each kind: the third and fourth do not exist.
    const bool eight = channelMode != 4;
    // Only the third and fourth radios (indices 2 and 3) depend on the mode; e.g. channelMode 4
    // disables a3, a4, F3 and F4.
    for (int k : {2, 3}) {
        m_Velocity[static_cast<std::size_t>(k)]->setEnabled(eight);
        m_Force[static_cast<std::size_t>(k)]->setEnabled(eight);
    }

    auto* buttons = new QHBoxLayout;
    m_pApply = new QPushButton(Tr("Apply", "应用"), this);
    auto* ok = new QPushButton(Tr("OK", "确定"), this);
    auto* cancel = new QPushButton(Tr("Cancel", "取消"), this);
    ok->setDefault(true);
    buttons->addWidget(m_pApply);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_pApply, &QPushButton::clicked, this, &CDlgChSet::OnApply);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgChSet::ApplyResult CDlgChSet::ApplyRange(CChannelSettings& settings, int blowCount, int begin, int end,
                                             int velocity, int force)
{
    // The order of the tests picks the message: begin 0 with end -1 reports the end before the
    // begin, not a begin below one.
    if (end < begin)
        return ApplyResult::EndBeforeBegin;
    if (begin < 1)
        return ApplyResult::BeginBelowOne;
    // The settings hold one entry per blow of the record and no more.
    if (end > std::min(blowCount, CChannelSettings::kMaxBlows))
        return ApplyResult::BeyondLastBlow;
    // Blows count from 1 and the settings from 0, so blows 3 to 5 set entries 2, 3 and 4.
    for (int j = begin - 1; j <= end - 1; ++j) {
        // A negative choice keeps what the blow already holds, so one kind can be changed without
        // touching the other.
        const int v = velocity >= 0 ? velocity : settings.GetBlowAccelChoice(j);
        const int f = force >= 0 ? force : settings.GetBlowStrainChoice(j);
        settings.SetChannelPairAt(j, v, f);
    }
    return ApplyResult::Applied;
}

int CDlgChSet::CheckedChoice(const std::array<QRadioButton*, 5>& group)
{
    // The combined radio sits last in the array but is tested first and maps to 0; radios 1 to 4
    // map to 1 to 4.
    if (group[4]->isChecked())
        return 0;
    for (int k = 0; k < 4; ++k) {
        if (group[static_cast<std::size_t>(k)]->isChecked())
            return k + 1;
    }
    // A -1 makes ApplyRange keep each blow's stored choice of that kind.
    return -1;
}

void CDlgChSet::OnApply()
{
    // A hammer number is read whole; a text that is none is named.
    const std::optional<int> typedBegin = TypedNumber::ReadInteger(m_pBegin->text().toStdString());
    const std::optional<int> typedEnd = TypedNumber::ReadInteger(m_pEnd->text().toStdString());
    if (!typedBegin || !typedEnd) {
        // When both texts fail, the begin text is named; e.g. begin "abc" and end "x" shows "abc".
        const std::string text = (typedBegin ? m_pEnd : m_pBegin)->text().toStdString();
        ShowInfoBox(g_UiLanguage == 1 ? "Failed! \"" + text + "\" is not a hammer number."
                                      : "应用失败! “" + text + "”不是锤号。");
        return;
    }
    const int begin = *typedBegin;
    const int end = *typedEnd;
    // Example: 30 blows and a range of 5 to 40 give BeyondLastBlow, a message naming 30, and no
    // changed blow, because every test runs before the loop.
    switch (ApplyRange(m_Settings, m_nBlowCount, begin, end, CheckedChoice(m_Velocity), CheckedChoice(m_Force))) {
    case ApplyResult::EndBeforeBegin:
        ShowInfoBox(g_UiLanguage == 1 ? "Failed! The begin hammer number cannot be greater than the end hammer number!"
                                      : "应用失败! 起始锤数不能大于终止锤数！");
        break;
    case ApplyResult::BeyondLastBlow:
        // The range is fine in itself; the record simply ends sooner.
        ShowInfoBox(g_UiLanguage == 1 ? "Failed! The end hammer number can't exceed the last blow ("
                                            + std::to_string(m_nBlowCount) + ")!"
                                      : "应用失败! 终止锤数不能大于总锤数(" + std::to_string(m_nBlowCount) + ")！");
        break;
    case ApplyResult::BeginBelowOne:
        ShowInfoBox(g_UiLanguage == 1 ? "Failed! The begin hammer number must be greater than 0!"
                                      : "应用失败! 开始的锤数不能小于等于0!");
        break;
    case ApplyResult::Applied:
        // Reached only after every blow of the range has received its pair.
        ShowInfoBox(g_UiLanguage == 1 ? "Successfully!" : "应用成功!");
        break;
    }
}
