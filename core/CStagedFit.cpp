// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CStagedFit.h"

#include "CForwardSimulation.h"
#include "CTvxModel.h"
#include "CWaveSeries.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <numeric>
#include <optional>

namespace {

// Depths below the ground at which the fit sets the shaft resistance; the
// segments between take it along a straight line.
constexpr int kKnots = 5;
// Stage 3 starts again while a round lowers the match quality by more than
// this share of it.
constexpr float kRoundGain = 0.002f;
constexpr int kIdleRounds = 3;
// The simulation's toe iteration and the sampling of the curves make the
// mismatch a little rough on a fine scale: slopes over a longer step see
// past that roughness, a shorter one settles closer. Stage 3 takes turns.
constexpr float kSlopeSteps[] = {0.005f, 0.01f, 0.002f};
// A simplex has settled once all its vertices lie this close, in scaled
// values or in match quality.
constexpr float kSimplexSize = 0.002f;
constexpr float kSimplexSpread = 1e-5f;
// Other shares of the toe in the total that stage 2 starts from, and its
// trials from each start.
constexpr float kToeShares[] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
constexpr int kDistributionTrials = 600;
// Stage 3 starts from this many of the best ends of stage 2, with at most
// this many trials a round.
constexpr std::size_t kFinalStarts = 4;
// Ends of stage 2 whose toe resistances differ by less than this share of
// the larger lie in one valley.
constexpr float kValleyApart = 0.15f;
constexpr int kRoundTrials = 3000;
// The pile's own damping: a real pile's material damps its waves a little,
// a steel one hardly at all.
constexpr float kMaxPileDamping = 0.04f;
// Ends of the search whose match quality lies within this share of the best
// match the blow about as well.
constexpr float kFlatMatch = 0.10f;
// Ends whose shaft and toe differ by less than this share of the total in
// all lie in one valley.
constexpr float kOneValley = 0.10f;
// The finer shaft: knots at most this far apart (m), kept only where it
// matches the blow at least this share better than the five knots did. On
// long piles whose soil five knots draw well, the finer shaft still lowers
// the match quality by a fifth to a quarter, trading the shaft near the toe
// for toe; where five knots cannot draw the soil it halves it.
constexpr float kFineKnotSpacing = 5.0f;
constexpr float kFineGain = 1.0f / 3.0f;

std::size_t At(int i)
{
    return static_cast<std::size_t>(i);
}

float Clamp01(float x)
{
    return std::clamp(x, 0.0f, 1.0f);
}

// A match quality that is no number is worse than any.
float Worst(float mq)
{
    return std::isfinite(mq) ? mq : std::numeric_limits<float>::max();
}

// The measured and computed curves of the model's match curve.
struct MatchCurves {
    const CWaveSeries* measured;
    const CWaveSeries* computed;
};
MatchCurves MatchCurvesOf(const CTvxModel& m)
{
    switch (m.GetMatchCurve()) {
    case 'V': return {&m.GetMeasuredZv(), &m.GetComputedZv()};
    case 'U': return {&m.GetMeasuredWaveUp(), &m.GetComputedWaveUp()};
    case 'D': return {&m.GetMeasuredWaveDown(), &m.GetComputedWaveDown()};
    default: return {&m.GetMeasuredForce(), &m.GetComputedForce()};
    }
}

} // namespace

CStagedFit::CStagedFit(CTvxModel& model) : m_Model(model), m_Pile(g_PileSoilModel) {}

