// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The operations the reports fill and page their documents with: tables
// and cells, bookmarks, pictures, page breaks and copies of pages.
#include "CWordOffice.h"

#include "MathOperation.h"
#include "PictureExport.h"
#include "TextMeasurer.h"
#include "WordCellGeometry.h"
#include "WordXml.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using tinyxml2::XMLElement;

namespace {

// The picture export writes pictures of a few megabytes, and refuses one
// larger than this before it draws it.
constexpr std::streamoff kMaxPictureBytes = kMaxWordPictureBytes;

// Collects the direct children of the given name in document order, so callers can index rows,
// cells and grid columns; a null parent gives an empty vector.
std::vector<XMLElement*> Children(XMLElement* parent, const char* name)
{
    std::vector<XMLElement*> out;
    for (XMLElement* c = parent != nullptr ? parent->FirstChildElement(name) : nullptr; c != nullptr;
         c = c->NextSiblingElement(name))
        out.push_back(c);
    return out;
}

// Reads the whole file in binary into bytes, taking its size by seeking to the end. It fails when
// the file cannot be opened, is empty, or is larger than kMaxPictureBytes, so a picture that is
// too large never reaches the document.
bool ReadFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg yields -1, which this test also rejects.
    if (size <= 0 || size > kMaxPictureBytes)
        return false;
    in.seekg(0);
    // The string is sized before the read so the data lands straight in its buffer; a short read
    // makes the stream false, and so does the result.
    bytes.resize(static_cast<std::size_t>(size));
    return static_cast<bool>(in.read(bytes.data(), static_cast<std::streamsize>(size)));
}

// An enhanced metafile starts with its header record (type 1) carrying
// the signature " EMF" at byte 40; its frame, in hundredths of a
// millimetre, is the picture's size. False for anything else, or a frame
// that is empty or implausibly large.
bool EmfFrameMm(const std::string& bytes, double& widthMm, double& heightMm)
{
    // Every field read below lies within the first 44 bytes, so a shorter buffer is not a metafile
    // header and returns false.
    if (bytes.size() < 88)
        return false;
    // Assembles a little-endian 32-bit word: the byte at at+3 is shifted in first and ends up most
    // significant, so bytes 01 00 00 00 give 1.
    const auto u32 = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return v;
    };
    // Frame coordinates are signed, so a frame may start left of or above zero and still give a
    // positive width.
    const auto i32 = [&u32](std::size_t at) { return static_cast<std::int32_t>(u32(at)); };
    if (u32(0) != 1 || u32(40) != 0x464D4520u)
        return false;
    // Width is the frame's right edge (byte 32) less its left edge (byte 24), and height is byte
    // 36 less byte 28. For example, a left of 0 and a right of 21000 hundredths give 210 mm.
    const double w = (static_cast<double>(i32(32)) - static_cast<double>(i32(24))) / 100.0;
    const double h = (static_cast<double>(i32(36)) - static_cast<double>(i32(28))) / 100.0;
    // Ten metres of paper is no report picture.
    if (!(w > 0.0) || !(h > 0.0) || w > 10000.0 || h > 10000.0)
        return false;
    widthMm = w;
    heightMm = h;
    return true;
}

} // namespace

