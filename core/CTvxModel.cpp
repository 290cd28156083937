// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTvxModel.h"

#include "CBlowRecord.h"
#include "CForwardSimulation.h"
#include "CShaftSoilElement.h"
#include "CToeSoilElement.h"
#include "MatchQuality.h"
#include "ModelRanges.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Sample count of the sine test record the constructor loads; SetMeasuredArrays clamps any count
// above kMaxSamples down to it.
constexpr int kTestSamples = 1024;

// Turns an int index into a std::array subscript; a negative value would wrap to a huge size_t, so
// each caller here passes an index that is already checked or constant.
std::size_t At(int i)
{
    return static_cast<std::size_t>(i);
}

// Half-open test 0 <= i < count, so a count of 0 or less refuses every index.
bool InRange(int i, int count)
{
    return i >= 0 && i < count;
}

// trunc(x) for a segment index; -1 for what is no index at all (NaN, beyond
// the int range), which every range check then refuses.
int TruncToSegment(float x)
{
    // The negated test also catches NaN, whose comparisons are all false. Truncation is toward
    // zero, so -0.5 gives 0 and is accepted, while -1.5 gives -1 and is refused.
    if (!(x > -1.0e9f && x < 1.0e9f))
        return -1;
    return static_cast<int>(x);
}

// Models alive in the process.
std::atomic<int> g_LiveModels{0};

} // namespace

// Parking place for the program-wide pile model, reference segments and toe, pile damping and the
// two law selectors while this model runs on a fresh set of its own.
struct CTvxModel::HeldPileSet {
    CPileSoilModel pile;
    SegmentRecord* refSegments = nullptr;
    ToeRecord refToe{};
    float pileDamping = kDefaultPileDamping;
    char shaftModel = 'S';
    char toeModel = 'S';

    // Takes the program's set and leaves a fresh one in its place.
    void Take()
    {
        // GiveBack calls the same Swap, so the two calls must stay paired.
        pile.Swap(g_PileSoilModel);
        // Each std::exchange returns the global's old value and leaves its start-up default
        // behind: no reference segments, an empty toe record, the default damping and the 'S'
        // laws.
        refSegments = std::exchange(g_RefSegments, nullptr);
        refToe = std::exchange(g_RefToe, ToeRecord{});
        pileDamping = std::exchange(g_PileDamping, kDefaultPileDamping);
        shaftModel = std::exchange(g_ShaftModel, 'S');
        toeModel = std::exchange(g_ToeModel, 'S');
    }
    // Puts the set back; what the holder built goes with this object.
    void GiveBack()
    {
        // The globals are overwritten with what was parked, so damping and laws set through this
        // model do not carry over to the model that held them before.
        pile.Swap(g_PileSoilModel);
        g_RefSegments = refSegments;
        g_RefToe = refToe;
        g_PileDamping = pileDamping;
        g_ShaftModel = shaftModel;
        g_ToeModel = toeModel;
    }
};

CTvxModel::CTvxModel()
{
    // fetch_add returns the count before this model: 0 for the first live model, which works on
    // the program's set in place; each later model parks that set and works on a fresh one until
    // its destructor gives it back.
    if (g_LiveModels.fetch_add(1) > 0) {
        m_pHeld = std::make_unique<HeldPileSet>();
        m_pHeld->Take();
    }
    // A sine pair of a 20 m test pile: the model is fully built from the start,
    // so the views always have curves, segments and windows to show.
    std::array<float, kTestSamples> force{};
    // x runs from 0 to 1023/300, about 3.41 rad, so both curves cover a little over half a period
    // with an amplitude of 2000.
    std::array<float, kTestSamples> zv{};
    for (std::size_t i = 0; i < force.size(); ++i) {
        const float x = static_cast<float>(i) / 300.0f;
        force[i] = 2000.0f * std::sin(x);
        zv[i] = 2000.0f * std::cos(x);
    }
    // Density 100, wave speeds 3.1, length 20, area 1, perimeter 4, 1024 samples at 0.025.
    // SetMeasuredRecords then gets Z = 100 * 3.1 * 1 = 310 and a segment length of clamp(20 / 40,
    // 0.5, 1) = 0.5, so 40 segments.
    SetPileParams(100.0f, 3.1f, 3.1f, 20.0f, 1.0f, 4.0f, kTestSamples, 0.025f);
    // The result is not checked; HasCurves tells later callers whether the build worked.
    SetMeasuredArrays(force.data(), zv.data());
}

CTvxModel::~CTvxModel()
{
    FreeCurves();
    m_Schedule.FreeAll();
    if (m_pHeld)
        m_pHeld->GiveBack();
    g_LiveModels.fetch_sub(1);
}

// --- Loading ------------------------------------------------------------------

void CTvxModel::SetPileParams(float density, float c, float cL, float L, float area,
                              float perimeter, int n, float dt)
{
    // Only stores the values; nothing is rebuilt until SetMeasuredArrays or SetMeasuredRecords is
    // called.
    m_fDensity = density;
    m_fArea = area;
    m_fPerimeter = perimeter;
    m_nSamples = n;
    m_fDt = dt;
    m_pPile->c = c;
    m_pPile->cL = cL;
    m_pPile->L = L;
}

