// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WaveSelDlg.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "FrameState.h"
#include "PlotLayoutRecorder.h"
#include "TestParamBlock.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"
#include "../files/SampleBlow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

class WaveSelDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_LastForceSelection = {};
        g_LastVelocitySelection = {};
        sampleblow::LoadSampleBlow(*m_Frame);
        m_Dialog.Init(&m_Frame->GetCaseCalc(), &m_Frame->GetBlowRecord(), m_Frame->GetTestParams());
        m_Dialog.resize(900, 700);
        m_Dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_Dialog));
    }
    void TearDown() override
    {
        g_LastForceSelection = {};
        g_LastVelocitySelection = {};
    }

    // The middle of row j of n in a frame.
    static QPoint RowPoint(QWidget* frame, int j, int n)
    {
        return QPoint(frame->width() / 2, frame->height() * (2 * j + 1) / (2 * n));
    }

    std::unique_ptr<FrameState> m_Frame = std::make_unique<FrameState>();
    WaveSelDlg m_Dialog;
};

// Rows are chosen and unchosen by clicks; the last chosen row of a kind
// stays chosen; the chosen row is drawn on the light blue background.
TEST_F(WaveSelDlgTest, ClicksChooseRowsAndOneRowStaysChosen)
{
    WaveSelection& sel = m_Dialog.GetSelection();
    ASSERT_EQ(sel.GetForceRowCount(), 4);
    QWidget* force = m_Dialog.GetForceFrame();
    QTest::mouseClick(force, Qt::LeftButton, {}, RowPoint(force, 1, 4));
    EXPECT_FALSE(sel.IsForceRowChosen(1));
    EXPECT_EQ(sel.CountSelectedForce(), 3);
    for (const int row : {0, 2, 3})
        QTest::mouseClick(force, Qt::LeftButton, {}, RowPoint(force, row, 4));
    EXPECT_EQ(sel.CountSelectedForce(), 1);
    EXPECT_TRUE(sel.IsForceRowChosen(3));

    QImage picture(force->size(), QImage::Format_RGB32);
    QPainter painter(&picture);
    m_Dialog.DrawForcePanel(painter, force->size());
    painter.end();
    const auto rowPixel = [&](int j) { return picture.pixelColor(3, force->height() * j / 4 + 4); };
    EXPECT_EQ(rowPixel(3), QColor(200, 200, 255));
    EXPECT_EQ(rowPixel(0), QColor(Qt::white));
}

// OK hands the combination to the computation and keeps it as the last
// applied; Cancel leaves both alone.
TEST_F(WaveSelDlgTest, OkAppliesAndCancelChangesNothing)
{
    const CBlowRecord& rec = m_Frame->GetBlowRecord();
    const CCaseCalc& calc = m_Frame->GetCaseCalc();
    const float zvBefore = calc.GetZVSeries().PeakValue();
    QWidget* velocity = m_Dialog.GetVelocityFrame();
    QTest::mouseClick(velocity, Qt::LeftButton, {}, RowPoint(velocity, 0, 4));
    ClickBoxButton(m_Dialog, QDialogButtonBox::RejectRole);
    EXPECT_EQ(m_Dialog.result(), QDialog::Rejected);
    EXPECT_EQ(calc.GetZVSeries().PeakValue(), zvBefore);
    EXPECT_EQ(g_LastVelocitySelection, (WaveRowFlags{}));

    // Opened again, the choice still made.
    m_Dialog.show();
    ClickBoxButton(m_Dialog, QDialogButtonBox::AcceptRole);
    EXPECT_EQ(m_Dialog.result(), QDialog::Accepted);
    EXPECT_EQ(g_LastVelocitySelection, (WaveRowFlags{0, 1, 1, 1}));
    EXPECT_EQ(g_LastForceSelection, (WaveRowFlags{1, 1, 1, 1}));
    ASSERT_EQ(calc.GetCount(), rec.GetCount());
    const int peak = calc.GetZVSeries().PeakIndex();
    float zv = 0.0f;
    for (int k = 1; k < 4; ++k)
        zv += rec.GetAccelChannel(k)->GetZvData()[peak];
    EXPECT_NEAR(calc.GetZVSeries().ValueAt(peak), zv / 3.0f, 1e-3f * zv);
}

