// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DriftNotice.h"

#include "BlowRuns.h"
#include "CAccelChannel.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "RecordBeginning.h"
#include "RecordedNothing.h"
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
    // share is a fraction, so it is printed times 100: 50 kN moved against a 1,000 kN peak gives
    // share 0.05 and reads "50 kN (5.0 % of its peak)". A text longer than the buffer is cut short
    // by snprintf.
    std::snprintf(text, sizeof text, chinese ? "%.0f kN（峰值的 %.1f%%）" : "%.0f kN (%.1f %% of its peak)",
                  static_cast<double>(notice.zvMoved), 100.0 * static_cast<double>(notice.share));
    return text;
}

using Cause = DriftNotice::Cause;

// What the record shows, as the middle of a sentence.
std::string CauseText(Cause cause, bool chinese)
{
    switch (cause) {
    case Cause::kUnplacedOffset:
        return chinese ? "记录末段显示加速度计的零点偏移，但无法确定其始于冲击之中"
                       : "the record's end shows an accelerometer offset it cannot place in the impact";
    case Cause::kBegunInBlow:
        return chinese ? "记录始于锤击之中" : "the record begins inside its blow";
    // Still moving leaves the switch for the closing return, as does any value the switch does not
    // name, so some text always comes back.
    case Cause::kStillMoving:
        break;
    }
    return chinese ? "记录可能在桩停止运动之前结束" : "the record may end before the pile came to rest";
}

// The same, opening a sentence.
std::string CauseSentence(Cause cause, bool chinese)
{
    std::string text = CauseText(cause, chinese);
    // Only the English texts start in lower case ("the record ..."), so only they get their first
    // letter raised. The arithmetic counts on that letter being a lowercase ASCII letter, as the
    // first letter of each English text in CauseText is.
    if (!chinese && !text.empty())
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// The accelerometers worked as measured with a cause.
std::uint8_t WithCause(const DriftNotice& notice, Cause cause)
{
    // Bits 0 to 3 stand for the four accelerometers. A bit is set only where that channel is
    // uncorrected and its cause matches, so the causes of other channels are never read.
    std::uint8_t set = 0;
    for (int k = 0; k < 4; ++k)
        if ((notice.uncorrected & (1u << k)) != 0 && notice.causes[static_cast<std::size_t>(k)] == cause)
            set = static_cast<std::uint8_t>(set | (1u << k));
    return set;
}

// Sentences one after the other, as each language joins them.
std::string Joined(const std::string& first, const std::string& second, bool chinese)
{
    // With one side empty no separator is added, so a missing sentence leaves no stray space.
    // Chinese sentences end in a full-width stop and are joined with nothing between them.
    if (first.empty() || second.empty())
        return first + second;
    return first + (chinese ? "" : " ") + second;
}

} // namespace

DriftNotice::Cause DriftNotice::FirstCause() const
{
    // The lowest-numbered uncorrected accelerometer decides. With none uncorrected the answer is
    // still moving, which matches the one record-wide sentence DriftNoticeText writes for such a
    // notice.
    for (int k = 0; k < 4; ++k)
        if ((uncorrected & (1u << k)) != 0)
            return causes[static_cast<std::size_t>(k)];
    return Cause::kStillMoving;
}

bool DriftNotice::CorrectionSaid() const
{
    // isfinite keeps a NaN or infinite share out of the text. Below kDriftSaidShare the correction
    // is taken as too small to mention.
    return std::isfinite(share) && share >= kDriftSaidShare;
}

