// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DataFileType.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace {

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

} // namespace

int DataFileType::GetDataFileTypeFromExt(std::string_view extension)
{
    // Only ASCII letters are folded: every listed extension is ASCII, and a
    // byte of a multi-byte character must never turn into one of them.
    std::string upper(extension);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    for (const ExtensionList& list : kLists) {
        for (const std::string_view candidate : list.extensions) {
            if (upper == candidate)
                return list.type;
        }
    }
    return None;
}

bool DataFileType::GetNameExtension(const std::string& path, std::string& extension)
{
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
