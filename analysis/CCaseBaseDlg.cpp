// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseBaseDlg.h"

#include "AppSettings.h"
#include "CCaseAnController.h"
#include "CCaseAnTabView.h"
#include "CCaseCalc.h"
#include "CurvePen.h"
#include "DrawWaveTool.h"
#include "DriftNotice.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "PageNotice.h"
#include "ReadoutField.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

// Returns the English text when g_UiLanguage is 1 and the Chinese text for any other value; both
// literals are read as UTF-8.
QString Ui(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

// The picture area: shows the kept page bitmap with the two cursor lines and
// hands mouse input to its page.
class CasePlotFrame : public QWidget {
public:
    // Mouse tracking makes move events arrive with no button held, which the hover cursor needs.
    // The opaque-paint attribute holds because paintEvent covers the whole frame with the page
    // bitmap, so Qt need not clear the background first.
    CasePlotFrame(CCaseBaseDlg& page, QWidget* parent) : QWidget(parent), m_Page(page)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // Each paint renders a fresh page bitmap at the frame's current size and then draws the
    // cursors over it. The cursors stay out of the kept bitmap, so moving them never changes the
    // page picture.
    void paintEvent(QPaintEvent*) override
    {
        const QImage& picture = m_Page.RenderBitmap(rect());
        QPainter painter(this);
        painter.drawImage(0, 0, picture);
        m_Page.DrawCursors(painter, width(), height());
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_Page.HoverAt(event->position().toPoint()); }
    // Only the left button moves the clicked cursor; the right button reaches the page through
    // contextMenuEvent instead.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_Page.ClickAt(event->position().toPoint());
    }
    // Passes the screen position, where the menu opens, and the frame position, which
    // ShowContextMenu checks against the frame's width.
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        m_Page.ShowContextMenu(event->globalPos(), event->pos());
    }

private:
    // The frame is a child widget of this page, so the page it refers to lives at least as long as
    // the frame.
    CCaseBaseDlg& m_Page;
};

// Captions of rows 0 to 10 in row order. Row 10 becomes "β" outside the English interface. Rows 0
// to 3 and 9 are rewritten with unit captions by UpdateUnitLabels, and row 9 also by UpdateInfo.
// Rows from 11 on belong to the page's own group.
const char* const kRowCaptions[11] = {"FMX(kN)", "ZVMX(kN)", "F(kN)", "ZV(kN)", "T(ms)", "dT(ms)",
                                      "L(m)", "dL(m)", "C(m/s)", "RSP(kN)", "Beta"};

QRect ToRect(const PageRect& r)
{
    return QRect(r.x, r.y, r.width, r.height);
}

} // namespace

// Creates the plot frame, the three groups and kRows label and edit pairs, all as children of this
// widget. The edits are read-only and take no focus, so they only display values. Rows from 11 on
// carry a placeholder caption until SetPageLabels names them.
CCaseBaseDlg::CCaseBaseDlg(FrameState& state, CCaseAnTabView& view, QWidget* parent)
    : QWidget(parent), m_State(state), m_View(view)
{
    m_pPlotFrame = new CasePlotFrame(*this, this);
    // Each entry holds the English title and then the Chinese title. The third group is the page's
    // own, and SetPageLabels replaces its title.
    const char* groupTitles[3][2] = {{"F-ZV", "F-ZV"}, {"Info", "Info"}, {"Static", "静态"}};
    for (std::size_t g = 0; g < 3; ++g)
        m_Groups[g] = new QGroupBox(Ui(groupTitles[g][0], groupTitles[g][1]), this);
    for (std::size_t row = 0; row < CasePageLayout::kRows; ++row) {
        const QString caption = row < 11 ? QString::fromUtf8(kRowCaptions[row]) : Ui("Static", "静态");
        m_Labels[row] = new QLabel(caption, this);
        m_Edits[row] = new QLineEdit(this);
        m_Edits[row]->setReadOnly(true);
        MakeReadoutField(m_Edits[row]);
        m_Edits[row]->setFocusPolicy(Qt::NoFocus);
    }
    if (g_UiLanguage != 1)
        m_Labels[10]->setText(QStringLiteral("β"));
}

