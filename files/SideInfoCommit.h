// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PileParamCheck.h"
#include "SideInfoFields.h"
#include "TestParamBlock.h"

#include <span>
#include <string>

class FrameState;

// What the pages of the information side panel hold when the engineer
// commits them: the texts of every field, the check boxes of the replay
// page. The project page's dates are the pickers' texts ("2025-04-18"),
// its time the time picker's ("09:30:00"). The panel reads its widgets
// into this; the operations below carry it into the per-file state.
struct SidePageTexts {
    ProjectPageFields project;
    PilePageFields pile;
    SensorPageFields sensors;
    ChannelChecks checks = kDefaultChannelChecks;
};

// The pages as the panel shows the state (dates and time in the record's
// own text form), for callers that edit only some fields.
SidePageTexts GetSidePageTexts(const FrameState& state);

// The warning for a text that is not a number: the field (named in the
// interface language) keeps its value.
void ShowNotANumber(const std::string& text, const std::string& field);
// The warning for a number outside the field's range lo to hi: the field
// keeps its value.
void ShowOutOfRange(const std::string& text, const std::string& field, float lo, float hi);
// The warning for a number no pile has: why names the values a pile has;
// the field keeps its value.
void ShowNoPileValue(const std::string& text, const std::string& field, const std::string& why);

// A field of the side panel that takes a value the table of ranges holds:
// its widget's object name, its caption, the row of the table, the unit it
// is shown in (kept = shown / divisor) and the word of the parameter block
// it goes into. The commit reads every one of them through this list.
struct PanelRangedField {
    const char* objectName;
    const char* english;
    const char* chinese;
    PileParam param;
    float divisor;
    float& (*word)(TestParamBlock&);
};
std::span<const PanelRangedField> PanelRangedFields();

// The operations that carry the panel's edits into the state. A numeric
// text that is not a number is refused with a message naming its field,
// and the field keeps its stored value.
namespace SideInfoCommit {

// The project texts, the two dates and the pile ID; before a mode switch.
void StoreProjectInfo(FrameState& state, const SidePageTexts& pages);

// Every page, the test time of a one-blow record included; the current
// blow is selected again and the panel refreshed. Before every save.
void CommitEdits(FrameState& state, const SidePageTexts& pages);

// Every page but the test time, on Enter in the panel; the current blow is
// reloaded with the new factors. Refused, with nothing stored, when both
// replay factors of the velocity pair, or of the force pair, are 0: the
// result is the refusal's message (empty when the edits were stored). The
// caller shows the stored values again and then the message.
std::string ApplyEdits(FrameState& state, const SidePageTexts& pages);
// The caption of ApplyEdits' refusal.
std::string RefusalCaption();

// The replay factors and the channel checks; reason 1 a check box was
// toggled, 2 a factor field gained or lost the focus (nothing is done when
// no factor of the two pairs changed). False when nothing was stored.
// Refused as ApplyEdits refuses, with the pages shown again: refusal, when
// given, then holds the message for the caller to show.
bool OnReplayFactorChanged(FrameState& state, const SidePageTexts& pages, int reason,
                           std::string* refusal = nullptr);

// The test time word for a typed time "h:m:s" on the local calendar day of
// the stored word, read as the VMD family's reader shows it; the stored
// word itself when the typed time is the one it shows.
std::int32_t TestTimeWord(std::int32_t stored, const std::string& typed);

} // namespace SideInfoCommit
