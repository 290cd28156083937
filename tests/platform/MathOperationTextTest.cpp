// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "MathOperation.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr const char* kFace = "DejaVu Sans";

// A GUI application for one test; the other tests run without one, as the
// program does before its main window exists.
class MathOperationTextGuiTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

} // namespace

TEST(MathOperationTextTest, EstimatesWithoutScreen)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    // three characters at 10 px: 3 * 10 * 2
    EXPECT_EQ(MathOperation::MeasureTextWidth("abc", 10.0f, kFace), 60);
    // 2 * 10.3 * 2 + 0.5 = 41.7, truncated; characters, not bytes, count
    EXPECT_EQ(MathOperation::MeasureTextWidth("桩号", 10.3f, kFace), 41);
    EXPECT_EQ(MathOperation::GetFontHeight(12, kFace), 24);
    EXPECT_EQ(MathOperation::SpacesForWidth(12.0f, kFace, 100.0f), "");
}

TEST_F(MathOperationTextGuiTest, MeasuresWithScreenFonts)
{
    EXPECT_EQ(MathOperation::MeasureTextWidth("", 12.0f, kFace), 0);
    const int abc = MathOperation::MeasureTextWidth("abc", 12.0f, kFace);
    EXPECT_GT(abc, 0);
    EXPECT_GT(MathOperation::MeasureTextWidth("abcabc", 12.0f, kFace), abc);
    // The height is rounded to whole pixels: 23.5 and 24.4 give one font.
    EXPECT_EQ(MathOperation::MeasureTextWidth("Wide text", 23.5f, kFace),
              MathOperation::MeasureTextWidth("Wide text", 24.4f, kFace));
    EXPECT_LT(MathOperation::MeasureTextWidth("Wide text", 12.0f, kFace),
              MathOperation::MeasureTextWidth("Wide text", 24.0f, kFace));

    EXPECT_GT(MathOperation::GetFontHeight(20, kFace), MathOperation::GetFontHeight(10, kFace));
}

// The run of blanks is the longest that still fits the width.
TEST_F(MathOperationTextGuiTest, SpacesFillWidth)
{
    const float width = 50.0f;
    const std::string spaces = MathOperation::SpacesForWidth(12.0f, kFace, width);
    ASSERT_FALSE(spaces.empty());
    EXPECT_EQ(spaces.find_first_not_of(' '), std::string::npos);
    EXPECT_LE(static_cast<float>(MathOperation::MeasureTextWidth(spaces, 12.0f, kFace)), width);
    EXPECT_GT(static_cast<float>(MathOperation::MeasureTextWidth(spaces + " ", 12.0f, kFace)), width);

    EXPECT_EQ(MathOperation::SpacesForWidth(12.0f, kFace, 0.0f), "");
    EXPECT_EQ(MathOperation::SpacesForWidth(12.0f, kFace, 0.00005f), "");
    EXPECT_EQ(MathOperation::SpacesForWidth(12.0f, kFace, 1.0f), "");
}
