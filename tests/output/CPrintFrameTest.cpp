// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPrintFrame.h"

#include "AppSettings.h"
#include "CPrintView.h"
#include "DeviceContext.h"
#include "MessageSink.h"
#include "PrintTestSupport.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

// Writes down every protocol step it is handed and what the window states
// were when the frame said it was gone.
class RecordingOwner : public PrintOwner {
public:
    void BeginPrinting(DeviceContext& dc, CPrintInfo& info) override
    {
        static_cast<void>(dc);
        calls.push_back(info.preview ? "begin preview" : "begin");
        if (pages > 0)
            info.maxPage = pages;
    }
    void PreparePage(DeviceContext& dc, CPrintInfo& info) override
    {
        static_cast<void>(dc);
        calls.push_back("prepare " + std::to_string(info.currentPage));
    }
    void PrintPage(DeviceContext& dc, CPrintInfo& info) override
    {
        calls.push_back("page " + std::to_string(info.currentPage));
        dc.TextOut(100, 100, QStringLiteral("Page %1").arg(info.currentPage));
    }
    void EndPrinting(CPrintInfo& info) override
    {
        static_cast<void>(info);
        calls.push_back("end");
    }
    void PrintFrameClosed() override { calls.push_back("closed"); }

    // The page count set when printing begins; 0 leaves the frame's.
    int pages = 0;
    std::vector<std::string> calls;
};

int PdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("/Count (\\d+)")).match(QString::fromLatin1(file.readAll()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

void Trigger(CPrintFrame* frame, const char* action)
{
    QAction* a = frame->GetPreviewAction(QLatin1String(action));
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
}

} // namespace

// Every way a print frame can run and end, each with the steps its owner
// must hear in order. A step out of order or missing leaves an owner with
// pages half set up or a window that stays disabled.
TEST(CPrintFrameTest, OwnerHearsTheStepsInOrder)
{
    enum Start { Print, Preview };
    const struct {
        const char* name;
        Start start;
        int firstPage;
        int lastPage;
        int ownerPages;
        bool dialogAccepts;
        int from;
        int to;
        std::function<void(CPrintFrame*)> then;
        std::vector<std::string> calls;
        int pdfPages;
    } cases[] = {
        {"print", Print, 1, 2, 0, true, 0, 0, nullptr,
         {"begin", "prepare 1", "page 1", "prepare 2", "page 2", "end", "closed"}, 2},
        {"print dialog cancelled", Print, 1, 2, 0, false, 0, 0, nullptr, {"closed"}, -1},
        // Pages 2 to 5 chosen, but the owner counts three when printing
        // begins: only pages 2 and 3 exist.
        {"maximum page below the chosen range", Print, 1, 5, 3, true, 2, 5, nullptr,
         {"begin", "prepare 2", "page 2", "prepare 3", "page 3", "end", "closed"}, 2},
        {"preview closed", Preview, 1, 1, 2, true, 0, 0,
         [](CPrintFrame* frame) {
             EXPECT_EQ(frame->GetPreview()->pageCount(), 2);
             Trigger(frame, "close");
         },
         {"begin preview", "prepare 1", "page 1", "prepare 2", "page 2", "end", "closed"}, -1},
        {"preview window's close box", Preview, 1, 1, 0, true, 0, 0,
         [](CPrintFrame* frame) { frame->close(); },
         {"begin preview", "prepare 1", "page 1", "closed"}, -1},
        {"print from the preview", Preview, 1, 1, 0, true, 0, 0,
         [](CPrintFrame* frame) { Trigger(frame, "print"); },
         {"begin preview", "prepare 1", "page 1", "begin", "prepare 1", "page 1", "end", "closed"}, 1},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
        QWidget mainWindow;
        mainWindow.show();
        QWidget ownerWindow;
        RecordingOwner owner;
        owner.pages = c.ownerPages;

        QPointer<CPrintFrame> frame = new CPrintFrame(&owner, &ownerWindow, &mainWindow, QStringLiteral("Curve Print"));
        auto dialog = std::make_unique<ScriptedPrintDialog>(c.dialogAccepts, pdf, c.from, c.to);
        ScriptedPrintDialog* script = dialog.get();
        frame->GetView()->SetDialogStep(std::move(dialog));
        frame->GetView()->SetPageRange(c.firstPage, c.lastPage);
        EXPECT_FALSE(mainWindow.isVisible());
        EXPECT_FALSE(ownerWindow.isEnabled());

        if (c.start == Print) {
            frame->GetView()->StartPrint();
            EXPECT_EQ(script->offeredMin, c.firstPage);
            EXPECT_EQ(script->offeredMax, c.lastPage);
        } else {
            frame->GetView()->StartPreview();
            ASSERT_NE(frame->GetPreview(), nullptr);
            EXPECT_TRUE(frame->isVisible());
            EXPECT_FALSE(mainWindow.isVisible());
            c.then(frame);
        }

        EXPECT_EQ(owner.calls, c.calls);
        EXPECT_TRUE(mainWindow.isVisible());
        EXPECT_TRUE(ownerWindow.isEnabled());
        if (c.pdfPages >= 0)
            EXPECT_EQ(PdfPageCount(pdf), c.pdfPages);
        else
            EXPECT_FALSE(QFile::exists(pdf));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull());
    }
}

