// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DocxContents.h"

#include <zip.h>

#include <cstring>
#include <set>

namespace docx {

namespace {

// Returns an empty string for a missing attribute, so callers can compare or insert without null
// checks; in IsConsistent this means two relationships that both lack an Id count as a repeated
// id.
std::string Attr(const tinyxml2::XMLElement* e, const char* name)
{
    const char* v = e->Attribute(name);
    return v != nullptr ? v : "";
}

// Keeps the trailing slash so that a file name can be appended directly: "word/document.xml" gives
// "word/", and a top-level name such as "[Content_Types].xml" gives "".
std::string Folder(const std::string& part)
{
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// The part a relationship part speaks for: "word/_rels/document.xml.rels"
// -> "word/document.xml", "_rels/.rels" -> "".
std::string SourceOf(const std::string& rels)
{
    const std::string folder = Folder(rels);
    // The input must sit in a "_rels/" folder and end in ".rels"; the arithmetic simply cuts those
    // lengths off, so for "word/_rels/document.xml.rels" base is "word/" and file is
    // "document.xml.rels".
    const std::string base = folder.substr(0, folder.size() - std::strlen("_rels/"));
    const std::string file = rels.substr(folder.size());
    return base + file.substr(0, file.size() - std::strlen(".rels"));
}

// Turns a relationship target into a zip entry name with no leading slash: a target starting with
// '/' is taken from the package root, any other is appended to folder, then "." and empty segments
// are dropped and ".." removes the last kept segment (folder "word/", target "../media/a.png"
// gives "media/a.png"; a ".." at the root leaves "").
std::string Resolve(const std::string& folder, const std::string& target)
{
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::string out;
    std::size_t from = 0;
    // The "<=" together with the break at npos makes sure the segment after the last slash is
    // handled; a trailing slash yields an empty segment, which is skipped.
    while (from <= path.size()) {
        const auto slash = path.find('/', from);
        const std::string seg = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (seg == "..") {
            const auto cut = out.rfind('/');
            out = cut == std::string::npos ? "" : out.substr(0, cut);
        } else if (!seg.empty() && seg != ".") {
            out += (out.empty() ? "" : "/") + seg;
        }
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    return out;
}

} // namespace

// Reads every entry fully into memory, keyed by its name in the archive; an archive that cannot be
// opened gives an empty map, the same as an empty archive, and entries whose stat, open or full
// read fails are left out without notice.
Parts Unzip(const std::string& path)
{
    Parts parts;
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (zip == nullptr)
        return parts;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            continue;
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (file == nullptr)
            continue;
        std::string data(static_cast<std::size_t>(st.size), '\0');
        const zip_int64_t n = zip_fread(file, data.data(), data.size());
        zip_fclose(file);
        if (n == static_cast<zip_int64_t>(data.size()))
            parts[st.name] = data;
    }
    // The archive was only read, so it is closed without writing anything back.
    zip_discard(zip);
    return parts;
}

// ZIP_TRUNCATE makes the result hold exactly the given parts, replacing any existing contents; the
// buffer sources are made with freep 0, so libzip reads from the strings in parts (it does not own
// them) when zip_close writes the archive.
bool Zip(const std::string& path, const Parts& parts)
{
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr)
        return false;
    for (const auto& [name, data] : parts) {
        zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
        if (source == nullptr || zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // Discarding abandons the pending archive, so nothing is written for a partial set of
            // parts.
            zip_discard(zip);
            return false;
        }
    }
    return zip_close(zip) == 0;
}

::testing::AssertionResult IsConsistent(const Parts& parts)
{
    // Checks run in a fixed order and stop at the first problem, whose message names the part
    // involved.
    for (const char* required : {"[Content_Types].xml", "_rels/.rels"})
        if (parts.count(required) == 0)
            return ::testing::AssertionFailure() << "no " << required;
    std::map<std::string, tinyxml2::XMLDocument> xml;
    for (const auto& [name, data] : parts) {
        // Only .xml and .rels parts are parsed; each is parsed in place in the map, because
        // tinyxml2 documents cannot be copied, and the parsed trees are reused by the checks
        // below.
        const bool isXml = name.size() > 4 && (name.ends_with(".xml") || name.ends_with(".rels"));
        if (!isXml)
            continue;
        if (xml[name].Parse(data.data(), data.size()) != tinyxml2::XML_SUCCESS)
            return ::testing::AssertionFailure() << name << " is not well formed: " << xml[name].ErrorStr();
    }
    // Content types.
    std::set<std::string> overrides;
    std::set<std::string> defaults;
    const auto* types = xml["[Content_Types].xml"].RootElement();
    for (const auto* e = types->FirstChildElement("Override"); e != nullptr; e = e->NextSiblingElement("Override"))
        overrides.insert(Attr(e, "PartName"));
    for (const auto* e = types->FirstChildElement("Default"); e != nullptr; e = e->NextSiblingElement("Default"))
        defaults.insert(Attr(e, "Extension"));
    // Each part other than the content types needs either an Override for "/" + name or a Default
    // for its extension; a name with no dot gives rfind npos, and npos + 1 wraps to 0, so the
    // whole name is used as the extension.
    for (const auto& [name, data] : parts) {
        if (name == "[Content_Types].xml")
            continue;
        const std::string ext = name.substr(name.rfind('.') + 1);
        if (overrides.count("/" + name) == 0 && defaults.count(ext) == 0)
            return ::testing::AssertionFailure() << name << " has no content type";
    }
    // The reverse check: substr(1) strips the leading slash of PartName so it matches a zip entry
    // name.
    for (const auto& o : overrides)
        if (parts.count(o.substr(1)) == 0)
            return ::testing::AssertionFailure() << "content type for missing part " << o;
    // Relationships.
    for (const auto& [name, data] : parts) {
        if (!name.ends_with(".rels"))
            continue;
        // A relationship part must belong to an existing part; the package-level "_rels/.rels"
        // maps to "" and is exempt.
        const std::string source = SourceOf(name);
        if (!source.empty() && parts.count(source) == 0)
            return ::testing::AssertionFailure() << name << " belongs to no part";
        std::set<std::string> ids;
        for (const auto* r = xml[name].RootElement()->FirstChildElement("Relationship"); r != nullptr;
             r = r->NextSiblingElement("Relationship")) {
            // Ids only need to be unique within one relationship part.
            if (!ids.insert(Attr(r, "Id")).second)
                return ::testing::AssertionFailure() << name << " repeats the id " << Attr(r, "Id");
            if (Attr(r, "TargetMode") == "External")
                continue;
            // Targets are resolved against the folder of the part the relationships belong to:
            // "styles.xml" in word/_rels/document.xml.rels becomes "word/styles.xml"; External
            // targets are skipped because they are not parts of the package.
            const std::string target = Resolve(Folder(source), Attr(r, "Target"));
            if (parts.count(target) == 0)
                return ::testing::AssertionFailure() << name << " names the missing part " << target;
        }
    }
    // Every r:id the main part uses is one of its relationships.
    const auto* rootRel = xml["_rels/.rels"].RootElement()->FirstChildElement("Relationship");
    // The first package relationship is taken as the main part, whatever its Type.
    if (rootRel == nullptr)
        return ::testing::AssertionFailure() << "no main part";
    const std::string main = Resolve("", Attr(rootRel, "Target"));
    std::set<std::string> mainIds;
    // For "word/document.xml" this builds "word/_rels/document.xml.rels"; if that part is absent,
    // mainIds stays empty and any r:id in the body fails.
    const std::string mainRels = Folder(main) + "_rels/" + main.substr(Folder(main).size()) + ".rels";
    if (xml.count(mainRels) != 0)
        for (const auto* r = xml[mainRels].RootElement()->FirstChildElement("Relationship"); r != nullptr;
             r = r->NextSiblingElement("Relationship"))
            mainIds.insert(Attr(r, "Id"));
    // The relationship loop above has already checked that an internal main target exists as a
    // part.
    const std::string& body = parts.at(main);
    // A plain text scan rather than an XML walk: only attributes spelled exactly r:id=" are found,
    // and at + 1 moves the search past each match.
    for (std::size_t at = body.find("r:id=\""); at != std::string::npos; at = body.find("r:id=\"", at + 1)) {
        // Six is the length of r:id=", so the id runs from there to the next quote.
        const std::string id = body.substr(at + 6, body.find('"', at + 6) - at - 6);
        if (mainIds.count(id) == 0)
            return ::testing::AssertionFailure() << main << " uses the unknown relationship " << id;
    }
    return ::testing::AssertionSuccess();
}

// Builds a minimal Word package whose content type depends on the flags; macros takes precedence
// over dotx, so (dotx false, macros true) still gives the macro-enabled template type, and (false,
// false) gives an ordinary document.
Parts TemplateParts(bool dotx, bool macros)
{
    const std::string mainType = macros ? "application/vnd.ms-word.template.macroEnabledTemplate.main+xml"
                                 : dotx ? "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"
                                        : "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
    Parts parts;
    parts["[Content_Types].xml"] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/word/document.xml" ContentType=")" + mainType + R"("/>)"
        R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
        R"(</Types>)";
    parts["_rels/.rels"] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
        R"(</Relationships>)";
    parts["word/_rels/document.xml.rels"] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        R"(</Relationships>)";
    parts["word/styles.xml"] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/><w:qFormat/></w:style>)"
        R"(<w:style w:type="paragraph" w:styleId="1"><w:name w:val="heading 1"/><w:basedOn w:val="a"/>)"
        R"(<w:rPr><w:b/><w:sz w:val="44"/></w:rPr></w:style>)"
        R"(</w:styles>)";
    // The body has a centred heading, a bordered two-column table with the bookmark tbProject
    // around the first cell's text, and a paragraph whose words are split across three runs, so
    // that text matching has to span runs.
    parts["word/document.xml"] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        R"(<w:body>)"
        R"(<w:p><w:pPr><w:pStyle w:val="1"/><w:jc w:val="center"/></w:pPr><w:r><w:t>检测报告</w:t></w:r></w:p>)"
        R"(<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/><w:tblBorders>)"
        R"(<w:top w:val="single" w:sz="4" w:space="0" w:color="auto"/><w:left w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
        R"(<w:bottom w:val="single" w:sz="4" w:space="0" w:color="auto"/><w:right w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
        R"(<w:insideH w:val="single" w:sz="4" w:space="0" w:color="auto"/><w:insideV w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
        R"(</w:tblBorders></w:tblPr><w:tblGrid><w:gridCol w:w="4000"/><w:gridCol w:w="4000"/></w:tblGrid>)"
        R"(<w:tr><w:tc><w:tcPr><w:tcW w:w="4000" w:type="dxa"/></w:tcPr><w:p>)"
        R"(<w:bookmarkStart w:id="0" w:name="tbProject"/><w:r><w:t>工程名称</w:t></w:r><w:bookmarkEnd w:id="0"/>)"
        R"(</w:p></w:tc><w:tc><w:tcPr><w:tcW w:w="4000" w:type="dxa"/></w:tcPr><w:p/></w:tc></w:tr>)"
        R"(</w:tbl>)"
        R"(<w:p><w:r><w:t>Project</w:t></w:r><w:r><w:t xml:space="preserve"> </w:t></w:r><w:r><w:t>Name</w:t></w:r></w:p>)"
        R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
        R"(<w:pgMar w:top="1134" w:right="851" w:bottom="851" w:left="1134" w:header="851" w:footer="992" w:gutter="0"/>)"
        R"(</w:sectPr></w:body></w:document>)";
    if (macros) {
        // The macro part holds just four bytes.
        parts["word/vbaProject.bin"] = std::string("\xD0\xCF\x11\xE0", 4);
        // The bin Default is inserted before the first Override so that Types stays well formed
        // and the new part has a content type; the rId9 relationship goes before the closing tag,
        // which keeps IsConsistent passing for the macro variant.
        parts["[Content_Types].xml"].insert(parts["[Content_Types].xml"].find("<Override"),
                                            R"(<Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/>)");
        parts["word/_rels/document.xml.rels"].insert(
            parts["word/_rels/document.xml.rels"].find("</Relationships>"),
            R"(<Relationship Id="rId9" Type="http://schemas.microsoft.com/office/2006/relationships/vbaProject" Target="vbaProject.bin"/>)");
    }
    return parts;
}

// Depth-first search in document order that matches the qualified name exactly, prefix included
// (for example "w:tbl"); it returns the first match, and null for a null root.
const tinyxml2::XMLElement* Find(const tinyxml2::XMLElement* root, const char* name)
{
    if (root == nullptr)
        return nullptr;
    if (std::strcmp(root->Name(), name) == 0)
        return root;
    for (const auto* c = root->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
        if (const auto* found = Find(c, name))
            return found;
    return nullptr;
}

// Matches only a single w:r whose whole text equals text, so "Project Name", which is split over
// three runs, is never found as one run; searching stops at the first match in document order.
const tinyxml2::XMLElement* RunWithText(const tinyxml2::XMLElement* root, const std::string& text)
{
    if (root == nullptr)
        return nullptr;
    if (std::strcmp(root->Name(), "w:r") == 0 && Text(root) == text)
        return root;
    for (const auto* c = root->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
        if (const auto* found = RunWithText(c, text))
            return found;
    return nullptr;
}

// Concatenates every w:t below root in document order, so the last paragraph of TemplateParts
// yields "Project Name"; an empty w:t adds nothing, and the children of a w:t are not visited.
std::string Text(const tinyxml2::XMLElement* root)
{
    if (root == nullptr)
        return {};
    if (std::strcmp(root->Name(), "w:t") == 0)
        return root->GetText() != nullptr ? root->GetText() : "";
    std::string out;
    for (const auto* c = root->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
        out += Text(c);
    return out;
}

} // namespace docx
