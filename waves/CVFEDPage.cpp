// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CVFEDPage.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CWaveSeries.h"
#include "DrawWaveTool.h"
#include "ForceUnit.h"
#include "ValueColumn.h"
#include "WavePanel.h"
#include "ReadoutField.h"
#include "ResultSummary.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// Background of the whole plot. PaintPage clears the picture with it, and paintEvent clears the
// plot area with it before drawing the kept bitmap.
const QColor kPlotGrey(180, 180, 180);

// Turns a loop index into the unsigned index std::array takes. Callers keep it between 0 and the
// array size, and the getters check that before calling.
std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

// A band of the plot: the record's averaged curve it shows, its kind (the
// legend), its pen and how its tick labels read.
struct Band {
    CBlowRecord::DerivedSlot curve;
    const char* kind;
    QColor colour;
    // Handed to PaintAxes with the band's unit text. Only the energy band uses a factor other than
    // 1, because its values are in J and its labels read in kN.m.
    float labelScale;
};

// Energies are held in J and labelled in kN.m.
constexpr float kJoulesToKNm = 0.001f;

// Indexed by panel, from the top of the plot down. The order must match kPanelTexts, kGroupIds and
// the cases of BandUnit.
const Band kBands[CVFEDPage::kPanels] = {
    {CBlowRecord::kAvgForce, "F", QColor(150, 0, 0), 1.0f},
    {CBlowRecord::kAvgVelocity, "V", QColor(0, 0, 150), 1.0f},
    {CBlowRecord::kAvgEnergy, "E", QColor(0, 150, 150), kJoulesToKNm},
    {CBlowRecord::kAvgDisplacement, "D", QColor(0, 150, 0), 1.0f},
};

// Unit text for a band's axis. Force follows the configured force unit, and panel 3 or any other
// index falls through to mm.
QString BandUnit(int panel)
{
    switch (panel) {
    case 0:
        return GetForceUnitText();
    case 1:
        return QStringLiteral("m/s");
    case 2:
        return QStringLiteral("kN.m");
    default:
        return QStringLiteral("mm");
    }
}

// The group title and four row captions a panel starts with; SetPanelTexts can replace them later.
struct PanelTexts {
    const char* group;
    const char* rows[CVFEDPage::kRows];
};

const PanelTexts kPanelTexts[CVFEDPage::kPanels] = {
    {"F", {"FMX(kN)", "FMN(kN)", "F(kN)", "T(ms)"}},
    {"V", {"VMX(m/s)", "VMN(m/s)", "V(m/s)", "T(ms)"}},
    {"Energy", {"EMX(kN.m)", "EFN(kN.m)", "e(kN.m)", "T(ms)"}},
    {"D", {"DMX(mm)", "DFN(mm)", "D(mm)", "T(ms)"}},
};

constexpr int kGroupIds[CVFEDPage::kPanels] = {1103, 1104, 1130, 1131};
// Captions and fields are numbered four per panel from these bases. Panel 2, row 1 gives n = 9, so
// the label is named label1086 and the field field1141.
constexpr int kFirstCaptionId = 1077;
constexpr int kFirstEditId = 1132;

} // namespace

// Builds all four groups and sixteen caption/field pairs at once, but gives them no geometry;
// resizeEvent places them. m_State is held by reference, so the FrameState must outlive the page.
CVFEDPage::CVFEDPage(const FrameState& state, QWidget* parent) : QWidget(parent), m_State(state)
{
    setObjectName(QStringLiteral("CVFEDPage"));
    // Mouse tracking lets mouseMoveEvent move the cursor without a button held down.
    setMouseTracking(true);
    // The page paints every pixel of its plot itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (int panel = 0; panel < kPanels; ++panel) {
        const PanelTexts& texts = kPanelTexts[panel];
        auto* group = new QGroupBox(QString::fromLatin1(texts.group), this);
        group->setObjectName(QStringLiteral("group%1").arg(kGroupIds[panel]));
        m_pGroups[At(panel)] = group;
        for (int row = 0; row < kRows; ++row) {
            const int n = 4 * panel + row;
            QString caption = QString::fromLatin1(texts.rows[row]);
            // The energy under the cursor is written with a Greek epsilon in
            // Chinese.
            if (panel == 2 && row == 2 && g_UiLanguage != 1)
                caption = QString::fromUtf8("ε(kN.m)");
            auto* label = new QLabel(caption, this);
            label->setObjectName(QStringLiteral("label%1").arg(kFirstCaptionId + n));
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("field%1").arg(kFirstEditId + n));
            edit->setReadOnly(true);
            MakeReadoutField(edit);
            m_pCaptions[At(panel)][At(row)] = label;
            m_pEdits[At(panel)][At(row)] = edit;
        }
    }
}

