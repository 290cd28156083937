// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The per-file state's reader of fit result records: the blow record, the
// CASE computation, the signal-matching model and its view's state come
// back from the record.
#include "FrameState.h"

#include "AppSettings.h"
#include "BlowFault.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CForwardSimulation.h"
#include "CChannelSettings.h"
#include "CFitFile.h"
#include "CTvxModel.h"
#include "CTvxResultStore.h"
#include "FitVerdict.h"
#include "FrameObserver.h"
#include "GlobalTables.h"
#include "MatchModelLoad.h"
#include "MessageSink.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>

namespace {

// The letters of the six stored optimisation flags, in file order.
constexpr std::array<char, 6> kFlagLetters = {'R', 'Q', 'J', 'B', 'r', 'q'};

} // namespace

bool FrameState::ReadFitFile(const std::string& path)
{
    // The reader has shown its message when it refuses the file.
    auto rec = std::make_unique<CFitFile>();
    if (!rec->Read(path))
        return false;
    const FitCaseBlock& cb = rec->GetCase();
    const FitWaveBlock& w = rec->GetWave();
    // The reader has refused the sampling and pile values no blow has.
    // A channel whose pair flag is clear has no sensor and may keep 0.
    blowfault::FourFlags accelUsed{};
    blowfault::FourFlags strainUsed{};
    for (std::size_t i = 0; i < 4; ++i) {
        accelUsed[i] = w.accelPair[i] != 0;
        strainUsed[i] = w.strainPair[i] != 0;
    }
    std::string fault =
        blowfault::FourPairGains(w.accelSens, w.accelReplay, w.strainSens, w.strainReplay, accelUsed, strainUsed);
    if (fault.empty())
        fault = blowfault::AnalysedBlow(w.force, w.zv, w.accel, w.strain, w.count, w.waveSpeed, w.density, w.area, false);
    if (!fault.empty())
        return RefuseDamagedRecord(fault);
    const FitSettingsBlock& st = rec->GetSettings();
    const FitSoilBlock& soil = rec->GetSoil();

    m_nCurrentBlow = 1;
    ResetHammerMarks(1);

    // The blow record; the pair flags do not gate the channels here.
    CBlowRecord& blow = *m_pBlowRecord;
    blow.Init(w.density, w.waveSpeed, w.waveSpeed, w.area, w.pileLength, w.count, w.dt, 1.0f);
    blow.SetAreaCopy(w.area);
    CBlowRecord::ChannelSamples accelRaw{};
    CBlowRecord::ChannelSamples strainRaw{};
    for (std::size_t k = 0; k < 4; ++k) {
        accelRaw[k] = w.accel[k].data();
        strainRaw[k] = w.strain[k].data();
    }
    const CBlowRecord::ChannelFactors none = {-1.0f, -1.0f, -1.0f, -1.0f};
    blow.SetAccelData(accelRaw, w.accelSens, w.accelReplay, none, none);
    blow.SetStrainData(strainRaw, w.strainSens, w.strainReplay, none, none);
    blow.SetChannelChoices(m_nCurrentBlow, *m_pChannelSettings);
    blow.UpdateDerivedCurves();
    m_pObserver->blowLoaded(true);

    // The CASE computation, with c_L = c.
    CCaseCalc& calc = *m_pCaseCalc;
    const std::uint8_t betaMethod = appSettings().m_bDefectAutoAnalysis ? 1 : 0;
    calc.SetBetaMethod(betaMethod);
    RestoreCaseChoices(calc, cb.method, cb.lengthLock);
    calc.SetPileParams(w.density, w.waveSpeed, w.waveSpeed, w.area, cb.jc, cb.dropHeight, cb.hammerWeight);
    calc.SetData(w.force.data(), w.zv.data(), w.count, w.dt);
    calc.SetTimes(cb.t0, cb.t1, cb.t2);

    // The model, built from the CASE waves as the analysis command builds
    // it, with the pile damping the stored fit settled on (the automatic fit
    // moves it): a value no pile has gives the default.
    // The stored segments carry their own perimeter, which the model takes
    // too (the area the toe bears on); the pile's length is the stored one,
    // which they fit.
    CTvxModel& model = *m_pTvxModel;
    const float perimeter = StoredPerimeter(*rec);
    LoadModelFromCase(model, calc, w.pileLength, perimeter > 0.0f ? perimeter : kModelPerimeterNotGiven,
                      w.pileDamping >= 0.0f && w.pileDamping <= 1.0f ? w.pileDamping : kDefaultPileDamping);

    // Results kept from another analysis do not belong to this one.
    m_pFitResults->ResetResults();

    // The view starts afresh on the new model.
    m_MatchView.firstSegment = 0;
    m_MatchView.lastSegment = model.GetSegmentCount() - 1;
    m_MatchView.resultMode = false;
    m_MatchView.displayLetter = 'N';

    model.SetShaftModel(st.shaftModel);
    model.SetToeModel(st.toeModel);
    for (std::size_t i = 0; i < kFlagLetters.size(); ++i)
        model.SetOptimiseFlag(kFlagLetters[i], st.optimise[i] != 0, 0);

    m_MatchView.displayLetter = st.matchCurve;
    model.SetMatchCurve(st.matchCurve);

    ApplyFitLayers(*rec, model);
    // The shaft takes its own Qu/Ql ratio where the record keeps it, else
    // the file's one, the toe's.
    ApplyFitSegmentsAndToe(*rec, rec->GetShaftQuRatio().value_or(soil.quRatio), model);
    model.ComputeTopCurves();

    // The record stores no test time: the field says so, rather than take
    // the clock's time of opening for the test's.
    CTestInfo info = rec->GetInfo().ToTestInfo();
    info.m_strTestTime = kNoTestTimeText;
    SetTestInfo(info);

    // What the record does not store is taken as the CASE reader would: the
    // density the stored one. The
    // embedded length is what lies below the stored ground, L in a record
    // that does not know it.
    TestParamBlock block;
    block.pileLength = w.pileLength;
    block.embeddedLength = w.pileLength - model.GetGradeDepth();
    block.testLength = w.pileLength;
    block.area = w.area;
    block.waveSpeed = w.waveSpeed;
    block.overallWaveSpeed = w.waveSpeed;
    block.jc = cb.jc;
    block.accelSensitivity = w.accelSens;
    block.accelReplay = w.accelReplay;
    block.strainSensitivity = w.strainSens;
    block.strainReplay = w.strainReplay;
    for (std::size_t k = 0; k < 4; ++k) {
        block.accelPair[k] = w.accelPair[k] != 0;
        block.strainPair[k] = w.strainPair[k] != 0;
    }
    block.density = w.density;
    block.ratio = 0.02f;
    block.ratedEnergy = cb.ratedEnergy;
    block.dropHeight = cb.dropHeight;
    block.hammerWeight = cb.hammerWeight;
    block.testTime = ResultTestTimeSeconds(m_TestInfo.m_strTestDate, m_TestInfo.m_strTestTime);
    block.sectionShape = 2;
    block.sectionDims = {1.0f, 1.0f, 0.1f, 0.0f};
    // The perimeter is the one the stored segments hold, which the next
    // analysis builds its segments and its toe's bound from; the stand-in
    // section's (4 m) would change both.
    block.perimeter = perimeter > 0.0f ? perimeter : GetSectionPerimeter(2, 1.0f, 1.0f, 0.1f, 0.0f);
    ApplyTestParams(block);

    m_pObserver->fileTreeChanged();
    RefreshSideInfo();
    SetFunctionMode(ModeMatchAnalysis);

    if (st.fitWindow == 0) {
        model.ResetOptimiseRange();
        m_MatchView.fitWindow = false;
    } else {
        model.SetOptimiseRange(st.firstSegment, st.lastSegment);
        m_MatchView.fitWindow = true;
    }

    RefreshSideInfo();
    m_MatchView.firstSegment = st.firstSegment;
    m_MatchView.lastSegment = st.lastSegment;
    model.SetMatchCurve(st.matchCurve);
    // The view's Calculate: one simulation and its match quality.
    model.Run();
    m_FitReopen.mqStored = w.matchQuality;
    m_FitReopen.mq = model.GetMatchQuality();
    m_FitReopen.differs = !(std::fabs(m_FitReopen.mq - m_FitReopen.mqStored) <= FitReopenCheck::kNoticeMargin);
    const bool chinese = g_UiLanguage != 1;
    m_FitReopen.noResult = LeftPhysicalSentence(FindToeMobilisation(model), chinese);
    m_pObserver->matchModelRestored();
    m_strFilePath = path;
    UpdateTitle();
    // What was read otherwise than stored, and a fit this model does not
    // reproduce, are said in one message; a model that left the physical is
    // said as a warning, since what it computes is no result.
    std::string notice = rec->GetNotice();
    if (!m_FitReopen.noResult.empty()) {
        // The record opens, so that its soil can be seen and mended; what
        // the model computes of it is no result.
        ShowLeftPhysical(m_FitReopen.noResult, chinese, notice);
    } else {
        if (m_FitReopen.differs)
            notice += (notice.empty() ? "" : "\n\n") + m_FitReopen.Notice(chinese);
        if (!notice.empty())
            ShowMessage(notice, chinese ? "提示" : "Information", MsgBox::MB_OK | MsgBox::MB_ICONINFORMATION);
    }
    return true;
}

std::string FrameState::MatchNoResult() const
{
    if ((m_nFunctionMode != ModeMatchAnalysis && m_nFunctionMode != ModeMatchResult) || !m_MatchView.resultMode)
        return {};
    return LeftPhysicalSentence(FindToeMobilisation(*m_pTvxModel), g_UiLanguage != 1);
}

std::string FrameState::FitReopenCheck::Notice(bool chinese) const
{
    const auto fixed = [](float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
        return std::string(text);
    };
    if (chinese) {
        return "此拟合结果是用另一种模型得到的：文件中保存的拟合质量为 " + fixed(mqStored) +
               "，本程序的模型由所存的土参数算得 " + fixed(mq) +
               "。图中的曲线按本程序的模型计算；点击“自动拟合”可用本程序的模型重新拟合。";
    }
    return "This fit was made with another model: the file stores a match quality of " + fixed(mqStored) +
           ", and this program's model gives its stored soil " + fixed(mq) +
           ". Its curves are computed with this program's model; Auto Calculate fits it again.";
}
