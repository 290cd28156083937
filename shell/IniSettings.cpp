// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "IniSettings.h"

#include "AppSettings.h"
#include "LocalPath.h"
#include "SettingsFile.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

std::string Local(const QString& path)
{
    return localpath::ToBytes(path);
}

// An INI file is text: a zero byte or a control character other than a tab
// or a line end is garbage that QSettings reads past without a word, and
// the next write would lose the file for good. Such a file is kept aside.
bool KeptAsideAsGarbage(const std::string& local)
{
    if (settingsfile::Inspect(local) != settingsfile::State::Regular)
        return false;
    const std::optional<std::vector<std::uint8_t>> bytes = settingsfile::Read(local);
    if (!bytes)
        return false;
    const bool garbage = std::any_of(bytes->begin(), bytes->end(), [](std::uint8_t b) {
        return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
    });
    if (garbage)
        settingsfile::SetAside(local, "The settings file", "设置文件");
    return garbage;
}

} // namespace

IniSettings::IniSettings(const QString& path, Mode mode) : m_path(path), m_mode(mode)
{
    const std::string local = Local(path);
    if (mode == Mode::Write) {
        if (!settingsfile::MayWrite(local))
            return;
        KeptAsideAsGarbage(local);
        m_pSettings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        return;
    }
    // Read says why a file in the way is not read; QSettings would wait on
    // a pipe for ever.
    if (settingsfile::Inspect(local) != settingsfile::State::Regular) {
        settingsfile::Read(local);
        return;
    }
    if (KeptAsideAsGarbage(local))
        return;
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