// The base page has no rows of its own; this only calls the page's InitPageLabels hook.
void CCaseBaseDlg::OnInitDialog()
{
    InitPageLabels();
}

CCaseBaseDlg::~CCaseBaseDlg() = default;

// Each index is range-checked, and an index outside the arrays gives null rather than touching
// them. The same holds for the label and edit getters below.
QGroupBox* CCaseBaseDlg::GetGroupBox(int group) const
{
    return group >= 0 && group < 3 ? m_Groups[static_cast<std::size_t>(group)] : nullptr;
}

QLabel* CCaseBaseDlg::GetInfoLabel(int row) const
{
    return row >= 0 && row < CasePageLayout::kRows ? m_Labels[static_cast<std::size_t>(row)] : nullptr;
}

QLineEdit* CCaseBaseDlg::GetInfoEdit(int row) const
{
    return row >= 0 && row < CasePageLayout::kRows ? m_Edits[static_cast<std::size_t>(row)] : nullptr;
}

QWidget* CCaseBaseDlg::GetPlotFrame() const
{
    return m_pPlotFrame;
}

// The base class handles the event first; then the whole layout is worked out again from the new
// size.
void CCaseBaseDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ApplyLayout();
}

// The layout comes from the page size, the number of page rows and the two cursor fractions. The
// cursors' pixel columns are derived again from the stored fractions, so a resize keeps each
// cursor at its time. The groups are lowered so that the labels and edits, their siblings, stay
// above the group frames.
void CCaseBaseDlg::ApplyLayout()
{
    const CasePageLayout page = LayoutCasePage(width(), height(), m_nPageRows, m_fHoverPos, m_fClickPos);
    m_pPlotFrame->setGeometry(ToRect(page.plot));
    m_ptHover.setX(page.hoverX);
    m_ptClick.setX(page.clickX);
    for (std::size_t g = 0; g < 3; ++g) {
        m_Groups[g]->setGeometry(ToRect(page.groups[g]));
        m_Groups[g]->lower();
    }
    // A force of five digits with its sign and two decimals ("-21439.85")
    // shows whole: where a box is narrower than that, it takes the room
    // beside it, towards the group's frame and then towards its label's
    // text, so that no digit is cut off in front.
    const int right = page.groups[0].x + page.groups[0].width - 4;
    for (std::size_t row = 0; row < CasePageLayout::kRows; ++row) {
        QLabel* label = m_Labels[row];
        QLineEdit* edit = m_Edits[row];
        label->setGeometry(ToRect(page.labels[row]));
        QRect box = ToRect(page.edits[row]);
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        const QMargins margins = edit->textMargins();
        // The sample uses the digit 8, which font metrics treat as full width. The width adds both
        // frame widths, the text margins and 6 spare pixels.
        const int need = edit->fontMetrics().horizontalAdvance(QStringLiteral("-88888.88")) + 2 * frame + 6
                         + margins.left() + margins.right();
        // Example: a box 60 wide needs 80 and has 8 px free on its right. The right edge moves 8,
        // giving 68. The left edge then moves the remaining 12 leftward, but never to the left of
        // 4 px past the end of the label's text, unless the box already starts there.
        if (box.width() < need) {
            const int wider = std::min(need - box.width(), std::max(0, right - box.right()));
            box.setRight(box.right() + wider);
            const int labelEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text()) + 4;
            box.setLeft(std::max(box.left() - (need - box.width()), std::min(labelEnd, box.left())));
        }
        edit->setGeometry(box);
        // Hidden rows still get their geometry, so showing them again needs no new layout pass.
        label->setVisible(page.shown[row]);
        edit->setVisible(page.shown[row]);
    }
    update();
}

// The plot frame spans duration / time scale, so the click fraction maps into that span. For
// example, a duration of 40 with scale 2 shows 20, and a fraction of 0.5 gives 10. The result is 0
// while no computation is attached.
float CCaseBaseDlg::GetCursorTime() const
{
    const float duration = m_pCaseCalc != nullptr ? m_pCaseCalc->GetDuration() : 0.0f;
    return duration * m_fClickPos / appSettings().m_fTimeScale;
}

