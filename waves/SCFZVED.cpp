// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SCFZVED.h"

#include "AppSettings.h"
#include "CDlgYMaxSet.h"
#include "ForceOrdinateDialog.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "NumericGuards.h"
#include "ResultSummary.h"
#include "ScreenUtils.h"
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

namespace {

// Row r of this table captions value field r, so its order must match the values array in
// UpdateValues. The first five rows form the upper group and the last seven the lower group, as
// resizeEvent lays them out.
constexpr TwoPanelPage::ValueRow kRowTexts[SCFZVED::kRows] = {
    {1201, 1090, "FMX(kN)"},   {1202, 1091, "ZVMX(kN)"},  {1203, 1092, "F(kN)"},   {1204, 1093, "ZV(kN)"},
    {1205, 1094, "T(ms)"},     {1206, 1095, "EMX(kN.m)"}, {1207, 1096, "EFN(kN.m)"}, {1208, 1097, "E(kN.m)"},
    {1209, 1098, "DMX(mm)"},   {1210, 1099, "T(ms)"},     {1211, 1100, "DFN(mm)"}, {1212, 1101, "D(mm)"},
};

// Labels whose force unit follows the setting; the energy labels are in
// kN.m whatever the force unit.
constexpr int kForceLabels[] = {1201, 1202, 1203, 1204};

// Two decimals, rounded; 3.14159 gives "3.14".
QString Format2(float value)
{
    return QString::asprintf("%.2f", static_cast<double>(value));
}

// Curve-pen entries of the page's curves.
constexpr int kForcePen = 0;
constexpr int kZvPen = 1;
constexpr int kEnergyPen = 4;
constexpr int kDisplacementPen = 5;

} // namespace

SCFZVED::SCFZVED(FrameState& state, WaveViewState& view, QWidget* parent)
    : TwoPanelPage(parent), m_State(state), m_View(view)
{
    setObjectName(QStringLiteral("SCFZVED"));

    // The two group titles match the two panels: F and ZV in the upper half, energy and
    // displacement in the lower.
    MakeValueColumn(QStringLiteral("F-ZV"), QStringLiteral("Energy-D"), kRowTexts);
}

// Neither pointer is checked here. Every caller in this file reaches it only after m_pRecord was
// found non-null.
const CWaveSeries& SCFZVED::Curve(int slot) const
{
    return *m_pRecord->GetDerivedCurve(slot)->GetSeries();
}

// A null record leaves the fields showing the previous record's text, because Refresh then does
// nothing.
void SCFZVED::SetBlowRecord(CBlowRecord* record)
{
    m_pRecord = record;
    Refresh();
}

void SCFZVED::Refresh()
{
    if (m_pRecord != nullptr)
        Recompute();
}

void SCFZVED::Recompute()
{
    if (m_pRecord == nullptr)
        return;
    // The derived curves are rebuilt first because UpdateValues reads them.
    m_pRecord->UpdateDerivedCurves();
    UpdateValues();
}

// A fraction of 0 puts the cursor at the start, so the T rows show 0.00.
void SCFZVED::ResetCursor()
{
    m_fCursorFraction = 0.0f;
    m_CursorPoint.setX(0);
    Recompute();
}

