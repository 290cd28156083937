// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseHeadSetData.h"

#include "AppSettings.h"
#include "AtomicSave.h"
#include "ProgramUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace {

// The four characters of this extension are the suffix that ReadTemplateFile cuts off a file name
// to get the template's name.
constexpr const char* kExtension = ".myt";
constexpr std::size_t kExtensionLength = 4;
// A template is 13 short lines; anything far larger is not one, and is not
// read into memory whole.
constexpr qint64 kMaxTemplateBytes = 64 * 1024;

// Any interface language other than 1 picks the Chinese text.
std::string Text(const char* english, const char* chinese)
{
    return g_UiLanguage == 1 ? english : chinese;
}

// Only the first "%1" is replaced, so a text without one is shown as it is, without the path.
void ReportFile(const char* english, const char* chinese, const std::string& path)
{
    std::string text = Text(english, chinese);
    const std::size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, path);
    ShowInfoBox(text);
}

// The string's bytes are read as UTF-8, the same encoding toStdString gives back when a decoded
// template is stored.
QString ToQString(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

CCaseHeadSetData::CCaseHeadSetData(std::string folder)
    : m_folder(std::move(folder))
{
}

// A settings folder of "cfg" or "cfg/" gives "cfg/HeaderTemplates"; an empty one gives the
// relative "HeaderTemplates".
std::string CCaseHeadSetData::DefaultFolder(const std::string& settingsFolder)
{
    std::string folder = settingsFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "HeaderTemplates";
}

// The current strings hold the titles first, then the values from index kSlotCount, and the last
// string is the two-rows flag "Y" or "N".
void CCaseHeadSetData::SetCurrent(const Slots& titles, const Slots& values, bool twoRows)
{
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        m_current[i] = titles[i];
        m_current[kSlotCount + i] = values[i];
    }
    m_current[kStringCount - 1] = twoRows ? "Y" : "N";
}

// Any flag other than exactly "Y", including an empty one from a short file, reads as one row.
void CCaseHeadSetData::GetCurrent(Slots& titles, Slots& values, int& twoRows) const
{
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        titles[i] = m_current[i];
        values[i] = m_current[kSlotCount + i];
    }
    twoRows = m_current[kStringCount - 1] == "Y" ? 1 : 0;
}

std::optional<std::string> CCaseHeadSetData::NameProblem(std::string_view name)
{
    // The name becomes a file name in the templates' folder and nothing else:
    // a separator or ".." would put the file somewhere else, a control
    // character makes a name nobody can type again.
    const bool bad = name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos
        || name.find("..") != std::string_view::npos
        || std::any_of(name.begin(), name.end(), [](char c) {
               // Bytes from 0x80 up pass, so multibyte characters are allowed in names.
               const auto b = static_cast<unsigned char>(c);
               return b < 0x20 || b == 0x7F;
           });
    if (!bad)
        return std::nullopt;
    return Text("The template name may not contain \"/\", \"\\\", \"..\" or control characters.",
                "模式名称不能包含“/”、“\\”、“..”或控制字符。");
}

// The name is not checked here; SaveTemplate and RemoveTemplate check it with NameProblem before a
// path is built.
std::string CCaseHeadSetData::PathOf(const std::string& name) const
{
    return m_folder + "/" + name + kExtension;
}

bool CCaseHeadSetData::SaveTemplate(const std::string& name)
{
    // An empty name is saved as "Default", and that name is the one checked and stored.
    const std::string key = name.empty() ? std::string("Default") : name;
    if (const auto problem = NameProblem(key)) {
        ShowInfoBox(*problem);
        return false;
    }
    // The file is written before the map is changed, so a failed write leaves the in-memory
    // templates as they were.
    if (!WriteTemplateFile(key, m_current))
        return false;
    m_templates[key] = m_current;
    return true;
}

bool CCaseHeadSetData::RemoveTemplate(const std::string& name)
{
    if (NameProblem(name) || name.empty()) {
        // Such a name never came from the folder, so only memory can hold it.
        m_templates.erase(name);
        return true;
    }
    const QString path = ToQString(PathOf(name));
    const QFileInfo info(path);
    // A dangling symbolic link is not reported by exists() but is still removed; a name with no
    // file at all is no error and is only dropped from memory.
    if ((info.exists() || info.isSymLink()) && !QFile::remove(path)) {
        ReportFile("The header template file \"%1\" cannot be deleted.", "无法删除表头模式文件“%1”。",
                   PathOf(name));
        return false;
    }
    m_templates.erase(name);
    return true;
}

bool CCaseHeadSetData::SelectTemplate(const std::string& name)
{
    const auto it = m_templates.find(name);
    if (it == m_templates.end())
        return false;
    m_current = it->second;
    return true;
}

