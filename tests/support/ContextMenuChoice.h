// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPoint>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

struct ContextMenuChoice {
    // The entry was there, enabled, and clicked.
    bool chosen = false;
    // The entries the menu offered enabled.
    QStringList enabled;
};

// A right click on target at the point, then a click on the menu entry of
// that caption, as the engineer picks it; a greyed entry is not clicked.
// Where the click itself opens no menu, the context-menu event the window
// system sends after it follows, for a widget that opens its menu there.
inline ContextMenuChoice ChooseFromContextMenu(QWidget* target, QPoint at, const QString& caption)
{
    // Shared: with no menu opening, the answer runs after this returns.
    auto choice = std::make_shared<ContextMenuChoice>();
    auto answered = std::make_shared<bool>(false);
    QTimer::singleShot(0, target, [choice, caption, answered] {
        *answered = true;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        QAction* pick = nullptr;
        for (QAction* action : menu->actions()) {
            if (!action->isEnabled())
                continue;
            choice->enabled << action->text();
            if (action->text() == caption)
                pick = action;
        }
        if (pick == nullptr) {
            menu->close();
            return;
        }
        choice->chosen = true;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(pick).center());
    });
    QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, at);
    if (!*answered) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
    }
    return *choice;
}
