// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CAEPage.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CurvePen.h"
#include "CWaveSeries.h"
#include "DrawWaveTool.h"
#include "WavePanel.h"
#include "WaveViewState.h"

#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace {

// These are the curve-pen entries: the even (acceleration) slots draw with 14 and the odd (strain)
// slots with 15.
constexpr int kAccelPen = 14;
constexpr int kStrainPen = 15;
// This is the index of "4 Channels" in FillChannelModes. In lower modes NextChannel stops after
// one kind of wave.
constexpr int kAllChannels = 3;

// The series of a slot whose channel holds data; nullptr otherwise.
const CWaveSeries* SlotSeries(const CBlowRecord* record, int slot)
{
    if (record == nullptr)
        return nullptr;
    // Slots interleave by channel: slot 2k is acceleration channel k and slot 2k + 1 is strain
    // channel k. For example, slot 5 gives k = 2 and, being odd, strain channel 2.
    const int k = slot / 2;
    if (slot % 2 == 0) {
        const CAccelChannel* a = record->GetAccelChannel(k);
        return a != nullptr && a->HasCurveToShow() ? a->GetAccelCurve()->GetSeries() : nullptr;
    }
    const CStrainChannel* e = record->GetStrainChannel(k);
    return e != nullptr && e->HasCurveToShow() ? e->GetStrainCurve()->GetSeries() : nullptr;
}



} // namespace

CAEPage::CAEPage(FrameState& state, WaveViewState& view, QWidget* parent)
    : CBaseWaveOrgPage(state, view, kTab, parent)
{
    setObjectName(QStringLiteral("CAEPage"));
    RegisterCurves();
}

void CAEPage::InitCurves()
{
    // One flag per slot says whether SlotSeries finds a shown curve. ShowSlotsWithData then shows
    // or hides each band and lays the page out again.
    ChannelPageLayout::Visibility hasData{};
    for (int slot = 0; slot < kSlots; ++slot)
        hasData[static_cast<std::size_t>(slot)] = SlotSeries(m_pRecord, slot) != nullptr;
    // The first two channel pairs keep their bands even without data.
    ShowSlotsWithData(hasData, 4);
}

void CAEPage::SelectCurve(int slot, bool /*redraw*/)
{
    // An even slot selects the record's 'A' wave of channel slot/2 and an odd slot its 'E' wave,
    // so slot 3 selects strain channel 1.
    SelectSlotAndWave(slot, slot % 2 == 0 ? 'A' : 'E');
}

int CAEPage::FillChannelModes(QStringList& modes)
{
    // A UI language setting of 1 gives the English captions; any other value gives the Chinese
    // ones.
    const bool english = g_UiLanguage == 1;
    modes.clear();
    modes.append(english ? QStringLiteral("Selected Channel") : QStringLiteral("单道"));
    modes.append(english ? QStringLiteral("2 Acceleration Channels") : QStringLiteral("2道加速度"));
    modes.append(english ? QStringLiteral("2 Strain Channels") : QStringLiteral("2道应变"));
    modes.append(english ? QStringLiteral("4 Channels") : QStringLiteral("4道"));
    // There are four modes: 0 is the selected channel, 1 the accelerations, 2 the strains and 3
    // all channels (kAllChannels).
    return static_cast<int>(modes.size());
}

void CAEPage::BeginChannelLoop(int* mode)
{
    if (m_pRecord == nullptr)
        return;
    CBaseWaveOrgPage::BeginChannelLoop(mode);
    // The base stores the mode and the kind to restore, and sets the cursor to -1 so the first
    // NextChannel visits channel 0. Only mode 2 starts on the strains.
    m_pRecord->SelectCurve(mode != nullptr && *mode == 2 ? 'E' : 'A', 0);
}

bool CAEPage::NextChannel()
{
    if (m_pRecord == nullptr)
        return false;
    for (;;) {
        // From the starting cursor of -1 this gives 0. std::max keeps the cursor from starting
        // below 0.
        m_nChannelCursor = std::max(m_nChannelCursor + 1, 0);
        const char kind = m_pRecord->GetSelectedKind();
        // In modes 0 to 2 the loop ends once the cursor passes channel 3 of the first kind.
        if (m_nChannelCursor >= 4 && GetLastChannelMode() < kAllChannels)
            return false;
        // The kind is read before the switch. Once the strains are selected, reaching 4 no longer
        // resets the cursor, and the check at the end of the loop body ends the visit.
        if (m_nChannelCursor >= 4 && kind == 'A') {
            // All channels: after the accelerations the strains.
            m_nChannelCursor = 0;
            m_pRecord->SelectCurve('E', 0);
        } else {
            m_pRecord->SelectCurve(kind, m_nChannelCursor);
        }
        // A channel with no adjustable wave is skipped and the loop tries the next one.
        if (m_pRecord->GetSelectedAdjust() != nullptr)
            return true;
        if (m_nChannelCursor >= 4)
            return false;
    }
}

