// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "GlobalTables.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <array>
#include <functional>
#include <optional>

class QLabel;

// A push button showing a colour swatch with a drop-down mark; a press
// opens the colour dialog and a chosen colour replaces the shown one.
class CColorPicker : public QPushButton {
    Q_OBJECT

public:
    // Asks the engineer for a colour; nullopt when cancelled.
    using Chooser = std::function<std::optional<ColorRef>(ColorRef current)>;

    explicit CColorPicker(QWidget* parent = nullptr);

    // Sets the colour without repainting and reports colourChanged.
    void SetColor(ColorRef colour);
    ColorRef GetColor() const { return m_Color; }
    // Sets the colour, reports colourChanged and repaints.
    void SetColorAndNotify(ColorRef colour);
    void SetChooser(Chooser chooser) { m_chooser = std::move(chooser); }

signals:
    void colourChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A release without a chosen colour changes nothing.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ColorRef m_Color;
    Chooser m_chooser;
};

// A drop-down list of the five line widths, each drawn as a line of that
// width with its number; index = width - 1.
class CColorPickerCB : public QComboBox {
    Q_OBJECT

public:
    explicit CColorPickerCB(QWidget* parent = nullptr);
    void FillItems();

private:
    bool m_bFilled = false;
};

// The common curve format dialog: one row (label, colour button, style
// list, width list) per shown row; row r edits pen CurveRowPen(r). Modeless;
// OK stores every row into g_DisplaySettings and reports penStored.
class CSetCurveParaDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRowCount = kCurvePenCount;

    CSetCurveParaDlg(const QString& englishTitle, const QString& chineseTitle, const std::array<bool, kRowCount>& shown,
                     QWidget* parent);

    // Loads every row from its pen.
    void LoadRows();
    // Puts the default pens into the rows; nothing is stored until OK.
    void OnDefault();
    void accept() override;

    virtual void UpdateCurveLabels() {}

    CColorPicker* colourButton(int row) const { return m_ColorButtons[static_cast<std::size_t>(row)]; }
    QComboBox* styleList(int row) const { return m_StyleLists[static_cast<std::size_t>(row)]; }
    CColorPickerCB* widthList(int row) const { return m_WidthCombos[static_cast<std::size_t>(row)]; }
    QLabel* rowLabel(int row) const { return m_Labels[static_cast<std::size_t>(row)]; }

signals:
    // The pens were stored by OK.
    void penStored();

protected:
    // Rows without controls keep what was loaded.
    std::array<int, kRowCount> m_Styles{};
    std::array<int, kRowCount> m_WidthIndex{};
    std::array<ColorRef, kRowCount> m_Colors{};

private:
    void ReadControls();
    void WriteControls();

    std::array<CColorPickerCB*, kRowCount> m_WidthCombos{};
    std::array<CColorPicker*, kRowCount> m_ColorButtons{};
    std::array<QComboBox*, kRowCount> m_StyleLists{};
    std::array<QLabel*, kRowCount> m_Labels{};
};

// "Curve Format Setting" of the CASE analysis mode: rows 0 to 8.
class CSetCaseCurveParaDlg : public CSetCurveParaDlg {
    Q_OBJECT

public:
    explicit CSetCaseCurveParaDlg(QWidget* parent = nullptr);
};

// "Origin Curve Format Setting" of the original-wave mode: rows 0 to 5 and
// 9 to 15, rows 9 to 11, 14 and 15 named after the shown tab; rows 12 and
// 13 are never shown.
class CSetOrgCurveParaDlg : public CSetCurveParaDlg {
    Q_OBJECT

public:
    // shownTab: the tab of the measured-wave view at the time of asking.
    CSetOrgCurveParaDlg(std::function<int()> shownTab, QWidget* parent = nullptr);

    // Sets the captions for the shown tab and sensor mode. Runs at every
    // activation; a choice not yet stored by OK is kept.
    void UpdateCurveLabels() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    std::function<int()> m_shownTab;
};
