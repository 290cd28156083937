// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CBaseWaveOrgPage.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CDlgYMaxSet.h"
#include "CWaveSeries.h"
#include "DrawWaveTool.h"
#include "FrameState.h"
#include "NumericGuards.h"
#include "ValueColumn.h"
#include "WaveViewState.h"
#include "ReadoutField.h"
#include "ResultSummary.h"

#include <QBrush>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <memory>

using namespace ChannelPageLayout;

namespace {

// This grey is the page background and also fills the panel around the page bitmap.
const QColor kPageGrey(180, 180, 180);

std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

// A slot is valid in 0..kSlots-1. The public accessors return null or false outside that range.
bool InSlots(int slot)
{
    return slot >= 0 && slot < kSlots;
}

} // namespace

CBaseWaveOrgPage::CBaseWaveOrgPage(FrameState& state, WaveViewState& view, int tab, QWidget* parent)
    : QScrollArea(parent), m_State(state), m_View(view), m_nTab(tab)
{
    // Only vertical scrolling is offered. The widget is not resizable because OnSize sizes the
    // form itself to the page height.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);

    // The form becomes the scroll area's widget and parent of the panel, groups, labels and
    // fields, so Qt owns all of them.
    m_pForm = new QWidget;
    m_pPanel = new QWidget(m_pForm);
    m_pPanel->setObjectName(QStringLiteral("panel1003"));
    // Mouse tracking lets moves without a pressed button reach OnMouseMove and move the cursor.
    m_pPanel->setMouseTracking(true);
    // The panel paints every pixel itself.
    m_pPanel->setAttribute(Qt::WA_OpaquePaintEvent);
    // The filter sends the panel's paint, mouse and context-menu events to this page's
    // eventFilter.
    m_pPanel->installEventFilter(this);

    // The slots' texts before a page registers its curves: "A1", "e1", ...
    const QString strain = g_UiLanguage == 1 ? QStringLiteral("e") : QStringLiteral("ε");
    for (int slot = 0; slot < kSlots; ++slot) {
        const QString name = (slot % 2 == 0 ? QStringLiteral("A") : strain) + QString::number(slot / 2 + 1);
        auto* group = new QGroupBox(name, m_pForm);
        // Group names run from group1004. Fields are value1044 + 4 × slot + row, so slot 1, row 2
        // is value1050.
        group->setObjectName(QStringLiteral("group%1").arg(1004 + slot));
        m_pGroups[At(slot)] = group;
        // The four rows are peak, minimum, value under the cursor and time, for example "A1MAX",
        // "A1MIN", "A1", "T".
        const QString rowTexts[kRows] = {name + QStringLiteral("MAX"), name + QStringLiteral("MIN"), name,
                                         QStringLiteral("T")};
        for (int row = 0; row < kRows; ++row) {
            auto* label = new QLabel(rowTexts[row], m_pForm);
            auto* value = new QLineEdit(m_pForm);
            value->setObjectName(QStringLiteral("value%1").arg(1044 + 4 * slot + row));
            value->setReadOnly(true);
            MakeReadoutField(value);
            m_pLabels[At(slot)][At(row)] = label;
            m_pValues[At(slot)][At(row)] = value;
        }
    }
    setWidget(m_pForm);
}

void CBaseWaveOrgPage::SetBlowRecord(CBlowRecord* record)
{
    m_pRecord = record;
    // The page's InitCurves decides which slots to show for the new record.
    InitCurves();
}

void CBaseWaveOrgPage::Activate()
{
    ClearSelection();
    UpdateValues();
}

void CBaseWaveOrgPage::ResetPage()
{
    // Both cursors go back to the left edge and the slot captions are registered again.
    m_fMoveFraction = 0.0f;
    m_fClickFraction = 0.0f;
    m_MovePoint.setX(0);
    m_ClickPoint.setX(0);
    RegisterCurves();
}

void CBaseWaveOrgPage::Refresh()
{
    UpdateValues();
    // repaint draws at once, so the panel shows the values just written.
    m_pPanel->repaint();
}

