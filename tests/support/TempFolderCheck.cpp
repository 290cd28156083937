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
            FAIL() << "the folder for temporary files, " << folder << " (TMPDIR), cannot be written: "
                   << std::strerror(error) << "; set TMPDIR to a folder you can write";
        }
    }
};

[[maybe_unused]] ::testing::Environment* const kTempFolderCheck =
    ::testing::AddGlobalTestEnvironment(new TempFolderWritable);

} // namespace
