// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Writes the report's charts and tables of two sample records as PNG
// pictures at screen and at printer resolution, for looking at them; runs
// only when TARVEX_REPORT_PICTURES names a folder.
#include "CaseReportCharts.h"
#include "CaseResultTables.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "ResultSummary.h"
#include "UiLanguageScope.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using Drawer = std::function<void(DeviceContext&, const LogicalRect&)>;

// One picture of width x height pixels at 96 dpi, drawn again at dpi with
// everything scaled up; the picture's rectangle is the whole image.
void WritePicture(const QString& folder, const QString& name, int width, int height, int dpi, const Drawer& draw)
{
    // k scales every 96-dpi size up to the target resolution: at 600 dpi k = 6.25, so a 640 x 480
    // picture becomes 4000 x 3000 pixels.
    const double k = dpi / 96.0;
    QImage image(static_cast<int>(width * k), static_cast<int>(height * k), QImage::Format_RGB32);
    // Dots per metre is dpi over 0.0254 metres an inch, rounded: 96 dpi gives 3780 and 600 dpi
    // gives 23622.
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // Filling first makes every pixel the drawing leaves untouched white.
    image.fill(Qt::white);
    {
        // The painter lives in its own block, so it is destroyed and painting ends before the
        // image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        DeviceContext dc(painter, true);
        draw(dc, {0, 0, image.width(), image.height()});
    }
    // Files are named folder/name-dpi.png, for example P12-origin-600dpi.png.
    ASSERT_TRUE(image.save(QStringLiteral("%1/%2-%3dpi.png").arg(folder, name).arg(dpi)));
}

// The data is taken by value, so the checks and format set below change only this copy, while calc
// and record stay shared pointers.
void WriteAll(const QString& folder, const QString& record, CaseReportDrawing data)
{
    for (const int dpi : {96, 600}) {
        // Only the first two of the eight curve checks are ticked, which gives one pair of curves.
        data.curveChecks = {1, 1, 0, 0, 0, 0, 0, 0};
        WritePicture(folder, record + "-one-pair", 640, 480, dpi,
                     [&](DeviceContext& dc, const LogicalRect& r) { DrawResultCurves(dc, data, r); });
        data.curveChecks = {1, 1, 1, 1, 0, 0, 0, 0};
        WritePicture(folder, record + "-four-2x2", 1000, 760, dpi,
                     [&](DeviceContext& dc, const LogicalRect& r) { DrawFourWaveformChart(dc, data, r, 1); });
        data.format = 3;
        WritePicture(folder, record + "-four-column", 700, 1000, dpi,
                     [&](DeviceContext& dc, const LogicalRect& r) { DrawFourWaveformChart(dc, data, r, 0); });
        WritePicture(folder, record + "-origin", 700, 600, dpi,
                     [&](DeviceContext& dc, const LogicalRect& r) { DrawOriginCurves(dc, data, r); });
        // The summary is given the page less its 10-pixel margin.
        WritePicture(folder, record + "-summary", 700, 1000, dpi, [&](DeviceContext& dc, const LogicalRect& r) {
            const int m = 10 * (dc.LogPixelsX() / 96);
            DrawResultSummary(dc, data, {r.left + m, r.top + m, r.right - m, r.bottom - m});
        });
        WritePicture(folder, record + "-jc", 1000, 240, dpi,
                     [&](DeviceContext& dc, const LogicalRect& r) { DrawJcTable(dc, data, r); });
    }
    // The EMF summary is written once, after both passes, with the data as the last pass left it:
    // format 3 and four checks ticked.
    ASSERT_TRUE(SaveResultSummaryEmf(data, (folder + "/" + record + "-summary.emf").toStdString(), {0, 0, 550, 750}));
}

TEST(CaseReportPictures, WritesTheSamplePicturesWhenAsked)
{
    // An unset or empty variable skips the test, so ordinary runs write nothing.
    const QString folder = qEnvironmentVariable("TARVEX_REPORT_PICTURES");
    if (folder.isEmpty())
        GTEST_SKIP() << "TARVEX_REPORT_PICTURES not set";
    // mkpath also creates any missing parent folders and succeeds when the folder already exists.
    ASSERT_TRUE(QDir().mkpath(folder));
    LanguageScope english(kEnglish);
    // The settings are reset so that values left by earlier tests do not reach the pictures.
    appSettings() = AppSettings();
    InitGlobalTables();

    FrameState measured;
    ASSERT_TRUE(measured.OpenDataFile(std::string(TARVEX_SAMPLES) + "/P07.VMDX"));
    ASSERT_TRUE(measured.SelectHammerBlow(20, 0));
    // p07 keeps only a raw pointer to this calculation, so calc must outlive WriteAll, which it
    // does until the test ends.
    const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(measured);
    CaseReportDrawing p07;
    p07.calc = calc.get();
    p07.record = &measured.GetBlowRecord();
    p07.fileType = appSettings().m_nFileType;
    WriteAll(folder, "P07-20", p07);

    // The settings are reset again, so the P07 open leaves nothing behind for P12.
    appSettings() = AppSettings();
    FrameState result;
    ASSERT_TRUE(result.OpenDataFile(std::string(TARVEX_SAMPLES) + "/P12.cas"));
    CaseReportDrawing p12;
    // Here the calculation is the frame's own rather than a built one, and only this record also
    // copies the sensor mode.
    p12.calc = &result.GetCaseCalc();
    p12.record = &result.GetBlowRecord();
    p12.fileType = appSettings().m_nFileType;
    p12.sensorMode = appSettings().m_nSensorMode;
    WriteAll(folder, "P12", p12);
}

} // namespace
