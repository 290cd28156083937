// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// tarvex-inspect render, run as a user runs it.
#include "DocxContents.h"
#include "DrivingRecordCopy.h"
#include "QueryToolRun.h"
#include "RunProgram.h"
#include "TestPaths.h"
#include "UtcTestZone.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using RenderRun = ToolRun;

RenderRun RunTool(const QString& command, const QStringList& arguments)
{
    return RunQueryTool(QStringList{command} + arguments);
}

RenderRun RunRender(const QStringList& arguments)
{
    return RunTool(QStringLiteral("render"), arguments);
}

// Pixels of the colour in the upper half (or the lower one), left of the
// legend.
int CountInCurves(const QImage& image, const QColor& colour, bool lower = false)
{
    int count = 0;
    const int top = lower ? image.height() / 2 : 0;
    for (int y = top; y < top + image.height() / 2; ++y) {
        for (int x = 0; x < image.width() * 7 / 10; ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    }
    return count;
}

const QString kRecord = QString::fromStdString(Sample("P07.VMDX"));

std::uint32_t LittleU32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}

// What a metafile draws, record by record: how many records of each type,
// and the texts of its text records.
struct EmfContents {
    std::map<std::uint32_t, int> records;
    QStringList texts;
};

EmfContents ReadEmf(const QByteArray& emf)
{
    constexpr std::uint32_t kExtTextOutW = 84;
    EmfContents contents;
    qsizetype at = 0;
    while (at + 8 <= emf.size()) {
        const std::uint32_t type = LittleU32(emf, at);
        const std::uint32_t size = LittleU32(emf, at + 4);
        if (size < 8 || at + size > emf.size())
            break;
        ++contents.records[type];
        if (type == kExtTextOutW && size >= 76) {
            const std::uint32_t chars = LittleU32(emf, at + 44);
            const std::uint32_t offset = LittleU32(emf, at + 48);
            if (offset + 2 * chars <= size)
                contents.texts << QString::fromUtf16(reinterpret_cast<const char16_t*>(emf.constData() + at + offset),
                                                     chars);
        }
        at += size;
    }
    EXPECT_EQ(at, emf.size()) << "a record leaves the file";
    return contents;
}

// Pictures embedded in a PDF as images (Qt writes each as an XObject of
// subtype Image).
qsizetype PdfImages(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count("/Subtype /Image") : -1;
}

} // namespace

// Guards the picture of the first page: the size asked, and the force and
// ZV curves in their pens' colours (dark blue and dark red), drawn by the
// page's own routine from the record opened by the open routine.
TEST(RenderToolTest, FirstPageOfASample)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("page.png"));
    const RenderRun run = RunRender({kRecord, "--blow", "2", "--mode", "1", "--tab", "FZV-WDWU", "--width", "640",
                               "--height", "480", "--out", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{\n  \"mode\": 1,\n  \"tab\": \"FZV-WDWU\",\n"
                       "  \"tabs\": [\"FZV-WDWU\", \"FZV-ED\", \"F\", \"ZV\", \"V-D\", \"a-ε\", \"F-ε\"],\n"
                       "  \"width\": 640,\n  \"height\": 480\n}\n");
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 480));
    EXPECT_GT(CountInCurves(image, QColor(0, 0, 150)), 20) << "force";
    EXPECT_GT(CountInCurves(image, QColor(150, 0, 0)), 20) << "ZV";

    // The default size.
    ASSERT_EQ(RunRender({kRecord, "--tab", "FZV-WDWU", "--out", png}).exitCode, 0);
    EXPECT_EQ(QImage(png).size(), QSize(1000, 700));
}

// Guards the pictures of the energy page and the averaged pages: each
// panel holds its own curves, in the colours of their pens (F dark blue and
// ZV dark red above E dark blue and D dark red; the sample's two channels
// blue-violet and purple above the average's red).
TEST(RenderToolTest, EnergyAndAveragedPagesOfASample)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("page.png"));
    const QColor darkBlue(0, 0, 150);
    const QColor darkRed(150, 0, 0);
    const QColor channel1(63, 0, 255);
    const QColor channel2(127, 0, 191);
    const QColor average(255, 0, 0);
    const struct {
        const char* tab;
        std::vector<QColor> upper;
        std::vector<QColor> lower;
    } pages[] = {
        {"FZV-ED", {darkBlue, darkRed}, {darkBlue, darkRed}},
        {"F", {channel1, channel2}, {average}},
        {"ZV", {channel1, channel2}, {average}},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.tab);
        const RenderRun run = RunRender({kRecord, "--blow", "20", "--tab", page.tab, "--out", png});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        for (const QColor& colour : page.upper)
            EXPECT_GT(CountInCurves(image, colour), 20) << "upper " << colour.name().toStdString();
        for (const QColor& colour : page.lower)
            EXPECT_GT(CountInCurves(image, colour, true), 20) << "lower " << colour.name().toStdString();
    }
}

