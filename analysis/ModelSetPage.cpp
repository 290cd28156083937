// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ModelSetPage.h"

#include "AppSettings.h"
#include "CTvxModel.h"
#include "HeldMessages.h"
#include "ModelFieldEdit.h"
#include "ModelRanges.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

bool Chinese()
{
    return g_UiLanguage != 1;
}

// Each field takes the range the model keeps its value in; a ratio outside
// is refused, not brought to the nearest end without a word (an Rn/Rl of
// 0.3 would be 0.5).
ModelField RatioField(const char* label, ModelRanges::Ratio ratio)
{
    const ModelRange range = ModelRanges::RatioRange(ratio);
    return {QString::fromLatin1(label), range.low, range.high};
}

std::array<ModelField, ModelSetPage::kFieldCount> Fields()
{
    using Ratio = ModelRanges::Ratio;
    const bool zh = Chinese();
    const ModelRange plug = ModelRanges::Toe('M');
    const ModelRange radiation = ModelRanges::Toe('m');
    const ModelRange radiationDamping = ModelRanges::Toe('j');
    return {{
        RatioField("Ru/Rl", Ratio::ShaftRu),
        RatioField("Rn/Rl", Ratio::ShaftRn),
        RatioField("Qu/Ql", Ratio::ShaftQu),
        RatioField("Rn/Rl", Ratio::ToeRn),
        RatioField("Qu/Ql", Ratio::ToeQu),
        {zh ? QStringLiteral("土塞质量(kg)") : QStringLiteral("Soil Plug\nWeight(kg)"), plug.low, plug.high},
        {zh ? QStringLiteral("辐射质量(kg)") : QStringLiteral("Radiation\nWeight(kg)"), radiation.low, radiation.high},
        {zh ? QStringLiteral("辐射阻尼") : QStringLiteral("Radiation\nDamping"), radiationDamping.low, radiationDamping.high},
    }};
}

} // namespace

ModelSetPage::ModelSetPage(QWidget* parent) : QWidget(parent)
{
    const bool zh = Chinese();
    m_pShaftGroup = new QGroupBox(zh ? QStringLiteral("桩侧") : QStringLiteral("Pile Side"), this);
    m_pToeGroup = new QGroupBox(zh ? QStringLiteral("桩底") : QStringLiteral("Pile Bottom"), this);
    const QString ext = zh ? QStringLiteral("使用改进模型") : QStringLiteral("Extension");
    m_pShaftExt = new QCheckBox(ext, this);
    m_pToeExt = new QCheckBox(ext, this);
    const auto fields = Fields();
    for (std::size_t k = 0; k < kFieldCount; ++k) {
        m_Labels[k] = new QLabel(fields[k].label, this);
        m_Edits[k] = new QLineEdit(QStringLiteral("0"), this);
        connect(m_Edits[k], &QLineEdit::returnPressed, this, &ModelSetPage::OnEnter);
        // Tab, a click elsewhere or a switch of the view ends an edit as
        // Enter does; a field left as it was shown stores nothing.
        connect(m_Edits[k], &QLineEdit::editingFinished, this, &ModelSetPage::OnLeave);
    }
    // The smallest page on which the layout below keeps every box whole:
    // the five toe rows of 20-pixel fields 21 pixels apart under the box
    // and the frame's title, the toe captions on one line beside fields of
    // 40 pixels, in each half. Below it the tab scrolls.
    const QFontMetrics metrics(m_Labels[3]->font());
    int labelWidth = 120;
    for (std::size_t k = 3; k < kFieldCount; ++k)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(QString(fields[k].label).replace(QLatin1Char('\n'), QLatin1Char(' '))) + 4);
    setMinimumSize(2 * (15 + labelWidth + 3 + 40 + 15), 5 * 21 + 20 + metrics.height() + 20);
    // A tick switches the model at once, together with what the fields hold.
    connect(m_pShaftExt, &QCheckBox::clicked, this, [this](bool on) {
        EnableShaftGroup(on);
        StoreToModel();
    });
    connect(m_pToeExt, &QCheckBox::clicked, this, [this](bool on) {
        EnableToeGroup(on);
        StoreToModel();
    });
}

void ModelSetPage::EnableShaftGroup(bool on)
{
    m_pShaftExt->setChecked(on);
    for (std::size_t k = 0; k < 3; ++k)
        m_Edits[k]->setEnabled(on);
}

void ModelSetPage::EnableToeGroup(bool on)
{
    m_pToeExt->setChecked(on);
    for (std::size_t k = 3; k < kFieldCount; ++k)
        m_Edits[k]->setEnabled(on);
}

void ModelSetPage::LoadFromModel()
{
    if (m_pModel == nullptr)
        return;
    const CTvxModel& m = *m_pModel;
    EnableShaftGroup(m.GetShaftModel() != 'S');
    EnableToeGroup(m.GetToeModel() != 'S');
    const std::array<float, kFieldCount> values = {
        m.GetShaftRuRatio(), m.GetShaftRnRatio(), m.GetShaftQuRatio(), m.GetToeRnRatio(),
        m.GetToeQuRatio(),   m.GetToeValue('M'),  m.GetToeValue('m'),  m.GetToeValue('j'),
    };
    for (std::size_t k = 0; k < kFieldCount; ++k) {
        ShowModelValue(m_Edits[k], values[k]);
        m_Shown[k] = m_Edits[k]->text();
    }
}

