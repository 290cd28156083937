// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QObject>
#include <QPointer>

class QWheelEvent;
class QWidget;

// The mouse wheel changes a value only in the box the engineer has clicked
// or tabbed into. Turned over any other spin box, date box, combo box,
// slider or tab bar on its way down a panel or a dialog, it scrolls what
// holds them instead: a test date, a soil model or a force unit must never
// change because the pointer passed over it. Holding the focus is not
// enough: a dialog gives the focus to its first box when it opens, and a
// box that is disabled or hidden (a mode switch) hands it to its neighbour,
// neither of which the engineer chose. One filter on the application sees
// every wheel, click, key and focus event of every window, so no widget
// needs a guard of its own.
class WheelGuard : public QObject {
    Q_OBJECT

public:
    // Puts the guard on the running application once; widgets that already
    // exist are taken in too. Does nothing without a QApplication.
    static void Install();

    // A widget whose value the wheel would change.
    static bool TakesValueFromWheel(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WheelGuard(QObject* parent);
    static void KeepWheelFromFocusing(QWidget* widget);
    static bool PassToAncestors(QWidget* from, const QWheelEvent& event);
    // The value widget that holds widget (itself, or the box around its
    // text field), or null.
    static QWidget* ValueWidgetOf(QWidget* widget);
    // Follows clicks, Tab and the focus: which box the engineer chose.
    void Track(QWidget* widget, QEvent* event);
    bool IsChosen(const QWidget* widget) const;

    // The box the engineer last clicked or tabbed into, until the focus
    // moves elsewhere.
    QPointer<QWidget> m_chosen;
    // A Tab or Backtab key is being handled: the focus it moves is chosen.
    bool m_tabPressed = false;
};
