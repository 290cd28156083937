// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WaveSelection.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"

#include <algorithm>
#include <cmath>

// Builds, for one blow record, force rows from its strain channels and velocity rows from its
// acceleration channels. The chosen rows of each kind are averaged into the F and ZV curves a CASE
// computation takes. Init clears the flags, then BuildDefaultSelection fills the rows and chooses
// them all. Each select, toggle or load ends in Recombine. Rows are packed in channel order, so
// these globals are kept per channel, mapped to this blow's rows by RowFlags and back by
// ChannelFlags when ApplyToCaseCalc stores them.
WaveRowFlags g_LastForceSelection{};
WaveRowFlags g_LastVelocitySelection{};

namespace {

int CountFlags(const WaveRowFlags& flags)
{
    return static_cast<int>(std::count_if(flags.begin(), flags.end(), [](std::uint8_t f) { return f != 0; }));
}

bool InRows(int row, int rows)
{
    return row >= 0 && row < rows;
}

} // namespace

WaveSelection::WaveSelection()
{
    // Series start with zero samples over the member curves; BuildDefaultSelection points them
    // again with the record's count and dt.
    m_FSeries.SetData(m_F.data(), 0, 0.0f);
    m_ZvSeries.SetData(m_ZV.data(), 0, 0.0f);
}

void WaveSelection::Init(CCaseCalc* calc, const CBlowRecord* record)
{
    m_pCaseCalc = calc;
    m_pBlowRecord = record;
    // Clearing first leaves the flags of rows past this blow's count at 0, since the build sets
    // only the rows it fills.
    ClearSelection();
    BuildDefaultSelection();
}

void WaveSelection::BuildDefaultSelection()
{
    m_Force = Rows();
    m_Vel = Rows();
    m_nSamples = 0;
    float dt = 0.0f;
    if (m_pBlowRecord != nullptr) {
        // The count is clamped to [0, kMaxSamples] so the combined curves fit the member arrays.
        m_nSamples = std::clamp(m_pBlowRecord->GetCount(), 0, kMaxSamples);
        dt = m_pBlowRecord->GetDt();
        for (int k = 0; k < CBlowRecord::kChannels; ++k) {
            const CStrainChannel* strain = m_pBlowRecord->GetStrainChannel(k);
            if (strain->HasCurveToShow()) {
                // Rows are packed: j is the next free row, so a blow without channel 1 has channel
                // 2 in row 0, and channels keeps the 1-based channel number.
                const auto j = static_cast<std::size_t>(m_Force.count++);
                m_ForceSel[j] = 1;
                m_Force.curves[j] = strain->GetForceData();
                m_Force.factors[j] = strain->GetFactor1();
                m_Force.channels[j] = k + 1;
                // A channel that recorded nothing still gets a chosen row, but Combine skips it.
                m_Force.silent[j] = strain->RecordedNothing();
            }
            const CAccelChannel* accel = m_pBlowRecord->GetAccelChannel(k);
            if (accel->HasCurveToShow()) {
                const auto j = static_cast<std::size_t>(m_Vel.count++);
                m_VelSel[j] = 1;
                m_Vel.curves[j] = accel->GetZvData();
                m_Vel.factors[j] = accel->GetSensitivity();
                m_Vel.channels[j] = k + 1;
                m_Vel.silent[j] = accel->RecordedNothing();
            }
        }
    }
    m_nForceRows = m_Force.count;
    m_nVelRows = m_Vel.count;
    m_FSeries.SetData(m_F.data(), m_nSamples, dt);
    m_ZvSeries.SetData(m_ZV.data(), m_nSamples, dt);
    Recombine();
}

