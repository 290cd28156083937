// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDlgChSet.h"

#include "CChannelSettings.h"
#include "MessageSink.h"
#include "UiLanguageScope.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr const char* kRangeMessage = "Failed! The begin hammer number cannot be greater than the end hammer number!";
constexpr const char* kBelowOneMessage = "Failed! The begin hammer number must be greater than 0!";

void SetRange(CDlgChSet& dialog, int begin, int end)
{
    dialog.BeginEdit()->setText(QString::number(begin));
    dialog.EndEdit()->setText(QString::number(end));
}

// Apply writes the chosen range only, not to the last entry as the setters
// do; the rest of the table keeps its choices.
TEST(CDlgChSetTest, ApplyOverOneBlowChangesOnlyThatBlow)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    const auto settings = std::make_unique<CChannelSettings>();
    settings->SetBlowChannelPairs(0, 1, 1);
    CDlgChSet dialog(*settings, 20, 8);
    dialog.show();
    SetRange(dialog, 3, 3);
    QTest::mouseClick(dialog.VelocityRadio(1), Qt::LeftButton); // a2
    ASSERT_TRUE(dialog.ForceRadio(4)->isChecked());              // F
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Successfully!");
    EXPECT_EQ(settings->GetBlowAccelChoice(2), 2);
    EXPECT_EQ(settings->GetBlowStrainChoice(2), 0);
    for (int i : {0, 1, 3, 19, 1999}) {
        EXPECT_EQ(settings->GetBlowAccelChoice(i), 1) << i;
        EXPECT_EQ(settings->GetBlowStrainChoice(i), 1) << i;
    }
}

TEST(CDlgChSetTest, RefusedRangesChangeNothing)
{
    LanguageScope english(kEnglish);
    const struct {
        int begin, end;
        const char* message;
    } cases[] = {
        {5, 3, kRangeMessage},
        {0, 2, kBelowOneMessage},
        {-4, -1, kBelowOneMessage},
        // The table holds the record's blows and no more.
        {1, 21, "Failed! The end hammer number can't exceed the last blow (20)!"},
        {2000, 2001, "Failed! The end hammer number can't exceed the last blow (20)!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.begin) + ".." + std::to_string(c.end));
        RecordingMessageSink sink;
        const auto settings = std::make_unique<CChannelSettings>();
        CDlgChSet dialog(*settings, 20, 8);
        dialog.show();
        SetRange(dialog, c.begin, c.end);
        dialog.ForceRadio(0)->setChecked(true);
        QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, c.message);
        for (int i : {0, 1, 2, 4, 19, 20, 1999})
            EXPECT_EQ(settings->GetBlowStrainChoice(i), 0) << i;
    }
}

TEST(CDlgChSetTest, OkWithoutApplyStoresNothing)
{
    RecordingMessageSink sink;
    const auto settings = std::make_unique<CChannelSettings>();
    CDlgChSet dialog(*settings, 20, 8);
    SetRange(dialog, 1, 20);
    dialog.VelocityRadio(3)->setChecked(true);
    dialog.ForceRadio(2)->setChecked(true);
    dialog.show();
    QPushButton* ok = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isDefault())
            ok = button;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sink.count(), 0u);
    for (int i : {0, 10, 19}) {
        EXPECT_EQ(settings->GetBlowAccelChoice(i), 0);
        EXPECT_EQ(settings->GetBlowStrainChoice(i), 0);
    }
}

TEST(CDlgChSetTest, ChannelModeDecidesWhichRadiosCanBeChosen)
{
    const auto settings = std::make_unique<CChannelSettings>();
    for (int mode : {4, 8}) {
        SCOPED_TRACE(mode);
        CDlgChSet dialog(*settings, 7, mode);
        for (int k = 0; k < 5; ++k) {
            const bool expected = mode == 8 || (k != 2 && k != 3);
            EXPECT_EQ(dialog.VelocityRadio(k)->isEnabled(), expected) << "a" << k + 1;
            EXPECT_EQ(dialog.ForceRadio(k)->isEnabled(), expected) << "F" << k + 1;
        }
        // Each showing starts with "a" and "F" over the whole record.
        EXPECT_TRUE(dialog.VelocityRadio(4)->isChecked());
        EXPECT_TRUE(dialog.ForceRadio(4)->isChecked());
        EXPECT_EQ(dialog.BeginEdit()->text(), "1");
        EXPECT_EQ(dialog.EndEdit()->text(), "7");
    }
}

TEST(CDlgChSetTest, ChineseTexts)
{
    LanguageScope chinese(kChinese);
    RecordingMessageSink sink;
    const auto settings = std::make_unique<CChannelSettings>();
    CDlgChSet dialog(*settings, 5, 4);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("输出通道设置"));
    EXPECT_EQ(dialog.ApplyButton()->text(), QString::fromUtf8("应用"));
    dialog.show();
    SetRange(dialog, 4, 2);
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    SetRange(dialog, 1, 5);
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    ASSERT_EQ(sink.count(), 2u);
    EXPECT_EQ(sink.messages()[0].text, "应用失败! 起始锤数不能小于终止锤数！");
    EXPECT_EQ(sink.messages()[1].text, "应用成功!");
}

} // namespace
