// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DeviceContext.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

namespace {

// A 96 dpi picture, so that 0.01 inch is 0.96 pixels and 0.1 mm 0.378.
QImage WhitePicture()
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    return image;
}

// The box around every dark pixel.
QRect Ink(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

int DarkInRow(const QImage& image, int y)
{
    int dark = 0;
    for (int x = 0; x < image.width(); ++x)
        dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

} // namespace

TEST(DeviceContextTest, MapsLogicalUnitsOfEachMappingMode)
{
    QImage image = WhitePicture();
    QPainter painter(&image);
    DeviceContext dc(painter, false);
    ASSERT_EQ(dc.LogPixelsY(), 96);

    const struct {
        DeviceContext::MapMode mode;
        QPointF logical;
        QPointF device;
    } cases[] = {
        {DeviceContext::MapText, {120, 80}, {120, 80}},
        // One inch right and one inch down the page, y counting upwards.
        {DeviceContext::MapLoEnglish, {100, -100}, {96, 96}},
        {DeviceContext::MapLoMetric, {254, -254}, {96, 96}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        dc.SetMapMode(c.mode);
        EXPECT_EQ(dc.ToDevice(c.logical.x(), c.logical.y()), c.device);
    }
}

// A page whose y axis points up must still show its texts upright and
// below a top anchor: a mirrored text would put the bar of a "T" at the
// bottom of its ink.
TEST(DeviceContextTest, TextOnAnUpwardPageIsUprightAndHangsFromItsTopAnchor)
{
    QImage image = WhitePicture();
    {
        QPainter painter(&image);
        DeviceContext dc(painter, true);
        dc.SetMapMode(DeviceContext::MapLoEnglish);
        LogicalFont font;
        font.height = -100; // one inch
        font.face = QStringLiteral("DejaVu Sans");
        dc.SelectFont(font);
        dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
        dc.TextOut(100, -100, QStringLiteral("T"));
    }
    const QRect ink = Ink(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.top(), 96);
    EXPECT_LT(ink.bottom(), 96 + 96 + 10);
    EXPECT_GT(DarkInRow(image, ink.top() + 2), 3 * DarkInRow(image, ink.bottom() - 2));
}

TEST(DeviceContextTest, AnchorsPlaceTheTextAroundItsPoint)
{
    const struct {
        const char* name;
        int align;
        bool inkBelowY;
        bool inkRightOfX;
    } cases[] = {
        {"left top", DeviceContext::AlignLeft | DeviceContext::AlignTop, true, true},
        {"right baseline", DeviceContext::AlignRight | DeviceContext::AlignBaseline, false, false},
        {"right bottom", DeviceContext::AlignRight | DeviceContext::AlignBottom, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = WhitePicture();
        {
            QPainter painter(&image);
            DeviceContext dc(painter, false);
            dc.SelectFont({-40, 400, 0, QStringLiteral("DejaVu Sans")});
            dc.SetTextAlign(c.align);
            dc.TextOut(300, 200, QStringLiteral("HHH"));
        }
        const QRect ink = Ink(image);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_EQ(ink.top() >= 200, c.inkBelowY);
        EXPECT_EQ(ink.bottom() < 200, !c.inkBelowY);
        EXPECT_EQ(ink.left() >= 300, c.inkRightOfX);
        EXPECT_EQ(ink.right() < 300, !c.inkRightOfX);
    }
}

TEST(DeviceContextTest, PointFontsAreMadeAgainstTheScreen)
{
    // 12 points at 96 dpi: 16 units of character height, whatever device
    // the font is then used on.
    ASSERT_EQ(DeviceContext::ScreenLogPixelsY(), 96);
    const LogicalFont font = DeviceContext::PointFont(120, QStringLiteral("Arial"));
    EXPECT_EQ(font.height, -16);
    EXPECT_EQ(DeviceContext::PointFont(125, QString()).height, -17);
    EXPECT_EQ(font.face, QStringLiteral("Arial"));
}

// A font turned by 90 degrees runs its text upwards from the point, on
// either kind of page.
TEST(DeviceContextTest, TurnedFontRunsTheTextUpwards)
{
    const struct {
        DeviceContext::MapMode mode;
        QPoint logical;
        QPoint device;
    } cases[] = {
        {DeviceContext::MapText, {300, 300}, {300, 300}},
        {DeviceContext::MapLoEnglish, {300, -300}, {288, 288}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        QImage image = WhitePicture();
        {
            QPainter painter(&image);
            DeviceContext dc(painter, true);
            dc.SetMapMode(c.mode);
            dc.SelectFont({-30, 400, 900, QStringLiteral("DejaVu Sans")});
            dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignBaseline);
            dc.TextOut(c.logical.x(), c.logical.y(), QStringLiteral("HHHHH"));
        }
        // Upwards from the point, the letters' tops to the left.
        const QRect ink = Ink(image);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(ink.height(), 3 * ink.width());
        EXPECT_LE(ink.bottom(), c.device.y() + 1);
        EXPECT_LE(ink.right(), c.device.x() + 1);
        EXPECT_GT(ink.right(), c.device.x() - 5);
    }
}
