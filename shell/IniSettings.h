// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// An INI settings file of the program through QSettings, under the rules of
// every settings file: read only when a regular file (or a link to one)
// stands at the path, written only over one, the folder made first; a file
// QSettings cannot parse is kept aside as ".bad"; each refusal or failure is
// said once, naming the file and why.
class IniSettings {
public:
    enum class Mode {
        Read,  // nothing is written back
        Write, // written when the object goes
    };
    IniSettings(const QString& path, Mode mode);
    ~IniSettings();
    IniSettings(const IniSettings&) = delete;
    IniSettings& operator=(const IniSettings&) = delete;

    // The settings; nullptr when the file may not be read or written, in
    // which case the caller keeps its defaults (or writes nothing).
    QSettings* get() const { return m_pSettings.get(); }
    explicit operator bool() const { return m_pSettings != nullptr; }
    QSettings* operator->() const { return m_pSettings.get(); }

private:
    QString m_path;
    Mode m_mode;
    std::unique_ptr<QSettings> m_pSettings;
};
