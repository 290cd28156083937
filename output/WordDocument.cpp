// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WordDocument.h"

#include "WordSelection.h"
#include "WordStory.h"
#include "WordXml.h"

#include <cstring>
#include <set>
#include <vector>

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;
using WordXml::Attr;
using WordXml::Lower;
using WordStory::CollectParagraphs;

// The document's package: its parts, relationships and styles.

namespace {

// Parts compares the root's xmlns with this exactly, so a content-types part in any other
// namespace is refused as not a word processing document.
constexpr const char* kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
// The root relationship of this type names the main part; Parts refuses it when it is missing or
// its TargetMode is External.
constexpr const char* kOfficeDocRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kStylesRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
// Every picture AddMedia stores gets a relationship of this type from the main part.
constexpr const char* kImageRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
// The main part must have this content type or the template one; Parts rewrites a template's
// override to this type.
constexpr const char* kDocumentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr const char* kTemplateType = "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
constexpr const char* kStylesType = "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
// Accepted for the main part's w prefix alongside WordXml::kWordNs.
constexpr const char* kStrictWordNs = "http://purl.oclc.org/ooxml/wordprocessingml/main";
// Prefixed to every part CreateBlank writes.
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
// Its target resolves, from the package root, to "word/document.xml", which becomes m_mainName.
constexpr const char* kBlankRootRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";
// rId1 and rId2 are taken here, so the first relationship AddRelationship adds to a blank document
// is rId3.
constexpr const char* kBlankMainRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/>)"
    R"(</Relationships>)";
// The body holds one empty paragraph before its section properties, so CollectParagraphs finds a
// paragraph and Parts adds none.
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
// Also parsed by Parts for a document whose main part has no styles relationship; its w:sz of 21
// gives DefaultFontSize 10.5.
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
// Parts never parses the settings part; it stays in the package as these bytes and is written out
// unchanged.
constexpr const char* kBlankSettings =
    R"(<w:settings xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:defaultTabStop w:val="420"/><w:characterSpacingControl w:val="compressPunctuation"/>)"
    R"(</w:settings>)";

