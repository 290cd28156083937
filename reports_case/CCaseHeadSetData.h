// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The report header being edited and the named header templates. Each
// template is one ".myt" file in a folder of the per-user configuration:
// 13 lines of GBK text (six titles, six values, "Y" or "N" for two rows),
// each ending in CR CR LF, the byte form older files have, so that they read
// and files written here read elsewhere. A template reaches the disk when it
// is saved and leaves it when it is removed; the map always mirrors the
// folder.
class CCaseHeadSetData {
public:
    static constexpr int kSlotCount = 6;
    static constexpr int kStringCount = 13;
    using Slots = std::array<std::string, kSlotCount>;
    using Strings = std::array<std::string, kStringCount>;

    // folder: where the ".myt" files live (created on the first save).
    explicit CCaseHeadSetData(std::string folder = {});

    // The templates' folder inside the per-user settings folder.
    static std::string DefaultFolder(const std::string& settingsFolder);
    const std::string& folder() const { return m_folder; }

    void SetCurrent(const Slots& titles, const Slots& values, bool twoRows);
    void GetCurrent(Slots& titles, Slots& values, int& twoRows) const;
    const Strings& current() const { return m_current; }

    // Stores the current header under name (empty: "Default") and writes its
    // file. A refused name or a failed write shows a message and returns
    // false, leaving the templates as they were.
    bool SaveTemplate(const std::string& name);
    // Removes the template and its file; false (with a message) when the file
    // exists and cannot be deleted.
    bool RemoveTemplate(const std::string& name);
    // Copies the template into the current header; false for an unknown name.
    bool SelectTemplate(const std::string& name);
    // Rebuilds the templates from the folder's ".myt" files; returns how many
    // were loaded. A file that cannot be read or is damaged is named in a
    // message, left where it is and skipped.
    int LoadAll();

    bool WriteTemplateFile(const std::string& name, const Strings& strings) const;
    bool ReadTemplateFile(const std::string& path);

    // Template names in order.
    std::vector<std::string> TemplateNames() const;
    const std::map<std::string, Strings>& templates() const { return m_templates; }

    // The message for a name that is not a plain file name (separators,
    // "..", control characters), or nothing when the name is fine.
    static std::optional<std::string> NameProblem(std::string_view name);
    // The file bytes of a template, and the template of file bytes (nothing
    // for a damaged file).
    static std::string EncodeTemplate(const Strings& strings);
    static std::optional<Strings> DecodeTemplate(std::string_view bytes);

private:
    std::string PathOf(const std::string& name) const;

    std::string m_folder;
    Strings m_current;
    std::map<std::string, Strings> m_templates;
};
