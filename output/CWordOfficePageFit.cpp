// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// How tall the text of a page comes out, reckoned without a layout engine,
// so that a picture row of a fixed height leaves its page the room for the
// rest of the page: a template made for narrow margins would otherwise push
// its last lines, or the whole picture, onto a page of their own.
#include "CWordOffice.h"

#include "TextMeasurer.h"
#include "WordCellGeometry.h"
#include "WordXml.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using tinyxml2::XMLElement;
using WordXml::IsName;

namespace {

// The least a picture row keeps, points (a hand's breadth of curves).
constexpr float kLeastRowHeight = 72.0f;

float TwipsAttribute(const XMLElement* e, const char* attribute)
{
    return e != nullptr ? static_cast<float>(WordXml::IntAttribute(e, attribute, 0)) / 20.0f : 0.0f;
}

// 0: no page break in the block; 1: one before any of its text (the block
// starts a page); 2: one after text (the next block starts a page).
int PageBreakIn(const XMLElement* block)
{
    const XMLElement* pPr = IsName(block, "w:p") ? block->FirstChildElement("w:pPr") : nullptr;
    if (pPr != nullptr && pPr->FirstChildElement("w:pageBreakBefore") != nullptr)
        return 1;
    bool text = false;
    std::vector<const XMLElement*> stack;
    for (const XMLElement* c = block->LastChildElement(); c != nullptr; c = c->PreviousSiblingElement())
        stack.push_back(c);
    while (!stack.empty()) {
        const XMLElement* e = stack.back();
        stack.pop_back();
        if (IsName(e, "w:br")) {
            const char* type = e->Attribute("w:type");
            if (type != nullptr && std::strcmp(type, "page") == 0)
                return text ? 2 : 1;
        } else if (IsName(e, "w:t") || IsName(e, "w:drawing")) {
            text = text || (e->GetText() != nullptr && e->GetText()[0] != '\0') || IsName(e, "w:drawing");
        }
        for (const XMLElement* c = e->LastChildElement(); c != nullptr; c = c->PreviousSiblingElement())
            stack.push_back(c);
    }
    return pPr != nullptr && pPr->FirstChildElement("w:sectPr") != nullptr ? 2 : 0;
}

// The texts of the element's runs, one after the other.
std::string CellText(const XMLElement* cell)
{
    std::string text;
    std::vector<const XMLElement*> stack{cell};
    while (!stack.empty()) {
        const XMLElement* e = stack.back();
        stack.pop_back();
        if (IsName(e, "w:t") && e->GetText() != nullptr)
            text += e->GetText();
        for (const XMLElement* c = e->LastChildElement(); c != nullptr; c = c->PreviousSiblingElement())
            stack.push_back(c);
    }
    return text;
}

struct Reckoner {
    WordDocument& doc;
    const TextMeasurer& measurer;
    // The document grid's line pitch, points; 0 without a line grid.
    float pitch = 0.0f;
    float defaultSize = 10.5f;
    // The cell whose rows are left out of their table's height.
    XMLElement* skipCell = nullptr;
    // The text still to come into an empty cell right of a caption.
    const CWordOffice::ValueOfCaption* valueOf = nullptr;

    float LineHeight(float natural, const XMLElement* pPr) const
    {
        const XMLElement* snap = pPr != nullptr ? pPr->FirstChildElement("w:snapToGrid") : nullptr;
        const bool offGrid = snap != nullptr && WordXml::Attr(snap, "w:val") != ""
                             && (WordXml::Attr(snap, "w:val") == "0" || WordXml::Attr(snap, "w:val") == "false");
        if (pitch <= 0.0f || offGrid)
            return natural;
        // A line on the grid takes as many of its lines as it needs.
        return std::ceil(natural / pitch - 0.001f) * pitch;
    }

