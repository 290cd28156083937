// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FitVerdict.h"

#include "CForwardSimulation.h"
#include "CPileSoilModel.h"
#include "CStaticLoadSim.h"
#include "CTvxModel.h"
#include "DriftNotice.h"
#include "MessageSink.h"
#include "ProgramUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>

namespace {

std::size_t VerdictIndex(int i)
{
    return static_cast<std::size_t>(i);
}

// A toe shows its limit once it has moved past its quake by this share of it:
// short of that, a larger resistance with a proportionally larger quake
// answers the blow the same.
constexpr float kMobilisedSlip = 0.1f;

// Where a value lies against its bounds: on the upper (or lower) one,
// within kOnBoundShare of the span between them, or beyond it by more.
// Bounds closer than the value's resolution leave it no room: it is on them,
// as on its upper bound, or beyond them by more than the resolution.
struct BoundPlace {
    bool upper = true;
    bool outside = false;
};
std::optional<BoundPlace> PlaceAgainstBounds(float value, float lower, float upper, float resolution)
{
    if (!std::isfinite(value) || !std::isfinite(lower) || !std::isfinite(upper))
        return std::nullopt;
    const float span = upper - lower;
    if (!(span >= resolution)) {
        if (value > std::max(lower, upper) + resolution)
            return BoundPlace{true, true};
        if (value < std::min(lower, upper) - resolution)
            return BoundPlace{false, true};
        return BoundPlace{true, false};
    }
    const float near = kOnBoundShare * span;
    if (value >= upper - near)
        return BoundPlace{true, value > upper + near};
    if (value <= lower + near)
        return BoundPlace{false, value < lower - near};
    return std::nullopt;
}

bool IsShaft(BoundHit::Value value)
{
    return value == BoundHit::Value::ShaftResistance || value == BoundHit::Value::ShaftQuake ||
           value == BoundHit::Value::ShaftDamping;
}

// ForEachSearchedValue's walk, for a pile whose values are changed or, as
// a const pile, only read.
template <typename Pile, typename Visit>
void VisitSearchedValues(const CTvxModel& model, Pile& pile, const Visit& visit)
{
    const std::vector<SearchedValueKind>& kinds = SearchedValueKinds();
    if (model.IsOptimised('B')) {
        for (const SearchedValueKind& kind : kinds) {
            if (kind.toe)
                visit(kind.value, pile.toe[kind.field], pile.toeLower[kind.field], pile.toeUpper[kind.field], -1, -1);
        }
    }
    int first = 0;
    int last = pile.segmentCount - 1;
    if (model.HasOptimiseRange())
        model.GetOptimiseRange(first, last);
    first = std::max(first, 0);
    last = std::min(last, pile.segmentCount - 1);
    for (int i = first; i <= last; ++i) {
        if (model.IsAboveGrade(i))
            continue;
        auto& s = pile.segments[VerdictIndex(i)];
        const SegmentRecord& lo = pile.lower[VerdictIndex(i)];
        const SegmentRecord& hi = pile.upper[VerdictIndex(i)];
        const float top = static_cast<float>(i) * pile.segmentLength;
        const float bottom = top + pile.segmentLength;
        for (const SearchedValueKind& kind : kinds) {
            if (!kind.toe && model.IsOptimised(kind.letter))
                visit(kind.value, s[kind.field], lo[kind.field], hi[kind.field], top, bottom);
        }
    }
}

// The searched values of the model that sit on a bound: of the groups the
// fit settings tick, the toe's resistance, quake and damping and, over the
// segments the fit moves (below the ground, in the fit window), the shaft's.
// A shaft resistance of nothing on a lower bound of 0 is soil that is not
// there, found as such, and is not named. A shaft value whose layers give it
// different bounds is named once for each bound it sits on, with the
// stretch of the pile where it does.
std::vector<BoundHit> ValuesOnBounds(const CTvxModel& model, const CPileSoilModel& pile)
{
    std::vector<BoundHit> hits;
    const auto check = [&hits](BoundHit::Value value, float x, float lower, float upper, float top, float bottom) {
        const std::optional<BoundPlace> place = PlaceAgainstBounds(x, lower, upper, KindOf(value).Resolution());
        if (!place)
            return;
        // A toe on a lower bound of 0 is named all the same: the blow shows
        // a toe, and one fitted to nothing is the bound's, not a finding.
        if (!place->upper && value == BoundHit::Value::ShaftResistance && !(lower > 0.0f))
            return;
        const float bound = place->upper ? upper : lower;
        const auto known = std::find_if(hits.begin(), hits.end(), [&](const BoundHit& h) {
            return h.value == value && h.upper == place->upper && h.outside == place->outside && h.bound == bound;
        });
        if (known == hits.end()) {
            hits.push_back({value, place->upper, bound, top, bottom, place->outside, x});
        } else {
            known->top = std::min(known->top, top);
            known->bottom = std::max(known->bottom, bottom);
            known->actual = place->upper ? std::max(known->actual, x) : std::min(known->actual, x);
        }
    };
    VisitSearchedValues(model, pile, check);
    // A shaft value on one bound along the pile needs no stretch.
    for (BoundHit& hit : hits) {
        const bool alone = std::count_if(hits.begin(), hits.end(), [&hit](const BoundHit& other) {
                               return other.value == hit.value && other.upper == hit.upper && other.outside == hit.outside;
                           }) == 1;
        if (!IsShaft(hit.value) || alone) {
            hit.top = -1.0f;
            hit.bottom = -1.0f;
        }
    }
    return hits;
}

std::string Whole(float kN)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(kN));
    return text;
}

