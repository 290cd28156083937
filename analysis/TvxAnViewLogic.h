// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

// What the signal-matching view decides without a widget: where a time
// falls on the wave panel and on the pile, which texts the value and result
// fields carry, which buttons and window commands are open, and how the
// result pages scale their waves. Times in ms, lengths in m, c in m/ms.
namespace TvxAnViewLogic {

// Column of time t on a panel w pixels wide over an axis of length T:
// trunc(w t / T); 0 when the axis is empty.
int TimeToPixel(float t, float T, int w);
// The time under column x: x T / w; 0 for a panel without width.
float PixelToTime(int x, int w, float T);
// The segment a time after the peak lies over: trunc((t - tp) / (2 dL / c)).
// Meaningful for tp < t < t2L; -1 when the pile has no length step.
int SegmentAtTime(float t, float tp, float dL, float c);
// The segment of the marker time tm: trunc(((tm - tp) c / 2) / dL); -1
// without a segment length.
int MarkerSegment(float tm, float tp, float dL, float c);

// The three texts of the value group: the two curve names and the title.
struct CurveLabels {
    const char* name1;
    const char* name2;
    const char* title;
};
CurveLabels CurveLabelsFor(bool resultMode, char letter);
// The caption of value group 1 and the labels of value rows 0 to 3.
struct ValueLabels {
    std::string caption;
    std::string rows[4];
};
ValueLabels ValueLabelsFor(bool resultMode, char letter);

// The MQ field: the match quality "%.2f" in result mode; otherwise which
// step the engineer has to take first, by whether Calculate is open.
std::string MatchQualityText(bool resultMode, bool calculateEnabled, float matchQuality, bool chinese);

// Buttons Calculate, Auto Calculate, Result Store, View Result.
struct ButtonState {
    bool calculate = false;
    bool autoCalculate = false;
    bool resultStore = false;
    bool viewResult = false;
    bool operator==(const ButtonState&) const = default;
};
// New data: all four closed until a comparison is chosen.
ButtonState ButtonsAfterNewData();
// A comparison chosen: the two fitting buttons open, the rest unchanged.
ButtonState ButtonsAfterComparison(ButtonState current);
// A calculation done: results can be stored and viewed.
ButtonState ButtonsAfterCalculation(ButtonState current);

// The two window commands of the context menu for a marker at tm.
struct WindowMenuState {
    bool startEnabled = false;
    bool endEnabled = false;
};
WindowMenuState WindowMenuFor(float tm, float tp, float t2L, int segment, int winFirst, int winLast);
// Whether a window command may set its end to segment k of a pile of n
// segments; k == n (a marker at t2L) has no segment and is refused.
bool WindowSegmentValid(int segment, int segmentCount);

// y of the bar of match window k (0..3) on a panel h pixels high.
int MatchWindowBarY(int h, int k);

// The fit-window lines: xs and xe on a panel w wide (xe at most w).
struct FitWindowPixels {
    int xs = 0;
    int xe = 0;
};
FitWindowPixels FitWindowToPixels(int first, int last, float dL, float c, float tp, float T, int w);

// Result-page scale of a peak a: n = NiceScale(a); a is raised to the first
// (n/5) i, i = 1..4, above it, if any.
struct ResultScale {
    float nice = 0.0f;
    float top = 0.0f;
};
ResultScale ResultPageScale(float a);
// Axis top and divisions of a positive quantity v: n = NiceScale(v); the
// first i = 1..5 with (n/5) i > v gives top (n/5)(i + 1) and i + 1
// divisions; none gives n and 5 divisions.
struct AxisDivisions {
    float top = 0.0f;
    int divisions = 0;
};
AxisDivisions DivisionsFor(float v);

// A number typed into a model field, read as every box reads one
// (TypedNumber), within [min, max]; value is set only on Ok.
enum class FieldCheck {
    Ok,
    NotANumber,
    OutOfRange,
};
FieldCheck ReadModelField(const std::string& text, float min, float max, float& value);
// The message of a refused field: its label, why, the text typed (when
// given, as typed: 1.0000001 is no 1) and the value it keeps.
std::string FieldRefusedMessage(FieldCheck why, const std::string& label, float oldValue, float min, float max,
                                bool chinese, const std::string& typed = {});
// A model value as its field shows it: up to six significant digits.
std::string FormatModelField(float v);

} // namespace TvxAnViewLogic
