// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ScreenUtils.h"

#include "AppSettings.h"
#include "MessageSink.h"
#include "UiLanguageScope.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Records what OpenInExplorer would show instead of starting a file manager.
class RevealRecorder {
public:
    // Installs a reveal function that only records paths and keeps the function it replaced. The
    // destructor puts the previous function back, so tests that run later reveal as before.
    RevealRecorder()
        : m_previous(SetRevealFunction([this](const QString& path) { revealed << path; }))
    {
    }
    ~RevealRecorder() { SetRevealFunction(m_previous); }
    QStringList revealed;

private:
    RevealFunction m_previous;
};

} // namespace

TEST(ScreenUtilsTest, DpiScaleSteps)
{
    // Each scale step covers a band of dots per inch. For example, 105 stays at 1.0, 106 already
    // gives 1.25, 135 gives 1.5 and 154 gives 1.75. From 173 up, including 288, the scale stays at
    // 2.0, and values below 96, such as 72, give 1.0.
    const std::pair<int, float> cases[] = {
        {72, 1.0f},  {96, 1.0f},   {105, 1.0f},  {106, 1.25f}, {120, 1.25f}, {134, 1.25f},
        {135, 1.5f}, {144, 1.5f},  {153, 1.5f},  {154, 1.75f}, {168, 1.75f}, {172, 1.75f},
        {173, 2.0f}, {192, 2.0f},  {288, 2.0f},
    };
    for (const auto& [dpi, scale] : cases) {
        SCOPED_TRACE(dpi);
        EXPECT_EQ(DpiScaleForDpi(dpi), scale);
    }
}

TEST(ScreenUtilsTest, ScaleByDpiTruncates)
{
    // InitDpiScale runs first so that g_DpiScale holds the screen's value. That value is saved and
    // restored at the end, because other tests read this global.
    InitDpiScale();
    const float saved = g_DpiScale;
    g_DpiScale = 1.25f;
    EXPECT_EQ(ScaleByDpi(10), 12); // 12.5
    EXPECT_EQ(ScaleByDpi(3), 3);   // 3.75
    // -3 × 1.25 = -3.75 truncates toward zero, giving -3 and not -4.
    EXPECT_EQ(ScaleByDpi(-3), -3);
    g_DpiScale = 1.75f;
    EXPECT_EQ(ScaleByDpi(150), 262); // 262.5
    g_DpiScale = saved;
}

TEST(ScreenUtilsTest, MillimetresPerPixelFromScreen)
{
    // InitScreenMmPerPixel fills both globals from the primary screen. At 96 physical dots per
    // inch, for example, this gives 25.4 / 96 ≈ 0.2646 mm per pixel.
    InitScreenMmPerPixel();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // 25.4 mm per inch over the screen's physical dots per inch.
    EXPECT_NEAR(g_MmPerPixelX, 25.4 / screen->physicalDotsPerInchX(), 1e-4);
    EXPECT_NEAR(g_MmPerPixelY, 25.4 / screen->physicalDotsPerInchY(), 1e-4);
}

TEST(ScreenUtilsTest, DialogUnitsUseApplicationFont)
{
    const QFontMetrics metrics(QApplication::font());
    // Four horizontal units are one average character, eight vertical units
    // one line.
    EXPECT_EQ(DialogUnitsToPixelsX(4), metrics.averageCharWidth());
    // The scaling keeps the sign: negative units give negative pixels, and zero gives zero.
    EXPECT_EQ(DialogUnitsToPixelsX(-4), -metrics.averageCharWidth());
    EXPECT_EQ(DialogUnitsToPixelsX(0), 0);
    EXPECT_EQ(DialogUnitsToPixelsY(8), metrics.height());
    EXPECT_EQ(DialogUnitsToPixelsY(16), 2 * metrics.height());
}

