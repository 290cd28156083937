// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SoilModelPanel.h"

#include "AppSettings.h"
#include "CEditListCtrl.h"
#include "CTvxModel.h"
#include "ModelFieldEdit.h"
#include "ResultSummary.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

using namespace SoilModelLogic;

namespace {

// Any language setting other than 1 gives the Chinese column headers, which also serve as the
// field names in the grid's messages.
bool Chinese()
{
    return g_UiLanguage != 1;
}

} // namespace

// The chart's frame: shows the panel's picture and hands the pointer to it
// in chart pixels.
class SoilModelPanel::ChartWidget : public QWidget {
public:
    ChartWidget(SoilModelPanel* panel, QWidget* parent) : QWidget(parent), m_pPanel(panel)
    {
        // Without tracking, moves arrive only while a button is held, so the hovered bar and the
        // wave cursor would not follow a pointer that merely passes over the chart.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QImage& img = m_pPanel->ChartImage();
        // A picture of another size, such as the empty one before the first render or the frozen
        // one after a resize, gets a white ground; drawImage then stretches the picture over the
        // whole frame.
        if (img.size() != size())
            painter.fillRect(rect(), Qt::white);
        painter.drawImage(rect(), img);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Renders again at the new size; while the panel is frozen this only repaints the old
        // picture, stretched.
        m_pPanel->DrawSoilModel();
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        if (e->button() == Qt::LeftButton)
            m_pPanel->OnChartButtonDown(p.x(), p.y());
        else if (e->button() == Qt::RightButton)
            m_pPanel->ClearSegmentSelection();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        // A drag that leaves the chart is abandoned.
        if (m_pPanel->Selection().Dragging() && !rect().contains(p))
            m_pPanel->ClearSegmentSelection();
        else
            m_pPanel->OnChartMouseMove(p.x(), p.y());
    }
    // Only a left release ends a drag; a right release does nothing, because the right press has
    // already cleared the selection.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) {
            const QPoint p = e->position().toPoint();
            m_pPanel->OnChartButtonUp(p.x(), p.y());
        }
    }

private:
    SoilModelPanel* m_pPanel;
};

// The model and the fit window are kept by reference and must outlive the panel; the panel and all
// its widgets are children of the view and go with it.
SoilModelPanel::SoilModelPanel(CTvxModel& model, const FrameState::MatchViewState& window, QWidget* view)
    : QObject(view), m_Model(model), m_Window(window)
{
    m_pChart = new ChartWidget(this, view);
    m_pSlider = new QSlider(Qt::Vertical, view);
    m_pSlider->setRange(0, kSliderMax);
    // 0 at the top: the top of the slider gives the upper end of the range.
    m_pSlider->setInvertedAppearance(true);
    // Keys and the wheel then move the thumb the way it is drawn.
    m_pSlider->setInvertedControls(true);
    // Set before the valueChanged connection below, so this first position writes nothing to the
    // model.
    m_pSlider->setValue(kSliderMiddle);
    connect(m_pSlider, &QSlider::valueChanged, this, &SoilModelPanel::ApplySliderValue);

    // The order must match the letters in SelectParam ('Z', 'R', 'Q', 'J'), which checks a radio
    // by the same index.
    const std::array<std::pair<const char*, void (SoilModelPanel::*)()>, 4> radios = {
        {{"Z", &SoilModelPanel::OnRadioZ},
         {"Rl", &SoilModelPanel::OnRadioRl},
         {"Ql", &SoilModelPanel::OnRadioQl},
         {"Js", &SoilModelPanel::OnRadioJs}}};
    for (std::size_t k = 0; k < radios.size(); ++k) {
        m_Radios[k] = new QRadioButton(QString::fromLatin1(radios[k].first), view);
        const auto choose = radios[k].second;
        // toggled fires for both the radio losing the check and the one gaining it; only the
        // gaining one runs its handler, so each choice acts once.
        connect(m_Radios[k], &QRadioButton::toggled, this, [this, choose](bool on) {
            if (on)
                (this->*choose)();
        });
    }
    // This goes through the handler: SelectParam('R') resets the selection and draws the chart
    // once at construction.
    m_Radios[1]->setChecked(true);

    m_pGrid = new CEditListCtrl(view);
    m_pGrid->setColumnCount(kGridColumns);
    m_pGrid->verticalHeader()->hide();
    m_pGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the R, Q and J columns are editable; number, depth and the running resistance are only
    // shown.
    for (int c = 0; c < kGridColumns; ++c)
        m_pGrid->SetColumnEditable(c, GridColumnLetter(c) != 'N');
    m_pGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_pGrid->SetEditValidator([this](QWidget*, int row, int column, const QString& text, const QString&) {
        return CommitGridEdit(row, column, text);
    });
    // Moving to a row puts the hover on that segment and moves the wave cursor; row is -1 when the
    // grid has no current cell.
    connect(m_pGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_bFilling && row >= 0)
            OnGridEnterCell(row);
    });
}

