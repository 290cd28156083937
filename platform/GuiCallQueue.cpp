// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "GuiCallQueue.h"

GuiCallQueue::Sender::Sender(std::shared_ptr<Shared> shared)
    : m_shared(std::move(shared))
{
}

void GuiCallQueue::Sender::Post(std::function<void()> call) const
{
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_shared->queue == nullptr)
        return;
    const bool idle = m_shared->calls.empty();
    m_shared->calls.push_back(std::move(call));
    // One wake-up per batch; by name, so that nothing of the worker's
    // making travels in the event itself.
    if (idle)
        QMetaObject::invokeMethod(m_shared->queue, "drain", Qt::QueuedConnection);
}

GuiCallQueue::GuiCallQueue(QObject* parent)
    : QObject(parent),
      m_shared(std::make_shared<Shared>())
{
    m_shared->queue = this;
}

GuiCallQueue::~GuiCallQueue()
{
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->queue = nullptr;
    m_shared->calls.clear();
}

GuiCallQueue::Sender GuiCallQueue::MakeSender() const
{
    return Sender(m_shared);
}

void GuiCallQueue::drain()
{
    // One call at a time, taking each under the lock: a call may post again,
    // turn a nested event loop that drains the rest, or delete this queue.
    const std::shared_ptr<Shared> shared = m_shared;
    for (;;) {
        std::function<void()> call;
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            if (shared->queue == nullptr || shared->calls.empty())
                return;
            call = std::move(shared->calls.front());
            shared->calls.pop_front();
        }
        call();
    }
}
