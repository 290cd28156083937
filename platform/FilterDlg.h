// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "FilterCutoffs.h"

#include <QDialog>
#include <QStringList>

class CBlowRecord;
class QComboBox;
class QLineEdit;

// The window a filter dialog works for. It decides what the dialog filters
// (by its kind) and shows the waves again after each change. A channel page
// also offers its channel modes and steps through its channels for the
// all-channel filter; the names are those of the page's own operations, so
// a page implements them once for both.
class FilterOwner {
public:
    enum Kind {
        kNoOwner = -1,
        kOtherOwner = 0,
        kVelocityPage = 1,
        kAccelPage = 2,
        kForcePage = 3,
        kForceZvPage = 4,
        kCaseView = 32,
    };

    virtual ~FilterOwner() = default;

    virtual int GetOwnerKind() const = 0;
    // The channel modes the dialog lists; the result is their number.
    virtual int FillChannelModes(QStringList& modes)
    {
        modes.clear();
        return 0;
    }
    // The mode of the page's last all-channel filter, preselected in the list.
    virtual int GetLastChannelMode() const { return 0; }
    // An all-channel loop: begin in mode *mode, then while NextChannel is
    // true the record's selected wave is the one to filter; EndChannelLoop
    // selects the page's own wave again.
    virtual void BeginChannelLoop(int* /*mode*/) {}
    virtual bool NextChannel() { return false; }
    virtual void EndChannelLoop() {}
    // The waves changed: the owner redraws (a CASE view combines the
    // channels into its computation anew first).
    virtual void RefreshOwner() {}
};

// "Filter": filters the measured waves of a blow with a high-pass and a
// low-pass cut-off. Filter applies them at once so that the owner shows the
// result before it is kept; Restore brings the unfiltered waves back; OK
// keeps what is filtered, Cancel (or the close box) throws it away. Closing
// always leaves no curve with its filter switched on.
//
// Filter starts from the current samples each time: a second press filters
// the filtered waves again, and only Restore, OK and Cancel go back to the
// copy saved at the first press.
class FilterDlg : public QDialog {
    Q_OBJECT

public:
    // owner: who decides what is filtered (null: nothing is); parent: the
    // window the dialog belongs to.
    explicit FilterDlg(FilterOwner* owner, QWidget* parent = nullptr);

    // The record whose channels are filtered; set it before the dialog runs.
    void SetBlowRecord(CBlowRecord* record) { m_pBlowRecord = record; }
    // CASE owner: true filters the acceleration channels (velocity), false
    // the strain channels (force).
    void SetFilterVelocity(bool velocity) { m_bFilterVelocity = velocity; }
    // The cut-offs the edits show; after the run, those last filtered with
    // (or still these when nothing was).
    void SetCutoffs(const FilterCutoffs& cutoffs);
    const FilterCutoffs& GetCutoffs() const { return m_Cutoffs; }

    int GetOwnerKind() const;
    // The mode chosen in the channel-mode list; 0 when the owner offers none.
    int GetChannelMode() const;

    // The Filter button: checks the two edits as entered (a refused pair
    // gets the filter's message and filters nothing; the edits keep the
    // text), then filters with the clamped pair and shows it in the edits.
    void OnFilter();
    // The Restore button: the unfiltered waves, filters still switched on.
    void OnRestore();
    // OK keeps the filtered waves; Cancel and the close box restore them.
    // Before any Filter, the owner keeps what it shows: a CASE result
    // opened from its file is not rebuilt from the blow for nothing.
    void accept() override;
    void reject() override;

private:
    void DoFilter();
    void FilterSelectedCurve();
    void RefreshOwner();
    void ShowCutoffs();

    FilterOwner* m_pOwner;
    bool m_bFilterVelocity = true;
    FilterCutoffs m_Cutoffs;
    CBlowRecord* m_pBlowRecord = nullptr;
    // Filter was pressed: the waves differ from those the dialog found.
    bool m_bFiltered = false;

    QLineEdit* m_pHighPass = nullptr;
    QLineEdit* m_pLowPass = nullptr;
    QComboBox* m_pChannelModes = nullptr;
};
