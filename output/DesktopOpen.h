// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <functional>
#include <string>

// Opens a file with the desktop's program for its type. False when no
// program could be started.
bool OpenWithDesktop(const std::string& path);

// Replaces what OpenWithDesktop does (tests stand in for the desktop); an
// empty function restores the desktop's. Returns the previous one.
using DesktopOpenFunction = std::function<bool(const std::string& path)>;
DesktopOpenFunction SetDesktopOpenFunction(DesktopOpenFunction open);
