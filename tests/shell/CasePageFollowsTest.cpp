// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The CASE page shows the computation as it stands: a pile parameter
// changed in Pile Setting or typed in the side panel shows at once, and a
// Filter dialog cancelled changes nothing.
#include "AppSettings.h"
#include "CCaseAnTabView.h"
#include "CCaseBaseDlg.h"
#include "CCaseResTabView.h"
#include "CMainFrame.h"
#include "CPILEINFODlg.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "FilterDlg.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "PileSetDlg.h"
#include "SWTabView.h"
#include "SideInfoView.h"
#include "TestParamBlock.h"
#include "TestPaths.h"
#include "../support/FrameCommand.h"
#include "../support/ShownButtons.h"
#include "../support/UiLanguageScope.h"
#include "../support/WhenDialogOpens.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int kFmxRow = 0;
constexpr int kCapacityRow = 9;
constexpr int kBetaRow = 10;

class CaseFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings();
        SWTabView::InstallInto(m_Frame);
        m_pCase = CCaseAnTabView::InstallInto(m_Frame);
        CCaseResTabView::InstallInto(m_Frame);
        m_Frame.resize(1366, 768);
        m_Frame.show();
        ASSERT_TRUE(m_Frame.OpenDataFile(QString::fromStdString(Sample("P12.cas"))));
        ASSERT_EQ(m_Frame.GetFunctionMode(), FrameState::ModeCaseAnalysis);
    }
    void TearDown() override { appSettings() = AppSettings(); }

    CCaseBaseDlg& Page() { return *m_pCase->GetPage(m_pCase->currentPage()); }
    std::string Value(int row) { return Page().GetInfoEdit(row)->text().toStdString(); }
    float Number(int row) { return Page().GetInfoEdit(row)->text().toFloat(); }
    QImage Picture() { return Page().GetPlotFrame()->grab().toImage(); }
    // What the page shows when it is brought up afresh: another tab, then
    // this one again.
    QImage PictureAfterTabSwitch()
    {
        const int shown = m_pCase->currentPage();
        m_pCase->selectPage((shown + 1) % 4);
        m_pCase->selectPage(shown);
        return Picture();
    }

    LanguageScope m_English{kEnglish};
    RecordingMessageSink m_Sink;
    CMainFrame m_Frame;
    CCaseAnTabView* m_pCase = nullptr;
};

void TypeInto(QDialog& dialog, const char* name, const char* text)
{
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

} // namespace

// Cancel in the Filter dialog with nothing filtered rebuilt the CASE input
// from the blow and dropped the analysis stored in the .cas: RSP went from
// 2014.04 to 1808.85 kN, BETA from 0.61 to 0.62 and the time axis moved.
TEST_F(CaseFrame, FilterCancelledUntouchedLeavesTheStoredAnalysis)
{
    for (const int command : {CommandIds::kForceFilter, CommandIds::kVelocityFilter}) {
        SCOPED_TRACE(command);
        const std::string capacity = Value(kCapacityRow);
        const std::string beta = Value(kBetaRow);
        const QImage picture = Picture();
        WhenDialogOpens<FilterDlg>([](FilterDlg& dialog) { ClickShownButton(dialog, QStringLiteral("Cancel")); });
        RunFrameCommand(m_Frame, command);
        EXPECT_EQ(Value(kCapacityRow), capacity);
        EXPECT_EQ(Value(kBetaRow), beta);
        EXPECT_TRUE(Picture() == picture);
    }
}

// Filter pressed, seen, then Cancel: the blow got its unfiltered waves back,
// but the page showed them combined anew from the blow, no longer the
// analysis stored in P12.cas (its waves, markers and class). Cancel throws
// the filtering away and leaves what was shown.
TEST_F(CaseFrame, FilterPressedThenCancelledLeavesTheStoredAnalysis)
{
    for (const int command : {CommandIds::kForceFilter, CommandIds::kVelocityFilter}) {
        SCOPED_TRACE(command);
        const std::string capacity = Value(kCapacityRow);
        const std::string beta = Value(kBetaRow);
        const QImage picture = Picture();
        QImage whileOpen;
        WhenDialogOpens<FilterDlg>([&](FilterDlg& dialog) {
            // A 200 Hz low-pass rounds the 6 ms pulse off visibly.
            TypeInto(dialog, "edit1090", "0");
            TypeInto(dialog, "edit1091", "200");
            ClickShownButton(dialog, QStringLiteral("Filter"));
            whileOpen = Picture();
            ClickShownButton(dialog, QStringLiteral("Cancel"));
        });
        RunFrameCommand(m_Frame, command);
        EXPECT_FALSE(whileOpen == picture) << "the filtered waves were not shown";
        EXPECT_EQ(Value(kCapacityRow), capacity);
        EXPECT_EQ(Value(kBetaRow), beta);
        EXPECT_TRUE(Picture() == picture);
    }
}

// Pile Setting's side a from 0.4 to 0.5 m made the area 0.2 m² in the side
// panel while the page kept FMX 3451.53 kN and the old curves until a tab
// switch showed 4314.42. The force comes from the strain through the area,
// so FMX follows the area's ratio, at once, and the page is the one a tab
// switch shows.
TEST_F(CaseFrame, PileSettingShowsOnTheCasePageAtOnce)
{
    const float area = m_Frame.frameState().GetTestParams().area;
    const float fmx = Number(kFmxRow);
    WhenDialogOpens<PileSetDlg>([](PileSetDlg& dialog) {
        // The first side, typed a quarter longer.
        QLineEdit* side = dialog.GetField(0);
        const float a = side->text().toFloat();
        QTest::keyClick(side, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(side, QString::number(static_cast<double>(a * 1.25f), 'f', 3));
        QTest::mouseClick(dialog.GetCalculateButton(), Qt::LeftButton);
        ClickShownButton(dialog, QStringLiteral("OK"));
    });
    RunFrameCommand(m_Frame, CommandIds::kPileSetting);
    const float newArea = m_Frame.frameState().GetTestParams().area;
    ASSERT_GT(newArea, area * 1.1f);
    // Two decimals shown: within one unit of the last digit.
    EXPECT_NEAR(Number(kFmxRow), fmx * newArea / area, 0.01f + fmx * 1e-4f);
    const QImage shown = Picture();
    EXPECT_TRUE(shown == PictureAfterTabSwitch());
}

// An area typed in the side panel of P12.cas updated the numbers, but the
// curves kept the old force scale.
TEST_F(CaseFrame, AnAreaTypedInTheSidePanelShowsOnTheCasePageAtOnce)
{
    auto& panel = *static_cast<SideInfoView*>(m_Frame.GetSidePanel());
    panel.GetProjectTab()->setCurrentIndex(1);
    QLineEdit* areaField = panel.GetPilePage()->findChild<QLineEdit*>(QStringLiteral("Area"));
    ASSERT_NE(areaField, nullptr);
    const float area = m_Frame.frameState().GetTestParams().area;
    const float fmx = Number(kFmxRow);
    areaField->setFocus();
    QTest::keyClick(areaField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(areaField, QString::number(static_cast<double>(area * 1.5f), 'f', 4));
    QTest::keyClick(areaField, Qt::Key_Return);
    const float newArea = m_Frame.frameState().GetTestParams().area;
    ASSERT_NEAR(newArea, area * 1.5f, 1e-4f);
    EXPECT_NEAR(Number(kFmxRow), fmx * newArea / area, 0.01f + fmx * 1e-4f);
    const QImage shown = Picture();
    EXPECT_TRUE(shown == PictureAfterTabSwitch());
}
