// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QDialog>

class QLineEdit;

// A dialog that asks for one line of text: a field (with a caption before
// it when one is given), OK and Cancel, at least as wide as its title. The
// field opens on the value, all selected; OK stores the text as the value
// when the dialog accepts it.
class LineEntryDlg : public QDialog {
    Q_OBJECT

public:
    QLineEdit* lineEdit() const { return m_edit; }

public slots:
    void accept() override;

protected:
    LineEntryDlg(QWidget* parent, const QString& title, const QString& caption, int fieldWidth);

    // The value the field opens on and OK stores into.
    virtual QString& Value() = 0;
    // Whether OK takes the text; a refusal tells the user why and keeps the
    // dialog open.
    virtual bool Accepts(const QString& text);

    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
};
