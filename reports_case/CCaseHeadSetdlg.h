// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCaseHeadSetData.h"

#include <QDialog>

#include <array>
#include <optional>
#include <span>
#include <string>

class CTestInfo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TitleSelDlg;

// Puts the header field names of the interface language into
// g_ReportHeaderFields, so that known titles are recognised in English too.
void UseHeaderFieldLanguage();
// The field index (0..6) of a known header title, or -1 for a custom title.
int HeaderFieldIndex(const std::string& title);

// "Headers Setting": six header slots, each a title with its value, in one
// row of three or two rows. A title is picked from the header field names
// (double click on it) or typed as a custom title; a known field's value comes
// from the open test and is read-only, a custom title's value is typed. The
// header can be saved as a named template and recalled from the list.
//
// The owner puts its titles, values and two-row flag into the members before
// exec() and reads them back after OK. The members stay between openings, so
// the engineer's custom titles stay too.
class CCaseHeadSetdlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kSlotCount = CCaseHeadSetData::kSlotCount;
    using Slots = CCaseHeadSetData::Slots;

    // templateFolder: the folder of the ".myt" files
    // (CCaseHeadSetData::DefaultFolder of the settings folder).
    explicit CCaseHeadSetdlg(const std::string& templateFolder, QWidget* parent = nullptr);
    ~CCaseHeadSetdlg() override;

    // The open test's header values into g_ReportHeaderValues.
    static void LoadDocumentHeaderValues(const CTestInfo& info, const std::string& enlargedEnd);
    // Values for the owner's titles: a known title gets the open test's value,
    // a custom title the value of the first slot of this dialog bearing it,
    // any other title an empty value. Only the first six slots are set.
    void ResolveHeaderValues(std::span<const std::string> titles, std::span<std::string> values) const;
    // The same for a report item: known titles take source (the item's seven
    // header texts), custom titles values[j] of the same array for the first
    // slot j of this dialog bearing it; slots below n.
    void ResolveItemHeaderValues(std::span<const std::string> titles, std::span<std::string> values,
                                 std::span<const std::string> source, int n) const;

    Slots m_strTitles;
    Slots m_strValues;
    bool m_bTwoRows = false;

    CCaseHeadSetData& store() { return m_data; }
    QLabel* titleLabel(int slot) const { return m_labels[static_cast<std::size_t>(slot)]; }
    QLineEdit* valueEdit(int slot) const { return m_edits[static_cast<std::size_t>(slot)]; }
    QCheckBox* twoRowsBox() const { return m_twoRows; }
    QComboBox* templateList() const { return m_templates; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* saveAsButton() const { return m_saveAs; }

    void PickTitle(int slot);
    void OnSaveAs();
    void OnDelete();
    void OnSelchangeTemplate(int index);

public slots:
    void accept() override;
    // Leaves titles, values and rows as they were when the dialog opened.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The modal steps, apart so that tests can answer them: the picked field
    // (0..8), the custom title (nothing on Cancel), the template name
    // (nothing on Cancel).
    virtual int RunTitlePicker();
    virtual std::optional<QString> AskCustomTitle(const QString& current);
    virtual std::optional<QString> AskTemplateName(const QString& preset);

private:
    void OnInitDialog();
    void SetTexts();
    void ReadControls();
    void UpdateControls();
    void RefreshValueBoxes();
    void RefillTemplateList();
    void ShowSecondRow();
    void SetKnown(int slot, int field);

    Slots m_openedTitles;
    Slots m_openedValues;
    bool m_bOpenedTwoRows = false;
    TitleSelDlg* m_picker = nullptr;
    CCaseHeadSetData m_data;
    std::array<QLabel*, kSlotCount> m_labels{};
    std::array<QLineEdit*, kSlotCount> m_edits{};
    QCheckBox* m_twoRows = nullptr;
    QComboBox* m_templates = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_saveAs = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
