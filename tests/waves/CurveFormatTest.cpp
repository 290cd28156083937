// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CurveFormat.h"
#include "CurveFormatDlg.h"

#include "AppSettings.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Walks the length of `a` and indexes `b` at the same positions, so both tables must be the same
// size; it returns false at the first pen whose colour, style or width differs.
bool SamePens(const CurvePenTable& a, const CurvePenTable& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].color != b[i].color || a[i].style != b[i].style || a[i].width != b[i].width)
            return false;
    }
    return true;
}

// Keeps the pens and the sensor mode of one test from the next.
class CurveFormatTest : public ::testing::Test {
protected:
    // Puts back the pen table and sensor mode copied when the fixture was built, so a test that
    // stores pens or switches the sensor mode leaves nothing behind for the next test.
    void TearDown() override
    {
        g_DisplaySettings = m_pens;
        appSettings().m_nSensorMode = m_sensorMode;
    }
    // Copied in the member initialiser, which runs before the test body, so the copy holds the
    // pens as they were before the test changed anything.
    CurvePenTable m_pens = g_DisplaySettings;
    int m_sensorMode = appSettings().m_nSensorMode;
    // Keeps the interface in English while the fixture lives, which the English captions these
    // tests expect depend on.
    LanguageScope m_language{kEnglish};
};

} // namespace

TEST_F(CurveFormatTest, OkWithoutChangesLeavesEveryPenEqual)
{
    // Odd values in every pen, so that a row storing into the wrong pen shows.
    for (int i = 0; i < kCurvePenCount; ++i)
        g_DisplaySettings[static_cast<std::size_t>(i)] = PenDefinition{static_cast<ColorRef>(0x010203 * (i + 1)), i % 2, i % 5 + 1};
    // Taken after the fill, so each pen in the snapshot has its own values, e.g. pen 2 has colour
    // 0x030609, style 0 and width 3.
    const CurvePenTable before = g_DisplaySettings;
    // Kind 0 runs the case dialog; kind 1 runs the original-wave dialog, whose tab callback always
    // returns 5.
    for (int kind = 0; kind < 2; ++kind) {
        std::unique_ptr<CSetCurveParaDlg> dialog;
        if (kind == 0)
            dialog = std::make_unique<CSetCaseCurveParaDlg>();
        else
            dialog = std::make_unique<CSetOrgCurveParaDlg>([] { return 5; });
        // An unchanged OK must still emit penStored exactly once for each dialog.
        QSignalSpy stored(dialog.get(), &CSetCurveParaDlg::penStored);
        dialog->show();
        ClickBoxButton(*dialog, QDialogButtonBox::AcceptRole);
        EXPECT_TRUE(SamePens(before, g_DisplaySettings)) << kind;
        EXPECT_EQ(stored.count(), 1);
    }
}

TEST_F(CurveFormatTest, RowWaveDownEditsPenThreeAndRowWaveUpPenTwo)
{
    // Rows 2 and 3 map to each other's pens, so an edit in the Curve WD row must land in
    // g_DisplaySettings[3].
    EXPECT_EQ(CurveRowPen(2), 3);
    EXPECT_EQ(CurveRowPen(3), 2);
    CSetCaseCurveParaDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.rowLabel(2)->text(), QStringLiteral("Curve WD"));
    const CurvePenTable before = g_DisplaySettings;
    dialog.colourButton(2)->SetColor(0x00AB12);
    dialog.styleList(2)->setCurrentIndex(1);
    // Width index 4 is stored as width 5, because a stored width is its list index plus one.
    dialog.widthList(2)->setCurrentIndex(4);
    ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
    EXPECT_EQ(g_DisplaySettings[3].color, 0x00AB12u);
    EXPECT_EQ(g_DisplaySettings[3].style, 1);
    EXPECT_EQ(g_DisplaySettings[3].width, 5);
    // Pen 2 and every other pen are untouched.
    g_DisplaySettings[3] = before[3];
    EXPECT_TRUE(SamePens(before, g_DisplaySettings));
}

