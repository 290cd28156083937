// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// What the Word writer's source files share about a table cell's size.
// Included only by those files, never by a header.

#include <tinyxml2.h>

#include <string>

// Drawing sizes are in English Metric Units.
inline constexpr double kEmuPerPoint = 12700.0;

// Whether the text holds a Chinese character, which the office suites set
// in a Chinese face with taller lines.
bool HasChinese(const std::string& text);

// The width of a cell in points: its own when stated in twips, else the
// grid columns it spans.
float CellWidthPoints(tinyxml2::XMLElement* cell);