void WaveSelection::LoadGlobalSelection()
{
    // Nothing is taken over until both kinds have been applied with at least one channel.
    if (CountFlags(g_LastForceSelection) == 0 || CountFlags(g_LastVelocitySelection) == 0)
        return;
    const WaveRowFlags force = RowFlags(m_Force, g_LastForceSelection);
    const WaveRowFlags velocity = RowFlags(m_Vel, g_LastVelocitySelection);
    // A kind whose saved channels this blow lacks keeps its flags: saved force channel 2, on a
    // blow with channels 1 and 3, maps to no row.
    if (CountFlags(force) > 0)
        m_ForceSel = force;
    if (CountFlags(velocity) > 0)
        m_VelSel = velocity;
    Recombine();
}

WaveRowFlags WaveSelection::ChannelFlags(const Rows& rows, const WaveRowFlags& flags)
{
    WaveRowFlags channels{};
    const int count = std::min(rows.count, kRows);
    for (int j = 0; j < count; ++j) {
        const int channel = rows.channels[static_cast<std::size_t>(j)];
        // Channel numbers outside 1 to 4 are dropped rather than used as an index.
        if (flags[static_cast<std::size_t>(j)] != 0 && channel >= 1 && channel <= kRows)
            channels[static_cast<std::size_t>(channel - 1)] = 1;
    }
    return channels;
}

WaveRowFlags WaveSelection::RowFlags(const Rows& rows, const WaveRowFlags& channels)
{
    WaveRowFlags flags{};
    const int count = std::min(rows.count, kRows);
    for (int j = 0; j < count; ++j) {
        const int channel = rows.channels[static_cast<std::size_t>(j)];
        if (channel >= 1 && channel <= kRows && channels[static_cast<std::size_t>(channel - 1)] != 0)
            flags[static_cast<std::size_t>(j)] = 1;
    }
    return flags;
}

void WaveSelection::Choose(WaveRowFlags& flags, const Rows& rows, int k)
{
    // The choice names a channel; the rows are only the channels the blow
    // has, so channel 2 is row 0 when channel 1 is absent.
    if (k >= 1 && k <= kRows) {
        WaveRowFlags channel{};
        channel[static_cast<std::size_t>(k - 1)] = 1;
        // A channel the blow lacks yields all-zero flags, so that kind then combines to zeros.
        flags = RowFlags(rows, channel);
    }
}

void WaveSelection::SelectForceChannel(int k)
{
    // 0 leaves both flags and curves untouched, while other values outside 1 to 4 leave the flags
    // but still recombine.
    if (k == 0)
        return;
    Choose(m_ForceSel, m_Force, k);
    Recombine();
}

void WaveSelection::SelectVelocityChannel(int k)
{
    if (k == 0)
        return;
    Choose(m_VelSel, m_Vel, k);
    Recombine();
}

void WaveSelection::Toggle(WaveRowFlags& flags, int rows, int row)
{
    if (!InRows(row, rows))
        return;
    auto& flag = flags[static_cast<std::size_t>(row)];
    flag = flag != 0 ? 0 : 1;
    // One row of a kind always stays chosen: the engineer cannot combine
    // nothing.
    if (CountFlags(flags) == 0)
        flag = 1;
}

void WaveSelection::ToggleForceRow(int row)
{
    Toggle(m_ForceSel, m_nForceRows, row);
    Recombine();
}

void WaveSelection::ToggleVelocityRow(int row)
{
    Toggle(m_VelSel, m_nVelRows, row);
    Recombine();
}

int WaveSelection::Combine(const Rows& rows, const WaveRowFlags& flags, float* out, float& meanFactor) const
{
    // Only the first m_nSamples values are reset and written.
    std::fill(out, out + m_nSamples, 0.0f);
    int used = 0;
    float factorSum = 0.0f;
    for (int j = 0; j < rows.count; ++j) {
        const auto row = static_cast<std::size_t>(j);
        // Unchosen, curveless and silent rows add to neither the sum nor the divisor.
        if (flags[row] == 0 || rows.curves[row] == nullptr || rows.silent[row])
            continue;
        const float* curve = rows.curves[row];
        for (int i = 0; i < m_nSamples; ++i)
            out[i] += curve[i];
        factorSum += rows.factors[row];
        ++used;
    }
    meanFactor = 0.0f;
    if (used == 0)
        return 0;
    // Curves and factors are averaged over the rows used: e1 with factor 2.0 and e2 with factor
    // 2.2 give out[i] = (e1[i] + e2[i]) / 2 and a mean factor of 2.1.
    const auto n = static_cast<float>(used);
    for (int i = 0; i < m_nSamples; ++i)
        out[i] /= n;
    meanFactor = factorSum / n;
    return used;
}

