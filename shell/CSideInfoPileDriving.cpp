// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CSideInfoPileDriving.h"

#include "AppSettings.h"
#include "FrameState.h"
#include "HeldMessages.h"
#include "InputValidation.h"
#include "LengthText.h"
#include "MathOperation.h"
#include "MessageSink.h"
#include "PileParamCheck.h"
#include "ProgramUtils.h"
#include "ResultSummary.h"
#include "TypedNumber.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr float kTol = 0.0001f;

struct FieldText {
    const char* english;
    const char* chinese;
};

constexpr std::array<FieldText, 3> kCaptions = {{
    {"Initial Embedded Length(m)", "初始入土桩长(m)"},
    {"Last Embedded Length(m)", "最终入土桩长(m)"},
    {"Increment(m)", "入土桩长增量(m)"},
}};

int IndexOf(int id)
{
    return id >= CSideInfoPileDriving::kInitialField && id <= CSideInfoPileDriving::kIncrementField
        ? id - CSideInfoPileDriving::kInitialField
        : -1;
}

// A length or step with the digits it has, as the tables, the reports and
// the workbook show it.
QString Shown(float value)
{
    return QString::fromStdString(LengthText(value));
}

} // namespace

CSideInfoPileDriving::CSideInfoPileDriving(FrameState& state, QWidget* parent) : QWidget(parent), m_State(state)
{
    setObjectName(QStringLiteral("SideInfoPileDriving"));
    auto* column = new QVBoxLayout(this);
    for (std::size_t i = 0; i < kCaptions.size(); ++i) {
        m_Captions[i] = new QLabel(
            QString::fromUtf8(g_UiLanguage == 1 ? kCaptions[i].english : kCaptions[i].chinese), this);
        m_Fields[i] = new QLineEdit(this);
        m_Fields[i]->setObjectName(QStringLiteral("DrivingField%1").arg(kInitialField + static_cast<int>(i)));
        m_Fields[i]->installEventFilter(this);
        column->addWidget(m_Captions[i]);
        column->addWidget(m_Fields[i]);
    }
    m_pEstimateNote = new QLabel(
        g_UiLanguage == 1 ? QStringLiteral("Estimated: the blows' lengths do not tell the step they were counted over. "
                                           "Type that step here.")
                          : QStringLiteral("估计值：入土桩长无法确定计锤的增量，请在此输入该增量。"),
        this);
    m_pEstimateNote->setObjectName(QStringLiteral("IncrementEstimated"));
    m_pEstimateNote->setWordWrap(true);
    column->addWidget(m_pEstimateNote);
    column->addStretch(1);
    InitFields();
}

void CSideInfoPileDriving::InitFields()
{
    for (int id = kInitialField; id <= kIncrementField; ++id)
        Field(id)->setText(Shown(*GetFieldValue(id)));
    m_pEstimateNote->setVisible(m_State.GetPileDrivingLengths().estimated);
}

float* CSideInfoPileDriving::GetFieldValue(int id)
{
    PileDrivingLengths& lengths = m_State.GetPileDrivingLengths();
    switch (id) {
    case kInitialField:
        return &lengths.initial;
    case kLastField:
        return &lengths.last;
    case kIncrementField:
        return &lengths.increment;
    default:
        return nullptr;
    }
}

QString CSideInfoPileDriving::GetFieldCaption(int id) const
{
    const int i = IndexOf(id);
    return i < 0 ? QString() : m_Captions[static_cast<std::size_t>(i)]->text();
}

QLineEdit* CSideInfoPileDriving::Field(int id) const
{
    const int i = IndexOf(id);
    return i < 0 ? nullptr : m_Fields[static_cast<std::size_t>(i)];
}

int CSideInfoPileDriving::FieldAt(const QObject* object) const
{
    for (std::size_t i = 0; i < m_Fields.size(); ++i) {
        if (m_Fields[i] == object)
            return kInitialField + static_cast<int>(i);
    }
    return -1;
}