// A fit record opens in the signal-matching mode: its wave panel shows the
// measured and computed force (the record's comparison) and the match-window
// bars. A measured record comes to the mode as the window's HOLVAN Analysis
// brings it: the blow's model built, its measured waves on the panel.
TEST(RenderToolTest, SignalMatchingPanelOfAFitRecord)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("match.png"));
    const RenderRun run = RunRender({QString::fromStdString(Sample("P07-20.fit")), "--mode", "3", "--tab", "Waves",
                                     "--width", "900", "--height", "400", "--out", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"mode\": 3"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"tabs\": [\"Waves\"]"), std::string::npos) << run.out;
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(900, 400));
    EXPECT_GT(CountInCurves(image, QColor(0, 0, 150)), 20) << "measured";
    EXPECT_GT(CountInCurves(image, QColor(150, 0, 0)), 20) << "computed";
    // The match-window bars stand low in the curves' area: the longest one
    // along a row of the lower half.
    int bars = 0;
    for (int y = image.height() / 2; y < image.height(); ++y) {
        int row = 0;
        for (int x = 0; x < image.width(); ++x)
            row += image.pixelColor(x, y) == QColor(250, 150, 150) ? 1 : 0;
        bars = std::max(bars, row);
    }
    EXPECT_GT(bars, 20) << "match windows in the lower half";

    const RenderRun measured = RunRender({kRecord, "--blow", "20", "--mode", "3", "--tab", "Waves", "--width", "900",
                                          "--height", "400", "--out", png});
    ASSERT_EQ(measured.exitCode, 0) << measured.err;
    EXPECT_NE(measured.out.find("\"mode\": 3"), std::string::npos) << measured.out;
    const QImage waves(png);
    ASSERT_EQ(waves.size(), QSize(900, 400));
    EXPECT_GT(CountInCurves(waves, QColor(0, 0, 150)), 20) << "measured force";
}

TEST(RenderToolTest, RefusalsSayWhatThereIs)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("page.png"));
    const struct {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {"unknown tab", {kRecord, "--tab", "WU", "--out", png}, 2,
         "no page 'WU' in mode 1; its pages: FZV-WDWU, FZV-ED, F, ZV, V-D, a-ε, F-ε; on no tab: F-ZV, F-V-E-D"},
        {"unknown mode", {kRecord, "--mode", "7", "--tab", "V-D", "--out", png}, 2,
         "the modes: 1 original waves, 2 CASE analysis, 3 signal matching, 4 CASE result, "
         "5 signal-matching result, 6 pile driving"},
        {"missing file", {folder.filePath("gone.VMDX"), "--tab", "F", "--out", png}, 1,
         "gone.VMDX:\nThe file does not exist."},
        {"no tab", {kRecord, "--out", png}, 2, "missing --tab"},
        {"width 0", {kRecord, "--tab", "F", "--width", "0", "--out", png}, 2, "--width: '0'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderRun run = RunRender(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

namespace {

// Pixels of the colour in rows top to bottom (not included).
int CountInRows(const QImage& image, int top, int bottom, const QColor& colour)
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    }
    return count;
}

// The damaged pile's record rewritten as one whose second accelerometer
// pair stands where the strain gauges were (sensor mode 1): pair codes
// {1, 2, 0, 0} in a version-2 header, the third and fourth accelerometers
// with a sensitivity and with the samples of the first two.
QByteArray AccelPairRecord()
{
    QFile file(QString::fromStdString(Sample("P12.VMD")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    const auto i32 = [&](int offset) { return qFromLittleEndian<qint32>(bytes.constData() + offset); };
    const int info = i32(14);
    const int header = i32(18);
    const int samples = i32(info + 60);
    const int data = header + 284;
    if (samples <= 0 || bytes.size() < data + 32 * samples)
        return {};
    qToLittleEndian<qint32>(2, bytes.data() + header + 216 + 4);
    qToLittleEndian<qint32>(0, bytes.data() + header + 216 + 8);
    for (const int c : {2, 3})
        qToLittleEndian<float>(0.35f, bytes.data() + header + 120 + 4 * c);
    bytes.replace(data + 8 * samples, 8 * samples, bytes.mid(data, 8 * samples));
    return bytes;
}

// A channel page in bands of 200 pixels: the first curve of a pair (pen
// 14: force, velocity, acceleration) and the second (pen 15: strain,
// displacement) alternating from the top.
void ExpectForceAndStrainBands(const QImage& image)
{
    const QColor force(150, 0, 0);
    const QColor strain(0, 0, 150);
    for (int band = 0; band < 4; ++band) {
        SCOPED_TRACE(band);
        const QColor own = band % 2 == 0 ? force : strain;
        const QColor other = band % 2 == 0 ? strain : force;
        EXPECT_GT(CountInRows(image, 200 * band + 4, 200 * band + 196, own), 50);
        EXPECT_EQ(CountInRows(image, 200 * band, 200 * band + 200, other), 0);
    }
    // A picture never shows the selection.
    EXPECT_EQ(CountInRows(image, 0, image.height(), QColor(200, 200, 255)), 0);
}

// The columns of the lower half where a colour runs down at least half of it.
std::vector<int> ColumnsOf(const QImage& image, const QColor& colour)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        int n = 0;
        for (int y = image.height() / 2 + 30; y < image.height(); ++y)
            n += image.pixelColor(x, y) == colour ? 1 : 0;
        if (n > (image.height() / 2 - 30) / 2)
            columns.push_back(x);
    }
    return columns;
}

double OpenValue(const std::string& json, const std::string& key)
{
    const std::string::size_type at = json.find("\"" + key + "\": ");
    return at == std::string::npos ? -1.0 : std::stod(json.substr(at + key.size() + 4));
}

} // namespace

