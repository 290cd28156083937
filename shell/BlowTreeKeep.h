// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// When the blow tree is built again. Every reader asks for a rebuild after
// it loaded a file, so that the tree shows the open file. While the tree is
// itself opening a file chosen in it, it keeps its items (and its scroll
// position) and moves the selection itself, unless the open routine had to
// list a new folder: then the tree must show that folder.
class BlowTreeKeep {
public:
    void BeginTreeOpen() { m_bKeep = true; }
    void EndTreeOpen() { m_bKeep = false; }
    void FolderListed() { m_bKeep = false; }
    bool MustRebuild() const { return !m_bKeep; }

private:
    bool m_bKeep = false;
};
