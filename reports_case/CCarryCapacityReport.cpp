// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCarryCapacityReport.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CCaseReportModel.h"
#include "CPrintPageSettings.h"
#include "CaseJcTable.h"
#include "CaseReportCharts.h"
#include "CaseResultTables.h"
#include "DeviceContext.h"
#include "CaseReportValues.h"
#include "DriftNotice.h"
#include "FileErrorMessage.h"
#include "TextMeasurer.h"
#include "StaticCapacity.h"

#include <QPainter>

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kResultInfo = 9;
constexpr int kOrigin = 8;
constexpr int kTwipsPerPoint = 20;
// Widths the layouts give in points, in twips.
constexpr int kTableWidth500 = 500 * kTwipsPerPoint;
constexpr int kTableWidth450 = 450 * kTwipsPerPoint;
// Format Four: chart, caption and value columns (333.35, 88.73, 77.94 pt).
constexpr int kChartColumn = 6667;
constexpr int kCaptionColumn = 1775;
constexpr int kValueColumn = 1559;
// The grids' paddings: 3 pt on the left, half a point on the right.
constexpr int kGridLeftPadding = 60;
constexpr int kGridRightPadding = 10;
// One millimetre, in twips.
constexpr int kTextPadding = 57;
// Room below the text of a ruled table's rows, in twips (half a point):
// without it a bracket or a descender of a row's text touches the border
// under it. Above, the line's own ascent leaves room; more would lengthen a
// page that is full and push its last lines onto a page of their own.
constexpr int kRuledRowPadding = 10;
// The line of the empty paragraph a document ends with after its last
// table: a point.
constexpr int kTrailingLineTwips = 20;
// Format Five's grid rows are 15 pt; a row whose value wraps (a long pile
// ID) grows rather than cut its second line off.
constexpr int kSummaryRowHeight = 15 * kTwipsPerPoint;
constexpr int kGridColumns = 31;
// Blank paragraphs between a chart and the grid under it.
constexpr int kGapParagraphs = 7;
// Result items the capacity and BETA lines read.
constexpr int kResultRmx = 0;
constexpr int kResultRsu = 5;
constexpr int kResultRsp = 8;

bool English()
{
    return g_UiLanguage == 1;
}

const char* Tr(const char* english, const char* chinese)
{
    return English() ? english : chinese;
}

std::string Face()
{
    return English() ? "Arial" : "宋体";
}

RunFormat ReportFont(float size, bool bold)
{
    RunFormat f;
    const std::string face = Face();
    f.asciiFont = face;
    f.otherFont = face;
    if (!English())
        f.eastAsiaFont = face;
    f.halfPoints = static_cast<int>(std::lround(size * 2.0f));
    f.bold = bold;
    return f;
}

RunFormat Bold(bool on)
{
    RunFormat f;
    f.bold = on;
    return f;
}

// count equal columns that add up to width exactly.
std::vector<int> EqualGrid(int width, int count)
{
    std::vector<int> grid;
    for (int i = 0; i < count; ++i)
        grid.push_back(width * (i + 1) / count - width * i / count);
    return grid;
}

// Each cell's width inside its paddings, in points, row by row.
std::vector<std::vector<double>> CellRooms(const WordTableLayout& table)
{
    // A word processor's cell padding where the table sets none.
    constexpr int kDefaultPadding = 108;
    const int padding = (table.leftPaddingTwips < 0 ? kDefaultPadding : table.leftPaddingTwips)
                        + (table.rightPaddingTwips < 0 ? kDefaultPadding : table.rightPaddingTwips);
    std::vector<std::vector<double>> rooms;
    for (const WordTableRow& row : table.rows) {
        std::vector<double>& cells = rooms.emplace_back();
        std::size_t column = 0;
        for (const WordTableCell& cell : row.cells) {
            int cellWidth = 0;
            for (int k = 0; k < cell.span && column < table.gridTwips.size(); ++k)
                cellWidth += table.gridTwips[column++];
            cells.push_back(static_cast<double>(cellWidth - padding) / kTwipsPerPoint);
        }
    }
    return rooms;
}

// How far the table's text must shrink for every cell's lines to break
// only between words: a line fills up to its last chance to break, which
// may lie inside a unit ("m/" over "s)"). smallest (half-points) is the
// least size a text may take.
struct TextShrink {
    // 1 when all break between words at their size.
    double factor = 1.0;
    // Every cell's text breaks between words at some size from smallest up.
    bool wholeWordsEach = true;
};

