// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// What a fitted model of the signal matching shows of the pile and what it
// does not: the toe the blow did not drive far enough, values the bounds
// held rather than the blow, a model that does not match the blow, and the
// sentences the window, the tool and the reports give for them.

#include <functional>
#include <string>
#include <vector>

struct DriftNotice;
class CPileSoilModel;
class CStaticLoadSim;
class CTvxModel;

// A value the fit searches that ended on one of its bounds, or within
// kOnBoundShare of the span between its bounds from it: the bound settled it,
// not the blow, and the soil may lie beyond. Or a value further beyond a
// bound than that: a bound set after the fit (or a model read with bounds
// of its own) that the value does not keep, which settled nothing.
struct BoundHit {
    enum class Value { ShaftResistance, ShaftQuake, ShaftDamping, ToeResistance, ToeQuake, ToeDamping };
    Value value = Value::ToeResistance;
    bool upper = true; // on (or above) the upper bound, else on (or below) the lower one
    float bound = 0.0f; // the bound, in the value's unit (kPa, mm, s/m, kN)
    // Where layers give one shaft value different bounds, the stretch of the
    // pile (m below its top) whose segments sit on this one; both below 0
    // where the value has one bound along the pile.
    float top = -1.0f;
    float bottom = -1.0f;
    // Beyond the bound rather than on it, and the value that lies there (for
    // a shaft value, the one furthest out).
    bool outside = false;
    float actual = 0.0f;
};
// Each value the fit searches, in the order the verdict walks them (the
// toe's, then each segment's shaft values): its letter in the fit settings
// and the model's record, its field there, its names and the decimals it is
// given with. Its resolution is the least step those decimals show: bounds
// closer than that leave the value no room, so the bound settles it as
// surely as a value the fit pressed onto one bound.
struct SearchedValueKind {
    BoundHit::Value value;
    bool toe;
    char letter;
    int field; // in the toe record or a segment record
    const char* english;
    const char* chinese;
    const char* unit;
    int digits;
    float Resolution() const;
};
const std::vector<SearchedValueKind>& SearchedValueKinds();
const SearchedValueKind& KindOf(BoundHit::Value value);

// "toe quake on its lower bound of 0.50 mm", "shaft resistance on its upper
// bound of 40.0 kPa (4.0-8.0 m)", "toe resistance of 1360 kN above its upper
// bound of 900 kN"
std::string BoundHitText(const BoundHit& hit, bool chinese);

// How far the blow drives the toe of the model into its soil, the model run
// with the measured top velocity. A toe that slips too little past its quake
// shows its stiffness but not its limit: the blow then gives only the static
// resistance it called up, a lower bound of the toe's capacity. A toe whose
// resistance ended on its upper bound is no more known: the blow may call up
// more than the bound lets the model have. With it, what else of the model
// the blow did not settle: every searched value on a bound, and whether the
// model matches the blow at all.
struct ToeMobilisation {
    float maxDisplacement = 0.0f; // mm, the toe's largest displacement
    // kN, the largest static toe resistance the blow called up: the least the
    // toe carries where its resistance is not known. Below the upper bound
    // where the toe sits on it without passing its quake.
    float resistance = 0.0f;
    float needed = 0.0f;          // mm, the displacement that shows the limit: gap, quake and a tenth of it
    bool mobilised = true;        // whether the toe's resistance is known: it slipped far enough, off its upper bound
    bool onUpperBound = false;    // the toe resistance ended on its upper bound (not beyond it)
    float upperBound = 0.0f;      // kN, that bound, where it did
    // The toe resistance ended on its lower bound, 0 included: the bound
    // settled it, not the blow (a toe the blow did not move fits to
    // anything down to the bound), so it is no more known than on the
    // upper one, and the least the blow shows of it is 0.
    bool onLowerBound = false;
    float lowerBound = 0.0f;      // kN, that bound, where it did
    std::vector<BoundHit> bounds; // every searched value on a bound, the toe resistance's first
    float matchQuality = 0.0f;
    bool matchesBlow = true;      // the match quality is at most kMatchingMq
    // Whether the model stayed physical under the blow: every value it
    // computed a finite number, and no node of the pile moved further than
    // the blow allows (kPhysicalMargin times the top's largest displacement
    // and the pile's elastic length change under the largest measured force
    // through the model's own sections). A model that left it (an unstable
    // step: a neck of a hundredth of the section drove a toe 9e14 mm) gives
    // no result: none of its numbers is a capacity.
    bool physical = true;
    bool nonFinite = false;           // a computed value is no finite number
    float largestDisplacement = 0.0f; // mm, of any node
    float allowedDisplacement = 0.0f; // mm
    float topDisplacement = 0.0f;     // mm, the top's largest, from the measured velocity
    float elasticChange = 0.0f;       // mm, the pile's under largestForce
    float largestForce = 0.0f;        // kN, the largest measured force
    // kN: the model's shaft, and the pile's total as the verdict gives it:
    // the model's where the toe is known, else the shaft with the toe's
    // least.
    float shaft = 0.0f;
    float total = 0.0f;
    // Whether that total is a least the pile carries. Not where the toe's
    // resistance ended on its upper bound: a bound below what the blow calls
    // up at the toe makes the fit put the rest on the shaft near the toe, so
    // the shaft holds more than the pile's and the sum is no floor (a bed
    // pile of 2,800 kN fits to 2,901 under such a bound).
    bool totalIsFloor = true;
};
// The blow allows a node this many times the top's movement and the
// pile's elastic length change: a force doubles where a wave meets a stiffer
// section or a fixed toe, and the tension after it stretches the pile as
// far as the compression shortened it.
constexpr float kPhysicalMargin = 2.0f;

