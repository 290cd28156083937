// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FileErrorMessage.h"

#include "AppSettings.h"
#include "MessageSink.h"
#include "PathText.h"
#include "SafeSaveFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

// Builds one sentence from the errno of a failed call, naming the path as ShownPathText gives it.
// Language 1 gives English; any other value of g_UiLanguage gives Chinese.
std::string FileErrorText(const std::string& bytes, int error)
{
    const bool english = g_UiLanguage == 1;
    const std::string path = ShownPathText(bytes);
    // The saverefusal codes and kDamagedXmlError share this switch with the errno values. Each
    // must differ from every errno case and from each other, since a duplicate case label does not
    // compile.
    switch (error) {
    case ENOENT:
        return english ? path + " was not found." : "未找到文件 " + path + "。";
    case ENOTDIR:
        return english ? "A part of the path of " + path + " is a file, not a folder."
                       : path + " 的路径中有一部分是文件，不是文件夹。";
    case EISDIR:
        return english ? path + " is a folder, not a file." : path + " 是文件夹，不是文件。";
    case saverefusal::kNamedPipe:
        return english ? path + " is a named pipe (FIFO), not a file; nothing was written to it."
                       : path + " 是命名管道（FIFO），不是文件；没有向它写入。";
    case saverefusal::kDevice:
        return english ? path + " is a device, not a file; it was left as it was."
                       : path + " 是设备，不是文件；未作任何改动。";
    case saverefusal::kSocket:
        return english ? path + " is a socket, not a file; it was left as it was."
                       : path + " 是套接字，不是文件；未作任何改动。";
    case saverefusal::kRecordInUse:
        return english ? path + " is the record in use (the record open, or one this command reads); it was left as it "
                                "was."
                       : path + " 是正在使用的记录（当前打开的记录或此命令读取的记录）；未作任何改动。";
    case saverefusal::kBrokenLink:
        return english ? path + " is a link to a file that does not exist; nothing was written."
                       : path + " 是指向不存在的文件的链接；没有写入。";
    case kDamagedXmlError:
        return english ? path + " holds no complete XML (it is cut short or damaged); it was left as it was."
                       : path + " 的 XML 内容不完整或已损坏；未作任何改动。";
    // A file truncated during a write has its own words, apart from ENOSPC and EFBIG below. The
    // text names both a full disk and the size limit because the short write cannot tell them
    // apart.
    case saverefusal::kCutShort:
        return english ? path + " was cut short while it was written: the disk, or the space for temporary files,"
                                " took no more (it is full, or the file size limit was reached)."
                       : path + " 在写入时被截断：磁盘或临时文件空间已满（或达到了文件大小限制）。";
    case ELOOP:
        return english ? path + " is a link that leads back to itself." : path + " 是循环的链接。";
    case ENAMETOOLONG:
        // A name that is too long is told as an incorrect path, not by its length.
        return english ? path + " contains an incorrect path." : path + " 的路径不正确。";
    case EACCES:
    // A read-only file system (EROFS) and a refused permission are told alike, as denied access.
    case EPERM:
    case EROFS:
        return english ? "Access to " + path + " was denied." : "拒绝访问 " + path + "。";
    case EMFILE:
    case ENFILE:
        return english ? path + " could not be opened because there are too many open files."
                       : "打开的文件过多，无法打开 " + path + "。";
    case ENOSPC:
    case EDQUOT:
        return english ? "Disk full while accessing " + path + "." : "访问 " + path + " 时磁盘已满。";
    case EFBIG:
        return english ? "The file size limit was reached while accessing " + path + "."
                       : "访问 " + path + " 时达到了文件大小限制。";
    case ENOMEM:
        return english ? "There was not enough memory while accessing " + path + "."
                       : "访问 " + path + " 时内存不足。";
    case EIO:
        return english ? "A hardware I/O error was reported while accessing " + path + "."
                       : "访问 " + path + " 时发生硬件输入输出错误。";
    // Any number not listed, including unknown ones, falls here with the C library's text for it.
    default:
        // The system's own words: an engineer can search for them.
        return english ? "An unexpected error occurred while accessing " + path + " (" + std::strerror(error) + ")."
                       : "访问 " + path + " 时发生意外错误（" + std::strerror(error) + "）。";
    }
}

// Only ENOENT is looked at again. A missing file in a missing folder is told as the folder; every
// other error reads as FileErrorText does.
std::string WriteErrorText(const std::string& path, int error)
{
    if (error == ENOENT) {
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        // A bare name such as "rec.xml" has no parent, so the current folder "." is checked;
        // "out/rec.xml" checks "out".
        const std::string folder = parent.empty() ? std::string(".") : parent.string();
        // The error_code overload keeps is_directory from throwing; it returns false when the
        // folder's status cannot be read.
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            const std::string shown = ShownPathText(path);
            const std::string shownFolder = ShownPathText(folder);
            return g_UiLanguage == 1 ? "Cannot write " + shown + ": the folder " + shownFolder + " does not exist."
                                     : "无法写入 " + shown + "：文件夹 " + shownFolder + " 不存在。";
        }
    }
    // The folder exists, or the error was not ENOENT: the file itself is named.
    return FileErrorText(path, error);
}

void ShowFileErrorMessage(const std::string& path, int error)
{
    // Shows FileErrorText's sentence with an OK button and a warning icon, titled with the
    // program's name.
    ShowMessage(FileErrorText(path, error), "Tarvex", MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
}

void ShowWriteErrorMessage(const std::string& path, int error)
{
    // The same box for a write, with WriteErrorText's folder-aware sentence.
    ShowMessage(WriteErrorText(path, error), "Tarvex", MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
}