// Gives a cell's width in points. A preferred width in twips (dxa) wins outright. Otherwise the
// cell's start column is found from gridBefore plus the spans of the cells before it, and the
// tblGrid columns it spans are summed. For example, gridBefore 1 and one earlier cell of span 2
// put it at column 3, and a span of 2 adds gridCol 3 and 4. Reckoner::Table in the page-fit code
// measures cell text at this width.
float CellWidthPoints(XMLElement* cell)
{
    const XMLElement* tcPr = cell->FirstChildElement("w:tcPr");
    const XMLElement* tcW = tcPr != nullptr ? tcPr->FirstChildElement("w:tcW") : nullptr;
    const char* type = tcW != nullptr ? tcW->Attribute("w:type") : nullptr;
    if (tcW != nullptr && type != nullptr && std::strcmp(type, "dxa") == 0 && WordXml::IntAttribute(tcW, "w:w", 0) > 0)
        return static_cast<float>(WordXml::IntAttribute(tcW, "w:w")) / 20.0f;
    XMLElement* row = cell->Parent()->ToElement();
    XMLElement* table = row != nullptr && row->Parent() != nullptr ? row->Parent()->ToElement() : nullptr;
    // A cell outside a table has no grid to read, so it measures 0.
    if (table == nullptr)
        return 0.0f;
    auto span = [](const XMLElement* c) {
        const XMLElement* pr = c->FirstChildElement("w:tcPr");
        const XMLElement* g = pr != nullptr ? pr->FirstChildElement("w:gridSpan") : nullptr;
        // A missing or non-positive gridSpan counts as one column, so the column index always
        // advances.
        return std::max(1, g != nullptr ? WordXml::IntAttribute(g, "w:val", 1) : 1);
    };
    int column = 0;
    const XMLElement* trPr = row->FirstChildElement("w:trPr");
    if (const XMLElement* before = trPr != nullptr ? trPr->FirstChildElement("w:gridBefore") : nullptr)
        column = std::max(0, WordXml::IntAttribute(before, "w:val", 0));
    for (const XMLElement* c = row->FirstChildElement("w:tc"); c != nullptr && c != cell; c = c->NextSiblingElement("w:tc"))
        column += span(c);
    const std::vector<XMLElement*> grid = Children(table->FirstChildElement("w:tblGrid"), "w:gridCol");
    int twips = 0;
    // Columns past the end of the grid are not counted, so a span that overruns tblGrid measures
    // only the columns that exist.
    for (int i = column; i < column + span(cell) && i < static_cast<int>(grid.size()); ++i)
        twips += WordXml::IntAttribute(grid[static_cast<std::size_t>(i)], "w:w", 0);
    return static_cast<float>(twips) / 20.0f;
}

// Resolves the table whose span m_wdTable holds, as set by SelectTable and AddTable; it is null
// when there is no document or no such span.
XMLElement* CWordOffice::CurrentTable()
{
    if (m_wdDoc == nullptr || !m_wdTable)
        return nullptr;
    return m_wdDoc->TableAt(m_wdTable->start);
}

// Counts the tables whose position span overlaps the selection. A collapsed selection is widened
// to one position, so a caret inside a table still counts it. For example, a caret at 10 and a
// table spanning 5 to 20 give to = 11, and 5 < 11 and 10 < 20 hold.
int CWordOffice::GetSelectionTableCount()
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr)
        return 0;
    const int from = m_wdSel->Start();
    const int to = std::max(m_wdSel->End(), from + 1);
    int count = 0;
    for (XMLElement* table : m_wdDoc->Tables()) {
        int start = 0, end = 0;
        if (m_wdDoc->TableSpan(table, start, end) && start < to && from < end)
            ++count;
    }
    return count;
}

// The index is 1-based over Tables(). On success both m_wdTable and the selection cover the whole
// table, so CellOf and the cell methods work on it afterwards.
bool CWordOffice::SelectTable(const int& index)
{
    if (m_wdDoc == nullptr)
        return false;
    const std::vector<XMLElement*> tables = m_wdDoc->Tables();
    if (index < 1 || index > static_cast<int>(tables.size()))
        return false;
    int start = 0, end = 0;
    if (!m_wdDoc->TableSpan(tables[static_cast<std::size_t>(index - 1)], start, end))
        return false;
    m_wdTable = m_wdDoc->NewSpan(start, end);
    m_wdSel->SetRange(start, end);
    return true;
}

// Returns the current table's 1-based position among Tables(). It returns -1 when there is no
// current table or it is not in the list, and 0 when the document lists no tables.
int CWordOffice::GetCurrentTableIndex()
{
    XMLElement* table = CurrentTable();
    if (table == nullptr)
        return -1;
    const std::vector<XMLElement*> tables = m_wdDoc->Tables();
    if (tables.empty())
        return 0;
    const auto it = std::find(tables.begin(), tables.end(), table);
    return it == tables.end() ? -1 : static_cast<int>(it - tables.begin()) + 1;
}

