// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SettingsFile.h"

#include "AppSettings.h"
#include "AtomicSave.h"
#include "BinaryFile.h"
#include "FileErrorMessage.h"
#include "ProgramUtils.h"

#include <tinyxml2.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include <sys/stat.h>

namespace settingsfile {

namespace {

std::mutex s_saidMutex;
std::set<std::string>& Said()
{
    static std::set<std::string> said;
    return said;
}

bool English()
{
    return g_UiLanguage == 1;
}

std::string KindText(mode_t mode)
{
    if (S_ISDIR(mode))
        return English() ? "a folder" : "文件夹";
    if (S_ISFIFO(mode))
        return English() ? "a pipe" : "管道";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return English() ? "a device" : "设备";
    if (S_ISSOCK(mode))
        return English() ? "a socket" : "套接字";
    return English() ? "not a regular file" : "非普通文件";
}

// The file a write goes to: the target of a link to a regular file, so
// that the link stays; the path itself otherwise.
std::string WriteTarget(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::canonical(path, ec);
        if (!ec)
            return target.string();
    }
    return path;
}

void SayNotSaved(const std::string& path, const std::string& reason)
{
    SayOnce(path, English() ? "The setting could not be saved to " + path + ": " + reason
                            : "无法将设置保存到 " + path + "：" + reason);
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

State Inspect(const std::string& path, std::string* why)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return State::Missing;
    bool link = false;
    if (S_ISLNK(st.st_mode)) {
        link = true;
        if (::stat(path.c_str(), &st) != 0) {
            // A link that leads back to itself names no file: the settings
            // it stands for were ignored without a word.
            if (errno != ELOOP)
                return State::Missing;
            if (why != nullptr)
                *why = English() ? "it is a link that leads back to itself" : "它是循环的链接";
            return State::Refused;
        }
    }
    if (!S_ISREG(st.st_mode)) {
        if (why != nullptr) {
            const std::string kind = KindText(st.st_mode);
            *why = link ? (English() ? "it is a link to " + kind : "它是指向" + kind + "的链接")
                        : (English() ? "it is " + kind + ", not a file" : "它是" + kind + "，不是文件");
        }
        return State::Refused;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxBytes) {
        if (why != nullptr)
            *why = English() ? "it is larger than 1 MB, more than any settings file holds"
                             : "它大于 1 MB，超出任何设置文件的大小";
        return State::Refused;
    }
    return State::Regular;
}

std::optional<std::vector<std::uint8_t>> Read(const std::string& path)
{
    std::string why;
    switch (Inspect(path, &why)) {
    case State::Missing:
        return std::nullopt;
    case State::Refused:
        if (IsRegularFile(path)) {
            // A regular file too large for a settings file is a damaged
            // one: kept aside like a garbled file, so that the next write
            // of the settings does not lose it.
            SetAside(path, "The settings file", "设置文件", why);
            return std::nullopt;
        }
        SayOnce(path, English() ? "The settings file " + path + " is not read: " + why + ". The defaults are used."
                                : "未读取设置文件 " + path + "：" + why + "。将使用默认设置。");
        return std::nullopt;
    case State::Regular:
        break;
    }
    // BinaryFile opens without blocking and only a regular file within the
    // bound: the file may have changed since it was looked at.
    BinaryFile file;
    errno = 0;
    if (!file.Open(path, BinaryFile::Mode::Read, kMaxBytes)) {
        const int error = errno != 0 ? errno : EIO;
        if (error != ENOENT)
            SayOnce(path, FileErrorText(path, error));
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
    if (!file.ReadAt(0, bytes)) {
        SayOnce(path, FileErrorText(path, EIO));
        return std::nullopt;
    }
    return bytes;
}

bool MakeFolderFor(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        return true;
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    std::filesystem::create_directories(folder, ec);
    if (!ec && std::filesystem::is_directory(folder, ec))
        return true;
    SayNotSaved(path, English() ? "its folder " + folder.string() + " could not be made (" + ec.message() + ")"
                                : "无法创建其文件夹 " + folder.string() + "（" + ec.message() + "）");
    return false;
}

bool MayWrite(const std::string& path)
{
    std::string why;
    if (Inspect(path, &why) == State::Refused) {
        // A large regular file is kept aside and then replaced: only what
        // is not a file is left alone.
        if (!IsRegularFile(path)) {
            SayNotSaved(path, why + (English() ? ", which is left as it is." : "，保持原样。"));
            return false;
        }
        if (!SetAside(path, "The settings file", "设置文件", why))
            return false;
    }
    return MakeFolderFor(path);
}

bool Write(const std::string& path, std::span<const std::uint8_t> bytes)
{
    if (!MayWrite(path))
        return false;
    const std::string target = WriteTarget(path);
    int error = 0;
    if (SaveFileAtomically(target, bytes, error))
        return true;
    SayOnce(path, (English() ? "The setting could not be saved. " : "无法保存设置。") + WriteErrorText(target, error));
    return false;
}

bool WriteXml(const std::string& path, const tinyxml2::XMLDocument& doc)
{
    tinyxml2::XMLPrinter printer(nullptr, false);
    doc.Print(&printer);
    // CStrSize counts the terminating zero, which the file does not hold.
    const auto size = static_cast<std::size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
    return Write(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(printer.CStr()), size));
}

bool SetAside(const std::string& path, const std::string& what, const std::string& whatZh, const std::string& why)
{
    const std::string bad = path + ".bad";
    std::error_code ec;
    std::filesystem::rename(path, bad, ec);
    const std::string name = std::filesystem::path(bad).filename().string();
    // A file refused for a reason "is not read"; one that failed to parse
    // "could not be read".
    const bool refused = !why.empty();
    const std::string defaults = refused ? "defaults" : "default settings";
    if (English()) {
        const std::string opening = what + " " + path + (refused ? " is not read: " + why : " could not be read");
        if (ec) {
            SayOnce(path, opening + (refused ? ". It" : " and") + " could not be kept aside (" + ec.message()
                              + "). The " + defaults + " are used.");
            return false;
        }
        SayOnce(path, opening + ". It was kept as " + name + " and the " + defaults + " are used.");
        return true;
    }
    const std::string opening = refused ? "未读取" + whatZh + " " + path + "：" + why + "。" : whatZh + " " + path + " 无法读取，";
    if (ec) {
        SayOnce(path, opening + (refused ? "" : "也") + "无法另存（" + ec.message() + "），将使用默认设置。");
        return false;
    }
    SayOnce(path, opening + "已另存为" + name + "，将使用默认设置。");
    return true;
}

void SayOnce(const std::string& path, const std::string& text)
{
    {
        const std::lock_guard lock(s_saidMutex);
        if (!Said().insert(path).second)
            return;
    }
    ShowInfoBox(text);
}

void SayNumberRefused(const std::string& path, const std::string& fault)
{
    SayOnce(path, g_UiLanguage == 1 ? "The settings file " + path + " is not used: " + fault
                                          + ". The default settings are used."
                                    : "设置文件 " + path + " 未被采用：" + fault + "。将使用默认设置。");
}

void ForgetSaid()
{
    const std::lock_guard lock(s_saidMutex);
    Said().clear();
}

} // namespace settingsfile
