// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SWUWDWPAGE.h"

#include "AppSettings.h"
#include "ForceOrdinateDialog.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "NumericGuards.h"
#include "ScreenUtils.h"
#include "TestParamBlock.h"
#include "ValueColumn.h"
#include "WavePanel.h"
#include "WaveViewState.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>

namespace {

// Rows 0 to 4 belong to "F-ZV", rows 5 to 9 to "WD-WU".
constexpr TwoPanelPage::ValueRow kRowTexts[SWUWDWPAGE::kRows] = {
    {1201, 1090, "FMX(kN)"}, {1202, 1091, "ZVMX(kN)"}, {1203, 1092, "F(kN)"},  {1204, 1093, "ZV(kN)"},
    {1205, 1094, "T(ms)"},   {1206, 1095, "WDX(kN)"},  {1207, 1096, "WUX(kN)"}, {1208, 1097, "WD(kN)"},
    {1209, 1098, "WU(kN)"},  {1210, 1099, "T(ms)"},
};

QString Format2(float value)
{
    return QString::asprintf("%.2f", static_cast<double>(value));
}

} // namespace

SWUWDWPAGE::SWUWDWPAGE(FrameState& state, WaveViewState& view, QWidget* parent)
    : TwoPanelPage(parent), m_State(state), m_View(view)
{
    setObjectName(QStringLiteral("SWUWDWPAGE"));

    MakeValueColumn(QStringLiteral("F-ZV"), QStringLiteral("WD-WU"), kRowTexts);
}

CWaveSeries* SWUWDWPAGE::ForceSeries() const
{
    return m_pRecord->GetDerivedCurve(CBlowRecord::kChosenForce)->GetSeries();
}

CWaveSeries* SWUWDWPAGE::ZvSeries() const
{
    return m_pRecord->GetDerivedCurve(CBlowRecord::kChosenZv)->GetSeries();
}

void SWUWDWPAGE::SetBlowRecord(CBlowRecord* record)
{
    m_pRecord = record;
    Refresh();
}

void SWUWDWPAGE::Refresh()
{
    if (m_pRecord != nullptr)
        ComputeWaves();
}

void SWUWDWPAGE::ComputeWaves()
{
    if (m_pRecord == nullptr)
        return;
    m_pRecord->UpdateDerivedCurves();
    const CWaveSeries& force = *ForceSeries();
    const CWaveSeries& zv = *ZvSeries();
    const int count = std::clamp(m_pRecord->GetCount(), 0, CBlowRecord::kMaxSamples);

    // Each blow looks for its own peak, by the rule the CASE analysis places
    // its first marker with, wherever in the record the blow lies: the
    // impact's peak of ZV, not a toe reflection above it. A blow without a
    // positive ZV must not inherit the markers of the blow before.
    m_nPeakIndex = kInitialPeakIndex;
    const int impact = zv.FirstPeakIndex();
    if (impact >= 0 && impact < count && zv.ValueAt(impact) > 0.0f)
        m_nPeakIndex = impact;
    for (int i = 0; i < count; ++i) {
        const float f = force.ValueAt(i);
        const float z = zv.ValueAt(i);
        const auto u = static_cast<std::size_t>(i);
        m_fWaveUp[u] = (f - z) / 2.0f;
        m_fWaveDown[u] = (f + z) / 2.0f;
    }
    m_WaveUp.SetData(m_fWaveUp.data(), count, m_pRecord->GetDt());
    m_WaveDown.SetData(m_fWaveDown.data(), count, m_pRecord->GetDt());
    UpdateValues();
}

void SWUWDWPAGE::ResetCursor()
{
    m_fCursorFraction = 0.0f;
    m_CursorPoint.setX(0);
    ComputeWaves();
}

void SWUWDWPAGE::UpdateValues()
{
    if (m_pRecord == nullptr)
        return;
    const CWaveSeries& force = *ForceSeries();
    const CWaveSeries& zv = *ZvSeries();
    const float t = force.Duration() * m_fCursorFraction;
    const int i = TruncToIndex(t / force.GetDt() + 0.5f);
    // A wave no channel measured shows no value, nor do the waves down and
    // up, which need both.
    const bool hasF = m_pRecord->ChosenMeasured(true);
    const bool hasZv = m_pRecord->ChosenMeasured(false);
    const auto kN = [](bool measured, float value) {
        return measured ? Format2(ToDisplayForce(value)) : QString();
    };
    const bool both = hasF && hasZv;
    const QString values[kRows] = {
        kN(hasF, force.PeakValue()),         kN(hasZv, zv.PeakValue()),          kN(hasF, force.ValueAt(i)),
        kN(hasZv, zv.ValueAt(i)),            Format2(t),                         kN(both, m_WaveDown.PeakValue()),
        kN(both, m_WaveUp.PeakValue()),      kN(both, m_WaveDown.ValueAt(i)),    kN(both, m_WaveUp.ValueAt(i)),
        Format2(t),
    };
    for (int row = 0; row < kRows; ++row)
        m_pFields[static_cast<std::size_t>(row)]->setText(values[row]);
}

