// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A W01 file keeps the samples in 16-bit counts, a numbered text file the
// velocity in whole counts: the drift corrections of a record that ends
// before the pile comes to rest are worked out in the copy from the
// rounded samples, and a count at the sample the acceleration's correction
// ramps to moves its figures (a record cut from 2,048 samples: ZV moved by
// 649 kN by 2L/c, its .000 copy 676 kN). Such a copy is written and read
// back in a scratch folder, and what it would state otherwise is named
// before the file is written.
#include "FrameState.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "DataFileType.h"
#include "DriftNotice.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "ResultSummary.h"
#include "SaveAsChoice.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

float KiloNewtons(float kN)
{
    return kN;
}

// What a frame states of the drift corrections: the notice and DFN's note,
// and the figures they give.
struct CopyDriftStatement {
    std::string notice;
    std::string setNote;
    float zvMoved = 0.0f; // kN
    std::string dfn;      // mm, as the summary gives it
};

// As the result summary states them, by the rules of the file type.
CopyDriftStatement DriftStatementOf(const FrameState& frame, int fileType)
{
    const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(frame);
    const DriftNotice notice = FindDriftNotice(frame.GetBlowRecord(), *calc);
    const ResultSummary s = FormatResultSummary(*calc, frame.GetShownBlow(), fileType, KiloNewtons, notice);
    return {s.drift, s.setNote, notice.zvMoved, s.dfn};
}

} // namespace

std::string FrameState::CopyDriftLine(const SaveAsChoice& choice)
{
    const bool numbered = choice.m_nFormat == SaveAsChoice::Numbered;
    if ((!numbered && choice.m_nFormat != SaveAsChoice::W01) || !m_pBlowRecord || m_pBlowRecord->GetCount() < 1)
        return {};
    if (!EnsureTempFolder())
        return {};
    const CopyDriftStatement here = DriftStatementOf(*this, appSettings().m_nFileType);
    const std::string path =
        GetTempFolder() + "/save-as-copy-" + std::to_string(::getpid()) + (numbered ? ".000" : ".W01");

    // The scratch copy says nothing of itself, and its reader's settings
    // are not the program's.
    const FirstMessageSink quiet(FirstMessageSink::Scope::Thread);
    const AppSettings settings = appSettings();
    std::optional<CopyDriftStatement> copy;
    const bool written = numbered ? SaveAs000File(path, choice.m_nStrainF1, choice.m_nStrainF2,
                                                  choice.m_nAccelZv1, choice.m_nAccelZv2)
                                  : SaveAsW01File(path, choice.m_nStrainF1, choice.m_nStrainF2,
                                                  choice.m_nAccelZv1, choice.m_nAccelZv2);
    if (written) {
        // Large fixed arrays: kept off the stack.
        const auto read = std::make_unique<FrameState>();
        if (numbered ? read->Read000File(path) : read->ReadW01File(path))
            copy = DriftStatementOf(*read, numbered ? DataFileType::Numbered : DataFileType::W01);
    }
    std::remove(path.c_str());
    appSettings() = settings;
    if (!copy || (copy->notice == here.notice && copy->setNote == here.setNote))
        return {};

    char line[400];
    if (g_UiLanguage == 1)
        std::snprintf(line, sizeof line,
                      "Drift correction (worked out in the copy from the samples as the format rounds them: ZV moved "
                      "by %.0f kN by 2L/c, here %.0f kN; DFN %s mm, here %s mm)",
                      static_cast<double>(copy->zvMoved), static_cast<double>(here.zvMoved), copy->dfn.c_str(),
                      here.dfn.c_str());
    else
        std::snprintf(line, sizeof line,
                      "漂移修正（副本按该格式取整后的采样点计算：ZV 在 2L/c 处移动 %.0f kN，本记录为 %.0f kN；"
                      "DFN 为 %s mm，本记录为 %s mm）",
                      static_cast<double>(copy->zvMoved), static_cast<double>(here.zvMoved), copy->dfn.c_str(),
                      here.dfn.c_str());
    return line;
}
