// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTvxModelDrawer.h"

#include "AppSettings.h"
#include "CPileSoilModel.h"
#include "CTvxModel.h"
#include "CWaveSeries.h"
#include "DrawWaveTool.h"
#include "FitVerdict.h"
#include "TvxAnViewLogic.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintDevice>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

// Converts a float for pixel positions and printed numbers: NaN and infinities give 0, and values
// are clamped to ±1e9 before the cast so it cannot overflow an int; the cast then drops the
// fraction, e.g. 3.7 gives 3.
int Trunc(float v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f));
}

// Every axis number on the charts goes through here, e.g. 149.6 prints as 150 and 149.4 as 149.
QString Int(float v)
{
    // Printed numbers are rounded by adding 0.5 and truncating.
    return QString::number(Trunc(v + 0.5f));
}

// Each picture starts as an opaque white RGB32 image; a zero or negative size is raised to 1 so
// the image is never null and a QPainter can always open it.
QImage WhiteImage(int w, int h)
{
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

} // namespace

// Only a reference is kept, so the model must outlive the drawer; each picture reads the model's
// state at the moment it is drawn.
CTvxModelDrawer::CTvxModelDrawer(CTvxModel& model) : m_Model(model) {}

CTvxModelDrawer::~CTvxModelDrawer()
{
    // The static load test is released together with the drawer that owns it.
    m_staticLoad.Free();
}

// Half the picture height, capped and at least 1: with cap 60, h = 300 gives 60 and h = 50 gives
// 25.
int CTvxModelDrawer::FontTenths(int h, int cap) const
{
    return std::max(1, std::min(h / 2, cap));
}

QFont CTvxModelDrawer::VerdanaTenths(int tenths) const
{
    // Without a target device, 96 dpi is assumed.
    const int dpi = m_pTarget != nullptr ? m_pTarget->logicalDpiY() : 96;
    QFont font(QStringLiteral("Verdana"));
    // Tenths of a point to pixels, rounded to nearest (360 is half of 720): 90 tenths at 96 dpi
    // gives (8640 + 360) / 720 = 12 px.
    font.setPixelSize(std::max(1, (tenths * dpi + 360) / 720));
    return font;
}

// Each of the six pair entry points only picks two of the model's series and their legend names
// and hands them to DrawWavePair, which draws the first in blue and the second in red.
const QImage* CTvxModelDrawer::DrawMeasuredFZv(QRect rc, bool resultPage)
{
    return DrawWavePair(rc, &m_Model.GetMeasuredForce(), QStringLiteral("F Src"), &m_Model.GetMeasuredZv(),
                        QStringLiteral("ZV Src"), resultPage);
}

const QImage* CTvxModelDrawer::DrawMeasuredUpDown(QRect rc, bool resultPage)
{
    return DrawWavePair(rc, &m_Model.GetMeasuredWaveDown(), QStringLiteral("DW Src"),
                        &m_Model.GetMeasuredWaveUp(), QStringLiteral("UW Src"), resultPage);
}

const QImage* CTvxModelDrawer::DrawForceMatch(QRect rc, bool resultPage)
{
    // The match pairs put the measured series first and the computed one second, so only the
    // second can be dropped by PaintWavePair's physical check.
    return DrawWavePair(rc, &m_Model.GetMeasuredForce(), QStringLiteral("F Src"), &m_Model.GetComputedForce(),
                        QStringLiteral("F Res"), resultPage);
}

const QImage* CTvxModelDrawer::DrawZvMatch(QRect rc, bool resultPage)
{
    return DrawWavePair(rc, &m_Model.GetMeasuredZv(), QStringLiteral("ZV Src"), &m_Model.GetComputedZv(),
                        QStringLiteral("ZV Res"), resultPage);
}

const QImage* CTvxModelDrawer::DrawUpWaveMatch(QRect rc, bool resultPage)
{
    return DrawWavePair(rc, &m_Model.GetMeasuredWaveUp(), QStringLiteral("UW Src"),
                        &m_Model.GetComputedWaveUp(), QStringLiteral("UW Res"), resultPage);
}

const QImage* CTvxModelDrawer::DrawDownWaveMatch(QRect rc, bool resultPage)
{
    return DrawWavePair(rc, &m_Model.GetMeasuredWaveDown(), QStringLiteral("DW Src"),
                        &m_Model.GetComputedWaveDown(), QStringLiteral("DW Res"), resultPage);
}

