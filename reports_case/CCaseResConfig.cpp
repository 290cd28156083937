// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseResConfig.h"

#include "AppSettings.h"
#include "CCaseReportModel.h"
#include "CPrintPageSettings.h"
#include "MathOperation.h"
#include "ProgramUtils.h"
#include "SettingsFile.h"
#include "TypedNumber.h"
#include "XmlHelpers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// Keeps the CASE report's format, per-format check lists and BETA mode, and the page settings, in
// an XML file that is opened for one operation at a time. Load and Save each call OpenFile, which
// clears the document and re-reads the file, then work through m_pRoot. The document is cleared
// again at the end, so m_pRoot is valid only in between. LoadReport and StoreReport walk the same
// kLists table, so the four lists of a record are always read and written in one order. A file
// that fails to parse or has another root element is renamed aside; a later save then starts a new
// document.
const char* const kFileName = "CaseResConfig.xml";
const char* const kRoot = "CaseResConfig";
const char* const kReportStyle = "ReportStyle";
const char* const kBetaMode = "IntegralityIndex";

// The lists of a record, in the order they are written and read.
struct CheckList {
    const char* name;
    std::span<int> (*states)(CCaseReportModel&);
};

// Each entry pairs an element name with a function that returns the matching model array as a
// span. LoadReport's copies are indexed by their position in this table.
const CheckList kLists[] = {
    {"WaveSelCheck", [](CCaseReportModel& m) { return std::span<int>(m.m_nCurveChecks); }},
    {"ProjInfoCheck", [](CCaseReportModel& m) { return std::span<int>(m.m_nProjectChecks); }},
    {"PileInfoCheck", [](CCaseReportModel& m) { return std::span<int>(m.m_nPileChecks); }},
    {"ResSelCheck", [](CCaseReportModel& m) { return std::span<int>(m.m_nResultChecks); }},
};

// With the error_code overload, a failure to check the path gives false instead of throwing, and
// the file is then treated as absent.
bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

} // namespace

std::string CCaseResConfig::DefaultPath(const std::string& settingsFolder)
{
    return settingsFolder + kFileName;
}

CCaseResConfig::CCaseResConfig(CCaseReportModel* owner, std::string path)
    : m_pOwner(owner),
      m_strPath(std::move(path)),
      m_doc(true, tinyxml2::PRESERVE_WHITESPACE)
{
}

CCaseResConfig::~CCaseResConfig()
{
    m_doc.Clear();
}

std::string CCaseResConfig::GetReportElementName(int format)
{
    char name[32];
    // Format 0 gives "Report1" and format 4 gives "Report5".
    std::snprintf(name, sizeof name, "Report%d", format + 1);
    return name;
}

std::string CCaseResConfig::JoinChecks(std::span<const int> states)
{
    std::string text;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (i > 0)
            text += ';';
        // For example, states {1, 0, 2} become "1;0;1".
        text += states[i] != 0 ? '1' : '0';
    }
    return text;
}

bool CCaseResConfig::SplitChecks(const std::string& text, std::span<int> states, const std::string& name,
                                 std::string& fault)
{
    if (states.empty())
        return false;
    std::vector<std::string> parts;
    if (MathOperation::SplitString(text, ';', parts) < 1)
        return false;
    // Only the shorter of the two counts is read. For example, "1;0" into nine states sets the
    // first two and leaves the other seven.
    const std::size_t n = std::min(parts.size(), states.size());
    // Entries are parsed into a copy first, so a bad second entry in "1;x" returns false with the
    // states unchanged.
    std::vector<int> read(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<int> state =
            TypedNumber::ReadIntegerField(name + " " + std::to_string(i + 1), parts[i], fault);
        if (!state)
            return false;
        read[i] = *state != 0 ? 1 : 0;
    }
    std::copy(read.begin(), read.end(), states.begin());
    return true;
}

bool CCaseResConfig::SetAsideDamagedFile()
{
    std::error_code error;
    std::filesystem::rename(m_strPath, GetBadFilePath(), error);
    // If the move fails, no message is shown and OpenFile returns false, so the damaged file stays
    // in place and no save overwrites it.
    if (error)
        return false;
    ShowInfoBox(g_UiLanguage == 1
                    ? "The CASE report settings file " + m_strPath
                          + " could not be read. It was kept as CaseResConfig.xml.bad and the default settings "
                            "are used."
                    : "CASE报告设置文件 " + m_strPath + " 无法读取，已另存为CaseResConfig.xml.bad，将使用默认设置。");
    return true;
}

