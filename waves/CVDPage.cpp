// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CVDPage.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CurvePen.h"
#include "CWaveSeries.h"
#include "DrawWaveTool.h"
#include "ResultSummary.h"
#include "WavePanel.h"
#include "WaveViewState.h"

#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kVelocityPen = 14;
constexpr int kDisplacementPen = 15;

// Null when there is no record, the record has no channel k, or that channel has no curve to show,
// so callers need only one check.
const CAccelChannel* Channel(const CBlowRecord* record, int k)
{
    const CAccelChannel* channel = record != nullptr ? record->GetAccelChannel(k) : nullptr;
    return channel != nullptr && channel->HasCurveToShow() ? channel : nullptr;
}

// Even slots give the channel's velocity series and odd slots its displacement series; slot 5, for
// example, is the displacement of channel 2 (5 / 2).
const CWaveSeries& SlotSeries(const CAccelChannel& channel, int slot)
{
    return slot % 2 == 0 ? *channel.GetVelocityCurve()->GetSeries() : *channel.GetDisplacementCurve()->GetSeries();
}


} // namespace

// The curves are registered here, in the constructor, rather than by a later call.
CVDPage::CVDPage(FrameState& state, WaveViewState& view, QWidget* parent)
    : CBaseWaveOrgPage(state, view, kTab, parent)
{
    setObjectName(QStringLiteral("CVDPage"));
    RegisterCurves();
}

void CVDPage::InitCurves()
{
    ChannelPageLayout::Visibility hasData{};
    // Both slots of a channel test the same channel: slots 2 and 3 are shown or hidden together by
    // channel 1.
    for (int slot = 0; slot < kSlots; ++slot)
        hasData[static_cast<std::size_t>(slot)] = Channel(m_pRecord, slot / 2) != nullptr;
    // The first two channels keep their bands even without data.
    ShowSlotsWithData(hasData, 4);
}

void CVDPage::SelectCurve(int slot, bool /*redraw*/)
{
    // A displacement is edited through its velocity.
    SelectSlotAndWave(slot, 'V');
}

// Any language setting other than 1 gives the Chinese captions; the count returned is always 2.
int CVDPage::FillChannelModes(QStringList& modes)
{
    const bool english = g_UiLanguage == 1;
    modes.clear();
    modes.append(english ? QStringLiteral("Selected Channel") : QStringLiteral("单道"));
    modes.append(english ? QStringLiteral("2 Velocity Channels") : QStringLiteral("2道速度"));
    return static_cast<int>(modes.size());
}

void CVDPage::BeginChannelLoop(int* mode)
{
    // Without a record the loop is not started and no curve is selected.
    if (m_pRecord == nullptr)
        return;
    CBaseWaveOrgPage::BeginChannelLoop(mode);
    // The loop starts at the velocity of channel 0, the first wave NextChannel continues from.
    m_pRecord->SelectCurve('V', 0);
}

bool CVDPage::NextChannel()
{
    // The velocity of every acceleration channel with data, in order.
    return NextChannelOfKind('V');
}

void CVDPage::DrawCurveN(int slot, QPainter& painter, const QRect& strip)
{
    const CAccelChannel* channel = Channel(m_pRecord, slot / 2);
    if (channel == nullptr)
        return;
    // The slot's parity chooses both the pen and, through SlotSeries, the series.
    const QPen pen = CurvePen(slot % 2 == 0 ? kVelocityPen : kDisplacementPen, PenWidthFactor(painter));
    DrawBand(painter, strip, slot, SlotSeries(*channel, slot), pen, PairLegend(QStringLiteral("V"), QStringLiteral("D"), slot));
}

void CVDPage::RenderCurve(DrawWaveTool& plot, const CWaveSeries& series, const QPen& pen, QString legend,
                          const QRect& plotRect, bool selected)
{
    const int w = plotRect.width();
    const int h = plotRect.height();
    CreateBandPlot(plot, w, h, selected);

    // The legend's first letter is the only thing that tells a velocity from a displacement here.
    const bool velocity = legend.startsWith(QLatin1Char('V'));
    // One stored maximum per kind, so under the lock every velocity band shares one ordinate and
    // every displacement band shares another.
    float& stored = m_View.m_fLockedMax[velocity ? WaveViewState::kVelocity : WaveViewState::kDisplacement];
    // Without the lock the ordinate is 1.2 times the series' absolute peak: a peak of 2.5 m/s
    // gives 3.0.
    const float m = ApplyYAxisLock(1.2f * series.AbsPeak(), m_View.m_bYAxisLock, stored);

    // The tick step follows the curve's own peak, whatever the lock.
    PaintBandAxes(plot, series, m, CWaveSeries::NiceScale(series.AbsPeak()) / 5.0f,
                  velocity ? QStringLiteral("m/s") : QStringLiteral("mm"), 1.0f);
    plot.DrawCurve(&series, legend, &pen);
}

void CVDPage::AskSelectedOrdinate()
{
    const int slot = GetSelectedCurve();
    const CAccelChannel* channel = Channel(m_pRecord, slot / 2);
    // Only a displacement slot with data asks; velocity slots and empty channels return silently.
    if (slot < 0 || slot % 2 != 1 || channel == nullptr)
        return;
    // The same prompt in both interface languages.
    AskOrdinateMaximum(QString::fromUtf8("位移最大纵坐标(mm)"), 1.2f * SlotSeries(*channel, slot).AbsPeak(),
                       m_View.m_fLockedMax[WaveViewState::kDisplacement]);
}

void CVDPage::UpdateValues()
{
    for (int slot = 0; slot < kSlots; ++slot) {
        // Hidden slots keep whatever readouts they had.
        if (!IsCurveVisible(slot))
            continue;
        const CAccelChannel* channel = Channel(m_pRecord, slot / 2);
        if (channel == nullptr) {
            WriteZeroReadouts(slot);
            continue;
        }
        const CWaveSeries& s = SlotSeries(*channel, slot);
        // A displacement's final value DFN, as every page and report reads
        // it for this record's type.
        WriteReadouts(slot, s, slot % 2 == 0 ? s.MinValue() : FinalDisplacementDFN(s, appSettings().m_nFileType));
    }
}

void CVDPage::RegisterCurves()
{
    RegisterSlotPairs(QStringLiteral("V"), QStringLiteral("m/s"), QStringLiteral("D"), QStringLiteral("mm"), true);
}
