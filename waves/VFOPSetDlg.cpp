// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "VFOPSetDlg.h"

#include "AppSettings.h"
#include "MathOperation.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "TypedNumber.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// English text when g_UiLanguage is 1, Chinese for any other value.
QString UiText(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

// The settings' four steps, in this order: shift (samples), move, scale and
// rotate (percent).
enum Step { kShift = 0, kMove, kScale, kRotate };

// A warning box with one OK button.
void ShowRangeMessage(const QString& text)
{
    ShowMessageBox(text.toStdString(), MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
}

} // namespace

// Builds the widgets only; their values are filled by showEvent each time the dialog is shown.
VFOPSetDlg::VFOPSetDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(UiText("Operation Setting", "操作设置"));

    auto* curve = new QGroupBox(UiText("Curve", "曲线"), this);
    auto* curveGrid = new QGridLayout(curve);
    // Adds a caption, a named field and, for percent fields, a "%" in the third column, and
    // records the caption with "(%)" under that field for range messages.
    const auto addRow = [&](int row, const char* english, const char* chinese, const char* name,
                            bool percent) {
        curveGrid->addWidget(new QLabel(UiText(english, chinese), curve), row, 0);
        auto* field = new QLineEdit(curve);
        field->setObjectName(QString::fromLatin1(name));
        curveGrid->addWidget(field, row, 1);
        if (percent)
            curveGrid->addWidget(new QLabel(QStringLiteral("%"), curve), row, 2);
        m_Captions[field] = UiText(english, chinese) + (percent ? QStringLiteral("(%)") : QString());
        return field;
    };
    // The shift is counted in samples, so it has no percent sign.
    m_pShift = addRow(0, "Move Left/Right Points Quantity", "左右移动点数", "edit1338", false);
    m_pMove = addRow(1, "Move Up And Down Ratio", "上下移动比例", "edit1339", true);
    m_pScale = addRow(2, "Magnify And Reduce Ratio", "放大/缩小比例", "edit1340", true);
    m_pRotate = addRow(3, "Rotate Up And Down Ratio", "上旋/下旋比例", "edit1346", true);

    auto* unit = new QGroupBox(UiText("Unit", "单位"), this);
    unit->setObjectName(QStringLiteral("group1381"));
    auto* unitGrid = new QGridLayout(unit);
    unitGrid->addWidget(new QLabel(UiText("Force Unit", "力值单位"), unit), 0, 0);
    m_pForceUnit = new QComboBox(unit);
    m_pForceUnit->setObjectName(QStringLiteral("combo1378"));
    // Index 0 is kN and 1 is t; showEvent and accept map m_nForceUnit 0 to index 0 and every other
    // value to 1.
    m_pForceUnit->addItems({QStringLiteral("kN"), QStringLiteral("t")});
    unitGrid->addWidget(m_pForceUnit, 0, 1);
    unitGrid->addWidget(new QLabel(QStringLiteral("g(m/s2)"), unit), 1, 0);
    m_pGravity = new QLineEdit(unit);
    m_pGravity->setObjectName(QStringLiteral("edit1379"));
    unitGrid->addWidget(m_pGravity, 1, 1);
    // Kept so that showEvent can hide the whole unit group at once.
    m_pUnitGroup = unit;

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(UiText("OK", "确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(UiText("Cancel", "取消"));
    // OK goes to this class's accept, which checks every field before closing; Cancel closes and
    // stores nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &VFOPSetDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(curve);
    layout->addWidget(unit);
    layout->addWidget(buttons);
}

QString VFOPSetDlg::FieldCaption(QLineEdit* field) const
{
    return m_Captions.value(field);
}

// Reloading on every show means text left by a Cancel is gone the next time and the fields again
// show the stored settings.
void VFOPSetDlg::showEvent(QShowEvent* event)
{
    const AppSettings& settings = appSettings();
    m_nShiftPoints = settings.m_nAdjustSteps[kShift];
    m_nMovePercent = settings.m_nAdjustSteps[kMove];
    m_nScalePercent = settings.m_nAdjustSteps[kScale];
    m_nRotatePercent = settings.m_nAdjustSteps[kRotate];

    // The force unit and g are set in the English interface only.
    const bool english = g_UiLanguage == 1;
    m_pUnitGroup->setVisible(english);
    // In the Chinese interface the unit fields are neither filled nor read.
    if (english) {
        m_pForceUnit->setCurrentIndex(settings.m_nForceUnit == 0 ? 0 : 1);
        // Two decimals, so 9.81 shows as "9.81".
        m_pGravity->setText(QString::asprintf("%.2f", static_cast<double>(settings.m_fGravity)));
    }
    m_pShift->setText(QString::number(m_nShiftPoints));
    m_pMove->setText(QString::number(m_nMovePercent));
    m_pScale->setText(QString::number(m_nScalePercent));
    m_pRotate->setText(QString::number(m_nRotatePercent));
    QDialog::showEvent(event);
}

// Both bounds are inclusive: with 1 and 50, "50" is taken and "51" refused.
bool VFOPSetDlg::ReadRange(QLineEdit* field, int lo, int hi, int& value)
{
    const std::optional<int> typed = TypedNumber::ReadInteger(field->text().toStdString());
    if (typed && *typed >= lo && *typed <= hi) {
        value = *typed;
        return true;
    }
    // Three of the fields share a range: the message names the one refused
    // and what was typed there.
    // One substitution for all four: a typed "%1" is quoted as it stands,
    // not filled with the range.
    ShowRangeMessage((g_UiLanguage == 1 ? QStringLiteral("%1: \"%2\" is not an integer between %3 and %4.")
                                        : QStringLiteral("%1：“%2”不是介于%3和%4之间的整数。"))
                         .arg(FieldCaption(field), field->text(), QString::number(lo), QString::number(hi)));
    // Focus and selection let the engineer retype the refused value at once.
    field->setFocus();
    field->selectAll();
    return false;
}

void VFOPSetDlg::accept()
{
    int shift = 0;
    int move = 0;
    int scale = 0;
    int rotate = 0;
    // The fields are checked top to bottom and the first refusal stops the rest, so one message
    // shows and focus lands on the topmost bad field; shift allows 1..50, the three percents
    // 1..100.
    if (!ReadRange(m_pShift, 1, 50, shift) || !ReadRange(m_pMove, 1, 100, move)
        || !ReadRange(m_pScale, 1, 100, scale) || !ReadRange(m_pRotate, 1, 100, rotate))
        return;

    AppSettings& settings = appSettings();
    const bool english = g_UiLanguage == 1;
    // Starts from the stored g, so the Chinese interface writes back the same value.
    float gravity = settings.m_fGravity;
    if (english) {
        // The whole text is g, or it is refused: "9,81" read up to the
        // comma gave 9.00 and every force in tonnes 9 % high.
        const std::optional<float> typed = TypedNumber::Read(m_pGravity->text().toStdString());
        // Written as a test for inside so that a NaN counts as outside.
        if (!typed || !(*typed >= kMinGravity && *typed <= kMaxGravity)) {
            // English only, as this field is shown only in the English interface.
            ShowRangeMessage(QStringLiteral("g(m/s2): \"%1\" is not a number between %2 and %3.")
                                 .arg(m_pGravity->text(),
                                      QString::number(static_cast<double>(kMinGravity), 'f', 2),
                                      QString::number(static_cast<double>(kMaxGravity), 'f', 2)));
            m_pGravity->setFocus();
            m_pGravity->selectAll();
            return;
        }
        gravity = *typed;
    }

    // Reached only after every field has passed, so a refusal leaves both the members and the
    // settings untouched.
    m_nShiftPoints = shift;
    m_nMovePercent = move;
    m_nScalePercent = scale;
    m_nRotatePercent = rotate;
    // In the Step order that showEvent reads back.
    settings.m_nAdjustSteps = {shift, move, scale, rotate};
    if (english) {
        settings.m_nForceUnit = m_pForceUnit->currentIndex() == 0 ? 0 : 1;
        settings.m_fGravity = gravity;
    }
    // Closes with the Accepted result.
    QDialog::accept();
}
