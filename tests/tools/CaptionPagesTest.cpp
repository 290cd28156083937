// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A caption belongs on the page of the figure or table it stands over. A
// page setup with wide margins and a header and footer of several lines
// (each 258 bytes of Chinese, what the page dialog takes) leaves a Word
// page less room than the report reckoned with: the pile-driving report's
// figure went on to a page of its own and left the page before it holding
// only its caption "附图". Read off the pages the office suite lays out, and
// off the printed PDF: every page that shows a caption shows what it
// captions.
#include "PageSetups.h"
#include "PdfWords.h"
#include "QueryToolRun.h"
#include "RunProgram.h"
#include "TestPaths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// The header and footer an engineer of a Chinese office types: 86
// characters, 258 bytes, several lines in their bands.
std::string ChineseBandText()
{
    const std::string phrase = "现场检测由驻地工程师按照约定的打桩标准复核";
    std::string text;
    while (text.size() + 3 <= 258)
        text += phrase.substr(text.size() % phrase.size(), 3);
    return text;
}

// A caption and a text only its figure or table shows.
struct Caption {
    const char* caption;
    const char* figure;
};

struct Document {
    const char* name;
    QStringList arguments;
    const char* outputOption;
    const char* language;
    std::vector<Caption> captions;
};

std::vector<Document> Documents()
{
    const QString driving = QString::fromStdString(Sample("P07.VMDX"));
    const QString result = QString::fromStdString(Sample("P12.cas"));
    const QString qtv = QString::fromStdString(Sample("P07-20.QTV"));
    // Texts compared without blanks, as the lines of a page break them.
    // The driving figure's first chart is titled with its quantity's name;
    // the Jc table's first column is captioned "Case Jc" over "RSP(kN)";
    // the head table over a CASE chart holds the capacities; the integrity
    // picture's two charts each carry their "2L/C" scale.
    const std::vector<Caption> drivingEn = {{"Figure", "MaxMeasuredCompr.Stress"}};
    const std::vector<Caption> drivingZh = {{"附图", "最大压应力"}};
    const std::vector<Caption> caseEn = {{"CASECapacitiesatDifferentJc", "CaseJcRSP("},
                                         {"CaseResult", "CASEUltimateCapacity("}};
    const std::vector<Caption> caseZh = {{"不同CASEJc值计算的结果", "CaseJcRSP("}, {"Case结果", "CASE极限承载力("}};
    const std::vector<Caption> integrityEn = {{"SignalCurve", "2L/C"}};
    const std::vector<Caption> integrityZh = {{"信号曲线", "2L/C"}};
    return {
        {"pile-driving report in Word", {"report", "driving", driving}, "--docx", "en", drivingEn},
        {"pile-driving report in Word", {"report", "driving", driving}, "--docx", "zh", drivingZh},
        {"printed pile-driving report", {"report", "driving", driving}, "--pdf", "en", drivingEn},
        {"printed pile-driving report", {"report", "driving", driving}, "--pdf", "zh", drivingZh},
        {"CASE report of two piles in Word, format 3",
         {"report", "case", result, qtv, "--format", "3"},
         "--docx",
         "en",
         caseEn},
        {"CASE report of two piles in Word, format 3",
         {"report", "case", result, qtv, "--format", "3"},
         "--docx",
         "zh",
         caseZh},
        {"integrity report of two piles in Word",
         {"report", "integrity", driving, result},
         "--docx",
         "en",
         integrityEn},
        {"integrity report of two piles in Word",
         {"report", "integrity", driving, result},
         "--docx",
         "zh",
         integrityZh},
        {"printed integrity report of two piles",
         {"report", "integrity", driving, result},
         "--pdf",
         "en",
         integrityEn},
        {"printed integrity report of two piles",
         {"report", "integrity", driving, result},
         "--pdf",
         "zh",
         integrityZh},
    };
}

std::string PageText(const PdfWords& words, int page)
{
    std::string text;
    for (const PdfWord& w : words.OnPage(page))
        text += WithoutBlanks(w.text);
    return text;
}

TEST(CaptionPagesTest, EveryCaptionStandsOnThePageOfWhatItCaptions)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("TARVEX_KEEP_SAMPLE"));
    // 45 mm top and bottom margins, the header and footer 30 mm from the
    // edges with several lines each; and an everyday setup beside it.
    const pagesetups::PageSetup setups[] = {
        {"15/15/45/45 mm, header and footer 30 mm, Page n of N", 15, 15, 45, 45, 0, 0, 30, 30, 3, 2},
        pagesetups::kSetups[0],
    };
    const std::string band = ChineseBandText();
    const std::vector<Document> documents = Documents();
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const auto name = [&out](std::size_t setup, std::size_t document, const char* extension) {
        return out + QStringLiteral("/setup%1-doc%2.%3").arg(setup).arg(document).arg(QLatin1String(extension));
    };
    std::vector<std::string> convert =
        OfficePdfConversion(tools, dir.filePath(QStringLiteral("profile")).toStdString(), out.toStdString());
    for (std::size_t s = 0; s < std::size(setups); ++s) {
        const QString config = dir.filePath(QStringLiteral("config-%1").arg(s));
        ASSERT_TRUE(pagesetups::StoreSetup(config, setups[s], band, band));
        for (std::size_t d = 0; d < documents.size(); ++d) {
            const Document& document = documents[d];
            const bool word = std::string(document.outputOption) == "--docx";
            const QString path = name(s, d, word ? "docx" : "pdf");
            const ToolRun tool =
                RunQueryTool(QStringList(document.arguments)
                                 << "--lang" << document.language << document.outputOption << path,
                             config);
            ASSERT_EQ(tool.exitCode, 0) << document.name << ": " << tool.err;
            if (word)
                convert.push_back(path.toStdString());
        }
    }
    ASSERT_TRUE(RunProgram(convert, out.toStdString() + "/soffice.log", std::chrono::seconds(600)))
        << kInstallOfficeTools;

    for (std::size_t s = 0; s < std::size(setups); ++s) {
        SCOPED_TRACE(setups[s].name);
        for (std::size_t d = 0; d < documents.size(); ++d) {
            const Document& document = documents[d];
            SCOPED_TRACE(std::string(document.name) + ", " + document.language);
            PdfWords words;
            ASSERT_TRUE(ReadPdfWords(name(s, d, "pdf").toStdString(), words)) << kInstallOfficeTools;
            for (const Caption& caption : document.captions) {
                int shown = 0;
                for (int p = 1; p <= static_cast<int>(words.pages.size()); ++p) {
                    const std::string page = PageText(words, p);
                    if (page.find(caption.caption) == std::string::npos)
                        continue;
                    ++shown;
                    EXPECT_NE(page.find(caption.figure), std::string::npos)
                        << "page " << p << " of " << words.pages.size() << " shows \"" << caption.caption
                        << "\" without \"" << caption.figure << "\"";
                }
                EXPECT_GT(shown, 0) << "no page shows \"" << caption.caption << "\"";
            }
        }
    }
}

} // namespace
