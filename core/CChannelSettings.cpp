// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CChannelSettings.h"

CChannelSettings::CChannelSettings()
{
    m_EmbeddedLength.fill(10.0f);
    for (auto& table : m_ReplayFactor)
        table.fill(1.0f);
}

template <typename T>
void CChannelSettings::FillFrom(std::array<T, kMaxBlows>& table, int i, T value)
{
    if (!InRange(i))
        return;
    for (int k = i; k < kMaxBlows; ++k)
        table[static_cast<std::size_t>(k)] = value;
}

void CChannelSettings::SetBlowChannelPairs(int i, int accelChoice, int strainChoice)
{
    FillFrom(m_AccelChoice, i, accelChoice);
    FillFrom(m_StrainChoice, i, strainChoice);
}

void CChannelSettings::SetBlowAdjustFactors(int i, const Factors& factors)
{
    for (std::size_t ch = 0; ch < factors.size(); ++ch)
        FillFrom(m_ReplayFactor[ch], i, factors[ch]);
}

void CChannelSettings::SetBlowEmbeddedLength(int i, float length)
{
    FillFrom(m_EmbeddedLength, i, length);
    // The later blows only borrow the value.
    FillFrom(m_EmbeddedLengthSet, i, false);
    if (InRange(i))
        m_EmbeddedLengthSet[static_cast<std::size_t>(i)] = true;
}

void CChannelSettings::SetBlowPileLength(int i, float length)
{
    FillFrom(m_PileLength, i, length);
}

void CChannelSettings::SetBlowTestLength(int i, float length)
{
    FillFrom(m_TestLength, i, length);
}

void CChannelSettings::SetBlowJc(int i, float jc)
{
    FillFrom(m_Jc, i, jc);
}

void CChannelSettings::SetEmbeddedLengthAt(int i, float length)
{
    if (!InRange(i))
        return;
    m_EmbeddedLength[static_cast<std::size_t>(i)] = length;
    m_EmbeddedLengthSet[static_cast<std::size_t>(i)] = true;
}

void CChannelSettings::SetChannelPairAt(int i, int accelChoice, int strainChoice)
{
    if (!InRange(i))
        return;
    m_AccelChoice[static_cast<std::size_t>(i)] = accelChoice;
    m_StrainChoice[static_cast<std::size_t>(i)] = strainChoice;
}

void CChannelSettings::SetAdjustFactors(const Factors& sensitivities)
{
    m_Sensitivities = sensitivities;
}

int CChannelSettings::GetBlowAccelChoice(int i) const
{
    return InRange(i) ? m_AccelChoice[static_cast<std::size_t>(i)] : 0;
}

int CChannelSettings::GetBlowStrainChoice(int i) const
{
    return InRange(i) ? m_StrainChoice[static_cast<std::size_t>(i)] : 0;
}

float CChannelSettings::GetBlowEmbeddedLength(int i) const
{
    return InRange(i) ? m_EmbeddedLength[static_cast<std::size_t>(i)] : 0.0f;
}

bool CChannelSettings::IsEmbeddedLengthSet(int i) const
{
    return InRange(i) && m_EmbeddedLengthSet[static_cast<std::size_t>(i)];
}

float CChannelSettings::GetBlowPileLength(int i) const
{
    return InRange(i) ? m_PileLength[static_cast<std::size_t>(i)] : 0.0f;
}

float CChannelSettings::GetBlowTestLength(int i) const
{
    return InRange(i) ? m_TestLength[static_cast<std::size_t>(i)] : 0.0f;
}

float CChannelSettings::GetBlowJc(int i) const
{
    return InRange(i) ? m_Jc[static_cast<std::size_t>(i)] : 0.0f;
}

float CChannelSettings::GetBlowAdjustFactor(int i, int ch) const
{
    if (!InRange(i) || ch < 0 || ch >= 8)
        return 0.0f;
    return m_ReplayFactor[static_cast<std::size_t>(ch)][static_cast<std::size_t>(i)];
}

CChannelSettings::Factors CChannelSettings::GetBlowAdjustFactors(int i) const
{
    Factors factors{};
    for (int ch = 0; ch < 8; ++ch)
        factors[static_cast<std::size_t>(ch)] = GetBlowAdjustFactor(i, ch);
    return factors;
}

bool CChannelSettings::SameForBlows(const CChannelSettings& other, int blowCount) const
{
    if (m_Sensitivities != other.m_Sensitivities)
        return false;
    const int count = blowCount < 0 ? 0 : (blowCount > kMaxBlows ? kMaxBlows : blowCount);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        if (m_AccelChoice[i] != other.m_AccelChoice[i] || m_StrainChoice[i] != other.m_StrainChoice[i]
            || m_PileLength[i] != other.m_PileLength[i] || m_TestLength[i] != other.m_TestLength[i]
            || m_Jc[i] != other.m_Jc[i] || m_EmbeddedLengthSet[i] != other.m_EmbeddedLengthSet[i]
            || (m_EmbeddedLengthSet[i] && m_EmbeddedLength[i] != other.m_EmbeddedLength[i]))
            return false;
        for (std::size_t ch = 0; ch < m_ReplayFactor.size(); ++ch) {
            if (m_ReplayFactor[ch][i] != other.m_ReplayFactor[ch][i])
                return false;
        }
    }
    return true;
}
