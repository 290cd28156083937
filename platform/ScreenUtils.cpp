// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ScreenUtils.h"

#include "MathOperation.h"
#include "MessageSink.h"
#include "ProgramUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// The scale that ScaleByDpi multiplies by; it stays 1 until InitDpiScale finds a screen.
float g_DpiScale = 1.0f;
// The value is 25.4 / 96 millimetres, a 96-dpi screen; InitScreenMmPerPixel replaces it from the
// primary screen's physical size.
float g_MmPerPixelX = 0.26458333f;
float g_MmPerPixelY = 0.26458333f;

namespace {

// This is set only once a screen has been read, so ScaleByDpi retries InitDpiScale on every call
// until then. A call made before the application exists uses 1 without keeping it.
bool s_dpiInitialised = false;

// This holds the function OpenInExplorer calls to show a file. It is kept in a function-local
// static so that SetRevealFunction can replace it, and it starts as RevealInFileManager.
RevealFunction& revealFunction()
{
    static RevealFunction reveal = &RevealInFileManager;
    return reveal;
}

// Without a GUI application this returns null, and callers keep their defaults instead of querying
// screens.
QScreen* primaryScreen()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    return QGuiApplication::primaryScreen();
}

// number * numerator / denominator rounded half away from zero; -1 when the
// denominator is 0 or the result leaves int.
int mulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // The product is widened to long long, so multiplying two ints cannot overflow before the
    // division. Example: 7 * 3 / 2 gives a product of 21, and (21 + 1) / 2 = 11. For -21 the
    // magnitude is 11 and the sign makes it -11.
    const long long product = static_cast<long long>(number) * numerator;
    const long long magnitude = (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
    const long long result = (product < 0) != (denominator < 0) ? -magnitude : magnitude;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(result);
}

// Dialog base units of the application font, 8 and 16 (the classic system
// font) without a GUI application.
QSize dialogBaseUnits()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return {8, 16};
    return DialogBaseUnits(QGuiApplication::font());
}

bool isWordCharacter(QChar c)
{
    // Letters and digits of any script count, so a unit written against a Chinese character is
    // left alone as well.
    return c.isLetterOrNumber();
}

// Replaces the unit where it stands on its own, so that switching back from
// "t" leaves the t of a word such as "Total" alone.
QString replaceUnit(const QString& label, const QString& from, const QString& to)
{
    if (from.isEmpty())
        return label;
    QString out;
    qsizetype pos = 0;
    for (;;) {
        // Example: with from "t" and to "kN", "Total (t)" becomes "Total (kN)". The t at index 2
        // follows "o" and is kept; the one at index 7 sits between "(" and ")" and is replaced.
        // The capital T is never a match.
        const qsizetype hit = label.indexOf(from, pos);
        if (hit < 0)
            break;
        const qsizetype end = hit + from.size();
        const bool alone = (hit == 0 || !isWordCharacter(label.at(hit - 1))) &&
                           (end == label.size() || !isWordCharacter(label.at(end)));
        out += label.mid(pos, hit - pos);
        out += alone ? to : from;
        // The search resumes after each hit, replaced or not, so replaced text is never searched
        // again and a non-empty from always advances.
        pos = end;
    }
    out += label.mid(pos);
    return out;
}

} // namespace

float DpiScaleForDpi(int dpi)
{
    // Example: 144 dpi gives r = 1.5, which picks 1.5, and 120 dpi gives 1.25. Anything under
    // 105.6 dpi keeps 1.
    const float r = static_cast<float>(dpi) / 96.0f;
    if (r < 1.1f)
        return 1.0f;
    if (r < 1.4f)
        return 1.25f;
    if (r < 1.6f)
        return 1.5f;
    if (r < 1.8f)
        return 1.75f;
    return 2.0f;
}

void InitDpiScale()
{
    const QScreen* screen = primaryScreen();
    if (screen == nullptr)
        return;
    // This uses logical dots per inch, rounded to whole dots before a step is chosen.
    g_DpiScale = DpiScaleForDpi(static_cast<int>(std::lround(screen->logicalDotsPerInchX())));
    s_dpiInitialised = true;
}

