// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDlgYMaxSet.h"
#include "VFOPSetDlg.h"

#include "AppSettings.h"
#include "MessageSink.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>

namespace {

// Puts back the settings the operation dialog writes.
class SettingsScope {
public:
    SettingsScope() : m_Saved(appSettings()) {}
    ~SettingsScope() { appSettings() = m_Saved; }
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

private:
    AppSettings m_Saved;
};

QLineEdit* Field(QWidget& dialog, const char* name)
{
    auto* field = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(field, nullptr) << name;
    return field;
}

} // namespace

// Guards the ordinate dialog: only a number above 0 closes it, with that
// number; everything else says so and keeps it open.
TEST(CDlgYMaxSetTest, AcceptsOnlyPositiveNumbers)
{
    const LanguageScope english(kEnglish);
    struct Case {
        const char* typed;
        bool closes;
        float value;
    };
    const Case cases[] = {
        {"0", false, 0.0f}, {"-3", false, 0.0f}, {"abc", false, 0.0f}, {"0.01", true, 0.01f}, {"1500.25", true, 1500.25f},
        // Read whole: a comma is no decimal point, and a maximum no float
        // holds is none.
        {"5000,5", false, 0.0f}, {"1e39", false, 0.0f}, {"1e3", true, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        RecordingMessageSink sink;
        CDlgYMaxSet dialog;
        dialog.m_strPrompt = QStringLiteral("Force-Max Ordinate(kN)");
        dialog.m_strValue = QStringLiteral("1100.00");
        dialog.show();
        EXPECT_EQ(Field(dialog, "value")->text(), QStringLiteral("1100.00"));
        Field(dialog, "value")->setText(QString::fromLatin1(c.typed));
        ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
        EXPECT_EQ(dialog.isVisible(), !c.closes);
        if (c.closes) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_FLOAT_EQ(dialog.m_fValue, c.value);
            EXPECT_EQ(sink.count(), 0u);
        } else {
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].text,
                      std::string("\"") + c.typed + "\" is not a number greater than 0: please enter one.");
        }
    }
}

TEST(CDlgYMaxSetTest, ChineseMessage)
{
    const LanguageScope chinese(kChinese);
    RecordingMessageSink sink;
    CDlgYMaxSet dialog;
    dialog.show();
    Field(dialog, "value")->setText(QStringLiteral("0"));
    ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "“0”不是大于0的数，请输入一个大于0的数！");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("纵坐标设置"));
}

// Guards the step ranges: a value outside its range is refused with the
// range message, keeps the dialog open and stores nothing.
TEST(VFOPSetDlgTest, OutOfRangeStepsStoreNothing)
{
    const LanguageScope english(kEnglish);
    const SettingsScope settings;
    appSettings().m_nAdjustSteps = {1, 5, 5, 5};
    appSettings().m_nForceUnit = 0;
    struct Case {
        const char* field;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        // Three fields share 1 to 100: each message names its field and
        // what was typed there.
        {"edit1338", "51", "Move Left/Right Points Quantity: \"51\" is not an integer between 1 and 50."},
        {"edit1338", "0", "Move Left/Right Points Quantity: \"0\" is not an integer between 1 and 50."},
        {"edit1339", "101", "Move Up And Down Ratio(%): \"101\" is not an integer between 1 and 100."},
        {"edit1340", "2.5", "Magnify And Reduce Ratio(%): \"2.5\" is not an integer between 1 and 100."},
        {"edit1346", "", "Rotate Up And Down Ratio(%): \"\" is not an integer between 1 and 100."},
        // What was typed is quoted as it stands, also where it looks like
        // a place for the range.
        {"edit1339", "%1", "Move Up And Down Ratio(%): \"%1\" is not an integer between 1 and 100."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        RecordingMessageSink sink;
        VFOPSetDlg dialog;
        dialog.show();
        Field(dialog, "edit1339")->setText(QStringLiteral("7"));
        dialog.findChild<QComboBox*>(QStringLiteral("combo1378"))->setCurrentIndex(1);
        Field(dialog, c.field)->setText(QString::fromLatin1(c.typed));
        ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, c.message);
        EXPECT_EQ(appSettings().m_nAdjustSteps, (std::array<int, 4>{1, 5, 5, 5}));
        EXPECT_EQ(appSettings().m_nForceUnit, 0);
    }
}