void CBaseWaveOrgPage::SelectCurve(int index, bool redraw)
{
    // Only the page's selection changes here. SelectSlotAndWave also selects the record's wave.
    m_nSelected = index;
    if (redraw)
        m_pPanel->repaint();
}

int CBaseWaveOrgPage::GetOwnerKind() const
{
    // Tabs 4, 5 and 6 are the velocity, acceleration and force pages, so CAEPage (tab 5) is
    // kAccelPage.
    switch (m_nTab) {
    case 4:
        return kVelocityPage;
    case 5:
        return kAccelPage;
    case 6:
        return kForcePage;
    default:
        return kOtherOwner;
    }
}

int CBaseWaveOrgPage::FillChannelModes(QStringList& modes)
{
    // The base offers no channel modes and returns a count of 0.
    modes.clear();
    return 0;
}

void CBaseWaveOrgPage::BeginChannelLoop(int* mode)
{
    // Without a record or a mode nothing is stored, and the loop state stays as it was.
    if (m_pRecord == nullptr || mode == nullptr)
        return;
    m_nLastChannelMode = *mode;
    m_cSavedKind = m_pRecord->GetSelectedKind();
    // A cursor of -1 makes the first advance land on channel 0.
    m_nChannelCursor = -1;
}

void CBaseWaveOrgPage::EndChannelLoop()
{
    // The saved kind is restored on the channel of the selected slot. With no selection (-1), -1 /
    // 2 truncates to channel 0.
    if (m_pRecord != nullptr)
        m_pRecord->SelectCurve(m_cSavedKind, m_nSelected / 2);
}

bool CBaseWaveOrgPage::ShowCurve(int slot)
{
    if (!InSlots(slot))
        return false;
    SetSlotShown(slot, true);
    return true;
}

void CBaseWaveOrgPage::HideCurve(int slot)
{
    if (InSlots(slot))
        SetSlotShown(slot, false);
}

void CBaseWaveOrgPage::SetSlotShown(int slot, bool shown)
{
    // The flag and the widgets change together. The layout, painting and readouts all read
    // m_bVisible.
    m_bVisible[At(slot)] = shown;
    m_pGroups[At(slot)]->setVisible(shown);
    for (int row = 0; row < kRows; ++row) {
        m_pLabels[At(slot)][At(row)]->setVisible(shown);
        m_pValues[At(slot)][At(row)]->setVisible(shown);
    }
}

bool CBaseWaveOrgPage::IsCurveVisible(int slot) const
{
    return InSlots(slot) && m_bVisible[At(slot)];
}

int CBaseWaveOrgPage::CountVisibleCurves() const
{
    return CountVisible(m_bVisible);
}

void CBaseWaveOrgPage::SetCurveLabels(const QString& name, const QString& number, const QString& unit, int slot,
                                      bool final)
{
    if (!InSlots(slot))
        return;
    const CurveLabels texts = MakeCurveLabels(name, number, unit, final);
    m_pGroups[At(slot)]->setTitle(texts.caption);
    for (int row = 0; row < kRows; ++row) {
        QLabel* label = m_pLabels[At(slot)][At(row)];
        label->setText(texts.rows[At(row)]);
        // Each label is fitted again after its text changes.
        ValueColumn::FitLabel(label);
    }
}

QString CBaseWaveOrgPage::FormatValue(float value)
{
    return QString::fromStdString(FormatFixed2(value));
}

QGroupBox* CBaseWaveOrgPage::GetCurveGroup(int slot) const
{
    return InSlots(slot) ? m_pGroups[At(slot)] : nullptr;
}

QLabel* CBaseWaveOrgPage::GetCurveLabel(int slot, int row) const
{
    return InSlots(slot) && row >= 0 && row < kRows ? m_pLabels[At(slot)][At(row)] : nullptr;
}

QLineEdit* CBaseWaveOrgPage::GetCurveValueEdit(int slot, int row) const
{
    return InSlots(slot) && row >= 0 && row < kRows ? m_pValues[At(slot)][At(row)] : nullptr;
}

void CBaseWaveOrgPage::DrawCurve(QPainter& painter, const QRect& strip, int slot)
{
    // Hidden slots draw nothing. DrawCurveN is the page's own drawing of one band.
    if (IsCurveVisible(slot))
        DrawCurveN(slot, painter, strip);
}

