// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The parts of an Office Open XML package (a zip file), held in memory by
// their names inside the package. Reading only copies bytes out of the zip:
// nothing in a package is ever run or written anywhere else.
class DocxPackage {
public:
    enum class ReadError { None, CannotOpen, NotAZip, TooLarge, Damaged };

    // Reads every part of the zip file. A failure leaves the package empty;
    // with CannotOpen, error holds the errno of the failed open.
    ReadError Read(const std::string& path, int& error);
    // The same from bytes already in memory.
    ReadError ReadBytes(const std::vector<std::uint8_t>& bytes);

    // The whole zip file; empty when libzip fails.
    std::vector<std::uint8_t> ToBytes() const;
    // Replaces the file at path atomically (written beside it, then
    // renamed). False with error holding the errno on failure; the file
    // that was there stays as it was.
    bool Write(const std::string& path, int& error) const;

    bool Has(const std::string& name) const { return m_parts.count(name) != 0; }
    // The part's bytes; empty when there is no such part.
    const std::string& Get(const std::string& name) const;
    void Set(const std::string& name, std::string bytes) { m_parts[name] = std::move(bytes); }
    const std::map<std::string, std::string>& Parts() const { return m_parts; }

    // Limits that keep a hostile zip (a "zip bomb") from taking the
    // machine's memory: report templates are a few megabytes at most.
    static constexpr std::size_t kMaxParts = 4096;
    static constexpr std::uint64_t kMaxPartSize = 128u * 1024u * 1024u;
    static constexpr std::uint64_t kMaxTotalSize = 512u * 1024u * 1024u;

private:
    std::map<std::string, std::string> m_parts;
};
