// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPileDrivingMonitor.h"
#include "FunctionView.h"
#include "PileDrivingCharts.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CEditListCtrl;
class DrivingRecordJob;
class FrameState;
class QCheckBox;
class QLabel;

// The working area of the pile-driving mode: the group table (one row per
// step of embedded length, its hammer count edited in place) at the top
// left, the blow table of the selected group with its average row at the
// top right, and under them the charts of the checked quantities against
// the embedded length with their six check boxes at the right.
//
// Entering the mode after a file was opened computes every valid blow on a
// worker thread while the progress window shows how far it is and offers
// to cancel; later entries compute the current blow again.
class CPilingDrivingView : public QWidget, public FunctionView {
public:
    // The caption of the view's one page, for the picture tools.
    static constexpr const char* kPageCaption = "Pile Driving";

    explicit CPilingDrivingView(FrameState& state, QWidget* parent = nullptr);
    ~CPilingDrivingView() override;

    static CPilingDrivingView* InstallInto(FunctionViewHost& frame);

    // How the records of every blow are computed: the default runs the job
    // on a worker with the progress window; false when it was cancelled or
    // failed (the job says which).
    using JobRunner = std::function<bool(DrivingRecordJob& job, QWidget* parent)>;
    void SetJobRunner(JobRunner runner) { m_Runner = std::move(runner); }
    // The default runner: the job on a worker, the progress window with a
    // Cancel button over the application until it has ended.
    static bool RunWithProgress(DrivingRecordJob& job, QWidget* parent);

    // Opens the records report in a mode: 0 its dialog, 1 Word, 2 print,
    // 3 preview at once. The report sits above the views, so the program
    // puts it in.
    using ReportRunner = std::function<void(CPilingDrivingView& view, int mode)>;
    void SetReportRunner(ReportRunner runner) { m_ReportRunner = std::move(runner); }
    // The mode of a report command; -1 for any other command.
    static int ReportMode(int commandId);

    // --- FunctionView ---
    QWidget* widget() override { return this; }
    void onActivated() override { Refresh(); }
    void onSettingsChanged() override;
    bool handlesCommand(int id) const override;
    void runCommand(int id) override;
    void updateCommand(int id, CommandState& state) const override;
    QStringList pageCaptions() const override { return {QString::fromLatin1(kPageCaption)}; }
    bool paintPage(int index, QPainter& painter, const QRect& rect) override;

    // The records, then the groups, then the check boxes.
    void Refresh();
    // The side panel's lengths changed: the groups are made again from them.
    void OnLengthsChanged();
    // A click on a row of the group table (-1: outside the rows).
    void OnListClick(int row);
    // The validator of the group table's hammer-count column.
    bool ValidateHammerCount(int row, int column, const QString& newText, const QString& oldText);
    // Sets the count of group row as the engineer typed it (typedText),
    // or says why it cannot; true when taken.
    bool ApplyHammerCount(int row, int count, const QString& typedText);
    // A check box was clicked: q its quantity, checked its new state.
    void OnCurveCheck(int q, bool checked);

    const CPileDrivingMonitor& Monitor() const { return m_Monitor; }
    // The blows the last build of the records left out, in blow order.
    const std::vector<int>& LeftOutBlows() const { return m_LeftOutBlows; }
    // The records' lengths for the per-blow table of a saved .VMDX record.
    std::vector<std::pair<int, float>> EmbeddedLengths() const { return m_Monitor.RecordLengths(); }
    const PileDrivingCharts::CurveFlags& CurveFlags() const { return m_CurveFlags; }

    CEditListCtrl* GroupTable() const { return m_pGroupTable; }
    CEditListCtrl* BlowTable() const { return m_pBlowTable; }
    // Under the blow table: the blows whose velocity drift correction moved
    // ZV far, as the driving report names them; hidden when none did.
    QLabel* DriftNote() const { return m_pDriftNote; }
    QCheckBox* CurveCheckBox(int q) const;
    // The column titles in the interface language and the force unit now.
    static QStringList GroupTitles();
    static QStringList BlowTitles();
    // The local time of day, "hh:mm:ss".
    static QString BlowTimeText(std::uint32_t time);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout(int cx, int cy);
    // False when the records of every blow were not computed (cancelled or
    // failed): nothing is shown then.
    bool RefreshRecords();
    bool BuildBlowRecords();
    // Moves a finished job's values into the monitor as a new set of
    // records, naming the blows it left out.
    void TakeBlowRecords(DrivingRecordJob& job);
    void RefreshGroupTable();
    // The side panel's ends those of the blows as they stand.
    void TakeLengthsInForce();
    void FillGroupTable();
    // The blows of the blow table in the status bar, in pile driving.
    void ShowBlowRange(const std::vector<PileDrivingBlowRecord>& blows);
    void FillBlowTable(const PileDrivingBlowEntry& entry);
    // Group row in the blow table and the status bar, one of its blows
    // current; the group of the current blow where that blow must stay.
    void ShowGroup(int row);
    // False when the record keeps a blow outside group row.
    bool FollowGroup(int row);
    // The frame's embedded length of the current blow made its row's.
    void ShowCurrentLength();
    void SyncCheckBoxes();
    void SetTitles();
    void UpdateDriftNote();
    // Every column as wide as its caption and values need (see FitColumns).
    void FitTableColumns();
    QRect ChartArea(const QSize& size) const;

    FrameState& m_State;
    CPileDrivingMonitor m_Monitor;
    std::vector<int> m_LeftOutBlows;
    // The frame's status bar, which names the blows the blow table shows.
    QLabel* m_pMessageBar = nullptr;
    CEditListCtrl* m_pGroupTable = nullptr;
    CEditListCtrl* m_pBlowTable = nullptr;
    QLabel* m_pDriftNote = nullptr;
    std::array<QCheckBox*, 7> m_CheckBoxes{};
    PileDrivingCharts::CurveFlags m_CurveFlags = PileDrivingCharts::DefaultCurveFlags();
    JobRunner m_Runner;
    ReportRunner m_ReportRunner;
    // The last run of every blow was cancelled or failed: the next entry
    // runs it again, whatever the frame's reset flag says.
    bool m_bRecordsMissing = false;
    bool m_bJustBuilt = false;
    // The frame's count of side-panel commits when the records were last
    // computed.
    int m_nEditCount = 0;
    // The waves the record held of its blows when the records were
    // computed (FrameState::WaveEditsStamp).
    std::uint64_t m_nWaveStamp = 0;
    // paintPage lays the view out at the picture's size.
    bool m_bPainting = false;
    int m_nChartTop = 0;
    int m_nCheckColumn = 0;
};
