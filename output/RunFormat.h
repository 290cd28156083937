// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <optional>
#include <string>

// The character formatting the program gives text: the fonts for East
// Asian and for Latin text, the size and bold. A field left empty keeps
// what the text has.
struct RunFormat {
    std::optional<std::string> eastAsiaFont;
    std::optional<std::string> asciiFont;
    // Latin text outside ASCII (accented letters, symbols).
    std::optional<std::string> otherFont;
    // Half-points: 10.5 pt is 21.
    std::optional<int> halfPoints;
    std::optional<bool> bold;

    bool IsEmpty() const
    {
        return !eastAsiaFont && !asciiFont && !otherFont && !halfPoints && !bold;
    }
    // The fields the other sets replace ours.
    void Overlay(const RunFormat& other)
    {
        if (other.eastAsiaFont)
            eastAsiaFont = other.eastAsiaFont;
        if (other.asciiFont)
            asciiFont = other.asciiFont;
        if (other.otherFont)
            otherFont = other.otherFont;
        if (other.halfPoints)
            halfPoints = other.halfPoints;
        if (other.bold)
            bold = other.bold;
    }
};
