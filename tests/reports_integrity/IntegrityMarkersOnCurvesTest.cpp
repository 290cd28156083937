// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The pile-head, pile-toe and defect markers of the integrity report stand
// on the curve they mark: the head on the impact, the toe 2L/c after it, in
// every document the engineer gets (the BMP and EMF pictures, the printed
// page, the Word report). The curve and the markers are found in the
// pixels of each document as written by the command-line tool and read
// back by the office suite and poppler; the times come from the record
// (its pile length below the gauges and wave speed), never from the
// report's own drawing.
#include "CCaseCalc.h"
#include "DrivingSample.h"
#include "FrameState.h"
#include "ResultSummary.h"
#include "TestParamBlock.h"
#include "DocumentPages.h"
#include "QueryToolRun.h"
#include "TestPaths.h"
#include "../files/ScratchFolder.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kSamples = SamplesDir();

// The ZV curve's red (pen 1, RGB 150, 0, 0) and the lighter red of its
// smoothed edges.
bool IsRed(const QColor& c)
{
    return c.red() - std::max(c.green(), c.blue()) > 60;
}

// The green dashes of a picture's markers.
bool IsGreen(const QColor& c)
{
    return c.green() - std::max(c.red(), c.blue()) > 20;
}

// The black (or grey, where smoothed) of a printed page's markers.
bool IsInk(const QColor& c)
{
    const int hi = std::max({c.red(), c.green(), c.blue()});
    const int lo = std::min({c.red(), c.green(), c.blue()});
    return hi - lo < 40 && hi < 160;
}

// One curve found in a picture: the columns it runs over and, for each
// column, the highest and lowest pixel of its line.
struct FoundCurve {
    int left = 0;
    int right = -1;
    std::vector<int> top;
    std::vector<int> bottom;
    int Top(int x) const { return top[static_cast<std::size_t>(x - left)]; }
    int Bottom(int x) const { return bottom[static_cast<std::size_t>(x - left)]; }
};

// A marker drawn across a curve leaves a gap this wide at most, smoothed
// edges included.
constexpr int kBridge = 4;

// The red lines of the picture, each a set of pixels no more than kBridge
// pixels apart (a dashed marker drawn across a line does not cut it), the
// uppermost chart's curve first: the ZV curve of the first chart, drawn
// from the first sample of the record at its left end to the last at its
// right.
FoundCurve FindZvCurve(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    std::vector<int> label(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    const auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x; };
    struct Part {
        int count = 0;
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
    };
    std::vector<Part> parts;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (label[at(x, y)] != 0 || !IsRed(image.pixelColor(x, y)))
                continue;
            parts.push_back({0, x, x, y, y});
            const int id = static_cast<int>(parts.size());
            Part& part = parts.back();
            std::deque<std::pair<int, int>> queue{{x, y}};
            label[at(x, y)] = id;
            while (!queue.empty()) {
                const auto [px, py] = queue.front();
                queue.pop_front();
                ++part.count;
                part.left = std::min(part.left, px);
                part.right = std::max(part.right, px);
                part.top = std::min(part.top, py);
                part.bottom = std::max(part.bottom, py);
                for (int dy = -kBridge; dy <= kBridge; ++dy) {
                    for (int dx = -kBridge; dx <= kBridge; ++dx) {
                        const int nx = px + dx;
                        const int ny = py + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || label[at(nx, ny)] != 0
                            || !IsRed(image.pixelColor(nx, ny)))
                            continue;
                        label[at(nx, ny)] = id;
                        queue.emplace_back(nx, ny);
                    }
                }
            }
        }
    }
    // A curve runs across most of its chart; legends' strokes do not.
    int best = -1;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].right - parts[i].left < w / 2)
            continue;
        if (best < 0 || parts[i].top < parts[static_cast<std::size_t>(best)].top)
            best = static_cast<int>(i);
    }
    FoundCurve curve;
    if (best < 0)
        return curve;
    const Part& part = parts[static_cast<std::size_t>(best)];
    curve.left = part.left;
    curve.right = part.right;
    curve.top.assign(static_cast<std::size_t>(part.right - part.left + 1), h);
    curve.bottom.assign(curve.top.size(), -1);
    for (int y = part.top; y <= part.bottom; ++y) {
        for (int x = part.left; x <= part.right; ++x) {
            if (label[at(x, y)] != best + 1)
                continue;
            const auto i = static_cast<std::size_t>(x - part.left);
            curve.top[i] = std::min(curve.top[i], y);
            curve.bottom[i] = std::max(curve.bottom[i], y);
        }
    }
    return curve;
}

