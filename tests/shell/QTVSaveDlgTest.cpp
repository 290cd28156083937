// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "QTVSaveDlg.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "FileDialogAnswer.h"
#include "FileDialogs.h"
#include "FrameState.h"
#include "UiLanguageScope.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A record whose channels hold data where the bit of the mask is set:
// channel k a sine of k + 1 periods, so that each one draws differently.
std::unique_ptr<CBlowRecord> Record(unsigned accelMask, unsigned strainMask)
{
    auto rec = std::make_unique<CBlowRecord>();
    // Init must succeed before any channel data is set; EXPECT_TRUE reports a failure but still
    // returns the record, so later checks show what went wrong.
    EXPECT_TRUE(rec->Init(2400.0f, 4.0f, 3.8f, 0.2f, 19.0f, 512, 0.05f, 60.0f));
    std::array<std::vector<float>, 4> samples;
    CBlowRecord::ChannelSamples raw{};
    CBlowRecord::ChannelFactors accelOn{}, strainOn{};
    const CBlowRecord::ChannelFactors one{1.0f, 1.0f, 1.0f, 1.0f};
    const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
    for (std::size_t k = 0; k < 4; ++k) {
        samples[k].resize(512);
        for (std::size_t i = 0; i < 512; ++i)
            samples[k][i] = std::sin(6.2831853f * static_cast<float>((k + 1) * i) / 512.0f);
        raw[k] = samples[k].data();
        // Bit k of the mask switches channel k on with 1.0 or off with 0.0: 0b1010 gives {0, 1, 0,
        // 1}, so only channels 1 and 3 hold data.
        accelOn[k] = ((accelMask >> k) & 1u) != 0 ? 1.0f : 0.0f;
        strainOn[k] = ((strainMask >> k) & 1u) != 0 ? 1.0f : 0.0f;
    }
    // Both kinds get the same samples and factor sets; the masks alone decide which channels count
    // as holding data.
    rec->SetAccelData(raw, accelOn, one, none, none);
    rec->SetStrainData(raw, strainOn, one, none, none);
    return rec;
}

// Collects the texts in row order, so a whole list can be compared in one expectation.
QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Counts exact QRgb matches only, so blended shades next to a curve are not counted.
int CountColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(QTVSaveDlgTest, OffersTheChannelsThatHoldData)
{
    LanguageScope english(kEnglish);
    // Acceleration mask 0b1010 turns on A2 and A4 (channels 1 and 3); strain 0b1111 turns on all
    // four.
    const auto rec = Record(0b1010, 0b1111);
    QTVSaveDlg dialog;
    dialog.SetBlowRecord(rec.get());

    EXPECT_EQ(dialog.windowTitle(), "QTVCH Select");
    EXPECT_EQ(dialog.GetStrainList(), (std::array<int, 4>{0, 1, 2, 3}));
    // The list holds channel numbers, not rows, padded with -1 up to four entries.
    EXPECT_EQ(dialog.GetAccelList(), (std::array<int, 4>{1, 3, -1, -1}));
    EXPECT_EQ(Items(dialog.GetComboBox(QTVSaveDlg::F1)), QStringList({"E1 Data", "E2 Data", "E3 Data", "E4 Data"}));
    EXPECT_EQ(Items(dialog.GetComboBox(QTVSaveDlg::ZV2)), QStringList({"A2 Data", "A4 Data"}));
    // The second box of each pair starts on the second channel.
    EXPECT_EQ(dialog.GetChosenChannel(QTVSaveDlg::F1), 0);
    EXPECT_EQ(dialog.GetChosenChannel(QTVSaveDlg::F2), 1);
    EXPECT_EQ(dialog.GetChosenChannel(QTVSaveDlg::ZV1), 1);
    // ZV2 takes the second acceleration entry, channel 3, not row 1.
    EXPECT_EQ(dialog.GetChosenChannel(QTVSaveDlg::ZV2), 3);
    EXPECT_EQ(dialog.GetSaveButton()->text(), "Save");
    // The title comparison relies on findChildren returning the group boxes in the order they were
    // created.
    const QList<QGroupBox*> groups = dialog.findChildren<QGroupBox*>();
    QStringList titles;
    for (const QGroupBox* g : groups)
        titles << g->title();
    EXPECT_EQ(titles, QStringList({"F1-CH Data Select", "F2-CH Data Select", "ZV1-CH Data Select",
                                   "ZV2-CH Data Select"}));
}

// One channel of each kind: both boxes of the pair offer and choose it.
TEST(QTVSaveDlgTest, OneChannelServesBothBoxesOfItsPair)
{
    LanguageScope chinese(kChinese);
    // Only A3 (channel 2) and ε1 (channel 0) hold data, so each pair has one channel.
    const auto rec = Record(0b0100, 0b0001);
    QTVSaveDlg dialog;
    dialog.SetBlowRecord(rec.get());
    EXPECT_EQ(dialog.windowTitle(), "另存为数据通道选择");
    EXPECT_EQ(Items(dialog.GetComboBox(QTVSaveDlg::F1)), QStringList({"ε1通道数据"}));
    EXPECT_EQ(Items(dialog.GetComboBox(QTVSaveDlg::F2)), QStringList({"ε1通道数据"}));
    EXPECT_EQ(Items(dialog.GetComboBox(QTVSaveDlg::ZV1)), QStringList({"A3通道数据"}));
    EXPECT_EQ(dialog.GetChosenChannel(QTVSaveDlg::F1), 0);
    EXPECT_EQ(dialog.GetChosenChannel(QTVSaveDlg::F2), 0);
    EXPECT_EQ(dialog.GetChosenChannel(QTVSaveDlg::ZV1), 2);
    // With no second channel, ZV2 falls back to the only one, channel 2, as F2 falls back to 0.
    EXPECT_EQ(dialog.GetChosenChannel(QTVSaveDlg::ZV2), 2);
}

