// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The animation frames of the busy windows, drawn with their own painting
// routines and checked by what they show. With TARVEX_PICTURE_DIR set, the
// frames are also written there as PNG files to be looked at.
#include "CPennwickWait.h"
#include "CWaitView.h"
#include "CprogressDlg.h"

#include "ScreenUtils.h"
#include "UiLanguageScope.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void keepPicture(const QImage& image, const QString& name)
{
    const QString dir = qEnvironmentVariable("TARVEX_PICTURE_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

QImage waitViewFrame(QSize size, int frame, const QString& text)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    CWaitView::Render(painter, size, frame, text);
    return image;
}

QImage pennwickFrame(QSize size, int ticks, const QString& text)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    CPennwickWait::Render(painter, size, CPennwickWait::AngleAfterTicks(ticks), text);
    return image;
}

bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 120 && qBlue(c) < 120;
}

bool isWhite(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
}

// Right-most column with a red pixel in the rows, -1 if none.
int lastRedColumn(const QImage& image, int top, int bottom)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
            if (isRed(image.pixel(x, y)))
                return x;
    return -1;
}

} // namespace

// The ring turns by 30 degrees a frame: the white end of its gradient sits
// bottom right at frame 0, bottom left at frame 3 (90 degrees clockwise) and
// top left at frame 6. The dots after the text count frame mod 6: none, three,
// none again.
TEST(BusyWindowPictureTest, WaitViewFrames)
{
    const QSize size(400, 300);
    const int side = std::min(ScaleByDpi(150), 300 - 30);
    const QPoint centre(200, 150);
    // A point on the ring's middle line, 45 degrees off each axis.
    const int off = static_cast<int>(side * 0.375 * 0.7071);
    const QString text = CWaitView::DefaultText();

    struct Case {
        int frame;
        QPoint whiteCorner;
        QPoint greenCorner;
    };
    const Case cases[] = {
        {0, {off, off}, {-off, -off}},
        {3, {-off, off}, {off, -off}},
        {6, {-off, -off}, {off, off}},
    };
    int plainTextEnd = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const QImage image = waitViewFrame(size, c.frame, text);
        keepPicture(image, QStringLiteral("wait_view_frame%1").arg(c.frame));
        const QRgb white = image.pixel(centre + c.whiteCorner);
        const QRgb green = image.pixel(centre + c.greenCorner);
        EXPECT_GT(qRed(white), 80) << "gradient's light end";
        EXPECT_EQ(qRed(green), 0) << "gradient's green end";
        EXPECT_GT(qGreen(green), 200);
        EXPECT_TRUE(isWhite(image.pixel(centre))) << "the ring is hollow";

        const int textTop = (300 - side) / 2 + side;
        const int end = lastRedColumn(image, textTop, 300);
        ASSERT_GT(end, (400 - side) / 2) << "red text below the ring, from its left edge";
        if (c.frame == 0)
            plainTextEnd = end;
        else if (c.frame == 3)
            EXPECT_GT(end, plainTextEnd) << "three dots";
        else
            EXPECT_EQ(end, plainTextEnd) << "dots start again";
    }
}

// A small covered window shrinks the ring to fit; without a text no band is kept.
TEST(BusyWindowPictureTest, WaitViewRingFitsSmallWindow)
{
    const QImage image = waitViewFrame(QSize(100, 80), 0, QString());
    // side 80: the ring's outer edge reaches 80 * (3/8 + 1/8) = 40 from the centre.
    EXPECT_FALSE(isWhite(image.pixel(50, 40 - 38))) << "ring reaches near the top";
    EXPECT_TRUE(isWhite(image.pixel(50, 40))) << "hollow centre";
}

// Layout of the dark window for a 500 x 400 client worked by hand: picture
// at cx - 250, text rectangle 300 x 200 beside it, arc square of d/2 = 100
// whose centre sits d/8 = 25 above the rectangle's centre, the text band
// below the arc, and the text one tenth of the free width further right per
// tick.
TEST(BusyWindowPictureTest, PennwickLayout)
{
    const PennwickLayout l = CPennwickWait::Layout(QSize(500, 400), 36.0f, 100);
    EXPECT_EQ(l.picture, QRect(0, 125, 104, 150));
    EXPECT_EQ(l.text, QRect(119, 100, 300, 200));
    EXPECT_EQ(l.arc, QRectF(219.0, 125.0, 100.0, 100.0));
    EXPECT_EQ(l.penWidth, 12.5f);
    EXPECT_EQ(l.band, QRect(119, 225, 300, 75));

    struct Case {
        float angle;
        int textLeft;
    };
    // free width 200: 20 pixels a step
    const Case slides[] = {{36.0f, 139}, {144.0f, 199}, {252.0f, 259}, {360.0f, 319}};
    for (const Case& c : slides) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(CPennwickWait::Layout(QSize(500, 400), c.angle, 100).textLeft, c.textLeft);
    }
    // A narrow window: the text rectangle ends 15 pixels before the right edge.
    EXPECT_EQ(CPennwickWait::Layout(QSize(300, 400), 36.0f, 0).text, QRect(19, 100, 266, 200));
    // The arc starts again after a full circle.
    EXPECT_EQ(CPennwickWait::AngleAfterTicks(0), 36.0f);
    EXPECT_EQ(CPennwickWait::AngleAfterTicks(9), 360.0f);
    EXPECT_EQ(CPennwickWait::AngleAfterTicks(10), 36.0f);
}

