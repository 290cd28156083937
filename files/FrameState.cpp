// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FrameState.h"

#include "AppSettings.h"
#include "BlowInitRefusal.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "CFitFile.h"
#include "CTvxModel.h"
#include "CTvxResultStore.h"
#include "CVmdFile.h"
#include "DataFileType.h"
#include "DateText.h"
#include "FrameObserver.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "PileParamCheck.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

namespace {

FrameObserver& NoObserver()
{
    static FrameObserver nobody;
    return nobody;
}

// Keeps the current value when the new one lies outside the range the
// table holds the value to, or beyond most (the record's reach); where
// zeroIsNone, a 0 says the record states no such value and is kept as it
// is. Written as a test for inside so that a NaN counts as outside.
void KeepInRange(float& value, float current, PileParam param, bool zeroIsNone = false,
                 float most = std::numeric_limits<float>::infinity())
{
    if (zeroIsNone && value == 0.0f)
        return;
    if (!(PileParamCheck::Range(param).Holds(value) && value <= most))
        value = current;
}

} // namespace

FrameState::FrameState()
    : m_pObserver(&NoObserver()),
      m_pChannelSettings(std::make_unique<CChannelSettings>()),
      m_pBlowRecord(std::make_unique<CBlowRecord>()),
      m_pCaseCalc(std::make_unique<CCaseCalc>()),
      m_pTvxModel(std::make_unique<CTvxModel>()),
      m_pFitResults(std::make_unique<CTvxResultStore>())
{
    m_TestInfo.m_strInstrumentModel = "QTV-M5";
    m_strTitle = GetVersionBanner();
}

FrameState::~FrameState() = default;

void FrameState::SetObserver(FrameObserver* observer)
{
    m_pObserver = observer != nullptr ? observer : &NoObserver();
}

void FrameState::SetTestInfo(const CTestInfo& info)
{
    m_TestInfo = info;
}

float FrameState::GetRecordReach() const
{
    if (m_nFunctionMode == ModeOriginalWaves) {
        const CBlowRecord& rec = *m_pBlowRecord;
        return rec.GetDt() * static_cast<float>(rec.GetCount()) * rec.GetWaveSpeed() / 2.0f;
    }
    const CCaseCalc& calc = *m_pCaseCalc;
    return calc.GetWaveSpeed() * (calc.GetDuration() - calc.GetPeakTime()) / 2.0f;
}

int FrameState::GetShownBlow() const
{
    return m_nRecordKind == -2 && m_nRecordBlow > 0 ? m_nRecordBlow : m_nCurrentBlow;
}

int FrameState::GetShownBlowCount() const
{
    return m_nRecordKind == -2 && m_nRecordBlow > 0 ? m_nRecordBlowCount : m_TestInfo.m_nBlowCount;
}

void FrameState::ApplyTestParams(const TestParamBlock& params)
{
    TestParamBlock checked = params;
    const TestParamBlock& current = m_TestParams;
    const float reach = GetRecordReach();
    // A record that states no pile length, or a section whose shape gives no
    // perimeter, holds 0 for it.
    KeepInRange(checked.pileLength, current.pileLength, PileParam::PileLength, true, reach);
    KeepInRange(checked.embeddedLength, current.embeddedLength, PileParam::EmbeddedLength, false, reach);
    KeepInRange(checked.testLength, current.testLength, PileParam::TestLength, false, reach);
    KeepInRange(checked.area, current.area, PileParam::Area);
    KeepInRange(checked.waveSpeed, current.waveSpeed, PileParam::WaveSpeed);
    KeepInRange(checked.overallWaveSpeed, current.overallWaveSpeed, PileParam::OverallWaveSpeed);
    KeepInRange(checked.jc, current.jc, PileParam::Jc);
    KeepInRange(checked.perimeter, current.perimeter, PileParam::Perimeter, true);
    KeepInRange(checked.density, current.density, PileParam::Density);
    KeepInRange(checked.ratio, current.ratio, PileParam::Ratio);
    m_TestParams = checked;
    m_pObserver->redrawNeeded();
}

void FrameState::KeepBlowEdits()
{
    m_KeptBlowEdits[m_nCurrentBlow] = m_TestParams;
    ++m_nEditCount;
}

