// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BtmSetTabPage.h"

#include "CTvxModel.h"
#include "HeldMessages.h"
#include "ModelFieldEdit.h"
#include "ModelRanges.h"
#include "ResultSummary.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace {

constexpr std::array<char, 4> kLetters = {'G', 'R', 'Q', 'J'};

// The ranges the model takes (ModelRanges); the quake has no lower end
// because the model lifts a quake below its least to its least itself.
ModelField Field(const QString& label, char letter)
{
    const ModelRange range = ModelRanges::Toe(letter);
    const float low = letter == 'Q' ? -std::numeric_limits<float>::max() : range.low;
    return {label, low, range.high};
}

const std::array<ModelField, 4>& Fields()
{
    static const std::array<ModelField, 4> fields = {{
        Field(QStringLiteral("Gap(mm)"), 'G'),
        Field(QStringLiteral("Rl(kN)"), 'R'),
        Field(QStringLiteral("Ql(mm)"), 'Q'),
        Field(QStringLiteral("Js"), 'J'),
    }};
    return fields;
}

// The range a typed toe value is held to: the model's own, within the
// bounds the bounds dialog set for the toe, so that a value typed here is
// one the fit may also reach (a toe resistance of -5 kN under a lower
// bound of 0 is refused, as the fit never gives it). The gap has no bound
// there.
ModelField BoundField(const CTvxModel& model, std::size_t row)
{
    ModelField field = Fields()[row];
    const char letter = kLetters[row];
    if (letter == 'G')
        return field;
    field.min = std::max(field.min, model.GetDefaultLower(letter));
    field.max = std::min(field.max, model.GetDefaultUpper(letter));
    return field;
}

} // namespace

BtmSetTabPage::BtmSetTabPage(QWidget* parent) : QWidget(parent)
{
    for (std::size_t k = 0; k < 4; ++k) {
        m_Labels[k] = new QLabel(Fields()[k].label, this);
        m_Edits[k] = new QLineEdit(QStringLiteral("0"), this);
        connect(m_Edits[k], &QLineEdit::returnPressed, this, &BtmSetTabPage::OnEnter);
        // Tab, a click elsewhere or a switch of the view ends an edit as
        // Enter does, with the same checks; a field left as it was shown
        // stores nothing.
        connect(m_Edits[k], &QLineEdit::editingFinished, this, &BtmSetTabPage::OnLeave);
    }
    // The four rows touching, with the captions and a usable field beside
    // them: below this the tab scrolls.
    const int rowHeight = std::max(20, m_Edits[0]->sizeHint().height());
    setMinimumSize(130 + 60 + 20, 4 * (rowHeight + 2) + 2);
}

void BtmSetTabPage::SetModel(CTvxModel* model)
{
    m_pModel = model;
    LoadFromModel();
}

void BtmSetTabPage::LoadFromModel()
{
    if (m_pModel == nullptr)
        return;
    for (std::size_t k = 0; k < 4; ++k) {
        m_Shown[k] = QString::fromStdString(FormatFixed2(m_pModel->GetToeValue(kLetters[k])));
        m_Edits[k]->setText(m_Shown[k]);
    }
}

void BtmSetTabPage::StoreToModel()
{
    if (m_pModel == nullptr)
        return;
    for (std::size_t k = 0; k < 4; ++k) {
        if (m_Edits[k]->text() == m_Shown[k])
            continue;
        const float old = m_pModel->GetToeValue(kLetters[k]);
        float value = old;
        if (ReadModelValue(m_Edits[k], BoundField(*m_pModel, k), old, value))
            m_pModel->SetToeValue(kLetters[k], value);
    }
}

void BtmSetTabPage::OnEnter()
{
    // A refusal's message box takes the focus from the field, which ends
    // its edit a second time.
    if (m_bStoring)
        return;
    m_bStoring = true;
    StoreToModel();
    LoadFromModel();
    m_bStoring = false;
}

void BtmSetTabPage::OnLeave()
{
    for (std::size_t k = 0; k < 4; ++k) {
        if (m_Edits[k]->text() != m_Shown[k]) {
            // The refusal is said once the leaving is over.
            HeldMessages held;
            OnEnter();
            return;
        }
    }
}

void BtmSetTabPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    // Each row in its quarter of the page; on a low page (a 640-pixel
    // screen) the rows close up so that the last box, Js, stays whole.
    const int rowHeight = std::max(20, m_Edits[0]->sizeHint().height());
    const int pitch = std::max(cy / 4, rowHeight + 2);
    const int top = std::max(1, std::min((pitch - rowHeight) / 2, cy - 3 * pitch - rowHeight));
    for (int k = 0; k < 4; ++k) {
        const int y = top + k * pitch;
        m_Edits[static_cast<std::size_t>(k)]->setGeometry(130, y, cx - 150, rowHeight);
        m_Labels[static_cast<std::size_t>(k)]->setGeometry(20, y, 100, rowHeight);
    }
}