// The Chinese words of a text: runs of two to six Chinese characters (a
// caption's term, "桩身截面积"), which a line must not break; a longer run
// is a sentence or a name and breaks between any two of its characters.
std::vector<std::string> ChineseWords(const std::string& text)
{
    constexpr int kLongestWord = 6;
    std::vector<std::string> words;
    std::string run;
    int count = 0;
    const auto flush = [&] {
        if (count >= 2 && count <= kLongestWord)
            words.push_back(run);
        run.clear();
        count = 0;
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto [cp, n] = Utf8CharAt(text, i);
        if (cp >= 0x4E00 && cp <= 0x9FFF) {
            run += text.substr(i, n);
            ++count;
        } else {
            flush();
        }
        i += n;
    }
    flush();
    return words;
}

TextShrink MeasureTextShrink(const WordTableLayout& table, int smallest)
{
    const std::vector<std::vector<double>> rooms = CellRooms(table);
    TextShrink shrink;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (std::size_t c = 0; c < table.rows[r].cells.size(); ++c) {
            const WordTableCell& cell = table.rows[r].cells[c];
            RunFormat format = table.format;
            format.Overlay(cell.format);
            const int size = format.halfPoints.value_or(20);
            if (UnbreakableRuns(cell.text).empty() || size <= 0)
                continue;
            const int least = std::min(size, smallest);
            int fitted = HalfPointsBreakingBetweenWords(ScreenTextMeasurer(), cell.text, rooms[r][c], Face(),
                                                        format.bold.value_or(false), size, least);
            // A word processor breaks Chinese between any two characters:
            // a caption's Chinese term keeps to one line only at a size at
            // which it fits whole.
            const std::vector<std::string> chinese = ChineseWords(cell.text);
            if (fitted > 0 && !chinese.empty()) {
                const int whole = FittingHalfPoints(ScreenTextMeasurer(), chinese, rooms[r][c], Face(),
                                                    format.bold.value_or(false), size, least);
                fitted = whole > 0 ? std::min(fitted, whole) : 0;
            }
            shrink.wholeWordsEach = shrink.wholeWordsEach && fitted > 0;
            shrink.factor = std::min(shrink.factor, static_cast<double>(fitted > 0 ? fitted : least) / size);
        }
    }
    return shrink;
}

// A table no wider than width: wide margins or a gutter narrow the text, and
// a table that kept its own width would reach into them. Its columns shrink
// in proportion, and a picture keeps its shape inside its cell. Its text
// then takes the largest size, down to 5.5 pt, at which no number, unit or
// word breaks over two lines of its cell (a value cut in two reads as two).
void FitTable(WordTableLayout& table, int width)
{
    int grid = 0;
    for (const int w : table.gridTwips)
        grid += w;
    const int own = std::max(grid, table.widthTwips);
    if (own > width && own > 0) {
        int left = width;
        for (std::size_t i = 0; i < table.gridTwips.size(); ++i) {
            int& w = table.gridTwips[i];
            w = i + 1 < table.gridTwips.size() ? w * width / own : left;
            left -= w;
        }
        if (table.widthTwips > 0)
            table.widthTwips = table.widthTwips * width / own;
        // Rows as high as their share of a chart shrink with it.
        for (WordTableRow& row : table.rows)
            row.heightTwips = row.heightTwips * width / own;
    }
    const std::vector<std::vector<double>> rooms = CellRooms(table);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (std::size_t c = 0; c < table.rows[r].cells.size(); ++c) {
            WordTableCell& cell = table.rows[r].cells[c];
            const auto room = static_cast<float>(rooms[r][c]);
            if (!cell.picturePath.empty() && cell.pictureWidthPt > room && room > 0.0f) {
                cell.pictureHeightPt *= room / cell.pictureWidthPt;
                cell.pictureWidthPt = room;
            }
        }
    }

    // 5.5 pt: a twelve-column table of capacities still reads in print.
    constexpr int kSmallestHalfPoints = 11;
    // The word processor's padding is wide for a narrow column: a
    // millimetre is enough where a word would break otherwise.
    TextShrink measured = MeasureTextShrink(table, kSmallestHalfPoints);
    if (table.leftPaddingTwips < 0 && table.rightPaddingTwips < 0 && !measured.wholeWordsEach) {
        table.leftPaddingTwips = kTextPadding;
        table.rightPaddingTwips = kTextPadding;
        measured = MeasureTextShrink(table, kSmallestHalfPoints);
    }
    const double shrink = measured.factor;
    if (shrink >= 1.0)
        return;
    // The factor is a ratio of whole half-points: a hair added before the
    // floor keeps 22 x 15/22 at 15, not 14.
    const auto shrunk = [&](int size) {
        return std::max(std::min(size, kSmallestHalfPoints), static_cast<int>(std::floor(size * shrink + 1e-9)));
    };
    table.format.halfPoints = shrunk(table.format.halfPoints.value_or(20));
    for (WordTableRow& row : table.rows)
        for (WordTableCell& cell : row.cells)
            if (cell.format.halfPoints)
                cell.format.halfPoints = shrunk(*cell.format.halfPoints);
}

