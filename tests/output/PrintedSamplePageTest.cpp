// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A page with a table, boxed texts and a wave chart, printed to PDF through
// the print frame. Set TARVEX_SAMPLE_PAGE_PDF to keep the file and look at
// it (pdftoppm -png): every text must stand upright, also on the parts of
// the page drawn with the y axis pointing up.
#include "CPrintFrame.h"

#include "CPrintTable.h"
#include "CPrintView.h"
#include "CPrintWaveChart.h"
#include "CWaveSeries.h"
#include "DeviceContext.h"
#include "DrawTextInBox.h"
#include "PrintTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QPen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class SamplePageOwner : public PrintOwner {
public:
    SamplePageOwner() : m_force(400), m_velocity(400)
    {
        // A blow: a half-sine pulse with its toe reflection 2L/c later.
        for (int i = 0; i < 400; ++i) {
            const float t = static_cast<float>(i) * 0.1f;
            const float pulse = t < 6.0f ? std::sin(t / 6.0f * 3.14159f) : 0.0f;
            const float echo = t > 16.0f && t < 22.0f ? std::sin((t - 16.0f) / 6.0f * 3.14159f) : 0.0f;
            m_force[static_cast<size_t>(i)] = 1800.0f * pulse - 400.0f * echo;
            m_velocity[static_cast<size_t>(i)] = 1500.0f * pulse + 600.0f * echo;
        }
    }

    void PrintPage(DeviceContext& dc, CPrintInfo& info) override
    {
        static_cast<void>(info);
        ++pagesDrawn;
        DrawTable(dc);
        DrawBoxes(dc);
        DrawChart(dc);
    }

    int pagesDrawn = 0;

private:
    // Device units, y down, as the CASE report pages draw.
    static void DrawTable(DeviceContext& dc)
    {
        dc.SetMapMode(DeviceContext::MapText);
        const QSize page = dc.DeviceSize();
        const int w = page.width();
        const int h = page.height();
        dc.SelectFont({-h / 40, 700, 0, QStringLiteral("Arial")});
        dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
        dc.TextOut(w / 20, h / 40, QStringLiteral("Sample page: table, boxes, wave chart"));

        CPrintTable table;
        table.Attach(&dc, w / 20, h / 12, w * 19 / 20, h / 12 + h / 10);
        table.DrawGrid(2, 5, QPen(Qt::black, 2), true);
        const LogicalFont font = dc.GetFont();
        const char* titles[] = {"Force(kN)", "Velocity(m/s)", "Displacement", "Energy(kN.m)", "RMX(kN)"};
        const char* values[] = {"1800.0", "3.75", "12.4", "85.2", "2310.5"};
        for (int column = 0; column < 5; ++column) {
            table.DrawCellTextWithUnit(0, column, QString::fromLatin1(titles[column]), font);
            table.DrawCellTextRight(1, column, QString::fromLatin1(values[column]), font);
        }
    }

    // 0.1 mm, y up, as the drawn integrity reports print.
    static void DrawBoxes(DeviceContext& dc)
    {
        dc.SetMapMode(DeviceContext::MapLoMetric);
        dc.SelectPen(QPen(Qt::black, 3));
        dc.SelectFont({-45, 400, 0, QStringLiteral("Noto Sans CJK SC")});
        dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
        const struct {
            int x;
            int y;
            int width;
            int height;
            int h;
            int v;
            const char* text;
        } boxes[] = {
            {100, -700, 800, -150, 1, 1, "Pile P-17, blow 3"},
            {1000, -700, 500, -300, 0, 0, "Wrapped into equal rows of equal character counts"},
            {1600, -700, 30, -300, 0, 0, "桩号17"},
        };
        for (const auto& b : boxes) {
            DrawCornerLines(dc, b.x, b.y, b.x + b.width, b.y + b.height, true);
            DrawCornerLines(dc, b.x, b.y, b.x + b.width, b.y + b.height, false);
            DrawTextInBox(dc, QString::fromUtf8(b.text), b.x, b.y, b.width, b.height, b.h, b.v);
        }
    }

    // 0.01 inch, y up, as the main frame's printed pages draw; the chart's
    // rectangle has its top above its bottom.
    void DrawChart(DeviceContext& dc)
    {
        dc.SetMapMode(DeviceContext::MapLoEnglish);
        CPrintWaveChart chart;
        chart.Attach(&dc, 50, -420, 750, -820, nullptr);
        chart.SetWorldRect(-2.0f, 40.0f, 2000.0f, -2000.0f);
        chart.DrawTimeAxes(500.0f, 10.0f, 16.0f, QStringLiteral("kN"), 1.0f);
        const CWaveSeries force(m_force.data(), static_cast<int>(m_force.size()), 0.1f);
        const CWaveSeries velocity(m_velocity.data(), static_cast<int>(m_velocity.size()), 0.1f);
        chart.DrawSeries(force, QStringLiteral("F"), QPen(Qt::red, 2));
        chart.DrawSeries(velocity, QStringLiteral("ZV"), QPen(Qt::blue, 2));
    }

    std::vector<float> m_force;
    std::vector<float> m_velocity;
};

} // namespace

TEST(PrintedSamplePageTest, PrintsOnePageToPdf)
{
    QTemporaryDir folder;
    QString pdf = qEnvironmentVariable("TARVEX_SAMPLE_PAGE_PDF");
    if (pdf.isEmpty())
        pdf = folder.filePath(QStringLiteral("sample.pdf"));
    QFile::remove(pdf);

    SamplePageOwner owner;
    auto* frame = new CPrintFrame(&owner, nullptr, nullptr, QStringLiteral("Curve Print"));
    frame->GetView()->SetDialogStep(std::make_unique<ScriptedPrintDialog>(true, pdf));
    frame->GetView()->StartPrint();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(owner.pagesDrawn, 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Count 1"));
}
