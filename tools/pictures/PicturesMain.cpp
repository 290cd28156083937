// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// tarvex-pictures OUTDIR: writes what the CASE reports draw of the sample
// records into OUTDIR, for a person to look at (`make pictures`):
// - the report's charts and tables of P07.VMDX blow 20 and of P12.cas as PNG
//   at screen (96 dpi) and printer resolution (600 dpi), and the sideways
//   result summary as an EMF;
// - the printed CASE plots and capacity chart of P12.cas, as a printed page
//   draws them (case-printed-charts.pdf);
// - the printed CASE report of P12.cas in each of the five formats, with the
//   format's default selection, in English and in Chinese
//   (case-report-formatN-en.pdf, case-report-formatN-zh.pdf).
// It checks nothing: the tests do.
#include "AppSettings.h"
#include "CCaseAnTabView.h"
#include "CCaseCalc.h"
#include "CCaseReportModel.h"
#include "CPrintPageSettings.h"
#include "CaseReportCharts.h"
#include "CaseReportItemSource.h"
#include "CaseReportLayouts.h"
#include "CaseReportPrinter.h"
#include "CaseReportValues.h"
#include "CaseResultTables.h"
#include "DesktopLanguage.h"
#include "DeviceContext.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "ResultSummary.h"
#include "TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <functional>
#include <iostream>

