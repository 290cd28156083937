// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The notes under the pile-driving table (the blows left out, the static
// capacities below 0 and what the average row averages, the blows worked
// without a gauge that recorded nothing, the blows whose records may end
// before the pile came to rest, a step of the charts' groups that the lengths do not tell)
// are what a reader needs to trust the table. Where all three came
// together the printed page shrank them onto the one line under the table,
// in type a third of the table's. Each note stands whole, wrapped onto the
// lines it needs at no less than the size of the table's values, between
// the margins; where the page cannot hold them under the table, the average
// row and the notes go on to the next.
#include "PageSetups.h"
#include "PdfWords.h"
#include "QueryToolRun.h"
#include "RunProgram.h"
#include "TestPaths.h"
#include "VmdxSampleLayout.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

using vmdxlayout::kBlowCountAt;
using vmdxlayout::kFirstBlow;
using vmdxlayout::kSamples;
using vmdxlayout::SampleAt;
constexpr std::size_t kBlowBytes = vmdxlayout::BlowBytes();

// P07 with all three notes to give. Blow 7 damaged: sample 301 of e2 is not
// a number. Blow 12's accelerometers read 1 % of their peak too high all
// through the record: the velocity integrated from them drifts by that
// much times the time from the record's start, which no offset taken in
// the impact explains, so its end cannot tell the drift from the pile's
// motion and it is worked as measured. P07's first blows give capacities below 0
// (NoCapacityShownTest). The e2 of the blows `silent` recorded nothing (a
// broken cable: every sample 0): they are worked from e1 alone. The first
// `copies` blows follow again after the 20th, as a record of a longer
// drive, so that the table fills its page.
bool WriteRecord(const std::string& path, int copies, const std::vector<int>& damaged = {7},
                 const std::vector<int>& drifting = {12}, const std::vector<int>& silent = {})
{
    std::ifstream in(Sample("P07.VMDX"), std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::int32_t blows = 0;
    if (bytes.size() < kFirstBlow + 20 * kBlowBytes)
        return false;
    std::memcpy(&blows, bytes.data() + kBlowCountAt, sizeof blows);
    if (blows != 20)
        return false;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const int blow : damaged)
        std::memcpy(bytes.data() + SampleAt(blow, 5, 300), &nan, sizeof nan);
    for (const int blow : silent)
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(SampleAt(blow, 5)), 4 * kSamples, char{0});
    for (const int blow : drifting) {
        for (int a = 0; a < 4; ++a) {
            float* samples = reinterpret_cast<float*>(bytes.data() + SampleAt(blow, a));
            float peak = 0.0f;
            for (std::size_t i = 0; i < kSamples; ++i)
                peak = std::max(peak, std::fabs(samples[i]));
            for (std::size_t i = 0; i < kSamples; ++i)
                samples[i] += 0.01f * peak;
        }
    }
    const std::vector<char> first(bytes.begin() + kFirstBlow,
                                  bytes.begin() + static_cast<std::ptrdiff_t>(kFirstBlow + copies * kBlowBytes));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(kFirstBlow + 20 * kBlowBytes), first.begin(), first.end());
    blows += copies;
    std::memcpy(bytes.data() + kBlowCountAt, &blows, sizeof blows);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return true;
}

// The words of a line under the table, in reading order.
struct Line {
    int page = 0;
    std::vector<PdfWord> words;
    std::string Text() const
    {
        std::string text;
        for (const PdfWord& w : words)
            text += w.text;
        return text;
    }
};

// The lines of a page, top down, each left to right.
std::vector<Line> Lines(const PdfWords& all, int page)
{
    std::vector<PdfWord> words = all.OnPage(page);
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.yMax < b.yMax; });
    std::vector<Line> lines;
    for (const PdfWord& w : words) {
        if (lines.empty() || w.yMax - lines.back().words.front().yMax > 2.0)
            lines.push_back({page, {}});
        lines.back().words.push_back(w);
    }
    for (Line& line : lines)
        std::sort(line.words.begin(), line.words.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    return lines;
}

struct Language {
    const char* lang;
    // Each note's beginning and its end, blanks left out, in the
    // program's words; the blows are those of the record.
    std::vector<std::pair<std::string, std::string>> notes;
    // The last line of the notes and what follows them.
    const char* figure;
};

