// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SideInfoFields.h"

#include "AppSettings.h"
#include "CChannelSettings.h"
#include "FrameState.h"
#include "MathOperation.h"

#include <cstdio>

namespace {

// Shown in mV/g, kept in mV per m/s2.
constexpr float kGravity = 9.8f;

// Turns the two boxes of a pair into a choice: only the first checked gives 1, only the second
// gives 2. Both checked and neither checked both give 0, so (0,0) reads like (1,1).
int PairChoice(int first, int second)
{
    if (first != 0 && second == 0)
        return 1;
    if (first == 0 && second != 0)
        return 2;
    return 0;
}

// Per pair choice: the first box, the second box.
std::array<int, 2> PairChecks(int choice)
{
    if (choice == 1)
        return {1, 0};
    if (choice == 2)
        return {0, 1};
    return {1, 1};
}

// Uses a tolerance of 0.0001, so a factor of 0.00005 counts as zero and its box is left unchecked.
int IsNonZero(float factor)
{
    return MathOperation::IsEqual(factor, 0.0f, 0.0001f) ? 0 : 1;
}

} // namespace

ChannelChecks SetChannelChecks(int velocityChoice, int forceChoice, int sensorMode)
{
    // Starting from the defaults keeps e3 and e4 (entries 6 and 7) at 0, and in sensor mode 0 also
    // keeps A3 and A4 at their default 0.
    ChannelChecks checks = kDefaultChannelChecks;
    const auto velocity = PairChecks(velocityChoice);
    checks[0] = velocity[0];
    checks[1] = velocity[1];
    const auto force = PairChecks(forceChoice);
    // With a non-zero sensor mode the force pair goes onto A3/A4 and e1/e2 are cleared, so only
    // one force pair shows as checked. For example, forceChoice 2 in mode 1 gives A3 0, A4 1, e1
    // 0, e2 0.
    if (sensorMode != 0) {
        checks[2] = force[0];
        checks[3] = force[1];
        checks[4] = 0;
        checks[5] = 0;
    } else {
        checks[4] = force[0];
        checks[5] = force[1];
    }
    return checks;
}

void GetChannelChoice(const ChannelChecks& checks, int sensorMode, int& velocityChoice, int& forceChoice)
{
    velocityChoice = PairChoice(checks[0], checks[1]);
    // Reads the force pair from the same boxes that SetChannelChecks writes for this sensor mode.
    forceChoice = sensorMode != 0 ? PairChoice(checks[2], checks[3]) : PairChoice(checks[4], checks[5]);
}

std::string FormatFixed(double value, int decimals)
{
    return MathOperation::FormatNumber(value, 'f', decimals);
}

std::string FormatElasticModulus(float density, float waveSpeedMs)
{
    // Converts m/s to km/s before squaring. For example, 2400 kg/m3 at 4000 m/s gives 4 km/s, and
    // 2400 x 16 / 1000 = "38.40".
    const float kmPerS = waveSpeedMs / 1000.0f;
    return FormatFixed(static_cast<double>(density * kmPerS * kmPerS / 1000.0f), 2);
}

std::string FormatBlowPosition(int blow, int blowCount)
{
    char buffer[64];
    // Language 1 selects the English text; any other value selects the Chinese one.
    if (g_UiLanguage == 1)
        std::snprintf(buffer, sizeof buffer, "No.%d of %d Blows", blow, blowCount);
    else
        std::snprintf(buffer, sizeof buffer, "共%d锤,第%d锤", blowCount, blow);
    return buffer;
}

std::string FormatBlowRange(int first, int last, int blowCount)
{
    // A range whose last blow is not past the first, such as (5,5,20) or (5,3,20), is shown as the
    // single position of the first blow.
    if (last <= first)
        return FormatBlowPosition(first, blowCount);
    char buffer[80];
    if (g_UiLanguage == 1)
        std::snprintf(buffer, sizeof buffer, "No.%d-%d of %d Blows", first, last, blowCount);
    else
        std::snprintf(buffer, sizeof buffer, "共%d锤,第%d-%d锤", blowCount, first, last);
    return buffer;
}

ProjectPageFields GetProjectPageFields(const FrameState& state)
{
    const CTestInfo& info = state.GetTestInfo();
    ProjectPageFields fields;
    fields.projectName = info.m_strProjectName;
    fields.testCompany = info.m_strTestCompany;
    fields.operatorName = info.m_strOperator;
    fields.constructionDate = info.m_strConstructionDate;
    fields.testDate = info.m_strTestDate;
    fields.testTime = info.m_strTestTime;
    // The test time is editable only when the record's blow count is exactly 1.
    fields.testTimeEnabled = info.m_nBlowCount == 1;
    return fields;
}

