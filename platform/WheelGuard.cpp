// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>
#include <QWidget>

WheelGuard::WheelGuard(QObject* parent) : QObject(parent) {}

void WheelGuard::Install()
{
    static QPointer<WheelGuard> s_guard;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr || !s_guard.isNull())
        return;
    s_guard = new WheelGuard(app);
    app->installEventFilter(s_guard);
    for (QWidget* widget : QApplication::allWidgets())
        KeepWheelFromFocusing(widget);
}

bool WheelGuard::TakesValueFromWheel(const QWidget* widget)
{
    if (widget == nullptr)
        return false;
    // A scroll bar only moves the view: it may keep the wheel.
    if (qobject_cast<const QScrollBar*>(widget) != nullptr)
        return false;
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr
           || qobject_cast<const QComboBox*>(widget) != nullptr
           || qobject_cast<const QAbstractSlider*>(widget) != nullptr
           || qobject_cast<const QTabBar*>(widget) != nullptr;
}

// Qt gives the focus to a widget with wheel focus before any filter sees
// the event, and the focused widget would then take the turn: such a widget
// takes the focus from clicks and the Tab key only.
void WheelGuard::KeepWheelFromFocusing(QWidget* widget)
{
    if (TakesValueFromWheel(widget) && (widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}

// Hands the turn on the way Qt hands on a wheel event nobody took: up the
// parents until one takes it, skipping the value boxes that would change.
// True when one took it.
bool WheelGuard::PassToAncestors(QWidget* from, const QWheelEvent& event)
{
    QPointF position = event.position();
    for (QWidget* child = from; !child->isWindow() && child->parentWidget() != nullptr;) {
        position += QPointF(child->pos());
        QWidget* parent = child->parentWidget();
        child = parent;
        if (TakesValueFromWheel(parent) && !parent->hasFocus())
            continue;
        QWheelEvent passed(position, event.globalPosition(), event.pixelDelta(), event.angleDelta(), event.buttons(),
                           event.modifiers(), event.phase(), event.inverted(), event.source(), event.pointingDevice());
        passed.setTimestamp(event.timestamp());
        QCoreApplication::sendEvent(parent, &passed);
        if (passed.isAccepted())
            return true;
    }
    return false;
}

QWidget* WheelGuard::ValueWidgetOf(QWidget* widget)
{
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (TakesValueFromWheel(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void WheelGuard::Track(QWidget* widget, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Qt has already moved the focus for the click; the box clicked,
        // focused before or not, is now the engineer's.
        m_tabPressed = false;
        if (QWidget* box = ValueWidgetOf(widget); box != nullptr && box->isEnabled())
            m_chosen = box;
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        m_tabPressed = key == Qt::Key_Tab || key == Qt::Key_Backtab;
        break;
    }
    case QEvent::KeyRelease:
        m_tabPressed = false;
        break;
    case QEvent::FocusIn: {
        // The focus inside a popup (a combo box's list) and its return from
        // one leave the choice as it was.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || widget->window()->windowType() == Qt::Popup)
            break;
        QWidget* box = ValueWidgetOf(widget);
        const bool tabbed = m_tabPressed && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
        m_tabPressed = false;
        if (tabbed || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason)
            m_chosen = box;
        else if (box != m_chosen)
            // Given by a window opening, a disabled or hidden neighbour or
            // the program: not chosen. The chosen box getting it back when
            // its window comes to the front again stays chosen.
            m_chosen.clear();
        break;
    }
    default:
        break;
    }
}

bool WheelGuard::IsChosen(const QWidget* widget) const
{
    return widget->hasFocus() && m_chosen.data() == widget;
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Polish:
        KeepWheelFromFocusing(widget);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        Track(widget, event);
        return false;
    case QEvent::FocusIn:
        Track(widget, event);
        return false;
    default:
        break;
    }
    if (event->type() != QEvent::Wheel || !TakesValueFromWheel(widget) || IsChosen(widget))
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    wheel->setAccepted(PassToAncestors(widget, *wheel));
    return true;
}
