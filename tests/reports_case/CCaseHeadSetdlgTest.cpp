// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseHeadSetdlg.h"

#include "CCaseHeadSetSaveDlg.h"
#include "CTestInfo.h"
#include "EditDlg.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"

#include "../files/ScratchFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

namespace {

using scratch::ScratchFolder;

// Answers the dialog's modal steps from scripts instead of showing them.
class ScriptedHeadSetDlg : public CCaseHeadSetdlg {
public:
    using CCaseHeadSetdlg::CCaseHeadSetdlg;

    std::deque<int> picks;
    std::deque<std::optional<QString>> customTitles;
    std::deque<std::optional<QString>> names;
    int pickerRuns = 0;

protected:
    int RunTitlePicker() override
    {
        ++pickerRuns;
        return Take(picks, 8);
    }
    std::optional<QString> AskCustomTitle(const QString&) override { return Take(customTitles, {}); }
    std::optional<QString> AskTemplateName(const QString&) override { return Take(names, {}); }

private:
    template <typename T>
    static T Take(std::deque<T>& queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

// Sets the open test's header values for one test and clears them after.
class OpenTest {
public:
    OpenTest()
    {
        CTestInfo info;
        info.m_strProjectName = "Harbour Road";
        info.m_strPileId = "P-17";
        info.m_strTestDate = "2026-03-05";
        info.m_strTestCompany = "Geo Lab";
        info.m_strOperator = "Lee";
        info.m_strInstrumentModel = "TX-8";
        CCaseHeadSetdlg::LoadDocumentHeaderValues(info, "none");
    }
    ~OpenTest() { g_ReportHeaderValues = {}; }
};

QStringList Labels(const CCaseHeadSetdlg& dialog)
{
    QStringList labels;
    for (int i = 0; i < CCaseHeadSetdlg::kSlotCount; ++i)
        labels << dialog.titleLabel(i)->text();
    return labels;
}

} // namespace

// Opening shows the field names of the interface language with the open
// test's values, read-only, and the second row only with two rows.
TEST(CCaseHeadSetdlgTest, OpensWithTheFieldNamesOfTheLanguage)
{
    const struct {
        int language;
        QStringList titles;
        const char* caption;
    } cases[] = {
        {kEnglish,
         {"Project", "Pile ID", "Date Testing", "Dept. Testing", "Tested By", "Instrument Testing"},
         "Headers Setting"},
        {kChinese, {"工程名称", "桩号", "检测日期", "检测单位", "检测人员", "检测仪器"}, "表头设置"},
    };
    for (const auto& c : cases) {
        LanguageScope language(c.language);
        OpenTest test;
        ScratchFolder folder;
        CCaseHeadSetdlg dialog(folder.path());
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Labels(dialog), c.titles);
        EXPECT_EQ(dialog.valueEdit(1)->text(), "P-17");
        EXPECT_TRUE(dialog.valueEdit(1)->isReadOnly());
        EXPECT_FALSE(dialog.titleLabel(3)->isVisible());
        EXPECT_FALSE(dialog.valueEdit(5)->isVisible());
        // No template yet: no list and no "Delete".
        EXPECT_FALSE(dialog.templateList()->isVisible());
        EXPECT_FALSE(dialog.deleteButton()->isVisible());
        ClickButton(dialog.twoRowsBox());
        EXPECT_TRUE(dialog.titleLabel(3)->isVisible());
        EXPECT_EQ(dialog.valueEdit(4)->text(), "Lee");
        dialog.reject();
    }
}

// A custom title with a typed value reaches the owner, stays for the next
// opening, and resolves for the owner's header; a double click on a hidden
// label opens no picker.
TEST(CCaseHeadSetdlgTest, CustomTitleReachesTheOwnerAndStays)
{
    LanguageScope english(kEnglish);
    OpenTest test;
    ScratchFolder folder;
    ScriptedHeadSetDlg dialog(folder.path());
    dialog.show();
    QTest::mouseDClick(dialog.titleLabel(4), Qt::LeftButton);
    EXPECT_EQ(dialog.pickerRuns, 0);

    dialog.picks = {7};
    dialog.customTitles = {QStringLiteral("Lot")};
    QTest::mouseDClick(dialog.titleLabel(0), Qt::LeftButton);
    EXPECT_EQ(dialog.pickerRuns, 1);
    EXPECT_EQ(dialog.titleLabel(0)->text(), "Lot");
    EXPECT_FALSE(dialog.valueEdit(0)->isReadOnly());
    EXPECT_TRUE(dialog.valueEdit(0)->text().isEmpty());
    QTest::keyClicks(dialog.valueEdit(0), "L-9");
    // Picking a known field for slot 2; "Exit" for slot 3 changes nothing.
    dialog.picks = {4, 8};
    dialog.PickTitle(1);
    dialog.PickTitle(2);
    EXPECT_EQ(dialog.titleLabel(1)->text(), "Tested By");
    EXPECT_EQ(dialog.valueEdit(1)->text(), "Lee");
    EXPECT_EQ(dialog.titleLabel(2)->text(), "Date Testing");
    ClickShownButton(dialog, QStringLiteral("OK"));
    EXPECT_EQ(dialog.m_strTitles[0], "Lot");
    EXPECT_EQ(dialog.m_strValues[0], "L-9");
    EXPECT_EQ(dialog.m_strTitles[1], "Tested By");

    dialog.show();
    EXPECT_EQ(dialog.titleLabel(0)->text(), "Lot");
    EXPECT_EQ(dialog.valueEdit(0)->text(), "L-9");
    dialog.reject();
}

// The owner's header values: known titles from the open test or the item,
// custom titles from the dialog's slot of the same title, others empty.
TEST(CCaseHeadSetdlgTest, ResolvesHeaderValues)
{
    LanguageScope english(kEnglish);
    OpenTest test;
    ScratchFolder folder;
    CCaseHeadSetdlg dialog(folder.path());
    dialog.m_strTitles = {"Lot", "Pile ID", "Lot", "Client", "", ""};
    dialog.m_strValues = {"L-9", "ignored", "L-10", "ACME", "", ""};

    std::array<std::string, 7> titles = {"Project", "Client", "Lot", "Unknown", "Enlarged end of information",
                                         "工程名称", "Pile ID"};
    std::array<std::string, 7> values;
    values.fill("stale");
    dialog.ResolveHeaderValues(titles, values);
    // A Chinese field name in the English interface is a custom title that no
    // slot bears; the seventh slot is not a header slot and stays.
    EXPECT_EQ(values, (std::array<std::string, 7>{"Harbour Road", "ACME", "L-9", "", "none", "", "stale"}));

    const std::array<std::string, 7> item = {"Item site", "P-2", "2025-01-01", "", "", "", ""};
    std::array<std::string, 7> itemValues = {"x", "item client", "item lot", "y", "z", "w", "v"};
    dialog.ResolveItemHeaderValues(titles, itemValues, item, 7);
    // Custom titles take the value of the dialog's slot of that title in the
    // same array: "Client" is slot 3 (which holds "y"), "Lot" slot 0 (already
    // resolved to "Item site").
    EXPECT_EQ(itemValues, (std::array<std::string, 7>{"Item site", "y", "Item site", "", "", "", "P-2"}));
}

// The save dialog refuses an empty name with the program's message and a name
// that is no plain file name; it stays open for another try.
TEST(CCaseHeadSetdlgTest, SaveDialogRefusesEmptyAndPathNames)
{
    const struct {
        int language;
        QString name;
        std::string message;
    } cases[] = {
        {kEnglish, "", "Mode is NULL"},
        {kChinese, "", "模式名称不应为空"},
        {kEnglish, "../up", "The template name may not contain \"/\", \"\\\", \"..\" or control characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        LanguageScope language(c.language);
        RecordingMessageSink sink;
        CCaseHeadSetSaveDlg dialog;
        dialog.show();
        dialog.nameEdit()->setText(c.name);
        ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, c.message);
        EXPECT_EQ(sink.messages()[0].caption, "Error");
        EXPECT_TRUE(dialog.isVisible());
        dialog.nameEdit()->setText("Good");
        ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.m_strName, "Good");
    }
}

