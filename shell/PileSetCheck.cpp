// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PileSetCheck.h"

#include "AppSettings.h"
#include "GlobalTables.h"
#include "MathOperation.h"
#include "MessageSink.h"
#include "PileParamCheck.h"
#include "ProgramUtils.h"
#include "SideInfoCommit.h"
#include "SideInfoFields.h"
#include "TypedNumber.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <vector>

namespace PileSetCheck {

namespace {

// The margin of every check here: a value up to 0.0001 counts as zero or less, and the thickness
// and hole checks need more than 0.0001 of room before they refuse.
constexpr float kTolerance = 0.0001f;
bool English()
{
    return g_UiLanguage == 1;
}

// UsesField indexes its nine-row table with this result, so the shape range must hold no code
// outside 0 to 8. For example, code 12 or -1 falls back to row 4, "other", which uses all three
// fields.
int KnownShape(int code)
{
    // A code no section has is taken as "other".
    return PileParamCheck::Range(PileParam::SectionShape).Holds(static_cast<float>(code)) ? code : 4;
}

// A modal box with only OK and a warning icon; the call returns once it is closed.
void Warn(const std::string& text)
{
    ShowMessageBox(text, MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
}

// The number a field holds; nullopt, after its warning, for a text too long
// or not a number.
std::optional<float> ReadField(const std::string& text, const std::string& label)
{
    const std::optional<float> typed = TypedNumber::Read(text);
    if (!typed) {
        ShowNotANumber(text, label);
        return std::nullopt;
    }
    const float value = *typed;
    // A number too large to hold is a number all the same, and no pile's.
    if (!std::isfinite(value)) {
        ShowNoPileValue(text, label, English() ? "no pile has a value this large" : "没有这样大的桩参数");
        return std::nullopt;
    }
    return value;
}

// For example, 0.00005 is refused as "not positive" just as 0 or -1 is.
bool NotPositive(float value)
{
    return value <= kTolerance;
}

} // namespace

// The list keeps "other" last, so codes 5 to 8 move up one row: triangle 5 is row 4 and H pile 8
// is row 7. Code 4 and any code outside 0 to 8, such as 9, go to row 8.
int ShapeToRow(int code)
{
    if (code >= 0 && code <= 3)
        return code;
    if (code >= 5 && code <= 8)
        return code - 1;
    return 8;
}

// This is the inverse of ShapeToRow for rows 0 to 8. A row outside them, such as -1 from a list
// with no selection, comes back unchanged.
int RowToShape(int row)
{
    if (row == 8)
        return 4;
    if (row >= 4 && row <= 7)
        return row + 1;
    return row;
}

bool UsesField(int code, int field)
{
    // a, b, c per shape code.
    static constexpr bool kUses[9][3] = {
        {true, false, true}, {true, false, false}, {true, true, false}, {true, true, true}, {true, true, true},
        {true, false, true}, {true, false, true},  {true, false, true}, {true, true, true},
    };
    // A field index outside 0 to 2 uses nothing, so it never reaches the table.
    if (field < 0 || field > 2)
        return false;
    return kUses[KnownShape(code)][field];
}

// The first matching case wins. Field 0 is a diameter only for the two circles, and field 2 is a
// thickness only for the H pile. Otherwise field 2 is an inner diameter, even for shapes whose
// UsesField entry says it is unused.
std::string FieldLabel(int code, int field)
{
    const int shape = KnownShape(code);
    if (field == 0 && (shape == 0 || shape == 1))
        return English() ? "Diameter D(m)" : "直径D(m)";
    if (field == 2 && shape == 8)
        return English() ? "Thick H(m)" : "壁厚H(m)";
    if (field == 0)
        return English() ? "Side a(m)" : "边长a(m)";
    if (field == 1)
        return English() ? "Side b(m)" : "边长b(m)";
    return English() ? "Inside Dia.(m)" : "内径d(m)";
}

// This takes the raw code, not KnownShape, so "other", the H pile, the solid circle, the square
// and unknown codes all return 0, which Compute reads as no limit.
float InnerDiameterLimit(int code, float a, float b)
{
    switch (code) {
    case 0:
        return a;
    case 3:
        return std::fmin(a, b);
    case 5:
    case 6:
    case 7: {
        // The hole must fit inside the polygon: the diameter of its
        // inscribed circle, a / tan(180 deg / n).
        const double n = code == 5 ? 3.0 : code == 6 ? 6.0 : 8.0;
        // For example, a hexagon with side 1 m gives 1 / tan(30°) ≈ 1.732 m, and a triangle with
        // side 1 m gives 1 / tan(60°) ≈ 0.577 m.
        return static_cast<float>(std::fabs(static_cast<double>(a) / std::tan(std::numbers::pi / n)));
    }
    default:
        return 0.0f;
    }
}

Texts Format(const Section& section)
{
    Texts texts;
    for (std::size_t i = 0; i < 3; ++i)
        texts.dims[i] = FormatFixed(static_cast<double>(section.dims[i]), 2);
    texts.area = FormatFixed(static_cast<double>(section.area), 4);
    texts.perimeter = FormatFixed(static_cast<double>(section.perimeter), 5);
    return texts;
}

void ApplyShape(int code, Section& section, Texts& texts)
{
    for (int field = 0; field < 3; ++field) {
        const auto i = static_cast<std::size_t>(field);
        if (!UsesField(code, field)) {
            // Only the text becomes 0.00; section.dims keeps its value until the next Compute
            // reads the text back and stores 0.
            texts.dims[i] = FormatFixed(0.0, 2);
            continue;
        }
        // A dimension that is no number counts as none.
        if (!NotPositive(TypedNumber::Read(texts.dims[i]).value_or(0.0f)))
            continue;
        if (field == 1) {
            // This copies the last computed a from the section, not the text now in field 0.
            section.dims[1] = section.dims[0];
            texts.dims[1] = FormatFixed(static_cast<double>(section.dims[1]), 2);
        } else {
            section.dims[2] = 0.1f;
            texts.dims[2] = FormatFixed(static_cast<double>(section.dims[2]), 2);
        }
    }
}

bool Compute(int code, Section& section, Texts& texts)
{
    // Only the field that failed is put back, from the last values Compute accepted.
    const auto restore = [&](std::size_t i) {
        texts.dims[i] = FormatFixed(static_cast<double>(section.dims[i]), 2);
    };
    // An unknown code is treated as "other" here: its dimensions are not held to be positive, and
    // the area and perimeter are taken as typed.
    const bool other = KnownShape(code) == 4;
    std::array<float, 3> typed{};
    for (int field = 0; field < 3; ++field) {
        const auto i = static_cast<std::size_t>(field);
        const std::string label = FieldLabel(code, field);
        // All three texts are read, the unused ones included, so a disabled field must still hold
        // a number; ApplyShape gives it 0.00. Reading stops at the first failure.
        const std::optional<float> value = ReadField(texts.dims[i], label);
        if (!value) {
            restore(i);
            return false;
        }
        if (!other && UsesField(code, field) && NotPositive(*value)) {
            Warn(English() ? label + " must be a positive number!" : label + "必须是正数！");
            restore(i);
            return false;
        }
        typed[i] = *value;
    }
    // The new dimensions are stored before the area, thickness and hole checks, so a later failure
    // leaves them stored beside the old area and perimeter.
    section.dims = typed;
    const float a = typed[0];
    const float b = typed[1];
    const float c = typed[2];

    float area = section.area;
    float perimeter = section.perimeter;
    if (other) {
        const std::optional<float> typedArea = ReadField(texts.area, English() ? "CSA(m²)" : "截面积(m²)");
        const std::optional<float> typedPerimeter =
            ReadField(texts.perimeter, English() ? "Circumference(m)" : "周长(m)");
        if (!typedArea || !typedPerimeter || NotPositive(*typedArea) || NotPositive(*typedPerimeter)) {
            // A text that is not a number has already been warned of by ReadField, so the
            // positive-number warning is shown only when both fields read as numbers. Each failing
            // field is then put back.
            if (typedArea && typedPerimeter)
                Warn(English() ? "The area and perimeter must be positive numbers!" : "截面积和周长应该是正数!");
            if (!typedArea || NotPositive(*typedArea))
                texts.area = FormatFixed(static_cast<double>(section.area), 4);
            if (!typedPerimeter || NotPositive(*typedPerimeter))
                texts.perimeter = FormatFixed(static_cast<double>(section.perimeter), 5);
            return false;
        }
        area = *typedArea;
        perimeter = *typedPerimeter;
    }
    // For example, an H pile with a = 0.30 and c = 0.30 is refused, and so is c = 0.2999.
    if (code == 8 && (a - c <= kTolerance || b - c <= kTolerance)) {
        Warn(English() ? "The side a or b must be greater than the thickness!" : "边长a/b必须大于厚度!");
        return false;
    }
    const float limit = InnerDiameterLimit(code, a, b);
    // For example, a hexagon with a = 1 has a limit of 1.732. A typed c of 1.80 is refused, and c
    // becomes floor(173.205 + 0.0001) / 100 = 1.73. A c within 0.0001 above the limit passes.
    if (limit > 0.0f && c - limit > kTolerance) {
        char text[128];
        std::snprintf(text, sizeof text,
                      English() ? "The inner diameter must be less than %.2fm!" : "内径d(m)必须小于%.2fm",
                      static_cast<double>(limit));
        Warn(text);
        // The field shows two decimals: the largest hole it can show below
        // the limit, so that calculating again passes.
        section.dims[2] = std::floor(limit * 100.0f + 0.0001f) / 100.0f;
        texts.dims[2] = FormatFixed(static_cast<double>(section.dims[2]), 2);
        return false;
    }

    if (!other) {
        perimeter = GetSectionPerimeter(code, a, b, c, c);
        area = GetSectionArea(code, a, b, c, c);
    }
    section.area = area;
    section.perimeter = perimeter;
    // Every field is reformatted even on success, so a typed "0.5" comes back as "0.50".
    texts = Format(section);
    return true;
}

bool CheckStoredRange(int code, const Section& section)
{
    // The ranges every reader and the side panel hold a pile to: a section
    // taken here is one the record, once saved, can be opened with again.
    const Texts shown = Format(section);
    struct Value {
        PileParam param;
        float value;
        std::string text;
        std::string english;
        std::string chinese;
    };
    std::vector<Value> values;
    for (int field = 0; field < 3; ++field) {
        const auto i = static_cast<std::size_t>(field);
        if (!UsesField(code, field))
            continue;
        // The field's label, in the interface language.
        const std::string label = FieldLabel(code, field);
        values.push_back({PileParam::SectionDimension, section.dims[i], shown.dims[i], label, label});
    }
    values.push_back({PileParam::Area, section.area, shown.area, "CSA(m²)", "截面积(m²)"});
    values.push_back({PileParam::Perimeter, section.perimeter, shown.perimeter, "Circumference(m)", "周长(m)"});
    // The used dimensions are checked first in a-b-c order, then the area, then the perimeter.
    // Only the first value out of range is reported.
    for (const auto& v : values) {
        const PileParamRange range = PileParamCheck::Range(v.param);
        if (range.Holds(v.value))
            continue;
        const std::string low = PileParamCheck::Number(range.low);
        const std::string high = PileParamCheck::Number(range.high);
        // The value as the dialog shows it, unless its rounding reads as
        // inside the range (an area of 20.00004 m² shown "20.0000").
        const std::string text =
            range.Holds(TypedNumber::Read(v.text).value_or(v.value)) ? PileParamCheck::Refused(v.value, range.low, range.high)
                                                                      : v.text;
        Warn(English() ? v.english + " " + text + " is outside " + low + " to " + high + ": no pile has it."
                       : v.chinese + " " + text + " 超出" + low + "到" + high + "的范围：没有这样的桩。");
        return false;
    }
    return true;
}

} // namespace PileSetCheck