void CSideInfoPileDriving::SyncField(int id, bool read)
{
    float* stored = GetFieldValue(id);
    if (stored == nullptr)
        return;
    QLineEdit* edit = Field(id);
    // A field shows its value to at most four decimals; reading that text
    // back would cut a value typed with more (1.123456 would become
    // 1.1235).
    m_bReadTaken = true;
    if (read && edit->text() != Shown(*stored)) {
        m_bReadTaken = false;
        const QString text = edit->text();
        // The pattern passes only decimals, read whole as every box reads
        // a number; a run of digits no float holds is no length.
        const std::optional<float> number = ValidateField(id, text) ? TypedNumber::Read(text.toStdString()) : std::nullopt;
        if (number && !std::isfinite(*number)) {
            const std::string said = text.toStdString();
            ShowFieldMessage(id, 0,
                             g_UiLanguage == 1 ? "\"" + said + "\": no pile is this long." : "“" + said + "”：没有这样长的桩。");
        } else if (number) {
            const float value = *number;
            const PileDrivingLengths& l = m_State.GetPileDrivingLengths();
            // The steps run from the initial length to the last: the initial
            // one lies an increment or more below the last, the increment is
            // no longer than the span.
            const bool english = g_UiLanguage == 1;
            const auto refuse = [&](const std::string& from, float most, int other, int minus) {
                const std::string typed = text.toStdString();
                const std::string to = Shown(std::max(most, 0.0f)).toStdString();
                const std::string otherName = GetFieldCaption(other).toStdString();
                const std::string minusName = GetFieldCaption(minus).toStdString();
                ShowFieldMessage(id, 0,
                                 english ? "\"" + typed + "\": it takes " + from + " to " + to + " m (" + otherName
                                               + " - " + minusName + ")."
                                         : "“" + typed + "”：取值为 " + from + " 至 " + to + " m（" + otherName + " - "
                                               + minusName + "）。");
            };
            // Each length is held to the span the other two and the pile
            // leave it, as the tool and a kept step are: the steps run from
            // the initial length up to the last, an increment or more above
            // it; a step of nothing, or finer than lengths are typed, makes
            // no group. The last length lies in the range of every embedded
            // length and no deeper than the pile.
            const auto* field = std::find_if(kRangedFields.begin(), kRangedFields.end(),
                                             [id](const RangedField& f) { return f.id == id; });
            const DrivingLengthSpan span = GetDrivingLengthSpan(field->length, l, m_State.GetTestParams().pileLength);
            // The last length past every pile is told in the table's words.
            const std::string lastFault =
                id == kLastField ? PileParamCheck::Check(field->param, value) : std::string();
            const std::string typed = text.toStdString();
            const auto refuseLast = [&] {
                const std::string from = Shown(span.low).toStdString();
                const std::string to = Shown(span.high).toStdString();
                const std::string a = GetFieldCaption(kInitialField).toStdString();
                const std::string b = GetFieldCaption(kIncrementField).toStdString();
                ShowFieldMessage(id, 0,
                                 english ? "\"" + typed + "\": it takes " + from + " (" + a + " + " + b + ") to " + to
                                               + " m" + (span.byPile ? " (the pile's length)." : ".")
                                         : "“" + typed + "”：取值为 " + from + "（" + a + " + " + b + "）至 " + to
                                               + " m" + (span.byPile ? "（桩长）。" : "。"));
            };
            if (id == kInitialField && !span.Holds(value))
                refuse(PileParamCheck::Number(span.low), span.high, kLastField, kIncrementField);
            else if (id == kIncrementField && !span.Holds(value))
                refuse(PileParamCheck::Number(span.low), span.high, kLastField, kInitialField);
            else if (!lastFault.empty())
                ShowFieldMessage(id, 0, english ? "\"" + typed + "\": " + lastFault + "."
                                                : "“" + typed + "”：" + lastFault + "。");
            else if (id == kLastField && !span.Holds(value))
                refuseLast();
            else {
                *stored = value;
                m_bReadTaken = true;
            }
        }
    }
    edit->setText(Shown(*stored));
}

bool CSideInfoPileDriving::ValidateField(int id, const QString& text)
{
    if (IsNonNegativeDecimal6(text))
        return true;
    const std::string typed = text.toStdString();
    ShowFieldMessage(id, 0,
                     g_UiLanguage == 1 ? "\"" + typed + "\": a length in metres is 0 or more, with at most six decimals."
                                       : "“" + typed + "”：长度为不小于 0 的数，至多六位小数。");
    return false;
}

int CSideInfoPileDriving::ShowFieldMessage(int id, int kind, const std::string& detail)
{
    const std::string caption = GetFieldCaption(id).toStdString();
    const bool english = g_UiLanguage == 1;
    if (kind == 0) {
        const std::string rest = detail.empty() ? std::string() : (english ? " " : "：") + detail;
        ShowInfoBox(english ? "The value of " + caption + " is invalid!" + rest : caption + "的值不合法" + rest);
        return MsgBox::IDYES;
    }
    return ShowMessageBox(english ? "The value of " + caption + " has been changed. Are you sure you want to update it?"
                                  : caption + "的值发生改变，你是否需要更新它？",
                          MsgBox::MB_YESNO | MsgBox::MB_ICONINFORMATION);
}

void CSideInfoPileDriving::Changed()
{
    if (m_Changed)
        m_Changed();
}

bool CSideInfoPileDriving::eventFilter(QObject* watched, QEvent* event)
{
    const int id = FieldAt(watched);
    if (id < 0)
        return QWidget::eventFilter(watched, event);
    // A message box this page shows takes the focus while the entry is
    // being checked: that is not the engineer leaving the field.
    if (m_bChecking)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter always makes the groups again, changed value or not.
            const float old = *GetFieldValue(id);
            m_bChecking = true;
            SyncField(id, true);
            m_bChecking = false;
            // The blows' lengths follow the steps: an edit of the record.
            bool edited = *GetFieldValue(id) != old;
            // An increment entered, the one shown included, is the step
            // the blows were counted over: no estimate. Where it was one,
            // a save now writes the step the record did not hold.
            if (id == kIncrementField && m_bReadTaken) {
                PileDrivingLengths& lengths = m_State.GetPileDrivingLengths();
                edited = edited || (lengths.estimated && !lengths.incrementEntered);
                lengths.incrementEntered = true;
            }
            if (edited)
                m_State.NoteEdit();
            Changed();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut
               && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // The field's own context menu is no leaving either.
        float* stored = GetFieldValue(id);
        const float old = *stored;
        m_bChecking = true;
        {
            // A refusal is said once the leaving is over.
            HeldMessages held;
            SyncField(id, true);
        }
        m_bChecking = false;
        if (!MathOperation::IsEqual(*stored, old, kTol)) {
            // The change waits for the engineer's answer, asked once the
            // leaving is over: until then the monitor keeps the old length.
            const float typed = *stored;
            *stored = old;
            AskAfterLeaving(this, [this, id, old, typed] {
                float* value = GetFieldValue(id);
                // Another record opened meanwhile has lengths of its own.
                if (!MathOperation::IsEqual(*value, old, kTol))
                    return;
                m_bChecking = true;
                const bool update = ShowFieldMessage(id, 1) == MsgBox::IDYES;
                m_bChecking = false;
                if (update) {
                    *value = typed;
                    m_State.NoteEdit();
                }
                Field(id)->setText(Shown(*value));
                if (update)
                    Changed();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}
