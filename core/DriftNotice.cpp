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
// peak: the figures every sentence of it gives.
std::string ZvMovedFigures(const DriftNotice& notice, bool chinese)
{
    char text[96];
    std::snprintf(text, sizeof text, chinese ? "%.0f kN（峰值的 %.1f%%）" : "%.0f kN (%.1f %% of its peak)",
                  static_cast<double>(notice.zvMoved), 100.0 * static_cast<double>(notice.share));
    return text;
}

// Sentences one after the other, as each language joins them.
std::string Joined(const std::string& first, const std::string& second, bool chinese)
{
    if (first.empty() || second.empty())
        return first + second;
    return first + (chinese ? "" : " ") + second;
}

} // namespace

bool DriftNotice::CorrectionSaid() const
{
    return std::isfinite(share) && share >= kDriftSaidShare;
}

DriftNotice FindDriftNotice(const CBlowRecord& blow, const CCaseCalc& calc)
{
    DriftNotice notice;
    const CWaveSeries& zv = calc.GetZVSeries();
    for (int i = 0; i < zv.GetCount(); ++i)
        notice.zvPeak = std::max(notice.zvPeak, std::fabs(zv.ValueAt(i)));
    const int at = calc.GetReflectIndex();
    bool moving = false;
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
        moving = moving || ch->EndsBeforeRest();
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
    notice.mayEndBeforeRest = moving;
    if (channels > 0) {
        notice.setMovedAtEnd = atEnd / static_cast<float>(channels);
        notice.setMovedTail = tail / static_cast<float>(channels);
    }
    if (channels == 0 || !(notice.zvPeak > 0.0f))
        return notice;
    notice.zvMoved = std::fabs(sum / static_cast<float>(channels));
    notice.share = notice.zvMoved / notice.zvPeak;
    return notice;
}

std::string DriftNoticeText(const DriftNotice& notice, bool chinese)
{
    std::string moving;
    if (notice.mayEndBeforeRest)
        moving = chinese ? "记录可能在桩停止运动之前结束：速度按实测计算，未作漂移修正。"
                         : "The record may end before the pile came to rest: its velocity is worked as measured, "
                           "without a drift correction.";
    std::string corrected;
    if (notice.CorrectionSaid()) {
        const std::string figures = ZvMovedFigures(notice, chinese);
        corrected = chinese ? "速度漂移修正自冲击起扣除了加速度计的零点偏移：在 2L/c 处使 ZV 改变了 " + figures + "。"
                            : "The velocity drift correction took off an accelerometer offset from the impact on: it "
                              "moved ZV by " +
                                  figures + " by 2L/c.";
    }
    return Joined(moving, corrected, chinese);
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
        if (chinese && notice.mayEndBeforeRest)
            std::snprintf(text, sizeof text, "* DFN 小于 0：不是贯入度（打入的桩不会上升）：记录可能在桩停止运动之前结束。");
        else if (notice.mayEndBeforeRest)
            std::snprintf(text, sizeof text,
                          "* DFN below 0: no set (a driven pile does not come up): the record may end before the pile "
                          "came to rest.");
        else if (chinese && corrected)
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
    if (chinese)
        return "* 小于 0：不是承载力：阻尼系数 Jc 对本次锤击过大，或记录可能在桩停止运动之前结束，含有未修正的漂移。";
    return "* Below 0: not a capacity: the damping factor Jc is too high for this blow, or the record, which may end "
           "before the pile came to rest, holds a drift no correction took off.";
}

std::string DriftIntegrityNote(const DriftNotice& notice, bool chinese)
{
    if (!notice.mayEndBeforeRest && notice.CorrectionSaid()) {
        const std::string figures = ZvMovedFigures(notice, chinese);
        if (chinese)
            return "完整性在速度漂移修正于 2L/c 处改变了 " + figures + " 的 ZV 上读出：其缺陷可能来自修正而非桩身。";
        return "The integrity is read on a ZV the velocity drift correction moved by " + figures +
               " by 2L/c: a defect it reads may be the correction's, not the pile's.";
    }
    if (!notice.mayEndBeforeRest)
        return {};
    if (chinese)
        return "完整性在未作漂移修正的 ZV 上读出（记录可能在桩停止运动之前结束）：其缺陷可能来自加速度计的漂移而非桩身。";
    return "The integrity is read on a ZV with no drift correction (the record may end before the pile came to rest): "
           "a defect it reads may be the accelerometer's drift, not the pile's.";
}

std::string DriftFitNote(const DriftNotice& notice, bool chinese)
{
    std::string moving;
    if (notice.mayEndBeforeRest)
        moving = chinese ? "记录可能在桩停止运动之前结束：拟合的是实测曲线，未作漂移修正，其土参数和静载试验带有记录中的任何漂移。"
                         : "The record may end before the pile came to rest: the fit matched the waves as measured, "
                           "without a drift correction, and its soil and load test carry any drift the record holds.";
    std::string corrected;
    if (notice.CorrectionSaid()) {
        const std::string figures = ZvMovedFigures(notice, chinese);
        corrected = chinese ? "拟合的是经速度漂移修正的曲线：修正在 2L/c 处使 ZV 改变了 " + figures +
                                  "，其土参数和静载试验随之改变。"
                            : "The fit matched the waves the velocity drift correction moved: it moved ZV by " +
                                  figures + " by 2L/c, and the soil and load test with it.";
    }
    return Joined(moving, corrected, chinese);
}

std::string DriftNoticeBlowsText(const std::vector<BlowDriftNotice>& blows, bool chinese)
{
    std::vector<int> named;
    for (const BlowDriftNotice& b : blows) {
        if (b.notice.mayEndBeforeRest)
            named.push_back(b.blow);
    }
    if (named.empty())
        return {};
    const std::string list = BlowRunsText(named, chinese);
    // The list may be long (a record holds up to 2,000 blows): the
    // sentence is built around it, not printed into a fixed buffer.
    if (chinese)
        return "锤击 " + list + " 的记录可能在桩停止运动之前结束：速度按实测计算，未作漂移修正。";
    const bool one = named.size() == 1;
    return (one ? "The record of blow " : "The records of blows ") + list +
           " may end before the pile came to rest: " + (one ? "its velocity is" : "their velocities are") +
           " worked as measured, without a drift correction.";
}
