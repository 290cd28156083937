// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SideInfoEnabling.h"

#include "BlowTreeKeep.h"
#include "PileParamCheck.h"
#include "TestParamBlock.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using S = SideInfoEnabling::State;
constexpr S U = SideInfoEnabling::Unchanged;
constexpr S E = SideInfoEnabling::Enabled;
constexpr S D = SideInfoEnabling::Disabled;

// A1, A2, e1, e2 present; A2's sensitivity below every sensor's (the
// table's range of a sensitivity); A3 and e3 absent.
TestParamBlock TwoPairs()
{
    TestParamBlock params;
    params.accelPair = {true, true, false, false};
    params.strainPair = {true, true, false, false};
    params.accelSensitivity = {0.35f, PileParamCheck::Range(PileParam::Sensitivity).low / 2.0f, 0.35f, 0.0f};
    params.strainSensitivity = {1.5f, 1.5f, 1.5f, 0.0f};
    return params;
}

using Eight = std::array<S, 8>;

} // namespace

// A field left editable where its value cannot be stored, or greyed where
// the engineer must edit it, is a fault of this table.
TEST(SideInfoEnablingTest, FollowsTheModeTheVersionAndTheChannels)
{
    struct Row {
        const char* name;
        int mode;
        bool changed;
        int version;
        bool caseResult;
        S project, pile;
        Eight sensor, checks;
        S tree;
    };
    const Eight none{U, U, U, U, U, U, U, U};
    const Eight off{D, D, D, D, D, D, D, D};
    const Eight present{E, E, D, D, E, E, D, D};
    const Row rows[] = {
        // Entering mode 1: a present channel with a sensitivity no sensor
        // has is greyed; its check box follows the flag alone.
        {"enter 1", 1, true, 3, false, E, E, {E, D, D, D, E, E, D, D}, present, E},
        // Within mode 1 the present flags alone decide.
        {"stay 1", 1, false, 3, false, U, U, present, present, E},
        {"stay 1, version -1", 1, false, -1, false, U, U, present, none, E},
        // Mode 2 greys every sensor control, e3 and e4 included.
        {"enter 2", 2, true, 3, false, E, E, off, off, D},
        {"enter 2, CASE result", 2, true, -2, true, E, E, off, off, E},
        {"stay 2, CASE result", 2, false, -2, true, U, U, none, none, E},
        {"enter 3", 3, true, 3, false, D, D, off, off, D},
        {"enter 4", 4, true, 3, false, D, D, off, off, D},
        {"enter 5", 5, true, 3, false, D, D, off, off, D},
        {"stay 4", 4, false, 3, false, U, U, none, none, D},
        {"enter 6", 6, true, 3, false, U, U, none, none, D},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SideInfoEnabling e = GetSideInfoEnabling(row.mode, row.changed, row.version, TwoPairs(), row.caseResult);
        EXPECT_EQ(e.projectFields, row.project);
        EXPECT_EQ(e.pileFields, row.pile);
        EXPECT_EQ(e.sensorFields, row.sensor);
        EXPECT_EQ(e.checkBoxes, row.checks);
        EXPECT_EQ(e.tree, row.tree);
    }
}

// The tree must show the file that is open: only a file the tree opens
// itself keeps its items, and a newly listed folder is always shown.
TEST(BlowTreeKeepTest, OnlyTheTreesOwnOpenKeepsTheTree)
{
    struct Row {
        const char* events;
        bool mustRebuild;
    };
    const Row rows[] = {
        {"", true},
        {"begin", false},
        {"begin folder", true},
        {"begin end", true},
        {"folder", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.events);
        BlowTreeKeep keep;
        const std::string events = row.events;
        if (events.find("begin") != std::string::npos)
            keep.BeginTreeOpen();
        if (events.find("folder") != std::string::npos)
            keep.FolderListed();
        if (events.find("end") != std::string::npos)
            keep.EndTreeOpen();
        EXPECT_EQ(keep.MustRebuild(), row.mustRebuild);
    }
}
