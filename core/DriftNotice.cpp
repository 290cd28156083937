// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DriftNotice.h"

#include "BlowRuns.h"
#include "CAccelChannel.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

DriftNotice FindDriftNotice(const CBlowRecord& blow, const CCaseCalc& calc)
{
    DriftNotice notice;
    const CWaveSeries& zv = calc.GetZVSeries();
    for (int i = 0; i < zv.GetCount(); ++i)
        notice.zvPeak = std::max(notice.zvPeak, std::fabs(zv.ValueAt(i)));
    const int at = calc.GetReflectIndex();
    float sum = 0.0f;
    int channels = 0;
    for (int k = 0; k < 4; ++k) {
        const CAccelChannel* ch = blow.GetAccelChannel(k);
        if (ch == nullptr || !ch->IsValid())
            continue;
        sum += ch->GetDriftZvRemovedAt(at);
        ++channels;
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
    char text[320];
    const double moved = static_cast<double>(notice.zvMoved);
    const double percent = 100.0 * static_cast<double>(notice.share);
    if (chinese)
        std::snprintf(text, sizeof text,
                      "记录可能在桩停止运动之前结束：速度漂移修正在 2L/c 处使 ZV 改变了 %.0f kN（峰值的 %.0f%%）。",
                      moved, percent);
    else
        std::snprintf(text, sizeof text,
                      "The record may end before the pile came to rest: the velocity drift correction moved ZV by "
                      "%.0f kN (%.0f %% of its peak) by 2L/c.",
                      moved, percent);
    return text;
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
    char figures[96];
    const double moved = static_cast<double>(largest->zvMoved);
    const double percent = 100.0 * static_cast<double>(largest->share);
    if (chinese) {
        std::snprintf(figures, sizeof figures, "%.0f kN（峰值的 %.0f%%）。", moved, percent);
        return "锤击 " + list + " 的记录可能在桩停止运动之前结束：速度漂移修正在 2L/c 处使 ZV 改变了最多 " + figures;
    }
    std::snprintf(figures, sizeof figures, "%.0f kN (%.0f %% of its peak) by 2L/c.", moved, percent);
    const bool one = named.size() == 1;
    return (one ? "The record of blow " : "The records of blows ") + list +
           " may end before the pile came to rest: the velocity drift correction moved ZV by up to " + figures;
}
