// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DesktopLanguage.h"

#include <QByteArray>
#include <QFontInfo>
#include <QGuiApplication>

#include <clocale>
#include <optional>

namespace {

// FC_LANG as the program found it; nothing while it is not overridden.
std::optional<QByteArray> s_desktopFcLang;
bool s_overridden = false;

} // namespace

void MatchFacesApartFromTheDesktopLanguage()
{
    if (!s_overridden) {
        s_desktopFcLang = qEnvironmentVariableIsSet("FC_LANG") ? std::optional(qgetenv("FC_LANG")) : std::nullopt;
        s_overridden = true;
    }
    // Fontconfig takes FC_LANG before LC_ALL, LC_CTYPE and LANG, and "en" is
    // the language it gives a C desktop.
    qputenv("FC_LANG", "en");
}

void SettleTheDesktopLanguage()
{
    std::setlocale(LC_NUMERIC, "C");
    // HarfBuzz reads it once, when Qt first shapes a text.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    if (!s_overridden)
        return;
    // Fontconfig reads its language once, when Qt first matches a face.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        (void)QFontInfo(QGuiApplication::font()).family();
    if (s_desktopFcLang)
        qputenv("FC_LANG", *s_desktopFcLang);
    else
        qunsetenv("FC_LANG");
    s_overridden = false;
}
