// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportListLoader.h"

#include "AppSettings.h"
#include "BinaryFile.h"
#include "CCasFile.h"
#include "MathOperation.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// Whether the bytes are UTF-8 as a list written on Linux holds it: every
// sequence complete, no overlong form, no surrogate, nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07u;
        } else {
            return false;
        }
        if (length > bytes.size() - i)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

std::string Choose(const char* english, const char* chinese)
{
    return g_UiLanguage == 1 ? english : chinese;
}

} // namespace

bool CReportListLoader::LoadFromListFile(const std::string& listPath, std::vector<std::string>* refused)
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
    // A list written on Linux is UTF-8; one written on a Chinese Windows
    // system is GBK, which is seldom also valid UTF-8.
    const bool utf8 = IsValidUtf8(text);
    // Relative paths name files beside the list, wherever it is run from.
    const std::filesystem::path folder = std::filesystem::path(listPath).parent_path();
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
        std::string path = utf8 ? std::string(line) : MathOperation::AnsiToWide(line);
        if (!path.empty() && path.front() != '/' && !folder.empty())
            path = (folder / path).string();
        if (!AddDataFile(path) && refused != nullptr && !path.empty())
            refused->push_back(path);
    }
    return m_GroupList.GetCount() > 0;
}

bool CReportListLoader::AddDataFile(const std::string& path)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return false;
    // About 165 KB: not on the stack.
    const auto record = std::make_unique<CCasFile>();
    if (!record->Read(path))
        return false;
    CReportPileItem item;
    record->GetPileItemInfo(item);
    item.SetOriginalFile(path);
    m_GroupList.AddItem(item);
    return true;
}