bool CCaseResConfig::OpenFile(bool forSave)
{
    m_doc.Clear();
    m_pRoot = nullptr;
    if (m_strPath.empty())
        return false;
    m_bRootIsNew = false;
    m_bSaved = true;

    if (FileExists(m_strPath)) {
        // A folder, pipe or device in the file's place is not ours to read
        // or move, nor is a file we may not read; Read says why.
        const std::optional<std::vector<std::uint8_t>> bytes = settingsfile::Read(m_strPath);
        if (!bytes)
            return false;
        const tinyxml2::XMLError error = m_doc.Parse(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        // Only a file that was read and is not a configuration is set aside.
        tinyxml2::XMLElement* first = error == tinyxml2::XML_SUCCESS ? m_doc.FirstChildElement() : nullptr;
        if (first != nullptr && std::string(first->Name()) == kRoot) {
            m_pRoot = first;
            return true;
        }
        m_doc.Clear();
        if (!SetAsideDamagedFile())
            return false;
    }
    // When loading, a missing or set-aside file gives false. When saving, a declaration and a
    // detached root are prepared instead.
    if (!forSave)
        return false;
    m_doc.InsertFirstChild(m_doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
    m_pRoot = m_doc.NewElement(kRoot);
    m_bRootIsNew = true;
    return true;
}

bool CCaseResConfig::SaveFile()
{
    if (m_bRootIsNew) {
        // The new root is attached only when writing, so a document that is never saved leaves no
        // empty root behind.
        m_doc.InsertEndChild(m_pRoot);
        m_bRootIsNew = false;
    }
    // The settings folder is made on the first write; a failure is said.
    const bool written = settingsfile::WriteXml(m_strPath, m_doc);
    m_bSaved = true;
    // The document is cleared whether or not the write succeeded, so every later operation
    // re-opens the file.
    m_doc.Clear();
    m_pRoot = nullptr;
    return written;
}

void CCaseResConfig::LoadPageSettings()
{
    if (m_pOwner->m_pPageSettings != nullptr)
        m_pOwner->m_pPageSettings->LoadFromXml(m_pRoot, m_strPath);
}

void CCaseResConfig::SavePageSettings()
{
    if (m_pOwner->m_pPageSettings != nullptr)
        m_pOwner->m_pPageSettings->SaveToXml(&m_doc, m_pRoot);
}

bool CCaseResConfig::Load()
{
    if (m_pOwner == nullptr || !OpenFile(false))
        return false;
    LoadPageSettings();
    int format = m_pOwner->m_nFormat;
    bool result = false;
    std::string fault;
    // A false return with an empty fault means the element is absent, and nothing is said.
    if (XmlGetChildInt(m_pRoot, kReportStyle, format, m_pOwner->m_nFormat, fault)) {
        // The page layouts know formats 0 to 4 only.
        if (format < 0 || format >= CCaseReportModel::kFormatCount)
            format = 0;
        m_pOwner->m_nFormat = format;
        m_pOwner->m_nPrevFormat = format;
        // openFirst is false because the document opened above is still loaded.
        result = LoadReport(format, false);
    } else if (!fault.empty()) {
        settingsfile::SayNumberRefused(m_strPath, fault);
    }
    m_doc.Clear();
    m_pRoot = nullptr;
    return result;
}

bool CCaseResConfig::LoadReport(int format, bool openFirst)
{
    if (m_pOwner == nullptr || (openFirst && !OpenFile(false)))
        return false;
    tinyxml2::XMLElement* record = XmlFindChild(m_pRoot, GetReportElementName(format));
    if (record == nullptr)
        return false;
    // Read whole into copies: a list or the BETA mode that holds no number
    // leaves every choice as it was, and the engineer is told which.
    std::vector<std::vector<int>> lists;
    std::string fault;
    // Copies the lists read so far into the owner's arrays; each copy has its array's size.
    const auto apply = [this, &lists] {
        for (std::size_t k = 0; k < lists.size(); ++k) {
            const std::span<int> states = kLists[k].states(*m_pOwner);
            std::copy(lists[k].begin(), lists[k].end(), states.begin());
        }
    };
    for (const CheckList& list : kLists) {
        tinyxml2::XMLElement* child = XmlFindChild(record, list.name);
        if (child == nullptr) {
            // The lists before a missing one hold.
            if (fault.empty())
                apply();
            return false;
        }
        const char* text = child->GetText();
        // Each copy starts as zeros, so states beyond the text's entries become 0 when applied,
        // not the owner's previous value.
        std::vector<int>& states = lists.emplace_back(list.states(*m_pOwner).size(), 0);
        SplitChecks(text != nullptr ? text : "", states, list.name, fault);
    }
    int betaMode = 0;
    // A missing BETA element leaves 0.
    XmlGetChildInt(record, kBetaMode, betaMode, 0, fault);
    // One message covers a bad entry in any list or in the BETA mode, and no choice changes.
    if (!fault.empty()) {
        settingsfile::SayNumberRefused(m_strPath, fault);
        return false;
    }
    apply();
    m_pOwner->m_nBetaMode = betaMode;
    return true;
}

bool CCaseResConfig::StoreReport(int format, bool saveNow)
{
    if (m_pOwner == nullptr || (saveNow && !OpenFile(true)))
        return false;
    // Without saveNow the caller must already have opened the document, as Save does.
    if (m_pRoot == nullptr)
        return false;
    const std::string name = GetReportElementName(format);
    tinyxml2::XMLElement* record = XmlFindChild(m_pRoot, name);
    if (record == nullptr)
        record = m_doc.NewElement(name.c_str());
    for (const CheckList& list : kLists)
        XmlSetChildText(&m_doc, record, list.name, JoinChecks(list.states(*m_pOwner)));
    XmlSetChildInt(&m_doc, record, kBetaMode, m_pOwner->m_nBetaMode);
    // The record written last stands last.
    m_pRoot->InsertEndChild(record);
    m_bSaved = false;
    return saveNow ? SaveFile() : true;
}

bool CCaseResConfig::Save()
{
    if (m_pOwner == nullptr || !OpenFile(true))
        return false;
    SavePageSettings();
    m_bSaved = false;
    XmlSetChildInt(&m_doc, m_pRoot, kReportStyle, m_pOwner->m_nFormat);
    // The result is not checked: after OpenFile(true), m_pRoot is set, so the record is written
    // into the document.
    StoreReport(m_pOwner->m_nFormat, false);
    return SaveFile();
}
