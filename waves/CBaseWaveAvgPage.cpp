// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CBaseWaveAvgPage.h"

#include "CBlowRecord.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "NumericGuards.h"
#include "ValueColumn.h"
#include "WavePanel.h"
#include "WaveViewState.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// These are the object ids of the value column: row r gets label 1077 + r and field 1090 + r.
constexpr int kFirstLabelId = 1077;
constexpr int kFirstFieldId = 1090;
// Curve-pen entries: the average, then channel n at kAveragePen + n.
constexpr int kAveragePen = 9;
// The average panel never draws to less than 1.1 x this.
constexpr float kAverageFloor = 10.0f;

// The value is formatted with two decimals, so 3.14159 gives "3.14".
QString Format2(float value)
{
    return QString::asprintf("%.2f", static_cast<double>(value));
}

// Rows of channel index 0..3: its peak and its value under the cursor.
int PeakRow(int index)
{
    // The peaks take rows 0..3 and the cursor values rows 5..8, which leaves row 4 for the ratio
    // and row 9 for the time.
    return index;
}

int CursorRow(int index)
{
    return index + 5;
}

} // namespace

CBaseWaveAvgPage::CBaseWaveAvgPage(FrameState& state, WaveViewState& view, QWidget* parent)
    : TwoPanelPage(parent), m_State(state), m_View(view)
{
    setObjectName(QStringLiteral("CBaseWaveAvgPage"));

    // The captions follow the mode (SetMode).
    std::array<ValueRow, kRows> rows{};
    // The captions start empty. SetMode or UpdateUnitLabels writes them.
    for (int row = 0; row < kRows; ++row)
        rows[static_cast<std::size_t>(row)] = {kFirstLabelId + row, kFirstFieldId + row, ""};
    MakeValueColumn(QString(), QString(), rows);
}

const CWaveSeries* CBaseWaveAvgPage::ChannelCurve(int index) const
{
    if (m_pRecord == nullptr)
        return nullptr;
    // Force mode reads the force curve of a strain channel, and any other mode the ZV curve of an
    // acceleration channel. Each is returned only when its channel has a curve to show.
    if (IsForce()) {
        const CStrainChannel* channel = m_pRecord->GetStrainChannel(index);
        return channel != nullptr && channel->HasCurveToShow() ? channel->GetForceCurve()->GetSeries() : nullptr;
    }
    const CAccelChannel* channel = m_pRecord->GetAccelChannel(index);
    return channel != nullptr && channel->HasCurveToShow() ? channel->GetZvCurve()->GetSeries() : nullptr;
}

const CWaveSeries& CBaseWaveAvgPage::AverageCurve() const
{
    // The pointer is dereferenced without a check, so a record must be attached. UpdateValues and
    // PaintPage test for a record before they get here.
    const int slot = IsForce() ? CBlowRecord::kAvgForce : CBlowRecord::kAvgZv;
    return *m_pRecord->GetDerivedCurve(slot)->GetSeries();
}

void CBaseWaveAvgPage::SetBlowRecord(CBlowRecord* record)
{
    m_pRecord = record;
    // The record's channels decide at once which rows show, and their values are written.
    UpdateChannels();
}

void CBaseWaveAvgPage::SetMode(char mode)
{
    m_cMode = mode;
    // SetMode writes the captions in kN. UpdateUnitLabels is what puts the current force unit into
    // them.
    SetLabels(QStringLiteral("kN"));
    // The rows shown are those of the mode's channels.
    if (m_pRecord != nullptr)
        UpdateChannels();
}

void CBaseWaveAvgPage::UpdateUnitLabels()
{
    SetLabels(GetForceUnitText());
}

void CBaseWaveAvgPage::SetLabels(const QString& unit)
{
    // In force mode with kN the captions read "FMX1(kN)" for a peak, "F1(kN)" for a cursor value,
    // "FR(kN)" for the ratio, and "FMX(kN)" and "F(kN)" for the average.
    const QString name = IsForce() ? QStringLiteral("F") : QStringLiteral("ZV");
    const QString inUnit = QLatin1Char('(') + unit + QLatin1Char(')');
    m_pGroups[0]->setTitle(name);
    m_pGroups[1]->setTitle(name + QStringLiteral("-AVG"));
    for (int index = 0; index < kChannels; ++index) {
        const QString number = QString::number(index + 1);
        m_pLabels[static_cast<std::size_t>(PeakRow(index))]->setText(name + QStringLiteral("MX") + number + inUnit);
        m_pLabels[static_cast<std::size_t>(CursorRow(index))]->setText(name + number + inUnit);
    }
    m_pLabels[kRatioRow]->setText(name + QLatin1Char('R') + inUnit);
    m_pLabels[kTimeRow]->setText(QStringLiteral("T(ms)"));
    m_pLabels[10]->setText(name + QStringLiteral("MX") + inUnit);
    m_pLabels[11]->setText(name + inUnit);
    m_pLabels[12]->setText(QStringLiteral("T(ms)"));
    // Each label is fitted after its text changes.
    for (QLabel* label : m_pLabels)
        ValueColumn::FitLabel(label);
}

