// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "AutoFitWorker.h"

#include "AppSettings.h"
#include "CStagedFit.h"
#include "CTvxModel.h"
#include "CWorkerJob.h"
#include "GuiCallQueue.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QProgressDialog>

#include <algorithm>
#include <chrono>

namespace {

// About 30 reports a second: more would only cost the worker time.
constexpr auto kReportInterval = std::chrono::milliseconds(33);

QString ReportText(bool chinese, int step, float mq)
{
    return QString::asprintf(chinese ? "第 %d 步   MQ %.3f" : "Trial %d   MQ %.3f", step, static_cast<double>(mq));
}

// One size for the whole run, wide enough for the title beside the window
// manager's buttons and for the longest report: a window that grows with
// its text moves on the screen, and a narrow one cuts its title.
void FixProgressSize(QProgressDialog& progress, bool chinese)
{
    QFont titleFont = progress.font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const QFontMetrics text(progress.font());
    // The icon and the minimise, maximise and close buttons, each about a
    // line high and square, with the window manager's spacing and a font
    // that may be larger than the program's.
    const int titleBar = title.horizontalAdvance(progress.windowTitle()) + 8 * (title.height() + 4);
    const QString shown = progress.labelText();
    progress.setLabelText(ReportText(chinese, CStagedFit::kMaxTrials, 999.999f));
    const QSize hint = progress.sizeHint();
    const int report = hint.width() + text.averageCharWidth() * 4;
    progress.setFixedSize(std::max(titleBar, report), hint.height());
    progress.setLabelText(shown);
}

} // namespace

AutoFitOutcome RunAutoFitOnWorker(CTvxModel& model, QWidget* parent,
                                  const std::function<void(int step, float mq)>& report)
{
    const bool chinese = g_UiLanguage != 1;
    QProgressDialog progress(chinese ? QStringLiteral("自动拟合…") : QStringLiteral("Automatic fit..."),
                             chinese ? QStringLiteral("取消") : QStringLiteral("Cancel"), 0,
                             CStagedFit::kMaxTrials, parent);
    progress.setWindowTitle(chinese ? QStringLiteral("自动拟合") : QStringLiteral("Auto Calculate"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);
    FixProgressSize(progress, chinese);
    progress.show();

    GuiCallQueue queue;
    const GuiCallQueue::Sender sender = queue.MakeSender();
    const auto onReport = [&progress, &report, chinese](int step, float mq) {
        progress.setValue(step);
        progress.setLabelText(ReportText(chinese, step, mq));
        report(step, mq);
    };

    CWorkerJob job;
    AutoFitOutcome outcome;
    QEventLoop loop;
    QObject::connect(&progress, &QProgressDialog::canceled, &job, &CWorkerJob::Cancel);
    QObject::connect(&job, &CWorkerJob::finished, &loop, [&loop](CWorkerJob::Result) { loop.quit(); });
    const bool started = job.Start([&model, &outcome, sender, onReport](JobControl& control) {
        using Clock = std::chrono::steady_clock;
        Clock::time_point last = Clock::now();
        CStagedFit fit(model);
        outcome.steps = fit.Run([&](int step, float mq) {
            const Clock::time_point now = Clock::now();
            if (now - last >= kReportInterval) {
                last = now;
                sender.Post([onReport, step, mq] { onReport(step, mq); });
            }
            return !control.IsCancelled();
        });
        outcome.cancelled = fit.Cancelled();
        outcome.startMatchQuality = fit.StartMatchQuality();
        outcome.broughtInside = fit.BroughtInsideBounds();
        outcome.matchQuality = model.GetMatchQuality();
        outcome.toe = FindToeMobilisation(model);
    });
    if (started)
        loop.exec();
    // The worker has ended: the last step is reported from here, so that it
    // cannot be lost behind the end of the loop.
    if (outcome.steps > 0)
        onReport(outcome.steps, model.GetMatchQuality());
    return outcome;
}