SoilModelPanel::~SoilModelPanel() = default;

int SoilModelPanel::SegmentCount() const
{
    // A negative count from the model counts as no segments, so row counts and loops never get a
    // negative bound.
    return std::max(0, m_Model.GetSegmentCount());
}

// --- Grid ----------------------------------------------------------------------------

void SoilModelPanel::ShowModel()
{
    // The headers are rebuilt on each call, so a language change shows at the next ShowModel.
    QStringList headers;
    for (int c = 0; c < kGridColumns; ++c)
        headers << QString::fromStdString(GridHeader(c, Chinese()));
    m_pGrid->setHorizontalHeaderLabels(headers);
    {
        // Shrinking the rows can move the current cell; blocked, that change does not move the
        // hover or the wave cursor.
        const QSignalBlocker quiet(m_pGrid);
        m_pGrid->setRowCount(SegmentCount());
    }
    FillGridRows();
    DrawSoilModel();
}

void SoilModelPanel::FillGridRows()
{
    // Only rows the grid already has are written; segments added to the model after ShowModel
    // appear at its next call.
    const int n = std::min(SegmentCount(), m_pGrid->rowCount());
    const float dL = m_Model.GetSegmentLength();
    std::vector<float> perimeter(static_cast<std::size_t>(n));
    std::vector<float> resistance(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        perimeter[static_cast<std::size_t>(i)] = m_Model.GetSegmentValue('C', i);
        resistance[static_cast<std::size_t>(i)] = m_Model.GetSegmentValue('R', i);
    }
    const std::vector<float> sums = RunningShaftResistance(perimeter, resistance, dL);
    m_bFilling = true;
    float depth = 0.0f;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Depth is that of the segment's bottom: with dL 0.5 the rows read 0.50, 1.00, 1.50.
        depth += dL;
        const GridRow row{i + 1, depth, resistance[k], sums[k], m_Model.GetSegmentValue('Q', i),
                          m_Model.GetSegmentValue('J', i)};
        const auto texts = GridRowTexts(row);
        // A segment in air is greyed, and its resistance is not to be edited.
        const bool inAir = m_Model.IsAboveGrade(i);
        for (int c = 0; c < kGridColumns; ++c) {
            const QString text = QString::fromStdString(texts[static_cast<std::size_t>(c)]);
            QTableWidgetItem* cell = m_pGrid->item(i, c);
            if (cell != nullptr) {
                cell->setText(text);
            } else {
                cell = new QTableWidgetItem(text);
                m_pGrid->setItem(i, c, cell);
            }
            // An empty brush gives back the default text colour once a segment is in the ground
            // again.
            cell->setForeground(inAir ? QBrush(Qt::gray) : QBrush());
            if (GridColumnLetter(c) == 'R')
                cell->setFlags(inAir ? cell->flags() & ~Qt::ItemIsEditable : cell->flags() | Qt::ItemIsEditable);
        }
    }
    m_bFilling = false;
}

void SoilModelPanel::OnGridEnterCell(int row)
{
    m_nHoverSeg = row;
    DrawSoilModel();
    emit cursorToSegment(row, true);
}

bool SoilModelPanel::CommitGridEdit(int row, int column, const QString& text)
{
    const char letter = GridColumnLetter(column);
    // Shown-only columns and rows past the model's segments take no text.
    if (letter == 'N' || row < 0 || row >= SegmentCount())
        return false;
    const SliderRange range = GridValueRange(letter);
    // The header names the field in ReadModelText's message, and the range is the one the slider
    // also uses for this letter.
    const ModelField field{QString::fromStdString(GridHeader(column, Chinese())), range.lo, range.hi};
    const float old = m_Model.GetSegmentValue(letter, row);
    float value = old;
    if (!ReadModelText(text, field, old, value))
        return false;
    m_Model.SetSegmentValue(letter, row, value);
    RefreshAfterGridEdit();
    // The refresh has written the cell as the grid shows every value; the
    // typed text must not replace it.
    return false;
}

