// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CFEPage.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CurvePen.h"
#include "CWaveSeries.h"
#include "DrawWaveTool.h"
#include "ForceUnit.h"
#include "WavePanel.h"
#include "WaveViewState.h"

#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The pen indices CurvePen takes for the force curves and for the strain curves.
constexpr int kForcePen = 14;
constexpr int kStrainPen = 15;

// Null without a record, so every caller can test a channel without testing the record first.
const CStrainChannel* Channel(const CBlowRecord* record, int k)
{
    return record != nullptr ? record->GetStrainChannel(k) : nullptr;
}

// Channel k runs from 0 to 3; slots 2k and 2k + 1 share its answer.
bool HoldsData(const CBlowRecord* record, int k)
{
    const CStrainChannel* channel = Channel(record, k);
    return channel != nullptr && channel->HasCurveToShow();
}

// The curve of slot s of a channel that holds data.
const CWaveSeries& SlotSeries(const CStrainChannel& channel, int slot)
{
    // Dereferences both curves unchecked, so it is only called on a channel that passed HoldsData.
    return slot % 2 == 0 ? *channel.GetForceCurve()->GetSeries() : *channel.GetStrainCurve()->GetSeries();
}



} // namespace

// The captions are set at construction, so the readout groups are labelled before any record is
// attached.
CFEPage::CFEPage(FrameState& state, WaveViewState& view, QWidget* parent)
    : CBaseWaveOrgPage(state, view, kTab, parent)
{
    setObjectName(QStringLiteral("CFEPage"));
    RegisterCurves();
}

// For force: 1.2 times the larger of |peak| and |minimum|. With a peak of 500 and a minimum of
// -800 this gives 960. For strain: 1.2 times AbsPeak.
float CFEPage::OrdinateMaximum(const CWaveSeries& series, bool force)
{
    if (force)
        return 1.2f * std::max(std::fabs(series.PeakValue()), std::fabs(series.MinValue()));
    return 1.2f * series.AbsPeak();
}

void CFEPage::InitCurves()
{
    ChannelPageLayout::Visibility hasData{};
    for (int slot = 0; slot < kSlots; ++slot)
        hasData[static_cast<std::size_t>(slot)] = HoldsData(m_pRecord, slot / 2);
    // The first two channels keep their bands even without data.
    ShowSlotsWithData(hasData, 4);
}

// Even slots select the force wave and odd slots the strain wave. For slot -1, -1 % 2 is -1, so
// 'E' is passed, but SelectSlotAndWave selects no wave for -1.
void CFEPage::SelectCurve(int slot, bool /*redraw*/)
{
    SelectSlotAndWave(slot, slot % 2 == 0 ? 'F' : 'E');
}

// Always two modes. The second mode follows the selected slot's parity; with no selection (-1) it
// offers the strain channels.
int CFEPage::FillChannelModes(QStringList& modes)
{
    const bool english = g_UiLanguage == 1;
    modes.clear();
    modes.append(english ? QStringLiteral("Selected Channel") : QStringLiteral("单道"));
    if (GetSelectedCurve() % 2 == 0)
        modes.append(english ? QStringLiteral("2 Force Channels") : QStringLiteral("2道力"));
    else
        modes.append(english ? QStringLiteral("2 Strain Channels") : QStringLiteral("2道应变"));
    return static_cast<int>(modes.size());
}

void CFEPage::BeginChannelLoop(int* mode)
{
    if (m_pRecord == nullptr)
        return;
    CBaseWaveOrgPage::BeginChannelLoop(mode);
    // The loop starts from channel 0's force wave, and NextChannelOfKind('F') steps on from there.
    m_pRecord->SelectCurve('F', 0);
}

bool CFEPage::NextChannel()
{
    // Every strain channel with data once, in channel order, whatever the
    // mode: force and strain of a channel are one wave to edit.
    return NextChannelOfKind('F');
}