bool CTvxModel::SetMeasuredArrays(float* force, float* zv)
{
    // A negative count becomes 0, which SetMeasuredRecords then refuses as a record without
    // samples.
    const int n = std::clamp(m_nSamples, 0, kMaxSamples);
    return SetMeasuredRecords(CWaveSeries(force, n, m_fDt), CWaveSeries(zv, n, m_fDt));
}

bool CTvxModel::SetMeasuredRecords(const CWaveSeries& force, const CWaveSeries& zv)
{
    CPileSoilModel& pile = *m_pPile;
    const float c = pile.c;
    const float cL = pile.cL;
    const float L = pile.L;
    // Impedance used to turn the measured Zv samples into velocities; the negated test also
    // refuses NaN and negative values.
    const float Z = m_fDensity * c * m_fArea;
    if (!(static_cast<double>(Z) >= 0.0000001))
        return false;
    // The sample arrays hold kMaxSamples; a larger count from the caller is
    // cut to them.
    const int n = std::min(m_nSamples, kMaxSamples);
    // A pile of one segment has no toe node apart from its top, and a record
    // without samples or time step gives no model step: refuse them here, so
    // that the model stays as it was.
    const float segmentLength = std::clamp(L / 40.0f, 0.5f, 1.0f);
    if (n < 1 || !(m_fDt > 0.0f) || !(cL > 0.0f) || !(L / segmentLength >= 2.0f))
        return false;

    for (int i = 0; i < n; ++i) {
        m_MeasuredForce[At(i)] = force.ValueAt(i);
        m_MeasuredZv[At(i)] = zv.ValueAt(i);
        // Velocity is Zv divided by Z; with the test pile a Zv of 2000 gives 2000 / 310, about
        // 6.45.
        m_Velocity[At(i)] = m_MeasuredZv[At(i)] / Z;
    }

    // Loading goes on even when Setup fails, so curves, windows and defaults are reset; the return
    // value then reports the failure.
    const bool built = pile.Setup(L, segmentLength, c, cL, m_fArea, m_fPerimeter, m_fDensity, m_fDt, n,
                                  m_MeasuredForce.data(), m_Velocity.data(),
                                  CPileSoilModel::StepTravel::PileLength);
    // Keeps pile.cL equal to the cL that m_Windows and the reflection time use below.
    pile.cL = cL;
    // Curves are sized from the pile model's own step count and step, which need not equal n and
    // m_fDt.
    AllocateCurves(pile.stepCount, pile.step);

    // The windows point into the pile model's bound arrays; HasCurves compares this upper pointer
    // to spot a pile model rebuilt since.
    m_Windows.upper = pile.upper.get();
    m_Windows.lower = pile.lower.get();
    m_Windows.toeUpper = &pile.toeUpper;
    m_Windows.toeLower = &pile.toeLower;
    m_Windows.L = L;
    m_Windows.cL = cL;
    m_Windows.segmentCount = pile.segmentCount;
    // m_nCurveSteps, which is 0 if AllocateCurves refused the step count or step.
    m_Windows.stepCount = m_nCurveSteps;
    // Window indices start empty and are filled by DetectMatchWindows at the end.
    m_Windows.w = MatchWindows{};

    // Order matters: ApplyDefaultLayers resets every layer, FitLayersToLength sets the layer count
    // from L, and ApplyLayerBounds then spreads those layers over the segments.
    m_Schedule.BuildDefault();
    ApplyDefaultLayers();
    FitLayersToLength(L);
    ApplyLayerBounds();
    ResetOptimiseRange();
    // Any earlier law choice is dropped; both program-wide selectors go back to 'S'.
    SetShaftModel('S');
    SetToeModel('S');
    // R, Q, J and B start on with their default kinds; Z and the 'O' ratio optimisation start off.
    SetOptimiseFlag('R', true, 0);
    SetOptimiseFlag('Q', true, 0);
    SetOptimiseFlag('J', true, 0);
    SetOptimiseFlag('Z', false, 0);
    SetOptimiseFlag('O', false, 0);
    SetOptimiseFlag('B', true, 0);
    // A new model shows the initial reference set: the start the fit takes
    // when the engineer has not changed it.
    if (built && pile.segments != nullptr && pile.initial != nullptr) {
        std::copy_n(pile.initial.get(), pile.segmentCount, pile.segments.get());
        // The ratios are reapplied with their present values, on the records just copied from the
        // initial set.
        pile.SetShaftQuRatio(pile.shaftQuRatio);
        pile.SetShaftRuRatio(pile.shaftRuRatio);
        pile.SetShaftRnRatio(pile.shaftRnRatio);
    }
    // Comes after the copy, so resistance in the initial set on segments above the grade is
    // cleared again.
    ApplyGrade();
    ComputeMeasuredCurves();
    ComputeTopCurves();
    if (HasCurves())
        DetectMatchWindows(m_Windows.w, Curve(kMeasuredZv), L, cL, pile.step, pile.stepCount);
    return built && HasCurves();
}