// Default changes only the dialog's controls; g_DisplaySettings stays as it was until OK stores
// the defaults.
TEST_F(CurveFormatTest, DefaultPutsTheDefaultPensInOnlyOnOk)
{
    CSetOrgCurveParaDlg dialog([] { return 0; });
    dialog.show();
    const CurvePenTable before = g_DisplaySettings;
    auto* defaultButton = dialog.findChild<QPushButton*>(QStringLiteral("Default"));
    ASSERT_NE(defaultButton, nullptr);
    QTest::mouseClick(defaultButton, Qt::LeftButton);
    EXPECT_TRUE(SamePens(before, g_DisplaySettings));
    ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
    // The defaults are taken from DefaultCurvePens rather than written out, so only the few pens
    // checked below are fixed by value.
    const CurvePenTable defaults = DefaultCurvePens();
    EXPECT_TRUE(SamePens(defaults, g_DisplaySettings));
    EXPECT_EQ(g_DisplaySettings[0].color, 0x960000u); // RGB(0, 0, 150)
    EXPECT_EQ(g_DisplaySettings[0].style, PenSolid);
    EXPECT_EQ(g_DisplaySettings[0].width, 1);
    EXPECT_EQ(g_DisplaySettings[14].color, 0x000096u); // RGB(150, 0, 0)
    EXPECT_EQ(g_DisplaySettings[14].width, 1);
    // Rows WD and WU are crossed in the defaults too: row 3 (pen 2) is red, width 2.
    EXPECT_EQ(defaults[2].color, 0x000096u);
    EXPECT_EQ(defaults[2].width, 2);
    EXPECT_EQ(defaults[3].color, 0x960000u);
    EXPECT_EQ(defaults[9].color, 0x0000FFu);
}

TEST_F(CurveFormatTest, CaptionsFollowTheShownTabAndSensorMode)
{
    struct Case {
        int tab;
        int sensorMode;
        const char* average;
        const char* channel1;
        const char* first;
        const char* second;
    };
    // Each case gives a tab and a sensor mode, and the captions expected in rows 9, 10, 14 and 15.
    // Whether a caption is in English or Chinese, and which quantities it names, depend on both
    // values.
    const Case cases[] = {
        {0, 0, "Curve FAvg", "Curve F1", "Curve Vi(V-D)", "Curve Di(V-D)"},
        {2, 0, "曲线 FAvg", "曲线 F1", "Curve Vi(V-D)", "Curve Di(V-D)"},
        {3, 1, "曲线 VAvg", "曲线 V1", "Curve Vi(V-D)", "Curve Di(V-D)"},
        {4, 0, "Curve FAvg", "Curve F1", "曲线 Vi (V-D)", "曲线 Di (V-D)"},
        {5, 0, "Curve FAvg", "Curve F1", "曲线 Ai (a-ε)", "曲线 εi (a-ε)"},
        {5, 1, "Curve FAvg", "Curve F1", "曲线 A1(2)(a-a)", "曲线 A3(4)(a-a)"},
        {6, 0, "Curve FAvg", "Curve F1", "曲线 Fi (F-ε)", "曲线 εi (F-ε)"},
        {6, 1, "Curve FAvg", "Curve F1", "曲线 F1(2)(F-a)", "曲线 A3(4)(F-a)"},
    };
    for (const Case& c : cases) {
        appSettings().m_nSensorMode = c.sensorMode;
        // The callback captures the case by reference, so the dialog asks for its tab through it
        // and not from a stored number.
        CSetOrgCurveParaDlg dialog([&c] { return c.tab; });
        const QString where = QStringLiteral("tab %1 mode %2").arg(c.tab).arg(c.sensorMode);
        EXPECT_EQ(dialog.rowLabel(9)->text(), QString::fromUtf8(c.average)) << where.toStdString();
        EXPECT_EQ(dialog.rowLabel(10)->text(), QString::fromUtf8(c.channel1)) << where.toStdString();
        EXPECT_EQ(dialog.rowLabel(14)->text(), QString::fromUtf8(c.first)) << where.toStdString();
        EXPECT_EQ(dialog.rowLabel(15)->text(), QString::fromUtf8(c.second)) << where.toStdString();
        // Channels 3 and 4 of the averaged pages have no row here.
        EXPECT_EQ(dialog.rowLabel(12), nullptr);
        EXPECT_EQ(dialog.rowLabel(13), nullptr);
    }
    // The tab is asked again at every activation.
    int tab = 2;
    // The callback captures `tab` by reference, so changing it after construction and calling
    // UpdateCurveLabels shows the caption for tab 3. The loop above left the sensor mode at 1,
    // which matches the case {3, 1} caption "曲线 VAvg".
    CSetOrgCurveParaDlg dialog([&tab] { return tab; });
    tab = 3;
    dialog.UpdateCurveLabels();
    EXPECT_EQ(dialog.rowLabel(9)->text(), QStringLiteral("曲线 VAvg"));
}

