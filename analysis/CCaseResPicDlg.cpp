// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseResPicDlg.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CaseResultValues.h"
#include "CasePageLayout.h"
#include "CurvePen.h"
#include "DrawWaveTool.h"
#include "DriftNotice.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "PageNotice.h"
#include "ResultSummary.h"
#include "ReadoutField.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The picture area: shows the kept page picture with the cursor line and
// hands mouse moves to its page. A repaint after a mouse move only copies
// the kept picture; any other repaint draws it anew from the computation.
class ResultPlotFrame : public QWidget {
public:
    ResultPlotFrame(CCaseResPicDlg& page, QWidget* parent) : QWidget(parent), m_Page(page)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void CursorMoved()
    {
        m_bCursorOnly = true;
        update();
    }
    const QImage* m_pKept = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool reuse = m_bCursorOnly && m_pKept != nullptr && m_pKept->size() == size();
        m_bCursorOnly = false;
        const QImage& picture = reuse ? *m_pKept : m_Page.RenderBitmap(rect());
        m_pKept = &picture;
        QPainter painter(this);
        painter.drawImage(0, 0, picture);
        m_Page.DrawCursorLine(painter, width(), height());
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_Page.MoveCursor(event->position().toPoint()); }

private:
    CCaseResPicDlg& m_Page;
    bool m_bCursorOnly = false;
};

QRect ToRect(const ResultRect& r)
{
    return QRect(r.x, r.y, r.width, r.height);
}

// The curve-pen entry of a curve of the pair plots.
int PenEntry(const QString& name)
{
    static const struct {
        const char* name;
        int entry;
    } kPens[] = {{"F", 0}, {"ZV", 1}, {"WU", 2}, {"WD", 3}, {"TS", 7}, {"CS", 8}};
    for (const auto& pen : kPens)
        if (name == QLatin1String(pen.name))
            return pen.entry;
    return 0;
}

} // namespace

CCaseResPicDlg::CCaseResPicDlg(const FrameState& state, QWidget* parent) : QWidget(parent), m_State(state)
{
    // The panel is 160 pixels wide whatever the desktop's font: its texts
    // take a small font so that "Energy(kN.m)" still fits beside its field.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    m_pPlotFrame = new ResultPlotFrame(*this, this);
    for (std::size_t g = 0; g < 4; ++g) {
        m_Groups[g] = new QGroupBox(this);
        for (std::size_t row = 0; row < 4; ++row) {
            m_Labels[g][row] = new QLabel(this);
            // A label sits 5 pixels below its field's top; top-aligned, its
            // text lines up with the field's.
            m_Labels[g][row]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_Values[g][row] = new QLineEdit(this);
            m_Values[g][row]->setReadOnly(true);
            MakeReadoutField(m_Values[g][row]);
            m_Values[g][row]->setFocusPolicy(Qt::NoFocus);
        }
    }
}

CCaseResPicDlg::~CCaseResPicDlg() = default;

QGroupBox* CCaseResPicDlg::GetGroupBox(int group) const
{
    return group >= 0 && group < 4 ? m_Groups[static_cast<std::size_t>(group)] : nullptr;
}

QLabel* CCaseResPicDlg::GetRowLabel(int group, int row) const
{
    if (group < 0 || group >= 4 || row < 0 || row >= 4)
        return nullptr;
    return m_Labels[static_cast<std::size_t>(group)][static_cast<std::size_t>(row)];
}

QLineEdit* CCaseResPicDlg::GetRowValue(int group, int row) const
{
    if (group < 0 || group >= 4 || row < 0 || row >= 4)
        return nullptr;
    return m_Values[static_cast<std::size_t>(group)][static_cast<std::size_t>(row)];
}

void CCaseResPicDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls(width(), height());
    UpdateLabels();
}

void CCaseResPicDlg::LayoutControls(int cx, int cy)
{
    const CaseResultLayout page = LayoutCaseResultPage(cx, cy);
    m_pPlotFrame->setGeometry(ToRect(page.plot));
    for (std::size_t g = 0; g < 4; ++g) {
        m_Groups[g]->setGeometry(ToRect(page.groups[g]));
        m_Groups[g]->lower();
        for (std::size_t row = 0; row < 4; ++row) {
            m_Labels[g][row]->setGeometry(ToRect(page.labels[g][row]));
            m_Values[g][row]->setGeometry(ToRect(page.values[g][row]));
        }
    }
    update();
}

void CCaseResPicDlg::RefreshReadouts()
{
    UpdateLabels();
    UpdateReadouts();
}

void CCaseResPicDlg::ResetCursor()
{
    m_fCursorFrac = 0.0f;
    m_ptCursor = QPoint(0, 0);
    RefreshReadouts();
}