void CTvxModel::SetMatchWindowTimes(float onset, float peak)
{
    // Without curves the windows are not sized for the pile model, so the call is ignored.
    if (!HasCurves())
        return;
    SetMatchWindowsFromTimes(m_Windows.w, onset, peak, m_pPile->L, m_pPile->cL, m_pPile->step,
                             m_pPile->stepCount);
}

void CTvxModel::GetMatchWindowIndices(int k, int& a, int& b) const
{
    // Each match window k spans two entries of w; for example k = 2 spans w[2] to w[4]. Any other
    // k gives the empty window 0..0.
    static constexpr int kPairs[4][2] = {{0, 2}, {2, 3}, {2, 4}, {4, 5}};
    if (k < 0 || k > 3) {
        a = 0;
        b = 0;
        return;
    }
    a = m_Windows.w[At(kPairs[k][0])];
    b = m_Windows.w[At(kPairs[k][1])];
}

void CTvxModel::GetMatchWindowTimes(int k, float& ta, float& tb) const
{
    int a = 0;
    int b = 0;
    GetMatchWindowIndices(k, a, b);
    // Index times step: index 40 at step 0.025 gives 1.0.
    ta = static_cast<float>(a) * m_pPile->step;
    tb = static_cast<float>(b) * m_pPile->step;
}

// --- Geometry and results -------------------------------------------------------

int CTvxModel::GetSegmentCount() const
{
    return m_pPile->segmentCount;
}

float CTvxModel::GetSegmentLength() const
{
    return m_pPile->segmentLength;
}

float CTvxModel::GetImpedanceWaveSpeed() const
{
    return m_pPile->c;
}

float CTvxModel::GetWaveSpeed() const
{
    return m_pPile->cL;
}

float CTvxModel::GetPileLength() const
{
    return m_pPile->L;
}

float CTvxModel::GetTimeStep() const
{
    return m_pPile->step;
}

int CTvxModel::GetStepCount() const
{
    return m_pPile->stepCount;
}

float CTvxModel::GetAnalysisLength() const
{
    // Time of the last sample; with no steps it comes out as -step.
    return m_pPile->step * static_cast<float>(m_pPile->stepCount - 1);
}

float CTvxModel::GetPeakTime() const
{
    // Window entry w[1] is read as the peak; its time is capped at the analysis length.
    return std::min(static_cast<float>(m_Windows.w[1]) * m_pPile->step, GetAnalysisLength());
}

float CTvxModel::GetReflectionTime() const
{
    // Adds the 2L/cL return trip down the pile and back; for the test pile 2 * 20 / 3.1 is about
    // 12.9 past the peak, also capped.
    return std::min(GetPeakTime() + 2.0f * m_pPile->L / m_pPile->cL, GetAnalysisLength());
}

float CTvxModel::GetShaftResistance() const
{
    const CPileSoilModel& pile = *m_pPile;
    float total = 0.0f;
    for (int i = 0; i < pile.segmentCount; ++i)
        total += pile.segments[i][kSegR] * pile.segments[i][kSegC] * pile.segmentLength;
    return total;
}

float CTvxModel::GetToeResistance() const
{
    // Only the toe's static R; the damping terms of the toe laws are not included.
    return m_pPile->toe[kToeR];
}

float CTvxModel::GetTotalResistance() const
{
    return GetShaftResistance() + GetToeResistance();
}

// --- The ground line ------------------------------------------------------------

void CTvxModel::SetGradeDepth(float depth)
{
    // NaN, infinite, zero and negative depths all mean no grade; the bounds and values are then
    // cleared above the new line.
    m_fGradeDepth = std::isfinite(depth) && depth > 0.0f ? depth : 0.0f;
    ApplyGrade();
}

float CTvxModel::GetGradeDepth() const
{
    return EffectiveGradeDepth();
}

float CTvxModel::EffectiveGradeDepth() const
{
    // A grade at or below the toe is treated as no grade; the stored depth is kept and takes
    // effect again if L grows past it.
    return m_fGradeDepth < m_pPile->L ? m_fGradeDepth : 0.0f;
}

float CTvxModel::GetSegmentDepth(int segment) const
{
    // Depth of the segment's bottom end: segment 0 at a length of 0.5 ends at 0.5.
    return static_cast<float>(segment + 1) * m_pPile->segmentLength;
}

float CTvxModel::GetDepthBelowGrade(int segment) const
{
    return GetSegmentDepth(segment) - EffectiveGradeDepth();
}

bool CTvxModel::IsAboveGrade(int segment) const
{
    // A millimetre's tolerance: a segment ending at the ground line is in air.
    return InRange(segment, m_pPile->segmentCount) && GetDepthBelowGrade(segment) < 0.001f;
}

