// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CAnalysisRecordFile.h"

#include "AtomicSave.h"
#include "FileErrorMessage.h"
#include "ProgramUtils.h"
#include "XmlHelpers.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// Empty when there is no user data folder; kFileName is appended to the folder as it stands, with
// no separator added.
std::string CAnalysisRecordFile::GetPath()
{
    const std::string folder = GetUserDataFolder();
    return folder.empty() ? std::string() : folder + kFileName;
}

bool CAnalysisRecordFile::LoadOrCreate(XMLDocument& doc, int& error)
{
    const std::string path = GetPath();
    if (path.empty()) {
        error = ENOENT;
        return false;
    }
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        // errno is cleared first so that a value left by an earlier call is never reported as the
        // reason this load failed.
        errno = 0;
        const tinyxml2::XMLError loaded = doc.LoadFile(path.c_str());
        if (loaded == tinyxml2::XML_SUCCESS)
            return true;
        // A file that opens but does not parse has no errno of its own.
        error = loaded == tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED && errno != 0 ? errno : kDamagedXmlError;
        return false;
    }
    // exists gave false with an error code set: the check itself failed, so the file is not taken
    // as missing.
    if (ec) {
        error = ec.value();
        return false;
    }
    // No encoding attribute: the file is UTF-8, XML's default.
    doc.InsertFirstChild(doc.NewDeclaration("xml version=\"1.0\""));
    return true;
}

bool CAnalysisRecordFile::AppendRecord(CReportPileItem item, int* error)
{
    int ignored = 0;
    // failure refers to the caller's error when one is given and to a local otherwise, so every
    // later step writes one place either way.
    int& failure = error != nullptr ? *error : ignored;
    failure = 0;
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!LoadOrCreate(doc, failure))
        return false;

    // A file whose first element is another one keeps it; the history goes
    // into a root of its own after it.
    XMLElement* root = doc.FirstChildElement();
    // An empty document, or one whose first element has another name, gets a new root appended
    // after its existing content.
    if (root == nullptr || std::strcmp(root->Name(), kRootName) != 0) {
        root = doc.NewElement(kRootName);
        doc.InsertEndChild(root);
    }
    XMLElement* record = doc.NewElement(kRecordName);
    // A null element from the document is reported as ENOMEM.
    if (record == nullptr) {
        failure = ENOMEM;
        return false;
    }
    XmlSetChildText(&doc, record, "ProjectType", item.ProjectType);
    XmlSetChildText(&doc, record, "InstrumentNo", item.InstrumentNo);
    XmlSetChildText(&doc, record, "ProjectName", item.ProjectName);
    XmlSetChildText(&doc, record, "PileName", item.PileName);
    XmlSetChildText(&doc, record, "OriginalFile", item.OriginalFile);
    XmlSetChildText(&doc, record, "AnalysisFile", item.AnalysisFile);
    XmlSetChildText(&doc, record, "AnalysisTime", item.AnalysisTime);
    XmlSetChildInt(&doc, record, "FileType", item.FileType);
    root->InsertEndChild(record);

    const std::string path = GetPath();
    std::error_code ec;
    // The folder is created before the save; if that fails, nothing has been written and the file
    // stays as it was.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        failure = ec.value();
        return false;
    }
    return SaveXmlAtomically(path, doc, failure);
}
