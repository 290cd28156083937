// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WholeWords.h"

#include "DocxContents.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// The texts of the document's table cells, each cell's paragraphs apart,
// a line break or tab as a blank.
void CellTexts(const tinyxml2::XMLElement* e, bool inCell, std::string& text, std::vector<std::string>& cells)
{
    const char* name = e->Name();
    if (std::strcmp(name, "w:tc") == 0) {
        std::string own;
        for (const auto* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
            CellTexts(c, true, own, cells);
        cells.push_back(own);
        return;
    }
    if (inCell && std::strcmp(name, "w:t") == 0 && e->GetText() != nullptr)
        text += e->GetText();
    if (inCell && (std::strcmp(name, "w:br") == 0 || std::strcmp(name, "w:tab") == 0))
        text += ' ';
    for (const auto* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
        CellTexts(c, inCell, text, cells);
    if (inCell && std::strcmp(name, "w:p") == 0)
        text += ' ';
}

bool LetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// How often a piece of a printed word (its blanks and Chinese characters
// parted) holds the stretch whole: once where it is the stretch, else where
// it starts or ends with it and a mark parts the two (a comma after it, a
// bracket before it). "10.50" does not hold "0.50", which may have broken
// over two lines elsewhere.
int HeldWhole(const std::string& piece, const std::string& stretch)
{
    if (piece == stretch)
        return 1;
    if (piece.size() <= stretch.size())
        return 0;
    const std::size_t rest = piece.size() - stretch.size();
    const bool starts = piece.compare(0, stretch.size(), stretch) == 0
                        && (!LetterOrDigit(stretch.back()) || !LetterOrDigit(piece[stretch.size()]));
    const bool ends = piece.compare(rest, stretch.size(), stretch) == 0
                      && (!LetterOrDigit(stretch.front()) || !LetterOrDigit(piece[rest - 1]));
    return (starts ? 1 : 0) + (ends ? 1 : 0);
}

} // namespace

std::vector<std::string> StretchesWithoutBreak(const std::string& text)
{
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead == ' ' || n >= 3)
            out.emplace_back();
        else
            out.back() += text.substr(i, n);
        i += n;
    }
    std::erase(out, std::string());
    return out;
}

std::vector<std::string> BrokenCellStretches(const std::string& docx, const PdfWords& pdf)
{
    const docx::Parts parts = docx::Unzip(docx);
    const auto main = parts.find("word/document.xml");
    tinyxml2::XMLDocument xml;
    if (main == parts.end() || xml.Parse(main->second.c_str()) != tinyxml2::XML_SUCCESS)
        return {"(unreadable document)"};
    std::string none;
    std::vector<std::string> cells;
    CellTexts(xml.RootElement(), false, none, cells);
    std::map<std::string, int> wanted;
    for (const std::string& cell : cells)
        for (const std::string& stretch : StretchesWithoutBreak(cell))
            ++wanted[stretch];
    std::vector<std::string> broken;
    for (const auto& [stretch, count] : wanted) {
        int whole = 0;
        for (const PdfWord& word : pdf.words)
            for (const std::string& piece : StretchesWithoutBreak(word.text))
                whole += HeldWhole(piece, stretch);
        if (whole < count)
            broken.push_back(stretch);
    }
    return broken;
}