void CTvxModel::ApplyGrade()
{
    CPileSoilModel& pile = *m_pPile;
    if (pile.segments == nullptr)
        return;
    // Depth grows with the index, so the segments in air form a prefix and the loop stops at the
    // first in soil. Lowering the grade later does not bring back values cleared here.
    for (int i = 0; i < pile.segmentCount && IsAboveGrade(i); ++i) {
        SegmentRecord& segment = pile.segments[i];
        segment[kSegR] = 0.0f;
        segment[kSegRu] = 0.0f;
        segment[kSegRn] = 0.0f;
        // The R bounds are cleared too, so a fit cannot put resistance back on a segment in air.
        if (pile.upper != nullptr && pile.lower != nullptr) {
            pile.upper[i][kSegR] = 0.0f;
            pile.lower[i][kSegR] = 0.0f;
        }
    }
}

// --- Segment and toe values -----------------------------------------------------

void CTvxModel::SetSegmentValue(char letter, int segment, float value)
{
    CPileSoilModel& pile = *m_pPile;
    if (!InRange(segment, pile.segmentCount))
        return;
    const ModelRange range = ModelRanges::Segment(letter);
    // A quake below its range is taken at its least: a quake of 0 would
    // make the soil infinitely stiff.
    if (letter == 'Q' && value < range.low)
        value = range.low;
    if (!range.Holds(value))
        return;
    SegmentRecord& record = pile.segments[segment];
    switch (letter) {
    case 'Z':
        record[kSegZ] = value;
        break;
    case 'J':
        record[kSegJ] = value;
        break;
    case 'R':
        // Resistance on a segment in air can only be set to 0; Ru and Rn follow R by the shaft
        // ratios, so a ratio of 0.5 and R 10 give 5.
        if (value == 0.0f || !IsAboveGrade(segment)) {
            record[kSegR] = value;
            record[kSegRu] = pile.shaftRuRatio * value;
            record[kSegRn] = pile.shaftRnRatio * value;
        }
        break;
    case 'Q':
        record[kSegQ] = value;
        // The unloading quake follows Q by the shaft Qu ratio.
        record[kSegQu] = pile.shaftQuRatio * value;
        break;
    case 'A':
        record[kSegA] = value;
        break;
    case 'C':
        record[kSegC] = value;
        break;
    default:
        break;
    }
}

float CTvxModel::GetSegmentValue(char letter, int segment) const
{
    const CPileSoilModel& pile = *m_pPile;
    // -1 stands for an unknown segment or letter.
    if (!InRange(segment, pile.segmentCount))
        return -1.0f;
    const SegmentRecord& record = pile.segments[segment];
    switch (letter) {
    case 'Z':
        return record[kSegZ];
    case 'J':
        return record[kSegJ];
    case 'R':
        return record[kSegR];
    case 'Q':
        return record[kSegQ];
    case 'A':
        return record[kSegA];
    case 'C':
        return record[kSegC];
    default:
        return -1.0f;
    }
}

void CTvxModel::SetToeValue(char letter, float value)
{
    CPileSoilModel& pile = *m_pPile;
    ToeRecord& toe = pile.toe;
    const ModelRange range = ModelRanges::Toe(letter);
    if (letter == 'Q' && value < range.low)
        value = range.low;
    if (!range.Holds(value))
        return;
    switch (letter) {
    case 'G':
        toe[kToeG] = value;
        break;
    case 'J':
        toe[kToeJ] = value;
        break;
    case 'R':
        toe[kToeR] = value;
        // Rn caps the resistance the extended toe law remembers between steps.
        toe[kToeRn] = pile.toeRnRatio * value;
        break;
    case 'Q':
        toe[kToeQ] = value;
        // Qu sets the unloading slope R/Qu of the extended toe law.
        toe[kToeQu] = pile.toeQuRatio * value;
        break;
    case 'M':
        // The plug weight and the two radiation values are read only by the extended toe law.
        toe[kToePlugWeight] = value;
        break;
    case 'm':
        toe[kToeRadiationWeight] = value;
        break;
    case 'j':
        toe[kToeRadiationDamping] = value;
        break;
    default:
        break;
    }
}

float CTvxModel::GetToeValue(char letter) const
{
    const ToeRecord& toe = m_pPile->toe;
    switch (letter) {
    case 'G':
        return toe[kToeG];
    case 'J':
        return toe[kToeJ];
    case 'R':
        return toe[kToeR];
    case 'Q':
        return toe[kToeQ];
    case 'M':
        return toe[kToePlugWeight];
    case 'm':
        return toe[kToeRadiationWeight];
    case 'j':
        return toe[kToeRadiationDamping];
    default:
        return -1.0f;
    }
}

void CTvxModel::SetShaftModel(char law)
{
    // Any letter other than 'S' selects 'I'. The selector is program-wide and read by the
    // simulation, not held per model.
    g_ShaftModel = law == 'S' ? 'S' : 'I';
}

void CTvxModel::SetToeModel(char law)
{
    // Read by CToeSoilElement::Compute on every call.
    g_ToeModel = law == 'S' ? 'S' : 'I';
}