ToeMobilisation FindToeMobilisation(const CTvxModel& model);

// Sets the simulated static load test up for the model as it stands (its
// largest toe displacement from 1.5 times the toe quake). Where the verdict
// does not settle the toe (not driven past its quake, or on its upper
// bound), the test pushes the toe no further than the blow drove it: beyond
// that the load would be the model's toe law, which the blow did not show
// (a 45 m pile whose fit vouched for 4,880 kN was loaded to 20,546 kN).
void SetupStaticLoadTest(CStaticLoadSim& test, const CTvxModel& model, const ToeMobilisation& verdict);
// What the test of a fit does not show of the pile: "Loaded to 3.20 mm at
// the toe, as far as the blow drove it" for a test cut short so, and where
// the toe resistance ended on a bound, that the test's toe is that bound,
// which the fit left unknown. Empty where the test shows what the blow
// settled.
std::string StaticLoadNote(const CStaticLoadSim& test, const ToeMobilisation& verdict, bool chinese);

// Calls visit on each value of the pile the fit searches, of the groups the
// model's fit settings tick: the toe's resistance, quake and damping (the
// stretch -1, -1), then the shaft's of each segment the fit moves (below the
// ground, in the fit window), with the segment's stretch (m below the top).
// visit may change the value; it gets the value's bounds beside it.
using SearchedValueVisit =
    std::function<void(BoundHit::Value value, float& x, float lower, float upper, float top, float bottom)>;
void ForEachSearchedValue(const CTvxModel& model, CPileSoilModel& pile, const SearchedValueVisit& visit);

// What the verdict says the fit did not find, a sentence each: why the toe
// resistance is a lower bound (its upper bound, or a toe the blow did not
// mobilise), the other values on a bound (and, a sentence of their own in
// the same field, values outside the bounds in force), a model that does
// not match the blow, and that the waves it matched are the ones the
// velocity drift correction moved far. Nothing for a model the blow
// settles. Every page that states a fit (the window's Result box and
// message, the printed and Word pages, Result Preview) takes its sentences
// from here, with the notice of the blow the fit matched, so that none
// leaves one out.
struct FitVerdictNotes {
    // Where the toe is not known, also what the verdict gives of the pile's
    // total: the least it carries, or why the bound leaves none.
    std::string toe;
    std::string bounds;
    std::string mismatch;
    // DriftFitNote of the blow's notice.
    std::string drift;
};
FitVerdictNotes FitVerdictSentences(const ToeMobilisation& verdict, const DriftNotice& drift, bool chinese);
// Why the model gives no result ("the model left the physical: ..."), with
// the figures of the check; empty for a model that stayed physical.
std::string LeftPhysicalSentence(const ToeMobilisation& verdict, bool chinese);
// Says that sentence (LeftPhysicalSentence) as a warning, after lead when
// there is one: one box, with one title, from the button, the menu and the
// open alike.
void ShowLeftPhysical(std::string sentence, bool chinese, const std::string& lead = {});

// A value the automatic fit found outside its bounds in the model on screen
// and brought onto the bound before it searched: the bound, and the value
// it had (for the shaft, the one furthest out).
struct BroughtInside {
    BoundHit hit;
    float was = 0.0f;
};
// The sentence that says so; empty for none.
std::string BroughtInsideSentence(const std::vector<BroughtInside>& moved, bool chinese);

// A value within this share of the span between its bounds from one of them
// sits on it: the fit's search holds a value that the slopes drive outwards
// on its bound, and its last steps move a value by a few thousandths of the
// span. Bounds less than the value's resolution apart leave it no room: it
// is on them, said as on its upper bound (the bound that keeps the fit from
// giving it more), unless it lies beyond them by more than that resolution.
constexpr float kOnBoundShare = 0.01f;
// A fit that ends with a match quality above this does not match the blow.
// The fits of the test bed's piles, soils the model can take, end between
// 0.02 and 0.3 (the highest a short H pile driven hard onto rock); a soil
// the model cannot take (a toe twice its bound, the shaft made up to stand
// in for it) ended at 1.2. About half way between on a log scale leaves each
// side room for its noise.
constexpr float kMatchingMq = 0.5f;
