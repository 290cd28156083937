// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <string>

class FrameState;

// What the information side panel shows of the open record, as the texts of
// its fields. The panel's pages bind to these; the formats live here so
// that every page, report and test writes a value the same way.

// The check boxes of the replay-factor page: A1 to A4, then e1 to e4; 1
// checked. They encode the channel pairs a blow uses: A1 and A2 give the
// velocity, e1 and e2 (A3 and A4 in sensor mode 1) the force.
using ChannelChecks = std::array<int, 8>;
// After construction: the first two channels of each kind.
inline constexpr ChannelChecks kDefaultChannelChecks{1, 1, 0, 0, 1, 1, 0, 0};

// The checks for a blow's pair choices (0 both channels, 1 the first, 2 the
// second): the velocity pair on A1/A2, the force pair on e1/e2, or on A3/A4
// (e1 and e2 then unchecked) when sensorMode is not 0.
ChannelChecks SetChannelChecks(int velocityChoice, int forceChoice, int sensorMode);
// The pair choices the checks encode: 1 only the first box of the pair, 2
// only the second, else 0. e3 and e4 take no part.
void GetChannelChoice(const ChannelChecks& checks, int sensorMode, int& velocityChoice, int& forceChoice);

struct ProjectPageFields {
    std::string projectName;
    std::string testCompany;
    std::string operatorName;
    std::string constructionDate;
    std::string testDate;
    std::string testTime;
    // The test time is edited only for a record of one blow.
    bool testTimeEnabled = false;
};

struct PilePageFields {
    std::string pileId;
    std::string pileLength;       // m, "%.2f"
    std::string testLength;       // m below the gauges, "%.2f"
    std::string embeddedLength;   // m, "%.2f"
    std::string area;             // m2, "%.4f"
    std::string waveSpeed;        // m/s, "%.0f"
    std::string overallWaveSpeed; // m/s, "%.0f"
    std::string jc;               // "%.2f"
    std::string density;          // kg/m3, "%.0f"
    std::string elasticModulus;   // GPa, "%.2f"
};

struct SensorPageFields {
    // A1 to A4 in mV/g, then e1 to e4 in uV/ue; "%.2f".
    std::array<std::string, 8> sensitivity;
    // Replay factors of the same channels; "%.2f".
    std::array<std::string, 8> replay;
};

// Fixed-point text of a value, "%.<decimals>f".
std::string FormatFixed(double value, int decimals);
// The elastic modulus in GPa, "%.2f", of a density in kg/m3 and a wave
// speed in m/s.
std::string FormatElasticModulus(float density, float waveSpeedMs);
// "No.3 of 12 Blows" or "共12锤,第3锤", by the interface language.
std::string FormatBlowPosition(int blow, int blowCount);
// The blows first to last: the position of one blow as above, of several
// "No.15-19 of 20 Blows" or "共20锤,第15-19锤".
std::string FormatBlowRange(int first, int last, int blowCount);

ProjectPageFields GetProjectPageFields(const FrameState& state);
// With a record that keeps settings per blow (data version above 1) the
// embedded length is the current blow's.
PilePageFields GetPilePageFields(const FrameState& state);
// The sensitivities and replay factors: the current blow's and the channel
// settings' current sensitivities with per-blow settings, otherwise the
// parameter block's. Accelerometers are kept in mV per m/s2 and shown in
// mV/g. checks is updated by the record's kind: from the current blow's
// pair choices (per-blow settings, data versions 0 and -2), from the
// non-zero replay factors (-1), and left as it is for any other version.
SensorPageFields GetSensorPageFields(const FrameState& state, ChannelChecks& checks);

// The stored numbers behind the fields that do not show the parameter
// block's own value, in the units they are kept in (accelerometers in mV
// per m/s2): the pages' texts are these, rounded.
struct PageNumbers {
    float embeddedLength = 0.0f;
    std::array<float, 8> sensitivity{};
    std::array<float, 8> replay{};
};
PageNumbers GetPageNumbers(const FrameState& state);
