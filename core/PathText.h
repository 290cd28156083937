// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>
#include <string_view>

// File names are bytes on Linux: a record copied from a Chinese system keeps
// its GBK name. These turn such bytes into text to show.

// Whether the bytes are UTF-8 as names written on Linux hold it: every
// sequence complete, no overlong form, no surrogate, nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// A path of file-name bytes as text to show: each part as UTF-8 when its
// bytes are UTF-8, else as GBK, the code page Chinese systems name files in.
std::string ShownPathText(const std::string& bytes);