float CCaseBaseDlg::GetHoverTime() const
{
    const float duration = m_pCaseCalc != nullptr ? m_pCaseCalc->GetDuration() : 0.0f;
    return duration * m_fHoverPos / appSettings().m_fTimeScale;
}

// Puts both cursors at the left edge. This neither repaints nor refreshes the values; the caller
// does that.
void CCaseBaseDlg::ResetCursor()
{
    m_fHoverPos = m_fClickPos = 0.0f;
    m_ptHover.setX(0);
    m_ptClick.setX(0);
}

// The value rows follow the hover cursor, not the clicked one. The number of rows written is the
// number MakeCaseInfoRows returns. Row 9's caption is set again because it carries the force unit.
// The page's own values come last, through its hook.
void CCaseBaseDlg::UpdateInfo()
{
    if (m_pCaseCalc == nullptr)
        return;
    const AppSettings& settings = appSettings();
    const CaseInfoRows rows = MakeCaseInfoRows(*m_pCaseCalc, GetHoverTime(), settings.m_nForceUnit, settings.m_fGravity);
    for (std::size_t row = 0; row < rows.values.size(); ++row)
        m_Edits[row]->setText(QString::fromStdString(rows.values[row]));
    m_Labels[9]->setText(QString::fromStdString(rows.captions[9]));
    UpdatePageValues();
}

// update() only schedules a repaint, whereas Refresh below repaints at once and then refreshes the
// view's side panel.
void CCaseBaseDlg::RefreshInfo()
{
    UpdateInfo();
    m_pPlotFrame->update();
}

// The rows are built at time 0 only to get their captions. Rows 0 to 3 and 9 are the ones whose
// captions name the force unit. Pages may override this to relabel their own rows.
void CCaseBaseDlg::UpdateUnitLabels()
{
    if (m_pCaseCalc == nullptr)
        return;
    const AppSettings& settings = appSettings();
    const CaseInfoRows rows = MakeCaseInfoRows(*m_pCaseCalc, 0.0f, settings.m_nForceUnit, settings.m_fGravity);
    for (std::size_t row : {0u, 1u, 2u, 3u, 9u})
        m_Labels[row]->setText(QString::fromStdString(rows.captions[row]));
}

void CCaseBaseDlg::Refresh()
{
    UpdateInfo();
    m_pPlotFrame->repaint();
    m_View.RefreshSideInfo();
}

// A new image is made on every call, at least 1 by 1, so an empty rectangle still gives a valid
// image. The reference stays valid until the next call replaces m_bmpPage.
const QImage& CCaseBaseDlg::RenderBitmap(const QRect& r)
{
    m_bmpPage = QImage(std::max(r.width(), 1), std::max(r.height(), 1), QImage::Format_RGB32);
    QPainter painter(&m_bmpPage);
    paint(painter, QRect(0, 0, r.width(), r.height()));
    return m_bmpPage;
}

// Draws nothing without a computation. The plot height is recorded for DrawCursors. The F-ZV plot
// must be drawn before the marker lines, because it sets m_nSpanBottom; the marker lines in turn
// set the peak and reflect columns that HoverAt snaps to.
void CCaseBaseDlg::paint(QPainter& painter, const QRect& r)
{
    if (m_pCaseCalc == nullptr)
        return;
    const int w = r.width();
    int h = r.height();
    painter.save();
    painter.translate(r.topLeft());
    painter.fillRect(QRect(0, 0, w, h), QColor(180, 180, 180));
    // Where the blow's drift correction moved ZV far, the notice stands
    // under the two plots, which share the height left above it.
    const QString drift = QString::fromStdString(
        DriftNoticeText(FindDriftNotice(m_State.GetBlowRecord(), *m_pCaseCalc), g_UiLanguage != 1));
    // A page too small for both keeps the notice: the values drawn above
    // it are never shown without it.
    h = DrawPageNoticeAtFoot(painter, QRect(0, 0, w, h), drift);
    m_nPlotHeight = h;
    if (h < 2) {
        painter.restore();
        return;
    }
    // An odd height gives the extra row to the lower plot. For example, h 301 gives 150 rows above
    // and 151 rows starting at row 150.
    DrawFZVPlot(painter, QRect(0, 0, w, h / 2));
    DrawPagePlot(painter, QRect(0, h / 2, w, h - h / 2));
    DrawMarkerLines(painter, QRect(0, 0, w, h));
    painter.restore();
}