// Save through the real name dialog, close, reopen: the template is listed and
// recalls its header; deleting the last one removes the file and hides the
// list and "Delete".
TEST(CCaseHeadSetdlgTest, SavedTemplateSurvivesReopeningAndDeletingTheLastHidesTheList)
{
    LanguageScope english(kEnglish);
    OpenTest test;
    ScratchFolder folder;
    {
        CCaseHeadSetdlg dialog(folder.path());
        dialog.m_strTitles = {"Lot", "Pile ID", "Project", "Client", "Tested By", "Date Testing"};
        dialog.m_strValues = {"L-9", "", "", "ACME", "", ""};
        dialog.m_bTwoRows = true;
        dialog.show();
        QTimer::singleShot(0, &dialog, [] {
            auto* ask = qobject_cast<CCaseHeadSetSaveDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(ask, nullptr);
            ask->nameEdit()->setText("Site A");
            ClickBoxButton(*ask, QDialogButtonBox::AcceptRole);
        });
        ClickButton(dialog.saveAsButton());
        EXPECT_TRUE(dialog.templateList()->isVisible());
        EXPECT_EQ(dialog.templateList()->currentText(), "Site A");
        dialog.reject();
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "Site A.myt"));

    ScriptedHeadSetDlg reopened(folder.path());
    reopened.show();
    ASSERT_EQ(reopened.templateList()->count(), 1);
    EXPECT_TRUE(reopened.templateList()->isVisible());
    reopened.templateList()->setCurrentIndex(0);
    EXPECT_EQ(Labels(reopened),
              QStringList({"Lot", "Pile ID", "Project", "Client", "Tested By", "Date Testing"}));
    EXPECT_EQ(reopened.valueEdit(0)->text(), "L-9");
    EXPECT_EQ(reopened.valueEdit(1)->text(), "P-17");
    EXPECT_EQ(reopened.valueEdit(3)->text(), "ACME");
    EXPECT_TRUE(reopened.twoRowsBox()->isChecked());
    EXPECT_TRUE(reopened.titleLabel(5)->isVisible());

    ClickButton(reopened.deleteButton());
    EXPECT_FALSE(std::filesystem::exists(folder / "Site A.myt"));
    EXPECT_EQ(reopened.templateList()->count(), 0);
    EXPECT_FALSE(reopened.templateList()->isVisible());
    EXPECT_FALSE(reopened.deleteButton()->isVisible());

    // "Save As" brings the list back.
    reopened.names = {QStringLiteral("Second")};
    ClickButton(reopened.saveAsButton());
    EXPECT_TRUE(reopened.templateList()->isVisible());
    EXPECT_TRUE(reopened.deleteButton()->isVisible());
    reopened.reject();
}

// A template saved with the English field names, recalled in the Chinese
// interface: the names are custom titles there and keep the stored values.
TEST(CCaseHeadSetdlgTest, EnglishTemplateInChineseInterfaceKeepsItsValues)
{
    ScratchFolder folder;
    {
        LanguageScope english(kEnglish);
        OpenTest test;
        CCaseHeadSetData store(folder.path());
        store.SetCurrent({"Project", "Pile ID", "Date Testing", "", "", ""},
                         {"Harbour Road", "P-17", "2026-03-05", "", "", ""}, false);
        ASSERT_TRUE(store.SaveTemplate("English"));
    }
    LanguageScope chinese(kChinese);
    OpenTest test;
    g_ReportHeaderValues[1] = "P-99";
    CCaseHeadSetdlg dialog(folder.path());
    dialog.show();
    dialog.templateList()->setCurrentIndex(0);
    EXPECT_EQ(dialog.titleLabel(1)->text(), "Pile ID");
    EXPECT_EQ(dialog.valueEdit(1)->text(), "P-17");
    EXPECT_FALSE(dialog.valueEdit(1)->isReadOnly());
    dialog.reject();
}