// Finds the table that holds the bookmark's start position, selects that table's span and returns
// its 1-based index. m_wdTable is left as it was, so CellOf still addresses the previously current
// table.
int CWordOffice::FindTableByBookmark(const std::string& name)
{
    int mark = 0, markEnd = 0;
    if (m_wdDoc == nullptr || !m_wdDoc->BookmarkSpan(name, mark, markEnd))
        return -1;
    const std::vector<XMLElement*> tables = m_wdDoc->Tables();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        int start = 0, end = 0;
        if (m_wdDoc->TableSpan(tables[i], start, end) && mark >= start && mark < end) {
            m_wdSel->SetRange(start, end);
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

// Returns 0 when the selection is not in a table, 1 when an existing paragraph follows the table,
// and 2 when ParagraphAfterTable had to add one. In either of the last two cases the caret lands
// there in the Normal style.
int CWordOffice::MoveOutOfTable()
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr)
        return 0;
    XMLElement* table = m_wdDoc->TableAt(m_wdSel->Start());
    if (table == nullptr)
        return 0;
    bool added = false;
    const int pos = m_wdDoc->ParagraphAfterTable(table, added);
    m_wdSel->SetRange(pos, pos);
    ApplyNormalStyle();
    return added ? 2 : 1;
}

// Drops line feed, vertical tab, form feed, carriage return, the cell-end mark (7), tab and space
// byte by byte, so "A B\r\a" becomes "AB". UTF-8 continuation and lead bytes are all at least 0x80
// and are never removed. The page-fit code uses this to decide which cells are empty and which are
// captions.
std::string CWordOffice::CleanCellText(const std::string& text)
{
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text)
        if (c != 10 && c != 11 && c != 12 && c != 13 && c != 7 && c != 9 && c != 32)
            clean += c;
    return clean;
}

// Row and column are 1-based within the current table. The column counts w:tc elements, not grid
// columns, so a cell with a gridSpan counts once. It returns null when the position is out of
// range.
XMLElement* CWordOffice::CellOf(const int& row, const int& column)
{
    XMLElement* table = CurrentTable();
    if (table == nullptr || row < 1 || column < 1)
        return nullptr;
    const std::vector<XMLElement*> rows = Children(table, "w:tr");
    if (row > static_cast<int>(rows.size()))
        return nullptr;
    const std::vector<XMLElement*> cells = Children(rows[static_cast<std::size_t>(row - 1)], "w:tc");
    if (column > static_cast<int>(cells.size()))
        return nullptr;
    return cells[static_cast<std::size_t>(column - 1)];
}

// Besides returning the cleaned text, this records the cell's span in m_wdCell. An empty string
// means there is no document or CellSpan failed.
std::string CWordOffice::GetCellText(const int& row, const int& column)
{
    int start = 0, end = 0;
    if (!m_wdDoc || !m_wdDoc->CellSpan(CellOf(row, column), start, end))
        return {};
    m_wdCell = m_wdDoc->NewSpan(start, end);
    return CleanCellText(m_wdDoc->GetText(start, end));
}

// Replaces the cell's whole content with text in a default RunFormat; m_wdCell then spans from the
// cell start to the position InsertText returns.
void CWordOffice::SetCellText(const int& row, const int& column, const std::string& text)
{
    int start = 0, end = 0;
    if (!m_wdDoc || !m_wdDoc->CellSpan(CellOf(row, column), start, end))
        return;
    m_wdDoc->Delete(start, end);
    const int after = m_wdDoc->InsertText(start, text, RunFormat());
    m_wdCell = m_wdDoc->NewSpan(start, after);
}