namespace {

constexpr int kEnglish = 1;
constexpr int kChinese = 0;

using Drawer = std::function<void(DeviceContext&, const LogicalRect&)>;

// One picture of width x height pixels at 96 dpi, drawn again at dpi with
// everything scaled up; the picture's rectangle is the whole image.
bool WritePicture(const QString& folder, const QString& name, int width, int height, int dpi, const Drawer& draw)
{
    const double k = dpi / 96.0;
    QImage image(static_cast<int>(width * k), static_cast<int>(height * k), QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        DeviceContext dc(painter, true);
        draw(dc, {0, 0, image.width(), image.height()});
    }
    return image.save(QStringLiteral("%1/%2-%3dpi.png").arg(folder, name).arg(dpi));
}

bool WriteReportCharts(const QString& folder, const QString& record, CaseReportDrawing data)
{
    bool written = true;
    for (const int dpi : {96, 600}) {
        data.curveChecks = {1, 1, 0, 0, 0, 0, 0, 0};
        written &= WritePicture(folder, record + "-one-pair", 640, 480, dpi,
                                [&](DeviceContext& dc, const LogicalRect& r) { DrawResultCurves(dc, data, r); });
        data.curveChecks = {1, 1, 1, 1, 0, 0, 0, 0};
        written &= WritePicture(folder, record + "-four-2x2", 1000, 760, dpi, [&](DeviceContext& dc, const LogicalRect& r) {
            DrawFourWaveformChart(dc, data, r, 1);
        });
        data.format = 3;
        written &= WritePicture(folder, record + "-four-column", 700, 1000, dpi,
                                [&](DeviceContext& dc, const LogicalRect& r) { DrawFourWaveformChart(dc, data, r, 0); });
        written &= WritePicture(folder, record + "-origin", 700, 600, dpi,
                                [&](DeviceContext& dc, const LogicalRect& r) { DrawOriginCurves(dc, data, r); });
        // The summary is given the page less its 10-pixel margin.
        written &= WritePicture(folder, record + "-summary", 700, 1000, dpi, [&](DeviceContext& dc, const LogicalRect& r) {
            const int m = 10 * (dc.LogPixelsX() / 96);
            DrawResultSummary(dc, data, {r.left + m, r.top + m, r.right - m, r.bottom - m});
        });
        written &= WritePicture(folder, record + "-jc", 1000, 240, dpi,
                                [&](DeviceContext& dc, const LogicalRect& r) { DrawJcTable(dc, data, r); });
    }
    written &= SaveResultSummaryEmf(data, (folder + "/" + record + "-summary.emf").toStdString(), {0, 0, 550, 750});
    return written;
}

bool WriteSampleReportCharts(const QString& folder, const QString& samples)
{
    appSettings() = AppSettings();
    FrameState measured;
    if (!measured.OpenDataFile((samples + "/P07.VMDX").toStdString()) || !measured.SelectHammerBlow(20, 0))
        return false;
    const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(measured);
    CaseReportDrawing p07;
    p07.calc = calc.get();
    p07.record = &measured.GetBlowRecord();
    p07.fileType = appSettings().m_nFileType;
    bool written = WriteReportCharts(folder, QStringLiteral("P07-20"), p07);

    appSettings() = AppSettings();
    FrameState result;
    if (!result.OpenDataFile((samples + "/P12.cas").toStdString()))
        return false;
    CaseReportDrawing p12;
    p12.calc = &result.GetCaseCalc();
    p12.record = &result.GetBlowRecord();
    p12.fileType = appSettings().m_nFileType;
    p12.sensorMode = appSettings().m_nSensorMode;
    written &= WriteReportCharts(folder, QStringLiteral("P12"), p12);
    return written;
}

// The printed plots and capacity chart as a printed page draws them
// (0.01 inch, y up).
bool WritePrintedCaseCharts(const QString& folder, const QString& samples)
{
    appSettings() = AppSettings();
    FrameState state;
    CCaseAnTabView view(state);
    if (!state.ReadCasFile((samples + "/P12.cas").toStdString()))
        return false;
    QPdfWriter pdf(folder + "/case-printed-charts.pdf");
    pdf.setResolution(600);
    QPainter painter(&pdf);
    DeviceContext dc(painter, true);
    dc.SetMapMode(DeviceContext::MapLoEnglish);
    view.PrintWaves(dc, {50, -50, 750, -750});
    view.PrintCapacityChart(dc, {50, -760, 750, -1060});
    return painter.end();
}

// The CASE report of P12.cas in every format and both languages, each
// format with its default selection.
bool WriteCaseReports(const QString& folder, const QString& samples)
{
    bool written = true;
    for (const int language : {kEnglish, kChinese}) {
        g_UiLanguage = language;
        for (int format = 0; format < CCaseReportModel::kFormatCount; ++format) {
            appSettings() = AppSettings();
            CPrintPageSettings pageSettings;
            CCaseReportModel model(&pageSettings);
            model.ResetSelection();
            model.ApplyFormatDefaults(format);
            model.m_nFormat = format;
            model.m_nPrevFormat = format;
            model.SetForceUnit(GetForceUnitText().toStdString(), appSettings().m_fGravity);
            model.SetSensorCaptions(appSettings().m_nSensorMode);
            CReportItem item;
            if (!MakeCasFileReportItem((samples + "/P12.cas").toStdString(), std::string(), model.GetForceFactor(), item))
                return false;
            model.m_Items.Add(std::move(item));
            const FrameState noRecord;
            FillOpenRecordTexts(model, noRecord, std::string());
            model.m_nLoadedItem = -1;
            const std::unique_ptr<CReportBuilder> builder = MakeCaseReportBuilder(format, model);
            builder->ApplyDefaultSelection();
            model.PrepareResultTexts();
            const QString name = QStringLiteral("%1/case-report-format%2-%3.pdf")
                                     .arg(folder)
                                     .arg(format + 1)
                                     .arg(language == kEnglish ? QStringLiteral("en") : QStringLiteral("zh"));
            int pages = 0;
            if (!PrintCaseReportPdf(model, builder.get(), name.toStdString(), pages)) {
                std::cerr << "tarvex-pictures: " << name.toStdString() << " could not be written\n";
                written = false;
            }
        }
    }
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: tarvex-pictures OUTDIR\n"
                     "  writes the CASE report's charts, printed charts and report pages of the\n"
                     "  sample records into OUTDIR, to be looked at\n";
        return 2;
    }
    // No window is shown: Qt's offscreen platform unless one is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    MatchFacesApartFromTheDesktopLanguage();
    QApplication app(argc, argv);
    SettleTheDesktopLanguage();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::cerr << "tarvex-pictures: cannot make " << argv[1] << "\n";
        return 1;
    }
    InitGlobalTables();
    const QString samples = QString::fromStdString(SamplesDir());
    g_UiLanguage = kEnglish;
    bool written = WriteSampleReportCharts(folder, samples);
    written &= WritePrintedCaseCharts(folder, samples);
    written &= WriteCaseReports(folder, samples);
    if (!written) {
        std::cerr << "tarvex-pictures: not every picture could be written into " << argv[1] << "\n";
        return 1;
    }
    std::cout << "tarvex-pictures: wrote the pictures into " << argv[1] << "\n";
    return 0;
}
