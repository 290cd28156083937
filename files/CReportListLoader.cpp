// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportListLoader.h"

#include "AppSettings.h"
#include "BinaryFile.h"
#include "CCasFile.h"
#include "DataFileType.h"
#include "MathOperation.h"
#include "PathText.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

std::string Choose(const char* english, const char* chinese)
{
    return g_UiLanguage == 1 ? english : chinese;
}

// Whether the bytes read as GBK: the decoder keeps a byte that starts no
// character of the code page as a private-use character of U+F780..U+F7FF
// (EF 9E 80 to EF 9F BF in UTF-8), which valid GBK never gives.
bool DecodesAsGbk(std::string_view bytes, std::string& decoded)
{
    // No file name holds a NUL, and the decoder would stop at it.
    if (bytes.find('\0') != std::string_view::npos)
        return false;
    decoded = MathOperation::AnsiToWide(bytes);
    for (std::size_t i = 0; i + 1 < decoded.size(); ++i) {
        if (static_cast<unsigned char>(decoded[i]) == 0xEF
            && (static_cast<unsigned char>(decoded[i + 1]) == 0x9E || static_cast<unsigned char>(decoded[i + 1]) == 0x9F))
            return false;
    }
    return true;
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

} // namespace

bool CReportListLoader::LoadFromListFile(const std::string& listPath, std::vector<ListedFileRefusal>* refused)
{
    m_strListError.clear();
    if (listPath.empty())
        return false;
    m_GroupList.Clear();
    // Only a regular file of a list's size: a pipe would never end, a
    // device never stop giving bytes.
    BinaryFile file;
    errno = 0;
    if (!file.Open(listPath, BinaryFile::Mode::Read, kMaxListBytes)) {
        const int error = errno;
        if (error == EFBIG)
            m_strListError = Choose("The list is larger than 4 MB, more than any list of records: ",
                                    "列表大于 4 MB，超出任何记录列表的大小：")
                             + listPath;
        else if (error == ENODEV || error == EISDIR)
            m_strListError = Choose("The list is not a regular file: ", "列表不是普通文件：") + listPath;
        else
            m_strListError = Choose("The list cannot be read: ", "无法读取列表：") + listPath;
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
    if (!file.ReadAt(0, bytes)) {
        m_strListError = Choose("The list cannot be read: ", "无法读取列表：") + listPath;
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Relative paths name files beside the list, wherever it is run from.
    const std::filesystem::path folder = std::filesystem::path(listPath).parent_path();
    const auto inFolder = [&folder](std::string path) {
        if (!path.empty() && path.front() != '/' && !folder.empty())
            path = (folder / path).string();
        return path;
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Lists written on Windows end their lines with CR LF.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        // Each line on its own: a list gathered from several systems mixes
        // UTF-8 and GBK names. The bytes are the name the file has here;
        // only a line that names nothing and is not UTF-8 is read as GBK.
        std::string path = inFolder(std::string(line));
        std::string reason;
        if (!Exists(path) && !IsValidUtf8(line)) {
            std::string decoded;
            if (DecodesAsGbk(line, decoded))
                path = inFolder(decoded);
            else
                reason = Choose("the name is neither UTF-8 nor GBK, and no file has it",
                                "文件名既不是UTF-8也不是GBK编码，也没有此名称的文件");
        }
        if (reason.empty())
            reason = AddListedFile(path);
        if (!reason.empty() && refused != nullptr)
            refused->push_back({ShownPathText(path), reason, path});
    }
    return m_GroupList.GetCount() > 0;
}

bool CReportListLoader::AddDataFile(const std::string& path)
{
    return AddListedFile(path).empty();
}

std::string CReportListLoader::AddListedFile(const std::string& path)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        if (ec.value() == ELOOP)
            return Choose("a link loop (too many levels of symbolic links)", "循环链接（符号链接层数过多）");
        return Choose("there is no such file", "文件不存在");
    }
    if (!std::filesystem::is_regular_file(path, ec))
        return Choose("not a file", "不是文件");
    // A data record of another kind is named as such: the list wants the
    // CASE result saved from it.
    const int type = DataFileType::GetPathType(path);
    if (type != DataFileType::None && type != DataFileType::CaseResult) {
        std::string extension;
        DataFileType::GetNameExtension(path, extension);
        return Choose("a .", "是 .") + extension
               + Choose(" record, not a CASE result file", " 记录，不是CASE结果文件");
    }
    // About 165 KB: not on the stack.
    const auto record = std::make_unique<CCasFile>();
    if (!record->Read(path)) {
        // What the reader found wrong, so that a damaged record is told
        // apart from a file of another kind.
        const std::string& fault = record->GetFault();
        return Choose("not a readable CASE result file", "不是可读取的CASE结果文件")
               + (fault.empty() ? std::string() : Choose(": ", "：") + fault);
    }
    CReportPileItem item;
    record->GetPileItemInfo(item);
    item.SetOriginalFile(path);
    m_GroupList.AddItem(item);
    return std::string();
}
