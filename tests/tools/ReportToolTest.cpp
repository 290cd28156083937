// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// tarvex-inspect report, run as a user runs it.
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "QueryToolRun.h"
#include "RunProgram.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ToolRun RunReport(const QStringList& arguments, const QString& settings)
{
    return RunQueryTool(QStringList{QStringLiteral("report")} + arguments, settings);
}

// The page count a PDF declares in its page tree.
int PdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression count(QStringLiteral("/Type\\s*/Pages[^>]*/Count\\s+(\\d+)"));
    const QRegularExpressionMatch match = count.match(QString::fromLatin1(file.readAll()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

const QString kCas = QString::fromStdString(Sample("P12.cas"));
const QString kMeasured = QString::fromStdString(Sample("P07-20.QTV"));

} // namespace

// Guards the whole route: a CASE result file and a measured record become
// two items, format One's defaults give three pages each (result curves,
// Origin, summary), and every page reaches the PDF.
TEST(ReportToolTest, CaseReportOfTwoFilesToPdf)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    const ToolRun run = RunReport({"case", kCas, kMeasured, "--format", "1", "--pdf", pdf}, folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{\"format\": 1, \"items\": 2, \"pages\": 6}\n");
    EXPECT_EQ(PdfPageCount(pdf), 6);

    // A fixed format: one result page per item.
    const ToolRun five = RunReport({"case", kCas, "--format", "5", "--pdf", pdf}, folder.path());
    ASSERT_EQ(five.exitCode, 0) << five.err;
    EXPECT_EQ(five.out, "{\"format\": 5, \"items\": 1, \"pages\": 1}\n");
    EXPECT_EQ(PdfPageCount(pdf), 1);
}

namespace {

// The output of a PDF tool run on the file; empty when it fails.
QString PdfToolOutput(const QString& tool, const QStringList& arguments)
{
    std::vector<std::string> args{tool.contains(QLatin1Char('/')) ? tool.toStdString() : FindProgram(tool.toStdString())};
    for (const QString& a : arguments)
        args.push_back(a.toStdString());
    if (args.front().empty())
        return {};
    return QString::fromStdString(ProgramOutput(args, std::chrono::seconds(30)).value_or(std::string()));
}

} // namespace

// The printed CASE result page's charts can be read on either paper: P12's
// force peaks at 3431 kN (FMX), so its chart runs to some 3.8 MN either side
// of zero and its value axis is numbered below zero, in whole thousands of
// kN at least. On landscape paper the charts are wide and low; their fonts
// used to follow the width and left room for the 0 alone.
TEST(ReportToolTest, CaseChartsAreNumberedOnEitherPaper)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* orientation : {"portrait", "landscape"}) {
        SCOPED_TRACE(orientation);
        const QString pdf = folder.filePath(QStringLiteral("case.pdf"));
        const ToolRun run =
            RunReport({"case", kCas, "--format", "3", "--pdf", pdf, "--orientation", orientation}, folder.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QString text = PdfToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_FALSE(text.isEmpty()) << "pdftotext could not read " << pdf.toStdString();
        bool belowZero = false;
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            bool whole = false;
            const int value = word.toInt(&whole);
            belowZero = belowZero || (whole && value <= -1000 && value % 1000 == 0);
        }
        EXPECT_TRUE(belowZero) << text.toStdString();
    }
}

// A Chinese report printed to PDF: its text extracts as the characters
// written (no radical stands in for an ideograph of the same shape), and the
// Chinese is drawn in the Simplified Chinese faces, not the Japanese ones.
TEST(ReportToolTest, ChineseReportPdfHoldsTheCharactersWritten)
{
    // scripts/setup installs poppler-utils: a machine without it cannot
    // check the report, which is a failure, not a pass.
    const QString pdftotext = QString::fromStdString(FindProgram("pdftotext"));
    const QString pdffonts = QString::fromStdString(FindProgram("pdffonts"));
    ASSERT_FALSE(pdftotext.isEmpty() || pdffonts.isEmpty()) << kInstallOfficeTools;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* format : {"1", "2", "3", "4", "5"}) {
        SCOPED_TRACE(format);
        const QString pdf = folder.filePath(QStringLiteral("report-%1.pdf").arg(QLatin1String(format)));
        const ToolRun run = RunReport({"case", kCas, "--format", format, "--lang", "zh", "--pdf", pdf}, folder.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QString text = PdfToolOutput(pdftotext, {pdf, QStringLiteral("-")});
        ASSERT_FALSE(text.isEmpty());
        // "桩号" (pile ID) heads a cell in every format; "高", "工" and "日"
        // are among the ideographs that come back as radicals when the
        // mapping goes wrong.
        EXPECT_TRUE(text.contains(QString::fromUtf8("桩号"))) << text.toStdString();
        for (const QChar c : text) {
            const unsigned code = c.unicode();
            EXPECT_FALSE(code >= 0x2E80 && code <= 0x2FDF) << "radical U+" << std::hex << code;
        }
        const QString fonts = PdfToolOutput(pdffonts, {pdf});
        EXPECT_TRUE(fonts.contains(QStringLiteral("CJKsc"))) << fonts.toStdString();
        for (const QString& line : fonts.split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral("CJK"))) {
                EXPECT_TRUE(line.contains(QStringLiteral("CJKsc"))) << line.toStdString();
            }
        }
    }
}

