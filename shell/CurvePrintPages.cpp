// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CurvePrintPages.h"

#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CPrintTable.h"
#include "CRecordReport.h"
#include "CStagedFit.h"
#include "CTvxModel.h"
#include "CaseChartPrinter.h"
#include "DeviceContext.h"
#include "DrawTextInBox.h"
#include "ForceUnit.h"
#include "PrintUpright.h"
#include "TestParamBlock.h"

#include <QPainter>

#include <algorithm>

namespace {

// Shared geometry of all pages, 0.01 inch.
constexpr int kLeft = 50;
constexpr int kWidth = 700;
constexpr int kRight = kLeft + kWidth;
constexpr int kTop = -30;
constexpr int kPitch = 33;
constexpr int kInset = 10;

// The signal-matching pages: a font of cell height 16, its texts 8 below
// a row's top line, centred in the row.
constexpr int kTvxFontHeight = 16;
constexpr int kTvxTextDrop = (kPitch - kTvxFontHeight) / 2;
constexpr int kTableColumns = 9;

// The CASE page: cell height 18, texts 7 below a row's top line.
constexpr int kCaseFontHeight = 18;
constexpr int kCaseTextDrop = (kPitch - kCaseFontHeight) / 2;
constexpr int kCaseQuantityRight = 225;
constexpr int kCaseChannelRight = 400;
constexpr int kCaseHeaderSplit = kLeft + 3 * kWidth / 4;
constexpr int kCaseQuantityRows = 22;
constexpr int kCaseChannelRows = 8;
// The notes under the lists: smaller type, 6 below the last line.
constexpr int kCaseNoteFontHeight = 16;
constexpr int kCaseNotePitch = 20;
constexpr int kCaseNoteDrop = 6;
constexpr int kCaseListsBottom = -kTop + kPitch * (2 + kCaseQuantityRows + kCaseChannelRows);

// The final-result picture: 8 by 6.8 inches, its top edge 3.49 inches
// below the top of the printable area (under the soil-model table).
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 680;
constexpr int kPictureBottom = kTop - 7 * kPitch - kTvxTextDrop - 760;

QString Fixed(float value, int decimals = 1)
{
    return QString::number(static_cast<double>(value), 'f', decimals);
}

void Line(DeviceContext& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

void SelectFont(DeviceContext& dc, int height)
{
    LogicalFont font;
    font.height = height;
    dc.SelectFont(font);
    dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
}

// The nine columns share the width without rounding; lines and texts are
// placed at the truncated positions.
int ColumnLineX(int k)
{
    return static_cast<int>(kLeft + k * static_cast<double>(kWidth) / kTableColumns);
}

int ColumnTextX(int k)
{
    return static_cast<int>(kLeft + kInset + k * static_cast<double>(kWidth) / kTableColumns);
}

// Horizontal lines of a table of rows rows whose top line is at top.
void TableRowLines(DeviceContext& dc, int top, int rows)
{
    for (int i = 0; i <= rows; ++i)
        Line(dc, kLeft, top - kPitch * i, kRight, top - kPitch * i);
}

void ColumnLines(DeviceContext& dc, int top, int bottom)
{
    for (int k = 0; k <= kTableColumns; ++k)
        Line(dc, ColumnLineX(k), top, ColumnLineX(k), bottom);
}

// The segment rows from first (a segment index) on, the first at the row
// whose top line is top.
void TableRows(DeviceContext& dc, const std::vector<TvxSegmentRow>& table, int first, int count, int top)
{
    for (int r = 0; r < count; ++r) {
        const auto g = static_cast<std::size_t>(first + r);
        if (g >= table.size())
            return;
        const std::array<QString, 9> texts = table[g].Texts();
        for (int k = 0; k < kTableColumns; ++k)
            dc.TextOut(ColumnTextX(k), top - kPitch * r - kTvxTextDrop, texts[static_cast<std::size_t>(k)]);
    }
}

float SegmentOrZero(const CTvxModel& model, char letter, int g)
{
    return g < model.GetSegmentCount() ? model.GetSegmentValue(letter, g) : 0.0f;
}

QStringList TableCaptions()
{
    const QString unit = GetForceUnitText();
    return {QStringLiteral("Soil\nSgmnt\nNo."),
            QStringLiteral("Dist.\nBelow\nGages\nm"),
            QStringLiteral("Depth\nBelow\nGrade\nm"),
            QStringLiteral("Ru\n") + unit,
            QStringLiteral("Force\nin\nPile\n") + unit,
            QStringLiteral("Sum\nof\nRu\n") + unit,
            QStringLiteral("Unit\nResist\n(Depth)\n") + unit + QStringLiteral("/m"),
            QStringLiteral("Unit\nResist\n(Area)\n") + unit + QStringLiteral("/m²"),
            QStringLiteral("Smith\nDamping\nFactor\ns/m")};
}

} // namespace

// --- Paging --------------------------------------------------------------------

TvxPrintPaging CountTvxPrintPages(int segments)
{
    TvxPrintPaging paging;
    if (segments + TvxPrintPaging::kAverageRows <= TvxPrintPaging::kRowsFirstPage)
        return paging;
    paging.averagesOnFirstPage = false;
    const int rest = std::max(0, segments - TvxPrintPaging::kRowsFirstPage);
    paging.fullPages = rest / TvxPrintPaging::kRowsPerPage;
    paging.lastRows = rest % TvxPrintPaging::kRowsPerPage;
    // The last segments and the averages would run past the page's foot:
    // the segments end a continuation page, the averages stand alone.
    if (paging.lastRows + TvxPrintPaging::kAverageRows > TvxPrintPaging::kRowsPerPage) {
        ++paging.fullPages;
        paging.lastRows = 0;
    }
    paging.printPages = paging.fullPages + 3;
    return paging;
}

TvxPrintPage RouteTvxPage(const TvxPrintPaging& paging, int page)
{
    if (page < 1 || page > paging.printPages)
        return TvxPrintPage::None;
    if (page == 1)
        return TvxPrintPage::Summary;
    if (page == paging.printPages)
        return TvxPrintPage::SoilModel;
    if (page <= paging.fullPages + 1)
        return TvxPrintPage::Continuation;
    return TvxPrintPage::LastTable;
}

// --- The segment table -----------------------------------------------------------

std::array<QString, 9> TvxSegmentRow::Texts() const
{
    // Smith damping factors are a few tenths: two decimals keep them.
    return {QString::number(segment), Fixed(distance), Fixed(depth), Fixed(ru),     Fixed(force),
            Fixed(sum),               Fixed(unitDepth), Fixed(unitArea), Fixed(damping, 2)};
}

std::vector<TvxSegmentRow> TvxSegmentRows(const CTvxModel& model, int rows, float gradeOffset)
{
    std::vector<TvxSegmentRow> table;
    if (rows <= 0)
        return table;
    table.reserve(static_cast<std::size_t>(rows));
    const float ls = model.GetSegmentLength();
    const float total = model.GetTotalResistance();
    float sum = 0.0f;
    for (int g = 0; g < rows; ++g) {
        const float r = SegmentOrZero(model, 'R', g);
        const float c = SegmentOrZero(model, 'C', g);
        const float ru = r * c * ls;
        sum += ru;
        TvxSegmentRow row;
        row.segment = g;
        row.distance = static_cast<float>(g + 1) * ls;
        row.depth = row.distance - gradeOffset;
        row.ru = ToDisplayForce(ru);
        row.force = ToDisplayForce(total - sum);
        row.sum = ToDisplayForce(sum);
        row.unitDepth = ToDisplayForce(r * c);
        row.unitArea = ToDisplayForce(r);
        row.damping = SegmentOrZero(model, 'J', g);
        table.push_back(row);
    }
    return table;
}

TvxAverages TvxShaftAverages(const CTvxModel& model)
{
    TvxAverages mean;
    const int n = model.GetSegmentCount();
    if (n <= 0)
        return mean;
    const float ls = model.GetSegmentLength();
    for (int g = 0; g < n; ++g) {
        const float r = model.GetSegmentValue('R', g);
        const float c = model.GetSegmentValue('C', g);
        mean.ru += r * c * ls;
        mean.unitDepth += r * c;
        mean.unitArea += r;
        mean.damping += model.GetSegmentValue('J', g);
    }
    const auto count = static_cast<float>(n);
    mean.ru = ToDisplayForce(mean.ru / count);
    mean.unitDepth = ToDisplayForce(mean.unitDepth / count);
    mean.unitArea = ToDisplayForce(mean.unitArea / count);
    mean.damping /= count;
    return mean;
}

QString TvxComparisonText(char matchCurve)
{
    // The menu's F->ZV compares ZV, ZV->F force, UW->DW the down wave and
    // DW->UW the up wave.
    char driven = matchCurve;
    switch (matchCurve) {
    case 'V': driven = 'F'; break;
    case 'F': driven = 'V'; break;
    case 'D': driven = 'U'; break;
    case 'U': driven = 'D'; break;
    default: break;
    }
    return QStringLiteral("%1->%2").arg(QChar::fromLatin1(driven), QChar::fromLatin1(matchCurve));
}

// --- The signal-matching pages -----------------------------------------------------

namespace {

// The table's last rows: m segment rows from first, their top line at
// rowsTop, then "Avg. Shaft" and "Toe"; the column lines run up to
// columnsTop (the caption band's top on the first page).
void SegmentRowsWithAverages(DeviceContext& dc, const CTvxModel& model, const TvxPrintInput& input, int columnsTop,
                             int rowsTop, int first, int m)
{
    TableRowLines(dc, rowsTop, m + TvxPrintPaging::kAverageRows);
    // The first three columns of the two average rows form one cell.
    for (int k = 0; k <= kTableColumns; ++k) {
        const int bottom = k == 1 || k == 2 ? rowsTop - kPitch * m : rowsTop - kPitch * (m + 2);
        Line(dc, ColumnLineX(k), columnsTop, ColumnLineX(k), bottom);
    }
    TableRows(dc, TvxSegmentRows(model, first + m, input.gradeOffset), first, m, rowsTop);

    const TvxAverages mean = TvxShaftAverages(model);
    const int avgY = rowsTop - kPitch * m - kTvxTextDrop;
    dc.TextOut(kLeft + kInset, avgY, QStringLiteral("Avg. Shaft"));
    dc.TextOut(ColumnTextX(3), avgY, Fixed(mean.ru));
    dc.TextOut(ColumnTextX(6), avgY, Fixed(mean.unitDepth));
    dc.TextOut(ColumnTextX(7), avgY, Fixed(mean.unitArea));
    dc.TextOut(ColumnTextX(8), avgY, Fixed(mean.damping, 2));
    const int toeY = avgY - kPitch;
    // Where the blow did not settle the toe, the summary above gives the
    // least it carries and this row the model's toe: each says which.
    const bool settled = FindToeMobilisation(model).mobilised;
    dc.TextOut(kLeft + kInset, toeY, settled ? QStringLiteral("Toe") : QStringLiteral("Toe (model)"));
    dc.TextOut(ColumnTextX(3), toeY, Fixed(ToDisplayForce(model.GetToeValue('R'))));
    dc.TextOut(ColumnTextX(8), toeY, Fixed(model.GetToeValue('J'), 2));
}

} // namespace

int TvxSummaryHeight(int noteLines)
{
    // The table of 28 rows ends at the page's height; the notes go below.
    if (noteLines <= 0)
        return kCurvePageHeight;
    return kCurvePageHeight + kCaseNoteDrop + noteLines * kCaseNotePitch;
}

void PrintTvxSummary(DeviceContext& dc, const CTvxModel& model, const TvxPrintInput& input,
                     const QStringList& noteLines)
{
    SelectFont(dc, kTvxFontHeight);
    const QString unit = GetForceUnitText();
    // A toe the blow did not settle gives the least the toe and the pile
    // carry, marked as such; the soil-model page says why.
    const ToeMobilisation verdict = FindToeMobilisation(model);
    const QString atLeast = verdict.mobilised ? QString() : QStringLiteral("\u2265");
    // A toe on its upper bound leaves the total no least value: unmarked.
    const QString totalAtLeast = verdict.totalIsFloor ? atLeast : QString();
    const float toe = verdict.mobilised ? model.GetToeResistance() : verdict.resistance;
    const float total = model.GetShaftResistance() + toe;
    dc.TextOut(kLeft, kTop,
               QStringLiteral("Trial %1, Rult= %2 + 0.0 %3 %4")
                   .arg(input.blowCount)
                   .arg(totalAtLeast + Fixed(ToDisplayForce(total)), unit, TvxComparisonText(model.GetMatchCurve())));
    QString capacity = QStringLiteral("Total TARVEX Capacity:%1;Along Shaft:%2;At Toe:%3 %4")
                           .arg(totalAtLeast + Fixed(ToDisplayForce(total)),
                                Fixed(ToDisplayForce(model.GetShaftResistance())), atLeast + Fixed(ToDisplayForce(toe)),
                                unit);
    // The table's toe row gives the model's toe; this one the least.
    if (!verdict.mobilised)
        capacity += verdict.totalIsFloor ? QStringLiteral(", the least the blow shows")
                                         : QStringLiteral(", the toe the least the blow shows");
    const int h = dc.GetTextExtent(capacity).height();
    dc.TextOut(kLeft, kTop - 3 * h / 2, capacity);

    const int tableTop = kTop - 3 * h;
    const int captionBottom = tableTop - 6 * h;
    // The table ends at the toe: a short pile's model has fewer segments
    // than the page has rows.
    const int rows = std::clamp(model.GetSegmentCount(), 0, static_cast<int>(TvxPrintPaging::kRowsFirstPage));
    const bool averages = CountTvxPrintPages(model.GetSegmentCount()).averagesOnFirstPage;
    Line(dc, kLeft, tableTop, kRight, tableTop);
    if (!averages) {
        TableRowLines(dc, captionBottom, rows);
        ColumnLines(dc, tableTop, captionBottom - kPitch * rows);
    }

    // Each caption line starts a new text line inside the caption band.
    const QStringList captions = TableCaptions();
    const int lineHeight = dc.GetTextMetrics().height;
    for (int k = 0; k < kTableColumns; ++k) {
        const QStringList lines = captions[k].split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            const int y = tableTop - kTvxTextDrop - i * lineHeight;
            if (y - lineHeight < captionBottom + kTvxTextDrop)
                break;
            dc.TextOut(ColumnTextX(k), y, lines[i]);
        }
    }
    if (averages)
        SegmentRowsWithAverages(dc, model, input, tableTop, captionBottom, 0, rows);
    else
        TableRows(dc, TvxSegmentRows(model, rows, input.gradeOffset), 0, rows, captionBottom);
    if (noteLines.isEmpty())
        return;
    const int tableBottom = captionBottom - kPitch * (rows + (averages ? TvxPrintPaging::kAverageRows : 0));
    SelectFont(dc, kCaseNoteFontHeight);
    for (int i = 0; i < noteLines.size(); ++i)
        dc.TextOut(kLeft + kInset, tableBottom - kCaseNoteDrop - i * kCaseNotePitch, noteLines[i]);
}