void WaveSelection::Recombine()
{
    m_nUsedForceRows = Combine(m_Force, m_ForceSel, m_F.data(), m_MeanForceFactor);
    m_nUsedVelRows = Combine(m_Vel, m_VelSel, m_ZV.data(), m_MeanVelFactor);
}

bool WaveSelection::ApplyToCaseCalc(float jc, float dropHeight, float hammerWeight)
{
    if (m_pCaseCalc == nullptr || m_pBlowRecord == nullptr)
        return false;
    // The flags are saved even when the computation refuses.
    const bool accepted = ApplyTo(*m_pCaseCalc, jc, dropHeight, hammerWeight);
    SaveGlobalSelection();
    return accepted;
}

bool WaveSelection::ApplyTo(CCaseCalc& calc, float jc, float dropHeight, float hammerWeight) const
{
    if (m_pBlowRecord == nullptr)
        return false;
    const CBlowRecord& rec = *m_pBlowRecord;
    calc.SetBetaMethod(appSettings().m_bDefectAutoAnalysis ? 1 : 0);
    bool accepted = calc.SetPileParams(rec.GetDensity(), rec.GetImpedanceWaveSpeed(), rec.GetWaveSpeed(),
                                       rec.GetArea(), jc, dropHeight, hammerWeight);
    calc.SetSensitivities(m_MeanVelFactor, m_MeanForceFactor);
    // SetData stands left of the && so it runs even when the pile parameters were refused; the
    // result is false if either refused.
    accepted = calc.SetData(m_F.data(), m_ZV.data(), m_nSamples, rec.GetDt()) && accepted;
    // A kind with no used row is reported missing, so the computation knows its curve is all
    // zeros.
    calc.SetMissingChannels(m_nUsedForceRows == 0, m_nUsedVelRows == 0);
    calc.SetSilentChannels(ChosenSilentForceChannels(), ChosenSilentVelocityChannels());
    calc.SetLeftOutChannels(LeftOut(m_Force, m_ForceSel), LeftOut(m_Vel, m_VelSel));
    calc.SetPileLength(rec.GetPileLength());
    return accepted;
}

float WaveSelection::GetMaxChannelStress() const
{
    if (m_pCaseCalc == nullptr || m_pBlowRecord == nullptr)
        return 0.0f;
    const float area = m_pCaseCalc->GetArea();
    // An area within 1e-4 of 0 returns 0 instead of dividing by it.
    if (std::fabs(area) <= 1e-4f)
        return 0.0f;
    float maxForce = 0.0f;
    for (int k = 0; k < CBlowRecord::kChannels; ++k) {
        const CStrainChannel* ch = m_pBlowRecord->GetStrainChannel(k);
        // Every measured strain channel counts, chosen or not, over the record's own count rather
        // than the clamped one.
        if (!ch->IsMeasured())
            continue;
        CWaveSeries force(const_cast<float*>(ch->GetForceData()), m_pBlowRecord->GetCount(), m_pBlowRecord->GetDt());
        const float p = force.PeakValue();
        // maxForce starts at 0, so only positive peaks count, and a peak replaces it only when
        // larger by more than 1e-4.
        if (p - maxForce > 1e-4f)
            maxForce = p;
    }
    return maxForce / area;
}

void WaveSelection::ClearSelection()
{
    m_ForceSel = {};
    m_VelSel = {};
}