// Every call replaces m_bmpResult, so a picture returned earlier now shows this pair; m_CurvesArea
// is set in that picture's pixels, which start at 0,0.
const QImage* CTvxModelDrawer::DrawWavePair(QRect rc, const CWaveSeries* a, const QString& nameA,
                                            const CWaveSeries* b, const QString& nameB, bool resultPage)
{
    // A collapsed rectangle still yields a 1×1 picture.
    const int w = std::max(1, rc.width());
    const int h = std::max(1, rc.height());
    m_bmpResult = WhiteImage(w, h);
    QPainter target(&m_bmpResult);
    m_CurvesArea = PaintWavePair(target, QRect(0, 0, w, h), a, nameA, b, nameB, resultPage);
    return &m_bmpResult;
}

// Const and drawn through the given painter at rc's offset, so it can place a pair inside a larger
// picture without touching m_bmpResult or m_CurvesArea.
QRect CTvxModelDrawer::PaintWavePair(QPainter& target, QRect rc, const CWaveSeries* a, const QString& nameA,
                                     const CWaveSeries* b, const QString& nameB, bool resultPage) const
{
    const int w = std::max(1, rc.width());
    const int h = std::max(1, rc.height());
    DrawWaveTool plot(m_pFrame);
    plot.DrawOnto(target, rc.topLeft());
    plot.SetLabelsOutside(true);
    const QBrush white(Qt::white);
    plot.Create(w, h, &white);

    const float T = m_Model.GetAnalysisLength();
    const float c = m_Model.GetWaveSpeed();
    // The time for a wave to run down the pile and back, handed to PaintAxes; a zero or negative
    // wave speed gives 0 instead of a division by zero. E.g. length 20 and speed 4000 give 0.01.
    const float twoLc = c > 0.0f ? 2.0f * m_Model.GetPileLength() / c : 0.0f;
    // The computed wave of a model that left the physical is no result: it
    // is not drawn, and the axis holds what was measured instead of being
    // scaled to values the model never gave (NaN, 1e36 kN).
    const bool computed = b == &m_Model.GetComputedForce() || b == &m_Model.GetComputedZv()
                          || b == &m_Model.GetComputedWaveUp() || b == &m_Model.GetComputedWaveDown();
    // The test goes by address: b counts as computed only when it is one of the model's own
    // computed series objects.
    if (computed && !FindToeMobilisation(m_Model).physical)
        b = nullptr;
    // With both curves present the range covers the larger of the two peaks.
    float peak = b != nullptr ? std::max(a->AbsPeak(), b->AbsPeak()) : a->AbsPeak();
    if (!resultPage) {
        // The analysis view gets a symmetric range with a fifth to spare: peak 1500 kN gives 1800
        // at the top and -1800 at the foot.
        plot.SetRange(0.0f, T, 1.2f * peak, -1.2f * peak);
        plot.PaintAxes(peak, 10.0f, twoLc, QStringLiteral("kN"), 1.0f);
    } else {
        peak = TvxAnViewLogic::ResultPageScale(peak).top;
        const float low = b != nullptr ? std::min(a->MinValue(), b->MinValue()) : a->MinValue();
        // The foot lies 10 below the lowest sample or at minus half the top, whichever is lower:
        // top 2000 and lowest -300 give min(-310, -1000) = -1000.
        const float ymin = std::min(low - 10.0f, -peak / 2.0f);
        plot.SetRange(0.0f, T, peak, ymin);
        plot.PaintAxes(CWaveSeries::NiceScale(peak / 2.0f), 10.0f, twoLc, QStringLiteral("kN"), 1.0f);
    }

    const QPen penA(QColor(0, 0, 150), 1, Qt::SolidLine);
    const QPen penB(QColor(150, 0, 0), 1, resultPage ? Qt::DashLine : Qt::SolidLine);
    plot.DrawCurve(a, nameA, &penA);
    if (b != nullptr)
        plot.DrawCurve(b, nameB, &penB);
    plot.DrawTitle(m_strPairTitle);
    // The plotter reports the area in its own coordinates; shifting by rc's corner puts it in
    // target's.
    return plot.CurvesArea().translated(rc.topLeft());
}

// Builds the test from the current model and its toe mobilisation and runs it, so the records
// follow the model as it stands at this call.
void CTvxModelDrawer::RunStaticLoadTest()
{
    SetupStaticLoadTest(m_staticLoad, m_Model, FindToeMobilisation(m_Model));
    m_staticLoad.Run();
}

