// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Files as they stand before a save or an output, to tell a write that left
// a file alone from one that touched it.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace keptfiles {

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file's bytes and its modification time to the nanosecond.
struct Kept {
    std::string bytes;
    long long seconds = 0;
    long nanoseconds = 0;
    bool operator==(const Kept&) const = default;
};

inline Kept KeptOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    std::ifstream in(path, std::ios::binary);
    return {{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()},
            static_cast<long long>(st.st_mtim.tv_sec),
            st.st_mtim.tv_nsec};
}

// Dates the file a day in 2024, so that a write that touched its time shows.
inline void DateOlder(const std::string& path)
{
    struct timespec times[2] = {{1718000000, 0}, {1718000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

} // namespace keptfiles
