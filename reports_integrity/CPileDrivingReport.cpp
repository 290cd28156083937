// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPileDrivingReport.h"

#include "AppSettings.h"
#include "CDrawPileDrivingReport.h"
#include "CPileDrivingPrintContent.h"
#include "CPileDrivingStats.h"
#include "CPrintPageSettings.h"
#include "CReportDictionary.h"
#include "CWordOffice.h"
#include "FileErrorMessage.h"
#include "PileDrivingReportLayout.h"
#include "TextMeasurer.h"
#include "WordDocument.h"
#include "WordSelection.h"
#include "WordTableBuilder.h"

#include <QDir>
#include <QTemporaryDir>

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

constexpr float kPointsPerMm = 72.0f / 25.4f;
// The title line of a table page: 14 pt.
constexpr int kTitleHalfPoints = 28;
// What the figure page's caption line and the paragraph after the picture
// take of the page's height, with room to spare so the picture never spills
// onto a page of its own.
constexpr float kFigureCaptionMm = 14.0f;
// 9 pt in half points: twelve columns of blow values in bold 10.5 pt wrap
// inside their cells, and a table page would then spill onto the next.
constexpr int kTableHalfPoints = 18;

RunFormat TableFont(const std::string& name, bool bold)
{
    RunFormat format;
    format.eastAsiaFont = name;
    format.asciiFont = "Times New Roman";
    format.otherFont = "Times New Roman";
    format.halfPoints = kTableHalfPoints;
    format.bold = bold;
    return format;
}

// Narrow left and right cell margins (1.4 pt instead of 5.4 pt) keep a
// caption such as "ETR(%)" on one line in its twelfth of the page.
constexpr int kNarrowCellMarginTwips = 28;
// A word processor's own cell margin on either side.
constexpr double kWordCellPaddingPt = 5.4;
// 6 pt, the least size a table's text takes to keep its words whole.
constexpr int kSmallestHalfPoints = 12;

// The largest size, from size down to 6 pt, at which text stands on one
// line of roomPt points; 6 pt when none does. A table sets its Latin text in
// Times New Roman and the rest in the report's face.
int SizeFitting(const std::string& text, double roomPt, const std::string& face, bool bold, int size)
{
    const bool latin = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    const int fitted = FittingHalfPoints(ScreenTextMeasurer(), {text}, roomPt, latin ? "Times New Roman" : face, bold,
                                         size, kSmallestHalfPoints);
    return fitted > 0 ? fitted : kSmallestHalfPoints;
}

// A word processor's line break in a cell is a new paragraph.
std::string CellText(std::string text)
{
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1))
        text.replace(at, 2, "\r");
    return text;
}

class PileDrivingWordWriter : public CWordOffice {
public:
    PileDrivingWordWriter(const CPileDrivingPrintContent& content, CPileDrivingReportDictionary& dictionary,
                          const CDrawPileDrivingReport& figures)
        : m_content(content), m_dictionary(dictionary), m_figures(figures)
    {
    }

