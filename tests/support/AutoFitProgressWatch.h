// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QApplication>
#include <QObject>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>

#include <memory>

// What the engineer reads on the progress window of the next automatic fit:
// whether it showed and the trial its bar stood at last. Arm it before the
// click that starts the fit.
class AutoFitProgressWatch {
public:
    struct Seen {
        bool shown = false;
        int lastTrial = -1;
    };

    AutoFitProgressWatch() : m_seen(std::make_shared<Seen>())
    {
        // Shared: the answer may run after the watch is gone when no
        // progress window opens.
        std::shared_ptr<Seen> seen = m_seen;
        QTimer::singleShot(0, qApp, [seen] {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            QProgressBar* bar = progress != nullptr ? progress->findChild<QProgressBar*>() : nullptr;
            if (bar == nullptr)
                return;
            seen->shown = true;
            seen->lastTrial = bar->value();
            QObject::connect(bar, &QProgressBar::valueChanged, bar, [seen](int trial) { seen->lastTrial = trial; });
        });
    }

    bool Shown() const { return m_seen->shown; }
    int LastTrial() const { return m_seen->lastTrial; }

private:
    std::shared_ptr<Seen> m_seen;
};