// An options file that cannot be read is set aside and the defaults are
// used: report driving did so without a word, where report case and report
// integrity said it. Every report command says it once, names the file and
// where it was kept, and still writes its report.
TEST(ReportToolTest, EveryReportSaysTheOptionsFileItSetAside)
{
    struct Case {
        const char* file;
        const char* what;
        QStringList args;
    };
    const QString measured = QString::fromStdString(Sample("P07.VMDX"));
    const Case cases[] = {
        {"CaseResConfig.xml", "The CASE report settings file", {"case", kCas, "--format", "1"}},
        {"IntergrityPrintConfig.xml", "The report options file", {"integrity", kCas, "--lang", "en"}},
        {"PileDrivingPrintConfig.xml", "The report options file", {"driving", measured, "--lang", "en"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir settings;
        ASSERT_TRUE(settings.isValid());
        const QString folder = settings.filePath(QStringLiteral("Velmaris Technology/Tarvex"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString options = folder + "/" + QString::fromLatin1(c.file);
        {
            QFile damaged(options);
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
            damaged.write("garbage<<<");
        }
        const QString pdf = settings.filePath(QStringLiteral("report.pdf"));
        const ToolRun run = RunReport(c.args + QStringList{QStringLiteral("--pdf"), pdf}, settings.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(QFile::exists(pdf));
        EXPECT_TRUE(QFile::exists(options + ".bad"));
        const std::string said = std::string(c.what) + " " + options.toStdString() + " could not be read. It was kept as "
                                 + c.file + ".bad and the default settings are used.";
        const std::size_t at = run.err.find(said);
        EXPECT_NE(at, std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(said, at + 1), std::string::npos) << run.err;
    }
}

// A record no pile can be is refused once, with the file and the reason:
// report case said a damaged result file's refusal as "File Not Open" and
// "could not be read", a damaged measured record's twice.
TEST(ReportToolTest, ADamagedRecordIsRefusedOnceWithItsReason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A copy of a file with bytes put at an offset.
    const auto damaged = [&folder](const QString& from, const char* name, qint64 offset, const QByteArray& bytes) {
        QFile in(from);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray data = in.readAll();
        data.replace(offset, bytes.size(), bytes);
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
        return path;
    };
    // P12.cas: t1 at 256 + 163,889 set to 0 ms, before the onset 7.8 ms.
    const float t1 = 0.0f;
    const QString cas = damaged(kCas, "t1.cas", 256 + 163889, QByteArray(reinterpret_cast<const char*>(&t1), 4));
    // P07-20.QTV: accelerometer 1's sensitivity × 98 at 163 set to -98.
    const double sensitivity = -98.0;
    const QString qtv =
        damaged(kMeasured, "minus.QTV", 163, QByteArray(reinterpret_cast<const char*>(&sensitivity), 8));
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    const struct {
        QString path;
        std::string said;
    } cases[] = {
        {cas, "File Not Open: the peak marker t1 0 ms is not after the onset marker t0 7.8 ms."},
        {qtv, "File Not Open: channel A1: sensitivity -1 (a sensor has 0.0001 to 1000000) (the file stores -98)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ToolRun run = RunReport({"case", c.path, "--format", "1", "--pdf", pdf}, folder.path());
        EXPECT_EQ(run.exitCode, 1);
        const std::string said = "tarvex-inspect report case: Cannot open " + c.path.toStdString() + ":\n" + c.said + "\n";
        const std::size_t at = run.err.find(said);
        ASSERT_NE(at, std::string::npos) << run.err;
        // Nothing more of the file after its refusal.
        EXPECT_EQ(run.err.find("tarvex-inspect", at + said.size()), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(ReportToolTest, Refusals)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    const QString missing = folder.filePath(QStringLiteral("none.cas"));
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"no kind", {}, 2, "tarvex-inspect report: missing KIND"},
        {"unknown kind", {"pile"}, 2, "tarvex-inspect report: unknown kind 'pile'"},
        {"no file", {"case", "--format", "1", "--pdf", pdf}, 2, "tarvex-inspect report case: missing FILE"},
        {"no format", {"case", kCas, "--pdf", pdf}, 2, "--format"},
        {"format 6", {"case", kCas, "--format", "6", "--pdf", pdf}, 2, "--format: '6' is not a report format of 1 to 5"},
        {"language", {"case", kCas, "--format", "1", "--lang", "fr", "--pdf", pdf}, 2, "--lang: 'fr' is not en or zh"},
        {"no output", {"case", kCas, "--format", "1"}, 2, "missing output: give --pdf OUT"},
        {"paper", {"case", kCas, "--format", "1", "--orientation", "upright", "--pdf", pdf}, 2,
         "--orientation: 'upright' is not portrait or landscape"},
        {"unreadable file", {"case", missing, "--format", "1", "--pdf", pdf}, 1, "none.cas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunReport(c.args, folder.path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(ReportToolTest, IntegrityReportInBothStylesAndOutputs)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString vmdx = QString::fromStdString(Sample("P07.VMDX"));
    for (const char* style : {"0", "1"}) {
        for (const char* kind : {"pdf", "docx"}) {
            SCOPED_TRACE(std::string("style ") + style + " " + kind);
            const QString out = folder.filePath(QStringLiteral("integrity-%1.%2").arg(style, kind));
            const ToolRun run = RunReport({"integrity", vmdx, kCas, kMeasured, "--style", style,
                                           QStringLiteral("--%1").arg(kind), out},
                                          folder.path());
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.out, "{\"style\": " + std::string(style) + ", \"piles\": 3, \"pages\": 3, \"path\": \"" +
                                   out.toStdString() + "\"}\n");
            if (std::string(kind) == "pdf")
                EXPECT_EQ(PdfPageCount(out), 3);
            else
                EXPECT_GT(QFile(out).size(), 0);
        }
    }
    // Each style prints the items the dialog ticks for it: the JiangSu page
    // the area and the penetration, the Universal page neither.
    const QString pdftotext = QString::fromStdString(FindProgram("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << kInstallOfficeTools;
    for (const char* style : {"0", "1"}) {
        SCOPED_TRACE(std::string("items of style ") + style);
        const QString out = folder.filePath(QStringLiteral("items-%1.pdf").arg(style));
        ASSERT_EQ(RunReport({"integrity", vmdx, "--style", style, "--pdf", out}, folder.path()).exitCode, 0);
        const QString page = PdfToolOutput(pdftotext, {QStringLiteral("-layout"), out, QStringLiteral("-")});
        ASSERT_FALSE(page.isEmpty()) << "pdftotext could not read " << out.toStdString();
        const bool jiangSu = std::string(style) == "1";
        EXPECT_EQ(page.contains(QStringLiteral("(m²)")), jiangSu) << page.toStdString();
        EXPECT_EQ(page.contains(QStringLiteral("(mm)")), jiangSu) << page.toStdString();
        // P07 was tested on 18 April 2025: once in the Universal table,
        // once below the JiangSu page's curves and not in its table.
        EXPECT_EQ(page.count(QStringLiteral("2025-04-18")), 1) << page.toStdString();
    }

    // The English interface offers the Universal format only.
    const QString english = folder.filePath(QStringLiteral("english.pdf"));
    const ToolRun run = RunReport({"integrity", kCas, "--style", "1", "--lang", "en", "--pdf", english}, folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"style\": 0, \"piles\": 1, \"pages\": 1"), std::string::npos) << run.out;
}

TEST(ReportToolTest, IntegrityReportRefusals)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("integrity.pdf"));
    const QString docx = folder.filePath(QStringLiteral("integrity.docx"));
    const QString missing = folder.filePath(QStringLiteral("none.cas"));
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"no file", {"integrity", "--pdf", pdf}, 2, "missing FILE"},
        {"style 2", {"integrity", kCas, "--style", "2", "--pdf", pdf}, 2, "--style: '2' is not 0 or 1"},
        {"two outputs", {"integrity", kCas, "--pdf", pdf, "--docx", docx}, 2, "give one output"},
        {"no output", {"integrity", kCas}, 2, "give one output"},
        // The paper is the printer's; a Word report keeps its own page.
        {"orientation of Word", {"integrity", kCas, "--docx", docx, "--orientation", "landscape"}, 2,
         "--orientation is the printed paper's: give it with --pdf"},
        {"unreadable file", {"integrity", kCas, missing, "--pdf", pdf}, 1, "none.cas could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunReport(c.args, folder.path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(docx));
}