// The folder with its trailing slash: "word/document.xml" gives "word/", a name without a slash
// gives "".
std::string PartFolder(const std::string& part)
{
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// "word/document.xml" gives "word/_rels/document.xml.rels"; a part at the package root, "a.xml",
// gives "_rels/a.xml.rels".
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
    // A target starting with "/" is taken from the package root and the folder is ignored; any
    // other is appended to the folder.
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    std::size_t from = 0;
    // Splits at each slash; empty and "." segments are dropped, so "word//./a.xml" gives
    // "word/a.xml".
    while (from <= path.size()) {
        const auto slash = path.find('/', from);
        const std::string segment = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (segment == "..") {
            // A ".." with nothing left to climb leaves the package: from folder "word/",
            // "../media/a.png" gives "media/a.png", but "../../a.png" gives "".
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
    // Compares bytes exactly; the macro check lowers names before calling it.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The first relationship whose Type equals type exactly, or null; a rels document without a root
// element also gives null.
XMLElement* FindRelationship(tinyxml2::XMLDocument& rels, const char* type)
{
    XMLElement* root = rels.RootElement();
    for (XMLElement* r = root != nullptr ? root->FirstChildElement("Relationship") : nullptr; r != nullptr;
         r = r->NextSiblingElement("Relationship"))
        if (Attr(r, "Type") == type)
            return r;
    return nullptr;
}

// The part name is taken without its leading slash and matched case-insensitively, so an existing
// override is changed in place rather than doubled; types must already have a root element.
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
    // Overrides win over defaults; both are matched case-insensitively, and a part with neither
    // gives "".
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

} // namespace

// The selection is built with a reference to this document, so it lives exactly as long as the
// document that owns it.
WordDocument::WordDocument() : m_selection(std::make_unique<WordSelection>(*this)) {}

WordDocument::~WordDocument() = default;

// The blank parts go through the same Parts check as a loaded file; the result has no path, so
// m_path stays empty until Save.
std::unique_ptr<WordDocument> WordDocument::CreateBlank()
{
    std::unique_ptr<WordDocument> doc(new WordDocument());
    doc->m_package.Set("[Content_Types].xml", std::string(kXmlDecl) + kBlankContentTypes);
    doc->m_package.Set("_rels/.rels", std::string(kXmlDecl) + kBlankRootRels);
    doc->m_package.Set("word/_rels/document.xml.rels", std::string(kXmlDecl) + kBlankMainRels);
    doc->m_package.Set("word/document.xml", std::string(kXmlDecl) + kBlankDocument);
    doc->m_package.Set("word/styles.xml", std::string(kXmlDecl) + kBlankStyles);
    doc->m_package.Set("word/settings.xml", std::string(kXmlDecl) + kBlankSettings);
    // Built-in parts are expected to pass, so the reason for a failure is not passed on; only null
    // is returned.
    LoadError why = LoadError::None;
    if (!doc->Parts(why))
        return nullptr;
    doc->m_selection->SetRange(0, 0);
    return doc;
}

// why and error are cleared first; error carries the package reader's own code, and every read
// failure other than CannotOpen is reported as NotAPackage.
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
    // Parts sets why itself, so a parse failure reports its own reason.
    if (!doc->Parts(why))
        return nullptr;
    // The path is kept only once the document has loaded whole.
    doc->m_path = path;
    doc->m_selection->SetRange(0, 0);
    return doc;
}

// Finds and parses the parts the document is edited through.
bool WordDocument::Parts(LoadError& why)
{
    // Set first so that each early false return below reports NotAWordDocument; only the macro
    // check and the success at the end change it.
    why = LoadError::NotAWordDocument;
    if (!WordXml::Parse(m_contentTypes, m_package.Get("[Content_Types].xml"))
        || Attr(m_contentTypes.RootElement(), "xmlns") != kTypesNs)
        return false;

    // Macros are code: a package that carries them is refused whole, so
    // nothing of it can reach a document the program writes.
    for (const auto& [name, bytes] : m_package.Parts()) {
        // Both the name and its content type are lowered, so "VbaProject.bin" or a "macroEnabled"
        // type is caught too.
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
    // The root relationships part lies at the package root, hence the empty folder; a target
    // climbing out gives "" and is refused below.
    m_mainName = ResolveTarget("", Attr(office, "Target"));
    const std::string mainType = ContentTypeOf(m_contentTypes, m_mainName);
    if (m_mainName.empty() || !m_package.Has(m_mainName) || (mainType != kDocumentType && mainType != kTemplateType))
        return false;
    if (!WordXml::Parse(m_main, m_package.Get(m_mainName)))
        return false;
    XMLElement* root = m_main.RootElement();
    const std::string ns = Attr(root, "xmlns:w");
    // The root's qualified name must be "w:document" literally, so a main part that binds the
    // namespace to another prefix is refused.
    if (std::strcmp(root->Name(), "w:document") != 0 || (ns != WordXml::kWordNs && ns != kStrictWordNs)
        || root->FirstChildElement("w:body") == nullptr)
        return false;
    XMLElement* body = root->FirstChildElement("w:body");
    std::vector<XMLElement*> paragraphs;
    CollectParagraphs(body, paragraphs);
    // The new paragraph goes before the last w:sectPr, kept at the end of the body: after the
    // element before it, first when sectPr is the only child, and at the end when there is none.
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

    // A main part without a relationships part gets an empty one, which Save then writes under
    // this name.
    m_mainRelsName = RelsNameOf(m_mainName);
    if (m_package.Has(m_mainRelsName)) {
        if (!WordXml::Parse(m_mainRels, m_package.Get(m_mainRelsName)))
            return false;
    } else {
        WordXml::Parse(m_mainRels, std::string("<Relationships xmlns=\"") + kRelsNs + "\"/>");
    }

    // The styles target is resolved from the main part's folder, as the relationship is held by
    // the main part.
    if (XMLElement* styles = FindRelationship(m_mainRels, kStylesRel)) {
        m_stylesName = ResolveTarget(PartFolder(m_mainName), Attr(styles, "Target"));
        if (m_stylesName.empty() || !WordXml::Parse(m_styles, m_package.Get(m_stylesName)))
            return false;
    } else {
        // With no styles relationship, a styles.xml already in the folder is refused rather than
        // overwritten by the blank styles.
        m_stylesName = PartFolder(m_mainName) + "styles.xml";
        if (m_package.Has(m_stylesName))
            return false;
        WordXml::Parse(m_styles, kBlankStyles);
        AddRelationship(kStylesRel, "styles.xml", false);
        SetContentTypeOverride(m_contentTypes, m_stylesName, kStylesType);
    }
    // Whichever way the styles came, their root must be w:styles, since the style lookups below
    // read its children.
    if (std::strcmp(m_styles.RootElement()->Name(), "w:styles") != 0)
        return false;

    // A template opens as a new document, so it is saved as one.
    if (mainType == kTemplateType)
        SetContentTypeOverride(m_contentTypes, m_mainName, kDocumentType);
    why = LoadError::None;
    // Cleared after each successful parse, so an index built on an earlier parse is not used.
    m_indexValid = false;
    return true;
}

// The four parsed parts are printed back into the package before writing; every other part is
// written as it was read. The path and the modified flag change only when the write succeeds.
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
    // Parts refused any main part without w:body, so this is non-null once a document has loaded.
    return m_main.RootElement()->FirstChildElement("w:body");
}

// Preference order: the id "Normal" at once; else the first paragraph style named "normal" in any
// case; else the first marked default; else "". A style with id "a" and name "Normal" gives "a".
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

// The first character style with id "Hyperlink" or name "hyperlink" in any case; without one, such
// a style is appended to the styles and its id returned, so later calls find it.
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
    // Nodes cannot move between tinyxml2 documents, so the parsed style is cloned into m_styles.
    root->InsertEndChild(style.RootElement()->DeepClone(&m_styles));
    return "Hyperlink";
}