void CCaseBaseDlg::DrawFZVPlot(QPainter& painter, const QRect& r)
{
    const CCaseCalc& calc = *m_pCaseCalc;
    const CWaveSeries& f = calc.GetForceSeries();
    const CWaveSeries& zv = calc.GetZVSeries();
    // A symmetric range 10 % beyond the larger absolute peak of the two curves. Peaks of 1000 and
    // 800 give a range from 1100 to -1100, and both curves share it.
    const float ymax = 1.1f * std::max(f.AbsPeak(), zv.AbsPeak());
    const PlotRange range{ymax, -ymax};
    const int k = PenFactor(painter);
    // The bottom of the curves' area is kept so DrawMarkerLines can stand the 2L/c band on it.
    m_nSpanBottom = DrawPagePlotFrame(painter, r, {range, GetForceUnitText(), 1.0f, std::nullopt, QString()},
                                      {{&f, QStringLiteral("F"), CurvePen(0, k), range},
                                       {&zv, QStringLiteral("ZV"), CurvePen(1, k), range}})
                        .bottom();
}

int CCaseBaseDlg::PenFactor(const QPainter& painter)
{
    return PenWidthFactor(painter);
}

// Needs an attached computation. A wave speed that is zero or negative gives 0 rather than a
// division by it.
float CCaseBaseDlg::TravelTime() const
{
    const CCaseCalc& calc = *m_pCaseCalc;
    return calc.GetWaveSpeed() > 0.0f ? 2.0f * calc.GetLength() / calc.GetWaveSpeed() : 0.0f;
}

HoverCursor CCaseBaseDlg::Cursor() const
{
    return {m_fHoverPos, appSettings().m_fTimeScale};
}

// The row count is clamped to between 1 and kRows - 11, so an empty list still shows one row.
// Labels past the last row are dropped. The layout runs again because the count decides which rows
// are shown.
void CCaseBaseDlg::SetPageLabels(const PageRows& rows)
{
    m_nPageRows = std::clamp(static_cast<int>(rows.labels.size()), 1, CasePageLayout::kRows - 11);
    m_Groups[2]->setTitle(QString::fromStdString(rows.caption));
    for (std::size_t k = 0; k < rows.labels.size() && 11 + k < m_Labels.size(); ++k)
        m_Labels[11 + k]->setText(QString::fromStdString(rows.labels[k]));
    ApplyLayout();
}

// A row without a tip has its tooltip cleared, so a tip from earlier values does not linger.
void CCaseBaseDlg::SetPageValues(const PageRows& rows)
{
    for (std::size_t k = 0; k < rows.values.size() && 11 + k < m_Edits.size(); ++k) {
        m_Edits[11 + k]->setText(QString::fromStdString(rows.values[k]));
        m_Edits[11 + k]->setToolTip(k < rows.tips.size() ? QString::fromStdString(rows.tips[k]) : QString());
    }
}

// The tool is placed 2 px down and made 4 px shorter than r, so a rectangle 4 px high or less, or
// with no width, is returned unchanged and nothing is drawn.
QRect CCaseBaseDlg::DrawPagePlotFrame(QPainter& painter, const QRect& r, const PageAxes& axes,
                                      const std::vector<PageCurve>& curves)
{
    const CCaseCalc& calc = *m_pCaseCalc;
    const int w = r.width();
    const int h = r.height();
    if (w < 1 || h <= 4)
        return r;
    const AppSettings& settings = appSettings();
    const float t1 = calc.GetPeakTime();
    const float shown = calc.GetDuration() / settings.m_fTimeScale;
    const float yStep = CWaveSeries::NiceScale(axes.range.ymax / 4.0f);

    DrawWaveTool plot(&m_State);
    plot.DrawOnto(painter, QPoint(r.left(), r.top() + 2));
    plot.SetLabelsOutside(true);
    plot.Create(w, h - 4);
    plot.SetGravity(settings.m_fGravity);
    // The second scale is drawn first, with its own vertical range; the main range is then set
    // again for the main axes.
    if (axes.rightRange) {
        plot.SetRange(-t1, shown - t1, axes.rightRange->ymax, axes.rightRange->ymin);
        plot.DrawXYAxes(yStep, axes.rightUnit, 1.0f);
    }
    // The time axis counts from the peak marker.
    plot.SetRange(-t1, shown - t1, axes.range.ymax, axes.range.ymin);
    plot.PaintAxes(yStep, 10.0f, TravelTime(), axes.unit, axes.labelFactor);
    for (const PageCurve& curve : curves) {
        plot.SetRange(0.0f, shown, curve.range.ymax, curve.range.ymin);
        plot.DrawCurve(curve.series, curve.label, &curve.pen);
    }
    // The curves' area is returned in the painter's coordinates, shifted by r's corner and the 2
    // px offset.
    return plot.CurvesArea().translated(r.left(), r.top() + 2);
}