void CStagedFit::CollectParams(bool fineShaft)
{
    m_Params.clear();
    m_Segments.clear();
    m_SegmentDepths.clear();
    m_KnotDepths.clear();
    const CPileSoilModel& pile = m_Pile;
    const int n = pile.segmentCount;
    int first = 0;
    int last = n - 1;
    if (m_Model.HasOptimiseRange())
        m_Model.GetOptimiseRange(first, last);
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    for (int i = first; i <= last; ++i) {
        if (!m_Model.IsAboveGrade(i)) {
            m_Segments.push_back(i);
            m_SegmentDepths.push_back(m_Model.GetDepthBelowGrade(i));
        }
    }

    const auto add = [this](Kind kind, float lo, float hi, float value, int knot = 0) {
        if (!(hi - lo > 1e-6f))
            return;
        m_Params.push_back({kind, knot, lo, hi, Clamp01((value - lo) / (hi - lo))});
    };

    if (!m_Segments.empty()) {
        float upperR = 1.0f;
        float lowQ = std::numeric_limits<float>::max();
        float highQ = std::numeric_limits<float>::lowest();
        float lowJ = lowQ;
        float highJ = highQ;
        float minQ = lowQ;
        float maxQ = highQ;
        float minJ = lowQ;
        float maxJ = highQ;
        for (const int i : m_Segments) {
            upperR = std::max(upperR, pile.upper[i][kSegR]);
            lowQ = std::min(lowQ, pile.lower[i][kSegQ]);
            highQ = std::max(highQ, pile.upper[i][kSegQ]);
            lowJ = std::min(lowJ, pile.lower[i][kSegJ]);
            highJ = std::max(highJ, pile.upper[i][kSegJ]);
            minQ = std::min(minQ, pile.segments[i][kSegQ]);
            maxQ = std::max(maxQ, pile.segments[i][kSegQ]);
            minJ = std::min(minJ, pile.segments[i][kSegJ]);
            maxJ = std::max(maxJ, pile.segments[i][kSegJ]);
        }
        if (m_Model.IsOptimised('R')) {
            const float top = m_SegmentDepths.front();
            const float bottom = m_SegmentDepths.back();
            const int wanted =
                fineShaft ? std::max(kKnots, static_cast<int>(std::ceil((bottom - top) / kFineKnotSpacing)) + 1)
                          : kKnots;
            const int knots = std::min(wanted, static_cast<int>(m_Segments.size()));
            for (int k = 0; k < knots; ++k) {
                const float share = knots > 1 ? static_cast<float>(k) / static_cast<float>(knots - 1) : 0.0f;
                m_KnotDepths.push_back(top + share * (bottom - top));
            }
            // Each knot starts from the model's resistance around it: the
            // mean of the segments weighted as the line between the knots
            // shares them out.
            for (int k = 0; k < knots; ++k) {
                float weighted = 0.0f;
                float weights = 0.0f;
                for (std::size_t s = 0; s < m_Segments.size(); ++s) {
                    const float w = KnotWeight(k, m_SegmentDepths[s]);
                    weighted += w * pile.segments[m_Segments[s]][kSegR];
                    weights += w;
                }
                add(Kind::ShaftKnot, 0.0f, upperR, weights > 0.0f ? weighted / weights : 0.0f, k);
            }
        }
        // The quake and damping move as one change of every segment's value.
        if (m_Model.IsOptimised('Q'))
            add(Kind::ShaftQuake, lowQ - maxQ, highQ - minQ, 0.0f);
        if (m_Model.IsOptimised('J'))
            add(Kind::ShaftDamping, lowJ - maxJ, highJ - minJ, 0.0f);
    }
    if (m_Model.IsOptimised('B')) {
        const ToeRecord& lo = pile.toeLower;
        const ToeRecord& hi = pile.toeUpper;
        const ToeRecord& toe = pile.toe;
        add(Kind::ToeResistance, lo[kToeR], hi[kToeR], toe[kToeR]);
        if (m_ToeScale == ToeScale::Coupled && toe[kToeQ] > 0.0f && lo[kToeQ] > 0.0f) {
            // The toe's stiffness R/Q and its damping constant R J.
            add(Kind::ToeQuake, lo[kToeR] / hi[kToeQ], hi[kToeR] / lo[kToeQ], toe[kToeR] / toe[kToeQ]);
            add(Kind::ToeDamping, lo[kToeR] * lo[kToeJ], hi[kToeR] * hi[kToeJ], toe[kToeR] * toe[kToeJ]);
        } else {
            add(Kind::ToeQuake, lo[kToeQ], hi[kToeQ], toe[kToeQ]);
            add(Kind::ToeDamping, lo[kToeJ], hi[kToeJ], toe[kToeJ]);
        }
    }
    if (m_Model.IsOptimised('r'))
        add(Kind::RuRatio, 0.0f, 1.0f, pile.shaftRuRatio);
    if (m_Model.IsOptimised('q'))
        add(Kind::QuRatio, 0.001f, 1.0f, pile.shaftQuRatio);
    // The pile's own damping belongs to the whole pile: it moves with the
    // shaft damping, never in a fit window.
    if (m_Model.IsOptimised('J') && !m_Model.HasOptimiseRange())
        add(Kind::PileDamping, 0.0f, std::max(kMaxPileDamping, m_fBasePileDamping), m_fBasePileDamping);
}

void CStagedFit::Apply(const std::vector<float>& x)
{
    CPileSoilModel& pile = m_Pile;
    std::copy(m_BaseSegments.begin(), m_BaseSegments.end(), pile.segments.get());
    pile.toe = m_BaseToe;
    float ruRatio = m_fBaseRuRatio;
    float quRatio = m_fBaseQuRatio;
    float pileDamping = m_fBasePileDamping;
    std::vector<float> knots(m_KnotDepths.size(), 0.0f);
    float dq = 0.0f;
    float dj = 0.0f;
    std::optional<float> toeQuake;
    std::optional<float> toeDamping;
    for (std::size_t p = 0; p < m_Params.size(); ++p) {
        const Param& param = m_Params[p];
        const float value = param.ValueAt(x[p]);
        switch (param.kind) {
        case Kind::ShaftKnot: knots[At(param.knot)] = value; break;
        case Kind::ShaftQuake: dq = value; break;
        case Kind::ShaftDamping: dj = value; break;
        case Kind::ToeResistance: pile.toe[kToeR] = value; break;
        case Kind::ToeQuake: toeQuake = value; break;
        case Kind::ToeDamping: toeDamping = value; break;
        case Kind::RuRatio: ruRatio = value; break;
        case Kind::QuRatio: quRatio = value; break;
        case Kind::PileDamping: pileDamping = value; break;
        }
    }
    ApplyToe(toeQuake, toeDamping);
    for (std::size_t s = 0; s < m_Segments.size(); ++s) {
        const int i = m_Segments[s];
        SegmentRecord& segment = pile.segments[i];
        const SegmentRecord& lo = pile.lower[i];
        const SegmentRecord& hi = pile.upper[i];
        if (!knots.empty()) {
            float r = 0.0f;
            for (std::size_t k = 0; k < knots.size(); ++k)
                r += KnotWeight(static_cast<int>(k), m_SegmentDepths[s]) * knots[k];
            segment[kSegR] = std::clamp(r, lo[kSegR], std::max(lo[kSegR], hi[kSegR]));
        }
        segment[kSegQ] = std::clamp(segment[kSegQ] + dq, lo[kSegQ], std::max(lo[kSegQ], hi[kSegQ]));
        segment[kSegJ] = std::clamp(segment[kSegJ] + dj, lo[kSegJ], std::max(lo[kSegJ], hi[kSegJ]));
    }
    pile.SetShaftRuRatio(ruRatio);
    pile.SetShaftQuRatio(quRatio);
    pile.SetShaftRnRatio(pile.shaftRnRatio);
    pile.SetToeQuRatio(pile.toeQuRatio);
    pile.SetToeRnRatio(pile.toeRnRatio);
    m_Model.SetPileDamping(pileDamping);
}