    void WriteTablePages(int headerExtraRows, float widthPt)
    {
        const std::vector<DrivingTablePage> pages =
            PaginateBlowTable(m_figures.BlowCount(), m_content.m_nRowsPerPage, headerExtraRows);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            WriteTitle();
            WriteHeaderTable(widthPt);
            WriteBlowTable(pages[p], widthPt);
            // Each note a paragraph of its own under the table, in the
            // table's face and size at least, wrapped by the word processor.
            if (pages[p].average) {
                for (const std::string& note : m_figures.TableNotes()) {
                    m_wdSel->EndKey(WordSelection::kStory, 0);
                    m_wdSel->SetFont(TableFont(m_content.GetFontName(), false));
                    m_wdSel->TypeText(note);
                    m_wdSel->TypeParagraph();
                }
            }
            if (p + 1 < pages.size() || m_content.m_nFigurePageCount > 0)
                NewPage();
        }
    }

    bool WriteFigurePages(float widthMm, float heightMm)
    {
        if (m_content.m_nFigurePageCount <= 0)
            return true;
        m_wdSel->EndKey(WordSelection::kStory, 0);
        m_wdSel->SetFont(TableFont(m_content.GetFontName(), true));
        const int caption = m_wdSel->Start();
        m_wdSel->TypeText(g_UiLanguage == 1 ? "Figure" : "附图");
        m_wdSel->TypeParagraph();
        // The caption goes on the page of the figure under it.
        m_wdDoc->SetKeepWithNext(caption, caption);
        // A figure that cannot pass through the temporary folder leaves the
        // report incomplete: it is refused, naming the temporary, rather
        // than saved over the engineer's old one without its charts.
        QTemporaryDir folder;
        if (!folder.isValid()) {
            ShowWriteErrorMessage(QDir::tempPath().toStdString(), errno != 0 ? errno : EIO);
            return false;
        }
        for (int i = 0; i < m_content.m_nFigurePageCount; ++i) {
            // A metafile keeps the charts' lines and texts sharp at any zoom.
            const QString file = folder.filePath(QStringLiteral("figure%1.emf").arg(i));
            errno = 0;
            if (!m_figures.ExportFigureEmf(i, static_cast<int>(widthMm), static_cast<int>(heightMm),
                                           file.toStdString())) {
                ShowWriteErrorMessage(file.toStdString(), errno != 0 ? errno : EIO);
                return false;
            }
            m_wdSel->EndKey(WordSelection::kStory, 0);
            InsertPictureAtSelection(file.toStdString(), widthMm * kPointsPerMm, heightMm * kPointsPerMm);
            m_wdSel->EndKey(WordSelection::kStory, 0);
            if (i + 1 < m_content.m_nFigurePageCount)
                NewPage();
        }
        return true;
    }