void SCFZVED::UpdateValues()
{
    if (m_pRecord == nullptr)
        return;
    const CWaveSeries& force = Curve(CBlowRecord::kChosenForce);
    const CWaveSeries& zv = Curve(CBlowRecord::kChosenZv);
    const CWaveSeries& energy = Curve(CBlowRecord::kChosenEnergy);
    const CWaveSeries& displacement = Curve(CBlowRecord::kChosenDisplacement);
    const float f = m_fCursorFraction;
    // The cursor time scales the force curve's duration; a duration of 50 with a fraction of 0.4
    // gives T 20.00.
    const float t = force.Duration() * f;
    // A wave no channel measured shows no value: the energy needs both, the
    // displacement the velocity.
    const bool hasF = m_pRecord->ChosenMeasured(true);
    const bool hasV = m_pRecord->ChosenMeasured(false);
    const auto kN = [](bool measured, float value) {
        return measured ? Format2(ToDisplayForce(value)) : QString();
    };
    // Energies are held in kN·mm (J) and shown in kN·m.
    const auto kNm = [hasF, hasV](float value) { return hasF && hasV ? Format2(value / 1000.0f) : QString(); };
    const auto mm = [hasV](float value) { return hasV ? Format2(value) : QString(); };
    // Both T rows are shown even when no channel was measured. EFN is the mean of the energy's
    // tail, and DFN follows the record type in the settings.
    const QString values[kRows] = {
        kN(hasF, force.PeakValue()),
        kN(hasV, zv.PeakValue()),
        kN(hasF, force.ValueAtFraction(f)),
        kN(hasV, zv.ValueAtFraction(f)),
        Format2(t),
        kNm(energy.PeakValue()),
        kNm(energy.TailMean()),
        kNm(energy.ValueAtFraction(f)),
        mm(displacement.PeakValue()),
        Format2(t),
        mm(FinalDisplacementDFN(displacement, appSettings().m_nFileType)),
        mm(displacement.ValueAtFraction(f)),
    };
    for (int row = 0; row < kRows; ++row)
        m_pFields[static_cast<std::size_t>(row)]->setText(values[row]);
}

void SCFZVED::UpdateUnitLabels()
{
    QStringList names;
    // Only the four force labels take the chosen unit; the others keep their fixed units.
    for (const int id : kForceLabels)
        names.append(LabelName(id));
    ApplyUnitLabels(this, appSettings().m_nForceUnit, names);
    for (QLabel* label : m_pLabels)
        ValueColumn::FitLabel(label);
}

void SCFZVED::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    // The value column runs down the right edge: FMX to T (five rows) in the upper half and EMX to
    // D (seven rows) in the lower half.
    LayoutGroup(cx - ValueColumn::kWidth, 0, cx, cy / 2, kFmx, 5, 0);
    LayoutGroup(cx - ValueColumn::kWidth, cy / 2, cx, cy, kEmx, 7, 1);
}

void SCFZVED::PaintPage(QPainter& painter, int w, int h)
{
    painter.fillRect(0, 0, w, h, QColor(180, 180, 180));
    if (m_pRecord == nullptr)
        return;

    DrawForcePanel(painter, QRect(0, 0, w, h / 2));
    // The lower panel takes h - h / 2 so that an odd height leaves no row undrawn; h = 301 gives
    // 150 and 151.
    DrawEnergyPanel(painter, QRect(0, h / 2, w, h - h / 2));

    // The first marker at the impact's peak of ZV, by the rule the CASE
    // analysis places it with, the second 2L/c later.
    const CWaveSeries& zv = Curve(CBlowRecord::kChosenZv);
    const float duration = zv.Duration();
    const float twoLc = 2.0f * m_pRecord->GetPileLength() / m_pRecord->GetWaveSpeed();
    // Time is turned into pixels across the page width and rounded. A first peak at 10 in a
    // duration of 50 on w = 500 gives pixel 100.
    m_nMarker1 = TruncToIndex(zv.FirstPeakTime() * static_cast<float>(w) / duration + 0.5f);
    // The second marker lies 2L/c further right on the same scale; 2L/c = 8 with a duration of 50
    // and w = 500 adds 80 pixels.
    m_nMarker2 = AddClamped(m_nMarker1, TruncToIndex(twoLc * static_cast<float>(w) / duration + 0.5f));

    // The save and restore keep the dashed pen from leaking into later drawing with the painter.
    painter.save();
    painter.setPen(QPen(QColor(0, 150, 0), 1, Qt::DashLine));
    painter.drawLine(m_nMarker1, 0, m_nMarker1, h);
    painter.drawLine(m_nMarker2, 0, m_nMarker2, h);
    painter.restore();
}

void SCFZVED::DrawForcePanel(QPainter& target, const QRect& panel)
{
    const CWaveSeries& force = Curve(CBlowRecord::kChosenForce);
    const CWaveSeries& zv = Curve(CBlowRecord::kChosenZv);
    const float ymax = m_View.DrawMaximum(WaveViewState::kForce, ForceOrdinate());
    const PanelCurve curves[] = {{&force, QStringLiteral("F"), kForcePen}, {&zv, QStringLiteral("ZV"), kZvPen}};
    DrawWavePanel(target, panel, &m_State, *m_pRecord, ymax, GetForceUnitText(), curves);
}