void CStagedFit::ApplyToe(std::optional<float> quake, std::optional<float> damping)
{
    ToeRecord& toe = m_Pile.toe;
    if (m_ToeScale == ToeScale::Values) {
        if (quake)
            toe[kToeQ] = *quake;
        if (damping)
            toe[kToeJ] = *damping;
        return;
    }
    // The quake and damping of the toe's stiffness and damping constant at
    // its resistance, held inside their bounds.
    const ToeRecord& lo = m_Pile.toeLower;
    const ToeRecord& hi = m_Pile.toeUpper;
    const float R = toe[kToeR];
    if (quake)
        toe[kToeQ] = std::clamp(R > 0.0f && *quake > 0.0f ? R / *quake : hi[kToeQ], lo[kToeQ], hi[kToeQ]);
    if (damping)
        toe[kToeJ] = std::clamp(R > 0.0f ? *damping / R : lo[kToeJ], lo[kToeJ], hi[kToeJ]);
}

std::vector<float> CStagedFit::Split(const std::vector<float>& x, const std::vector<int>& knots, int toe, float share)
{
    // The total of x with the toe carrying the given share of it: the toe
    // set to it, the shaft's knots scaled to the rest.
    Apply(x);
    const float shaft = m_Model.GetShaftResistance();
    const float total = shaft + m_Pile.toe[kToeR];
    const Param& t = m_Params[At(toe)];
    std::vector<float> split = x;
    split[At(toe)] = Clamp01((share * total - t.lo) / (t.hi - t.lo));
    const float scale = shaft > 0.0f ? (1.0f - share) * total / shaft : 1.0f;
    for (const int k : knots)
        split[At(k)] = Clamp01(x[At(k)] * scale);
    return split;
}

std::vector<float> CStagedFit::Shaped(const std::vector<float>& x, const std::vector<int>& knots, bool rising)
{
    // The shaft resistance of x spread over the knots evenly, or rising in
    // a straight line from nothing at the ground, with the same total.
    Apply(x);
    const float shaft = m_Model.GetShaftResistance();
    std::vector<float> shaped = x;
    const auto n = static_cast<float>(knots.size());
    for (std::size_t k = 0; k < knots.size(); ++k)
        shaped[At(knots[k])] = rising ? (static_cast<float>(k) + 0.5f) / n : 1.0f;
    Apply(shaped);
    const float unshaped = m_Model.GetShaftResistance();
    const float scale = unshaped > 0.0f ? shaft / unshaped : 0.0f;
    for (const int k : knots)
        shaped[At(k)] = Clamp01(shaped[At(k)] * scale);
    return shaped;
}

std::vector<float> CStagedFit::WithoutPileDamping(const std::vector<float>& x) const
{
    std::vector<float> without = x;
    for (std::size_t p = 0; p < m_Params.size(); ++p) {
        if (m_Params[p].kind == Kind::PileDamping)
            without[p] = 0.0f;
    }
    return without;
}

float CStagedFit::ToeResistance(const std::vector<float>& x) const
{
    for (std::size_t p = 0; p < m_Params.size(); ++p) {
        if (m_Params[p].kind == Kind::ToeResistance)
            return m_Params[p].ValueAt(x[p]);
    }
    return m_BaseToe[kToeR];
}

float CStagedFit::KnotWeight(int k, float depth) const
{
    // The share of knot k in the resistance at a depth: 1 at the knot,
    // falling along straight lines to 0 at its neighbours; the end knots
    // hold beyond the ends.
    const std::size_t n = m_KnotDepths.size();
    const auto at = static_cast<std::size_t>(k);
    if (n == 1)
        return 1.0f;
    const float d = m_KnotDepths[at];
    if (depth <= d) {
        if (at == 0)
            return 1.0f;
        const float before = m_KnotDepths[at - 1];
        return depth <= before ? 0.0f : (depth - before) / (d - before);
    }
    if (at + 1 == n)
        return 1.0f;
    const float after = m_KnotDepths[at + 1];
    return depth >= after ? 0.0f : (after - depth) / (after - d);
}

float CStagedFit::SearchValue()
{
    Residuals(m_Residuals);
    if (m_Residuals.empty())
        return std::numeric_limits<float>::max();
    float sum = 0.0f;
    for (const float r : m_Residuals)
        sum += r * r;
    return std::sqrt(sum);
}

void CStagedFit::Residuals(std::vector<float>& out) const
{
    out.clear();
    const CTvxModel& m = m_Model;
    // Plain variables, not a structured binding: the lambdas below capture
    // them, which not every compiler this builds with allows of a binding.
    const MatchCurves curves = MatchCurvesOf(m);
    const CWaveSeries* measured = curves.measured;
    const CWaveSeries* computed = curves.computed;
    const int count = std::min(measured->GetCount(), computed->GetCount());
    if (count < 1)
        return;
    const MatchWindows& w = m.GetMatchWindows().w;
    const auto at = [&](int k) { return std::clamp(w[At(k)], 0, count - 1); };
    float norm = std::fabs((measured->ValueAt(at(0)) + measured->ValueAt(at(1))) / 2.0f);
    norm = std::max(norm, 0.001f);
    // Each window's differences weighted as the match quality weighs its
    // mean, squared: a smooth measure where the mean of the absolute
    // differences has kinks.
    const auto window = [&](int from, int to, float weight) {
        if (to - from < 1)
            return;
        const float scale = weight / std::sqrt(static_cast<float>(to - from)) / norm;
        for (int i = from; i < to; ++i)
            out.push_back((measured->ValueAt(i) - computed->ValueAt(i)) * scale);
    };
    window(at(0), at(2), 2.0f);
    window(at(2), at(4), 4.0f);
    window(at(4), at(5), 1.0f);
}

