// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "IntegrityCommand.h"

#include "A4Pdf.h"
#include "AppSettings.h"
#include "CaseReflection.h"
#include "CCaseCalc.h"
#include "CDrawIntergrityReport.h"
#include "CPrintPageSettings.h"
#include "CReportDictionary.h"
#include "CollectingSink.h"
#include "FrameState.h"
#include "JsonWriter.h"
#include "OffscreenApp.h"
#include "ReportPrintArea.h"
#include "ResultSummary.h"
#include "ToolArgs.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <iterator>
#include <optional>
#include <memory>

namespace {

// The parsed command line; wherever an option is absent these defaults stand: style 0, English, no
// header or footer, no gutter, page format 0 and no flag changed.
struct IntegrityOptions {
    std::string path;
    std::string out;
    int style = 0;
    bool english = true;
    std::string header;
    std::string footer;
    int gutter = 0;
    int pageFormat = 0;
    std::vector<int> on;
    std::vector<int> off;
};

// The print flags by name, in the options' order.
constexpr const char* kFlagNames[] = {
    "printProject", "printTestUnit", "printOperatcr", "printReviewer", "printTestDate", "printTestTime",
    "printPileName", "printLE", "printDeltaT", "printAR", "printWC", "printBeta", "printIntergrityLevel",
    "printDescription", "printDFN", "printFZV", "printDW2UW", "printDummyPile", "printOrdinate",
    "printPileHead", "printPileBottom", "printDefect", "printReflectTime", "printTopOrRise"};
// A name's position here is the index ParseFlagList gives and RunIntegrityCommand writes into the
// content's flags, so the table must hold exactly one name per flag.
static_assert(std::size(kFlagNames) == CIntergrityPrintContent::kFlagCount);

// A comma-separated list of flag names into their indices.
bool ParseFlagList(ToolArgs& args, const char* option, std::vector<int>& flags)
{
    // An absent option leaves flags as they are and succeeds; names must match exactly, case
    // included.
    const std::optional<std::string> text = args.Take(option);
    if (!text)
        return true;
    std::size_t start = 0;
    // The test is <= so that the piece after the last comma is read too: for "printLE,printBeta"
    // (17 chars) the pieces are "printLE" (index 7) and then, with find's npos capped to 17,
    // "printBeta" (index 11), after which start is 18 and the loop stops. An empty piece, as from
    // a trailing or doubled comma, matches no name and refuses the whole option.
    while (start <= text->size()) {
        const std::size_t comma = std::min(text->find(',', start), text->size());
        const std::string name = text->substr(start, comma - start);
        const auto* found = std::find(std::begin(kFlagNames), std::end(kFlagNames), name);
        if (found == std::end(kFlagNames)) {
            args.Error() << "--" << option << ": '" << name << "' is not a print flag\n";
            return false;
        }
        // A name given twice is pushed twice, which only sets the same flag again.
        flags.push_back(static_cast<int>(found - std::begin(kFlagNames)));
        start = comma + 1;
    }
    return true;
}

// Bytes are compared exactly, so "REPORT.PDF" does not end in ".pdf" and is refused.
bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool ParseOptions(const std::vector<std::string>& list, IntegrityOptions& options, std::ostream& err)
{
    ToolArgs args("integrity", err);
    if (!args.CollectAfterFile(list, options.path) || !args.TakeOutput("out", options.out))
        return false;
    std::optional<int> style;
    std::optional<int> gutter;
    std::optional<int> pageFormat;
    // The ranges match the usage text: style 0 to 1, gutter 0 to 50 mm, page format 0 to 2.
    if (!args.TakeWhole("style", 0, 1, style) || !args.TakeWhole("gutter", 0, 50, gutter)
        || !args.TakeWhole("page-format", 0, 2, pageFormat)
        || !ParseFlagList(args, "on", options.on) || !ParseFlagList(args, "off", options.off))
        return false;
    // An option not given keeps the default in IntegrityOptions.
    options.style = style.value_or(options.style);
    options.gutter = gutter.value_or(options.gutter);
    options.pageFormat = pageFormat.value_or(options.pageFormat);
    if (!args.TakeLanguage(options.english))
        return false;
    options.header = args.Take("header").value_or(std::string());
    options.footer = args.Take("footer").value_or(std::string());
    if (!args.CheckAllTaken())
        return false;
    // The output's kind is chosen by its ending alone, and it is checked here, before the record
    // is opened, so a wrong name costs no load.
    if (!EndsWith(options.out, ".pdf") && !EndsWith(options.out, ".bmp") && !EndsWith(options.out, ".emf")) {
        args.Error() << "--out: '" << options.out << "' does not end in .pdf, .bmp or .emf\n";
        return false;
    }
    return true;
}

// The printed page as the report's print run draws it: A4 in 0.1 mm with y
// up, the area inside the margins and the bands. On failure why says what
// failed; the file at out is then as it was.
bool PrintPage(CDrawIntergrityReport& painter, const CPrintPageSettings& settings, const std::string& out,
               std::string& why)
{
    return PrintA4Pdf(
        out, false,
        [&](QPrinter&, QPainter& qp) {
            DeviceContext dc(qp, true);
            dc.SetMapMode(DeviceContext::MapLoMetric);
            // A4 with the margins the print run of the dialog gives, y up.
            const LogicalRect paper = PaperPrintArea(WantedMarginsMm(settings), 210, 297);
            // Under the low-metric mapping y grows upward, so points below the top of the page are
            // negative; the top and bottom of the paper area are negated to match, e.g. a top of
            // 100 becomes -100.
            const LogicalRect area{paper.left, -paper.top, paper.right, -paper.bottom};
            // The painter is told of one page before it draws page 0.
            painter.SetPageCount(1);
            painter.DrawPage(dc, area, 0);
            return true;
        },
        why);
}

} // namespace

void PrintIntegrityUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect integrity FILE --out OUT.pdf|OUT.bmp|OUT.emf [--style 0|1] [--lang en|zh]\n"
           "         [--header TEXT] [--footer TEXT] [--gutter MM] [--page-format 0|1|2]\n"
           "         [--on FLAG,...] [--off FLAG,...]\n"
           "         the single-pile integrity report page (pdf) or its signal-curve picture\n"
           "         (bmp, emf: 184 x 145 mm)\n";
}

int RunIntegrityCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    IntegrityOptions options;
    if (!ParseOptions(args, options, err))
        return OptionsRefused(err, PrintIntegrityUsage);
    // The language is global: 1 selects the English texts and 0 the other language, and it is set
    // before the open so that the open's own messages follow it too.
    g_UiLanguage = options.english ? 1 : 0;
    // Messages raised on the way are collected and reach err only at the Flush calls.
    CollectingSink sink("integrity");
    const OffscreenApp app(OffscreenApp::GuiOnly);

    auto frame = std::make_unique<FrameState>();
    if (!frame->OpenDataFile(options.path)) {
        sink.Flush(err);
        return 1;
    }
    sink.Flush(err);
    // A blow whose toe reflection falls outside its record is refused before anything is computed
    // or drawn.
    if (const std::string fault = ShownBlowReflectionFault(*frame); !fault.empty()) {
        err << "tarvex-inspect integrity: " << options.path << ": " << fault << "\n";
        return 1;
    }
    const int mode = frame->GetFunctionMode();
    // fresh owns a computation made here for a record opened outside the CASE modes and keeps it
    // alive while calc, the dictionary and the painter use it; a CASE record's own analysis is
    // used as the open restored it.
    std::unique_ptr<CCaseCalc> fresh;
    const CCaseCalc* calc = &frame->GetCaseCalc();
    if (mode != FrameState::ModeCaseAnalysis && mode != FrameState::ModeCaseResult) {
        fresh = MakeBlowCaseCalc(*frame);
        calc = fresh.get();
    }
    // BETA and its class are none where the record lacks the rise from its
    // onset or its force's zero, as the integrity report says.
    if (const std::string fault = BegunIntegrityFault(*calc); !fault.empty()) {
        err << "tarvex-inspect integrity: " << options.path << ": " << fault << "\n";
        return 1;
    }

    CPrintPageSettings settings;
    settings.SetReportDefaults();
    settings.m_strHeader = options.header;
    settings.m_strFooter = options.footer;
    settings.m_nGutterWidth = options.gutter;
    settings.m_nPageNumberFormat = options.pageFormat;
    CIntergrityPrintContent content(&settings, std::string());
    // The items the dialog ticks for the style, then the ones asked for.
    content.SelectStyle(options.style);
    // The asked-for flags are applied after the style, and off after on, so a flag named in both
    // lists ends up off.
    for (const int flag : options.on)
        content.m_nFlags[static_cast<std::size_t>(flag)] = 1;
    for (const int flag : options.off)
        content.m_nFlags[static_cast<std::size_t>(flag)] = 0;
    CReportDictionary dictionary;
    dictionary.SetValues(frame->GetTestInfo(), frame->GetTestParams(), *calc, appSettings().m_nFileType);
    // The drift notice comes from the same computation as the values, so the report's texts agree
    // with each other.
    dictionary.SetDrift(FindDriftNotice(frame->GetBlowRecord(), *calc));

    CDrawIntergrityReport painter(&content, &dictionary);
    bool written = false;
    std::string kind;
    std::string why;
    if (EndsWith(options.out, ".pdf")) {
        kind = "page";
        written = PrintPage(painter, settings, options.out, why);
    } else if (EndsWith(options.out, ".bmp")) {
        kind = "bmp";
        written = painter.ExportBmp(184, 145, options.out);
    } else {
        kind = "emf";
        written = painter.ExportEmf(184, 145, options.out);
    }
    // Flush returns whether it wrote anything; the general message is printed only when neither
    // why nor a collected message has already said what failed, which for bmp and emf, where why
    // stays empty, rests on the sink.
    const bool said = sink.Flush(err);
    if (!written) {
        if (!why.empty())
            err << "tarvex-inspect integrity: " << why << "\n";
        else if (!said)
            err << "tarvex-inspect integrity: " << options.out << " could not be written\n";
        return 1;
    }
    // The JSON result is printed only after a successful write; "kind" is "page" for pdf, and
    // MemberName also gives the path's bytes in hex when they are not UTF-8.
    JsonWriter json(out);
    json.BeginLines('{');
    json.MemberName("path", options.out);
    json.Member("kind", kind);
    json.End('}');
    return 0;
}