FrameState::EditedValues FrameState::GetEditedValues() const
{
    return {m_TestInfo, m_TestParams, std::make_shared<const CChannelSettings>(*m_pChannelSettings)};
}

bool FrameState::ChangedSince(const EditedValues& before) const
{
    return !before.Same(GetEditedValues());
}

bool FrameState::EditedValues::Same(const EditedValues& other) const
{
    const CTestInfo& a = info;
    const CTestInfo& b = other.info;
    // The side panel writes a date in its own form ("2025Y4M18D" for a
    // record's "2025-4-18"), on whichever path takes its fields: the same
    // day is no edit.
    const auto sameDay = [](const std::string& x, const std::string& y) {
        if (x == y)
            return true;
        CalendarDate dx;
        CalendarDate dy;
        return ParseDateText(x, dx) && ParseDateText(y, dy) && dx.year == dy.year && dx.month == dy.month
               && dx.day == dy.day;
    };
    const bool sameInfo = a.m_strProjectName == b.m_strProjectName && a.m_strTestCompany == b.m_strTestCompany
                          && a.m_strOperator == b.m_strOperator && sameDay(a.m_strTestDate, b.m_strTestDate)
                          && sameDay(a.m_strConstructionDate, b.m_strConstructionDate)
                          && a.m_nBlowCount == b.m_nBlowCount
                          && a.m_strPileId == b.m_strPileId && a.m_strInstrumentModel == b.m_strInstrumentModel
                          && a.m_strTestTime == b.m_strTestTime;
    // The block is 37 plain words: compared as stored, a value typed again
    // as it was is no change.
    const bool sameParams = std::memcmp(&params, &other.params, sizeof(TestParamBlock)) == 0;
    // The per-blow channel settings, where both sides hold them, over the
    // record's blows.
    const bool sameSettings = settings == nullptr || other.settings == nullptr
                              || settings->SameForBlows(*other.settings, std::max(other.info.m_nBlowCount, 1));
    return sameInfo && sameParams && sameSettings;
}

void FrameState::NoteEdit(const EditedValues& before)
{
    if (!ChangedSince(before))
        return;
    m_bUnsavedEdits = true;
    // Values stored for the blow shown stay with it, whichever dialog or
    // page stored them: shown again when it comes back, saved with it.
    if (std::memcmp(&before.params, &m_TestParams, sizeof(TestParamBlock)) != 0)
        KeepBlowEdits();
}

bool FrameState::RecordHasUnsavedEdits() const
{
    return m_bUnsavedEdits || !m_BlowValidity.MarksSameBlows(m_SavedHammerMarks)
           || !m_DeletedBlows.MarksSameBlows(m_SavedDeletedBlows) || ShownWavesEdited() || KeptWavesEdited();
}

void FrameState::EditsSaved()
{
    m_bUnsavedEdits = false;
    m_SavedHammerMarks = m_BlowValidity;
    m_SavedDeletedBlows = m_DeletedBlows;
    m_nSavedWavesLoad = m_pBlowRecord->GetLoadCount();
    m_nSavedWaves = m_pBlowRecord->WavesFingerprint();
    // Every save that counts as saving the record writes the whole of it,
    // the blows left with their waves as kept.
    for (auto& [blow, kept] : m_KeptWaves)
        kept.saved = kept.record->WavesFingerprint();
}

void FrameState::KeepShownWaves()
{
    const CBlowRecord& record = *m_pBlowRecord;
    const int blow = m_nCurrentBlow;
    // A record that never held a blow (a private copy before its first
    // switch) has no waves of its own to keep.
    if (blow < 1 || record.GetLoadCount() == 0)
        return;
    const bool savedThisLoad = record.GetLoadCount() == m_nSavedWavesLoad;
    const bool asFile = record.AreWavesAsLoaded();
    if (asFile && (!savedThisLoad || record.WavesFingerprint() == m_nSavedWaves)) {
        m_KeptWaves.erase(blow);
        return;
    }
    KeptWaves& kept = m_KeptWaves[blow];
    if (kept.record == nullptr)
        kept.record = std::make_unique<CBlowRecord>();
    kept.record->TakeStateOf(record);
    kept.saved = savedThisLoad ? std::optional<std::uint64_t>(m_nSavedWaves) : std::nullopt;
}

