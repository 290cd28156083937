// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <tinyxml2.h>

#include <span>
#include <string>

class CCaseReportModel;

// Keeps the CASE report's choices between runs in "CaseResConfig.xml": the
// report format last chosen, the check states and BETA mode of every format
// separately (records "Report1" to "Report5"), and the shared page
// settings. It reads and writes the model's arrays directly. The document is
// open only during one operation.
//
// A file that is not a readable configuration (not XML, or another root) is
// never overwritten: it is kept aside as "CaseResConfig.xml.bad", the user
// is told, and the next save writes a fresh file.
class CCaseResConfig {
public:
    // The configuration file of the program's user: "CaseResConfig.xml" in
    // the settings folder (folder ends with '/').
    static std::string DefaultPath(const std::string& settingsFolder);

    CCaseResConfig(CCaseReportModel* owner, std::string path);
    ~CCaseResConfig();
    CCaseResConfig(const CCaseResConfig&) = delete;
    CCaseResConfig& operator=(const CCaseResConfig&) = delete;

    // The page settings, the format and that format's record into the
    // owner. False when there is no file, no "ReportStyle" or no complete
    // record of the format: the owner then applies its defaults.
    bool Load();
    // The page settings, the format and the current format's record into
    // the file. False when the file cannot be written.
    bool Save();
    // One format's checks and BETA mode into the owner; with openFirst the
    // file is read first. False, with the groups read so far applied, when
    // the record or one of its lists is missing.
    bool LoadReport(int format, bool openFirst);
    // The owner's checks and BETA mode as the record of one format; with
    // saveNow the file is opened before and saved after.
    bool StoreReport(int format, bool saveNow);

    const std::string& GetConfigFilePath() const { return m_strPath; }
    // "Report%d" with format + 1.
    static std::string GetReportElementName(int format);
    // "1" for a nonzero state, "0" otherwise, joined by ';'.
    static std::string JoinChecks(std::span<const int> states);
    // Applies the entries in order, each read whole as a whole number: 0
    // clears a state, any other sets it; extra entries are ignored, states
    // beyond the entries are left. False for no states, and false with
    // fault naming the list (name) and the entry when an entry is no whole
    // number, the states then as they were.
    static bool SplitChecks(const std::string& text, std::span<int> states, const std::string& name,
                            std::string& fault);

    // Where a damaged file is kept.
    std::string GetBadFilePath() const { return m_strPath + ".bad"; }

private:
    bool OpenFile(bool forSave);
    bool SaveFile();
    // Renames the file to the .bad path and tells the user; false when it
    // cannot be moved.
    bool SetAsideDamagedFile();
    void LoadPageSettings();
    void SavePageSettings();

    CCaseReportModel* m_pOwner;
    std::string m_strPath;
    tinyxml2::XMLDocument m_doc;
    tinyxml2::XMLElement* m_pRoot = nullptr;
    // The root was made for a new file and is not in the document yet.
    bool m_bRootIsNew = false;
    bool m_bSaved = true;
};
