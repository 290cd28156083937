// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "AtomicSave.h"

#include "SafeSaveFile.h"

#include <tinyxml2.h>

#include <cerrno>

namespace {

// The errno of a failed call, or a generic I/O error when the call left
// none (a short write, a file that changed under us).
int LastError()
{
    return errno != 0 ? errno : EIO;
}

} // namespace

bool SaveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, int& error)
{
    error = 0;
    errno = 0;
    SafeSaveFile save(path);
    if (!save.Begin()) {
        error = path.empty() ? ENOENT : LastError();
        return false;
    }
    if (!save.Write(bytes) || !save.Commit()) {
        error = LastError();
        return false;
    }
    return true;
}

bool SaveXmlAtomically(const std::string& path, const tinyxml2::XMLDocument& doc, int& error)
{
    tinyxml2::XMLPrinter printer(nullptr, false);
    doc.Print(&printer);
    // CStrSize counts the terminating zero, which the file does not hold.
    const auto size = static_cast<std::size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
    return SaveFileAtomically(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(printer.CStr()), size),
                              error);
}
