// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Works the modal dialog of type D that the next command opens. Without
// one, any modal window is closed so that the command cannot hang the test.
template <typename D>
void WhenDialogOpens(std::function<void(D&)> work)
{
    QTimer::singleShot(0, qApp, [work] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<D*>(modal)) {
            work(*dialog);
            return;
        }
        ADD_FAILURE() << "no dialog of the expected type";
        if (modal != nullptr)
            modal->close();
    });
}
