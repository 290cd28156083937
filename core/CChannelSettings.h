// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstddef>

// The per-blow channel settings of the open record: for every blow (index =
// blow number - 1) which accelerometer and strain channels form its curves,
// its lengths, Jc and replay factors, plus the eight sensitivities in use.
// The per-file state owns one; the channel-settings dialog edits it.
//
// The per-blow setters store their value for the given blow and every later
// one, so that a record read from its first blow fills the whole table. An
// index outside the table is ignored; the getters give 0 for it.
//
// An embedded length filled in for later blows is only a stand-in: a blow's
// own length stays what its record holds until a length is set for that
// blow itself (IsEmbeddedLengthSet).
class CChannelSettings {
public:
    static constexpr int kMaxBlows = 2000;
    // A1 to A4, then e1 to e4.
    using Factors = std::array<float, 8>;

    CChannelSettings();

    // Choices: 0 both channels of the first pair (their mean), 1 the first
    // channel only, 2 the second only, 3 and 4 the third or fourth only.
    void SetBlowChannelPairs(int i, int accelChoice, int strainChoice);
    // Replay factors of A1 to A4, then of e1 to e4.
    void SetBlowAdjustFactors(int i, const Factors& factors);
    void SetBlowEmbeddedLength(int i, float length);
    void SetBlowPileLength(int i, float length);
    // Length of pile below the gauges.
    void SetBlowTestLength(int i, float length);
    void SetBlowJc(int i, float jc);
    // One blow's embedded length alone (the blow switch, the pile-driving
    // monitor).
    void SetEmbeddedLengthAt(int i, float length);
    // The export channel dialog sets a range of blows, one entry at a time.
    void SetChannelPairAt(int i, int accelChoice, int strainChoice);
    // The current sensitivities of A1 to A4, then of e1 to e4.
    void SetAdjustFactors(const Factors& sensitivities);

    int GetBlowAccelChoice(int i) const;
    int GetBlowStrainChoice(int i) const;
    float GetBlowEmbeddedLength(int i) const;
    // True when blow i's embedded length was set for that blow, not filled
    // in from an earlier one: only then does it replace the length the
    // blow's own record holds.
    bool IsEmbeddedLengthSet(int i) const;
    float GetBlowPileLength(int i) const;
    float GetBlowTestLength(int i) const;
    float GetBlowJc(int i) const;
    // Replay factor of channel ch (0..3 A1 to A4, 4..7 e1 to e4); 0 when
    // the blow or the channel is out of range.
    float GetBlowAdjustFactor(int i, int ch) const;
    Factors GetBlowAdjustFactors(int i) const;
    const Factors& GetAdjustFactors() const { return m_Sensitivities; }

    // The same settings for the first blowCount blows and the same
    // sensitivities: what a save of the record takes from them. A length a
    // blow only borrows from an earlier one is none of its own.
    bool SameForBlows(const CChannelSettings& other, int blowCount) const;

private:
    static bool InRange(int i) { return i >= 0 && i < kMaxBlows; }
    template <typename T>
    static void FillFrom(std::array<T, kMaxBlows>& table, int i, T value);

    std::array<int, kMaxBlows> m_AccelChoice{};
    std::array<int, kMaxBlows> m_StrainChoice{};
    std::array<float, kMaxBlows> m_EmbeddedLength{};
    std::array<bool, kMaxBlows> m_EmbeddedLengthSet{};
    std::array<float, kMaxBlows> m_PileLength{};
    std::array<float, kMaxBlows> m_TestLength{};
    std::array<float, kMaxBlows> m_Jc{};
    std::array<std::array<float, kMaxBlows>, 8> m_ReplayFactor{};
    Factors m_Sensitivities{};
};
