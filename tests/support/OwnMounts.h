// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Mounts of a test's own, made without root: a child process enters a user
// and a mount namespace of its own, in which it keeps its user and group and
// may mount; the rest of the machine sees nothing of it. So a test puts a
// device at a path of its choosing (the null device bound over a file of its
// own, where mknod would need root and a link to the system's own device
// would put that device at stake) or a full disk over its temporary folder,
// whoever runs the suite. Debian lets ordinary users make such namespaces;
// where a kernel forbids it, the set-up fails and says so.
//
// Only system calls, so that each step may run between fork and exec. The
// process must have one thread, as a child just forked has.

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace ownmounts {

namespace detail {

inline bool WriteFile(const char* path, const char* text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const auto size = static_cast<ssize_t>(std::strlen(text));
    const bool written = ::write(fd, text, static_cast<std::size_t>(size)) == size;
    const int error = errno;
    ::close(fd);
    errno = error;
    return written;
}

// "id id 1": the id mapped to itself. No allocation and no locale.
inline void SelfMap(unsigned long id, char (&line)[64])
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + id % 10);
        id /= 10;
    } while (id != 0);
    int at = 0;
    for (int copy = 0; copy < 2; ++copy) {
        for (int i = n - 1; i >= 0; --i)
            line[at++] = digits[i];
        line[at++] = ' ';
    }
    line[at++] = '1';
    line[at] = '\0';
}

} // namespace detail

// Enters a user and a mount namespace of the calling process's own, keeping
// its user and group, and makes its mounts private to it. False, with errno
// set, when the kernel refuses.
inline bool Enter()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    char line[64];
    // Without this an ordinary user may not map its group.
    if (!detail::WriteFile("/proc/self/setgroups", "deny"))
        return false;
    detail::SelfMap(uid, line);
    if (!detail::WriteFile("/proc/self/uid_map", line))
        return false;
    detail::SelfMap(gid, line);
    if (!detail::WriteFile("/proc/self/gid_map", line))
        return false;
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Binds the null device over the file at path (it must exist). After Enter.
inline bool BindNullDevice(const char* path)
{
    return ::mount("/dev/null", path, nullptr, MS_BIND, nullptr) == 0;
}

// Gives up the capabilities that entering the namespace gave an ordinary
// user, so that what the process does afterwards it does as that user does,
// as an exec of a program would; root keeps them, as root has them anyway.
inline bool DropCapabilities()
{
    if (::geteuid() == 0)
        return true;
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
    return ::syscall(SYS_capset, &header, none) == 0;
}

} // namespace ownmounts
