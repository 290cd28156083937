// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstddef>
#include <vector>

// The per-blow channel settings of the open record: for every blow (index =
// blow number - 1) which accelerometer and strain channels form its curves,
// its lengths, Jc and replay factors, plus the eight sensitivities in use.
// The per-file state owns one; the channel-settings dialog edits it.
//
// The per-blow setters store their value for the given blow and every later
// one, so that a record read from its first blow fills the whole table. Every
// blow of a record has its entry, however many blows the record holds (up to
// kMaxBlows, which the readers refuse beyond); an index outside that is
// ignored, and the getters give 0 for it.
//
// An embedded length filled in for later blows is only a stand-in: a blow's
// own length stays what its record holds until a length is set for that
// blow itself (IsEmbeddedLengthSet).
class CChannelSettings {
public:
    // The most blows a record opens with; every reader refuses a count
    // beyond it, naming it. The longest drives, of long steel piles
    // offshore, take some ten thousand blows. A VMD record's blows start at
    // a 32-bit offset, and its file stays within the 4 GiB a 32-bit size
    // holds: 16,000 blows of the most samples (4,096 a channel) fill what
    // the offset leaves.
    static constexpr int kMaxBlows = 16000;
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
    // Everything one blow has of its own.
    struct Blow {
        int accelChoice = 0;
        int strainChoice = 0;
        float embeddedLength = 10.0f;
        bool embeddedLengthSet = false;
        float pileLength = 0.0f;
        float testLength = 0.0f;
        float jc = 0.0f;
        Factors replay{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    };

    static bool InRange(int i) { return i >= 0 && i < kMaxBlows; }
    // The blow's entry, made (from what later blows take) when it had none.
    Blow& Own(int i);
    const Blow& Of(int i) const;
    template <typename T>
    void FillFrom(int i, T Blow::*field, T value);

    // Blows 1 to size() have an entry of their own; every later blow takes
    // m_Later, the value a setter filled in last. One table for every blow,
    // whatever the record's count.
    std::vector<Blow> m_Blows;
    Blow m_Later;
    Factors m_Sensitivities{};
};