// Guards the force and strain page as a picture: each band holds its own
// curve in its pen's colour, and the selection colour is never drawn; the
// same in sensor mode 1, where the tab is "F-a".
TEST(RenderToolTest, ForceAndStrainPage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("fe.png"));
    RenderRun run = RunRender({kRecord, "--tab", "F-ε", "--width", "900", "--height", "800", "--out", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectForceAndStrainBands(QImage(png));

    const QByteArray record = AccelPairRecord();
    ASSERT_FALSE(record.isEmpty());
    const QString path = folder.filePath(QStringLiteral("AA.VMD"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(record);
    out.close();
    run = RunRender({path, "--tab", "F-a", "--width", "900", "--height", "800", "--out", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"F-a\"]"), std::string::npos) << run.out;
    ExpectForceAndStrainBands(QImage(png));
}

// The CASE result sample opens in the CASE analysis with its stored markers:
// the marker lines of every tab stand where `open` puts t0, t1 and t2
// (compared through their ratio, which holds whatever the record's length).
TEST(RenderToolTest, CasRecordShowsItsStoredMarkers)
{
    QProcess open;
    open.start(QString::fromStdString(InspectProgram()),
               {QStringLiteral("open"), QString::fromStdString(Sample("P12.cas"))});
    ASSERT_TRUE(open.waitForFinished(60000));
    const std::string json = open.readAllStandardOutput().toStdString();
    const double t0 = OpenValue(json, "t0");
    const double t1 = OpenValue(json, "t1");
    const double t2 = OpenValue(json, "t2");
    ASSERT_LT(0.0, t0);
    ASSERT_LT(t0, t1);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("case.png"));
    for (const char* tab : {"FZV/WDWU", "FZV/ED", "FZV/Rsk", "FZV/TSCS"}) {
        SCOPED_TRACE(tab);
        const RenderRun run = RunRender({QString::fromStdString(Sample("P12.cas")), "--tab", tab, "--width", "2000",
                                         "--height", "600", "--out", png});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("\"mode\": 2"), std::string::npos);
        const QImage image(png);
        EXPECT_EQ(image.pixelColor(1990, 599), QColor(180, 180, 180));
        // Both plots: the upper F, the page's own curve below (WU, energy,
        // resistance or tension stress, all in dark blue by default).
        EXPECT_GT(CountInCurves(image, QColor(0, 0, 150)), 20) << "upper";
        EXPECT_GT(CountInCurves(image, QColor(0, 0, 150), true), 20) << "lower";
        const std::vector<int> green = ColumnsOf(image, QColor(0, 150, 0));
        const std::vector<int> red = ColumnsOf(image, QColor(255, 0, 0));
        ASSERT_EQ(green.size(), 2u);  // t0 and where the toe reflection rises
        ASSERT_GE(red.size(), 2u);    // t1, t2 and a defect between them
        const double x0 = green.front();
        const double x1 = red.front();
        const double x2 = red.back();
        EXPECT_NEAR((x2 - x0) / (x1 - x0), (t2 - t0) / (t1 - t0), 0.05);
        EXPECT_NEAR(green.back(), x2 - (x1 - x0), 1.0);
    }
    // A measured record in mode 2 takes the blow's channels first.
    const RenderRun run = RunRender({kRecord, "--mode", "2", "--tab", "FZV/Rsk", "--out", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GT(CountInCurves(QImage(png), QColor(150, 0, 0)), 20) << "ZV";
    EXPECT_GT(CountInCurves(QImage(png), QColor(0, 0, 150), true), 20) << "Rsk";
}

// Guards the two pages of the CASE result: the plots of a .cas record carry
// its stored markers through every panel, the value page is the white ruled
// table; a measured record asked for in mode 4 takes the blow's channels
// first.
TEST(RenderToolTest, CaseResultPagesOfBothKinds)
{
    QProcess open;
    open.start(QString::fromStdString(InspectProgram()),
               {QStringLiteral("open"), QString::fromStdString(Sample("P12.cas"))});
    ASSERT_TRUE(open.waitForFinished(60000));
    const std::string json = open.readAllStandardOutput().toStdString();
    const double t0 = OpenValue(json, "t0");
    const double t1 = OpenValue(json, "t1");
    const double t2 = OpenValue(json, "t2");
    ASSERT_LT(0.0, t0);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("result.png"));
    const QString cas = QString::fromStdString(Sample("P12.cas"));
    RenderRun run = RunRender({cas, "--mode", "4", "--tab", "Wave Result", "--width", "2000", "--height", "800",
                               "--out", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"tabs\": [\"Wave Result\", \"Value Result\"]"), std::string::npos) << run.out;
    QImage image(png);
    const std::vector<int> green = ColumnsOf(image, QColor(0, 150, 0));
    ASSERT_EQ(green.size(), 3u);
    EXPECT_NEAR((green[2] - green[0]) / double(green[1] - green[0]), (t2 - t0) / (t1 - t0), 0.05);

    run = RunRender({cas, "--mode", "4", "--tab", "Value Result", "--width", "1200", "--height", "800", "--out", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    image = QImage(png);
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(600, 20), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1179, 400), QColor(Qt::black));

    run = RunRender({kRecord, "--blow", "20", "--mode", "4", "--tab", "Wave Result", "--out", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GT(CountInCurves(QImage(png), QColor(150, 0, 0)), 20) << "ZV";
}

// The picture of the sample's first wave page in each format: the BMP is
// the page's picture bottom-up in BGR with the curves in it, the EMF goes
// under ".emf", the Word document embeds the picture.
TEST(RenderToolTest, PictureInEachFormat)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto u32 = [](const QByteArray& b, int at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
        return v;
    };

    const QString bmpPath = folder.filePath(QStringLiteral("p.bmp"));
    const RenderRun bmp = RunTool(QStringLiteral("picture"), {kRecord, "--blow", "2", "--mode", "1", "--tab",
                                                              "FZV-WDWU", "--format", "bmp", "--out", bmpPath,
                                                              "--width", "321", "--height", "200"});
    ASSERT_EQ(bmp.exitCode, 0) << bmp.err;
    EXPECT_EQ(bmp.out, "{\"format\": \"bmp\", \"path\": \"" + bmpPath.toStdString()
                           + "\", \"width\": 321, \"height\": 200}\n");
    const QByteArray bmpBytes = read(bmpPath);
    ASSERT_EQ(bmpBytes.size(), 54 + 964 * 200);
    EXPECT_EQ(u32(bmpBytes, 18), 321u);
    EXPECT_EQ(u32(bmpBytes, 22), 200u);
    const QImage picture(bmpPath);
    EXPECT_GT(CountInCurves(picture, QColor(0, 0, 150)), 20) << "force";
    EXPECT_GT(CountInCurves(picture, QColor(150, 0, 0)), 20) << "ZV";

    // The default size, the first page, the EMF name.
    const RenderRun emf =
        RunTool(QStringLiteral("picture"), {kRecord, "--format", "emf", "--out", folder.filePath("p.png")});
    ASSERT_EQ(emf.exitCode, 0) << emf.err;
    EXPECT_NE(emf.out.find("\"path\": \"" + folder.filePath("p.emf").toStdString() + "\", \"width\": 800, \"height\": 600"),
              std::string::npos)
        << emf.out;
    const QByteArray emfBytes = read(folder.filePath(QStringLiteral("p.emf")));
    ASSERT_GT(emfBytes.size(), 108);
    EXPECT_EQ(u32(emfBytes, 0), 1u);
    EXPECT_EQ(u32(emfBytes, 40), 0x464D4520u);
    EXPECT_EQ(u32(emfBytes, 48), static_cast<std::uint32_t>(emfBytes.size()));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("p.png"))));
    // The curves, axes and labels stay lines and texts, sharp at any zoom:
    // no bitmap stands in for a panel.
    constexpr std::uint32_t kPolyline = 4;
    constexpr std::uint32_t kStretchDiBits = 81;
    const EmfContents drawn = ReadEmf(emfBytes);
    EXPECT_EQ(drawn.records.count(kStretchDiBits), 0u);
    EXPECT_GE(drawn.records.count(kPolyline) ? drawn.records.at(kPolyline) : 0, 4) << "curves and axes";
    for (const char* text : {"T(/10ms)", "2L/C", "F", "ZV"})
        EXPECT_TRUE(drawn.texts.contains(QString::fromLatin1(text))) << text << ": " << drawn.texts.join('|').toStdString();

    const RenderRun docx =
        RunTool(QStringLiteral("picture"), {kRecord, "--format", "docx", "--out", folder.filePath("p.docx")});
    ASSERT_EQ(docx.exitCode, 0) << docx.err;
    const QByteArray docxBytes = read(folder.filePath(QStringLiteral("p.docx")));
    EXPECT_TRUE(docxBytes.startsWith("PK"));
    EXPECT_TRUE(docxBytes.contains("word/media/"));

    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    const Case refusals[] = {
        {{kRecord, "--format", "png", "--out", folder.filePath("x")}, 2, "is not bmp, emf or docx"},
        {{kRecord, "--format", "bmp"}, 2, "--out"},
        {{kRecord, "--format", "bmp", "--out", folder.filePath("x"), "--width", "0"}, 2, "--width"},
        {{kRecord, "--mode", "9", "--format", "bmp", "--out", folder.filePath("x")}, 2, "is not a function mode"},
        {{kRecord, "--tab", "nope", "--format", "bmp", "--out", folder.filePath("x")}, 2, "no page 'nope'"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.message);
        const RenderRun run = RunTool(QStringLiteral("picture"), c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// Guards the velocity and displacement page and the acceleration and strain
// page as pictures of a sample: every band holds its own curve in its pen's
// colour and none of the other's.
TEST(RenderToolTest, VelocityAndAccelerationPages)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("page.png"));
    // "F-ZV" sits on no tab: force (pen of a force) over ZV (that of a ZV).
    for (const char* tab : {"V-D", "a-ε", "F-ZV"}) {
        SCOPED_TRACE(tab);
        const RenderRun run = RunRender({kRecord, "--tab", tab, "--width", "900", "--height", "800", "--out", png});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ExpectForceAndStrainBands(QImage(png));
    }
}

// Guards the four-panel page, which sits on no tab: force, velocity, energy
// and displacement each in its quarter, in its own colour and in no other.
TEST(RenderToolTest, FourPanelPage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("vfed.png"));
    const RenderRun run = RunRender({kRecord, "--tab", "F-V-E-D", "--width", "900", "--height", "800", "--out", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage image(png);
    const QColor colours[] = {{150, 0, 0}, {0, 0, 150}, {0, 150, 150}, {0, 150, 0}};
    for (int band = 0; band < 4; ++band) {
        SCOPED_TRACE(band);
        for (int other = 0; other < 4; ++other) {
            const int n = CountInRows(image, 200 * band + 2, 200 * band + 198, colours[other]);
            if (other == band)
                EXPECT_GT(n, 50);
            else
                EXPECT_EQ(n, 0);
        }
    }
}

// Guards tarvex-inspect export: the sample's pile-driving table with a row
// per blow in a real workbook, the row counts of the sample sheets, and the
// refusals with the exit codes scripts rely on.
TEST(RenderToolTest, ExportWritesTheWorkbooks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString driving = folder.filePath(QStringLiteral("driving.xlsx"));
    const RenderRun run = RunTool(QStringLiteral("export"), {kRecord, "--kind", "driving", "--out", driving});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{\"kind\": \"driving\", \"rows\": 20, \"path\": \"" + driving.toStdString() + "\"}\n");
    QFile file(driving);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("PK"));
    EXPECT_TRUE(bytes.contains("xl/worksheets/sheet1.xml"));

    const QString w01 = QString::fromStdString(Sample("P07-20.W01"));
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{kRecord, "--kind", "force", "--blow", "3", "--out", folder.filePath("f.xlsx")}, 0, "\"rows\": 1024"},
        {{w01, "--kind", "original", "--out", folder.filePath("o.xlsx")}, 0, "\"rows\": 1024"},
        {{w01, "--kind", "force", "--out", folder.filePath("x.xlsx")}, 1, "writes nothing for X01 and W01"},
        {{kRecord, "--kind", "driving", "--out", folder.filePath("none/x.xlsx")}, 1, "x.xlsx"},
        {{kRecord, "--kind", "table", "--out", folder.filePath("x.xlsx")}, 2, "is not driving, original or force"},
        {{kRecord, "--kind", "driving"}, 2, "--out"},
        {{kRecord, "--kind", "driving", "--blow", "21", "--out", folder.filePath("x.xlsx")}, 1, "blow 21"},
        // Messages in the language asked for, English by default.
        {{kRecord, "--kind", "driving", "--out", folder.filePath("none/x.xlsx")}, 1, "does not exist"},
        {{kRecord, "--kind", "driving", "--lang", "zh", "--out", folder.filePath("none/x.xlsx")}, 1, "不存在"},
        {{kRecord, "--kind", "driving", "--lang", "de", "--out", folder.filePath("x.xlsx")}, 2, "is not en or zh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const RenderRun r = RunTool(QStringLiteral("export"), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE((c.exitCode == 0 ? r.out : r.err).find(c.message), std::string::npos) << r.out << r.err;
    }
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("x.xlsx"))));
    // The captions too, as every other command writes them: English unless
    // --lang zh.
    const auto captions = [&](const QStringList& language) {
        const QString path = folder.filePath(QStringLiteral("captions.xlsx"));
        const RenderRun r = RunTool(QStringLiteral("export"), QStringList{kRecord, "--kind", "driving", "--out", path} + language);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const docx::Parts parts = docx::Unzip(path.toStdString());
        const auto strings = parts.find("xl/sharedStrings.xml");
        return strings != parts.end() ? strings->second : std::string();
    };
    const std::string english = captions({});
    EXPECT_NE(english.find("Pile ID"), std::string::npos) << english.substr(0, 300);
    EXPECT_EQ(english.find("桩号"), std::string::npos);
    const std::string chinese = captions({"--lang", "zh"});
    EXPECT_NE(chinese.find("桩号"), std::string::npos) << chinese.substr(0, 300);
}

