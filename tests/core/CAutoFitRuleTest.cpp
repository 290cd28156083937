// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CAutoFitRule.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A model whose fit steps give a scripted match quality: the MQ of step s
// (from 0) is mq(s).
struct ScriptedModel {
    std::function<float(int)> mq;
    int steps = 0;
    float last = 0.0f;
    void FitStep() { last = mq(steps++); }
    float GetMatchQuality() const { return last; }
};

int StepsUntilStop(std::function<float(int)> mq)
{
    ScriptedModel model{std::move(mq)};
    const int done = RunAutoFitSteps(model, [](int, float) { return true; });
    EXPECT_EQ(done, model.steps);
    return done;
}

} // namespace

// The three ways a fit ends: settled as early as allowed, never settled,
// and settled only once a slow drift has stopped.
TEST(CAutoFitRuleTest, StepsUntilTheFitEnds)
{
    struct Case {
        const char* name;
        std::function<float(int)> mq;
        int steps;
    };
    const std::vector<Case> cases = {
        // Calm from step 1 on; it may end only after step 200: 202 steps.
        {"constant", [](int) { return 0.42f; }, 202},
        // A value that never lies within 0.015 of the last one.
        {"always moving", [](int s) { return s % 2 == 0 ? 0.30f : 0.40f; }, 800},
        // A drift of 0.004 a step counts as calm for three steps, then the
        // fourth reaches 0.016 and the reference is taken again: never 16
        // calm steps in a row while it lasts.
        {"slow drift", [](int s) { return 2.0f - 0.004f * static_cast<float>(s); }, 800},
        // The drift stops at step 299 (last new reference at 296): calm
        // counts 1, 2, 3 up to 299 and goes on, so the 16th calm step is 312.
        {"drift that stops", [](int s) { return 2.0f - 0.004f * static_cast<float>(s < 299 ? s : 299); }, 313},
        // Settling early and then moving again does not end the fit: the last
        // move is at step 400, the 16th calm step after it 416.
        {"moves after step 150",
         [](int s) { return s < 150 ? 0.5f : (s < 400 ? (s % 2 == 0 ? 0.6f : 0.7f) : 0.65f); }, 417},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StepsUntilStop(c.mq), c.steps);
    }
}

// The reference follows the last step that moved by the band or more; a
// step just inside the band is calm.
TEST(CAutoFitRuleTest, ReferenceIsRetakenOnceTheDriftReachesTheBand)
{
    CAutoFitRule rule;
    EXPECT_FALSE(rule.Done(0, 0.500f));
    EXPECT_FLOAT_EQ(rule.Reference(), 0.500f);
    EXPECT_FALSE(rule.Done(1, 0.490f));
    EXPECT_EQ(rule.CalmSteps(), 1);
    EXPECT_FALSE(rule.Done(2, 0.486f));
    EXPECT_EQ(rule.CalmSteps(), 2);
    EXPECT_FALSE(rule.Done(3, 0.480f));
    EXPECT_EQ(rule.CalmSteps(), 0);
    EXPECT_FLOAT_EQ(rule.Reference(), 0.480f);
}

// A cancel from the step report ends the loop after that step.
TEST(CAutoFitRuleTest, CancelEndsTheLoop)
{
    ScriptedModel model{[](int s) { return static_cast<float>(s); }};
    std::vector<int> reported;
    const int done = RunAutoFitSteps(model, [&](int step, float) {
        reported.push_back(step);
        return step < 10;
    });
    EXPECT_EQ(done, 10);
    EXPECT_EQ(model.steps, 10);
    ASSERT_EQ(reported.size(), 10u);
    EXPECT_EQ(reported.front(), 1);
    EXPECT_EQ(reported.back(), 10);
}
