// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WaveSelDlg.h"

#include "AppSettings.h"
#include "CaseReflection.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CurvePen.h"
#include "DrawWaveTool.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ScreenUtils.h"
#include "TestParamBlock.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

QString UiText(const char* english, const char* chinese)
{
    return g_UiLanguage == 1 ? QString::fromUtf8(english) : QString::fromUtf8(chinese);
}

std::string UiStd(const char* english, const char* chinese)
{
    return g_UiLanguage == 1 ? english : chinese;
}

// A frame of the dialog: paints itself through the dialog and hands clicks
// back to it.
class PictureFrame : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QSize&)>;
    using Clicker = std::function<void(int y, int height)>;

    PictureFrame(const char* name, Painter paint, Clicker click, QWidget* parent)
        : QWidget(parent), m_Paint(std::move(paint)), m_Click(std::move(click))
    {
        setObjectName(QString::fromLatin1(name));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_Paint(painter, size());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        QWidget::mousePressEvent(event);
        if (m_Click && event->button() == Qt::LeftButton)
            m_Click(event->position().toPoint().y(), height());
    }

private:
    Painter m_Paint;
    Clicker m_Click;
};

QGroupBox* Group(const QString& title, QWidget* frame, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(frame);
    return group;
}

} // namespace

WaveSelDlg::WaveSelDlg(QWidget* parent) : QDialog(parent), m_pSelection(std::make_unique<WaveSelection>())
{
    setObjectName(QStringLiteral("WaveSelDlg"));
    setWindowTitle(UiText("Wave Select", "波形选择"));
    m_pCombined = new PictureFrame(
        "CombinedFrame", [this](QPainter& p, const QSize& s) { DrawCombinedCurves(p, s); }, nullptr, this);
    m_pForceFrame = new PictureFrame(
        "ForceFrame", [this](QPainter& p, const QSize& s) { DrawForcePanel(p, s); },
        [this](int y, int h) { ToggleForceRow(y, h); }, this);
    m_pVelocityFrame = new PictureFrame(
        "VelocityFrame", [this](QPainter& p, const QSize& s) { DrawVelocityPanel(p, s); },
        [this](int y, int h) { ToggleVelocityRow(y, h); }, this);

    // The pictures take the room of the original layout, 449 x 395 dialog
    // units in pixels of this font, where the screen has it; on a smaller
    // screen they give up height, so that OK and Cancel (the way into the
    // CASE analysis) stay on it.
    const QSize baseUnits = DialogBaseUnits(font());
    const int dluX = baseUnits.width();
    const int dluY = baseUnits.height();
    m_pCombined->setMinimumSize(400 * dluX / 4, 60 * dluY / 8);
    m_pForceFrame->setMinimumSize(190 * dluX / 4, 50 * dluY / 8);
    m_pVelocityFrame->setMinimumSize(190 * dluX / 4, 50 * dluY / 8);

    auto* column = new QVBoxLayout(this);
    column->addWidget(Group(UiText("F-ZV Curve", "波形组合结果"), m_pCombined, this), 1);
    auto* rows = new QHBoxLayout;
    rows->addWidget(Group(UiText("F-Channel Select", "力曲线通道组合选择"), m_pForceFrame, this));
    rows->addWidget(Group(UiText("V-Channel Select", "速度曲线通道组合选择"), m_pVelocityFrame, this));
    column->addLayout(rows, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(UiText("OK", "确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(UiText("Cancel", "取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &WaveSelDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &WaveSelDlg::reject);
    column->addWidget(buttons);
    ResizeWithinScreen(this, QSize(449 * dluX / 4, 395 * dluY / 8));
}

WaveSelDlg::~WaveSelDlg() = default;

void WaveSelDlg::Init(CCaseCalc* calc, const CBlowRecord* record, const TestParamBlock& params)
{
    m_fJc = params.jc;
    m_fDropHeight = params.dropHeight;
    m_fHammerWeight = params.hammerWeight;
    m_pCalc = calc;
    m_pSelection->Init(calc, record);
    RepaintFrames();
}

bool WaveSelDlg::RunForFrame(FrameState& state, QWidget* parent)
{
    WaveSelDlg dialog(parent);
    dialog.SetFrame(&state);
    dialog.Init(&state.GetCaseCalc(), &state.GetBlowRecord(), state.GetTestParams());
    return dialog.exec() == QDialog::Accepted;
}

void WaveSelDlg::accept()
{
    // A blow whose toe reflection returns after its record ends has no CASE
    // value to analyse: the engineer is told why and stays where he was, so
    // the choice is tried on a copy of the computation first and neither the
    // computation nor the last applied choice takes it.
    if (m_pCalc != nullptr) {
        // Large fixed arrays: the copy stays off the stack.
        const auto trial = std::make_unique<CCaseCalc>(*m_pCalc);
        m_pSelection->ApplyTo(*trial, m_fJc, m_fDropHeight, m_fHammerWeight);
        if (const std::string fault = CaseReflectionFault(*trial); !fault.empty()) {
            ShowMessage(UiStd("No CASE analysis of this blow: ", "此锤无法进行 CASE 分析：") + fault,
                        UiStd("Error", "错误"), MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
            QDialog::reject();
            return;
        }
    }
    m_pSelection->ApplyToCaseCalc(m_fJc, m_fDropHeight, m_fHammerWeight);
    QDialog::accept();
}

void WaveSelDlg::RepaintFrames()
{
    m_pCombined->update();
    m_pForceFrame->update();
    m_pVelocityFrame->update();
}

void WaveSelDlg::ToggleForceRow(int y, int height)
{
    const int rows = m_pSelection->GetForceRowCount();
    if (rows <= 1)
        return;
    m_pSelection->ToggleForceRow(WaveSelectionRowAt(y, height, rows));
    RepaintFrames();
}

void WaveSelDlg::ToggleVelocityRow(int y, int height)
{
    const int rows = m_pSelection->GetVelocityRowCount();
    if (rows <= 1)
        return;
    m_pSelection->ToggleVelocityRow(WaveSelectionRowAt(y, height, rows));
    RepaintFrames();
}

void WaveSelDlg::DrawCombinedCurves(QPainter& painter, const QSize& size) const
{
    const int w = size.width();
    const int h = size.height();
    painter.fillRect(QRect(QPoint(0, 0), size), palette().window());
    DrawWaveTool plot(m_pFrame);
    plot.DrawOnto(painter, QPoint(0, 2));
    plot.SetLabelsOutside(true);
    if (w < 2 || h < 6 || !plot.Create(w, h - 4))
        return;
    const WaveSelection& sel = *m_pSelection;
    const CWaveSeries& force = sel.GetForceSeries();
    const CWaveSeries& zv = sel.GetZvSeries();
    const float m = std::max(force.AbsPeak(), zv.AbsPeak());
    const float dt = force.GetDt();
    plot.SetGravity(appSettings().m_fGravity);
    plot.SetRange(0.0f, dt * static_cast<float>(sel.GetSampleCount()), 1.1f * m, -1.1f * m);
    const CBlowRecord* record = sel.GetRecord();
    const float waveSpeed = record != nullptr ? record->GetWaveSpeed() : 0.0f;
    const float twoLc = record != nullptr && waveSpeed > 0.0f ? 2.0f * record->GetPileLength() / waveSpeed : -1.0f;
    // The force axis numbered in the chosen unit, as on the wave pages.
    plot.PaintAxes(CWaveSeries::NiceScale(1.1f * m / 4.0f), 10.0f, twoLc, GetForceUnitText(), 1.0f);
    const int widthFactor = PenWidthFactor(painter);
    const QPen forcePen = CurvePen(0, widthFactor);
    const QPen zvPen = CurvePen(1, widthFactor);
    plot.DrawCurve(&force, QStringLiteral("F"), &forcePen);
    plot.DrawCurve(&zv, QStringLiteral("ZV"), &zvPen);
}

void WaveSelDlg::DrawForcePanel(QPainter& painter, const QSize& size) const
{
    DrawRowPanel(painter, size, true);
}

void WaveSelDlg::DrawVelocityPanel(QPainter& painter, const QSize& size) const
{
    DrawRowPanel(painter, size, false);
}

void WaveSelDlg::DrawRowPanel(QPainter& painter, const QSize& size, bool force) const
{
    const int w = size.width();
    const int h = size.height();
    painter.fillRect(QRect(QPoint(0, 0), size), QColor(180, 180, 180));
    const WaveSelection& sel = *m_pSelection;
    const int n = force ? sel.GetForceRowCount() : sel.GetVelocityRowCount();
    if (n == 0) {
        // Nothing to choose: the combined curve of this kind stays zero.
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap,
                         force ? UiText("The blow has no force channel.", "此锤没有力通道。")
                               : UiText("The blow has no velocity channel.", "此锤没有速度通道。"));
        return;
    }
    const QPen pen = CurvePen(force ? 0 : 1, PenWidthFactor(painter));
    for (int j = 0; j < n; ++j) {
        const int top = h * j / n;
        const int bottom = h * (j + 1) / n;
        const QRect cell(0, top + 2, w, bottom - 2 - (top + 2));
        const bool chosen = force ? sel.IsForceRowChosen(j) : sel.IsVelocityRowChosen(j);
        // A channel that recorded nothing stays in sight with its name, and
        // the combined curve leaves it out whether it is chosen or not.
        QString note;
        if (force ? sel.IsForceRowSilent(j) : sel.IsVelocityRowSilent(j)) {
            const QString name = QStringLiteral("%1%2").arg(force ? QLatin1Char('e') : QLatin1Char('A'))
                                     .arg(force ? sel.GetForceRowChannel(j) : sel.GetVelocityRowChannel(j));
            note = UiText("%1 recorded nothing: left out", "%1 未记录到数据：不计入").arg(name);
        }
        DrawRowCell(painter, cell, force ? sel.GetForceRowSeries(j) : sel.GetVelocityRowSeries(j), chosen, pen,
                    note);
    }
}

void WaveSelDlg::DrawRowCell(QPainter& painter, const QRect& cell, const CWaveSeries& curve, bool chosen,
                             const QPen& pen, const QString& note) const
{
    const int w = cell.width();
    const int h = cell.height();
    const QBrush background(chosen ? QColor(200, 200, 255) : QColor(Qt::white));
    DrawWaveTool plot(m_pFrame);
    plot.DrawOnto(painter, cell.topLeft());
    if (w < 2 || h < 2 || !plot.Create(w, h, &background))
        return;
    QPainter* dc = plot.GetMemDC();
    QFont markFont(g_UiLanguage == 1 ? QStringLiteral("Arial") : QStringLiteral("宋体"));
    markFont.setPointSize(25);
    dc->save();
    dc->setFont(markFont);
    dc->setPen(Qt::black);
    dc->drawText(QPoint(w - w / 6, h / 10 + dc->fontMetrics().ascent()),
                 chosen ? QStringLiteral("√") : QStringLiteral("×"));
    dc->restore();
    // A flat curve still gets a range to draw in.
    const float m = std::max({std::abs(curve.PeakValue()), std::abs(curve.MinValue()), 1e-5f});
    plot.SetRange(0.0f, curve.Duration(), 1.2f * m, -1.2f * m);
    // Each channel is scaled to its own peak: its numbers (force and ZV
    // alike in the force unit) tell the engineer whether the channels of
    // a kind agree before he combines them.
    plot.PaintAxes(CWaveSeries::NiceScale(1.2f * m / 4.0f), -1.0f, -1.0f, GetForceUnitText(), 1.0f);
    plot.DrawCurve(&curve, QString(), &pen);
    if (!note.isEmpty()) {
        dc->save();
        // Above the zero line the flat curve is drawn on, on the cell's own
        // background, so that neither crosses the other.
        const QRect box = dc->fontMetrics().boundingRect(QRect(0, 0, w, h), Qt::AlignCenter | Qt::TextWordWrap, note);
        const QRect above(box.left() - 4, h / 4 - box.height() / 2, box.width() + 8, box.height() + 2);
        dc->fillRect(above, background);
        dc->setPen(Qt::darkRed);
        dc->drawText(above, Qt::AlignCenter | Qt::TextWordWrap, note);
        dc->restore();
    }
}
