// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <functional>
#include <string>
#include <vector>

// Measures text in a font given by its face name and its height in pixels,
// for the page geometry that depends on how wide or tall text is. The
// program measures with the screen's fonts (ScreenTextMeasurer); tests pass
// a measurer whose widths they know.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width in pixels of the text.
    virtual double TextWidth(const std::string& text, double pixelHeight, const std::string& face) const = 0;
    // Height in pixels of a line of the font.
    virtual double FontHeight(double pixelHeight, const std::string& face) const = 0;
};

// The screen's fonts (Qt's font metrics). Without a GUI application there
// are no fonts to ask, and it falls back to estimates: two pixels of width
// per pixel of height for each character, a line twice the pixel height.
const TextMeasurer& ScreenTextMeasurer();

// The longest run of blanks not wider than width in that font; empty for a
// width of 0 or less.
std::string BlanksForWidth(const TextMeasurer& measurer, double pixelHeight, const std::string& face,
                           double width);

// The largest size in half-points, from largest down to smallest, at which
// every text fits roomPt points on one line; 0 when none does. Each
// text is measured in face, a face named in Chinese also in the faces
// office suites show it in when it is missing (DejaVu Sans, Noto Sans CJK
// SC), the widest of them, bold a tenth wider, with a twentieth to spare.
int FittingHalfPoints(const TextMeasurer& measurer, const std::vector<std::string>& texts, double roomPt,
                      const std::string& face, bool bold, int largest, int smallest);

// One character of a UTF-8 text: its code point and the bytes its lead
// byte says it takes (a character cut short at the text's end keeps the
// bytes there are in its code point).
struct Utf8Char {
    unsigned codePoint = 0;
    std::size_t length = 1;
};
Utf8Char Utf8CharAt(const std::string& text, std::size_t at);

// The stretches of a text a line must not break: a line breaks at a blank
// (or a line or paragraph break, a tab) or beside a Chinese character
// (three bytes and more in UTF-8), nowhere else.
std::vector<std::string> UnbreakableRuns(const std::string& text);

// The largest size in half-points, from largest down to smallest, at which
// a word processor filling the lines of roomPt points as far as they go
// breaks the text only where UnbreakableRuns parts it, never after a "/" or
// "-" inside a stretch nor inside a word too long for a line; 0 when none
// does. Measured as FittingHalfPoints measures.
int HalfPointsBreakingBetweenWords(const TextMeasurer& measurer, const std::string& text, double roomPt,
                                   const std::string& face, bool bold, int largest, int smallest);

// The text broken into lines no wider than width, as measure gives widths:
// between words and beside Chinese characters (UnbreakableRuns), the blanks
// at a break dropped; a word wider than a line alone is broken between its
// characters. An empty text gives no line.
std::vector<std::string> WrapToWidth(const std::string& text, double width,
                                     const std::function<double(const std::string&)>& measure);
