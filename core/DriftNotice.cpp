// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DriftNotice.h"

#include "BlowRuns.h"
#include "CAccelChannel.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "StaticCapacity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// How far the correction moved ZV by 2L/c, in kN and in per cent of its
// peak: the figures every notice of it gives.
std::string ZvMovedFigures(const DriftNotice& notice, bool chinese)
{
    char text[96];
    std::snprintf(text, sizeof text, chinese ? "%.0f kN（峰值的 %.0f%%）" : "%.0f kN (%.0f %% of its peak)",
                  static_cast<double>(notice.zvMoved), 100.0 * static_cast<double>(notice.share));
    return text;
}

} // namespace

DriftNotice FindDriftNotice(const CBlowRecord& blow, const CCaseCalc& calc)
{
    DriftNotice notice;
    const CWaveSeries& zv = calc.GetZVSeries();
    for (int i = 0; i < zv.GetCount(); ++i)
        notice.zvPeak = std::max(notice.zvPeak, std::fabs(zv.ValueAt(i)));
    const int at = calc.GetReflectIndex();
    float sum = 0.0f;
    float atEnd = 0.0f;
    float tail = 0.0f;
    int channels = 0;
    for (int k = 0; k < 4; ++k) {
        // The channels the blow's velocity is made of: one that recorded
        // nothing moved nothing and would halve the figures.
        const CAccelChannel* ch = blow.GetAccelChannel(k);
        if (ch == nullptr || !ch->IsMeasured())
            continue;
        sum += ch->GetDriftZvRemovedAt(at);
        const std::vector<float> removed = ch->GetDriftDisplacementRemoved();
        if (!removed.empty()) {
            atEnd += removed.back();
            // As DFN reads most records: the mean of the last 100 samples.
            const std::size_t n = std::min<std::size_t>(removed.size(), 100);
            float mean = 0.0f;
            for (std::size_t i = removed.size() - n; i < removed.size(); ++i)
                mean += removed[i];
            tail += mean / static_cast<float>(n);
        }
        ++channels;
    }
    if (channels > 0) {
        notice.setMovedAtEnd = atEnd / static_cast<float>(channels);
        notice.setMovedTail = tail / static_cast<float>(channels);
    }
    if (channels == 0 || !(notice.zvPeak > 0.0f))
        return notice;
    notice.zvMoved = std::fabs(sum / static_cast<float>(channels));
    notice.share = notice.zvMoved / notice.zvPeak;
    notice.mayEndBeforeRest = std::isfinite(notice.share) && notice.share > kDriftNoticeShare;
    return notice;
}

std::string DriftNoticeText(const DriftNotice& notice, bool chinese)
{
    if (!notice.mayEndBeforeRest)
        return {};
    const std::string figures = ZvMovedFigures(notice, chinese);
    if (chinese)
        return "记录可能在桩停止运动之前结束：速度漂移修正在 2L/c 处使 ZV 改变了 " + figures + "。";
    return "The record may end before the pile came to rest: the velocity drift correction moved ZV by " + figures
           + " by 2L/c.";
}

bool IsNoSet(float dfn)
{
    return dfn < -0.005f;
}