int WaveSelection::CountSelectedForce() const
{
    return CountFlags(m_ForceSel);
}

int WaveSelection::CountSelectedVelocity() const
{
    return CountFlags(m_VelSel);
}

void WaveSelection::SaveGlobalSelection() const
{
    // Stored per channel, not per row, so a blow with other rows can map them back.
    g_LastForceSelection = ChannelFlags(m_Force, m_ForceSel);
    g_LastVelocitySelection = ChannelFlags(m_Vel, m_VelSel);
}

int WaveSelection::GetForceRowChannel(int row) const
{
    return InRows(row, m_nForceRows) ? m_Force.channels[static_cast<std::size_t>(row)] : 0;
}

int WaveSelection::GetVelocityRowChannel(int row) const
{
    return InRows(row, m_nVelRows) ? m_Vel.channels[static_cast<std::size_t>(row)] : 0;
}

bool WaveSelection::IsForceRowChosen(int row) const
{
    return InRows(row, m_nForceRows) && m_ForceSel[static_cast<std::size_t>(row)] != 0;
}

bool WaveSelection::IsVelocityRowChosen(int row) const
{
    return InRows(row, m_nVelRows) && m_VelSel[static_cast<std::size_t>(row)] != 0;
}

bool WaveSelection::IsForceRowSilent(int row) const
{
    return InRows(row, m_nForceRows) && m_Force.silent[static_cast<std::size_t>(row)];
}

bool WaveSelection::IsVelocityRowSilent(int row) const
{
    return InRows(row, m_nVelRows) && m_Vel.silent[static_cast<std::size_t>(row)];
}

std::uint8_t WaveSelection::ChosenSilent(const Rows& rows, const WaveRowFlags& flags)
{
    std::uint8_t bits = 0;
    for (int j = 0; j < rows.count; ++j) {
        const auto row = static_cast<std::size_t>(j);
        // Bit channel − 1 is set: a chosen silent row of channel 3 sets 0x04.
        if (flags[row] != 0 && rows.silent[row] && rows.channels[row] >= 1)
            bits = static_cast<std::uint8_t>(bits | (1u << (rows.channels[row] - 1)));
    }
    return bits;
}

std::uint8_t WaveSelection::LeftOut(const Rows& rows, const WaveRowFlags& flags)
{
    std::uint8_t bits = 0;
    for (int j = 0; j < rows.count; ++j) {
        const auto row = static_cast<std::size_t>(j);
        // Unchosen rows whose channel measured something, the complement of the chosen ones among
        // non-silent rows.
        if (flags[row] == 0 && !rows.silent[row] && rows.channels[row] >= 1)
            bits = static_cast<std::uint8_t>(bits | (1u << (rows.channels[row] - 1)));
    }
    return bits;
}

CWaveSeries WaveSelection::GetForceRowSeries(int row) const
{
    if (!InRows(row, m_nForceRows))
        return {};
    // The series is a read-only view; its pointer is not const only because
    // the type serves editable curves too.
    return {const_cast<float*>(m_Force.curves[static_cast<std::size_t>(row)]), m_nSamples, m_FSeries.GetDt()};
}

CWaveSeries WaveSelection::GetVelocityRowSeries(int row) const
{
    if (!InRows(row, m_nVelRows))
        return {};
    return {const_cast<float*>(m_Vel.curves[static_cast<std::size_t>(row)]), m_nSamples, m_ZvSeries.GetDt()};
}

int WaveSelectionRowAt(int y, int height, int rowCount)
{
    if (rowCount < 1)
        return -1;
    // The row height is an integer: 100 pixels and 3 rows give 33, so y = 99 gives 3, clamped to
    // row 2. A 2-pixel panel with 3 rows gives 0 and so -1.
    const int rowHeight = height / rowCount;
    if (rowHeight < 1 || y < 0)
        return -1;
    return std::min(y / rowHeight, rowCount - 1);
}