WordTableCell Cell(std::string text, int span = 1, int alignment = -1)
{
    WordTableCell c;
    c.text = std::move(text);
    c.span = span;
    c.alignment = alignment;
    return c;
}

WordTableCell TitleCell(std::string text, int span = 1, int alignment = -1)
{
    WordTableCell c = Cell(std::move(text), span, alignment);
    c.format = Bold(true);
    return c;
}

WordTableCell ItemCell(std::string text, int span = 1, int alignment = -1)
{
    WordTableCell c = Cell(std::move(text), span, alignment);
    c.format = Bold(false);
    return c;
}

struct Listed {
    std::string caption;
    std::string value;
};

// The ticked items of a group in item order; skip names an item left out.
template <std::size_t N, std::size_t M>
std::vector<Listed> Ticked(const std::array<int, M>& checks, const std::array<std::string, N>& captions,
                           const std::array<std::string, N>& values, std::size_t count, int skip = -1)
{
    std::vector<Listed> out;
    for (std::size_t i = 0; i < count && i < N && i < M; ++i)
        if (checks[i] != 0 && static_cast<int>(i) != skip)
            out.push_back({captions[i], values[i]});
    return out;
}

constexpr std::size_t kShownSensors = 6;

std::vector<Listed> ProjectItems(const CCaseReportModel& m, bool withTime)
{
    return Ticked(m.m_nProjectChecks, m.m_strProjectCaptions, m.m_strProjectValues, m.m_nProjectChecks.size(),
                  withTime ? -1 : CCaseReportModel::kTestTime);
}
std::vector<Listed> SensorItems(const CCaseReportModel& m)
{
    return Ticked(m.m_nSensorChecks, m.m_strSensorCaptions, m.m_strSensorValues, kShownSensors);
}
std::vector<Listed> PileItems(const CCaseReportModel& m)
{
    return Ticked(m.m_nPileChecks, m.m_strPileCaptions, m.m_strPileValues, m.m_nPileChecks.size());
}
std::vector<Listed> ResultItems(const CCaseReportModel& m)
{
    return Ticked(m.m_nResultChecks, m.m_strResultCaptions, m.m_strResultValues, m.m_nResultChecks.size());
}

// Two lists side by side under their titles, each cell half the table.
void AddTwoColumnBlock(std::vector<WordTableRow>& rows, const char* leftTitle, const std::vector<Listed>& left,
                       const char* rightTitle, const std::vector<Listed>& right)
{
    WordTableRow titles;
    titles.cells = {TitleCell(leftTitle, 2), TitleCell(rightTitle, 2)};
    rows.push_back(titles);
    const std::size_t n = std::max(left.size(), right.size());
    for (std::size_t k = 0; k < n; ++k) {
        WordTableRow row;
        row.cells.push_back(ItemCell(k < left.size() ? left[k].caption + ":" + left[k].value : "", 2));
        row.cells.push_back(ItemCell(k < right.size() ? right[k].caption + ":" + right[k].value : "", 2));
        rows.push_back(row);
    }
}

// A chart metafile of the nominal size drawn by draw over its whole
// rectangle.
bool DrawPicture(const CapacityReportPicture& picture, const EmfReference& reference,
                 const std::function<void(DeviceContext&, const LogicalRect&)>& draw)
{
    const double mmPerPixelX = static_cast<double>(reference.horzSizeMm) / std::max(1, reference.horzRes);
    const double mmPerPixelY = static_cast<double>(reference.vertSizeMm) / std::max(1, reference.vertRes);
    const int w = static_cast<int>(picture.widthMm / mmPerPixelX);
    const int h = static_cast<int>(picture.heightMm / mmPerPixelY);
    errno = 0;
    std::unique_ptr<EmfPaintDevice> emf = CreateEmfDC(picture.path, w, h, reference);
    if (!emf)
        return false;
    {
        QPainter painter(emf.get());
        DeviceContext dc(painter, false);
        draw(dc, LogicalRect{0, 0, w, h});
    }
    return emf->Close();
}

CapacityReportPicture MakePicture(const std::string& folder, const char* prefix, int widthPx, int heightPx)
{
    return {folder + "/" + prefix + ".emf", CCarryCapacityReport::NominalMm(widthPx),
            CCarryCapacityReport::NominalMm(heightPx)};
}

} // namespace

int CCarryCapacityReport::NominalMm(int pixels)
{
    // The same rounding down the metafiles' sizes have: 640 px is 169 mm.
    return static_cast<int>(pixels * 25.4 / 96.0);
}

void CCarryCapacityReport::GoToEnd()
{
    if (m_wdSel != nullptr)
        m_wdSel->EndKey(WordSelection::kStory, 0);
}

