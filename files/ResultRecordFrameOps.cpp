// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The per-file state's Save Result Record: the live CASE computation or
// signal-matching model written as a result record, and the analysis
// history that every saved CASE record joins.
#include "FrameState.h"

#include "AnsiField.h"
#include "AppSettings.h"
#include "CAnalysisRecordFile.h"
#include "CBlowRecord.h"
#include "CCasFile.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "CFitFile.h"
#include "CReportPileItem.h"
#include "CTvxModel.h"
#include "FileErrorMessage.h"
#include "FrameObserver.h"
#include "MathOperation.h"
#include "MessageSink.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace {

// Tolerance used by StoredMarker to recognise the -1 that marks a missing marker.
constexpr float kEps = 0.0001f;
// The letters of the six stored optimisation flags, in file order.
constexpr std::array<char, 6> kFlagLetters = {'R', 'Q', 'J', 'B', 'r', 'q'};
// Letters whose default upper and lower bounds fill the toe's six bound fields, two per letter.
constexpr std::array<char, 3> kBoundLetters = {'R', 'Q', 'J'};

// Samples 0..n-1 of channel k's curve; 0 for a channel without data.
template <std::size_t N>
void CopyChannelCurves(const CBlowRecord& blow, int n, std::array<std::array<float, N>, 4>& accel,
                       std::array<std::array<float, N>, 4>& strain)
{
    // The count is clamped to 0..N. A negative n copies nothing, and an n above N stops at the
    // array's end.
    const int count = std::clamp(n, 0, static_cast<int>(N));
    for (int k = 0; k < CBlowRecord::kChannels; ++k) {
        const auto c = static_cast<std::size_t>(k);
        // Both arrays are zeroed first. Samples past the count, and channels without a shown,
        // valid curve, are therefore stored as 0.
        accel[c].fill(0.0f);
        strain[c].fill(0.0f);
        const CAccelChannel* a = blow.GetAccelChannel(k);
        const CCurveRef* accelCurve = a != nullptr && a->HasCurveToShow() ? a->GetAccelCurve() : nullptr;
        if (accelCurve != nullptr && accelCurve->IsValid()) {
            for (int i = 0; i < count; ++i)
                accel[c][static_cast<std::size_t>(i)] = accelCurve->GetSeries()->ValueAt(i);
        }
        const CStrainChannel* e = blow.GetStrainChannel(k);
        const CCurveRef* strainCurve = e != nullptr && e->HasCurveToShow() ? e->GetStrainCurve() : nullptr;
        if (strainCurve != nullptr && strainCurve->IsValid()) {
            for (int i = 0; i < count; ++i)
                strain[c][static_cast<std::size_t>(i)] = strainCurve->GetSeries()->ValueAt(i);
        }
    }
}

std::array<std::uint32_t, 4> PairFlags(const std::array<bool, 4>& pairs)
{
    // Each true pair becomes 1 and each false becomes 0, the word form the record stores.
    std::array<std::uint32_t, 4> flags{};
    for (std::size_t k = 0; k < flags.size(); ++k)
        flags[k] = pairs[k] ? 1u : 0u;
    return flags;
}

// A marker stored as its time after t1, -1 standing for none.
float StoredMarker(const CCaseCalc& calc, float t)
{
    // A marker within kEps of -1 (for example -1.00005) is stored as none. Any other time is
    // converted to its time after the peak.
    return MathOperation::IsEqual(t, -1.0f, kEps) ? -1.0f : calc.GetTimeAfterPeak(t);
}

} // namespace

