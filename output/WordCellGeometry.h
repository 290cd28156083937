// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// What the Word writer's source files share about a table cell's size.
// Included only by those files, never by a header.

#include <tinyxml2.h>

// The width of a cell in points: its own when stated in twips, else the
// grid columns it spans.
float CellWidthPoints(tinyxml2::XMLElement* cell);
