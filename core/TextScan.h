// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstddef>
#include <string_view>

// Reading numbers and counting characters in the program's UTF-8 text the
// way the C library's conversions do, shared by the text, number and date
// helpers.
namespace TextScan {

bool IsAsciiDigit(char c);
// The blanks the C library's conversions skip.
bool IsCSpace(char c);
// Length in UTF-16 code units: characters beyond the basic plane count twice.
std::size_t Utf16Length(std::string_view s);
// Length of the well-formed UTF-8 sequence starting at i (i inside s), 0
// when there is none (stray continuation byte, overlong form, surrogate,
// beyond U+10FFFF, cut-off sequence).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i);
// The C library's %d conversion at pos: blanks, an optional sign, at least
// one digit. Values beyond int are clamped. False, with pos and value
// unchanged, when there is no number.
bool ScanInt(std::string_view s, std::size_t& pos, int& value);

} // namespace TextScan
