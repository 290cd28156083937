// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "SaveAsChoice.h"

#include <QDialog>

#include <array>

class CBlowRecord;
class FrameState;
class QComboBox;
class QFrame;
class QPushButton;

// "QTVCH Select": the Save As dialog. It offers the strain channels that
// hold data for the force channels F1 and F2 and the accelerometer channels
// for ZV1 and ZV2, previews each chosen channel, and asks for the target
// file on Save; the extension of the chosen name gives the format.
class QTVSaveDlg : public QDialog {
    Q_OBJECT

public:
    // The four choices, in the order of their boxes.
    enum Box { F1, F2, ZV1, ZV2, BoxCount };

    // frame decides whether the previews draw their axes; nullptr asks the
    // application's main frame.
    explicit QTVSaveDlg(QWidget* parent = nullptr, const FrameState* frame = nullptr);

    // The record whose channels are offered (not owned; it must outlive the
    // dialog): lists every strain and every accelerometer channel that holds
    // data, in channel order, and fills the boxes with them.
    void SetBlowRecord(const CBlowRecord* record);

    // The strain (F1, F2) or accelerometer (ZV1, ZV2) channel index (0..3)
    // at the box's selection; -1 when its list is empty.
    int GetChosenChannel(Box box) const;
    // Channel indices 0..3 that hold data, unused entries -1.
    const std::array<int, 4>& GetStrainList() const { return m_StrainList; }
    const std::array<int, 4>& GetAccelList() const { return m_AccelList; }
    QComboBox* GetComboBox(Box box) const { return m_Combos[static_cast<std::size_t>(box)]; }
    QFrame* GetPreview(Box box) const { return m_Previews[static_cast<std::size_t>(box)]; }
    QPushButton* GetSaveButton() const { return m_pSaveButton; }

    // The filter of the file dialog shown first (1-based); after Save, the
    // one chosen.
    void SetFilterIndex(int index) { m_nFilterIndex = index; }
    int GetFilterIndex() const { return m_nFilterIndex; }
    // After Save: the format, the target paths and the chosen channels.
    const SaveAsChoice& GetChoice() const { return m_Choice; }

    // The Save button: asks for the file; a cancelled file dialog leaves
    // this dialog open.
    void OnSave();
    // The preview picture of one box, as it is painted (for a box without
    // a channel, a white picture).
    QImage RenderPreview(Box box, const QSize& size) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillBoxes();
    void PaintPreview(Box box);

    const CBlowRecord* m_pBlowRecord = nullptr;
    const FrameState* m_pFrame;
    std::array<int, 4> m_StrainList{-1, -1, -1, -1};
    std::array<int, 4> m_AccelList{-1, -1, -1, -1};
    int m_nStrainCount = 0;
    int m_nAccelCount = 0;
    std::array<QComboBox*, BoxCount> m_Combos{};
    std::array<QFrame*, BoxCount> m_Previews{};
    QPushButton* m_pSaveButton = nullptr;
    int m_nFilterIndex = 1;
    SaveAsChoice m_Choice;
};
