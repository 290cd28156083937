// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ChannelPageLayout.h"

#include <gtest/gtest.h>

using namespace ChannelPageLayout;

namespace {

Visibility FirstVisible(int n)
{
    Visibility visible{};
    for (int slot = 0; slot < n; ++slot)
        visible[static_cast<std::size_t>(slot)] = true;
    return visible;
}

} // namespace

// Guards the page height: each curve keeps at least a quarter of the
// window, so a page of more than four curves grows and scrolls.
TEST(ChannelPageLayoutTest, PageHeight)
{
    struct Case {
        int cy;
        int curves;
        int expected;
    };
    const Case cases[] = {{400, 0, 400}, {400, 1, 400}, {400, 4, 400}, {400, 5, 500}, {400, 8, 800}, {333, 6, 499}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curves);
        EXPECT_EQ(PageHeight(c.cy, c.curves), c.expected);
    }
}

// Guards the bands of the readout column and of the picture: five curves on
// a 500-pixel page get bands of 100 in slot order, one curve the whole
// height, hidden slots nothing; the picture leaves 2 grey pixels at each
// band edge.
TEST(ChannelPageLayoutTest, Bands)
{
    Visibility five = FirstVisible(6);
    five[2] = false;
    const std::array<Edges, kSlots> bands = ColumnBands(five, 1000, 500);
    const int visibleSlots[] = {0, 1, 3, 4, 5};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const Edges expected{820, 100 * k, 1000, 100 * (k + 1)};
        EXPECT_EQ(bands[static_cast<std::size_t>(visibleSlots[k])], expected);
        EXPECT_EQ(PaintStrip(820, 500, 5, k), (Edges{0, 100 * k + 2, 820, 100 * k + 98}));
    }
    EXPECT_EQ(bands[2], Edges{});
    EXPECT_EQ(bands[7], Edges{});

    EXPECT_EQ(ColumnBands(FirstVisible(1), 1000, 400)[0], (Edges{820, 0, 1000, 400}));
    EXPECT_EQ(PaintStrip(820, 400, 1, 0), (Edges{0, 2, 820, 398}));
}

// Guards the readout rows at 1/8, 3/8, 5/8 and 7/8 of the group box, which
// sits 3 pixels in at the sides and 5 at top and bottom of its band.
TEST(ChannelPageLayoutTest, GroupAndRows)
{
    const Edges group = GroupBox({820, 100, 1000, 200});
    EXPECT_EQ(group, (Edges{823, 105, 997, 195}));
    const int tops[] = {113, 133, 153, 173};
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(RowLabel(group, row), QRect(833, tops[row] + 5, 70, 20));
        EXPECT_EQ(RowReadout(group, row), QRect(913, tops[row], 74, 20));
    }
}

// Guards the hit test: a click on the top 5 or the bottom 2 rows of a band
// selects nothing; elsewhere the band's own slot, hidden slots never.
TEST(ChannelPageLayoutTest, CurveAtY)
{
    Visibility visible = FirstVisible(3);
    visible[1] = false;
    visible[5] = true; // bands: slot 0, slot 2, slot 5, 100 pixels each
    std::array<Edges, kSlots> groups{};
    const std::array<Edges, kSlots> bands = ColumnBands(visible, 1000, 300);
    for (std::size_t slot = 0; slot < kSlots; ++slot)
        groups[slot] = GroupBox(bands[slot]);
    struct Case {
        int y;
        int slot;
    };
    const Case cases[] = {{0, -1}, {4, -1},  {5, 0},    {50, 0},   {97, 0},  {98, -1},
                          {99, -1}, {100, -1}, {104, -1}, {105, 2}, {197, 2}, {205, 5},
                          {297, 5}, {298, -1}, {400, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(CurveAtY(c.y, visible, groups), c.slot);
    }
}

// Guards the texts a slot is registered with.
TEST(ChannelPageLayoutTest, CurveLabels)
{
    const CurveLabels v = MakeCurveLabels("V", "1", "m/s", false);
    EXPECT_EQ(v.caption, QStringLiteral("V1"));
    const QString rows[] = {"VMX1(m/s)", "VMN1(m/s)", "V1(m/s)", "T(ms)"};
    for (int row = 0; row < kRows; ++row)
        EXPECT_EQ(v.rows[static_cast<std::size_t>(row)], rows[row]);
    EXPECT_EQ(MakeCurveLabels("D", "2", "mm", true).rows[1], QStringLiteral("DFN2(mm)"));
}
