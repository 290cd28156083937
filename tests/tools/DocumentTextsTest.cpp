// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every document the program writes, in English and in Chinese, read as the
// engineer's office suite reads it: an English document holds no Chinese
// text, no time is printed without two digits for its minutes and seconds,
// and no quantity is printed without its unit. A reader who signs a pile off
// from a page takes what it says; a Chinese title in an English report, a
// time "9:30:0" or a column of forces without "kN" leaves them guessing.
#include "QueryToolRun.h"
#include "RunProgram.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

const QString kSamples = QString::fromStdString(SamplesDir());

// How the written file is read: a PDF with pdftotext, a Word document or a
// picture through the office suite into a PDF, a workbook into CSV.
enum class Read { Pdf, Office, Workbook };

struct Document {
    const char* name;
    QStringList arguments; // the tool's command; OUT stands for the file written
    const char* suffix;
    Read read;
    // The languages the document exists in: the JiangSu integrity report is
    // Chinese only.
    bool english = true;
    bool chinese = true;
};

QString Sample(const char* name)
{
    return kSamples + QLatin1Char('/') + QLatin1String(name);
}

// Every kind of document, each through the command that writes it as the
// program's own routine does.
std::vector<Document> Documents()
{
    std::vector<Document> docs;
    for (int format = 1; format <= 5; ++format) {
        const QString n = QString::number(format);
        const QStringList report{QStringLiteral("report"), QStringLiteral("case"), Sample("P12.cas"),
                                 Sample("P07-20.QTV"), QStringLiteral("--format"), n};
        docs.push_back({"CASE report printed", report + QStringList{QStringLiteral("--pdf"), QStringLiteral("OUT")},
                        ".pdf", Read::Pdf});
        docs.push_back({"CASE report in Word", report + QStringList{QStringLiteral("--docx"), QStringLiteral("OUT")},
                        ".docx", Read::Office});
    }
    for (const char* mode : {"2", "4"})
        docs.push_back({"Curve Print, CASE",
                        {QStringLiteral("print"), Sample("P12.cas"), QStringLiteral("--mode"), QLatin1String(mode),
                         QStringLiteral("--pdf"), QStringLiteral("OUT")},
                        ".pdf",
                        Read::Pdf});
    for (const char* mode : {"3", "5"})
        docs.push_back({"Curve Print, signal matching",
                        {QStringLiteral("print"), Sample("P07-20.fit"), QStringLiteral("--mode"), QLatin1String(mode),
                         QStringLiteral("--pdf"), QStringLiteral("OUT")},
                        ".pdf",
                        Read::Pdf});
    docs.push_back({"record report, CASE",
                    {QStringLiteral("report"), QStringLiteral("record"), Sample("P12.cas"), QStringLiteral("--mode"),
                     QStringLiteral("2"), QStringLiteral("--out"), QStringLiteral("OUT")},
                    ".docx",
                    Read::Office});
    docs.push_back({"record report, signal matching",
                    {QStringLiteral("report"), QStringLiteral("record"), Sample("P07-20.fit"), QStringLiteral("--mode"),
                     QStringLiteral("3"), QStringLiteral("--out"), QStringLiteral("OUT")},
                    ".docx",
                    Read::Office});
    // The pictures that carry text, as the Output Image dialog writes them.
    for (const auto& [file, mode, tab] : {std::tuple{"P12.cas", "2", "FZV/WDWU"},
                                          std::tuple{"P12.cas", "4", "Wave Result"},
                                          std::tuple{"P12.cas", "4", "Value Result"}})
        docs.push_back({"picture",
                        {QStringLiteral("picture"), Sample(file), QStringLiteral("--mode"), QLatin1String(mode),
                         QStringLiteral("--tab"), QLatin1String(tab), QStringLiteral("--format"),
                         QStringLiteral("emf"), QStringLiteral("--out"), QStringLiteral("OUT")},
                        ".emf",
                        Read::Office});
    for (const char* kind : {"driving", "original", "force"})
        docs.push_back({"spreadsheet",
                        {QStringLiteral("export"), Sample("P07.VMDX"), QStringLiteral("--kind"), QLatin1String(kind),
                         QStringLiteral("--out"), QStringLiteral("OUT")},
                        ".xlsx",
                        Read::Workbook});
    // The integrity report of the damaged pile: the printed page, the Word
    // report from its template and the signal-curve picture; the JiangSu
    // style in Chinese.
    for (const char* style : {"0", "1"}) {
        const bool universal = style[0] == '0';
        const QStringList report{QStringLiteral("report"), QStringLiteral("integrity"), Sample("P12.cas"),
                                 QStringLiteral("--style"), QLatin1String(style)};
        docs.push_back({"integrity report printed", report + QStringList{QStringLiteral("--pdf"), QStringLiteral("OUT")},
                        ".pdf", Read::Pdf, universal});
        docs.push_back({"integrity report in Word",
                        report + QStringList{QStringLiteral("--docx"), QStringLiteral("OUT")}, ".docx", Read::Office,
                        universal});
    }
    docs.push_back({"integrity picture",
                    {QStringLiteral("integrity"), Sample("P12.cas"), QStringLiteral("--out"), QStringLiteral("OUT")},
                    ".emf",
                    Read::Office});
    // The pile-driving records of the whole drive, printed and in Word.
    const QStringList driving{QStringLiteral("report"), QStringLiteral("driving"), Sample("P07.VMDX")};
    docs.push_back({"pile-driving report printed", driving + QStringList{QStringLiteral("--pdf"), QStringLiteral("OUT")},
                    ".pdf", Read::Pdf});
    docs.push_back({"pile-driving report in Word",
                    driving + QStringList{QStringLiteral("--docx"), QStringLiteral("OUT")}, ".docx", Read::Office});
    return docs;
}

