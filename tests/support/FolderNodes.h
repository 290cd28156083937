// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// What a folder holds after a write aimed at a named pipe, a device node or
// a link: its names, what stands at a path and a file's bytes, for the
// tests that check a refused write left everything as it was and a write
// through a link kept the link.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace foldernodes {

// The names in a folder, hidden ones (a temporary left behind) too, sorted.
inline std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What stands at a path, without following a link: its type, a device's
// numbers and a link's target.
struct Node {
    mode_t type = 0;
    dev_t rdev = 0;
    std::string link;
    bool operator==(const Node&) const = default;
};

inline Node NodeAt(const std::string& path)
{
    struct stat st {};
    Node node;
    if (::lstat(path.c_str(), &st) != 0)
        return node;
    node.type = st.st_mode & S_IFMT;
    node.rdev = st.st_rdev;
    if (S_ISLNK(st.st_mode))
        node.link = std::filesystem::read_symlink(path).string();
    return node;
}

// A file's bytes; empty when it cannot be read.
inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace foldernodes