    // The paragraph's height with its own text, or with the text given.
    float Paragraph(const XMLElement* p, float width, const std::string* text = nullptr) const
    {
        const XMLElement* pPr = p->FirstChildElement("w:pPr");
        // The texts between line breaks, the largest font size and the
        // tallest picture of the paragraph.
        std::vector<std::string> lines(1);
        float size = 0.0f;
        float picture = 0.0f;
        std::vector<const XMLElement*> stack;
        for (const XMLElement* c = p->LastChildElement(); c != nullptr; c = c->PreviousSiblingElement())
            stack.push_back(c);
        while (!stack.empty()) {
            const XMLElement* e = stack.back();
            stack.pop_back();
            if (IsName(e, "w:pPr") || IsName(e, "w:rPr"))
                continue;
            if (IsName(e, "w:r")) {
                const XMLElement* rPr = e->FirstChildElement("w:rPr");
                const XMLElement* sz = rPr != nullptr ? rPr->FirstChildElement("w:sz") : nullptr;
                const float runSize = sz != nullptr ? static_cast<float>(WordXml::IntAttribute(sz, "w:val", 0)) / 2.0f : 0.0f;
                size = std::max(size, runSize > 0.0f ? runSize : defaultSize);
            } else if (IsName(e, "w:t") && e->GetText() != nullptr) {
                lines.back() += e->GetText();
            } else if (IsName(e, "w:tab")) {
                lines.back() += "    ";
            } else if (IsName(e, "w:br")) {
                const char* type = e->Attribute("w:type");
                if (type == nullptr || std::strcmp(type, "textWrapping") == 0)
                    lines.emplace_back();
            } else if (IsName(e, "wp:extent")) {
                picture = std::max(picture, static_cast<float>(static_cast<double>(e->Int64Attribute("cy", 0)) / kEmuPerPoint));
            }
            for (const XMLElement* c = e->LastChildElement(); c != nullptr; c = c->PreviousSiblingElement())
                stack.push_back(c);
        }
        if (text != nullptr)
            lines = {*text};
        if (size <= 0.0f) {
            const XMLElement* markPr = pPr != nullptr ? pPr->FirstChildElement("w:rPr") : nullptr;
            const XMLElement* sz = markPr != nullptr ? markPr->FirstChildElement("w:sz") : nullptr;
            size = sz != nullptr && WordXml::IntAttribute(sz, "w:val", 0) > 0 ? static_cast<float>(WordXml::IntAttribute(sz, "w:val")) / 2.0f
                                                                    : defaultSize;
        }
        const XMLElement* spacing = pPr != nullptr ? pPr->FirstChildElement("w:spacing") : nullptr;
        float height = TwipsAttribute(spacing, "w:before") + TwipsAttribute(spacing, "w:after");
        const char* rule = spacing != nullptr ? spacing->Attribute("w:lineRule") : nullptr;
        const float stated = TwipsAttribute(spacing, "w:line");
        for (const std::string& line : lines) {
            const std::size_t count =
                WrappedLineCount(line, width, size, HasChinese(line) ? "宋体" : "Times New Roman", measurer);
            float lineHeight = NaturalLineHeight(line, size);
            if (rule != nullptr && std::strcmp(rule, "exact") == 0 && stated > 0.0f)
                lineHeight = stated;
            else if (rule != nullptr && std::strcmp(rule, "atLeast") == 0)
                lineHeight = std::max(lineHeight, stated);
            else if (stated > 0.0f)
                lineHeight *= stated / 12.0f;
            lineHeight = LineHeight(lineHeight, pPr);
            height += static_cast<float>(count) * lineHeight;
        }
        // A picture stands on the last line and makes it as tall.
        if (picture > 0.0f)
            height += LineHeight(picture, pPr);
        return height;
    }

    float Blocks(const XMLElement* container, float width, const std::string* text = nullptr) const
    {
        float height = 0.0f;
        for (const XMLElement* c = container->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
            if (IsName(c, "w:p"))
                height += Paragraph(c, width, text);
            else if (IsName(c, "w:tbl"))
                height += Table(c);
        }
        return height;
    }

    // Whether the row is one the skipped cell covers: its own, and the
    // rows below into which its vertical merge runs.
    bool Skipped(const XMLElement* row) const
    {
        if (skipCell == nullptr)
            return false;
        const XMLElement* first = skipCell->Parent() != nullptr ? skipCell->Parent()->ToElement() : nullptr;
        if (row == first)
            return true;
        if (first == nullptr || first->Parent() != row->Parent() || !IsName(first, "w:tr"))
            return false;
        const XMLElement* tcPr = skipCell->FirstChildElement("w:tcPr");
        if (WordXml::Attr(tcPr != nullptr ? tcPr->FirstChildElement("w:vMerge") : nullptr, "w:val") != "restart")
            return false;
        const int column = GridColumn(skipCell);
        for (const XMLElement* r = first->NextSiblingElement("w:tr"); r != nullptr; r = r->NextSiblingElement("w:tr")) {
            bool continues = false;
            for (const XMLElement* c = r->FirstChildElement("w:tc"); c != nullptr; c = c->NextSiblingElement("w:tc"))
                continues = continues || (GridColumn(c) == column && WordDocument::ContinuesMerge(c));
            if (!continues)
                return false;
            if (r == row)
                return true;
        }
        return false;
    }

