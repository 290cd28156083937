// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTvxModelDrawer.h"

#include "CPileSoilModel.h"
#include "CTvxModel.h"
#include "CWaveSeries.h"
#include "FrameState.h"
#include "PlotLayoutRecorder.h"
#include "TvxAnViewLogic.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

namespace {

class CTvxModelDrawerTest : public ::testing::Test {
protected:
    void TearDown() override { g_PileSoilModel.Free(); }

    static int CountColour(const QImage& img, QColor colour)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == colour ? 1 : 0;
        return n;
    }

    // The default model: the 20 m test pile with its test curves.
    std::unique_ptr<CTvxModel> model = std::make_unique<CTvxModel>();
    CTvxModelDrawer drawer{*model};
};

} // namespace

// 1.5 x 2.5 mm = 3.75 mm; 3.75 / 0.12 + 3.81 = 35.06 mm in 150 steps, for
// a toe without resistance, which the blow has nothing to settle of: the
// engineer's own, the toe not among the values the fit searches (a toe the
// fit left on its lower bound of 0 is the bound's, and is loaded no
// further than the blow drove it).
TEST_F(CTvxModelDrawerTest, StaticLoadTestSizedFromTheToeQuake)
{
    model->SetOptimiseFlag('B', false);
    model->SetToeValue('Q', 2.5f);
    model->SetToeValue('R', 0.0f);
    drawer.RunStaticLoadTest();
    const CStaticLoadSim* sim = drawer.GetStaticLoadSim();
    EXPECT_NEAR(sim->GetMaximum(), 35.06f, 1e-4f);
    EXPECT_NEAR(sim->GetStep(), 0.23373f, 1e-5f);
    EXPECT_GT(sim->GetRecordCount(), 0);
    EXPECT_LE(sim->GetRecordCount(), CStaticLoadSim::kMaxRecords);

    const QImage* img = drawer.DrawLoadSettlement(QRect(0, 0, 500, 400));
    EXPECT_EQ(img->size(), QSize(500, 400));
    EXPECT_GT(CountColour(*img, QColor(0, 170, 0)), 100); // the pile-top curve
}

// The test pile's blow moves its toe of 500 kN by hundredths of a
// millimetre, far short of its quake: the blow shows its stiffness, not its
// resistance, and the static load test pushes the toe no further than the
// blow did.
TEST_F(CTvxModelDrawerTest, StaticLoadTestOfAToeTheBlowDidNotSettleStopsWhereTheBlowDid)
{
    model->SetToeValue('Q', 2.5f);
    model->SetToeValue('R', 500.0f);
    model->Run();
    drawer.RunStaticLoadTest();
    const CStaticLoadSim* sim = drawer.GetStaticLoadSim();
    EXPECT_GT(sim->GetMaximum(), 0.0f);
    EXPECT_LT(sim->GetMaximum(), 0.1f);
    const auto toe = sim->GetToeRecords();
    ASSERT_GT(sim->GetLoadingCount(), 0);
    for (int i = 0; i < sim->GetLoadingCount(); ++i)
        EXPECT_LE(toe[static_cast<std::size_t>(i)].u, sim->GetMaximum() * 1.0001f);
    // Less than the toe's quake, so less than its resistance at the toe.
    EXPECT_LT(toe[static_cast<std::size_t>(sim->GetLoadingCount() - 1)].F, 500.0f * 0.1f / 2.5f);
}

