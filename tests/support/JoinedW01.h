// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// A W01 record of several blows made of one-blow W01 files, as a field
// analyser keeps a drive: the stream of the first file with the blow group
// (group 5, from its item 0 to its item 1) of each file in turn, and the
// header's blow count (item 4 of group 2) set to their number.

#include <algorithm>
#include <string>
#include <vector>

namespace joinedw01 {

// Each head of the stream: item, group, then the length (two bytes for the
// samples, item 6 of group 6; the low byte for every other item).
struct Head {
    std::size_t at;
    int item;
    int group;
    std::size_t length;
};

inline std::vector<Head> Heads(const std::string& bytes)
{
    std::vector<Head> found;
    for (std::size_t at = 0; at + 4 <= bytes.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
        const int item = byte(0);
        const int group = byte(1);
        const std::size_t length = item == 6 && group == 6 ? byte(2) | byte(3) << 8 : byte(2);
        found.push_back({at, item, group, length});
        at += 4 + length;
    }
    return found;
}

// The record of the blows of files (the bytes of each one-blow file, in
// blow order); empty when one of them holds no blow group.
inline std::string Joined(const std::vector<std::string>& files)
{
    std::string head;
    std::string tail;
    std::string blows;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const std::string& bytes = files[k];
        const std::vector<Head> found = Heads(bytes);
        const auto begins =
            std::find_if(found.begin(), found.end(), [](const Head& h) { return h.group == 5 && h.item == 0; });
        const auto ends = std::find_if(begins, found.end(), [](const Head& h) { return h.group == 5 && h.item == 1; });
        if (begins == found.end() || ends == found.end())
            return {};
        const std::size_t end = ends->at + 4 + ends->length;
        blows += bytes.substr(begins->at, end - begins->at);
        if (k == 0) {
            head = bytes.substr(0, begins->at);
            tail = bytes.substr(end);
            for (const Head& h : Heads(head)) {
                if (h.group == 2 && h.item == 4 && h.length == 4)
                    head[h.at + 4] = static_cast<char>(files.size());
            }
        }
    }
    return head + blows + tail;
}

} // namespace joinedw01
