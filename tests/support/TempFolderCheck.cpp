// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// Every test program first checks that it can write the folder for
// temporary files. A test that could not make its files there went on with
// paths beside the folder ("/name" for a folder it did not get) and failed
// far from the cause, or waited for ever on a message box about a file it
// had never written; each case now fails at once, naming the folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

class TempFolderWritable : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::string folder = ::testing::TempDir();
        if (::access(folder.c_str(), W_OK | X_OK) != 0) {
            const int error = errno;
            // Ended here, not by a failure of the set-up: GoogleTest would
            // mark every case skipped, and CTest count a run of skipped
            // cases as passed.
            std::fprintf(stderr,
                         "the folder for temporary files, %s (TMPDIR), cannot be written: %s; set TMPDIR to a "
                         "folder you can write\n",
                         folder.c_str(), std::strerror(error));
            std::exit(1);
        }
    }
};

[[maybe_unused]] ::testing::Environment* const kTempFolderCheck =
    ::testing::AddGlobalTestEnvironment(new TempFolderWritable);

} // namespace