std::string InUnit(float value, const SearchedValueKind& n)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f %s", n.digits, static_cast<double>(value), n.unit);
    return text;
}

} // namespace

float SearchedValueKind::Resolution() const
{
    return std::pow(10.0f, -static_cast<float>(digits));
}

const std::vector<SearchedValueKind>& SearchedValueKinds()
{
    using V = BoundHit::Value;
    static const std::vector<SearchedValueKind> kinds = {
        {V::ToeResistance, true, 'R', kToeR, "toe resistance", "桩端阻力", "kN", 0},
        {V::ToeQuake, true, 'Q', kToeQ, "toe quake", "桩端弹限", "mm", 2},
        {V::ToeDamping, true, 'J', kToeJ, "toe damping", "桩端阻尼", "s/m", 2},
        {V::ShaftResistance, false, 'R', kSegR, "shaft resistance", "桩侧阻力", "kPa", 1},
        {V::ShaftQuake, false, 'Q', kSegQ, "shaft quake", "桩侧弹限", "mm", 2},
        {V::ShaftDamping, false, 'J', kSegJ, "shaft damping", "桩侧阻尼", "s/m", 2},
    };
    return kinds;
}

const SearchedValueKind& KindOf(BoundHit::Value value)
{
    const std::vector<SearchedValueKind>& kinds = SearchedValueKinds();
    return *std::find_if(kinds.begin(), kinds.end(), [value](const SearchedValueKind& k) { return k.value == value; });
}

void ForEachSearchedValue(const CTvxModel& model, CPileSoilModel& pile, const SearchedValueVisit& visit)
{
    VisitSearchedValues(model, pile, visit);
}

namespace {

// The bound of ToeMobilisation::physical, with what the simulation of the
// blow found: the largest force the gauges measured shortens each segment by
// F dL / EA, EA = Z c of the segment's own section.
void CheckPhysical(const CTvxModel& model, ToeMobilisation& found)
{
    for (const float f : model.GetMeasuredForceSamples())
        found.largestForce = std::max(found.largestForce, std::fabs(f));
    const double c = static_cast<double>(model.GetWaveSpeed()) * 1000.0; // m/s
    const double dL = model.GetSegmentLength();
    double change = 0.0; // m
    for (int i = 0; i < model.GetSegmentCount(); ++i) {
        const double ea = static_cast<double>(model.GetSegmentValue('Z', i)) * c;
        change += ea > 0.0 ? static_cast<double>(found.largestForce) * dL / ea : 0.0;
    }
    found.elasticChange = static_cast<float>(change * 1000.0);
    found.allowedDisplacement = kPhysicalMargin * (found.topDisplacement + found.elasticChange);
    const CWaveSeries* curves[] = {&model.GetComputedForce(), &model.GetComputedZv()};
    for (const CWaveSeries* curve : curves) {
        for (int i = 0; i < curve->GetCount(); ++i)
            found.nonFinite = found.nonFinite || !std::isfinite(curve->ValueAt(i));
    }
    for (const float value : {model.GetMatchQuality(), model.GetShaftResistance(), model.GetToeResistance(),
                              model.GetTotalResistance(), found.topDisplacement, found.largestDisplacement})
        found.nonFinite = found.nonFinite || !std::isfinite(value);
    found.physical = !found.nonFinite && found.largestDisplacement <= found.allowedDisplacement;
}

} // namespace