const Language kLanguages[] = {
    {"en",
     {{"Blowsleftout(theirrecordscannotbeanalysed):7,27.", ""},
      {"*Below0:notacapacity:thedampingfactorJcistoohighforthisblow", "ofthembelow0."},
      {"Blows5,25:Channele2recordednothingandisleftoutoftheforce(fromtheimpacton,", "orholdonelevel)."},
      {"Therecordsofblows12,32mayendbeforethepilecametorest:theirvelocitiesareworkedasmeasured,",
       "withoutadriftcorrection."},
      {"Thechartsgrouptheblowsbystepsof0.50m,anestimate:", "incrementinPileDrivingMode."}},
     "Figure"},
    {"zh",
     {{"未列出的锤击（其记录无法分析）：7、27。", ""},
      {"*小于0：不是承载力：阻尼系数Jc对本次锤击过大", "次小于0。"},
      {"锤击5、25：通道e2未记录到数据，未计入力（自冲击起", "或保持同一数值）。"},
      {"锤击12、32的记录可能在桩停止运动之前结束：速度按实测计算，", "未作漂移修正。"},
      {"曲线图按0.50m的增量对锤击分组，该增量为估计值：", "请在打桩监控模式中输入该增量。"}},
     "附图"},
};

TEST(DrivingNotesTest, EveryNoteStandsWholeAtTheTablesSize)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("TARVEX_KEEP_SAMPLE"));
    // 34 blows, 32 of them sound: on an A4 page of 37 rows the table and
    // its average row fill the page to its last row or so, and the notes
    // need the next. Two blows damaged, two drifting and two worked
    // without their dead e2, as the copies repeat blows 7, 12 and 5 as
    // blows 27, 32 and 25.
    const std::string record = dir.filePath(QStringLiteral("P07-34.VMDX")).toStdString();
    ASSERT_TRUE(WriteRecord(record, 14, {7}, {12}, {5}));
    const pagesetups::PageSetup& setup = pagesetups::kSetups[0];
    const QString config = dir.filePath(QStringLiteral("config"));
    ASSERT_TRUE(pagesetups::StoreSetup(config, setup, "Zephyr Lab", "Harbour Road Bridge"));

    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    std::vector<std::string> convert =
        OfficePdfConversion(tools, dir.filePath(QStringLiteral("profile")).toStdString(), out.toStdString());
    for (const Language& language : kLanguages) {
        for (const char* kind : {"pdf", "docx"}) {
            const QString path = out + QStringLiteral("/%1-%2.%3").arg(QLatin1String(language.lang),
                                                                       QLatin1String(kind), QLatin1String(kind));
            const ToolRun run = RunQueryTool({"report", "driving", QString::fromStdString(record), "--lang",
                                              language.lang, QStringLiteral("--") + kind, path},
                                             config);
            // Exit 3: the sound blows printed, the damaged ones left out.
            ASSERT_EQ(run.exitCode, 3) << run.err;
            if (std::string(kind) == "docx")
                convert.push_back(path.toStdString());
        }
    }
    ASSERT_TRUE(RunProgram(convert, out.toStdString() + "/soffice.log", std::chrono::seconds(300)))
        << kInstallOfficeTools;

    for (const Language& language : kLanguages) {
        for (const char* kind : {"printed", "Word"}) {
            SCOPED_TRACE(std::string(language.lang) + ", " + kind);
            const bool word = std::string(kind) == "Word";
            PdfWords words;
            const std::string pdf = out.toStdString() + "/" + language.lang + (word ? "-docx.pdf" : "-pdf.pdf");
            ASSERT_TRUE(ReadPdfWords(pdf, words)) << kInstallOfficeTools;
            // The average row: its caption's height is the size of the
            // table's values.
            const PdfWord* average = nullptr;
            for (const PdfWord& w : words.words)
                if (w.text == "AVG*")
                    average = &w;
            ASSERT_NE(average, nullptr);
            const double valueHeight = average->yMax - average->yMin;
            // The lines from under the average row to the figure's caption.
            std::vector<Line> notes;
            bool done = false;
            for (int p = average->page; p <= static_cast<int>(words.pages.size()) && !done; ++p) {
                for (const Line& line : Lines(words, p)) {
                    if (p == average->page && line.words.front().yMin <= average->yMax)
                        continue;
                    if (line.Text().find(language.figure) != std::string::npos) {
                        done = true;
                        break;
                    }
                    // The page's footer and number are no note.
                    if (line.Text().find("HarbourRoad") != std::string::npos
                        || WithoutBlanks(line.Text()).find("Zephyr") != std::string::npos
                        || line.Text().find("Page") != std::string::npos || line.Text().find("页") != std::string::npos)
                        continue;
                    notes.push_back(line);
                }
            }
            std::string text;
            for (const Line& line : notes)
                text += WithoutBlanks(line.Text());
            // Each note whole, in order, one after the other.
            std::size_t from = 0;
            for (const auto& [begin, end] : language.notes) {
                const std::size_t at = text.find(begin, from);
                ASSERT_NE(at, std::string::npos) << "no \"" << begin << "\" under the table:\n" << text;
                from = at + begin.size();
                if (!end.empty()) {
                    const std::size_t stop = text.find(end, from);
                    ASSERT_NE(stop, std::string::npos) << "the note from \"" << begin << "\" not whole:\n" << text;
                    from = stop + end.size();
                }
            }
            // Every word of the notes at the size of the table's values or
            // larger, and between the margins on the page.
            for (const Line& line : notes) {
                const auto [width, height] = words.pages[static_cast<std::size_t>(line.page) - 1];
                for (const PdfWord& w : line.words) {
                    EXPECT_GE(w.yMax - w.yMin, 0.95 * valueHeight)
                        << "\"" << w.text << "\" on page " << line.page << " smaller than the table's values";
                    EXPECT_GE(w.xMin * kMmPerPoint, setup.left + setup.LeftGutter() - 1.0) << w.text;
                    // A Chinese line may end with its closing mark hung
                    // past the margin, as Chinese type is set (the Word
                    // pages' default): one character's width, no more.
                    const bool hangs = w.text.ends_with("。") || w.text.ends_with("，") || w.text.ends_with("、")
                                       || w.text.ends_with("）") || w.text.ends_with("；") || w.text.ends_with("：");
                    const double hung = hangs ? (w.yMax - w.yMin) * kMmPerPoint : 0.0;
                    EXPECT_LE(w.xMax * kMmPerPoint, width * kMmPerPoint - setup.right + 1.0 + hung) << w.text;
                    EXPECT_LE(w.yMax * kMmPerPoint, height * kMmPerPoint - setup.bottom + 1.0)
                        << "\"" << w.text << "\" on page " << line.page << " below the text's bottom";
                }
            }
        }
    }
}

