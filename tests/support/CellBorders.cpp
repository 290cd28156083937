// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CellBorders.h"

#include "RunProgram.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace cellborders {
namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

std::string Mm(double points)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", points * kMmPerPoint);
    return text;
}

std::string Where(const Box& b)
{
    return "x " + Mm(b.xMin) + "-" + Mm(b.xMax) + " mm, y " + Mm(b.yMin) + "-" + Mm(b.yMax) + " mm";
}

std::string Where(const RuledLine& l)
{
    return l.down ? "down at x " + Mm(l.at) + " mm (y " + Mm(l.from) + "-" + Mm(l.to) + " mm)"
                  : "across at y " + Mm(l.at) + " mm (x " + Mm(l.from) + "-" + Mm(l.to) + " mm)";
}

// Runs a program with a deadline, its output to log; false when it cannot
// start or fails.
bool Run(const QString& program, const QStringList& args, const QString& log, QString& error)
{
    // FindProgram gives an empty path when the program cannot be found, so the command fails here
    // before anything is started.
    std::vector<std::string> command{FindProgram(program.toStdString())};
    if (command.front().empty()) {
        error = program + QStringLiteral(" is missing (poppler-utils): run scripts/setup");
        return false;
    }
    for (const QString& a : args)
        command.push_back(a.toStdString());
    // The program gets 180 seconds. On failure its log is read back and trimmed into the message.
    // If the log cannot be opened, the message ends after "failed: ".
    if (!RunProgram(command, log.toStdString(), std::chrono::seconds(180))) {
        QFile written(log);
        error = program + QStringLiteral(" failed: ")
                + (written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()).trimmed() : QString());
        return false;
    }
    return true;
}

// A box in dots, both ends inside.
struct Dots {
    // The defaults x1 = -1 and y1 = -1 make a default Dots empty. Both ends are inclusive, so a
    // box x0 = 4, x1 = 7 is four dots wide.
    int x0 = 0;
    int y0 = 0;
    int x1 = -1;
    int y1 = -1;
    bool Empty() const { return x1 < x0 || y1 < y0; }
};

// One ruled line in dots: its rows (across) or columns (down) and the
// extent of each.
struct LineDots {
    bool down = false;
    int first = 0; // first row (across) or column (down)
    int last = 0;
    int from = 0; // along the line
    int to = 0;
    // Each row's (column's) run along the line.
    std::vector<std::pair<int, int>> runs;
};

// The maximal runs of ink at least minLength dots long along each row
// (down = false) or column, joined into lines across neighbouring rows.
std::vector<LineDots> FindLines(const std::vector<unsigned char>& ink, int width, int height, bool down, int minLength,
                                int maxThickness)
{
    // For down lines a "row" is an image column and the length runs down the image. The at lambda
    // maps (row, i) to the ink index, so one scan serves both directions.
    const int rows = down ? width : height;
    const int length = down ? height : width;
    const auto at = [&](int row, int i) { return down ? ink[std::size_t(i) * width + row] : ink[std::size_t(row) * width + i]; };
    std::vector<LineDots> done;
    std::vector<LineDots> open;
    // open holds the lines that got a run in the previous row. Each run of this row either extends
    // one of them or starts a new line in next. An open line that gets no run is finished into
    // done.
    for (int row = 0; row < rows; ++row) {
        std::vector<LineDots> next;
        std::vector<bool> taken(open.size(), false);
        for (int i = 0; i < length;) {
            if (!at(row, i)) {
                ++i;
                continue;
            }
            int j = i;
            while (j < length && at(row, j))
                ++j;
            if (j - i >= minLength) {
                // Joins the open line of the row before that it overlaps
                // for half the shorter run at least.
                bool joined = false;
                for (std::size_t k = 0; k < open.size() && !joined; ++k) {
                    const LineDots& o = open[k];
                    const auto& last = o.runs.back();
                    // Example: the last run is 10..29 (20 dots) and the new run is 20..39. The
                    // overlap is min(29, 39) - max(10, 20) + 1 = 10, and 10 * 2 >= 20, so it
                    // joins. A new run 25..44 overlaps 5 and starts its own line.
                    const int overlap = std::min(last.second, j - 1) - std::max(last.first, i) + 1;
                    // taken lets each open line take at most one run per row. The first open line
                    // that qualifies wins, so two runs side by side never merge into one line.
                    if (!taken[k] && overlap * 2 >= std::min(last.second - last.first + 1, j - i)) {
                        LineDots grown = o;
                        grown.last = row;
                        grown.from = std::min(grown.from, i);
                        grown.to = std::max(grown.to, j - 1);
                        grown.runs.emplace_back(i, j - 1);
                        next.push_back(grown);
                        taken[k] = true;
                        joined = true;
                    }
                }
                if (!joined) {
                    LineDots line;
                    line.down = down;
                    line.first = line.last = row;
                    line.from = i;
                    line.to = j - 1;
                    line.runs.emplace_back(i, j - 1);
                    next.push_back(line);
                }
            }
            // A run shorter than minLength is dropped but still skipped whole, so the next search
            // starts after it.
            i = j;
        }
        for (std::size_t k = 0; k < open.size(); ++k)
            if (!taken[k])
                done.push_back(open[k]);
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    std::vector<LineDots> lines;
    // A line more rows thick than maxThickness is dropped as a filled area, not split. With the
    // defaults at 4 dots a point, that is anything over 12 rows.
    for (const LineDots& l : done)
        if (l.last - l.first + 1 <= maxThickness)
            lines.push_back(l);
    return lines;
}

} // namespace

