// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ReportIntegrityCommand.h"

#include "A4Pdf.h"
#include "AppSettings.h"
#include "CIntergrityPrintContent.h"
#include "CPrintPageSettings.h"
#include "CReportDictionary.h"
#include "CTarvexApp.h"
#include "CollectingSink.h"
#include "ForceUnit.h"
#include "IntegrityPiles.h"
#include "IntegrityPrintRules.h"
#include "PdfTextMapping.h"
#include "IntegrityWordExport.h"
#include "JsonWriter.h"
#include "LocalPath.h"
#include "OffscreenApp.h"
#include "ReportPageRun.h"
#include "ToolArgs.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace {

constexpr const char* kCommand = "report integrity";

// The dialog's print run without its window: one page per pile.
class IntegrityPdfRun : public ReportPageRun {
public:
    IntegrityPdfRun(CIntergrityPrintContent& content, CReportDictionary& dictionary, int piles)
        : ReportPageRun(content.GetPageSettings()), m_Content(content), m_Dictionary(dictionary)
    {
        m_nPageCount = 1;
        m_nCopyCount = piles;
    }
    void DrawReportPage(DeviceContext& dc) override
    {
        DrawIntegrityPile(dc, m_Content, m_Dictionary, m_nLastDrawnPile, *this);
    }

private:
    CIntergrityPrintContent& m_Content;
    CReportDictionary& m_Dictionary;
    int m_nLastDrawnPile = -1;
};

// The pages on A4 paper, each step as the print frame calls it. On failure
// why says what failed; the file at path is then as it was.
bool PrintPdf(IntegrityPdfRun& run, const std::string& path, bool landscape, int& pages, std::string& why)
{
    return PrintA4Pdf(
        path, landscape,
        [&](QPrinter& printer, QPainter& painter) {
            DeviceContext dc(painter, true);
            CPrintInfo info;
            info.drawRect = QRect(QPoint(0, 0), dc.DeviceSize());
            run.BeginPrinting(dc, info);
            bool paged = true;
            for (int page = 1; page <= info.maxPage && paged; ++page) {
                if (page > 1)
                    paged = printer.newPage();
                info.currentPage = page;
                run.PreparePage(dc, info);
                run.PrintPage(dc, info);
            }
            run.EndPrinting(info);
            pages = info.maxPage;
            return paged;
        },
        why);
}

} // namespace

void PrintReportIntegrityUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect report integrity FILE... [--style 0|1] [--lang en|zh] (--docx OUT.docx | --pdf "
           "OUT.pdf\n"
           "         [--orientation portrait|landscape])\n"
           "         the integrity report of the files (one pile and one page each) with the selection the\n"
           "         integrity report dialog stored, in its style or in style 0 (Universal) or 1 (JiangSu;\n"
           "         Chinese only), into Word from the template or printed to a PDF\n";
}

int RunReportIntegrityCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    ToolArgs options(kCommand, err);
    std::vector<std::string> files;
    std::optional<int> styleOption;
    // The report is Chinese unless English is asked for.
    bool english = false;
    std::optional<std::string> docx;
    std::optional<std::string> pdf;
    bool landscape = false;
    if (!options.CollectAfterFiles(args, files) || !options.TakeWhole("style", 0, 1, styleOption, "0 or 1")
        || !options.TakeLanguage(english) || !options.TakeOneOutput("docx", docx, "pdf", pdf)
        || !options.TakeLandscape(landscape, pdf.has_value()) || !options.CheckAllTaken())
        return OptionsRefused(err, PrintReportIntegrityUsage);

    const OffscreenApp app;
    g_UiLanguage = english ? 1 : 0;

    CollectingSink sink(kCommand);
    CReportDictionary dictionary;
    for (const std::string& path : files) {
        std::string reason;
        if (!AppendPileFromFile(path, dictionary, reason)) {
            err << "tarvex-inspect " << kCommand << ": " << path << " could not be read";
            if (!reason.empty())
                err << ": " << reason;
            err << "\n";
            return 1;
        }
    }
    dictionary.SelectPile(0);

    CPrintPageSettings settings;
    settings.SetReportDefaults();
    CIntergrityPrintContent content(&settings, GetSettingsFolder().toStdString());
    content.ResetDefaults();
    // The selection the integrity report dialog stored, as the window
    // reports with it: its page setup, its format and the items ticked for
    // it (reviewer, test time, area, penetration ...). A format other than
    // the stored one is chosen as the dialog's format list chooses it, with
    // that format's items; so is the format without a stored selection.
    const bool stored = content.Load();
    if (!stored)
        content.ResetDefaults();
    const int style = ShownReportStyle(styleOption.value_or(content.m_nReportStyle), english);
    if (!stored || style != content.m_nReportStyle)
        content.SelectStyle(style);
    content.m_strForceUnit = GetForceUnitText().toStdString();
    content.m_fGravity = appSettings().m_fGravity;
    const int piles = dictionary.GetPileCount();

    int pages = 0;
    std::string written;
    if (docx) {
        IntegrityWordRequest request;
        request.content = &content;
        request.dictionary = &dictionary;
        request.pileCount = piles;
        request.pageSettings = &settings;
        request.templatePath = GetIntegrityTemplatePath(content.m_nReportStyle);
        request.outputPath = *docx;
        const IntegrityWordResult result = WriteIntegrityWordReport(request);
        sink.Flush(err);
        if (!result.ok) {
            // A picture that failed on its way has been told by the sink.
            if (!result.message.empty())
                err << "tarvex-inspect " << kCommand << ": " << result.message << "\n";
            return 1;
        }
        pages = result.pages;
        written = *docx;
    } else {
        IntegrityPdfRun run(content, dictionary, piles);
        std::string why;
        const bool ok = PrintPdf(run, *pdf, landscape, pages, why);
        sink.Flush(err);
        if (!ok) {
            err << "tarvex-inspect " << kCommand << ": " << (why.empty() ? *pdf + " could not be written" : why) << "\n";
            return 1;
        }
        written = *pdf;
    }
    JsonWriter json(out);
    json.Begin('{');
    json.MemberInt("style", content.m_nReportStyle);
    json.MemberInt("piles", piles);
    json.MemberInt("pages", pages);
    json.MemberName("path", written);
    json.End('}');
    return 0;
}