void CCarryCapacityReport::ShrinkTrailingParagraph()
{
    if (m_wdDoc == nullptr)
        return;
    // A table that fills its page would otherwise leave a page behind it
    // that holds nothing but this paragraph.
    const int mark = m_wdDoc->StoryLength() - 1;
    if (mark < 0 || m_wdDoc->ParagraphStart(mark) != mark)
        return;
    m_wdDoc->SetLineSpacing(mark, mark + 1, kTrailingLineTwips, "exact", false);
    RunFormat tiny;
    tiny.halfPoints = 2;
    m_wdDoc->ApplyRunFormat(mark, mark + 1, tiny);
}

int CCarryCapacityReport::StartNextItemPage()
{
    GoToEnd();
    // A picture, the result summary, may end the item: it keeps its line.
    if (m_wdSel->Start() > m_wdDoc->ParagraphStart(m_wdSel->Start()))
        m_wdSel->TypeParagraph();
    // The item's last paragraph takes no room, as the document's last one
    // does, and the next item starts on a new page in a paragraph of the
    // ordinary spacing, as the first item starts the document: in the
    // point-high paragraph its charts were cut to a point and its titles
    // ran over the table above.
    m_wdSel->TypeParagraph();
    const int start = m_wdSel->Start();
    const int mark = start - 1;
    m_wdDoc->SetLineSpacing(mark, mark + 1, kTrailingLineTwips, "exact", false);
    RunFormat tiny;
    tiny.halfPoints = 2;
    m_wdDoc->ApplyRunFormat(mark, mark + 1, tiny);
    m_wdDoc->ClearParagraphFormat(start, start + 1);
    return start;
}

void CCarryCapacityReport::NewParagraphAtEnd()
{
    if (m_wdSel == nullptr)
        return;
    m_wdSel->TypeParagraph();
    GoToEnd();
}

void CCarryCapacityReport::WriteSmallTableTitle(const std::string& title)
{
    m_wdSel->SetAlignment(1);
    SetReportFont(12.0f, true);
    const int start = m_wdSel->Start();
    m_wdSel->TypeText(title);
    GoToEnd();
    m_wdSel->TypeParagraph();
    // A title never ends a page whose next holds its table. Set on the
    // title alone: the paragraph typed after it would take the property.
    m_wdDoc->SetKeepWithNext(start, start);
    SetReportFont(7.0f, false);
}

WordTableLayout CCarryCapacityReport::SmallTable(int columns, int verticalAlignment)
{
    WordTableLayout table;
    table.gridTwips = EqualGrid(kTableWidth500, columns);
    table.format = ReportFont(7.0f, false);
    table.alignment = 1;
    table.verticalAlignment = verticalAlignment;
    // A small table stands whole under its title.
    table.keepTogether = true;
    return table;
}

void CCarryCapacityReport::SetReportFont(float size, bool bold)
{
    if (m_wdSel != nullptr)
        m_wdSel->SetFont(ReportFont(size, bold));
}

bool CCarryCapacityReport::InsertPictureHere(const CapacityReportPicture& picture)
{
    constexpr float kPointsPerMm = 72.0f / 25.4f;
    float width = static_cast<float>(picture.widthMm) * kPointsPerMm;
    float height = static_cast<float>(picture.heightMm) * kPointsPerMm;
    // A chart wider than the text between the margins shrinks to it, in
    // its own shape.
    const float room = static_cast<float>(TextWidthTwips()) / 20.0f;
    if (width > room && room > 0.0f) {
        height *= room / width;
        width = room;
    }
    return InsertPictureAtSelection(picture.path, width, height);
}

bool CCarryCapacityReport::AddTableInColumn(WordTableLayout table)
{
    if (table.borders && table.bottomPaddingTwips < 0)
        table.bottomPaddingTwips = kRuledRowPadding;
    FitTable(table, TextWidthTwips());
    return AddTable(table);
}

bool CCarryCapacityReport::ExportCaseReport(CCaseReportModel& model, const CPrintPageSettings& page,
                                            const CapacityReportSources& sources, std::string& error)
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr) {
        error = Tr("No document to write the report into.", "没有可写入报告的文档。");
        return false;
    }
    // The gutter moves the page's content as it does on the printed pages.
    SetPageMargins(static_cast<float>(page.GetTopMarginWithGutterMm()), static_cast<float>(page.GetLeftMarginWithGutterMm()),
                   static_cast<float>(page.m_nBottomMargin), static_cast<float>(page.m_nRightMargin));
    SetHeaderFooterDistance(static_cast<float>(page.m_nHeaderHeight), static_cast<float>(page.m_nFooterHeight));
    const int n = model.GetPageItemCount();
    for (int i = 0; i < n; ++i) {
        model.LoadItem(i);
        const int start = i > 0 ? StartNextItemPage() : 0;
        // The item's first paragraph is the one its page starts in.
        const int firstBlock = i > 0 ? BodyBlockCount() - 1 : 0;
        if (!BuildReport(model, sources, error)) {
            char prefix[96];
            std::snprintf(prefix, sizeof prefix, Tr("Report item %d: ", "报告项 %d："), i + 1);
            error = prefix + error;
            return false;
        }
        // Set once the item is written: each paragraph typed after its
        // first would take the page break over too.
        if (i > 0)
            m_wdDoc->SetPageBreakBefore(start, start + 1);
        // Charts of a fixed size would run over the page that wide margins
        // and a header and footer of several lines leave, and take the
        // tables under them to a page of their own.
        FitPicturesToPages(firstBlock, &page);
    }
    ShrinkTrailingParagraph();
    m_wdSel->HomeKey(WordSelection::kStory, 0);
    WriteHeaderFooter(page);
    return true;
}