int CBaseWaveOrgPage::GetCurveAtY(int y) const
{
    // Hit testing uses the group edges that PlaceCurveGroup stored, so it follows the last layout.
    return CurveAtY(y, m_bVisible, m_Groups);
}

// --- Layout ---

bool CBaseWaveOrgPage::viewportEvent(QEvent* event)
{
    // The viewport narrows when the scroll bar appears: lay out again.
    if (event->type() == QEvent::Resize)
        OnSize(viewport()->width(), viewport()->height());
    return QScrollArea::viewportEvent(event);
}

void CBaseWaveOrgPage::Relayout()
{
    OnSize(viewport()->width(), viewport()->height());
}

void CBaseWaveOrgPage::OnSize(int cx, int cy)
{
    // The form's height comes from the viewport height and the number of visible bands. The scroll
    // position goes back to the top.
    const int height = PageHeight(cy, CountVisibleCurves());
    verticalScrollBar()->setValue(0);
    m_pForm->resize(cx, height);
    RecalcLayout(0, 0, cx, height);
    // The cursor lines keep their place along the curves.
    const auto panelWidth = static_cast<float>(m_pPanel->width());
    // Each cursor x is the panel width times its fraction: 0.5 of 800 is 400.
    m_MovePoint.setX(TruncToIndex(panelWidth * m_fMoveFraction));
    m_ClickPoint.setX(TruncToIndex(panelWidth * m_fClickFraction));
}

void CBaseWaveOrgPage::RecalcLayout(int left, int top, int right, int bottom)
{
    // The panel leaves room on the right for the value column and never gets a negative size.
    m_pPanel->setGeometry(left, top, std::max(0, right - kValueColumnWidth - left), std::max(0, bottom - top));
    const std::array<Edges, kSlots> bands = ColumnBands(m_bVisible, right, bottom - top);
    for (int slot = 0; slot < kSlots; ++slot)
        PlaceCurveGroup(slot, bands[At(slot)]);
}

void CBaseWaveOrgPage::PlaceCurveGroup(int slot, const Edges& band)
{
    const Edges group = GroupBox(band);
    // The edges are kept for GetCurveAtY. Hidden slots get whatever box ColumnBands gives them.
    m_Groups[At(slot)] = group;
    const QRect box = group.ToRect();
    // An invalid box becomes an empty rectangle instead of a degenerate geometry.
    m_pGroups[At(slot)]->setGeometry(box.isValid() ? box : QRect());
    for (int row = 0; row < kRows; ++row) {
        m_pLabels[At(slot)][At(row)]->setGeometry(RowLabel(group, row));
        ValueColumn::FitLabel(m_pLabels[At(slot)][At(row)]);
        m_pValues[At(slot)][At(row)]->setGeometry(RowReadout(group, row));
    }
}

// --- Painting ---

const QImage& CBaseWaveOrgPage::PaintWaves(int width, int height)
{
    // At least 1×1 pixel, so a zero-sized panel still makes a valid image.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    {
        // The painter's scope ends before the copy, so painting is finished first.
        QPainter painter(&image);
        PaintPage(painter, width, height);
    }
    // The bitmap is kept so that cursor-only repaints can reuse it.
    m_PageBitmap = image;
    return m_PageBitmap;
}

void CBaseWaveOrgPage::PaintPage(QPainter& painter, int width, int height)
{
    // The n visible slots get strips 0..n-1 in slot order. With none visible only grey remains.
    painter.fillRect(0, 0, width, height, kPageGrey);
    const int n = CountVisibleCurves();
    int k = 0;
    for (int slot = 0; slot < kSlots && n > 0; ++slot) {
        if (!m_bVisible[At(slot)])
            continue;
        DrawCurve(painter, PaintStrip(width, height, n, k).ToRect(), slot);
        ++k;
    }
}