// A Chinese character or a full-width form (the full-width comma and colon
// among them).
bool HoldsChinese(const QString& text, QString& found)
{
    static const QRegularExpression chinese(QStringLiteral("[\\x{3000}-\\x{303F}\\x{3400}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]+"));
    const QRegularExpressionMatch m = chinese.match(text);
    if (m.hasMatch())
        found = m.captured(0);
    return m.hasMatch();
}

// The times printed with a minute or a second of one digit ("9:30:0").
// A time stands apart: "CFA1:98.3" is a caption and its value.
QStringList ShortTimes(const QString& text)
{
    static const QRegularExpression time(
        QStringLiteral("(?<![\\w.:/])(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?(?![\\d.:])"));
    QStringList bad;
    for (auto it = time.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2).size() != 2 || (m.capturedLength(3) > 0 && m.captured(3).size() != 2))
            bad << m.captured(0);
    }
    return bad;
}

// The quantities a document prints, each with the units it may be given in
// (the force unit is kN or t). Counts, ratios, Jc and BETA have none.
struct Quantity {
    const char* caption;
    const char* units;
};

const Quantity kQuantities[] = {
    // The CASE values of the reports, their tables and their summary.
    {"RMX", "kN|t|MPa"}, {"RSP", "kN|t|MPa"}, {"RSU", "kN|t|MPa"}, {"RMN", "kN|t"}, {"RAU", "kN|t"},
    {"RA2", "kN|t"}, {"RSW", "kN|t"}, {"RTL", "kN|t"}, {"FMX", "kN|t"}, {"EMX", "kN\\.m"}, {"CSX", "MPa"},
    {"TSX", "MPa"}, {"DMX", "mm"}, {"DFN", "mm"}, {"VMX", "m/s"},
    // The blow summary of Curve Print and the record report.
    {"LGPI", "m"}, {"LTPI", "m"}, {"RPCA", "kN|t"}, {"RXCA", "kN|t"}, {"RUCA", "kN|t"}, {"RSYB", "kN|t"},
    {"FCMX", "kN|t"}, {"CSMX", "MPa"}, {"TSMX", "MPa"}, {"ENMX", "kN\\.m"}, {"VCMX", "m/s"}, {"DPMX", "mm"},
    {"STPI", "mm"}, {"RSHY", "kN|t"}, {"ARPI", "m²"}, {"DNPI", "kg/m³"}, {"EMPI", "GPa"}, {"WSPI", "m/s"},
    {"WCPI", "m/s"}, {"EA/C", "kN\\.s/m|t\\.s/m"},
    // The charts of the printed pages and pictures.
    {"Activated Static Capacity Chart", "kN"}, {"Shaft Resistance Distribution", "kN"},
    {"Pile Force at Ru", "kN"},
    // The integrity report's pile and the pile-driving records.
    {"LE", "m"}, {"WC", "m/s"}, {"Reflex Time", "µs"}, {"Wave Speed", "m/s"}, {"E-depth", "m"},
    // The columns of the spreadsheets.
    {"F1", "kN|t"}, {"F2", "kN|t"}, {"ZV1", "kN|t"}, {"ZV2", "kN|t"}, {"orgE1", "µε"}, {"orgE2", "µε"},
    {"orgA1", "m/s²"}, {"orgA2", "m/s²"},
};