// Needs a computation. The margins are 50 px left, 10 px right and 20 px top.
void CCaseBaseDlg::DrawPrintPlotFrame(QPainter& painter, const QRect& r, PlotRange axes,
                                      const std::vector<PageCurve>& curves, const PrintCaptionValues& values,
                                      const PrintCaptionNames& names)
{
    if (m_pCaseCalc == nullptr)
        return;
    // Room for the caption blocks at the left and above.
    const QRect plotRect(r.left() + 50, r.top() + 20, r.width() - 60, r.height() - 20);
    const int w = plotRect.width();
    const int h = plotRect.height();
    if (w < 1 || h <= 4)
        return;
    const float duration = m_pCaseCalc->GetDuration();
    DrawWaveTool plot(&m_State);
    plot.DrawOnto(painter, plotRect.topLeft());
    // The time numbers and their names in rows below the curves, clear of
    // them, as in the report charts.
    plot.SetLabelsOutside(true);
    plot.Create(w, h - 4);
    // In print the whole record shows and the axis counts from its first
    // sample; a negative step leaves the value ticks to the frame.
    plot.SetRange(0.0f, duration, axes.ymax, axes.ymin);
    plot.PaintAxes(-1.0f, 10.0f, TravelTime(), QString(), 1.0f);
    // The full-scale row is read while the axes' range is still set, before each curve sets its
    // own range.
    const int scaleTop = plot.ToPixel(0.0f, axes.ymax).y();
    for (const PageCurve& curve : curves) {
        plot.SetRange(0.0f, duration, curve.range.ymax, curve.range.ymin);
        plot.DrawCurve(curve.series, QString(), &curve.pen);
    }
    plot.End();
    // The frame goes on after the plot tool has ended, so its edges and captions lie over the
    // finished picture. Passing false leaves out the 2L/c box.
    DrawPrintFrame(painter, plotRect,
                   {QString::fromStdString(values.left), names.leftUnit, names.leftName},
                   {QString::fromStdString(values.right), names.rightUnit, names.rightName},
                   scaleTop, plot.GetOriginPixel(), false);
}

// The F-ZV print has no top margin. In black on white, the curves are told apart by solid and
// dashed pens.
void CCaseBaseDlg::DrawPrintFZV(QPainter& painter, const QRect& r)
{
    if (m_pCaseCalc == nullptr)
        return;
    const CCaseCalc& calc = *m_pCaseCalc;
    const QRect plotRect(r.left() + 50, r.top(), r.width() - 60, r.height());
    const int w = plotRect.width();
    const int h = plotRect.height();
    if (w < 1 || h < 1)
        return;
    const CWaveSeries& f = calc.GetForceSeries();
    const CWaveSeries& zv = calc.GetZVSeries();
    const PlotRange range = ForcePrintRange(calc);

    DrawWaveTool plot(&m_State);
    plot.DrawOnto(painter, plotRect.topLeft());
    plot.SetLabelsOutside(true);
    plot.Create(w, h);
    plot.SetRange(0.0f, calc.GetDuration(), range.ymax, range.ymin);
    plot.PaintAxes(CWaveSeries::NiceScale(range.ymax / 4.0f), 10.0f, TravelTime(), QStringLiteral("kN"), 1.0f);
    const QPen solid(Qt::black, 1, Qt::SolidLine);
    const QPen dashed(Qt::black, 1, Qt::DashLine);
    plot.DrawCurve(&f, QString(), &solid);
    plot.DrawCurve(&zv, QString(), &dashed);
    plot.End();

    // The right block gives the peak velocity.
    const PrintCaptionValues values = ForcePrintCaptions(calc);
    // Passing true marks 2L/c as a box under the zero line.
    DrawPrintFrame(painter, plotRect,
                   {QString::fromStdString(values.left), QStringLiteral("kN"), QStringLiteral("F")},
                   {QString::fromStdString(values.right), QStringLiteral("m/s"), QStringLiteral("V")},
                   plot.ToPixel(0.0f, range.ymax).y(), plot.GetOriginPixel(), true);
}

