// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

class CBlowRecord;

// What every blow loader does when the record refuses the blow's pile or
// sampling parameters: tells the user once and empties the record, so that
// no page goes on drawing the previous blow with its time base.
void RefuseBlowRecord(CBlowRecord& record);