// Panel k takes the k-th quarter of the page height in the right column, and its rows sit at 1/8,
// 3/8, 5/8 and 7/8 of the group height less 10. For cx 800, cy 600 and panel 1: band
// (620,150)-(800,300), group (623,155)-(797,295), h 140, row 0 at y 171, caption (633,174,65,20),
// edit (708,169,79,20).
CVFEDPage::PanelPlace CVFEDPage::PlacePanel(int cx, int cy, int panel)
{
    const int q = cy / 4;
    const ChannelPageLayout::Edges band{cx - kColumnWidth, panel * q, cx, (panel + 1) * q};
    const ChannelPageLayout::Edges group = ChannelPageLayout::GroupBox(band);
    const int h = group.bottom - group.top;
    PanelPlace place;
    place.group = group.ToRect();
    for (int row = 0; row < kRows; ++row) {
        const int y = group.top + ((h - 10) * (2 * row + 1)) / 8;
        place.captions[At(row)] = QRect(band.left + 13, y + 3, 65, 20);
        const int editLeft = band.left + 88;
        // The edit stretches to 10 px short of the group's right edge, with its width clamped at 0
        // for a narrow group.
        place.edits[At(row)] = QRect(editLeft, y - 2, std::max(0, group.right - editLeft - 10), 20);
    }
    return place;
}

// A null record is accepted. UpdateValues then returns at once, and the fields keep their last
// texts.
void CVFEDPage::SetBlowRecord(CBlowRecord* record)
{
    m_pRecord = record;
    UpdateValues();
}

// Moves only the stored cursor to the left edge. The fields and the drawn line change at the next
// UpdateValues and paint.
void CVFEDPage::ResetCursor()
{
    m_fCursorFraction = 0.0f;
    m_nCursorX = 0;
}

// A panel outside 0..3 is ignored. Each caption is refitted after its text changes, as resizeEvent
// does after moving it.
void CVFEDPage::SetPanelTexts(const QString& name, const QString& unit, int panel)
{
    if (panel < 0 || panel >= kPanels)
        return;
    const QString bracketed = QLatin1Char('(') + unit + QLatin1Char(')');
    m_pGroups[At(panel)]->setTitle(name);
    const QString rows[kRows] = {name + QStringLiteral("MAX") + bracketed, name + QStringLiteral("MIN") + bracketed,
                                 name + bracketed, QStringLiteral("T(ms)")};
    for (int row = 0; row < kRows; ++row) {
        QLabel* label = m_pCaptions[At(panel)][At(row)];
        label->setText(rows[row]);
        ValueColumn::FitLabel(label);
    }
}

// Row 0 is the peak and row 1 is the tail mean (energy, displacement) or the minimum. Row 2 is the
// value at the cursor fraction, and row 3 is the duration scaled by it, so a 50 ms series with the
// cursor at 0.25 reads T 12.5.
void CVFEDPage::UpdateValues()
{
    if (m_pRecord == nullptr)
        return;
    const float f = m_fCursorFraction;
    for (int panel = 0; panel < kPanels; ++panel) {
        // Unlike PaintPage, this does not call UpdateDerivedCurves, so it reads the curves as they
        // were last derived.
        const CWaveSeries& s = *m_pRecord->GetDerivedCurve(kBands[panel].curve)->GetSeries();
        // Energy and displacement end at their final value, force and
        // velocity swing back below zero.
        const bool final = panel >= 2;
        float values[kRows] = {s.PeakValue(), final ? s.TailMean() : s.MinValue(), s.ValueAtFraction(f),
                               s.Duration() * f};
        // Energy rows 0 to 2 go from J to kN.m, so 2500 J becomes 2.5 before formatting; the time
        // row is left as it is.
        if (panel == 2) {
            for (int row = 0; row < 3; ++row)
                values[row] /= 1000.0f;
        }
        for (int row = 0; row < kRows; ++row)
            m_pEdits[At(panel)][At(row)]->setText(QString::fromStdString(FormatFixed2(values[row])));
    }
}

// The painter lives in the inner block so it has finished with the image before the image is
// stored in m_PlotBitmap. A size below 1 is raised to 1 px.
const QImage& CVFEDPage::RenderPlot(int w, int h)
{
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        PaintPage(painter, w, h);
    }
    m_PlotBitmap = image;
    return m_PlotBitmap;
}

