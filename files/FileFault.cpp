// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FileFault.h"

#include "AppSettings.h"
#include "CChannelSettings.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace filefault {

namespace {

// Only language 1 is English; every other value of g_UiLanguage reads as Chinese.
bool English()
{
    return g_UiLanguage == 1;
}

} // namespace

std::string Say(const char* english, const char* chinese)
{
    return English() ? english : chinese;
}

// A size of 0 is told as an empty file whatever needed is. For example, size 16609 and needed
// 33218 give "cut short at byte 16609 (the record needs at least 33218 bytes)".
std::string CutShort(std::uint64_t size, std::uint64_t needed)
{
    if (size == 0)
        return Say("the file is empty", "文件为空");
    const std::string at = std::to_string(size);
    const std::string n = std::to_string(needed);
    return English() ? "cut short at byte " + at + " (the record needs at least " + n + " bytes)"
                     : "文件在第 " + at + " 字节处截断（记录至少需要 " + n + " 字节）";
}

std::string EndsEarly(std::uint64_t size)
{
    const std::string at = std::to_string(size);
    return English() ? "cut short at byte " + at : "文件在第 " + at + " 字节处截断";
}

std::string DamagedAt(std::uint64_t offset)
{
    const std::string at = std::to_string(offset);
    return English() ? "damaged at byte " + at : "文件在第 " + at + " 字节处损坏";
}

std::string Damaged()
{
    return Say("the record in it is damaged", "其中的记录已损坏");
}

std::string TooLarge(std::uint64_t size, std::uint64_t largest)
{
    const std::string n = std::to_string(size);
    const std::string m = std::to_string(largest);
    return English() ? "too large for the format: " + n + " bytes (at most " + m + ")"
                     : "文件过大，超出该格式：" + n + " 字节（至多 " + m + " 字节）";
}

// Only EFBIG stats the path again for its real size. If that stat fails, the reason falls through
// to the system's words.
std::string OpenFailed(const std::string& path, int error, std::uint64_t largest)
{
    if (error == EFBIG) {
        struct stat st {};
        // The negative check comes before the cast, so no negative size turns into a huge unsigned
        // one.
        if (::stat(path.c_str(), &st) == 0 && st.st_size >= 0)
            return TooLarge(static_cast<std::uint64_t>(st.st_size), largest);
    }
    if (error == ENODEV)
        return Say("not a regular file", "不是普通文件");
    if (error == EISDIR)
        return Say("a folder, not a file", "是文件夹，不是文件");
    return English() ? std::string("it could not be read (") + std::strerror(error) + ")"
                     : std::string("无法读取（") + std::strerror(error) + "）";
}

// English sets the range in ASCII parentheses after a space; Chinese uses full-width parentheses
// with no space.
std::string Value(const std::string& what, long long value, const std::string& range)
{
    return what + " " + std::to_string(value) + (English() ? " (" + range + ")" : "（" + range + "）");
}

std::string TooManyBlows(long long count)
{
    // A count of 0 or less also gives empty here: the readers check the lower bound themselves.
    if (count <= CChannelSettings::kMaxBlows)
        return {};
    const std::string most = std::to_string(CChannelSettings::kMaxBlows);
    return Value(Say("blow count", "锤击数"), count,
                 English() ? "the program opens a record of at most " + most + " blows"
                           : "本程序打开的记录至多 " + most + " 锤");
}

} // namespace filefault