ToeMobilisation FindToeMobilisation(const CTvxModel& model)
{
    ToeMobilisation found;
    const CPileSoilModel& pile = g_PileSoilModel;
    if (pile.segmentCount < 2 || pile.stepCount < 1 || pile.segments == nullptr || pile.velocityAtStep == nullptr ||
        model.GetStepCount() != pile.stepCount)
        return found;
    const CForwardSimulation simulation(pile.segments.get(), pile.toe, pile.segmentLength, pile.step,
                                        pile.segmentCount, pile.stepCount);
    std::vector<PileNodeState> previous(VerdictIndex(pile.segmentCount));
    std::vector<PileNodeState> next(VerdictIndex(pile.segmentCount));
    ToeSoilState toeState;
    for (int k = 0; k < pile.stepCount; ++k) {
        simulation.Step(pile.velocityAtStep[k], previous, next, toeState, CForwardSimulation::kVelocityPrescribed);
        std::swap(previous, next);
        found.maxDisplacement = std::max(found.maxDisplacement, previous.back().u);
        found.topDisplacement = std::max(found.topDisplacement, std::fabs(previous.front().u));
        for (const PileNodeState& node : previous) {
            found.nonFinite = found.nonFinite || !std::isfinite(node.u) || !std::isfinite(node.F)
                              || !std::isfinite(node.v) || !std::isfinite(node.R);
            found.largestDisplacement = std::max(found.largestDisplacement, std::fabs(node.u));
        }
    }
    CheckPhysical(model, found);
    const ToeRecord& toe = pile.toe;
    const float reach = found.maxDisplacement - toe[kToeG];
    const float quake = toe[kToeQ];
    found.matchQuality = model.GetMatchQuality();
    found.matchesBlow = std::isfinite(found.matchQuality) && found.matchQuality <= kMatchingMq;
    found.bounds = ValuesOnBounds(model, pile);
    found.onUpperBound = !found.bounds.empty() && found.bounds.front().value == BoundHit::Value::ToeResistance &&
                         found.bounds.front().upper && !found.bounds.front().outside;
    if (found.onUpperBound)
        found.upperBound = found.bounds.front().bound;
    found.onLowerBound = !found.bounds.empty() && found.bounds.front().value == BoundHit::Value::ToeResistance &&
                         !found.bounds.front().upper && !found.bounds.front().outside;
    if (found.onLowerBound)
        found.lowerBound = found.bounds.front().bound;
    const bool onBound = found.onUpperBound || found.onLowerBound;
    // A toe pressed onto a lower bound above 0 holds more than the blow
    // gives it, and the fit takes that off the shaft near it: the sum is no
    // floor then either. On a bound of 0 the shaft holds at most what the
    // toe would: the sum stays the least the pile carries.
    found.totalIsFloor = !found.onUpperBound && !(found.onLowerBound && found.lowerBound > 0.0f);
    found.shaft = model.GetShaftResistance();
    if (quake > 0.0f)
        found.needed = toe[kToeG] + (1.0f + kMobilisedSlip) * quake;
    if (!(quake > 0.0f) || !(toe[kToeR] > 0.0f)) {
        found.mobilised = !onBound;
    } else {
        found.resistance = toe[kToeR] * std::clamp(reach / quake, 0.0f, 1.0f);
        found.mobilised = reach >= (1.0f + kMobilisedSlip) * quake && !onBound;
    }
    // What the bound holds up from below is the bound's: the blow shows no
    // part of it.
    if (found.onLowerBound)
        found.resistance = 0.0f;
    found.total = found.mobilised ? model.GetTotalResistance() : found.shaft + found.resistance;
    return found;
}