int ScaleByDpi(int pixels)
{
    if (!s_dpiInitialised)
        InitDpiScale();
    // The result is truncated: 13 pixels at 1.25 give 16.25, so 16.
    return static_cast<int>(static_cast<float>(pixels) * g_DpiScale);
}

void InitScreenMmPerPixel()
{
    const QScreen* screen = primaryScreen();
    if (screen == nullptr)
        return;
    const QSizeF mm = screen->physicalSize();
    const QSize pixels = screen->geometry().size();
    // A screen can report 0 millimetres, and each axis then falls back to the 96-dpi value on its
    // own.
    g_MmPerPixelX = mm.width() > 0.0 && pixels.width() > 0
                        ? static_cast<float>(mm.width() / pixels.width())
                        : 0.26458333f;
    g_MmPerPixelY = mm.height() > 0.0 && pixels.height() > 0
                        ? static_cast<float>(mm.height() / pixels.height())
                        : 0.26458333f;
}

QSize DialogBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    // A CJK face gives the width of its ideographs as its average, twice
    // that of its letters: a desktop set in such a face (a Chinese one often
    // is) made the dialogs twice as wide as their Latin texts and pictures
    // need, and pushed their buttons off the screen.
    static const QString kLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // This is half the average letter width, rounded. Example: 52 letters 364 pixels wide give 364
    // / 26 = 14, then (14 + 1) / 2 = 7.
    const int letters = (metrics.horizontalAdvance(kLetters) / 26 + 1) / 2;
    // The smaller width is used, and at least 1, so the dialog-unit conversions never scale by 0.
    return {std::max(1, std::min(metrics.averageCharWidth(), letters)), metrics.height()};
}

int DialogUnitsToPixelsX(int units)
{
    // A horizontal unit is a quarter of the base width: 100 units at a width of 7 give 175 pixels.
    return mulDiv(units, dialogBaseUnits().width(), 4);
}

int DialogUnitsToPixelsY(int units)
{
    // A vertical unit is an eighth of the base height, so 8 units are one font height.
    return mulDiv(units, dialogBaseUnits().height(), 8);
}

QFont CreateFontPt(const QString& face, float height, bool bold)
{
    QFont font(face);
    // The height is truncated and set as a pixel size; a height under 1 keeps the face's default
    // size.
    const int pixels = static_cast<int>(height);
    if (pixels > 0)
        font.setPixelSize(pixels);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void ResizeWithinScreen(QWidget* dialog, QSize wanted)
{
    // A dialog with a parent uses the screen of the parent's top-level window.
    const QWidget* near = dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : dialog;
    const QScreen* screen = near->screen() != nullptr ? near->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        dialog->resize(wanted);
        return;
    }
    // A title bar and the borders of the common window managers.
    const QSize decoration(16, 40);
    // The size is only ever shrunk: boundedTo takes the smaller value of each dimension.
    dialog->resize(wanted.boundedTo(screen->availableGeometry().size() - decoration));
}