void CFEPage::DrawCurveN(int slot, QPainter& painter, const QRect& strip)
{
    const int k = slot / 2;
    if (!HoldsData(m_pRecord, k))
        return;
    const QPen pen = CurvePen(slot % 2 == 0 ? kForcePen : kStrainPen, PenWidthFactor(painter));
    DrawBand(painter, strip, slot, SlotSeries(*Channel(m_pRecord, k), slot), pen, PairLegend(QStringLiteral("F"), QStringLiteral("ε"), slot));
}

void CFEPage::RenderCurve(DrawWaveTool& plot, const CWaveSeries& series, const QPen& pen, QString legend,
                          const QRect& plotRect, bool selected)
{
    const int w = plotRect.width();
    const int h = plotRect.height();
    CreateBandPlot(plot, w, h, selected);

    // Force or strain is read from the legend's first letter, which picks the locked maximum. With
    // the lock on, force bands share one stored maximum and strain bands share another.
    const bool force = legend.startsWith(QLatin1Char('F'));
    float& stored = m_View.m_fLockedMax[force ? WaveViewState::kForce : WaveViewState::kStrain];
    const float m = ApplyYAxisLock(OrdinateMaximum(series, force), m_View.m_bYAxisLock, stored);

    QString unit;
    float scale = 1.0f;
    if (force) {
        unit = GetForceUnitText();
        plot.SetGravity(appSettings().m_fGravity);
    } else if (appSettings().m_nSensorMode == 0) {
        unit = QStringLiteral("uε");
        // In sensor mode 0 the strain axis labels are scaled by kStrainScale.
        scale = kStrainScale;
    } else {
        // In accelerometer mode the legends of channels 1 and 2 become A3 and A4; channels 3 and 4
        // keep their strain legends.
        if (legend.contains(QLatin1Char('1')))
            legend = QStringLiteral("A3");
        else if (legend.contains(QLatin1Char('2')))
            legend = QStringLiteral("A4");
        unit = QStringLiteral("m/s^2");
    }

    PaintBandAxes(plot, series, m, OrdinateStep(m), unit, scale);
    plot.DrawCurve(&series, legend, &pen);
}

void CFEPage::UpdateValues()
{
    // Strain readouts are multiplied by kStrainScale, or by 1 in sensor mode 1, to match the axis
    // scaling.
    const float k = SensorModeAccel() ? 1.0f : kStrainScale;
    for (int c = 0; c < 4; ++c) {
        const CStrainChannel* channel = HoldsData(m_pRecord, c) ? Channel(m_pRecord, c) : nullptr;
        for (const int slot : {2 * c, 2 * c + 1}) {
            if (!IsCurveVisible(slot))
                continue;
            // A visible slot whose channel holds no data shows zeros instead of stale readouts.
            if (channel == nullptr) {
                WriteZeroReadouts(slot);
                continue;
            }
            const CWaveSeries& s = SlotSeries(*channel, slot);
            // Both kinds show the minimum in row 1. Force values pass through ToDisplayForce, so
            // they follow the chosen force unit.
            if (slot % 2 == 0)
                WriteReadouts(slot, s, s.MinValue(), ToDisplayForce);
            else
                WriteReadouts(slot, s, s.MinValue(), [k](float v) { return v * k; });
        }
    }
}

void CFEPage::RegisterCurves()
{
    // The even slots are labelled F1 to F4 in kN; RegisterStrainSlots labels the odd slots.
    for (int c = 0; c < 4; ++c)
        SetCurveLabels(QStringLiteral("F"), QString::number(c + 1), QStringLiteral("kN"), 2 * c, false);
    RegisterStrainSlots();
}

void CFEPage::UpdateForceUnitLabels()
{
    // Only the force captions are relabelled with the current unit text; the strain slots keep
    // their labels.
    for (int c = 0; c < 4; ++c)
        SetCurveLabels(QStringLiteral("F"), QString::number(c + 1), GetForceUnitText(), 2 * c, false);
}