void CAEPage::DrawCurveN(int slot, QPainter& painter, const QRect& strip)
{
    const CWaveSeries* series = SlotSeries(m_pRecord, slot);
    if (series == nullptr)
        return;
    const QPen pen = CurvePen(slot % 2 == 0 ? kAccelPen : kStrainPen, PenWidthFactor(painter));
    // The legends read "A1".."A4" for even slots and "ε1".."ε4" for odd slots. RenderCurve reads
    // the legend's first letter to choose unit and scale.
    DrawBand(painter, strip, slot, *series, pen, PairLegend(QStringLiteral("A"), QStringLiteral("ε"), slot));
}

void CAEPage::RenderCurve(DrawWaveTool& plot, const CWaveSeries& series, const QPen& pen, QString legend,
                          const QRect& plotRect, bool selected)
{
    const int w = plotRect.width();
    const int h = plotRect.height();
    CreateBandPlot(plot, w, h, selected);

    // This adds 20% headroom: a peak of 50 m/s^2 gives an ordinate of ±60.
    float m = 1.2f * series.AbsPeak();
    QString unit = QStringLiteral("m/s^2");
    float scale = 1.0f;
    // By default the band uses the acceleration lock value, which every acceleration band shares.
    float* stored = &m_View.m_fLockedMax[WaveViewState::kAcceleration];
    const bool acceleration = legend.startsWith(QLatin1Char('A'));
    // A strain band outside sensor mode 1 is labelled in uε, its axis labels are scaled by 1000,
    // and it uses the strain lock value instead.
    if (!acceleration && !SensorModeAccel()) {
        unit = QStringLiteral("uε");
        scale = kStrainScale;
        stored = &m_View.m_fLockedMax[WaveViewState::kStrain];
    } else if (!acceleration) {
        // The second accelerometer pair shares the accelerations' ordinate.
        if (legend.contains(QLatin1Char('1')))
            legend = QStringLiteral("A3");
        else if (legend.contains(QLatin1Char('2')))
            legend = QStringLiteral("A4");
    }
    // With the lock off, the computed m is used and the stored value is cleared. The first locked
    // draw stores m, and later draws reuse it.
    m = ApplyYAxisLock(m, m_View.m_bYAxisLock, *stored);

    // The axes span ±m. OrdinateStep gives a rounded third of m for the grid.
    PaintBandAxes(plot, series, m, OrdinateStep(m), unit, scale);
    plot.DrawCurve(&series, legend, &pen);
}

void CAEPage::AskSelectedOrdinate()
{
    const int slot = GetSelectedCurve();
    const CWaveSeries* series = SlotSeries(m_pRecord, slot);
    // Only an even (acceleration) slot with data asks. A strain slot or no selection (-1) returns
    // without a dialog.
    if (slot < 0 || slot % 2 != 0 || series == nullptr)
        return;
    // The dialog is prefilled with the locked value, or with 1.2 × the peak when none is set. An
    // accepted value becomes the ordinate of every acceleration band.
    AskOrdinateMaximum(g_UiLanguage == 1 ? QStringLiteral("Acceleration-Max Ordinate(m/s^2)")
                                         : QString::fromUtf8("加速度最大纵坐标(m/s^2)"),
                       1.2f * series->AbsPeak(), m_View.m_fLockedMax[WaveViewState::kAcceleration]);
}

void CAEPage::UpdateValues()
{
    // In sensor mode 1 the odd slots hold accelerations, so their values are not scaled.
    const float strainFactor = SensorModeAccel() ? 1.0f : kStrainScale;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!IsCurveVisible(slot))
            continue;
        const CWaveSeries* s = SlotSeries(m_pRecord, slot);
        if (s == nullptr) {
            // A visible band without data shows "0" in all four rows.
            WriteZeroReadouts(slot);
            continue;
        }
        const float k = slot % 2 == 0 ? 1.0f : strainFactor;
        // The second row is the minimum. k scales the peak, the minimum and the cursor value but
        // not the time, so a strain of 0.25 reads 250.
        WriteReadouts(slot, *s, s->MinValue(), [k](float v) { return v * k; });
    }
}

void CAEPage::RegisterCurves()
{
    // The even slots become A1..A4 in m/s^2. RegisterStrainSlots labels the odd slots according to
    // the sensor mode.
    for (int c = 0; c < 4; ++c)
        SetCurveLabels(QStringLiteral("A"), QString::number(c + 1), QStringLiteral("m/s^2"), 2 * c, false);
    RegisterStrainSlots();
}
