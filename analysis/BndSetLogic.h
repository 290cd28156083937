// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "ModelRanges.h"

#include <array>
#include <string>
#include <vector>

class CTvxModel;

// What the bounds dialog decides without a widget: the default layer table
// for a pile length, the toe bounds for an area, the checks of a bound pair
// and the texts the dialog shows when it refuses something.
namespace BndSetLogic {

// The layer grid holds a header row and at most 51 layer rows; the model
// keeps the first 50 layers.
constexpr int kMaxGridRows = 52;
constexpr int kColumns = 7;

// One layer: thickness (m), then lower and upper bound of Rl, Ql and Js, in
// the order of the grid's columns.
using LayerRow = std::array<float, kColumns>;
// The row "Add Soil Layer" appends: 2 m, Rl 0 to 300, Ql 0.5 to 6, Js 0.1 to 1.5,
// the model's own default layer.
LayerRow AddedLayer();
// Layers down a pile of length L: 2 m each, as AddedLayer. They reach past
// the toe, or for a pile of 98 m and more end exactly at it with at most 50
// layers and none of zero thickness.
std::vector<LayerRow> DefaultLayerTable(float L);
// The rows the default table leaves in the grid: the header, the layers,
// and for a pile longer than 100 m one empty row after the 50th layer.
int DefaultGridRows(float L);

// Toe bounds: upper then lower bound of Rl, Ql and Js, the model's defaults:
// Rl runs from 0 to a unit toe resistance of 20 MPa over the toe's bearing
// area (CTvxModel::ToeBearingArea).
struct ToeBounds {
    float rUpper = 0.0f;
    float rLower = 0.0f;
    float qUpper = 0.0f;
    float qLower = 0.0f;
    float jUpper = 0.0f;
    float jLower = 0.0f;
};
ToeBounds DefaultToeBounds(float area, float perimeter);
// True when some lower bound lies above its upper bound.
bool ToeBoundsCrossed(const ToeBounds& b);

// Column headers; "Thickness" is the only one with a Chinese text.
std::string ColumnHeader(int column, bool chinese);
// The value range a cell of the column takes: what the model holds of a
// layer's thickness or of the bound's letter (ModelRanges).
struct CellRange {
    float min = 0.0f;
    float max = 0.0f;
};
CellRange CellRangeFor(int column);
// The range of toe edit k, in the order upper then lower of Rl, Ql, Js:
// what the toe holds of the letter.
constexpr float kToeResistanceMax = ModelRanges::kToeResistanceMax; // kN
CellRange ToeCellRange(int k);

// A new value typed into column c against the other bound of its pair.
enum class PairCheck {
    Ok,
    UpperBelowLower, // an upper bound (columns 2, 4, 6) below its lower one
    LowerAboveUpper, // a lower bound (columns 1, 3, 5) above its upper one
};
PairCheck CheckPair(int column, float value, float other);
// The column holding the other bound of c's pair; -1 for the thickness.
int PairColumn(int column);
// The refusal of a bound against its pair, naming the row (from 1), the
// bound typed and the one it breaks, so that the engineer sees which of
// the table's cells to mend.
struct PairFault {
    PairCheck why = PairCheck::Ok;
    int row = 0;
    std::string header;
    std::string value;
    std::string otherHeader;
    std::string other;
};
std::string PairMessage(const PairFault& fault, bool chinese);
std::string BottomErrorMessage(bool chinese);
std::string AppendRefusedMessage(bool chinese);

// Writes a table of layer rows into the model (at most 50 layers; bounds the
// model does not take leave its former values), then the toe bounds, and
// gives every segment the bounds of its layer.
void StoreBounds(CTvxModel& model, const std::vector<LayerRow>& layers, const ToeBounds& toe);
// The model's layers and toe bounds, as StoreBounds takes them.
std::vector<LayerRow> LoadLayers(const CTvxModel& model);
ToeBounds LoadToeBounds(const CTvxModel& model);

} // namespace BndSetLogic
