// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "TextMeasurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <initializer_list>

#include <cmath>

namespace {

class QtTextMeasurer final : public TextMeasurer {
public:
    double TextWidth(const std::string& text, double pixelHeight, const std::string& face) const override
    {
        const QString s = QString::fromStdString(text);
        if (!haveScreen())
            return static_cast<double>(s.size()) * pixelHeight * 2.0;
        return QFontMetricsF(font(pixelHeight, face)).horizontalAdvance(s);
    }

    double FontHeight(double pixelHeight, const std::string& face) const override
    {
        if (!haveScreen())
            return 2.0 * pixelHeight;
        return QFontMetricsF(font(pixelHeight, face)).height();
    }

private:
    static bool haveScreen()
    {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    }

    // Fonts are asked for by whole pixels, as the page's fonts are made.
    // A face that is not installed is measured in a font made to its
    // metrics when there is one (what office suites show it in), else in
    // a serif face.
    static QFont font(double pixelHeight, const std::string& face)
    {
        struct Metric {
            const char* face;
            std::initializer_list<const char*> alike;
        };
        static const Metric kAlike[] = {
            {"Times New Roman", {"Liberation Serif", "Nimbus Roman", "Tinos"}},
            {"Arial", {"Liberation Sans", "Nimbus Sans", "Arimo"}},
            {"Courier New", {"Liberation Mono", "Nimbus Mono PS", "Cousine"}},
        };
        QStringList families{QString::fromStdString(face)};
        for (const Metric& m : kAlike)
            if (face == m.face)
                for (const char* alike : m.alike)
                    families << QString::fromLatin1(alike);
        QFont f;
        f.setFamilies(families);
        const int px = static_cast<int>(pixelHeight + 0.5);
        if (px > 0)
            f.setPixelSize(px);
        f.setWeight(QFont::Normal);
        f.setStyleHint(QFont::Serif);
        return f;
    }
};

} // namespace

const TextMeasurer& ScreenTextMeasurer()
{
    static const QtTextMeasurer measurer;
    return measurer;
}

std::string BlanksForWidth(const TextMeasurer& measurer, double pixelHeight, const std::string& face,
                           double width)
{
    constexpr double kTolerance = 1e-4;
    if (width <= kTolerance)
        return {};
    const double one = measurer.TextWidth(" ", pixelHeight, face);
    // A font whose blank has no width could fill no line.
    if (!(one > 0.0))
        return {};
    // Start from the estimate and correct it: blanks need not add up
    // exactly (kerning, rounding of advances).
    auto fits = [&](std::size_t n) {
        return measurer.TextWidth(std::string(n, ' '), pixelHeight, face) <= width + kTolerance;
    };
    std::size_t n = static_cast<std::size_t>(std::floor(width / one));
    while (n > 0 && !fits(n))
        --n;
    while (fits(n + 1))
        ++n;
    return std::string(n, ' ');
}

int FittingHalfPoints(const TextMeasurer& measurer, const std::vector<std::string>& texts, double roomPt,
                      const std::string& face, bool bold, int largest, int smallest)
{
    constexpr double kEm = 100.0;
    // A face named in Chinese (宋体) is rarely installed: office suites show
    // its Latin text in DejaVu Sans and its Chinese in Noto CJK.
    const bool chineseFace = std::any_of(face.begin(), face.end(), [](char c) { return (c & 0x80) != 0; });
    std::vector<std::string> faces{face};
    if (chineseFace)
        faces.insert(faces.end(), {"DejaVu Sans", "Noto Sans CJK SC"});
    double widest = 0.0; // ems
    for (const std::string& text : texts)
        for (const std::string& f : faces)
            widest = std::max(widest, measurer.TextWidth(text, kEm, f) / kEm);
    const double spare = (bold ? 1.1 : 1.0) * 1.05;
    for (int halfPoints = largest; halfPoints >= smallest; --halfPoints)
        if (widest * halfPoints / 2.0 * spare <= roomPt)
            return halfPoints;
    return 0;
}

Utf8Char Utf8CharAt(const std::string& text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    Utf8Char c;
    c.length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    c.codePoint = c.length == 1 ? lead : lead & (0x7Fu >> c.length);
    for (std::size_t k = 1; k < c.length && at + k < text.size(); ++k)
        c.codePoint = (c.codePoint << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3Fu);
    return c;
}

