// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstdint>
#include <string>

// Why a reader refused a whole file: a short reason in the interface
// language, told after the format's own word ("cut short at byte 16609
// (the record needs at least 33218 bytes)"), so that the engineer knows whether the
// copy broke off, the file is of another kind or it is too large to be a
// record at all.
namespace filefault {

// The text of the interface language.
std::string Say(const char* english, const char* chinese);
// The file holds size bytes where the record needs at least needed; an
// empty file is told as empty.
std::string CutShort(std::uint64_t size, std::uint64_t needed);
// A record read as a stream, with no size of its own: it ends at byte size
// inside an item, or holds at byte offset an item its format does not have.
std::string EndsEarly(std::uint64_t size);
std::string DamagedAt(std::uint64_t offset);
// The file has a record's size but what it holds does not read as one.
std::string Damaged();
// The file holds size bytes, more than any file of the format: largest.
std::string TooLarge(std::uint64_t size, std::uint64_t largest);
// The reason for a read open that failed with error (errno): a file larger
// than largest is told as too large; otherwise what the system said.
std::string OpenFailed(const std::string& path, int error, std::uint64_t largest);
// A number the record states that its format cannot hold: "blow count 0
// (a record holds 1 to 200)"; what and range in the interface language.
std::string Value(const std::string& what, long long value, const std::string& range);
// Empty when a record of count blows (at least 1, the readers' own check)
// opens with every blow held; otherwise the count and the most blows a
// record opens with (CChannelSettings::kMaxBlows).
std::string TooManyBlows(long long count);

} // namespace filefault