void SWUWDWPAGE::UpdateUnitLabels()
{
    // The two time labels keep their unit.
    QStringList names;
    for (const ValueRow& text : kRowTexts) {
        if (text.labelId != 1205 && text.labelId != 1210)
            names.append(LabelName(text.labelId));
    }
    ApplyUnitLabels(this, appSettings().m_nForceUnit, names);
}

void SWUWDWPAGE::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    LayoutGroup(cx - kValueColumnWidth, 0, cx, cy / 2, 0, 5, 0);
    LayoutGroup(cx - kValueColumnWidth, cy / 2, cx, cy, 5, 5, 1);
    // The cursor keeps its place in the record, where the readouts are
    // taken: its line follows when the plot changes width (the side panel
    // hidden, the window restored).
    m_CursorPoint.setX(TruncToIndex(m_fCursorFraction * static_cast<float>(GetPlotRect().width()) + 0.5f));
}

void SWUWDWPAGE::PaintPage(QPainter& painter, int w, int h)
{
    painter.fillRect(0, 0, w, h, QColor(180, 180, 180));
    if (m_pRecord == nullptr)
        return;

    const CWaveSeries* force = ForceSeries();
    const CWaveSeries* zv = ZvSeries();
    DrawPanel(painter, QRect(0, 0, w, h / 2), force, QStringLiteral("F"), zv, QStringLiteral("ZV"));
    DrawPanel(painter, QRect(0, h / 2, w, h - h / 2), &m_WaveDown, QStringLiteral("WD"), &m_WaveUp,
              QStringLiteral("WU"));

    // Both markers follow the peak found in the window, so that the first
    // one, the 2L/c one after it and the snapping cursor always agree.
    const float duration = zv->Duration();
    m_fPeakTime = static_cast<float>(m_nPeakIndex) * m_pRecord->GetDt();
    m_f2LcEndTime = m_fPeakTime + 2.0f * m_pRecord->GetPileLength() / m_pRecord->GetWaveSpeed();
    m_nMarker1 = TruncToIndex(m_fPeakTime * static_cast<float>(w) / duration + 0.5f);
    m_nMarker2 = TruncToIndex(static_cast<float>(w) * m_f2LcEndTime / duration + 0.5f);

    painter.save();
    painter.setPen(QPen(QColor(0, 150, 0), 1, Qt::DashLine));
    painter.drawLine(m_nMarker1, 0, m_nMarker1, h);
    painter.drawLine(m_nMarker2, 0, m_nMarker2, h);
    painter.restore();
}

void SWUWDWPAGE::DrawPanel(QPainter& target, const QRect& panel, const CWaveSeries* first,
                           const QString& firstName, const CWaveSeries* second, const QString& secondName)
{
    const float ymax = m_View.DrawMaximum(WaveViewState::kForce, 1.1f * std::max(first->AbsPeak(), second->AbsPeak()));
    // F and ZV in pens 0 and 1, WD and WU in pens 3 and 2.
    const PanelCurve curves[] = {{first, firstName, firstName == QLatin1String("F") ? 0 : 3},
                                 {second, secondName, secondName == QLatin1String("ZV") ? 1 : 2}};
    DrawWavePanel(target, panel, &m_State, *m_pRecord, ymax, GetForceUnitText(), curves);
}

void SWUWDWPAGE::SnapCursor(QPoint& point, float& fraction) const
{
    const int snap = m_pRecord->GetDerivedCurve(CBlowRecord::kAvgZv)->GetSeries()->GetCount() / GetPlotRect().width();
    const float duration = ForceSeries()->Duration();
    if (std::abs(point.x() - m_nMarker1) < snap) {
        point.setX(m_nMarker1);
        fraction = m_fPeakTime / duration;
    }
    if (std::abs(point.x() - m_nMarker2) < snap) {
        point.setX(m_nMarker2);
        fraction = m_f2LcEndTime / duration;
    }
}

void SWUWDWPAGE::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Asked here, never from a paint (a dialog inside a paint event breaks
    // the window's backing store); the paint reads the answer from the
    // locked maxima. The dialog starts from the F and ZV panel's ordinate.
    if (m_State.GetFunctionMode() == FrameState::ModeOriginalWaves && m_View.m_bYAxisLock && m_pRecord != nullptr) {
        float ymax = 1.1f * std::max(ForceSeries()->AbsPeak(), ZvSeries()->AbsPeak());
        AskForceMaximum(this, m_State.GetTestParams(), m_View, ymax);
    }
    update();
    QWidget::mouseDoubleClickEvent(event);
}