namespace {

double SumOfSquares(const std::vector<float>& values)
{
    double sum = 0.0;
    for (const float v : values)
        sum += static_cast<double>(v) * static_cast<double>(v);
    return sum;
}

} // namespace

float CStagedFit::LeastSquares(const std::vector<float>& origin, const std::vector<int>& params, int trials,
                               std::vector<float>& end, float slopeStep)
{
    // Levenberg-Marquardt on the weighted differences, the values held in
    // their bounds: differences of one trial per value give the slopes, a
    // damped Gauss-Newton step the next point.
    end = origin;
    const std::size_t d = params.size();
    if (d == 0 || m_bStopped)
        return std::numeric_limits<float>::max();
    const int stopAt = std::min(m_nPassStop, m_nTrials + trials);
    std::vector<float> x = origin;
    std::vector<float> r;
    float value = 0.0f;
    if (!Trial(x, value))
        return value;
    r = m_Residuals;
    double cost = SumOfSquares(r);
    double lambda = 1e-2;
    int idle = 0;
    std::vector<float> ri;
    // The point of each trial, sized once: a slope's trial moves one value
    // and puts it back, a step's sets every moved value. It equals x whenever
    // the slopes are taken: the loop goes on only after a step was taken.
    std::vector<float> work = x;
    while (m_nTrials < stopAt && idle < 3 && lambda < 1e8) {
        // Slopes.
        std::vector<std::vector<double>> jac(d);
        for (std::size_t j = 0; j < d; ++j) {
            const std::size_t p = At(params[j]);
            const float h = x[p] + slopeStep <= 1.0f ? slopeStep : -slopeStep;
            work[p] = x[p] + h;
            float ignored = 0.0f;
            const bool goOn = Trial(work, ignored);
            work[p] = x[p];
            if (!goOn)
                return std::numeric_limits<float>::max();
            ri.swap(m_Residuals);
            jac[j].resize(r.size());
            for (std::size_t i = 0; i < r.size() && i < ri.size(); ++i)
                jac[j][i] = (static_cast<double>(ri[i]) - static_cast<double>(r[i])) / static_cast<double>(h);
        }
        std::vector<double> a(d * d, 0.0);
        std::vector<double> g(d, 0.0);
        for (std::size_t j = 0; j < d; ++j) {
            for (std::size_t k = 0; k <= j; ++k) {
                double sum = 0.0;
                for (std::size_t i = 0; i < r.size(); ++i)
                    sum += jac[j][i] * jac[k][i];
                a[j * d + k] = sum;
                a[k * d + j] = sum;
            }
            for (std::size_t i = 0; i < r.size(); ++i)
                g[j] += jac[j][i] * static_cast<double>(r[i]);
        }
        // A value on its bound that the slope drives outwards stays there:
        // left in, its clipped step would spoil the others' and the step
        // would fail however much it is damped.
        for (std::size_t j = 0; j < d; ++j) {
            const float xj = x[At(params[j])];
            if ((xj <= 0.0f && g[j] > 0.0) || (xj >= 1.0f && g[j] < 0.0)) {
                for (std::size_t k = 0; k < d; ++k) {
                    a[j * d + k] = 0.0;
                    a[k * d + j] = 0.0;
                }
                a[j * d + j] = 1.0;
                g[j] = 0.0;
            }
        }
        // Damped steps until one lowers the cost or the damping is spent.
        bool improved = false;
        while (!improved && lambda < 1e8 && m_nTrials < stopAt) {
            std::vector<double> m = a;
            for (std::size_t j = 0; j < d; ++j)
                m[j * d + j] += lambda * (a[j * d + j] + 1e-9);
            std::vector<double> step(d, 0.0);
            if (!SolveSymmetric(m, g, step, d)) {
                lambda *= 10.0;
                continue;
            }
            for (std::size_t j = 0; j < d; ++j) {
                const std::size_t p = At(params[j]);
                work[p] = Clamp01(x[p] - static_cast<float>(step[j]));
            }
            float ignored = 0.0f;
            if (!Trial(work, ignored))
                return std::numeric_limits<float>::max();
            ri.swap(m_Residuals);
            const double next = SumOfSquares(ri);
            if (next < cost) {
                idle = next < cost * (1.0 - 1e-4) ? 0 : idle + 1;
                x = work;
                end = work;
                r.swap(ri);
                cost = next;
                lambda = std::max(lambda / 3.0, 1e-7);
                improved = true;
            } else {
                lambda *= 4.0;
            }
        }
        if (!improved)
            break;
    }
    return static_cast<float>(std::sqrt(cost));
}

bool CStagedFit::SolveSymmetric(std::vector<double>& m, std::vector<double> b, std::vector<double>& x, std::size_t d)
{
    // Gaussian elimination with partial pivoting; false for a singular matrix.
    for (std::size_t col = 0; col < d; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < d; ++row) {
            if (std::fabs(m[row * d + col]) > std::fabs(m[pivot * d + col]))
                pivot = row;
        }
        if (!(std::fabs(m[pivot * d + col]) > 1e-300))
            return false;
        if (pivot != col) {
            for (std::size_t k = 0; k < d; ++k)
                std::swap(m[col * d + k], m[pivot * d + k]);
            std::swap(b[col], b[pivot]);
        }
        for (std::size_t row = col + 1; row < d; ++row) {
            const double f = m[row * d + col] / m[col * d + col];
            for (std::size_t k = col; k < d; ++k)
                m[row * d + k] -= f * m[col * d + k];
            b[row] -= f * b[col];
        }
    }
    for (std::size_t i = d; i-- > 0;) {
        double sum = b[i];
        for (std::size_t k = i + 1; k < d; ++k)
            sum -= m[i * d + k] * x[k];
        x[i] = sum / m[i * d + i];
    }
    return true;
}