    // The grid column (from 0) where a cell starts in its row.
    static int GridColumn(const XMLElement* cell)
    {
        const XMLElement* row = cell->Parent() != nullptr ? cell->Parent()->ToElement() : nullptr;
        if (row == nullptr)
            return 0;
        const auto span = [](const XMLElement* c) {
            const XMLElement* pr = c->FirstChildElement("w:tcPr");
            const XMLElement* g = pr != nullptr ? pr->FirstChildElement("w:gridSpan") : nullptr;
            return std::clamp(g != nullptr ? WordXml::IntAttribute(g, "w:val", 1) : 1, 1, 63);
        };
        const XMLElement* trPr = row->FirstChildElement("w:trPr");
        const XMLElement* before = trPr != nullptr ? trPr->FirstChildElement("w:gridBefore") : nullptr;
        int column = before != nullptr ? std::clamp(WordXml::IntAttribute(before, "w:val", 0), 0, 63) : 0;
        for (const XMLElement* c = row->FirstChildElement("w:tc"); c != nullptr && c != cell; c = c->NextSiblingElement("w:tc"))
            column += span(c);
        return column;
    }

    float Table(const XMLElement* table) const
    {
        float height = 0.0f;
        for (const XMLElement* row = table->FirstChildElement("w:tr"); row != nullptr;
             row = row->NextSiblingElement("w:tr")) {
            if (Skipped(row))
                continue;
            const XMLElement* trPr = row->FirstChildElement("w:trPr");
            const XMLElement* h = trPr != nullptr ? trPr->FirstChildElement("w:trHeight") : nullptr;
            const float stated = TwipsAttribute(h, "w:val");
            const char* rule = h != nullptr ? h->Attribute("w:hRule") : nullptr;
            // A ruled line between rows.
            constexpr float kBorder = 0.75f;
            if (rule != nullptr && std::strcmp(rule, "exact") == 0) {
                height += stated + kBorder;
                continue;
            }
            float content = 0.0f;
            std::string caption;
            for (const XMLElement* cell = row->FirstChildElement("w:tc"); cell != nullptr;
                 cell = cell->NextSiblingElement("w:tc")) {
                const std::string own = CWordOffice::CleanCellText(CellText(cell));
                if (WordDocument::ContinuesMerge(cell)) {
                    caption.clear();
                    continue;
                }
                // An empty cell right of a caption gets the caption's value.
                std::string value;
                const bool filled = own.empty() && !caption.empty() && valueOf != nullptr && *valueOf
                                    && !(value = (*valueOf)(caption)).empty();
                caption = own;
                auto* editable = const_cast<XMLElement*>(cell);
                float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
                doc.CellPadding(editable, left, right, top, bottom);
                const float width = std::max(1.0f, CellWidthPoints(editable) - left - right);
                content = std::max(content, Blocks(cell, width, filled ? &value : nullptr) + top + bottom);
            }
            height += std::max(stated, content) + kBorder;
        }
        return height;
    }
};

// A reckoner of the section's blocks: on its line grid, if it has one, and
// in the document's own default size.
Reckoner SectionReckoner(WordDocument& doc, const TextMeasurer& measurer, const XMLElement* sect)
{
    Reckoner reckon{doc, measurer};
    const XMLElement* grid = sect->FirstChildElement("w:docGrid");
    const std::string gridType = WordXml::Attr(grid, "w:type");
    if (!gridType.empty() && gridType != "default")
        reckon.pitch = TwipsAttribute(grid, "w:linePitch");
    reckon.defaultSize = doc.DefaultFontSize();
    return reckon;
}

// The body block (paragraph or table) that holds e.
XMLElement* BodyBlock(XMLElement* e, const XMLElement* body)
{
    while (e != nullptr && e->Parent() != body)
        e = e->Parent() != nullptr ? e->Parent()->ToElement() : nullptr;
    return e;
}

} // namespace

float CWordOffice::PageRoomPt(const CPrintPageSettings* settings, const TextMeasurer& measurer)
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr)
        return 0.0f;
    const XMLElement* sect = m_wdDoc->SectionAt(m_wdSel->Start());
    if (sect == nullptr)
        return 0.0f;
    const XMLElement* size = sect->FirstChildElement("w:pgSz");
    const XMLElement* margins = sect->FirstChildElement("w:pgMar");
    const float pageHeight = size != nullptr ? TwipsAttribute(size, "w:h") : 841.9f;
    float header = 0.0f, footer = 0.0f;
    if (settings != nullptr)
        GetBandHeights(*settings, header, footer, measurer);
    const float top = std::max(TwipsAttribute(margins, "w:top") + TwipsAttribute(margins, "w:gutter"),
                               TwipsAttribute(margins, "w:header") + header);
    const float bottom = std::max(TwipsAttribute(margins, "w:bottom"), TwipsAttribute(margins, "w:footer") + footer);
    return pageHeight - top - bottom;
}