void PlaceWindowOverForeground(QWidget* window, int width, int height)
{
    if (window == nullptr)
        return;
    // The position stays (15, 15) when a main window exists but no other window is active, or when
    // no screen is known.
    QPoint pos(15, 15);
    bool hasMainWindow = false;
    // The window being placed is not counted, so a main window placing itself counts as having
    // none.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != window && qobject_cast<QMainWindow*>(w) != nullptr)
            hasMainWindow = true;
    }
    if (hasMainWindow) {
        QWidget* foreground = QApplication::activeWindow();
        if (foreground != nullptr && foreground != window) {
            const QRect fg = foreground->frameGeometry();
            // The window grows to at least the foreground window's size and is centred over it.
            width = std::max(width, fg.width());
            height = std::max(height, fg.height());
            pos = QPoint(fg.x() + (fg.width() - width) / 2, fg.y() + (fg.height() - height) / 2);
        }
    } else if (const QScreen* screen = primaryScreen()) {
        const QRect desktop = screen->geometry();
        // A missing size becomes a quarter of the desktop. Every size is capped so that, once
        // centred, a border of at least 15 pixels is left on each side.
        if (width < 1)
            width = desktop.width() / 4;
        if (height < 1)
            height = desktop.height() / 4;
        width = std::min(width, desktop.width() - 30);
        height = std::min(height, desktop.height() - 30);
        pos = QPoint(desktop.x() + (desktop.width() - width) / 2, desktop.y() + (desktop.height() - height) / 2);
    }
    const bool visible = window->isVisible();
    // Changing the flags hides a shown window; it is shown again below.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->setGeometry(pos.x(), pos.y(), width, height);
    if (visible)
        window->show();
}

QString GetTextInParentheses(const QString& label)
{
    // The ASCII parenthesis is tried first and the full-width one only when there is none. Opening
    // and closing marks are looked up separately, so mixed pairs work.
    qsizetype open = label.indexOf(QLatin1Char('('));
    if (open < 0)
        open = label.indexOf(QChar(0xFF08));
    qsizetype close = label.indexOf(QLatin1Char(')'));
    if (close < 0)
        close = label.indexOf(QChar(0xFF09));
    // The result is empty when a mark is missing or the first closing mark comes before the first
    // opening one: "a) (b)" yields nothing.
    if (open < 0 || close < 0 || close <= open)
        return {};
    return label.mid(open + 1, close - open - 1);
}

void ApplyUnitLabels(QWidget* dialog, int forceUnit, const QStringList& labelNames)
{
    if (dialog == nullptr || labelNames.isEmpty())
        return;
    // Only the first label's text in parentheses is read as the current unit, and the other labels
    // are rewritten from it.
    const QLabel* first = dialog->findChild<QLabel*>(labelNames.first());
    if (first == nullptr)
        return;
    const QString current = GetTextInParentheses(first->text());
    // A forceUnit of 0 means kN; any other value means t.
    const QString unit = forceUnit == 0 ? QStringLiteral("kN") : QStringLiteral("t");
    // When current is empty, replaceUnit leaves every label unchanged.
    if (current == unit)
        return;
    for (const QString& name : labelNames) {
        QLabel* label = dialog->findChild<QLabel*>(name);
        if (label == nullptr)
            continue;
        const QString text = label->text();
        // Labels holding kN.m or t.m keep their text.
        if (text.contains(QLatin1String("kN.m")) || text.contains(QLatin1String("t.m")))
            continue;
        label->setText(replaceUnit(text, current, unit));
    }
}

void ClearClipboard()
{
    // Without a GUI application there is no clipboard, so the failure is logged instead.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        MathOperation::WriteLog("OpenClipboard failed !", "Dorvane.log");
        return;
    }
    QGuiApplication::clipboard()->clear();
}

void OpenInExplorer(const QString& path, const QString& question)
{
    // Nothing is asked for an empty or missing path, and the file manager opens only on OK.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (ShowMessageBox(question.toStdString(), MsgBox::MB_OKCANCEL) != MsgBox::IDOK)
        return;
    revealFunction()(path);
}

void RevealInFileManager(const QString& path)
{
    const QFileInfo info(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        // ShowItems takes a list of file URIs and a startup id, which is left empty here.
        call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        // On an error reply, a 5000 ms timeout or no session bus, the folder is opened by the
        // desktop's default handler instead.
        if (reply.type() == QDBusMessage::ReplyMessage)
            return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

RevealFunction SetRevealFunction(RevealFunction reveal)
{
    // The replaced function is returned so the caller can restore it; an empty function restores
    // RevealInFileManager.
    RevealFunction previous = std::move(revealFunction());
    revealFunction() = reveal ? std::move(reveal) : RevealFunction(&RevealInFileManager);
    return previous;
}
