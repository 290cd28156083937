// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// main() of the widget tests: one QApplication for the whole run, made as
// the program makes its own.
#include "DesktopLanguage.h"

#include <QApplication>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <pthread.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // CTest lists every executable's tests before a run, one after another:
    // a listing runs no test, and an application would add a tenth of a
    // second to each.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // CTest sets the offscreen platform for the run; a test started by hand
    // gets it here, so that it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    MatchFacesApartFromTheDesktopLanguage();
    QApplication app(argc, argv);
    SettleTheDesktopLanguage();
    // Tests fork children that go on with Qt (a disk that takes no more, a
    // step with a deadline). A child inherits the global thread pool's
    // count of idle threads but not the threads, and work that Qt hands to
    // the pool there (a large image's conversion) waits for ever: a program
    // run whole hung where each case alone passed. The pool's threads end
    // before each fork, so that the child starts its own (not where a
    // thread of the pool forks: it would wait for itself).
    ::pthread_atfork(
        [] {
            QThreadPool* pool = QThreadPool::globalInstance();
            if (!pool->contains(QThread::currentThread()))
                pool->waitForDone();
        },
        nullptr, nullptr);
    return RUN_ALL_TESTS();
}