void CCaseResPicDlg::UpdateLabels()
{
    if (m_pCaseCalc == nullptr)
        return;
    const CaseReadouts r = MakeCaseReadouts(*m_pCaseCalc, 0.0f, GetForceUnitText().toStdString(), &ToDisplayForce,
                                               appSettings().m_nFileType);
    for (std::size_t g = 0; g < 4; ++g) {
        m_Groups[g]->setTitle(QString::fromStdString(r.captions[g]));
        for (std::size_t row = 0; row < 4; ++row)
            m_Labels[g][row]->setText(QString::fromStdString(r.labels[g][row]));
    }
}

void CCaseResPicDlg::UpdateReadouts()
{
    if (m_pCaseCalc == nullptr)
        return;
    const float fraction = m_fCursorFrac / appSettings().m_fTimeScale;
    const CaseReadouts r =
        MakeCaseReadouts(*m_pCaseCalc, fraction, GetForceUnitText().toStdString(), &ToDisplayForce,
                         appSettings().m_nFileType);
    for (std::size_t g = 0; g < 4; ++g)
        for (std::size_t row = 0; row < 4; ++row)
            m_Values[g][row]->setText(QString::fromStdString(r.values[g][row]));
}

void CCaseResPicDlg::MoveCursor(QPoint p)
{
    const int w = m_pPlotFrame->width();
    if (w <= 0 || p.x() > w - 1)
        return;
    m_ptCursor = p;
    m_fCursorFrac = static_cast<float>(p.x()) / static_cast<float>(w);
    static_cast<ResultPlotFrame*>(m_pPlotFrame)->CursorMoved();
    UpdateReadouts();
}

void CCaseResPicDlg::DrawCursorLine(QPainter& painter, int width, int height) const
{
    if (m_ptCursor.x() >= width)
        return;
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // Down through the plots, not through the notice under them.
    painter.drawLine(m_ptCursor.x(), 0, m_ptCursor.x(), std::min(height, m_nPlotHeight) - 1);
    painter.restore();
}

const QImage& CCaseResPicDlg::RenderBitmap(const QRect& rc)
{
    m_bitmap = QImage(std::max(rc.width(), 1), std::max(rc.height(), 1), QImage::Format_RGB32);
    QPainter painter(&m_bitmap);
    paint(painter, QRect(0, 0, rc.width(), rc.height()));
    return m_bitmap;
}

float CCaseResPicDlg::TravelTime() const
{
    const float c = m_pCaseCalc->GetWaveSpeed();
    return c > 0.0f ? 2.0f * m_pCaseCalc->GetLength() / c : 0.0f;
}

void CCaseResPicDlg::paint(QPainter& painter, const QRect& r)
{
    const int w = r.width();
    int h = r.height();
    painter.save();
    painter.translate(r.topLeft());
    painter.fillRect(QRect(0, 0, w, h), QColor(180, 180, 180));
    m_nPlotHeight = h;
    if (m_pCaseCalc == nullptr || w < 1 || h / 4 <= 4) {
        painter.restore();
        return;
    }
    const CCaseCalc& calc = *m_pCaseCalc;
    // Where the blow's drift correction moved ZV far, the notice stands
    // under the four plots, which share the height left above it; before
    // it, which values a record begun inside its blow leaves none.
    const bool chinese = g_UiLanguage != 1;
    std::string notes = BegunValuesNote(BlowRecordBeginning(calc, appSettings().m_nFileType), chinese);
    if (std::string text = DriftNoticeText(FindDriftNotice(m_State.GetBlowRecord(), calc), chinese); !text.empty())
        notes += (notes.empty() || chinese ? "" : " ") + text;
    const QString drift = QString::fromStdString(notes);
    // A page too small for both keeps the notice: the values drawn above
    // it are never shown without it.
    h = DrawPageNoticeAtFoot(painter, QRect(0, 0, w, h), drift);
    m_nPlotHeight = h;
    const int q = h / 4;
    if (q <= 4) {
        painter.restore();
        return;
    }
    const int widthFactor = PenWidthFactor(painter);

    // One plotter serves the four panels in turn.
    DrawWaveTool tool(&m_State);
    tool.SetLabelsOutside(true);
    tool.DrawOnto(painter, QPoint(0, 2));
    DrawPairPlot(tool, calc.GetForceSeries(), calc.GetZVSeries(), QStringLiteral("F"), QStringLiteral("ZV"),
                 QRect(0, 2, w, q - 4), widthFactor);
    // The lower edge of the F-ZV curves, where the 2L/c span stands.
    const int spanBottom = 2 + tool.CurvesArea().bottom() - 1;
    tool.DrawOnto(painter, QPoint(0, q + 2));
    DrawPairPlot(tool, calc.GetWD(), calc.GetWU(), QStringLiteral("WD"), QStringLiteral("WU"),
                 QRect(0, q + 2, w, q - 4), widthFactor);
    tool.DrawOnto(painter, QPoint(0, 2 * q + 2));
    DrawPairPlot(tool, calc.GetTensionStressSeries(), calc.GetCompressionStressSeries(), QStringLiteral("TS"),
                 QStringLiteral("CS"), QRect(0, 2 * q + 2, w, q - 4), widthFactor);
    tool.DrawOnto(painter, QPoint(0, 3 * q + 2));
    DrawEnergyDisplacementPlot(tool, QRect(0, 3 * q, w, q), widthFactor);
    tool.End();

    // The markers run through all four panels.
    const float duration = calc.GetDuration();
    const float scale = appSettings().m_fTimeScale;
    const int x0 = MarkerColumn(calc.GetOnsetTime(), w, duration, scale);
    const int x1 = MarkerColumn(calc.GetPeakTime(), w, duration, scale);
    const int x2 = MarkerColumn(calc.GetReflectTime(), w, duration, scale);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 150, 0), 1, Qt::DashLine));
    for (const int x : {x0, x1, x2})
        painter.drawLine(x, 0, x, h);
    // The span of 2L/c at the foot of the F-ZV panel.
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(QBrush(Qt::black, Qt::FDiagPattern));
    painter.drawRect(QRect(QPoint(x1, spanBottom - 10), QPoint(x2, spanBottom)));
    painter.restore();
}