// Writes text into a cell, shrinking its font when the text would not fit the cell's twips width
// on one line.
void CWordOffice::SetCellTextOnOneLine(const int& row, const int& column, const std::string& text)
{
    XMLElement* cell = CellOf(row, column);
    int start = 0, end = 0;
    if (!m_wdDoc || !m_wdDoc->CellSpan(cell, start, end))
        return;
    RunFormat format;
    const XMLElement* tcPr = cell->FirstChildElement("w:tcPr");
    const XMLElement* tcW = tcPr != nullptr ? tcPr->FirstChildElement("w:tcW") : nullptr;
    const char* type = tcW != nullptr ? tcW->Attribute("w:type") : nullptr;
    // Only a width in twips tells the room; a relative one is left alone.
    if (tcW != nullptr && (type == nullptr || std::strcmp(type, "dxa") == 0)) {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
        m_wdDoc->CellPadding(cell, left, right, top, bottom);
        // The room is the preferred width in points less the left and right padding. For example,
        // a w:w of 2000 with 5.4 pt each side gives 100 - 10.8 = 89.2 pt.
        const double room = WordXml::IntAttribute(tcW, "w:w", 0) / 20.0 - static_cast<double>(left + right);
        // Font sizes are in half-points here: a 10.5 pt default gives 21, and 21 * 3 / 4 is
        // integer-divided to 15.
        const int size = static_cast<int>(std::lround(m_wdDoc->DefaultFontSize() * 2.0f));
        const int fitted =
            FittingHalfPoints(ScreenTextMeasurer(), {text}, room, "Times New Roman", false, size, size * 3 / 4);
        // A smaller size is set only when the measured size is positive and below the default;
        // otherwise the run keeps the default format.
        if (fitted > 0 && fitted < size)
            format.halfPoints = fitted;
    }
    m_wdDoc->Delete(start, end);
    const int after = m_wdDoc->InsertText(start, text, format);
    m_wdCell = m_wdDoc->NewSpan(start, after);
}

// Lists the current table's cells as 1-based (row, w:tc index) pairs, the same coordinates CellOf
// takes, leaving out any cell for which ContinuesMerge holds.
std::vector<std::pair<int, int>> CWordOffice::GetTableCells()
{
    std::vector<std::pair<int, int>> cells;
    XMLElement* table = CurrentTable();
    if (table == nullptr)
        return cells;
    const std::vector<XMLElement*> rows = Children(table, "w:tr");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<XMLElement*> row = Children(rows[r], "w:tc");
        for (std::size_t c = 0; c < row.size(); ++c)
            if (!WordDocument::ContinuesMerge(row[c]))
                cells.emplace_back(static_cast<int>(r) + 1, static_cast<int>(c) + 1);
    }
    return cells;
}

// Sets both m_wdCell and the selection to the cell's span.
bool CWordOffice::SelectCell(const int& row, const int& column)
{
    int start = 0, end = 0;
    if (m_wdDoc == nullptr || !m_wdDoc->CellSpan(CellOf(row, column), start, end))
        return false;
    m_wdCell = m_wdDoc->NewSpan(start, end);
    m_wdSel->SetRange(start, end);
    return true;
}

// Both corners are looked up in the current table by CellOf. On success m_wdCell spans the first
// cell, which the merge is given as its first argument.
bool CWordOffice::MergeCells(const int& row, const int& column, const int& toRow, const int& toColumn)
{
    if (m_wdDoc == nullptr)
        return false;
    XMLElement* first = CellOf(row, column);
    XMLElement* last = CellOf(toRow, toColumn);
    if (first == nullptr || last == nullptr)
        return false;
    if (!m_wdDoc->MergeCells(first, last))
        return false;
    int start = 0, end = 0;
    if (m_wdDoc->CellSpan(first, start, end))
        m_wdCell = m_wdDoc->NewSpan(start, end);
    return true;
}

// Takes the width from CellWidthPoints and the height from CoveredRowHeight, then subtracts the
// padding. It returns false outside a table or when either dimension is not positive.
bool CWordOffice::GetCellContentSize(float& width, float& height)
{
    if (!IsSelectionInTable())
        return false;
    XMLElement* cell = m_wdDoc->CellAt(m_wdSel->Start());
    if (cell == nullptr)
        return false;
    const float w = CellWidthPoints(cell);
    const float h = WordDocument::CoveredRowHeight(cell);
    if (!(w > 0.0f) || !(h > 0.0f))
        return false;
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    m_wdDoc->CellPadding(cell, left, right, top, bottom);
    // Paddings that would take more than a tenth are not believed: the
    // usual 10.77 pt of a table is taken instead (the height stays whole).
    width = w - left - right;
    // For example, w = 100 with 5.4 pt of padding each side gives 89.2, which is below 90, so the
    // width becomes 100 - 10.77 = 89.23. With w = 200 the result of 189.2 stays.
    if (MathOperation::IsLess(width, 0.9f * w, 0.0001f))
        width = w - 10.77f;
    height = h - top - bottom;
    if (MathOperation::IsLess(height, 0.9f * h, 0.0001f))
        height = h;
    return true;
}