// The dialog the CASE Analysis command has just opened, or null. Anything
// else that came up modal is rejected, so that the command's run ends and
// the test can say what went wrong instead of waiting for ever.
WaveSelDlg* ModalWaveSelDlg()
{
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<WaveSelDlg*>(modal);
    if (dialog == nullptr) {
        if (auto* other = qobject_cast<QDialog*>(modal))
            other->reject();
    }
    return dialog;
}

// What one of the shown dialog's pictures draws, with the dialog at size.
std::unique_ptr<PlotLayoutRecorder> RecordPicture(WaveSelDlg& dialog, QWidget* (WaveSelDlg::*picture)() const,
                                                  QSize size = QSize(900, 700))
{
    dialog.resize(size);
    QApplication::processEvents();
    QWidget* shown = (dialog.*picture)();
    auto recorder = std::make_unique<PlotLayoutRecorder>(shown->width(), shown->height());
    shown->render(recorder.get());
    return recorder;
}

// The F-ZV picture of the dialog the CASE Analysis command opens has its
// axes: a vertical axis line over the plot's height (the time ticks and
// 2L/c marks hang on it). A plot that does not know the frame's mode draws
// none of them, only short strokes of text.
TEST(WaveSelDlgAxesTest, CombinedPictureHasItsAxes)
{
    auto frame = std::make_unique<FrameState>();
    sampleblow::LoadSampleBlow(*frame);
    frame->SetFunctionMode(FrameState::ModeOriginalWaves);
    QImage picture;
    QTimer::singleShot(0, qApp, [&picture] {
        WaveSelDlg* dialog = ModalWaveSelDlg();
        if (dialog == nullptr)
            return;
        dialog->resize(900, 700);
        QApplication::processEvents();
        picture = dialog->GetCombinedFrame()->grab().toImage();
        ClickBoxButton(*dialog, QDialogButtonBox::RejectRole);
    });
    EXPECT_FALSE(WaveSelDlg::RunForFrame(*frame, nullptr));
    ASSERT_FALSE(picture.isNull()) << "the dialog did not come up";
    int longestBlackRun = 0;
    for (int x = 0; x < picture.width(); ++x) {
        int run = 0;
        for (int y = 0; y < picture.height(); ++y) {
            run = picture.pixelColor(x, y) == QColor(Qt::black) ? run + 1 : 0;
            longestBlackRun = std::max(longestBlackRun, run);
        }
    }
    EXPECT_GT(longestBlackRun, picture.height() / 3);
}

// The F-ZV picture's labels as an engineer reads them: the legends above
// the curves, the time numbers and their names "T(/10ms)" and "2L/C" in rows
// below them, nothing over anything else or cut off, at the dialog's sizes
// on a 1366 x 768 and a 1920 x 1080 screen.
TEST(WaveSelDlgAxesTest, CombinedPictureLabelsStandOutsideTheCurves)
{
    auto frame = std::make_unique<FrameState>();
    sampleblow::LoadSampleBlow(*frame);
    frame->SetFunctionMode(FrameState::ModeOriginalWaves);
    for (const QSize dialogSize : {QSize(900, 700), QSize(1400, 1000)}) {
        SCOPED_TRACE(dialogSize.width());
        QStringList faults;
        bool shown = false;
        QTimer::singleShot(0, qApp, [&faults, &shown, dialogSize] {
            WaveSelDlg* dialog = ModalWaveSelDlg();
            shown = dialog != nullptr;
            if (dialog == nullptr)
                return;
            faults = PlotLayoutFaults(*RecordPicture(*dialog, &WaveSelDlg::GetCombinedFrame, dialogSize));
            ClickBoxButton(*dialog, QDialogButtonBox::RejectRole);
        });
        EXPECT_FALSE(WaveSelDlg::RunForFrame(*frame, nullptr));
        ASSERT_TRUE(shown) << "the dialog did not come up";
        EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
    }
}