void PrintTvxContinuation(DeviceContext& dc, const CTvxModel& model, const TvxPrintInput& input, int page)
{
    if (page < 2)
        return;
    SelectFont(dc, kTvxFontHeight);
    const int first = TvxPrintPaging::kRowsFirstPage + (page - 2) * TvxPrintPaging::kRowsPerPage;
    // The table ends at the toe here too, when the averages take a page
    // of their own.
    const int rows = std::clamp(model.GetSegmentCount() - first, 0, static_cast<int>(TvxPrintPaging::kRowsPerPage));
    TableRowLines(dc, kTop, rows);
    ColumnLines(dc, kTop, kTop - kPitch * rows);
    TableRows(dc, TvxSegmentRows(model, first + rows, input.gradeOffset), first, rows, kTop);
}

void PrintTvxLastTable(DeviceContext& dc, const CTvxModel& model, const TvxPrintInput& input,
                       const TvxPrintPaging& paging)
{
    SelectFont(dc, kTvxFontHeight);
    const int first = TvxPrintPaging::kRowsFirstPage + paging.fullPages * TvxPrintPaging::kRowsPerPage;
    SegmentRowsWithAverages(dc, model, input, kTop, kTop, first, paging.lastRows);
}

void PrintSoilModelPage(DeviceContext& dc, CTvxModel& model, const DriftNotice& drift,
                        const std::function<void(QPainter&, const QRect&)>& picture)
{
    SelectFont(dc, kTvxFontHeight);
    constexpr int rows = 7;
    constexpr int shaftX = kLeft + kWidth / 2;
    constexpr int toeX = kLeft + 3 * kWidth / 4;
    TableRowLines(dc, kTop, rows);
    for (const int x : {kLeft, shaftX, toeX, kRight})
        Line(dc, x, kTop, x, kTop - kPitch * rows);

    const auto rowY = [](int r) { return kTop - kPitch * r - kTvxTextDrop; };
    const QString captions[rows] = {
        QStringLiteral("Soil Model Parameters/Extensions"),
        QStringLiteral("Quake"),
        QStringLiteral("Case Damping Quake\t\t(mm)"),
        QStringLiteral("Unloading Quake\t\t(%   of  loading quake)"),
        QStringLiteral("Reloading Level\t\t(%   of  Ru)"),
        QStringLiteral("Uploading Level\t\t(%   of  Ru)"),
        // The model keeps the plug's mass in kg.
        QStringLiteral("Soil Plug Weight\t\t(kg)"),
    };
    // Qt would expand the tabs to tab stops beyond the column and into the
    // values; each stands as one space.
    for (int r = 0; r < rows; ++r)
        dc.TextOut(kLeft + kInset, rowY(r), QString(captions[r]).replace(QLatin1Char('\t'), QLatin1Char(' ')));

    dc.TextOut(shaftX + kInset, rowY(0), QStringLiteral("shaft"));
    dc.TextOut(shaftX + kInset, rowY(1), Fixed(model.GetSegmentValue('Q', 0), 3));
    dc.TextOut(shaftX + kInset, rowY(2), QStringLiteral("0"));
    // The model keeps these levels as fractions; the rows give percent.
    dc.TextOut(shaftX + kInset, rowY(3), Fixed(100.0f * model.GetShaftQuRatio(), 1));
    dc.TextOut(shaftX + kInset, rowY(4), Fixed(100.0f * model.GetShaftRnRatio(), 1));
    dc.TextOut(shaftX + kInset, rowY(5), Fixed(100.0f * model.GetShaftRuRatio(), 1));

    dc.TextOut(toeX + kInset, rowY(0), QStringLiteral("Toe"));
    dc.TextOut(toeX + kInset, rowY(1), Fixed(model.GetToeValue('Q'), 3));
    dc.TextOut(toeX + kInset, rowY(2), QStringLiteral("0"));
    dc.TextOut(toeX + kInset, rowY(3), Fixed(100.0f * model.GetToeQuRatio(), 1));
    dc.TextOut(toeX + kInset, rowY(4), Fixed(100.0f * model.GetToeRnRatio(), 1));
    dc.TextOut(toeX + kInset, rowY(6), Fixed(model.GetToeValue('M'), 2));

    // The picture shows the model as it stands now.
    model.Run();

    // What the blow did not settle, below the table and above the picture,
    // wrapped to the page's width: that the model does not match the blow
    // first, as it says most, then the toe, the values on bounds and the
    // waves the drift correction moved, as the window says them. Where
    // they fill more lines than the band holds the type shrinks to 12 units,
    // and below that the last line that fits ends with an ellipsis, so that
    // no sentence goes without a sign.
    const FitVerdictNotes notes = FitVerdictSentences(FindToeMobilisation(model), drift, false);
    const int firstY = kTop - kPitch * rows - 2 * kTvxTextDrop;
    const int lowestY = kPictureBottom + kPictureHeight;
    QStringList lines;
    int lineHeight = 0;
    for (int height = kTvxFontHeight; height >= 12; --height) {
        SelectFont(dc, height);
        lines.clear();
        for (const std::string& sentence : {notes.mismatch, notes.toe, notes.bounds, notes.drift}) {
            QString line;
            for (const QString& word : QString::fromStdString(sentence).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
                if (!line.isEmpty() && dc.GetTextExtent(longer).width() > kWidth) {
                    lines << line;
                    line = word;
                } else {
                    line = longer;
                }
            }
            if (!line.isEmpty())
                lines << line;
        }
        lineHeight = dc.GetTextMetrics().height;
        if (firstY - lineHeight * lines.size() >= lowestY)
            break;
    }
    const int room = lineHeight > 0 ? std::max(0, static_cast<int>((firstY - lowestY) / lineHeight)) : 0;
    if (lines.size() > room && room > 0) {
        lines = lines.mid(0, room);
        QString& last = lines.back();
        while (!last.isEmpty() && dc.GetTextExtent(last + QStringLiteral(" \u2026")).width() > kWidth)
            last.chop(1);
        last += QStringLiteral(" \u2026");
    }
    for (int k = 0; k < lines.size() && k < room; ++k)
        dc.TextOut(kLeft, firstY - k * lineHeight, lines[k]);
    if (picture)
        PrintUpright(dc, LogicalRect{0, kPictureBottom + kPictureHeight, kPictureWidth, kPictureBottom}, picture);
}