// The captions printed without their unit right after them: in
// parentheses, after a comma, or after a colon and the value, or after the
// value; or, in a table whose names stand in one row and their units in
// the row below, in the caption's column. A caption in parentheses is a
// name given to a value ("2400.00 (RSP)"). The text is read as laid out on
// the page.
QStringList CaptionsWithoutUnit(const QString& read)
{
    // A reader of the layout may part a unit at its slash or dot ("m /s",
    // "kN .m").
    QString text = read;
    text.replace(QRegularExpression(QStringLiteral("(?<=[A-Za-z]) +(?=[/.][A-Za-z])")), QString());
    QStringList bad;
    for (const Quantity& q : kQuantities) {
        const QString caption = QRegularExpression::escape(QString::fromUtf8(q.caption));
        const QRegularExpression at(QStringLiteral("(?<![\\w(/])") + caption + QStringLiteral("(?![\\w)/])"));
        const QRegularExpression unit(QStringLiteral("^\\s*[:=,]?\\s*(?:-?\\d[\\d.]*\\s*)?\\(?\\s*(?:")
                                      + QString::fromUtf8(q.units) + QStringLiteral(")(?![\\w/])"));
        const QRegularExpression unitInColumn(QStringLiteral("(?<![\\w/])(?:") + QString::fromUtf8(q.units)
                                              + QStringLiteral(")(?![\\w/])"));
        // The caption's column in the rows below it.
        const auto unitBelow = [&](qsizetype start, qsizetype length) {
            const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), start) + 1;
            const qsizetype column = start - lineStart;
            qsizetype next = text.indexOf(QLatin1Char('\n'), start);
            for (int rows = 0; next >= 0 && rows < 3;) {
                const qsizetype end = text.indexOf(QLatin1Char('\n'), next + 1);
                const QString line = text.mid(next + 1, end < 0 ? -1 : end - next - 1);
                next = end;
                if (line.trimmed().isEmpty())
                    continue;
                ++rows;
                // The layout of a page read as text shifts a column by a few
                // characters from row to row.
                const qsizetype from = std::max<qsizetype>(0, column - 8);
                if (unitInColumn.match(line.mid(from, length + 16)).hasMatch())
                    return true;
            }
            return false;
        };
        for (auto it = at.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString after = text.mid(m.capturedEnd(), 40);
            if (!unit.match(after).hasMatch() && !unitBelow(m.capturedStart(), m.capturedLength()))
                bad << m.captured(0) + after.section(QLatin1Char('\n'), 0, 0);
        }
    }
    return bad;
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class DocumentTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tools = FindOfficeTools();
        ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
        ASSERT_TRUE(scratch.isValid());
    }

    QString Path(const QString& name) const { return scratch.path() + QLatin1Char('/') + name; }

    // Runs the office suite once over the files: the documents and pictures
    // into PDFs, the workbooks into UTF-8 CSV, beside them.
    void Convert(const QStringList& files, const std::string& target)
    {
        if (files.isEmpty())
            return;
        std::vector<std::string> args{tools.soffice, "-env:UserInstallation=file://" + Path("profile").toStdString(),
                                      "--headless", "--convert-to", target, "--outdir", scratch.path().toStdString()};
        for (const QString& f : files)
            args.push_back(f.toStdString());
        ASSERT_TRUE(RunProgram(args, Path("soffice.log").toStdString(), std::chrono::seconds(600)))
            << ReadText(Path("soffice.log")).toStdString();
    }

    QString PdfText(const QString& pdf)
    {
        const QString txt = pdf + QStringLiteral(".txt");
        EXPECT_TRUE(RunProgram({tools.pdftotext, "-layout", "-enc", "UTF-8", pdf.toStdString(), txt.toStdString()},
                               Path("pdftotext.log").toStdString(), std::chrono::seconds(60)))
            << pdf.toStdString();
        return ReadText(txt);
    }

    OfficeTools tools;
    QTemporaryDir scratch;
};