// Fixed pixel margins: 50 left, 60 top for the load numbers and the legends, 15 right and 10
// bottom; load grows to the right and settlement downward from the top-left corner marked "O".
const QImage* CTvxModelDrawer::DrawLoadSettlement(QRect rc)
{
    const int w = rc.width();
    const int h = rc.height();
    m_bmpResult = WhiteImage(w, h);
    QPainter dc(&m_bmpResult);
    const int left = 50;
    const int top = 60;
    const int right = w - 15;
    const int bottom = h - 10;
    dc.setPen(QPen(Qt::black, 1));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    dc.setFont(VerdanaTenths(FontTenths(h, 60)));
    const int ascent = QFontMetrics(dc.font()).ascent();
    auto textOut = [&](int x, int y, const QString& s) { dc.drawText(x, y + ascent, s); };

    // The test is rerun here too, so the chart matches the model even when drawn outside
    // RenderBitmap.
    RunStaticLoadTest();
    const auto topRecs = m_staticLoad.GetTopRecords();
    const auto toeRecs = m_staticLoad.GetToeRecords();
    // n counts only records present in the top list; turn is the index of the last loading record,
    // clamped into 0..n-1, and its load and settlement set both axes: 12 loading records among 20
    // give index 11.
    const int n = std::min<int>(m_staticLoad.GetRecordCount(), static_cast<int>(topRecs.size()));
    const int turn = std::clamp(m_staticLoad.GetLoadingCount() - 1, 0, std::max(0, n - 1));
    const float P = n > 0 ? topRecs[static_cast<std::size_t>(turn)].F : 0.0f;
    const float S = n > 0 ? topRecs[static_cast<std::size_t>(turn)].u : 0.0f;
    const TvxAnViewLogic::AxisDivisions pd = TvxAnViewLogic::DivisionsFor(P);
    const TvxAnViewLogic::AxisDivisions sd = TvxAnViewLogic::DivisionsFor(S);

    textOut(40, 50, QStringLiteral("O"));
    textOut(25, 60, QStringLiteral("(mm)"));
    textOut(55, 40, QStringLiteral("(kN)"));

    dc.setPen(QPen(QColor(255, 100, 100), 1, Qt::DotLine));
    for (int i = 1; i < pd.divisions; ++i) {
        // Gridlines at equal fractions of the width, each with its load above the frame; the loop
        // stops one short, so the right edge is labelled with the top value after it.
        const int x = (right - left) * i / pd.divisions + left;
        dc.drawLine(x, top, x, bottom);
        textOut(x - 6, top - 15, Int(pd.top / static_cast<float>(pd.divisions) * static_cast<float>(i)));
    }
    textOut(right - 6, top - 15, Int(pd.top));
    // The settlement numbers from the foot up, each a text line clear of
    // the one below it and of "(mm)" at the top: a short chart numbers
    // every other line or fewer, never one number over another.
    const int line = QFontMetrics(dc.font()).height();
    int freeBelow = bottom - 6;
    textOut(left - 15, bottom - 6, Int(sd.top));
    for (int j = sd.divisions - 1; j >= 1; --j) {
        const int y = (bottom - top) * j / sd.divisions + top;
        dc.drawLine(left, y, right, y);
        if (y - 6 + line <= freeBelow && y - 6 >= top + line) {
            textOut(left - 15, y - 6, Int(sd.top / static_cast<float>(sd.divisions) * static_cast<float>(j)));
            freeBelow = y - 6;
        }
    }

    // Pixels per kN and per mm; both curves start at the origin (left, top) with zero load and
    // settlement.
    const float sx = static_cast<float>(right - left) / pd.top;
    const float sy = static_cast<float>(bottom - top) / sd.top;
    auto curve = [&](std::span<const PileNodeState> recs) {
        QPolygon poly;
        poly << QPoint(left, top);
        // Stops at the shorter of n and the list passed, so the toe curve never reads past its own
        // records.
        for (int i = 0; i < n && i < static_cast<int>(recs.size()); ++i) {
            const PileNodeState& r = recs[static_cast<std::size_t>(i)];
            poly << QPoint(Trunc(static_cast<float>(left) + r.F * sx), Trunc(static_cast<float>(top) + r.u * sy));
        }
        dc.drawPolyline(poly);
    };
    // The two legend samples sit above the frame, at the middle and at three quarters of its
    // width.
    const int mid = (left + right) / 2;
    dc.setPen(QPen(QColor(0, 170, 0), 1, Qt::SolidLine));
    curve(topRecs);
    dc.drawLine(mid, top - 30, mid + 25, top - 30);
    dc.setPen(Qt::black);
    textOut(mid + 30, top - 30 - ascent / 2, QStringLiteral("Pile Top"));
    const int q = left + 3 * (right - left) / 4;
    dc.setPen(QPen(QColor(0, 0, 170), 1, Qt::DotLine));
    curve(toeRecs);
    dc.drawLine(q, top - 30, q + 25, top - 30);
    dc.setPen(Qt::black);
    textOut(q + 30, top - 30 - ascent / 2, QStringLiteral("Pile Bottom"));
    // A test cut at the toe's movement under the blow, or whose toe is a
    // bound the fit ended on, says so inside the chart, at its foot.
    if (const std::string note = StaticLoadNote(m_staticLoad, FindToeMobilisation(m_Model), g_UiLanguage != 1);
        !note.empty()) {
        // The note is worded by StaticLoadNote's third argument, true for any UI language other
        // than 1, and wraps to the frame's inner width, anchored at its bottom-right corner.
        const QString text = QString::fromStdString(note);
        dc.setPen(Qt::black);
        dc.drawText(QRect(left + 3, top, right - left - 6, bottom - top - 3),
                    Qt::AlignRight | Qt::AlignBottom | Qt::TextWordWrap, text);
    }
    return &m_bmpResult;
}