void SoilModelPanel::RefreshAfterGridEdit()
{
    FillGridRows();
    DrawSoilModel();
    emit segmentValuesChanged();
}

void SoilModelPanel::HideGridEditor()
{
    m_pGrid->ShowEditor(false, -1, -1, QRect());
}

// --- Parameter, selection and slider ---------------------------------------------------

void SoilModelPanel::SelectParam(char param)
{
    m_chParam = param;
    const std::array<char, 4> letters = {'Z', 'R', 'Q', 'J'};
    for (std::size_t k = 0; k < letters.size(); ++k) {
        // Only an unchecked radio is set, with its signals blocked, so its toggled handler does
        // not call SelectParam again.
        if (letters[k] == param && !m_Radios[k]->isChecked()) {
            const QSignalBlocker quiet(m_Radios[k]);
            m_Radios[k]->setChecked(true);
        }
    }
    ResetSegmentSelection();
}

void SoilModelPanel::ResetSegmentSelection()
{
    // Unlike ClearSegmentSelection, this also puts the hover on the first segment and recentres
    // the slider.
    m_nHoverSeg = 0;
    m_Sel = {};
    {
        // Putting the thumb back is no value for the segments.
        const QSignalBlocker quiet(m_pSlider);
        m_pSlider->setRange(0, kSliderMax);
        m_pSlider->setValue(kSliderMiddle);
    }
    DrawSoilModel();
}

void SoilModelPanel::ClearSegmentSelection()
{
    m_Sel = {};
    DrawSoilModel();
}

void SoilModelPanel::ApplySliderValue()
{
    // Example: a top impedance of 2000 gives 'Z' a range of 10 to 3000; slider position 250 then
    // gives (3000 - 10) x 0.75 + 10 = 2252.5.
    const float topImpedance = m_Model.GetDensity() * m_Model.GetImpedanceWaveSpeed() * m_Model.GetArea();
    const float value = SliderValue(m_pSlider->value(), SliderRangeFor(m_chParam, topImpedance));
    // With no run chosen, or a drag still open, nothing is written, yet the chart and grid redraw
    // and the signal still goes out.
    if (m_Sel.Chosen()) {
        for (int k = m_Sel.first; k <= m_Sel.last; ++k)
            m_Model.SetSegmentValue(m_chParam, k, value);
    }
    DrawSoilModel();
    FillGridRows();
    emit segmentValuesChanged();
}

void SoilModelPanel::SetHoverSegment(int k)
{
    if (k == m_nHoverSeg)
        return;
    m_nHoverSeg = k;
    DrawSoilModel();
}

// --- Pointer over the chart ----------------------------------------------------------

void SoilModelPanel::OnChartMouseMove(int x, int)
{
    const int k = SegmentAtX(x, m_pChart->width(), m_pChart->height(), SegmentCount());
    // Only an unchanged bar is skipped; a code off the bars is always stored and redrawn, which
    // ends a drag's shade at the pointer.
    if (k >= 0 && k == m_nHoverSeg)
        return;
    m_nHoverSeg = k;
    DrawSoilModel();
    // Off the bars there is no segment whose reflection the cursor could show.
    if (k >= 0)
        emit cursorToSegment(k, false);
}

void SoilModelPanel::OnChartButtonDown(int x, int)
{
    const int k = SegmentAtX(x, m_pChart->width(), m_pChart->height(), SegmentCount());
    // A press off the bars keeps the current selection.
    m_Sel = ButtonDown(m_Sel, k);
    DrawSoilModel();
}

void SoilModelPanel::OnChartButtonUp(int x, int)
{
    const int k = SegmentAtX(x, m_pChart->width(), m_pChart->height(), SegmentCount());
    // A release off the bars clears the selection; one over a bar without an open drag keeps it.
    m_Sel = ButtonUp(m_Sel, k);
    DrawSoilModel();
}

// --- The chart -------------------------------------------------------------------------