// The previews draw the chosen channel in the pair's colour; a box without
// any channel stays blank, and a new choice draws another curve.
TEST(QTVSaveDlgTest, PreviewsDrawTheChosenChannel)
{
    LanguageScope english(kEnglish);
    FrameState frame;
    // The previews are drawn for a frame in this mode, passed as the dialog's second argument.
    frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    // Strain channels 0 and 1 hold data, so F2 starts on ε2 and draws a different curve from F1.
    const auto rec = Record(0b0001, 0b0011);
    QTVSaveDlg dialog(nullptr, &frame);
    dialog.SetBlowRecord(rec.get());
    const QSize size(240, 120);
    const QRgb blue = qRgb(0, 0, 150);
    const QRgb red = qRgb(150, 0, 0);

    const QImage f1 = dialog.RenderPreview(QTVSaveDlg::F1, size);
    EXPECT_EQ(f1.size(), size);
    // A threshold rather than an exact count keeps the check independent of the curve's exact
    // shape.
    EXPECT_GT(CountColour(f1, blue), 100);
    EXPECT_EQ(CountColour(f1, red), 0);
    const QImage zv = dialog.RenderPreview(QTVSaveDlg::ZV1, size);
    EXPECT_GT(CountColour(zv, red), 100);
    EXPECT_EQ(CountColour(zv, blue), 0);

    const QImage f2 = dialog.RenderPreview(QTVSaveDlg::F2, size);
    EXPECT_NE(f2, f1);
    dialog.GetComboBox(QTVSaveDlg::F2)->setCurrentIndex(0);
    // Once F2 also shows ε1, its picture matches F1's pixel for pixel, because both boxes belong
    // to the same pair.
    EXPECT_EQ(dialog.RenderPreview(QTVSaveDlg::F2, size), f1);

    const auto empty = Record(0, 0b0001);
    // Setting a new record rebuilds the lists; this one has no acceleration channel, so ZV1
    // chooses -1.
    dialog.SetBlowRecord(empty.get());
    const QImage blank = dialog.RenderPreview(QTVSaveDlg::ZV1, size);
    EXPECT_EQ(CountColour(blank, qRgb(255, 255, 255)), size.width() * size.height());
    EXPECT_EQ(dialog.GetChosenChannel(QTVSaveDlg::ZV1), -1);

    // Painting on screen goes through the same pictures.
    dialog.show();
    // repaint paints at once; the test checks only that painting on screen runs.
    dialog.GetPreview(QTVSaveDlg::F1)->repaint();
}

// Save asks for the file with the program's filters; the typed extension
// decides the format, the boxes the channels.
TEST(QTVSaveDlgTest, SaveTakesTheChosenFileAndChannels)
{
    LanguageScope english(kEnglish);
    const int savedMode = appSettings().m_nSensorMode;
    // Changed for this test and restored right after the click, before any ASSERT can leave the
    // test early.
    appSettings().m_nSensorMode = 1;
    // Strain mask 0b0110 offers ε2 and ε3 (channels 1 and 2); all four acceleration channels hold
    // data.
    const auto rec = Record(0b1111, 0b0110);
    QTVSaveDlg dialog;
    dialog.SetBlowRecord(rec.get());
    dialog.SetFilterIndex(3);
    // Row 3 of ZV1 is A4, channel 3.
    dialog.GetComboBox(QTVSaveDlg::ZV1)->setCurrentIndex(3);
    dialog.show();
    {
        // An empty answer stands for a cancelled file dialog; it is kept to this block, so only
        // the first click meets it.
        FileDialogAnswer cancel{QString()};
        QTest::mouseClick(dialog.GetSaveButton(), Qt::LeftButton);
        EXPECT_EQ(cancel.asked.size(), 1u);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(dialog.isVisible()) << "a cancelled file dialog leaves the choice open";
        // A cancel changes neither the result nor the remembered filter.
        EXPECT_EQ(dialog.GetFilterIndex(), 3);
    }
    // The engineer picks the second filter and a name.
    FileDialogAnswer files([](FileDialogs::Request& request) {
        // The engineer's choice of filter is written back into the request.
        request.filterIndex = 2;
        return QStringLiteral("/data/piles/P7.vmd");
    });
    QTest::mouseClick(dialog.GetSaveButton(), Qt::LeftButton);
    appSettings().m_nSensorMode = savedMode;

    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_TRUE(files.asked[0].save);
    EXPECT_EQ(files.asked[0].filters, FileDialogs::SaveAsFilters(g_UiLanguage));
    // Offered the remembered filter; the one chosen is remembered next.
    EXPECT_EQ(files.asked[0].filterIndex, 3);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetFilterIndex(), 2);
    const SaveAsChoice& choice = dialog.GetChoice();
    EXPECT_EQ(choice.m_nFormat, SaveAsChoice::Vmd);
    // The typed lower-case .vmd selects the Vmd format and a target path ending .VMD2.
    EXPECT_EQ(choice.GetTargetPath(), "/data/piles/P7.VMD2");
    EXPECT_EQ(choice.m_nStrainF1, 1);
    // F1 takes the first strain entry (1) and F2 the second (2).
    EXPECT_EQ(choice.m_nStrainF2, 2);
    EXPECT_EQ(choice.m_nAccelZv1, 3);
    // ZV2 keeps its default, the second acceleration channel, channel 1.
    EXPECT_EQ(choice.m_nAccelZv2, 1);
}