// --- The CASE page ---------------------------------------------------------------

QStringList CaseQuantityTexts(const CCaseCalc& calc, const CBlowRecord& blow, int blowCount)
{
    QStringList texts;
    for (const std::string& entry : CaseQuantityEntries(blowCount, blow, calc))
        texts << QString::fromStdString(entry);
    return texts;
}

std::vector<std::pair<QString, QString>> CaseChannelTexts(const TestParamBlock& params)
{
    std::vector<std::pair<QString, QString>> rows;
    const auto group = [&rows](const char* letter, const std::array<float, 4>& factors,
                               const std::array<float, 4>& replays, const std::array<bool, 4>& on) {
        for (std::size_t ch = 0; ch < 4; ++ch) {
            if (!on[ch])
                continue;
            const QString n = QString::number(ch);
            rows.emplace_back(QStringLiteral("CF%1%2:").arg(QLatin1String(letter), n) + Fixed(factors[ch]),
                              QStringLiteral("RP%1%2:").arg(QLatin1String(letter), n) + Fixed(replays[ch]));
        }
    };
    group("A", params.accelSensitivity, params.accelReplay, params.accelPair);
    group("E", params.strainSensitivity, params.strainReplay, params.strainPair);
    return rows;
}

QStringList CaseNoteLines(DeviceContext& dc, const std::vector<std::string>& notes)
{
    SelectFont(dc, kCaseNoteFontHeight);
    // A little short of the width: the page may be drawn a little smaller
    // than it is measured, and type does not shrink in exact proportion.
    const int room = (kWidth - 2 * kInset) * 96 / 100;
    QStringList lines;
    for (const std::string& note : notes)
        lines += WrapToWidth(dc, QString::fromStdString(note), room);
    return lines;
}