bool FrameState::ShowKeptWaves(int blow)
{
    const auto kept = m_KeptWaves.find(blow);
    if (kept == m_KeptWaves.end())
        return false;
    CBlowRecord& record = *m_pBlowRecord;
    record.TakeStateOf(*kept->second.record);
    if (kept->second.saved) {
        m_nSavedWavesLoad = record.GetLoadCount();
        m_nSavedWaves = *kept->second.saved;
    }
    // The record holds them now; kept again when the blow is left.
    m_KeptWaves.erase(kept);
    record.SetChannelChoices(blow, *m_pChannelSettings);
    record.UpdateDerivedCurves();
    return true;
}

void FrameState::ForgetKeptWaves()
{
    m_KeptWaves.clear();
}

bool FrameState::KeptWavesEdited() const
{
    for (const auto& [blow, kept] : m_KeptWaves) {
        if (blow == m_nCurrentBlow)
            continue;
        const CBlowRecord& waves = *kept.record;
        if (kept.saved ? waves.WavesFingerprint() != *kept.saved : !waves.AreWavesAsLoaded())
            return true;
    }
    return false;
}

const CBlowRecord* FrameState::GetEditedWaves(int blow) const
{
    if (blow == m_nCurrentBlow)
        return m_pBlowRecord->AreWavesAsLoaded() ? nullptr : m_pBlowRecord.get();
    const auto kept = m_KeptWaves.find(blow);
    return kept != m_KeptWaves.end() && !kept->second.record->AreWavesAsLoaded() ? kept->second.record.get() : nullptr;
}

std::uint64_t FrameState::WaveEditsStamp() const
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto combine = [&hash](std::uint64_t part) { hash = (hash ^ part) * 1099511628211ull; };
    const int count = std::clamp(m_TestInfo.m_nBlowCount, 1, 2000);
    for (const auto& [blow, kept] : m_KeptWaves) {
        if (blow != m_nCurrentBlow && blow <= count && GetEditedWaves(blow) != nullptr) {
            combine(static_cast<std::uint64_t>(blow));
            combine(kept.record->WavesFingerprint());
        }
    }
    if (const CBlowRecord* shown = GetEditedWaves(m_nCurrentBlow)) {
        combine(static_cast<std::uint64_t>(m_nCurrentBlow));
        combine(shown->WavesFingerprint());
    }
    return hash;
}

char FrameState::AnalysisKind() const
{
    switch (m_nFunctionMode) {
    case ModeCaseAnalysis:
    case ModeCaseResult:
        return 'C';
    case ModeMatchAnalysis:
    case ModeMatchResult:
        return 'M';
    default:
        return 0;
    }
}

std::uint64_t FrameState::AnalysisFingerprint(char kind) const
{
    if (kind == 'C') {
        // What a CASE result record keeps of the analysis beyond the
        // record: the waves as shaped, the method and length lock, the
        // markers, the defect and the integrity class.
        const CCaseCalc& calc = *m_pCaseCalc;
        std::uint64_t hash = calc.ShapedWavesFingerprint();
        const auto combine = [&hash](std::uint64_t part) {
            hash = (hash ^ part) * 1099511628211ull + 0x9e3779b97f4a7c15ull;
        };
        const auto bits = [](float v) {
            std::uint32_t b = 0;
            std::memcpy(&b, &v, sizeof b);
            return std::uint64_t{b};
        };
        combine(static_cast<std::uint64_t>(calc.GetMethod()));
        combine(static_cast<std::uint64_t>(static_cast<unsigned char>(calc.GetLengthLock())));
        for (const float t : {calc.GetOnsetTime(), calc.GetPeakTime(), calc.GetReflectTime(), calc.GetDefectTime(),
                              calc.GetDefectOnset()})
            combine(bits(t));
        combine(static_cast<std::uint64_t>(calc.GetIntegrityClass() + 1));
        return hash;
    }
    if (kind != 'M')
        return 0;
    // The fit record as Save Result Record writes it, less what the record
    // itself holds (the test's texts, the CASE block, the sensors): those
    // are the record's edits, asked about as such.
    const std::unique_ptr<CFitFile> fit = MakeFitRecord(false);
    auto wave = std::make_unique<FitWaveBlock>(fit->GetWave());
    wave->accelSens = {};
    wave->accelReplay = {};
    wave->accelPair = {};
    wave->strainSens = {};
    wave->strainReplay = {};
    wave->strainPair = {};
    fit->SetBlocks(fit->GetTag(), ResultInfoBlock{}, FitCaseBlock{}, *wave, fit->GetSettings(), fit->GetSoil());
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : fit->MakeImage())
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