char CTvxModel::GetShaftModel() const
{
    return g_ShaftModel;
}

char CTvxModel::GetToeModel() const
{
    return g_ToeModel;
}

void CTvxModel::SetShaftRuRatio(float ratio)
{
    m_pPile->SetShaftRuRatio(ratio);
}

void CTvxModel::SetShaftRnRatio(float ratio)
{
    m_pPile->SetShaftRnRatio(ratio);
}

void CTvxModel::SetShaftQuRatio(float ratio)
{
    m_pPile->SetShaftQuRatio(ratio);
}

void CTvxModel::SetToeRnRatio(float ratio)
{
    m_pPile->SetToeRnRatio(ratio);
}

void CTvxModel::SetToeQuRatio(float ratio)
{
    m_pPile->SetToeQuRatio(ratio);
}

float CTvxModel::GetShaftRuRatio() const
{
    return m_pPile->shaftRuRatio;
}

float CTvxModel::GetShaftRnRatio() const
{
    return m_pPile->shaftRnRatio;
}

float CTvxModel::GetShaftQuRatio() const
{
    return m_pPile->shaftQuRatio;
}

float CTvxModel::GetToeRnRatio() const
{
    return m_pPile->toeRnRatio;
}

float CTvxModel::GetToeQuRatio() const
{
    return m_pPile->toeQuRatio;
}

void CTvxModel::SetPileDamping(float damping)
{
    // Out-of-range damping is dropped; an accepted value goes to the program-wide setting.
    if (ModelRanges::PileDamping().Holds(damping))
        ::SetPileDamping(damping);
}

float CTvxModel::GetPileDamping() const
{
    return ::GetPileDamping();
}

// --- Layers and bounds ------------------------------------------------------------

void CTvxModel::SetLayerCount(int count)
{
    if (count < 0)
        return;
    // Capped at kMaxLayers; the next load replaces the count from FitLayersToLength.
    m_nLayerCount = std::min(count, kMaxLayers);
}

void CTvxModel::SetLayerBounds(char letter, int layer, float upper, float lower)
{
    if (!InRange(layer, kMaxLayers))
        return;
    SoilLayer& l = m_Layers[At(layer)];
    // A bound the model could not hold would let the fit end on a value
    // that a saved record cannot give back.
    const ModelRange range = ModelRanges::Segment(letter);
    const ModelRange bounds = ModelRanges::Bound(range, letter);
    // A bound outside the bound range is dropped; an accepted one is raised to at least the
    // segment range's least value, so a lower quake bound of 0 is kept at the least quake.
    const auto store = [&range, &bounds](float value, float& target) {
        if (bounds.Holds(value))
            target = std::max(value, range.low);
    };
    switch (letter) {
    case 'R':
        store(upper, l.upperR);
        store(lower, l.lowerR);
        break;
    case 'Q':
        store(upper, l.upperQ);
        store(lower, l.lowerQ);
        break;
    case 'J':
        store(upper, l.upperJ);
        store(lower, l.lowerJ);
        break;
    default:
        break;
    }
}

float CTvxModel::GetLayerUpper(char letter, int layer) const
{
    if (!InRange(layer, kMaxLayers))
        return -1.0f;
    const SoilLayer& l = m_Layers[At(layer)];
    switch (letter) {
    case 'R':
        return l.upperR;
    case 'Q':
        return l.upperQ;
    case 'J':
        return l.upperJ;
    default:
        return -1.0f;
    }
}

float CTvxModel::GetLayerLower(char letter, int layer) const
{
    // Unlike GetLayerUpper, an unknown layer or letter reads 0 here, not -1.
    if (!InRange(layer, kMaxLayers))
        return 0.0f;
    const SoilLayer& l = m_Layers[At(layer)];
    switch (letter) {
    case 'R':
        return l.lowerR;
    case 'Q':
        return l.lowerQ;
    case 'J':
        return l.lowerJ;
    default:
        return 0.0f;
    }
}

float CTvxModel::GetLayerThickness(int layer) const
{
    if (!InRange(layer, kMaxLayers))
        return 0.0f;
    return m_Layers[At(layer)].thickness;
}

void CTvxModel::SetLayerThickness(int layer, float thickness)
{
    // A thickness outside its range is dropped.
    if (!InRange(layer, kMaxLayers) || !ModelRanges::LayerThickness().Holds(thickness))
        return;
    m_Layers[At(layer)].thickness = thickness;
}

int CTvxModel::DefaultBoundIndex(char letter, bool upper)
{
    // Bounds are packed in pairs, upper before lower: R at 0 and 1, Q at 2 and 3, J at 4 and 5, so
    // the lower Q bound is index 3.
    const int side = upper ? 0 : 1;
    switch (letter) {
    case 'R':
        return 0 + side;
    case 'Q':
        return 2 + side;
    case 'J':
        return 4 + side;
    default:
        return -1;
    }
}

