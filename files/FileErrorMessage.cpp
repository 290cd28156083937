// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FileErrorMessage.h"

#include "AppSettings.h"
#include "MessageSink.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

std::string FileErrorText(const std::string& path, int error)
{
    const bool english = g_UiLanguage == 1;
    switch (error) {
    case ENOENT:
        return english ? path + " was not found." : "未找到文件 " + path + "。";
    case ENOTDIR:
        return english ? "A part of the path of " + path + " is a file, not a folder."
                       : path + " 的路径中有一部分是文件，不是文件夹。";
    case ENAMETOOLONG:
    case EISDIR:
        return english ? path + " contains an incorrect path." : path + " 的路径不正确。";
    case EACCES:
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
    case EIO:
        return english ? "A hardware I/O error was reported while accessing " + path + "."
                       : "访问 " + path + " 时发生硬件输入输出错误。";
    default:
        return english ? "An unexpected error occurred while accessing " + path + "."
                       : "访问 " + path + " 时发生意外错误。";
    }
}

std::string WriteErrorText(const std::string& path, int error)
{
    if (error == ENOENT) {
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        const std::string folder = parent.empty() ? std::string(".") : parent.string();
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec))
            return g_UiLanguage == 1 ? "Cannot write " + path + ": the folder " + folder + " does not exist."
                                     : "无法写入 " + path + "：文件夹 " + folder + " 不存在。";
    }
    return FileErrorText(path, error);
}

void ShowFileErrorMessage(const std::string& path, int error)
{
    ShowMessage(FileErrorText(path, error), "Tarvex", MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
}

void ShowWriteErrorMessage(const std::string& path, int error)
{
    ShowMessage(WriteErrorText(path, error), "Tarvex", MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
}