// A preview redraws its pages whenever it is zoomed or turned; printing
// begins only once for it.
TEST(CPrintFrameTest, PreviewRedrawsPagesWithoutBeginningAgain)
{
    QWidget mainWindow;
    RecordingOwner owner;
    auto* frame = new CPrintFrame(&owner, nullptr, &mainWindow, QStringLiteral("Curve Print Preview"));
    frame->GetView()->StartPreview();
    frame->GetPreview()->updatePreview();
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"begin preview", "prepare 1", "page 1", "prepare 1", "page 1"}));
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Over three pages Prev is off on the first page and Next on the last,
// whichever way the engineer got there; in the Chinese interface the tool
// bar speaks Chinese.
TEST(CPrintFrameTest, PreviewButtonsFollowThePage)
{
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        const int savedLanguage = g_UiLanguage;
        g_UiLanguage = language;
        QWidget mainWindow;
        RecordingOwner owner;
        owner.pages = 3;
        auto* frame = new CPrintFrame(&owner, nullptr, &mainWindow, QStringLiteral("Curve Print Preview"));
        frame->GetView()->StartPreview();
        QApplication::processEvents();
        const auto enabled = [&](const char* name) { return frame->GetPreviewAction(QLatin1String(name))->isEnabled(); };
        using Step = std::pair<bool, bool>;
        std::vector<Step> steps{{enabled("prevPage"), enabled("nextPage")}};
        for (const char* press : {"nextPage", "nextPage", "prevPage", "prevPage"}) {
            Trigger(frame, press);
            steps.emplace_back(enabled("prevPage"), enabled("nextPage"));
        }
        EXPECT_EQ(steps, (std::vector<Step>{{false, true}, {true, true}, {true, false}, {true, true}, {false, true}}));

        QStringList texts;
        for (const char* name : {"print", "nextPage", "prevPage", "twoPage", "zoomIn", "zoomOut", "close"})
            texts << frame->GetPreviewAction(QLatin1String(name))->text();
        if (language == 1)
            EXPECT_EQ(texts, QStringList({"&Print...", "&Next Page", "Pre&v Page", "&Two Page", "Zoom &In", "Zoom &Out",
                                          "&Close"}));
        else
            EXPECT_EQ(texts, QStringList({"打印(&P)...", "下一页(&N)", "上一页(&V)", "两页(&T)", "放大(&I)", "缩小(&O)",
                                          "关闭(&C)"}));
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_UiLanguage = savedLanguage;
    }
}

// The system dialog offers the frame's pages with the page range selected
// and one copy; cancelling it prints nothing.
TEST(CPrintFrameTest, SystemPrintDialogOffersTheFramesPages)
{
    QPrinter printer;
    printer.setCopyCount(3);
    CPrintInfo info;
    info.minPage = 1;
    info.maxPage = 4;
    int offeredMin = 0;
    int offeredMax = 0;
    bool pageRange = false;
    int copies = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offeredMin = dialog->minPage();
        offeredMax = dialog->maxPage();
        pageRange = dialog->printRange() == QAbstractPrintDialog::PageRange;
        copies = printer.copyCount();
        ClickBoxButton(*dialog, QDialogButtonBox::RejectRole);
    });
    QtPrintDialogStep step;
    EXPECT_FALSE(step.Run(printer, info, nullptr));
    EXPECT_EQ(offeredMin, 1);
    EXPECT_EQ(offeredMax, 4);
    EXPECT_TRUE(pageRange);
    EXPECT_EQ(copies, 1);
}

// A job whose PDF cannot be written (its folder does not exist) is said
// with the reason, in the interface language; the owner still hears the
// end, and the frame goes.
TEST(CPrintFrameTest, JobThatCannotStartEndsAndSaysSo)
{
    const int savedLanguage = g_UiLanguage;
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        g_UiLanguage = language;
        RecordingMessageSink sink;
        QWidget mainWindow;
        RecordingOwner owner;
        auto* frame = new CPrintFrame(&owner, nullptr, &mainWindow, QStringLiteral("Curve Print"));
        frame->GetView()->SetDialogStep(
            std::make_unique<ScriptedPrintDialog>(true, QStringLiteral("/nonexistent-folder/out.pdf")));
        EXPECT_FALSE(frame->GetView()->StartPrint());
        EXPECT_EQ(owner.calls, (std::vector<std::string>{"end", "closed"}));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text,
                  language == 1 ? "Cannot write /nonexistent-folder/out.pdf: the folder /nonexistent-folder does not exist."
                                : "无法写入 /nonexistent-folder/out.pdf：文件夹 /nonexistent-folder 不存在。");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    g_UiLanguage = savedLanguage;
}

// Print to File onto a disk that fills up mid-job (a file-size limit far
// below one page, which needs no root): the old PDF stays byte for byte,
// no temporary is left and the failure is said once. With room, the same
// job replaces the file.
TEST(CPrintFrameTest, PrintToFileOntoFullDiskKeepsTheOldFile)
{
    const LanguageScope english(1);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("curves.pdf"));
    const QByteArray old = QByteArrayLiteral("%PDF-1.4\n% printed last week\n%%EOF\n");
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const auto print = [&pdf](RecordingOwner& owner) {
        auto* frame = new CPrintFrame(&owner, nullptr, nullptr, QStringLiteral("Curve Print"));
        frame->GetView()->SetDialogStep(std::make_unique<ScriptedPrintDialog>(true, pdf));
        frame->GetView()->SetPageRange(1, 3);
        const bool printed = frame->GetView()->StartPrint();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return printed;
    };
    const auto readAll = [&pdf] {
        QFile file(pdf);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        RecordingMessageSink sink;
        RecordingOwner owner;
        const auto previousAction = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        const rlimit small{2048, previous.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool printed = print(owner);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousAction);
        EXPECT_FALSE(printed);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, "The file size limit was reached while accessing " + pdf.toStdString() + ".");
        EXPECT_EQ(readAll(), old);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("curves.pdf")});
    }
    RecordingMessageSink sink;
    RecordingOwner owner;
    EXPECT_TRUE(print(owner));
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_EQ(PdfPageCount(pdf), 3);
}
