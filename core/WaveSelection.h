// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CWaveSeries.h"

#include <array>
#include <cstdint>

class CBlowRecord;
class CCaseCalc;

// Row flags of a wave selection: 1 when row j is chosen.
using WaveRowFlags = std::array<std::uint8_t, 4>;

// The last combination handed to a CASE computation, for the life of the
// process (never stored): the CASE view's reload takes it over. Flag k is
// channel k + 1 (e1..e4, A1..A4), not a row: another blow, or the same one
// reloaded without a channel, has other rows.
extern WaveRowFlags g_LastForceSelection;
extern WaveRowFlags g_LastVelocitySelection;

// Which channels of a blow make up the force F and the impedance times
// velocity ZV of the CASE computation. Force rows are the blow's valid strain
// channels in channel order, velocity rows its valid acceleration channels;
// F is the sample-by-sample mean of the chosen force rows' force curves, ZV
// the mean of the chosen velocity rows' ZV curves.
//
// Only rows the blow has count: a flag taken over for a row the blow does
// not have adds nothing to the sum nor to the divisor. A row whose channel
// recorded nothing (CChannelBase::RecordedNothing) stays a row, so that the
// engineer sees it and its number, but adds nothing either: the blow is
// worked from the channels that measured it. A kind with no chosen
// row that holds data combines to all zeros with a mean factor of 0, so that
// the computation is never handed 0/0.
//
// Holds two curves of kMaxSamples floats and series that point into them:
// not copyable.
class WaveSelection {
public:
    static constexpr int kRows = 4;
    static constexpr int kMaxSamples = 4096;

    WaveSelection();
    WaveSelection(const WaveSelection&) = delete;
    WaveSelection& operator=(const WaveSelection&) = delete;

    // Keeps both pointers (not owned; calc may be null for a selection that
    // is only shown), then chooses every row of the record.
    void Init(CCaseCalc* calc, const CBlowRecord* record);
    // Fills the rows from the record, chooses them all and recombines.
    void BuildDefaultSelection();
    // Takes the channels applied last over, but only when both kinds have
    // one set; a kind none of whose channels the blow has keeps all its
    // rows.
    void LoadGlobalSelection();
    // A blow's channel choice: k from 1 to 4 chooses the row of channel k
    // alone (none when the blow has no such channel); 0 keeps the selection
    // as it is without recombining; any other k keeps it and recombines.
    void SelectForceChannel(int k);
    void SelectVelocityChannel(int k);
    // Flips a row's flag; the last chosen row of a kind stays chosen. A row
    // outside the rows the blow has changes nothing.
    void ToggleForceRow(int row);
    void ToggleVelocityRow(int row);

    void Recombine();
    // Hands F, ZV, the mean factors and the record's pile data with the
    // test's Jc, drop height and hammer weight to the computation, then
    // keeps the flags as the last applied ones. False when there is no
    // computation or it refused the parameters or the samples.
    bool ApplyToCaseCalc(float jc, float dropHeight, float hammerWeight);
    // The same into another computation (a trial one), keeping neither it
    // nor the flags: the kept computation and the last flags stay as they
    // were. False when it refused the parameters or the samples.
    bool ApplyTo(CCaseCalc& calc, float jc, float dropHeight, float hammerWeight) const;
    // The largest peak force of the record's valid strain channels divided
    // by the computation's area (kPa); 0 without a computation or when its
    // area is within 1e-4 of 0.
    float GetMaxChannelStress() const;

    void ClearSelection();
    int CountSelectedForce() const;
    int CountSelectedVelocity() const;
    void SaveGlobalSelection() const;

