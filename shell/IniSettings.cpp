// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "IniSettings.h"

#include "AppSettings.h"
#include "LocalPath.h"
#include "SettingsFile.h"

#include <QFile>

namespace {

std::string Local(const QString& path)
{
    return localpath::ToBytes(path);
}

} // namespace

IniSettings::IniSettings(const QString& path, Mode mode) : m_path(path), m_mode(mode)
{
    const std::string local = Local(path);
    if (mode == Mode::Write) {
        if (!settingsfile::MayWrite(local))
            return;
        m_pSettings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        return;
    }
    // Read says why a file in the way is not read; QSettings would wait on
    // a pipe for ever.
    if (settingsfile::Inspect(local) != settingsfile::State::Regular) {
        settingsfile::Read(local);
        return;
    }
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (settings->status() == QSettings::FormatError) {
        settings.reset();
        settingsfile::SetAside(local, "The settings file", "设置文件");
        return;
    }
    m_pSettings = std::move(settings);
}

IniSettings::~IniSettings()
{
    if (m_mode != Mode::Write || !m_pSettings)
        return;
    m_pSettings->sync();
    if (m_pSettings->status() != QSettings::NoError) {
        const std::string local = Local(m_path);
        settingsfile::SayOnce(local, g_UiLanguage == 1 ? "The setting could not be saved to " + local + "."
                                                       : "无法将设置保存到 " + local + "。");
    }
}