// If the pixel size gives taller cells than asked for, the size is scaled down in proportion. For
// example, height 13 with a 15 px line gives 13 * 13 / 15 = 11. The stretch then sets the average
// width: width 6 with an average of 7 gives 600 / 7 = 85. Qt accepts stretches from 1 to 4000.
QFont CCaseBaseDlg::CellFont(int height, int width)
{
    QFont font;
    font.setPixelSize(std::max(1, height));
    const QFontMetrics cell(font);
    if (cell.height() > height)
        font.setPixelSize(std::max(1, height * height / cell.height()));
    const int average = QFontMetrics(font).averageCharWidth();
    if (average > 0 && width > 0)
        font.setStretch(std::clamp(100 * width / average, 1, 4000));
    return font;
}

// Shrinks one pixel at a time and stops at 4 px. A room of 0 or less leaves the font unchanged,
// and so does a font sized in points, whose pixelSize() is -1.
QFont CCaseBaseDlg::FitFont(QFont font, const QString& text, int room)
{
    while (room > 0 && font.pixelSize() > 4 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void CCaseBaseDlg::DrawPrintFrame(QPainter& painter, const QRect& plot, const CPlotCaption& left,
                                  const CPlotCaption& right, int scaleTop, QPoint origin, bool box) const
{
    if (m_pCaseCalc == nullptr)
        return;
    const CCaseCalc& calc = *m_pCaseCalc;
    // Edges as a page layout states them: right and bottom just outside.
    // The edges, ticks and captions run up to the full scale, not to the
    // picture's top, so that the caption value stands at its own level.
    const int l = plot.left();
    // The top edge is the full-scale row, clamped into the plot. The side edges run from it down
    // to the origin row oy, not to the plot's bottom.
    const int t = plot.top() + std::clamp(scaleTop, 0, plot.height());
    const int r = plot.left() + plot.width();
    const int b = plot.top() + plot.height();
    const int w = r - l;
    const int oy = origin.y() + plot.top();
    const float duration = calc.GetDuration();
    // Maps a time over the whole record to a column, clamped to the edges; a zero duration puts
    // every mark at the left edge.
    const auto column = [&](float time) {
        return duration > 0.0f ? l + static_cast<int>(std::clamp(time / duration, 0.0f, 1.0f) * static_cast<float>(w))
                               : l;
    };
    const int x1 = column(calc.GetPeakTime());
    const int x2 = column(calc.GetReflectTime());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(l, t, l, oy);
    painter.drawLine(r, t, r, oy);
    // Six ticks at fifths of the distance from oy up to t, each 10 px long, drawn leftward from
    // both edges. For example, oy 200 and t 100 give ticks at 200, 180 and so on up to 100.
    for (int i = 0; i <= 5; ++i) {
        const int y = static_cast<int>(static_cast<float>(oy) - static_cast<float>(i * std::abs(t - oy)) / 5.0f);
        painter.drawLine(l, y, l - 10, y);
        painter.drawLine(r, y, r - 10, y);
    }

    painter.setFont(CellFont(13, 6));
    const QFontMetrics metrics = painter.fontMetrics();
    const auto textAt = [&](int x, int top, const QString& text) {
        painter.drawText(QPoint(x, top + metrics.ascent()), text);
    };
    // The left caption has the 40 units between the picture's edge and its
    // ticks; a six-digit full scale ("109200.4") set at 6 units a letter
    // ran past the edge and lost its first digit. Its font shrinks to fit,
    // three units clear of the edge.
    const auto block = [&](int edge, const CPlotCaption& caption, int room) {
        const QFont valueFont = FitFont(painter.font(), caption.value, room);
        const int measured = QFontMetrics(valueFont).horizontalAdvance(caption.value);
        const int valueWidth = std::min(room, std::max(6 * static_cast<int>(caption.value.size()), measured));
        painter.save();
        painter.setFont(valueFont);
        painter.drawText(QPoint(edge - valueWidth, t - 13 + metrics.ascent()), caption.value);
        painter.restore();
        textAt(edge - metrics.horizontalAdvance(caption.unit), t, caption.unit);
        painter.drawLine(edge - valueWidth, t + 17, edge, t + 17);
        textAt(edge - metrics.horizontalAdvance(caption.name), t + 21, caption.name);
    };
    block(l - 10, left, 37);
    block(r - 10, right, std::max(40, (r - l) / 2));

    if (box) {
        // The box runs from the peak column to the reflect column. It starts a twentieth of the
        // plot height below the zero line and is a seventh of it tall; a height of 140 gives 7 and
        // 20.
        const int a = (b - plot.top()) / 7;
        const int d = (b - plot.top()) / 20;
        const QPoint outline[] = {{x1, oy + d}, {x2, oy + d}, {x2, oy + d + a}, {x1, oy + d + a}, {x1, oy + d}};
        painter.drawPolyline(outline, 5);
    }
    painter.restore();
}

// Needs a computation. The peak and reflect columns are kept for hover snapping. xr mirrors the
// onset's distance before the peak, placing it that far before the reflect line.
void CCaseBaseDlg::DrawMarkerLines(QPainter& painter, const QRect& r)
{
    const CCaseCalc& calc = *m_pCaseCalc;
    const int w = r.width();
    const int h = r.height();
    const float duration = calc.GetDuration();
    const float scale = appSettings().m_fTimeScale;
    const int x0 = MarkerColumn(calc.GetOnsetTime(), w, duration, scale);
    const int x1 = MarkerColumn(calc.GetPeakTime(), w, duration, scale);
    const int x2 = MarkerColumn(calc.GetReflectTime(), w, duration, scale);
    const int xd = MarkerColumn(calc.GetDefectTime(), w, duration, scale);
    const int xr = x2 - (x1 - x0);
    m_nPeakX = x1;
    m_nReflectX = x2;
    // The defect line is drawn only when it falls strictly between the peak and reflect lines.
    const bool defectShown = x1 < xd && xd < x2;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 150, 0), 1, Qt::DashLine));
    painter.drawLine(x0, 0, x0, h);
    painter.drawLine(xr, 0, xr, h);
    painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::DashLine));
    painter.drawLine(x1, 0, x1, h);
    painter.drawLine(x2, 0, x2, h);
    if (defectShown)
        painter.drawLine(xd, 0, xd, h);
    // The span of 2L/c, a band at the foot of the F-ZV curves, above their
    // time rows.
    const int spanBottom = m_nSpanBottom - 1;
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(QBrush(Qt::black, Qt::FDiagPattern));
    painter.drawRect(QRect(QPoint(x1, spanBottom - 20), QPoint(x2, spanBottom)));
    if (defectShown) {
        painter.setPen(QPen(Qt::black, 3, Qt::DashLine));
        painter.drawLine(xd, spanBottom - 20, xd, spanBottom);
    }
    painter.restore();
}

