// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PathText.h"

#include "MathOperation.h"
#include "TextScan.h"

#include <cstddef>

// Walks the bytes one sequence at a time: a length of 0 from Utf8SequenceLength rejects the whole
// string, and empty bytes count as UTF-8.
bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = TextScan::Utf8SequenceLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string ShownPathText(const std::string& bytes)
{
    std::string shown;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = bytes.find('/', start);
        const std::string_view part =
            std::string_view(bytes).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Each part between slashes is judged on its own, so a UTF-8 folder above a non-UTF-8 file
        // name still shows unchanged.
        shown += IsValidUtf8(part) ? std::string(part) : MathOperation::AnsiToWide(part);
        // A trailing slash leaves an empty last part, which passes as UTF-8 and adds nothing.
        if (slash == std::string::npos)
            return shown;
        shown += '/';
        start = slash + 1;
    }
}