void SCFZVED::DrawEnergyPanel(QPainter& target, const QRect& panel)
{
    const CWaveSeries& energy = Curve(CBlowRecord::kChosenEnergy);
    const CWaveSeries& displacement = Curve(CBlowRecord::kChosenDisplacement);
    // The count is clamped to [0, kMaxSamples], so the loop writes at most kMaxSamples values and
    // a negative count copies nothing.
    const int count = std::clamp(energy.GetCount(), 0, CBlowRecord::kMaxSamples);
    for (int i = 0; i < count; ++i)
        m_fEnergyKNm[static_cast<std::size_t>(i)] = energy.ValueAt(i) / 1000.0f;
    // The scaled copy keeps the energy's dt, so E and D share one time axis.
    m_EnergyKNm.SetData(m_fEnergyKNm.data(), count, energy.GetDt());

    const float ymax = m_View.DrawMaximum(WaveViewState::kEnergy, EnergyOrdinate());
    const PanelCurve curves[] = {{&m_EnergyKNm, QStringLiteral("E"), kEnergyPen},
                                 {&displacement, QStringLiteral("D"), kDisplacementPen}};
    // The unit kN.m keeps the tick labels from being turned into tonnes.
    DrawWavePanel(target, panel, &m_State, *m_pRecord, ymax, QStringLiteral("kN.m"), curves);
}

float SCFZVED::ForceOrdinate() const
{
    // This allows 10% headroom over the larger absolute peak; peaks of 800 and -900 give 990.
    return 1.1f * std::max(Curve(CBlowRecord::kChosenForce).AbsPeak(), Curve(CBlowRecord::kChosenZv).AbsPeak());
}

float SCFZVED::EnergyOrdinate() const
{
    // Energy in kN·m and displacement in mm share one ordinate; the energy
    // is held in kN·mm, and dividing each sample or the peak by 1000 gives
    // the same largest value.
    const float energy = Curve(CBlowRecord::kChosenEnergy).AbsPeak() / 1000.0f;
    // An energy of 30000 kN·mm (30 kN·m) against a 25 mm displacement gives 33.
    return 1.1f * std::max(energy, Curve(CBlowRecord::kChosenDisplacement).AbsPeak());
}

void SCFZVED::AskEnergyMaximum(float ymax)
{
    float& locked = m_View.m_fLockedMax[WaveViewState::kEnergy];
    CDlgYMaxSet dialog(this);
    dialog.m_strPrompt = (g_UiLanguage == 1 ? QStringLiteral("Energy-Max Ordinate(") : QStringLiteral("能量最大纵坐标("))
                         + QStringLiteral("kN.m)");
    // A negative locked value means no maximum is stored yet, so the automatic one is offered.
    // Cancel keeps the stored value, and only the energy maximum changes.
    dialog.m_strValue = Format2(locked >= 0.0f ? locked : ymax);
    if (dialog.exec() == QDialog::Accepted)
        locked = dialog.m_fValue;
}

void SCFZVED::mouseDoubleClickEvent(QMouseEvent* event)
{
    const bool ask = m_State.GetFunctionMode() == FrameState::ModeOriginalWaves && m_View.m_bYAxisLock
                     && m_pRecord != nullptr;
    if (ask) {
        // Asked here, never from a paint (a dialog inside a paint event
        // breaks the window's backing store); the paint reads the answer
        // from the locked maxima.
        const bool lower = event->position().y() > static_cast<qreal>(GetPlotRect().height()) / 2.0;
        if (lower) {
            AskEnergyMaximum(EnergyOrdinate());
        } else {
            float ymax = ForceOrdinate();
            AskForceMaximum(this, m_State.GetTestParams(), m_View, ymax);
        }
        // The repaint reads the newly locked maxima.
        update();
    }
    // The base handler runs whether or not a dialog was shown.
    QWidget::mouseDoubleClickEvent(event);
}