void CTvxModel::SetDefaultBounds(char letter, float upper, float lower)
{
    const int up = DefaultBoundIndex(letter, true);
    if (up < 0)
        return;
    // As a layer's: only a bound the toe can hold.
    const ModelRange range = ModelRanges::Toe(letter);
    const ModelRange bounds = ModelRanges::Bound(range, letter);
    if (bounds.Holds(upper))
        m_DefaultBounds[At(up)] = std::max(upper, range.low);
    if (bounds.Holds(lower))
        m_DefaultBounds[At(up + 1)] = std::max(lower, range.low);
}

float CTvxModel::GetDefaultUpper(char letter) const
{
    const int i = DefaultBoundIndex(letter, true);
    return i < 0 ? 0.0f : m_DefaultBounds[At(i)];
}

float CTvxModel::GetDefaultLower(char letter) const
{
    const int i = DefaultBoundIndex(letter, false);
    return i < 0 ? 0.0f : m_DefaultBounds[At(i)];
}

void CTvxModel::ApplyDefaultLayers()
{
    for (int i = 0; i < kMaxLayers; ++i) {
        SoilLayer& l = m_Layers[At(i)];
        l.upperR = kDefaultShaftUpper;
        l.lowerR = 0.0f;
        l.upperQ = kDefaultShaftQuakeUpper;
        l.lowerQ = kDefaultShaftQuakeLower;
        l.upperJ = kDefaultDampingUpper;
        l.lowerJ = kDefaultDampingLower;
        l.thickness = 2.0f;
    }
    // The toe's upper R bound grows with its bearing area but never above the largest toe
    // resistance.
    SetDefaultBounds('R', DefaultToeResistanceUpper(m_fArea, m_fPerimeter), 0.0f);
    SetDefaultBounds('Q', kDefaultToeQuakeUpper, kDefaultToeQuakeLower);
    SetDefaultBounds('J', kDefaultDampingUpper, kDefaultDampingLower);
    ApplyLayerBounds();
}

float CTvxModel::DefaultToeResistanceUpper(float area, float perimeter)
{
    return std::min(kDefaultToeUnitUpper * ToeBearingArea(area, perimeter), ModelRanges::kToeResistanceMax);
}

float CTvxModel::ToeBearingArea(float area, float perimeter)
{
    constexpr float kPi = 3.14159265f;
    // perimeter squared over 4 pi is the area of a circle with that perimeter; perimeter 4 gives
    // 16 / 12.57, about 1.27, which beats an area of 1. A non-finite perimeter leaves the area
    // alone.
    const float enclosed = std::isfinite(perimeter) ? perimeter * perimeter / (4.0f * kPi) : 0.0f;
    return std::max(area, enclosed);
}

void CTvxModel::FitLayersToLength(float L)
{
    float depth = 0.0f;
    int taken = 0;
    // Layers are taken until their summed thickness reaches L: with L 20 and layers of 2 that is
    // 10 layers, when kMaxLayers allows. The last layer taken may reach past L.
    while (depth < L && taken < kMaxLayers) {
        depth += m_Layers[At(taken)].thickness;
        ++taken;
    }
    m_nLayerCount = taken;
    // Once every layer is taken the last is resized so the stack ends exactly at L, shorter or
    // longer than before.
    if (taken == kMaxLayers) {
        SoilLayer& last = m_Layers[At(kMaxLayers - 1)];
        last.thickness = L - (depth - last.thickness);
    }
}

void CTvxModel::ApplyLayerBounds()
{
    CPileSoilModel& pile = *m_pPile;
    if (pile.upper != nullptr && pile.lower != nullptr) {
        int segment = 0;
        float bottom = 0.0f;
        for (int layer = 0; layer < m_nLayerCount && segment < pile.segmentCount; ++layer) {
            const SoilLayer& l = m_Layers[At(layer)];
            bottom += l.thickness;
            // A segment goes to the layer whose bottom lies below the segment's top: with segments
            // of 0.5 and a first layer of 2, segments 0 to 3 fall in it and segment 4, starting at
            // 2.0, in the next. Segments past the last layer keep their bounds.
            while (segment < pile.segmentCount &&
                   static_cast<float>(segment) * pile.segmentLength < bottom) {
                SegmentRecord& up = pile.upper[segment];
                SegmentRecord& low = pile.lower[segment];
                up[kSegR] = l.upperR;
                low[kSegR] = l.lowerR;
                up[kSegQ] = l.upperQ;
                low[kSegQ] = l.lowerQ;
                up[kSegJ] = l.upperJ;
                low[kSegJ] = l.lowerJ;
                ++segment;
            }
        }
    }
    // After the layers, so the grade wins over any layer R bounds on segments in air.
    ApplyGrade();
    pile.toeUpper[kToeR] = GetDefaultUpper('R');
    pile.toeLower[kToeR] = GetDefaultLower('R');
    pile.toeUpper[kToeQ] = GetDefaultUpper('Q');
    pile.toeLower[kToeQ] = GetDefaultLower('Q');
    pile.toeUpper[kToeJ] = GetDefaultUpper('J');
    pile.toeLower[kToeJ] = GetDefaultLower('J');
}

