// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ProgramUtils.h"

#include "AppSettings.h"
#include "MathOperation.h"
#include "MessageSink.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// One program text in both interface languages; g_UiLanguage 1 picks english and any other value
// picks chinese.
struct ResourceString {
    unsigned id;
    const char* english;
    const char* chinese;
};

// The program's texts that are shown by id.
constexpr std::array<ResourceString, 0> kResourceStrings{};

std::time_t systemClock()
{
    return std::time(nullptr);
}

// SetClockFunction's exchange and every load are single atomic steps on the pointer, and each
// caller calls the clock it loaded.
std::atomic<ClockFunction> s_clock{&systemClock};

std::mutex s_tempMutex;
// Empty until mkdtemp succeeds; DeleteTempFolder empties it again, so the next GetTempFolder makes
// a new folder.
std::string s_tempFolder; // guarded by s_tempMutex

// Empty when localtime_r fails or the text needs more than 63 characters, since strftime then
// returns 0; "%Y-%m-%d" takes 10.
std::string formatLocalTime(std::time_t t, const char* format)
{
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr)
        return {};
    std::array<char, 64> buffer{};
    const std::size_t n = std::strftime(buffer.data(), buffer.size(), format, &tm);
    return std::string(buffer.data(), n);
}

// Deletes every entry of the open folder. Entries are looked at without
// following links, so a link is removed as a link and its target stays.
void deleteEntries(int folderFd)
{
    // closedir closes the descriptor fdopendir was given, so a duplicate is listed and folderFd
    // stays open for the fstatat and unlinkat calls below.
    const int listFd = dup(folderFd);
    if (listFd < 0)
        return;
    DIR* dir = fdopendir(listFd);
    if (dir == nullptr) {
        close(listFd);
        return;
    }
    // Names are gathered and the stream closed before anything is removed, so readdir never walks
    // a folder that is changing under it.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    closedir(dir);

    for (const std::string& name : names) {
        struct stat st {};
        // An entry that cannot be examined is skipped, and unlinkat failures are ignored, so the
        // folder can be left with entries; DeleteFolder's rmdir then fails.
        if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(st.st_mode)) {
            unlinkat(folderFd, name.c_str(), 0);
            continue;
        }
        // O_NOFOLLOW refuses a link put in the folder's place after fstatat; the subfolder is
        // emptied through its own descriptor, then removed by name relative to its parent.
        const int subFd = openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (subFd < 0)
            continue;
        deleteEntries(subFd);
        close(subFd);
        unlinkat(folderFd, name.c_str(), AT_REMOVEDIR);
    }
}

} // namespace

void ShowInfoBox(const std::string& text)
{
    ShowMessage(text, g_UiLanguage == 1 ? "Information" : "提示", MsgBox::MB_OK | MsgBox::MB_ICONINFORMATION);
}

int ShowMessageBox(const std::string& text, unsigned type)
{
    const bool english = g_UiLanguage == 1;
    const char* caption = english ? "Question" : "询问";
    // Tested in this order, so a type with several icon bits takes the first match; with no icon
    // the caption stays "Question".
    if ((type & MsgBox::MB_ICONINFORMATION) == MsgBox::MB_ICONINFORMATION)
        caption = english ? "Information" : "提示";
    else if ((type & MsgBox::MB_ICONWARNING) == MsgBox::MB_ICONWARNING)
        caption = english ? "Warn" : "警告";
    else if ((type & MsgBox::MB_ICONMASK) == MsgBox::MB_ICONERROR)
        caption = english ? "Error" : "错误";
    return ShowMessage(text, caption, type);
}

void ShowResourceMessage(unsigned id)
{
    for (const ResourceString& entry : kResourceStrings) {
        if (entry.id == id) {
            ShowInfoBox(g_UiLanguage == 1 ? entry.english : entry.chinese);
            return;
        }
    }
}

std::string GetAppFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    std::string folder = exe.parent_path().string();
    // A program at the root has "/" as parent, which already ends in '/'.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string GetModuleFolder()
{
    return GetAppFolder();
}

