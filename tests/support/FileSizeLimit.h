// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// A disk that takes no more, without root and without a small filesystem:
// a child process whose files may not grow beyond a few bytes.

#include <cerrno>
#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace filesizelimit {

// Runs check in a child process whose files may not grow beyond limit
// bytes (a write past it fails with EFBIG; its signal is ignored, as the
// program ignores it); true when check returned true there. The child ends
// with _exit, so that nothing of the test process runs down twice.
inline bool Run(rlim_t limit, const std::function<bool()>& check)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit bound{limit, limit};
        const bool ok = ::setrlimit(RLIMIT_FSIZE, &bound) == 0 && check();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace filesizelimit