void CBaseWaveAvgPage::SetRowShown(int row, bool shown)
{
    m_pLabels[static_cast<std::size_t>(row)]->setHidden(!shown);
    m_pFields[static_cast<std::size_t>(row)]->setHidden(!shown);
}

bool CBaseWaveAvgPage::ShowChannel(int index)
{
    // An index outside 0..3 changes nothing and returns false.
    if (index < 0 || index >= kChannels)
        return false;
    m_bChannelShown[static_cast<std::size_t>(index)] = true;
    SetRowShown(PeakRow(index), true);
    SetRowShown(CursorRow(index), true);
    return true;
}

void CBaseWaveAvgPage::HideChannel(int index)
{
    if (index < 0 || index >= kChannels)
        return;
    m_bChannelShown[static_cast<std::size_t>(index)] = false;
    SetRowShown(PeakRow(index), false);
    SetRowShown(CursorRow(index), false);
}

bool CBaseWaveAvgPage::IsChannelShown(int index) const
{
    return index >= 0 && index < kChannels && m_bChannelShown[static_cast<std::size_t>(index)];
}

void CBaseWaveAvgPage::UpdateChannels()
{
    for (int index = 0; index < kChannels; ++index) {
        if (ChannelCurve(index) != nullptr)
            ShowChannel(index);
        else
            HideChannel(index);
    }
    // The rows shown now take their places at once, not only at the next
    // resize, so that a blow with other channels never shows gaps.
    LayoutColumn();
    UpdateValues();
}

void CBaseWaveAvgPage::UpdateValues()
{
    if (m_pRecord == nullptr)
        return;
    // The cursor is held as a fraction of the plot width, so it keeps its place when the page is
    // resized.
    const float f = m_fCursorFraction;
    bool any = false;
    float largest = 0.0f;
    float smallest = 0.0f;
    for (int index = 0; index < kChannels; ++index) {
        const CWaveSeries* curve = ChannelCurve(index);
        if (curve == nullptr)
            continue;
        // The shown peak passes through ToDisplayForce, but the ratio below uses the raw peaks.
        const float peak = curve->PeakValue();
        m_pFields[static_cast<std::size_t>(PeakRow(index))]->setText(Format2(ToDisplayForce(peak)));
        m_pFields[static_cast<std::size_t>(CursorRow(index))]->setText(
            Format2(ToDisplayForce(curve->ValueAtFraction(f))));
        // Largest and smallest start from the first channel's peak rather than from zero. For
        // peaks 200, 180 and 190 the ratio is 200 / 180 = 1.11.
        largest = any ? std::max(largest, peak) : peak;
        smallest = any ? std::min(smallest, peak) : peak;
        any = true;
    }
    // A pure ratio of two forces in kN: the same in either force unit. A
    // smallest peak about zero has no meaningful ratio.
    const bool noRatio = !any || (smallest >= -1e-6f && smallest <= 1e-5f);
    m_pFields[kRatioRow]->setText(Format2(noRatio ? 0.0f : largest / smallest));

    // The time is fraction × sample count × dt: 0.25 × 2048 × 0.02 gives "10.24". The same text
    // fills both time rows.
    const QString t = Format2(f * static_cast<float>(m_pRecord->GetCount()) * m_pRecord->GetDt());
    m_pFields[kTimeRow]->setText(t);
    // The average is read as it stands. Only PaintPage computes it afresh.
    const CWaveSeries& average = AverageCurve();
    m_pFields[10]->setText(Format2(ToDisplayForce(average.PeakValue())));
    m_pFields[11]->setText(Format2(ToDisplayForce(average.ValueAtFraction(f))));
    m_pFields[12]->setText(t);
}

void CBaseWaveAvgPage::ResetCursor()
{
    // Only the fraction and the x of the cursor go back to zero.
    m_fCursorFraction = 0.0f;
    m_CursorPoint.setX(0);
}

void CBaseWaveAvgPage::PlaceRow(int row, const QRect& box, int j, int count)
{
    const auto r = static_cast<std::size_t>(row);
    ValueColumn::PlaceRow(box, j, count, m_pLabels[r], m_pFields[r]);
}