bool CStagedFit::Trial(const std::vector<float>& x, float& value)
{
    if (m_bStopped)
        return false;
    Apply(x);
    m_Model.SimulateAndEvaluateMatch();
    const float mq = Worst(m_Model.GetMatchQuality());
    value = Worst(SearchValue());
    ++m_nTrials;
    if (value < m_fPassBestValue) {
        m_fPassBestValue = value;
        m_PassBestX = x;
    }
    if (value < m_fBestValue) {
        m_fBestValue = value;
        m_fBest = mq;
        m_Best = TakeSnapshot();
        m_bBestIsBase = false;
    }
    if (m_OnTrial && !m_OnTrial(m_nTrials, KeptMatchQuality())) {
        m_bCancelled = true;
        m_bStopped = true;
    }
    if (m_nTrials >= m_nMaxTrials)
        m_bStopped = true;
    return !m_bStopped;
}

float CStagedFit::KeptMatchQuality() const
{
    return m_bBestIsBase || m_fBest > m_fStartWorst ? m_fStartWorst : m_fBest;
}

float CStagedFit::Simplex(const std::vector<float>& origin, const std::vector<std::vector<int>>& groups, float size,
                          int trials, std::vector<float>& found)
{
    const std::size_t d = groups.size();
    float foundValue = std::numeric_limits<float>::max();
    found = origin;
    if (d == 0 || m_bStopped)
        return foundValue;
    const int stopAt = std::min(m_nPassStop, m_nTrials + trials);

    // A point of the simplex is a shift per group; its scaled values are the
    // origin's shifted and held inside [0, 1].
    const auto point = [&](const std::vector<float>& shift) {
        std::vector<float> x = origin;
        for (std::size_t j = 0; j < d; ++j) {
            for (const int p : groups[j])
                x[At(p)] = Clamp01(x[At(p)] + shift[j]);
        }
        return x;
    };
    // A trial of a shift, remembered when it is this run's best.
    const auto tryShift = [&](const std::vector<float>& shift, float& mq) {
        const std::vector<float> x = point(shift);
        const bool goOn = Trial(x, mq);
        if (mq < foundValue) {
            foundValue = mq;
            found = x;
        }
        return goOn;
    };
    std::vector<std::vector<float>> vertices(d + 1, std::vector<float>(d, 0.0f));
    std::vector<float> values(d + 1, 0.0f);
    for (std::size_t j = 0; j < d; ++j) {
        // Towards the side with room: a value on its upper bound steps down.
        float room = 0.0f;
        for (const int p : groups[j])
            room = std::max(room, 1.0f - origin[At(p)]);
        vertices[j + 1][j] = room >= size ? size : -size;
    }
    for (std::size_t v = 0; v <= d; ++v) {
        if (!tryShift(vertices[v], values[v]))
            return foundValue;
    }

    std::vector<std::size_t> order(d + 1);
    while (m_nTrials < stopAt) {
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
        const std::size_t best = order.front();
        const std::size_t worst = order.back();
        const std::size_t second = order[d - 1];
        float extent = 0.0f;
        for (std::size_t v = 0; v <= d; ++v) {
            for (std::size_t j = 0; j < d; ++j)
                extent = std::max(extent, std::fabs(vertices[v][j] - vertices[best][j]));
        }
        if (extent < kSimplexSize || values[worst] - values[best] < kSimplexSpread * (1.0f + values[best]))
            break;

        std::vector<float> centroid(d, 0.0f);
        for (std::size_t v = 0; v <= d; ++v) {
            if (v == worst)
                continue;
            for (std::size_t j = 0; j < d; ++j)
                centroid[j] += vertices[v][j] / static_cast<float>(d);
        }
        const auto along = [&](float t) {
            std::vector<float> s(d);
            for (std::size_t j = 0; j < d; ++j)
                s[j] = centroid[j] + t * (vertices[worst][j] - centroid[j]);
            return s;
        };
        const std::vector<float> reflected = along(-1.0f);
        float fr = 0.0f;
        if (!tryShift(reflected, fr))
            break;
        if (fr < values[best]) {
            const std::vector<float> expanded = along(-2.0f);
            float fe = 0.0f;
            if (!tryShift(expanded, fe))
                break;
            if (fe < fr) {
                vertices[worst] = expanded;
                values[worst] = fe;
            } else {
                vertices[worst] = reflected;
                values[worst] = fr;
            }
            continue;
        }
        if (fr < values[second]) {
            vertices[worst] = reflected;
            values[worst] = fr;
            continue;
        }
        // Contract on the better side of the worst vertex.
        const bool outside = fr < values[worst];
        const std::vector<float> contracted = along(outside ? -0.5f : 0.5f);
        float fc = 0.0f;
        if (!tryShift(contracted, fc))
            break;
        if (fc < (outside ? fr : values[worst])) {
            vertices[worst] = contracted;
            values[worst] = fc;
            continue;
        }
        // Shrink towards the best vertex.
        for (std::size_t v = 0; v <= d; ++v) {
            if (v == best)
                continue;
            for (std::size_t j = 0; j < d; ++j)
                vertices[v][j] = vertices[best][j] + 0.5f * (vertices[v][j] - vertices[best][j]);
            if (!tryShift(vertices[v], values[v]))
                return foundValue;
        }
    }
    return foundValue;
}