// Both signal-matching result pages after an automatic fit of the record;
// --fit needs a record with a model and takes only its two words.
TEST(RenderToolTest, SignalMatchingResultPagesAfterAnAutomaticFit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("result.png"));
    for (const char* tab : {"Result Wave", "Result Preview"}) {
        SCOPED_TRACE(tab);
        const RenderRun run = RunRender({QString::fromStdString(Sample("P07-20.fit")), "--fit", "auto", "--mode", "5",
                                         "--tab", tab, "--width", "800", "--height", "600", "--out", png});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("\"tabs\": [\"Result Wave\", \"Result Preview\"]"), std::string::npos) << run.out;
        const QImage image(png);
        ASSERT_EQ(image.size(), QSize(800, 600));
        EXPECT_GT(CountInCurves(image, QColor(0, 0, 150)), 20) << "measured";
        EXPECT_GT(CountInCurves(image, QColor(150, 0, 0)), 20) << "computed";
    }

    const RenderRun noModel = RunRender({kRecord, "--fit", "auto", "--mode", "5", "--tab", "Result Wave", "--out", png});
    EXPECT_EQ(noModel.exitCode, 1);
    EXPECT_NE(noModel.err.find("--fit"), std::string::npos) << noModel.err;
    const RenderRun badWord = RunRender({QString::fromStdString(Sample("P07-20.fit")), "--fit", "twice", "--mode",
                                         "5", "--tab", "Result Wave", "--out", png});
    EXPECT_EQ(badWord.exitCode, 2);
}