// The F-ZV picture's value axis is numbered in the force unit, and its
// numbers stand at their values: the force curve's highest point, read off
// the numbers beside the axis, is the peak of the combined force that OK
// hands to the CASE analysis. The axis had no numbers at all.
TEST(WaveSelDlgAxesTest, CombinedPictureNumbersItsForceAxis)
{
    auto frame = std::make_unique<FrameState>();
    sampleblow::LoadSampleBlow(*frame);
    frame->SetFunctionMode(FrameState::ModeOriginalWaves);
    std::vector<std::pair<double, double>> ticks; // row, kN
    double peakRow = 1e9;
    bool unitShown = false;
    QTimer::singleShot(0, qApp, [&] {
        WaveSelDlg* dialog = ModalWaveSelDlg();
        if (dialog == nullptr)
            return;
        const std::unique_ptr<PlotLayoutRecorder> recorder = RecordPicture(*dialog, &WaveSelDlg::GetCombinedFrame);
        const int width = recorder->width();
        for (const PlotLayoutRecorder::Text& t : recorder->texts) {
            QString text = t.text;
            unitShown = unitShown || text.endsWith(QStringLiteral("(kN)"));
            text.remove(QStringLiteral("(kN)"));
            bool number = false;
            const double v = text.toDouble(&number);
            // The value numbers stand at the left edge; the time numbers
            // run along the foot.
            if (number && t.box.left() < width / 10.0 && v != 0.0)
                ticks.emplace_back(t.box.center().y(), v);
        }
        // The force is drawn first of the coloured curves.
        for (const PlotLayoutRecorder::Curve& c : recorder->curves) {
            if (c.points.size() > 2 && c.colour != QColor(Qt::black)) {
                for (const QPointF& p : c.points)
                    peakRow = std::min(peakRow, p.y());
                break;
            }
        }
        ClickBoxButton(*dialog, QDialogButtonBox::AcceptRole);
    });
    ASSERT_TRUE(WaveSelDlg::RunForFrame(*frame, nullptr));
    EXPECT_TRUE(unitShown) << "no number names its unit";
    ASSERT_GE(ticks.size(), 2u) << "the force axis has no numbers";
    std::sort(ticks.begin(), ticks.end());
    const auto [rowHigh, valueHigh] = ticks.front();
    const auto [rowLow, valueLow] = ticks.back();
    ASSERT_GT(valueHigh, valueLow);
    const double read = valueHigh + (rowHigh - peakRow) * (valueHigh - valueLow) / (rowLow - rowHigh);
    const double peak = frame->GetCaseCalc().GetForceSeries().PeakValue();
    // A row of the picture is worth a few kN; a text's middle is placed to
    // a pixel or two.
    EXPECT_NEAR(read, peak, 0.03 * peak);
}

