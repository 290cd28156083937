// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Windows on a screen smaller than they were laid out for (a 1024 x 640
// laptop): what must be clicked stays on the screen.
#include "AppSettings.h"
#include "CCaseAnTabView.h"
#include "CCaseResTabView.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "BtmSetTabPage.h"
#include "CTvxAnView.h"
#include "ModelSetPage.h"
#include "CTvxResTabView.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "SWTabView.h"
#include "SideInfoView.h"
#include "TestPaths.h"
#include "WaveSelDlg.h"
#include "../support/FrameCommand.h"
#include "../support/ShownButtons.h"
#include "../support/UiLanguageScope.h"
#include "../support/WhenDialogOpens.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

// The desktop's interface font for a scope: a Chinese desktop often sets
// its CJK face, whose average character is an ideograph, twice a letter.
struct DesktopFontScope {
    explicit DesktopFontScope(const QString& family) : before(QApplication::font())
    {
        if (family.isEmpty())
            return;
        QFont font = before;
        font.setFamilies({family});
        QApplication::setFont(font);
    }
    ~DesktopFontScope() { QApplication::setFont(before); }
    DesktopFontScope(const DesktopFontScope&) = delete;
    DesktopFontScope& operator=(const DesktopFontScope&) = delete;
    QFont before;
};

} // namespace

// Wave Select, the way into the CASE analysis, was a fixed 640 x 670 and
// put OK and Cancel below a 1024 x 640 screen; laid out in a CJK interface
// font it was 1,240 pixels wide.
TEST(SmallScreenTest, WaveSelectKeepsOkAndCancelOnTheScreen)
{
    for (const auto& [language, desktopFont] : {std::pair{kEnglish, QString()}, std::pair{kChinese, QString()},
                                                std::pair{kEnglish, QStringLiteral("Noto Sans CJK SC")},
                                                std::pair{kChinese, QStringLiteral("Noto Sans CJK SC")}}) {
        SCOPED_TRACE(desktopFont.toStdString() + (language == kChinese ? " Chinese" : " English"));
        const DesktopFontScope font{desktopFont};
        const LanguageScope scope{language};
        appSettings() = AppSettings();
        RecordingMessageSink sink;
        CMainFrame frame;
        SWTabView::InstallInto(frame);
        CCaseAnTabView::InstallInto(frame);
        frame.SetWaveSelectRunner(&WaveSelDlg::RunForFrame);
        frame.show();
        ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
        const QRect screen = frame.screen()->availableGeometry();
        bool seen = false;
        WhenDialogOpens<WaveSelDlg>([&](WaveSelDlg& dialog) {
            seen = true;
            // It can be made as small as a 1024 x 640 screen less a title
            // bar and a panel of the desktop.
            EXPECT_LE(dialog.minimumSizeHint().width(), 1024);
            EXPECT_LE(dialog.minimumSizeHint().height(), 640 - 40 - 30);
            for (QPushButton* button : dialog.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>()) {
                SCOPED_TRACE(button->text().toStdString());
                const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
                EXPECT_TRUE(button->isVisible());
                EXPECT_TRUE(screen.contains(onScreen));
            }
            ClickBoxButton(dialog, QDialogButtonBox::RejectRole);
            // Without a Cancel to click the dialog would hold the command.
            if (dialog.isVisible())
                dialog.close();
        });
        RunFrameCommand(frame, CommandIds::kCaseAnalysis);
        EXPECT_TRUE(seen);
    }
}

