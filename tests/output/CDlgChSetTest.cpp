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
#include <string>
#include <utility>

namespace {

// The whole text is compared, so any change to the dialog's wording fails every test that uses
// this constant.
constexpr const char* kRangeMessage = "Failed! The begin hammer number cannot be greater than the end hammer number!";
constexpr const char* kBelowOneMessage = "Failed! The begin hammer number must be greater than 0!";

// Writes both edits with setText, with no key events. The tests that need text typed as an
// engineer would type it use keyClicks instead.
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
    // The sink exists before the dialog, so the message that Apply shows is recorded; every Apply
    // is expected to show exactly one.
    RecordingMessageSink sink;
    const auto settings = std::make_unique<CChannelSettings>();
    // Afterwards the test expects choice 1 on both channels at blows as far apart as 0 and 1999,
    // so the whole table starts at 1 and any blow Apply touches stands out.
    settings->SetBlowChannelPairs(0, 1, 1);
    // A record of 20 blows in mode 8, the mode in which all five radios of each row are enabled.
    CDlgChSet dialog(*settings, 20, 8);
    dialog.show();
    SetRange(dialog, 3, 3);
    QTest::mouseClick(dialog.VelocityRadio(1), Qt::LeftButton); // a2
    // The default force radio stays chosen, so Apply writes strain choice 0 over the range, as
    // checked below.
    ASSERT_TRUE(dialog.ForceRadio(4)->isChecked());              // F
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Successfully!");
    // Blow 3 as typed lands at index 2: the edits count from 1 and the table from 0.
    EXPECT_EQ(settings->GetBlowAccelChoice(2), 2);
    EXPECT_EQ(settings->GetBlowStrainChoice(2), 0);
    // Index 1999 lies far past the 20-blow record, yet it keeps its choice too.
    for (int i : {0, 1, 3, 19, 1999}) {
        EXPECT_EQ(settings->GetBlowAccelChoice(i), 1) << i;
        EXPECT_EQ(settings->GetBlowStrainChoice(i), 1) << i;
    }
}

TEST(CDlgChSetTest, RefusedRangesChangeNothing)
{
    LanguageScope english(kEnglish);
    // In -4..-1 the begin does not exceed the end, so only the below-one check can refuse it;
    // 2000..2001 is past the record at both ends, yet the refusal names the end.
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
        // Each case gets fresh settings and a fresh dialog, so a write let through by one case
        // cannot hide in the next.
        const auto settings = std::make_unique<CChannelSettings>();
        CDlgChSet dialog(*settings, 20, 8);
        dialog.show();
        SetRange(dialog, c.begin, c.end);
        // F1 replaces the default, so a write that slipped through would leave a choice the zero
        // check below can see.
        dialog.ForceRadio(0)->setChecked(true);
        QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, c.message);
        // Indices 2 and 4 lie inside or beside the typed ranges; 20 and 1999 lie beyond the
        // record.
        for (int i : {0, 1, 2, 4, 19, 20, 1999})
            EXPECT_EQ(settings->GetBlowStrainChoice(i), 0) << i;
    }
}

// A hammer number typed with a point or a comma is no blow of the record:
// refused naming the text typed, never read as the digits left once the
// point is dropped (1.5 as blow 15).
TEST(CDlgChSetTest, ATextThatIsNoWholeNumberIsRefusedAsTyped)
{
    LanguageScope english(kEnglish);
    for (const char* typed : {"1.5", "1,5", "2 3"}) {
        SCOPED_TRACE(typed);
        RecordingMessageSink sink;
        const auto settings = std::make_unique<CChannelSettings>();
        CDlgChSet dialog(*settings, 20, 8);
        dialog.show();
        // With the end at 20, a begin misread as 15 or 23 would form a range Apply could still
        // treat as valid; index 14, checked below, is where blow 15 would land.
        dialog.EndEdit()->setText(QStringLiteral("20"));
        dialog.BeginEdit()->setFocus();
        // Ctrl+A selects the edit's current "1", so the typed text replaces it instead of giving
        // "11.5".
        QTest::keyClick(dialog.BeginEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.BeginEdit(), QString::fromLatin1(typed));
        QTest::mouseClick(dialog.ForceRadio(0), Qt::LeftButton);
        QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
        ASSERT_EQ(sink.count(), 1u);
        // The refusal quotes the text exactly as typed, point, comma or space included.
        EXPECT_EQ(sink.messages()[0].text, std::string("Failed! \"") + typed + "\" is not a hammer number.");
        for (int i : {0, 1, 14, 19})
            EXPECT_EQ(settings->GetBlowStrainChoice(i), 0) << i;
    }
}