TEST(ScreenUtilsTest, CreateFontPtTruncatesHeight)
{
    // The size becomes a pixel size, truncated and not rounded: 12.9 gives 12, not 13.
    const QFont bold = CreateFontPt(QStringLiteral("DejaVu Sans"), 12.9f, true);
    EXPECT_EQ(bold.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(bold.pixelSize(), 12);
    EXPECT_EQ(bold.weight(), QFont::Bold);
    EXPECT_EQ(bold.styleHint(), QFont::SansSerif);
    const QFont normal = CreateFontPt(QStringLiteral("DejaVu Sans"), 20.0f, false);
    EXPECT_EQ(normal.pixelSize(), 20);
    EXPECT_EQ(normal.weight(), QFont::Normal);
}

// Without a main window a busy window sits in the middle of the desktop.
TEST(ScreenUtilsTest, BusyWindowCentredOnDesktop)
{
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    // The expected rectangles below are worked out from this 800 × 800 screen, so the assert makes
    // that dependence explicit.
    ASSERT_EQ(desktop, QRect(0, 0, 800, 800)) << "the offscreen platform's screen";
    QWidget busy;
    // A requested size of 0 × 0 gives a quarter of the desktop: 800 / 4 = 200 on each side, placed
    // at (800 − 200) / 2 = 300.
    PlaceWindowOverForeground(&busy, 0, 0);
    // a quarter of the desktop, centred
    EXPECT_EQ(busy.geometry(), QRect(300, 300, 200, 200));
    EXPECT_TRUE(busy.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // at most the desktop less 30 pixels
    PlaceWindowOverForeground(&busy, 5000, 100);
    EXPECT_EQ(busy.geometry(), QRect(15, 350, 770, 100));
}

// With a main window the busy window covers the active window, at least at
// its size.
TEST(ScreenUtilsTest, BusyWindowCoversActiveWindow)
{
    QMainWindow main;
    main.setGeometry(100, 80, 640, 480);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const QRect fg = main.frameGeometry();

    QWidget busy;
    // 200 × 100 is smaller than the active window, so the busy window takes the window's frame
    // geometry.
    PlaceWindowOverForeground(&busy, 200, 100);
    EXPECT_EQ(busy.geometry(), fg);
    PlaceWindowOverForeground(&busy, fg.width() + 160, fg.height() + 120);
    // The larger size is centred over the window: it reaches 80 pixels to the left and 60 pixels
    // up, half of the extra 160 and 120.
    EXPECT_EQ(busy.geometry(), QRect(fg.x() - 80, fg.y() - 60, fg.width() + 160, fg.height() + 120));
}

TEST(ScreenUtilsTest, TextInParentheses)
{
    // The cases cover ASCII, full-width and mixed parentheses. The first pair wins; an unclosed,
    // reversed or empty pair gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"Fmax(kN)", "kN"},
        {"Fmax（kN）", "kN"},
        {"Fmax(kN）", "kN"},
        {"F(kN)(t)", "kN"},
        {"Fmax", ""},
        {"Fmax(kN", ""},
        {"a)b(c", ""},
        {"()", ""},
    };
    for (const auto& [label, unit] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(GetTextInParentheses(QString::fromUtf8(label)), QString::fromUtf8(unit));
    }
}

TEST(ScreenUtilsTest, UnitLabelsSwitchBetweenKnAndT)
{
    QWidget dialog;
    const std::pair<const char*, const char*> labels[] = {
        {"fmax", "Fmax(kN)"},
        {"rtotal", "Rtotal(kN)"},
        {"emx", "EMX(kN.m)"},
        {"time", "T(ms)"},
    };
    for (const auto& [name, text] : labels) {
        auto* label = new QLabel(QString::fromUtf8(text), &dialog);
        label->setObjectName(QString::fromUtf8(name));
    }
    const auto text = [&](const char* name) { return dialog.findChild<QLabel*>(name)->text(); };
    const QStringList listed{"fmax", "rtotal", "emx", "missing"};

    // Unit 1 turns kN into t only in the listed labels. "EMX(kN.m)" keeps its compound unit, and
    // "time" is not listed. "missing" has no label and is passed over.
    ApplyUnitLabels(&dialog, 1, listed);
    EXPECT_EQ(text("fmax"), "Fmax(t)");
    EXPECT_EQ(text("rtotal"), "Rtotal(t)");
    EXPECT_EQ(text("emx"), "EMX(kN.m)");
    EXPECT_EQ(text("time"), "T(ms)");

    // Back to kN: the t of "Rtotal" is part of a word, not the unit.
    ApplyUnitLabels(&dialog, 0, listed);
    EXPECT_EQ(text("fmax"), "Fmax(kN)");
    EXPECT_EQ(text("rtotal"), "Rtotal(kN)");
    EXPECT_EQ(text("emx"), "EMX(kN.m)");

    // Nothing happens when the first label is missing or no dialog is given.
    ApplyUnitLabels(&dialog, 1, {"missing", "fmax"});
    ApplyUnitLabels(nullptr, 1, listed);
    ApplyUnitLabels(&dialog, 1, {});
    // Still kN: none of the three calls above changed it to t.
    EXPECT_EQ(text("fmax"), "Fmax(kN)");
}

TEST(ScreenUtilsTest, ClearClipboardEmptiesIt)
{
    // The assert makes sure the clipboard really held text, so an empty result afterwards can only
    // come from ClearClipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("copied"));
    ASSERT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied"));
    ClearClipboard();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST(ScreenUtilsTest, OpenInExplorerAsksBeforeShowing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("picture.emf"));
    // The file is created empty; OpenInExplorer only needs it to exist.
    QFile(file).open(QIODevice::WriteOnly);
    const QString question = QStringLiteral("Do you want to show the picture in its folder?");
    LanguageScope language(kEnglish);
    RevealRecorder reveal;

    {
        // No file, no question.
        RecordingMessageSink sink;
        OpenInExplorer(dir.filePath(QStringLiteral("missing.emf")), question);
        EXPECT_EQ(sink.count(), 0u);
    }
    {
        RecordingMessageSink sink;
        // The queued IDCANCEL answers the next box. Cancel means nothing is revealed, which is
        // checked once this scope ends.
        sink.pushAnswer(MsgBox::IDCANCEL);
        OpenInExplorer(file, question);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, question.toStdString());
        EXPECT_EQ(sink.messages()[0].caption, "Question");
        EXPECT_EQ(sink.messages()[0].type, MsgBox::MB_OKCANCEL);
    }
    EXPECT_TRUE(reveal.revealed.isEmpty());
    {
        RecordingMessageSink sink;
        // IDOK lets the reveal go ahead: the recorder must hold exactly this file's path.
        sink.pushAnswer(MsgBox::IDOK);
        OpenInExplorer(file, question);
    }
    EXPECT_EQ(reveal.revealed, QStringList{file});
}
