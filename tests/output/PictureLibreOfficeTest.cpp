// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PictureExport.h"

#include "AppSettings.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "RunProgram.h"
#include "SWUWDWPAGE.h"
#include "TestParamBlock.h"
#include "UiLanguageScope.h"
#include "WaveViewState.h"
#include "../files/ScratchFolder.h"
#include "../waves/SyntheticBlow.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>

// The metafile of a wave page, as the office suite draws it: the force
// curve (blue) and the ZV curve (red) are there.
TEST(PictureLibreOfficeTest, EmfOfAWavePageShowsTheCurves)
{
    // A machine without the office suite fails here rather than skipping, so it cannot pass
    // without checking what the metafile shows.
    const std::string soffice = FindProgram("soffice");
    ASSERT_FALSE(soffice.empty()) << kInstallOfficeTools;
    InitGlobalTables();
    const LanguageScope english{kEnglish};
    FrameState state;
    state.SetFunctionMode(FrameState::ModeOriginalWaves);
    // The test parameters take the synthetic blow's wave speed, area and density before its record
    // is filled, so the page reads the record with the values it was made for.
    TestParamBlock params = state.GetTestParams();
    params.waveSpeed = SyntheticBlow::kWaveSpeed;
    params.area = SyntheticBlow::kArea;
    params.density = SyntheticBlow::kDensity;
    state.ApplyTestParams(params);
    SyntheticBlow::Fill(state.GetBlowRecord());
    WaveViewState view;
    SWUWDWPAGE page(state, view);
    // The page draws from the blow record it is given, refreshed before painting.
    page.SetBlowRecord(&state.GetBlowRecord());
    page.Refresh();

    scratch::ScratchFolder folder;
    ASSERT_TRUE(ExportPictureEmf(folder / "wave.emf",
                                 [&page](QPainter& p, int w, int h) { page.PaintPage(p, w, h); }, 800, 600));
    // The profile lives in the scratch folder, so this run shares none with another; RunProgram
    // percent-encodes its path.
    const std::string profile = "-env:UserInstallation=file://" + folder.path() + "/profile";
    ASSERT_TRUE(RunProgram({soffice, profile, "--headless", "--convert-to", "png", "--outdir", folder.path(),
                            folder / "wave.emf"},
                           folder / "soffice.log", std::chrono::seconds(240)));
    const QImage png(QString::fromStdString(folder / "wave.png"));
    ASSERT_FALSE(png.isNull());
    int blue = 0;
    int red = 0;
    // A pixel counts as blue or red only when that channel is above 100 and the other two are
    // below 80: (20, 20, 200) is blue, (120, 120, 200) is neither.
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            const QColor c = png.pixelColor(x, y);
            blue += (c.blue() > 100 && c.red() < 80 && c.green() < 80) ? 1 : 0;
            red += (c.red() > 100 && c.blue() < 80 && c.green() < 80) ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 200);
    EXPECT_GT(red, 200);
}