bool FrameState::SaveResultRecord(const std::string& path)
{
    // Only the two CASE modes and the two matching modes write a record. Any other mode returns
    // false before any state is touched.
    const int mode = m_nFunctionMode;
    const bool caseRecord = mode == ModeCaseAnalysis || mode == ModeCaseResult;
    const bool fitRecord = mode == ModeMatchAnalysis || mode == ModeMatchResult;
    if (!caseRecord && !fitRecord)
        return false;

    // The saving flag is raised before edits are committed and lowered on both return paths after
    // it.
    m_bSaving = true;
    // Pending edits are committed first so the values written include them.
    m_pObserver->commitEdits();
    // A text cut by its field is said before anything is written, as Save
    // As says it.
    if (!ConfirmResultRecordLosses(path)) {
        m_bSaving = false;
        return false;
    }
    const CCaseCalc& calc = *m_pCaseCalc;
    const CBlowRecord& blow = *m_pBlowRecord;
    const TestParamBlock& p = m_TestParams;
    // The channel settings are indexed one below the current blow number, so blow 3 reads index 2.
    const int blowIndex = m_nCurrentBlow - 1;
    bool written = false;

    ResultInfoBlock info;
    info.SetFromTestInfo(m_TestInfo);

    if (caseRecord) {
        ResultTagBlock tag;
        tag.SetTagText(CCasFile::kTag);
        // The version word is 2 in sensor mode 1 and 1 otherwise.
        tag.version = appSettings().m_nSensorMode == 1 ? 2u : 1u;

        CasTimeBlock time;
        SetAnsiField(time.testTime, m_TestInfo.m_strTestTime);

        // About 164 KB: not on the stack.
        const auto data = std::make_unique<CasDataBlock>();
        data->length = calc.GetLength();
        data->area = calc.GetArea();
        data->waveSpeed = calc.GetMaterialWaveSpeed();
        data->density = calc.GetDensity();
        data->ratedEnergy = p.ratedEnergy;
        data->dropHeight = p.dropHeight;
        data->hammerWeight = p.hammerWeight;
        data->dt = calc.GetDt();
        data->count = calc.GetCount();
        // The copy stops at kMaxSamples, and at zero for a negative count. The channel curves
        // below use the same n.
        const int n = std::clamp(data->count, 0, CasDataBlock::kMaxSamples);
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            data->force[k] = calc.GetForceSeries().ValueAt(i);
            data->zv[k] = calc.GetZVSeries().ValueAt(i);
        }
        CopyChannelCurves(blow, n, data->accel, data->strain);
        data->jc = calc.GetJc();
        data->method = calc.GetMethod();
        data->lengthLock = calc.GetLengthLock();
        data->t0 = calc.GetOnsetTime();
        data->t1 = calc.GetPeakTime();
        data->t2 = calc.GetReflectTime();
        // Replay factors come from the blow's channel settings, not the parameter block. Entries
        // 0-3 are the accelerometers' and 4-7 the strain gauges'.
        const CChannelSettings::Factors replay = m_pChannelSettings->GetBlowAdjustFactors(blowIndex);
        for (std::size_t k = 0; k < 4; ++k) {
            data->accelReplay[k] = replay[k];
            data->strainReplay[k] = replay[k + 4];
        }
        data->accelSens = p.accelSensitivity;
        data->accelPair = PairFlags(p.accelPair);
        data->strainSens = p.strainSensitivity;
        data->strainPair = PairFlags(p.strainPair);
        // The blow's channel choices decide which channels of a pair count.
        int accelChoice = m_pChannelSettings->GetBlowAccelChoice(blowIndex);
        int strainChoice = m_pChannelSettings->GetBlowStrainChoice(blowIndex);
        SyncChannelPairs(*data, accelChoice, strainChoice, PairsToFlags);

        CasParamBlock params;
        params.pileLength = p.pileLength;
        params.embeddedLength = p.embeddedLength;
        GetSectionMm(p, params.sectionShape, params.sectionMm);
        // The blow it was made from, shown again when the record is opened.
        params.blowNumber = GetShownBlow();
        params.blowCount = GetShownBlowCount();

        CasResultBlock result;
        // Both defect markers are stored relative to the peak, or as -1 when absent.
        result.defectTime = StoredMarker(calc, calc.GetDefectTime());
        result.integrityClass = calc.GetIntegrityClass();
        result.onsetTime = StoredMarker(calc, calc.GetDefectOnset());
        result.betaMethod = appSettings().m_bDefectAutoAnalysis ? 1 : 0;
        result.standard = appSettings().m_nStandard;

        const auto rec = std::make_unique<CCasFile>();
        rec->SetMainBlocks(tag, info, *data);
        rec->SetExtraBlocks(time, params, result);
        // The history is appended only after the record file was written successfully.
        written = rec->Write(path);
        // The record is saved; a history that could not take it is told,
        // so that the engineer does not look for it there.
        int error = 0;
        // A failed history append only warns. The save still counts as done and written stays
        // true.
        if (written && !AppendAnalysisRecord(*rec, path, &error)) {
            ShowMessage((g_UiLanguage == 1 ? "The analysis history was not updated:\n" : "分析历史记录未更新：\n")
                            + FileErrorText(CAnalysisRecordFile::GetPath(), error),
                        "Tarvex", MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
        }
    } else {
        // A matching record is built with its blow data and written in one step.
        written = MakeFitRecord(true)->Write(path);
    }

    // The baseline is retaken only when the file was written, so a failed save leaves the previous
    // baseline in place.
    m_bSaving = false;
    if (written)
        TakeAnalysisBaseline();
    return written;
}