// The force along the pile starts at the total resistance and, after the
// last segment, is what the toe carries; without shaft resistance it stays
// at the total.
TEST_F(CTvxModelDrawerTest, PileForceEndsAtTheToeResistance)
{
    model->SetToeValue('R', 800.0f);
    const std::vector<float> r = drawer.ShaftResistances();
    ASSERT_EQ(static_cast<int>(r.size()), model->GetSegmentCount());
    const float shaft = std::accumulate(r.begin(), r.end(), 0.0f);
    EXPECT_NEAR(shaft, model->GetShaftResistance(), 1e-3f * std::max(1.0f, shaft));
    const std::vector<float> f = CTvxModelDrawer::PileForceValues(r, model->GetTotalResistance());
    ASSERT_EQ(f.size(), r.size() + 1);
    EXPECT_FLOAT_EQ(f.front(), model->GetTotalResistance());
    EXPECT_NEAR(f.back(), 800.0f, 1e-2f);

    EXPECT_EQ(CTvxModelDrawer::PileForceValues({0.0f, 0.0f, 0.0f}, 500.0f),
              (std::vector<float>{500.0f, 500.0f, 500.0f, 500.0f}));

    // The picture's polyline ends, at the pile's toe, at the toe's share of
    // the lower frame; under the frame a row of depths has its tick there
    // (the 20 m pile is a whole number of any round depth step).
    const int w = 600;
    const int h = 500;
    const QImage* img = drawer.DrawResistanceDistribution(QRect(0, 0, w, h));
    const int n = model->GetSegmentCount();
    ASSERT_NEAR(static_cast<float>(n) * model->GetSegmentLength(), 20.0f, 1e-3f);
    const int left = 90;
    const int b = std::max(1, (w - 60 - left) / n);
    const int top = h / 2;
    // The lower frame's foot: the lowest row black across the frame.
    int bottom = -1;
    for (int y = h - 1; y > top && bottom < 0; --y) {
        int black = 0;
        for (int x = 80; x < w - 50; ++x)
            black += img->pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
        if (black > (w - 130) * 9 / 10)
            bottom = y;
    }
    ASSERT_GT(bottom, top);
    const float ftop = TvxAnViewLogic::DivisionsFor(model->GetTotalResistance()).top;
    const int x = left + n * b;
    const int y = static_cast<int>(static_cast<float>(top) + 800.0f * static_cast<float>(bottom - top) / ftop);
    EXPECT_EQ(img->pixelColor(x, y), QColor(Qt::black));
    EXPECT_EQ(img->pixelColor(x, bottom + 2), QColor(Qt::black)) << "no depth tick at the toe";
    // The depth numbers stand in their row under the frame.
    int ink = 0;
    for (int yy = bottom + 4; yy < h; ++yy)
        for (int xx = left; xx <= x + 10 && xx < w; ++xx)
            ink += img->pixelColor(xx, yy).lightness() < 128 ? 1 : 0;
    EXPECT_GT(ink, 20) << "no depth numbers";
}

// Analysis-view pairs: measured in dark blue, the second curve in dark red;
// a pair of flat curves still gives a picture (its axis spans 1.2e-5).
TEST_F(CTvxModelDrawerTest, WavePairs)
{
    FrameState state;
    state.SetFunctionMode(FrameState::ModeMatchAnalysis);
    drawer.SetFrame(&state);
    const QImage* img = drawer.DrawMeasuredFZv(QRect(0, 0, 640, 300), false);
    EXPECT_EQ(img->size(), QSize(640, 300));
    EXPECT_GT(CountColour(*img, QColor(0, 0, 150)), 50);
    EXPECT_GT(CountColour(*img, QColor(150, 0, 0)), 50);

    std::vector<float> zeros(100, 0.0f);
    CWaveSeries flat(zeros.data(), 100, 0.1f);
    EXPECT_FLOAT_EQ(flat.AbsPeak(), 1e-5f);
    const QImage* zero = drawer.DrawWavePair(QRect(0, 0, 200, 100), &flat, QStringLiteral("A"), &flat,
                                             QStringLiteral("B"), false);
    EXPECT_EQ(zero->size(), QSize(200, 100));
    EXPECT_EQ(zero, &drawer.GetResult());
}

// The wave pairs of the signal-matching panel and of the result page as an
// engineer reads them: legends and a result panel's caption above the curves, the time numbers and their
// names "T(/10ms)" and "2L/C" in rows below them, nothing over anything else
// or cut off; at the panel's sizes on 1366 x 768 and 1920 x 1080 screens
// and at a result page's quarter.
TEST_F(CTvxModelDrawerTest, WavePairLabelsStandOutsideTheCurves)
{
    FrameState state;
    state.SetFunctionMode(FrameState::ModeMatchAnalysis);
    drawer.SetFrame(&state);
    const struct {
        QSize size;
        bool resultPage;
    } cases[] = {{{1100, 560}, false}, {{1650, 850}, false}, {{520, 230}, true}, {{780, 330}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << (c.resultPage ? " result" : ""));
        PlotLayoutRecorder recorder(c.size.width() + 40, c.size.height() + 40);
        // A result page's panel carries its caption among its labels.
        drawer.SetPairTitle(c.resultPage ? QStringLiteral("Down Wave Result") : QString());
        {
            QPainter painter(&recorder);
            drawer.PaintWavePair(painter, QRect(QPoint(20, 20), c.size), &model->GetMeasuredForce(),
                                 QStringLiteral("F Src"), &model->GetMeasuredZv(), QStringLiteral("ZV Src"),
                                 c.resultPage);
        }
        EXPECT_EQ(PlotLayoutFaults(recorder).join(QLatin1Char('\n')).toStdString(), "");
    }
}
