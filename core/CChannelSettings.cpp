// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CChannelSettings.h"

CChannelSettings::CChannelSettings() = default;

// Grows the stored blows until index i exists, filling each new one from m_Later (the settings
// every unstored blow reads), so callers check InRange first.
CChannelSettings::Blow& CChannelSettings::Own(int i)
{
    const auto k = static_cast<std::size_t>(i);
    if (m_Blows.size() <= k)
        m_Blows.resize(k + 1, m_Later);
    return m_Blows[k];
}

// Reads without growing: any blow past the stored ones reads m_Later.
const CChannelSettings::Blow& CChannelSettings::Of(int i) const
{
    const auto k = static_cast<std::size_t>(i);
    return k < m_Blows.size() ? m_Blows[k] : m_Later;
}

// Sets one field for blow i and every blow after it, stored or not, because m_Later takes the
// value too.
template <typename T>
void CChannelSettings::FillFrom(int i, T Blow::*field, T value)
{
    if (!InRange(i))
        return;
    // The blows before i keep what they take now.
    if (m_Blows.size() < static_cast<std::size_t>(i))
        m_Blows.resize(static_cast<std::size_t>(i), m_Later);
    // Changes only the stored blows from i on; blows before i keep their own values.
    for (std::size_t k = static_cast<std::size_t>(i); k < m_Blows.size(); ++k)
        m_Blows[k].*field = value;
    m_Later.*field = value;
}

void CChannelSettings::SetBlowChannelPairs(int i, int accelChoice, int strainChoice)
{
    FillFrom(i, &Blow::accelChoice, accelChoice);
    FillFrom(i, &Blow::strainChoice, strainChoice);
}

void CChannelSettings::SetBlowAdjustFactors(int i, const Factors& factors)
{
    FillFrom(i, &Blow::replay, factors);
}

void CChannelSettings::SetBlowEmbeddedLength(int i, float length)
{
    // The length reaches every blow from i on, but blow i alone is marked set. The flag is cleared
    // over the range before Own marks i; the other order would leave blow i unset.
    FillFrom(i, &Blow::embeddedLength, length);
    // The later blows only borrow the value.
    FillFrom(i, &Blow::embeddedLengthSet, false);
    if (InRange(i))
        Own(i).embeddedLengthSet = true;
}

void CChannelSettings::SetBlowPileLength(int i, float length)
{
    FillFrom(i, &Blow::pileLength, length);
}

void CChannelSettings::SetBlowTestLength(int i, float length)
{
    FillFrom(i, &Blow::testLength, length);
}

void CChannelSettings::SetBlowJc(int i, float jc)
{
    FillFrom(i, &Blow::jc, jc);
}

// Unlike the SetBlow setters, this touches only blow i; later blows keep their length and flag.
void CChannelSettings::SetEmbeddedLengthAt(int i, float length)
{
    if (!InRange(i))
        return;
    Blow& blow = Own(i);
    blow.embeddedLength = length;
    blow.embeddedLengthSet = true;
}

// Sets the pair for blow i alone, without reaching later blows.
void CChannelSettings::SetChannelPairAt(int i, int accelChoice, int strainChoice)
{
    if (!InRange(i))
        return;
    Blow& blow = Own(i);
    blow.accelChoice = accelChoice;
    blow.strainChoice = strainChoice;
}

// One set of sensitivities is shared by all blows; it is not kept per blow.
void CChannelSettings::SetAdjustFactors(const Factors& sensitivities)
{
    m_Sensitivities = sensitivities;
}

// An out-of-range blow reads 0, as do the other getters below.
int CChannelSettings::GetBlowAccelChoice(int i) const
{
    return InRange(i) ? Of(i).accelChoice : 0;
}

int CChannelSettings::GetBlowStrainChoice(int i) const
{
    return InRange(i) ? Of(i).strainChoice : 0;
}

float CChannelSettings::GetBlowEmbeddedLength(int i) const
{
    return InRange(i) ? Of(i).embeddedLength : 0.0f;
}

bool CChannelSettings::IsEmbeddedLengthSet(int i) const
{
    return InRange(i) && Of(i).embeddedLengthSet;
}

float CChannelSettings::GetBlowPileLength(int i) const
{
    return InRange(i) ? Of(i).pileLength : 0.0f;
}

float CChannelSettings::GetBlowTestLength(int i) const
{
    return InRange(i) ? Of(i).testLength : 0.0f;
}

float CChannelSettings::GetBlowJc(int i) const
{
    return InRange(i) ? Of(i).jc : 0.0f;
}

// Channels run 0 to 7; any other channel, or a blow out of range, gives 0.
float CChannelSettings::GetBlowAdjustFactor(int i, int ch) const
{
    if (!InRange(i) || ch < 0 || ch >= 8)
        return 0.0f;
    return Of(i).replay[static_cast<std::size_t>(ch)];
}

CChannelSettings::Factors CChannelSettings::GetBlowAdjustFactors(int i) const
{
    return InRange(i) ? Of(i).replay : Factors{};
}

// Compares the shared sensitivities, then the first blowCount blows, with blowCount held to
// 0..kMaxBlows. An embedded length is compared only where it is set, because an unset blow just
// borrows a value. Floats are compared exactly.
bool CChannelSettings::SameForBlows(const CChannelSettings& other, int blowCount) const
{
    if (m_Sensitivities != other.m_Sensitivities)
        return false;
    const int count = blowCount < 0 ? 0 : (blowCount > kMaxBlows ? kMaxBlows : blowCount);
    for (int i = 0; i < count; ++i) {
        const Blow& a = Of(i);
        const Blow& b = other.Of(i);
        if (a.accelChoice != b.accelChoice || a.strainChoice != b.strainChoice || a.pileLength != b.pileLength
            || a.testLength != b.testLength || a.jc != b.jc || a.embeddedLengthSet != b.embeddedLengthSet
            || (a.embeddedLengthSet && a.embeddedLength != b.embeddedLength) || a.replay != b.replay)
            return false;
    }
    return true;
}