// The integrity page of a CASE result sample printed to PDF in both
// languages: the title, the pile, the tables' values and the curve caption
// are there as text, with the page number in its format; a bad flag name is a usage error.
TEST(RenderToolTest, IntegrityPageInBothLanguages)
{
    const std::string pdftotext = FindProgram("pdftotext");
    ASSERT_FALSE(pdftotext.empty()) << kInstallOfficeTools;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString record = QString::fromStdString(Sample("P12.cas"));
    struct Case {
        const char* lang;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"en", {"DERVO Single Pile Integrity Report", "Signal Curve:", "P12", "Harbour Road Bridge", "9500µs"}},
        {"zh", {"单桩完整性检测报告单", "信号曲线：", "P12", "完整性评价", "第1", "工程名称", "检测日期"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        const QString pdf = folder.filePath(QStringLiteral("page-%1.pdf").arg(QLatin1String(c.lang)));
        QStringList args{record, "--lang", QLatin1String(c.lang), "--on", "printReflectTime", "--out", pdf};
        if (std::string(c.lang) == "zh")
            args << "--page-format" << "2";
        const RenderRun run = RunTool(QStringLiteral("integrity"), args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto page = ProgramOutput({pdftotext, "-layout", pdf.toStdString(), "-"}, std::chrono::seconds(30));
        ASSERT_TRUE(page) << "pdftotext could not read " << pdf.toStdString();
        for (const std::string& expected : c.texts)
            EXPECT_NE(page->find(expected), std::string::npos) << expected;
    }
    const RenderRun bad = RunTool(QStringLiteral("integrity"), {record, "--on", "printNothing", "--out",
                                                                folder.filePath(QStringLiteral("x.pdf"))});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("'printNothing' is not a print flag"), std::string::npos) << bad.err;
}

// print: the mode's document through Curve Print, counted by its pages.
TEST(RenderToolTest, PrintWritesEachModesDocument)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("curve.pdf"));
    struct Case {
        const char* mode;
        const char* json;
        int pages;
    };
    // Blow 20 of P07 fits a pile of 38 segments: summary, last table page
    // with the 10 further rows and the averages, soil model.
    for (const Case& c : {Case{"2", "\"pages\": 1", 1}, Case{"5", "\"pages\": 3", 3}}) {
        SCOPED_TRACE(c.mode);
        const RenderRun run = RunTool(QStringLiteral("print"), {kRecord, "--blow", "20", "--mode", c.mode, "--pdf", pdf});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(std::string("\"mode\": ") + c.mode), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.json), std::string::npos) << run.out;
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().count("/Type /Page\n"), c.pages);
    }
    // The printed CASE page draws its wave charts as vectors.
    ASSERT_EQ(RunTool(QStringLiteral("print"), {kRecord, "--blow", "20", "--mode", "2", "--pdf", pdf}).exitCode, 0);
    EXPECT_EQ(PdfImages(pdf), 0);
    for (const char* mode : {"1", "6", "x"}) {
        const RenderRun refused = RunTool(QStringLiteral("print"), {kRecord, "--mode", mode, "--pdf", pdf});
        EXPECT_EQ(refused.exitCode, 2) << mode;
        EXPECT_NE(refused.err.find("--mode"), std::string::npos) << refused.err;
    }
}