bool CCarryCapacityReport::BuildReport(const CCaseReportModel& model, const CapacityReportSources& sources,
                                       std::string& error)
{
    const CaseReportDrawing data = MakeReportDrawing(model, sources.openCalc, sources.openRecord);
    const std::string& folder = sources.pictureFolder;
    const char* cannotDraw = Tr("the chart picture could not be made.", "无法生成曲线图片。");
    const char* cannotInsert = Tr("the chart picture could not be put into the document.", "无法将曲线图片插入文档。");

    if (CCaseReportModel::CountChecked(model.m_nCurveChecks, kResultKindCount) > 0) {
        static constexpr int kSizes[][2] = {{640, 480}, {640, 480}, {640, 480}, {450, 750}, {640, 640}};
        const int format = std::clamp(model.m_nFormat, 0, 4);
        const CapacityReportPicture chart =
            MakePicture(folder, "11TARVEXCASE", kSizes[format][0], kSizes[format][1]);
        const bool drawn = DrawPicture(chart, sources.reference, [&](DeviceContext& dc, const LogicalRect& rect) {
            dc.FillRect(rect, QBrush(Qt::white));
            if (format == 0)
                DrawResultCurves(dc, data, rect);
            else
                DrawFourWaveformChart(dc, data, rect, format <= 2 ? 1 : 0);
        });
        if (!drawn) {
            error = std::string(cannotDraw) + " " + WriteErrorText(chart.path, errno != 0 ? errno : EIO);
            return false;
        }
        bool written = false;
        switch (format) {
        case 0:
            written = WriteHeaderSections(model, chart, sources.twoHeaderRows);
            break;
        case 1:
            written = WriteCaseResult(model, chart);
            break;
        case 2:
            written = WriteCaseJcTable(model, chart, data.calc);
            break;
        case 3:
            written = WriteChartWithSections(model, chart);
            break;
        default:
            written = WriteChartWithSummary(model, chart);
            break;
        }
        std::remove(chart.path.c_str());
        if (!written) {
            error = cannotInsert;
            return false;
        }
        WriteValueNotes(data, FormatPageShownValues(model, format));
    }

    if (model.m_nCurveChecks[kOrigin] != 0 && model.m_nFormat == 0) {
        const CapacityReportPicture origin = MakePicture(folder, "33TARVEXCASE", 640, 480);
        const bool drawn = DrawPicture(origin, sources.reference, [&](DeviceContext& dc, const LogicalRect& rect) {
            dc.FillRect(rect, QBrush(Qt::white));
            DrawOriginCurves(dc, data, rect);
        });
        if (!drawn) {
            error = std::string(Tr("the picture of the measured channels could not be made.", "无法生成实测曲线图片。"))
                    + " " + WriteErrorText(origin.path, errno != 0 ? errno : EIO);
            return false;
        }
        GoToEnd();
        InsertSectionBreak();
        const bool written = WriteHeaderSections(model, origin, sources.twoHeaderRows);
        std::remove(origin.path.c_str());
        if (!written) {
            error = cannotInsert;
            return false;
        }
    }

    if (model.m_nCurveChecks[kResultInfo] != 0) {
        const CapacityReportPicture summary = MakePicture(folder, "22TARVEXCASE", kSummaryWidthPx, kSummaryHeightPx);
        const double mmPerPixelX =
            static_cast<double>(sources.reference.horzSizeMm) / std::max(1, sources.reference.horzRes);
        const double mmPerPixelY =
            static_cast<double>(sources.reference.vertSizeMm) / std::max(1, sources.reference.vertRes);
        const LogicalRect rect{0, 0, static_cast<int>(summary.widthMm / mmPerPixelX),
                               static_cast<int>(summary.heightMm / mmPerPixelY)};
        if (!SaveResultSummaryEmf(data, summary.path, rect)) {
            error = Tr("the result summary picture could not be made.", "无法生成结果汇总图片。");
            return false;
        }
        const bool written = WriteResultSummaryPage(summary);
        std::remove(summary.path.c_str());
        if (!written) {
            error = cannotInsert;
            return false;
        }
    }
    return true;
}

