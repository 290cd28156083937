// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "TextMeasurer.h"

#include <string>

// Every character (code point) is half the font's pixel height wide, a
// line 1.25 times the pixel height: widths and gaps a test can work out by
// hand.
class HalfEmMeasurer final : public TextMeasurer {
public:
    double TextWidth(const std::string& text, double pixelHeight, const std::string&) const override
    {
        int chars = 0;
        for (const unsigned char c : text)
            chars += (c & 0xC0) != 0x80 ? 1 : 0;
        return chars * pixelHeight * 0.5;
    }
    double FontHeight(double pixelHeight, const std::string&) const override { return pixelHeight * 1.25; }
};
