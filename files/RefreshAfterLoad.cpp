// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Bringing the shown record up to the parameter block after a load, a blow
// switch or an edit of the parameters.
#include "FrameState.h"

#include "AppSettings.h"
#include "CAccelChannel.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CStrainChannel.h"
#include "FrameObserver.h"

#include <cmath>
#include <cstddef>

namespace {

bool Differs(float a, float b, float eps)
{
    return std::fabs(a - b) > eps;
}

} // namespace

void FrameState::RefreshAfterLoad()
{
    switch (m_nFunctionMode) {
    case ModeOriginalWaves:
        ApplyParamsToBlow();
        // The wave-up/wave-down and force/energy pages recompute from the
        // record.
        m_pObserver->redrawNeeded();
        break;
    case ModeCaseAnalysis:
        ApplyParamsToCase();
        break;
    case ModePileDriving:
        ApplyParamsToBlow();
        ApplyParamsToCase();
        break;
    default:
        break;
    }
}

void FrameState::ApplyParamsToBlow()
{
    const TestParamBlock& p = m_TestParams;
    CBlowRecord& r = *m_pBlowRecord;
    bool changed = false;

    // A new length must stay shorter than the record can measure: half the
    // distance the wave travels while the record runs.
    const float reach = r.GetDt() * static_cast<float>(r.GetCount()) * r.GetWaveSpeed() / 2.0f;
    const float lengthStep = p.testLength - r.GetPileLength();
    if (std::fabs(lengthStep) > 0.01f && reach > p.testLength) {
        r.SetPileLength(p.testLength);
        changed = true;
    }
    if (Differs(p.density, r.GetDensity(), 0.01f) || Differs(p.waveSpeed, r.GetImpedanceWaveSpeed(), 0.01f)
        || Differs(p.area, r.GetArea(), 0.0001f)) {
        r.SetImpedanceParams(p.density, p.waveSpeed, p.area);
        changed = true;
    }
    if (Differs(p.overallWaveSpeed, r.GetWaveSpeed(), 0.01f)) {
        r.SetWaveSpeed(p.overallWaveSpeed);
        changed = true;
    }

    // A sensitivity is taken only when it was edited away from the one the
    // record was loaded with; the replay factor always.
    const bool aa = appSettings().m_nSensorMode == 1;
    for (int k = 0; k < 4; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const float accelSens = p.accelSensitivity[i];
        if (accelSens > 0.01f) {
            if (!aa || k < 2) {
                CAccelChannel* a = r.GetAccelChannel(k);
                if (a != nullptr && a->HasCurveToShow()) {
                    if (Differs(accelSens, m_AppliedAccel[i], 0.01f)) {
                        a->SetSensitivity(accelSens);
                        changed = true;
                    }
                    a->SetBaseSensitivity(p.accelReplay[i]);
                }
            } else {
                // In the a-a arrangement the strain slots 1 and 2 hold the
                // third and fourth accelerometers.
                CStrainChannel* e = r.GetStrainChannel(k - 2);
                if (e != nullptr && e->HasCurveToShow()) {
                    if (Differs(accelSens, m_AppliedAccel[i], 0.01f)) {
                        e->SetFactor1(accelSens);
                        changed = true;
                    }
                    e->SetFactor2(p.accelReplay[i]);
                }
            }
        }
        const float strainSens = p.strainSensitivity[i];
        if (!aa && strainSens > 0.01f) {
            CStrainChannel* e = r.GetStrainChannel(k);
            if (e != nullptr && e->HasCurveToShow()) {
                if (Differs(strainSens, m_AppliedStrain[i], 0.01f)) {
                    e->SetFactor1(strainSens);
                    changed = true;
                }
                e->SetFactor2(p.strainReplay[i]);
            }
        }
    }
    if (Differs(p.hammerWeight, r.GetHammerWeight(), 0.000001f)) {
        r.SetHammerWeight(p.hammerWeight);
        changed = true;
    }
    // The pile-driving monitor recomputes the blow itself.
    if (m_nFunctionMode == ModePileDriving)
        return;
    if (changed || m_bReplayFactorsChanged) {
        m_bReplayFactorsChanged = false;
        r.UpdateDerivedCurves();
        m_pObserver->blowLoaded(false);
    }
    SetChannelSelection(false);
}

void FrameState::ApplyParamsToCase()
{
    TestParamBlock& p = m_TestParams;
    CCaseCalc& c = *m_pCaseCalc;
    bool changed = false;

    const float reach = c.GetDuration() * c.GetWaveSpeed() / 2.0f;
    const float lengthStep = p.testLength - c.GetLength();
    const bool lengthMoves = std::fabs(lengthStep) > 0.01f && reach > p.testLength;
    const bool speedDiffers = Differs(p.waveSpeed, c.GetMaterialWaveSpeed(), 0.01f);
    const bool sectionDiffers = Differs(p.density, c.GetDensity(), 0.01f) || speedDiffers
                                || Differs(p.area, c.GetArea(), 0.0001f);
    if (lengthMoves && speedDiffers) {
        // Both changed: the length goes in with the markers free to move,
        // the section with the length held.
        const char lock = c.GetLengthLock();
        c.SetLengthLock('C');
        c.SetLength(p.testLength);
        c.SetLengthLock('L');
        c.SetPileSection(p.density, p.waveSpeed, p.area);
        c.SetLengthLock(lock);
        changed = true;
    } else if (c.GetLengthLock() == 'L') {
        if (sectionDiffers) {
            c.SetPileSection(p.density, p.waveSpeed, p.area);
            changed = true;
        }
        if (lengthMoves) {
            c.SetLength(p.testLength);
            changed = true;
        }
    } else {
        if (lengthMoves) {
            c.SetLength(p.testLength);
            changed = true;
        }
        if (sectionDiffers) {
            c.SetPileSection(p.density, p.waveSpeed, p.area);
            changed = true;
        }
    }
    if (Differs(p.jc, c.GetJc(), 0.01f)) {
        c.SetJc(p.jc);
        changed = true;
    }
    if (Differs(p.overallWaveSpeed, c.GetWaveSpeed(), 0.01f)) {
        // The computation may move its length or its markers.
        c.SetWaveSpeed(p.overallWaveSpeed);
        changed = true;
    }
    // The block follows what the computation made of the length and the
    // wave speed.
    p.testLength = c.GetLength();
    p.waveSpeed = c.GetMaterialWaveSpeed();
    c.SetDropHeight(p.dropHeight);
    if (Differs(c.GetHammerWeight(), p.hammerWeight, 0.000001f))
        c.SetHammerWeight(p.hammerWeight);
    if (m_nFunctionMode != ModePileDriving && changed)
        m_pObserver->redrawNeeded();
}

void FrameState::ShowOriginalWaves()
{
    if (m_nFunctionMode != ModeOriginalWaves) {
        SetFunctionMode(ModeOriginalWaves);
    } else {
        m_pBlowRecord->SelectCurve('N', 0);
        m_pObserver->redrawNeeded();
    }
}

void FrameState::RefreshReloadedBlow()
{
    RefreshAfterLoad();
    RefreshSideInfo();
    if (m_nFunctionMode == ModeOriginalWaves) {
        m_pBlowRecord->SelectCurve('N', 0);
        m_pObserver->redrawNeeded();
    }
}