std::string DriftSetNote(float dfn, const DriftNotice& notice, bool lastSample, bool chinese)
{
    char text[320];
    const float setMoved = notice.SetMoved(lastSample);
    const double moved = static_cast<double>(setMoved);
    const bool corrected = std::fabs(setMoved) >= 0.005f;
    if (IsNoSet(dfn)) {
        if (chinese && corrected)
            std::snprintf(text, sizeof text, "* DFN 小于 0：不是贯入度（打入的桩不会上升）：速度漂移修正使其改变了 %.2f mm。",
                          -moved);
        else if (chinese)
            std::snprintf(text, sizeof text, "* DFN 小于 0：不是贯入度（打入的桩不会上升）：速度记录有漂移。");
        else if (corrected)
            std::snprintf(text, sizeof text,
                          "* DFN below 0: no set (a driven pile does not come up): the velocity drift correction "
                          "moved it by %.2f mm.",
                          -moved);
        else
            std::snprintf(text, sizeof text,
                          "* DFN below 0: no set (a driven pile does not come up): the velocity record drifts.");
        return text;
    }
    const float before = dfn + setMoved;
    const float larger = std::max(std::fabs(dfn), std::fabs(before));
    if (!(std::fabs(setMoved) >= 0.1f && std::fabs(setMoved) >= kDriftSetShare * larger))
        return {};
    if (chinese)
        std::snprintf(text, sizeof text, "DFN：速度漂移修正使其由 %.2f mm 变为 %.2f mm。", static_cast<double>(before),
                      static_cast<double>(dfn));
    else
        std::snprintf(text, sizeof text, "DFN: the velocity drift correction moved it from %.2f mm to %.2f mm.",
                      static_cast<double>(before), static_cast<double>(dfn));
    return text;
}

std::string DriftCapacityNote(const DriftNotice& notice, bool chinese)
{
    if (!notice.mayEndBeforeRest)
        return NoCapacityNote(chinese);
    const std::string figures = ZvMovedFigures(notice, chinese);
    if (chinese)
        return "* 小于 0：不是承载力：速度漂移修正在 2L/c 处使 ZV 改变了 " + figures + "，或阻尼系数 Jc 对本次锤击过大。";
    return "* Below 0: not a capacity: the velocity drift correction moved ZV by " + figures
           + " by 2L/c, or the damping factor Jc is too high for this blow.";
}

std::string DriftIntegrityNote(const DriftNotice& notice, bool chinese)
{
    if (!notice.mayEndBeforeRest)
        return {};
    char text[320];
    const double percent = 100.0 * static_cast<double>(notice.share);
    if (chinese)
        std::snprintf(text, sizeof text,
                      "完整性由速度漂移修正改变了 %.0f%% 的 ZV 读出：其缺陷可能来自修正而非桩身。", percent);
    else
        std::snprintf(text, sizeof text,
                      "The integrity is read on a ZV the velocity drift correction moved by %.0f %% of its peak: a "
                      "defect it reads may be the correction's, not the pile's.",
                      percent);
    return text;
}

std::string DriftFitNote(const DriftNotice& notice, bool chinese)
{
    if (!(std::isfinite(notice.share) && notice.share > kDriftFitShare))
        return {};
    const std::string figures = ZvMovedFigures(notice, chinese);
    if (chinese)
        return "速度漂移修正在 2L/c 处使 ZV 改变了 " + figures
               + "，超出拟合所能区分的范围：拟合的是修正后的曲线，土参数可能相差同样多。";
    return "The velocity drift correction moved ZV by " + figures
           + " by 2L/c, more than a fit can tell from the soil: the fit matched the corrected waves, and its soil "
             "may be off by as much.";
}

std::string DriftNoticeBlowsText(const std::vector<BlowDriftNotice>& blows, bool chinese)
{
    std::vector<int> named;
    const DriftNotice* largest = nullptr;
    for (const BlowDriftNotice& b : blows) {
        if (!b.notice.mayEndBeforeRest)
            continue;
        named.push_back(b.blow);
        if (largest == nullptr || b.notice.share > largest->share)
            largest = &b.notice;
    }
    if (largest == nullptr)
        return {};
    const std::string list = BlowRunsText(named, chinese);
    // The list may be long (a record holds up to 2,000 blows): the
    // sentence is built around it, not printed into a fixed buffer.
    const std::string figures = ZvMovedFigures(*largest, chinese);
    if (chinese)
        return "锤击 " + list + " 的记录可能在桩停止运动之前结束：速度漂移修正在 2L/c 处使 ZV 改变了最多 " + figures + "。";
    const bool one = named.size() == 1;
    return (one ? "The record of blow " : "The records of blows ") + list +
           " may end before the pile came to rest: the velocity drift correction moved ZV by up to " + figures
           + " by 2L/c.";
}
