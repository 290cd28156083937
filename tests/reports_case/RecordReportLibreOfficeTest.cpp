// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Both record reports as an office suite lays them out: the tables where
// they belong and every picture on the page.
#include "RecordReport.h"

#include "AppSettings.h"
#include "CTvxModel.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "RunProgram.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "../files/ScratchFolder.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

RecordReportPainter Filled(Qt::GlobalColor colour)
{
    return [colour](QPainter& painter, const QRect& rect) {
        painter.fillRect(rect.adjusted(10, 10, -10, -10), colour);
        return true;
    };
}

// The lines of the PDF's text laid out as on the page.
std::string LayoutText(const std::string& pdftotext, const std::string& pdf, const scratch::ScratchFolder& folder)
{
    const std::string out = folder / "text.txt";
    if (!RunProgram({pdftotext, "-layout", "-enc", "UTF-8", pdf, out}, folder / "log.txt", std::chrono::seconds(60)))
        return {};
    return scratch::ReadText(out);
}

// Whether one line of the text holds both words, the first before the second.
bool OnOneLine(const std::string& text, const std::string& first, const std::string& second)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t a = line.find(first);
        if (a != std::string::npos && line.find(second, a + first.size()) != std::string::npos)
            return true;
    }
    return false;
}

int CountLines(const std::string& text, const std::string& word)
{
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

TEST(RecordReportLibreOfficeTest, OfficeSuiteLaysOutBothReports)
{
    const OfficeTools tools = FindOfficeTools();
    const std::string pdfimages = FindProgram("pdfimages");
    ASSERT_TRUE(tools.Found() && !pdfimages.empty()) << kInstallOfficeTools;
    LanguageScope english(kEnglish);
    appSettings() = AppSettings();
    InitGlobalTables();
    scratch::ScratchFolder folder;
    RecordingMessageSink sink;
    const RecordReportPictures pictures{Filled(Qt::red), Filled(Qt::blue), Filled(Qt::darkGreen)};

    FrameState cas;
    ASSERT_TRUE(cas.OpenDataFile(Sample("P12.cas")));
    TestParamBlock params = cas.GetTestParams();
    params.accelPair = {false, true, false, true};
    params.strainPair = {true, false, false, false};
    cas.ApplyTestParams(params);
    cas.SetFunctionMode(FrameState::ModeCaseAnalysis);
    ASSERT_EQ(WriteRecordReport(cas, pictures, folder / "summary.docx"), RecordReportResult::Saved);
    FrameState fit;
    ASSERT_TRUE(fit.OpenDataFile(Sample("P07-20.fit")));
    fit.SetFunctionMode(FrameState::ModeMatchResult);
    ASSERT_EQ(WriteRecordReport(fit, pictures, folder / "match.docx"), RecordReportResult::Saved);
    EXPECT_EQ(sink.count(), 0u);

    const std::string profile = "-env:UserInstallation=file://" + folder.path() + "/profile";
    ASSERT_TRUE(RunProgram({tools.soffice, profile, "--headless", "--convert-to", "pdf", "--outdir", folder.path(),
                            folder / "summary.docx", folder / "match.docx"},
                           folder / "soffice.log", std::chrono::seconds(240)))
        << scratch::ReadText(folder / "soffice.log");

    struct Case {
        const char* pdf;
        int pages;
        int images;
    };
    for (const Case& c : {Case{"summary.pdf", 1, 2}, Case{"match.pdf", 2, 1}}) {
        SCOPED_TRACE(c.pdf);
        const std::string pdf = folder / c.pdf;
        ASSERT_TRUE(RunProgram({tools.pdfinfo, pdf}, folder / "info.txt", std::chrono::seconds(60)));
        EXPECT_NE(scratch::ReadText(folder / "info.txt").find("Pages:           " + std::to_string(c.pages) + "\n"),
                  std::string::npos);
        ASSERT_TRUE(RunProgram({pdfimages, "-list", pdf}, folder / "images.txt", std::chrono::seconds(60)));
        // Two heading lines, then one line an image.
        EXPECT_EQ(CountLines(scratch::ReadText(folder / "images.txt"), "\n") - 2, c.images);
    }
    const std::string summary = LayoutText(tools.pdftotext, folder / "summary.pdf", folder);
    EXPECT_TRUE(OnOneLine(summary, "Project:", "Model:")) << summary;
    EXPECT_TRUE(OnOneLine(summary, "CFA1:", "RPA1:")) << summary;
    EXPECT_TRUE(OnOneLine(summary, "CFE0:", "RPE0:")) << summary;
    EXPECT_NE(summary.find("RSHY:0.0"), std::string::npos);
    const std::string match = LayoutText(tools.pdftotext, folder / "match.pdf", folder);
    EXPECT_NE(match.find("V->F"), std::string::npos) << match;
    // The label spans three columns and its values follow on its line.
    char toe[32];
    std::snprintf(toe, sizeof toe, "%.1f", static_cast<double>(fit.GetTvxModel().GetToeResistance()));
    EXPECT_TRUE(OnOneLine(match, "Toe  ", toe)) << match;
    EXPECT_TRUE(OnOneLine(match, "Avg. Shaft", ".")) << match;
    EXPECT_TRUE(OnOneLine(match, "Soil Plug Weight", "(kg)")) << match;
    // A caption that wraps in its narrow column keeps its unit whole.
    EXPECT_NE(match.find("kN/m\xC2\xB2"), std::string::npos) << match;
    if (const char* keep = std::getenv("TARVEX_KEEP_SAMPLE"))
        for (const char* name : {"summary.pdf", "match.pdf", "summary.docx", "match.docx"})
            std::filesystem::copy_file(folder / name, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
}

// The match report's segment table heads nine narrow columns. Its captions
// broke inside their words ("Dampin/g", "Resist(/Depth)"), in Chinese more
// so, as the Latin text there takes a wider face: every word of every
// caption must stand whole on one line of its cell, in either language.
TEST(RecordReportLibreOfficeTest, SegmentCaptionsWrapBetweenWordsOnly)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    appSettings() = AppSettings();
    InitGlobalTables();
    scratch::ScratchFolder folder;
    RecordingMessageSink sink;
    const RecordReportPictures pictures{Filled(Qt::red), Filled(Qt::blue), Filled(Qt::darkGreen)};
    for (const int language : {kEnglish, kChinese}) {
        SCOPED_TRACE(language);
        LanguageScope scope(language);
        FrameState fit;
        ASSERT_TRUE(fit.OpenDataFile(Sample("P07-20.fit")));
        fit.SetFunctionMode(FrameState::ModeMatchResult);
        const std::string name = language == kEnglish ? "en" : "zh";
        ASSERT_EQ(WriteRecordReport(fit, pictures, folder / (name + ".docx")), RecordReportResult::Saved);
        const std::string profile = "-env:UserInstallation=file://" + folder.path() + "/profile";
        ASSERT_TRUE(RunProgram({tools.soffice, profile, "--headless", "--convert-to", "pdf", "--outdir",
                                folder.path(), folder / (name + ".docx")},
                               folder / "soffice.log", std::chrono::seconds(240)))
            << scratch::ReadText(folder / "soffice.log");
        const std::string text = LayoutText(tools.pdftotext, folder / (name + ".pdf"), folder);
        // Each word is there, and nowhere does its start stand without its
        // last letter (the rest gone to the next line).
        for (const std::string word : {"Sgmnt", "Gages", "Grade", "Force", "Resist", "(Depth)", "(Area)", "Smith",
                                       "Damping", "Factor"}) {
            EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
            EXPECT_EQ(CountLines(text, word.substr(0, word.size() - 1)), CountLines(text, word)) << word << "\n"
                                                                                                  << text;
        }
    }
    EXPECT_EQ(sink.count(), 0u);
}

} // namespace
