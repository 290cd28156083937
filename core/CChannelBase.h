// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "RecordedNothing.h"

#include <span>
#include <vector>

class CBlowRecord;

// What a channel is to the blow. The one question every value asks is
// whether the channel measured it (CChannelBase::IsMeasured); a channel
// that recorded nothing is shown, so that the engineer sees it, but no
// value is made of it.
enum class ChannelState {
    Absent,          // no samples loaded
    RecordedNothing, // samples that measured no blow
    Measured,
};

// What a strain channel and an acceleration channel keep alike of a load:
// the sample interval (ms), the pile's rho, c and area, the sample count
// and the two calibration factors (the first multiplies the raw samples,
// the second divides them).
class CChannelBase {
public:
    static constexpr int kMaxSamples = 4096;

    int GetCount() const { return m_nCount; }
    // Loaded with samples that measured the blow (MeasuredTheBlow, judged
    // by the record on the samples as the file holds them): the channels a
    // blow's force, velocity and everything read from them are made of.
    bool IsMeasured() const { return m_bValid && !m_bSilent; }
    // Loaded with samples that measured no blow: kept and shown, but no
    // measurement.
    bool RecordedNothing() const { return m_bValid && m_bSilent; }
    ChannelState State() const
    {
        return !m_bValid ? ChannelState::Absent : m_bSilent ? ChannelState::RecordedNothing : ChannelState::Measured;
    }
    // Holds a curve to draw or to edit, measured or not. Never a reason to
    // take the channel into a value: that is IsMeasured.
    bool HasCurveToShow() const { return m_bValid; }
    // The samples the channel was judged on, as the file holds them.
    std::span<const float> HeardSamples() const { return m_Heard; }

protected:
    // Takes the parameters, min(count, kMaxSamples) and the first factor
    // pair and marks the channel valid. False, with the channel not valid,
    // for a load it must refuse: no samples, a factor below 1e-4 in
    // magnitude, rho or c below 1e-4, dt below minDt (the kinds of channel
    // differ only there).
    bool StoreParams(const float* raw, int count, float dt, float rho, float c, float area, float factor1,
                     float factor2, float minDt);
    // An alternative factor pair with factor2alt > 0 replaces the pair.
    void TakeAlternativeFactors(float factor1alt, float factor2alt);
    // Keeps the raw samples of a load (m_nCount of them) as the samples the
    // record judges the channel on; until it does, the channel counts as
    // measured.
    void HearSamples(const float* raw);
    // The channel holds samples of its own load: a reload that keeps the
    // curves has curves to keep. A channel its factor left out (0) holds
    // none, and is loaded from its samples when it is taken again.
    bool HoldsSamples() const { return m_bValid && !m_Heard.empty(); }

    float m_fFactor1 = 0.0f;
    float m_fFactor2 = 0.0f;
    float m_fDt = 0.0f;
    float m_fC = 0.0f;
    float m_fRho = 0.0f;
    float m_fArea = 0.0f;
    int m_nCount = 0;
    bool m_bValid = false;
    bool m_bSilent = false;

private:
    // Only the record judges its channels: the impact is the whole blow's.
    friend class CBlowRecord;
    void HearFileSamples(std::span<const float> samples);
    void SetRecordedNothing(bool nothing) { m_bSilent = m_bValid && nothing; }
    // What the heard samples show of themselves, worked once as they are
    // heard: the record asks it again after each kind of channel loads.
    const ChannelLook& Look() const { return m_Look; }
    void TakeHeard(const CChannelBase& other)
    {
        m_Heard = other.m_Heard;
        m_Look = other.m_Look;
    }

    std::vector<float> m_Heard;
    ChannelLook m_Look;
};