void ModelSetPage::StoreToModel()
{
    if (m_pModel == nullptr)
        return;
    CTvxModel& m = *m_pModel;
    const auto fields = Fields();
    const std::array<float, kFieldCount> old = {
        m.GetShaftRuRatio(), m.GetShaftRnRatio(), m.GetShaftQuRatio(), m.GetToeRnRatio(),
        m.GetToeQuRatio(),   m.GetToeValue('M'),  m.GetToeValue('m'),  m.GetToeValue('j'),
    };
    std::array<bool, kFieldCount> ok{};
    std::array<float, kFieldCount> v = old;
    // A field as it was shown keeps the model's own value: its rounded text
    // would replace it.
    for (std::size_t k = 0; k < kFieldCount; ++k)
        ok[k] = m_Edits[k]->text() == m_Shown[k] || ReadModelValue(m_Edits[k], fields[k], old[k], v[k]);
    // The model's order: shaft law and ratios, then the toe's.
    m.SetShaftModel(m_pShaftExt->isChecked() ? 'I' : 'S');
    if (ok[0])
        m.SetShaftRuRatio(v[0]);
    if (ok[1])
        m.SetShaftRnRatio(v[1]);
    if (ok[2])
        m.SetShaftQuRatio(v[2]);
    m.SetToeModel(m_pToeExt->isChecked() ? 'I' : 'S');
    if (ok[3])
        m.SetToeRnRatio(v[3]);
    if (ok[4])
        m.SetToeQuRatio(v[4]);
    if (ok[5])
        m.SetToeValue('M', v[5]);
    if (ok[6])
        m.SetToeValue('m', v[6]);
    if (ok[7])
        m.SetToeValue('j', v[7]);
}

void ModelSetPage::OnEnter()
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

void ModelSetPage::OnLeave()
{
    for (std::size_t k = 0; k < kFieldCount; ++k) {
        if (m_Edits[k]->text() != m_Shown[k]) {
            // The refusal is said once the leaving is over.
            HeldMessages held;
            OnEnter();
            return;
        }
    }
}

void ModelSetPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    const int m = cx / 2;
    const int H = cy - 20;
    m_pShaftGroup->setGeometry(5, 5, m - 10, cy - 10);
    m_pToeGroup->setGeometry(m + 5, 5, cx - 10 - m, cy - 10);
    // The tick boxes sit inside their frames, below the titles, whose
    // height follows the font: a box on the frame's top line looks like
    // part of another control.
    const QRect shaftInside = m_pShaftGroup->contentsRect().translated(m_pShaftGroup->pos());
    const QRect toeInside = m_pToeGroup->contentsRect().translated(m_pToeGroup->pos());
    constexpr int kCheckHeight = 20;
    m_pShaftExt->setGeometry(15, std::max(H / 8 + 8, shaftInside.top()), m - 23, kCheckHeight);
    for (int k = 0; k < 3; ++k) {
        const int y = (2 * k + 3) * H / 8;
        m_Labels[static_cast<std::size_t>(k)]->setGeometry(15, y + 8, 60, 20);
        m_Edits[static_cast<std::size_t>(k)]->setGeometry(78, y + 3, m - 93, 20);
    }
    const int toeCheckY = std::max(H / 12 + 8, toeInside.top());
    m_pToeExt->setGeometry(m + 15, toeCheckY, cx - m - 23, kCheckHeight);
    // The five toe rows share the room between the box and the frame's
    // bottom evenly. Their captions take two lines where the rows leave
    // room for two, else one line with the fields moved right to make room:
    // a short window must not stack one caption over the next.
    const int rowsTop = toeCheckY + kCheckHeight;
    const int pitch = std::max(20, (toeInside.bottom() - rowsTop) / 5);
    const QFontMetrics metrics(m_Labels[3]->font());
    const int lineHeight = metrics.height();
    const bool twoLineRoom = pitch >= 2 * lineHeight + 4;
    const auto fields = Fields();
    int labelWidth = 120;
    for (std::size_t k = 3; k < kFieldCount; ++k) {
        QString text = fields[k].label;
        if (!twoLineRoom)
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_Labels[k]->setText(text);
        for (const QString& line : text.split(QLatin1Char('\n')))
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(line) + 4);
    }
    const int editX = m + 15 + labelWidth + 3;
    const int editWidth = std::max(40, cx - 15 - editX);
    for (int k = 0; k < 5; ++k) {
        // The field's middle at the row's middle.
        const int middle = rowsTop + pitch * k + pitch / 2;
        QLabel* label = m_Labels[static_cast<std::size_t>(k + 3)];
        const int lines = static_cast<int>(label->text().count(QLatin1Char('\n'))) + 1;
        const int height = std::max(20, lines * lineHeight + 2);
        label->setGeometry(m + 15, middle - height / 2, labelWidth, height);
        m_Edits[static_cast<std::size_t>(k + 3)]->setGeometry(editX, middle - 10, editWidth, 20);
    }
}
