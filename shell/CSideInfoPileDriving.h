// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PileDrivingLengths.h"

#include <QWidget>

#include <string>

#include <array>
#include <functional>

class FrameState;
class QLabel;
class QLineEdit;

// The side panel's box of the pile-driving mode: the initial and last
// embedded length and the increment from which the monitor makes its steps.
// The values live with the open record; each entry is checked before it is
// taken, and the monitor is told to make its groups again after Enter and
// after a confirmed change when a field is left.
class CSideInfoPileDriving : public QWidget {
public:
    // The three fields.
    enum FieldId { kInitialField = 1387, kLastField = 1388, kIncrementField = 1389 };
    // Each field, the length of the groups it holds and the row of the
    // table of ranges its value is held to, as the fields are checked.
    struct RangedField {
        FieldId id;
        DrivingLength length;
        PileParam param;
    };
    static constexpr std::array<RangedField, 3> kRangedFields{{
        {kInitialField, DrivingLength::Initial, PileParam::EmbeddedLength},
        {kLastField, DrivingLength::Last, PileParam::EmbeddedLength},
        {kIncrementField, DrivingLength::Increment, PileParam::DrivingStep},
    }};

    explicit CSideInfoPileDriving(FrameState& state, QWidget* parent = nullptr);

    // Called when the monitor should make its groups again.
    void SetLengthsChanged(std::function<void()> changed) { m_Changed = std::move(changed); }

    // Writes the three values into their fields.
    void InitFields();
    // The record's value behind a field; nullptr for any other id.
    float* GetFieldValue(int id);
    // The caption above a field; empty for any other id.
    QString GetFieldCaption(int id) const;
    QLineEdit* Field(int id) const;
    // Under the increment: shown while the increment is the monitor's
    // estimate that the blows' lengths cannot tell.
    QLabel* EstimateNote() const { return m_pEstimateNote; }
    // With read, the field's text is checked and taken when it holds; the
    // field then shows "%.2f" of the value that holds.
    void SyncField(int id, bool read);
    // The text is a non-negative number with at most six decimals; false,
    // after the invalid-value message, when it is not.
    bool ValidateField(int id, const QString& text);
    // kind 0: the invalid-value message (returns IDYES); kind 1: the
    // question whether to take a changed value (returns the button).
    // detail, when given, follows the invalid-value message: the text typed
    // and the values the field takes.
    int ShowFieldMessage(int id, int kind, const std::string& detail = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int FieldAt(const QObject* object) const;
    void Changed();

    FrameState& m_State;
    std::array<QLabel*, 3> m_Captions{};
    std::array<QLineEdit*, 3> m_Fields{};
    QLabel* m_pEstimateNote = nullptr;
    std::function<void()> m_Changed;
    bool m_bChecking = false;
    // The last SyncField that read its edit took the text (or it was the
    // value shown); false when it was refused.
    bool m_bReadTaken = true;
};
