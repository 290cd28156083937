// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CasePrintCharts.h"

#include "CCaseBaseDlg.h"
#include "CCaseCalc.h"
#include "AppSettings.h"
#include "CasePrintLayout.h"
#include "ResultSummary.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The chart places its texts by their character count times the font's
// width, as its layout was drawn up, not by measured extents.
int TextWidth(const QString& text, int charWidth)
{
    return charWidth * static_cast<int>(text.size());
}

void TextAtTop(QPainter& painter, int x, int top, const QString& text)
{
    painter.drawText(QPoint(x, top + painter.fontMetrics().ascent()), text);
}

} // namespace

void DrawCapacityChart(QPainter& painter, const CCaseCalc& calc, const QRect& r)
{
    // The plot area, edges as the layout states them.
    const int left = r.left() + 50;
    const int top = r.top() + 40;
    const int right = r.left() + r.width() - 10;
    const int bottom = r.top() + r.height() - 30;
    if (right <= left || bottom <= top)
        return;

    // An RMX whose scan the record cut short is the least it can be; a
    // record that states no hammer gives no formula capacity (0), so that no
    // bar scales the chart to a value the blow did not give.
    // A capacity a record begun inside its blow cannot give draws no bar
    // either.
    const CCaseCalc::RmxScan rmx = calc.CalcRMXScan();
    const BegunValues none = BegunValuesOf(BlowRecordBeginning(calc, appSettings().m_nFileType));
    const auto given = [&none](CaseValue of, float value) { return none.IsNone(of) ? 0.0f : value; };
    const struct {
        float value;
        int slot;
        const char* label;
    } bars[] = {{given(CaseValue::RSP, calc.CalcRSP()), 2, "RPCA,kN"},
                {given(CaseValue::RMX, rmx.value), 9, rmx.cut ? "\u2265 RXCA,kN" : "RXCA,kN"},
                {given(CaseValue::RSU, calc.CalcRSU()), 16, "RUCA,kN"},
                // -1: the formula's elastic term takes the last displacement too.
                {given(CaseValue::EnergyFormula, calc.CalcEnergyFormula(-1.0f)), 23, "RSYB,kN"}};
    float largest = bars[0].value;
    for (const auto& bar : bars)
        largest = std::fmax(largest, bar.value);
    const CapacityScale scale = CapacityChartScale(largest);
    const int u = (right - left) / 28;
    const float q = static_cast<float>(bottom - top) / static_cast<float>(scale.intervals);
    const float bottomF = static_cast<float>(bottom);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QPen black(Qt::black, 1, Qt::SolidLine);

    painter.setPen(QPen(QColor(155, 155, 155), 1, Qt::SolidLine));
    painter.setFont(CCaseBaseDlg::CellFont(12, 5));
    const std::vector<std::string> labels = CapacityGridLabels(scale);
    // The labels stand left of the value axis, inside the chart's picture:
    // the widest of them ("180000") shrinks the font as far as it needs,
    // rather than losing its first digit past the picture's edge.
    const int labelRoom = left - static_cast<int>(static_cast<float>(u) / 3.0f) - r.left() - 2;
    QString widest;
    for (const std::string& label : labels)
        widest = std::max(widest, QString::fromStdString(label),
                          [&painter](const QString& a, const QString& b) {
                              return painter.fontMetrics().horizontalAdvance(a)
                                     < painter.fontMetrics().horizontalAdvance(b);
                          });
    painter.setFont(CCaseBaseDlg::FitFont(painter.font(), widest, labelRoom));
    for (int i = 0; i <= scale.intervals; ++i) {
        const int y = static_cast<int>(bottomF - static_cast<float>(i) * q);
        painter.drawLine(left, y, right, y);
        const QString label = QString::fromStdString(labels[static_cast<std::size_t>(i)]);
        // Set right by its measured width: digits are wider than the
        // font's average letter, and a five-digit capacity placed by its
        // count of letters would run over the value axis.
        const int labelWidth = std::max(TextWidth(label, 5), painter.fontMetrics().horizontalAdvance(label));
        TextAtTop(painter, static_cast<int>(static_cast<float>(left - labelWidth) - static_cast<float>(u) / 3.0f),
                  static_cast<int>(bottomF - static_cast<float>(i) * q - 6.0f), label);
    }
    painter.drawLine(right, bottom, right, top);
    painter.setPen(black);

    painter.setFont(CCaseBaseDlg::CellFont(15, 8));
    // The bars stand as the computation holds them, in kN: the title names
    // the unit of the value axis.
    const QString title = QStringLiteral("Activated Static Capacity Chart (kN)");
    TextAtTop(painter, left + (right - left) / 2 - TextWidth(title, 8) / 2, top - 23, title);

    painter.setFont(CCaseBaseDlg::CellFont(13, 6));
    for (const auto& bar : bars) {
        const int x0 = left + bar.slot * u;
        const int x1 = left + (bar.slot + 3) * u;
        const int b = CapacityBarHeight(bar.value, scale.top, bottom - top);
        if (b >= 0) {
            painter.setBrush(Qt::black);
            painter.drawRect(QRect(QPoint(x0, bottom - b), QPoint(x1, bottom)));
        } else {
            // A capacity below zero: a short red stub of a fifth of an interval.
            painter.setBrush(QColor(255, 0, 0));
            painter.drawRect(QRect(QPoint(x0, static_cast<int>(bottomF - q / 5.0f)), QPoint(x1, bottom)));
        }
        const QString label = QString::fromUtf8(bar.label);
        TextAtTop(painter, left + bar.slot * u - std::abs(3 * u / 2 - TextWidth(label, 6) / 2), bottom + 5, label);
    }
    const QString method = QString::asprintf("Analysis Method (JCCA=%.2f)", static_cast<double>(calc.GetJc()));
    TextAtTop(painter, left + (right - left) / 2 - TextWidth(method, 6) / 2, bottom + 17, method);

    painter.setBrush(Qt::NoBrush);
    painter.drawLine(left, bottom, left, top);
    painter.drawLine(left, bottom, right, bottom);
    painter.restore();
}

void DrawPrintWaves(QPainter& painter, CCaseBaseDlg& waves, CCaseBaseDlg& resistance, CCaseBaseDlg& energy,
                    const QRect& r)
{
    const std::array<PrintStackRow, 4> rows = PrintStackRows(r.top(), r.height());
    const auto place = [&](std::size_t k) { return QRect(r.left(), rows[k].top, r.width(), rows[k].height); };
    waves.DrawPrintFZV(painter, place(0));
    waves.DrawPrintPagePlot(painter, place(1));
    resistance.DrawPrintPagePlot(painter, place(2));
    energy.DrawPrintPagePlot(painter, place(3));
}