bool FrameState::AnalysisHasUnsavedEdits() const
{
    const char kind = AnalysisKind();
    if (kind == 0 || !m_bFileLoaded)
        return false;
    const bool sameAnalysis = m_cAnalysisBaseline == kind && m_nAnalysisBaselineBlow == m_nCurrentBlow;
    if (sameAnalysis && AnalysisFingerprint(kind) != m_nAnalysisBaseline)
        return true;
    // Made of the blow (or another blow shown since): what the blow gives
    // is saved already, waves the engineer shaped are not.
    if (sameAnalysis && m_eAnalysisSource == AnalysisSource::File)
        return false;
    if (kind == 'C')
        return !m_pCaseCalc->AreWavesTheBlowsOwn();
    return sameAnalysis && m_bModelOfShapedWaves;
}

void FrameState::TakeAnalysisBaseline(AnalysisSource source, bool madeOfEditedAnalysis)
{
    const char kind = AnalysisKind();
    m_bModelOfShapedWaves = kind == 'M' && source == AnalysisSource::Blow && madeOfEditedAnalysis;
    m_cAnalysisBaseline = kind;
    m_nAnalysisBaselineBlow = m_nCurrentBlow;
    m_nAnalysisBaseline = AnalysisFingerprint(kind);
    m_eAnalysisSource = source;
}

bool FrameState::ShownWavesEdited() const
{
    const CBlowRecord& record = *m_pBlowRecord;
    if (record.GetLoadCount() == m_nSavedWavesLoad)
        return record.WavesFingerprint() != m_nSavedWaves;
    return !record.AreWavesAsLoaded();
}

void FrameState::MarkDamagedBlow(int blow)
{
    m_BlowValidity.SetMarkedInvalid(blow, true);
    m_SavedHammerMarks.SetMarkedInvalid(blow, true);
}

const TestParamBlock* FrameState::GetKeptBlowEdits(int blow) const
{
    const auto kept = m_KeptBlowEdits.find(blow);
    return kept != m_KeptBlowEdits.end() ? &kept->second : nullptr;
}

void FrameState::CopyRecordInto(FrameState& target) const
{
    target.m_strFilePath = m_strFilePath;
    target.m_TestInfo = m_TestInfo;
    target.m_TestParams = m_TestParams;
    *target.m_pChannelSettings = *m_pChannelSettings;
    target.m_KeptBlowEdits = m_KeptBlowEdits;
    target.m_nEditCount = m_nEditCount;
    target.m_BlowValidity = m_BlowValidity;
    target.m_DeletedBlows = m_DeletedBlows;
    target.m_nCurrentBlow = m_nCurrentBlow;
    // The waves the engineer edited go along, those of the blow shown
    // among them: the copy reads the other blows from the file.
    target.m_KeptWaves.clear();
    for (int blow = 1; blow <= std::clamp(m_TestInfo.m_nBlowCount, 1, 2000); ++blow) {
        if (const CBlowRecord* waves = GetEditedWaves(blow)) {
            KeptWaves& kept = target.m_KeptWaves[blow];
            kept.record = std::make_unique<CBlowRecord>();
            kept.record->TakeStateOf(*waves);
        }
    }
    target.m_nRecordKind = m_nRecordKind;
    target.m_bFileLoaded = m_bFileLoaded;
    target.m_nFunctionMode = ModeOriginalWaves;
    target.m_AppliedAccel = m_AppliedAccel;
    target.m_AppliedStrain = m_AppliedStrain;
    target.m_SavedAccel = m_SavedAccel;
    target.m_SavedStrain = m_SavedStrain;
    target.m_pOwnSettings = std::make_unique<AppSettings>(appSettings());
}

void FrameState::SetFunctionMode(int mode)
{
    m_nPrevFunctionMode = m_nFunctionMode;
    m_nFunctionMode = mode;
    m_pObserver->modeChanged(mode);
}

std::string FrameState::GetVersionBanner()
{
    return g_UiLanguage == 1 ? "QTV-DERVO 1.7.240123    " : "QTV高应变CASE分析软件 1.7.240123    ";
}

