// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

// Program-wide helpers around messages and the file system. Paths use '/'.

// An information box with an OK button, captioned in the interface language.
void ShowInfoBox(const std::string& text);
// A box with the buttons and icon of the type flags (MsgBox::MB_...); the
// caption follows the icon. Returns the id of the button pressed.
int ShowMessageBox(const std::string& text, unsigned type);
// Shows the program's text of that id with ShowInfoBox; nothing when there is
// no such text.
void ShowResourceMessage(unsigned id);

// The folder of the program file, ending with '/'; empty when it cannot be
// found.
std::string GetAppFolder();
std::string GetModuleFolder();
// The folder of the files the program keeps for the user (the analysis
// history): $XDG_DATA_HOME, or ~/.local/share when that is unset or not an
// absolute path, then "Velmaris Technology/Tarvex/", ending with '/'. Empty
// when neither gives a folder. The folder is not created.
std::string GetUserDataFolder();
// The program's private folder for temporary files, without a trailing '/'.
// It is made (readable by the user only) in the system's temporary directory
// on the first call; empty while it cannot be made.
std::string GetTempFolder();
// True when the path is a folder or could be made (one level).
bool EnsureFolder(const std::string& folder);
bool EnsureTempFolder();
// Removes the private temporary folder with everything in it, when this
// process made it. For the end of the program.
bool DeleteTempFolder();
// The temporary folder, '/', the name (today's date "%Y-%m-%d" when empty),
// the time "_%H%M%S" and the extension. The file is not created.
std::string MakeTempFilePath(const std::string& name, const std::string& extension);

// The clock MakeTempFilePath reads. Tests fix it; nullptr restores the
// system clock. Returns the previous clock.
using ClockFunction = std::time_t (*)();
ClockFunction SetClockFunction(ClockFunction clock);
// The time of that clock: what the program takes as "now".
std::time_t GetClockTime();

// Deletes everything inside the folder and, with removeItself, the folder.
// False for an empty path or one that is not a folder. Symbolic links are
// removed as links, never followed.
bool DeleteFolder(const std::string& folder, bool removeItself);
// False for an empty path or one without '/'; otherwise the text before the
// last '/' and the text after it.
bool SplitPath(const std::string& path, std::string& folder, std::string& fileName);
// The text before the last '/'; empty when there is none.
std::string GetFolderPart(const std::string& path);

bool FloatEqual(const float& a, const float& b);
// Writes the text into a fixed ANSI field of a data file: zero-filled, cut
// between characters so that the text and its terminating zero fit.
void CStringToAnsiField(char* field, std::size_t fieldLength, const std::string& text);
