// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPrintFrame.h"

#include "CPrintView.h"
#include "PrintOwner.h"

#include "AppSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QGraphicsView>
#include <QKeySequence>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QToolBar>

namespace {

// Gives the English text only when g_UiLanguage is 1; every other value gives the Chinese one, and
// both are read as UTF-8.
QString UiText(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

} // namespace

// The main window is hidden and the owner's window disabled before the view exists, and
// DestroyWindow undoes both in its turn.
CPrintFrame::CPrintFrame(PrintOwner* owner, QWidget* ownerWindow, QWidget* mainWindow, const QString& title)
    : m_pOwner(owner), m_pOwnerWindow(ownerWindow), m_pMainWindow(mainWindow)
{
    setWindowTitle(title);
    if (m_pMainWindow)
        m_pMainWindow->hide();
    if (m_pOwnerWindow)
        m_pOwnerWindow->setEnabled(false);
    m_pView = new CPrintView(this, owner);
}

CPrintFrame::~CPrintFrame() = default;

QAction* CPrintFrame::GetPreviewAction(const QString& name) const
{
    // Actions are found by the object names BuildPreviewToolBar gives them, so this is null for
    // every name until a preview has built its tool bar.
    return findChild<QAction*>(name);
}

void CPrintFrame::ShowPreview()
{
    // Only the first call builds the preview and its tool bar; later calls just show the frame
    // again. The preview draws on the view's printer and asks CPrintView::RenderPreview for the
    // pages.
    if (m_pPreview == nullptr) {
        m_pPreview = new QPrintPreviewWidget(&m_pView->Printer(), this);
        connect(m_pPreview, &QPrintPreviewWidget::paintRequested, m_pView, &CPrintView::RenderPreview);
        setCentralWidget(m_pPreview);
        BuildPreviewToolBar();
    }
    // Showing the preview draws its pages for the first time.
    showMaximized();
}

void CPrintFrame::BuildPreviewToolBar()
{
    QToolBar* bar = addToolBar(UiText("Preview", "预览"));
    bar->setMovable(false);
    // Each action gets an object name so that GetPreviewAction can find it later, and its
    // connection uses the frame as context, so it ends with the frame.
    const auto add = [&](const char* name, const QString& text, auto handler) {
        QAction* action = bar->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // Printing from the preview keeps the preview open under the print
    // dialog; the job or its cancellation ends the frame.
    add("print", UiText("&Print...", "打印(&P)..."), [this] { m_pView->StartPrint(); });
    add("nextPage", UiText("&Next Page", "下一页(&N)"), [this] {
        m_pPreview->setCurrentPage(m_pPreview->currentPage() + 1);
        UpdatePageButtons();
    });
    add("prevPage", UiText("Pre&v Page", "上一页(&V)"), [this] {
        m_pPreview->setCurrentPage(m_pPreview->currentPage() - 1);
        UpdatePageButtons();
    });
    add("twoPage", UiText("&Two Page", "两页(&T)"), [this] { ToggleTwoPages(); });
    add("zoomIn", UiText("Zoom &In", "放大(&I)"), [this] { m_pPreview->zoomIn(); });
    add("zoomOut", UiText("Zoom &Out", "缩小(&O)"), [this] { m_pPreview->zoomOut(); });
    // Escape closes the preview as every other window of the program closes.
    add("close", UiText("&Close", "关闭(&C)"), [this] { m_pView->EndPrintPreview(); })
        ->setShortcut(QKeySequence(Qt::Key_Escape));

    // The page buttons follow the preview as well as the Next and Prev actions, since the page
    // count is known only once the preview has drawn its pages.
    connect(m_pPreview, &QPrintPreviewWidget::previewChanged, this, &CPrintFrame::UpdatePageButtons);
    // Scrolling through the pages changes the current page as well.
    if (auto* view = m_pPreview->findChild<QGraphicsView*>())
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &CPrintFrame::UpdatePageButtons);
}

void CPrintFrame::UpdatePageButtons()
{
    // Pages count from 1: page 1 disables Prev, and page == pageCount disables Next; in a
    // three-page preview, page 2 enables both.
    const int page = m_pPreview->currentPage();
    if (QAction* previous = GetPreviewAction(QStringLiteral("prevPage")))
        previous->setEnabled(page > 1);
    if (QAction* next = GetPreviewAction(QStringLiteral("nextPage")))
        next->setEnabled(page < m_pPreview->pageCount());
}

void CPrintFrame::ToggleTwoPages()
{
    // Any mode but facing pages switches to facing pages; facing pages switch back to single.
    const bool two = m_pPreview->viewMode() != QPrintPreviewWidget::FacingPagesView;
    m_pPreview->setViewMode(two ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView);
    if (QAction* action = GetPreviewAction(QStringLiteral("twoPage")))
        action->setText(two ? UiText("&One Page", "一页(&O)") : UiText("&Two Page", "两页(&T)"));
    UpdatePageButtons();
}

void CPrintFrame::DestroyWindow()
{
    // Several paths can end the frame (the close box, the Close action through the view, the end
    // of a print job); the flag makes the owner hear PrintFrameClosed once and the deletion be
    // requested once.
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    // The main window is back before the frame goes, so that closing the
    // frame never leaves the program without a window.
    if (m_pMainWindow)
        m_pMainWindow->show();
    hide();
    // The window pointers are QPointers, so a window deleted while the frame was open reads as
    // null and is skipped.
    if (m_pOwnerWindow)
        m_pOwnerWindow->setEnabled(true);
    if (m_pOwner != nullptr)
        m_pOwner->PrintFrameClosed();
    // The frame may be inside its own closeEvent or an action's slot here, so it is deleted only
    // once control is back in the event loop.
    deleteLater();
}

void CPrintFrame::closeEvent(QCloseEvent* event)
{
    event->accept();
    DestroyWindow();
}