void CBaseWaveOrgPage::PaintPanel()
{
    QPainter painter(m_pPanel);
    const int w = m_pPanel->width() - 1;
    const int h = m_pPanel->height() - 1;
    // The waves are painted again unless this is a cursor-only repaint with a bitmap of the same
    // size. Each full repaint also leaves picture mode.
    if (!m_bCursorOnly || m_PageBitmap.size() != QSize(std::max(w, 1), std::max(h, 1))) {
        m_bPictureMode = false;
        PaintWaves(w, h);
    }
    // The bitmap is one pixel smaller than the panel and the panel is opaque, so the whole panel
    // is filled first.
    painter.fillRect(m_pPanel->rect(), kPageGrey);
    painter.drawImage(0, 0, m_PageBitmap);
    DrawCursorLines(painter);
}

void CBaseWaveOrgPage::DrawCursorLines(QPainter& painter) const
{
    const int w = m_pPanel->width();
    const int bottom = m_pPanel->height() - 1;
    // A cursor at or beyond the panel width is not drawn. The move cursor is a solid line and the
    // click cursor a dotted one.
    if (m_MovePoint.x() < w) {
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter.drawLine(m_MovePoint.x(), 0, m_MovePoint.x(), bottom);
    }
    if (m_ClickPoint.x() < w) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawLine(m_ClickPoint.x(), 0, m_ClickPoint.x(), bottom);
    }
}

// --- Mouse ---

bool CBaseWaveOrgPage::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other watched objects go to the base filter.
    if (watched != m_pPanel)
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        // Returning true means the panel's own painting never runs.
        PaintPanel();
        return true;
    case QEvent::MouseMove:
        OnMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            OnLButtonDown(mouse->position().toPoint());
        else if (mouse->button() == Qt::RightButton)
            OnRButtonDown(mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            OnLButtonDblClk();
        return true;
    case QEvent::ContextMenu: {
        const auto* request = static_cast<QContextMenuEvent*>(event);
        // CreateContextMenu may return null, and then no menu shows. The unique_ptr deletes the
        // menu after exec returns.
        if (std::unique_ptr<QMenu> menu{CreateContextMenu(request->pos())})
            menu->exec(request->globalPos());
        return true;
    }
    default:
        return QScrollArea::eventFilter(watched, event);
    }
}

void CBaseWaveOrgPage::OnMouseMove(const QPoint& point)
{
    const int w = m_pPanel->width();
    // Points at or right of the width are ignored. The check on w also keeps the division from
    // dividing by zero.
    if (point.x() >= w || w <= 0)
        return;
    m_MovePoint = point;
    m_fMoveFraction = static_cast<float>(point.x()) / static_cast<float>(w);
    UpdateValues();
    if (CountVisibleCurves() > 0) {
        // The flag holds only during the synchronous repaint, so PaintPanel reuses the bitmap and
        // draws only the cursor lines.
        m_bCursorOnly = true;
        m_pPanel->repaint();
        m_bCursorOnly = false;
    }
}

void CBaseWaveOrgPage::OnLButtonDown(const QPoint& point)
{
    const int w = m_pPanel->width();
    if (point.x() >= w || w <= 0)
        return;
    // The band under the click is selected, with a full repaint, before the click cursor moves.
    SelectCurve(GetCurveAtY(point.y()), true);
    m_ClickPoint = point;
    m_fClickFraction = static_cast<float>(point.x()) / static_cast<float>(w);
    if (CountVisibleCurves() > 0) {
        m_bCursorOnly = true;
        m_pPanel->repaint();
        m_bCursorOnly = false;
        // ZeroAtClick runs only when a band is visible.
        ZeroAtClick();
    }
}

void CBaseWaveOrgPage::OnRButtonDown(const QPoint& point)
{
    // A right click only selects. The context menu comes from its own event.
    if (point.x() < m_pPanel->width())
        SelectCurve(GetCurveAtY(point.y()), true);
}

