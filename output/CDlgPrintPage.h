// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QAbstractSpinBox>
#include <QDialog>

class CPrintPageSettings;
class QCheckBox;
class QComboBox;
class QLineEdit;

// A number that changes only through its arrows: one step up or down, then
// held to lowest..highest. A value set from outside is shown as it is, even
// outside the range, until an arrow is used.
class PageSpinBox : public QAbstractSpinBox {
    Q_OBJECT

public:
    PageSpinBox(int lowest, int highest, QWidget* parent = nullptr);
    int value() const;
    void setValue(int value);
    void stepBy(int steps) override;

signals:
    void stepped(int value);

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_nLowest;
    int m_nHighest;
};

// The page setup of the reports: margins, gutter, header, footer and page
// numbers. It edits the settings given and writes them only on OK.
class CDlgPrintPage : public QDialog {
    Q_OBJECT

public:
    CDlgPrintPage(CPrintPageSettings* settings, QWidget* parent = nullptr);

    // The numeric fields, in the order of the settings.
    enum Spin { HeaderDistance, FooterDistance, StartNumber, GutterWidth, TopMargin, LeftMargin, BottomMargin,
                RightMargin, SpinCount };
    PageSpinBox* GetSpin(Spin spin) const { return m_pSpins[spin]; }
    QComboBox* GetGutterPosition() const { return m_pGutterPosition; }
    QComboBox* GetHeaderFont() const { return m_pHeaderFont; }
    QLineEdit* GetHeaderText() const { return m_pHeaderText; }
    QLineEdit* GetFooterText() const { return m_pFooterText; }

    void accept() override;

private:
    void FillFromSettings();
    static void SelectFont(QComboBox* list, const std::string& font);

    CPrintPageSettings* m_pSettings;
    QLineEdit* m_pHeaderText = nullptr;
    QLineEdit* m_pFooterText = nullptr;
    QCheckBox* m_pHeaderShown = nullptr;
    QCheckBox* m_pFooterShown = nullptr;
    QCheckBox* m_pPageNumbersShown = nullptr;
    QComboBox* m_pHeaderPosition = nullptr;
    QComboBox* m_pFooterPosition = nullptr;
    QComboBox* m_pPageNumberAlign = nullptr;
    QComboBox* m_pPageNumberFormat = nullptr;
    QComboBox* m_pHeaderFont = nullptr;
    QComboBox* m_pFooterFont = nullptr;
    QComboBox* m_pGutterPosition = nullptr;
    PageSpinBox* m_pSpins[SpinCount] = {};
};