// Sets m_wdBookmark, m_wdRange and the selection all to the bookmark's span, so later range-based
// calls start from it.
bool CWordOffice::GoToBookmark(const std::string& name)
{
    int start = 0, end = 0;
    if (m_wdDoc == nullptr || !m_wdDoc->BookmarkSpan(name, start, end))
        return false;
    m_wdBookmark = m_wdDoc->NewSpan(start, end);
    m_wdRange = m_wdDoc->NewSpan(start, end);
    m_wdSel->SetRange(start, end);
    return true;
}

// Bookmarks the current selection; an empty name is refused before anything is inserted.
bool CWordOffice::AddBookmark(const std::string& name)
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr || name.empty())
        return false;
    m_wdDoc->InsertBookmark(m_wdSel->Start(), m_wdSel->End(), name);
    return true;
}

// Outside a table the caret first moves to the end of the story, so the picture is appended there.
// Inside a table it goes at the selection's start.
bool CWordOffice::InsertPicture(const std::string& path, float widthPt, float heightPt)
{
    if (m_wdSel == nullptr)
        return false;
    if (!IsSelectionInTable())
        m_wdSel->EndKey(WordSelection::kStory, 0);
    return InsertPictureAt(m_wdSel->Start(), path, widthPt, heightPt);
}

bool CWordOffice::InsertPictureAtSelection(const std::string& path, float widthPt, float heightPt)
{
    return m_wdSel != nullptr && InsertPictureAt(m_wdSel->Start(), path, widthPt, heightPt);
}

// The picture goes at the bookmark's start, before any text the bookmark covers.
bool CWordOffice::InsertPictureAtBookmark(const std::string& path, const std::string& bookmark, float widthPt,
                                          float heightPt)
{
    int start = 0, end = 0;
    if (m_wdDoc == nullptr || !m_wdDoc->BookmarkSpan(bookmark, start, end))
        return false;
    return InsertPictureAt(start, path, widthPt, heightPt);
}

