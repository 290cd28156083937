// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "EditEnding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Action = EditEnding::Action;

// One step of a sequence against a single EditEnding: Begin and Finish check IsEditing afterwards,
// while End passes how and editorText and compares the action returned; expected and oldText
// matter only for End, and oldText only when Offer is expected.
struct Step {
    enum Kind { Begin, End, Finish } kind;
    EditEnd how = EditEnd::Enter;
    const char* editorText = "";
    Action expected = Action::Ignore;
    const char* oldText = ""; // for Offer
};

} // namespace

// What each end of an edit asks of the list, for the cell text "5". Each
// sequence guards one way an edit could be lost, taken twice or taken
// without the validator seeing how it ended.
TEST(EditEndingTest, EndsOfAnEdit)
{
    // A named sequence whose steps share one EditEnding, so each step meets the state the earlier
    // ones left behind.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"unchanged text: hide, no validator",
         {{Step::Begin}, {Step::End, EditEnd::Enter, "5", Action::HideOnly}, {Step::Finish}}},
        {"Enter hands on the cell's old text",
         {{Step::Begin}, {Step::End, EditEnd::Enter, "7", Action::Offer, "5"}, {Step::Finish}}},
        {"leaving the editor hands on an empty old text",
         {{Step::Begin}, {Step::End, EditEnd::FocusLost, "7", Action::Offer, ""}, {Step::Finish}}},
        {"the focus loss that committing causes is not a second commit",
         {{Step::Begin},
          {Step::End, EditEnd::Enter, "7", Action::Offer, "5"},
          {Step::End, EditEnd::FocusLost, "7", Action::Ignore},
          {Step::Finish},
          {Step::End, EditEnd::FocusLost, "7", Action::Ignore}}},
        {"Enter while a focus-loss commit is running is ignored",
         {{Step::Begin},
          {Step::End, EditEnd::FocusLost, "7", Action::Offer, ""},
          {Step::End, EditEnd::Enter, "7", Action::Ignore},
          {Step::Finish}}},
        {"no edit running: nothing", {{Step::End, EditEnd::Enter, "7", Action::Ignore}}},
        {"the next edit counts again",
         {{Step::Begin},
          {Step::End, EditEnd::Enter, "7", Action::Offer, "5"},
          {Step::Finish},
          {Step::Begin},
          {Step::End, EditEnd::FocusLost, "8", Action::Offer, ""}}},
    };
    // Each case builds a fresh EditEnding, so no state crosses cases, and the inner trace numbers
    // the steps, so a failure names both the case and the step index.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditEnding ending;
        int n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(n++);
            switch (s.kind) {
            case Step::Begin:
                ending.Begin();
                EXPECT_TRUE(ending.IsEditing());
                break;
            case Step::Finish:
                ending.Finish();
                EXPECT_FALSE(ending.IsEditing());
                break;
            case Step::End: {
                // The cell's text is always "5", so an editor text of "5" counts as unchanged and
                // is expected to give HideOnly, while "7" or "8" counts as changed.
                const EditEnding::Outcome outcome = ending.End(s.how, QStringLiteral("5"), QString::fromUtf8(s.editorText));
                EXPECT_EQ(outcome.action, s.expected);
                // oldText is compared only for Offer; for Ignore and HideOnly the outcome's
                // oldText is never looked at.
                if (s.expected == Action::Offer) {
                    EXPECT_EQ(outcome.oldText, QString::fromUtf8(s.oldText));
                }
                break;
            }
            }
        }
    }
}
