// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// What the Word writer's source files share about a table cell's size.
// Included only by those files, never by a header.

#include <tinyxml2.h>

#include <cstddef>
#include <string>

class TextMeasurer;

// Drawing sizes are in English Metric Units.
inline constexpr double kEmuPerPoint = 12700.0;

// Whether the text holds a Chinese character, which the office suites set
// in a Chinese face with taller lines.
bool HasChinese(const std::string& text);

// The lines a paragraph's text takes in widthPt at sizePt in face, as a
// word processor fills them; one for an empty text. Measured a tenth wider:
// bold or a wider face standing in for a missing one never takes more.
std::size_t WrappedLineCount(const std::string& text, float widthPt, float sizePt, const std::string& face,
                             const TextMeasurer& measurer);
// The height of one line of the text at sizePt: a line with Chinese in it
// is set in a Chinese face, whose lines are taller.
float NaturalLineHeight(const std::string& text, float sizePt);

// The width of a cell in points: its own when stated in twips, else the
// grid columns it spans.
float CellWidthPoints(tinyxml2::XMLElement* cell);
