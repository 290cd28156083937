// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "TvxAnViewLogic.h"

#include "CWaveSeries.h"
#include "ResultSummary.h"
#include "TypedNumber.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <cmath>

namespace TvxAnViewLogic {

namespace {

// trunc of a float product, kept inside int so that a damaged model never
// gives undefined conversions.
int TruncToInt(float v)
{
    // A NaN or infinite product returns 0, because converting either of them to int is undefined.
    if (!std::isfinite(v))
        return 0;
    // Clamping to ±1e9 keeps the value inside int before the cast, which truncates toward zero.
    constexpr float kLimit = 1.0e9f;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

} // namespace

int TimeToPixel(float t, float T, int w)
{
    // Written as a negation so that a NaN axis length also gives 0. Example: w = 800, t = 3, T =
    // 12 gives trunc(800 · 3 / 12) = 200.
    if (!(T > 0.0f))
        return 0;
    return TruncToInt(static_cast<float>(w) * t / T);
}

float PixelToTime(int x, int w, float T)
{
    if (w <= 0)
        return 0.0f;
    // The inverse of TimeToPixel up to its truncation: x = 200, w = 800, T = 12 gives 3.0.
    return static_cast<float>(x) * T / static_cast<float>(w);
}

int SegmentAtTime(float t, float tp, float dL, float c)
{
    if (!(dL > 0.0f) || !(c > 0.0f))
        return -1;
    // Each segment spans the round trip 2 dL / c. For dL = 1, c = 4, tp = 2, t = 3.5: 1.5 / 0.5 =
    // 3. Because truncation goes toward zero, a time up to one round trip before tp also gives 0.
    return TruncToInt((t - tp) / (2.0f * dL / c));
}

int MarkerSegment(float tm, float tp, float dL, float c)
{
    if (!(dL > 0.0f))
        return -1;
    // This is the same quotient as SegmentAtTime, but c is not checked. With dL = 1, c = 4, tp =
    // 2, tm = 3.5: (1.5 · 4 / 2) / 1 = 3.
    return TruncToInt(((tm - tp) * c / 2.0f) / dL);
}

CurveLabels CurveLabelsFor(bool resultMode, char letter)
{
    if (resultMode) {
        switch (letter) {
        case 'F':
            return {"F_Src", "F_Res", "F"};
        case 'V':
            return {"ZV_Src", "ZV_Res", "ZV"};
        case 'U':
            return {"UW_Src", "UW_Res", "Up Wave"};
        case 'D':
            return {"DW_Src", "DW_Res", "Down Wave"};
        default:
            break;
        }
    }
    // Outside result mode, or for a letter not listed, the measured pair F_Src and ZV_Src is
    // returned under the title F-ZV.
    return {"F_Src", "ZV_Src", "F-ZV"};
}

ValueLabels ValueLabelsFor(bool resultMode, char letter)
{
    const CurveLabels l = CurveLabelsFor(resultMode, letter);
    ValueLabels out;
    // Example: result mode with 'V' gives caption "ZV(kN)" and rows "ZV_Src MAX", "ZV_Res MAX",
    // "ZV_Src", "ZV_Res".
    out.caption = std::string(l.title) + "(kN)";
    out.rows[0] = std::string(l.name1) + " MAX";
    out.rows[1] = std::string(l.name2) + " MAX";
    out.rows[2] = l.name1;
    out.rows[3] = l.name2;
    return out;
}

std::string MatchQualityText(bool resultMode, bool calculateEnabled, float matchQuality, bool chinese)
{
    if (resultMode) {
        return ::FormatFixed2(matchQuality);
    }
    // Outside result mode the text names the next step: a comparison type first, then a manual or
    // automatic computation.
    if (!calculateEnabled)
        return chinese ? "未设置计算方向" : "Select CmpType First";
    return chinese ? "请先进行计算" : "Need to Manual/Auto Compute";
}

ButtonState ButtonsAfterNewData()
{
    // All four buttons are closed by the member initialisers.
    return {};
}

ButtonState ButtonsAfterComparison(ButtonState current)
{
    // The store and view buttons keep whatever state they had.
    current.calculate = true;
    current.autoCalculate = true;
    return current;
}

ButtonState ButtonsAfterCalculation(ButtonState current)
{
    current.resultStore = true;
    current.viewResult = true;
    return current;
}

WindowMenuState WindowMenuFor(float tm, float tp, float t2L, int segment, int winFirst, int winLast)
{
    // A marker before the peak or after t2L opens neither command. Otherwise start needs segment ≤
    // winLast and end needs segment ≥ winFirst, so neither command can cross the other end.
    // Example: a window of 2..5 with segment 6 opens only end.
    if (tm < tp || tm > t2L)
        return {};
    return {segment <= winLast, segment >= winFirst};
}

bool WindowSegmentValid(int segment, int segmentCount)
{
    return segment >= 0 && segment < segmentCount;
}

int MatchWindowBarY(int h, int k)
{
    // Example h = 500: k = 0 gives 420 and k = 3 gives 390, so a higher k draws a higher bar.
    return 4 * h / 5 + (2 - k) * 10;
}

FitWindowPixels FitWindowToPixels(int first, int last, float dL, float c, float tp, float T, int w)
{
    FitWindowPixels px;
    if (!(c > 0.0f))
        return px;
    // The start is segment first's round trip after the peak. With first = 2, dL = 1, c = 4, tp =
    // 2 that is 3 ms; with T = 12 and w = 800 it is pixel 200.
    px.xs = TimeToPixel(2.0f * static_cast<float>(first) * dL / c + tp, T, w);
    // The end is where the segment after last begins, one pixel back. With last = 3 that is 4 ms,
    // pixel 266, giving xe = 265.
    px.xe = std::min(TimeToPixel((2.0f * static_cast<float>(last) + 2.0f) * dL / c + tp, T, w) - 1, w);
    return px;
}

ResultScale ResultPageScale(float a)
{
    ResultScale s;
    s.nice = CWaveSeries::NiceScale(a);
    s.top = a;
    for (int i = 1; i <= 4; ++i) {
        const float v = (s.nice / 5.0f) * static_cast<float>(i);
        // The comparison is strict, so a peak equal to a step is raised to the next one. Were n 10
        // and a 7, the steps 2, 4, 6, 8 give a top of 8. A peak at or above 4n/5 keeps a itself.
        if (v > a) {
            s.top = v;
            break;
        }
    }
    return s;
}

AxisDivisions DivisionsFor(float v)
{
    const float n = CWaveSeries::NiceScale(v);
    for (int i = 1; i <= 5; ++i) {
        // The top is one step past the first step above v. With n 10 and v 7, i = 4 gives top 10
        // and 5 divisions; i = 5 gives 1.2 n and 6 divisions.
        if ((n / 5.0f) * static_cast<float>(i) > v)
            return {(n / 5.0f) * static_cast<float>(i + 1), i + 1};
    }
    return {n, 5};
}

FieldCheck ReadModelField(const std::string& text, float min, float max, float& value)
{
    const std::optional<float> typed = TypedNumber::Read(text);
    if (!typed)
        return FieldCheck::NotANumber;
    // A number too large to hold is told as out of range.
    if (!(*typed >= min && *typed <= max))
        return FieldCheck::OutOfRange;
    // On either refusal, value is left as it was.
    value = *typed;
    return FieldCheck::Ok;
}

std::string FieldRefusedMessage(FieldCheck why, const std::string& label, float oldValue, float min, float max,
                                bool chinese, const std::string& typed)
{
    const std::string old = FormatModelField(oldValue);
    if (why == FieldCheck::NotANumber) {
        // Named as typed, so that the engineer sees what was read: "1,5"
        // is no 1.5.
        if (typed.empty())
            return chinese ? label + " 为空，不是数字，保留原值 " + old + "。"
                           : label + ": an empty box is not a number; the value stays " + old + ".";
        return chinese ? label + " 的输入“" + typed + "”不是数字，保留原值 " + old + "。"
                       : label + ": \"" + typed + "\" is not a number; the value stays " + old + ".";
    }
    // A limit in full digits: the toe's cap of a million kN read as
    // "1e+06" tells an engineer nothing.
    const auto limit = [](float v) {
        char buf[64];
        // Fixed format writes every integer digit: 1e6 becomes "1000000".
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        return std::string(buf, res.ptr);
    };
    const std::string range = limit(min) + " .. " + limit(max);
    // Without the typed text, the message gives only the range and the value kept.
    if (typed.empty()) {
        return chinese ? label + " 的取值范围是 " + range + "，保留原值 " + old + "。"
                       : label + ": the value must lie in " + range + "; the value stays " + old + ".";
    }
    return chinese ? label + " 的取值范围是 " + range + "，输入的 " + typed + " 不在其内，保留原值 " + old + "。"
                   : label + ": the value must lie in " + range + ", not " + typed + "; the value stays " + old + ".";
}

std::string FormatModelField(float v)
{
    // to_chars writes a point whatever the C locale is.
    char buf[64];
    // With six significant digits in general format, 1.5 reads "1.5" and 1000000 reads "1e+06".
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, res.ptr);
}

} // namespace TvxAnViewLogic
