// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Replaces the file at path with bytes through a SafeSaveFile, so that a
// failure leaves an existing file as it was. On failure error holds the
// errno of the step that failed, for the file-error message.
bool SaveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, int& error);