int CCaseHeadSetData::LoadAll()
{
    // The map is cleared first, so an empty folder setting leaves no templates rather than the old
    // ones.
    m_templates.clear();
    if (m_folder.empty())
        return 0;
    const QDir dir(ToQString(m_folder));
    // Only regular files ending exactly in ".myt" (hidden ones too) are listed, in name order.
    const QStringList files =
        dir.entryList({QStringLiteral("*.myt")}, QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Name);
    int loaded = 0;
    // A damaged or unreadable file is reported and skipped; the count covers only the templates
    // that were read.
    for (const QString& file : files)
        if (ReadTemplateFile(dir.filePath(file).toStdString()))
            ++loaded;
    return loaded;
}

bool CCaseHeadSetData::ReadTemplateFile(const std::string& path)
{
    const QString qpath = ToQString(path);
    const QString fileName = QFileInfo(qpath).fileName();
    // A bare ".myt" is rejected, since it would give an empty template name.
    if (!fileName.endsWith(QLatin1String(kExtension)) || fileName.size() <= 4)
        return false;
    const std::string name = fileName.left(fileName.size() - 4).toStdString();

    QFile file(qpath);
    // Only a regular file: a pipe or device would block or never end.
    if (!QFileInfo(qpath).isFile() || !file.open(QIODevice::ReadOnly)) {
        ReportFile("The header template file \"%1\" cannot be read.", "无法读取表头模式文件“%1”。", path);
        return false;
    }
    // Reading one byte past the limit tells a file of exactly 64 KiB, which is accepted, from a
    // larger one, which is treated as damaged.
    const QByteArray bytes = file.read(kMaxTemplateBytes + 1);
    const auto strings = bytes.size() > kMaxTemplateBytes
        ? std::nullopt
        : DecodeTemplate(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!strings) {
        ReportFile("The header template file \"%1\" is damaged and was not loaded.",
                   "表头模式文件“%1”已损坏，未载入。", path);
        return false;
    }
    // try_emplace keeps an entry already in the map under this name instead of replacing it.
    m_templates.try_emplace(name, *strings);
    return true;
}

std::string CCaseHeadSetData::EncodeTemplate(const Strings& strings)
{
    QStringEncoder encoder("GBK");
    std::string out;
    for (const std::string& s : strings) {
        // A line break inside a text would shift every later line.
        QString text = ToQString(s);
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QByteArray encoded = encoder.encode(text);
        out.append(encoded.constData(), static_cast<std::size_t>(encoded.size()));
        // Every string, the last one too, ends in CR CR LF, which DecodeTemplate strips back off.
        out += "\r\r\n";
    }
    return out;
}

std::optional<CCaseHeadSetData::Strings> CCaseHeadSetData::DecodeTemplate(std::string_view bytes)
{
    // A text file has no NUL byte; one means a binary or UTF-16 file.
    if (bytes.find('\0') != std::string_view::npos)
        return std::nullopt;
    Strings strings;
    std::size_t at = 0;
    // A file with fewer lines leaves the remaining strings default-constructed; lines beyond
    // kStringCount are ignored.
    for (std::size_t i = 0; i < kStringCount && at < bytes.size(); ++i) {
        std::size_t end = bytes.find('\n', at);
        // A last line without LF runs to the end of the bytes, and the loop then stops because at
        // reaches the size.
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        // Lines end in CR CR LF (this program) or CR LF (other editors);
        // both read whole.
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Each line is decoded on its own; one invalid GBK sequence in any line rejects the whole
        // template.
        QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
        if (decoder.hasError())
            return std::nullopt;
        strings[i] = text.toStdString();
        at = next;
    }
    return strings;
}

bool CCaseHeadSetData::WriteTemplateFile(const std::string& name, const Strings& strings) const
{
    const std::string path = PathOf(name);
    const std::string bytes = EncodeTemplate(strings);
    int error = 0;
    // The folder is created first if it is missing; if either step fails the user is told and
    // nothing is kept in memory.
    const bool ok = QDir().mkpath(ToQString(m_folder))
        && SaveFileAtomically(path,
                              std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                            bytes.size()),
                              error);
    if (!ok)
        ReportFile("The header template file \"%1\" cannot be written.", "无法写入表头模式文件“%1”。", path);
    return ok;
}

std::vector<std::string> CCaseHeadSetData::TemplateNames() const
{
    std::vector<std::string> names;
    names.reserve(m_templates.size());
    // Each name is a key of the template map, so no name appears twice.
    for (const auto& entry : m_templates)
        names.push_back(entry.first);
    return names;
}
