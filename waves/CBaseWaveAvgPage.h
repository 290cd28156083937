// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "TwoPanelPage.h"

#include <QString>

#include <array>

class CBlowRecord;
class CWaveSeries;
class FrameState;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
struct WaveViewState;

// The averaged-wave pages of the measured-wave tab view: one quantity of the
// current blow channel by channel above and as the average of the channels
// below. Mode 'F' ("F") shows the force of the four strain channels and
// their average FAvg, any other mode ('V', "ZV") the ZV of the four
// acceleration channels and ZVAvg. Channels without data are left out of the
// picture and their value rows are hidden.
//
// Thirteen value fields on the right: rows 0..3 the channel peaks, 4 the
// ratio of the largest to the smallest channel peak, 5..8 the channels under
// the cursor, 9 the cursor time; 10 the average's peak, 11 the average under
// the cursor, 12 the cursor time.
class CBaseWaveAvgPage : public TwoPanelPage {
    Q_OBJECT

public:
    static constexpr int kChannels = 4;
    static constexpr int kRows = 13;
    static constexpr int kRatioRow = 4;
    static constexpr int kTimeRow = 9;
    static constexpr int kAverageRows = 10;

    CBaseWaveAvgPage(FrameState& state, WaveViewState& view, QWidget* parent = nullptr);

    // The record stays attached for the page's life; not owned. Runs
    // UpdateChannels.
    void SetBlowRecord(CBlowRecord* record);
    // 'F' force, anything else ZV; writes every caption and, with a record
    // attached, shows the rows of that mode's channels.
    void SetMode(char mode);
    char GetMode() const { return m_cMode; }
    // Shows the rows of the channels with data and hides the others, then
    // UpdateValues. After each blow is loaded.
    void UpdateChannels();
    void UpdateValues() override;
    // The cursor back to the start (nothing is redrawn).
    void ResetCursor();
    // Every caption with the current force unit.
    void UpdateUnitLabels();
    // The record's average curve of the mode is computed afresh.
    void PaintPage(QPainter& painter, int width, int height) override;

    // Channel index 0..3: its rows shown; false for another index.
    bool ShowChannel(int index);
    void HideChannel(int index);
    bool IsChannelShown(int index) const;


protected:
    // The channel curves into the upper panel, the average into the lower.
    virtual void DrawChannelCurves(QPainter& target, const QRect& panel);
    virtual void DrawAverageCurve(QPainter& target, const QRect& panel);

    void resizeEvent(QResizeEvent* event) override;
    bool HasRecord() const override { return m_pRecord != nullptr; }

private:
    bool IsForce() const { return m_cMode == 'F'; }
    // The curve of channel index 0..3 in the mode; null without data.
    const CWaveSeries* ChannelCurve(int index) const;
    const CWaveSeries& AverageCurve() const;
    void SetLabels(const QString& unit);
    void SetRowShown(int row, bool shown);
    // The plot's cursor and the value column for the page's size and the
    // channels shown.
    void LayoutColumn();
    void PlaceRow(int row, const QRect& box, int j, int count);

    FrameState& m_State;
    WaveViewState& m_View;
    std::array<bool, kChannels> m_bChannelShown{};
    char m_cMode = 0;
    CBlowRecord* m_pRecord = nullptr;

};
