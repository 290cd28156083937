// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// Carries calls from worker threads to the thread this object lives on (the
// GUI thread), in the order they were posted. Each call owns copies of its
// data; a worker never shares a variable with the GUI thread through it.
// The calls pass through this object's own lock, so a race checker sees
// every hand-over, not only Qt's event queue.
class GuiCallQueue : public QObject {
    Q_OBJECT
    struct Shared;

public:
    // What a worker keeps to post with. Posting after the queue has gone
    // does nothing.
    class Sender {
    public:
        void Post(std::function<void()> call) const;

    private:
        friend class GuiCallQueue;
        explicit Sender(std::shared_ptr<Shared> shared);
        std::shared_ptr<Shared> m_shared;
    };

    explicit GuiCallQueue(QObject* parent = nullptr);
    // Calls not run yet are dropped.
    ~GuiCallQueue() override;
    Sender MakeSender() const;

private:
    Q_INVOKABLE void drain();

    struct Shared {
        std::mutex mutex;
        GuiCallQueue* queue = nullptr;
        std::deque<std::function<void()>> calls;
    };
    std::shared_ptr<Shared> m_shared;
};
