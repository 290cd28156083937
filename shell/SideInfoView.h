// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "BlowTreeKeep.h"
#include "SideInfoCommit.h"
#include "SideInfoFields.h"
#include "SidePanel.h"

#include <QWidget>

#include <array>
#include <string>

class CMainFrame;
class CPILEINFODlg;
class CPRJINFODlg;
class CSideInfoPileDriving;
class CSenAdjustDlg;
class CSenINFODlg;
class CSideInfoResGroup;
class CTreeCtrlBT;
class FrameState;
class QGroupBox;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTreeWidgetItem;

// The information panel in the frame's left dock: the project and pile
// pages, the place of the result box (or, in pile driving, of the
// embedded-length box), the sensitivity and replay-factor pages, and the
// blow tree with the files of the opened folder. It shows the open record
// as the frame's state holds it and enables its fields by function mode.
class SideInfoView : public QWidget, public SidePanel {
    Q_OBJECT

public:
    explicit SideInfoView(CMainFrame& frame, QWidget* parent = nullptr);
    ~SideInfoView() override;

    // --- What the frame asks ---
    QWidget* widget() override { return this; }
    QSize sizeHint() const override;
    void Refresh(int mode) override;
    void ShowModePanels(bool normal) override;
    void BlowTreeKey(int key) override;
    void RebuildBlowTree(int shownBlow) override;
    void RebuildFileTree() override;
    void ClearTreeSelectFlag() override;
    void CommitEdits() override;
    void StoreProjectInfo() override;

    // Enter in the panel: every page but the test time goes into the
    // state and the current blow is loaded again; zero replay factors of a
    // whole pair are refused with a message.
    void ApplyEdits();
    // A replay factor or a check box of the replay page changed (reason as
    // CSenAdjustDlg::ChangeReason).
    void OnReplayFactorChanged(int reason);
    void TakeTypedValues() override;
    // What the pages hold now.
    SidePageTexts ReadPages() const;

    // Shows the file of the item as the open one; unless fromRebuild, opens
    // it first (nothing for the file already open). False when it cannot be
    // opened or a data file's item has no blows.
    bool SelectFileItem(QTreeWidgetItem* item, bool fromRebuild);
    // Marks count only in a VMD3 set, where the tree offers them.
    bool IsHammerMarkedInvalid(int blow) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // --- Parts, for the frame and for tests ---
    CTreeCtrlBT* GetTree() const { return m_pTree; }
    QTabWidget* GetProjectTab() const { return m_pProjectTab; }
    QTabWidget* GetSensorTab() const { return m_pSensorTab; }
    CPRJINFODlg* GetProjectPage() const { return m_pProjectPage; }
    CPILEINFODlg* GetPilePage() const { return m_pPilePage; }
    CSenINFODlg* GetSensitivityPage() const { return m_pSensitivityPage; }
    CSenAdjustDlg* GetReplayFactorPage() const { return m_pReplayPage; }
    CSideInfoResGroup* GetResultGroup() const { return m_pResultGroup; }
    CSideInfoPileDriving* GetPileDrivingPage() const { return m_pPileDrivingPage; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreatePages();
    // A click or key made a blow (or, for CASE results, a file) current.
    void OnTreeBlowSelected();
    // Another file was double-clicked.
    void OnTreeFileSelected(QTreeWidgetItem* item);
    // A CASE result's tick was toggled: it is or is not in the reports.
    void OnTreeDblClk(QTreeWidgetItem* item);
    // The record's date text into a date picker; a date that does not exist
    // is refused once with a message and the picker keeps its date.
    void ShowDate(int which, const std::string& text);
    void ApplyEnabling(int mode, bool modeChanged);
    bool IsCaseResultOpen() const;
    int DluY(int units) const;

    CMainFrame& m_Frame;
    FrameState& m_State;
    QSplitter* m_pSplitter = nullptr;
    QScrollArea* m_pScroll = nullptr;
    QGroupBox* m_pProjectGroup = nullptr;
    QTabWidget* m_pProjectTab = nullptr;
    QGroupBox* m_pSensorGroup = nullptr;
    QTabWidget* m_pSensorTab = nullptr;
    CPRJINFODlg* m_pProjectPage = nullptr;
    CPILEINFODlg* m_pPilePage = nullptr;
    CSenINFODlg* m_pSensitivityPage = nullptr;
    CSenAdjustDlg* m_pReplayPage = nullptr;
    QWidget* m_pResultPanel = nullptr;
    CSideInfoResGroup* m_pResultGroup = nullptr;
    CSideInfoPileDriving* m_pPileDrivingPage = nullptr;
    QWidget* m_pPileDrivingPanel = nullptr;
    CTreeCtrlBT* m_pTree = nullptr;
    BlowTreeKeep m_TreeKeep;
    // Counts the tree's rebuilds, so that an open started in the tree sees
    // whether its items were replaced meanwhile.
    int m_nRebuilds = 0;
    int m_nLastMode = -1;
    // Set while edits are being stored: the message boxes of a refusal move
    // the focus, which must not store the same fields again.
    bool m_bCommitting = false;
    // A value was typed into a pile or sensitivity field since the pages
    // last showed the values in force.
    bool m_bFieldEdited = false;
    // The date texts last refused, construction date then test date, so
    // that each is reported once.
    std::array<std::string, 2> m_RefusedDates;
};
