// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ReportDrivingCommand.h"

#include "A4Pdf.h"
#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CDrawPileDrivingReport.h"
#include "CPileDrivingMonitor.h"
#include "CPileDrivingReport.h"
#include "CPrintPageSettings.h"
#include "CReportDictionary.h"
#include "CTarvexApp.h"
#include "CollectingSink.h"
#include "DrivingCommand.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "JsonWriter.h"
#include "OffscreenApp.h"
#include "PileDrivingCharts.h"
#include "PileDrivingReportLayout.h"
#include "ToolArgs.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace {

// On failure why says what failed; the file at out is then as it was.
bool PrintPages(CDrawPileDrivingReport& painter, const CPrintPageSettings& settings, int pages, const std::string& out,
                bool landscape, std::string& why)
{
    return PrintA4Pdf(
        out, landscape,
        [&](QPrinter& printer, QPainter& qp) {
            const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
            const LogicalRect area =
                CDrawPileDrivingReport::PaperPrintArea(settings, qRound(paper.width()), qRound(paper.height()));
            painter.SetPageCount(pages);
            for (int page = 0; page < pages; ++page) {
                if (page > 0 && !printer.newPage())
                    return false;
                DeviceContext dc(qp, true);
                dc.SetMapMode(DeviceContext::MapLoMetric);
                painter.DrawPage(dc, area, page);
            }
            return true;
        },
        why);
}

} // namespace

void PrintReportDrivingUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect report driving FILE (--docx OUT | --pdf OUT [--orientation portrait|landscape])\n"
           "         [--initial L0] [--last L1] [--increment D] [--lang en|zh]\n"
           "         the pile-driving records report: header table, per-blow table pages with the\n"
           "         average row and the figure pages, into a Word document or printed to PDF\n";
}

int RunReportDrivingCommand(const std::vector<std::string>& list, std::ostream& out, std::ostream& err)
{
    ToolArgs args("report driving", err);
    std::string path;
    if (!args.CollectAfterFile(list, path)) {
        PrintReportDrivingUsage(err);
        return 2;
    }
    std::optional<std::string> docx;
    std::optional<std::string> pdf;
    DrivingGroupOptions groups;
    bool landscape = false;
    if (!args.TakeOneOutput("docx", docx, "pdf", pdf) || !args.TakeLandscape(landscape, pdf.has_value())
        || !TakeDrivingGroupOptions(args, groups) || !args.CheckAllTaken())
        return OptionsRefused(err, PrintReportDrivingUsage);
    CollectingSink sink("report driving");
    const OffscreenApp app(OffscreenApp::GuiOnly);

    auto frame = std::make_unique<FrameState>();
    CPileDrivingMonitor monitor;
    std::vector<DrivingLeftOutBlow> leftOut;
    if (const int code = BuildDrivingMonitor(*frame, path, "report driving", sink, monitor, err, leftOut, groups);
        code != 0)
        return code;

    CPrintPageSettings settings;
    settings.SetPileDrivingDefaults();
    CPileDrivingPrintContent content(&settings, GetSettingsFolder().toStdString());
    // The page setup the pile-driving report dialog stored, as the window
    // prints with it; the options stay their defaults.
    content.LoadPageSettings();
    content.m_strDrivingForceUnit = GetForceUnitText().toStdString();
    CPileDrivingReportDictionary dictionary;
    dictionary.SetValues(frame->GetTestInfo(), frame->GetTestParams(), CCaseCalc{}, appSettings().m_nFileType);

    const DrivingChartDrawer drawChart = [&](int quantity, QPainter& p, const QRect& cell, int mode) {
        return PileDrivingCharts::DrawQuantityChart(quantity, p, cell, 0, mode, monitor, frame.get());
    };
    // The painter copies the options: this one measures the header, the one
    // made after the counts draws.
    CDrawPileDrivingReport painter(&content, &dictionary);
    // Every blow once, whatever the grouping; the charts show the groups.
    painter.SetBlows(monitor.BlowEntries());
    // The pages are counted on the page the report is printed on, so a
    // header that wraps takes its rows from the table in the count too: on
    // landscape paper (only ever asked for a PDF) the header is wider and
    // may wrap less.
    std::vector<int> leftOutBlows;
    for (const DrivingLeftOutBlow& b : leftOut)
        leftOutBlows.push_back(b.blow);
    // The notes under the table, wrapped, may take rows of its last page.
    painter.SetLeftOutBlows(leftOutBlows);
    painter.SetDriftBlows(DrivingDriftBlows(monitor.Values()));
    painter.SetSilentBlows(DrivingSilentBlows(monitor.Values()));
    painter.SetEstimatedStep(monitor.EstimatedIncrement());
    const int paperWidth = landscape ? 297 : 210;
    const int paperHeight = landscape ? 210 : 297;
    const int extra = painter.MeasureHeaderExtraRowsOnPaper(&settings, paperWidth, paperHeight);
    const int noteRows = pdf ? painter.MeasureNoteRowsOnPaper(&settings, paperWidth, paperHeight) : 0;
    content.m_nTablePageCount = CountTablePages(painter.BlowCount(), content.m_nRowsPerPage, extra, noteRows);
    content.m_nFigurePageCount = CountFigurePages(content);
    CDrawPileDrivingReport pages(&content, &dictionary);
    pages.SetBlows(monitor.BlowEntries());
    pages.SetChartDrawer(drawChart);
    pages.SetLeftOutBlows(std::move(leftOutBlows));
    pages.SetDriftBlows(DrivingDriftBlows(monitor.Values()));
    pages.SetSilentBlows(DrivingSilentBlows(monitor.Values()));
    pages.SetEstimatedStep(monitor.EstimatedIncrement());
    pages.SetCountedRows(extra, noteRows);
    const int total = content.m_nTablePageCount + content.m_nFigurePageCount;
    bool written = false;
    std::string target;
    std::string why;
    if (pdf) {
        target = *pdf;
        written = total > 0 && PrintPages(pages, settings, total, target, landscape, why);
    } else {
        target = *docx;
        written = WritePileDrivingReport(content, dictionary, pages, extra, target);
    }
    if (!written && !why.empty()) {
        err << "tarvex-inspect report driving: " << why << "\n";
        return 1;
    }
    if (!written) {
        // The Word writer has said which file and why.
        if (!sink.Flush(err))
            err << "tarvex-inspect report driving: " << (total == 0 ? "the report has no pages" : "could not write ")
                << (total == 0 ? "" : target) << "\n";
        return 1;
    }
    // What the program said on the way (an options file it set aside) is
    // said here as the window says it.
    sink.Flush(err);
    JsonWriter json(out);
    json.BeginLines('{');
    json.MemberInt("blows", painter.BlowCount());
    json.MemberInt("table_pages", content.m_nTablePageCount);
    json.MemberInt("figure_pages", content.m_nFigurePageCount);
    json.MemberName("path", target);
    WriteLeftOut(json, leftOut);
    json.End('}');
    return leftOut.empty() ? 0 : kBlowsLeftOut;
}