void SoilModelPanel::DrawSoilModel()
{
    // Frozen, the model is not read; the frame repaints its last picture.
    if (m_bFrozen) {
        m_pChart->update();
        return;
    }
    m_bmpChart = RenderChart(m_pChart->width(), m_pChart->height());
    m_pChart->update();
}

QImage SoilModelPanel::RenderChart(int w, int h) const
{
    // At least 1 x 1, so a chart with no width or height still has an image to paint.
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter dc(&img);
    dc.setPen(QPen(Qt::black, 1));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(0, 0, w - 1, h - 1);
    if (!ChartDrawable(w, h))
        return img;

    const int n = SegmentCount();
    const int top = kTop;
    const int bottom = PlotBottom(h);
    const int left = kLeft;
    const int right = w - kLeft;
    const int pw = PlotWidth(w);
    const Span shade = SelectionShade(m_Sel, m_nHoverSeg, w, n);
    if (!shade.empty)
        dc.fillRect(QRect(shade.x0, top - 3, shade.x1 - shade.x0, bottom - top + 10), QColor(210, 210, 255));
    for (const int x : SelectionEdges(m_Sel, m_nHoverSeg, w, n))
        dc.drawLine(x, top - 10, x, bottom + 10);
    // Too many segments for the plot's width: no bars rather than bars
    // drawn over each other.
    if (n <= 0 || pw < n)
        return img;

    float largest = 0.0f;
    // The scale starts from 0, so negative values never lower it, and ScaleTop keeps it at least
    // 1.2 x the parameter's floor.
    for (int k = 0; k < n; ++k)
        largest = std::max(largest, m_Model.GetSegmentValue(m_chParam, k));
    const float vmax = ScaleTop(m_chParam, largest);
    // The pile in air: a grey band under its bars.
    for (int k = 0; k < n && m_Model.IsAboveGrade(k); ++k)
        dc.fillRect(QRect(BarX(k, w, n), top, BarX(k + 1, w, n) - BarX(k, w, n), bottom - top), QColor(225, 225, 225));
    for (int k = 0; k < n; ++k) {
        const int x0 = BarX(k, w, n);
        const int x1 = BarX(k + 1, w, n);
        const int y = BarTopY(m_Model.GetSegmentValue(m_chParam, k), vmax, top, bottom);
        const QRect bar(QPoint(x0, y), QPoint(x1 - 1, bottom - 1));
        // A value of 0 puts the top on the bottom row and a negative one below it: no bar and no
        // hover fill is drawn for it.
        if (bar.height() <= 0 || bar.width() <= 0)
            continue;
        if (k == m_nHoverSeg)
            dc.fillRect(bar, QColor(255, 150, 150));
        dc.setPen(QPen(m_Model.IsAboveGrade(k) ? Qt::gray : Qt::black, 1));
        // The outline is drawn one pixel in, so it stays inside the hover fill.
        dc.drawRect(bar.adjusted(0, 0, -1, -1));
        dc.setPen(QPen(Qt::black, 1));
    }
    dc.drawLine(left, bottom, right, bottom);
    dc.fillRect(QRect(kLeft, bottom + 1, pw, 5), QColor(200, 255, 200));
    // The fit window's last segment is included, so its end is the next bar's edge: first 2 and
    // last 4 mark from BarX(2) to BarX(5); both ends are clamped to the bars.
    const int wf = std::clamp(m_Window.firstSegment, 0, n);
    const int wl = std::clamp(m_Window.lastSegment + 1, 0, n);
    const int xf = BarX(wf, w, n);
    const int xl = BarX(wl, w, n);
    if (xl > xf)
        dc.fillRect(QRect(xf, bottom + 1, xl - xf, 5), QColor(150, 150, 250));

    if (m_nHoverSeg >= 0 && m_nHoverSeg < n) {
        QFont font(QStringLiteral("Verdana"));
        font.setPointSize(8);
        dc.setFont(font);
        const QString text = QStringLiteral("NO.:%1,Value:%2")
                                 .arg(m_nHoverSeg + 1)
                                 .arg(QString::fromStdString(
                                     FormatFixed2(m_Model.GetSegmentValue(m_chParam, m_nHoverSeg))));
        // The label starts 60 pixels left of the plot's middle, in the chart's top margin.
        dc.drawText(QRect((left + right) / 2 - 60, 5, w, h), Qt::AlignLeft | Qt::AlignTop, text);
    }
    return img;
}