// Style and width choices that have not yet been stored must outlast a caption refresh and an
// ActivationChange event. On OK, width index 3 is then stored as width 4, and every other pen
// stays unchanged.
TEST_F(CurveFormatTest, AChoiceNotYetStoredSurvivesActivation)
{
    CSetOrgCurveParaDlg dialog([] { return 6; });
    dialog.show();
    dialog.styleList(15)->setCurrentIndex(1);
    dialog.widthList(15)->setCurrentIndex(3);
    dialog.UpdateCurveLabels();
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(&dialog, &activation);
    EXPECT_EQ(dialog.styleList(15)->currentIndex(), 1);
    EXPECT_EQ(dialog.widthList(15)->currentIndex(), 3);
    const CurvePenTable before = g_DisplaySettings;
    ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
    EXPECT_EQ(g_DisplaySettings[15].style, 1);
    EXPECT_EQ(g_DisplaySettings[15].width, 4);
    g_DisplaySettings[15] = before[15];
    EXPECT_TRUE(SamePens(before, g_DisplaySettings));
}

TEST_F(CurveFormatTest, WidthListOffersFiveWidthsIndexedByWidthLessOne)
{
    // A new list is already filled, so calling FillItems again must not add a second set of
    // entries.
    CColorPickerCB list;
    list.FillItems(); // a second fill adds nothing
    ASSERT_EQ(list.count(), kCurveWidthCount);
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(list.itemText(i), QString::number(i + 1));
    // Width 1 has index 0 and index 4 gives width 5, which matches the item texts "1" to "5"
    // checked above.
    EXPECT_EQ(CurveWidthIndex(1), 0);
    EXPECT_EQ(CurveWidthFromIndex(4), 5);
}

TEST_F(CurveFormatTest, ColourButtonTakesOnlyAChosenColour)
{
    CColorPicker button;
    QSignalSpy changed(&button, &CColorPicker::colourChanged);
    // SetColor emits colourChanged once, which is the baseline for the counts below.
    button.SetColor(0x123456);
    EXPECT_EQ(button.GetColor(), 0x123456u);
    EXPECT_EQ(changed.count(), 1);

    // Cancelled colour dialog, and a plain release whose flags are no colour.
    button.SetChooser([](ColorRef) { return std::optional<ColorRef>(); });
    button.resize(60, 22);
    // With the chooser returning no colour, neither the click nor the bare release may change the
    // colour or emit the signal.
    QTest::mouseClick(&button, Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(button.GetColor(), 0x123456u);
    EXPECT_EQ(changed.count(), 1);

    // A chooser that returns a colour makes a plain click store it and emit a second
    // colourChanged.
    button.SetChooser([](ColorRef) { return std::optional<ColorRef>(0x00FF00); });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.GetColor(), 0x00FF00u);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(CurveFormatTest, PensAreKeptInTheSettingsAndBadEntriesAreSkipped)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Tarvex.ini"));
    CurvePenTable written = DefaultCurvePens();
    written[3] = PenDefinition{0x00C8FF, 1, 5};
    {
        QSettings settings(path, QSettings::IniFormat);
        WriteCurvePens(settings, written);
        // Each of Pen4 to Pen8 breaks one rule: a width of 9, a first field of 256, a style of 2,
        // a non-number, and only three fields.
        settings.setValue(QStringLiteral("Curve Format/Pen4"), QStringLiteral("1,2,3,0,9"));   // width out of range
        settings.setValue(QStringLiteral("Curve Format/Pen5"), QStringLiteral("256,0,0,0,1")); // no colour
        settings.setValue(QStringLiteral("Curve Format/Pen6"), QStringLiteral("1,2,3,2,1"));   // no style
        settings.setValue(QStringLiteral("Curve Format/Pen7"), QStringLiteral("1,2,x,0,1"));
        settings.setValue(QStringLiteral("Curve Format/Pen8"), QStringLiteral("1,2,3"));
    }
    // `read` starts zeroed and InitCurvePens fills it; `start` records those values, which every
    // rejected entry must leave as they are.
    CurvePenTable read{};
    InitCurvePens(read);
    const CurvePenTable start = read;
    QSettings settings(path, QSettings::IniFormat);
    ReadCurvePens(settings, read);
    // Pen 3 was written with non-default values, so reading it back shows that a valid entry
    // replaces the starting pen.
    EXPECT_EQ(read[3].color, 0x00C8FFu);
    EXPECT_EQ(read[3].style, 1);
    EXPECT_EQ(read[3].width, 5);
    EXPECT_EQ(read[0].color, written[0].color);
    for (std::size_t pen = 4; pen <= 8; ++pen) {
        EXPECT_EQ(read[pen].color, start[pen].color) << pen;
        EXPECT_EQ(read[pen].width, start[pen].width) << pen;
    }
}
