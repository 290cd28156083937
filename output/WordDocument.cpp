// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WordDocument.h"

#include "WordSelection.h"
#include "WordXml.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

namespace {

constexpr const char* kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char* kOfficeDocRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kStylesRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kHyperlinkRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
constexpr const char* kDocumentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr const char* kTemplateType = "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
constexpr const char* kStylesType = "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
constexpr const char* kStrictWordNs = "http://purl.oclc.org/ooxml/wordprocessingml/main";
constexpr const char* kXmlDecl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// The blank document: A4 with the margins and grid of a Chinese word
// processor's normal template, Song and Times New Roman at 10.5 pt.
constexpr const char* kBlankContentTypes =
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(<Override PartName="/word/settings.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/>)"
    R"(</Types>)";
constexpr const char* kBlankRootRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";
constexpr const char* kBlankMainRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/>)"
    R"(</Relationships>)";
constexpr const char* kBlankDocument =
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
    R"(<w:body><w:p/><w:sectPr>)"
    R"(<w:pgSz w:w="11906" w:h="16838"/>)"
    R"(<w:pgMar w:top="1440" w:right="1800" w:bottom="1440" w:left="1800" w:header="851" w:footer="992" w:gutter="0"/>)"
    R"(<w:cols w:space="425"/><w:docGrid w:type="lines" w:linePitch="312"/>)"
    R"(</w:sectPr></w:body></w:document>)";
constexpr const char* kBlankStyles =
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:docDefaults><w:rPrDefault><w:rPr>)"
    R"(<w:rFonts w:ascii="Times New Roman" w:eastAsia="宋体" w:hAnsi="Times New Roman" w:cs="Times New Roman"/>)"
    R"(<w:kern w:val="2"/><w:sz w:val="21"/><w:szCs w:val="24"/>)"
    R"(<w:lang w:val="en-US" w:eastAsia="zh-CN" w:bidi="ar-SA"/>)"
    R"(</w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:qFormat/>)"
    R"(<w:pPr><w:widowControl w:val="0"/><w:jc w:val="both"/></w:pPr></w:style>)"
    R"(<w:style w:type="character" w:default="1" w:styleId="DefaultParagraphFont"><w:name w:val="Default Paragraph Font"/>)"
    R"(<w:uiPriority w:val="1"/><w:semiHidden/><w:unhideWhenUsed/></w:style>)"
    R"(<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/>)"
    R"(<w:uiPriority w:val="99"/><w:semiHidden/><w:unhideWhenUsed/>)"
    R"(<w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/>)"
    R"(<w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/>)"
    R"(</w:tblCellMar></w:tblPr></w:style>)"
    R"(</w:styles>)";
constexpr const char* kBlankSettings =
    R"(<w:settings xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:defaultTabStop w:val="420"/><w:characterSpacingControl w:val="compressPunctuation"/>)"
    R"(</w:settings>)";

// Characters a run child stands for in the main text.
int AtomLength(const XMLElement* e)
{
    static constexpr std::array kOneChar{"w:tab", "w:br", "w:cr", "w:sym", "w:noBreakHyphen", "w:softHyphen",
                                         "w:drawing", "w:pict", "w:object", "w:ptab", "w:footnoteReference",
                                         "w:endnoteReference", "w:commentReference"};
    const char* name = e->Name();
    if (std::strcmp(name, "w:t") == 0)
        return WordXml::CountChars(e->GetText() != nullptr ? e->GetText() : "");
    for (const char* one : kOneChar)
        if (std::strcmp(name, one) == 0)
            return 1;
    return 0;
}

int RunLength(const XMLElement* run)
{
    int n = 0;
    for (const XMLElement* c = run->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
        n += AtomLength(c);
    return n;
}

bool IsName(const XMLNode* node, const char* name)
{
    const XMLElement* e = node != nullptr ? node->ToElement() : nullptr;
    return e != nullptr && std::strcmp(e->Name(), name) == 0;
}

// Elements of a paragraph whose runs are not part of its text: properties,
// deleted text of tracked changes, content-control settings.
bool SkippedInParagraph(const char* name)
{
    static constexpr std::array kSkipped{"w:pPr", "w:del", "w:moveFrom", "w:sdtPr", "w:sdtEndPr",
                                         "w:customXmlPr", "w:smartTagPr", "w:rPr"};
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
        if (std::strcmp(c->Name(), "w:r") == 0)
            out.push_back(c);
        else if (!SkippedInParagraph(c->Name()))
            CollectRuns(c, out);
    }
}

// Paragraphs of a block container (the body, a cell, a content control) in
// document order.
void CollectParagraphs(XMLElement* container, std::vector<XMLElement*>& out)
{
    for (XMLElement* c = container->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        const char* name = c->Name();
        if (std::strcmp(name, "w:p") == 0)
            out.push_back(c);
        else if (std::strcmp(name, "w:tbl") == 0 || std::strcmp(name, "w:tr") == 0
                 || std::strcmp(name, "w:tc") == 0 || std::strcmp(name, "w:sdt") == 0
                 || std::strcmp(name, "w:sdtContent") == 0 || std::strcmp(name, "w:customXml") == 0)
            CollectParagraphs(c, out);
    }
}

bool HasAncestor(const XMLNode* node, const XMLNode* stop, const char* name)
{
    for (const XMLNode* n = node->Parent(); n != nullptr && n != stop; n = n->Parent())
        if (IsName(n, name))
            return true;
    return false;
}

// True when a run with text follows node inside its parent (at any depth).
bool ContentAfter(const XMLNode* node)
{
    for (const XMLNode* s = node->NextSibling(); s != nullptr; s = s->NextSibling()) {
        const XMLElement* e = s->ToElement();
        if (e == nullptr)
            continue;
        if (std::strcmp(e->Name(), "w:r") == 0 ? RunLength(e) > 0 : false)
            return true;
        if (std::strcmp(e->Name(), "w:r") != 0 && !SkippedInParagraph(e->Name())) {
            std::vector<XMLElement*> runs;
            CollectRuns(const_cast<XMLElement*>(e), runs);
            for (const XMLElement* r : runs)
                if (RunLength(r) > 0)
                    return true;
        }
    }
    return false;
}

