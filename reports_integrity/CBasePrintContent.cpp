// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CBasePrintContent.h"

#include "CPrintPageSettings.h"
#include "SettingsFile.h"
#include "XmlHelpers.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

const char* const kRoot = "CaseResConfig";
const char* const kReportStyle = "ReportStyle";
// The element name as stored files spell it.
const char* const kBitmapFormat = "BitmapForamt";

} // namespace

CBasePrintContent::CBasePrintContent(CPrintPageSettings* pageSettings, std::string settingsFolder)
    : m_pPageSettings(pageSettings),
      m_strSettingsFolder(std::move(settingsFolder))
{
}

void CBasePrintContent::ResetDefaults()
{
    m_nReportStyle = 0;
    m_nBitmapFormat = 0;
    m_strForceUnit = "kN";
    m_fGravity = 9.8f;
    if (m_pPageSettings == nullptr)
        return;
    if (GetContentType() == 2)
        m_pPageSettings->SetPileDrivingDefaults();
    else
        m_pPageSettings->SetReportDefaults();
}

std::string CBasePrintContent::GetConfigFilePath() const
{
    return m_strSettingsFolder.empty() ? std::string() : m_strSettingsFolder + GetFileName();
}

bool CBasePrintContent::OpenFile(tinyxml2::XMLDocument& doc, bool forSave, tinyxml2::XMLElement*& root,
                                 bool& rootIsNew) const
{
    root = nullptr;
    rootIsNew = false;
    const std::string path = GetConfigFilePath();
    if (path.empty())
        return false;
    // A pipe or device in the file's place is neither read nor replaced;
    // Read says so.
    if (const std::optional<std::vector<std::uint8_t>> bytes = settingsfile::Read(path)) {
        const bool parsed =
            doc.Parse(reinterpret_cast<const char*>(bytes->data()), bytes->size()) == tinyxml2::XML_SUCCESS;
        tinyxml2::XMLElement* first = parsed ? doc.FirstChildElement() : nullptr;
        if (first != nullptr && std::strcmp(first->Name(), kRoot) == 0) {
            root = first;
            return true;
        }
        // Read but not options: kept for the engineer to look at, never
        // overwritten.
        doc.Clear();
        settingsfile::SetAside(path, "The report options file", "报告选项文件");
    } else if (settingsfile::Inspect(path) != settingsfile::State::Missing) {
        return false;
    }
    if (!forSave)
        return false;
    doc.InsertFirstChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
    root = doc.NewElement(kRoot);
    rootIsNew = true;
    return true;
}

bool CBasePrintContent::SaveFile(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* root, bool rootIsNew) const
{
    if (rootIsNew)
        doc.InsertEndChild(root);
    // The settings folder is made on the first write; a failure is said.
    const bool written = settingsfile::WriteXml(GetConfigFilePath(), doc);
    doc.Clear();
    return written;
}

bool CBasePrintContent::Load()
{
    // Both kinds start from the report preset; the file's settings follow.
    if (m_pPageSettings != nullptr)
        m_pPageSettings->SetReportDefaults();
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    tinyxml2::XMLElement* root = nullptr;
    bool rootIsNew = false;
    if (!OpenFile(doc, false, root, rootIsNew))
        return false;
    if (m_pPageSettings != nullptr)
        m_pPageSettings->LoadFromXml(root, GetConfigFilePath());
    LoadContent(root);
    return true;
}

bool CBasePrintContent::LoadPageSettings()
{
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    tinyxml2::XMLElement* root = nullptr;
    bool rootIsNew = false;
    if (m_pPageSettings == nullptr || !OpenFile(doc, false, root, rootIsNew))
        return false;
    m_pPageSettings->SetReportDefaults();
    m_pPageSettings->LoadFromXml(root, GetConfigFilePath());
    return true;
}

bool CBasePrintContent::Save()
{
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    tinyxml2::XMLElement* root = nullptr;
    bool rootIsNew = false;
    if (!OpenFile(doc, true, root, rootIsNew))
        return false;
    if (m_pPageSettings != nullptr)
        m_pPageSettings->SaveToXml(&doc, root);
    SaveContent(doc, root);
    return SaveFile(doc, root, rootIsNew);
}

void CBasePrintContent::SetFlagDefaults()
{
    const std::span<const PrintFlagField> fields = GetFlagFields();
    const std::span<int> flags = GetFlags();
    for (std::size_t i = 0; i < fields.size() && i < flags.size(); ++i)
        flags[i] = fields[i].defaultValue;
}

void CBasePrintContent::LoadContent(tinyxml2::XMLElement* root)
{
    tinyxml2::XMLElement* content = XmlFindChild(root, GetContentElementName());
    if (content == nullptr)
        return;
    const std::span<const PrintFlagField> fields = GetFlagFields();
    const std::span<int> flags = GetFlags();
    // Read into copies: a flag whose text is no number leaves every choice
    // as it was, and the engineer is told which.
    std::vector<int> read(flags.begin(), flags.end());
    int style = StoredReportStyle();
    int bitmap = m_nBitmapFormat;
    std::string fault;
    // A missing section keeps its flags; within a present section a missing
    // flag reads as off.
    for (std::size_t i = 0; i < fields.size() && i < flags.size(); ++i) {
        tinyxml2::XMLElement* section = XmlFindChild(content, fields[i].section);
        if (section != nullptr)
            XmlGetChildInt(section, fields[i].name, read[i], 0, fault);
    }
    XmlGetChildInt(content, kReportStyle, style, 0, fault);
    XmlGetChildInt(content, kBitmapFormat, bitmap, 0, fault);
    if (!fault.empty()) {
        settingsfile::SayNumberRefused(GetConfigFilePath(), fault);
        return;
    }
    std::copy(read.begin(), read.end(), flags.begin());
    StoredReportStyle() = style;
    m_nBitmapFormat = bitmap;
}

void CBasePrintContent::SaveContent(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* root)
{
    tinyxml2::XMLElement* content = XmlFindChild(root, GetContentElementName());
    if (content == nullptr)
        content = doc.NewElement(GetContentElementName());
    const std::span<const PrintFlagField> fields = GetFlagFields();
    const std::span<int> flags = GetFlags();
    std::size_t i = 0;
    while (i < fields.size() && i < flags.size()) {
        // The flags of one section stand together in the table.
        const char* name = fields[i].section;
        tinyxml2::XMLElement* section = XmlFindChild(content, name);
        if (section == nullptr)
            section = doc.NewElement(name);
        for (; i < fields.size() && i < flags.size() && std::strcmp(fields[i].section, name) == 0; ++i)
            XmlSetChildInt(&doc, section, fields[i].name, flags[i]);
        // Each section written moves to the end, in the order of the table.
        content->InsertEndChild(section);
    }
    XmlSetChildInt(&doc, content, kReportStyle, StoredReportStyle());
    XmlSetChildInt(&doc, content, kBitmapFormat, m_nBitmapFormat);
    root->InsertEndChild(content);
}