// Each channel's picture is scaled to its own peak, so it carries its
// scale: a number in the force unit at its level on the picture. Read off
// it, the first strain channel's highest point is that channel's peak
// force in the record.
TEST(WaveSelDlgAxesTest, ChannelPicturesCarryTheirScale)
{
    auto frame = std::make_unique<FrameState>();
    sampleblow::LoadSampleBlow(*frame);
    frame->SetFunctionMode(FrameState::ModeOriginalWaves);
    const CStrainChannel* first = nullptr;
    for (int k = 0; k < CBlowRecord::kChannels && first == nullptr; ++k)
        if (frame->GetBlowRecord().GetStrainChannel(k)->HasCurveToShow())
            first = frame->GetBlowRecord().GetStrainChannel(k);
    ASSERT_NE(first, nullptr);
    const int samples = frame->GetBlowRecord().GetCount();
    const float* force = first->GetForceData();
    const double peak = *std::max_element(force, force + samples);
    ASSERT_LT(std::abs(force[0]), 0.01 * peak) << "the blow starts before its impact";

    double numberRow = -1.0, number = 0.0, zeroRow = -1.0, peakRow = 1e9;
    bool unitShown = false;
    QTimer::singleShot(0, qApp, [&] {
        WaveSelDlg* dialog = ModalWaveSelDlg();
        if (dialog == nullptr)
            return;
        const std::unique_ptr<PlotLayoutRecorder> recorder = RecordPicture(*dialog, &WaveSelDlg::GetForceFrame);
        // The first channel's picture is the panel's top row.
        const double rowBottom = recorder->height() / static_cast<double>(dialog->GetSelection().GetForceRowCount());
        for (const PlotLayoutRecorder::Text& t : recorder->texts) {
            if (t.box.center().y() > rowBottom || !t.text.endsWith(QStringLiteral("(kN)")))
                continue;
            unitShown = true;
            QString text = t.text;
            text.remove(QStringLiteral("(kN)"));
            bool ok = false;
            const double v = text.toDouble(&ok);
            if (ok && v > 0.0) {
                number = v;
                numberRow = t.box.center().y();
            }
        }
        for (const PlotLayoutRecorder::Curve& c : recorder->curves) {
            if (c.points.size() < 2 || c.points.front().y() > rowBottom)
                continue;
            // The curve starts before the impact, at zero force.
            if (c.colour != QColor(Qt::black) && zeroRow < 0.0) {
                zeroRow = c.points.front().y();
                for (const QPointF& p : c.points)
                    peakRow = std::min(peakRow, p.y());
            }
        }
        ClickBoxButton(*dialog, QDialogButtonBox::RejectRole);
    });
    EXPECT_FALSE(WaveSelDlg::RunForFrame(*frame, nullptr));
    ASSERT_TRUE(unitShown) << "the channel's picture names no unit";
    ASSERT_GT(number, 0.0) << "the channel's picture has no number";
    ASSERT_GT(zeroRow, numberRow) << "no zero line below the number";
    const double read = number * (zeroRow - peakRow) / (zeroRow - numberRow);
    // A row of a picture some 150 px high is worth about 1 % of its range;
    // a text's middle is placed to a pixel or two.
    EXPECT_NEAR(read, peak, 0.05 * peak);
}

// A blow with one channel of a kind: clicks there do nothing.
TEST(WaveSelDlgSingleRowTest, OneRowIgnoresClicks)
{
    auto frame = std::make_unique<FrameState>();
    sampleblow::LoadSampleBlow(*frame);
    CBlowRecord& rec = frame->GetBlowRecord();
    const float sample = 1.0f;
    CBlowRecord::ChannelSamples raw{&sample, nullptr, nullptr, nullptr};
    const CBlowRecord::ChannelFactors one{1.0f, 1.0f, 1.0f, 1.0f};
    const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
    ASSERT_TRUE(rec.Init(2400.0f, 4.0f, 4.0f, 0.2f, 19.0f, 1, 0.05f, 60.0f));
    rec.SetStrainData(raw, one, one, none, none);
    rec.SetAccelData({}, one, one, none, none);
    WaveSelDlg dialog;
    dialog.Init(nullptr, &rec, frame->GetTestParams());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(dialog.GetSelection().GetForceRowCount(), 1);
    QTest::mouseClick(dialog.GetForceFrame(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(dialog.GetSelection().IsForceRowChosen(0));
    EXPECT_EQ(dialog.GetSelection().GetVelocityRowCount(), 0);
    EXPECT_EQ(dialog.GetSelection().CountUsedVelocityRows(), 0);
}

} // namespace
