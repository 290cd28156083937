// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Permission cases that mean something also when the suite runs as root (a
// developer may run it so; CI runs it as an ordinary user): a folder without
// write permission stops only a user who is not root. The check runs in a
// child process that gives up root first, as the user "nobody"; as any
// other user it runs as that user.

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace unprivileged {

// The ids of "nobody" on Debian.
constexpr uid_t kUid = 65534;
constexpr gid_t kGid = 65534;

// Gives up root in the calling process; nothing to do for another user.
// Only system calls, so that it may run between fork and exec. False when
// root could not be given up.
inline bool Drop()
{
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kGid) == 0 && ::setuid(kUid) == 0 && ::geteuid() != 0;
}

// Gives the files a check needs to the user it runs as, so that only the
// permissions the case sets stop it.
inline void Hand(const std::filesystem::path& path)
{
    if (::geteuid() != 0)
        return;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec))
            static_cast<void>(::lchown(entry.path().c_str(), kUid, kGid));
    }
    static_cast<void>(::lchown(path.c_str(), kUid, kGid));
}

// Runs check in a child process that has given up root; true when it
// returned true there. The child ends with _exit, so that nothing of the
// test process (its Qt objects, its output buffers) runs down twice.
inline bool Run(const std::function<bool()>& check)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const bool ok = Drop() && check();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace unprivileged