int CStagedFit::Run(const std::function<bool(int, float)>& onTrial, int maxTrials)
{
    m_OnTrial = onTrial;
    m_nMaxTrials = std::max(maxTrials, 0);
    m_nTrials = 0;
    m_bCancelled = false;
    m_bStopped = false;
    m_bBestIsBase = true;
    m_Ends.clear();
    m_BroughtInside.clear();

    const char curve = m_Model.GetMatchCurve();
    const bool compares = curve == 'F' || curve == 'V' || curve == 'U' || curve == 'D';
    const bool searches = compares && m_nMaxTrials > 0 && m_Pile.segments != nullptr && m_Pile.upper != nullptr &&
                          m_Pile.lower != nullptr;
    // The start is the model on screen inside the bounds: the fit keeps its
    // start where no trial beats it, and a start outside would end there.
    if (searches)
        BringInsideBounds();
    m_Model.Run();
    m_fStart = m_Model.GetMatchQuality();
    m_fStartWorst = Worst(m_fStart);
    m_fBest = m_fStartWorst;
    m_fBestValue = Worst(SearchValue());
    if (!searches)
        return 0;

    m_BaseSegments.assign(m_Pile.segments.get(), m_Pile.segments.get() + m_Pile.segmentCount);
    m_BaseToe = m_Pile.toe;
    m_fBaseRuRatio = m_Pile.shaftRuRatio;
    m_fBaseQuRatio = m_Pile.shaftQuRatio;
    m_fBasePileDamping = m_Model.GetPileDamping();
    // The toe's quake and damping trade against its resistance: where the fit
    // moves them as they are, a larger toe comes with a stiffer spring and a
    // stronger damper, and a search that starts far from the blow's toe can
    // stall in a valley that a search over the toe's stiffness and damping
    // constant passes through, and the other way round. Each pass starts from
    // the model on screen with half the trials, the second with what the
    // first left.
    for (const ToeScale scale : {ToeScale::Values, ToeScale::Coupled}) {
        if (m_bStopped)
            break;
        RestoreBase();
        m_ToeScale = scale;
        const int left = m_nMaxTrials - m_nTrials;
        Pass(scale == ToeScale::Values ? m_nTrials + left / 2 : m_nMaxTrials);
    }

    if (!m_bCancelled)
        ChooseAmongEnds();
    if (!m_bCancelled && !m_bStopped && !m_bBestIsBase && m_fBest <= m_fStartWorst)
        RefineShaft();

    // The search's best is kept unless it shows a worse match quality than
    // the model the fit started from: a fit never ends worse than it began.
    if (m_bBestIsBase || m_fBest > m_fStartWorst) {
        m_bBestIsBase = true;
        m_fBest = m_fStartWorst;
        RestoreBase();
    } else {
        PutSnapshot(m_Best);
    }
    m_Model.Run();
    return m_nTrials;
}

void CStagedFit::BringInsideBounds()
{
    CPileSoilModel& pile = m_Pile;
    // One entry a value and bound, holding the value furthest past it.
    const auto note = [this](BoundHit::Value value, bool upper, float bound, float was, float top, float bottom) {
        for (BroughtInside& m : m_BroughtInside) {
            if (m.hit.value == value && m.hit.upper == upper && m.hit.bound == bound) {
                m.was = upper ? std::max(m.was, was) : std::min(m.was, was);
                m.hit.top = std::min(m.hit.top, top);
                m.hit.bottom = std::max(m.hit.bottom, bottom);
                return;
            }
        }
        m_BroughtInside.push_back({{value, upper, bound, top, bottom, false, was}, was});
    };
    const auto inside = [&note](BoundHit::Value value, float& x, float lower, float upper, float top, float bottom) {
        if (!(upper >= lower) || !std::isfinite(x))
            return;
        if (x > upper) {
            note(value, true, upper, x, top, bottom);
            x = upper;
        } else if (x < lower) {
            note(value, false, lower, x, top, bottom);
            x = lower;
        }
    };
    ForEachSearchedValue(m_Model, pile, inside);
    // A shaft value moved onto one bound along the pile needs no stretch.
    for (BroughtInside& m : m_BroughtInside) {
        const bool shaft = m.hit.value == BoundHit::Value::ShaftResistance ||
                           m.hit.value == BoundHit::Value::ShaftQuake || m.hit.value == BoundHit::Value::ShaftDamping;
        const bool alone = std::count_if(m_BroughtInside.begin(), m_BroughtInside.end(), [&m](const BroughtInside& o) {
                               return o.hit.value == m.hit.value && o.hit.upper == m.hit.upper;
                           }) == 1;
        if (!shaft || alone) {
            m.hit.top = -1.0f;
            m.hit.bottom = -1.0f;
        }
    }
    if (m_BroughtInside.empty())
        return;
    // The unloading values follow the loading ones, as after every trial.
    pile.SetShaftRuRatio(pile.shaftRuRatio);
    pile.SetShaftQuRatio(pile.shaftQuRatio);
    pile.SetShaftRnRatio(pile.shaftRnRatio);
    pile.SetToeQuRatio(pile.toeQuRatio);
    pile.SetToeRnRatio(pile.toeRnRatio);
}

void CStagedFit::RestoreBase()
{
    std::copy(m_BaseSegments.begin(), m_BaseSegments.end(), m_Pile.segments.get());
    m_Pile.toe = m_BaseToe;
    m_Pile.SetShaftRuRatio(m_fBaseRuRatio);
    m_Pile.SetShaftQuRatio(m_fBaseQuRatio);
    m_Model.SetPileDamping(m_fBasePileDamping);
}

