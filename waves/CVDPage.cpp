// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CVDPage.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CurvePen.h"
#include "CWaveSeries.h"
#include "DrawWaveTool.h"
#include "ResultSummary.h"
#include "WaveViewState.h"

#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kVelocityPen = 14;
constexpr int kDisplacementPen = 15;

const CAccelChannel* Channel(const CBlowRecord* record, int k)
{
    const CAccelChannel* channel = record != nullptr ? record->GetAccelChannel(k) : nullptr;
    return channel != nullptr && channel->IsValid() ? channel : nullptr;
}

const CWaveSeries& SlotSeries(const CAccelChannel& channel, int slot)
{
    return slot % 2 == 0 ? *channel.GetVelocityCurve()->GetSeries() : *channel.GetDisplacementCurve()->GetSeries();
}

QString SlotLegend(int slot)
{
    return (slot % 2 == 0 ? QStringLiteral("V") : QStringLiteral("D")) + QString::number(slot / 2 + 1);
}

} // namespace

CVDPage::CVDPage(FrameState& state, WaveViewState& view, QWidget* parent)
    : CBaseWaveOrgPage(state, view, kTab, parent)
{
    setObjectName(QStringLiteral("CVDPage"));
    RegisterCurves();
}

void CVDPage::InitCurves()
{
    for (int k = 0; k < 4; ++k) {
        if (Channel(m_pRecord, k) != nullptr) {
            ShowCurve(2 * k);
            ShowCurve(2 * k + 1);
        } else {
            HideCurve(2 * k);
            HideCurve(2 * k + 1);
        }
    }
    // The first two channels keep their bands even without data.
    for (int slot = 0; slot < 4; ++slot)
        ShowCurve(slot);
    Relayout();
    UpdateValues();
}

void CVDPage::SelectCurve(int slot, bool /*redraw*/)
{
    // A displacement is edited through its velocity.
    SelectSlotAndWave(slot, 'V');
}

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
    if (m_pRecord == nullptr)
        return;
    CBaseWaveOrgPage::BeginChannelLoop(mode);
    m_pRecord->SelectCurve('V', 0);
}

bool CVDPage::NextChannel()
{
    if (m_pRecord == nullptr)
        return false;
    // The velocity of every acceleration channel with data, in order.
    for (;;) {
        m_nChannelCursor = std::max(m_nChannelCursor + 1, 0);
        if (m_nChannelCursor >= 4)
            return false;
        m_pRecord->SelectCurve('V', m_nChannelCursor);
        if (m_pRecord->GetSelectedAdjust() != nullptr)
            return true;
    }
}

void CVDPage::DrawCurveN(int slot, QPainter& painter, const QRect& strip)
{
    const CAccelChannel* channel = Channel(m_pRecord, slot / 2);
    if (channel == nullptr)
        return;
    const QPen pen = CurvePen(slot % 2 == 0 ? kVelocityPen : kDisplacementPen, PenWidthFactor(painter.device()));
    DrawWaveTool plot(&m_State);
    const QRect plotRect = PlotRect(strip);
    RenderCurve(plot, SlotSeries(*channel, slot), pen, SlotLegend(slot), plotRect, GetSelectedCurve() == slot);
    painter.drawImage(plotRect.left(), plotRect.top(), plot.GetImage());
}

void CVDPage::RenderCurve(DrawWaveTool& plot, const CWaveSeries& series, const QPen& pen, const QString& legend,
                          const QRect& plotRect, bool selected)
{
    const int w = plotRect.width();
    const int h = plotRect.height();
    CreateBandPlot(plot, w, h, selected);

    float m = 1.2f * series.AbsPeak();
    const bool velocity = legend.startsWith(QLatin1Char('V'));
    float& stored = m_View.m_fLockedMax[velocity ? WaveViewState::kVelocity : WaveViewState::kDisplacement];
    if (!velocity)
        m = AskOrdinateMaximum(selected, QString::fromUtf8("位移最大纵坐标(mm)"), m, stored);
    m = ApplyYAxisLock(m, m_View.m_bYAxisLock, stored);

    // The tick step follows the curve's own peak, whatever the lock.
    PaintBandAxes(plot, series, m, CWaveSeries::NiceScale(series.AbsPeak()) / 5.0f,
                  velocity ? QStringLiteral("m/s") : QStringLiteral("mm"), 1.0f);
    plot.DrawCurve(&series, legend, &pen);
    DrawTimeRowNames(plot, w, h);
}

void CVDPage::UpdateValues()
{
    const float f = GetMoveFraction();
    for (int c = 0; c < 4; ++c) {
        const CAccelChannel* channel = Channel(m_pRecord, c);
        for (const int slot : {2 * c, 2 * c + 1}) {
            if (!IsCurveVisible(slot))
                continue;
            QString texts[kRows] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                    QStringLiteral("0")};
            if (channel != nullptr) {
                const CWaveSeries& s = SlotSeries(*channel, slot);
                texts[0] = FormatValue(s.PeakValue());
                // A displacement's final value DFN, as every page and report
                // reads it for this record's type.
                texts[1] = FormatValue(slot % 2 == 0 ? s.MinValue()
                                                     : FinalDisplacementDFN(s, appSettings().m_nFileType));
                texts[2] = FormatValue(s.ValueAtFraction(f));
                texts[3] = FormatValue(s.TimeAtFraction(f));
            }
            for (int row = 0; row < kRows; ++row)
                GetCurveValueEdit(slot, row)->setText(texts[row]);
        }
    }
}

void CVDPage::RegisterCurves()
{
    for (int c = 0; c < 4; ++c) {
        const QString number = QString::number(c + 1);
        SetCurveLabels(QStringLiteral("V"), number, QStringLiteral("m/s"), 2 * c, false);
        SetCurveLabels(QStringLiteral("D"), number, QStringLiteral("mm"), 2 * c + 1, true);
    }
}
