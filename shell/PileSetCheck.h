// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <string>

// The rules of the "Parameter Setting" dialog, apart from its widgets: which
// dimensions a section shape uses and what they are called, the checks of
// the typed dimensions with their messages, and the area and perimeter
// computed from them. Shape codes are those of the data files: 0 hollow
// circle, 1 solid circle, 2 square, 3 square with a round hole, 4 other,
// 5 triangle, 6 hexagon, 7 octagon, 8 H pile.
namespace PileSetCheck {

// The dialog's values: dimensions a, b and c (c the inner diameter, or the
// thickness of an H pile) in m, the area in m2 and the perimeter in m.
struct Section {
    std::array<float, 3> dims{1.0f, 1.0f, 1.0f};
    float area = 0.0f;
    float perimeter = 0.0f;
};

// The texts of the dimension, area and perimeter fields.
struct Texts {
    std::array<std::string, 3> dims;
    std::string area;
    std::string perimeter;
};

// The row of the shape list that shows a shape code (the list keeps
// "other" last), and back; a code outside 0 to 8 is shown as "other".
int ShapeToRow(int code);
int RowToShape(int row);
// Whether the shape uses dimension field 0, 1 or 2.
bool UsesField(int code, int field);
// The field's label in the interface language.
std::string FieldLabel(int code, int field);
// The largest inner diameter the shape takes (0: no limit): the outer
// diameter of a hollow circle, the smaller side of a square, the diameter
// of the circle inscribed in a regular polygon of side a.
float InnerDiameterLimit(int code, float a, float b);

// The texts the fields show: a, b, c, "%.2f"; the area "%.4f"; the
// perimeter "%.5f".
Texts Format(const Section& section);

// A new shape was chosen: an unused field shows 0.00; a used field that
// shows 0 or less takes a value (b becomes a; for a or c, c becomes 0.1).
void ApplyShape(int code, Section& section, Texts& texts);

// Checks the typed fields for the shape and, when they pass, reads them
// and computes the area and perimeter (typed ones stand for "other"); every
// field then shows its value. The first failing check shows its warning
// and puts back the offending field (or, for too wide a hole, sets c to the
// limit cut to the two decimals the field shows); the result is then false.
bool Compute(int code, Section& section, Texts& texts);

// The dimensions the shape uses, the area and the perimeter a pile has (the
// ranges the readers and the side panel hold them to). False, after the
// message naming the field, its value and its range, for any other.
bool CheckStoredRange(int code, const Section& section);

} // namespace PileSetCheck