// Reads the picture, finds its format and natural size, stores the bytes as media, and inserts an
// inline drawing run at pos. Afterwards m_wdRange covers the one position the run takes, and the
// caret sits just after it.
bool CWordOffice::InsertPictureAt(int pos, const std::string& path, float widthPt, float heightPt)
{
    if (m_wdDoc == nullptr)
        return false;
    std::string bytes;
    if (!ReadFile(path, bytes))
        return false;
    struct Kind {
        const char* format;
        const char* extension;
        const char* contentType;
    };
    // A metafile is recognised by its header before Qt is asked, and is stored as image/x-emf.
    static constexpr Kind kEmf{"emf", "emf", "image/x-emf"};
    // Both "jpeg" and "jpg" are stored under the jpeg extension and content type.
    static constexpr Kind kKinds[] = {{"png", "png", "image/png"},
                                      {"bmp", "bmp", "image/bmp"},
                                      {"jpeg", "jpeg", "image/jpeg"},
                                      {"jpg", "jpeg", "image/jpeg"},
                                      {"gif", "gif", "image/gif"}};
    const Kind* kind = nullptr;
    double ownWidth = 0.0, ownHeight = 0.0;
    double frameWidthMm = 0.0, frameHeightMm = 0.0;
    if (EmfFrameMm(bytes, frameWidthMm, frameHeightMm)) {
        // The frame of a metafile is its size on paper.
        kind = &kEmf;
        // Millimetres become points at 72 per 25.4, so a 210 mm frame gives about 595.3 pt.
        ownWidth = frameWidthMm * 72.0 / 25.4;
        ownHeight = frameHeightMm * 72.0 / 25.4;
    } else {
        // fromRawData wraps bytes without copying. The wrapper lives only in this branch, so it is
        // gone before bytes is moved into AddMedia.
        QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QByteArray format = reader.format();
        const QSize size = reader.size();
        for (const Kind& k : kKinds)
            if (format == k.format)
                kind = &k;
        // A format outside the table, or a size the reader cannot report, refuses the picture
        // before anything is written.
        if (kind == nullptr || !size.isValid() || size.isEmpty())
            return false;
        // The picture's own size is taken at 96 pixels per inch, as the
        // picture export draws it.
        ownWidth = size.width() * 0.75;
        // For example, 800 by 600 pixels give 600 by 450 pt.
        ownHeight = size.height() * 0.75;
    }
    // One side given keeps the proportions.
    double w = widthPt, h = heightPt;
    // Both own sizes are positive by now (the frame check and the isEmpty test ensure it), so the
    // ratios below never divide by zero. For example, an own size of 600 by 400 with only a width
    // of 300 gives a height of 200.
    if (w <= 0.0 && h <= 0.0) {
        w = ownWidth;
        h = ownHeight;
    } else if (w <= 0.0) {
        w = h * ownWidth / ownHeight;
    } else if (h <= 0.0) {
        h = w * ownHeight / ownWidth;
    }
    // Both sides are stored in EMU; the same extent string goes into wp:extent and a:ext, and
    // FitPicturesToPages scales the pair together.
    const long long cx = std::llround(w * kEmuPerPoint);
    const long long cy = std::llround(h * kEmuPerPoint);

    // bytes is moved into the document here and is empty afterwards. The returned id is what the
    // blip's r:embed refers to.
    const std::string id = m_wdDoc->AddMedia(std::move(bytes), kind->extension, kind->contentType);
    // One drawing id serves as both the docPr id and the name's number, so the id and the name of
    // each picture match.
    const int drawingId = m_wdDoc->NextDrawingId();
    const std::string extent = "cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"";
    const std::string name = "Picture " + std::to_string(drawingId);
    const std::string xml =
        "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent " + extent + "/>"
        "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"" + std::to_string(drawingId) + "\" name=\""
        + name + "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
        "<pic:nvPicPr><pic:cNvPr id=\"0\" name=\"" + name + "\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"" + id + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
        "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext " + extent + "/></a:xfrm>"
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
        "</wp:inline></w:drawing>";
    // The fragment is parsed in a document of its own, which tinyxml2 can do because it treats
    // prefixed names as plain names.
    tinyxml2::XMLDocument fragment;
    if (!WordXml::Parse(fragment, xml))
        return false;
    // A template may not declare the drawing namespaces.
    XMLElement* root = m_wdDoc->MainXml().RootElement();
    root->SetAttribute("xmlns:wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
    root->SetAttribute("xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main");
    root->SetAttribute("xmlns:pic", "http://schemas.openxmlformats.org/drawingml/2006/picture");
    // The drawing is deep-cloned into the main document so that it is owned there; the fragment
    // document is destroyed on return.
    XMLElement* drawing = fragment.RootElement()->DeepClone(&m_wdDoc->MainXml())->ToElement();
    const int after = m_wdDoc->InsertRunWith(pos, drawing, RunFormat());
    m_wdRange = m_wdDoc->NewSpan(after - 1, after);
    m_wdSel->SetRange(after, after);
    return true;
}

// Starts a new page at the caret. It returns true when the caret already starts a page, and
// otherwise reports whether the inserted break put the caret on a later page than the position
// before it.
bool CWordOffice::NewPage()
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr)
        return false;
    int pos = m_wdSel->Start();
    // The selection collapses to its start, so the break replaces nothing that was selected.
    m_wdSel->SetRange(pos, pos);
    // A page cannot break inside a table.
    if (m_wdDoc->IsInTable(pos))
        return false;
    // Already at the top of a page (of the first one, or just after a
    // break).
    if (pos == 0 || m_wdDoc->PageOf(pos) > m_wdDoc->PageOf(pos - 1)) {
        ApplyNormalStyle();
        return true;
    }
    // The text before the insertion point keeps its paragraph; the break
    // starts the next one, so the new page's paragraph takes the Normal
    // style alone.
    if (pos > m_wdDoc->ParagraphStart(pos))
        m_wdSel->TypeParagraph();
    m_wdSel->InsertBreak(WordSelection::kPageBreak);
    ApplyNormalStyle();
    pos = m_wdSel->Start();
    return m_wdDoc->PageOf(pos) > m_wdDoc->PageOf(pos - 1);
}