bool CWordOffice::FitCellRowsToPage(const CPrintPageSettings* settings, const ValueOfCaption& valueOf,
                                    const TextMeasurer& measurer)
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr || !IsSelectionInTable())
        return false;
    XMLElement* cell = m_wdDoc->CellAt(m_wdSel->Start());
    XMLElement* body = m_wdDoc->Body();
    XMLElement* block = BodyBlock(cell, body);
    const XMLElement* sect = m_wdDoc->SectionAt(m_wdSel->Start());
    if (cell == nullptr || block == nullptr || sect == nullptr)
        return false;

    // The rows the cell covers, and those of them of an exact height.
    std::vector<XMLElement*> exact;
    float covered = 0.0f;
    {
        XMLElement* row = cell->Parent() != nullptr ? cell->Parent()->ToElement() : nullptr;
        Reckoner probe{*m_wdDoc, measurer};
        probe.skipCell = cell;
        for (XMLElement* r = row; r != nullptr; r = r->NextSiblingElement("w:tr")) {
            if (!probe.Skipped(r))
                break;
            XMLElement* trPr = r->FirstChildElement("w:trPr");
            XMLElement* h = trPr != nullptr ? trPr->FirstChildElement("w:trHeight") : nullptr;
            covered += TwipsAttribute(h, "w:val");
            const char* rule = h != nullptr ? h->Attribute("w:hRule") : nullptr;
            if (rule != nullptr && std::strcmp(rule, "exact") == 0)
                exact.push_back(h);
        }
    }
    if (exact.empty())
        return false;

    const float room = PageRoomPt(settings, measurer);

    // What the page's other blocks take: from the block that starts the
    // page to the one before the block that starts the next.
    Reckoner reckon = SectionReckoner(*m_wdDoc, measurer, sect);
    reckon.skipCell = cell;
    reckon.valueOf = &valueOf;
    const float width = static_cast<float>(TextWidthTwips()) / 20.0f;
    const auto height = [&](const XMLElement* b) {
        return IsName(b, "w:p") ? reckon.Paragraph(b, width) : IsName(b, "w:tbl") ? reckon.Table(b) : 0.0f;
    };
    float others = height(block);
    const int own = PageBreakIn(block);
    if (own != 1)
        for (const XMLElement* b = block->PreviousSiblingElement(); b != nullptr; b = b->PreviousSiblingElement()) {
            const int pageBreak = PageBreakIn(b);
            if (pageBreak == 2)
                break;
            others += height(b);
            if (pageBreak == 1)
                break;
        }
    if (own != 2)
        for (const XMLElement* b = block->NextSiblingElement(); b != nullptr; b = b->NextSiblingElement()) {
            const int pageBreak = PageBreakIn(b);
            if (pageBreak == 1)
                break;
            others += height(b);
            if (pageBreak == 2)
                break;
        }

    // A grid line to spare: the office suites round a line or two up.
    const float spare = std::max(reckon.pitch, 14.0f);
    const float fits = std::max(kLeastRowHeight, room - others - spare);
    float excess = covered - fits;
    if (excess <= 0.0f)
        return false;
    // The last exact rows give up the height first.
    for (auto it = exact.rbegin(); it != exact.rend() && excess > 0.0f; ++it) {
        const float rowHeight = TwipsAttribute(*it, "w:val");
        const float cut = std::min(excess, std::max(0.0f, rowHeight - kLeastRowHeight));
        (*it)->SetAttribute("w:val", static_cast<int>(std::floor((rowHeight - cut) * 20.0f)));
        excess -= cut;
    }
    m_wdDoc->MarkModified();
    return true;
}