// --- Optimisation flags ------------------------------------------------------------

void CTvxModel::SetOptimiseFlag(char letter, bool on, int kind)
{
    // 'r' and 'q' share the kind of 'O': both are read first, one is replaced, and the kind is
    // rebuilt from the two bits, so 'r' on and 'q' off give 1, both on give 3.
    if (letter == 'r' || letter == 'q') {
        // Bit 0 of the kind of 'O' optimises the Ru/Rl ratio, bit 1 the Qu/Ql
        // ratio; a disabled 'O' has neither.
        bool ru = IsOptimised('r');
        bool qu = IsOptimised('q');
        (letter == 'r' ? ru : qu) = on;
        m_Schedule.SetKind((ru ? 1 : 0) + (qu ? 2 : 0), 'O');
        return;
    }
    // A kind of 0 reads as off in IsOptimised.
    if (!on) {
        m_Schedule.SetKind(0, letter);
        return;
    }
    int defaultKind = 0;
    switch (letter) {
    case 'R':
        defaultKind = 110;
        break;
    case 'Q':
    case 'J':
        defaultKind = 10;
        break;
    case 'B':
        defaultKind = 1;
        break;
    default:
        break;
    }
    // A kind of 1 or more wins; a letter with no default, such as 'Z', gets 0 and so stays off
    // unless a kind is given.
    m_Schedule.SetKind(kind >= 1 ? kind : defaultKind, letter);
}

bool CTvxModel::IsOptimised(char letter) const
{
    switch (letter) {
    case 'R':
    case 'Q':
    case 'J':
    case 'Z':
    case 'B':
        return m_Schedule.GetKind(letter) >= 1;
    case 'r': {
        // A disabled 'O' reads -1, which is odd but optimises nothing.
        const int kind = m_Schedule.GetKind('O');
        return kind >= 1 && kind % 2 == 1;
    }
    case 'q':
        return m_Schedule.GetKind('O') >= 2;
    default:
        return false;
    }
}

void CTvxModel::SetOptimiseRange(int first, int last)
{
    // Needs 0 <= first <= last <= segmentCount - 1; anything else leaves the previous range.
    if (first < 0 || first > last || last > m_pPile->segmentCount - 1)
        return;
    m_Schedule.SetRange(first, last);
    m_nRangeFirst = first;
    m_nRangeLast = last;
}

void CTvxModel::SetOptimiseRangeTimes(float t1, float t2)
{
    const float step = m_pPile->step;
    const float onset = static_cast<float>(m_Windows.w[0]) * step;
    // Times count from the onset w[0] and each step after it maps to one segment: a time 2.5 steps
    // after the onset gives segment 2.
    SetOptimiseRange(TruncToSegment((t1 - onset) / step), TruncToSegment((t2 - onset) / step));
}

void CTvxModel::GetOptimiseRange(int& first, int& last) const
{
    first = m_nRangeFirst;
    last = m_nRangeLast;
}

void CTvxModel::GetOptimiseRangeTimes(float& t1, float& t2) const
{
    const float step = m_pPile->step;
    const float onset = static_cast<float>(m_Windows.w[0]) * step;
    // With no range set both indices are -1, so both times come out one step before the onset.
    t1 = static_cast<float>(m_nRangeFirst) * step + onset;
    t2 = static_cast<float>(m_nRangeLast) * step + onset;
}

bool CTvxModel::HasOptimiseRange() const
{
    return m_nRangeFirst >= 0 && m_nRangeLast >= 0;
}

void CTvxModel::ResetOptimiseRange()
{
    // -1 in both marks no range; the schedule goes back to every segment.
    m_Schedule.SetFullRange();
    m_nRangeFirst = -1;
    m_nRangeLast = -1;
}

// --- Matching ------------------------------------------------------------------------

bool CTvxModel::HasCurves() const
{
    // The curve arrays and the windows were sized and pointed at the pile
    // model by the last build; a pile model rebuilt by anybody else no longer
    // fits them, and nothing is read or written until the next build.
    const CPileSoilModel& pile = *m_pPile;
    // m_Curves[0] stands for all curves, since AllocateCurves fills every slot or none.
    return pile.segmentCount >= 2 && pile.stepCount >= 1 && pile.forceAtStep != nullptr &&
           pile.computedForce != nullptr && m_Curves[0] != nullptr &&
           pile.stepCount == m_nCurveSteps && pile.upper.get() == m_Windows.upper &&
           pile.segmentCount == m_Windows.segmentCount;
}

void CTvxModel::AllocateCurves(int stepCount, float step)
{
    FreeCurves();
    // On refusal the curves stay freed and m_nCurveSteps stays 0, so HasCurves is false until a
    // later build.
    if (stepCount < 1 || !(static_cast<double>(step) >= 0.0000001))
        return;
    m_nCurveSteps = stepCount;
    for (std::size_t k = 0; k < m_Curves.size(); ++k) {
        m_Curves[k] = std::make_unique<float[]>(static_cast<std::size_t>(stepCount));
        m_Series[k].SetData(m_Curves[k].get(), stepCount, step);
    }
}

