// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QMainWindow>
#include <QPointer>

class CPrintView;
class PrintOwner;
class QAction;
class QPrintPreviewWidget;

// The window a print job or a preview runs in. While it is open the main
// window is hidden and the owner's window disabled; when it goes both come
// back and the owner is told. It deletes itself.
//
// Every owner: new CPrintFrame(...), GetView()->SetPageRange(1, pages),
// then GetView()->StartPreview() or StartPrint(). After that it hears of
// the frame only through PrintOwner::PrintFrameClosed.
class CPrintFrame : public QMainWindow {
    Q_OBJECT

public:
    // owner draws the pages and must outlive the frame; ownerWindow (may be
    // null) is disabled and mainWindow (may be null) hidden while the frame
    // is open.
    CPrintFrame(PrintOwner* owner, QWidget* ownerWindow, QWidget* mainWindow, const QString& title);
    ~CPrintFrame() override;

    CPrintView* GetView() const { return m_pView; }
    // The preview with its tool bar; null until a preview starts.
    QPrintPreviewWidget* GetPreview() const { return m_pPreview; }
    QAction* GetPreviewAction(const QString& name) const;

    // Shows the preview maximised.
    void ShowPreview();
    // Restores the main window, enables the owner's window, tells the owner
    // and deletes the frame once control returns to the event loop. Only
    // the first call counts.
    void DestroyWindow();
    bool IsDestroyed() const { return m_bDestroyed; }

protected:
    // The close box ends the frame at once, without ending the preview.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildPreviewToolBar();
    // One page or two side by side; the button says what it switches to.
    void ToggleTwoPages();
    // Prev and Next as the current page allows.
    void UpdatePageButtons();

    CPrintView* m_pView = nullptr;
    PrintOwner* m_pOwner;
    QPointer<QWidget> m_pOwnerWindow;
    QPointer<QWidget> m_pMainWindow;
    QPrintPreviewWidget* m_pPreview = nullptr;
    bool m_bDestroyed = false;
};
