// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// What the fuzz targets share: the check that stops a run, the input as a
// file with a path, the message boxes answered without a user, the reading
// of one input from memory and through its file, and the compact input of
// the readers of large records.
#include "MessageSink.h"
#include "TestPaths.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// An in-memory file with a path, so that the path-based readers and
// writers run without touching the disk.
class MemFile {
public:
    explicit MemFile(const char* name) : m_fd(::memfd_create(name, 0))
    {
        Check(m_fd >= 0);
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    // Overwrites the file and then cuts it to the new length, so that the
    // pages it holds are reused rather than freed and allocated again.
    void Fill(std::span<const std::uint8_t> bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(done));
            Check(n > 0);
            done += static_cast<std::size_t>(n);
        }
        Check(::ftruncate(m_fd, static_cast<off_t>(bytes.size())) == 0);
    }
    const std::string& path() const { return m_path; }

private:
    int m_fd;
    std::string m_path;
};

// Answers every message box with OK without keeping it; installed on the
// first call and kept for the whole run.
inline void SilenceMessages()
{
    class SilentSink : public MessageSink {
    public:
        int show(const std::string&, const std::string&, unsigned) override { return MsgBox::IDOK; }
    };
    static SilentSink sink;
    static MessageSink* const previous = SetMessageSink(&sink);
    (void)previous;
}

// A sample array of a record as it lies in the record's written image: where
// it starts and the record's own copy, to check that it is there.
struct SampleRun {
    std::size_t offset;
    const float* samples;
};

// The records the per-file state has already loaded, so that a target loads
// each distinct record once. Most inputs of the compact targets describe a
// record met before: another first byte naming the same valid record, edits
// that write the bytes already there or land where nothing is read, a length
// that only adds zeros. Loading it again runs the same numbers through the
// same code and checks nothing new, while the load is most of a run's time.
// A record is known by the image the writer makes of it, which writes back
// every field the reader stores, less the entries of its sample arrays from
// the sample count on (they carry no meaning, and the load reads none of
// them), and by what the load reads besides (carried: a flag of the record
// that its image does not keep, a setting an earlier load left). Images are
// told apart by a 64-bit hash. The table is allocated once and forgets
// everything when half full: a run that allocates without freeing makes
// libFuzzer search for leaks, which costs more than a load.
class LoadedRecords {
public:
    LoadedRecords() : m_slots(kSlots, 0) {}

    // True the first time this record comes with this carried value. runs:
    // the sample arrays in image order, each of capacity floats, of which the
    // first count are used; each must hold the record's samples.
    bool First(std::span<const std::uint8_t> written, std::span<const SampleRun> runs,
               std::size_t count, std::size_t capacity, std::uint64_t carried)
    {
        std::uint64_t key = carried * 0x9e3779b97f4a7c15u;
        std::size_t from = 0;
        for (const SampleRun& run : runs) {
            const std::size_t used = run.offset + count * sizeof(float);
            Check(run.offset >= from && run.offset + capacity * sizeof(float) <= written.size() &&
                  std::memcmp(written.data() + run.offset, run.samples, count * sizeof(float)) == 0);
            key = Mix(key, written.subspan(from, used - from));
            from = run.offset + capacity * sizeof(float);
        }
        key = Mix(key, written.subspan(from));
        key = key == 0 ? 1 : key; // 0 marks a free slot
        if (m_used >= kSlots / 2) {
            std::fill(m_slots.begin(), m_slots.end(), 0);
            m_used = 0;
        }
        std::size_t at = static_cast<std::size_t>(key) & (kSlots - 1);
        while (m_slots[at] != 0) {
            if (m_slots[at] == key)
                return false;
            at = (at + 1) & (kSlots - 1);
        }
        m_slots[at] = key;
        ++m_used;
        return true;
    }

private:
    static std::uint64_t Mix(std::uint64_t key, std::span<const std::uint8_t> bytes)
    {
        const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return (key ^ std::hash<std::string_view>{}(view)) * 0x100000001b3u + bytes.size();
    }

    static constexpr std::size_t kSlots = std::size_t{1} << 18;
    std::vector<std::uint64_t> m_slots;
    std::size_t m_used = 0;
};

// Reads the input from memory into fromMemory and through its file into
// fromFile (extra: the blow, where the reader takes one); both must come to
// the same verdict, which is returned.
template <class File, class... Extra>
bool ReadBothWays(File& fromMemory, File& fromFile, std::span<const std::uint8_t> image,
                  const std::string& path, Extra... extra)
{
    const bool accepted = fromMemory.ReadImage(image, extra...);
    Check(fromFile.Read(path, extra...) == accepted);
    return accepted;
}

// The compact input of the readers of large records. A CASE or fit record
// is some 165 KB, nearly all of it sample arrays; fed whole, libFuzzer
// spends its time mutating and comparing those bytes and manages some 30
// runs a second. A compact input instead describes the file as edits of
// one of a few valid records of the format:
//
//   byte 0      0: the rest of the input is the whole file, as it is (short
//               and foreign files); k > 0: valid record (k - 1) modulo
//               their number
//   bytes 1..3  the file's length, little-endian; 0 keeps the record's own,
//               another value cuts it or extends it with zeros, up to
//               kMaxLength
//   then edits  each a 3-byte offset (modulo the length), a count byte and
//               that many bytes written from there (cut at the end)
//
// The valid records are the files of <images>/<format>/, read once, in name
// order; <images> is TARVEX_FUZZ_IMAGES from the environment or
// tests/data/fuzz/images of the checkout.
class CompactImage {
public:
    static constexpr std::size_t kMaxLength = std::size_t{1} << 19;

    explicit CompactImage(const char* format)
    {
        const char* env = std::getenv("TARVEX_FUZZ_IMAGES");
        const std::filesystem::path folder =
            std::filesystem::path(env != nullptr ? env : TestData("fuzz/images")) / format;
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            m_images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (m_images.empty()) {
            std::fprintf(stderr, "no valid records in %s (set TARVEX_FUZZ_IMAGES)\n", folder.c_str());
            std::abort();
        }
    }

    // The file the input describes; valid until the next call.
    std::span<const std::uint8_t> Build(const std::uint8_t* data, std::size_t size)
    {
        if (size == 0 || data[0] == 0)
            return size == 0 ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(data + 1, size - 1);
        const std::vector<std::uint8_t>& image = m_images[(std::size_t{data[0]} - 1) % m_images.size()];
        std::size_t pos = 1;
        std::size_t length = image.size();
        if (size - pos >= 3) {
            const std::size_t wanted = U24(data + pos);
            if (wanted != 0)
                length = std::min(wanted, kMaxLength);
        }
        pos += 3;
        m_file.assign(length, 0);
        std::copy_n(image.begin(), std::min(length, image.size()), m_file.begin());
        while (length > 0 && pos < size && size - pos >= 4) {
            const std::size_t at = U24(data + pos) % length;
            const std::size_t count = std::min<std::size_t>({data[pos + 3], size - pos - 4, length - at});
            std::copy_n(data + pos + 4, count, m_file.begin() + static_cast<std::ptrdiff_t>(at));
            pos += 4 + std::size_t{data[pos + 3]};
        }
        return m_file;
    }

private:
    static std::size_t U24(const std::uint8_t* p)
    {
        return std::size_t{p[0]} | (std::size_t{p[1]} << 8) | (std::size_t{p[2]} << 16);
    }

    std::vector<std::vector<std::uint8_t>> m_images;
    std::vector<std::uint8_t> m_file;
};