namespace {

// Every box under root that the engineer reads or types in, shown, whose
// rectangle some holder between it and stop cuts.
QStringList CutBoxes(QWidget* root, const QWidget* stop)
{
    QStringList cut;
    for (QWidget* box : root->findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(box) != nullptr || qobject_cast<QComboBox*>(box) != nullptr
                           || qobject_cast<QAbstractSpinBox*>(box) != nullptr
                           || qobject_cast<QPlainTextEdit*>(box) != nullptr;
        // A spin box's or combo box's own text field is part of its box.
        if (!input || !box->isVisible() || qobject_cast<QAbstractSpinBox*>(box->parentWidget()) != nullptr
            || qobject_cast<QComboBox*>(box->parentWidget()) != nullptr)
            continue;
        QRect rect = box->rect();
        for (QWidget* holder = box; holder != stop && holder->parentWidget() != nullptr; holder = holder->parentWidget()) {
            rect.translate(holder->pos());
            if (!holder->parentWidget()->rect().contains(rect))
                cut << QString::fromLatin1(box->metaObject()->className()) + QLatin1Char(' ') + box->objectName()
                           + QStringLiteral(" in ") + QString::fromLatin1(holder->parentWidget()->metaObject()->className());
            if (holder->parentWidget() == stop)
                break;
        }
    }
    return cut;
}

} // namespace

// The default settings, in place before the frame is made.
struct DefaultSettings {
    DefaultSettings() { appSettings() = AppSettings(); }
};

// The program's frame with the views of the CASE analysis and the signal
// matching, on the default settings.
struct CasesAndMatching : DefaultSettings {
    CasesAndMatching()
    {
        SWTabView::InstallInto(frame);
        CCaseAnTabView::InstallInto(frame);
        CCaseResTabView::InstallInto(frame);
        match = CTvxAnView::InstallInto(frame);
        CTvxResTabView::InstallInto(frame, match);
    }
    RecordingMessageSink sink;
    CMainFrame frame;
    CTvxAnView* match = nullptr;
};

// At 1024 x 640 the side panel's Result Info shrank to one clipped row and
// the Js box of HOLVAN's Bottom Set page was cut by the tab's frame. Every
// box of the side panel is whole inside the panel's scrolling content (so
// that scrolling reaches it), and every box of HOLVAN's two tabs is whole
// on its page, in either language.
TEST(SmallScreenTest, SidePanelAndHolvanTabsKeepEveryBoxWhole)
{
    for (const int language : {kEnglish, kChinese}) {
        SCOPED_TRACE(language);
        const LanguageScope scope{language};
        CasesAndMatching program;
        CMainFrame& frame = program.frame;
        CTvxAnView* match = program.match;
        // A 1024 x 640 screen less the title bar.
        frame.resize(1024, 610);
        frame.show();
        ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P12.cas"))));
        QApplication::processEvents();

        auto* panel = static_cast<SideInfoView*>(frame.GetSidePanel());
        auto* scroll = panel->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        QWidget* content = scroll->widget();
        for (const int command : {0, CommandIds::kResultInterface}) {
            if (command != 0)
                RunFrameCommand(frame, command);
            QApplication::processEvents();
            EXPECT_EQ(CutBoxes(content, content), QStringList()) << "mode " << frame.GetFunctionMode();
            // The results keep the height their rows need.
            QWidget* results = panel->findChild<QWidget*>(QStringLiteral("ResultPanel"));
            ASSERT_NE(results, nullptr);
            EXPECT_GE(results->height(), results->minimumSizeHint().height());
        }

        RunFrameCommand(frame, CommandIds::kHolvanAnalysis);
        ASSERT_EQ(frame.GetFunctionMode(), FrameState::ModeMatchAnalysis);
        QTabWidget* tabs = match->Tabs();
        for (int page = 0; page < tabs->count(); ++page) {
            SCOPED_TRACE(tabs->tabText(page).toStdString());
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(page).center());
            ASSERT_EQ(tabs->currentIndex(), page);
            // Whole on its page, and the page whole in its tab or in a
            // scrolling area there.
            QWidget* shown = page == 0 ? static_cast<QWidget*>(match->ToePage()) : match->ModelPage();
            ASSERT_TRUE(tabs->currentWidget()->isAncestorOf(shown));
            EXPECT_EQ(CutBoxes(shown, shown), QStringList());
            const auto* area = qobject_cast<QScrollArea*>(tabs->currentWidget());
            if (area == nullptr)
                EXPECT_TRUE(tabs->currentWidget()->rect().contains(QRect(shown->mapTo(tabs->currentWidget(), QPoint()), shown->size())));
            else
                EXPECT_EQ(area->widget(), shown);
        }
    }
}
