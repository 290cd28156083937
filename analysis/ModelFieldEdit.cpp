// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ModelFieldEdit.h"

#include "AppSettings.h"
#include "MessageSink.h"
#include "TvxAnViewLogic.h"

#include <QLineEdit>

void ShowModelValue(QLineEdit* edit, float value)
{
    edit->setText(QString::fromStdString(TvxAnViewLogic::FormatModelField(value)));
}

bool ReadModelValue(const QLineEdit* edit, const ModelField& field, float oldValue, float& value)
{
    // Reads the edit's current text through ReadModelText, so a line edit and a grid cell are
    // accepted or refused alike.
    return ReadModelText(edit->text(), field, oldValue, value);
}

bool ReadModelText(const QString& text, const ModelField& field, float oldValue, float& value)
{
    using TvxAnViewLogic::FieldCheck;
    // Only FieldCheck::Ok accepts the text; every other result becomes the refusal message built
    // below.
    const FieldCheck check = TvxAnViewLogic::ReadModelField(text.toStdString(), field.min, field.max, value);
    if (check == FieldCheck::Ok)
        return true;
    const bool chinese = g_UiLanguage != 1;
    // The label's line break belongs to the page layout, not the message.
    const std::string label = QString(field.label).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString();
    // The message names the field, the kept old value and the range, and quotes the trimmed typed
    // text; the box is a warning with only OK.
    ShowMessage(TvxAnViewLogic::FieldRefusedMessage(check, label, oldValue, field.min, field.max, chinese,
                                                    text.trimmed().toStdString()),
                chinese ? "错误" : "Error", MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
    return false;
}
