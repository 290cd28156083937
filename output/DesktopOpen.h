// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

// Opens a file with the desktop's program for its type. False when no
// program could be started.
bool OpenWithDesktop(const std::string& path);
