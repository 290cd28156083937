// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "MathOperation.h"

#include <array>

namespace {

struct RomanDigit {
    int value;
    const char* symbol;
};

// Ordered from the largest value down, with the subtractive pairs in place, so the greedy loop in
// ToRomanText never writes four equal symbols in a row.
constexpr std::array<RomanDigit, 13> kRomanDigits{{
    {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
    {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"},
}};

} // namespace

bool MathOperation::ToRoman(int n, std::string& text)
{
    // Outside 0..1000 the text is left as it was; 0 passes and gives an empty string.
    if (n < 0 || n > 1000)
        return false;
    text = ToRomanText(n);
    return true;
}

std::string MathOperation::ToRomanText(int n)
{
    std::string out;
    // Each digit is taken as often as it fits; 944 gives CM, then XL from the 44 left, then IV
    // from 4: "CMXLIV".
    for (const RomanDigit& digit : kRomanDigits) {
        while (n >= digit.value) {
            out += digit.symbol;
            n -= digit.value;
        }
    }
    return out;
}
