// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The CASE report dialog's Print Preview, and Print from the preview, as
// the engineer uses them one format after another, read off the printed
// page.
#include "CCaseResPSDlg.h"

#include "AppSettings.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "ConfigHomeScope.h"
#include "FrameCommand.h"
#include "MessageSink.h"
#include "ShownButtons.h"
#include "CPrintFrame.h"
#include "CPrintPageSettings.h"
#include "CPrintView.h"
#include "GlobalTables.h"
#include "PdfWords.h"
#include "PrintTestSupport.h"
#include "RunProgram.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"

#include "../files/ScratchFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

// Ticks (on) or clears the check box of that caption, as the engineer
// does, unless it already is.
void Tick(QWidget& dialog, const char* caption, bool on = true)
{
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (box->text() == QString::fromUtf8(caption) && box->isVisible()) {
            if (box->isChecked() != on)
                ClickShownButton(dialog, box->text());
            return;
        }
    }
    ADD_FAILURE() << "no box " << caption << " shown";
}

// The preview window the dialog opened.
CPrintFrame* ShownPreview()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<CPrintFrame*>(window); frame != nullptr && frame->isVisible())
            return frame;
    return nullptr;
}

// The texts of one printed page as lines: the words whose boxes share a
// baseline, left to right, joined by blanks.
std::vector<std::string> Lines(const PdfWords& words, int page)
{
    std::vector<PdfWord> on = words.OnPage(page);
    std::sort(on.begin(), on.end(), [](const PdfWord& a, const PdfWord& b) {
        return std::abs(a.yMax - b.yMax) > 2.0 ? a.yMax < b.yMax : a.xMin < b.xMin;
    });
    std::vector<std::string> lines;
    double y = -100.0;
    for (const PdfWord& w : on) {
        if (std::abs(w.yMax - y) > 2.0)
            lines.emplace_back();
        else
            lines.back() += ' ';
        lines.back() += w.text;
        y = w.yMax;
    }
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// A page printed from the window after another format was shown held the
// item texts that format had made: Format One after Four labelled the test
// date "Time Testing" without its time, added a row of the time and dropped
// the ticked Blow Number; Format Four after One printed the date with its
// time. Each page printed here holds the texts of its own format.
// P12.cas was tested on 2025-04-18 at 14:10:00.
TEST(CaseReportWindowPrintTest, EachFormatPrintsItsOwnDateTextsWhateverWasPrintedBefore)
{
    const LanguageScope english(kEnglish);
    const ConfigHomeScope config;
    appSettings() = AppSettings();
    InitGlobalTables();
    RecordingMessageSink sink;
    scratch::ScratchFolder folder;
    CMainFrame frame;
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P12.cas"))));

    // Format Four, then One, then Four again: the format chosen in the list
    // as the engineer does, Print Preview, then Print from the preview.
    struct Run {
        int format;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
        std::string page;
    };
    // The test date and time ticked in each: Format Four lists them in two
    // rows, Format One prints the time inside the date, under the time's
    // caption, and keeps the rows after it.
    std::vector<Run> runs = {
        {3, {"Date Testing 2025-04-18", "Time Testing 14:10:00"}, {"2025-04-18 14:10:00"}, {}},
        {0, {"Time Testing:2025-04-18 14:10:00", "Blow Number:1/1"}, {"Time Testing:14:10:00"}, {}},
        {3, {"Date Testing 2025-04-18", "Time Testing 14:10:00"}, {"2025-04-18 14:10:00"}, {}},
    };
    bool built = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CCaseResPSDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        built = QTest::qWaitFor([&] { return dialog->m_Model.m_Items.GetCount() > 0; }, 10000);
        int n = 0;
        for (Run& run : runs) {
            if (!built)
                break;
            QComboBox* box = dialog->formatBox();
            box->setFocus();
            for (int tries = 0; box->currentIndex() != run.format && tries < 5; ++tries)
                QTest::keyClick(box, box->currentIndex() < run.format ? Qt::Key_Down : Qt::Key_Up);
            for (const char* item : {"TEST DATE", "TIME"})
                Tick(*dialog, item);
            // Seven project items at most, the time counted apart.
            for (const char* item : {"HAMMER WEIGHT", "DROP HEIGHT"})
                Tick(*dialog, item, false);
            ClickShownButton(*dialog, QStringLiteral("Print Preview"));
            CPrintFrame* preview = ShownPreview();
            if (preview == nullptr)
                break;
            const std::string pdf = folder / ("print-" + std::to_string(++n) + ".pdf");
            preview->GetView()->SetDialogStep(
                std::make_unique<ScriptedPrintDialog>(true, QString::fromStdString(pdf)));
            preview->GetPreviewAction(QStringLiteral("print"))->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            run.page = pdf;
        }
        ClickShownButton(*dialog, QStringLiteral("Cancel"));
    });
    RunFrameCommand(frame, CommandIds::kCapacityReport);
    ASSERT_TRUE(built) << "the dialog built no items";
    for (const RecordingMessageSink::Message& m : sink.messages())
        ADD_FAILURE() << "told: " << m.text;

    for (const Run& run : runs) {
        SCOPED_TRACE("format " + std::to_string(run.format + 1));
        ASSERT_FALSE(run.page.empty()) << "not printed";
        PdfWords words;
        ASSERT_TRUE(ReadPdfWords(run.page, words)) << kInstallOfficeTools;
        const std::vector<std::string> lines = Lines(words, 1);
        std::string page;
        for (const std::string& line : lines)
            page += line + "\n";
        for (const std::string& text : run.shown)
            EXPECT_TRUE(HasLine(lines, text)) << "\"" << text << "\" not printed:\n" << page;
        for (const std::string& text : run.absent)
            EXPECT_FALSE(HasLine(lines, text)) << "\"" << text << "\" printed:\n" << page;
    }
}

} // namespace