// One value per segment, the product of the segment's 'R' and 'C' values and the segment length; a
// negative segment count gives an empty vector.
std::vector<float> CTvxModelDrawer::ShaftResistances() const
{
    const int n = std::max(0, m_Model.GetSegmentCount());
    const float dL = m_Model.GetSegmentLength();
    std::vector<float> r(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        r[static_cast<std::size_t>(k)] = m_Model.GetSegmentValue('R', k) * m_Model.GetSegmentValue('C', k) * dL;
    return r;
}

// Yields shaft.size() + 1 values: total 1000 with shaft {100, 200, 300} gives {1000, 900, 700,
// 400}; an empty shaft gives {total}.
std::vector<float> CTvxModelDrawer::PileForceValues(const std::vector<float>& shaft, float total)
{
    std::vector<float> f;
    f.reserve(shaft.size() + 1);
    float F = total;
    for (const float r : shaft) {
        f.push_back(F);
        F -= r;
    }
    f.push_back(F);
    return f;
}

// Two stacked charts sharing x positions: in the upper half the segment bars rise from the
// midline, in the lower half the pile force runs downward from it, and a row of depths is kept
// clear under the lower frame.
const QImage* CTvxModelDrawer::DrawResistanceDistribution(QRect rc)
{
    const int w = rc.width();
    const int h = rc.height();
    m_bmpResult = WhiteImage(w, h);
    QPainter dc(&m_bmpResult);
    dc.setPen(QPen(Qt::black, 1));
    dc.setBrush(Qt::NoBrush);
    dc.setFont(VerdanaTenths(std::max(1, std::min(h / 2, 80))));
    const QFontMetrics metrics(dc.font());
    const int ascent = metrics.ascent();
    auto textOut = [&](int x, int y, const QString& s) { dc.drawText(x, y + ascent, s); };
    // Both charts run along the pile: a row of depths under the lower one.
    const int depthRow = metrics.height() + 4;
    const QRect upper(QPoint(80, 10), QPoint(w - 50, h / 2));
    // The lower frame ends at least 2 px below the midline, so a short picture never inverts it.
    const QRect lower(QPoint(80, h / 2), QPoint(w - 50, std::max(h / 2 + 2, h - 10 - depthRow)));
    dc.drawRect(upper.adjusted(0, 0, -1, -1));
    dc.drawRect(lower.adjusted(0, 0, -1, -1));

    const std::vector<float> r = ShaftResistances();
    const int N = static_cast<int>(r.size());
    // Negative values never raise the axis top, and an empty pile gives 0.
    const float rmax = std::max(0.0f, r.empty() ? 0.0f : *std::max_element(r.begin(), r.end()));
    const TvxAnViewLogic::AxisDivisions rd = TvxAnViewLogic::DivisionsFor(rmax);
    int top = upper.top();
    int bottom = h / 2;
    textOut(60, h / 2, QStringLiteral("O"));
    const QPen grid(QColor(0, 155, 0), 1, Qt::DotLine);
    dc.setPen(grid);
    for (int j = 1; j < rd.divisions; ++j) {
        const int y = bottom - (bottom - top) * j / rd.divisions;
        dc.drawLine(80, y, w - 50, y);
        textOut(40, y - 3, Int(rd.top / static_cast<float>(rd.divisions) * static_cast<float>(j)));
    }
    textOut(40, top - 3, Int(rd.top));

    const int left = 80 + 10;
    const int right = w - 50 - 10;
    // Integer width per segment, at least 1: 600 px for 23 segments gives 26 px, leaving 2 px
    // unused at the right.
    const int b = std::max(1, N > 0 ? (right - left) / N : 1);
    dc.setPen(QPen(Qt::black, 1));
    for (int k = 0; k < N; ++k) {
        const int yk = Trunc(static_cast<float>(bottom)
                             - r[static_cast<std::size_t>(k)] * static_cast<float>(bottom - top) / rd.top);
        dc.drawRect(QRect(QPoint(left + k * b, yk), QPoint(left + (k + 1) * b - 1, bottom - 1)));
    }
    // top is reused for the lower chart; the upper chart's top is kept for its title.
    const int upperTop = top;

    const float Rt = m_Model.GetTotalResistance();
    const TvxAnViewLogic::AxisDivisions fd = TvxAnViewLogic::DivisionsFor(Rt);
    top = h / 2;
    bottom = lower.bottom();
    dc.setPen(grid);
    for (int j = 1; j < fd.divisions; ++j) {
        const int y = (bottom - top) * j / fd.divisions + top;
        dc.drawLine(80, y, w - 50, y);
        textOut(40, y - 3, Int(fd.top / static_cast<float>(fd.divisions) * static_cast<float>(j)));
    }
    textOut(40, bottom - 3, Int(fd.top));

    dc.setPen(QPen(Qt::black, 1));
    // F[k] is the force where segment k begins, k segment lengths below
    // the gauges: at the segment's left edge, as the depth row counts.
    const std::vector<float> F = PileForceValues(r, Rt);
    QPolygon poly;
    poly << QPoint(left, top);
    for (int k = 0; k <= N; ++k)
        poly << QPoint(left + k * b,
                       Trunc(static_cast<float>(top)
                             + F[static_cast<std::size_t>(k)] * static_cast<float>(bottom - top) / fd.top));
    dc.drawPolyline(poly);

    // Depths below the gauges in m at a round step, the numbers a few
    // widths apart; 0 at the head.
    const float dL = m_Model.GetSegmentLength();
    // Depth numbers only when there are segments with a positive length.
    if (N > 0 && dL > 0.0f) {
        const float length = static_cast<float>(N) * dL;
        // Pixels per metre over the bars' span, N × b, not the full frame: 20 segments of 1 m with
        // b = 30 give 30 px/m.
        const float perMetre = static_cast<float>(N * b) / length;
        const float room = 3.0f * static_cast<float>(metrics.horizontalAdvance(QStringLiteral("000")));
        float step = 1.0f;
        // The first step whose spacing reaches three widths of "000"; with room 60 px and 30 px/m,
        // step 1 gives 30 px and step 2 gives 60 px, so 2 is kept. If none fits, 100 remains.
        for (const float s : {1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f, 100.0f}) {
            step = s;
            if (s * perMetre >= room)
                break;
        }
        // The last number names the unit, as on the wave plots' axes; the
        // force numbers take the room left of the frame.
        const int ticks = static_cast<int>(length / step + 1e-3f);
        for (int i = 0; i <= ticks; ++i) {
            const int x = left + Trunc(static_cast<float>(i) * step * perMetre);
            const QString number = Int(static_cast<float>(i) * step);
            dc.drawLine(x, bottom, x, bottom + 3);
            // Numbers are centred on their ticks; "(m)" is added only to the last one, and not
            // when 0 is the only tick.
            textOut(x - metrics.horizontalAdvance(number) / 2, bottom + 3,
                    i == ticks && i > 0 ? number + QStringLiteral("(m)") : number);
        }
    }

    // The chart titles use a larger font, capped at 100 tenths, and sit inside the frames: the
    // force title a fifth above the lower foot, the resistance title just under the upper top.
    dc.setFont(VerdanaTenths(std::min(h / 4 + 20, 100)));
    const int ascent2 = QFontMetrics(dc.font()).ascent();
    dc.drawText(left + (right - left) / 7, bottom - (bottom - top) / 5 + ascent2, QStringLiteral("Pile Force at Ru (kN)"));
    dc.drawText(left + (right - left) / 7, upperTop + 3 + ascent2, QStringLiteral("Shaft Resistance Distribution (kN)"));
    return &m_bmpResult;
}