TEST_F(DocumentTextsTest, EveryDocumentSpeaksItsLanguageWithWholeTimesAndUnits)
{
    struct Written {
        QString label;
        QString file;
        Read read;
        bool english;
    };
    std::vector<Written> written;
    int n = 0;
    for (const bool english : {true, false}) {
        for (const Document& doc : Documents()) {
            if (english ? !doc.english : !doc.chinese)
                continue;
            const QString label = QStringLiteral("%1 (%2, %3)")
                                      .arg(QLatin1String(doc.name), doc.arguments.join(QLatin1Char(' ')).remove(kSamples + QLatin1Char('/')),
                                           english ? QStringLiteral("en") : QStringLiteral("zh"));
            SCOPED_TRACE(label.toStdString());
            const QString file = Path(QStringLiteral("doc%1").arg(++n)) + QLatin1String(doc.suffix);
            QStringList arguments = doc.arguments;
            arguments.replaceInStrings(QRegularExpression(QStringLiteral("^OUT$")), file);
            arguments << QStringLiteral("--lang") << (english ? QStringLiteral("en") : QStringLiteral("zh"));
            const ToolRun run = RunQueryTool(arguments, Path(QStringLiteral("settings")), Path(QStringLiteral("home")));
            ASSERT_EQ(run.exitCode, 0) << run.err;
            ASSERT_TRUE(QFileInfo::exists(file));
            written.push_back({label, file, doc.read, english});
        }
    }

    QStringList office, workbooks;
    for (const Written& w : written) {
        if (w.read == Read::Office)
            office << w.file;
        else if (w.read == Read::Workbook)
            workbooks << w.file;
    }
    Convert(office, "pdf");
    Convert(workbooks, "csv:Text - txt - csv (StarCalc):44,34,76,1");

    for (const Written& w : written) {
        SCOPED_TRACE(w.label.toStdString());
        const QString base = QFileInfo(w.file).completeBaseName();
        QString text;
        switch (w.read) {
        case Read::Pdf: text = PdfText(w.file); break;
        case Read::Office: text = PdfText(Path(base + QStringLiteral(".pdf"))); break;
        case Read::Workbook: text = ReadText(Path(base + QStringLiteral(".csv"))); break;
        }
        ASSERT_FALSE(text.trimmed().isEmpty()) << "nothing could be read";
        QString chinese;
        if (w.english) {
            EXPECT_FALSE(HoldsChinese(text, chinese)) << "Chinese text in the English document: "
                                                      << chinese.toStdString();
        }
        const QStringList times = ShortTimes(text);
        EXPECT_TRUE(times.isEmpty()) << "times without two digits: " << times.join(QStringLiteral(", ")).toStdString();
        const QStringList bare = CaptionsWithoutUnit(text);
        EXPECT_TRUE(bare.isEmpty()) << "quantities without their unit: "
                                    << bare.join(QStringLiteral(" | ")).toStdString();
    }
}

// The checks themselves: what each finds and what it lets stand.
TEST(DocumentTextsChecks, FindWhatTheyAreFor)
{
    QString found;
    EXPECT_TRUE(HoldsChinese(QStringLiteral("Trial 1\uFF0CRult= 3"), found));
    EXPECT_TRUE(HoldsChinese(QString::fromUtf8("不同CASE Jc值计算的结果"), found));
    EXPECT_FALSE(HoldsChinese(QStringLiteral("ARPI:0.1257 m² µs kg/m³ ε1"), found));

    EXPECT_EQ(ShortTimes(QStringLiteral("at 9:30:0 and 14:10:05")), QStringList{QStringLiteral("9:30:0")});
    EXPECT_EQ(ShortTimes(QStringLiteral("14:5")), QStringList{QStringLiteral("14:5")});
    EXPECT_TRUE(ShortTimes(QStringLiteral("09:30:00 CFA1:98.3 EA/C:1568.00 2025-04-18")).isEmpty());

    EXPECT_TRUE(CaptionsWithoutUnit(QStringLiteral("RMX(kN) RSP (t) EA/C:1568.00 kN.s/m 2400.00 (RSP)")).isEmpty());
    EXPECT_TRUE(CaptionsWithoutUnit(QStringLiteral("VMX m/s 3.25 ft/s F1(kN) orgA1(m/s²)")).isEmpty());
    EXPECT_EQ(CaptionsWithoutUnit(QStringLiteral("RMX 2400.00\n")), QStringList{QStringLiteral("RMX 2400.00")});
    EXPECT_TRUE(CaptionsWithoutUnit(QStringLiteral("  VMX    FMX\n\n  m/s    kN\n")).isEmpty());
    EXPECT_EQ(CaptionsWithoutUnit(QStringLiteral("  VMX    FMX\n\n  m/s    3.2\n")).size(), 1);
    EXPECT_EQ(CaptionsWithoutUnit(QStringLiteral("F1,F2")).size(), 2);
    EXPECT_EQ(CaptionsWithoutUnit(QStringLiteral("Shaft Resistance Distribution\n")).size(), 1);
}

} // namespace