void ShowLeftPhysical(std::string sentence, bool chinese, const std::string& lead)
{
    if (sentence.empty())
        return;
    if (!chinese)
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    sentence += chinese ? "。" : ".";
    ShowMessageBox(lead.empty() ? sentence : lead + "\n\n" + sentence, MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
}

std::string LeftPhysicalSentence(const ToeMobilisation& verdict, bool chinese)
{
    if (verdict.physical)
        return {};
    if (verdict.nonFinite)
        return chinese ? "模型计算已失真：其计算结果含非有限数值，不能作为结果，其承载力无效"
                       : "the model left the physical: a value it computed is not a finite number, so it gives no "
                         "result and no capacity";
    const auto mm = [](float value) {
        char text[48];
        std::snprintf(text, sizeof text, value < 1.0e6f ? "%.2f mm" : "%.3g mm", static_cast<double>(value));
        return std::string(text);
    };
    const std::string margin = Whole(kPhysicalMargin);
    if (chinese)
        return "模型计算已失真：桩身最大位移 " + mm(verdict.largestDisplacement) + "，超过此锤击所允许的 " +
               mm(verdict.allowedDisplacement) + "（桩顶最大位移 " + mm(verdict.topDisplacement) + " 与最大实测力 " +
               Whole(verdict.largestForce) + " kN 下桩身弹性变形 " + mm(verdict.elasticChange) + " 之和的 " + margin +
               " 倍），不能作为结果，其承载力无效";
    return "the model left the physical: a point of the pile moves " + mm(verdict.largestDisplacement) +
           " where this blow allows at most " + mm(verdict.allowedDisplacement) + " (" + margin +
           " times the top's largest displacement of " + mm(verdict.topDisplacement) +
           " and the pile's elastic length change of " + mm(verdict.elasticChange) + " under the largest measured force of " +
           Whole(verdict.largestForce) + " kN), so it gives no result and no capacity";
}

void SetupStaticLoadTest(CStaticLoadSim& test, const CTvxModel& model, const ToeMobilisation& verdict)
{
    test.Setup(g_PileSoilModel, 1.5f * model.GetToeValue('Q'));
    if (!verdict.mobilised)
        test.LimitToeDisplacement(verdict.maxDisplacement);
}

std::string StaticLoadNote(const CStaticLoadSim& test, const ToeMobilisation& verdict, bool chinese)
{
    std::string note;
    if (test.IsLimited()) {
        char text[128];
        std::snprintf(text, sizeof text,
                      chinese ? "桩端加载至 %.2f mm，即锤击使其达到的位移" : "Loaded to %.2f mm at the toe, as far as the blow drove it",
                      static_cast<double>(test.GetMaximum()));
        note = text;
    }
    if (verdict.onUpperBound || verdict.onLowerBound) {
        const std::string bound = Whole(verdict.onUpperBound ? verdict.upperBound : verdict.lowerBound);
        const std::string which = verdict.onUpperBound ? (chinese ? "上限" : "upper") : (chinese ? "下限" : "lower");
        note += chinese ? (note.empty() ? "" : "。") + std::string("桩端阻力为其") + which + " " + bound +
                              " kN，拟合未能确定：本曲线不反映桩端的承载"
                        : (note.empty() ? "" : ". ") + std::string("The toe holds its ") + which + " bound of " + bound +
                              " kN, which the fit left unknown: this curve does not show what the toe carries";
    }
    return note;
}

std::string BoundHitText(const BoundHit& hit, bool chinese)
{
    const SearchedValueKind& n = KindOf(hit.value);
    std::string text;
    if (hit.outside) {
        text = chinese ? std::string(n.chinese) + " " + InUnit(hit.actual, n) + (hit.upper ? " 高于其上限 " : " 低于其下限 ") +
                             InUnit(hit.bound, n)
                       : std::string(n.english) + " of " + InUnit(hit.actual, n) +
                             (hit.upper ? " above its upper bound of " : " below its lower bound of ") + InUnit(hit.bound, n);
    } else {
        text = chinese ? std::string(n.chinese) + (hit.upper ? "在其上限 " : "在其下限 ") + InUnit(hit.bound, n)
                       : std::string(n.english) + (hit.upper ? " on its upper bound of " : " on its lower bound of ") +
                             InUnit(hit.bound, n);
    }
    if (hit.top >= 0.0f && hit.bottom > hit.top) {
        char stretch[64];
        std::snprintf(stretch, sizeof stretch, chinese ? "（%.1f–%.1f m）" : " (%.1f\u2013%.1f m)",
                      static_cast<double>(hit.top), static_cast<double>(hit.bottom));
        text += stretch;
    }
    return text;
}

FitVerdictNotes FitVerdictSentences(const ToeMobilisation& verdict, const DriftNotice& drift, bool chinese)
{
    FitVerdictNotes notes;
    notes.drift = DriftFitNote(drift, chinese);
    // The bound in force, and apart from it the least the record shows the
    // toe carries: a toe on its bound that did not pass its quake called up
    // less than the bound.
    // A bound below the toe the blow calls up leaves the rest to the shaft
    // near the toe: the toe's least holds, the total is none.
    if (verdict.onUpperBound) {
        notes.toe = chinese ? "桩端阻力停在其上限 " + Whole(verdict.upperBound) +
                                  " kN：锤击可能激发更大的阻力，桩端阻力至少为 " + Whole(verdict.resistance) +
                                  " kN。拟合可能把上限挡住的桩端阻力移到了桩端附近的桩侧：总阻力 " +
                                  Whole(verdict.total) + " kN 不是下限。"
                            : "The toe resistance ended on its upper bound of " + Whole(verdict.upperBound) +
                                  " kN: the blow may call up more, so the toe carries at least " +
                                  Whole(verdict.resistance) +
                                  " kN. The fit may have put what the bound keeps off the toe on the shaft near it, "
                                  "so the total of " +
                                  Whole(verdict.total) + " kN is no least value of the pile.";
    } else if (verdict.onLowerBound) {
        const std::string bound = Whole(verdict.lowerBound);
        const std::string total = Whole(verdict.total);
        if (chinese)
            notes.toe = "桩端阻力停在其下限 " + bound + " kN：由边界而非锤击决定，桩端阻力未知，仅能确定其至少为 0 kN。" +
                        (verdict.totalIsFloor ? "总阻力至少为 " + total + " kN。"
                                              : "拟合可能因此减少了桩端附近的桩侧阻力：总阻力 " + total + " kN 不是下限。");
        else
            notes.toe = "The toe resistance ended on its lower bound of " + bound +
                        " kN: the bound settled it, not the blow, so the toe's resistance is not known; the toe "
                        "carries at least 0 kN." +
                        (verdict.totalIsFloor ? " The pile carries at least " + total + " kN."
                                              : " The fit may have taken what the bound gives the toe off the shaft "
                                                "near it, so the total of " + total + " kN is no least value of the pile.");
    } else if (!verdict.mobilised) {
        notes.toe = chinese ? "本次锤击未能激发桩端阻力：桩端阻力至少为 " + Whole(verdict.resistance) +
                                  " kN，总阻力至少为 " + Whole(verdict.total) + " kN。"
                            : "The blow did not mobilise the toe: the toe carries at least " +
                                  Whole(verdict.resistance) + " kN and the pile at least " + Whole(verdict.total) +
                                  " kN.";
    }
    std::string list;
    std::string outside;
    for (const BoundHit& hit : verdict.bounds) {
        if (hit.value == BoundHit::Value::ToeResistance && !hit.outside)
            continue;
        std::string& to = hit.outside ? outside : list;
        to += (to.empty() ? "" : chinese ? "；" : "; ") + BoundHitText(hit, chinese);
    }
    if (!list.empty())
        notes.bounds = chinese ? "以下参数停在边界上，由边界而非锤击决定：" + list + "。"
                               : "On a bound, held there by the bounds and not settled by the blow: " + list + ".";
    // A bound the value lies beyond did not hold it: the fit ended there
    // under other bounds, or the bounds were changed after it.
    if (!outside.empty()) {
        const std::string sentence = chinese ? "以下参数超出当前边界，并非由边界决定：" + outside + "。"
                                             : "Outside the bounds now set, so not held by them: " + outside + ".";
        notes.bounds += (notes.bounds.empty() || chinese ? "" : " ") + sentence;
    }
    if (!verdict.matchesBlow) {
        char text[160];
        if (chinese)
            std::snprintf(text, sizeof text, "模型与锤击不匹配：拟合质量 %.2f 高于 %.2f。",
                          static_cast<double>(verdict.matchQuality), static_cast<double>(kMatchingMq));
        else
            std::snprintf(text, sizeof text, "The model does not match the blow: its match quality of %.2f is above %.2f.",
                          static_cast<double>(verdict.matchQuality), static_cast<double>(kMatchingMq));
        notes.mismatch = text;
    }
    return notes;
}

std::string BroughtInsideSentence(const std::vector<BroughtInside>& moved, bool chinese)
{
    std::string list;
    for (const BroughtInside& m : moved) {
        // "toe resistance from 1360 kN to its upper bound of 900 kN"
        const SearchedValueKind& n = KindOf(m.hit.value);
        std::string item = chinese ? std::string(n.chinese) + "由 " + InUnit(m.was, n) +
                                         (m.hit.upper ? " 移至其上限 " : " 移至其下限 ") + InUnit(m.hit.bound, n)
                                   : std::string(n.english) + " from " + InUnit(m.was, n) +
                                         (m.hit.upper ? " to its upper bound of " : " to its lower bound of ") +
                                         InUnit(m.hit.bound, n);
        if (m.hit.top >= 0.0f && m.hit.bottom > m.hit.top) {
            char stretch[64];
            std::snprintf(stretch, sizeof stretch, chinese ? "（%.1f–%.1f m）" : " (%.1f\u2013%.1f m)",
                          static_cast<double>(m.hit.top), static_cast<double>(m.hit.bottom));
            item += stretch;
        }
        list += (list.empty() ? "" : chinese ? "；" : "; ") + item;
    }
    if (list.empty())
        return {};
    return chinese ? "拟合开始前，超出边界的参数已移至边界：" + list + "。"
                   : "Before the search, values outside their bounds were brought onto them: " + list + ".";
}
