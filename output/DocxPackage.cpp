// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DocxPackage.h"

#include "AtomicSave.h"

#include <zip.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

struct ZipCloser {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Reads one entry whole. The sizes the zip directory states are not
// trusted: the read stops at the limit whatever the entry claims.
bool ReadEntry(zip_t* zip, zip_uint64_t index, std::uint64_t limit, std::string& out)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(zip, index, 0));
    if (!file)
        return false;
    out.clear();
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // Checked before appending, so out.size() never passes limit and the subtraction cannot
        // wrap. With a limit of 100 and 90 bytes read, a further chunk of 20 fails here instead of
        // growing out to 110.
        if (static_cast<std::uint64_t>(n) > limit - out.size())
            return false;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

DocxPackage::ReadError DocxPackage::Read(const std::string& path, int& error)
{
    // Cleared first so that a failed open leaves no parts from an earlier read.
    m_parts.clear();
    error = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Without an errno from the stream, ENOENT is reported, so error is never 0 with
        // CannotOpen.
        error = errno != 0 ? errno : ENOENT;
        return ReadError::CannotOpen;
    }
    // The extra parentheses keep this a variable rather than a function declaration. The whole
    // file is read into memory before libzip sees any of it.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = EIO;
        return ReadError::CannotOpen;
    }
    return ReadBytes(bytes);
}

DocxPackage::ReadError DocxPackage::ReadBytes(const std::vector<std::uint8_t>& bytes)
{
    m_parts.clear();
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The source reads straight from bytes, which outlives the zip because both end with this
    // call.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (source == nullptr) {
        zip_error_fini(&zerr);
        return ReadError::NotAZip;
    }
    // If the open fails, the zip has not taken the source, so it is freed below. If it succeeds,
    // the zip owns the source and ZipCloser ends both.
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
    zip_error_fini(&zerr);
    if (!zip) {
        zip_source_free(source);
        return ReadError::NotAZip;
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count < 0)
        return ReadError::Damaged;
    // The entry count is checked before any entry is read.
    if (static_cast<std::uint64_t>(count) > kMaxParts)
        return ReadError::TooLarge;
    std::uint64_t total = 0;
    std::map<std::string, std::string> parts;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(zip.get(), index, ZIP_FL_ENC_GUESS);
        if (name == nullptr)
            return ReadError::Damaged;
        std::string partName(name);
        if (partName.empty() || partName.back() == '/')
            continue; // a folder entry holds no part
        std::string data;
        // An entry may use its own limit or whatever is left of the total budget, whichever is
        // smaller. With 500 MiB already read, the next part may hold at most 12 MiB.
        const std::uint64_t limit = std::min(kMaxPartSize, kMaxTotalSize - total);
        if (!ReadEntry(zip.get(), index, limit, data)) {
            // ReadEntry stopping at its limit sets no libzip error, so that case reports TooLarge.
            const int code = zip_error_code_zip(zip_get_error(zip.get()));
            return code == ZIP_ER_OK || code == ZIP_ER_READ ? ReadError::TooLarge : ReadError::Damaged;
        }
        total += data.size();
        // Part names are case-insensitive in the format; the first of two
        // entries of the same name wins, as in the office suites.
        parts.emplace(std::move(partName), std::move(data));
    }
    // Parts are collected apart and moved in only when every entry was read, so any failure leaves
    // m_parts as cleared above.
    m_parts = std::move(parts);
    return ReadError::None;
}

const std::string& DocxPackage::Get(const std::string& name) const
{
    // A function-local static, so the reference returned for a missing part stays valid after the
    // call.
    static const std::string empty;
    const auto it = m_parts.find(name);
    return it == m_parts.end() ? empty : it->second;
}

std::vector<std::uint8_t> DocxPackage::ToBytes() const
{
    zip_error_t zerr;
    zip_error_init(&zerr);
    // An empty buffer source that zip_close writes the archive into.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    zip_error_fini(&zerr);
    if (buffer == nullptr)
        return {};
    // The zip keeps the source alive after zip_close so that the written
    // bytes can be read back from it.
    zip_source_keep(buffer);
    // This guard holds the extra reference and frees the source on every return path, also after
    // the copy-out below.
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, &zip_source_free);
    zip_error_init(&zerr);
    // ZIP_TRUNCATE starts an empty archive in the buffer.
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr);
    zip_error_fini(&zerr);
    if (zip == nullptr)
        return {};
    // [Content_Types].xml first: some readers look for it at the start.
    std::vector<const std::pair<const std::string, std::string>*> order;
    for (const auto& part : m_parts)
        if (part.first == "[Content_Types].xml")
            order.push_back(&part);
    for (const auto& part : m_parts)
        if (part.first != "[Content_Types].xml")
            order.push_back(&part);
    for (const auto* part : order) {
        // The part's bytes are read when zip_close runs, so they must stay alive and unchanged
        // until then. This const method does not change m_parts meanwhile.
        zip_source_t* data = zip_source_buffer(zip, part->second.data(), part->second.size(), 0);
        if (data == nullptr) {
            zip_discard(zip);
            return {};
        }
        const zip_int64_t index = zip_file_add(zip, part->first.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // zip_file_add failed, so the zip did not take data and it is freed here.
            zip_source_free(data);
            zip_discard(zip);
            return {};
        }
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
        // A fixed time keeps the output the same from run to run.
        zip_file_set_dostime(zip, static_cast<zip_uint64_t>(index), 0, (46u << 9) | (1u << 5) | 1u, 0);
    }
    // zip_close writes every entry into buffer. On failure the zip stays open and is discarded.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return {};
    }
    std::vector<std::uint8_t> bytes;
    // The buffer is reopened for reading. The zip_source_keep above kept it alive past zip_close.
    if (zip_source_open(buffer) != 0)
        return {};
    std::uint8_t chunk[65536];
    for (;;) {
        const zip_int64_t n = zip_source_read(buffer, chunk, sizeof chunk);
        if (n < 0) {
            // A failed read empties the result, so callers see the same empty vector as for any
            // other libzip failure.
            bytes.clear();
            break;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    zip_source_close(buffer);
    return bytes;
}

bool DocxPackage::Write(const std::string& path, int& error) const
{
    const std::vector<std::uint8_t> bytes = ToBytes();
    // An empty result is taken as failure and reported as ENOMEM. Nothing is written, and the file
    // at path stays as it was.
    if (bytes.empty()) {
        error = ENOMEM;
        return false;
    }
    return SaveFileAtomically(path, bytes, error);
}
