// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWorkerJob.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

// What the work shares with the GUI thread: the cancel flag and the way
// back to the job, which drops everything once the job has gone.
struct JobControl::Shared {
    explicit Shared(GuiCallQueue::Sender s)
        : sender(std::move(s))
    {
    }
    std::atomic<bool> cancelled{false};
    GuiCallQueue::Sender sender;
};

namespace {

// The work still running. Nothing waits for it while the program runs; when
// the application object goes, it is cancelled and given a little time to
// end, so that no work is still running while the program's statics are
// destroyed.
class RunningWork {
public:
    static RunningWork& instance()
    {
        static RunningWork running;
        return running;
    }
    void add(std::atomic<bool>* cancelled)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_waitRegistered && QCoreApplication::instance() != nullptr) {
            qAddPostRoutine(&RunningWork::cancelAndWait);
            m_waitRegistered = true;
        }
        m_work.insert(cancelled);
    }
    void remove(std::atomic<bool>* cancelled)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_work.erase(cancelled);
        m_ended.notify_all();
    }

private:
    static void cancelAndWait()
    {
        RunningWork& self = instance();
        std::unique_lock<std::mutex> lock(self.m_mutex);
        for (std::atomic<bool>* cancelled : self.m_work)
            *cancelled = true;
        self.m_ended.wait_for(lock, std::chrono::seconds(10), [&self] { return self.m_work.empty(); });
        self.m_waitRegistered = false;
    }

    std::mutex m_mutex;
    std::condition_variable m_ended;
    // The cancel flags of the running work; each stays valid until removed.
    std::set<std::atomic<bool>*> m_work;
    bool m_waitRegistered = false;
};

} // namespace

JobControl::JobControl(std::shared_ptr<Shared> shared, CWorkerJob* job)
    : m_shared(std::move(shared)),
      m_job(job)
{
}

void JobControl::SetProgress(int done, int total)
{
    m_shared->sender.Post([job = m_job, done, total] { emit job->progressChanged(done, total); });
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
    // The queue goes with this object, so nothing the work still reports
    // reaches it; the work itself is only told to stop, never waited for.
    Cancel();
}

bool CWorkerJob::Start(Work work)
{
    if (m_bRunning || !work)
        return false;
    m_shared = std::make_shared<JobControl::Shared>(m_queue.MakeSender());
    RunningWork::instance().add(&m_shared->cancelled);
    m_bRunning = true;
    // A thread of its own rather than a pool's: starting a thread orders
    // everything written here before the work reads it, plainly enough for
    // a race checker to follow.
    std::thread([job = this, shared = m_shared, work = std::move(work)] {
        JobControl control(shared, job);
        Result result = Result::Completed;
        try {
            work(control);
        } catch (...) {
            result = Result::Failed;
        }
        if (result == Result::Completed && control.IsCancelled())
            result = Result::Cancelled;
        shared->sender.Post([job, result] {
            job->m_bRunning = false;
            emit job->finished(result);
        });
        RunningWork::instance().remove(&shared->cancelled);
    }).detach();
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