std::string GetUserDataFolder()
{
    // The XDG base directory rules ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/')
            return {};
        base = std::string(home) + "/.local/share";
    }
    // Trailing slashes are trimmed so one '/' joins the base and the program's folder; a base of
    // "/" becomes empty, giving a path at the root.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (base == "/")
        base.clear();
    return base + "/Velmaris Technology/Tarvex/";
}

std::string GetTempFolder()
{
    // The lock is held across mkdtemp, so concurrent first calls make one folder.
    std::lock_guard lock(s_tempMutex);
    if (!s_tempFolder.empty())
        return s_tempFolder;
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty())
        base = "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    // A folder of our own with an unguessable name, readable by the user
    // only: nobody else can plant files or links in it.
    std::string pattern = (base == "/" ? std::string() : base) + "/tarvex-XXXXXX";
    // mkdtemp fills in the six X's in place and makes the folder with mode 0700; on failure
    // s_tempFolder stays empty and a later call tries again.
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    s_tempFolder = pattern;
    return s_tempFolder;
}

bool EnsureFolder(const std::string& folder)
{
    if (folder.empty())
        return false;
    struct stat st {};
    // stat follows links, so a link to a folder counts; mode 0777 is reduced by the umask.
    if (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    return mkdir(folder.c_str(), 0777) == 0;
}

bool EnsureTempFolder()
{
    const std::string folder = GetTempFolder();
    if (folder.empty())
        return false;
    struct stat st {};
    // lstat: a link at that path does not count, and mkdir then fails on the existing name. A
    // removed folder is made again with 0700.
    if (lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    return mkdir(folder.c_str(), 0700) == 0;
}

bool DeleteTempFolder()
{
    std::string folder;
    {
        std::lock_guard lock(s_tempMutex);
        // The name is taken out under the lock before deleting, so any later GetTempFolder makes a
        // new folder.
        folder.swap(s_tempFolder);
    }
    return !folder.empty() && DeleteFolder(folder, true);
}

std::string MakeTempFilePath(const std::string& name, const std::string& extension)
{
    // One reading serves date and time, so they cannot come from two sides of midnight; name
    // "blow", extension ".dat" at 14:05:09 gives "<temp>/blow_140509.dat".
    const std::time_t now = s_clock.load()();
    const std::string stem = name.empty() ? formatLocalTime(now, "%Y-%m-%d") : name;
    return GetTempFolder() + "/" + stem + formatLocalTime(now, "_%H%M%S") + extension;
}

ClockFunction SetClockFunction(ClockFunction clock)
{
    // nullptr maps to systemClock, so s_clock never holds a null pointer.
    return s_clock.exchange(clock != nullptr ? clock : &systemClock);
}

std::time_t GetClockTime()
{
    return s_clock.load()();
}

bool DeleteFolder(const std::string& folder, bool removeItself)
{
    if (folder.empty())
        return false;
    struct stat st {};
    // lstat and O_NOFOLLOW refuse a link to a folder, so deletion never starts through a link.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    deleteEntries(fd);
    close(fd);
    if (!removeItself)
        return true;
    // With removeItself false the result is true even when entries remain; rmdir fails on those.
    return rmdir(folder.c_str()) == 0;
}

bool SplitPath(const std::string& path, std::string& folder, std::string& fileName)
{
    // "/a" gives folder "" and file "a"; "a/" gives folder "a" and file "".
    const std::size_t slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos)
        return false;
    folder = path.substr(0, slash);
    fileName = path.substr(slash + 1);
    return true;
}

std::string GetFolderPart(const std::string& path)
{
    // "/a" gives "" too, as a path without '/' does.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash);
}

bool FloatEqual(const float& a, const float& b)
{
    // The tolerance is absolute: above 128 neighbouring floats lie more than 1e-5 apart, so such
    // values compare equal only when identical; a NaN never does.
    return std::abs(a - b) < 1e-5f;
}

void CStringToAnsiField(char* field, std::size_t fieldLength, const std::string& text)
{
    if (field == nullptr || fieldLength == 0)
        return;
    // Zero-filling first leaves every byte after the copied text zero.
    std::fill(field, field + fieldLength, '\0');
    // Every character takes at least one byte, so the byte limit also keeps
    // the text below the field length in characters.
    MathOperation::WideToAnsiBuffer(text, field, fieldLength);
}