void CTvxModel::FreeCurves()
{
    m_nCurveSteps = 0;
    for (std::size_t k = 0; k < m_Curves.size(); ++k) {
        // Each series is detached before its array is released, so none points at freed memory.
        m_Series[k].SetData(nullptr, 0, 0.0f);
        m_Curves[k].reset();
    }
}

void CTvxModel::ComputeMeasuredCurves()
{
    if (!HasCurves())
        return;
    const CPileSoilModel& pile = *m_pPile;
    // The top impedance of both measured and computed curves is segment 0's Z, not the Z from
    // density, c and area used at loading.
    const float z = pile.segments[0][kSegZ];
    float* F = Curve(kMeasuredF);
    float* ZV = Curve(kMeasuredZv);
    float* WU = Curve(kMeasuredWu);
    float* WD = Curve(kMeasuredWd);
    for (int i = 0; i < pile.stepCount; ++i) {
        F[i] = pile.forceAtStep[i];
        ZV[i] = pile.velocityAtStep[i] * z;
        // Down and up waves: F 2000 with Zv 1000 give 1500 down and 500 up.
        WD[i] = (F[i] + ZV[i]) / 2.0f;
        WU[i] = (F[i] - ZV[i]) / 2.0f;
    }
}

void CTvxModel::ComputeTopCurves()
{
    if (!HasCurves())
        return;
    const CPileSoilModel& pile = *m_pPile;
    const float z = pile.segments[0][kSegZ];
    float* F = Curve(kComputedF);
    float* ZV = Curve(kComputedZv);
    float* WU = Curve(kComputedWu);
    float* WD = Curve(kComputedWd);
    for (int i = 0; i < pile.stepCount; ++i) {
        F[i] = pile.computedForce[i];
        ZV[i] = pile.computedVelocity[i] * z;
        WD[i] = (F[i] + ZV[i]) / 2.0f;
        WU[i] = (F[i] - ZV[i]) / 2.0f;
    }
}

void CTvxModel::Simulate()
{
    // The simulation needs a top and a toe node; a model that could not be
    // built is never run.
    if (!HasCurves())
        return;
    // Both directions run before the top curves are copied from the pile model.
    SimulateForceFromVelocity();
    SimulateVelocityFromForce();
    ComputeTopCurves();
}

void CTvxModel::SimulateAndEvaluateMatch()
{
    if (!HasCurves())
        return;
    // 'F' runs only the force simulation, 'V' only the velocity one, and any other letter, 'D' and
    // 'U' among them, runs both.
    switch (m_cMatchCurve) {
    case 'F':
        SimulateForceFromVelocity();
        break;
    case 'V':
        SimulateVelocityFromForce();
        break;
    default:
        SimulateForceFromVelocity();
        SimulateVelocityFromForce();
        break;
    }
    ComputeTopCurves();
    Evaluate();
}

void CTvxModel::Evaluate()
{
    if (!HasCurves())
        return;
    int measured = 0;
    int computed = 0;
    switch (m_cMatchCurve) {
    case 'D':
        measured = kMeasuredWd;
        computed = kComputedWd;
        break;
    case 'F':
        measured = kMeasuredF;
        computed = kComputedF;
        break;
    case 'U':
        measured = kMeasuredWu;
        computed = kComputedWu;
        break;
    case 'V':
        measured = kMeasuredZv;
        computed = kComputedZv;
        break;
    default:
        // Any other letter leaves the objective and the match quality as they were.
        return;
    }
    const float mq = ComputeMatchQuality(m_Windows, Curve(measured), Curve(computed));
    // The fit minimises the match plus a penalty for values past their bounds; m_fMatchQuality
    // keeps the match alone.
    m_pPile->objective = mq + ComputeBoundPenalty(m_Windows, m_pPile->segments.get(), m_pPile->toe);
    m_fMatchQuality = mq;
}

void CTvxModel::Run()
{
    Simulate();
    Evaluate();
}

void CTvxModel::BeginFit()
{
    // Call order is BeginFit, then FitStep repeatedly, then EndFit. The objective starts at 0, and
    // that is what the first NextPoint receives.
    m_Schedule.Compile();
    m_Simplex.Begin(m_Schedule.GetStartVector(), m_Schedule.GetUpperVector());
    m_pPile->objective = 0.0f;
}

void CTvxModel::NextTrial()
{
    // The simplex gets the objective left by the previous Evaluate. The model goes back to the
    // schedule's base before each vector is applied, so trials do not build on one another.
    m_Vector = m_Simplex.NextPoint(m_pPile->objective);
    m_Schedule.RestoreModel();
    m_Schedule.ApplyVector(m_Vector);
}

void CTvxModel::FitStep()
{
    NextTrial();
    Simulate();
    // Sets the objective that the next NextTrial hands to the simplex; without curves it stays
    // unchanged.
    Evaluate();
}

void CTvxModel::EndFit()
{
    m_Schedule.Finish();
    m_Simplex.End();
}
