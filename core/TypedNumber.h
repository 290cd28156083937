// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <optional>
#include <string_view>

// How every box of the program reads the number the engineer typed, in any
// desktop language: the whole text, blanks around it allowed, is one
// decimal number written with a point ("9.81", "-1", "+3", ".5", "1e6").
// Anything else is no number, and the box refuses it naming what was typed:
// a comma ("9,81" is never 9 nor 9.81, as the numbers the program shows and
// the files it reads are written with a point), a second number ("1 2"),
// a unit ("2.5mm"), "nan", "inf", hex, an empty text. Reading "9,81" up to
// the comma gave g = 9.00 without a word.
namespace TypedNumber {

// The number, or nullopt when the text is none. A number beyond what a
// float holds reads as infinity of its sign: a number all the same, which
// every range refuses as too large.
std::optional<float> Read(std::string_view text);

// A whole number: blanks around it allowed, an optional sign, digits only.
// One beyond what an int holds reads as the int's largest (or least), so
// that every range refuses it as too large.
std::optional<int> ReadInteger(std::string_view text);

} // namespace TypedNumber