void FrameState::UpdateTitle()
{
    m_strTitle = GetVersionBanner() + GetRecordFilePath();
    m_pObserver->titleChanged();
}

void FrameState::SetChannelSelection(bool alsoSaved, const Sensitivities* accel,
                                     const Sensitivities* strain)
{
    const TestParamBlock& block = m_TestParams;
    m_AppliedAccel = accel != nullptr ? *accel : block.accelSensitivity;
    m_AppliedStrain = strain != nullptr ? *strain : block.strainSensitivity;
    if (alsoSaved) {
        m_SavedAccel = m_AppliedAccel;
        m_SavedStrain = m_AppliedStrain;
    }
}

void FrameState::PlaceBlowReplayFactors(VmdBlowHeader& header, int blowIndex) const
{
    if (appSettings().m_nSensorMode != 1)
        return;
    const CChannelSettings& settings = *m_pChannelSettings;
    const int accelChoice = settings.GetBlowAccelChoice(blowIndex);
    const int strainChoice = settings.GetBlowStrainChoice(blowIndex);
    // In the a-a arrangement the first accelerometer pair follows the
    // accelerometer choice and the second pair (in the strain positions)
    // the strain choice; a choice of one channel clears its partner.
    header.accelReplay[0] = accelChoice == 2 ? 0.0f : settings.GetBlowAdjustFactor(blowIndex, 0);
    header.accelReplay[1] = accelChoice == 1 ? 0.0f : settings.GetBlowAdjustFactor(blowIndex, 1);
    header.accelReplay[2] = strainChoice == 2 ? 0.0f : settings.GetBlowAdjustFactor(blowIndex, 2);
    header.accelReplay[3] = strainChoice == 1 ? 0.0f : settings.GetBlowAdjustFactor(blowIndex, 3);
}

void FrameState::NormaliseVmdChannelCodes(CVmdFile& file) const
{
    if (file.GetKind() != 3)
        return;
    std::array<std::int32_t, 4>& codes = file.GetBlowHeader().channelCodes;
    // Every kind-3 file not in the a-a arrangement holds one force and one
    // velocity pair.
    const int sensorMode = file.HoldsAccelerometerPairs() ? 1 : 0;
    appSettings().m_nSensorMode = sensorMode;
    codes = sensorMode == 1 ? std::array<std::int32_t, 4>{1, 1, 1, 1} : std::array<std::int32_t, 4>{1, 1, 0, 0};
}

void FrameState::SetSectionParams(int shape, const std::array<float, 4>& dimsMm,
                                  TestParamBlock& block)
{
    block.sectionShape = shape;
    for (std::size_t i = 0; i < dimsMm.size(); ++i)
        block.sectionDims[i] = dimsMm[i] * 0.001f;
    const std::array<float, 4>& d = block.sectionDims;
    block.perimeter = GetSectionPerimeter(shape, d[0], d[1], d[2], d[3]);
}

bool FrameState::LoadVmdBlow(const CVmdFile& file, bool refresh)
{
    return LoadVmdChannels(file, file.GetBlowHeader().density, false, 0, refresh);
}

bool FrameState::LoadVmdBlowKind(const CVmdFile& file, int mode, bool refresh)
{
    return LoadVmdChannels(file, file.GetBlowHeader().secondDensity, true, mode, refresh);
}

