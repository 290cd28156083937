// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPRJINFODlg.h"

#include "AppSettings.h"
#include "DateText.h"
#include "MathOperation.h"
#include "PileParamCheck.h"
#include "RangeTable.h"
#include "SideInfoFields.h"
#include "SidePageField.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolTip>

#include <cctype>

using SidePageField::UiText;

namespace {

constexpr int kMaxTextLength = 100;
// The range of dates a record can hold, from the table of ranges (both
// dates have the same years).
const QDate kFirstDate(static_cast<int>(RangeOf(PileParam::TestDate).low), 1, 1);
const QDate kLastDate(static_cast<int>(RangeOf(PileParam::TestDate).high), 12, 31);
// The day before the first: a picker set to it shows the record's own text
// (its special value text) in place of a date.
const QDate kNoDate = kFirstDate.addDays(-1);

// A date picker that says why it refuses a date typed into it: the picker
// holds only dates a record can hold and, of the two, a construction date
// on or before the test date; a key that would leave its range is not
// taken, and the tip under the picker names the date and the range.
class RangedDatePicker : public QDateEdit {
public:
    RangedDatePicker(QWidget* parent, PileParam which) : QDateEdit(parent), m_Which(which) {}

protected:
    QValidator::State validate(QString& input, int& pos) const override
    {
        const QValidator::State state = QDateEdit::validate(input, pos);
        if (state == QValidator::Invalid)
            SayRefused(input);
        return state;
    }

private:
    void SayRefused(const QString& input) const
    {
        const QDate date = QDate::fromString(input, displayFormat());
        if (!date.isValid() || (date >= minimumDate() && date <= maximumDate()))
            return;
        std::string why = DateFault(m_Which, CalendarDate{date.year(), date.month(), date.day()});
        if (why.empty()) {
            // Within the years a record holds: the other date bounds it.
            const bool test = m_Which == PileParam::TestDate;
            const std::string bound =
                (test ? minimumDate() : maximumDate()).toString(QString::fromLatin1(CPRJINFODlg::kDateFormat))
                    .toStdString();
            const std::string day = input.toStdString();
            if (g_UiLanguage == 1)
                why = PileParamCheck::Name(m_Which) + " " + day
                      + (test ? " (a pile is tested on or after its construction date, " + bound + ")"
                              : " (a pile is cast on or before its test date, " + bound + ")");
            else
                why = PileParamCheck::Name(m_Which) + " " + day
                      + (test ? "（检测日期不早于灌注日期 " + bound + "）" : "（灌注日期不晚于检测日期 " + bound + "）");
        }
        if (g_UiLanguage == 1 && !why.empty())
            why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
        auto* self = const_cast<RangedDatePicker*>(this);
        QToolTip::showText(self->mapToGlobal(QPoint(0, self->height())), QString::fromStdString(why), self);
    }

    PileParam m_Which;
};

QDateEdit* MakeDatePicker(QWidget* page, const char* objectName, PileParam which)
{
    auto* picker = new RangedDatePicker(page, which);
    picker->setObjectName(QString::fromLatin1(objectName));
    picker->setDisplayFormat(QString::fromLatin1(CPRJINFODlg::kDateFormat));
    picker->setCalendarPopup(true);
    picker->setDateRange(kNoDate, kLastDate);
    picker->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QObject::connect(picker, &QDateEdit::dateChanged, picker, [picker](const QDate& date) {
        // A date chosen replaces the record's unread text for good.
        if (date != kNoDate)
            picker->setSpecialValueText(QString());
        picker->setToolTip(picker->text());
    });
    return picker;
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
    m_pConstructionDate = MakeDatePicker(this, "ConstructionDate", PileParam::ConstructionDate);
    m_pTestDate = MakeDatePicker(this, "TestDate", PileParam::TestDate);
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
    fields.constructionDate = PickerText(0);
    fields.testDate = PickerText(1);
    fields.testTime = m_pTestTime->text().toStdString();
    fields.testTimeEnabled = m_pTestTime->isEnabled();
    return fields;
}

void CPRJINFODlg::SetConstructionDate(const CalendarDate& date)
{
    m_pConstructionDate->setSpecialValueText(QString());
    m_pConstructionDate->setDate(QDate(date.year, date.month, date.day));
}

void CPRJINFODlg::SetTestDate(const CalendarDate& date)
{
    m_pTestDate->setSpecialValueText(QString());
    m_pTestDate->setDate(QDate(date.year, date.month, date.day));
}

void CPRJINFODlg::SetUnreadDate(int which, const std::string& text)
{
    QDateEdit* picker = Picker(which);
    m_UnreadDates[which == 0 ? 0 : 1] = text;
    picker->setMinimumDate(kNoDate);
    // An empty special text would show the day itself.
    const QString shown = QString::fromStdString(text).trimmed();
    picker->setSpecialValueText(shown.isEmpty() ? QStringLiteral(" ") : shown);
    picker->setDate(kNoDate);
    picker->setToolTip(shown);
}

bool CPRJINFODlg::ShowsNoDate(int which) const
{
    const QDateEdit* picker = Picker(which);
    return picker->date() == kNoDate && !picker->specialValueText().isEmpty();
}

std::string CPRJINFODlg::PickerText(int which) const
{
    // A record's date the program cannot read goes back as it came.
    if (ShowsNoDate(which))
        return m_UnreadDates[which == 0 ? 0 : 1];
    return Picker(which)->date().toString(QString::fromLatin1(kDateFormat)).toStdString();
}

void CPRJINFODlg::SetTestTimeText(const std::string& text)
{
    int hours = -1;
    int minutes = -1;
    int seconds = -1;
    MathOperation::ParseTime(text, hours, minutes, seconds);
    const QTime time(hours, minutes, seconds);
    if (time.isValid()) {
        m_pTestTime->setSpecialValueText(QString());
        m_pTestTime->setTime(time);
        return;
    }
    // A record that holds no test time: the field says so, instead of
    // keeping the time of the record shown before.
    m_pTestTime->setSpecialValueText(UiText("Not stored", "未记录"));
    m_pTestTime->setTime(m_pTestTime->minimumTime());
}

void CPRJINFODlg::ClearDateRanges()
{
    m_pConstructionDate->setDateRange(kNoDate, kLastDate);
    m_pTestDate->setDateRange(kNoDate, kLastDate);
}

void CPRJINFODlg::SetDateRange(int which)
{
    // A picker that shows no date neither limits the other nor is limited:
    // its record's text stays until a date is chosen in it.
    if (ShowsNoDate(which == 0 ? 0 : 1))
        return;
    if (which == 0)
        m_pConstructionDate->setDateRange(kNoDate, ShowsNoDate(1) ? kLastDate : m_pTestDate->date());
    else
        m_pTestDate->setDateRange(ShowsNoDate(0) ? kNoDate : m_pConstructionDate->date(), kLastDate);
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