// Selects the page GetCurrentPage reports, from its start to where the next page begins or to the
// story's end on the final page, and sets m_wdRange to the same span.
bool CWordOffice::SelectLastPage()
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr)
        return false;
    const int page = GetCurrentPage();
    const int pages = GetPageCount();
    const int start = m_wdDoc->PageStart(page);
    int end = m_wdDoc->StoryLength();
    if (page < pages) {
        // The page ends where the paragraph that starts the next one
        // begins (its break belongs to the boundary).
        const int next = m_wdDoc->PageStart(page + 1);
        end = m_wdDoc->ParagraphStart(next);
        // When the next page's first paragraph does not begin after this page's start, the next
        // page's own start is used as the end instead.
        if (end <= start)
            end = next;
    }
    if (end <= start)
        return false;
    m_wdRange = m_wdDoc->NewSpan(start, end);
    m_wdSel->SetRange(start, end);
    return true;
}

// Copies the selected blocks into m_copy; the copy lasts until ClearClipboard and is what
// PasteSelection inserts.
bool CWordOffice::CopySelection()
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr)
        return false;
    m_wdDoc->CopyBlocks(m_wdSel->Start(), m_wdSel->End(), m_copy);
    m_haveCopy = true;
    return true;
}

// Pasting needs a held copy with a root element and is refused inside a table; afterwards the
// caret sits at the position PasteBlocks returns, after the pasted blocks.
bool CWordOffice::PasteSelection()
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr || !m_haveCopy || m_copy.RootElement() == nullptr)
        return false;
    if (IsSelectionInTable())
        return false;
    const int pos = m_wdDoc->PasteBlocks(m_wdSel->Start(), *m_copy.RootElement());
    m_wdSel->SetRange(pos, pos);
    return true;
}

// Empties m_copy and clears m_haveCopy, so a later PasteSelection returns false.
void CWordOffice::ClearClipboard()
{
    m_copy.Clear();
    m_haveCopy = false;
}

// Appends count copies of the page selected by SelectLastPage, each on a new page. Each paste
// leaves the caret after its copy, so the next break follows it. The loop stops at the first
// failure, and the copy is discarded whatever the outcome.
bool CWordOffice::DuplicateLastPage(int count)
{
    if (count <= 0 || !SelectLastPage())
        return false;
    CopySelection();
    // The copies go after the page's last paragraph, or below its last
    // table.
    const int last = m_wdSel->End() - 1;
    m_wdSel->SetRange(last, last);
    if (IsSelectionInTable())
        MoveOutOfTable();
    bool ok = true;
    for (int i = 0; i < count && ok; ++i)
        ok = NewPage() && PasteSelection();
    ClearClipboard();
    return ok;
}

// Inserts a table at the caret in its own paragraph, then puts each cell's picture, in w:tc order,
// at that cell's end. It returns false if any picture failed, but the table stays in the document;
// afterwards m_wdTable spans the table and the caret sits at its end.
bool CWordOffice::AddTable(const WordTableLayout& layout)
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr || layout.gridTwips.empty() || layout.rows.empty())
        return false;
    int pos = m_wdSel->Start();
    m_wdSel->SetRange(pos, pos);
    // Tables are not nested in this writer's reports.
    if (m_wdDoc->IsInTable(pos))
        return false;
    // The table takes a paragraph of its own: text before the insertion
    // point keeps its paragraph above the table.
    if (pos > m_wdDoc->ParagraphStart(pos)) {
        m_wdSel->TypeParagraph();
        pos = m_wdSel->Start();
    }

    XMLElement* table = m_wdDoc->InsertTable(pos, layout);
    if (table == nullptr)
        return false;

    bool pictures = true;
    std::size_t r = 0;
    for (XMLElement* tr = table->FirstChildElement("w:tr"); tr != nullptr && r < layout.rows.size();
         tr = tr->NextSiblingElement("w:tr"), ++r) {
        std::size_t c = 0;
        for (XMLElement* tc = tr->FirstChildElement("w:tc"); tc != nullptr && c < layout.rows[r].cells.size();
             tc = tc->NextSiblingElement("w:tc"), ++c) {
            const WordTableCell& cell = layout.rows[r].cells[c];
            int start = 0, end = 0;
            // Each cell's span is looked up after the earlier pictures are in, so positions
            // shifted by those insertions are never stale.
            if (cell.picturePath.empty() || !m_wdDoc->CellSpan(tc, start, end))
                continue;
            if (!InsertPictureAt(end, cell.picturePath, cell.pictureWidthPt, cell.pictureHeightPt))
                pictures = false;
        }
    }
    // The span is taken after the pictures are inserted, so it includes them.
    int start = 0, end = 0;
    m_wdDoc->TableSpan(table, start, end);
    m_wdTable = m_wdDoc->NewSpan(start, end);
    m_wdSel->SetRange(end, end);
    return pictures;
}