private:
    std::string Value(const std::string& caption) const { return m_dictionary.Lookup(caption, std::string()); }

    void WriteTitle()
    {
        m_wdSel->EndKey(WordSelection::kStory, 0);
        RunFormat title = TableFont(m_content.GetFontName(), true);
        title.halfPoints = kTitleHalfPoints;
        m_wdSel->SetFont(title);
        m_wdSel->SetAlignment(1);
        const int titleStart = m_wdSel->Start();
        m_wdSel->TypeText(DrivingReportTitle(g_UiLanguage == 1));
        m_wdSel->TypeParagraph();
        // The title stands on the page of the tables it heads.
        m_wdDoc->SetKeepWithNext(titleStart, titleStart);
        m_wdSel->SetAlignment(0);
    }

    // The captions of the blow table in bold over its regular values.
    void BoldCaptionRow(const WordTableBuilder& table, tinyxml2::XMLElement* element, int columns) const
    {
        for (int c = 1; c <= columns; ++c) {
            tinyxml2::XMLElement* cell = table.CellElement(element, 1, c);
            if (cell == nullptr)
                continue;
            for (tinyxml2::XMLElement* p = cell->FirstChildElement("w:p"); p != nullptr;
                 p = p->NextSiblingElement("w:p")) {
                for (tinyxml2::XMLElement* r = p->FirstChildElement("w:r"); r != nullptr;
                     r = r->NextSiblingElement("w:r")) {
                    tinyxml2::XMLElement* rPr = r->FirstChildElement("w:rPr");
                    if (rPr == nullptr) {
                        rPr = r->GetDocument()->NewElement("w:rPr");
                        r->InsertFirstChild(rPr);
                    }
                    for (tinyxml2::XMLElement* b = rPr->FirstChildElement("w:b"); b != nullptr;
                         b = rPr->FirstChildElement("w:b"))
                        rPr->DeleteChild(b);
                    // In the order the format wants: right after the fonts.
                    tinyxml2::XMLElement* bold = r->GetDocument()->NewElement("w:b");
                    if (tinyxml2::XMLElement* fonts = rPr->FirstChildElement("w:rFonts"))
                        rPr->InsertAfterChild(fonts, bold);
                    else
                        rPr->InsertFirstChild(bold);
                }
            }
        }
    }

    void WriteHeaderTable(float widthPt)
    {
        const std::vector<HeaderRowCells> rows = LayoutHeaderTable(m_content);
        if (rows.empty())
            return;
        WordTableBuilder table(static_cast<int>(rows.size()), kHeaderGridColumns, widthPt);
        // The size at which every word of every cell stands whole in its
        // cell (9 pt down to 6 pt): "Instrument" broke over two lines in
        // the narrower column of a page with a gutter.
        int size = kTableHalfPoints;
        const auto fit = [&](const std::string& text, int span) {
            const double room = static_cast<double>(widthPt) * span / kHeaderGridColumns - 2.0 * kWordCellPaddingPt;
            for (const std::string& run : UnbreakableRuns(text))
                size = SizeFitting(run, room, m_content.GetFontName(), true, size);
        };
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const int row = static_cast<int>(r) + 1;
            // Merging from the right keeps the left cells' numbers.
            for (auto it = rows[r].items.rbegin(); it != rows[r].items.rend(); ++it) {
                const std::string caption = CPileDrivingPrintContent::GetProjectItemCaption(it->item);
                table.SetText(row, it->valueColumn + 1, Value(caption));
                table.Merge(row, it->valueColumn + 1, row, it->valueColumn + it->valueSpan);
                table.SetText(row, it->captionColumn + 1, caption);
                table.Merge(row, it->captionColumn + 1, row, it->captionColumn + it->captionSpan);
                fit(Value(caption), it->valueSpan);
                fit(caption, it->captionSpan);
            }
        }
        m_wdSel->EndKey(WordSelection::kStory, 0);
        RunFormat font = TableFont(m_content.GetFontName(), true);
        font.halfPoints = size;
        WordDocument::KeepTableTogether(table.Insert(*m_wdDoc, m_wdSel->Start(), font, 1));
        m_wdSel->EndKey(WordSelection::kStory, 0);
        m_wdSel->TypeParagraph();
    }

    void WriteBlowTable(const DrivingTablePage& page, float widthPt)
    {
        const std::vector<std::int32_t> outOfOrder = DrivingOutOfDepthOrder(m_figures.Blows());
        const std::vector<int> columns = ShownColumns(m_content);
        if (columns.empty())
            return;
        const int dataRows = page.count + (page.average ? 1 : 0);
        WordTableBuilder table(1 + dataRows, static_cast<int>(columns.size()), widthPt);
        // The table's size, or a smaller one (down to 6 pt) at which every
        // line of a column's caption (bold) and each of its values fits the
        // column on one line: a narrow page (wide margins, a gutter) then
        // sets the blow table smaller rather than break a number over two
        // lines.
        const double room = static_cast<double>(widthPt) / static_cast<double>(columns.size())
                            - 2.0 * kNarrowCellMarginTwips / 20.0;
        int size = kTableHalfPoints;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::string caption = m_content.GetColumnCaption(columns[c]);
            table.SetText(1, static_cast<int>(c) + 1, CellText(caption));
            for (std::size_t from = 0; from <= caption.size();) {
                const std::size_t at = std::min(caption.find("\r\n", from), caption.size());
                size = SizeFitting(caption.substr(from, at - from), room, m_content.GetFontName(), true, size);
                from = at + 2;
            }
        }
        for (int r = 0; r < dataRows; ++r) {
            const int index = page.first + r;
            if (r < page.count) {
                const PileDrivingBlowRecord& blow = m_figures.Blows()[static_cast<std::size_t>(index)].average;
                m_dictionary.SetBlowValues(index + 1, blow, false,
                                           std::binary_search(outOfOrder.begin(), outOfOrder.end(), blow.blowNumber));
            }
            else
                m_dictionary.SetBlowValues(index + 1, CPileDrivingStats::AverageAll(m_figures.Blows()),
                                           DrivingNoCapacityBlows(m_figures.Blows()) > 0);
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const std::string value = Value(m_content.GetColumnCaption(columns[c]));
                table.SetText(r + 2, static_cast<int>(c) + 1, value);
                size = SizeFitting(value, room, m_content.GetFontName(), false, size);
            }
        }
        m_wdSel->EndKey(WordSelection::kStory, 0);
        // The values in regular weight, their captions bold.
        RunFormat font = TableFont(m_content.GetFontName(), false);
        font.halfPoints = size;
        tinyxml2::XMLElement* element = table.Insert(*m_wdDoc, m_wdSel->Start(), font, 1, kNarrowCellMarginTwips);
        if (element != nullptr)
            BoldCaptionRow(table, element, static_cast<int>(columns.size()));
        // The column captions never end a page without a blow under them.
        WordDocument::KeepFirstRowWithNext(element);
        m_wdSel->EndKey(WordSelection::kStory, 0);
    }

    const CPileDrivingPrintContent& m_content;
    CPileDrivingReportDictionary& m_dictionary;
    const CDrawPileDrivingReport& m_figures;
};

} // namespace