// The record report drawn by the program's own views: the CASE modes embed
// the printed waves and the capacity chart, the signal-matching modes the
// final result page; the original-wave mode writes nothing.
TEST(RenderToolTest, RecordReportOfEachMode)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        QStringList args;
        int pictures;
    };
    const Case cases[] = {
        {{QString::fromStdString(Sample("P12.cas")), "--mode", "2"}, 2},
        {{QString::fromStdString(Sample("P12.cas")), "--mode", "4"}, 2},
        {{QString::fromStdString(Sample("P07-20.fit")), "--mode", "3"}, 1},
        {{QString::fromStdString(Sample("P07-20.fit")), "--mode", "5"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QString path = folder.filePath(QStringLiteral("r.docx"));
        QFile::remove(path);
        const RenderRun run = RunTool(QStringLiteral("report"), QStringList{"record"} + c.args + QStringList{"--out", path});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Each picture's name stands in the zip's local header and in its
        // directory.
        EXPECT_EQ(file.readAll().count("word/media/"), 2 * c.pictures);
    }
    const QString none = folder.filePath(QStringLiteral("none.docx"));
    const RenderRun original = RunTool(QStringLiteral("report"), {"record", kRecord, "--mode", "1", "--out", none});
    EXPECT_EQ(original.exitCode, 1);
    EXPECT_NE(original.err.find("writes no record report"), std::string::npos) << original.err;
    EXPECT_FALSE(QFile::exists(none));
}

// Guards the monitor's window onto its tables: every valid blow of the
// sample with the values a driven pile gives, the side panel's values
// making the groups, and the page of mode 6 drawn with its charts.
TEST(RenderToolTest, PileDrivingTablesAndPage)
{
    const RenderRun run = RunTool(QStringLiteral("driving"), {kRecord, "--initial", "0", "--last", "2",
                                                              "--increment", "0.5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string& out = run.out;
    EXPECT_NE(out.find("{\"blow\": 20, \"embedded_length\": 1.5,"), std::string::npos) << out;
    // The shallowest step holds every blow before the deeper ones.
    EXPECT_NE(out.find("{\"number\": 1, \"embedded_length\": 0, \"hammer_count\": 17, \"first_blow\": 1,"),
              std::string::npos);
    // The sample's test began at 09:30 UTC; the tool runs in the zone of
    // this program, UTC (UtcTestZone.h).
    EXPECT_NE(out.find("\"time\": \"09:30:00\""), std::string::npos) << "blow 1, local time of the test";
    // The monitor's capacity of a blow is the CASE capacity of that blow
    // opened alone.
    const RenderRun blow20 = RunTool(QStringLiteral("open"), {kRecord, "--blow", "20"});
    ASSERT_EQ(blow20.exitCode, 0) << blow20.err;
    const std::string::size_type last = out.find("{\"blow\": 20, ");
    ASSERT_NE(last, std::string::npos) << out;
    EXPECT_NEAR(OpenValue(out.substr(last), "RMX"), OpenValue(blow20.out, "RMX"), 0.01) << "the last blow's capacity";
    EXPECT_NE(out.find("\"increment\": 0.5"), std::string::npos);
    // Without lengths: those the blows hold, the deepest last.
    const RenderRun own = RunTool(QStringLiteral("driving"), {kRecord});
    ASSERT_EQ(own.exitCode, 0) << own.err;
    EXPECT_NE(own.out.find("\"last\": 17"), std::string::npos) << own.out;
    EXPECT_NE(own.out.find("{\"blow\": 20, \"embedded_length\": 17,"), std::string::npos) << own.out;
    EXPECT_EQ(RunTool(QStringLiteral("driving"), {kRecord, "--increment", "x"}).exitCode, 2);
    // No step, or one finer than a millimetre, made empty groups and exit 0.
    for (const char* none : {"0", "0.000001"}) {
        const RenderRun refused = RunTool(QStringLiteral("driving"), {kRecord, "--increment", none});
        EXPECT_EQ(refused.exitCode, 2) << none;
        EXPECT_NE(refused.err.find("(a step has 0.001 to 1000 m)"), std::string::npos) << refused.err;
        EXPECT_TRUE(refused.out.empty()) << refused.out;
    }
    // P07 goes in 0.5 m at every blow: its lengths cannot tell the step.
    EXPECT_NE(own.out.find("\"increment_estimated\": true"), std::string::npos) << own.out;
    // A step given is none (it was said to be one).
    const RenderRun given = RunTool(QStringLiteral("driving"), {kRecord, "--increment", "1"});
    ASSERT_EQ(given.exitCode, 0) << given.err;
    EXPECT_NE(given.out.find("\"increment_estimated\": false"), std::string::npos) << given.out;

    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("driving.png"));
    const RenderRun page = RunRender({kRecord, "--mode", "6", "--tab", "Pile Driving", "--width", "1400",
                                      "--height", "900", "--out", png});
    ASSERT_EQ(page.exitCode, 0) << page.err;
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(1400, 900));
    EXPECT_GT(CountInCurves(image, QColor(192, 45, 8), true), 100) << "the charts' curves";
}

// A drive counted per 0.25 m (8, 10, 12, 12 and 16 blows, lengths typed to
// the mm) fits steps of 0.125 m as well: the tool gave 0.125 m as known.
// It says the step is an estimate, its lengths with the digits they have
// (6.031, not 6.03100014), and takes a step given, grouping by it.
TEST(RenderToolTest, DrivingSaysAStepTheLengthsDoNotFixIsAnEstimate)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string drive = folder.filePath(QStringLiteral("shared.VMDX")).toStdString();
    WriteDrivingRecordCopy(drive, CountedLengths(6.0, 0.25, {8, 10, 12, 12, 16}));
    const RenderRun found = RunTool(QStringLiteral("driving"), {QString::fromStdString(drive)});
    ASSERT_EQ(found.exitCode, 0) << found.err;
    EXPECT_NE(found.out.find("\"increment\": 0.125,"), std::string::npos) << found.out;
    EXPECT_NE(found.out.find("\"increment_estimated\": true"), std::string::npos) << found.out;
    EXPECT_NE(found.out.find("{\"blow\": 2, \"embedded_length\": 6.031,"), std::string::npos) << found.out;
    const RenderRun given = RunTool(QStringLiteral("driving"), {QString::fromStdString(drive), "--increment", "0.25"});
    ASSERT_EQ(given.exitCode, 0) << given.err;
    EXPECT_NE(given.out.find("\"increment_estimated\": false"), std::string::npos) << given.out;
    // Shallowest last, each step as counted.
    for (const char* group : {"{\"number\": 5, \"embedded_length\": 7, \"hammer_count\": 16, \"first_blow\": 43,",
                              "{\"number\": 2, \"embedded_length\": 6.25, \"hammer_count\": 10, \"first_blow\": 9,",
                              "{\"number\": 1, \"embedded_length\": 6, \"hammer_count\": 8, \"first_blow\": 1,"})
        EXPECT_NE(given.out.find(group), std::string::npos) << group << "\n" << given.out;

    // The report says so under its table, and no more for a step given.
    const QString pdf = folder.filePath(QStringLiteral("shared.pdf"));
    ASSERT_EQ(RunTool(QStringLiteral("report"), {"driving", QString::fromStdString(drive), "--pdf", pdf}).exitCode, 0);
    const QString typed = folder.filePath(QStringLiteral("typed.pdf"));
    ASSERT_EQ(RunTool(QStringLiteral("report"),
                      {"driving", QString::fromStdString(drive), "--increment", "0.25", "--pdf", typed})
                  .exitCode,
              0);
    const auto text = [](const QString& path) {
        const auto out = ProgramOutput({FindProgram("pdftotext"), path.toStdString(), "-"}, std::chrono::seconds(30));
        return QString::fromStdString(out.value_or("(pdftotext could not read it)")).simplified().toStdString();
    };
    const std::string note = "The charts group the blows by steps of 0.125 m, an estimate:";
    EXPECT_NE(text(pdf).find(note), std::string::npos) << text(pdf);
    EXPECT_EQ(text(typed).find("an estimate"), std::string::npos) << text(typed);
}

