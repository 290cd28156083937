// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "GuiCallQueue.h"

#include <QObject>

#include <functional>
#include <memory>

class CWorkerJob;

// What a job's work function is handed on its worker thread: it reports
// progress and asks whether it should stop.
class JobControl {
public:
    // done of total steps; arrives on the GUI thread in the order reported.
    void SetProgress(int done, int total);
    // True once the job was cancelled (or its owner went away); the work
    // should then return at its next convenient point.
    bool IsCancelled() const;

private:
    friend class CWorkerJob;
    struct Shared;
    JobControl(std::shared_ptr<Shared> shared, CWorkerJob* job);
    std::shared_ptr<Shared> m_shared;
    // Only used in calls that run on the GUI thread while the job exists.
    CWorkerJob* m_job;
};

// Runs one piece of long work on a worker thread while the GUI thread goes
// on. The work gets its own copy of what it needs; it must not touch
// widgets. Progress and the end come back as signals on the GUI thread.
// Destroying a running job cancels it and returns at once: the work ends on
// its own and nothing it reports afterwards arrives.
class CWorkerJob : public QObject {
    Q_OBJECT
public:
    enum class Result { Completed, Cancelled, Failed };
    Q_ENUM(Result)
    using Work = std::function<void(JobControl&)>;

    explicit CWorkerJob(QObject* parent = nullptr);
    ~CWorkerJob() override;

    // Starts the work; false while an earlier one has not ended.
    bool Start(Work work);
    // Asks the running work to stop; finished() still follows.
    void Cancel();
    bool IsRunning() const { return m_bRunning; }

    // Starts the work and turns the event loop until it has ended, so that
    // timers, busy windows and repaints go on; user input waits until the
    // end. Failed when it could not start.
    Result Run(Work work);

signals:
    void progressChanged(int done, int total);
    // Failed: the work threw.
    void finished(CWorkerJob::Result result);

private:
    GuiCallQueue m_queue;
    std::shared_ptr<JobControl::Shared> m_shared;
    bool m_bRunning = false;
};
