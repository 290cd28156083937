// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "RunProgram.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= dirs.size()) {
        const auto colon = dirs.find(':', from);
        const std::string dir = dirs.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        const std::string candidate = dir + "/" + name;
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string::npos)
            break;
        from = colon + 1;
    }
    return {};
}

bool RunProgram(const std::vector<std::string>& args, const std::string& outputFile, std::chrono::seconds deadline)
{
    std::fflush(nullptr); // else the child flushes our buffered output again
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        ::setpgid(0, 0);
        if (FILE* out = std::freopen(outputFile.c_str(), "w", stdout); out == nullptr)
            ::_exit(127);
        // The office suite stands in for the reader's word processor, which
        // has Arial, Times New Roman and Courier New; it sets them in their
        // metric twins only where it matches faces as on an English desktop.
        // On a Chinese one fontconfig ranks its CJK face first, and the pages
        // would show the desktop's fonts rather than what the program wrote.
        if (std::filesystem::path(args.at(0)).filename() == "soffice")
            ::setenv("FC_LANG", "en", 1);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}


OfficeTools FindOfficeTools()
{
    return {FindProgram("soffice"), FindProgram("pdftotext"), FindProgram("pdfinfo")};
}

std::vector<std::string> OfficePdfConversion(const OfficeTools& tools, const std::string& profileDir,
                                             const std::string& outDir)
{
    return {tools.soffice, "-env:UserInstallation=file://" + profileDir, "--headless", "--convert-to", "pdf",
            "--outdir", outDir};
}
