// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BndSetLogic.h"

#include "CPileSoilModel.h"
#include "CTvxModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <numeric>

using namespace BndSetLogic;

namespace {

float TotalThickness(const std::vector<LayerRow>& rows)
{
    return std::accumulate(rows.begin(), rows.end(), 0.0f, [](float s, const LayerRow& r) { return s + r[0]; });
}

} // namespace

// A 20 m pile: 12 layers of 2 m (13 grid rows with the header), each taking
// Rl from 0 to 300 kPa, quakes of 0.5 to 6 mm and damping of 0.1 to 1.5 s/m,
// as the dialog's "Add Solum" row does and the model's own layers.
TEST(BndSetLogicTest, DefaultTableOfA20mPile)
{
    const std::vector<LayerRow> rows = DefaultLayerTable(20.0f);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(DefaultGridRows(20.0f), 13);
    for (const LayerRow& row : rows)
        EXPECT_EQ(row, (LayerRow{2.0f, 0.0f, 300.0f, 0.5f, 6.0f, 0.1f, 1.5f}));
    EXPECT_EQ(AddedLayer(), rows[0]);
}

// Long piles: at most 50 layers that end exactly at the toe, none of zero
// thickness, never more grid rows than the dialog allows.
TEST(BndSetLogicTest, DefaultTableOfLongPiles)
{
    struct Case {
        float L;
        std::size_t layers;
        float lastThickness;
        float total;
        int gridRows;
    };
    const Case cases[] = {
        {97.0f, 50, 2.0f, 100.0f, 51}, // one layer past the toe, as for short piles
        {98.0f, 49, 2.0f, 98.0f, 50},  // 49 layers of 2 m end at the toe
        {99.0f, 50, 1.0f, 99.0f, 51},
        {100.0f, 50, 2.0f, 100.0f, 51},
        {120.0f, 50, 22.0f, 120.0f, 52}, // and one empty row after the 50th layer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.L);
        const std::vector<LayerRow> rows = DefaultLayerTable(c.L);
        ASSERT_EQ(rows.size(), c.layers);
        EXPECT_FLOAT_EQ(rows.back()[0], c.lastThickness);
        EXPECT_FLOAT_EQ(TotalThickness(rows), c.total);
        EXPECT_EQ(DefaultGridRows(c.L), c.gridRows);
        EXPECT_LE(DefaultGridRows(c.L), kMaxGridRows);
        for (const LayerRow& r : rows)
            EXPECT_GT(r[0], 0.0f);
    }
}

TEST(BndSetLogicTest, ToeBoundsFromTheBearingArea)
{
    // 20 MPa over the area: above the 1360 kN that 8.5 MPa of dense sand
    // gives under a pile of 0.16 m2 (a square of 0.4 m, 1.6 m round).
    EXPECT_FLOAT_EQ(DefaultToeBounds(0.1f, 0.4f).rUpper, 2000.0f);
    EXPECT_FLOAT_EQ(DefaultToeBounds(0.2f, 0.4f).rUpper, 4000.0f);
    const ToeBounds b = DefaultToeBounds(0.16f, 1.6f);
    EXPECT_GT(b.rUpper, 1360.0f);
    // An H section of 0.0141 m2 and 1.24 m round bears on the soil it
    // encloses: at most a circle of that perimeter, 0.122 m2.
    EXPECT_NEAR(DefaultToeBounds(0.0141f, 1.24f).rUpper, 20000.0 * 1.24 * 1.24 / (4.0 * 3.14159265), 1.0);
    EXPECT_FLOAT_EQ(b.rLower, 0.0f);
    // Quakes of rock to a large displacement pile's toe, damping of dense
    // sand to soft clay.
    EXPECT_FLOAT_EQ(b.qUpper, 9.99f);
    EXPECT_FLOAT_EQ(b.qLower, 0.5f);
    EXPECT_FLOAT_EQ(b.jUpper, 1.5f);
    EXPECT_FLOAT_EQ(b.jLower, 0.1f);
    EXPECT_FALSE(ToeBoundsCrossed(b));
    ToeBounds crossed = b;
    crossed.jLower = 2.0f;
    EXPECT_TRUE(ToeBoundsCrossed(crossed));
}

