// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WordStory.h"

#include "WordXml.h"

#include <array>
#include <cstring>

using tinyxml2::XMLElement;

namespace WordStory {

int AtomLength(const XMLElement* e)
{
    // Each of these elements stands for one character in the text offsets.
    static constexpr std::array kOneChar{"w:tab", "w:br", "w:cr", "w:sym", "w:noBreakHyphen", "w:softHyphen",
                                         "w:drawing", "w:pict", "w:object", "w:ptab", "w:footnoteReference",
                                         "w:endnoteReference", "w:commentReference"};
    const char* name = e->Name();
    // A w:t counts the characters of its text. A w:t with no text counts 0.
    if (std::strcmp(name, "w:t") == 0)
        return WordXml::CountChars(e->GetText() != nullptr ? e->GetText() : "");
    for (const char* one : kOneChar)
        if (std::strcmp(name, one) == 0)
            return 1;
    // Any other run child, such as w:rPr, counts 0.
    return 0;
}

int RunLength(const XMLElement* run)
{
    int n = 0;
    // Only direct children of the run are counted.
    for (const XMLElement* c = run->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
        n += AtomLength(c);
    return n;
}

bool SkippedInParagraph(const char* name)
{
    static constexpr std::array kSkipped{"w:pPr", "w:del", "w:moveFrom", "w:sdtPr", "w:sdtEndPr",
                                         "w:customXmlPr", "w:smartTagPr", "w:rPr"};
    // Elements outside the w: prefix are skipped with all their contents, so runs inside them are
    // never collected.
    if (std::strncmp(name, "w:", 2) != 0)
        return true;
    for (const char* s : kSkipped)
        if (std::strcmp(name, s) == 0)
            return true;
    return false;
}

void CollectRuns(XMLElement* parent, std::vector<XMLElement*>& out)
{
    for (XMLElement* c = parent->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        // Runs are gathered in document order. The search does not go inside a run, but it does
        // descend into other w: wrappers inside the paragraph.
        if (std::strcmp(c->Name(), "w:r") == 0)
            out.push_back(c);
        else if (!SkippedInParagraph(c->Name()))
            CollectRuns(c, out);
    }
}

void CollectParagraphs(XMLElement* container, std::vector<XMLElement*>& out)
{
    for (XMLElement* c = container->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        const char* name = c->Name();
        // Paragraphs are gathered in document order through tables, rows, cells, content controls
        // and w:customXml. Any other element is ignored, and a paragraph's own content is not
        // searched.
        if (std::strcmp(name, "w:p") == 0)
            out.push_back(c);
        else if (std::strcmp(name, "w:tbl") == 0 || std::strcmp(name, "w:tr") == 0
                 || std::strcmp(name, "w:tc") == 0 || std::strcmp(name, "w:sdt") == 0
                 || std::strcmp(name, "w:sdtContent") == 0 || std::strcmp(name, "w:customXml") == 0)
            CollectParagraphs(c, out);
    }
}

} // namespace WordStory
