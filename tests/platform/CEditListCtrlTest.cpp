// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CEditListCtrl.h"

#include "CListCtrlEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct Call {
    QWidget* parent;
    int row;
    int column;
    QString newText;
    QString oldText;
};

// A window with a 3 x 4 table (cell text "rc", column 2 editable) and a
// second field to move the focus to.
class CEditListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(500, 300);
        list = new CEditListCtrl(window.get());
        list->setGeometry(0, 0, 500, 200);
        other = new QLineEdit(window.get());
        other->setGeometry(0, 250, 100, 24);
        list->setColumnCount(4);
        list->setRowCount(3);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c)
                list->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1%2").arg(r).arg(c)));
        }
        list->SetColumnEditable(2, true);
        list->SetEditValidator([this](QWidget* parent, int row, int column, const QString& n, const QString& o) {
            calls.push_back({parent, row, column, n, o});
            if (duringValidator)
                duringValidator();
            return accept;
        });
        QObject::connect(list, &QTableWidget::cellDoubleClicked, list, [this] { ++listDoubleClicks; });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // What the window system delivers: press, release, double click, release.
    void doubleClick(QPoint at)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }
    void doubleClickCell(int row, int column)
    {
        doubleClick(list->visualRect(list->model()->index(row, column)).center());
    }
    bool editorShown() const { return list->Editor() != nullptr && list->Editor()->isVisible(); }
    // Opens the editor on cell (1, 2) and types the text over its content.
    void editTo(const QString& text)
    {
        doubleClickCell(1, 2);
        ASSERT_TRUE(editorShown());
        list->Editor()->selectAll();
        QTest::keyClicks(list->Editor(), text);
    }
    void leaveEditor() { QTest::mouseClick(other, Qt::LeftButton); }

    std::unique_ptr<QWidget> window;
    CEditListCtrl* list = nullptr;
    QLineEdit* other = nullptr;
    std::vector<Call> calls;
    bool accept = true;
    std::function<void()> duringValidator;
    int listDoubleClicks = 0;
};

} // namespace

// Only a cell of an editable column opens the editor, and only then does
// the table's own double-click handling run.
TEST_F(CEditListCtrlTest, DoubleClickOpensOnlyEditableCells)
{
    doubleClickCell(1, 1);
    EXPECT_FALSE(editorShown());
    doubleClick(QPoint(10, list->viewport()->height() - 3)); // below the last row
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(listDoubleClicks, 0);

    doubleClickCell(1, 2);
    ASSERT_TRUE(editorShown());
    EXPECT_EQ(listDoubleClicks, 1);
    CListCtrlEdit* editor = list->Editor();
    EXPECT_EQ(editor->text(), QStringLiteral("12"));
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->cursorPosition(), 2);
    EXPECT_FALSE(editor->hasSelectedText());
    EXPECT_TRUE(list->visualRect(list->model()->index(1, 2)).contains(editor->geometry()));

    QTest::keyClick(editor, Qt::Key_Escape); // no meaning of its own
    EXPECT_TRUE(editorShown());
}

// An edit that changed nothing calls nobody, whichever way it ends.
TEST_F(CEditListCtrlTest, UnchangedEditCallsNoValidator)
{
    doubleClickCell(1, 2);
    QTest::keyClick(list->Editor(), Qt::Key_Return);
    EXPECT_FALSE(editorShown());
    doubleClickCell(1, 2);
    leaveEditor();
    EXPECT_FALSE(editorShown());
    EXPECT_TRUE(calls.empty());
}

// Enter hands the validator the old text, leaving the editor an empty one;
// a refused text leaves the cell as it was; the editor closes either way.
TEST_F(CEditListCtrlTest, EndOfEditOffersTheChange)
{
    struct Case {
        const char* name;
        bool byEnter;
        bool accepted;
        const char* oldText;
        const char* cellAfter;
    };
    const Case cases[] = {
        {"Enter, taken", true, true, "12", "99"},
        {"focus lost, taken", false, true, "", "99"},
        {"Enter, refused", true, false, "12", "12"},
        {"focus lost, refused", false, false, "", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->item(1, 2)->setText(QStringLiteral("12"));
        calls.clear();
        accept = c.accepted;
        editTo(QStringLiteral("99"));
        if (c.byEnter)
            QTest::keyClick(list->Editor(), Qt::Key_Return);
        else
            leaveEditor();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].parent, window.get());
        EXPECT_EQ(calls[0].row, 1);
        EXPECT_EQ(calls[0].column, 2);
        EXPECT_EQ(calls[0].newText, QStringLiteral("99"));
        EXPECT_EQ(calls[0].oldText, QString::fromUtf8(c.oldText));
        EXPECT_EQ(list->item(1, 2)->text(), QString::fromUtf8(c.cellAfter));
        EXPECT_FALSE(editorShown());
    }
}

// A validator that asks in a message box takes the focus from the editor;
// that focus loss, and the one hiding the editor causes, must not offer the
// same edit again (a refused one would otherwise be asked about twice).
TEST_F(CEditListCtrlTest, MessageBoxDuringCommitDoesNotCommitTwice)
{
    duringValidator = [this] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), QStringLiteral("?"),
                        QMessageBox::Ok, window.get());
        auto* closer = new QTimer(&box);
        QObject::connect(closer, &QTimer::timeout, &box, [&box] {
            if (box.isVisible() && QApplication::activeWindow() == &box)
                box.accept();
        });
        closer->start(5);
        box.exec();
    };
    for (const bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "focus lost");
        for (const bool accepted : {true, false}) {
            list->item(1, 2)->setText(QStringLiteral("12"));
            calls.clear();
            accept = accepted;
            editTo(QStringLiteral("77"));
            if (byEnter)
                QTest::keyClick(list->Editor(), Qt::Key_Return);
            else
                leaveEditor();
            // The box is gone and the focus changes its closing caused (what a
            // second commit would come from) have been delivered.
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
            QCoreApplication::processEvents();
            EXPECT_EQ(calls.size(), 1u);
            EXPECT_EQ(list->item(1, 2)->text(), accepted ? QStringLiteral("77") : QStringLiteral("12"));
            EXPECT_FALSE(editorShown());
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
    }
}
