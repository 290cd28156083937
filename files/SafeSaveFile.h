// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

// Saves a file so that a failure never leaves a half-written file in place
// of a good one: the writer fills a temporary file in the target's folder,
// and only a complete temporary replaces the target, by a rename. Until then
// the target keeps what it held; a temporary that is not committed is
// removed with the object.
class SafeSaveFile {
public:
    explicit SafeSaveFile(std::string target);
    ~SafeSaveFile();
    SafeSaveFile(const SafeSaveFile&) = delete;
    SafeSaveFile& operator=(const SafeSaveFile&) = delete;

    // Creates the temporary, empty or, with copyTarget, holding a copy of
    // the target (which must then exist), for a writer that changes a file
    // in place. An existing target lends the temporary its permissions.
    // False when the temporary cannot be made or filled, with errno telling
    // why.
    bool Begin(bool copyTarget = false);
    // Where the writer writes; empty before Begin.
    const std::string& GetTempPath() const { return m_strTemp; }
    // Flushes the temporary to the disk and renames it to the target. False,
    // with the temporary removed, the target as it was and errno telling
    // why, on failure.
    bool Commit();
    // Removes the temporary; the target stays as it was.
    void Discard();

private:
    std::string m_strTarget;
    std::string m_strTemp;
};