std::string Finding::Describe() const
{
    switch (fault) {
    case Fault::CrossesBorder:
        return "\"" + word.text + "\" (" + Where(word.box) + ") is crossed by the border " + Where(line);
    case Fault::TouchesBorder:
        return "\"" + word.text + "\" (" + Where(word.box) + ") touches the border " + Where(line);
    case Fault::TouchesWord:
        return "\"" + word.text + "\" (" + Where(word.box) + ") touches \"" + other.text + "\" (" + Where(other.box)
               + ")";
    }
    // Reached only for a fault value outside the three cases.
    return {};
}

std::string Page::Describe() const
{
    std::string text = "page " + std::to_string(number) + ":";
    if (!error.empty())
        text += " " + error;
    for (const Finding& f : findings)
        text += "\n  " + f.Describe();
    return text;
}

void CheckRenderedPage(const QImage& picture, double pointsToDots, const Options& options, Page& page)
{
    // Only lines and findings are reset: page.words is the input, and page.error is left as the
    // caller set it.
    page.lines.clear();
    page.findings.clear();
    // In grayscale each dot is one byte, which is compared with options.inkLevel below.
    const QImage image = picture.convertToFormat(QImage::Format_Grayscale8);
    const int width = image.width();
    const int height = image.height();
    // A null image has zero width, so a failed render ends here with the page's error set.
    if (width <= 0 || height <= 0) {
        page.error = "the page was not rendered";
        return;
    }
    // The min edges are floored and the max edges ceiled less one, so the dots cover every dot the
    // box touches. Example at 4 dots a point: x 10.0..12.5 pt gives dots 40..49. The results are
    // clamped into the image.
    const auto toDots = [&](const Box& b) {
        Dots d;
        d.x0 = std::clamp(static_cast<int>(std::floor(b.xMin * pointsToDots)), 0, width - 1);
        d.y0 = std::clamp(static_cast<int>(std::floor(b.yMin * pointsToDots)), 0, height - 1);
        d.x1 = std::clamp(static_cast<int>(std::ceil(b.xMax * pointsToDots)) - 1, 0, width - 1);
        d.y1 = std::clamp(static_cast<int>(std::ceil(b.yMax * pointsToDots)) - 1, 0, height - 1);
        return d;
    };

    // ink is row-major, width by height, with 1 for a dot darker than inkLevel. At the default of
    // 160, a mid grey of 128 is ink.
    std::vector<unsigned char> ink(std::size_t(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < width; ++x)
            ink[std::size_t(y) * width + x] = row[x] < options.inkLevel ? 1 : 0;
    }
    // A word is left out when the centre of its box lies inside any ignore area, edges included.
    const auto ignored = [&](const Box& b) {
        const double x = (b.xMin + b.xMax) / 2.0;
        const double y = (b.yMin + b.yMax) / 2.0;
        return std::any_of(options.ignore.begin(), options.ignore.end(), [&](const Box& area) {
            return x >= area.xMin && x <= area.xMax && y >= area.yMin && y <= area.yMax;
        });
    };
    // The ink under ignored areas is erased, so no line is found there and no word's ink is
    // counted there.
    for (const Box& area : options.ignore) {
        const Dots d = toDots(area);
        for (int y = d.y0; y <= d.y1; ++y)
            std::fill(ink.begin() + std::ptrdiff_t(y) * width + d.x0, ink.begin() + std::ptrdiff_t(y) * width + d.x1 + 1,
                      0);
    }

    // The words checked and the dots each owns alone (-1 none, -2 more than
    // one: where boxes overlap, neither word's ink is told apart).
    std::vector<Word> words;
    std::vector<Dots> boxes;
    for (const Word& w : page.words)
        if (!ignored(w.box) && w.box.xMax > w.box.xMin && w.box.yMax > w.box.yMin) {
            words.push_back(w);
            // A dot in from the box's edges: the box is the font's, and
            // a neighbour's stroke (an axis's stub beside its number) may
            // reach into its outermost dots; a letter's ink does not.
            Dots d = toDots(w.box);
            // The box is only narrowed when it spans more than three dots, so tiny boxes keep all
            // their dots.
            if (d.x1 - d.x0 > 2) {
                ++d.x0;
                --d.x1;
            }
            if (d.y1 - d.y0 > 2) {
                ++d.y0;
                --d.y1;
            }
            boxes.push_back(d);
        }
    std::vector<int> owner(ink.size(), -1);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (int y = boxes[i].y0; y <= boxes[i].y1; ++y)
            for (int x = boxes[i].x0; x <= boxes[i].x1; ++x) {
                int& o = owner[std::size_t(y) * width + x];
                // A dot covered by a second box becomes -2 and stays -2. Such dots count for no
                // word in inkOf.
                o = o == -1 ? static_cast<int>(i) : -2;
            }

    // The ruled lines; a run that stays inside one word's box is a stroke
    // of its letters (a long dash, an underline), not a border.
    const int minLength = std::max(2, static_cast<int>(std::lround(options.minLineLength * pointsToDots)));
    const int maxThickness = std::max(1, static_cast<int>(std::lround(options.maxLineThickness * pointsToDots)));
    std::vector<LineDots> lines;
    for (const bool down : {false, true})
        for (LineDots& l : FindLines(ink, width, height, down, minLength, maxThickness)) {
            // The line's extent in image x and y: for a down line, first..last are columns and
            // from..to are rows.
            const Dots d = down ? Dots{l.first, l.from, l.last, l.to} : Dots{l.from, l.first, l.to, l.last};
            const bool inWord = std::any_of(boxes.begin(), boxes.end(), [&](const Dots& b) {
                // A line lying within 2 dots of a word's shrunk box is taken as part of the word's
                // letters.
                return d.x0 >= b.x0 - 2 && d.x1 <= b.x1 + 2 && d.y0 >= b.y0 - 2 && d.y1 <= b.y1 + 2;
            });
            if (!inWord)
                lines.push_back(std::move(l));
        }
    // lineDot marks every dot of each kept line, run k lying in row first + k, so those dots never
    // count as a word's ink.
    std::vector<unsigned char> lineDot(ink.size(), 0);
    for (const LineDots& l : lines)
        for (std::size_t k = 0; k < l.runs.size(); ++k)
            for (int i = l.runs[k].first; i <= l.runs[k].second; ++i) {
                const int row = l.first + static_cast<int>(k);
                lineDot[l.down ? std::size_t(i) * width + row : std::size_t(row) * width + i] = 1;
            }
    for (const LineDots& l : lines) {
        RuledLine r;
        r.down = l.down;
        // Example at 4 dots a point: rows 100..103 give at = (100 + 103 + 1) / 2 / 4 = 25.5 pt. to
        // adds one dot, so it is the line's far edge.
        r.at = (l.first + l.last + 1) / 2.0 / pointsToDots;
        r.from = l.from / pointsToDots;
        r.to = (l.to + 1) / pointsToDots;
        r.thickness = (l.last - l.first + 1) / pointsToDots;
        // page.lines is filled in the order of lines, so page.lines[n] below is the line lines[n].
        page.lines.push_back(r);
    }

    // Each word's ink: its own dots that are no line's, and their box.
    const auto inkOf = [&](std::size_t i, int x, int y) {
        const std::size_t at = std::size_t(y) * width + x;
        // A dot is word i's ink only when it is dark, on no line and inside word i's box alone.
        return ink[at] && !lineDot[at] && owner[at] == static_cast<int>(i);
    };
    std::vector<Dots> inkBoxes(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        // found starts inverted, so it stays Empty when the word has no ink of its own. Such a
        // word is never checked against lines or by its ink gap.
        Dots found{width, height, -1, -1};
        for (int y = boxes[i].y0; y <= boxes[i].y1; ++y)
            for (int x = boxes[i].x0; x <= boxes[i].x1; ++x)
                if (inkOf(i, x, y)) {
                    found.x0 = std::min(found.x0, x);
                    found.x1 = std::max(found.x1, x);
                    found.y0 = std::min(found.y0, y);
                    found.y1 = std::max(found.y1, y);
                }
        inkBoxes[i] = found;
    }

    // The clearance is rounded up to whole dots. The 1e-9 keeps an exact product from rising by
    // rounding error: 0.5 pt at 4 dots a point gives 2, not 3.
    const int clearance = std::max(0, static_cast<int>(std::ceil(options.clearance * pointsToDots - 1e-9)));
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const LineDots& l = lines[n];
        for (std::size_t i = 0; i < words.size(); ++i) {
            const Dots& b = inkBoxes[i];
            if (b.Empty())
                continue;
            // Along the line and across it, in the line's own terms.
            const int along0 = l.down ? b.y0 : b.x0;
            const int along1 = l.down ? b.y1 : b.x1;
            const int across0 = l.down ? b.x0 : b.y0;
            const int across1 = l.down ? b.x1 : b.y1;
            // A border passes the word: it reaches past its ink at both
            // ends. A line that ends at a word (an axis's tick at its
            // label, a leader) is no border of its cell.
            if (l.from >= along0 || l.to <= along1 || across1 < l.first - clearance || across0 > l.last + clearance)
                continue;
            bool before = false;
            bool after = false;
            bool near = false;
            // Dots on the line's own rows are never ink here (lineDot). before and after therefore
            // come from ink on either side, and near from ink within the clearance of its rows.
            for (int a = along0; a <= along1; ++a)
                for (int c = across0; c <= across1; ++c) {
                    const int x = l.down ? c : a;
                    const int y = l.down ? a : c;
                    if (!inkOf(i, x, y))
                        continue;
                    before = before || c < l.first;
                    after = after || c > l.last;
                    near = near || (c >= l.first - clearance && c <= l.last + clearance);
                }
            if ((before && after) || near) {
                Finding f;
                // Ink on both sides is a crossing. Otherwise ink within the clearance is a touch.
                f.fault = before && after ? Fault::CrossesBorder : Fault::TouchesBorder;
                f.word = words[i];
                f.line = page.lines[n];
                page.findings.push_back(f);
            }
        }
    }

    // Words of other cells: two that print over each other (their boxes
    // share half the lower one's height and a point across), or stand on
    // one line with less than the clearance between their inks. Two words
    // of one text are a space apart, which pdftotext needs to tell them.
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            const Box& a = words[i].box;
            const Box& b = words[j].box;
            // across and down are the boxes' overlaps in points. Example: boxes 10 and 8 pt tall
            // sharing 5 pt of height, with more than 1 pt across, print over each other, since 5 >
            // 4.
            const double across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const double down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            const double lower = std::min(a.yMax - a.yMin, b.yMax - b.yMin);
            bool touches = across > 1.0 && down > lower / 2.0;
            const Dots& p = inkBoxes[i];
            const Dots& q = inkBoxes[j];
            if (!touches && !p.Empty() && !q.Empty()) {
                // The inks stand on one line when their heights share half the shorter one. gap
                // counts the free dots between them and goes negative when they overlap: with a
                // clearance of 2 dots, a 1-dot gap touches.
                const int inkDown = std::min(p.y1, q.y1) - std::max(p.y0, q.y0) + 1;
                const int gap = std::max(p.x0, q.x0) - std::min(p.x1, q.x1) - 1;
                touches = inkDown * 2 >= std::min(p.y1 - p.y0 + 1, q.y1 - q.y0 + 1) && gap < clearance;
            }
            // Each pair is looked at once (j > i), so each touch is reported once, under the
            // earlier word.
            if (touches) {
                Finding f;
                f.fault = Fault::TouchesWord;
                f.word = words[i];
                f.other = words[j];
                page.findings.push_back(f);
            }
        }
}