std::vector<std::string> UnbreakableRuns(const std::string& text)
{
    std::vector<std::string> runs;
    std::string run;
    const auto flush = [&] {
        if (!run.empty())
            runs.push_back(run);
        run.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8CharAt(text, i).length;
        const std::string character = text.substr(i, length);
        i += length;
        if (length == 1 && (lead == ' ' || lead == '\t' || lead == '\r' || lead == '\n' || lead == '\v')) {
            flush();
        } else if (length >= 3) {
            flush();
            runs.push_back(character);
        } else {
            run += character;
        }
    }
    flush();
    return runs;
}

std::vector<std::string> WrapToWidth(const std::string& text, double width,
                                     const std::function<double(const std::string&)>& measure)
{
    // The stretches with the blanks that stood before each of them.
    struct Piece {
        std::string before;
        std::string run;
    };
    std::vector<Piece> pieces;
    std::string blanks;
    bool inRun = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8CharAt(text, i).length;
        const std::string character = text.substr(i, length);
        i += length;
        if (length == 1 && (lead == ' ' || lead == '\t' || lead == '\r' || lead == '\n' || lead == '\v')) {
            blanks += ' ';
            inRun = false;
        } else if (length >= 3) {
            pieces.push_back({blanks, character});
            blanks.clear();
            inRun = false;
        } else if (inRun) {
            pieces.back().run += character;
        } else {
            pieces.push_back({blanks, character});
            blanks.clear();
            inRun = true;
        }
    }

    std::vector<std::string> lines;
    std::string line;
    // A text exactly as wide as the line fits, whatever the rounding.
    const auto fits = [&](const std::string& candidate) { return measure(candidate) <= width * (1.0 + 1e-9); };
    for (const Piece& piece : pieces) {
        const std::string joined = line.empty() ? piece.run : line + piece.before + piece.run;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line.clear();
        if (fits(piece.run)) {
            line = piece.run;
            continue;
        }
        // A word wider than the line: as many of its characters a line as
        // fit, at least one.
        for (std::size_t i = 0; i < piece.run.size();) {
            const std::size_t length = Utf8CharAt(piece.run, i).length;
            const std::string character = piece.run.substr(i, length);
            i += length;
            if (!line.empty() && !fits(line + character)) {
                lines.push_back(line);
                line.clear();
            }
            line += character;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

namespace {

// Whether the lines a word processor fills with the text at halfPoints
// break it only between its stretches.
bool BreaksBetweenWords(const TextMeasurer& measurer, const std::string& text, double roomPt,
                        const std::string& face, bool bold, int halfPoints)
{
    struct Chance {
        std::size_t at;
        bool inside; // within a stretch
    };
    std::vector<Chance> chances;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8CharAt(text, i).length;
        const bool wide = length >= 3;
        if (wide && i > 0)
            chances.push_back({i, false});
        i += length;
        const bool more = i < text.size() && text[i] != ' ';
        if (wide || (lead == ' ' && more))
            chances.push_back({i, false});
        else if ((lead == '/' || lead == '-') && more)
            chances.push_back({i, true});
    }
    // The measure is a guess at the word processor's: a break between words
    // counts where the line surely holds the piece before it, a break
    // inside a word where the line may hold it (the measure's spare taken
    // off and as much again).
    const auto fits = [&](std::size_t from, std::size_t to, double room) {
        std::string piece = text.substr(from, to - from);
        while (!piece.empty() && piece.back() == ' ')
            piece.pop_back();
        return FittingHalfPoints(measurer, {piece}, room, face, bold, halfPoints, halfPoints) > 0;
    };
    const double loose = roomPt * (bold ? 1.1 : 1.0) * 1.05 * 1.05;
    std::size_t from = 0;
    while (!fits(from, text.size(), roomPt)) {
        const Chance* last = nullptr;
        for (const Chance& c : chances)
            if (c.at > from && !c.inside && fits(from, c.at, roomPt))
                last = &c;
        if (last == nullptr)
            return false;
        for (const Chance& c : chances)
            if (c.inside && c.at > last->at && fits(from, c.at, loose))
                return false;
        from = last->at;
    }
    return true;
}

} // namespace

int HalfPointsBreakingBetweenWords(const TextMeasurer& measurer, const std::string& text, double roomPt,
                                   const std::string& face, bool bold, int largest, int smallest)
{
    for (int halfPoints = largest; halfPoints >= smallest; --halfPoints)
        if (BreaksBetweenWords(measurer, text, roomPt, face, bold, halfPoints))
            return halfPoints;
    return 0;
}
