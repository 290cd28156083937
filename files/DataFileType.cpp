// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DataFileType.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

namespace {

// One data-file type and the extensions that mark it; the views point at string literals, so they
// stay valid for the whole run.
struct ExtensionList {
    int type;
    std::initializer_list<std::string_view> extensions;
};

// In the order the lists are tried; no extension is in two lists.
const std::array<ExtensionList, 7> kLists = {{
    {DataFileType::Qtv, {"QTV"}},
    {DataFileType::Vmd, {"VMD", "VMDX", "VMD2", "VMD3"}},
    {DataFileType::X01, {"X01"}},
    {DataFileType::W01, {"W01"}},
    {DataFileType::Numbered, {"000", "001", "002", "003"}},
    {DataFileType::CaseResult, {"CAS", "CAS2"}},
    {DataFileType::FitResult, {"FIT"}},
}};

// Only ASCII letters are folded: every listed extension is ASCII, and a
// byte of a multi-byte character must never turn into one of them.
char FoldAscii(char c)
{
    // Example: 'v' becomes 'V', while '5', '.' and every byte above 0x7F come back unchanged.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The table's entry for the extension, whatever its case; nullptr for none.
const ExtensionList* FindListed(std::string_view extension, std::string_view* spelt)
{
    // Lists and extensions are tried in table order, and the first match wins. spelt receives the
    // table's spelling, so "vmdx" gives "VMDX". The pointer returned is into kLists, which lives
    // for the whole run.
    for (const ExtensionList& list : kLists) {
        for (const std::string_view candidate : list.extensions) {
            if (DataFileType::SameExtension(extension, candidate)) {
                if (spelt != nullptr)
                    *spelt = candidate;
                return &list;
            }
        }
    }
    return nullptr;
}

} // namespace

bool DataFileType::SameExtension(std::string_view a, std::string_view b)
{
    // The size test comes first because this form of std::equal reads as many chars of b as a has.
    // "Cas2" and "CAS2" match; "CAS" and "CAS2" do not.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldAscii(x) == FoldAscii(y);
           });
}

int DataFileType::GetDataFileTypeFromExt(std::string_view extension)
{
    const ExtensionList* list = FindListed(extension, nullptr);
    // An empty extension matches no entry and gives None.
    return list != nullptr ? list->type : None;
}

std::vector<DataFileType::Extension> DataFileType::Extensions()
{
    // A new vector is built on each call; its views still point at the table's literals.
    std::vector<Extension> all;
    for (const ExtensionList& list : kLists) {
        for (const std::string_view text : list.extensions)
            all.push_back({list.type, text});
    }
    return all;
}

std::string DataFileType::GetListedExtension(const std::string& path)
{
    std::string extension;
    std::string_view spelt;
    if (!GetNameExtension(path, extension) || FindListed(extension, &spelt) == nullptr)
        return {};
    return std::string(spelt);
}

bool DataFileType::HasListedExtension(const std::string& path, std::string_view extension)
{
    const std::string listed = GetListedExtension(path);
    // The comparison is exact, so extension must be spelt as the table spells it; "vmdx" never
    // matches. The empty test stops an unlisted name from matching an empty extension.
    return !listed.empty() && listed == extension;
}

bool DataFileType::GetNameExtension(const std::string& path, std::string& extension)
{
    // Only '/' is taken as a separator. "a.b/pile" is refused because its dot lies before the
    // name; "pile." gives an empty extension and true.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart)
        return false;
    extension = path.substr(dot + 1);
    return true;
}

int DataFileType::GetPathType(const std::string& path)
{
    std::string extension;
    if (!GetNameExtension(path, extension))
        return None;
    return GetDataFileTypeFromExt(extension);
}
