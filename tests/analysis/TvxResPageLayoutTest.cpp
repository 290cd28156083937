// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "TvxResPageLayout.h"

#include "PileNodeState.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TvxResPageLayout;

// Tenths of a point: a 600-pixel page gets 10 pt captions and 7 pt values
// (both at their cap), a 200-pixel one 5 pt and 3.3 pt.
TEST(TvxResPageLayoutTest, FontSizesFollowThePageHeight)
{
    struct Case {
        int h;
        int caption;
        int value;
    };
    for (const Case& c : {Case{600, 100, 70}, Case{200, 50, 33}, Case{1000, 100, 70}, Case{3, 0, 0}}) {
        SCOPED_TRACE(c.h);
        EXPECT_EQ(CaptionFontTenths(c.h), c.caption);
        EXPECT_EQ(ValueFontTenths(c.h), c.value);
    }
}

// Two columns of three; the load-settlement chart at the top right carries
// "PS/QS Result", "Up Wave Result" only the bottom right.
TEST(TvxResPageLayoutTest, WavePagePanels)
{
    const std::vector<Panel> p = WavePagePanels(800, 600, 'F');
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].rect, QRect(20, 20, 360, 160));
    // The load-settlement chart takes its row but a margin of 5.
    EXPECT_EQ(p[1].rect, QRect(420, 5, 360, 190));
    EXPECT_EQ(p[2].rect, QRect(20, 220, 360, 160));
    EXPECT_EQ(p[5].rect, QRect(420, 420, 360, 160));
    const std::vector<QString> captions = {"F-ZV", "PS/QS Result", "ZV Result", "F Result", "Down Wave Result",
                                           "Up Wave Result"};
    const std::vector<Plot> plots = {Plot::MeasuredFZv,   Plot::LoadSettlement, Plot::ZvMatch,
                                     Plot::ForceMatch,    Plot::DownWaveMatch,  Plot::UpWaveMatch};
    for (std::size_t k = 0; k < p.size(); ++k) {
        EXPECT_EQ(p[k].caption, captions[k]) << k;
        EXPECT_EQ(p[k].plot, plots[k]) << k;
    }
    // Integer divisions: a third of 700 is 233.
    EXPECT_EQ(WavePagePanels(1001, 700, 'F')[4].rect, QRect(20, 486, 460, 193));
}

// The compared curve chooses the measured pair and the match; 'N' (none
// chosen yet) shows the force match.
TEST(TvxResPageLayoutTest, FinalPagePanelsByComparedCurve)
{
    struct Case {
        char letter;
        Plot measured;
        QString measuredCaption;
        Plot match;
        QString matchCaption;
    };
    const std::vector<Case> cases = {
        {'U', Plot::MeasuredUpDown, "DW-UW", Plot::UpWaveMatch, "Up Wave Result"},
        {'D', Plot::MeasuredUpDown, "DW-UW", Plot::DownWaveMatch, "Down Wave Result"},
        {'F', Plot::MeasuredFZv, "F-ZV", Plot::ForceMatch, "F Result"},
        {'V', Plot::MeasuredFZv, "F-ZV", Plot::ZvMatch, "ZV Result"},
        {'N', Plot::MeasuredFZv, "F-ZV", Plot::ForceMatch, "F Result"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        const std::vector<Panel> p = FinalPagePanels(800, 600, c.letter);
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(p[0].plot, c.measured);
        EXPECT_EQ(p[0].caption, c.measuredCaption);
        EXPECT_EQ(p[1].plot, c.match);
        EXPECT_EQ(p[1].caption, c.matchCaption);
        EXPECT_EQ(WavePagePanels(800, 600, c.letter)[0].caption, c.measuredCaption);
    }
    const std::vector<Panel> p = FinalPagePanels(800, 600, 'F');
    EXPECT_EQ(p[0].rect, QRect(20, 20, 360, 260));
    EXPECT_EQ(p[1].rect, QRect(420, 20, 360, 260));
    // Narrowed by 120 for the value column, which starts 20 to its right.
    EXPECT_EQ(p[2].rect, QRect(20, 320, 240, 260));
    EXPECT_EQ(p[2].caption, "PS/QS Result");
    EXPECT_EQ(ValueOrigin(800, 600), QPoint(p[2].rect.left() + p[2].rect.width() + 20, 320 + 45));
    EXPECT_EQ(p[3].plot, Plot::ResistanceDistribution);
    EXPECT_TRUE(p[3].caption.isEmpty());
}

TEST(TvxResPageLayoutTest, ValueLinesAndSettlements)
{
    const QStringList lines = FinalValueLines(2254.226f, 1643.4f, 610.826f, 50.333f, 45.0f);
    EXPECT_EQ(lines, QStringList({"Ru = 2254.23 kN", "Rs = 1643.40 kN", "Rd = 610.83 kN", "D Top = 50.33 mm",
                                  "D Bottom = 45.00 mm"}));

    std::vector<PileNodeState> records(4);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].u = 10.0f * static_cast<float>(i);
    // The record at the index of the loading count; none there: 0.
    EXPECT_EQ(SettlementAfterLoading(records, 2), 20.0f);
    EXPECT_EQ(SettlementAfterLoading(records, 4), 0.0f);
    EXPECT_EQ(SettlementAfterLoading(records, -1), 0.0f);
    EXPECT_EQ(SettlementAfterLoading({}, 0), 0.0f);
}
