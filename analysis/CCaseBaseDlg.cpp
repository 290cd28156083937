// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseBaseDlg.h"

#include "AppSettings.h"
#include "CCaseAnController.h"
#include "CCaseAnTabView.h"
#include "CCaseCalc.h"
#include "CurvePen.h"
#include "DrawWaveTool.h"
#include "ForceUnit.h"
#include "FrameState.h"

#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

QString Ui(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

// The picture area: shows the kept page bitmap with the two cursor lines and
// hands mouse input to its page.
class CasePlotFrame : public QWidget {
public:
    CasePlotFrame(CCaseBaseDlg& page, QWidget* parent) : QWidget(parent), m_Page(page)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QImage& picture = m_Page.RenderBitmap(rect());
        QPainter painter(this);
        painter.drawImage(0, 0, picture);
        m_Page.DrawCursors(painter, width(), height());
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_Page.HoverAt(event->position().toPoint()); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_Page.ClickAt(event->position().toPoint());
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        m_Page.ShowContextMenu(event->globalPos(), event->pos());
    }

private:
    CCaseBaseDlg& m_Page;
};

const char* const kRowCaptions[11] = {"FMX(kN)", "ZVMX(kN)", "F(kN)", "ZV(kN)", "T(ms)", "dT(ms)",
                                      "L(m)", "dL(m)", "C(m/s)", "RSP(kN)", "Beta"};

QRect ToRect(const PageRect& r)
{
    return QRect(r.x, r.y, r.width, r.height);
}

} // namespace

CCaseBaseDlg::CCaseBaseDlg(FrameState& state, CCaseAnTabView& view, QWidget* parent)
    : QWidget(parent), m_State(state), m_View(view)
{
    m_pPlotFrame = new CasePlotFrame(*this, this);
    const char* groupTitles[3][2] = {{"F-ZV", "F-ZV"}, {"Info", "Info"}, {"Static", "静态"}};
    for (std::size_t g = 0; g < 3; ++g)
        m_Groups[g] = new QGroupBox(Ui(groupTitles[g][0], groupTitles[g][1]), this);
    for (std::size_t row = 0; row < CasePageLayout::kRows; ++row) {
        const QString caption = row < 11 ? QString::fromUtf8(kRowCaptions[row]) : Ui("Static", "静态");
        m_Labels[row] = new QLabel(caption, this);
        m_Edits[row] = new QLineEdit(this);
        m_Edits[row]->setReadOnly(true);
        m_Edits[row]->setFocusPolicy(Qt::NoFocus);
    }
    if (g_UiLanguage != 1)
        m_Labels[10]->setText(QStringLiteral("β"));
    InitPageLabels();
}

CCaseBaseDlg::~CCaseBaseDlg() = default;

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

void CCaseBaseDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ApplyLayout();
}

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
    for (std::size_t row = 0; row < CasePageLayout::kRows; ++row) {
        m_Labels[row]->setGeometry(ToRect(page.labels[row]));
        m_Edits[row]->setGeometry(ToRect(page.edits[row]));
        m_Labels[row]->setVisible(page.shown[row]);
        m_Edits[row]->setVisible(page.shown[row]);
    }
    update();
}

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

void CCaseBaseDlg::ResetCursor()
{
    m_fHoverPos = m_fClickPos = 0.0f;
    m_ptHover.setX(0);
    m_ptClick.setX(0);
}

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

const QImage& CCaseBaseDlg::RenderBitmap(const QRect& r)
{
    m_bmpPage = QImage(std::max(r.width(), 1), std::max(r.height(), 1), QImage::Format_RGB32);
    QPainter painter(&m_bmpPage);
    paint(painter, QRect(0, 0, r.width(), r.height()));
    return m_bmpPage;
}

void CCaseBaseDlg::paint(QPainter& painter, const QRect& r)
{
    if (m_pCaseCalc == nullptr)
        return;
    const int w = r.width();
    const int h = r.height();
    painter.save();
    painter.translate(r.topLeft());
    painter.fillRect(QRect(0, 0, w, h), QColor(180, 180, 180));
    DrawFZVPlot(painter, QRect(0, 0, w, h / 2));
    DrawPagePlot(painter, QRect(0, h / 2, w, h - h / 2));
    DrawMarkerLines(painter, QRect(0, 0, w, h));
    painter.restore();
}

void CCaseBaseDlg::DrawFZVPlot(QPainter& painter, const QRect& r)
{
    const CCaseCalc& calc = *m_pCaseCalc;
    const int w = r.width();
    const int h = r.height();
    if (w < 1 || h <= 4)
        return;
    const CWaveSeries& f = calc.GetForceSeries();
    const CWaveSeries& zv = calc.GetZVSeries();
    const AppSettings& settings = appSettings();
    const float scale = settings.m_fTimeScale;
    const float t1 = calc.GetPeakTime();
    const float shown = calc.GetDuration() / scale;
    const float ymax = 1.1f * std::max(f.AbsPeak(), zv.AbsPeak());

    DrawWaveTool plot(&m_State);
    plot.Create(w, h - 4);
    plot.SetGravity(settings.m_fGravity);
    // The time axis counts from the peak marker.
    plot.SetRange(-t1, shown - t1, ymax, -ymax);
    const float travel = calc.GetWaveSpeed() > 0.0f ? 2.0f * calc.GetLength() / calc.GetWaveSpeed() : 0.0f;
    plot.PaintAxes(CWaveSeries::NiceScale(ymax / 4.0f), 10.0f, travel,
                   GetForceUnitText(), 1.0f);
    plot.SetRange(0.0f, shown, ymax, -ymax);
    const int widthFactor = std::max(1, painter.device()->logicalDpiX() / 96);
    const QPen forcePen = CurvePen(0, widthFactor);
    const QPen zvPen = CurvePen(1, widthFactor);
    plot.DrawCurve(&f, QStringLiteral("F"), &forcePen);
    plot.DrawCurve(&zv, QStringLiteral("ZV"), &zvPen);

    const QPoint origin = plot.GetOriginPixel();
    const QString timeRow = QStringLiteral("T(/10ms)");
    const int textX = 10 * w / 11 - plot.GetMemDC()->fontMetrics().horizontalAdvance(timeRow);
    plot.TextOut(textX, origin.y() + h / 20 + 20, QStringLiteral("2L/C"));
    plot.TextOut(textX, origin.y() - 10 - h / 20, timeRow);
    painter.drawImage(r.left(), r.top() + 2, plot.GetImage());
}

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
    // The span of 2L/c, a band just above the border of the two plots.
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(QBrush(Qt::black, Qt::FDiagPattern));
    painter.drawRect(QRect(QPoint(x1, h / 2 - 25), QPoint(x2, h / 2 - 5)));
    if (defectShown) {
        painter.setPen(QPen(Qt::black, 3, Qt::DashLine));
        painter.drawLine(xd, h / 2 - 25, xd, h / 2 - 5);
    }
    painter.restore();
}

void CCaseBaseDlg::DrawCursors(QPainter& painter, int width, int height) const
{
    painter.save();
    if (m_ptHover.x() < width) {
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter.drawLine(m_ptHover.x(), 0, m_ptHover.x(), height - 1);
    }
    if (m_ptClick.x() < width) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawLine(m_ptClick.x(), 0, m_ptClick.x(), height - 1);
    }
    painter.restore();
}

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

void CCaseBaseDlg::FillContextMenu(QMenu& menu) const
{
    using C = CCaseAnController;
    const float t = GetCursorTime();
    const bool defectAuto = appSettings().m_bDefectAutoAnalysis;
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