void CVFEDPage::PaintPage(QPainter& painter, int w, int h)
{
    // Clears to grey first, so without a record the picture is plain grey.
    painter.fillRect(0, 0, std::max(w, 1), std::max(h, 1), kPlotGrey);
    if (m_pRecord == nullptr)
        return;
    m_pRecord->UpdateDerivedCurves();
    // Each band gets a quarter of the height with 2 px kept above and below. With h 599, q is 149,
    // and panel 1 spans 151 to 296, 145 px high.
    const int q = h / 4;
    // Twice the pile length over the wave speed, handed to the axes of every band.
    const float twoLc = 2.0f * m_pRecord->GetPileLength() / m_pRecord->GetWaveSpeed();
    for (int panel = 0; panel < kPanels; ++panel) {
        const Band& band = kBands[panel];
        const CWaveSeries& s = *m_pRecord->GetDerivedCurve(band.curve)->GetSeries();
        const int top = panel * q + 2;
        const int bandHeight = (panel + 1) * q - 2 - top;
        // A fresh tool for each band, offset to the band's top on the shared painter.
        DrawWaveTool plot(&m_State);
        plot.DrawOnto(painter, QPoint(0, top));
        plot.SetLabelsOutside(true);
        plot.Create(w, bandHeight);
        const float peak = s.PeakValue();
        const float min = s.MinValue();
        // The range is symmetric about zero, with 20% headroom over the larger of the peak and the
        // depth of the minimum. Peak 800 and min -300 give a = 960, a range of +960 to -960, and
        // NiceScale(320) for PaintAxes.
        const float a = peak > -min ? 1.2f * peak : 1.2f * -min;
        plot.SetRange(0.0f, s.Duration(), a, -a);
        plot.SetGravity(appSettings().m_fGravity);
        plot.PaintAxes(CWaveSeries::NiceScale(a / 3.0f), 10.0f, twoLc, BandUnit(panel), band.labelScale);
        const QPen pen(band.colour, 1, Qt::SolidLine);
        plot.DrawCurve(&s, QString::fromLatin1(band.kind), &pen);
    }
}

// The plot is the part of the page left of the readout column. It is 0 wide when the page is
// narrower than the column.
QRect CVFEDPage::GetPlotRect() const
{
    return {0, 0, std::max(0, width() - kColumnWidth), height()};
}

QGroupBox* CVFEDPage::GetGroup(int panel) const
{
    return panel >= 0 && panel < kPanels ? m_pGroups[At(panel)] : nullptr;
}

QLabel* CVFEDPage::GetCaption(int panel, int row) const
{
    return panel >= 0 && panel < kPanels && row >= 0 && row < kRows ? m_pCaptions[At(panel)][At(row)] : nullptr;
}

QLineEdit* CVFEDPage::GetEdit(int panel, int row) const
{
    return panel >= 0 && panel < kPanels && row >= 0 && row < kRows ? m_pEdits[At(panel)][At(row)] : nullptr;
}

// Places every panel for the new size but does not redraw the bitmap; the next full paint renders
// it again.
void CVFEDPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (int panel = 0; panel < kPanels; ++panel) {
        const PanelPlace place = PlacePanel(width(), height(), panel);
        m_pGroups[At(panel)]->setGeometry(place.group);
        for (int row = 0; row < kRows; ++row) {
            QLabel* label = m_pCaptions[At(panel)][At(row)];
            label->setGeometry(place.captions[At(row)]);
            ValueColumn::FitLabel(label);
            m_pEdits[At(panel)][At(row)]->setGeometry(place.edits[At(row)]);
        }
    }
}

// Fills the readout column with the window colour. The bitmap is 1 px smaller than the plot each
// way. A full paint always renders it again, while a cursor-only paint reuses it unless its size
// no longer matches.
void CVFEDPage::paintEvent(QPaintEvent* /*event*/)
{
    const QRect plot = GetPlotRect();
    QPainter painter(this);
    painter.fillRect(QRect(plot.width(), 0, width() - plot.width(), height()), palette().window());
    if (plot.isEmpty())
        return;
    const int w = plot.width() - 1;
    const int h = plot.height() - 1;
    if (!m_bCursorOnly || m_PlotBitmap.size() != QSize(std::max(w, 1), std::max(h, 1)))
        RenderPlot(w, h);
    painter.fillRect(plot, kPlotGrey);
    painter.drawImage(0, 0, m_PlotBitmap);
    // The cursor line goes on last, over the bitmap, so moving it needs no new render.
    DrawCursorLine(painter);
}

void CVFEDPage::DrawCursorLine(QPainter& painter) const
{
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.drawLine(m_nCursorX, 0, m_nCursorX, GetPlotRect().height() - 2);
}

// Points right of the plot are ignored. A plot width of 620 and x 155 give a fraction of 0.25; the
// fields update first, then the plot repaints.
void CVFEDPage::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    const int plotWidth = GetPlotRect().width();
    const QPoint point = event->position().toPoint();
    // Over the readout panels the cursor stays where it was.
    if (plotWidth <= 0 || point.x() >= plotWidth)
        return;
    m_nCursorX = point.x();
    m_nCursorY = point.y();
    m_fCursorFraction = static_cast<float>(point.x()) / static_cast<float>(plotWidth);
    UpdateValues();
    // repaint paints at once, inside this call, so the flag is true for exactly that paint and is
    // restored when the rollback leaves scope.
    const QScopedValueRollback<bool> cursorOnly(m_bCursorOnly, true);
    repaint(GetPlotRect());
}