// A long drive gives a short note: three or more consecutive blows left out
// or drifting are named by the first and the last, as an engineer writes
// them, in the printed and the Word report and in the tool's answer.
TEST(DrivingNotesTest, ARunOfBlowsIsNamedByItsEnds)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Blows 2, 3 and 4 damaged; blows 6, 9, 10 and 14 to 19 read 1 % of
    // their peak too high, as blow 12 above: two stand alone, the rest run.
    const std::string record = dir.filePath(QStringLiteral("P07-runs.VMDX")).toStdString();
    ASSERT_TRUE(WriteRecord(record, 0, {2, 3, 4}, {6, 9, 10, 14, 15, 16, 17, 18, 19}));
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    std::vector<std::string> convert =
        OfficePdfConversion(tools, dir.filePath(QStringLiteral("profile")).toStdString(), out.toStdString());
    const struct {
        const char* lang;
        const char* leftOut;
        const char* drifting;
    } languages[] = {
        {"en", "Blowsleftout(theirrecordscannotbeanalysed):2–4.", "Therecordsofblows6,9,10,14–19mayend"},
        {"zh", "未列出的锤击（其记录无法分析）：2–4。", "锤击6、9、10、14–19的记录可能"},
    };
    for (const auto& language : languages) {
        const ToolRun blows = RunQueryTool({QStringLiteral("driving"), QString::fromStdString(record),
                                            QStringLiteral("--lang"), QString::fromLatin1(language.lang)});
        // Exit 3: the damaged blows left out.
        ASSERT_EQ(blows.exitCode, 3) << blows.err;
        EXPECT_NE(WithoutBlanks(blows.out).find(std::string("\"drift_notice\":\"") + language.drifting),
                  std::string::npos)
            << blows.out;
        for (const char* kind : {"pdf", "docx"}) {
            const QString path = out + QStringLiteral("/%1-%2.%3").arg(QLatin1String(language.lang),
                                                                       QLatin1String(kind), QLatin1String(kind));
            const ToolRun run = RunQueryTool({"report", "driving", QString::fromStdString(record), "--lang",
                                              language.lang, QStringLiteral("--") + kind, path});
            ASSERT_EQ(run.exitCode, 3) << run.err;
            if (std::string(kind) == "docx")
                convert.push_back(path.toStdString());
        }
    }
    ASSERT_TRUE(RunProgram(convert, out.toStdString() + "/soffice.log", std::chrono::seconds(300)))
        << kInstallOfficeTools;
    for (const auto& language : languages) {
        for (const char* pdf : {"-pdf.pdf", "-docx.pdf"}) {
            SCOPED_TRACE(std::string(language.lang) + pdf);
            PdfWords words;
            ASSERT_TRUE(ReadPdfWords(out.toStdString() + "/" + language.lang + pdf, words)) << kInstallOfficeTools;
            std::string text;
            for (const PdfWord& w : words.words)
                text += w.text;
            EXPECT_NE(text.find(language.leftOut), std::string::npos) << text;
            EXPECT_NE(text.find(language.drifting), std::string::npos) << text;
        }
    }
}

} // namespace