// The id is the smallest unused "rId" number: with rId1 and rId3 present it is rId2.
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

// The bytes and content type are set on every call, but an internal relationship already resolving
// to name is reused, so storing a part twice adds no second relationship.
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
    // A part in the main part's folder is targeted relative to it, any other from the package
    // root: with main "word/document.xml", "word/header1.xml" gives "header1.xml" and
    // "customXml/item1.xml" gives "/customXml/item1.xml". An empty folder always counts as
    // matching.
    const bool inFolder = name.compare(0, folder.size(), folder) == 0;
    return AddRelationship(relType, inFolder ? name.substr(folder.size()) : "/" + name, false);
}

std::string WordDocument::AddMedia(std::string bytes, const std::string& extension, const char* contentType)
{
    m_modified = true;
    const std::string folder = PartFolder(m_mainName) + "media/";
    int n = 1;
    // The first free number in the media folder: with image1.png and image2.png there, a PNG
    // becomes image3.png.
    while (m_package.Has(folder + "image" + std::to_string(n) + "." + extension))
        ++n;
    const std::string name = folder + "image" + std::to_string(n) + "." + extension;
    m_package.Set(name, std::move(bytes));
    XMLElement* types = m_contentTypes.RootElement();
    bool known = false;
    for (XMLElement* d = types->FirstChildElement("Default"); d != nullptr; d = d->NextSiblingElement("Default"))
        known = known || Lower(Attr(d, "Extension")) == Lower(extension);
    // A default for the extension is added only when none matches case-insensitively; media get no
    // override.
    if (!known) {
        XMLElement* d = m_contentTypes.NewElement("Default");
        d->SetAttribute("Extension", extension.c_str());
        d->SetAttribute("ContentType", contentType);
        types->InsertFirstChild(d);
    }
    // Unlike SetRelatedPart, each call adds a new relationship, as each call stores a new part.
    return AddRelationship(kImageRel, "media/image" + std::to_string(n) + "." + extension, false);
}

std::string WordDocument::PartBytes(const std::string& name) const
{
    // A missing part and an empty one both give "".
    return m_package.Has(name) ? m_package.Get(name) : std::string();
}

float WordDocument::DefaultFontSize() const
{
    const XMLElement* d = m_styles.RootElement()->FirstChildElement("w:docDefaults");
    d = d != nullptr ? d->FirstChildElement("w:rPrDefault") : nullptr;
    d = d != nullptr ? d->FirstChildElement("w:rPr") : nullptr;
    d = d != nullptr ? d->FirstChildElement("w:sz") : nullptr;
    // The size is read only from the document defaults, in half-points; a missing or non-positive
    // value falls back, and 21 gives 10.5.
    const int halfPoints = d != nullptr ? WordXml::IntAttribute(d, "w:val", 0) : 0;
    // Word's own default is 10 pt.
    return halfPoints > 0 ? static_cast<float>(halfPoints) / 2.0f : 10.0f;
}
