// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SideInfoCommit.h"

#include "AppSettings.h"
#include "CChannelSettings.h"
#include "CaseReflection.h"
#include "DataFileType.h"
#include "DateText.h"
#include "FrameState.h"
#include "MathOperation.h"
#include "MessageSink.h"
#include "PileParamCheck.h"
#include "ProgramUtils.h"
#include "ResultSummary.h"
#include "TypedNumber.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <locale.h>
#include <optional>

namespace {

// Shown in mV/g, kept in mV per m/s2.
constexpr float kGravity = 9.8f;

struct FieldName {
    const char* english;
    const char* chinese;
};

// The fields of the pile page, then the sensitivities and the replay
// factors of A1 to A4 and e1 to e4, in the order of kPanelRangedFields.
enum PanelField : std::size_t {
    kPileLengthField,
    kTestLengthField,
    kEmbeddedLengthField,
    kAreaField,
    kWaveSpeedField,
    kOverallWaveSpeedField,
    kJcField,
    kDensityField,
    kSensitivityField0,
    kReplayField0 = kSensitivityField0 + 8,
    kPanelFieldCount = kReplayField0 + 8,
};

// Word K of one of the block's four-channel arrays.
template <std::array<float, 4> TestParamBlock::*Channels, std::size_t K>
float& ChannelWord(TestParamBlock& p)
{
    return (p.*Channels)[K];
}
template <std::size_t K>
constexpr auto AccelSensitivity = ChannelWord<&TestParamBlock::accelSensitivity, K>;
template <std::size_t K>
constexpr auto StrainSensitivity = ChannelWord<&TestParamBlock::strainSensitivity, K>;
template <std::size_t K>
constexpr auto AccelReplay = ChannelWord<&TestParamBlock::accelReplay, K>;
template <std::size_t K>
constexpr auto StrainReplay = ChannelWord<&TestParamBlock::strainReplay, K>;

constexpr PanelRangedField kPanelRangedFields[kPanelFieldCount] = {
    {"PileLength", "Pile Length(m)", "桩长(m)", PileParam::PileLength, 1.0f,
     [](TestParamBlock& p) -> float& { return p.pileLength; }},
    {"TestLength", "Test Length(m)", "测点下桩长(m)", PileParam::TestLength, 1.0f,
     [](TestParamBlock& p) -> float& { return p.testLength; }},
    {"EmbeddedLength", "Embedded Length(m)", "入土桩长(m)", PileParam::EmbeddedLength, 1.0f,
     [](TestParamBlock& p) -> float& { return p.embeddedLength; }},
    {"Area", "CSA(m²)", "截面积(m²)", PileParam::Area, 1.0f, [](TestParamBlock& p) -> float& { return p.area; }},
    {"WaveSpeed", "Wave Speed(m/s)", "弹性波速(m/s)", PileParam::WaveSpeed, 1000.0f,
     [](TestParamBlock& p) -> float& { return p.waveSpeed; }},
    {"OverallWaveSpeed", "Overall WS(m/s)", "平均波速(m/s)", PileParam::OverallWaveSpeed, 1000.0f,
     [](TestParamBlock& p) -> float& { return p.overallWaveSpeed; }},
    {"Jc", "Jc", "Jc", PileParam::Jc, 1.0f, [](TestParamBlock& p) -> float& { return p.jc; }},
    {"Density", "Density(kg/m³)", "密度(kg/m³)", PileParam::Density, 1.0f,
     [](TestParamBlock& p) -> float& { return p.density; }},
    // Accelerometers are shown in mV/g and kept in mV per m/s2.
    {"Sensitivity0", "A1(mV/g)", "A1(mV/g)", PileParam::Sensitivity, kGravity, AccelSensitivity<0>},
    {"Sensitivity1", "A2(mV/g)", "A2(mV/g)", PileParam::Sensitivity, kGravity, AccelSensitivity<1>},
    {"Sensitivity2", "A3(mV/g)", "A3(mV/g)", PileParam::Sensitivity, kGravity, AccelSensitivity<2>},
    {"Sensitivity3", "A4(mV/g)", "A4(mV/g)", PileParam::Sensitivity, kGravity, AccelSensitivity<3>},
    {"Sensitivity4", "e1(uV/ue)", "ε1(uV/uε)", PileParam::Sensitivity, 1.0f, StrainSensitivity<0>},
    {"Sensitivity5", "e2(uV/ue)", "ε2(uV/uε)", PileParam::Sensitivity, 1.0f, StrainSensitivity<1>},
    {"Sensitivity6", "e3(uV/ue)", "ε3(uV/uε)", PileParam::Sensitivity, 1.0f, StrainSensitivity<2>},
    {"Sensitivity7", "e4(uV/ue)", "ε4(uV/uε)", PileParam::Sensitivity, 1.0f, StrainSensitivity<3>},
    {"ReplayFactor0", "A1 Replay", "A1调整系数", PileParam::ReplayFactor, 1.0f, AccelReplay<0>},
    {"ReplayFactor1", "A2 Replay", "A2调整系数", PileParam::ReplayFactor, 1.0f, AccelReplay<1>},
    {"ReplayFactor2", "A3 Replay", "A3调整系数", PileParam::ReplayFactor, 1.0f, AccelReplay<2>},
    {"ReplayFactor3", "A4 Replay", "A4调整系数", PileParam::ReplayFactor, 1.0f, AccelReplay<3>},
    {"ReplayFactor4", "e1 Replay", "ε1调整系数", PileParam::ReplayFactor, 1.0f, StrainReplay<0>},
    {"ReplayFactor5", "e2 Replay", "ε2调整系数", PileParam::ReplayFactor, 1.0f, StrainReplay<1>},
    {"ReplayFactor6", "e3 Replay", "ε3调整系数", PileParam::ReplayFactor, 1.0f, StrainReplay<2>},
    {"ReplayFactor7", "e4 Replay", "ε4调整系数", PileParam::ReplayFactor, 1.0f, StrainReplay<3>},
};


bool English()
{
    return g_UiLanguage == 1;
}

// What a field showed before the engineer typed, and the stored number
// behind it.
struct Shown {
    const std::string& text;
    float value;
};

// Reads the numbers of the pages. A text that holds none, or a number
// outside the range the table of ranges holds its value to, is reported
// with the field's name and range and leaves the stored value in place.
class FieldReader {
public:
    // A value of the pile or its sensors, typed in the field's unit
    // (divisor turns it into the kept one): a value no pile or sensor has
    // is refused with the values one has, before it can reach a
    // computation.
    std::optional<float> Pile(const std::string& text, const FieldName& name, PileParam param, float divisor)
    {
        const std::optional<float> value = Number(text, name);
        if (!value)
            return std::nullopt;
        // Held in the unit shown, so that the ends of the range typed as
        // they are told are taken (0.00098 mV/g is 0.0001 kept, not a float
        // below it), and kept within the range.
        const RangedValue& row = PileParamCheck::Entry(param);
        PileParamRange shownRange = row.range;
        shownRange.low *= divisor;
        shownRange.high *= divisor;
        if (shownRange.Holds(*value)) {
            const float kept = *value / divisor;
            if (row.range.ofMagnitude)
                return std::copysign(std::min(std::fabs(kept), row.range.high), kept);
            return std::clamp(kept, row.range.low, row.range.high);
        }
        refused = true;
        // A field shown in the unit the table tells (a wave speed in m/s)
        // is refused in the table's words. A number too large to hold names
        // the range it is outside of, not the infinity it reads as, and a
        // field shown in another unit (mV/g) its range in that unit.
        if (std::isfinite(*value) && divisor == row.toTold) {
            Refuse(text, name, PileParamCheck::Check(param, *value / divisor));
        } else {
            const float low = row.range.ofMagnitude ? -row.range.high : row.range.low;
            ShowOutOfRange(text, English() ? name.english : name.chinese, low * divisor, row.range.high * divisor);
        }
        return std::nullopt;
    }