// Guards OK in the English interface: the steps, the unit "t" and g go
// into the settings; the fields start from the settings.
TEST(VFOPSetDlgTest, EnglishStoresStepsUnitAndGravity)
{
    const LanguageScope english(kEnglish);
    const SettingsScope settings;
    appSettings().m_nAdjustSteps = {3, 6, 7, 8};
    appSettings().m_nForceUnit = 0;
    appSettings().m_fGravity = 9.8f;
    RecordingMessageSink sink;
    VFOPSetDlg dialog;
    dialog.show();
    EXPECT_EQ(Field(dialog, "edit1338")->text(), QStringLiteral("3"));
    EXPECT_EQ(Field(dialog, "edit1346")->text(), QStringLiteral("8"));
    EXPECT_EQ(Field(dialog, "edit1379")->text(), QStringLiteral("9.80"));
    auto* unit = dialog.findChild<QComboBox*>(QStringLiteral("combo1378"));
    EXPECT_EQ(unit->currentText(), QStringLiteral("kN"));

    Field(dialog, "edit1338")->setText(QStringLiteral("50"));
    Field(dialog, "edit1339")->setText(QStringLiteral("100"));
    unit->setCurrentIndex(1);
    Field(dialog, "edit1379")->setText(QStringLiteral("9.81"));
    ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_EQ(appSettings().m_nAdjustSteps, (std::array<int, 4>{50, 100, 7, 8}));
    EXPECT_EQ(appSettings().m_nForceUnit, 1);
    EXPECT_FLOAT_EQ(appSettings().m_fGravity, 9.81f);
}

// Guards the gravity: a value that is no positive number within the range
// is refused (so tonnes never divide by 0) and nothing is stored. The text
// is read whole: "9,81" was taken as 9.00 and every force in tonnes was 9 %
// high; a number too long to hold is refused as any other, with the dialog
// open (it closed after its own message, the steps stored and g not).
TEST(VFOPSetDlgTest, GravityOutsideItsRangeIsRefused)
{
    const LanguageScope english(kEnglish);
    const SettingsScope settings;
    const std::string longest(130, '9');
    for (const char* typed : {"0", "-9.8", "abc", "0.5", "25", "9,81", "9.81 m/s2", longest.c_str()}) {
        SCOPED_TRACE(typed);
        appSettings().m_nAdjustSteps = {1, 5, 5, 5};
        appSettings().m_fGravity = 9.8f;
        RecordingMessageSink sink;
        VFOPSetDlg dialog;
        dialog.show();
        Field(dialog, "edit1338")->setText(QStringLiteral("9"));
        Field(dialog, "edit1379")->setText(QString::fromLatin1(typed));
        ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text,
                  std::string("g(m/s2): \"") + typed + "\" is not a number between 1.00 and 20.00.");
        EXPECT_FLOAT_EQ(appSettings().m_fGravity, 9.8f);
        EXPECT_EQ(appSettings().m_nAdjustSteps[0], 1);
    }
}

// Guards the Chinese interface: the unit and g are hidden and kept.
TEST(VFOPSetDlgTest, ChineseShowsTheStepsOnly)
{
    const LanguageScope chinese(kChinese);
    const SettingsScope settings;
    appSettings().m_nForceUnit = 1;
    appSettings().m_fGravity = 9.5f;
    RecordingMessageSink sink;
    VFOPSetDlg dialog;
    dialog.show();
    EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("group1381"))->isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("操作设置"));
    dialog.findChild<QComboBox*>(QStringLiteral("combo1378"))->setCurrentIndex(0);
    Field(dialog, "edit1379")->setText(QStringLiteral("0"));
    Field(dialog, "edit1340")->setText(QStringLiteral("12"));
    ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_EQ(appSettings().m_nAdjustSteps[2], 12);
    EXPECT_EQ(appSettings().m_nForceUnit, 1);
    EXPECT_FLOAT_EQ(appSettings().m_fGravity, 9.5f);
}
