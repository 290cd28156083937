// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SafeSaveFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd = -1;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the whole of the file open as from into to.
bool CopyContents(int from, int to)
{
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(n)))
            return false;
    }
}

} // namespace

SafeSaveFile::SafeSaveFile(std::string target) : m_strTarget(std::move(target)) {}

SafeSaveFile::~SafeSaveFile()
{
    Discard();
}

bool SafeSaveFile::Begin(bool copyTarget)
{
    Discard();
    if (m_strTarget.empty())
        return false;
    const std::filesystem::path target(m_strTarget);
    if (!target.has_filename())
        return false;
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    // A name of our own beside the target, created exclusively so that an
    // existing file or a planted link is never opened in its place.
    static std::atomic<unsigned> s_counter{0};
    int fd = -1;
    std::string temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = (folder / ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-"
                          + std::to_string(s_counter++)))
                   .string();
        fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    m_strTemp = temp;

    // The errno of the first failure is kept for the caller's message.
    int error = 0;
    const int source = OpenRetrying(m_strTarget.c_str(), O_RDONLY | O_CLOEXEC);
    if (source >= 0) {
        struct stat st {};
        if (::fstat(source, &st) == 0 && S_ISREG(st.st_mode))
            ::fchmod(fd, st.st_mode & 07777);
        errno = 0;
        if (copyTarget && !CopyContents(source, fd))
            error = errno != 0 ? errno : EIO;
        ::close(source);
    } else if (copyTarget) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return true;
    Discard();
    errno = error;
    return false;
}

bool SafeSaveFile::Commit()
{
    if (m_strTemp.empty())
        return false;
    // The data must be on the disk before the name points at them, or a
    // crash right after the rename could leave an empty target.
    const int fd = OpenRetrying(m_strTemp.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (ok)
        ok = std::rename(m_strTemp.c_str(), m_strTarget.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        Discard();
        errno = error;
        return false;
    }
    m_strTemp.clear();
    return true;
}

void SafeSaveFile::Discard()
{
    if (!m_strTemp.empty()) {
        // Leaves errno to the failure that made the caller give up.
        const int error = errno;
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
        errno = error;
    }
}