std::unique_ptr<CFitFile> FrameState::MakeFitRecord(bool withBlowData) const
{
    const CCaseCalc& calc = *m_pCaseCalc;
    const CBlowRecord& blow = *m_pBlowRecord;
    const TestParamBlock& p = m_TestParams;
    ResultInfoBlock info;
    info.SetFromTestInfo(m_TestInfo);
    const CTvxModel& model = *m_pTvxModel;
    // The file's writer puts its own tag; a record kept in memory carries
    // this one.
    ResultTagBlock tag;
    tag.SetTagText("TarvexFit");
    tag.version = 1;

    FitCaseBlock cb;
    cb.jc = calc.GetJc();
    cb.method = calc.GetMethod();
    cb.lengthLock = calc.GetLengthLock();
    // Without blow data, energy, drop height and hammer weight keep the block's initial values.
    // The channel curves and the wave block's rated energy below are skipped as well.
    if (withBlowData) {
        cb.ratedEnergy = p.ratedEnergy;
        cb.dropHeight = p.dropHeight;
        cb.hammerWeight = p.hammerWeight;
    }
    cb.t0 = calc.GetOnsetTime();
    cb.t1 = calc.GetPeakTime();
    cb.t2 = calc.GetReflectTime();

    // The measured waves at the record's sample interval, the one the
    // channel curves stored beside them are sampled at.
    const auto w = std::make_unique<FitWaveBlock>();
    const std::span<const float> force = model.GetMeasuredForceSamples();
    const std::span<const float> zv = model.GetMeasuredZvSamples();
    w->dt = model.GetSampleDt();
    // The stored count is the number of measured force samples, while the copy stops at the
    // block's capacity.
    w->count = static_cast<int>(force.size());
    const int n = std::clamp(w->count, 0, FitWaveBlock::kMaxSamples);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        w->force[k] = force[k];
        w->zv[k] = zv[k];
    }
    if (withBlowData) {
        CopyChannelCurves(blow, n, w->accel, w->strain);
        w->ratedEnergy = p.ratedEnergy;
    }
    w->shaftResistance = model.GetShaftResistance();
    w->toeResistance = model.GetToeResistance();
    w->totalResistance = model.GetTotalResistance();
    w->matchQuality = model.GetMatchQuality();
    w->density = model.GetDensity();
    w->waveSpeed = model.GetImpedanceWaveSpeed();
    w->area = model.GetArea();
    w->pileLength = model.GetPileLength();
    w->pileDamping = model.GetPileDamping();
    w->accelSens = p.accelSensitivity;
    w->accelReplay = p.accelReplay;
    w->accelPair = PairFlags(p.accelPair);
    w->strainSens = p.strainSensitivity;
    w->strainReplay = p.strainReplay;
    w->strainPair = PairFlags(p.strainPair);

    FitSettingsBlock st;
    st.shaftModel = model.GetShaftModel();
    st.toeModel = model.GetToeModel();
    // One flag per letter, in the order kFlagLetters lists them.
    for (std::size_t i = 0; i < kFlagLetters.size(); ++i)
        st.optimise[i] = model.IsOptimised(kFlagLetters[i]) ? 1 : 0;
    st.fitWindow = m_MatchView.fitWindow ? 1u : 0u;
    st.firstSegment = m_MatchView.firstSegment;
    st.lastSegment = m_MatchView.lastSegment;
    st.matchCurve = model.GetMatchCurve();

    FitSoilBlock soil;
    for (int i = 0; i < FitSoilBlock::kLayers; ++i) {
        const auto k = static_cast<std::size_t>(i);
        soil.thickness[k] = model.GetLayerThickness(i);
        soil.upperR[k] = model.GetLayerUpper('R', i);
        soil.lowerR[k] = model.GetLayerLower('R', i);
        soil.upperQ[k] = model.GetLayerUpper('Q', i);
        soil.lowerQ[k] = model.GetLayerLower('Q', i);
        soil.upperJ[k] = model.GetLayerUpper('J', i);
        soil.lowerJ[k] = model.GetLayerLower('J', i);
    }
    soil.shaftRuRatio = model.GetShaftRuRatio();
    soil.shaftRnRatio = model.GetShaftRnRatio();
    // The format's Qu/Ql field is the toe's; the shaft's goes beside the
    // tag (CFitFile::SetShaftQuRatio).
    soil.quRatio = model.GetToeQuRatio();
    soil.toeGap = model.GetToeValue('G');
    soil.toeR = model.GetToeValue('R');
    soil.toeQ = model.GetToeValue('Q');
    soil.toeJ = model.GetToeValue('J');
    soil.toeRnRatio = model.GetToeRnRatio();
    soil.toePlugWeight = model.GetToeValue('M');
    soil.toeRadiationWeight = model.GetToeValue('m');
    soil.toeRadiationDamping = model.GetToeValue('j');
    soil.gradeDepth = model.GetGradeDepth();
    // Pointers pair each bound letter with its fields: R fills slots 0 and 1, Q fills 2 and 3, and
    // J fills 4 and 5 (upper, then lower).
    std::array<float*, 6> toeBounds = {&soil.toeUpperR, &soil.toeLowerR, &soil.toeUpperQ,
                                       &soil.toeLowerQ, &soil.toeUpperJ, &soil.toeLowerJ};
    for (std::size_t i = 0; i < kBoundLetters.size(); ++i) {
        *toeBounds[2 * i] = model.GetDefaultUpper(kBoundLetters[i]);
        *toeBounds[2 * i + 1] = model.GetDefaultLower(kBoundLetters[i]);
    }
    soil.layerCount = model.GetLayerCount();
    // A negative segment count is treated as zero, so every segment array below is stored empty.
    const int segments = std::max(model.GetSegmentCount(), 0);
    soil.segmentCount = segments;

    auto rec = std::make_unique<CFitFile>();
    rec->SetBlocks(tag, info, cb, *w, st, soil);
    rec->SetShaftQuRatio(model.GetShaftQuRatio());
    // Each of the record's per-segment arrays gets one value per segment for the letter at its
    // index.
    for (int k = 0; k < CFitFile::kArrays; ++k) {
        const char letter = CFitFile::kSegmentLetters[static_cast<std::size_t>(k)];
        std::vector<float> values(static_cast<std::size_t>(segments));
        for (int i = 0; i < segments; ++i)
            values[static_cast<std::size_t>(i)] = model.GetSegmentValue(letter, i);
        rec->SetSegmentValues(k, std::move(values));
    }
    return rec;
}

bool FrameState::AppendAnalysisRecord(const CCasFile& record, const std::string& savedPath, int* error) const
{
    // The history entry takes the record's pile information, the file the analysis came from, the
    // saved result's path and file type 0. On failure, the error code goes through error.
    CReportPileItem item;
    record.GetPileItemInfo(item);
    item.SetOriginalFile(m_strFilePath);
    item.SetAnalysisFile(savedPath);
    item.SetFileType(0);
    return CAnalysisRecordFile::AppendRecord(item, error);
}