std::vector<Page> CheckPdf(const std::string& pdf, const Options& options)
{
    // The one Page returned on failure keeps number 0 and carries only the error.
    const auto failed = [](const QString& why) {
        Page page;
        page.error = why.toStdString();
        return std::vector<Page>{page};
    };
    // The scratch folder, with the HTML, PNGs and logs, is removed when dir goes out of scope.
    QTemporaryDir dir;
    if (!dir.isValid())
        return failed(QStringLiteral("no scratch folder"));
    const QString file = QString::fromStdString(pdf);
    const QString html = dir.filePath(QStringLiteral("words.html"));
    QString error;
    // The words come first: pdftotext -bbox-layout writes the page and word tags that are parsed
    // below.
    if (!Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, html},
             dir.filePath(QStringLiteral("pdftotext.log")), error))
        return failed(error);
    // The pictures are written as page-N.png at options.dpi into the scratch folder.
    if (!Run(QStringLiteral("pdftoppm"),
             {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(options.dpi), file, dir.filePath(QStringLiteral("page"))},
             dir.filePath(QStringLiteral("pdftoppm.log")), error))
        return failed(error);

    QFile words(html);
    if (!words.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("pdftotext wrote no words"));
    const QString text = QString::fromUtf8(words.readAll());
    // One pattern matches both tags. A page tag fills captures 1 and 2, and a word tag fills
    // captures 3 to 7.
    static const QRegularExpression tag(QStringLiteral(
        "<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|"
        "<word xMin=\"([0-9.eE+-]+)\" yMin=\"([0-9.eE+-]+)\" xMax=\"([0-9.eE+-]+)\" yMax=\"([0-9.eE+-]+)\">([^<]*)</word>"));
    std::vector<Page> pages;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            Page page;
            // Pages are numbered from 1 in the order of their tags, which is matched against the
            // picture numbers below.
            page.number = static_cast<int>(pages.size()) + 1;
            page.width = m.captured(1).toDouble();
            page.height = m.captured(2).toDouble();
            pages.push_back(page);
            continue;
        }
        // Words matched before any page tag have no page and are dropped.
        if (pages.empty())
            continue;
        QString t = m.captured(7);
        // &amp; is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
        t.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        Word w;
        w.text = t.toStdString();
        w.box = {m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble(), m.captured(6).toDouble()};
        pages.back().words.push_back(w);
    }
    if (pages.empty())
        return failed(QStringLiteral("pdftotext found no page"));

    // pdftoppm numbers its pictures page-1.png or page-01.png by the
    // number of pages.
    std::map<int, QString> pictures;
    // The 0* drops the padding, so page-01.png and page-1.png both map to page 1.
    static const QRegularExpression numbered(QStringLiteral("^page-0*([0-9]+)\\.png$"));
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files)) {
        const QRegularExpressionMatch m = numbered.match(name);
        if (m.hasMatch())
            pictures[m.captured(1).toInt()] = dir.filePath(name);
    }
    for (Page& page : pages) {
        const auto found = pictures.find(page.number);
        // A page with no picture, or one that will not load, gets its own error. The other pages
        // are still checked.
        const QImage image = found == pictures.end() ? QImage() : QImage(found->second);
        if (image.isNull()) {
            page.error = "pdftoppm rendered no picture of the page";
            continue;
        }
        // PDF points are 1/72 inch, so the default 288 dpi gives 4 dots a point.
        CheckRenderedPage(image, options.dpi / 72.0, options, page);
    }
    return pages;
}

} // namespace cellborders
