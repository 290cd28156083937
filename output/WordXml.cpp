// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WordXml.h"

#include "TypedNumber.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

using tinyxml2::XMLElement;

namespace WordXml {

namespace {

// The schema's order of run-property children. EnsureChild uses it so that a new child lands in
// the sequence the schema requires.
constexpr std::array kRunOrder{
    "w:rStyle", "w:rFonts",   "w:b",       "w:bCs",      "w:i",         "w:iCs",       "w:caps",
    "w:smallCaps", "w:strike", "w:dstrike", "w:outline",  "w:shadow",    "w:emboss",    "w:imprint",
    "w:noProof", "w:snapToGrid", "w:vanish", "w:webHidden", "w:color",    "w:spacing",   "w:w",
    "w:kern",    "w:position", "w:sz",      "w:szCs",     "w:highlight", "w:u",         "w:effect",
    "w:bdr",     "w:shd",      "w:fitText", "w:vertAlign", "w:rtl",      "w:cs",        "w:em",
    "w:lang",    "w:eastAsianLayout", "w:specVanish", "w:oMath"};

// The same ordering for paragraph-property children.
constexpr std::array kParagraphOrder{
    "w:pStyle",      "w:keepNext",    "w:keepLines",    "w:pageBreakBefore", "w:framePr",
    "w:widowControl", "w:numPr",      "w:suppressLineNumbers", "w:pBdr",     "w:shd",
    "w:tabs",        "w:suppressAutoHyphens", "w:kinsoku", "w:wordWrap",     "w:overflowPunct",
    "w:topLinePunct", "w:autoSpaceDE", "w:autoSpaceDN", "w:bidi",           "w:adjustRightInd",
    "w:snapToGrid",  "w:spacing",     "w:ind",          "w:contextualSpacing", "w:mirrorIndents",
    "w:suppressOverlap", "w:jc",      "w:textDirection", "w:textAlignment", "w:textboxTightWrap",
    "w:outlineLvl",  "w:divId",       "w:cnfStyle",     "w:rPr",            "w:sectPr",
    "w:pPrChange"};

// A name's index in order. Names not listed rank after every listed one, so they stay last.
std::size_t Rank(std::span<const char* const> order, const char* name)
{
    for (std::size_t i = 0; i < order.size(); ++i)
        if (std::strcmp(order[i], name) == 0)
            return i;
    return order.size(); // unknown children (extensions) stay at the end
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// "<w:t> </w:t>" -> "<w:t>&#32;</w:t>" for the text elements of a run.
std::string ProtectBlankText(const std::string& xml)
{
    static constexpr std::array kTextElements{"w:t", "w:instrText", "w:delText"};
    std::string out;
    out.reserve(xml.size());
    std::size_t copied = 0;
    std::size_t pos = 0;
    while ((pos = xml.find("</", pos)) != std::string::npos) {
        const std::size_t closeAt = pos;
        pos += 2;
        const char* matched = nullptr;
        for (const char* name : kTextElements) {
            const std::size_t n = std::strlen(name);
            // The byte after the name must be '>', so "</w:tab>" does not count as "</w:t>".
            if (xml.compare(pos, n, name) == 0 && pos + n < xml.size() && xml[pos + n] == '>')
                matched = name;
        }
        if (matched == nullptr)
            continue;
        std::size_t i = closeAt;
        // Walks back over blanks without reaching into what is already copied. It then requires at
        // least one blank, a '>' directly before them (so the element holds only blanks), that '>'
        // not ending a self-closing tag, and an opening tag of the same name followed by a space
        // or '>'.
        while (i > copied && IsBlank(xml[i - 1]))
            --i;
        if (i == closeAt || i == 0 || xml[i - 1] != '>' || (i >= 2 && xml[i - 2] == '/'))
            continue;
        const std::size_t open = xml.rfind('<', i - 1);
        const std::size_t n = std::strlen(matched);
        if (open == std::string::npos || xml.compare(open + 1, n, matched) != 0
            || (xml[open + 1 + n] != ' ' && xml[open + 1 + n] != '>'))
            continue;
        out.append(xml, copied, i - copied);
        // Each blank byte becomes a decimal reference: a space is "&#32;" and a tab is "&#9;".
        // "<w:t>  </w:t>" becomes "<w:t>&#32;&#32;</w:t>", and Parse reads the blanks as the
        // element's text.
        for (std::size_t k = i; k < closeAt; ++k)
            out += "&#" + std::to_string(static_cast<int>(xml[k])) + ';';
        copied = closeAt;
    }
    out.append(xml, copied, std::string::npos);
    return out;
}

// Decodes one UTF-8 character at text[i]; -1 when the bytes are not valid
// UTF-8 (overlong forms and surrogates included). len is its byte count.
long DecodeUtf8(std::string_view text, std::size_t i, std::size_t& len)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    len = 1;
    if (b0 < 0x80)
        return b0;
    std::size_t need = 0;
    long cp = 0;
    long min = 0;
    // Lead bytes 110xxxxx, 1110xxxx and 11110xxx take 1, 2 and 3 continuation bytes. min is the
    // smallest code point that needs that length, so the overlong C0 80 (cp 0, below 0x80) fails.
    // A lone continuation byte or an F8..FF lead byte fails at once.
    if ((b0 & 0xE0) == 0xC0) {
        need = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return -1;
    }
    // Fails when fewer continuation bytes are left than the lead byte calls for.
    if (need > text.size() - i - 1)
        return -1;
    for (std::size_t k = 1; k <= need; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Fails above U+10FFFF or on a surrogate. len stays 1 on every failure, so the caller moves on
    // by one byte.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return -1;
    len = need + 1;
    return cp;
}

} // namespace

const std::span<const char* const> kRunPropertyOrder{kRunOrder};
const std::span<const char* const> kParagraphPropertyOrder{kParagraphOrder};

// An existing child is returned where it is, without being moved. A new one goes right before the
// first child that ranks higher, or else at the end. For example, w:color (rank 18) added to an
// rPr holding w:b and w:sz goes between them.
XMLElement* EnsureChild(XMLElement* parent, const char* name, std::span<const char* const> order)
{
    if (XMLElement* existing = parent->FirstChildElement(name))
        return existing;
    XMLElement* child = parent->GetDocument()->NewElement(name);
    const std::size_t rank = Rank(order, name);
    for (XMLElement* c = parent->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        if (Rank(order, c->Name()) > rank) {
            // The previous sibling may be any node, not only an element; either way the new child
            // goes right ahead of c.
            if (auto* before = c->PreviousSibling())
                parent->InsertAfterChild(before, child);
            else
                parent->InsertFirstChild(child);
            return child;
        }
    }
    parent->InsertEndChild(child);
    return child;
}

// Puts the child first regardless of any order. An existing one is moved to the front, since
// tinyxml2's InsertFirstChild moves a node that is already in the document; otherwise a new one is
// created.
XMLElement* EnsureFirstChild(XMLElement* parent, const char* name)
{
    XMLElement* first = parent->FirstChildElement();
    if (first != nullptr && std::strcmp(first->Name(), name) == 0)
        return first;
    if (XMLElement* existing = parent->FirstChildElement(name)) {
        parent->InsertFirstChild(existing);
        return existing;
    }
    XMLElement* child = parent->GetDocument()->NewElement(name);
    parent->InsertFirstChild(child);
    return child;
}

bool Parse(tinyxml2::XMLDocument& doc, const std::string& xml)
{
    // Blank-only text elements are protected before parsing. It also fails for a document with no
    // root element.
    const std::string text = ProtectBlankText(xml);
    return doc.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS && doc.RootElement() != nullptr;
}

std::string Print(const tinyxml2::XMLDocument& doc)
{
    // Compact mode writes no indentation or line breaks between elements. CStrSize counts the
    // terminating null, hence the -1.
    tinyxml2::XMLPrinter printer(nullptr, true);
    doc.Print(&printer);
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

std::string Print(const XMLElement& element)
{
    tinyxml2::XMLPrinter printer(nullptr, true);
    element.Accept(&printer);
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

std::string SanitizeUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        const long cp = DecodeUtf8(text, i, len);
        // Tab, LF, CR and characters from 0x20 up pass through, except U+FFFE and U+FFFF. Invalid
        // bytes and those two become U+FFFD, one per bad byte, so C0 80 gives two. Other control
        // characters are dropped without a replacement.
        const bool allowed = cp == 0x09 || cp == 0x0A || cp == 0x0D || (cp >= 0x20 && cp != 0xFFFE && cp != 0xFFFF);
        if (cp >= 0 && allowed)
            out.append(text.substr(i, len));
        else if (cp < 0 || cp >= 0x20)
            out += "\xEF\xBF\xBD";
        // other control characters have no place in a document's text
        i += len;
    }
    return out;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), which is the character count of
// valid UTF-8: "é" (C3 A9) counts as 1.
int CountChars(std::string_view text)
{
    int n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// Counts characters the same way as CountChars. An index that is negative, or at or past the
// count, gives text.size().
std::size_t ByteOffsetOfChar(std::string_view text, int index)
{
    int n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (n == index)
                return i;
            ++n;
        }
    }
    return text.size();
}

std::string SanitizeLine(std::string_view line)
{
    // The line breaks would not survive the clean-up, which drops control
    // characters.
    std::string clean;
    std::size_t from = 0;
    for (;;) {
        // Tabs already pass SanitizeUtf8; "\v" (0x0B) is the one control character kept, by
        // splitting around it and putting it back.
        const std::size_t stop = line.find('\v', from);
        clean += SanitizeUtf8(line.substr(from, stop == std::string_view::npos ? std::string_view::npos : stop - from));
        if (stop == std::string_view::npos)
            break;
        clean += '\v';
        from = stop + 1;
    }
    return clean;
}

void AppendRunContent(tinyxml2::XMLDocument& doc, XMLElement* run, std::string_view line)
{
    std::string text;
    // Consecutive ordinary bytes form one w:t, and each tab or "\v" closes it. "a\tb" gives w:t
    // "a", w:tab, w:t "b"; an empty line adds nothing.
    auto flush = [&]() {
        if (text.empty())
            return;
        XMLElement* t = doc.NewElement("w:t");
        // xml:space="preserve" keeps the text's leading and trailing spaces.
        t->SetAttribute("xml:space", "preserve");
        t->SetText(text.c_str());
        run->InsertEndChild(t);
        text.clear();
    };
    for (const char c : line) {
        if (c == '\t' || c == '\v') {
            flush();
            run->InsertEndChild(doc.NewElement(c == '\t' ? "w:tab" : "w:br"));
        } else {
            text += c;
        }
    }
    flush();
}

void ApplyRunFormat(XMLElement* rPr, const RunFormat& format)
{
    // Only the fields that are set are written, and unset ones leave rPr as it is. Every child is
    // placed through EnsureChild, so an rPr that already has content keeps the schema's sequence.
    if (format.eastAsiaFont || format.asciiFont || format.otherFont) {
        XMLElement* fonts = EnsureChild(rPr, "w:rFonts", kRunPropertyOrder);
        // A theme font wins over a named one, so a named font replaces it.
        if (format.eastAsiaFont) {
            fonts->SetAttribute("w:eastAsia", format.eastAsiaFont->c_str());
            fonts->DeleteAttribute("w:eastAsiaTheme");
        }
        if (format.asciiFont) {
            fonts->SetAttribute("w:ascii", format.asciiFont->c_str());
            fonts->DeleteAttribute("w:asciiTheme");
        }
        if (format.otherFont) {
            fonts->SetAttribute("w:hAnsi", format.otherFont->c_str());
            fonts->DeleteAttribute("w:hAnsiTheme");
        }
    }
    // Set for both the ordinary and the complex-script form. True is written as the bare element,
    // which means on; false is written as val "0".
    if (format.bold) {
        for (const char* name : {"w:b", "w:bCs"}) {
            XMLElement* b = EnsureChild(rPr, name, kRunPropertyOrder);
            if (*format.bold)
                b->DeleteAttribute("w:val");
            else
                b->SetAttribute("w:val", "0");
        }
    }
    // halfPoints counts half points, so 21 is 10.5 pt. The same value goes to sz and szCs.
    if (format.halfPoints) {
        for (const char* name : {"w:sz", "w:szCs"})
            EnsureChild(rPr, name, kRunPropertyOrder)->SetAttribute("w:val", *format.halfPoints);
    }
}

bool IsName(const tinyxml2::XMLNode* node, const char* name)
{
    // A null node, or one that is not an element (text, a comment), gives false.
    const XMLElement* e = node != nullptr ? node->ToElement() : nullptr;
    return e != nullptr && std::strcmp(e->Name(), name) == 0;
}

std::string Lower(std::string text)
{
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Attr(const XMLElement* e, const char* name)
{
    // A null element or a missing attribute gives an empty string.
    const char* v = e != nullptr ? e->Attribute(name) : nullptr;
    return v != nullptr ? v : "";
}

int IntAttribute(const XMLElement* element, const char* name, int fallback)
{
    const char* text = element != nullptr ? element->Attribute(name) : nullptr;
    // The fallback is used for a null element, a missing attribute, or text from which ReadInteger
    // gives no value.
    return text != nullptr ? TypedNumber::ReadInteger(text).value_or(fallback) : fallback;
}

} // namespace WordXml
