// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// When the automatic fit stops: once the match quality has settled, that is
// more than kCalmSteps steps in a row stayed within kCalmBand of the
// reference (the MQ of the last step that moved by kCalmBand or more), but
// never before step kEarliestStop, and after kMaxSteps steps in any case.
// A slow drift therefore does not count as settled: once it has carried the
// MQ kCalmBand away from the reference, the reference is taken again.
class CAutoFitRule {
public:
    static constexpr int kMaxSteps = 800;
    static constexpr float kCalmBand = 0.015f;
    static constexpr int kCalmSteps = 15;
    static constexpr int kEarliestStop = 200;

    // Takes the MQ of step `step` (counted from 0); true when the fit ends
    // after this step.
    bool Done(int step, float mq);

    float Reference() const { return m_fReference; }
    int CalmSteps() const { return m_nCalm; }

private:
    // No step has been seen yet: any first MQ moves away from it.
    float m_fReference = -1.0f;
    int m_nCalm = 0;
};

// The automatic fit's loop over a model that has begun its fit: a fit step
// (trial, simulation, match quality), then onStep(steps done, MQ), until the
// rule ends it or onStep returns false (the engineer cancelled). Returns the
// number of steps done. BeginFit and EndFit stay with the caller, which
// stores the result in between.
template <class Model, class OnStep>
int RunAutoFitSteps(Model& model, OnStep&& onStep)
{
    CAutoFitRule rule;
    int step = 0;
    while (step < CAutoFitRule::kMaxSteps) {
        model.FitStep();
        const float mq = model.GetMatchQuality();
        const bool done = rule.Done(step, mq);
        ++step;
        if (!onStep(step, mq) || done)
            break;
    }
    return step;
}
