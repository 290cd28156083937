// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

// The program's settings and options files, which the program reads before
// any window shows and writes whenever a choice is kept:
// - read only from a regular file (a link to one is followed), opened
//   without waiting on a pipe and no larger than kMaxBytes, so that a pipe
//   or a device in a file's place can neither hang the start nor be read
//   without end;
// - written through a complete temporary renamed over a regular file only,
//   the settings folder made first; anything else in the file's place (a
//   pipe, a device, a link to one) is left as it is;
// - a damaged file, or a regular file larger than kMaxBytes, is kept aside
//   as "<name>.bad" and the defaults are used.
// Each such event is said once per file and run, naming the file and why.
namespace settingsfile {

constexpr std::uint64_t kMaxBytes = 1024 * 1024;

enum class State {
    Missing, // nothing at the path (or a link that leads nowhere)
    Regular, // a regular file within the bound, or a link to one
    Refused, // anything else: never read, never replaced
};

// What stands at path; for Refused, why holds the reason in the interface
// language ("it is a pipe", "it is larger than 1 MB", ...).
State Inspect(const std::string& path, std::string* why = nullptr);

// The file's bytes; nullopt when it is missing (quietly) or refused (said
// once) or cannot be read (said once).
std::optional<std::vector<std::uint8_t>> Read(const std::string& path);

// Replaces the file with bytes; false when it is refused or the write
// fails, which is said once with the reason.
bool Write(const std::string& path, std::span<const std::uint8_t> bytes);
bool WriteXml(const std::string& path, const tinyxml2::XMLDocument& doc);

// Makes the folder the file goes in; false, said once, when it cannot be.
bool MakeFolderFor(const std::string& path);

// Whether a write may go to path: it is missing or a regular file (a link
// to one counts) and its folder exists or could be made; otherwise said
// once and false.
bool MayWrite(const std::string& path);

// A settings file that is not what it should be: kept aside as path + ".bad"
// and said once; what names the file's use ("The window settings file",
// "窗口设置文件"), why, when given, the reason it is refused ("it is larger
// than 1 MB, ..."). False when it could not be moved.
bool SetAside(const std::string& path, const std::string& what, const std::string& whatZh,
              const std::string& why = {});

// A settings file that holds a field whose text is no number (fault, from
// TypedNumber, names the field and its text): said once naming the file;
// the caller keeps its defaults for the settings the field belongs to.
void SayNumberRefused(const std::string& path, const std::string& fault);

// Says text once per path and run through the message sink.
void SayOnce(const std::string& path, const std::string& text);
// Forgets what was said, for a new run (the tests start many).
void ForgetSaid();

} // namespace settingsfile