void CCarryCapacityReport::WriteValueNotes(const CaseReportDrawing& data, const std::vector<ShownCaseValue>& shown)
{
    if (data.calc == nullptr || data.record == nullptr)
        return;
    // The notes of the printed page under the values it explains: why a
    // marked capacity is none, why a marked RMX is the least with the span
    // scanned, and the drift correction's notice (every value above is
    // read from ZV).
    std::string notice;
    for (const std::string& note : CaseValueNotes(*data.record, *data.calc, shown, data.fileType))
        notice += (notice.empty() ? "" : " ") + note;
    if (notice.empty())
        return;
    GoToEnd();
    if (m_wdSel->Start() > m_wdDoc->ParagraphStart(m_wdSel->Start()))
        m_wdSel->TypeParagraph();
    m_wdSel->SetAlignment(0);
    SetReportFont(8.0f, false);
    m_wdSel->TypeText(notice);
    GoToEnd();
    m_wdSel->TypeParagraph();
}

bool CCarryCapacityReport::WriteResultSummaryPage(const CapacityReportPicture& picture)
{
    NewParagraphAtEnd();
    if (!InsertSectionBreak())
        return false;
    m_wdSel->SetAlignment(1);
    return InsertPictureHere(picture);
}

bool CCarryCapacityReport::WriteHeaderSections(const CCaseReportModel& model, const CapacityReportPicture& chart,
                                               bool twoHeaderRows)
{
    NewParagraphAtEnd();
    m_wdSel->SetAlignment(1);
    SetReportFont(9.0f, true);

    // One column split three ways in the header and two ways in the
    // blocks: the grid has the columns both splits make.
    const int width = TextWidthTwips();
    const int third = width / 3;
    const int sixth = width / 2 - third;
    WordTableLayout table;
    table.gridTwips = {third, sixth, width - 2 * third - sixth, third};
    // A millimetre between each text and its cell's lines.
    table.leftPaddingTwips = kTextPadding;
    table.rightPaddingTwips = kTextPadding;
    table.format = ReportFont(7.0f, false);
    table.alignment = 1;
    table.verticalAlignment = 1;

    // Each header field stands on one line of its cell, in 9 pt or as much
    // smaller (down to 6.5 pt) as it needs: a long project name wrapped a
    // Chinese name's last character alone onto a second line.
    const int headerRows = twoHeaderRows ? 2 : 1;
    for (int r = 0; r < headerRows; ++r) {
        WordTableRow row;
        for (int c = 0; c < 3; ++c) {
            const auto k = static_cast<std::size_t>(3 * r + c);
            const std::string text = model.m_strHeaderCaptions[k] + ":" + model.m_strHeaderValues[k];
            const int cellTwips = c == 1 ? width - 2 * third : third;
            const double roomPt = static_cast<double>(cellTwips - 2 * kTextPadding) / 20.0;
            WordTableCell cell = Cell(text, c == 1 ? 2 : 1);
            cell.format = ReportFont(9.0f, true);
            const int fitted = FittingHalfPoints(ScreenTextMeasurer(), {text}, roomPt, Face(), true, 18, 13);
            cell.format.halfPoints = fitted > 0 ? fitted : 13;
            row.cells.push_back(cell);
        }
        table.rows.push_back(row);
    }
    WordTableRow chartRow;
    WordTableCell chartCell = Cell("", 4);
    chartCell.picturePath = chart.path;
    constexpr float kPointsPerMm = 72.0f / 25.4f;
    chartCell.pictureWidthPt = static_cast<float>(chart.widthMm) * kPointsPerMm;
    chartCell.pictureHeightPt = static_cast<float>(chart.heightMm) * kPointsPerMm;
    chartRow.cells.push_back(chartCell);
    table.rows.push_back(chartRow);

    AddTwoColumnBlock(table.rows, Tr("Project", "工程信息"), ProjectItems(model, false),
                      Tr("Sensor Information", "传感器参数"), SensorItems(model));
    AddTwoColumnBlock(table.rows, Tr("Pile Information", "桩参数信息"), PileItems(model),
                      Tr("Calculation Results", "计算结果"), ResultItems(model));
    const bool added = AddTableInColumn(table);
    GoToEnd();
    return added;
}

