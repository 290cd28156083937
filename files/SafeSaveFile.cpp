// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SafeSaveFile.h"

#include "OutputTarget.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// Why a file of this type may not be replaced; 0 for a regular file.
int RefusalFor(mode_t mode)
{
    if (S_ISREG(mode))
        return 0;
    if (S_ISDIR(mode))
        return EISDIR;
    if (S_ISFIFO(mode))
        return saverefusal::kNamedPipe;
    if (S_ISSOCK(mode))
        return saverefusal::kSocket;
    return saverefusal::kDevice;
}

// The regular file a save to target replaces: target itself, or the file a
// symbolic link there names. Nothing is opened: a named pipe would block the
// open until some other program read from it. False, with errno telling
// why, when the target may not be replaced; st holds the existing file's
// status, zeroed for a new file.
bool ResolveTarget(const std::string& target, std::string& replaced, struct stat& st)
{
    st = {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        st = {};
        replaced = target;
        return true;
    }
    replaced = target;
    if (S_ISLNK(st.st_mode)) {
        char* real = ::realpath(target.c_str(), nullptr);
        if (real == nullptr) {
            // Creating the file a dangling link names would write wherever
            // the link points, a folder the user never chose.
            if (errno == ENOENT)
                errno = saverefusal::kBrokenLink;
            return false;
        }
        replaced = real;
        std::free(real);
        if (::lstat(replaced.c_str(), &st) != 0)
            return false;
    }
    if (const int refusal = RefusalFor(st.st_mode); refusal != 0) {
        errno = refusal;
        return false;
    }
    return true;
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
    if (m_strTarget.empty()) {
        errno = ENOENT;
        return false;
    }
    struct stat existing {};
    if (!ResolveTarget(m_strTarget, m_strReplaced, existing))
        return false;
    // The record in use by any name: whatever writer reaches it here, it
    // keeps its bytes and times unless its rewrite was admitted.
    if (existing.st_mode != 0 && !OutputTarget::MayReplace(m_strReplaced)) {
        errno = saverefusal::kRecordInUse;
        return false;
    }
    const std::filesystem::path target(m_strReplaced);
    if (!target.has_filename()) {
        errno = EISDIR;
        return false;
    }
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    // A name of our own beside the file replaced (a rename does not cross
    // file systems), created exclusively so that an existing file or a
    // planted link is never opened in its place.
    static std::atomic<unsigned> s_counter{0};
    int fd = -1;
    std::string temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = (folder / ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-"
                          + std::to_string(s_counter++)))
                   .string();
        fd = OpenRetrying(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    m_strTemp = temp;
    m_nFd = fd;

    // The errno of the first failure is kept for the caller's message.
    int error = 0;
    if (existing.st_mode != 0)
        ::fchmod(fd, existing.st_mode & 07777);
    if (copyTarget) {
        // The file was found regular above; O_NONBLOCK and the check of what
        // was opened keep a file swapped for a pipe meanwhile from blocking.
        const int source = OpenRetrying(m_strReplaced.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (source < 0) {
            error = errno;
        } else if (::fstat(source, &st) != 0) {
            error = errno;
        } else if (!S_ISREG(st.st_mode)) {
            error = RefusalFor(st.st_mode);
        } else {
            errno = 0;
            if (!CopyContents(source, fd))
                error = errno != 0 ? errno : EIO;
        }
        if (source >= 0)
            ::close(source);
    }
    if (error == 0)
        return true;
    Discard();
    errno = error;
    return false;
}

bool SafeSaveFile::Write(std::span<const std::uint8_t> bytes)
{
    if (m_nFd < 0) {
        errno = EBADF;
        return false;
    }
    errno = 0;
    if (WriteAll(m_nFd, reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        return true;
    if (errno == 0)
        errno = EIO;
    return false;
}

std::string SafeSaveFile::GetTempAlias() const
{
    return m_nFd < 0 ? std::string() : "/proc/self/fd/" + std::to_string(m_nFd);
}

bool SafeSaveFile::Commit()
{
    if (m_strTemp.empty() || m_nFd < 0) {
        errno = EBADF;
        return false;
    }
    // The data must be on the disk before the name points at them, or a
    // crash right after the rename could leave an empty target.
    int error = 0;
    if (::fsync(m_nFd) != 0)
        error = errno;
    if (::close(m_nFd) != 0 && error == 0)
        error = errno;
    m_nFd = -1;
    // What was checked in Begin may have been swapped since: a node that is
    // no regular file is never renamed over.
    struct stat st {};
    if (error == 0 && ::lstat(m_strReplaced.c_str(), &st) == 0)
        error = RefusalFor(st.st_mode);
    if (error == 0 && std::rename(m_strTemp.c_str(), m_strReplaced.c_str()) != 0)
        error = errno;
    if (error != 0) {
        Discard();
        errno = error;
        return false;
    }
    m_strTemp.clear();
    return true;
}

void SafeSaveFile::Discard()
{
    // Leaves errno to the failure that made the caller give up.
    const int error = errno;
    if (m_nFd >= 0) {
        ::close(m_nFd);
        m_nFd = -1;
    }
    if (!m_strTemp.empty()) {
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
    }
    errno = error;
}
