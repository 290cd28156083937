// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPRJINFODlg.h"

#include "MathOperation.h"
#include "SideInfoFields.h"
#include "SidePageField.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimeEdit>

using SidePageField::UiText;

namespace {

constexpr int kMaxTextLength = 100;
// The range of dates a record can hold.
const QDate kFirstDate(100, 1, 1);
const QDate kLastDate(9999, 12, 31);

QDateEdit* MakeDatePicker(QWidget* page, const char* objectName)
{
    auto* picker = new QDateEdit(page);
    picker->setObjectName(QString::fromLatin1(objectName));
    picker->setDisplayFormat(QString::fromLatin1(CPRJINFODlg::kDateFormat));
    picker->setCalendarPopup(true);
    picker->setDateRange(kFirstDate, kLastDate);
    picker->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QObject::connect(picker, &QDateEdit::dateChanged, picker, [picker] { picker->setToolTip(picker->text()); });
    return picker;
}

CalendarDate ToCalendar(const QDate& date)
{
    return CalendarDate{date.year(), date.month(), date.day()};
}

} // namespace

CPRJINFODlg::CPRJINFODlg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProjectPage"));
    QFormLayout* form = SidePageField::MakeForm(this);
    m_pProjectName = SidePageField::MakeField(this, "ProjectName");
    m_pTestCompany = SidePageField::MakeField(this, "TestCompany");
    m_pOperator = SidePageField::MakeField(this, "Operator");
    for (QLineEdit* field : {m_pProjectName, m_pTestCompany, m_pOperator})
        field->setMaxLength(kMaxTextLength);
    m_pConstructionDate = MakeDatePicker(this, "ConstructionDate");
    m_pTestDate = MakeDatePicker(this, "TestDate");
    m_pTestTime = new QTimeEdit(this);
    m_pTestTime->setObjectName(QStringLiteral("TestTime"));
    m_pTestTime->setDisplayFormat(QString::fromLatin1(kTimeFormat));
    m_pTestTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pTestTime->setEnabled(false);

    form->addRow(UiText("Project Name", "工程名称"), m_pProjectName);
    form->addRow(UiText("Test Company", "检测单位"), m_pTestCompany);
    form->addRow(UiText("Operator", "检测人员"), m_pOperator);
    form->addRow(UiText("Date Const.", "灌注日期"), m_pConstructionDate);
    form->addRow(UiText("Test Date", "检测日期"), m_pTestDate);
    form->addRow(UiText("Test Time", "检测时间"), m_pTestTime);

    // A date chosen in a calendar limits the other picker.
    connect(m_pConstructionDate->calendarWidget(), &QCalendarWidget::clicked, this, [this] { SetDateRange(1); });
    connect(m_pTestDate->calendarWidget(), &QCalendarWidget::clicked, this, [this] { SetDateRange(0); });
}

void CPRJINFODlg::SetTexts(const ProjectPageFields& fields)
{
    m_pProjectName->setText(QString::fromStdString(fields.projectName));
    m_pTestCompany->setText(QString::fromStdString(fields.testCompany));
    m_pOperator->setText(QString::fromStdString(fields.operatorName));
}

ProjectPageFields CPRJINFODlg::GetTexts() const
{
    ProjectPageFields fields;
    fields.projectName = m_pProjectName->text().toStdString();
    fields.testCompany = m_pTestCompany->text().toStdString();
    fields.operatorName = m_pOperator->text().toStdString();
    fields.constructionDate = m_pConstructionDate->text().toStdString();
    fields.testDate = m_pTestDate->text().toStdString();
    fields.testTime = m_pTestTime->text().toStdString();
    fields.testTimeEnabled = m_pTestTime->isEnabled();
    return fields;
}

CalendarDate CPRJINFODlg::GetConstructionDate() const
{
    return ToCalendar(m_pConstructionDate->date());
}

CalendarDate CPRJINFODlg::GetTestDate() const
{
    return ToCalendar(m_pTestDate->date());
}

void CPRJINFODlg::SetConstructionDate(const CalendarDate& date)
{
    m_pConstructionDate->setDate(QDate(date.year, date.month, date.day));
}

void CPRJINFODlg::SetTestDate(const CalendarDate& date)
{
    m_pTestDate->setDate(QDate(date.year, date.month, date.day));
}

void CPRJINFODlg::SetTestTimeText(const std::string& text)
{
    int hours = -1;
    int minutes = -1;
    int seconds = -1;
    MathOperation::ParseTime(text, hours, minutes, seconds);
    const QTime time(hours, minutes, seconds);
    if (time.isValid())
        m_pTestTime->setTime(time);
}

void CPRJINFODlg::ClearDateRanges()
{
    m_pConstructionDate->setDateRange(kFirstDate, kLastDate);
    m_pTestDate->setDateRange(kFirstDate, kLastDate);
}

void CPRJINFODlg::SetDateRange(int which)
{
    if (which == 0)
        m_pConstructionDate->setDateRange(kFirstDate, m_pTestDate->date());
    else
        m_pTestDate->setDateRange(m_pConstructionDate->date(), kLastDate);
}

void CPRJINFODlg::SetProjectFieldsEnabled(bool on)
{
    for (QWidget* field : std::initializer_list<QWidget*>{m_pProjectName, m_pTestCompany, m_pOperator,
                                                          m_pConstructionDate, m_pTestDate})
        field->setEnabled(on);
}

void CPRJINFODlg::SetTestTimeEnabled(bool on)
{
    m_pTestTime->setEnabled(on);
}
