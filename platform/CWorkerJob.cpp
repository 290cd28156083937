// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWorkerJob.h"

#include <QEventLoop>
#include <QThreadPool>

#include <atomic>
#include <mutex>

// The only state the worker and the GUI thread share. The owner pointer is
// cleared under the lock when the job object goes, so the worker never
// posts to an object that is being destroyed.
struct JobControl::Shared {
    std::mutex mutex;
    CWorkerJob* owner = nullptr;
    std::atomic<bool> cancelled{false};

    template <typename F>
    void post(F&& call)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (owner != nullptr)
            QMetaObject::invokeMethod(owner, std::forward<F>(call), Qt::QueuedConnection);
    }
};

JobControl::JobControl(std::shared_ptr<Shared> shared)
    : m_shared(std::move(shared))
{
}

void JobControl::SetProgress(int done, int total)
{
    // Posted events to one receiver keep their order.
    m_shared->post([shared = m_shared, done, total] {
        if (shared->owner != nullptr)
            emit shared->owner->progressChanged(done, total);
    });
}

bool JobControl::IsCancelled() const
{
    return m_shared->cancelled.load(std::memory_order_relaxed);
}

CWorkerJob::CWorkerJob(QObject* parent)
    : QObject(parent)
{
}

CWorkerJob::~CWorkerJob()
{
    if (m_shared == nullptr)
        return;
    m_shared->cancelled = true;
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->owner = nullptr;
}

bool CWorkerJob::Start(Work work)
{
    if (m_bRunning || !work)
        return false;
    m_shared = std::make_shared<JobControl::Shared>();
    m_shared->owner = this;
    m_bRunning = true;
    QThreadPool::globalInstance()->start([shared = m_shared, work = std::move(work)] {
        JobControl control(shared);
        Result result = Result::Completed;
        try {
            work(control);
        } catch (...) {
            result = Result::Failed;
        }
        if (result == Result::Completed && control.IsCancelled())
            result = Result::Cancelled;
        shared->post([shared, result] {
            CWorkerJob* job = shared->owner;
            if (job == nullptr)
                return;
            job->m_bRunning = false;
            emit job->finished(result);
        });
    });
    return true;
}

void CWorkerJob::Cancel()
{
    if (m_shared != nullptr)
        m_shared->cancelled = true;
}

CWorkerJob::Result CWorkerJob::Run(Work work)
{
    QEventLoop loop;
    Result result = Result::Failed;
    const QMetaObject::Connection connection = connect(this, &CWorkerJob::finished, &loop, [&](Result r) {
        result = r;
        loop.quit();
    });
    if (Start(std::move(work)))
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    disconnect(connection);
    return result;
}
