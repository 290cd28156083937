// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ReadoutField.h"

#include "InkedColumns.h"

#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// The field shows the text whole: its inked columns span the width the
// whole text takes in the field's font.
void ExpectWhole(QLineEdit& field)
{
    const QString text = field.text();
    SCOPED_TRACE(text.toStdString());
    const auto [first, last] = InkedColumns(field);
    ASSERT_GE(first, 0);
    EXPECT_NEAR(last - first + 1, QFontMetrics(field.font()).tightBoundingRect(text).width(), 3);
}

} // namespace

// A read-only field 60 pixels wide, as the result panels have them: a
// value that fits keeps the field's font; a six-digit one is shown whole
// in a smaller font, whether it comes by a new text or by a narrower
// field; a short one afterwards has the field's font again.
TEST(ReadoutFieldTest, ShrinksItsFontOnlyWhileTheTextIsWiderThanTheField)
{
    auto field = std::make_unique<QLineEdit>();
    field->setReadOnly(true);
    field->resize(60, 20);
    MakeReadoutField(field.get());
    field->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(field.get()));
    const QFont base = field->font();

    field->setText(QStringLiteral("2400.00"));
    EXPECT_EQ(field->font(), base);
    ExpectWhole(*field);

    field->setText(QStringLiteral("174617.28"));
    EXPECT_LT(field->font().pointSizeF(), base.pointSizeF());
    ExpectWhole(*field);

    field->setText(QStringLiteral("-0.01"));
    EXPECT_EQ(field->font(), base);
    ExpectWhole(*field);

    field->resize(200, 20);
    field->setText(QStringLiteral("174617.28"));
    EXPECT_EQ(field->font(), base);
    field->resize(55, 20);
    EXPECT_LT(field->font().pointSizeF(), base.pointSizeF());
    ExpectWhole(*field);
}

// A text too long for even the smallest font shows from its start: the
// leading digits, never a tail behind a hidden first digit.
TEST(ReadoutFieldTest, TooLongATextShowsFromItsStart)
{
    QLineEdit field;
    field.setReadOnly(true);
    field.resize(30, 20);
    MakeReadoutField(&field);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    field.setText(QStringLiteral("1234567890123.45"));
    // The same field showing only the first two digits, which fit: the
    // long text's first columns are the same pixels.
    QLineEdit start;
    start.setReadOnly(true);
    start.resize(field.size());
    start.setFont(field.font());
    start.setText(QStringLiteral("12"));
    start.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&start));
    const QImage shown = field.grab().toImage();
    const QImage expected = start.grab().toImage();
    const auto [first, last] = InkedColumns(start);
    ASSERT_GE(first, 0);
    int differing = 0;
    for (int x = first; x <= last; ++x)
        for (int y = 3; y < shown.height() - 3; ++y)
            differing += shown.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}
