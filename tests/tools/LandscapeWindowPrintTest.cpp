// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The CASE report printed from the window on landscape paper, chosen in the
// print dialog as the engineer chooses it, holds the page the command-line
// tool prints on landscape paper: the same texts in the same places, laid
// out for the paper (Format Three's Jc table beside its charts, its texts
// as large as on portrait paper).
#include "CCaseResPSDlg.h"

#include "AppSettings.h"
#include "CMainFrame.h"
#include "CPrintFrame.h"
#include "CPrintView.h"
#include "CommandIds.h"
#include "ConfigHomeScope.h"
#include "FrameCommand.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "PageSetups.h"
#include "PdfWords.h"
#include "PrintTestSupport.h"
#include "RunProgram.h"
#include "ShownButtons.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"

#include "../files/ScratchFolder.h"
#include "QueryToolRun.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

CPrintFrame* ShownPreview()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<CPrintFrame*>(window); frame != nullptr && frame->isVisible())
            return frame;
    return nullptr;
}

// A page's words by their text, each with the boxes it is printed in, top
// to bottom.
std::multimap<std::string, PdfWord> ByText(const PdfWords& words, int page)
{
    std::multimap<std::string, PdfWord> found;
    for (const PdfWord& w : words.OnPage(page))
        found.emplace(w.text, w);
    return found;
}

// A landscape page printed from the window was the window's own affair:
// nothing held it to the page the tool prints, which the landscape tests
// read. Format Three from the window on landscape paper, chosen in the
// print dialog, and the tool's page under the same page setup: every word
// in the same place, to a device dot or two.
TEST(LandscapeWindowPrintTest, WindowPrintsTheToolsLandscapePage)
{
    const LanguageScope english(kEnglish);
    const ConfigHomeScope config;
    const QString configHome = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    // The landscape setup of the page-setup documents.
    const pagesetups::PageSetup& setup = pagesetups::kSetups[3];
    ASSERT_TRUE(setup.landscape);
    ASSERT_TRUE(pagesetups::StoreSetup(configHome, setup, "Zephyr Lab", "Checked by QA"));
    appSettings() = AppSettings();
    InitGlobalTables();
    RecordingMessageSink sink;
    scratch::ScratchFolder folder;
    const std::string windowPdf = folder / "window.pdf";
    const std::string toolPdf = folder / "tool.pdf";
    CMainFrame frame;
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P12.cas"))));

    bool printed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CCaseResPSDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        if (!QTest::qWaitFor([&] { return dialog->m_Model.m_Items.GetCount() > 0; }, 10000))
            return;
        // Format 3, chosen in the list as the engineer does.
        QComboBox* box = dialog->formatBox();
        box->setFocus();
        for (int tries = 0; box->currentIndex() != 2 && tries < 5; ++tries)
            QTest::keyClick(box, box->currentIndex() < 2 ? Qt::Key_Down : Qt::Key_Up);
        ClickShownButton(*dialog, QStringLiteral("Print Preview"));
        if (CPrintFrame* preview = ShownPreview()) {
            auto step = std::make_unique<ScriptedPrintDialog>(true, QString::fromStdString(windowPdf));
            step->orientation = QPageLayout::Landscape;
            preview->GetView()->SetDialogStep(std::move(step));
            preview->GetPreviewAction(QStringLiteral("print"))->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            printed = true;
        }
        ClickShownButton(*dialog, QStringLiteral("Cancel"));
    });
    RunFrameCommand(frame, CommandIds::kCapacityReport);
    ASSERT_TRUE(printed) << "no preview to print from";
    for (const RecordingMessageSink::Message& m : sink.messages())
        ADD_FAILURE() << "told: " << m.text;

    const ToolRun tool = RunQueryTool({QStringLiteral("report"), QStringLiteral("case"),
                                       QString::fromStdString(Sample("P12.cas")), QStringLiteral("--format"),
                                       QStringLiteral("3"), QStringLiteral("--lang"), QStringLiteral("en"),
                                       QStringLiteral("--pdf"), QString::fromStdString(toolPdf),
                                       QStringLiteral("--orientation"), QStringLiteral("landscape")},
                                      configHome);
    ASSERT_EQ(tool.exitCode, 0) << tool.err;

    PdfWords window;
    PdfWords printedByTool;
    ASSERT_TRUE(ReadPdfWords(windowPdf, window)) << kInstallOfficeTools;
    ASSERT_TRUE(ReadPdfWords(toolPdf, printedByTool)) << kInstallOfficeTools;
    ASSERT_EQ(window.pages.size(), printedByTool.pages.size());
    const auto [width, height] = window.pages[0];
    EXPECT_GT(width, height) << "not printed on landscape paper";
    // The page laid out for landscape paper: the Jc table's title beside
    // the charts, right of the page's middle, under the capacity block.
    const PdfWord* jcTitle = window.Find(1, "Capacities");
    ASSERT_NE(jcTitle, nullptr);
    EXPECT_GT(jcTitle->xMin, width / 2);

    const auto mine = ByText(window, 1);
    const auto theirs = ByText(printedByTool, 1);
    EXPECT_GT(theirs.size(), 100u) << "the page's charts, blocks and tables";
    EXPECT_EQ(mine.size(), theirs.size());
    for (auto it = theirs.begin(); it != theirs.end();) {
        const auto [first, last] = mine.equal_range(it->first);
        const auto range = theirs.equal_range(it->first);
        EXPECT_EQ(std::distance(first, last), std::distance(range.first, range.second)) << it->first;
        auto m = first;
        for (auto t = range.first; t != range.second && m != last; ++t, ++m) {
            // Two dots of the 1200 dpi page: 0.12 pt.
            EXPECT_NEAR(m->second.xMin, t->second.xMin, 0.12) << it->first;
            EXPECT_NEAR(m->second.yMin, t->second.yMin, 0.12) << it->first;
            EXPECT_NEAR(m->second.yMax - m->second.yMin, t->second.yMax - t->second.yMin, 0.12) << it->first;
        }
        it = range.second;
    }
}

} // namespace