// The pile-driving records report of the sample: the same page counts in
// the PDF and the Word document, which holds the one merged figure.
TEST(RenderToolTest, PileDrivingRecordsReport)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("driving.pdf"));
    const QString docx = folder.filePath(QStringLiteral("driving.docx"));
    const RenderRun printed = RunTool(QStringLiteral("report"), {"driving", kRecord, "--pdf", pdf});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    const RenderRun word = RunTool(QStringLiteral("report"), {"driving", kRecord, "--docx", docx});
    ASSERT_EQ(word.exitCode, 0) << word.err;
    for (const std::string& out : {printed.out, word.out}) {
        EXPECT_NE(out.find("\"blows\": 20"), std::string::npos) << out;
        EXPECT_NE(out.find("\"table_pages\": 1"), std::string::npos) << out;
        EXPECT_NE(out.find("\"figure_pages\": 1"), std::string::npos) << out;
    }
    QFile file(docx);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray package = file.readAll();
    EXPECT_EQ(package.count("word/media/"), 2) << "one figure";
    // The figure is a metafile: its lines and texts stay sharp at any zoom.
    EXPECT_EQ(package.count(".emf"), package.count("word/media/")) << "the figure as EMF";
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // The depth charts are printed as lines and texts, not as pictures.
    EXPECT_EQ(PdfImages(pdf), 0);
    EXPECT_EQ(RunTool(QStringLiteral("report"), {"driving", kRecord}).exitCode, 2);
    EXPECT_EQ(RunTool(QStringLiteral("report"), {"driving", kRecord, "--pdf", pdf, "--docx", docx}).exitCode, 2);
}