int CasePageHeight(int noteLines)
{
    if (noteLines <= 0)
        return kCurvePageHeight;
    return std::max(kCurvePageHeight, kCaseListsBottom + kCaseNoteDrop + noteLines * kCaseNotePitch);
}

void PrintCasePage(DeviceContext& dc, const CasePageHeader& header, const QStringList& quantities,
                   const std::vector<std::pair<QString, QString>>& channels, CaseChartPrinter* charts,
                   const QStringList& noteLines)
{
    SelectFont(dc, kCaseFontHeight);
    const auto rowTop = [](int row) { return kTop - kPitch * row; };
    const auto textY = [&rowTop](int row) { return rowTop(row) - kCaseTextDrop; };

    // Header rows 0 and 1.
    for (int i = 0; i <= 2; ++i)
        Line(dc, kLeft, rowTop(i), kRight, rowTop(i));
    for (const int x : {kLeft, kCaseHeaderSplit, kRight})
        Line(dc, x, rowTop(0), x, rowTop(2));
    // A project name or instrument model wider than its cell breaks into
    // lines the row holds, set smaller where needed, never over the border.
    const auto headerCell = [&](int row, int left, int right, const QString& text) {
        const int room = right - left - 2 * kInset;
        if (dc.GetTextExtent(text).width() <= room)
            dc.TextOut(left + kInset, textY(row), text);
        else
            DrawTextInBox(dc, text, left + kInset, rowTop(row), room, -kPitch, 0, 1);
    };
    headerCell(0, kLeft, kCaseHeaderSplit, QStringLiteral("Project:") + header.project);
    headerCell(0, kCaseHeaderSplit, kRight, QStringLiteral("Model:") + header.instrumentModel);
    headerCell(1, kLeft, kCaseHeaderSplit, QStringLiteral("Pile No.:") + header.pileId);
    // The date of printing, named so that nobody reads it as the test date.
    headerCell(1, kCaseHeaderSplit, kRight, QStringLiteral("Printed:") + header.date);

    // Quantity rows 2 to 23 in the left column; the last line spans the page.
    const int quantityBottom = rowTop(2 + kCaseQuantityRows);
    for (int i = 0; i <= kCaseQuantityRows; ++i)
        Line(dc, kLeft, rowTop(2 + i), i == kCaseQuantityRows ? kRight : kCaseQuantityRight, rowTop(2 + i));
    for (const int x : {kLeft, kCaseQuantityRight, kRight})
        Line(dc, x, rowTop(2), x, quantityBottom);
    for (int i = 0; i < kCaseQuantityRows && i < quantities.size(); ++i)
        dc.TextOut(kLeft + kInset, textY(2 + i), quantities[i]);

    // Channel rows 24 to 31.
    const int channelTop = 2 + kCaseQuantityRows;
    const int channelBottom = rowTop(channelTop + kCaseChannelRows);
    for (int i = 0; i <= kCaseChannelRows; ++i)
        Line(dc, kLeft, rowTop(channelTop + i), i == kCaseChannelRows ? kRight : kCaseChannelRight,
             rowTop(channelTop + i));
    for (const int x : {kLeft, kCaseQuantityRight, kCaseChannelRight, kRight})
        Line(dc, x, quantityBottom, x, channelBottom);
    for (std::size_t j = 0; j < channels.size() && j < static_cast<std::size_t>(kCaseChannelRows); ++j) {
        const int y = textY(channelTop + static_cast<int>(j));
        dc.TextOut(kLeft + kInset, y, channels[j].first);
        dc.TextOut(kCaseQuantityRight + kInset, y, channels[j].second);
    }

    // The notes say what the values above cannot: why one marked "*" is no
    // capacity, and that the record may end before the pile came to rest.
    SelectFont(dc, kCaseNoteFontHeight);
    for (int i = 0; i < noteLines.size(); ++i)
        dc.TextOut(kLeft + kInset, channelBottom - kCaseNoteDrop - i * kCaseNotePitch, noteLines[i]);
    SelectFont(dc, kCaseFontHeight);

    // The charts fill the cells right of the two lists, 10 inside the lines.
    if (charts != nullptr) {
        charts->PrintWaves(dc, LogicalRect{kCaseQuantityRight + kInset, rowTop(2) - kInset, kRight - kInset,
                                           quantityBottom + kInset});
        charts->PrintCapacityChart(dc, LogicalRect{kCaseChannelRight + kInset, quantityBottom - kInset,
                                                   kRight - kInset, channelBottom + kInset});
    }
}