bool WritePileDrivingReport(const CPileDrivingPrintContent& content, CPileDrivingReportDictionary& dictionary,
                            const CDrawPileDrivingReport& figures, int headerExtraRows, const std::string& path,
                            bool show)
{
    if (content.m_nTablePageCount + content.m_nFigurePageCount <= 0)
        return false;
    PileDrivingWordWriter writer(content, dictionary, figures);
    if (!writer.NewDocument(""))
        return false;
    const CPrintPageSettings* settings = content.GetPageSettings();
    // The document's margins, gutter and band distances are the report's,
    // as on the printed pages, so the tables and figures measured on the
    // printable width fit between them.
    if (settings != nullptr) {
        writer.SetPageMargins(static_cast<float>(settings->GetTopMarginWithGutterMm()),
                              static_cast<float>(settings->GetLeftMarginWithGutterMm()),
                              static_cast<float>(settings->m_nBottomMargin),
                              static_cast<float>(settings->m_nRightMargin));
        writer.SetHeaderFooterDistance(static_cast<float>(settings->m_nHeaderHeight),
                                       static_cast<float>(settings->m_nFooterHeight));
    }
    const float widthMm = settings != nullptr ? static_cast<float>(settings->GetPrintableWidthMm()) : 170.0f;
    writer.WriteTablePages(headerExtraRows, widthMm * kPointsPerMm);
    // A figure fills the text area below its caption line: the page's
    // width and height inside the margins (and the header and footer), as
    // the printed figure page has it, so its charts keep their shape.
    float heightMm = 297.0f - 27.0f;
    if (settings != nullptr) {
        const LogicalRect area = CDrawPileDrivingReport::A4PrintArea(*settings);
        heightMm = static_cast<float>(area.top - area.bottom) / 10.0f;
    }
    // A header or footer of several lines takes more of the Word page than
    // of the printed one, where its band is one line: the figure keeps to
    // the room the word processor leaves it, or it would go on to a page
    // of its own and leave its caption alone.
    if (const float roomPt = writer.PageRoomPt(settings); roomPt > 0.0f)
        heightMm = std::min(heightMm, roomPt / kPointsPerMm);
    if (!writer.WriteFigurePages(widthMm, std::max(widthMm / 2.0f, heightMm - kFigureCaptionMm))) {
        writer.ReleaseAll();
        return false;
    }
    if (settings != nullptr)
        writer.WriteHeaderFooter(*settings);
    const bool saved = writer.SaveAs(path);
    if (saved && show)
        writer.ShowApplication();
    writer.ReleaseAll();
    return saved;
}
