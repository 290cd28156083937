// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DateText.h"

#include <QWidget>

class QDateEdit;
class QLineEdit;
class QTimeEdit;
struct ProjectPageFields;

// The "Project" page of the side panel: project name, test company,
// operator, the construction and test dates and the test time of the open
// record. Choosing a date in one picker's calendar limits the other, so the
// concrete cannot be cast after the test.
class CPRJINFODlg : public QWidget {
    Q_OBJECT

public:
    // The pickers always show this form, so that the texts read back from
    // them are known.
    static constexpr const char* kDateFormat = "yyyy-MM-dd";
    static constexpr const char* kTimeFormat = "HH:mm:ss";

    explicit CPRJINFODlg(QWidget* parent = nullptr);

    // The texts of the fields; the dates and the time are set apart.
    void SetTexts(const ProjectPageFields& fields);
    // Every field as shown: the pickers' texts in their display forms, and
    // whether the test time is editable.
    ProjectPageFields GetTexts() const;
    void SetConstructionDate(const CalendarDate& date);
    void SetTestDate(const CalendarDate& date);
    // A record's date text that names no date (which 0 construction, 1
    // test): the picker shows the text itself and gives it back unchanged
    // until the engineer chooses a date.
    void SetUnreadDate(int which, const std::string& text);
    // "h:m:s"; a text without a time leaves the picker as it is.
    void SetTestTimeText(const std::string& text);
    // A record's own dates are shown whatever the engineer limited before.
    void ClearDateRanges();
    // which 0: the construction date may not be later than the test date;
    // 1: the test date may not be earlier than the construction date.
    void SetDateRange(int which);

    // The project name, company, operator and the two dates.
    void SetProjectFieldsEnabled(bool on);
    void SetTestTimeEnabled(bool on);

    QLineEdit* GetProjectNameEdit() const { return m_pProjectName; }
    QDateEdit* GetConstructionDateEdit() const { return m_pConstructionDate; }
    QDateEdit* GetTestDateEdit() const { return m_pTestDate; }
    QTimeEdit* GetTestTimeEdit() const { return m_pTestTime; }

private:
    QLineEdit* m_pProjectName = nullptr;
    QLineEdit* m_pTestCompany = nullptr;
    QLineEdit* m_pOperator = nullptr;
    QDateEdit* m_pConstructionDate = nullptr;
    QDateEdit* m_pTestDate = nullptr;
    QTimeEdit* m_pTestTime = nullptr;
    // The record's texts of the pickers that show no date.
    std::string m_UnreadDates[2];

    QDateEdit* Picker(int which) const { return which == 0 ? m_pConstructionDate : m_pTestDate; }
    bool ShowsNoDate(int which) const;
    std::string PickerText(int which) const;
};
