// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FilterDlg.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CWaveAdjust.h"
#include "MessageSink.h"
#include "ScreenUtils.h"
#include "TypedNumber.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string>

namespace {

QString UiText(const char* english, const char* chinese)
{
    // Any language code other than 1 gets the Chinese text; both literals are read as UTF-8.
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

// A typed cut-off; false, after saying so with the box's name and the
// text typed, for an empty text or anything that is not one number.
bool ReadCutoff(const QLineEdit* edit, bool highPass, float& value)
{
    // The text is trimmed before it is read, so spaces around a number are accepted, and the
    // refusal quotes the trimmed text.
    const std::string text = edit->text().trimmed().toStdString();
    const std::optional<float> typed = TypedNumber::Read(text);
    if (typed) {
        value = *typed;
        return true;
    }
    const bool english = g_UiLanguage == 1;
    // The box is named in the interface language, so the message tells the user which of the two
    // edits was refused.
    const std::string name = english ? (highPass ? "High Pass" : "Low Pass") : (highPass ? "高通" : "低通");
    ShowMessage(english ? name + ": \"" + text + "\" is not a number of Hz." : name + "：“" + text + "”不是以Hz计的数。",
                FilterCutoffRefusalCaption(g_UiLanguage), MsgBox::MB_OK);
    return false;
}

} // namespace

FilterDlg::FilterDlg(FilterOwner* owner, QWidget* parent) : QDialog(parent), m_pOwner(owner)
{
    setWindowTitle(UiText("Filter", "滤波"));
    setMinimumSize(DialogUnitsToPixelsX(251), DialogUnitsToPixelsY(110));

    m_pHighPass = new QLineEdit(this);
    m_pHighPass->setObjectName(QStringLiteral("edit1090"));
    m_pLowPass = new QLineEdit(this);
    m_pLowPass->setObjectName(QStringLiteral("edit1091"));
    auto* filter = new QPushButton(UiText("Filter", "滤波"), this);
    filter->setObjectName(QStringLiteral("button1128"));
    auto* restore = new QPushButton(UiText("Restore", "还原"), this);
    restore->setObjectName(QStringLiteral("button1129"));
    m_pChannelModes = new QComboBox(this);
    m_pChannelModes->setObjectName(QStringLiteral("combo1368"));
    auto* ok = new QPushButton(UiText("OK", "确定"), this);
    ok->setObjectName(QStringLiteral("button1"));
    // As the default button, OK is the one Enter presses, so Enter keeps what was filtered rather
    // than filtering.
    ok->setDefault(true);
    auto* cancel = new QPushButton(UiText("Cancel", "取消"), this);
    cancel->setObjectName(QStringLiteral("button2"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(UiText("High Pass (/Hz)", "高通(/Hz)"), this), 0, 0);
    grid->addWidget(m_pHighPass, 0, 1);
    grid->addWidget(filter, 0, 2);
    grid->addWidget(new QLabel(UiText("Low Pass(/Hz)", "低通(/Hz)"), this), 1, 0);
    grid->addWidget(m_pLowPass, 1, 1);
    grid->addWidget(restore, 1, 2);
    grid->addWidget(m_pChannelModes, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(filter, &QPushButton::clicked, this, &FilterDlg::OnFilter);
    connect(restore, &QPushButton::clicked, this, &FilterDlg::OnRestore);
    connect(ok, &QPushButton::clicked, this, &FilterDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &FilterDlg::reject);

    // A channel page lists its channel modes with its last one chosen;
    // every other owner filters without a choice.
    QStringList modes;
    const int kind = GetOwnerKind();
    // Only kinds 1 to 4 are asked for modes; a CASE view (32), another owner or no owner gets a
    // count of 0 and a hidden list.
    const int count = kind >= FilterOwner::kVelocityPage && kind <= FilterOwner::kForceZvPage
                          ? m_pOwner->FillChannelModes(modes)
                          : 0;
    if (count > 0 && !modes.isEmpty()) {
        // Only the first count entries are listed: a count above the list's length adds just what
        // is there, and a smaller one drops the rest.
        m_pChannelModes->addItems(modes.mid(0, count));
        const int last = m_pOwner->GetLastChannelMode();
        // An out-of-range last mode falls back to the first entry; for example, last 5 with three
        // modes selects index 0.
        m_pChannelModes->setCurrentIndex(last >= 0 && last < m_pChannelModes->count() ? last : 0);
    } else {
        m_pChannelModes->hide();
    }
    // The edits show the default cut-offs until SetCutoffs replaces them.
    ShowCutoffs();
}

void FilterDlg::SetCutoffs(const FilterCutoffs& cutoffs)
{
    m_Cutoffs = cutoffs;
    ShowCutoffs();
}

int FilterDlg::GetOwnerKind() const
{
    return m_pOwner != nullptr ? m_pOwner->GetOwnerKind() : FilterOwner::kNoOwner;
}

int FilterDlg::GetChannelMode() const
{
    // Hidden by the constructor when the owner offers no modes; isHidden
    // holds also while the dialog itself is not shown.
    if (m_pChannelModes->isHidden() || m_pChannelModes->count() == 0)
        return 0;
    // A current index of -1 (nothing chosen) is read as mode 0.
    return std::max(m_pChannelModes->currentIndex(), 0);
}

void FilterDlg::OnFilter()
{
    FilterCutoffs entered;
    // The high pass is read first, and the || stops at its refusal, so a bad high pass gives one
    // message and the low pass is not read.
    if (!ReadCutoff(m_pHighPass, true, entered.highPass) || !ReadCutoff(m_pLowPass, false, entered.lowPass))
        return;
    if (!AreFilterCutoffsAccepted(entered)) {
        ShowMessage(FilterCutoffRefusalText(g_UiLanguage), FilterCutoffRefusalCaption(g_UiLanguage), MsgBox::MB_OK);
        return;
    }
    // The check is made on the pair as typed; only an accepted pair is clamped, and the clamped
    // values are what the edits then show.
    m_Cutoffs = ClampFilterCutoffs(entered);
    DoFilter();
    // This is set even when DoFilter filtered nothing (no record, or an owner kind it skips), so
    // the owner is still refreshed.
    m_bFiltered = true;
    RefreshOwner();
    ShowCutoffs();
}

void FilterDlg::OnRestore()
{
    // RefreshOwner does nothing before the first Filter, so Restore then does not redraw the
    // owner.
    if (m_pBlowRecord != nullptr)
        m_pBlowRecord->UndoFiltersAll();
    RefreshOwner();
}

void FilterDlg::accept()
{
    if (m_pBlowRecord != nullptr)
        m_pBlowRecord->FilterOffAll(true);
    RefreshOwner();
    QDialog::accept();
}

void FilterDlg::reject()
{
    if (m_pBlowRecord != nullptr)
        m_pBlowRecord->FilterOffAll(false);
    RefreshOwner();
    QDialog::reject();
}

void FilterDlg::DoFilter()
{
    if (m_pBlowRecord == nullptr)
        return;
    const int kind = GetOwnerKind();
    // A CASE view filters a whole group of channels and ignores the channel-mode list.
    if (kind == FilterOwner::kCaseView) {
        if (m_bFilterVelocity)
            m_pBlowRecord->FilterAccelChannels(m_Cutoffs.highPass, m_Cutoffs.lowPass);
        else
            m_pBlowRecord->FilterStrainChannels(m_Cutoffs.highPass, m_Cutoffs.lowPass);
        return;
    }
    // A null owner gives kNoOwner, so past this check m_pOwner is non-null for the loop below.
    if (kind < FilterOwner::kVelocityPage || kind > FilterOwner::kForceZvPage)
        return;
    int mode = GetChannelMode();
    // Mode 0 filters only the record's selected curve; any other mode filters each channel the
    // owner selects in turn.
    if (mode == 0) {
        FilterSelectedCurve();
        return;
    }
    // The mode is passed by address, so the owner reads it from the local copy and not from the
    // list.
    m_pOwner->BeginChannelLoop(&mode);
    while (m_pOwner->NextChannel())
        FilterSelectedCurve();
    m_pOwner->EndChannelLoop();
}

void FilterDlg::FilterSelectedCurve()
{
    CWaveAdjust* adjust = m_pBlowRecord->GetSelectedAdjust();
    if (adjust == nullptr)
        return;
    // Switching the filter on saves the samples Restore and Cancel go back to.
    if (!adjust->IsFilterOn())
        adjust->FilterOn();
    // The cut-offs act on the current samples, so a second Filter filters the already filtered
    // curve.
    adjust->ApplyFilters(m_Cutoffs.highPass, m_Cutoffs.lowPass);
    m_pBlowRecord->ApplySelectedAdjust();
}

void FilterDlg::RefreshOwner()
{
    if (m_pOwner != nullptr && m_bFiltered)
        m_pOwner->RefreshOwner();
}

void FilterDlg::ShowCutoffs()
{
    // With 'g' and six significant digits, 0.5 shows as "0.5" and 1234567 as "1.23457e+06".
    m_pHighPass->setText(QString::number(static_cast<double>(m_Cutoffs.highPass), 'g', 6));
    m_pLowPass->setText(QString::number(static_cast<double>(m_Cutoffs.lowPass), 'g', 6));
}
