// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BndSetLogic.h"

#include "CTvxModel.h"

#include <algorithm>
#include <cmath>

namespace BndSetLogic {

namespace {

// Copied from the model so that the default table never offers more layers than the model keeps.
constexpr int kMaxLayers = CTvxModel::kMaxLayers;
// Letter order of the grid's pairs: letter k has its lower bound in column 2k+1 and its upper in
// 2k+2, so R fills columns 1 and 2, Q 3 and 4, J 5 and 6.
constexpr std::array<char, 3> kLetters = {'R', 'Q', 'J'};

// Every layer allows the unit shaft resistances of the soils driven piles
// meet, as the model's own default layers do.
LayerRow DefaultLayer(int /*i*/)
{
    // Thickness 2 m, then Rl lower 0 and upper, Ql lower and upper, Js lower and upper, in column
    // order; the index is not used, so every default layer is the same.
    return {2.0f,
            0.0f,
            CTvxModel::kDefaultShaftUpper,
            CTvxModel::kDefaultShaftQuakeLower,
            CTvxModel::kDefaultShaftQuakeUpper,
            CTvxModel::kDefaultDampingLower,
            CTvxModel::kDefaultDampingUpper};
}

} // namespace

LayerRow AddedLayer()
{
    return DefaultLayer(0);
}

// Below 98 m, L = 10 gives n = trunc(6.0) = 6 and 7 layers, 14 m, past the 10 m toe. A negative L
// still gives one layer through the max with 0, and L = 96 gives n = 49, which the cap holds at
// kMaxLayers.
std::vector<LayerRow> DefaultLayerTable(float L)
{
    std::vector<LayerRow> rows;
    // 49 layers of 2 m reach 98 m; a longer pile gets a 50th layer that ends
    // at the toe, so no layer is empty and the model keeps them all.
    if (L >= 98.0f) {
        for (int i = 0; i < kMaxLayers - 1; ++i)
            rows.push_back(DefaultLayer(i));
        // L = 103.5 leaves 5.5 m for the last layer; at exactly 98 m rest is 0, no layer is added
        // and the table ends at the toe with kMaxLayers - 1 layers.
        const float rest = L - 98.0f;
        if (rest > 0.0f) {
            rows.push_back(DefaultLayer(kMaxLayers - 1));
            // Only the thickness changes; the bounds stay those of DefaultLayer.
            rows.back()[0] = rest;
        }
        return rows;
    }
    // trunc(L/2 + 1) + 1 layers of 2 m: one more than reach the toe.
    const int n = std::max(0, static_cast<int>(L / 2.0f + 1.0f));
    const int count = std::min(n + 1, kMaxLayers);
    for (int i = 0; i < count; ++i)
        rows.push_back(DefaultLayer(i));
    return rows;
}

// The layers of DefaultLayerTable plus the header row, and one empty row when L exceeds 100 m: L =
// 104 gives 50 + 1 + 1 = 52, kMaxGridRows, L = 99 gives 51 and L = 98 gives 50.
int DefaultGridRows(float L)
{
    const int layers = static_cast<int>(DefaultLayerTable(L).size());
    return layers + 1 + (L > 100.0f ? 1 : 0);
}

// Filled in ToeBounds order, upper before lower for each letter; the resistance's lower bound is
// always 0 and its upper comes from the area and perimeter.
ToeBounds DefaultToeBounds(float area, float perimeter)
{
    return {CTvxModel::DefaultToeResistanceUpper(area, perimeter),
            0.0f,
            CTvxModel::kDefaultToeQuakeUpper,
            CTvxModel::kDefaultToeQuakeLower,
            CTvxModel::kDefaultDampingUpper,
            CTvxModel::kDefaultDampingLower};
}

// Edits come in pairs, so k / 2 picks the letter: 0 and 1 R, 2 and 3 Q, 4 and 5 J, the upper and
// lower edit of a letter sharing one range. Any other k gets {0, 0}.
CellRange ToeCellRange(int k)
{
    // What the toe can hold of the letter (ModelRanges).
    static constexpr char kLetters[] = {'R', 'Q', 'J'};
    if (k < 0 || k >= 6)
        return {};
    const ModelRange range = ModelRanges::Toe(kLetters[k / 2]);
    return {range.low, range.high};
}

bool ToeBoundsCrossed(const ToeBounds& b)
{
    // Equal bounds are not crossed; only a lower bound strictly above its upper counts.
    return b.rLower > b.rUpper || b.qLower > b.qUpper || b.jLower > b.jUpper;
}

std::string ColumnHeader(int column, bool chinese)
{
    static constexpr std::array<const char*, kColumns> kHeaders = {"Thickness", "RlMin", "RlMax", "QlMin",
                                                                   "QlMax",     "JsMin", "JsMax"};
    if (column < 0 || column >= kColumns)
        return {};
    if (column == 0 && chinese)
        return "层厚";
    return kHeaders[static_cast<std::size_t>(column)];
}

CellRange CellRangeFor(int column)
{
    // What the model holds of a layer's thickness and of each bound's
    // letter (ModelRanges), so that the fit never ends on a value the model
    // cannot hold.
    static constexpr char kLetters[] = {'R', 'R', 'Q', 'Q', 'J', 'J'};
    // Column 0 is the thickness; columns 1 to 6 map through kLetters[column - 1], the grid's R, Q,
    // J pairing; a column outside 0 to 6 gets {0, 0}.
    if (column == 0) {
        const ModelRange range = ModelRanges::LayerThickness();
        return {range.low, range.high};
    }
    if (column < 1 || column >= kColumns)
        return {};
    const ModelRange range = ModelRanges::Segment(kLetters[column - 1]);
    return {range.low, range.high};
}

PairCheck CheckPair(int column, float value, float other)
{
    // Even columns are upper bounds checked against the column before: an RlMax of 100 against an
    // RlMin of 150 is UpperBelowLower. Equal values pass, and column 0 is never checked.
    if (column == 2 || column == 4 || column == 6)
        return other > value ? PairCheck::UpperBelowLower : PairCheck::Ok;
    if (column == 1 || column == 3 || column == 5)
        return value > other ? PairCheck::LowerAboveUpper : PairCheck::Ok;
    return PairCheck::Ok;
}

int PairColumn(int column)
{
    // Pairs are (1, 2), (3, 4), (5, 6); the thickness and any other column give -1.
    if (column == 2 || column == 4 || column == 6)
        return column - 1;
    if (column == 1 || column == 3 || column == 5)
        return column + 1;
    return -1;
}

std::string PairMessage(const PairFault& f, bool chinese)
{
    // The row is printed as given and the values as the caller's text, not reformatted, e.g. Row
    // 3: RlMax 100 is below RlMin 150.
    const std::string row = std::to_string(f.row);
    const bool upper = f.why == PairCheck::UpperBelowLower;
    if (!chinese)
        return "Pile Side Setting Error! Row " + row + ": " + f.header + " " + f.value + " is "
               + (upper ? "below " : "above ") + f.otherHeader + " " + f.other + ".";
    return "第" + row + "行：" + f.header + " " + f.value + (upper ? " 小于 " : " 大于 ") + f.otherHeader + " "
           + f.other + "，" + (upper ? "上限不应小于下限" : "下限不应大于上限");
}

std::string BottomErrorMessage(bool chinese)
{
    return chinese ? "桩底参数设置错误" : "Bottom Setting Error";
}

std::string AppendRefusedMessage(bool chinese)
{
    return chinese ? "达到极限分层数！" : "Can't Append Layer Any More!";
}

void StoreBounds(CTvxModel& model, const std::vector<LayerRow>& layers, const ToeBounds& toe)
{
    // The count is set first and the loop runs over the count the model then reports, so rows past
    // what it keeps are not written.
    model.SetLayerCount(static_cast<int>(layers.size()));
    for (int i = 0; i < model.GetLayerCount(); ++i) {
        const LayerRow& row = layers[static_cast<std::size_t>(i)];
        model.SetLayerThickness(i, row[0]);
        // SetLayerBounds takes the upper bound before the lower, hence column 2k+2 before 2k+1.
        for (std::size_t k = 0; k < kLetters.size(); ++k)
            model.SetLayerBounds(kLetters[k], i, row[2 * k + 2], row[2 * k + 1]);
    }
    // SetDefaultBounds also takes upper, then lower.
    model.SetDefaultBounds('R', toe.rUpper, toe.rLower);
    model.SetDefaultBounds('Q', toe.qUpper, toe.qLower);
    model.SetDefaultBounds('J', toe.jUpper, toe.jLower);
    // Last, so that the segments take the layer bounds just written, not the former ones.
    model.ApplyLayerBounds();
}

std::vector<LayerRow> LoadLayers(const CTvxModel& model)
{
    std::vector<LayerRow> layers;
    // The inverse of StoreBounds' layout, lower into column 2k+1 and upper into 2k+2, so a table
    // loaded and stored back puts each bound in its own place.
    for (int i = 0; i < model.GetLayerCount(); ++i) {
        LayerRow row{};
        row[0] = model.GetLayerThickness(i);
        for (std::size_t k = 0; k < kLetters.size(); ++k) {
            row[2 * k + 1] = model.GetLayerLower(kLetters[k], i);
            row[2 * k + 2] = model.GetLayerUpper(kLetters[k], i);
        }
        layers.push_back(row);
    }
    return layers;
}

ToeBounds LoadToeBounds(const CTvxModel& model)
{
    // Listed in ToeBounds field order: upper then lower of R, Q and J.
    return {model.GetDefaultUpper('R'), model.GetDefaultLower('R'), model.GetDefaultUpper('Q'),
            model.GetDefaultLower('Q'), model.GetDefaultUpper('J'), model.GetDefaultLower('J')};
}

} // namespace BndSetLogic
