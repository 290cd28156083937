// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <optional>
#include <string_view>

#include <string>

// How the program reads every number written as text: a number typed into
// a box, and a number a file states in a text field (a record's header, a
// tag, a CSV line, a settings or report list), in any desktop language.
// The whole text, blanks around it allowed, is one decimal number written
// with a point ("9.81", "-1", "+3", ".5", "1e6"). Anything else is no
// number: a comma ("9,81" is never 9 nor 9.81, as the numbers the program
// shows and the files it reads are written with a point), a second number
// ("1 2"), a unit ("2.5mm"), "nan", "inf", hex, an empty text. A box
// refuses it naming what was typed; a file is refused naming the field and
// its text. Reading "9,81" up to the comma gave g = 9.00, and a record's
// specific weight "2,45" a pile of 2,000 kg/m3, without a word.
namespace TypedNumber {

// The number, or nullopt when the text is none. A number beyond what a
// float holds reads as infinity of its sign: a number all the same, which
// every range refuses as too large.
std::optional<float> Read(std::string_view text);

// A whole number: blanks around it allowed, an optional sign, digits only.
// One beyond what an int holds reads as the int's largest (or least), so
// that every range refuses it as too large.
std::optional<int> ReadInteger(std::string_view text);

// The same reading in double precision, for the few texts that need more
// than a float's digits (the times of a CSV record, a tool's options).
// Beyond a double it reads as infinity of its sign.
std::optional<double> ReadDouble(std::string_view text);

// Why a file is refused for a field whose text is no number, in the
// interface language: the field's name as the format writes it and its
// text as the file holds it ("SP \"2,45\" is no number written with a
// point"); whole tells that the field holds a whole number.
std::string NotANumber(std::string_view field, std::string_view text, bool whole = false);

// A file's field read as above. With no number the result is empty and,
// unless fault already holds an earlier reason, fault says NotANumber.
std::optional<float> ReadField(std::string_view field, std::string_view text, std::string& fault);
std::optional<int> ReadIntegerField(std::string_view field, std::string_view text, std::string& fault);

} // namespace TypedNumber
