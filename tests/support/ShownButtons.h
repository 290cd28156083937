// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The button (push, check or radio) of that caption that the engineer sees
// in the window; null, with a failure, when none is shown.
template <typename B = QAbstractButton>
B* ShownButton(QWidget& window, const QString& caption)
{
    for (B* button : window.findChildren<B*>()) {
        if (button->text() == caption && button->isVisible())
            return button;
    }
    ADD_FAILURE() << "no button " << caption.toStdString() << " shown";
    return nullptr;
}

// Clicks the button with the mouse where the engineer does: a check or
// radio box on its indicator (its middle may lie beyond its caption, where a
// click does nothing), a push button in its middle. A disabled button does
// nothing, as on the screen.
inline void ClickButton(QAbstractButton* button)
{
    QStyle::SubElement indicator = QStyle::SE_CustomBase;
    if (qobject_cast<QCheckBox*>(button) != nullptr)
        indicator = QStyle::SE_CheckBoxIndicator;
    else if (qobject_cast<QRadioButton*>(button) != nullptr)
        indicator = QStyle::SE_RadioButtonIndicator;
    if (indicator == QStyle::SE_CustomBase) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    QStyleOptionButton option;
    option.initFrom(button);
    const QPoint at = button->style()->subElementRect(indicator, &option, button).center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

// Clicks the shown button of that caption.
inline void ClickShownButton(QWidget& window, const QString& caption)
{
    if (QAbstractButton* button = ShownButton(window, caption))
        ClickButton(button);
}

// Clicks the shown button of the window's button box that plays that role
// (OK accepts, Cancel rejects), whatever its caption in either language.
inline void ClickBoxButton(QWidget& window, QDialogButtonBox::ButtonRole role)
{
    for (const QDialogButtonBox* box : window.findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == role && button->isVisible()) {
                ClickButton(button);
                return;
            }
        }
    }
    ADD_FAILURE() << "no button of role " << role << " shown";
}
