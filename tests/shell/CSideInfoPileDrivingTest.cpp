// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CSideInfoPileDriving.h"

#include "AppSettings.h"
#include "FrameState.h"
#include "MessageSink.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Id = CSideInfoPileDriving::FieldId;

class CSideInfoPileDrivingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        state->GetPileDrivingLengths() = {false, 0.0f, 2.0f, 0.5f};
        page = std::make_unique<CSideInfoPileDriving>(*state);
        page->SetLengthsChanged([this] { ++changes; });
        page->InitFields();
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    // Types the text into the field and presses Enter.
    void Enter(Id id, const QString& text)
    {
        QLineEdit* field = page->Field(id);
        field->setFocus();
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Types the text and leaves the field for the next one.
    void Leave(Id id, const QString& text)
    {
        QLineEdit* field = page->Field(id);
        field->setFocus();
        QApplication::processEvents();
        field->setText(text);
        page->Field(id == Id::kIncrementField ? Id::kInitialField : Id::kIncrementField)->setFocus();
        QApplication::processEvents();
    }

    std::unique_ptr<FrameState> state = std::make_unique<FrameState>();
    // Made once the interface language is set: the captions are its.
    std::unique_ptr<CSideInfoPileDriving> page;
    RecordingMessageSink sink;
    int changes = 0;
};

// Entries checked by Enter: each refused one names its field and shows the
// value that holds; Enter always makes the groups again.
TEST_F(CSideInfoPileDrivingTest, EntriesByEnter)
{
    struct Case {
        Id id;
        const char* text;
        const char* message; // nullptr: taken
        const char* shown;
    };
    const Case cases[] = {
        // Initial 0, last 2, increment 0.5: the increment spans at most
        // 2 - 0 m, the initial length lies at most 2 - 0.5 m deep.
        {Id::kIncrementField, "2.5",
         "The value of Increment(m) is invalid! \"2.5\": it takes 0.001 to 2.00 m (Last Embedded Length(m) - "
         "Initial Embedded Length(m)).",
         "0.50"},
        {Id::kIncrementField, "05",
         "The value of Increment(m) is invalid! \"05\": a length in metres is 0 or more, with at most six decimals.",
         "0.50"},
        {Id::kIncrementField, ".5",
         "The value of Increment(m) is invalid! \".5\": a length in metres is 0 or more, with at most six decimals.",
         "0.50"},
        {Id::kLastField, "1.1234567",
         "The value of Last Embedded Length(m) is invalid! \"1.1234567\": a length in metres is 0 or more, with at "
         "most six decimals.",
         "2.00"},
        {Id::kInitialField, "1.8",
         "The value of Initial Embedded Length(m) is invalid! \"1.8\": it takes 0 to 1.50 m (Last Embedded Length(m) "
         "- Increment(m)).",
         "0.00"},
        {Id::kLastField, "1.123456", nullptr, "1.1235"},
        // No step, or one finer than a millimetre, makes no group.
        {Id::kIncrementField, "0",
         "The value of Increment(m) is invalid! \"0\": it takes 0.001 to 1.1235 m (Last Embedded Length(m) - "
         "Initial Embedded Length(m)).",
         "0.50"},
        {Id::kIncrementField, "0.000001",
         "The value of Increment(m) is invalid! \"0.000001\": it takes 0.001 to 1.1235 m (Last Embedded Length(m) - "
         "Initial Embedded Length(m)).",
         "0.50"},
        // A step shows the digits it has.
        {Id::kIncrementField, "0.001", nullptr, "0.001"},
        {Id::kIncrementField, "0.125", nullptr, "0.125"},
        {Id::kIncrementField, "0.5", nullptr, "0.50"},
    };
    int expectedChanges = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sink.clear();
        Enter(c.id, QString::fromLatin1(c.text));
        EXPECT_EQ(changes, ++expectedChanges);
        if (c.message == nullptr) {
            EXPECT_EQ(sink.count(), 0u) << (sink.count() ? sink.messages()[0].text : std::string());
        } else {
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].text, c.message);
        }
        EXPECT_EQ(page->Field(c.id)->text(), QString::fromLatin1(c.shown));
    }
    EXPECT_FLOAT_EQ(state->GetPileDrivingLengths().last, 1.123456f);
    // Enter without a change still regroups.
    Enter(Id::kLastField, QStringLiteral("1.1235"));
    EXPECT_EQ(changes, expectedChanges + 1);
}

// Leaving a field: nothing is asked without a change; a change is asked
// about in words that name the field, and No puts the old value back.
TEST_F(CSideInfoPileDrivingTest, LeavingAField)
{
    Leave(Id::kLastField, QStringLiteral("2.00"));
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_EQ(changes, 0);

    sink.pushAnswer(MsgBox::IDNO);
    Leave(Id::kLastField, QStringLiteral("3"));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text,
              "The value of Last Embedded Length(m) has been changed. Are you sure you want to update it?");
    EXPECT_EQ(changes, 0);
    EXPECT_FLOAT_EQ(state->GetPileDrivingLengths().last, 2.0f);
    EXPECT_EQ(page->Field(Id::kLastField)->text(), QStringLiteral("2.00"));

    sink.clear();
    sink.pushAnswer(MsgBox::IDYES);
    Leave(Id::kLastField, QStringLiteral("3"));
    EXPECT_EQ(sink.count(), 1u);
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(state->GetPileDrivingLengths().last, 3.0f);

    // A value stored by Enter is not asked about again when the field is
    // left.
    sink.clear();
    Enter(Id::kInitialField, QStringLiteral("1"));
    Leave(Id::kInitialField, page->Field(Id::kInitialField)->text());
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_EQ(changes, 2);
}

} // namespace
