// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>

// A data file opened for reading or writing blocks at given offsets. Reads
// are checked against the file's size before anything is copied, so a short
// file fails the read instead of leaving part of the buffer unfilled.
class BinaryFile {
public:
    enum class Mode {
        Read,     // existing file, read only
        Update,   // read and write; created when missing, contents kept
        Truncate, // read and write; created when missing, emptied first
    };

    BinaryFile() = default;
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    // Read opens only a regular file of at most maxSize bytes, without
    // blocking; anything else fails with errno EISDIR (a folder), ENODEV
    // (a pipe, device or socket) or EFBIG (too large).
    bool Open(const std::string& path, Mode mode,
              std::uint64_t maxSize = std::numeric_limits<std::uint64_t>::max());
    void Close();
    bool IsOpen() const { return m_nFd >= 0; }

    // The file's size in bytes; 0 when it is not open.
    std::uint64_t Size() const;
    // Fills dest from offset; false, with dest unspecified, when the file
    // holds fewer bytes there or the read fails.
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> dest) const;
    // Writes all of src at offset, extending the file when needed (a gap
    // reads as zeros); false when not every byte was written.
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> src);

private:
    int m_nFd = -1;
};