    // --- What the dialog shows ---
    int GetForceRowCount() const { return m_nForceRows; }
    int GetVelocityRowCount() const { return m_nVelRows; }
    // Channel number (1 to 4) of a row; 0 outside the rows.
    int GetForceRowChannel(int row) const;
    int GetVelocityRowChannel(int row) const;
    bool IsForceRowChosen(int row) const;
    bool IsVelocityRowChosen(int row) const;
    // The row's channel recorded nothing; false outside the rows.
    bool IsForceRowSilent(int row) const;
    bool IsVelocityRowSilent(int row) const;
    // The chosen rows whose channels recorded nothing, bit k for channel
    // k + 1 (as CCaseCalc::SetSilentChannels keeps them).
    std::uint8_t ChosenSilentForceChannels() const { return ChosenSilent(m_Force, m_ForceSel); }
    std::uint8_t ChosenSilentVelocityChannels() const { return ChosenSilent(m_Vel, m_VelSel); }
    // The row's force (or ZV) curve; an empty series outside the rows.
    CWaveSeries GetForceRowSeries(int row) const;
    CWaveSeries GetVelocityRowSeries(int row) const;
    // How many chosen rows of a kind hold data: 0 means the combined curve
    // is all zeros because that kind has no channel.
    int CountUsedForceRows() const { return m_nUsedForceRows; }
    int CountUsedVelocityRows() const { return m_nUsedVelRows; }
    const WaveRowFlags& GetForceFlags() const { return m_ForceSel; }
    const WaveRowFlags& GetVelocityFlags() const { return m_VelSel; }

    const CWaveSeries& GetForceSeries() const { return m_FSeries; }
    const CWaveSeries& GetZvSeries() const { return m_ZvSeries; }
    const float* GetForce() const { return m_F.data(); }
    const float* GetZv() const { return m_ZV.data(); }
    int GetSampleCount() const { return m_nSamples; }
    float GetMeanForceFactor() const { return m_MeanForceFactor; }
    float GetMeanVelFactor() const { return m_MeanVelFactor; }
    const CBlowRecord* GetRecord() const { return m_pBlowRecord; }

private:
    struct Rows {
        std::array<const float*, kRows> curves{};
        std::array<float, kRows> factors{};
        std::array<int, kRows> channels{};
        std::array<bool, kRows> silent{};
        int count = 0;
    };
    static std::uint8_t ChosenSilent(const Rows& rows, const WaveRowFlags& flags);
    // The rows not chosen whose channels measured the blow, as channel bits.
    static std::uint8_t LeftOut(const Rows& rows, const WaveRowFlags& flags);
    // Mean of the chosen rows' curves into out; returns the rows used and
    // the mean factor through meanFactor.
    int Combine(const Rows& rows, const WaveRowFlags& flags, float* out, float& meanFactor) const;
    static void Choose(WaveRowFlags& flags, const Rows& rows, int k);
    // Row flags as channel flags, and back for this blow's rows.
    static WaveRowFlags ChannelFlags(const Rows& rows, const WaveRowFlags& flags);
    static WaveRowFlags RowFlags(const Rows& rows, const WaveRowFlags& channels);
    static void Toggle(WaveRowFlags& flags, int rows, int row);

    WaveRowFlags m_ForceSel{};
    WaveRowFlags m_VelSel{};
    int m_nSamples = 0;
    std::array<float, kMaxSamples> m_F{};
    std::array<float, kMaxSamples> m_ZV{};
    int m_nForceRows = 0;
    int m_nVelRows = 0;
    CWaveSeries m_FSeries;
    CWaveSeries m_ZvSeries;
    Rows m_Force;
    Rows m_Vel;
    CCaseCalc* m_pCaseCalc = nullptr;
    const CBlowRecord* m_pBlowRecord = nullptr;
    float m_MeanVelFactor = 0.0f;
    float m_MeanForceFactor = 0.0f;
    int m_nUsedForceRows = 0;
    int m_nUsedVelRows = 0;
};

// The row of a panel of rowCount rows, height pixels high, at y pixels from
// its top: y divided by the integer row height, never beyond the last row;
// -1 when the panel has no rows or is lower than one pixel a row.
int WaveSelectionRowAt(int y, int height, int rowCount);
