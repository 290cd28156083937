// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <span>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

class CPrintPageSettings;

// One print flag of an options file: the section element that holds it,
// its element name and its value on a first run.
struct PrintFlagField {
    const char* section;
    const char* name;
    int defaultValue;
};

// What an integrity or pile-driving report contains, kept between runs in an
// XML file of the per-user settings folder beside a copy of the page
// settings that every report shares. The file is open only inside Load and
// Save; an options object holds nothing but its values between calls, so
// copies are plain copies.
//
// A file that is not an options file (not XML, another root, unreadable) is
// never overwritten: Load and Save both give false and leave it alone, so
// the owner can tell the user.
class CBasePrintContent {
public:
    // pageSettings: the shared page settings (may be null); settingsFolder
    // ends with '/', an empty folder gives no file.
    CBasePrintContent(CPrintPageSettings* pageSettings, std::string settingsFolder);
    virtual ~CBasePrintContent() = default;

    virtual int GetContentType() const { return 0; }
    // The option defaults and the kind's preset of the page settings.
    virtual void ResetDefaults();
    // Full path of the options file; empty without a settings folder.
    std::string GetConfigFilePath() const;

    // The page settings (report preset first, then the file's) and the
    // options from the file. False when the file is missing, unreadable or
    // not an options file: the options stay as they were.
    bool Load();
    // Only the page settings of the file, as Load reads them (report preset
    // first, then the file's); the options stay as they are. False, the
    // page settings as they were, when there is no readable options file.
    bool LoadPageSettings();
    // The page settings and the options into the file, written atomically.
    // False when there is no path, when the file in the way is not an
    // options file, or when it could not be written.
    bool Save();

    int m_nReportStyle = 0;
    // 0 EMF, any other value BMP.
    int m_nBitmapFormat = 0;
    std::string m_strForceUnit = "kN";
    float m_fGravity = 9.8f;

    // The shared page settings the report's pages are laid out with; may be
    // null.
    CPrintPageSettings* GetPageSettings() const { return m_pPageSettings; }

protected:
    CBasePrintContent(const CBasePrintContent&) = default;
    CBasePrintContent& operator=(const CBasePrintContent&) = default;

    virtual const char* GetFileName() const = 0;
    virtual const char* GetContentElementName() const = 0;
    virtual std::span<const PrintFlagField> GetFlagFields() const = 0;
    virtual std::span<int> GetFlags() = 0;
    // The style stored as "ReportStyle" of the kind's element.
    virtual int& StoredReportStyle() = 0;

    // Every flag of the kind to its first-run value.
    void SetFlagDefaults();
    void LoadContent(tinyxml2::XMLElement* root);
    void SaveContent(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* root);

    CPrintPageSettings* m_pPageSettings;

private:
    // Prepares doc for a load or a save. For a save without a file the root
    // is new and not yet in doc (rootIsNew).
    bool OpenFile(tinyxml2::XMLDocument& doc, bool forSave, tinyxml2::XMLElement*& root, bool& rootIsNew) const;
    bool SaveFile(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* root, bool rootIsNew) const;

    std::string m_strSettingsFolder;
};
