// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// A private folder per test, removed with everything in it afterwards, and
// an environment variable set for the length of a test.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace scratch {

// Ends the test that cannot make its files in the folder for temporary
// files (TMPDIR), with the folder and the reason: a test that went on wrote
// its files beside the folder's path ("/name" for a folder it did not get)
// and read them back as nothing, and one crashed comparing the refusal it
// then met with none.
[[noreturn]] inline void TempFolderUnwritable(const std::string& folder, int error)
{
    throw std::runtime_error("the folder for temporary files, " + folder + " (TMPDIR), cannot be written: "
                             + std::strerror(error));
}

// The folder for temporary files, which the test can write; the test ends
// (TempFolderUnwritable) where it cannot.
inline std::string WritableTempDir()
{
    const std::string folder = ::testing::TempDir();
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        TempFolderUnwritable(folder, errno);
    return folder;
}

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = ::testing::TempDir() + "tarvex_scratch_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            TempFolderUnwritable(::testing::TempDir(), errno);
        m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    // The path of a name inside the folder.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

class EnvScope {
public:
    EnvScope(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_saved = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvScope()
    {
        if (m_saved)
            setenv(m_name.c_str(), m_saved->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_saved;
};

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace scratch