void CCaseBaseDlg::DrawCursors(QPainter& painter, int width, int height) const
{
    painter.save();
    // Down through the plots, not through the notice under them.
    const int bottom = std::min(height, m_nPlotHeight) - 1;
    // A cursor at or beyond the frame's width is not drawn; this can happen once the frame has
    // shrunk.
    if (m_ptHover.x() < width) {
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter.drawLine(m_ptHover.x(), 0, m_ptHover.x(), bottom);
    }
    if (m_ptClick.x() < width) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawLine(m_ptClick.x(), 0, m_ptClick.x(), bottom);
    }
    painter.restore();
}

// Points right of the last column are ignored. SnapHover uses the marker columns of the last
// paint. The snapped fraction drives the value rows, while the pointer's y is kept as it comes.
void CCaseBaseDlg::HoverAt(QPoint p)
{
    const int frameWidth = m_pPlotFrame->width();
    if (m_pCaseCalc == nullptr || frameWidth <= 0 || p.x() > frameWidth - 1)
        return;
    const HoverSnap snap = SnapHover(p.x(), frameWidth, m_nPeakX, m_nReflectX, *m_pCaseCalc,
                                     appSettings().m_fTimeScale);
    m_fHoverPos = snap.fraction;
    m_ptHover = QPoint(snap.x, p.y());
    m_pPlotFrame->update();
    UpdateInfo();
}