PilePageFields GetPilePageFields(const FrameState& state)
{
    const TestParamBlock& params = state.GetTestParams();
    PilePageFields fields;
    fields.pileId = state.GetTestInfo().m_strPileId;
    fields.pileLength = FormatFixed(static_cast<double>(params.pileLength), 2);
    fields.testLength = FormatFixed(static_cast<double>(params.testLength), 2);
    // Taken through GetPageNumbers, so a per-blow record shows the current blow's embedded length
    // and not the parameter block's.
    fields.embeddedLength = FormatFixed(static_cast<double>(GetPageNumbers(state).embeddedLength), 2);
    fields.area = FormatFixed(static_cast<double>(params.area), 4);
    // Wave speeds are kept in km/s and shown in m/s, so 3.8 shows as "3800".
    fields.waveSpeed = FormatFixed(static_cast<double>(params.waveSpeed * 1000.0f), 0);
    fields.overallWaveSpeed = FormatFixed(static_cast<double>(params.overallWaveSpeed * 1000.0f), 0);
    fields.jc = FormatFixed(static_cast<double>(params.jc), 2);
    fields.density = FormatFixed(static_cast<double>(params.density), 0);
    // The stored wave speed is in km/s: kg/m3 x (km/s)^2 / 1000 gives GPa.
    fields.elasticModulus =
        FormatFixed(static_cast<double>(params.density * params.waveSpeed * params.waveSpeed / 1000.0f), 2);
    return fields;
}

PageNumbers GetPageNumbers(const FrameState& state)
{
    const TestParamBlock& params = state.GetTestParams();
    const CChannelSettings& store = state.GetChannelSettings();
    // The current blow is counted from 1, while the per-blow store is indexed from 0.
    const int blowIndex = state.GetCurrentBlow() - 1;
    PageNumbers numbers;
    // Record kinds above 1 take the embedded length and replay factors of the blow, and the
    // sensitivities of the store's current adjust factors. Every other kind copies the parameter
    // block, with the accelerometers in entries 0 to 3 and the strain gauges in 4 to 7.
    if (state.GetRecordKind() > 1) {
        numbers.embeddedLength = store.GetBlowEmbeddedLength(blowIndex);
        numbers.replay = store.GetBlowAdjustFactors(blowIndex);
        numbers.sensitivity = store.GetAdjustFactors();
    } else {
        numbers.embeddedLength = params.embeddedLength;
        for (std::size_t i = 0; i < 4; ++i) {
            numbers.sensitivity[i] = params.accelSensitivity[i];
            numbers.sensitivity[i + 4] = params.strainSensitivity[i];
            numbers.replay[i] = params.accelReplay[i];
            numbers.replay[i + 4] = params.strainReplay[i];
        }
    }
    return numbers;
}

SensorPageFields GetSensorPageFields(const FrameState& state, ChannelChecks& checks)
{
    const CChannelSettings& store = state.GetChannelSettings();
    const int version = state.GetRecordKind();
    const int blowIndex = state.GetCurrentBlow() - 1;
    const int sensorMode = appSettings().m_nSensorMode;

    const PageNumbers numbers = GetPageNumbers(state);
    const std::array<float, 8>& sensitivity = numbers.sensitivity;
    const std::array<float, 8>& replay = numbers.replay;
    SensorPageFields fields;
    for (std::size_t i = 0; i < 8; ++i) {
        // Only the first four entries, the accelerometers, are multiplied by 9.8. A kept 10.0
        // shows as "98.00".
        const float shown = i < 4 ? sensitivity[i] * kGravity : sensitivity[i];
        fields.sensitivity[i] = FormatFixed(static_cast<double>(shown), 2);
        fields.replay[i] = FormatFixed(static_cast<double>(replay[i]), 2);
    }

    // Versions above 1, and versions 0 and -2, take the boxes from the current blow's stored
    // choices. Version -1 derives them from the non-zero replay factors. Any other version leaves
    // the caller's checks untouched.
    if (version > 1 || version == 0 || version == -2) {
        checks = SetChannelChecks(store.GetBlowAccelChoice(blowIndex), store.GetBlowStrainChoice(blowIndex),
                                  sensorMode);
    } else if (version == -1) {
        checks[0] = IsNonZero(replay[0]);
        checks[1] = IsNonZero(replay[1]);
        // Version -1 sets only the force pair of the current sensor mode, A3/A4 for mode 1 and
        // e1/e2 otherwise. The remaining boxes keep the values passed in.
        if (sensorMode == 1) {
            checks[2] = IsNonZero(replay[2]);
            checks[3] = IsNonZero(replay[3]);
        } else {
            checks[4] = IsNonZero(replay[4]);
            checks[5] = IsNonZero(replay[5]);
        }
    }
    return fields;
}