// The arc grows with each tick and the text slides right: frames 0, 3 and 6
// hold arcs of 36, 144 and 252 degrees, and the text's first white column
// moves right by the computed steps.
TEST(BusyWindowPictureTest, PennwickFrames)
{
    const QSize size(500, 400);
    const QString text = QStringLiteral("正在导出Word报告");
    int previousArc = 0;
    int previousText = -1;
    for (const int frame : {0, 3, 6}) {
        SCOPED_TRACE(frame);
        const QImage image = pennwickFrame(size, frame, text);
        keepPicture(image, QStringLiteral("busy_text_frame%1").arg(frame));
        const float angle = CPennwickWait::AngleAfterTicks(frame);
        const PennwickLayout bare = CPennwickWait::Layout(size, angle, 0);

        int arcPixels = 0;
        for (int y = 100; y < bare.band.y(); ++y)
            for (int x = bare.text.x(); x <= bare.text.right(); ++x) {
                const QRgb c = image.pixel(x, y);
                arcPixels += qGreen(c) > 200 && qRed(c) < 60 ? 1 : 0;
            }
        EXPECT_GT(arcPixels, previousArc);
        previousArc = arcPixels;

        const QFontMetrics metrics(CreateFontPt(QStringLiteral("宋体"), static_cast<float>(bare.band.height() / 4), false));
        const int textLeft = CPennwickWait::Layout(size, angle, metrics.horizontalAdvance(text)).textLeft;
        int firstWhite = -1;
        for (int x = bare.band.x(); x <= bare.band.right() && firstWhite < 0; ++x)
            for (int y = bare.band.y(); y <= bare.band.bottom(); ++y)
                if (isWhite(image.pixel(x, y))) {
                    firstWhite = x;
                    break;
                }
        // The glyphs' left bearing puts the first ink a little right of the text's edge.
        EXPECT_GE(firstWhite, textLeft);
        EXPECT_LE(firstWhite, textLeft + 4);
        EXPECT_GT(firstWhite, previousText);
        previousText = firstWhite;
    }
}

// The progress window in both languages: its own text, font and size, and a
// bar that steps on its timer until real progress comes in.
TEST(BusyWindowPictureTest, ProgressDlgTexts)
{
    struct Case {
        int language;
        QString text;
        QString face;
        QSize dlu;
    };
    const Case cases[] = {
        {kEnglish, QStringLiteral("Please wait a moment ......"), QStringLiteral("Arial"), {257, 112}},
        {kChinese, QStringLiteral("操作正在进行中，请稍后......"), QStringLiteral("宋体"), {228, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageScope language(c.language);
        CprogressDlg dialog;
        EXPECT_EQ(dialog.TextLabel()->text(), c.text);
        EXPECT_EQ(dialog.TextLabel()->font().family(), c.face);
        EXPECT_EQ(dialog.size(), QSize(DialogUnitsToPixelsX(c.dlu.width()), DialogUnitsToPixelsY(c.dlu.height())));
        keepPicture(dialog.grab().toImage(), QStringLiteral("progress_%1").arg(c.language == kEnglish ? "en" : "zh"));
    }
    CprogressDlg dialog;
    dialog.show();
    QProgressBar* bar = dialog.ProgressBar();
    // Steps of 10 that start again after 100: never 0 once it runs, never past 100.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == 100; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == 10; }, 5000));
    dialog.SetProgress(3, 4);
    EXPECT_EQ(bar->value(), 75);
}

// Quitting closes every window and is refused when one refuses to close: a
// busy window still up must not keep the program from ending.
TEST(BusyWindowPictureTest, QuittingClosesBusyWindows)
{
    CWaitView wait{QString(), QString()};
    CPennwickWait busy;
    CprogressDlg progress;
    QWidget* const windows[] = {&wait, &busy, &progress};
    for (QWidget* window : windows) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    QApplication::closeAllWindows();
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->metaObject()->className());
        EXPECT_FALSE(window->isVisible());
    }
}

// A text wider than the band used to slide out of it and was cut at both
// ends. It now stands at the band's left edge, takes the window's room to
// the right and wraps when that is not enough: every glyph lies inside the
// window, clear of the band's edges, at every tick.
TEST(BusyWindowPictureTest, PennwickWideTextStaysWhole)
{
    const QSize size(500, 400);
    const PennwickLayout wide = CPennwickWait::Layout(size, 252.0f, 1000);
    EXPECT_EQ(wide.band, QRect(119, 225, 366, 75));
    EXPECT_EQ(wide.textLeft, 119);

    const QString texts[] = {
        QStringLiteral("Please wait for the report to complete"),
        QStringLiteral("Please wait for the report to complete; this message is much longer than any the program "
                       "shows, so that it needs three lines or a smaller font"),
        QStringLiteral("正在导出承载力报告，请稍后，正在导出承载力报告，请稍后，正在导出承载力报告，请稍后..."),
    };
    for (const QString& text : texts)
        for (const int frame : {0, 5, 9}) {
            SCOPED_TRACE(text.toStdString() + " frame " + std::to_string(frame));
            const QImage image = pennwickFrame(size, frame, text);
            const PennwickLayout bare = CPennwickWait::Layout(size, CPennwickWait::AngleAfterTicks(frame), 0);
            int left = size.width(), right = -1, top = size.height(), bottom = -1;
            // The pile of the picture beside the band is light too.
            for (int y = bare.band.y(); y <= bare.band.bottom(); ++y)
                for (int x = bare.picture.right() + 1; x < size.width(); ++x)
                    if (isWhite(image.pixel(x, y))) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            ASSERT_GE(right, 0);
            EXPECT_GE(left, bare.band.x());
            EXPECT_LE(left, bare.band.x() + 4);
            EXPECT_LT(right, size.width() - 16);
            EXPECT_GT(top, bare.band.y());
            EXPECT_LT(bottom, bare.band.bottom());
        }
    keepPicture(pennwickFrame(size, 5, texts[1]), QStringLiteral("busy_wide_text"));
}
