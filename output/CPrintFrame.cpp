// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPrintFrame.h"

#include "CPrintView.h"
#include "PrintOwner.h"

#include <QAction>
#include <QCloseEvent>
#include <QPrintPreviewWidget>
#include <QToolBar>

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
    return findChild<QAction*>(name);
}

void CPrintFrame::ShowPreview()
{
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
    QToolBar* bar = addToolBar(tr("Preview"));
    bar->setMovable(false);
    const auto add = [&](const char* name, const QString& text, auto handler) {
        QAction* action = bar->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // Printing from the preview keeps the preview open under the print
    // dialog; the job or its cancellation ends the frame.
    add("print", tr("&Print..."), [this] { m_pView->StartPrint(); });
    QAction* next = add("nextPage", tr("&Next Page"), [this] {
        m_pPreview->setCurrentPage(m_pPreview->currentPage() + 1);
    });
    QAction* previous = add("prevPage", tr("Pre&v Page"), [this] {
        m_pPreview->setCurrentPage(m_pPreview->currentPage() - 1);
    });
    add("twoPage", tr("&Two Page"), [this] { ToggleTwoPages(); });
    add("zoomIn", tr("Zoom &In"), [this] { m_pPreview->zoomIn(); });
    add("zoomOut", tr("Zoom &Out"), [this] { m_pPreview->zoomOut(); });
    add("close", tr("&Close"), [this] { m_pView->EndPrintPreview(); });

    const auto update = [this, next, previous] {
        previous->setEnabled(m_pPreview->currentPage() > 1);
        next->setEnabled(m_pPreview->currentPage() < m_pPreview->pageCount());
    };
    connect(m_pPreview, &QPrintPreviewWidget::previewChanged, this, update);
}

void CPrintFrame::ToggleTwoPages()
{
    const bool two = m_pPreview->viewMode() != QPrintPreviewWidget::FacingPagesView;
    m_pPreview->setViewMode(two ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView);
    if (QAction* action = GetPreviewAction(QStringLiteral("twoPage")))
        action->setText(two ? tr("&One Page") : tr("&Two Page"));
}

void CPrintFrame::DestroyWindow()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    // The main window is back before the frame goes, so that closing the
    // frame never leaves the program without a window.
    if (m_pMainWindow)
        m_pMainWindow->show();
    hide();
    if (m_pOwnerWindow)
        m_pOwnerWindow->setEnabled(true);
    if (m_pOwner != nullptr)
        m_pOwner->PrintFrameClosed();
    deleteLater();
}

void CPrintFrame::closeEvent(QCloseEvent* event)
{
    event->accept();
    DestroyWindow();
}
