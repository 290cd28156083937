// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "QtMessageSink.h"

#include "AppSettings.h"
#include "ProgramUtils.h"
#include "UiLanguageScope.h"
#include "ShownButtons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Acts on the next message box once it is up, from inside its event loop.
void whenBoxShows(std::function<void(QMessageBox*)> act)
{
    // The timer has no parent and deletes itself once it has acted, so it outlives this function.
    // It polls every 5 ms because sink.show blocks inside the box's modal loop, and that loop is
    // what delivers the timer's ticks.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks that come before the box is up do nothing. If another modal widget is active, the
        // qobject_cast gives null and the tick is skipped too.
        if (box == nullptr || !box->isVisible())
            return;
        // The timer stops before act runs, so act runs only once even if it turns the event loop.
        // deleteLater waits for control to return to the loop, so the lambda's captures stay alive
        // while act runs.
        timer->stop();
        timer->deleteLater();
        act(box);
    });
    timer->start();
}

void click(QMessageBox* box, QMessageBox::StandardButton which)
{
    // The ASSERT_NE returns from click only, not from the calling test, because click returns
    // void.
    QAbstractButton* button = box->button(which);
    ASSERT_NE(button, nullptr);
    ClickButton(button);
}

} // namespace

// Each type shows its buttons and icon, and the pressed button comes back
// as the program's id.
TEST(QtMessageSinkTest, ButtonsIconsAndAnswers)
{
    // type is the program's MB_ flag word; buttons and icon are what the box must show for it;
    // press is the button clicked; answer is the ID that show must return for that press.
    struct Case {
        unsigned type;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton press;
        int answer;
    };
    const Case cases[] = {
        {MsgBox::MB_OK | MsgBox::MB_ICONERROR, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok,
         MsgBox::IDOK},
        {MsgBox::MB_OKCANCEL | MsgBox::MB_ICONQUESTION, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Question, QMessageBox::Cancel, MsgBox::IDCANCEL},
        {MsgBox::MB_OKCANCEL, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoIcon, QMessageBox::Ok,
         MsgBox::IDOK},
        {MsgBox::MB_YESNO | MsgBox::MB_ICONINFORMATION, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Information, QMessageBox::Yes, MsgBox::IDYES},
        {MsgBox::MB_YESNO | MsgBox::MB_ICONWARNING, QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning,
         QMessageBox::No, MsgBox::IDNO},
    };
    // One sink serves every case. Each pass arms a new watcher before show, because the previous
    // watcher deleted itself after acting.
    QtMessageSink sink;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The captured locals are filled while the box is up and read only after show returns,
        // which happens once the click has answered the box.
        whenBoxShows([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            icon = box->icon();
            click(box, c.press);
        });
        EXPECT_EQ(sink.show("Save the record?", "Question", c.type), c.answer);
        EXPECT_EQ(title, QStringLiteral("Question"));
        EXPECT_EQ(text, QStringLiteral("Save the record?"));
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(icon, c.icon);
    }
}

TEST(QtMessageSinkTest, EscapeCancels)
{
    QtMessageSink sink;
    // Escape on an Ok/Cancel box gives the same IDCANCEL as a click on Cancel.
    whenBoxShows([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(sink.show("text", "caption", MsgBox::MB_OKCANCEL), MsgBox::IDCANCEL);
}

TEST(QtMessageSinkTest, ChineseButtonTexts)
{
    LanguageScope language(kChinese);
    QtMessageSink sink;
    QStringList texts;
    whenBoxShows([&](QMessageBox* box) {
        // The texts are read before the click, while the box and its buttons still exist.
        texts << box->button(QMessageBox::Ok)->text() << box->button(QMessageBox::Cancel)->text();
        click(box, QMessageBox::Ok);
    });
    EXPECT_EQ(sink.show("文本", "询问", MsgBox::MB_OKCANCEL), MsgBox::IDOK);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("确定"), QStringLiteral("取消")}));
}

// The program's boxes reach the screen through the installed sink.
TEST(QtMessageSinkTest, ShowMessageBoxGoesThroughInstalledSink)
{
    LanguageScope language(kEnglish);
    QtMessageSink sink;
    // SetMessageSink returns the sink it replaced. That sink is put back right after the answer,
    // so nothing later reaches this stack-held sink.
    MessageSink* previous = SetMessageSink(&sink);
    QString title;
    whenBoxShows([&](QMessageBox* box) {
        title = box->windowTitle();
        click(box, QMessageBox::No);
    });
    // No caption is passed here, yet the box shows "Question" for a Yes/No type under the English
    // language.
    const int answer = ShowMessageBox("Overwrite?", MsgBox::MB_YESNO);
    SetMessageSink(previous);
    EXPECT_EQ(answer, MsgBox::IDNO);
    EXPECT_EQ(title, QStringLiteral("Question"));
}

// Enter presses the default button: a question that replaces a file or
// loses what it holds keeps it (No, Cancel), any other goes on as before.
TEST(QtMessageSinkTest, EnterPressesTheDefaultButton)
{
    // MB_DEFBUTTON2 makes the second button the default: No for Yes/No and Yes/No/Cancel, Cancel
    // for Ok/Cancel. Without the flag, the first button is the default.
    const struct {
        unsigned type;
        QMessageBox::StandardButton shownDefault;
        int answer;
    } cases[] = {
        {MsgBox::MB_YESNO | MsgBox::MB_ICONWARNING | MsgBox::MB_DEFBUTTON2, QMessageBox::No, MsgBox::IDNO},
        {MsgBox::MB_OKCANCEL | MsgBox::MB_ICONWARNING | MsgBox::MB_DEFBUTTON2, QMessageBox::Cancel, MsgBox::IDCANCEL},
        {MsgBox::MB_YESNOCANCEL | MsgBox::MB_DEFBUTTON2, QMessageBox::No, MsgBox::IDNO},
        {MsgBox::MB_YESNO | MsgBox::MB_ICONQUESTION, QMessageBox::Yes, MsgBox::IDYES},
        {MsgBox::MB_OKCANCEL, QMessageBox::Ok, MsgBox::IDOK},
    };
    QtMessageSink sink;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        QMessageBox::StandardButton shown = QMessageBox::NoButton;
        whenBoxShows([&](QMessageBox* box) {
            shown = box->standardButton(box->defaultButton());
            // Return presses whichever button is the default, so the answer must be the ID of
            // shownDefault.
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(sink.show("Replace it?", "Warn", c.type), c.answer);
        EXPECT_EQ(shown, c.shownDefault);
    }
}
