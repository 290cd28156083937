// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "InputValidation.h"

#include "MessageSink.h"
#include "UiLanguageScope.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    bool matches;
};

// A trailing line break, a blank or a digit from another script must not
// slip through: a plain "$" or a Unicode \d would let them.
const QString kLineBreakAfter = QStringLiteral("12\n");
const QString kArabicIndicOne = QString(QChar(0x0661));

} // namespace

TEST(InputValidationTest, NonNegativeDecimal6)
{
    const Case cases[] = {
        {"0", true},        {"0.5", true},  {"12.123456", true}, {"1.123456", true}, {"100", true},
        {"05", false},      {".5", false},  {"1.", false},       {"1.1234567", false}, {"-1", false},
        {"+1", false},      {" 1", false},  {"1 ", false},       {"", false},          {"1,5", false},
        {"1e3", false},     {"00", false},  {"0.5.1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNonNegativeDecimal6(QString::fromUtf8(c.text)), c.matches) << '"' << c.text << '"';
    EXPECT_FALSE(IsNonNegativeDecimal6(kLineBreakAfter));
    EXPECT_FALSE(IsNonNegativeDecimal6(kArabicIndicOne));
}

TEST(InputValidationTest, PositiveInteger)
{
    const Case cases[] = {
        {"1", true},   {"25", true},  {"2147483648", true}, {"0", false}, {"-2", false}, {"+3", false},
        {"2.5", false}, {"007", false}, {"", false},         {" 3", false}, {"3a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPositiveInteger(QString::fromUtf8(c.text)), c.matches) << '"' << c.text << '"';
    EXPECT_FALSE(IsPositiveInteger(kLineBreakAfter));
    EXPECT_FALSE(IsPositiveInteger(kArabicIndicOne));
}

// A count the pattern takes but an int cannot hold was refused as no
// positive integer; it is a count beyond every record's blows, read as the
// largest int, so that the group table refuses it with its range. Anything
// else is refused and leaves the count alone.
TEST(InputValidationTest, HammerCount)
{
    struct CountCase {
        const char* text;
        bool taken;
        int count;
    };
    const CountCase cases[] = {
        {"3", true, 3},
        {"2147483647", true, 2147483647},
        {"2147483648", true, 2147483647},
        {"1234567890123456789012345", true, 2147483647}, // 25 digits
        {"0", false, -5},
        {"-2", false, -5},
        {"2.5", false, -5},
    };
    for (const int language : {kEnglish, kChinese}) {
        LanguageScope scope(language);
        for (const CountCase& c : cases) {
            SCOPED_TRACE(c.text);
            RecordingMessageSink sink;
            int count = -5;
            EXPECT_EQ(CheckHammerCount(QString::fromUtf8(c.text), count), c.taken);
            EXPECT_EQ(count, c.count);
            if (c.taken) {
                EXPECT_EQ(sink.count(), 0u);
                continue;
            }
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].text, language == kEnglish ? "The hammer count must be a positive integer!"
                                                                   : "锤数必须是正整数!");
        }
    }
}
