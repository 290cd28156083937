// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every workbook the program exports, from a record whose texts fill every
// field and whose pile is four times the sample's section (five-digit
// forces), in both languages, as the office suite prints it: no number
// shown as "###" for a column too narrow for it, and no text cut short by
// the cell beside it or the page's edge (its last letter printed).
#include "LongestTextRecords.h"
#include "PdfWords.h"
#include "QueryToolRun.h"
#include "RunProgram.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The pages are read at 144 dots per inch, two dots to a point.
constexpr int kDpi = 144;
constexpr double kDotsPerPoint = kDpi / 72.0;

// The pages of a PDF as grey pictures, in page order.
std::vector<QImage> PageImages(const std::string& pdf, const QString& folder)
{
    const std::string tool = FindProgram("pdftoppm");
    QDir().mkpath(folder);
    const std::string stem = (folder + QStringLiteral("/page")).toStdString();
    if (tool.empty()
        || !RunProgram({tool, "-gray", "-r", std::to_string(kDpi), pdf, stem}, stem + ".log", std::chrono::seconds(120)))
        return {};
    std::vector<QImage> pages;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name))
        pages.emplace_back(folder + QLatin1Char('/') + name);
    return pages;
}

// The number of characters of a UTF-8 text.
std::size_t Characters(const std::string& text)
{
    std::size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Whether the word's last character left ink on the page: a text clipped
// by the cell beside it, or by the page's edge, keeps its box in the
// PDF's text but prints nothing at its end.
bool LastCharacterInked(const QImage& page, const PdfWord& w)
{
    const double width = (w.xMax - w.xMin) / static_cast<double>(std::max<std::size_t>(1, Characters(w.text)));
    const int x0 = static_cast<int>((w.xMax - width) * kDotsPerPoint);
    const int x1 = static_cast<int>(w.xMax * kDotsPerPoint);
    const int y0 = static_cast<int>(w.yMin * kDotsPerPoint);
    const int y1 = static_cast<int>(w.yMax * kDotsPerPoint);
    for (int y = std::max(0, y0); y < std::min(page.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(page.width(), x1); ++x)
            if (qGray(page.pixel(x, y)) < 160)
                return true;
    return false;
}

TEST(WorkbookCellsTest, NoNumberOrTextIsCutByItsColumn)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found() && !FindProgram("pdftoppm").empty()) << kInstallOfficeTools;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    std::vector<std::string> convert =
        OfficePdfConversion(tools, dir.filePath(QStringLiteral("profile")).toStdString(), out.toStdString());
    std::vector<std::pair<std::string, QString>> written;
    for (const bool chinese : {false, true}) {
        const QString tag = chinese ? QStringLiteral("zh") : QStringLiteral("en");
        const QString record = dir.filePath(QStringLiteral("longest-%1.VMDX").arg(tag));
        ASSERT_TRUE(longesttexts::WriteDrivingRecord(QString::fromStdString(Sample("P07.VMDX")), record,
                                                     longesttexts::LongestDrivingTexts(chinese), 4.0));
        for (const char* kind : {"driving", "original", "force"}) {
            const QString xlsx = out + QStringLiteral("/%1-%2.xlsx").arg(QLatin1String(kind), tag);
            const ToolRun tool = RunQueryTool({"export", record, "--kind", kind, "--lang", tag, "--out", xlsx},
                                              dir.filePath(QStringLiteral("config")));
            // The driving table says so (1 is a failure, 0 all blows) when
            // it left a blow out; any workbook written is read.
            ASSERT_EQ(tool.exitCode, 0) << kind << ": " << tool.err;
            convert.push_back(xlsx.toStdString());
            written.emplace_back(std::string(kind) + (chinese ? ", Chinese" : ", English"),
                                 out + QStringLiteral("/%1-%2.pdf").arg(QLatin1String(kind), tag));
        }
    }
    ASSERT_TRUE(RunProgram(convert, out.toStdString() + "/soffice.log", std::chrono::seconds(600)))
        << kInstallOfficeTools;
    int n = 0;
    for (const auto& [name, pdf] : written) {
        SCOPED_TRACE(name);
        PdfWords words;
        ASSERT_TRUE(ReadPdfWords(pdf.toStdString(), words)) << kInstallOfficeTools;
        const std::vector<QImage> images = PageImages(pdf.toStdString(), dir.filePath(QStringLiteral("pages-%1").arg(n++)));
        ASSERT_EQ(images.size(), words.pages.size());
        for (std::size_t p = 0; p < images.size(); ++p)
            for (const PdfWord& w : words.OnPage(static_cast<int>(p) + 1)) {
                EXPECT_EQ(w.text.find("###"), std::string::npos) << "page " << p + 1 << ": a number too wide";
                EXPECT_TRUE(LastCharacterInked(images[p], w)) << "page " << p + 1 << ": \"" << w.text << "\" cut";
            }
    }
    if (const char* keep = std::getenv("TARVEX_KEEP_PAGES")) {
        QDir().mkpath(QString::fromUtf8(keep) + QStringLiteral("/workbooks"));
        for (const QString& file : QDir(out).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.xlsx")}))
            QFile::copy(out + QLatin1Char('/') + file, QString::fromUtf8(keep) + QStringLiteral("/workbooks/") + file);
    }
}

} // namespace
