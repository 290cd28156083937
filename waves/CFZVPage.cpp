// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CFZVPage.h"

#include "CBlowRecord.h"
#include "CFEPage.h"
#include "CWaveSeries.h"
#include "DrawWaveTool.h"
#include "WavePanel.h"
#include "WaveViewState.h"

#include <QPainter>
#include <QPen>

namespace {

const CWaveSeries* ForceSeries(const CBlowRecord* record, int k)
{
    // Null when there is no record, no strain channel k, or that channel has no curve to show, so
    // callers need only test the returned pointer.
    const CStrainChannel* channel = record != nullptr ? record->GetStrainChannel(k) : nullptr;
    return channel != nullptr && channel->HasCurveToShow() ? channel->GetForceCurve()->GetSeries() : nullptr;
}

const CWaveSeries* ZvSeries(const CBlowRecord* record, int k)
{
    // Same rule as ForceSeries, applied to acceleration channel k and its ZV curve.
    const CAccelChannel* channel = record != nullptr ? record->GetAccelChannel(k) : nullptr;
    return channel != nullptr && channel->HasCurveToShow() ? channel->GetZvCurve()->GetSeries() : nullptr;
}

// The curve of a slot whose channel holds data; nullptr otherwise.
const CWaveSeries* SlotSeries(const CBlowRecord* record, int slot)
{
    // Even slots map to a force and odd slots to a ZV, both of channel slot / 2; for example slot
    // 5 gives the ZV of channel 2 and slot 4 its force.
    return slot % 2 == 0 ? ForceSeries(record, slot / 2) : ZvSeries(record, slot / 2);
}


} // namespace

CFZVPage::CFZVPage(FrameState& state, WaveViewState& view, QWidget* parent)
    : CBaseWaveOrgPage(state, view, kNoTab, parent)
{
    setObjectName(QStringLiteral("CFZVPage"));
    // The F and ZV slot pairs are registered as the page is built, before any curve is shown or
    // selected.
    RegisterCurves();
}

QPen CFZVPage::SlotPen(int slot)
{
    return QPen(slot % 2 == 0 ? QColor(150, 0, 0) : QColor(0, 0, 150), 1, Qt::SolidLine);
}

void CFZVPage::InitCurves()
{
    ChannelPageLayout::Visibility hasData{};
    for (int slot = 0; slot < kSlots; ++slot)
        hasData[static_cast<std::size_t>(slot)] = SlotSeries(m_pRecord, slot) != nullptr;
    ShowSlotsWithData(hasData, 0);
}

void CFZVPage::SelectCurve(int slot, bool /*redraw*/)
{
    // The wave letter follows the slot's parity: 'F' for a force slot and 'V' for a ZV slot.
    SelectSlotAndWave(slot, slot % 2 == 0 ? 'F' : 'V');
}

void CFZVPage::DrawCurveN(int slot, QPainter& painter, const QRect& strip)
{
    // A channel pair is drawn by its strain channel: without force data the
    // ZV band stays empty.
    const CWaveSeries* series = SlotSeries(m_pRecord, slot);
    if (ForceSeries(m_pRecord, slot / 2) == nullptr || series == nullptr)
        return;
    DrawBand(painter, strip, slot, *series, SlotPen(slot), PairLegend(QStringLiteral("F"), QStringLiteral("ZV"), slot));
}

void CFZVPage::RenderCurve(DrawWaveTool& plot, const CWaveSeries& series, const QPen& pen, QString legend,
                           const QRect& plotRect, bool selected)
{
    const int w = plotRect.width();
    const int h = plotRect.height();
    CreateBandPlot(plot, w, h, selected);
    // Force and ZV are one quantity: both take the force ordinate and lock.
    const float m = ApplyYAxisLock(CFEPage::OrdinateMaximum(series, true), m_View.m_bYAxisLock,
                                   m_View.m_fLockedMax[WaveViewState::kForce]);
    // The tick step is a fifth of the nice scale of the absolute peak; values go out in kN with
    // scale 1.0, unlike the strain bands' microstrain factor of 1000.
    PaintBandAxes(plot, series, m, CWaveSeries::NiceScale(series.AbsPeak()) / 5.0f, QStringLiteral("kN"), 1.0f);
    plot.DrawCurve(&series, legend, &pen);
}

void CFZVPage::UpdateValues()
{
    // In kN whatever the force unit of the settings.
    for (int slot = 0; slot < kSlots; ++slot) {
        // Hidden slots get no readouts; a visible slot whose channel has no curve gets zeros.
        if (!IsCurveVisible(slot))
            continue;
        const CWaveSeries* s = SlotSeries(m_pRecord, slot);
        if (s == nullptr)
            WriteZeroReadouts(slot);
        else
            WriteReadouts(slot, *s, slot % 2 == 0 ? s->MinValue() : s->LastValue());
    }
}

void CFZVPage::RegisterCurves()
{
    RegisterSlotPairs(QStringLiteral("F"), QStringLiteral("kN"), QStringLiteral("ZV"), QStringLiteral("kN"), false);
}
