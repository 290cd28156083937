// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "RunProgram.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

namespace {

constexpr const char* kProfileOption = "-env:UserInstallation=file://";

// The office suite takes the folder of its profile as a URL. A folder whose
// path holds a space or a letter outside ASCII (a temporary folder under
// "Çalışma İşleri") stopped it at its start, and the test waited out its
// deadline: the path goes into the URL percent-encoded.
std::string ProfileUrlEncoded(const std::string& arg)
{
    const std::string option(kProfileOption);
    if (arg.compare(0, option.size(), option) != 0)
        return arg;
    std::string url = option;
    // A relative folder would read as the URL's host: the profile's folder
    // is named from the root.
    const std::string folder = std::filesystem::absolute(arg.substr(option.size())).lexically_normal().string();
    for (const char c : folder) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'
                           || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            url += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        }
    }
    return url;
}

} // namespace

bool RunProgram(const std::vector<std::string>& given, const std::string& outputFile, std::chrono::seconds deadline)
{
    std::vector<std::string> args = given;
    if (!args.empty() && std::filesystem::path(args.front()).filename() == "soffice") {
        for (std::string& a : args)
            a = ProfileUrlEncoded(a);
        // The office suite reads the folder it writes into as a URL's path:
        // a "%20" in a folder's name ("a%20b") came out as "a b", where it
        // could not store, and it still ended as if it had. A "%" is given
        // as "%25", and a relative folder from the root, as it reads one.
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i - 1] != "--outdir")
                continue;
            std::string folder;
            for (const char c : std::filesystem::absolute(args[i]).lexically_normal().string())
                folder += c == '%' ? std::string("%25") : std::string(1, c);
            args[i] = folder;
        }
    }
    std::fflush(nullptr); // else the child flushes our buffered output again
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        ::setpgid(0, 0);
        if (FILE* out = std::freopen(outputFile.c_str(), "w", stdout); out == nullptr)
            ::_exit(127);
        // A program writes its numbers and folds its letters by the locale it
        // is given: on a German, French or Turkish desktop the office suite
        // converted a workbook's 19 and 2.54 to the CSV texts "19,00" and
        // "2,54", and the test read what the desktop writes instead of what
        // the program wrote. Each runs as on a C desktop, in UTF-8, so that
        // the folder names ("Çalışma İşleri") and texts it reads and writes
        // stay whole.
        ::setenv("LC_ALL", kOutsideProgramLocale, 1);
        ::unsetenv("LANGUAGE");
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

std::optional<std::string> ProgramOutput(const std::vector<std::string>& args, std::chrono::seconds deadline)
{
    std::error_code error;
    std::string path = (std::filesystem::temp_directory_path(error) / "tarvex_output_XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (error || fd < 0)
        return std::nullopt;
    ::close(fd);
    std::optional<std::string> output;
    if (RunProgram(args, path, deadline)) {
        std::ifstream in(path, std::ios::binary);
        output = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(path, error);
    return output;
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
