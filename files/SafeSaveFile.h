// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Reasons a target is refused that no errno names; they travel where an
// errno does (errno itself, the error of SaveFileAtomically) and the file
// messages say them. Above every errno value.
namespace saverefusal {
constexpr int kNamedPipe = 0x10001;  // the target is a FIFO
constexpr int kDevice = 0x10002;     // a character or block device
constexpr int kSocket = 0x10003;     // a socket
constexpr int kBrokenLink = 0x10004; // a symbolic link to a file that does not exist
// A part of the file came out short: a writer that does not tell its own
// failed writes (a library writing through temporary files) left it so.
constexpr int kCutShort = 0x10005;
// The target is a record in use (the record open, a record a command
// reads), reached by whatever name, that nothing admitted a rewrite of
// (OutputTarget).
constexpr int kRecordInUse = 0x10006;
} // namespace saverefusal

// Saves a file so that a failure never leaves a half-written file in place
// of a good one: the writer fills a temporary file in the target's folder,
// and only a complete temporary replaces the target, by a rename. Until then
// the target keeps what it held; a temporary that is not committed is
// removed with the object.
//
// Only a regular file is ever replaced, and never a record in use that
// OutputTarget did not admit a rewrite of. A named pipe, a device or a socket
// at the target is refused before anything is written (opening a pipe would
// wait for a reader for ever; renaming over a device node would destroy it),
// and so is a link to one. A symbolic link to a regular file stays a link:
// the file it names is the one replaced, as an editor saving through a link
// does.
class SafeSaveFile {
public:
    explicit SafeSaveFile(std::string target);
    ~SafeSaveFile();
    SafeSaveFile(const SafeSaveFile&) = delete;
    SafeSaveFile& operator=(const SafeSaveFile&) = delete;

    // Creates the temporary, empty or, with copyTarget, holding a copy of
    // the target (which must then exist), for a writer that changes a file
    // in place. An existing target lends the temporary its permissions.
    // False when the target may not be replaced or the temporary cannot be
    // made or filled, with errno telling why (an errno value or one of
    // saverefusal's).
    bool Begin(bool copyTarget = false);
    // Where the writer writes; empty before Begin. Bytes, as the target's
    // name was given.
    const std::string& GetTempPath() const { return m_strTemp; }
    // A name of the temporary made of ASCII only (a path under /proc that
    // reopens it), for a writer that takes its file name as text and would
    // not keep a name's bytes that are not UTF-8. Empty before Begin.
    std::string GetTempAlias() const;
    // Appends bytes to the temporary (for a writer that has its file in
    // memory). False, with errno telling why, when the disk takes no more.
    bool Write(std::span<const std::uint8_t> bytes);
    // Flushes the temporary to the disk and renames it to the target. False,
    // with the temporary removed, the target as it was and errno telling
    // why, on failure.
    bool Commit();
    // Removes the temporary; the target stays as it was.
    void Discard();

private:
    std::string m_strTarget;
    // The regular file the rename replaces: the target, or the file a link
    // at the target names.
    std::string m_strReplaced;
    std::string m_strTemp;
    // The temporary, open from Begin to Commit or Discard.
    int m_nFd = -1;
};