bool CCarryCapacityReport::WriteChartWithSections(const CCaseReportModel& model, const CapacityReportPicture& chart)
{
    NewParagraphAtEnd();
    m_wdSel->SetAlignment(1);
    SetReportFont(9.0f, true);

    WordTableLayout table;
    table.gridTwips = {kChartColumn, kCaptionColumn, kValueColumn};
    table.widthTwips = kTableWidth500;
    table.borders = false;
    table.leftPaddingTwips = 0;
    table.rightPaddingTwips = 0;
    table.format = ReportFont(9.0f, true);
    table.verticalAlignment = 1;

    // Results, pile, project (with the time) and sensor, each under its
    // title; the chart stands beside all of them.
    struct Section {
        const char* title;
        std::vector<Listed> items;
    };
    const Section sections[] = {{Tr("Calculation Results", "计算结果"), ResultItems(model)},
                                {Tr("Pile Information", "桩参数信息"), PileItems(model)},
                                {Tr("Project", "工程信息"), ProjectItems(model, true)},
                                {Tr("Sensor Information", "传感器参数"), SensorItems(model)}};
    for (const Section& s : sections) {
        WordTableRow title;
        title.cells = {Cell(""), TitleCell(s.title, 1, 0), Cell("", 1, 2)};
        table.rows.push_back(title);
        for (const Listed& item : s.items) {
            WordTableRow row;
            row.cells = {Cell(""), ItemCell(item.caption, 1, 0), ItemCell(item.value, 1, 2)};
            table.rows.push_back(row);
        }
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        table.rows[r].cells[0].verticalMerge = r == 0 ? 1 : 2;
    WordTableCell& chartCell = table.rows[0].cells[0];
    chartCell.alignment = 1;
    chartCell.picturePath = chart.path;
    constexpr float kPointsPerMm = 72.0f / 25.4f;
    chartCell.pictureWidthPt = static_cast<float>(chart.widthMm) * kPointsPerMm;
    chartCell.pictureHeightPt = static_cast<float>(chart.heightMm) * kPointsPerMm;
    // The chart is taller than the lists' rows: a word processor would add
    // the difference to the last row alone. Each row takes its share, so
    // the lists run evenly down beside the chart.
    const int share = static_cast<int>(chartCell.pictureHeightPt * 20.0f) / static_cast<int>(table.rows.size());
    for (WordTableRow& row : table.rows)
        row.heightTwips = share;
    const bool added = AddTableInColumn(table);
    GoToEnd();
    return added;
}

bool CCarryCapacityReport::WriteResultHead(const CCaseReportModel& model, const std::string& title)
{
    NewParagraphAtEnd();
    WriteSmallTableTitle(title);
    WordTableLayout table = SmallTable(9, 1);
    // The pile ID takes two shares of the width: a long ID then wraps at
    // its hyphens, as on the printed page, rather than inside a word.
    std::vector<int> grid = EqualGrid(kTableWidth500, 10);
    grid[1] += grid[0];
    grid.erase(grid.begin());
    table.gridTwips = grid;
    for (int r = 0; r < 2; ++r) {
        WordTableRow row;
        for (int c = 0; c < 9; ++c)
            row.cells.push_back(Cell(model.m_strPileTable[static_cast<std::size_t>(9 * r + c)]));
        table.rows.push_back(row);
    }
    const std::string unit = model.m_strForceUnit;
    const std::string& rsp = model.m_strResultValues[kResultRsp];
    const std::string& rmx = model.m_strResultValues[kResultRmx];
    const std::string& rsu = model.m_strResultValues[kResultRsu];
    WordTableRow capacity;
    capacity.cells = {Cell(std::string(Tr("CASE Ultimate Capacity(", "CASE 极限承载力(")) + unit + ")", 2, 0),
                      Cell(rsp + " (RSP);     " + rmx + " (RMX);     " + rsu + " (RSU)" +
                               (IsMarkedNoCapacity(rsp) || IsMarkedNoCapacity(rmx) || IsMarkedNoCapacity(rsu)
                                    ? "     " + NoCapacityBrief(g_UiLanguage != 1)
                                    : std::string()) +
                               (IsMarkedAtLeast(rmx) ? "     " + RmxAtLeastBrief(g_UiLanguage != 1) : std::string()),
                           7, 0)};
    table.rows.push_back(capacity);
    const std::string& beta = model.m_strResultValues[CCaseReportModel::kIntegrity];
    WordTableRow betaRow;
    betaRow.cells = {Cell(model.m_strResultCaptions[CCaseReportModel::kIntegrity], 2, 0),
                     Cell((model.m_nBetaMode == 1 ? "BETA / LEVEL = " : "BETA = ") + beta, 7, 0)};
    table.rows.push_back(betaRow);
    return AddTableInColumn(table);
}

bool CCarryCapacityReport::WriteHeaderBlockGrid(const CCaseReportModel& model)
{
    WordTableLayout table;
    table.gridTwips = EqualGrid(kTableWidth500, kGridColumns);
    table.borders = false;
    table.leftPaddingTwips = kGridLeftPadding;
    table.rightPaddingTwips = kGridRightPadding;
    table.alignment = 0;
    table.verticalAlignment = 0;
    table.format = ReportFont(10.0f, false);
    for (std::size_t r = 0; r < 3; ++r) {
        WordTableRow row;
        for (std::size_t g = 0; g < 3; ++g) {
            // The block's one slot without a caption gets no colon either.
            const std::string& caption = model.m_strHeaderBlock[6 * r + g];
            row.cells.push_back(Cell(caption, 4));
            row.cells.push_back(Cell(caption.empty() ? "" : ":"));
            row.cells.push_back(Cell(model.m_strHeaderBlock[6 * r + 3 + g], g < 2 ? 6 : 4));
        }
        table.rows.push_back(row);
    }
    const bool added = AddTableInColumn(table);
    GoToEnd();
    return added;
}

bool CCarryCapacityReport::WriteCaseResult(const CCaseReportModel& model, const CapacityReportPicture& chart)
{
    // The English report gets the English title its printed page has.
    if (!WriteResultHead(model, Tr("Case Result", "CASE  结果")))
        return false;
    GoToEnd();
    m_wdSel->TypeParagraph();
    m_wdSel->SetAlignment(1);
    if (!InsertPictureHere(chart))
        return false;
    for (int i = 0; i < kGapParagraphs; ++i) {
        GoToEnd();
        m_wdSel->TypeParagraph();
    }
    return WriteHeaderBlockGrid(model);
}

bool CCarryCapacityReport::WriteCaseJcTable(const CCaseReportModel& model, const CapacityReportPicture& chart,
                                            const CCaseCalc* calc)
{
    if (!WriteResultHead(model, Tr("Case Result", "Case 结果")))
        return false;
    GoToEnd();
    m_wdSel->SetAlignment(1);
    if (!InsertPictureHere(chart))
        return false;
    GoToEnd();
    m_wdSel->TypeParagraph();
    WriteSmallTableTitle(JcTableTitle());

    // The item's own capacities in the report's force unit, with the
    // decimals of the printed page, so that the two agree.
    WordTableLayout table = SmallTable(12, 0);
    const std::string& unit = model.m_strForceUnit;
    const std::string captions[] = {"Case Jc", "RSP(" + unit + ")", "RMX(" + unit + ")", "RSU(" + unit + ")"};
    std::array<WordTableRow, 4> rows;
    for (std::size_t r = 0; r < rows.size(); ++r)
        rows[r].cells.push_back(Cell(captions[r]));
    const float factor = unit == "t" ? 1.0f / (model.m_fGravity > 0.0f ? model.m_fGravity : 9.8f) : 1.0f;
    auto text = [](const char* format, float v) {
        char buf[48];
        std::snprintf(buf, sizeof buf, format, static_cast<double>(v));
        return std::string(buf);
    };
    if (calc != nullptr) {
        for (const JcTableRow& jc : ComputeJcTable(*calc)) {
            rows[0].cells.push_back(Cell(text("%.1f", jc.jc)));
            // A capacity below 0 is marked as none, an RMX whose scan the
            // record cut short as the least it can be, as on the printed page.
            rows[1].cells.push_back(Cell(CapacityText(jc.rsp * factor)));
            rows[2].cells.push_back(Cell(AtLeastText(jc.rmxAtLeast, CapacityText(jc.rmx * factor))));
            rows[3].cells.push_back(Cell(CapacityText(jc.rsu * factor)));
        }
    }
    table.rows.assign(rows.begin(), rows.end());
    if (!AddTableInColumn(table))
        return false;
    GoToEnd();
    m_wdSel->TypeParagraph();
    return WriteHeaderBlockGrid(model);
}

bool CCarryCapacityReport::WriteChartWithSummary(const CCaseReportModel& model, const CapacityReportPicture& chart)
{
    NewParagraphAtEnd();
    m_wdSel->SetAlignment(1);
    SetReportFont(9.0f, false);
    if (!InsertPictureHere(chart))
        return false;
    for (int i = 0; i < kGapParagraphs; ++i) {
        GoToEnd();
        m_wdSel->TypeParagraph();
    }
    WordTableLayout table;
    table.gridTwips = EqualGrid(kTableWidth450, kGridColumns);
    table.borders = false;
    table.leftPaddingTwips = kGridLeftPadding;
    table.rightPaddingTwips = kGridRightPadding;
    table.format = ReportFont(9.0f, false);
    for (std::size_t r = 0; r < 5; ++r) {
        WordTableRow row;
        row.heightTwips = kSummaryRowHeight;
        row.exactHeight = false;
        for (std::size_t g = 0; g < 3; ++g) {
            row.cells.push_back(Cell(model.m_strResultBlock[6 * r + 2 * g], 4, 0));
            row.cells.push_back(Cell(":", 1, 0));
            // The first group's values (the pile ID among them) take half
            // the gap after them too, so that a long ID needs less shrinking
            // to keep its words whole; the other half keeps the value, set
            // right, apart from the next caption.
            row.cells.push_back(Cell(model.m_strResultBlock[6 * r + 2 * g + 1], g == 0 ? 5 : 4, 2));
            if (g < 2)
                row.cells.push_back(Cell("", g == 0 ? 1 : 2, 0));
        }
        table.rows.push_back(row);
    }
    const bool added = AddTableInColumn(table);
    GoToEnd();
    return added;
}
