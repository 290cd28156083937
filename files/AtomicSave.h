// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tinyxml2 {
class XMLDocument;
}

// Replaces the file at path with bytes through a SafeSaveFile, so that a
// failure leaves an existing file as it was. On failure error holds the
// errno of the step that failed, for the file-error message.
bool SaveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, int& error);

// Writes the document as it prints, without a terminating zero, through
// SaveFileAtomically: the settings and record lists kept as XML.
bool SaveXmlAtomically(const std::string& path, const tinyxml2::XMLDocument& doc, int& error);