// Whatever "Border Set" takes as a bound the model holds as a value, so that
// a fit ending on a bound is saved and reopened with it: each end of every
// cell's range, and the default toe bound of a 10 m2 barrette (2 m x 5 m,
// 14 m round: 20 MPa over the 14^2 / (4 pi) = 15.6 m2 its perimeter
// encloses, 311,943 kN). The model once held at most 5,000 kN at the toe
// and 400 kPa on the shaft, and a fit that ended above them reopened as
// another soil.
TEST(BndSetLogicTest, EveryBoundTheDialogTakesIsAValueTheModelHolds)
{
    auto model = std::make_unique<CTvxModel>();
    constexpr char kLetters[] = {'R', 'R', 'Q', 'Q', 'J', 'J'};
    const int segment = 30; // 15 m down the 20 m test pile, in the ground
    for (int column = 1; column < kColumns; ++column) {
        const CellRange range = CellRangeFor(column);
        const char letter = kLetters[column - 1];
        for (const float bound : {range.min, range.max}) {
            SCOPED_TRACE(ColumnHeader(column, false) + " " + std::to_string(bound));
            model->SetSegmentValue(letter, segment, bound);
            EXPECT_FLOAT_EQ(model->GetSegmentValue(letter, segment), bound);
        }
    }
    for (int k = 0; k < 6; ++k) {
        const CellRange range = ToeCellRange(k);
        const char letter = kLetters[k];
        for (const float bound : {range.min, range.max}) {
            SCOPED_TRACE(std::string("toe ") + letter + " " + std::to_string(bound));
            model->SetToeValue(letter, bound);
            EXPECT_FLOAT_EQ(model->GetToeValue(letter), bound);
        }
    }
    const float barrette = DefaultToeBounds(10.0f, 14.0f).rUpper;
    EXPECT_NEAR(barrette, 20000.0 * 14.0 * 14.0 / (4.0 * 3.14159265), 1.0);
    EXPECT_LE(barrette, ToeCellRange(0).max);
    model->SetToeValue('R', barrette);
    EXPECT_FLOAT_EQ(model->GetToeValue('R'), barrette);
    g_PileSoilModel.Free();
}

TEST(BndSetLogicTest, PairChecksAndMessages)
{
    EXPECT_EQ(CheckPair(2, 10.0f, 20.0f), PairCheck::UpperBelowLower);
    EXPECT_EQ(CheckPair(2, 20.0f, 20.0f), PairCheck::Ok);
    EXPECT_EQ(CheckPair(3, 6.0f, 5.0f), PairCheck::LowerAboveUpper);
    EXPECT_EQ(CheckPair(5, 0.3f, 1.5f), PairCheck::Ok);
    EXPECT_EQ(CheckPair(0, 100.0f, 0.0f), PairCheck::Ok);
    EXPECT_EQ(PairColumn(4), 3);
    EXPECT_EQ(PairColumn(5), 6);
    EXPECT_EQ(PairColumn(0), -1);
    // The row and both bounds, so that the cell to mend is found.
    const PairFault upper{PairCheck::UpperBelowLower, 3, "QlMax", "1.0", "QlMin", "1.5"};
    const PairFault lower{PairCheck::LowerAboveUpper, 1, "RlMin", "350", "RlMax", "300"};
    EXPECT_EQ(PairMessage(upper, false), "Pile Side Setting Error! Row 3: QlMax 1.0 is below QlMin 1.5.");
    EXPECT_EQ(PairMessage(lower, false), "Pile Side Setting Error! Row 1: RlMin 350 is above RlMax 300.");
    EXPECT_EQ(PairMessage(upper, true), "第3行：QlMax 1.0 小于 QlMin 1.5，上限不应小于下限");
    EXPECT_EQ(PairMessage(lower, true), "第1行：RlMin 350 大于 RlMax 300，下限不应大于上限");
    EXPECT_EQ(BottomErrorMessage(false), "Bottom Setting Error");
    EXPECT_EQ(AppendRefusedMessage(false), "Can't Append Layer Any More!");
    EXPECT_EQ(ColumnHeader(0, true), "层厚");
    EXPECT_EQ(ColumnHeader(6, true), "JsMax");
}

// Stored layers come back as they went in; the model keeps 50 of 51 and
// gives the segments the bounds of their layers.
TEST(BndSetLogicTest, StoreAndLoadRoundTrip)
{
    auto model = std::make_unique<CTvxModel>();
    std::vector<LayerRow> layers(51, AddedLayer());
    layers[0] = {4.0f, 5.0f, 50.0f, 2.0f, 4.0f, 0.2f, 0.9f};
    const ToeBounds toe{1600.0f, 400.0f, 6.0f, 1.0f, 2.0f, 0.1f};
    StoreBounds(*model, layers, toe);
    const std::vector<LayerRow> back = LoadLayers(*model);
    ASSERT_EQ(back.size(), 50u);
    EXPECT_EQ(back[0], layers[0]);
    EXPECT_EQ(back[49], AddedLayer());
    const ToeBounds t = LoadToeBounds(*model);
    EXPECT_FLOAT_EQ(t.rUpper, 1600.0f);
    EXPECT_FLOAT_EQ(t.jLower, 0.1f);
    // A bound the model does not take keeps the former one.
    layers[0][2] = 600.0f;
    StoreBounds(*model, layers, toe);
    EXPECT_FLOAT_EQ(model->GetLayerUpper('R', 0), 50.0f);
    g_PileSoilModel.Free();
}
