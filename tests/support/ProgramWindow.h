// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "AppSettings.h"
#include "CCaseAnTabView.h"
#include "CCaseResTabView.h"
#include "CMainFrame.h"
#include "CTvxAnView.h"
#include "CTvxResTabView.h"
#include "FrameState.h"
#include "SWTabView.h"
#include "SideInfoView.h"
#include "TestPaths.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// The program's window with the views of the original waves, the CASE and
// the signal-matching analysis and their results, 1366 x 768, shown and
// active, with the program's settings as a first start has them.
class ProgramWindow {
public:
    ProgramWindow()
    {
        appSettings() = AppSettings();
        SWTabView::InstallInto(m_Frame);
        CCaseAnTabView::InstallInto(m_Frame);
        CCaseResTabView::InstallInto(m_Frame);
        m_pMatch = CTvxAnView::InstallInto(m_Frame);
        CTvxResTabView::InstallInto(m_Frame, m_pMatch);
        m_Frame.resize(1366, 768);
        m_Frame.show();
        QApplication::setActiveWindow(&m_Frame);
    }
    ~ProgramWindow() { appSettings() = AppSettings(); }
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    // Opens a sample record as the File menu does.
    bool Open(const char* sample) { return m_Frame.OpenDataFile(QString::fromStdString(Sample(sample))); }
    CMainFrame& Frame() { return m_Frame; }
    const FrameState& State() { return m_Frame.frameState(); }
    SideInfoView& Panel() { return *static_cast<SideInfoView*>(m_Frame.GetSidePanel()); }
    CTvxAnView& Match() { return *m_pMatch; }

private:
    CMainFrame m_Frame;
    CTvxAnView* m_pMatch = nullptr;
};

// Into the box by a click at its end, all of its text chosen, the text
// typed over it (nothing typed empties it).
inline void TypeIntoBox(QLineEdit* box, const char* text)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 3, box->height() / 2));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (*text == '\0')
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, QString::fromUtf8(text));
}