void CCaseResPicDlg::DrawPairPlot(DrawWaveTool& tool, const CWaveSeries& s1, const CWaveSeries& s2,
                                  const QString& name1, const QString& name2, const QRect& rc, int widthFactor) const
{
    const int w = rc.width();
    const int h = rc.height();
    tool.Create(w, h);
    const float m = 1.2f * std::max(s1.AbsPeak(), s2.AbsPeak());
    const float t1 = m_pCaseCalc->GetPeakTime();
    const float shown = s1.Duration() / appSettings().m_fTimeScale;
    // The axes count time from the first peak.
    tool.SetRange(-t1, shown - t1, m, -m);
    if (name1 == QLatin1String("TS")) {
        // Stresses are kept in kN/m²; the labels read MPa.
        tool.PaintAxes(CWaveSeries::NiceScale(m / 3.0f), 10.0f, TravelTime(), QStringLiteral("MPa"), 0.001f);
    } else {
        tool.SetGravity(appSettings().m_fGravity);
        tool.PaintAxes(CWaveSeries::NiceScale(m / 3.0f), 10.0f, TravelTime(), GetForceUnitText(), 1.0f);
    }
    tool.SetRange(0.0f, shown, m, -m);
    const QPen pen1 = CurvePen(PenEntry(name1), widthFactor);
    const QPen pen2 = CurvePen(PenEntry(name2), widthFactor);
    tool.DrawCurve(&s1, name1, &pen1);
    tool.DrawCurve(&s2, name2, &pen2);
}

void CCaseResPicDlg::DrawEnergyDisplacementPlot(DrawWaveTool& tool, const QRect& rc, int widthFactor) const
{
    const int w = rc.width();
    const int h = rc.height();
    tool.Create(w, h - 4);
    const CCaseCalc& calc = *m_pCaseCalc;
    const CWaveSeries& energy = calc.GetEnergySeries();
    const CWaveSeries& displacement = calc.GetDisplacementSeries();
    const float e = energy.AbsPeak() / 1000.0f;
    const float d = displacement.AbsPeak();
    const float m = 1.1f * std::max(e, d);
    const float md = 1.2f * d;
    const float t1 = calc.GetPeakTime();
    const float shown = calc.GetDuration() / appSettings().m_fTimeScale;

    tool.SetRange(-t1, shown - t1, md, -md);
    tool.DrawXYAxes(CWaveSeries::NiceScale(m / 4.0f), QStringLiteral("mm"), 1.0f);
    tool.SetRange(-t1, shown - t1, m, -m);
    tool.PaintAxes(CWaveSeries::NiceScale(m / 4.0f), 10.0f, TravelTime(), QStringLiteral("kN.m"), 1.0f);
    // The energy is kept in kN·mm and plotted in kN·m: a range a thousand
    // times larger puts every sample where its kN·m value belongs.
    tool.SetRange(0.0f, shown, 1000.0f * m, -1000.0f * m);
    const QPen energyPen = CurvePen(4, widthFactor);
    tool.DrawCurve(&energy, QStringLiteral("Energy"), &energyPen);
    tool.SetRange(0.0f, shown, md, -md);
    const QPen displacementPen = CurvePen(5, widthFactor);
    tool.DrawCurve(&displacement, QStringLiteral("D"), &displacementPen);
}
