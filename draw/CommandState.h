// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// What an update function decides for one command: whether it can run and
// whether its item shows a check mark.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};