// Section breaks are refused inside a table; otherwise the caret moves to the position
// InsertSectionBreak returns.
bool CWordOffice::InsertSectionBreak()
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr)
        return false;
    const int pos = m_wdSel->Start();
    if (m_wdDoc->IsInTable(pos))
        return false;
    const int after = m_wdDoc->InsertSectionBreak(pos);
    m_wdSel->SetRange(after, after);
    return true;
}

// Gives the text width of the caret's section in twips: page width less the left and right
// margins. For example, 11906 - 1800 - 1800 gives 8306. When no section is known the full 11906 is
// used. The page-fit code measures paragraphs at this width.
int CWordOffice::TextWidthTwips()
{
    constexpr int kA4Width = 11906;
    if (m_wdDoc == nullptr || m_wdSel == nullptr)
        return kA4Width;
    const XMLElement* sect = m_wdDoc->SectionAt(m_wdSel->Start());
    if (sect == nullptr)
        return kA4Width;
    const XMLElement* size = sect->FirstChildElement("w:pgSz");
    const XMLElement* margins = sect->FirstChildElement("w:pgMar");
    const int width = (size != nullptr ? WordXml::IntAttribute(size, "w:w", kA4Width) : kA4Width)
                      - (margins != nullptr ? WordXml::IntAttribute(margins, "w:left", 0) + WordXml::IntAttribute(margins, "w:right", 0)
                                            : 0);
    // A damaged section cannot make a table vanish.
    return std::max(width, 1440);
}

// Narrows each table whose grid is wider than the text width. Every twips width inside it, nested
// tables included, is scaled by text / width. For example, with text 8306 and width 10000, a
// column of 5000 becomes 4153.
void CWordOffice::FitTablesToTextWidth()
{
    if (m_wdDoc == nullptr)
        return;
    const int text = TextWidthTwips();
    for (XMLElement* table : m_wdDoc->Tables()) {
        const XMLElement* grid = table->FirstChildElement("w:tblGrid");
        int width = 0;
        for (const XMLElement* col = grid != nullptr ? grid->FirstChildElement("w:gridCol") : nullptr; col != nullptr;
             col = col->NextSiblingElement("w:gridCol"))
            width += WordXml::IntAttribute(col, "w:w", 0);
        // Past this point width exceeds text, which is at least 1440, so the division below never
        // divides by zero.
        if (width <= text)
            continue;
        // Every width in twips inside the table, nested tables with it.
        std::vector<XMLElement*> stack{table};
        while (!stack.empty()) {
            XMLElement* e = stack.back();
            stack.pop_back();
            const char* name = e->Name();
            const char* type = e->Attribute("w:type");
            // gridCol is always in twips; tblW, tcW and tblInd count only when their type is
            // absent or dxa, so percentage and automatic widths keep their values.
            const bool twips = std::strcmp(name, "w:gridCol") == 0
                               || ((std::strcmp(name, "w:tblW") == 0 || std::strcmp(name, "w:tcW") == 0
                                    || std::strcmp(name, "w:tblInd") == 0)
                                   && (type == nullptr || std::strcmp(type, "dxa") == 0));
            const auto narrowed = [&](const char* attribute) {
                // The product is taken in 64 bits so that a large width times the text width
                // cannot overflow int. The division truncates, so scaled widths can sum a few
                // twips under the text width.
                e->SetAttribute(attribute, static_cast<int>(static_cast<std::int64_t>(WordXml::IntAttribute(e, attribute, 0))
                                                            * text / width));
            };
            if (twips && e->Attribute("w:w") != nullptr)
                narrowed("w:w");
            // A row of an exact height holds a picture sized to its cell:
            // it keeps its shape, and the page keeps the room the template
            // planned below it.
            const char* rule = e->Attribute("w:hRule");
            if (std::strcmp(name, "w:trHeight") == 0 && rule != nullptr && std::strcmp(rule, "exact") == 0)
                narrowed("w:val");
            for (XMLElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
                stack.push_back(c);
        }
    }
}
