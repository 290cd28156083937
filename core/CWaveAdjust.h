// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CWaveFilter.h"

#include <array>
#include <cstdint>
#include <vector>

// The editable copy of one measured curve. It keeps the curve as attached,
// a working copy that carries the edits, and a shift and a scale that are
// applied when the curve is published into the output array (owned by the
// channel that derives its other curves from it).
//
// Times are in ms, like dt. Negative amounts, times and factors not above
// 1e-4 make an edit use its configured step.
class CWaveAdjust {
public:
    static constexpr int kMaxSamples = 4096;

    CWaveAdjust() = default;
    // A copy filters its own working copy, never the source's; its output
    // stays the source's array until the copy is attached again.
    CWaveAdjust(const CWaveAdjust& other);
    CWaveAdjust& operator=(const CWaveAdjust& other);
    ~CWaveAdjust() = default;

    // Takes out as the output and copies it as the loaded and working curve;
    // resets shift, scale, steps, zero points and the filter flag. The output
    // is not rewritten. Counts above kMaxSamples use the first kMaxSamples.
    void Attach(float* out, int count, float dt);
    // Publishes into another array from now on; the curves, the edits and
    // the steps stay. For an owner that took over another owner's state.
    void SetOutput(float* out) { m_pOut = out; }
    void SetDt(float dt);
    void SetShiftStep(int samples);
    void SetMoveStepPercent(int percent);
    void SetRotateStepPercent(int percent);
    void SetScaleStepPercent(int percent);

    void MoveUp(float amount);
    void MoveDown(float amount);
    void MoveLeft(float time);
    void MoveRight(float time);
    void Magnify(float factor);
    void Reduce(float factor);
    // Ramp from the sample at time t to the end; amount is not used (the
    // ramp height is the rotate step).
    void RotateUp(float t, float amount = -1.0f);
    void RotateDown(float t, float amount = -1.0f);
    void Invert();
    // Makes the curve end at 0 by a ramp after its peak.
    void ZeroTail();
    // Makes the curve pass through 0 at the clicked time t.
    void ZeroAt(float t);

    void FilterOn();
    // Low-pass at lowPassHz, then high-pass at highPassHz, while filtering is on.
    void ApplyFilters(float highPassHz, float lowPassHz);
    void FilterOff(bool keep);
    void UndoFilter();
    // Back to the loaded curve; the filter flag is left as it is.
    void Restore();
    // Publishes shift and scale applied to the working copy into the output.
    void Rebuild();
    // Slope per sample of the last (which = 0) or first (which = 1) 12
    // samples of the working copy.
    float GetBaseline(int which) const;

    bool IsFilterOn() const { return m_bFilterOn; }
    // Whether the output is the loaded curve itself: no edit, shift or
    // scale in force (a restore brings it back).
    bool IsAsLoaded() const { return m_nShift == 0 && m_fScale == 1.0f && m_Adjusted == m_Loaded; }
    // Tells apart the curves the adjustment can publish: equal for the same
    // edited samples, shift and scale, whatever edits led there.
    std::uint64_t Fingerprint() const;

private:
    bool IsReady() const;
    // Moves the curve up by offset (down when negative). A run of such
    // moves is worked from the curve before it, so that moves that cancel
    // give that curve back bit for bit (a float added and taken away
    // again need not).
    void MoveVertically(float offset);
    void NewSlopes();
    void AddRamp(float t, float sign);

    float* m_pOut = nullptr;
    std::array<float, kMaxSamples> m_Loaded{};
    std::array<float, kMaxSamples> m_Adjusted{};
    int m_nCount = 0;
    float m_fDt = 0.0f;
    int m_nLastZeroIndex = 0;
    int m_nShift = 0;
    int m_nShiftStep = 0;
    float m_fPendingOffset = 0.0f;
    float m_fMoveStep = 0.0f;
    float m_fScale = 0.0f;
    float m_fScaleStep = 0.0f;
    float m_fRotateStep = 0.0f;
    float m_fAbsPeak = 0.0f;
    CWaveFilter m_Filter;
    bool m_bFilterOn = false;
    float m_fStartSlope = 0.0f;
    float m_fEndSlope = 0.0f;
    int m_nZeroClick = 0;
    // The curve before the present run of vertical moves, the one its last
    // move left, and the run's offset so far; empty outside a run.
    std::vector<float> m_MoveBase;
    std::vector<float> m_MoveResult;
    double m_dMoveOffset = 0.0;
    // The same for a run of rotations about one sample (the pivot): the
    // curve before it, the one its last rotation left, and the ramp steps
    // added so far, signed.
    std::vector<float> m_RotateBase;
    std::vector<float> m_RotateResult;
    double m_dRotateSteps = 0.0;
    int m_nRotatePivot = -1;
};
