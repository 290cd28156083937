// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// What the fuzz targets share: the check that stops a run, the input as a
// file with a path, the message boxes answered without a user, and the
// reading of one input from memory and through its file.
#include "MessageSink.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// An in-memory file with a path, so that the path-based readers and
// writers run without touching the disk.
class MemFile {
public:
    explicit MemFile(const char* name) : m_fd(::memfd_create(name, 0))
    {
        Check(m_fd >= 0);
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    void Fill(std::span<const std::uint8_t> bytes)
    {
        Check(::ftruncate(m_fd, 0) == 0);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(done));
            Check(n > 0);
            done += static_cast<std::size_t>(n);
        }
    }
    const std::string& path() const { return m_path; }

private:
    int m_fd;
    std::string m_path;
};

// Answers every message box with OK without keeping it; installed on the
// first call and kept for the whole run.
inline void SilenceMessages()
{
    class SilentSink : public MessageSink {
    public:
        int show(const std::string&, const std::string&, unsigned) override { return MsgBox::IDOK; }
    };
    static SilentSink sink;
    static MessageSink* const previous = SetMessageSink(&sink);
    (void)previous;
}

// Reads the input from memory into fromMemory and through its file into
// fromFile (extra: the blow, where the reader takes one); both must come to
// the same verdict, which is returned.
template <class File, class... Extra>
bool ReadBothWays(File& fromMemory, File& fromFile, std::span<const std::uint8_t> image,
                  const std::string& path, Extra... extra)
{
    const bool accepted = fromMemory.ReadImage(image, extra...);
    Check(fromFile.Read(path, extra...) == accepted);
    return accepted;
}