// What the curve of a blow shows in the pixels: where the record starts
// and ends, and the impact's peak.
struct CurveLandmarks {
    double start = 0.0;
    double end = 0.0;
    double pixelsPerMs = 0.0;
    // The columns that reach the curve's highest row.
    int peakFirst = 0;
    int peakLast = 0;
    int peakTop = 0;
    int zeroTop = 0;
    int zeroBottom = 0;
};

CurveLandmarks Landmarks(const FoundCurve& curve, double durationMs)
{
    CurveLandmarks m;
    // Before the impact the curve lies on the zero line: its thickness
    // there is the pen's, which reaches half a width past the first and the
    // last sample.
    const int quiet = curve.left + 3;
    m.zeroTop = curve.Top(quiet);
    m.zeroBottom = curve.Bottom(quiet);
    const double half = (m.zeroBottom - m.zeroTop) / 2.0;
    m.start = curve.left + half;
    m.end = curve.right - half;
    m.pixelsPerMs = (m.end - m.start) / durationMs;
    // The impact: the highest point of the curve, the columns that reach
    // it.
    int highest = curve.Top(curve.left);
    for (int x = curve.left; x <= curve.right; ++x)
        highest = std::min(highest, curve.Top(x));
    int first = curve.right;
    int last = curve.left;
    for (int x = curve.left; x <= curve.right; ++x) {
        if (curve.Top(x) == highest) {
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    m.peakFirst = first;
    m.peakLast = last;
    m.peakTop = highest;
    return m;
}

// The x of every dashed vertical line in the marker colour that crosses
// the rows from top to bottom inside the curve's run, as the middle of its
// columns (a line between two columns of the page tints both). The axis
// at the curve's left end is left out.
std::vector<double> MarkerLines(const QImage& image, const FoundCurve& curve, int top, int bottom,
                                bool (*isMarker)(const QColor&))
{
    std::vector<double> lines;
    const int rows = bottom - top + 1;
    const int pen = curve.Bottom(curve.left + 3) - curve.Top(curve.left + 3) + 1;
    double sum = 0.0;
    double weight = 0.0;
    for (int x = curve.left + 2 * pen + 2; x <= curve.right - 2 * pen - 1; ++x) {
        int count = 0;
        if (x < curve.right - 2 * pen - 1) {
            for (int y = top; y <= bottom; ++y)
                count += isMarker(image.pixelColor(x, y)) ? 1 : 0;
        }
        // A dashed line covers about two thirds of its columns, a curve
        // crossing them a few pixels.
        if (count * 10 >= rows) {
            sum += static_cast<double>(x) * count;
            weight += count;
        } else if (weight > 0.0) {
            if (weight * 10 >= rows * 4)
                lines.push_back(sum / weight);
            sum = 0.0;
            weight = 0.0;
        }
    }
    return lines;
}

std::string Describe(const std::vector<double>& xs)
{
    std::string text;
    for (const double x : xs)
        text += std::to_string(x) + " ";
    return text;
}

// A pile as its record gives it: the blow's times (ms) and the length and
// wave speed the report's 2L/c comes from.
struct Record {
    double durationMs = 0.0;
    double twoLOverC = 0.0;
    double peakToDefect = -1.0;
};

Record ReadRecord(const std::string& name)
{
    FrameState frame;
    EXPECT_TRUE(frame.OpenDataFile(kSamples + "/" + name)) << name;
    const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(frame);
    const TestParamBlock& params = frame.GetTestParams();
    Record record;
    record.durationMs = static_cast<double>(calc->GetDuration());
    // Length in m, wave speed in m/ms.
    record.twoLOverC = 2.0 * static_cast<double>(params.testLength) / static_cast<double>(params.waveSpeed);
    if (calc->GetDefectTime() >= 0.0f)
        record.peakToDefect = static_cast<double>(calc->GetDefectTime()) - static_cast<double>(calc->GetPeakTime());
    return record;
}

// A document's page as read back, and how many of its pixels one pixel of
// the drawing covers: a picture is drawn at 96 pixels an inch, a printed
// page in tenths of a millimetre.
struct Output {
    const char* what;
    QImage image;
    bool green;
    double pixel;
};

// How far apart two marker lines found in the page may stand from the times
// they mark: each is drawn at a position rounded to the drawing's unit
// (less than one unit between them) and read back as the middle of the
// columns it tints, half a column either way for each of the two.
double Apart(const Output& output)
{
    return output.pixel + 1.0;
}

// Whether a marker stands on the impact's peak as the page shows it: within
// the columns that reach the curve's highest row (the samples beside the
// peak may reach the same row), to the drawing's unit.
bool OnThePeak(double marker, const CurveLandmarks& curve, const Output& output)
{
    return marker >= curve.peakFirst - output.pixel && marker <= curve.peakLast + output.pixel;
}

// The documents of one pile and one set of print flags.
std::vector<Output> Documents(const std::string& sample, const QStringList& flags, bool word,
                              const scratch::ScratchFolder& folder)
{
    const QString settings = QString::fromStdString(folder / "settings");
    const QString file = QString::fromStdString(kSamples + "/" + sample);
    std::vector<Output> outputs;
    const auto tool = [&](const QStringList& arguments) {
        const ToolRun run = RunQueryTool(arguments, settings);
        EXPECT_EQ(run.exitCode, 0) << run.err;
    };
    tool(QStringList{"integrity", file, "--lang", "en", "--out", QString::fromStdString(folder / "curves.bmp")} + flags);
    outputs.push_back({"BMP picture", QImage(QString::fromStdString(folder / "curves.bmp")), true, 1.0});
    tool(QStringList{"integrity", file, "--lang", "en", "--out", QString::fromStdString(folder / "curves.emf")} + flags);
    const std::string emfPdf = DocumentPages::OfficePdf(folder / "curves.emf", folder.path());
    EXPECT_FALSE(emfPdf.empty()) << kInstallOfficeTools;
    outputs.push_back(
        {"EMF picture in the office suite", DocumentPages::PageImage(emfPdf, 1, 200, folder.path()), true, 200 / 96.0});
    tool(QStringList{"integrity", file, "--lang", "en", "--out", QString::fromStdString(folder / "page.pdf")} + flags);
    outputs.push_back(
        {"printed page", DocumentPages::PageImage(folder / "page.pdf", 1, 300, folder.path()), false, 300 / 254.0});
    if (word) {
        tool(QStringList{"report", "integrity", file, "--lang", "en", "--docx",
                         QString::fromStdString(folder / "report.docx")});
        const std::string pdf = DocumentPages::OfficePdf(folder / "report.docx", folder.path());
        EXPECT_FALSE(pdf.empty()) << kInstallOfficeTools;
        outputs.push_back({"Word report", DocumentPages::PageImage(pdf, 1, 300, folder.path()), true, 300 / 96.0});
    }
    return outputs;
}

// The ZV curve of a document's first chart and the markers across it, left
// to right.
struct Reading {
    FoundCurve zv;
    CurveLandmarks curve;
    std::vector<double> markers;
};

Reading Read(const Output& output, double durationMs)
{
    Reading r;
    EXPECT_FALSE(output.image.isNull());
    if (output.image.isNull())
        return r;
    r.zv = FindZvCurve(output.image);
    EXPECT_GT(r.zv.right, r.zv.left) << "no ZV curve found";
    if (r.zv.right <= r.zv.left)
        return r;
    r.curve = Landmarks(r.zv, durationMs);
    // The rows of the curves: from the impact's peak to the curve's lowest
    // point, which every marker crosses.
    int lowest = r.curve.zeroBottom;
    for (int x = r.zv.left; x <= r.zv.right; ++x)
        lowest = std::max(lowest, r.zv.Bottom(x));
    r.markers = MarkerLines(output.image, r.zv, r.curve.peakTop, lowest,
                            output.green ? &IsGreen : &IsInk);
    return r;
}

} // namespace

// P07's first blow, struck at 7.5 m embedded into soft clay, returns its
// toe echo 2L/c = 2 x 19 m / 4 m/ms = 9.5 ms after the impact. Marked at
// the rise (the report's first-run choice), the head marker stands on the
// foot of the impact's rise and the toe marker 2L/c later; marked at the
// peak, on the impact's peak and 2L/c after it, where the echo peaks.
TEST(IntegrityMarkersOnCurvesTest, HeadAndToeStandOnTheImpactAndItsToeEcho)
{
    const Record p07 = ReadRecord("P07.VMDX");
    ASSERT_NEAR(p07.twoLOverC, 9.5, 1e-4);
    for (const bool atPeak : {false, true}) {
        SCOPED_TRACE(atPeak ? "marked at the peak" : "marked at the rise");
        scratch::ScratchFolder folder;
        const QStringList flags = atPeak ? QStringList{"--on", "printTopOrRise"} : QStringList{};
        for (const Output& output : Documents("P07.VMDX", flags, !atPeak, folder)) {
            SCOPED_TRACE(output.what);
            const Reading r = Read(output, p07.durationMs);
            ASSERT_EQ(r.markers.size(), 2u) << Describe(r.markers);
            const double pxPerMs = r.curve.pixelsPerMs;
            if (atPeak) {
                EXPECT_TRUE(OnThePeak(r.markers[0], r.curve, output))
                    << r.markers[0] << " against " << r.curve.peakFirst << " to " << r.curve.peakLast;
            } else {
                // The hammer lands kOnset after the record starts and its
                // wave reaches the gauges, kPileLength - kTestLength = 1 m
                // lower, 1 m / 4 m/ms = 0.25 ms later; the rise is marked
                // there or at the first sample it moved, one interval on.
                using namespace DrivingSample;
                const double reaches = static_cast<double>(kOnset + (kPileLength - kTestLength) / kWaveSpeed);
                const double onset = r.curve.start + reaches * pxPerMs;
                const double sample = static_cast<double>(DrivingSample::kDt) * pxPerMs;
                EXPECT_NEAR(r.markers[0], onset + sample / 2, output.pixel + sample / 2);
            }
            EXPECT_NEAR(r.markers[1] - r.markers[0], p07.twoLOverC * pxPerMs, Apart(output)) << pxPerMs << " px/ms";
            if (atPeak) {
                // The echo of the nearly free toe: the curve's highest point
                // within a quarter of 2L/c of the toe marker, at it to within
                // a tenth of 2L/c (the soil's resistance delays and rounds
                // it).
                const int from = static_cast<int>(r.markers[1] - p07.twoLOverC / 4 * pxPerMs);
                const int to = static_cast<int>(r.markers[1] + p07.twoLOverC / 4 * pxPerMs);
                int echo = from;
                for (int x = from; x <= to; ++x)
                    echo = r.zv.Top(x) < r.zv.Top(echo) ? x : echo;
                EXPECT_NEAR(echo, r.markers[1], p07.twoLOverC / 10 * pxPerMs) << "echo at " << echo;
            }
        }
    }
}

// P12 broke 9 m below its gauges, where 40 % of its impedance is left: the
// defect marker stands as far after the head as the record's defect time
// (the one the report's depth is worked from) comes after the impact.
TEST(IntegrityMarkersOnCurvesTest, DefectStandsAtItsEchoTime)
{
    const Record p12 = ReadRecord("P12.VMD");
    ASSERT_GT(p12.peakToDefect, 0.0);
    scratch::ScratchFolder folder;
    for (const Output& output :
         Documents("P12.VMD", {"--on", "printDefect,printTopOrRise", "--off", "printDummyPile"}, false, folder)) {
        SCOPED_TRACE(output.what);
        const Reading r = Read(output, p12.durationMs);
        ASSERT_EQ(r.markers.size(), 3u) << Describe(r.markers);
        const double pxPerMs = r.curve.pixelsPerMs;
        EXPECT_TRUE(OnThePeak(r.markers[0], r.curve, output))
            << r.markers[0] << " against " << r.curve.peakFirst << " to " << r.curve.peakLast;
        EXPECT_NEAR(r.markers[1] - r.markers[0], p12.peakToDefect * pxPerMs, Apart(output));
        EXPECT_NEAR(r.markers[2] - r.markers[0], p12.twoLOverC * pxPerMs, Apart(output));
    }
}
