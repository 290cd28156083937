// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "FrameObserver.h"

#include <string>
#include <vector>

// Records the per-file state's notifications of the shown record as words,
// in order: "side", "title", "mode N", "redraw", "blow all" / "blow values".
class RecordingObserver : public FrameObserver {
public:
    void sidePanelChanged() override { events.push_back("side"); }
    void titleChanged() override { events.push_back("title"); }
    void modeChanged(int mode) override { events.push_back("mode " + std::to_string(mode)); }
    void redrawNeeded() override { events.push_back("redraw"); }
    void blowLoaded(bool allPages) override { events.push_back(allPages ? "blow all" : "blow values"); }

    std::vector<std::string> events;
};