bool FrameState::LoadVmdChannels(const CVmdFile& file, float density, bool withMode, int mode,
                                 bool refresh)
{
    const VmdBlowHeader& h = file.GetBlowHeader();
    CBlowRecord& rec = *m_pBlowRecord;
    // A blow the record refuses is not drawn with the previous blow's time
    // base: the view is told and shows an empty record.
    if (!rec.Init(density, h.waveSpeed / 1000.0f, h.overallWaveSpeed / 1000.0f, h.area,
                  h.testLength, file.GetTestInfo().sampleCount,
                  static_cast<float>(h.sampleInterval) / 1000.0f, h.hammerWeight)) {
        RefuseBlowRecord(rec);
        m_pObserver->blowLoaded(refresh);
        return false;
    }
    rec.SetAreaCopy(h.secondArea);

    // The record reads its count of samples from every channel array. That
    // count can exceed what the image holds (a header-only image has no
    // samples), so such channels
    // are handed over zero-padded instead.
    const auto count = static_cast<std::size_t>(rec.GetCount());
    std::array<std::vector<float>, CVmdFile::kChannels> padded;
    std::array<const float*, CVmdFile::kChannels> data{};
    for (int ch = 0; ch < CVmdFile::kChannels; ++ch) {
        const std::span<const float> samples = file.GetChannel(ch);
        const auto c = static_cast<std::size_t>(ch);
        if (samples.size() >= count) {
            data[c] = samples.data();
        } else {
            padded[c].assign(count, 0.0f);
            std::copy(samples.begin(), samples.end(), padded[c].begin());
            data[c] = padded[c].data();
        }
    }

    CBlowRecord::ChannelSamples accelRaw{};
    CBlowRecord::ChannelFactors s1{}, s2{}, s1alt{}, s2alt{};
    CBlowRecord::ChannelSamples strainRaw{};
    CBlowRecord::ChannelFactors k1{}, k2{}, k1alt{}, k2alt{};
    const std::array<std::int32_t, 4>& codes = h.channelCodes;
    // A pair whose code is 0 is absent: its channels get zero factors and
    // stay not valid.
    const bool aa = appSettings().m_nSensorMode == 1;
    for (int k = 0; k < 4; ++k) {
        const auto i = static_cast<std::size_t>(k);
        accelRaw[i] = data[i];
        s1alt[i] = file.GetAltFactor(k, 0);
        s2alt[i] = file.GetAltFactor(k, 1);
        if (codes[i] != 0 && (!aa || k < 2)) {
            s1[i] = h.accelSensitivity[i];
            s2[i] = h.accelReplay[i];
        }
        if (!aa) {
            strainRaw[i] = data[4 + i];
            k1alt[i] = file.GetAltFactor(4 + k, 0);
            k2alt[i] = file.GetAltFactor(4 + k, 1);
            if (codes[i] != 0) {
                k1[i] = h.strainSensitivity[i];
                k2[i] = h.strainReplay[i];
            }
        } else if (k < 2) {
            // In the a-a arrangement the force comes from the second
            // accelerometer pair, gated by the first two pair codes.
            strainRaw[i] = data[2 + i];
            k1alt[i] = file.GetAltFactor(2 + k, 0);
            k2alt[i] = file.GetAltFactor(2 + k, 1);
            if (codes[i] != 0) {
                k1[i] = h.accelSensitivity[2 + i];
                k2[i] = h.accelReplay[2 + i];
            }
        } else {
            strainRaw[i] = data[4 + i];
            k1alt[i] = -1.0f;
            k2alt[i] = -1.0f;
        }
    }
    if (withMode) {
        rec.SetAccelDataEx(mode, accelRaw, s1, s2, s1alt, s2alt);
        rec.SetStrainDataEx(mode, strainRaw, k1, k2, k1alt, k2alt);
    } else {
        rec.SetAccelData(accelRaw, s1, s2, s1alt, s2alt);
        rec.SetStrainData(strainRaw, k1, k2, k1alt, k2alt);
    }
    // The pages only read the record, so its derived curves are brought up
    // to date here for the blow now current.
    rec.SetChannelChoices(m_nCurrentBlow, *m_pChannelSettings);
    rec.UpdateDerivedCurves();
    m_pObserver->blowLoaded(refresh);
    return true;
}

int FrameState::NextValidBlow(int blow) const
{
    const int count = m_TestInfo.m_nBlowCount;
    if (count < 1 || blow < 1 || blow > count)
        return -1;
    for (int n = blow + 1; n <= count; ++n) {
        if (IsBlowValid(n))
            return n;
    }
    for (int n = count; n >= 1; --n) {
        if (IsBlowValid(n))
            return n;
    }
    return -1;
}

int FrameState::NeighbourValidBlow(int blow, int step) const
{
    const int count = m_TestInfo.m_nBlowCount;
    if (step != 1 && step != -1)
        return -1;
    for (int n = blow + step; n >= 1 && n <= count; n += step) {
        if (IsBlowValid(n))
            return n;
    }
    return -1;
}

void FrameState::RefreshSideInfo()
{
    m_pObserver->sidePanelChanged();
}

void FrameState::ShowVmdFileError() const
{
    ShowMessage(ReaderRefusalText(DataFileType::Vmd), "Error", MsgBox::MB_OK);
}