// The click is not snapped. Its fraction is the column over the frame width; for example, x 150 of
// 600 gives 0.25.
void CCaseBaseDlg::ClickAt(QPoint p)
{
    const int frameWidth = m_pPlotFrame->width();
    if (m_pCaseCalc == nullptr || frameWidth <= 0 || p.x() >= frameWidth)
        return;
    m_ptClick = p;
    m_fClickPos = static_cast<float>(p.x()) / static_cast<float>(frameWidth);
    m_pPlotFrame->update();
    m_View.ApplyRotateZero();
}

// The menu runs modally. The chosen item's command id is sent to the view with both cursor times;
// closing the menu without a choice sends nothing.
void CCaseBaseDlg::ShowContextMenu(const QPoint& globalPos, const QPoint& framePos)
{
    if (framePos.x() > m_pPlotFrame->width())
        return;
    QMenu menu(this);
    FillContextMenu(menu);
    QAction* chosen = menu.exec(globalPos);
    if (chosen != nullptr)
        m_View.RunPageCommand(chosen->data().toInt(), GetCursorTime(), GetHoverTime());
}

// Every item is enabled or greyed by the controller for the clicked time. Its command id is stored
// as the action's data, which ShowContextMenu reads back.
void CCaseBaseDlg::FillContextMenu(QMenu& menu) const
{
    using C = CCaseAnController;
    const float t = GetCursorTime();
    // The switch is set while BETA comes from the markers the engineer sets.
    const bool defectAuto = !appSettings().m_bDefectAutoAnalysis;
    const CCaseAnController& control = m_View.Controller();
    const auto add = [&](QMenu& into, int id, const char* english, const char* chinese) {
        QAction* action = into.addAction(Ui(english, chinese));
        action->setEnabled(control.IsMenuItemEnabled(id, t, defectAuto));
        action->setData(id);
    };
    add(menu, C::OnsetPoint, "Onset Point", "起跳点");
    add(menu, C::PeakPoint, "Peak Point", "峰值点");
    add(menu, C::ReflexPoint, "Reflex Point", "反射点");
    menu.addSeparator();
    add(menu, C::DefectOnsetPoint, "Defect Onset Point", "缺陷起跳点");
    add(menu, C::Defect, "Defect", "缺陷");
    menu.addSeparator();
    add(menu, C::AssistantDetermination, "Assistant determination", "桩身自动判断");
    // Each submenu's six move and scale commands take consecutive ids from first, while its rotate
    // and restore ids are named separately.
    const struct {
        int first;
        const char* english;
        const char* chinese;
    } submenus[] = {{C::VelocityMoveUp, "Velocity Adjust", "速度曲线调整"},
                    {C::ForceMoveUp, "Force Adjust", "力曲线调整"}};
    for (const auto& sub : submenus) {
        QMenu* into = menu.addMenu(Ui(sub.english, sub.chinese));
        const bool velocity = sub.first == C::VelocityMoveUp;
        add(*into, sub.first, "Move Up", "上移");
        add(*into, sub.first + 1, "Move Down", "下移");
        add(*into, sub.first + 2, "Move Left", "左移");
        add(*into, sub.first + 3, "Move Right", "右移");
        add(*into, sub.first + 4, "Magnify", "放大");
        add(*into, sub.first + 5, "Reduce", "缩小");
        add(*into, velocity ? C::VelocityRotateUp : C::ForceRotateUp, "Rotate Up", "上旋");
        add(*into, velocity ? C::VelocityRotateDown : C::ForceRotateDown, "Rotate Down", "下旋");
        add(*into, velocity ? C::VelocityRestore : C::ForceRestore, "Restore", "还原");
    }
}