void CStagedFit::Pass(int stopAt)
{
    m_nPassStop = std::min(stopAt, m_nMaxTrials);
    CollectParams();
    std::vector<float> start(m_Params.size());
    for (std::size_t p = 0; p < m_Params.size(); ++p)
        start[p] = m_Params[p].start;
    m_PassBestX = start;
    m_fPassBestValue = std::numeric_limits<float>::max();

    std::vector<int> knots;
    int toe = -1;
    for (std::size_t p = 0; p < m_Params.size(); ++p) {
        const int index = static_cast<int>(p);
        if (m_Params[p].kind == Kind::ShaftKnot)
            knots.push_back(index);
        if (m_Params[p].kind == Kind::ToeResistance)
            toe = index;
    }

    std::vector<int> every(m_Params.size());
    std::iota(every.begin(), every.end(), 0);
    std::vector<float> found;
    // 1. The level of the shaft and the toe.
    std::vector<std::vector<int>> level;
    if (!knots.empty())
        level.push_back(knots);
    if (toe >= 0)
        level.push_back({toe});
    Simplex(start, level, 0.1f, 300, found);
    // 2. The distribution with the toe, from the split the level found and
    // from other splits of the same total, each with the shaft resistance
    // along the pile as the level found it, evenly spread and rising from the
    // ground: the toe and the shaft just above it answer at nearly the same
    // time, the shaft's shape and its share trade against each other, and one
    // start alone settles on whichever valley lies nearest.
    std::vector<int> distribution = knots;
    if (toe >= 0)
        distribution.push_back(toe);
    std::vector<std::vector<float>> settled;
    if (distribution.size() > level.size()) {
        const std::vector<float> levelled = m_PassBestX;
        std::vector<std::vector<float>> shapes = {levelled};
        if (knots.size() > 1) {
            shapes.push_back(Shaped(levelled, knots, false));
            shapes.push_back(Shaped(levelled, knots, true));
        }
        std::vector<std::vector<float>> starts;
        for (const std::vector<float>& shape : shapes) {
            starts.push_back(shape);
            if (toe >= 0 && !knots.empty()) {
                for (const float share : kToeShares)
                    starts.push_back(Split(shape, knots, toe, share));
            }
        }
        // From every start also everything at once: where the quakes and
        // damping on screen lie far from the blow's, the distribution alone
        // settles in a valley of theirs.
        std::vector<std::pair<float, std::vector<float>>> ends;
        for (std::size_t k = 0; k < starts.size() && !PassOver(); ++k) {
            std::vector<float> end;
            float cost = LeastSquares(starts[k], distribution, kDistributionTrials, end, kSlopeSteps[0]);
            ends.emplace_back(cost, end);
            if (every.size() > distribution.size()) {
                cost = LeastSquares(WithoutPileDamping(starts[k]), every, kDistributionTrials, end, kSlopeSteps[0]);
                ends.emplace_back(cost, end);
            }
        }
        // The best end of each valley: an end whose toe resistance lies close
        // to that of a better end lies in its valley.
        std::sort(ends.begin(), ends.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<float> toes;
        for (std::size_t k = 0; k < ends.size() && settled.size() < kFinalStarts; ++k) {
            const float toeR = ToeResistance(ends[k].second);
            const bool apart = std::all_of(toes.begin(), toes.end(), [toeR](float other) {
                return std::fabs(other - toeR) >= kValleyApart * std::max(other, toeR);
            });
            if (apart) {
                toes.push_back(toeR);
                settled.push_back(ends[k].second);
            }
        }
    }
    if (settled.empty())
        settled.push_back(m_PassBestX);
    // 3. Everything, from the best few ends of stage 2, each in rounds that
    // start afresh from their own end while that still pays.
    for (const std::vector<float>& from : settled)
        KeepEnd(Settle(from, every));
}

std::vector<float> CStagedFit::Settle(const std::vector<float>& from, const std::vector<int>& params)
{
    std::vector<float> x = from;
    float cost = std::numeric_limits<float>::max();
    for (int idle = 0, round = 0; !PassOver() && idle < kIdleRounds; ++round) {
        std::vector<float> end;
        const float slope = kSlopeSteps[static_cast<std::size_t>(round) % std::size(kSlopeSteps)];
        const float next = LeastSquares(x, params, kRoundTrials, end, slope);
        idle = next < cost * (1.0f - kRoundGain) ? 0 : idle + 1;
        if (next < cost) {
            cost = next;
            x = end;
        }
    }
    return x;
}

void CStagedFit::RefineShaft()
{
    // Five knots draw the shaft as four straight lines. Where the soil ends
    // a metre or two above the toe, or lies in layers apart, the line to the
    // knot at the toe puts resistance where there is none, and a softer toe
    // makes up for it: the toe and the shaft just above it trade. From the
    // end the fit chose, the shaft once more with knots at most 5 m apart;
    // that end is kept only where it matches the blow clearly better, since
    // more knots also follow the gauges' noise.
    const float chosenMq = m_fBest;
    const Snapshot start{m_BaseSegments, m_BaseToe, m_fBaseRuRatio, m_fBaseQuRatio, m_fBasePileDamping};
    SetBase(m_Best);
    RestoreBase();
    m_ToeScale = ToeScale::Values;
    m_nPassStop = m_nMaxTrials;
    CollectParams(true);
    // The chosen end stays the fit's best, also where the engineer cancels
    // now, unless the finer shaft passes its test below: no trial of it may
    // take the best's place by the search's measure.
    m_fBestValue = std::numeric_limits<float>::lowest();
    if (m_KnotDepths.size() > static_cast<std::size_t>(kKnots)) {
        std::vector<float> from(m_Params.size());
        for (std::size_t p = 0; p < m_Params.size(); ++p)
            from[p] = m_Params[p].start;
        std::vector<int> every(m_Params.size());
        std::iota(every.begin(), every.end(), 0);
        const std::vector<float> x = Settle(from, every);
        if (!m_bCancelled) {
            Apply(x);
            m_Model.SimulateAndEvaluateMatch();
            const float mq = Worst(m_Model.GetMatchQuality());
            if (mq < chosenMq * (1.0f - kFineGain)) {
                m_Best = TakeSnapshot();
                m_fBest = mq;
            }
        }
    }
    SetBase(start);
}

void CStagedFit::SetBase(const Snapshot& model)
{
    m_BaseSegments = model.segments;
    m_BaseToe = model.toe;
    m_fBaseRuRatio = model.ruRatio;
    m_fBaseQuRatio = model.quRatio;
    m_fBasePileDamping = model.pileDamping;
}

bool CStagedFit::PassOver() const
{
    return m_bStopped || m_nTrials >= m_nPassStop;
}

CStagedFit::Snapshot CStagedFit::TakeSnapshot() const
{
    Snapshot taken;
    taken.segments.assign(m_Pile.segments.get(), m_Pile.segments.get() + m_Pile.segmentCount);
    taken.toe = m_Pile.toe;
    taken.ruRatio = m_Pile.shaftRuRatio;
    taken.quRatio = m_Pile.shaftQuRatio;
    taken.pileDamping = m_Model.GetPileDamping();
    return taken;
}

void CStagedFit::PutSnapshot(const Snapshot& snapshot)
{
    std::copy(snapshot.segments.begin(), snapshot.segments.end(), m_Pile.segments.get());
    m_Pile.toe = snapshot.toe;
    m_Pile.SetShaftRuRatio(snapshot.ruRatio);
    m_Pile.SetShaftQuRatio(snapshot.quRatio);
    m_Model.SetPileDamping(snapshot.pileDamping);
}

float CStagedFit::LoadingMismatch() const
{
    // The match quality's first two windows: from the onset until the toe's
    // answer has reached the gauges and while the pile is still driven down.
    // Plain variables, not a structured binding: the lambdas below capture
    // them, which not every compiler this builds with allows of a binding.
    const MatchCurves curves = MatchCurvesOf(m_Model);
    const CWaveSeries* measured = curves.measured;
    const CWaveSeries* computed = curves.computed;
    const int count = std::min(measured->GetCount(), computed->GetCount());
    if (count < 1)
        return std::numeric_limits<float>::max();
    const MatchWindows& w = m_Model.GetMatchWindows().w;
    const auto at = [&](int k) { return std::clamp(w[At(k)], 0, count - 1); };
    const float norm = std::max(std::fabs((measured->ValueAt(at(0)) + measured->ValueAt(at(1))) / 2.0f), 0.001f);
    const auto mean = [&](int from, int to) {
        float sum = 0.0f;
        for (int i = from; i < to; ++i)
            sum += std::fabs(measured->ValueAt(i) - computed->ValueAt(i));
        return to > from ? sum / static_cast<float>(to - from) / norm : 0.0f;
    };
    return 2.0f * mean(at(0), at(2)) + 4.0f * mean(at(2), at(4));
}

void CStagedFit::KeepEnd(const std::vector<float>& x)
{
    if (m_bCancelled)
        return;
    Apply(x);
    m_Model.SimulateAndEvaluateMatch();
    m_Ends.push_back({TakeSnapshot(), Worst(m_Model.GetMatchQuality()), LoadingMismatch(),
                      m_Model.GetShaftResistance(), m_Pile.toe[kToeR]});
}

void CStagedFit::ChooseAmongEnds()
{
    // The search's measure squares the differences, so a few large ones late
    // in the record, after the pile rebounds, can outweigh a closer match
    // everywhere else. There the model's unloading differs most from a real
    // soil's, and the velocity integrated from the acceleration has drifted
    // furthest. Of the ends that match the blow about as well as the best,
    // the fit keeps the one that matches it best while the pile is driven
    // down: before the toe answers, where only the shaft acts, and as it
    // answers.
    if (m_Ends.empty())
        return;
    // The best trial by the search's measure stays a candidate: where the
    // trials ran out early in stage 3 it may lie before every end.
    if (!m_bBestIsBase) {
        PutSnapshot(m_Best);
        m_Model.SimulateAndEvaluateMatch();
        m_Ends.push_back({m_Best, m_fBest, LoadingMismatch(), m_Model.GetShaftResistance(), m_Pile.toe[kToeR]});
    }
    // Ends whose splits lie close together sit in one valley, where the
    // soil moves little from one to the next and which of them a search
    // ends at hangs on the last digits of the record: each valley stands by
    // its end of best match quality, so that the same blow read from
    // another file gives the same soil.
    std::vector<const End*> byMatch;
    for (const End& end : m_Ends)
        byMatch.push_back(&end);
    std::stable_sort(byMatch.begin(), byMatch.end(), [](const End* a, const End* b) { return a->mq < b->mq; });
    std::vector<const End*> valleys;
    for (const End* end : byMatch) {
        const bool known = std::any_of(valleys.begin(), valleys.end(), [end](const End* v) {
            const float total = std::max(v->shaft + v->toe, 1.0f);
            return std::fabs(end->shaft - v->shaft) + std::fabs(end->toe - v->toe) < kOneValley * total;
        });
        if (!known)
            valleys.push_back(end);
    }
    const float bestMq = valleys.front()->mq;
    // Only ends no worse than the start compete, so that the choice never
    // hands back the start where the search found a better model.
    const End* chosen = nullptr;
    for (const End* end : valleys) {
        const bool asGood = end->mq <= bestMq * (1.0f + kFlatMatch) && end->mq <= m_fStartWorst;
        if (asGood && (chosen == nullptr || end->loading < chosen->loading))
            chosen = end;
    }
    if (chosen == nullptr)
        return;
    m_Best = chosen->model;
    m_fBest = chosen->mq;
    m_bBestIsBase = false;
}