DriftNotice FindDriftNotice(const CBlowRecord& blow, const CCaseCalc& calc)
{
    DriftNotice notice;
    const CWaveSeries& zv = calc.GetZVSeries();
    for (int i = 0; i < zv.GetCount(); ++i)
        notice.zvPeak = std::max(notice.zvPeak, std::fabs(zv.ValueAt(i)));
    // The removed ZV is read at the reflection index, the point the texts call 2L/c.
    const int at = calc.GetReflectIndex();
    // A velocity that lacks the speed before the record's first sample ends
    // off 0 however still the pile: that is what its end shows.
    const bool begunInBlow = FindRecordBeginning(calc, VelocitySource::Summed).velocityMissing;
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
        const auto bit = static_cast<std::uint8_t>(1u << k);
        notice.measured = static_cast<std::uint8_t>(notice.measured | bit);
        if (ch->EndsBeforeRest()) {
            notice.uncorrected = static_cast<std::uint8_t>(notice.uncorrected | bit);
            // Beginning inside the blow is judged once for the whole record from the summed
            // velocity, so it outranks each channel's own cause. Only when that test is clear does
            // an unplaced offset or still moving come from the channel.
            notice.causes[static_cast<std::size_t>(k)] =
                begunInBlow ? Cause::kBegunInBlow
                : ch->UncorrectedCause() == CBaselineTool::Uncorrected::kUnplacedOffset ? Cause::kUnplacedOffset
                                                                                       : Cause::kStillMoving;
        }
        // A non-negative offset start marks a channel whose offset was taken off.
        if (ch->GetOffsetFrom() >= 0)
            notice.corrected = static_cast<std::uint8_t>(notice.corrected | bit);
        // The removed ZV and displacement are summed over the measured channels and divided by
        // their count below, so each figure is the mean over the accelerometers.
        sum += ch->GetDriftZvRemovedAt(at);
        const std::vector<float> removed = ch->GetDriftDisplacementRemoved();
        if (!removed.empty()) {
            // Two readings of the set the correction removed: the last sample, and the mean of the
            // last 100 samples. With 250 samples the mean runs over samples 150 to 249; with 40 it
            // runs over all 40.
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
    // With no measured channel, or a ZV peak that is 0 or NaN, zvMoved and share are not worked,
    // since there is nothing to divide by.
    if (channels == 0 || !(notice.zvPeak > 0.0f))
        return notice;
    // Example: two channels removing 100 and 140 kN give a sum of 240 and zvMoved 120. Against a
    // 2,400 kN peak, share is 0.05.
    notice.zvMoved = std::fabs(sum / static_cast<float>(channels));
    notice.share = notice.zvMoved / notice.zvPeak;
    return notice;
}

std::string DriftNoticeText(const DriftNotice& notice, bool chinese)
{
    // One sentence for each cause, naming its accelerometers where others
    // of the blow were worked otherwise; the record's own where all were.
    std::string uncorrected;
    if (notice.mayEndBeforeRest) {
        for (const Cause cause : {Cause::kStillMoving, Cause::kUnplacedOffset, Cause::kBegunInBlow}) {
            // A notice given without its accelerometers is the record's.
            const std::uint8_t set = notice.uncorrected != 0 ? WithCause(notice, cause) : notice.measured;
            // With channels named, a cause that no channel has is skipped. Without names, only the
            // still-moving sentence is made, once, for all measured channels.
            if (notice.uncorrected != 0 ? set == 0 : cause != Cause::kStillMoving)
                continue;
            // When every measured accelerometer shares the cause, the sentence speaks of "its
            // velocity" and lists no names.
            const bool whole = notice.uncorrected == 0 || set == notice.measured;
            const std::string names = ChannelNamesOf(set, 'A', chinese);
            // Singular or plural is read from the joined names: a separator in them means more
            // than one accelerometer, which gives "velocities of ... are".
            const bool several = names.find(chinese ? "、" : " and ") != std::string::npos;
            std::string sentence = CauseSentence(cause, chinese);
            if (chinese)
                sentence += whole ? "：速度按实测计算，未作漂移修正。" : "：" + names + " 的速度按实测计算，未作漂移修正。";
            else
                sentence += whole ? ": its velocity is worked as measured, without a drift correction."
                                  : ": the " + std::string(several ? "velocities of " : "velocity of ") + names +
                                        (several ? " are" : " is") + " worked as measured, without a drift correction.";
            uncorrected = Joined(uncorrected, sentence, chinese);
        }
    }
    std::string corrected;
    if (notice.CorrectionSaid()) {
        const std::string figures = ZvMovedFigures(notice, chinese);
        // Where some accelerometers were corrected and others not, the
        // sentence names those it took an offset off.
        const bool named = notice.corrected != 0 && notice.corrected != notice.measured;
        const std::string names = ChannelNamesOf(notice.corrected, 'A', chinese);
        const std::string offset = named ? (chinese ? " " + names + " 的零点偏移" : "an offset of " + names)
                                         : (chinese ? "加速度计的零点偏移" : "an accelerometer offset");
        corrected = chinese ? "速度漂移修正自冲击起扣除了" + offset + "：在 2L/c 处使 ZV 改变了 " + figures + "。"
                            : "The velocity drift correction took off " + offset +
                                  " from the impact on: it moved ZV by " + figures + " by 2L/c.";
    }
    // Sentences about uncorrected accelerometers come first, then the one about the correction.
    return Joined(uncorrected, corrected, chinese);
}

bool IsNoSet(float dfn)
{
    // A DFN just below 0, down to -0.005 mm, is still taken as a set.
    return dfn < -0.005f;
}

std::string DriftSetNote(float dfn, const DriftNotice& notice, bool lastSample, bool chinese)
{
    char text[320];
    const float setMoved = notice.SetMoved(lastSample);
    const double moved = static_cast<double>(setMoved);
    // A move below 0.005 mm would print as 0.00 at two decimals, so it is not reported as a
    // correction.
    const bool corrected = std::fabs(setMoved) >= 0.005f;
    if (IsNoSet(dfn)) {
        // A record that may end before rest names its cause instead of the correction's figures.
        if (notice.mayEndBeforeRest)
            return (chinese ? "* DFN 小于 0：不是贯入度（打入的桩不会上升）："
                            : "* DFN below 0: no set (a driven pile does not come up): ") +
                   CauseText(notice.FirstCause(), chinese) + (chinese ? "。" : ".");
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
    // Example: dfn 2.0 mm and setMoved 0.5 mm give before 2.5 and larger 2.5. The note is written
    // only if 0.5 is at least 0.1 and at least kDriftSetShare times 2.5. The negated test also
    // returns nothing for a NaN move.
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
    const Cause cause = notice.FirstCause();
    if (chinese)
        return "* 小于 0：不是承载力：阻尼系数 Jc 对本次锤击过大，或" + CauseText(cause, chinese) + "，含有未修正的漂移。";
    // The still-moving cause is worked into the English sentence itself; the other causes follow
    // in parentheses. Chinese puts each cause in the same place.
    if (cause == Cause::kStillMoving)
        return "* Below 0: not a capacity: the damping factor Jc is too high for this blow, or the record, which may "
               "end before the pile came to rest, holds a drift no correction took off.";
    return "* Below 0: not a capacity: the damping factor Jc is too high for this blow, or the record holds a drift "
           "no correction took off (" +
           CauseText(cause, chinese) + ").";
}

std::string DriftIntegrityNote(const DriftNotice& notice, bool chinese)
{
    // A record that may end before rest takes the uncorrected sentence below, even when a
    // correction was large enough to mention.
    if (!notice.mayEndBeforeRest && notice.CorrectionSaid()) {
        const std::string figures = ZvMovedFigures(notice, chinese);
        if (chinese)
            return "完整性在速度漂移修正于 2L/c 处改变了 " + figures + " 的 ZV 上读出：其缺陷可能来自修正而非桩身。";
        return "The integrity is read on a ZV the velocity drift correction moved by " + figures +
               " by 2L/c: a defect it reads may be the correction's, not the pile's.";
    }
    // Neither an uncorrected record nor a correction worth mentioning: integrity needs no note.
    if (!notice.mayEndBeforeRest)
        return {};
    const std::string cause = CauseText(notice.FirstCause(), chinese);
    if (chinese)
        return "完整性在未作漂移修正的 ZV 上读出（" + cause + "）：其缺陷可能来自加速度计的漂移而非桩身。";
    return "The integrity is read on a ZV with no drift correction (" + cause +
           "): a defect it reads may be the accelerometer's drift, not the pile's.";
}

std::string DriftFitNote(const DriftNotice& notice, bool chinese)
{
    std::string moving;
    // Both sentences can appear: uncorrected channels first, then the correction's figures.
    if (notice.mayEndBeforeRest)
        moving = CauseSentence(notice.FirstCause(), chinese) +
                 (chinese ? "：拟合的是实测曲线，未作漂移修正，其土参数和静载试验带有记录中的任何漂移。"
                          : ": the fit matched the waves as measured, without a drift correction, and its soil and load "
                            "test carry any drift the record holds.");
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
    // One sentence for each cause the blows show, each naming its blows.
    std::string text;
    for (const Cause cause : {Cause::kStillMoving, Cause::kUnplacedOffset, Cause::kBegunInBlow}) {
        std::vector<int> named;
        for (const BlowDriftNotice& b : blows) {
            // Each blow is grouped by its first cause only, so it appears in at most one sentence.
            if (b.notice.mayEndBeforeRest && b.notice.FirstCause() == cause)
                named.push_back(b.blow);
        }
        if (named.empty())
            continue;
        const std::string list = BlowRunsText(named, chinese);
        // The list may be long (a record holds up to 2,000 blows): the
        // sentence is built around it, not printed into a fixed buffer.
        std::string sentence;
        if (chinese) {
            const std::string what = cause == Cause::kUnplacedOffset ? "末段显示加速度计的零点偏移，但无法确定其始于冲击之中"
                                     : cause == Cause::kBegunInBlow ? "始于锤击之中"
                                                                    : "可能在桩停止运动之前结束";
            sentence = "锤击 " + list + " 的记录" + what + "：速度按实测计算，未作漂移修正。";
        } else {
            // Singular or plural changes the subject and the verb. "May end" reads the same for
            // both.
            const bool one = named.size() == 1;
            const std::string what =
                cause == Cause::kUnplacedOffset
                    ? (one ? " ends with an accelerometer offset it cannot place in the impact: "
                           : " end with an accelerometer offset they cannot place in the impact: ")
                : cause == Cause::kBegunInBlow ? (one ? " begins inside its blow: " : " begin inside their blows: ")
                                               : " may end before the pile came to rest: ";
            sentence = (one ? "The record of blow " : "The records of blows ") + list + what +
                       (one ? "its velocity is" : "their velocities are") +
                       " worked as measured, without a drift correction.";
        }
        text = Joined(text, sentence, chinese);
    }
    return text;
}