    void IntoPile(float& word, const std::string& text, const Shown& shown, const FieldName& name, PileParam param,
                  float divisor = 1.0f)
    {
        // A field that still shows its stored value was not edited: the
        // word takes that value as it is, unrounded and unchecked, so that a
        // channel the record does not have (shown as 0) is never refused and
        // an area shown to 4 decimals keeps all of its own.
        if (text == shown.text) {
            word = shown.value;
            return;
        }
        typed = true;
        if (const std::optional<float> v = Pile(text, name, param, divisor))
            word = *v;
    }

    // The same for a field of the list, into its word of p.
    void IntoPile(TestParamBlock& p, std::size_t field, const std::string& text, const Shown& shown)
    {
        const PanelRangedField& f = kPanelRangedFields[field];
        IntoPile(f.word(p), text, shown, {f.english, f.chinese}, f.param, f.divisor);
    }

    void Refuse(const std::string& text, const FieldName& name, const std::string& why)
    {
        refused = true;
        ShowNoPileValue(text, English() ? name.english : name.chinese, why);
    }

    bool refused = false;
    // A field read showed another text than the one shown for its value.
    bool typed = false;

private:
    // The number typed; a text that holds none is refused with the field's
    // name.
    std::optional<float> Number(const std::string& text, const FieldName& name)
    {
        if (const std::optional<float> value = TypedNumber::Read(text))
            return value;
        refused = true;
        ShowNotANumber(text, English() ? name.english : name.chinese);
        return std::nullopt;
    }
};

// What the pile and sensor pages showed before the engineer typed.
struct ShownState {
    PilePageFields pile;
    SensorPageFields sensors;
    PageNumbers numbers;
};

ShownState ShownNow(const FrameState& state)
{
    ShownState shown;
    shown.pile = GetPilePageFields(state);
    ChannelChecks checks = kDefaultChannelChecks;
    shown.sensors = GetSensorPageFields(state, checks);
    shown.numbers = GetPageNumbers(state);
    return shown;
}

// Tells the state of an edit of the engineer's: a text of the record
// changed, or a number typed changed its word. A field left as shown still
// brings its word to the value shown (a replay factor of a channel the
// record lacks, held as 0, is shown and taken as 1): that is no edit.
// Whether it was one.
bool NoteTypedEdit(FrameState& state, FrameState::EditedValues before, const FieldReader& read)
{
    if (!read.typed)
        before.params = state.GetTestParams();
    state.NoteEdit(before);
    return state.ChangedSince(before);
}

int BlowIndex(const FrameState& state)
{
    return state.GetCurrentBlow() - 1;
}

void ProjectStep(CTestInfo& info, const ProjectPageFields& page)
{
    info.m_strProjectName = page.projectName;
    info.m_strTestCompany = page.testCompany;
    info.m_strOperator = page.operatorName;
    std::string construction = page.constructionDate;
    NormalizeDateText(construction);
    info.m_strConstructionDate = construction;
    std::string test = page.testDate;
    NormalizeDateText(test);
    info.m_strTestDate = test;
}

std::string Metres(float value)
{
    return FormatFixed2(value) + " m";
}

constexpr FieldName NameOf(std::size_t field)
{
    return {kPanelRangedFields[field].english, kPanelRangedFields[field].chinese};
}
constexpr FieldName kPileLengthName = NameOf(kPileLengthField);
constexpr FieldName kTestLengthName = NameOf(kTestLengthField);
constexpr FieldName kEmbeddedLengthName = NameOf(kEmbeddedLengthField);
constexpr FieldName kOverallWaveSpeedName = NameOf(kOverallWaveSpeedField);

std::string ReachText(float reach)
{
    return English() ? "the record's waves reach at most " + Metres(reach) : "记录的波至多可达 " + Metres(reach);
}

// A QTV record keeps one length: the pile length it is given becomes its
// length below the gauges when the blow loads again.
bool KeepsOneLength(const FrameState& state)
{
    return DataFileType::GetPathType(state.GetFilePath()) == DataFileType::Qtv;
}

// A QTV record holds one length, the pile below the gauges, which its blow
// takes as pile, test and embedded length when it loads again: a Test
// Length typed is that length as much as a Pile Length typed, and the pile
// length follows it. Two different lengths typed at once, or an embedded
// length of its own, cannot be kept and are refused with the length kept.
void KeepOneLength(TestParamBlock& p, const PilePageFields& page, const ShownState& shown, FieldReader& read)
{
    const bool pileTyped = page.pileLength != shown.pile.pileLength;
    const bool testTyped = page.testLength != shown.pile.testLength;
    const bool embeddedTyped = page.embeddedLength != shown.pile.embeddedLength;
    const auto oneLengthText = [](float one) {
        return English() ? "this record keeps one length for the pile, below the gauges and in the ground: " + Metres(one)
                         : "此记录的桩长、测点下桩长与入土桩长为同一长度：" + Metres(one);
    };
    constexpr float kShownStep = 0.005f;
    if (testTyped && pileTyped && std::fabs(p.testLength - p.pileLength) > kShownStep) {
        read.Refuse(page.testLength, kTestLengthName, oneLengthText(p.pileLength));
        p.testLength = p.pileLength;
    } else if (testTyped) {
        p.pileLength = p.testLength;
    } else if (pileTyped) {
        p.testLength = p.pileLength;
    }
    if (embeddedTyped && std::fabs(p.embeddedLength - p.pileLength) > kShownStep) {
        read.Refuse(page.embeddedLength, kEmbeddedLengthName, oneLengthText(p.pileLength));
    }
    p.embeddedLength = p.pileLength;
}

// The gauges and the ground are on the pile: the length below the gauges
// and the embedded length are no longer than the pile, and no length is
// longer than the record's waves travel. A typed length that breaks this is
// refused; a pile length typed shorter than a length it holds is refused
// itself. A record that states no pile length (0) has none to hold the
// others to.
void KeepLengthsOnThePile(const FrameState& state, TestParamBlock& p, const PilePageFields& page,
                          const ShownState& shown, FieldReader& read)
{
    const TestParamBlock& kept = state.GetTestParams();
    const bool pileTyped = page.pileLength != shown.pile.pileLength;
    const bool testTyped = page.testLength != shown.pile.testLength;
    const bool embeddedTyped = page.embeddedLength != shown.pile.embeddedLength;
    const float reach = state.GetRecordReach();
    const std::string reachText = ReachText(reach);
    // The lengths are shown to the centimetre: a length the field shows as
    // the pile's is no longer than the pile.
    constexpr float kShownStep = 0.005f;
    const auto longer = [](float length, float pile) { return pile > 0.0f && length > pile + kShownStep; };
    // A QTV record's one length is held to its toe reflection instead
    // (KeepReflectionInRecord), and the lengths it holds follow it.
    const bool oneLength = KeepsOneLength(state);
    if (pileTyped && !oneLength && p.pileLength > reach) {
        read.Refuse(page.pileLength, kPileLengthName, reachText);
        p.pileLength = kept.pileLength;
    } else if (pileTyped && !oneLength && ((!testTyped && longer(p.testLength, p.pileLength))
                             || (!embeddedTyped && longer(p.embeddedLength, p.pileLength)))) {
        const float held = std::max(p.testLength, p.embeddedLength);
        read.Refuse(page.pileLength, kPileLengthName,
                    English() ? "a pile is at least as long as the " + Metres(held) + " it holds below the gauges or in the ground"
                              : "桩长不小于测点下桩长或入土桩长 " + Metres(held));
        p.pileLength = kept.pileLength;
    }
    if (testTyped && longer(p.testLength, p.pileLength)) {
        read.Refuse(page.testLength, kTestLengthName,
                    English() ? "a pile of " + Metres(p.pileLength) + " has more than 0, at most " + Metres(p.pileLength) + " below the gauges"
                              : "桩长 " + Metres(p.pileLength) + " 时取值大于 0 且不超过 " + Metres(p.pileLength));
        p.testLength = kept.testLength;
    }
    if (embeddedTyped && (longer(p.embeddedLength, p.pileLength) || p.embeddedLength > reach)) {
        const float most = p.pileLength > 0.0f ? std::min(p.pileLength, reach) : reach;
        read.Refuse(page.embeddedLength, kEmbeddedLengthName,
                    English() ? "a pile of " + Metres(p.pileLength) + " in a record that reaches " + Metres(reach)
                                    + " is embedded 0 to " + Metres(most)
                              : "桩长 " + Metres(p.pileLength) + "、记录可达 " + Metres(reach) + " 时取值为 0 至 "
                                    + Metres(most));
        p.embeddedLength = shown.numbers.embeddedLength;
    }
}

// The toe's reflection, t1 + 2L/c_L after the first peak, must return
// before the record's last sample, or the blow has no CASE value: a length
// below the gauges or a wave speed typed that puts it later is refused with
// where it would return and the test length the record allows. What the
// record reaches at the wave speed it holds bounds the test length as well.
void KeepReflectionInRecord(const FrameState& state, TestParamBlock& p, const PilePageFields& page,
                            const ShownState& shown, FieldReader& read)
{
    const bool oneLength = KeepsOneLength(state);
    // A record of one length takes it from either field; the reason names
    // the one typed.
    const bool pileField = oneLength && page.testLength == shown.pile.testLength;
    const std::string& lengthText = pileField ? page.pileLength : page.testLength;
    const bool lengthTyped = lengthText != (pileField ? shown.pile.pileLength : shown.pile.testLength);
    const bool speedTyped = page.overallWaveSpeed != shown.pile.overallWaveSpeed;
    if (!lengthTyped && !speedTyped)
        return;
    const TestParamBlock& kept = state.GetTestParams();
    float& length = pileField ? p.pileLength : p.testLength;
    std::optional<ToeReflection> toe = ShownBlowToe(state);
    const auto fault = [&] {
        if (!toe)
            return std::string();
        toe->testLength = length;
        toe->overallWaveSpeed = p.overallWaveSpeed;
        toe->pileLength = pileField;
        return CheckToeReflection(*toe);
    };
    if (lengthTyped) {
        std::string why = fault();
        const float reach = state.GetRecordReach();
        if (why.empty() && length > reach)
            why = ReachText(reach);
        if (!why.empty()) {
            read.Refuse(lengthText, pileField ? kPileLengthName : kTestLengthName, why);
            p.testLength = kept.testLength;
            if (oneLength) {
                p.pileLength = kept.pileLength;
                p.embeddedLength = kept.embeddedLength;
            }
        }
    }
    if (speedTyped) {
        if (const std::string why = fault(); !why.empty()) {
            read.Refuse(page.overallWaveSpeed, kOverallWaveSpeedName, why);
            p.overallWaveSpeed = kept.overallWaveSpeed;
        }
    }
}

void PileStep(FrameState& state, TestParamBlock& p, CTestInfo& info, const PilePageFields& page,
              const ShownState& shown, FieldReader& read)
{
    info.m_strPileId = page.pileId;
    const PilePageFields& was = shown.pile;
    const TestParamBlock& kept = state.GetTestParams();
    read.IntoPile(p, kPileLengthField, page.pileLength, {was.pileLength, kept.pileLength});
    read.IntoPile(p, kTestLengthField, page.testLength, {was.testLength, kept.testLength});
    read.IntoPile(p, kEmbeddedLengthField, page.embeddedLength, {was.embeddedLength, shown.numbers.embeddedLength});
    if (KeepsOneLength(state))
        KeepOneLength(p, page, shown, read);
    KeepLengthsOnThePile(state, p, page, shown, read);
    read.IntoPile(p, kAreaField, page.area, {was.area, kept.area});
    read.IntoPile(p, kWaveSpeedField, page.waveSpeed, {was.waveSpeed, kept.waveSpeed});
    read.IntoPile(p, kOverallWaveSpeedField, page.overallWaveSpeed, {was.overallWaveSpeed, kept.overallWaveSpeed});
    KeepReflectionInRecord(state, p, page, shown, read);
    read.IntoPile(p, kJcField, page.jc, {was.jc, kept.jc});
    read.IntoPile(p, kDensityField, page.density, {was.density, kept.density});
    // Only values taken go into the blow's own settings, and only those
    // that differ from them: a setter fills every later blow too, so that a
    // value left as it was would overwrite what later blows hold.
    if (state.GetRecordKind() > 1) {
        CChannelSettings& store = state.GetChannelSettings();
        const int i = BlowIndex(state);
        if (store.GetBlowEmbeddedLength(i) != p.embeddedLength)
            store.SetBlowEmbeddedLength(i, p.embeddedLength);
        else if (!store.IsEmbeddedLengthSet(i))
            store.SetEmbeddedLengthAt(i, p.embeddedLength);
        if (store.GetBlowTestLength(i) != p.testLength)
            store.SetBlowTestLength(i, p.testLength);
        if (store.GetBlowPileLength(i) != p.pileLength)
            store.SetBlowPileLength(i, p.pileLength);
        if (store.GetBlowJc(i) != p.jc)
            store.SetBlowJc(i, p.jc);
    }
}

void SensitivityStep(TestParamBlock& p, const SensorPageFields& page, const ShownState& shown,
                     FieldReader& read)
{
    const SensorPageFields& was = shown.sensors;
    const std::array<float, 8>& kept = shown.numbers.sensitivity;
    for (std::size_t k = 0; k < 8; ++k)
        read.IntoPile(p, kSensitivityField0 + k, page.sensitivity[k], {was.sensitivity[k], kept[k]});
}

void AccelReplayStep(TestParamBlock& p, const SensorPageFields& page, const ShownState& shown,
                     FieldReader& read)
{
    for (std::size_t k = 0; k < 4; ++k)
        read.IntoPile(p, kReplayField0 + k, page.replay[k], {shown.sensors.replay[k], shown.numbers.replay[k]});
}

void StrainReplayStep(TestParamBlock& p, const SensorPageFields& page, const ShownState& shown,
                      FieldReader& read)
{
    for (std::size_t k = 4; k < 8; ++k)
        read.IntoPile(p, kReplayField0 + k, page.replay[k], {shown.sensors.replay[k], shown.numbers.replay[k]});
}

// A sensitivity no sensor has (the 0 of a channel without one, left as
// shown) keeps the one in force.
void SensitivityFloor(TestParamBlock& p, const TestParamBlock& current)
{
    const PileParamRange sensor = PileParamCheck::Range(PileParam::Sensitivity);
    for (std::size_t k = 0; k < 4; ++k) {
        if (!sensor.Holds(p.accelSensitivity[k]))
            p.accelSensitivity[k] = current.accelSensitivity[k];
        if (!sensor.Holds(p.strainSensitivity[k]))
            p.strainSensitivity[k] = current.strainSensitivity[k];
    }
}

CChannelSettings::Factors Eight(const std::array<float, 4>& accel, const std::array<float, 4>& strain)
{
    CChannelSettings::Factors all{};
    for (std::size_t k = 0; k < 4; ++k) {
        all[k] = accel[k];
        all[k + 4] = strain[k];
    }
    return all;
}

// What a commit changed of the sensors: the blow takes new factors or
// channels only through a reload of its factors.
struct SensorChanges {
    bool replay = false;
    bool choice = false;
    bool sensitivity = false;
    bool Any() const { return replay || choice || sensitivity; }
};

// The factors of p against those the record holds; no channel choice.
SensorChanges FactorChanges(const FrameState& state, const TestParamBlock& p)
{
    const TestParamBlock& held = state.GetTestParams();
    SensorChanges changes;
    changes.replay = p.accelReplay != held.accelReplay || p.strainReplay != held.strainReplay;
    changes.sensitivity = p.accelSensitivity != held.accelSensitivity || p.strainSensitivity != held.strainSensitivity;
    return changes;
}

// The current blow's replay factors and channel choices, and the
// sensitivities: the same ones the parameter block takes, so that a reload
// from the store loads what the block says. Only what differs from what
// the record holds is stored (the per-blow setters fill every later blow
// as well).

SensorChanges StoreStep(FrameState& state, const TestParamBlock& p, const ChannelChecks& checks)
{
    CChannelSettings& store = state.GetChannelSettings();
    const int i = BlowIndex(state);
    SensorChanges changes = FactorChanges(state, p);
    // The blow's curves were loaded with its own factors: only a factor
    // other than those is a change. The block holds 0 for a channel the
    // record lacks, which the page shows, and a field left takes, as 1; a
    // reload for it would count as a new load of waves nobody changed.
    changes.replay = Eight(p.accelReplay, p.strainReplay) != store.GetBlowAdjustFactors(i);
    if (changes.replay)
        store.SetBlowAdjustFactors(i, Eight(p.accelReplay, p.strainReplay));
    int velocity = 0;
    int force = 0;
    GetChannelChoice(checks, appSettings().m_nSensorMode, velocity, force);
    changes.choice = velocity != store.GetBlowAccelChoice(i) || force != store.GetBlowStrainChoice(i);
    if (changes.choice)
        store.SetBlowChannelPairs(i, velocity, force);
    const CChannelSettings::Factors sensitivities = Eight(p.accelSensitivity, p.strainSensitivity);
    changes.sensitivity = changes.sensitivity || sensitivities != store.GetAdjustFactors();
    if (changes.sensitivity)
        store.SetAdjustFactors(sensitivities);
    return changes;
}

// Ends a commit: the record takes only what differs from what it holds,
// and the blow keeps its samples, every wave edit on them included. New
// sensor factors or channels are taken by a reload of the factors alone,
// which keeps the samples loaded; nothing else reloads the blow. A commit
// that changed nothing changes nothing, and the pages show what the
// record holds again where a text typed was refused or read as the value
// held. True when the record took a change.
bool TakeCommit(FrameState& state, const CTestInfo& info, const TestParamBlock& p,
                const FrameState::EditedValues& before, const FieldReader& read, SensorChanges sensors)
{
    if (!sensors.Any() && before.Same({info, p, nullptr})) {
        if (read.typed || read.refused)
            state.RefreshSideInfo();
        return false;
    }
    state.SetTestInfo(info);
    state.ApplyTestParams(p);
    NoteTypedEdit(state, before, read);
    if (sensors.replay)
        state.MarkReplayFactorsChanged();
    // The reload keeps the curves the blow holds and only takes the new
    // section: they must be recomputed with it first, or the force would
    // stay drawn with the old wave speed.
    state.RefreshAfterLoad();
    const bool reloaded = sensors.Any() && state.ReloadHammerBlow(state.GetCurrentBlow(), 1, 1);
    if (!reloaded || read.refused)
        state.RefreshSideInfo();
    state.KeepBlowEdits();
    return true;
}

bool BothZero(float a, float b)
{
    return a == 0.0f && b == 0.0f;
}

// Why the replay factors cannot be taken: a pair that gives the velocity,
// or the force, with both factors 0 leaves the blow without that wave.
// Empty when they can.
std::string ReplayRefusal(const TestParamBlock& p)
{
    const int sensorMode = appSettings().m_nSensorMode;
    if (BothZero(p.accelReplay[0], p.accelReplay[1]))
        return English() ? "The replay factors of the accelerometers cannot all be zero!"
                         : "加速度传感器调整系数不能全为零！";
    if ((sensorMode == 1 && BothZero(p.accelReplay[2], p.accelReplay[3]))
        || (sensorMode == 0 && BothZero(p.strainReplay[0], p.strainReplay[1])))
        return English() ? "The replay factors of the strain sensors cannot all be zero!"
                         : "应变传感器调整系数不能全为零！";
    return {};
}

} // namespace