void CBaseWaveOrgPage::OnLButtonDblClk()
{
    // Without a record or a selected adjustable wave the double click does nothing.
    if (m_pRecord == nullptr || m_pRecord->GetSelectedAdjust() == nullptr)
        return;
    // Only displacement curves (odd slots of the velocity page) and
    // acceleration curves (even slots of the acceleration page) ask for
    // their ordinate maximum.
    const bool displacement = m_nTab == 4 && m_nSelected % 2 == 1;
    const bool acceleration = m_nTab == 5 && m_nSelected >= 0 && m_nSelected % 2 == 0;
    // The dialog opens only for the original waves with the y-axis lock on and the selected band
    // visible. update queues a repaint in every case.
    if (m_State.GetFunctionMode() == FrameState::ModeOriginalWaves && m_View.m_bYAxisLock
        && (displacement || acceleration) && IsCurveVisible(m_nSelected))
        AskSelectedOrdinate();
    m_pPanel->update();
}

float CBaseWaveOrgPage::ApplyYAxisLock(float maximum, bool lockOn, float& stored)
{
    // With the lock off, the stored value is cleared so the next locked draw starts afresh.
    if (!lockOn) {
        stored = WaveViewState::kNotSet;
        return maximum;
    }
    // A negative stored value means unset. Lock on with maximum 60 stores 60, and a later peak of
    // 80 still draws at ±60.
    if (stored < 0.0f) {
        stored = maximum;
        return maximum;
    }
    return stored;
}

float CBaseWaveOrgPage::OrdinateStep(float maximum)
{
    // The step is a third of the maximum passed through NiceScale, so about three grid steps lie
    // on each side of zero.
    return CWaveSeries::NiceScale(maximum / 3.0f);
}

QRect CBaseWaveOrgPage::PlotRect(const QRect& strip)
{
    // The plot keeps a 2-pixel margin at the top and bottom of its strip.
    return QRect(QPoint(strip.left(), strip.top() + 2), QPoint(strip.right(), strip.bottom() - 2));
}

void CBaseWaveOrgPage::CreateBandPlot(DrawWaveTool& plot, int w, int h, bool selected) const
{
    // Pictures never show the selection.
    const QBrush background(!IsPictureMode() && selected ? QColor(200, 200, 255) : QColor(255, 255, 255));
    plot.SetLabelsOutside(true);
    plot.Create(w, h, &background);
}

void CBaseWaveOrgPage::PaintBandAxes(DrawWaveTool& plot, const CWaveSeries& series, float m, float yStep,
                                     const QString& unit, float labelScale) const
{
    // The 2L/c time comes from pile length and wave speed. Without a record -1 is passed.
    const float twoLc = m_pRecord != nullptr ? 2.0f * m_pRecord->GetPileLength() / m_pRecord->GetWaveSpeed() : -1.0f;
    plot.SetRange(0.0f, series.Duration(), m, -m);
    plot.PaintAxes(yStep, 10.0f, twoLc, unit, labelScale);
    plot.SetRange(0.0f, series.Duration(), m, -m);
}

void CBaseWaveOrgPage::AskOrdinateMaximum(const QString& prompt, float m, float& stored)
{
    CDlgYMaxSet dialog(this);
    dialog.m_strPrompt = prompt;
    // The prompt shows the stored maximum if one is set, otherwise m. Cancel leaves the stored
    // value unchanged.
    dialog.m_strValue = FormatValue(stored < 0.0f ? m : stored);
    if (dialog.exec() == QDialog::Accepted)
        stored = dialog.m_fValue;
}

void CBaseWaveOrgPage::SelectSlotAndWave(int slot, char kind)
{
    // The qualified call skips any override. CAEPage's SelectCurve calls this method, so an
    // override would recurse.
    CBaseWaveOrgPage::SelectCurve(slot, true);
    if (m_pRecord == nullptr)
        return;
    // With no slot selected (-1) the record selects 'N'. Otherwise it selects the given kind on
    // channel slot / 2.
    if (slot < 0)
        m_pRecord->SelectCurve('N', 0);
    else
        m_pRecord->SelectCurve(kind, slot / 2);
}

void CBaseWaveOrgPage::ShowSlotsWithData(const Visibility& hasData, int kept)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        // Slots below kept stay shown without data: with 4, slots 0..3 always show.
        if (hasData[At(slot)] || slot < kept)
            ShowCurve(slot);
        else
            HideCurve(slot);
    }
    // Layout comes before the readouts so the shown bands have their places.
    Relayout();
    UpdateValues();
}

