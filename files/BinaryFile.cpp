// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BinaryFile.h"

#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kMaxOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());

} // namespace

BinaryFile::~BinaryFile()
{
    Close();
}

bool BinaryFile::Open(const std::string& path, Mode mode, std::uint64_t maxSize)
{
    Close();
    if (path.empty())
        return false;
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read:
        // Without blocking: a FIFO would wait for a writer in open(2).
        flags |= O_RDONLY | O_NONBLOCK;
        break;
    case Mode::Update:
        flags |= O_RDWR | O_CREAT;
        break;
    case Mode::Truncate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    do {
        m_nFd = ::open(path.c_str(), flags, 0666);
    } while (m_nFd < 0 && errno == EINTR);
    if (m_nFd < 0 || mode != Mode::Read)
        return m_nFd >= 0;
    // Only a regular file is read: a pipe, device or socket never ends or
    // never answers, and one larger than its format can hold is refused
    // before a byte of it is read.
    struct stat st {};
    int refusal = 0;
    if (::fstat(m_nFd, &st) != 0)
        refusal = errno;
    else if (!S_ISREG(st.st_mode))
        refusal = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    else if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxSize)
        refusal = EFBIG;
    if (refusal != 0) {
        Close();
        errno = refusal;
        return false;
    }
    return true;
}

void BinaryFile::Close()
{
    if (m_nFd >= 0) {
        ::close(m_nFd);
        m_nFd = -1;
    }
}

std::uint64_t BinaryFile::Size() const
{
    struct stat st {};
    if (m_nFd < 0 || ::fstat(m_nFd, &st) != 0 || st.st_size < 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

bool BinaryFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> dest) const
{
    if (m_nFd < 0)
        return false;
    const std::uint64_t size = Size();
    if (offset > size || dest.size() > size - offset)
        return false;
    std::size_t done = 0;
    while (done < dest.size()) {
        const ssize_t n = ::pread(m_nFd, dest.data() + done, dest.size() - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // error, or the file shrank under us
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool BinaryFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> src)
{
    if (m_nFd < 0 || offset > kMaxOffset || src.size() > kMaxOffset - offset)
        return false;
    std::size_t done = 0;
    while (done < src.size()) {
        const ssize_t n = ::pwrite(m_nFd, src.data() + done, src.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
