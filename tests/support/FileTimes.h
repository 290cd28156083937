// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

// A file's modification and access times, to the nanosecond.
struct FileTimes {
    std::time_t mtime = 0;
    long mtimeNs = 0;
    std::time_t atime = 0;
    long atimeNs = 0;
};

inline FileTimes TimesOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return {st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_atim.tv_sec, st.st_atim.tv_nsec};
}

// Dates the file (or folder) at t, modification and access alike.
inline void SetTimes(const std::string& path, std::time_t t)
{
    struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}
