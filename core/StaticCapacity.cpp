// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "StaticCapacity.h"

#include "BlowRuns.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

// Formats CASE capacities and the notes beside them, in English or Chinese. Every capacity prints
// with two decimals. One below 0 gets a trailing mark, which IsMarkedNoCapacity finds again by its
// last character. An RMX known only as a lower bound gets a leading mark, which IsMarkedAtLeast
// finds, and a missing RAU or RA2 becomes a dash. Millisecond spans in the notes pass through
// Milliseconds, and DrivingRmxAtLeastNote gathers the cut blows of a whole driving table into one
// sentence.
bool IsNoCapacity(float value)
{
    // Strictly below -0.005, so a value that two decimals show as 0.00 or -0.00 is never marked:
    // -0.004 prints "-0.00" unmarked, while -0.006 prints "-0.01*".
    return value < -0.005f;
}

std::string CapacityText(float value)
{
    char text[64];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 2);
    // On a conversion error the end is text itself, so the string is empty and only the mark, if
    // any, follows.
    std::string shown(text, written.ec == std::errc() ? written.ptr : text);
    if (IsNoCapacity(value))
        shown += kNoCapacityMark;
    return shown;
}

std::string NoCapacityNote(bool chinese)
{
    return chinese ? "* 小于 0：不是承载力：阻尼系数 Jc 对本次锤击过大（易打）。"
                   : "* Below 0: not a capacity: the damping factor Jc is too high for this blow (easy driving).";
}

std::string NoCapacityBrief(bool chinese)
{
    return chinese ? "* 小于 0：不是承载力，Jc 对本次锤击过大" : "* below 0: not a capacity, Jc too high for this blow";
}

bool IsMarkedNoCapacity(const std::string& shown)
{
    // Only the last character is compared with the mark's single character, so "-0.01*" is marked
    // and an empty text is not.
    return !shown.empty() && shown.back() == kNoCapacityMark[0];
}

std::string AverageOfNoCapacityNote(int blows, int below, bool chinese)
{
    // With no blow below 0 the average needs no note; a negative count is treated the same.
    if (below <= 0)
        return {};
    if (chinese)
        return "AVG：全部 " + std::to_string(blows) + " 次锤击的平均值，其中 " + std::to_string(below) + " 次小于 0。";
    return "AVG: the mean of all " + std::to_string(blows) + " blows, " + std::to_string(below) + " of them below 0.";
}

bool HasNoCapacity(const PileDrivingBlowRecord& record)
{
    // An empty record never counts, whatever its three fields hold.
    return !record.IsEmpty() && (IsNoCapacity(record.rsp) || IsNoCapacity(record.rmx) || IsNoCapacity(record.rsu));
}

namespace {

// Milliseconds to the microsecond, without trailing zeros: "0.125", "30".
std::string Milliseconds(float ms)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(ms));
    std::string shown(text);
    // Trailing zeros go first, then a bare point: 30 gives "30.000", then "30.", then "30". The
    // loop stops at the point, so the zeros of 100 stay.
    while (!shown.empty() && shown.back() == '0')
        shown.pop_back();
    if (!shown.empty() && shown.back() == '.')
        shown.pop_back();
    return shown;
}

} // namespace

std::string AtLeastText(bool atLeast, const std::string& shown)
{
    return atLeast ? kAtLeastMark + shown : shown;
}

bool IsMarkedAtLeast(const std::string& shown)
{
    // rfind from position 0 can only match at the very start, so this is a prefix test.
    return shown.rfind(kAtLeastMark, 0) == 0;
}

std::string RmxAtLeastNote(float scannedMs, float fullMs, bool chinese)
{
    const std::string scanned = Milliseconds(scannedMs);
    const std::string full = Milliseconds(fullMs);
    if (chinese)
        return "\u2265 RMX：记录在其自 t1、t2 起 " + full + " ms 的搜索进行到 " + scanned +
               " ms 时结束，RMX 至少为所示值。";
    return "\u2265 RMX: the record ends " + scanned + " ms into its " + full +
           " ms scan past t1 and t2, so RMX is at least the value shown.";
}

std::string NoAutoResistanceNote(bool rauNone, bool ra2None, float searchedMs, bool chinese)
{
    if (!rauNone && !ra2None)
        return {};
    const std::string searched = Milliseconds(searchedMs);
    // Names one or both quantities; the English sentence then says "they have" or "it has" to
    // match.
    const std::string which = rauNone && ra2None ? (chinese ? "RAU、RA2" : "RAU and RA2") : rauNone ? "RAU" : "RA2";
    if (chinese)
        return which + " \u2014：记录在自 t1 起搜索 " + searched +
               " ms 后结束，其间下行波与 2L/c 后的上行波未相遇，故无此值。";
    return which + " \u2014: the record ends " + searched +
           " ms into the search from t1, before the waves down and up 2L/c later meet, so " +
           (rauNone && ra2None ? "they have" : "it has") + " no value.";
}

std::string ValueOrNone(bool none, const std::string& shown)
{
    return none ? std::string(kNoValueMark) : shown;
}

std::string RmxAtLeastBrief(bool chinese)
{
    return chinese ? "\u2265 记录截短了 RMX 的搜索，RMX 至少为此值"
                   : "\u2265 the record cut RMX's scan short: RMX is at least this";
}

std::string DrivingRmxAtLeastNote(const std::vector<PileDrivingBlowRecord>& blows, bool chinese)
{
    std::vector<int> cut;
    float shortest = 0.0f;
    float longest = 0.0f;
    float full = 0.0f;
    for (const PileDrivingBlowRecord& r : blows) {
        // Only numbered blows above 0 whose RMX scan the record cut short take part.
        if (r.IsEmpty() || r.blowNumber <= 0 || !r.rmxAtLeast)
            continue;
        // cut is still empty for the first such blow, so its span seeds both extremes instead of
        // the 0 they start at.
        shortest = cut.empty() ? r.rmxScannedMs : std::min(shortest, r.rmxScannedMs);
        longest = cut.empty() ? r.rmxScannedMs : std::max(longest, r.rmxScannedMs);
        // The full span named is the largest among the cut blows.
        full = std::max(full, r.rmxFullMs);
        cut.push_back(r.blowNumber);
    }
    if (cut.empty())
        return {};
    // Compared as printed, so spans that print alike give one number: 12.5 and 12.5 give "12.5",
    // while 12.5 and 20 give "12.5–20".
    const std::string scanned = Milliseconds(shortest) == Milliseconds(longest)
                                    ? Milliseconds(shortest)
                                    : Milliseconds(shortest) + "\u2013" + Milliseconds(longest);
    const std::string list = BlowRunsText(cut, chinese);
    if (chinese)
        return "\u2265 RMX：锤击 " + list + " 的记录在其自 t1、t2 起 " + Milliseconds(full) + " ms 的搜索进行到 " +
               scanned + " ms 时结束，其 RMX 及含其在内的平均值至少为所示值。";
    // "blow" or "blows" follows the count of cut blows gathered.
    return std::string("\u2265 RMX: the record of ") + (cut.size() == 1 ? "blow " : "blows ") + list + " ends " +
           scanned + " ms into its " + Milliseconds(full) +
           " ms scan past t1 and t2, so its RMX, and an average that takes it in, is at least the value shown.";
}