void CBaseWaveOrgPage::DrawBand(QPainter& painter, const QRect& strip, int slot, const CWaveSeries& series,
                                const QPen& pen, const QString& legend)
{
    // Each band gets its own plot tool, drawn onto the painter at the plot's top-left. The page's
    // RenderCurve scales and draws it.
    DrawWaveTool plot(&m_State);
    const QRect plotRect = PlotRect(strip);
    plot.DrawOnto(painter, plotRect.topLeft());
    RenderCurve(plot, series, pen, legend, plotRect, GetSelectedCurve() == slot);
}

void CBaseWaveOrgPage::WriteReadouts(int slot, const CWaveSeries& series, float second,
                                     const std::function<float(float)>& shown)
{
    const float f = GetMoveFraction();
    // shown converts the peak, second and cursor rows. The time row is never converted, and an
    // empty function leaves values as they are.
    const auto value = [&](float v) { return FormatValue(shown ? shown(v) : v); };
    const QString texts[kRows] = {value(series.PeakValue()), value(second), value(series.ValueAtFraction(f)),
                                  FormatValue(series.TimeAtFraction(f))};
    // Every field of the slot is written, so the slot must be valid or the null edit is
    // dereferenced.
    for (int row = 0; row < kRows; ++row)
        GetCurveValueEdit(slot, row)->setText(texts[row]);
}

void CBaseWaveOrgPage::WriteZeroReadouts(int slot)
{
    for (int row = 0; row < kRows; ++row)
        GetCurveValueEdit(slot, row)->setText(QStringLiteral("0"));
}

bool CBaseWaveOrgPage::NextChannelOfKind(char kind)
{
    if (m_pRecord == nullptr)
        return false;
    for (;;) {
        // This visits channels 0..3 of one kind, skipping those without an adjustable wave, and
        // returns false after channel 3.
        m_nChannelCursor = std::max(m_nChannelCursor + 1, 0);
        if (m_nChannelCursor >= 4)
            return false;
        m_pRecord->SelectCurve(kind, m_nChannelCursor);
        if (m_pRecord->GetSelectedAdjust() != nullptr)
            return true;
    }
}

QString CBaseWaveOrgPage::PairLegend(const QString& evenName, const QString& oddName, int slot)
{
    // Even slots take the first name and odd slots the second, numbered by channel: ("A", "ε", 5)
    // gives "ε3".
    return (slot % 2 == 0 ? evenName : oddName) + QString::number(slot / 2 + 1);
}

bool CBaseWaveOrgPage::SensorModeAccel()
{
    // Sensor mode 1 is the mode where the strain positions hold accelerometers.
    return appSettings().m_nSensorMode == 1;
}

void CBaseWaveOrgPage::RegisterSlotPairs(const QString& evenName, const QString& evenUnit, const QString& oddName,
                                         const QString& oddUnit, bool oddFinal)
{
    for (int c = 0; c < 4; ++c) {
        const QString number = QString::number(c + 1);
        // Both slots of a channel pair share its number. Only the odd slot can be marked final.
        SetCurveLabels(evenName, number, evenUnit, 2 * c, false);
        SetCurveLabels(oddName, number, oddUnit, 2 * c + 1, oddFinal);
    }
}

void CBaseWaveOrgPage::RegisterStrainSlots()
{
    const bool accel = SensorModeAccel();
    for (int c = 0; c < 4; ++c) {
        const QString number = QString::number(c + 1);
        // Outside sensor mode 1 the odd slots read ε1..ε4 in uε. In sensor mode 1, slots 1 and 3
        // read A3 and A4, and slots 5 and 7 keep ε3 and ε4 with m/s^2.
        if (!accel)
            SetCurveLabels(QStringLiteral("ε"), number, QStringLiteral("uε"), 2 * c + 1, false);
        else if (c < 2)
            SetCurveLabels(QStringLiteral("A"), QString::number(c + 3), QStringLiteral("m/s^2"), 2 * c + 1, false);
        else
            SetCurveLabels(QStringLiteral("ε"), number, QStringLiteral("m/s^2"), 2 * c + 1, false);
    }
}
