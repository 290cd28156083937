// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PdfFileSave.h"

#include "BinaryFile.h"
#include "FileErrorMessage.h"
#include "LocalPath.h"
#include "TypedNumber.h"

#include <QPrinter>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/statvfs.h>

namespace {

// The trailer, the offset after "startxref" and "%%EOF" fit well within
// this many bytes at the end of a PDF.
constexpr std::uint64_t kTailBytes = 1024;

// Why a PDF came out incomplete when the engine said nothing: no room left
// on the disk, the file-size limit of the process reached, or else an
// input/output error.
int IncompleteReason(const std::string& temp)
{
    const std::filesystem::path folder = std::filesystem::path(temp).parent_path();
    struct statvfs fs {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &fs) == 0 && fs.f_bavail == 0)
        return ENOSPC;
    struct rlimit limit {};
    std::error_code ec;
    const auto size = std::filesystem::file_size(temp, ec);
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && !ec
        && size + 4096 >= limit.rlim_cur)
        return EFBIG;
    return EIO;
}

} // namespace

bool IsCompletePdf(const std::string& path)
{
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Read))
        return false;
    const std::uint64_t size = file.Size();
    if (size < 16)
        return false;
    const std::uint64_t tailStart = size > kTailBytes ? size - kTailBytes : 0;
    std::vector<std::uint8_t> tailBytes(static_cast<std::size_t>(size - tailStart));
    if (!file.ReadAt(tailStart, tailBytes))
        return false;
    std::string_view tail(reinterpret_cast<const char*>(tailBytes.data()), tailBytes.size());
    // The PDF engine ends every file with a line end after "%%EOF": a file
    // without it lost its last byte to a full disk.
    if (!tail.ends_with('\n'))
        return false;
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' '))
        tail.remove_suffix(1);
    if (!tail.ends_with("%%EOF"))
        return false;
    const std::size_t key = tail.rfind("startxref");
    if (key == std::string_view::npos)
        return false;
    // The offset stands alone on the line after the key.
    std::string_view number = tail.substr(key + 9);
    while (!number.empty() && (number.front() == '\n' || number.front() == '\r' || number.front() == ' '))
        number.remove_prefix(1);
    number = number.substr(0, number.find_first_of("\r\n"));
    const std::optional<int> read = TypedNumber::ReadInteger(number);
    if (!read || *read < 0 || static_cast<std::uint64_t>(*read) > size - 4)
        return false;
    const auto offset = static_cast<std::uint64_t>(*read);
    std::vector<std::uint8_t> xref(4);
    if (!file.ReadAt(offset, xref))
        return false;
    return std::string_view(reinterpret_cast<const char*>(xref.data()), xref.size()) == "xref";
}

PdfFileSave::PdfFileSave(QPrinter& printer)
    : m_printer(printer),
      m_strTarget(printer.outputFormat() == QPrinter::PdfFormat ? localpath::ToBytes(printer.outputFileName())
                                                                : std::string()),
      m_save(m_strTarget),
      m_bActive(!m_strTarget.empty())
{
}

PdfFileSave::~PdfFileSave()
{
    // A job that never committed leaves the printer where the caller
    // pointed it, and no temporary.
    if (m_bBegun)
        m_printer.setOutputFileName(localpath::FromBytes(m_strTarget));
}

bool PdfFileSave::Begin()
{
    if (!m_bActive)
        return true;
    errno = 0;
    if (!m_save.Begin()) {
        m_nError = errno != 0 ? errno : EACCES;
        return false;
    }
    m_bBegun = true;
    // The printer opens its file by a name in text, which would not keep
    // the bytes of a folder named in GBK: it gets the temporary's ASCII
    // alias.
    m_printer.setOutputFileName(QString::fromStdString(m_save.GetTempAlias()));
    return true;
}

bool PdfFileSave::Commit(bool painted)
{
    if (!m_bActive)
        return painted;
    if (!m_bBegun) {
        m_nError = EIO;
        return false;
    }
    const std::string temp = m_save.GetTempPath();
    if (!painted || !IsCompletePdf(temp)) {
        m_nError = IncompleteReason(temp);
        m_save.Discard();
        return false;
    }
    errno = 0;
    if (!m_save.Commit()) {
        m_nError = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

std::string PdfFileSave::ErrorText() const
{
    return WriteErrorText(m_strTarget, m_nError);
}