std::span<const PanelRangedField> PanelRangedFields()
{
    return kPanelRangedFields;
}

SidePageTexts GetSidePageTexts(const FrameState& state)
{
    SidePageTexts pages;
    pages.project = GetProjectPageFields(state);
    pages.pile = GetPilePageFields(state);
    pages.sensors = GetSensorPageFields(state, pages.checks);
    return pages;
}

std::string RangeNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void ShowOutOfRange(const std::string& text, const std::string& field, float lo, float hi)
{
    const std::string from = RangeNumber(lo);
    const std::string to = RangeNumber(hi);
    const std::string message =
        English() ? "\"" + text + "\" is outside " + from + " to " + to + ". " + field + " keeps its value."
                  : "“" + text + "”超出" + from + "到" + to + "的范围，" + field + "保留原值。";
    ShowMessageBox(message, MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
}

void ShowNoPileValue(const std::string& text, const std::string& field, const std::string& why)
{
    const std::string message = English() ? "\"" + text + "\" is refused: " + why + ". " + field + " keeps its value."
                                          : "“" + text + "”不被接受：" + why + "。" + field + "保留原值。";
    ShowMessageBox(message, MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
}

void ShowNotANumber(const std::string& text, const std::string& field)
{
    const std::string message = English() ? "\"" + text + "\" is not a number. " + field + " keeps its value."
                                          : "“" + text + "”不是数字，" + field + "保留原值。";
    ShowMessageBox(message, MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
}

namespace SideInfoCommit {

std::int32_t TestTimeWord(std::int32_t stored, const std::string& typed)
{
    const std::time_t t = stored;
    std::tm day{};
    if (localtime_r(&t, &day) == nullptr)
        return stored;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    MathOperation::ParseTime(typed, hours, minutes, seconds);
    if (hours == day.tm_hour && minutes == day.tm_min && seconds == day.tm_sec)
        return stored;
    day.tm_hour = hours;
    day.tm_min = minutes;
    day.tm_sec = seconds;
    day.tm_isdst = -1;
    const std::time_t made = std::mktime(&day);
    if (made == static_cast<std::time_t>(-1) || made < std::numeric_limits<std::int32_t>::min()
        || made > std::numeric_limits<std::int32_t>::max())
        return stored;
    return static_cast<std::int32_t>(made);
}

void StoreProjectInfo(FrameState& state, const SidePageTexts& pages)
{
    const FrameState::EditedValues before = state.GetEditedValues();
    CTestInfo info = state.GetTestInfo();
    ProjectStep(info, pages.project);
    info.m_strPileId = pages.pile.pileId;
    state.SetTestInfo(info);
    state.NoteEdit(before);
}

void CommitEdits(FrameState& state, const SidePageTexts& pages)
{
    const FrameState::EditedValues before = state.GetEditedValues();
    CTestInfo info = state.GetTestInfo();
    TestParamBlock p = state.GetTestParams();
    ProjectStep(info, pages.project);
    int typedHours = -1;
    int typedMinutes = -1;
    int typedSeconds = -1;
    MathOperation::ParseTime(pages.project.testTime, typedHours, typedMinutes, typedSeconds);
    // A field that says the record holds no time has no time to commit.
    const bool typedTime = typedHours >= 0 && typedHours <= 23 && typedMinutes >= 0 && typedMinutes <= 59
                           && typedSeconds >= 0 && typedSeconds <= 59;
    if (pages.project.testTimeEnabled && typedTime) {
        const std::int32_t word = TestTimeWord(p.testTime, pages.project.testTime);
        // An untouched time keeps its word and its text.
        if (word != p.testTime) {
            p.testTime = word;
            info.m_strTestTime = pages.project.testTime;
        }
    }
    const ShownState shown = ShownNow(state);
    FieldReader read;
    PileStep(state, p, info, pages.pile, shown, read);
    SensitivityStep(p, pages.sensors, shown, read);
    AccelReplayStep(p, pages.sensors, shown, read);
    StrainReplayStep(p, pages.sensors, shown, read);
    SensitivityFloor(p, state.GetTestParams());
    const SensorChanges sensors =
        state.GetRecordKind() > 1 ? StoreStep(state, p, pages.checks) : FactorChanges(state, p);
    if (!TakeCommit(state, info, p, before, read, sensors) || !sensors.Any())
        return;
    // The reload takes the blow's time from its file: a time typed stays.
    const TestParamBlock& now = state.GetTestParams();
    if (now.testTime != p.testTime || state.GetTestInfo().m_strTestTime != info.m_strTestTime) {
        TestParamBlock timed = now;
        timed.testTime = p.testTime;
        CTestInfo timedInfo = state.GetTestInfo();
        timedInfo.m_strTestTime = info.m_strTestTime;
        state.SetTestInfo(timedInfo);
        state.ApplyTestParams(timed);
        state.RefreshSideInfo();
    }
}

std::string RefusalCaption()
{
    return English() ? "Information" : "提示";
}

std::string ApplyEdits(FrameState& state, const SidePageTexts& pages)
{
    const FrameState::EditedValues before = state.GetEditedValues();
    state.SetChannelSelection(false);
    const ShownState shown = ShownNow(state);
    FieldReader read;
    TestParamBlock p = state.GetTestParams();
    // The factors are checked before anything is stored, so that a refusal
    // leaves the per-blow settings as they were too.
    AccelReplayStep(p, pages.sensors, shown, read);
    StrainReplayStep(p, pages.sensors, shown, read);
    const std::string refusal = ReplayRefusal(p);
    if (!refusal.empty()) {
        state.RefreshSideInfo();
        return refusal;
    }

    CTestInfo info = state.GetTestInfo();
    ProjectStep(info, pages.project);
    PileStep(state, p, info, pages.pile, shown, read);
    SensitivityStep(p, pages.sensors, shown, read);
    SensitivityFloor(p, state.GetTestParams());
    const int version = state.GetRecordKind();
    SensorChanges sensors = FactorChanges(state, p);
    if (version > 1 || version == 0 || version == -2) {
        // A one-blow record keeps its settings as blow 1.
        if (version == 0)
            state.SetCurrentBlow(1);
        sensors = StoreStep(state, p, pages.checks);
    }
    TakeCommit(state, info, p, before, read, sensors);
    return {};
}

bool OnReplayFactorChanged(FrameState& state, const SidePageTexts& pages, int reason, std::string* refusal)
{
    const ShownState shown = ShownNow(state);
    TestParamBlock p = state.GetTestParams();
    // Factors the record itself holds at 0 (a CASE result keeps none) are
    // no edit of the engineer's to refuse.
    const bool refusedBefore = !ReplayRefusal(p).empty();
    const std::array<float, 4> accelBefore = {std::fabs(p.accelReplay[0]), std::fabs(p.accelReplay[1]),
                                              std::fabs(p.accelReplay[2]), std::fabs(p.accelReplay[3])};
    const std::array<float, 2> strainBefore = {std::fabs(p.strainReplay[0]), std::fabs(p.strainReplay[1])};
    FieldReader read;
    AccelReplayStep(p, pages.sensors, shown, read);
    StrainReplayStep(p, pages.sensors, shown, read);

    // Leaving a field unchanged stores nothing. Stored factors are compared
    // by their size, so a negative factor shown as typed counts as changed.
    if (reason == 2) {
        const bool aa = appSettings().m_nSensorMode == 1;
        const bool same = accelBefore[0] == p.accelReplay[0] && accelBefore[1] == p.accelReplay[1]
                          && (aa ? accelBefore[2] == p.accelReplay[2] && accelBefore[3] == p.accelReplay[3]
                                 : strainBefore[0] == p.strainReplay[0] && strainBefore[1] == p.strainReplay[1]);
        if (same) {
            if (read.refused)
                state.RefreshSideInfo();
            return false;
        }
    }
    // Leaving a factor field checks what Enter checks: the pages show the
    // factors in force again and nothing is stored.
    if (std::string why = ReplayRefusal(p); !why.empty() && !refusedBefore) {
        state.RefreshSideInfo();
        if (refusal != nullptr)
            *refusal = std::move(why);
        return false;
    }

    // Before the ticks are stored: a channel ticked off is an edit.
    const FrameState::EditedValues before = state.GetEditedValues();
    const int version = state.GetRecordKind();
    SensorChanges sensors = FactorChanges(state, p);
    if (version > 1 || version == 0 || version == -2) {
        if (version == 0 || version == -2)
            state.SetCurrentBlow(1);
        sensors = StoreStep(state, p, pages.checks);
    }
    return TakeCommit(state, state.GetTestInfo(), p, before, read, sensors);
}

} // namespace SideInfoCommit