// No language is fixed: no message is expected at all.
TEST(CDlgChSetTest, OkWithoutApplyStoresNothing)
{
    RecordingMessageSink sink;
    const auto settings = std::make_unique<CChannelSettings>();
    CDlgChSet dialog(*settings, 20, 8);
    // The range and radios are set before showing and never applied.
    SetRange(dialog, 1, 20);
    dialog.VelocityRadio(3)->setChecked(true);
    dialog.ForceRadio(2)->setChecked(true);
    dialog.show();
    // OK is found as the dialog's default button, since the dialog has no accessor for it.
    QPushButton* ok = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isDefault())
            ok = button;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    // Accepting the dialog writes nothing; only Apply stores choices, so all blows keep the fresh
    // table's 0.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sink.count(), 0u);
    for (int i : {0, 10, 19}) {
        EXPECT_EQ(settings->GetBlowAccelChoice(i), 0);
        EXPECT_EQ(settings->GetBlowStrainChoice(i), 0);
    }
}

TEST(CDlgChSetTest, ChannelModeDecidesWhichRadiosCanBeChosen)
{
    // One settings object is shared across both modes; each dialog is built fresh from it.
    const auto settings = std::make_unique<CChannelSettings>();
    for (int mode : {4, 8}) {
        SCOPED_TRACE(mode);
        CDlgChSet dialog(*settings, 7, mode);
        for (int k = 0; k < 5; ++k) {
            // In mode 4 the third and fourth radios (k = 2, 3) are disabled, e.g. a3 and F4; in
            // mode 8 all five are enabled.
            const bool expected = mode == 8 || (k != 2 && k != 3);
            EXPECT_EQ(dialog.VelocityRadio(k)->isEnabled(), expected) << "a" << k + 1;
            EXPECT_EQ(dialog.ForceRadio(k)->isEnabled(), expected) << "F" << k + 1;
        }
        // Each showing starts with "a" and "F" over the whole record.
        EXPECT_TRUE(dialog.VelocityRadio(4)->isChecked());
        EXPECT_TRUE(dialog.ForceRadio(4)->isChecked());
        EXPECT_EQ(dialog.BeginEdit()->text(), "1");
        // The end edit starts at the record's last blow, here the 7 passed in.
        EXPECT_EQ(dialog.EndEdit()->text(), "7");
    }
}

TEST(CDlgChSetTest, ChineseTexts)
{
    // The titles are read before showing, so they are set when the dialog is built.
    LanguageScope chinese(kChinese);
    RecordingMessageSink sink;
    const auto settings = std::make_unique<CChannelSettings>();
    CDlgChSet dialog(*settings, 5, 4);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("输出通道设置"));
    EXPECT_EQ(dialog.ApplyButton()->text(), QString::fromUtf8("应用"));
    dialog.show();
    SetRange(dialog, 1, 5);
    QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "应用成功!");
}

// The refusal of a range that starts after it ends must forbid what the
// engineer did, a first blow after the last, in both languages: read back
// which relation of the first blow to the last the message forbids.
TEST(CDlgChSetTest, ReversedRangeIsRefusedForTheRelationTyped)
{
    // Each row gives the two blow names and both relation words in one language, for matching
    // against the message's own text.
    const struct {
        int language;
        const char* first;
        const char* last;
        const char* after;  // the first blow lies after the last
        const char* before; // the first blow lies before the last
    } languages[] = {
        {kEnglish, "begin hammer number", "end hammer number", "greater", "less"},
        {kChinese, "起始锤数", "终止锤数", "大于", "小于"},
    };
    for (const auto& l : languages) {
        // 20..19 is reversed by one at the record's last blow; 4..2 is reversed inside the record.
        for (const auto& [begin, end] : {std::pair{4, 2}, std::pair{20, 19}}) {
            SCOPED_TRACE(std::to_string(l.language) + ": " + std::to_string(begin) + ".." + std::to_string(end));
            // The scope is opened per case, before the dialog is built, so the dialog's texts come
            // out in that language.
            LanguageScope language(l.language);
            RecordingMessageSink sink;
            const auto settings = std::make_unique<CChannelSettings>();
            CDlgChSet dialog(*settings, 20, 8);
            dialog.show();
            // Both edits are typed key by key after Ctrl+A, which replaces the defaults "1" and
            // "20".
            for (const auto& [edit, value] : {std::pair{dialog.BeginEdit(), begin}, std::pair{dialog.EndEdit(), end}}) {
                edit->setFocus();
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, QString::number(value));
            }
            QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
            ASSERT_EQ(sink.count(), 1u);
            const std::string& text = sink.messages()[0].text;
            const std::size_t first = text.find(l.first);
            const std::size_t last = text.find(l.last);
            ASSERT_NE(first, std::string::npos) << text;
            ASSERT_NE(last, std::string::npos) << text;
            // The begin name must come first, or the text between the two names would not be the
            // relation.
            ASSERT_LT(first, last) << text;
            // For the English message this is "begin hammer number cannot be greater than the ",
            // which holds "greater" and not "less".
            const std::string between = text.substr(first, last - first);
            // begin > end was typed: that is the relation refused.
            EXPECT_NE(between.find(l.after), std::string::npos) << text;
            // A message naming "less" would forbid a begin before the end, the opposite of what
            // was typed.
            EXPECT_EQ(between.find(l.before), std::string::npos) << text;
        }
    }
}

} // namespace
