// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ShellToolRun.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<char> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FileNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the generator into folder; its exit code.
int Generate(const fs::path& folder, const char* timeZone)
{
    const std::string command = std::string("TZ=") + timeZone + " " + ShellQuoted(SampleGenProgram()) + " "
                                + ShellQuoted(folder.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// The committed samples are exactly what the generator makes, whatever the
// time zone it runs in: a change to the simulation or to a writer that
// alters them shows here, and the samples are then made again on purpose.
TEST(SampleGenTest, RemakesTheCommittedSamplesByteForByte)
{
    const fs::path samples = SamplesDir();
    ASSERT_TRUE(fs::is_directory(samples)) << samples;
    // POSIX zone texts, so that no zone database is needed.
    for (const char* zone : {"UTC0", "CST-8"}) {
        SCOPED_TRACE(zone);
        // A folder of this process's own: two builds may run this test at once.
        const fs::path out = fs::path(testing::TempDir())
                             / ("samplegen_" + std::to_string(getpid()) + "_" + zone);
        fs::remove_all(out);
        ASSERT_EQ(Generate(out, zone), 0);
        const std::vector<std::string> names = FileNames(out);
        EXPECT_EQ(names, FileNames(samples));
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const std::vector<char> made = ReadBytes(out / name);
            const std::vector<char> kept = ReadBytes(samples / name);
            ASSERT_EQ(made.size(), kept.size());
            const auto differ = std::mismatch(made.begin(), made.end(), kept.begin());
            EXPECT_TRUE(differ.first == made.end())
                << "first difference at byte " << (differ.first - made.begin());
        }
        fs::remove_all(out);
    }
}

TEST(SampleGenTest, RefusesAMissingFolderArgument)
{
    const int status = std::system((ShellQuoted(SampleGenProgram()) + " >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