namespace {

// A picture's size as it was written: its extent and its shape's, EMU.
struct PlacedExtent {
    XMLElement* e = nullptr;
    long long cx = 0;
    long long cy = 0;
};

// The pictures that set the height of their lines or cells. A picture in a
// cell merged down beside rows of text is left as it is: those rows, as
// tall as the picture or taller, hold the page's height as much as it.
void CollectPictures(XMLElement* e, std::vector<PlacedExtent>& pictures)
{
    if (IsName(e, "w:drawing")) {
        XMLElement* inl = e->FirstChildElement("wp:inline");
        XMLElement* extent = inl != nullptr ? inl->FirstChildElement("wp:extent") : nullptr;
        if (extent == nullptr || extent->Int64Attribute("cx", 0) <= 0 || extent->Int64Attribute("cy", 0) <= 0)
            return;
        pictures.push_back({extent, extent->Int64Attribute("cx", 0), extent->Int64Attribute("cy", 0)});
        // The shape's own size, under its transform (other a:ext elements
        // are extension lists').
        std::vector<XMLElement*> stack{inl};
        while (!stack.empty()) {
            XMLElement* x = stack.back();
            stack.pop_back();
            if (IsName(x, "a:ext") && x->Parent() != nullptr && IsName(x->Parent()->ToElement(), "a:xfrm"))
                pictures.push_back({x, x->Int64Attribute("cx", 0), x->Int64Attribute("cy", 0)});
            for (XMLElement* c = x->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
                stack.push_back(c);
        }
        return;
    }
    if (IsName(e, "w:tc")) {
        const XMLElement* tcPr = e->FirstChildElement("w:tcPr");
        if (tcPr != nullptr && tcPr->FirstChildElement("w:vMerge") != nullptr)
            return;
    }
    for (XMLElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
        CollectPictures(c, pictures);
}

} // namespace

int CWordOffice::BodyBlockCount()
{
    XMLElement* body = m_wdDoc != nullptr ? m_wdDoc->Body() : nullptr;
    int count = 0;
    for (const XMLElement* b = body != nullptr ? body->FirstChildElement() : nullptr; b != nullptr;
         b = b->NextSiblingElement())
        count += IsName(b, "w:p") || IsName(b, "w:tbl") ? 1 : 0;
    return count;
}

bool CWordOffice::FitPicturesToPages(int firstBlock, const CPrintPageSettings* settings, const TextMeasurer& measurer)
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr)
        return false;
    XMLElement* body = m_wdDoc->Body();
    const XMLElement* sect = m_wdDoc->SectionAt(m_wdSel->Start());
    const float room = PageRoomPt(settings, measurer);
    if (body == nullptr || sect == nullptr || room <= 0.0f)
        return false;

    Reckoner reckon = SectionReckoner(*m_wdDoc, measurer, sect);
    const float width = static_cast<float>(TextWidthTwips()) / 20.0f;
    // A grid line to spare: the office suites round a line or two up.
    const float fits = room - std::max(reckon.pitch, 14.0f);

    std::vector<XMLElement*> blocks;
    int index = 0;
    for (XMLElement* b = body->FirstChildElement(); b != nullptr; b = b->NextSiblingElement())
        if ((IsName(b, "w:p") || IsName(b, "w:tbl")) && index++ >= firstBlock)
            blocks.push_back(b);

    bool changed = false;
    for (std::size_t i = 0; i < blocks.size();) {
        // The blocks of one page: up to a page or section break.
        std::vector<XMLElement*> page{blocks[i]};
        bool ends = PageBreakIn(blocks[i]) == 2;
        for (++i; !ends && i < blocks.size() && PageBreakIn(blocks[i]) != 1; ++i) {
            page.push_back(blocks[i]);
            ends = PageBreakIn(blocks[i]) == 2;
        }
        std::vector<PlacedExtent> pictures;
        for (XMLElement* b : page)
            CollectPictures(b, pictures);
        if (pictures.empty())
            continue;
        // The page's height with its pictures at a share of the size they
        // were written at.
        const auto heightAt = [&](double scale) {
            for (const PlacedExtent& p : pictures) {
                p.e->SetAttribute("cx", static_cast<int64_t>(std::llround(static_cast<double>(p.cx) * scale)));
                p.e->SetAttribute("cy", static_cast<int64_t>(std::llround(static_cast<double>(p.cy) * scale)));
            }
            float height = 0.0f;
            for (const XMLElement* b : page)
                height += IsName(b, "w:p") ? reckon.Paragraph(b, width) : reckon.Table(b);
            return height;
        };
        // Pictures are never made larger, and none goes below half its
        // size: a page that cannot hold them then keeps them whole and
        // lets them run on.
        constexpr double kLeast = 0.5;
        if (heightAt(1.0) <= fits || heightAt(kLeast) > fits) {
            heightAt(1.0);
            continue;
        }
        double low = kLeast, high = 1.0;
        for (int step = 0; step < 14; ++step) {
            const double mid = (low + high) / 2.0;
            (heightAt(mid) <= fits ? low : high) = mid;
        }
        heightAt(low);
        changed = true;
    }
    if (changed)
        m_wdDoc->MarkModified();
    return changed;
}
