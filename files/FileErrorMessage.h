// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

// The standard message for a file that could not be opened, read or
// written: one sentence naming the file and what went wrong, chosen by the
// errno of the failed call, in the interface language. Shown with an OK
// button and a warning icon under the program's name.
std::string FileErrorText(const std::string& path, int error);
// The error of a file that opens but holds no complete XML: cut short or
// damaged. No errno says it (EILSEQ would tell of a multibyte character).
constexpr int kDamagedXmlError = 0x10101;
void ShowFileErrorMessage(const std::string& path, int error);
// The same for a file being written: a missing folder is told as the
// folder, not as if the file were missing.
std::string WriteErrorText(const std::string& path, int error);
void ShowWriteErrorMessage(const std::string& path, int error);