void CBaseWaveAvgPage::resizeEvent(QResizeEvent* event)
{
    // The base handles the resize first, then the plot cursor and the value column follow the new
    // size.
    QWidget::resizeEvent(event);
    LayoutColumn();
}

void CBaseWaveAvgPage::LayoutColumn()
{
    const int cx = width();
    const int cy = height();
    const int left = cx - ValueColumn::kWidth;
    // The cursor keeps its place relative to the plot's width.
    m_CursorPoint.setX(TruncToIndex(static_cast<float>(GetPlotRect().width()) * m_fCursorFraction));

    // The number of shown channels sets how tall the upper group box is.
    const int shown = static_cast<int>(std::count(m_bChannelShown.begin(), m_bChannelShown.end(), true));
    const int upperHeight = ValueColumn::AverageUpperHeight(cy, shown);
    const QRect upper = ValueColumn::GroupBox(left, 0, cx, upperHeight);
    m_pGroups[0]->setGeometry(upper);
    // The shown channels' rows with the ratio and the time rows; with no
    // channel shown, all ten rows as if four were.
    std::vector<int> rows;
    // Rows 0..9 map to channel indexes 0..3 and 5..8 minus 5, so row 7 is channel 2. With channels
    // 0 and 2 shown, rows 0, 2, 4, 5, 7 and 9 are placed, six in all.
    for (int row = 0; row < kAverageRows; ++row) {
        const bool channelRow = row != kRatioRow && row != kTimeRow;
        const int index = row < kRatioRow ? row : row - 5;
        if (shown == 0 || !channelRow || IsChannelShown(index))
            rows.push_back(row);
    }
    const int count = static_cast<int>(rows.size());
    for (int j = 0; j < count; ++j)
        PlaceRow(rows[static_cast<std::size_t>(j)], upper, j, count);

    // The lower group runs from the upper box's bottom to the page's bottom and holds rows 10..12
    // of the average.
    const QRect lower = ValueColumn::GroupBox(left, upperHeight, cx, cy);
    m_pGroups[1]->setGeometry(lower);
    for (int j = 0; j < 3; ++j)
        PlaceRow(kAverageRows + j, lower, j, 3);
}

void CBaseWaveAvgPage::PaintPage(QPainter& painter, int w, int h)
{
    // The whole page is filled grey first. Without a record nothing else is drawn.
    painter.fillRect(0, 0, w, h, QColor(180, 180, 180));
    if (m_pRecord == nullptr)
        return;
    // The channels take the upper half and the average the lower half. For an odd height such as
    // 301 the halves are 150 and 151 pixels.
    DrawChannelCurves(painter, QRect(0, 0, w, h / 2));
    DrawAverageCurve(painter, QRect(0, h / 2, w, h - h / 2));
}

void CBaseWaveAvgPage::DrawChannelCurves(QPainter& target, const QRect& panel)
{
    const QString name = IsForce() ? QStringLiteral("F") : QStringLiteral("ZV");
    std::vector<PanelCurve> curves;
    // Without any channel the panel still has an ordinate: that of curves
    // that are all zero.
    float largest = 1e-5f;
    // Only channels with data get a curve and a legend such as "F2".
    for (int index = 0; index < kChannels; ++index) {
        const CWaveSeries* curve = ChannelCurve(index);
        if (curve == nullptr)
            continue;
        largest = std::max(largest, curve->AbsPeak());
        // The channel pens are 10..13 for channels 0..3, and the average uses 9.
        curves.push_back({curve, name + QString::number(index + 1), kAveragePen + 1 + index});
    }
    // The force maximum of the lock is shared with the force pages, in
    // either mode.
    const float ymax = m_View.DrawMaximum(WaveViewState::kForce, 1.1f * largest);
    DrawWavePanel(target, panel, &m_State, *m_pRecord, ymax, GetForceUnitText(), curves);
}

void CBaseWaveAvgPage::DrawAverageCurve(QPainter& target, const QRect& panel)
{
    // The average of the mode is recomputed on each paint, before it is read.
    if (IsForce())
        m_pRecord->UpdateAverageForce();
    else
        m_pRecord->UpdateAverageZv();
    const CWaveSeries& average = AverageCurve();
    // kAverageFloor keeps a small average readable: a peak of 3 still gives an ordinate of 11.
    const float ymax =
        m_View.DrawMaximum(WaveViewState::kForce, 1.1f * std::max(average.AbsPeak(), kAverageFloor));
    const PanelCurve curves[] = {
        {&average, IsForce() ? QStringLiteral("FAvg") : QStringLiteral("ZVAvg"), kAveragePen}};
    DrawWavePanel(target, panel, &m_State, *m_pRecord, ymax, GetForceUnitText(), curves);
}