std::string PartFolder(const std::string& part)
{
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string RelsNameOf(const std::string& part)
{
    const auto slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

// The part a relationship target names, relative to the folder of the part
// that holds the relationship; "" for a target that leaves the package.
std::string ResolveTarget(const std::string& folder, const std::string& target)
{
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    std::size_t from = 0;
    while (from <= path.size()) {
        const auto slash = path.find('/', from);
        const std::string segment = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (segment == "..") {
            if (segments.empty())
                return {};
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    std::string out;
    for (const auto& s : segments)
        out += (out.empty() ? "" : "/") + s;
    return out;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Attr(const XMLElement* e, const char* name)
{
    const char* v = e != nullptr ? e->Attribute(name) : nullptr;
    return v != nullptr ? v : "";
}

XMLElement* FindRelationship(tinyxml2::XMLDocument& rels, const char* type)
{
    XMLElement* root = rels.RootElement();
    for (XMLElement* r = root != nullptr ? root->FirstChildElement("Relationship") : nullptr; r != nullptr;
         r = r->NextSiblingElement("Relationship"))
        if (Attr(r, "Type") == type)
            return r;
    return nullptr;
}

void SetContentTypeOverride(tinyxml2::XMLDocument& types, const std::string& part, const char* type)
{
    XMLElement* root = types.RootElement();
    const std::string name = "/" + part;
    for (XMLElement* o = root->FirstChildElement("Override"); o != nullptr; o = o->NextSiblingElement("Override")) {
        if (Lower(Attr(o, "PartName")) == Lower(name)) {
            o->SetAttribute("ContentType", type);
            return;
        }
    }
    XMLElement* o = types.NewElement("Override");
    o->SetAttribute("PartName", name.c_str());
    o->SetAttribute("ContentType", type);
    root->InsertEndChild(o);
}

// The content type the package gives a part: its override, else the
// default of its extension.
std::string ContentTypeOf(tinyxml2::XMLDocument& types, const std::string& part)
{
    XMLElement* root = types.RootElement();
    const std::string name = Lower("/" + part);
    for (XMLElement* o = root->FirstChildElement("Override"); o != nullptr; o = o->NextSiblingElement("Override"))
        if (Lower(Attr(o, "PartName")) == name)
            return Attr(o, "ContentType");
    const auto dot = part.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : Lower(part.substr(dot + 1));
    for (XMLElement* d = root->FirstChildElement("Default"); d != nullptr; d = d->NextSiblingElement("Default"))
        if (Lower(Attr(d, "Extension")) == ext)
            return Attr(d, "ContentType");
    return {};
}

// A copy of run properties that new text can take: without the marks of
// tracked changes, which belong to the text they were made on.
void StripChangeMarks(XMLElement* rPr)
{
    for (const char* name : {"w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rPrChange"})
        while (XMLElement* e = rPr->FirstChildElement(name))
            rPr->DeleteChild(e);
}

bool OnOff(const XMLElement* e)
{
    if (e == nullptr)
        return false;
    const std::string v = Attr(e, "w:val");
    return v.empty() || (v != "0" && v != "false" && v != "off");
}

RunFormat ReadFormat(const XMLElement* rPr)
{
    RunFormat f;
    if (rPr == nullptr)
        return f;
    if (const XMLElement* fonts = rPr->FirstChildElement("w:rFonts")) {
        if (const char* v = fonts->Attribute("w:eastAsia"))
            f.eastAsiaFont = v;
        if (const char* v = fonts->Attribute("w:ascii"))
            f.asciiFont = v;
        if (const char* v = fonts->Attribute("w:hAnsi"))
            f.otherFont = v;
    }
    if (const XMLElement* b = rPr->FirstChildElement("w:b"))
        f.bold = OnOff(b);
    if (const XMLElement* sz = rPr->FirstChildElement("w:sz"))
        f.halfPoints = sz->IntAttribute("w:val", 0);
    return f;
}

int LineLength(std::string_view line)
{
    return WordXml::CountChars(line);
}

} // namespace

WordDocument::WordDocument() : m_selection(std::make_unique<WordSelection>(*this)) {}

WordDocument::~WordDocument() = default;

std::unique_ptr<WordDocument> WordDocument::CreateBlank()
{
    std::unique_ptr<WordDocument> doc(new WordDocument());
    doc->m_package.Set("[Content_Types].xml", std::string(kXmlDecl) + kBlankContentTypes);
    doc->m_package.Set("_rels/.rels", std::string(kXmlDecl) + kBlankRootRels);
    doc->m_package.Set("word/_rels/document.xml.rels", std::string(kXmlDecl) + kBlankMainRels);
    doc->m_package.Set("word/document.xml", std::string(kXmlDecl) + kBlankDocument);
    doc->m_package.Set("word/styles.xml", std::string(kXmlDecl) + kBlankStyles);
    doc->m_package.Set("word/settings.xml", std::string(kXmlDecl) + kBlankSettings);
    LoadError why = LoadError::None;
    if (!doc->Parts(why))
        return nullptr;
    doc->m_selection->SetRange(0, 0);
    return doc;
}

std::unique_ptr<WordDocument> WordDocument::Load(const std::string& path, LoadError& why, int& error)
{
    why = LoadError::None;
    error = 0;
    std::unique_ptr<WordDocument> doc(new WordDocument());
    switch (doc->m_package.Read(path, error)) {
    case DocxPackage::ReadError::None:
        break;
    case DocxPackage::ReadError::CannotOpen:
        why = LoadError::CannotOpen;
        return nullptr;
    default:
        why = LoadError::NotAPackage;
        return nullptr;
    }
    if (!doc->Parts(why))
        return nullptr;
    doc->m_path = path;
    doc->m_selection->SetRange(0, 0);
    return doc;
}

// Finds and parses the parts the document is edited through.
bool WordDocument::Parts(LoadError& why)
{
    why = LoadError::NotAWordDocument;
    if (!WordXml::Parse(m_contentTypes, m_package.Get("[Content_Types].xml"))
        || Attr(m_contentTypes.RootElement(), "xmlns") != kTypesNs)
        return false;

    // Macros are code: a package that carries them is refused whole, so
    // nothing of it can reach a document the program writes.
    for (const auto& [name, bytes] : m_package.Parts()) {
        const std::string lower = Lower(name);
        const std::string type = Lower(ContentTypeOf(m_contentTypes, name));
        if (EndsWith(lower, "vbaproject.bin") || EndsWith(lower, "vbadata.xml")
            || type.find("macroenabled") != std::string::npos || type.find("vbaproject") != std::string::npos) {
            why = LoadError::MacroEnabled;
            return false;
        }
    }

    tinyxml2::XMLDocument rootRels;
    if (!WordXml::Parse(rootRels, m_package.Get("_rels/.rels")))
        return false;
    XMLElement* office = FindRelationship(rootRels, kOfficeDocRel);
    if (office == nullptr || Attr(office, "TargetMode") == "External")
        return false;
    m_mainName = ResolveTarget("", Attr(office, "Target"));
    const std::string mainType = ContentTypeOf(m_contentTypes, m_mainName);
    if (m_mainName.empty() || !m_package.Has(m_mainName) || (mainType != kDocumentType && mainType != kTemplateType))
        return false;
    if (!WordXml::Parse(m_main, m_package.Get(m_mainName)))
        return false;
    XMLElement* root = m_main.RootElement();
    const std::string ns = Attr(root, "xmlns:w");
    if (std::strcmp(root->Name(), "w:document") != 0 || (ns != WordXml::kWordNs && ns != kStrictWordNs)
        || root->FirstChildElement("w:body") == nullptr)
        return false;
    XMLElement* body = root->FirstChildElement("w:body");
    std::vector<XMLElement*> paragraphs;
    CollectParagraphs(body, paragraphs);
    if (paragraphs.empty()) {
        // The text must end in a paragraph; a body without one gets it.
        XMLElement* p = m_main.NewElement("w:p");
        if (XMLElement* sect = body->LastChildElement("w:sectPr"); sect != nullptr && sect->PreviousSibling() != nullptr)
            body->InsertAfterChild(sect->PreviousSibling(), p);
        else if (sect != nullptr)
            body->InsertFirstChild(p);
        else
            body->InsertEndChild(p);
    }
    // Writing the program's own namespaces on the root keeps the parts it
    // adds (hyperlinks, pictures) valid whatever the template declared.
    root->SetAttribute("xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships");

    m_mainRelsName = RelsNameOf(m_mainName);
    if (m_package.Has(m_mainRelsName)) {
        if (!WordXml::Parse(m_mainRels, m_package.Get(m_mainRelsName)))
            return false;
    } else {
        WordXml::Parse(m_mainRels, std::string("<Relationships xmlns=\"") + kRelsNs + "\"/>");
    }

    if (XMLElement* styles = FindRelationship(m_mainRels, kStylesRel)) {
        m_stylesName = ResolveTarget(PartFolder(m_mainName), Attr(styles, "Target"));
        if (m_stylesName.empty() || !WordXml::Parse(m_styles, m_package.Get(m_stylesName)))
            return false;
    } else {
        m_stylesName = PartFolder(m_mainName) + "styles.xml";
        if (m_package.Has(m_stylesName))
            return false;
        WordXml::Parse(m_styles, kBlankStyles);
        AddRelationship(kStylesRel, "styles.xml", false);
        SetContentTypeOverride(m_contentTypes, m_stylesName, kStylesType);
    }
    if (std::strcmp(m_styles.RootElement()->Name(), "w:styles") != 0)
        return false;

    // A template opens as a new document, so it is saved as one.
    if (mainType == kTemplateType)
        SetContentTypeOverride(m_contentTypes, m_mainName, kDocumentType);
    why = LoadError::None;
    m_indexValid = false;
    return true;
}

bool WordDocument::Save(const std::string& path, int& error)
{
    m_package.Set("[Content_Types].xml", WordXml::Print(m_contentTypes));
    m_package.Set(m_mainName, WordXml::Print(m_main));
    m_package.Set(m_mainRelsName, WordXml::Print(m_mainRels));
    m_package.Set(m_stylesName, WordXml::Print(m_styles));
    if (!m_package.Write(path, error))
        return false;
    m_path = path;
    m_modified = false;
    return true;
}

XMLElement* WordDocument::Body()
{
    return m_main.RootElement()->FirstChildElement("w:body");
}

std::vector<WordDocument::RunSlice> WordDocument::Runs(XMLElement* p)
{
    std::vector<XMLElement*> runs;
    CollectRuns(p, runs);
    std::vector<RunSlice> slices;
    slices.reserve(runs.size());
    int offset = 0;
    for (XMLElement* r : runs) {
        const int n = RunLength(r);
        slices.push_back({r, offset, n});
        offset += n;
    }
    return slices;
}

void WordDocument::Reindex()
{
    m_index.clear();
    std::vector<XMLElement*> paragraphs;
    CollectParagraphs(Body(), paragraphs);
    int pos = 0;
    for (XMLElement* p : paragraphs) {
        int length = 0;
        for (const RunSlice& s : Runs(p))
            length += s.length;
        m_index.push_back({p, pos, length});
        pos += length + 1;
    }
    m_indexValid = true;
}

const std::vector<WordDocument::ParagraphEntry>& WordDocument::Index()
{
    if (!m_indexValid)
        Reindex();
    return m_index;
}

int WordDocument::StoryLength()
{
    const auto& index = Index();
    return index.back().start + index.back().length + 1;
}

std::size_t WordDocument::EntryAt(int pos)
{
    const auto& index = Index();
    const auto it = std::upper_bound(index.begin(), index.end(), pos,
                                     [](int value, const ParagraphEntry& e) { return value < e.start; });
    return it == index.begin() ? 0 : static_cast<std::size_t>(it - index.begin() - 1);
}

std::shared_ptr<RangeSpan> WordDocument::NewSpan(int start, int end)
{
    std::erase_if(m_spans, [](const std::weak_ptr<RangeSpan>& w) { return w.expired(); });
    auto span = std::make_shared<RangeSpan>(RangeSpan{start, end});
    m_spans.push_back(span);
    return span;
}

// The paragraph at entry grew by inserted characters: the index follows
// without walking the document again, which keeps typing a long report
// linear.
void WordDocument::Grow(std::size_t entry, int inserted)
{
    if (!m_indexValid)
        return;
    m_index[entry].length += inserted;
    for (std::size_t i = entry + 1; i < m_index.size(); ++i)
        m_index[i].start += inserted;
}

void WordDocument::Touch(int pos, int inserted)
{
    m_modified = true;
    for (const auto& weak : m_spans) {
        if (auto span = weak.lock()) {
            if (span->start > pos)
                span->start += inserted;
            if (span->end > pos)
                span->end += inserted;
        }
    }
}

void WordDocument::TouchDelete(int start, int end, int removed)
{
    m_indexValid = false;
    m_modified = true;
    auto move = [&](int& p) {
        if (p >= end)
            p -= removed;
        else if (p > start)
            p = start;
    };
    for (const auto& weak : m_spans) {
        if (auto span = weak.lock()) {
            move(span->start);
            move(span->end);
        }
    }
}

// Splits the run that holds offset inside it, so that a run boundary falls
// there. The second half takes a copy of the run's properties.
void WordDocument::SplitRunInside(XMLElement* p, int offset)
{
    for (const RunSlice& s : Runs(p)) {
        if (offset <= s.start || offset >= s.start + s.length)
            continue;
        XMLElement* run = s.run;
        XMLElement* second = m_main.NewElement("w:r");
        if (XMLElement* rPr = run->FirstChildElement("w:rPr"))
            second->InsertEndChild(rPr->DeepClone(&m_main));
        int done = 0;
        const int k = offset - s.start;
        XMLNode* moveFrom = nullptr;
        for (XMLElement* c = run->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
            const int n = AtomLength(c);
            if (done + n <= k) {
                done += n;
                if (done == k) {
                    moveFrom = c->NextSibling();
                    break;
                }
                continue;
            }
            // Inside a text element: its tail goes to the second run.
            const std::string text = c->GetText() != nullptr ? c->GetText() : "";
            const std::size_t cut = WordXml::ByteOffsetOfChar(text, k - done);
            XMLElement* tail = m_main.NewElement("w:t");
            tail->SetAttribute("xml:space", "preserve");
            tail->SetText(text.substr(cut).c_str());
            c->SetText(text.substr(0, cut).c_str());
            c->SetAttribute("xml:space", "preserve");
            moveFrom = c->NextSibling();
            second->InsertEndChild(tail);
            break;
        }
        for (XMLNode* n = moveFrom; n != nullptr;) {
            XMLNode* next = n->NextSibling();
            second->InsertEndChild(n);
            n = next;
        }
        run->Parent()->InsertAfterChild(run, second);
        return;
    }
}

// The place for new content at offset: after the run that ends there (and
// after the hyperlink or other container that ends with it), else before
// the first run, else at the paragraph's end.
WordDocument::Boundary WordDocument::BoundaryAt(XMLElement* p, int offset)
{
    SplitRunInside(p, offset);
    const auto slices = Runs(p);
    XMLNode* ending = nullptr;
    XMLNode* starting = nullptr;
    for (const RunSlice& s : slices) {
        if (s.length > 0 && s.start + s.length == offset)
            ending = s.run;
        if (s.length > 0 && s.start == offset && starting == nullptr)
            starting = s.run;
    }
    if (ending != nullptr) {
        XMLNode* node = ending;
        while (node->Parent() != p && !ContentAfter(node))
            node = node->Parent();
        return {node->Parent()->ToElement(), node};
    }
    if (starting != nullptr) {
        XMLNode* node = starting;
        while (node->Parent() != p && node->PreviousSibling() == nullptr)
            node = node->Parent();
        return {node->Parent()->ToElement(), node->PreviousSibling()};
    }
    return {p, p->LastChild()};
}

// Splits the containers between the boundary and stop (hyperlinks, content
// controls) so that the boundary lies directly in stop.
WordDocument::Boundary WordDocument::SplitContainers(Boundary b, XMLElement* stop)
{
    while (b.parent != stop) {
        XMLElement* container = b.parent;
        XMLElement* outer = container->Parent()->ToElement();
        if (b.after == nullptr) {
            b = {outer, container->PreviousSibling()};
            continue;
        }
        if (b.after == container->LastChild()) {
            b = {outer, container};
            continue;
        }
        XMLElement* front = container->ShallowClone(&m_main)->ToElement();
        for (XMLNode* n = container->FirstChild(); n != nullptr;) {
            XMLNode* next = n->NextSibling();
            const bool last = n == b.after;
            front->InsertEndChild(n);
            if (last)
                break;
            n = next;
        }
        if (XMLNode* before = container->PreviousSibling())
            outer->InsertAfterChild(before, front);
        else
            outer->InsertFirstChild(front);
        b = {outer, front};
    }
    return b;
}

void WordDocument::Insert(Boundary& b, XMLNode* node)
{
    if (b.after != nullptr)
        b.parent->InsertAfterChild(b.after, node);
    else
        b.parent->InsertFirstChild(node);
    b.after = node;
}

// A copy of the run properties that text typed at offset takes: those of
// the text before it, at a paragraph's start those of the text after it,
// in an empty paragraph those of its mark.
XMLElement* WordDocument::BaseRunProperties(XMLElement* p, int offset, bool inHyperlink)
{
    XMLElement* source = nullptr;
    const auto slices = Runs(p);
    for (const RunSlice& s : slices)
        if (s.length > 0 && s.start + s.length == offset)
            source = s.run;
    if (source == nullptr)
        for (const RunSlice& s : slices)
            if (s.length > 0 && s.start == offset) {
                source = s.run;
                break;
            }
    XMLElement* rPr = nullptr;
    if (source != nullptr)
        rPr = source->FirstChildElement("w:rPr");
    else if (XMLElement* pPr = p->FirstChildElement("w:pPr"))
        rPr = pPr->FirstChildElement("w:rPr");
    XMLElement* copy = rPr != nullptr ? rPr->DeepClone(&m_main)->ToElement() : m_main.NewElement("w:rPr");
    StripChangeMarks(copy);
    // Text typed after a hyperlink is not part of it and does not look
    // like it.
    if (source != nullptr && !inHyperlink && HasAncestor(source, p, "w:hyperlink"))
        while (XMLElement* style = copy->FirstChildElement("w:rStyle"))
            copy->DeleteChild(style);
    return copy;
}

XMLElement* WordDocument::NewRunAt(XMLElement* p, int offset, const Boundary& b, const RunFormat& format)
{
    const bool inHyperlink = IsName(b.parent, "w:hyperlink") || HasAncestor(b.parent, p, "w:hyperlink");
    XMLElement* rPr = BaseRunProperties(p, offset, inHyperlink);
    WordXml::ApplyRunFormat(rPr, format);
    XMLElement* run = m_main.NewElement("w:r");
    if (rPr->FirstChild() != nullptr)
        run->InsertEndChild(rPr);
    else
        m_main.DeleteNode(rPr);
    return run;
}

RunFormat WordDocument::FormatAt(int pos)
{
    const ParagraphEntry e = Index()[EntryAt(pos)];
    const int offset = std::clamp(pos - e.start, 0, e.length);
    XMLElement* rPr = BaseRunProperties(e.p, offset, false);
    RunFormat f = ReadFormat(rPr);
    m_main.DeleteNode(rPr);
    return f;
}

int WordDocument::InsertText(int pos, std::string_view text, const RunFormat& format)
{
    std::size_t from = 0;
    bool first = true;
    while (from <= text.size()) {
        const std::size_t stop = text.find_first_of("\r\n", from);
        const std::string_view line = text.substr(from, stop == std::string_view::npos ? std::string_view::npos : stop - from);
        if (!first)
            pos = InsertParagraph(pos);
        pos = InsertLine(pos, line, format);
        first = false;
        if (stop == std::string_view::npos)
            break;
        from = stop + 1;
        if (text[stop] == '\r' && from < text.size() && text[from] == '\n')
            ++from;
    }
    return pos;
}

int WordDocument::InsertLine(int pos, std::string_view raw, const RunFormat& format)
{
    const std::string line = WordXml::SanitizeLine(raw);
    if (line.empty())
        return pos;
    const std::size_t entry = EntryAt(pos);
    const ParagraphEntry e = Index()[entry];
    const int offset = std::clamp(pos - e.start, 0, e.length);
    pos = e.start + offset;
    Boundary b = BoundaryAt(e.p, offset);
    XMLElement* run = NewRunAt(e.p, offset, b, format);

    // Typing on in the same format extends the run before instead of
    // making a run per call.
    XMLElement* before = b.after != nullptr ? b.after->ToElement() : nullptr;
    const bool plain = line.find_first_of("\t\v") == std::string::npos;
    if (plain && before != nullptr && IsName(before, "w:r") && IsName(before->LastChild(), "w:t")) {
        const XMLElement* mine = run->FirstChildElement("w:rPr");
        const XMLElement* theirs = before->FirstChildElement("w:rPr");
        const std::string a = mine != nullptr ? WordXml::Print(*mine) : std::string();
        const std::string c = theirs != nullptr && theirs->FirstChild() != nullptr ? WordXml::Print(*theirs) : std::string();
        if (a == c) {
            XMLElement* t = before->LastChild()->ToElement();
            t->SetText((std::string(t->GetText() != nullptr ? t->GetText() : "") + line).c_str());
            t->SetAttribute("xml:space", "preserve");
            m_main.DeleteNode(run);
            const int n = LineLength(line);
            Grow(entry, n);
            Touch(pos, n);
            return pos + n;
        }
    }
    WordXml::AppendRunContent(m_main, run, line);
    Insert(b, run);
    const int n = LineLength(line);
    Grow(entry, n);
    Touch(pos, n);
    return pos + n;
}

int WordDocument::InsertParagraph(int pos)
{
    const std::size_t entry = EntryAt(pos);
    const ParagraphEntry e = Index()[entry];
    const int offset = std::clamp(pos - e.start, 0, e.length);
    pos = e.start + offset;
    XMLElement* p = e.p;
    const Boundary b = SplitContainers(BoundaryAt(p, offset), p);
    // The new paragraph takes the text before the split; the old one keeps
    // its mark (and with it a section's settings).
    XMLElement* front = m_main.NewElement("w:p");
    XMLElement* pPr = p->FirstChildElement("w:pPr");
    if (pPr != nullptr) {
        XMLElement* copy = pPr->DeepClone(&m_main)->ToElement();
        for (const char* name : {"w:sectPr", "w:pPrChange"})
            while (XMLElement* c = copy->FirstChildElement(name))
                copy->DeleteChild(c);
        front->InsertEndChild(copy);
    }
    if (b.after != nullptr && b.after != pPr) {
        for (XMLNode* n = p->FirstChild(); n != nullptr;) {
            XMLNode* next = n->NextSibling();
            const bool last = n == b.after;
            if (n != pPr)
                front->InsertEndChild(n);
            if (last)
                break;
            n = next;
        }
    }
    XMLNode* parent = p->Parent();
    if (XMLNode* before = p->PreviousSibling())
        parent->InsertAfterChild(before, front);
    else
        parent->InsertFirstChild(front);
    // The new paragraph holds exactly the text before the split.
    m_index[entry] = {p, e.start + offset + 1, e.length - offset};
    m_index.insert(m_index.begin() + static_cast<std::ptrdiff_t>(entry), ParagraphEntry{front, e.start, offset});
    for (std::size_t i = entry + 2; i < m_index.size(); ++i)
        m_index[i].start += 1;
    Touch(pos, 1);
    return pos + 1;
}

int WordDocument::InsertSectionBreak(int pos)
{
    const XMLElement* settings = SectionAt(pos);
    XMLElement* copy = settings->DeepClone(&m_main)->ToElement();
    // The break itself is what puts the next section on a new page.
    while (XMLElement* type = copy->FirstChildElement("w:type"))
        copy->DeleteChild(type);
    const int after = InsertParagraph(pos);
    // The paragraph that ends the section is the one just made before pos.
    XMLElement* ending = Index()[EntryAt(after - 1)].p;
    XMLElement* pPr = WordXml::EnsureFirstChild(ending, "w:pPr");
    WordXml::EnsureChild(pPr, "w:sectPr", WordXml::kParagraphPropertyOrder);
    pPr->InsertAfterChild(pPr->FirstChildElement("w:sectPr"), copy);
    pPr->DeleteChild(pPr->FirstChildElement("w:sectPr"));
    m_modified = true;
    return after;
}

int WordDocument::InsertPageBreak(int pos, const RunFormat& format)
{
    XMLElement* br = m_main.NewElement("w:br");
    br->SetAttribute("w:type", "page");
    return InsertRunWith(pos, br, format);
}

int WordDocument::InsertHyperlink(int pos, const std::string& address, std::string_view display,
                                  const std::string& tip, const RunFormat& format)
{
    std::string text = WordXml::SanitizeUtf8(display.empty() ? std::string_view(address) : display);
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    if (text.empty())
        return pos;
    const std::string target = WordXml::SanitizeUtf8(address);
    const std::size_t entry = EntryAt(pos);
    const ParagraphEntry e = Index()[entry];
    const int offset = std::clamp(pos - e.start, 0, e.length);
    pos = e.start + offset;
    // A hyperlink cannot hold another one: one met here is split around it.
    Boundary b = SplitContainers(BoundaryAt(e.p, offset), e.p);
    XMLElement* run = NewRunAt(e.p, offset, b, format);
    XMLElement* rPr = WordXml::EnsureFirstChild(run, "w:rPr");
    WordXml::EnsureChild(rPr, "w:rStyle", WordXml::kRunPropertyOrder)->SetAttribute("w:val", HyperlinkStyleId().c_str());
    WordXml::AppendRunContent(m_main, run, text);
    XMLElement* link = m_main.NewElement("w:hyperlink");
    link->SetAttribute("r:id", AddRelationship(kHyperlinkRel, target, true).c_str());
    if (!tip.empty())
        link->SetAttribute("w:tooltip", WordXml::SanitizeUtf8(tip).c_str());
    link->SetAttribute("w:history", "1");
    link->InsertEndChild(run);
    Insert(b, link);
    const int n = LineLength(text);
    Grow(entry, n);
    Touch(pos, n);
    return pos + n;
}

void WordDocument::DeleteInside(XMLElement* p, int from, int to)
{
    if (from >= to)
        return;
    SplitRunInside(p, from);
    SplitRunInside(p, to);
    for (const RunSlice& s : Runs(p)) {
        if (s.length == 0 || s.start < from || s.start + s.length > to)
            continue;
        XMLNode* parent = s.run->Parent();
        parent->DeleteChild(s.run);
        // A hyperlink or other container left without content goes too.
        while (parent != p && parent->FirstChildElement() == nullptr) {
            XMLNode* outer = parent->Parent();
            outer->DeleteChild(parent);
            parent = outer;
        }
    }
}

void WordDocument::Delete(int start, int end)
{
    const int length = StoryLength();
    end = std::min(end, length - 1);
    start = std::clamp(start, 0, std::max(end, 0));
    if (start >= end)
        return;
    const std::vector<ParagraphEntry> index = Index();
    const std::size_t first = EntryAt(start);
    const std::size_t last = EntryAt(end);
    if (first == last) {
        DeleteInside(index[first].p, start - index[first].start, end - index[first].start);
    } else {
        XMLElement* pf = index[first].p;
        XMLElement* pl = index[last].p;
        DeleteInside(pl, 0, end - index[last].start);
        DeleteInside(pf, start - index[first].start, index[first].length);
        std::set<XMLElement*> middle;
        for (std::size_t i = first + 1; i < last; ++i)
            middle.insert(index[i].p);
        std::set<XMLElement*> removed;
        for (std::size_t i = first + 1; i < last; ++i) {
            XMLElement* p = index[i].p;
            if (removed.count(p) != 0)
                continue;
            // A table wholly inside the stretch goes as a whole.
            XMLElement* table = nullptr;
            for (XMLNode* a = p->Parent(); a != nullptr && a != Body(); a = a->Parent()) {
                if (!IsName(a, "w:tbl"))
                    continue;
                std::vector<XMLElement*> inside;
                CollectParagraphs(a->ToElement(), inside);
                if (std::all_of(inside.begin(), inside.end(), [&](XMLElement* q) { return middle.count(q) != 0; }))
                    table = a->ToElement();
            }
            if (table != nullptr) {
                std::vector<XMLElement*> inside;
                CollectParagraphs(table, inside);
                removed.insert(inside.begin(), inside.end());
                table->Parent()->DeleteChild(table);
                continue;
            }
            removed.insert(p);
            // A cell must keep one paragraph.
            XMLNode* parent = p->Parent();
            int siblings = 0;
            for (XMLElement* q = parent->FirstChildElement("w:p"); q != nullptr; q = q->NextSiblingElement("w:p"))
                ++siblings;
            if (IsName(parent, "w:tc") && siblings == 1) {
                for (XMLNode* n = p->FirstChild(); n != nullptr;) {
                    XMLNode* next = n->NextSibling();
                    if (!IsName(n, "w:pPr"))
                        p->DeleteChild(n);
                    n = next;
                }
            } else {
                parent->DeleteChild(p);
            }
        }
        // The first paragraph's mark is gone: its rest joins the last one,
        // whose mark (and formatting) stays.
        if (pf->Parent() == pl->Parent()) {
            XMLElement* lastProps = pl->FirstChildElement("w:pPr");
            XMLNode* anchor = lastProps != nullptr && lastProps == pl->FirstChild() ? lastProps : nullptr;
            for (XMLNode* n = pf->FirstChild(); n != nullptr;) {
                XMLNode* next = n->NextSibling();
                if (!IsName(n, "w:pPr")) {
                    if (anchor != nullptr)
                        pl->InsertAfterChild(anchor, n);
                    else
                        pl->InsertFirstChild(n);
                    anchor = n;
                }
                n = next;
            }
            pf->Parent()->DeleteChild(pf);
        }
    }
    m_indexValid = false;
    const int removedChars = length - StoryLength();
    TouchDelete(start, end, removedChars);
}

void WordDocument::ApplyRunFormat(int start, int end, const RunFormat& format)
{
    const int length = StoryLength();
    end = std::min(end, length);
    if (format.IsEmpty() || end <= start)
        return;
    const std::vector<ParagraphEntry> index = Index();
    const std::size_t last = EntryAt(end - 1);
    for (std::size_t i = EntryAt(start); i <= last; ++i) {
        const ParagraphEntry& e = index[i];
        const int a = std::max(start - e.start, 0);
        const int b = std::min(end - e.start, e.length);
        if (a < b) {
            SplitRunInside(e.p, a);
            SplitRunInside(e.p, b);
            for (const RunSlice& s : Runs(e.p))
                if (s.length > 0 && s.start >= a && s.start + s.length <= b)
                    WordXml::ApplyRunFormat(WordXml::EnsureFirstChild(s.run, "w:rPr"), format);
        }
        if (end > e.start + e.length) {
            XMLElement* pPr = WordXml::EnsureFirstChild(e.p, "w:pPr");
            WordXml::ApplyRunFormat(WordXml::EnsureChild(pPr, "w:rPr", WordXml::kParagraphPropertyOrder), format);
        }
    }
    m_modified = true;
}

void WordDocument::SetAlignment(int start, int end, const char* jc)
{
    const std::vector<ParagraphEntry> index = Index();
    const std::size_t last = EntryAt(std::max(start, end - 1));
    for (std::size_t i = EntryAt(start); i <= last; ++i) {
        XMLElement* pPr = WordXml::EnsureFirstChild(index[i].p, "w:pPr");
        WordXml::EnsureChild(pPr, "w:jc", WordXml::kParagraphPropertyOrder)->SetAttribute("w:val", jc);
    }
    m_modified = true;
}

void WordDocument::SetParagraphStyle(int start, int end, const std::string& styleId)
{
    const std::vector<ParagraphEntry> index = Index();
    const std::size_t last = EntryAt(std::max(start, end - 1));
    for (std::size_t i = EntryAt(start); i <= last; ++i) {
        XMLElement* pPr = WordXml::EnsureFirstChild(index[i].p, "w:pPr");
        WordXml::EnsureChild(pPr, "w:pStyle", WordXml::kParagraphPropertyOrder)->SetAttribute("w:val", styleId.c_str());
    }
    m_modified = true;
}

std::string WordDocument::GetText(int start, int end)
{
    std::string out;
    const int length = StoryLength();
    end = std::min(end, length);
    if (start >= end)
        return out;
    const std::vector<ParagraphEntry> index = Index();
    const std::size_t last = EntryAt(end - 1);
    for (std::size_t i = EntryAt(start); i <= last; ++i) {
        const ParagraphEntry& e = index[i];
        std::string text;
        for (const RunSlice& s : Runs(e.p)) {
            for (const XMLElement* c = s.run->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
                const int n = AtomLength(c);
                if (n == 0)
                    continue;
                if (IsName(c, "w:t"))
                    text += c->GetText();
                else if (IsName(c, "w:tab"))
                    text += '\t';
                else if (IsName(c, "w:br") || IsName(c, "w:cr"))
                    text += Attr(c, "w:type") == "page" ? '\f' : '\v';
                else
                    text += "\xEF\xBF\xBC";
            }
        }
        text += '\r';
        const int a = std::max(start - e.start, 0);
        const int b = std::min(end - e.start, e.length + 1);
        const std::size_t from = WordXml::ByteOffsetOfChar(text, a);
        out += text.substr(from, WordXml::ByteOffsetOfChar(text, b) - from);
    }
    return out;
}

int WordDocument::ParagraphStart(int pos)
{
    return Index()[EntryAt(pos)].start;
}

int WordDocument::ParagraphMark(int pos)
{
    const ParagraphEntry& e = Index()[EntryAt(pos)];
    return e.start + e.length;
}

bool WordDocument::IsInTable(int pos)
{
    const XMLElement* p = Index()[EntryAt(pos)].p;
    return HasAncestor(p, Body(), "w:tc");
}

int WordDocument::PageBreaksBefore(XMLElement* p, int offset)
{
    int breaks = 0;
    for (const RunSlice& s : Runs(p)) {
        int at = s.start;
        for (const XMLElement* c = s.run->FirstChildElement(); c != nullptr && at < offset; c = c->NextSiblingElement()) {
            if (IsName(c, "w:br") && Attr(c, "w:type") == "page")
                ++breaks;
            at += AtomLength(c);
        }
    }
    return breaks;
}

int WordDocument::PageOf(int pos)
{
    const std::vector<ParagraphEntry> index = Index();
    const std::size_t k = EntryAt(pos);
    int page = 1;
    for (std::size_t i = 0; i <= k; ++i) {
        XMLElement* p = index[i].p;
        const XMLElement* pPr = p->FirstChildElement("w:pPr");
        if (i > 0 && pPr != nullptr && OnOff(pPr->FirstChildElement("w:pageBreakBefore")))
            ++page;
        if (i < k) {
            page += PageBreaksBefore(p, index[i].length);
            const XMLElement* sect = pPr != nullptr ? pPr->FirstChildElement("w:sectPr") : nullptr;
            if (sect != nullptr) {
                const std::string type = Attr(sect->FirstChildElement("w:type"), "w:val");
                if (type != "continuous" && type != "nextColumn")
                    ++page;
            }
        } else {
            page += PageBreaksBefore(p, pos - index[i].start);
        }
    }
    return page;
}

int WordDocument::PageCount()
{
    return PageOf(StoryLength() - 1);
}

std::string WordDocument::NormalStyleId() const
{
    const XMLElement* root = m_styles.RootElement();
    const XMLElement* byName = nullptr;
    const XMLElement* byDefault = nullptr;
    for (const XMLElement* s = root->FirstChildElement("w:style"); s != nullptr; s = s->NextSiblingElement("w:style")) {
        if (Attr(s, "w:type") != "paragraph")
            continue;
        if (Attr(s, "w:styleId") == "Normal")
            return "Normal";
        // Built-in styles keep their English name whatever the language
        // of the word processor that made the file; their ids do not.
        if (byName == nullptr && Lower(Attr(s->FirstChildElement("w:name"), "w:val")) == "normal")
            byName = s;
        const std::string isDefault = Attr(s, "w:default");
        if (byDefault == nullptr && (isDefault == "1" || isDefault == "true" || isDefault == "on"))
            byDefault = s;
    }
    if (byName != nullptr)
        return Attr(byName, "w:styleId");
    return byDefault != nullptr ? Attr(byDefault, "w:styleId") : std::string();
}

std::string WordDocument::HyperlinkStyleId()
{
    XMLElement* root = m_styles.RootElement();
    for (XMLElement* s = root->FirstChildElement("w:style"); s != nullptr; s = s->NextSiblingElement("w:style")) {
        if (Attr(s, "w:type") != "character")
            continue;
        if (Attr(s, "w:styleId") == "Hyperlink" || Lower(Attr(s->FirstChildElement("w:name"), "w:val")) == "hyperlink")
            return Attr(s, "w:styleId");
    }
    tinyxml2::XMLDocument style;
    WordXml::Parse(style, R"(<w:style w:type="character" w:styleId="Hyperlink"><w:name w:val="Hyperlink"/>)"
                          R"(<w:uiPriority w:val="99"/><w:unhideWhenUsed/><w:rPr>)"
                          R"(<w:color w:val="0563C1" w:themeColor="hyperlink"/><w:u w:val="single"/>)"
                          R"(</w:rPr></w:style>)");
    root->InsertEndChild(style.RootElement()->DeepClone(&m_styles));
    return "Hyperlink";
}

std::string WordDocument::AddRelationship(const std::string& type, const std::string& target, bool external)
{
    XMLElement* root = m_mainRels.RootElement();
    std::set<std::string> ids;
    for (XMLElement* r = root->FirstChildElement("Relationship"); r != nullptr; r = r->NextSiblingElement("Relationship"))
        ids.insert(Attr(r, "Id"));
    int n = 1;
    while (ids.count("rId" + std::to_string(n)) != 0)
        ++n;
    const std::string id = "rId" + std::to_string(n);
    XMLElement* r = m_mainRels.NewElement("Relationship");
    r->SetAttribute("Id", id.c_str());
    r->SetAttribute("Type", type.c_str());
    r->SetAttribute("Target", target.c_str());
    if (external)
        r->SetAttribute("TargetMode", "External");
    root->InsertEndChild(r);
    return id;
}

std::vector<std::string> WordDocument::BookmarkNames() const
{
    std::vector<std::string> names;
    std::vector<const XMLElement*> stack{m_main.RootElement()};
    while (!stack.empty()) {
        const XMLElement* e = stack.back();
        stack.pop_back();
        if (IsName(e, "w:bookmarkStart"))
            names.push_back(Attr(e, "w:name"));
        std::vector<const XMLElement*> children;
        for (const XMLElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
            children.push_back(c);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return names;
}

// --- Structure: sections, parts, tables, bookmarks, blocks ---------------

namespace {

constexpr const char* kImageRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

bool IsBlockContainer(const char* name)
{
    return std::strcmp(name, "w:tbl") == 0 || std::strcmp(name, "w:tr") == 0 || std::strcmp(name, "w:tc") == 0
           || std::strcmp(name, "w:sdt") == 0 || std::strcmp(name, "w:sdtContent") == 0
           || std::strcmp(name, "w:customXml") == 0;
}

// Walks the main text the way the paragraph index counts it, telling
// visit each element with the position it stands at; visit returns true
// to stop. Returns true when stopped.
template <typename Visit>
bool WalkInline(XMLElement* parent, int& pos, Visit& visit)
{
    for (XMLElement* c = parent->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        if (visit(c, pos))
            return true;
        if (std::strcmp(c->Name(), "w:r") == 0)
            pos += RunLength(c);
        else if (!SkippedInParagraph(c->Name()) && WalkInline(c, pos, visit))
            return true;
    }
    return false;
}

template <typename Visit>
bool WalkBlocks(XMLElement* container, int& pos, Visit& visit)
{
    for (XMLElement* c = container->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        if (visit(c, pos))
            return true;
        if (std::strcmp(c->Name(), "w:p") == 0) {
            if (WalkInline(c, pos, visit))
                return true;
            ++pos;
        } else if (IsBlockContainer(c->Name()) && WalkBlocks(c, pos, visit)) {
            return true;
        }
    }
    return false;
}

void CollectElements(XMLElement* root, const char* name, std::vector<XMLElement*>& out)
{
    for (XMLElement* c = root->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        if (std::strcmp(c->Name(), name) == 0)
            out.push_back(c);
        CollectElements(c, name, out);
    }
}

// Page breaks at the start of a copied paragraph belong to the page before
// the copy: the copy gets its own break where it is put.
void StripLeadingPageBreaks(XMLElement* p)
{
    std::vector<XMLElement*> runs;
    CollectRuns(p, runs);
    for (XMLElement* r : runs) {
        for (XMLElement* c = r->FirstChildElement(); c != nullptr;) {
            XMLElement* next = c->NextSiblingElement();
            if (IsName(c, "w:br") && Attr(c, "w:type") == "page")
                r->DeleteChild(c);
            else if (AtomLength(c) > 0)
                return;
            c = next;
        }
    }
}

// Word refuses names longer than 40 characters.
std::string UniqueBookmarkName(const std::string& name, const std::set<std::string>& taken)
{
    for (int k = 1;; ++k) {
        const std::string suffix = "_" + std::to_string(k);
        const int room = std::max(1, 40 - static_cast<int>(suffix.size()));
        const std::string base = name.substr(0, WordXml::ByteOffsetOfChar(name, room));
        if (taken.count(base + suffix) == 0)
            return base + suffix;
    }
}

int MaxIdOf(XMLElement* root, const char* element, const char* attribute)
{
    std::vector<XMLElement*> found;
    CollectElements(root, element, found);
    int id = 0;
    for (const XMLElement* e : found)
        id = std::max(id, e->IntAttribute(attribute, 0));
    return id;
}

} // namespace

XMLElement* WordDocument::SectionAt(int pos)
{
    const auto& index = Index();
    XMLElement* body = Body();
    for (std::size_t i = EntryAt(pos); i < index.size(); ++i) {
        XMLElement* p = index[i].p;
        XMLElement* pPr = p->FirstChildElement("w:pPr");
        if (p->Parent() == body && pPr != nullptr && pPr->FirstChildElement("w:sectPr") != nullptr)
            return pPr->FirstChildElement("w:sectPr");
    }
    XMLElement* sect = body->LastChildElement("w:sectPr");
    if (sect == nullptr) {
        sect = m_main.NewElement("w:sectPr");
        body->InsertEndChild(sect);
    }
    return sect;
}

std::vector<XMLElement*> WordDocument::Sections()
{
    std::vector<XMLElement*> sections;
    XMLElement* body = Body();
    for (XMLElement* p = body->FirstChildElement("w:p"); p != nullptr; p = p->NextSiblingElement("w:p"))
        if (XMLElement* pPr = p->FirstChildElement("w:pPr"); pPr != nullptr && pPr->FirstChildElement("w:sectPr"))
            sections.push_back(pPr->FirstChildElement("w:sectPr"));
    sections.push_back(SectionAt(StoryLength() - 1));
    return sections;
}

std::string WordDocument::SetRelatedPart(const std::string& name, std::string bytes, const char* contentType,
                                         const char* relType)
{
    m_modified = true;
    m_package.Set(name, std::move(bytes));
    SetContentTypeOverride(m_contentTypes, name, contentType);
    const std::string folder = PartFolder(m_mainName);
    XMLElement* root = m_mainRels.RootElement();
    for (XMLElement* r = root->FirstChildElement("Relationship"); r != nullptr; r = r->NextSiblingElement("Relationship"))
        if (Attr(r, "TargetMode") != "External" && ResolveTarget(folder, Attr(r, "Target")) == name)
            return Attr(r, "Id");
    const bool inFolder = name.compare(0, folder.size(), folder) == 0;
    return AddRelationship(relType, inFolder ? name.substr(folder.size()) : "/" + name, false);
}

std::string WordDocument::AddMedia(std::string bytes, const std::string& extension, const char* contentType)
{
    m_modified = true;
    const std::string folder = PartFolder(m_mainName) + "media/";
    int n = 1;
    while (m_package.Has(folder + "image" + std::to_string(n) + "." + extension))
        ++n;
    const std::string name = folder + "image" + std::to_string(n) + "." + extension;
    m_package.Set(name, std::move(bytes));
    XMLElement* types = m_contentTypes.RootElement();
    bool known = false;
    for (XMLElement* d = types->FirstChildElement("Default"); d != nullptr; d = d->NextSiblingElement("Default"))
        known = known || Lower(Attr(d, "Extension")) == Lower(extension);
    if (!known) {
        XMLElement* d = m_contentTypes.NewElement("Default");
        d->SetAttribute("Extension", extension.c_str());
        d->SetAttribute("ContentType", contentType);
        types->InsertFirstChild(d);
    }
    return AddRelationship(kImageRel, "media/image" + std::to_string(n) + "." + extension, false);
}

std::string WordDocument::PartBytes(const std::string& name) const
{
    return m_package.Has(name) ? m_package.Get(name) : std::string();
}

int WordDocument::NextDrawingId()
{
    return MaxIdOf(m_main.RootElement(), "wp:docPr", "id") + 1;
}

int WordDocument::InsertRunWith(int pos, XMLElement* content, const RunFormat& format)
{
    const std::size_t entry = EntryAt(pos);
    const ParagraphEntry e = Index()[entry];
    const int offset = std::clamp(pos - e.start, 0, e.length);
    pos = e.start + offset;
    Boundary b = SplitContainers(BoundaryAt(e.p, offset), e.p);
    XMLElement* run = NewRunAt(e.p, offset, b, format);
    run->InsertEndChild(content);
    Insert(b, run);
    Grow(entry, 1);
    Touch(pos, 1);
    return pos + 1;
}

void WordDocument::InsertBookmark(int start, int end, const std::string& rawName)
{
    const std::string name = WordXml::SanitizeUtf8(rawName);
    // One bookmark per name: an existing one is moved.
    std::vector<XMLElement*> starts, ends;
    CollectElements(Body(), "w:bookmarkStart", starts);
    CollectElements(Body(), "w:bookmarkEnd", ends);
    for (XMLElement* s : starts) {
        if (Attr(s, "w:name") != name)
            continue;
        const std::string id = Attr(s, "w:id");
        for (XMLElement* e : ends)
            if (e->Parent() != nullptr && Attr(e, "w:id") == id)
                e->Parent()->DeleteChild(e);
        s->Parent()->DeleteChild(s);
    }
    const int id = std::max(MaxIdOf(Body(), "w:bookmarkStart", "w:id"), MaxIdOf(Body(), "w:bookmarkEnd", "w:id")) + 1;
    XMLElement* bs = m_main.NewElement("w:bookmarkStart");
    bs->SetAttribute("w:id", id);
    bs->SetAttribute("w:name", name.c_str());
    XMLElement* be = m_main.NewElement("w:bookmarkEnd");
    be->SetAttribute("w:id", id);

    const int length = StoryLength();
    start = std::clamp(start, 0, length - 1);
    end = std::clamp(end, start, length - 1);
    const ParagraphEntry first = Index()[EntryAt(start)];
    Boundary b = SplitContainers(BoundaryAt(first.p, start - first.start), first.p);
    Insert(b, bs);
    if (end == start) {
        Insert(b, be);
    } else {
        const ParagraphEntry last = Index()[EntryAt(end)];
        Boundary c = SplitContainers(BoundaryAt(last.p, std::min(end - last.start, last.length)), last.p);
        if (c.parent == b.parent && c.after == nullptr && last.p == first.p)
            c.after = bs;
        Insert(c, be);
    }
    m_modified = true;
}

bool WordDocument::BookmarkSpan(const std::string& name, int& start, int& end)
{
    std::string id;
    bool found = false;
    auto visit = [&](XMLElement* e, int at) {
        if (!found && IsName(e, "w:bookmarkStart") && Attr(e, "w:name") == name) {
            found = true;
            id = Attr(e, "w:id");
            start = end = at;
        } else if (found && IsName(e, "w:bookmarkEnd") && Attr(e, "w:id") == id) {
            end = at;
            return true;
        }
        return false;
    };
    int pos = 0;
    WalkBlocks(Body(), pos, visit);
    return found;
}

std::vector<XMLElement*> WordDocument::Tables()
{
    std::vector<XMLElement*> tables;
    // Tables stand in the body or in block-level content controls; those
    // nested in cells are not the document's own.
    auto collect = [&tables](XMLElement* container, auto& self) -> void {
        for (XMLElement* c = container->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
            if (IsName(c, "w:tbl"))
                tables.push_back(c);
            else if (IsName(c, "w:sdt") || IsName(c, "w:sdtContent") || IsName(c, "w:customXml"))
                self(c, self);
        }
    };
    collect(Body(), collect);
    return tables;
}

XMLElement* WordDocument::TableAt(int pos)
{
    XMLElement* table = nullptr;
    XMLElement* body = Body();
    for (XMLNode* n = Index()[EntryAt(pos)].p->Parent(); n != nullptr && n != body; n = n->Parent())
        if (IsName(n, "w:tbl"))
            table = n->ToElement();
    return table;
}

XMLElement* WordDocument::CellAt(int pos)
{
    XMLElement* body = Body();
    for (XMLNode* n = Index()[EntryAt(pos)].p->Parent(); n != nullptr && n != body; n = n->Parent())
        if (IsName(n, "w:tc"))
            return n->ToElement();
    return nullptr;
}

bool WordDocument::TableSpan(XMLElement* table, int& start, int& end)
{
    if (table == nullptr || !CellSpan(table, start, end))
        return false;
    ++end;
    return true;
}

bool WordDocument::CellSpan(XMLElement* cell, int& start, int& end)
{
    if (cell == nullptr)
        return false;
    std::vector<XMLElement*> paragraphs;
    CollectParagraphs(cell, paragraphs);
    if (paragraphs.empty())
        return false;
    bool haveStart = false;
    for (const ParagraphEntry& e : Index()) {
        if (e.p == paragraphs.front()) {
            start = e.start;
            haveStart = true;
        }
        if (e.p == paragraphs.back()) {
            end = e.start + e.length;
            return haveStart;
        }
    }
    return false;
}

int WordDocument::ParagraphAfterTable(XMLElement* table, bool& added)
{
    added = false;
    int start = 0, end = 0;
    TableSpan(table, start, end);
    XMLElement* next = table->NextSiblingElement();
    if (next != nullptr && IsName(next, "w:p"))
        return end;
    XMLElement* p = m_main.NewElement("w:p");
    table->Parent()->InsertAfterChild(table, p);
    BlocksChanged(end, 1);
    added = true;
    return end;
}

// The body's child that holds pos.
XMLElement* WordDocument::TopBlock(int pos)
{
    XMLNode* n = Index()[EntryAt(pos)].p;
    while (n->Parent() != Body())
        n = n->Parent();
    return n->ToElement();
}

// Blocks were added at pos: the index is rebuilt and the held spans from
// pos on follow.
void WordDocument::BlocksChanged(int pos, int inserted)
{
    m_indexValid = false;
    m_modified = true;
    for (const auto& weak : m_spans) {
        if (auto span = weak.lock()) {
            if (span->start >= pos) {
                span->start += inserted;
                span->end += inserted;
            } else if (span->end > pos) {
                span->end += inserted;
            }
        }
    }
}

int WordDocument::PositionOf(const XMLElement* element)
{
    int found = -1;
    auto visit = [&](XMLElement* e, int at) {
        if (e == element)
            found = at;
        return found >= 0;
    };
    int pos = 0;
    WalkBlocks(Body(), pos, visit);
    return found;
}

void WordDocument::CopyBlocks(int start, int end, tinyxml2::XMLDocument& target)
{
    target.Clear();
    XMLElement* root = target.NewElement("blocks");
    target.InsertEndChild(root);
    const int length = StoryLength();
    start = std::clamp(start, 0, length - 1);
    end = std::clamp(end, start + 1, length);
    XMLElement* first = TopBlock(start);
    XMLElement* last = TopBlock(end - 1);
    for (XMLElement* b = first; b != nullptr; b = b->NextSiblingElement()) {
        if (!IsName(b, "w:sectPr")) {
            XMLElement* copy = b->DeepClone(&target)->ToElement();
            std::vector<XMLElement*> sections;
            CollectElements(copy, "w:sectPr", sections);
            for (XMLElement* s : sections)
                s->Parent()->DeleteChild(s);
            if (b == first && IsName(copy, "w:p") && start > PositionOf(b))
                StripLeadingPageBreaks(copy);
            root->InsertEndChild(copy);
        }
        if (b == last)
            break;
    }
}

void WordDocument::RenameCopiedBookmarks(XMLElement* block, std::set<std::string>& names, int& nextId)
{
    std::vector<XMLElement*> starts, ends;
    CollectElements(block, "w:bookmarkStart", starts);
    CollectElements(block, "w:bookmarkEnd", ends);
    std::set<std::string> endIds;
    for (const XMLElement* e : ends)
        endIds.insert(Attr(e, "w:id"));
    std::map<std::string, int> renumbered;
    for (XMLElement* s : starts) {
        const std::string name = Attr(s, "w:name");
        const std::string id = Attr(s, "w:id");
        // Hidden bookmarks (the word processor's own, "_GoBack", "_Toc...")
        // and those whose end lies outside the copy are not copied.
        if (name.empty() || name[0] == '_' || endIds.count(id) == 0 || renumbered.count(id) != 0) {
            s->Parent()->DeleteChild(s);
            continue;
        }
        const std::string unique = UniqueBookmarkName(name, names);
        names.insert(unique);
        s->SetAttribute("w:name", unique.c_str());
        s->SetAttribute("w:id", nextId);
        renumbered[id] = nextId++;
    }
    for (XMLElement* e : ends) {
        const auto it = renumbered.find(Attr(e, "w:id"));
        if (it == renumbered.end())
            e->Parent()->DeleteChild(e);
        else
            e->SetAttribute("w:id", it->second);
    }
}

int WordDocument::InsertBlocksBefore(int pos, const XMLElement& source)
{
    XMLElement* before = TopBlock(pos);
    const int oldStart = PositionOf(before);
    const std::vector<std::string> existing = BookmarkNames();
    std::set<std::string> names(existing.begin(), existing.end());
    int nextId = std::max(MaxIdOf(Body(), "w:bookmarkStart", "w:id"), MaxIdOf(Body(), "w:bookmarkEnd", "w:id")) + 1;
    int drawingId = NextDrawingId();
    for (const XMLElement* b = source.FirstChildElement(); b != nullptr; b = b->NextSiblingElement()) {
        XMLElement* copy = b->DeepClone(&m_main)->ToElement();
        RenameCopiedBookmarks(copy, names, nextId);
        std::vector<XMLElement*> drawings;
        CollectElements(copy, "wp:docPr", drawings);
        for (XMLElement* d : drawings)
            d->SetAttribute("id", drawingId++);
        // Paragraph ids of the word processor must stay unique too.
        std::vector<XMLElement*> paragraphs;
        CollectElements(copy, "w:p", paragraphs);
        if (IsName(copy, "w:p"))
            paragraphs.push_back(copy);
        for (XMLElement* p : paragraphs) {
            p->DeleteAttribute("w14:paraId");
            p->DeleteAttribute("w14:textId");
        }
        if (XMLNode* prev = before->PreviousSibling())
            Body()->InsertAfterChild(prev, copy);
        else
            Body()->InsertFirstChild(copy);
    }
    const int newStart = PositionOf(before);
    BlocksChanged(oldStart, newStart - oldStart);
    return newStart;
}

int WordDocument::PageStart(int page)
{
    const int length = StoryLength();
    if (page <= 1)
        return 0;
    int lo = 0, hi = length;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (PageOf(mid) >= page)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int WordDocument::PasteBlocks(int pos, const XMLElement& source)
{
    if (source.FirstChildElement() == nullptr)
        return pos;
    ParagraphEntry e = Index()[EntryAt(pos)];
    int offset = std::clamp(pos - e.start, 0, e.length);
    // Only page breaks before pos: they go with the pasted text.
    int breaks = 0;
    if (offset > 0) {
        const std::string before = GetText(e.start, e.start + offset);
        if (before == std::string(static_cast<std::size_t>(offset), '\f')) {
            breaks = offset;
        } else {
            pos = InsertParagraph(e.start + offset);
            e = Index()[EntryAt(pos)];
            offset = 0;
        }
    }
    tinyxml2::XMLDocument blocks;
    XMLElement* root = source.DeepClone(&blocks)->ToElement();
    blocks.InsertEndChild(root);
    XMLElement* first = root->FirstChildElement();
    const bool lastIsParagraph = IsName(root->LastChildElement(), "w:p");
    if (breaks > 0 && IsName(first, "w:p")) {
        XMLElement* run = blocks.NewElement("w:r");
        for (int i = 0; i < breaks; ++i)
            run->InsertEndChild(blocks.NewElement("w:br"))->ToElement()->SetAttribute("w:type", "page");
        if (XMLElement* pPr = first->FirstChildElement("w:pPr"))
            first->InsertAfterChild(pPr, run);
        else
            first->InsertFirstChild(run);
        Delete(e.start, e.start + breaks);
        e = Index()[EntryAt(e.start)];
    } else {
        breaks = 0;
    }
    XMLElement* target = e.p;
    const int end = InsertBlocksBefore(e.start, *root);
    // The emptied paragraph goes unless it carries a section or the pasted
    // text ends in a table (a paragraph must follow a table).
    const XMLElement* pPr = target->FirstChildElement("w:pPr");
    const bool carriesSection = pPr != nullptr && pPr->FirstChildElement("w:sectPr") != nullptr;
    const ParagraphEntry now = Index()[EntryAt(end)];
    if (breaks > 0 && now.p == target && now.length == 0 && lastIsParagraph && !carriesSection
        && target->Parent() == Body()) {
        Body()->DeleteChild(target);
        TouchDelete(end, end + 1, 1);
        return end - 1;
    }
    return end;
}

void WordDocument::CellPadding(XMLElement* cell, float& left, float& right, float& top, float& bottom)
{
    left = right = 108.0f / 20.0f;
    top = bottom = 0.0f;
    auto take = [&](const XMLElement* mar) {
        if (mar == nullptr)
            return;
        auto side = [mar](const char* a, const char* b, float& out) {
            const XMLElement* e = mar->FirstChildElement(a);
            if (e == nullptr && b != nullptr)
                e = mar->FirstChildElement(b);
            if (e != nullptr && (Attr(e, "w:type").empty() || Attr(e, "w:type") == "dxa"))
                out = static_cast<float>(e->IntAttribute("w:w", 0)) / 20.0f;
        };
        side("w:left", "w:start", left);
        side("w:right", "w:end", right);
        side("w:top", nullptr, top);
        side("w:bottom", nullptr, bottom);
    };
    XMLElement* table = nullptr;
    for (XMLNode* n = cell->Parent(); n != nullptr && table == nullptr; n = n->Parent())
        if (IsName(n, "w:tbl"))
            table = n->ToElement();
    const XMLElement* tblPr = table != nullptr ? table->FirstChildElement("w:tblPr") : nullptr;
    // The table style's margins, else the default table style's.
    std::string styleId = Attr(tblPr != nullptr ? tblPr->FirstChildElement("w:tblStyle") : nullptr, "w:val");
    const XMLElement* styleMargins = nullptr;
    for (const XMLElement* s = m_styles.RootElement()->FirstChildElement("w:style"); s != nullptr;
         s = s->NextSiblingElement("w:style")) {
        if (Attr(s, "w:type") != "table")
            continue;
        const bool match = styleId.empty() ? Attr(s, "w:default") == "1" : Attr(s, "w:styleId") == styleId;
        const XMLElement* pr = s->FirstChildElement("w:tblPr");
        if (match && pr != nullptr)
            styleMargins = pr->FirstChildElement("w:tblCellMar");
    }
    take(styleMargins);
    take(tblPr != nullptr ? tblPr->FirstChildElement("w:tblCellMar") : nullptr);
    const XMLElement* tcPr = cell->FirstChildElement("w:tcPr");
    take(tcPr != nullptr ? tcPr->FirstChildElement("w:tcMar") : nullptr);
}

float WordDocument::DefaultFontSize() const
{
    const XMLElement* d = m_styles.RootElement()->FirstChildElement("w:docDefaults");
    d = d != nullptr ? d->FirstChildElement("w:rPrDefault") : nullptr;
    d = d != nullptr ? d->FirstChildElement("w:rPr") : nullptr;
    d = d != nullptr ? d->FirstChildElement("w:sz") : nullptr;
    const int halfPoints = d != nullptr ? d->IntAttribute("w:val", 0) : 0;
    // Word's own default is 10 pt.
    return halfPoints > 0 ? static_cast<float>(halfPoints) / 2.0f : 10.0f;
}

// --- Merged cells -----------------------------------------------------------

namespace {

constexpr const char* kCellPropertyOrder[] = {"w:cnfStyle", "w:tcW",       "w:gridSpan", "w:hMerge",
                                              "w:vMerge",   "w:tcBorders", "w:shd",      "w:noWrap",
                                              "w:tcMar",    "w:textDirection", "w:tcFitText", "w:vAlign",
                                              "w:hideMark"};

XMLElement* CellProperties(XMLElement* cell)
{
    return WordXml::EnsureFirstChild(cell, "w:tcPr");
}

const XMLElement* CellProperty(const XMLElement* cell, const char* name)
{
    const XMLElement* tcPr = cell->FirstChildElement("w:tcPr");
    return tcPr != nullptr ? tcPr->FirstChildElement(name) : nullptr;
}

// Word's tables have at most 63 columns; a larger span is a damaged file
// and is held to that, so that sums of spans cannot overflow.
int GridSpanOf(const XMLElement* cell)
{
    const XMLElement* span = CellProperty(cell, "w:gridSpan");
    return std::clamp(span != nullptr ? span->IntAttribute("w:val", 1) : 1, 1, 63);
}

// The grid column (from 0) where the cell starts in its row.
int GridStartOf(const XMLElement* cell)
{
    const XMLElement* row = cell->Parent() != nullptr ? cell->Parent()->ToElement() : nullptr;
    if (row == nullptr)
        return 0;
    int column = 0;
    const XMLElement* trPr = row->FirstChildElement("w:trPr");
    if (const XMLElement* before = trPr != nullptr ? trPr->FirstChildElement("w:gridBefore") : nullptr)
        column = std::clamp(before->IntAttribute("w:val", 0), 0, 63);
    for (const XMLElement* c = row->FirstChildElement("w:tc"); c != nullptr && c != cell; c = c->NextSiblingElement("w:tc"))
        column += GridSpanOf(c);
    return column;
}

// The row's cell that starts at the grid column; nullptr when none does.
template <typename Element>
Element* CellAtGridColumn(Element* row, int column)
{
    for (Element* c = row != nullptr ? row->FirstChildElement("w:tc") : nullptr; c != nullptr;
         c = c->NextSiblingElement("w:tc"))
        if (GridStartOf(c) == column)
            return c;
    return nullptr;
}

// Text, a picture or a nested table: something the merge must keep.
bool HasContent(XMLElement* cell)
{
    if (cell->FirstChildElement("w:tbl") != nullptr)
        return true;
    std::vector<XMLElement*> runs;
    CollectRuns(cell, runs);
    return std::any_of(runs.begin(), runs.end(), [](const XMLElement* r) { return RunLength(r) > 0; });
}

// The blocks of from go to the end of to (in place of to's own when that
// has none); from is left empty.
void MoveCellContent(XMLElement* from, XMLElement* to)
{
    if (!HasContent(from))
        return;
    if (!HasContent(to)) {
        for (XMLElement* c = to->FirstChildElement(); c != nullptr;) {
            XMLElement* next = c->NextSiblingElement();
            if (!IsName(c, "w:tcPr"))
                to->DeleteChild(c);
            c = next;
        }
    }
    for (XMLElement* c = from->FirstChildElement(); c != nullptr;) {
        XMLElement* next = c->NextSiblingElement();
        if (!IsName(c, "w:tcPr"))
            to->InsertEndChild(c);
        c = next;
    }
}

void EnsureParagraph(XMLElement* cell)
{
    if (cell->FirstChildElement("w:p") == nullptr && cell->FirstChildElement("w:tbl") == nullptr)
        cell->InsertEndChild(cell->GetDocument()->NewElement("w:p"));
}

float RowHeight(const XMLElement* row)
{
    const XMLElement* trPr = row->FirstChildElement("w:trPr");
    const XMLElement* h = trPr != nullptr ? trPr->FirstChildElement("w:trHeight") : nullptr;
    return h != nullptr ? static_cast<float>(h->IntAttribute("w:val", 0)) / 20.0f : 0.0f;
}

} // namespace

bool WordDocument::ContinuesMerge(const XMLElement* cell)
{
    const XMLElement* v = cell != nullptr ? CellProperty(cell, "w:vMerge") : nullptr;
    if (v == nullptr || Attr(v, "w:val") == "restart")
        return false;
    // A continuation with no cell above it (a damaged table) continues
    // nothing: it shows its own text.
    const XMLNode* row = cell->Parent();
    const XMLElement* above = row != nullptr ? row->PreviousSiblingElement("w:tr") : nullptr;
    return above != nullptr && CellAtGridColumn(above, GridStartOf(cell)) != nullptr;
}

float WordDocument::CoveredRowHeight(XMLElement* cell)
{
    XMLElement* row = cell != nullptr && cell->Parent() != nullptr ? cell->Parent()->ToElement() : nullptr;
    if (row == nullptr || !IsName(row, "w:tr"))
        return 0.0f;
    float height = RowHeight(row);
    const XMLElement* v = CellProperty(cell, "w:vMerge");
    if (v == nullptr || Attr(v, "w:val") != "restart")
        return height;
    const int column = GridStartOf(cell);
    for (XMLElement* next = row->NextSiblingElement("w:tr"); next != nullptr; next = next->NextSiblingElement("w:tr")) {
        const XMLElement* below = CellAtGridColumn(next, column);
        if (!ContinuesMerge(below))
            break;
        const float h = RowHeight(next);
        if (!(h > 0.0f))
            return 0.0f;
        height += h;
    }
    return height;
}

bool WordDocument::MergeCells(XMLElement* first, XMLElement* last)
{
    if (first == nullptr || last == nullptr || first == last || !IsName(first, "w:tc") || !IsName(last, "w:tc")
        || first->Parent() == nullptr || last->Parent() == nullptr)
        return false;
    XMLElement* firstRow = first->Parent()->ToElement();
    XMLElement* lastRow = last->Parent()->ToElement();
    if (firstRow == nullptr || lastRow == nullptr || !IsName(firstRow, "w:tr") || !IsName(lastRow, "w:tr")
        || firstRow->Parent() == nullptr || firstRow->Parent() != lastRow->Parent())
        return false;
    XMLElement* table = firstRow->Parent()->ToElement();
    if (table == nullptr || !IsName(table, "w:tbl"))
        return false;

    std::vector<XMLElement*> rows;
    for (XMLElement* r = table->FirstChildElement("w:tr"); r != nullptr; r = r->NextSiblingElement("w:tr"))
        rows.push_back(r);
    const auto rowIndex = [&rows](const XMLElement* r) { return std::find(rows.begin(), rows.end(), r) - rows.begin(); };

    int oldStart = 0, oldEnd = 0;
    TableSpan(table, oldStart, oldEnd);
    if (firstRow == lastRow) {
        std::vector<XMLElement*> cells;
        for (XMLElement* c = firstRow->FirstChildElement("w:tc"); c != nullptr; c = c->NextSiblingElement("w:tc"))
            cells.push_back(c);
        auto a = std::find(cells.begin(), cells.end(), first);
        auto b = std::find(cells.begin(), cells.end(), last);
        if (a > b)
            std::swap(a, b);
        int span = 0;
        long long width = 0;
        bool widthsKnown = true;
        for (auto it = a; it <= b; ++it) {
            span += GridSpanOf(*it);
            const XMLElement* w = CellProperty(*it, "w:tcW");
            // A width beyond a metre of paper is no width the merge keeps.
            const int twips = w != nullptr ? w->IntAttribute("w:w", -1) : -1;
            if (w != nullptr && Attr(w, "w:type") == "dxa" && twips >= 0 && twips <= 56700)
                width += twips;
            else
                widthsKnown = false;
        }
        span = std::min(span, 63);
        for (auto it = a + 1; it <= b; ++it) {
            MoveCellContent(*it, *a);
            firstRow->DeleteChild(*it);
        }
        XMLElement* tcPr = CellProperties(*a);
        WordXml::EnsureChild(tcPr, "w:gridSpan", kCellPropertyOrder)->SetAttribute("w:val", span);
        if (widthsKnown) {
            XMLElement* w = WordXml::EnsureChild(tcPr, "w:tcW", kCellPropertyOrder);
            w->SetAttribute("w:w", static_cast<int>(width));
            w->SetAttribute("w:type", "dxa");
        }
        EnsureParagraph(*a);
    } else {
        XMLElement* top = first;
        XMLElement* bottom = last;
        if (rowIndex(firstRow) > rowIndex(lastRow))
            std::swap(top, bottom);
        const int column = GridStartOf(top);
        const int span = GridSpanOf(top);
        if (GridStartOf(bottom) != column || GridSpanOf(bottom) != span)
            return false;
        const auto from = rowIndex(top->Parent()->ToElement());
        const auto to = rowIndex(bottom->Parent()->ToElement());
        std::vector<XMLElement*> columnCells;
        for (auto r = from; r <= to; ++r) {
            XMLElement* c = CellAtGridColumn(rows[static_cast<std::size_t>(r)], column);
            if (c == nullptr || GridSpanOf(c) != span)
                return false;
            columnCells.push_back(c);
        }
        if (!ContinuesMerge(top))
            WordXml::EnsureChild(CellProperties(top), "w:vMerge", kCellPropertyOrder)->SetAttribute("w:val", "restart");
        for (std::size_t i = 1; i < columnCells.size(); ++i) {
            XMLElement* c = columnCells[i];
            MoveCellContent(c, top);
            XMLElement* v = WordXml::EnsureChild(CellProperties(c), "w:vMerge", kCellPropertyOrder);
            v->DeleteAttribute("w:val");
            EnsureParagraph(c);
        }
        EnsureParagraph(top);
    }
    m_indexValid = false;
    int newStart = 0, newEnd = 0;
    TableSpan(table, newStart, newEnd);
    if (newEnd < oldEnd)
        TouchDelete(newEnd, oldEnd, oldEnd - newEnd);
    else if (newEnd > oldEnd)
        BlocksChanged(oldEnd, newEnd - oldEnd);
    m_modified = true;
    return true;
}
