// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "MathOperation.h"
#include "ProgramUtils.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Fixed-width ANSI text fields of the binary data files, kept as their raw
// bytes so that a field read from a file is written back unchanged.

// The field's text in UTF-8: up to the first zero byte, or the whole field
// when it has none; never beyond the field.
template <std::size_t N>
std::string AnsiFieldText(const std::array<char, N>& field)
{
    return MathOperation::AnsiToWide(std::string_view(field.data(), N));
}

// Stores the text in the file code page, cut between characters so that it
// and its terminating zero fit; the rest of the field becomes zero.
template <std::size_t N>
void SetAnsiField(std::array<char, N>& field, const std::string& text)
{
    CStringToAnsiField(field.data(), N, text);
}
