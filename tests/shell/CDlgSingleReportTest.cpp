// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDlgSingleReport.h"

#include "AppSettings.h"
#include "CCaseResPSDlg.h"
#include "CMainFrame.h"
#include "CReportArgs.h"
#include "CaseRecordCopy.h"
#include "DocxContents.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"
#include "WhenDialogOpens.h"
#include "../files/ScratchFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using scratch::ScratchFolder;

namespace {

class CDlgSingleReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The report dialog keeps its configuration in the settings folder.
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder / "config"));
        appSettings() = AppSettings();
        InitGlobalTables();
        fs::create_directory(m_out);
        WriteCaseRecordCopy(m_folder / "a1.cas", "Alpha", "A-1", 1.0f);
        WriteCaseRecordCopy(m_folder / "b1.cas", "Beta", "B-1", 0.9f);
        WriteCaseRecordCopy(m_folder / "a2.cas", "Alpha", "A-2", 1.1f);
        scratch::WriteText(m_folder / "list.txt",
                           m_folder / "a1.cas\n" + m_folder / "b1.cas\n" + m_folder / "a2.cas\n" + m_folder / "a1.cas\n");
        CReportArgs::GetInstance().SetFirstArg(m_folder / "list.txt");
        CReportArgs::GetInstance().SetSecondArg(m_out);
    }
    void TearDown() override
    {
        CReportArgs::Release();
        if (m_savedConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_savedConfig);
    }

    // Answers the CASE report dialog once it runs modally.
    static void WhenReportDialogRuns(std::function<void(CCaseResPSDlg&)> answer)
    {
        WhenDialogOpens<CCaseResPSDlg>(std::move(answer));
    }

    // Clicks the shown push button of that caption (English or Chinese).
    static void Click(QWidget& dialog, const char* english, const char* chinese)
    {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            const QString text = button->text();
            if (button->isVisible() && (text == QLatin1String(english) || text == QString::fromUtf8(chinese))) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no button " << english << " shown";
    }
    static void ClickExport(CDlgSingleReport& dialog)
    {
        dialog.show();
        Click(dialog, "Export Report", "导出报告");
    }

    std::vector<std::string> Written() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_out))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchFolder m_folder;
    std::string m_out = m_folder / "out";
    QByteArray m_savedConfig;
    RecordingMessageSink m_sink;
};

// The piles are listed by project, numbered in the order they will be
// written; a path listed twice shows once.
TEST_F(CDlgSingleReportTest, ListsThePilesByProject)
{
    LanguageScope english(kEnglish);
    CDlgSingleReport dialog(nullptr);
    const QTableWidget* list = dialog.GetPage()->GetList();
    ASSERT_EQ(list->rowCount(), 3);
    ASSERT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), "ProjectName");
    const std::vector<std::vector<std::string>> rows = {
        {"0", "Alpha", "A-1", m_folder / "a1.cas"},
        {"1", "Alpha", "A-2", m_folder / "a2.cas"},
        {"2", "Beta", "B-1", m_folder / "b1.cas"},
    };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(list->item(r, c)->text().toStdString(), rows[std::size_t(r)][std::size_t(c)]) << r << "," << c;
    }
    EXPECT_EQ(dialog.GetPage()->GetFolderEdit()->text().toStdString(), m_out);
    // Without a main frame the export does nothing.
    ClickExport(dialog);
    EXPECT_TRUE(Written().empty());
}

// "Scan" opens the folder of the command line, never what was typed, and
// only when it is a folder.
TEST_F(CDlgSingleReportTest, ScanOpensOnlyTheFolder)
{
    std::vector<QUrl> opened;
    const auto previous = CWebReportPage::SetFolderOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    CDlgSingleReport dialog(nullptr);
    dialog.GetPage()->GetFolderEdit()->setText(QString::fromStdString(m_folder.path()));
    dialog.show();
    Click(dialog, "Scan", "浏览");
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(m_out))});

    CReportArgs::GetInstance().SetSecondArg(m_folder / "a1.cas");
    CDlgSingleReport onFile(nullptr);
    onFile.show();
    Click(onFile, "Scan", "浏览");
    EXPECT_EQ(opened.size(), 1u);
    CWebReportPage::SetFolderOpener(previous);
}

// Cancelling the style choice writes nothing and says so, in the interface
// language; the export dialog closes either way.
TEST_F(CDlgSingleReportTest, CancelledStyleWritesNothing)
{
    const struct {
        int language;
        const char* text;
    } cases[] = {
        {kChinese, "报告样式设置取消，导出报告中断。"},
        {kEnglish, "The report style was not chosen; the report export was stopped."},
    };
    for (const auto& c : cases) {
        LanguageScope language(c.language);
        m_sink.clear();
        CMainFrame frame;
        CDlgSingleReport dialog(&frame);
        const QString cancel = c.language == kEnglish ? QStringLiteral("Cancel") : QStringLiteral("退出");
        WhenReportDialogRuns([cancel](CCaseResPSDlg& report) { ClickShownButton(report, cancel); });
        ClickExport(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(m_sink.count(), 1u);
        EXPECT_EQ(m_sink.messages()[0].text, c.text);
        EXPECT_TRUE(Written().empty());
    }
}

// OK in the style dialog writes every pile in group order; the prompt line
// names the last document written.
TEST_F(CDlgSingleReportTest, OkWritesEveryPile)
{
    LanguageScope english(kEnglish);
    CMainFrame frame;
    CDlgSingleReport dialog(&frame);
    WhenReportDialogRuns([](CCaseResPSDlg& report) { QTest::mouseClick(report.okButton(), Qt::LeftButton); });
    ClickExport(dialog);
    const CaseBatchResult& result = dialog.GetLastResult();
    ASSERT_TRUE(result.AllWritten()) << result.error;
    ASSERT_EQ(result.written.size(), 3u);
    const char* piles[] = {"A-1", "A-2", "B-1"};
    const char* projects[] = {"Alpha", "Alpha", "Beta"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fs::path(result.written[i]).filename().string().rfind(std::string(projects[i]) + "_" + piles[i] + "_", 0),
                  0u);
        // The page header names the document's own pile, not the first one.
        const docx::Parts parts = docx::Unzip(result.written[i]);
        const auto body = parts.find("word/document.xml");
        ASSERT_NE(body, parts.end());
        tinyxml2::XMLDocument xml;
        ASSERT_EQ(xml.Parse(body->second.c_str()), tinyxml2::XML_SUCCESS);
        const std::string text = docx::Text(xml.RootElement());
        EXPECT_NE(text.find(std::string("Pile ID:") + piles[i]), std::string::npos) << piles[i];
        for (std::size_t other = 0; other < 3; ++other) {
            if (other != i) {
                EXPECT_EQ(text.find(std::string("Pile ID:") + piles[other]), std::string::npos) << piles[other];
            }
        }
    }
    EXPECT_EQ(Written().size(), 3u);
    EXPECT_EQ(dialog.GetPrompt()->text().toStdString(), "Saved " + result.written[2]);
    EXPECT_EQ(m_sink.count(), 0u);
}

// A record copied from a Chinese system keeps its GBK name, and the list
// written there is GBK: the pile is listed under its Chinese name and
// written like any other. A missing file and a record of another kind give
// no document, and the box at the end names each with its own reason; the
// run is then no full success, so that report mode exits 1.
TEST_F(CDlgSingleReportTest, GbkNamedPileIsWrittenAndTheSkippedAreNamed)
{
    LanguageScope english(kEnglish);
    const std::string gbk = "\xD7\xAE\xBB\xF9.cas"; // "桩基.cas"
    WriteCaseRecordCopy(m_folder / gbk, "Alpha", "G-1", 1.0f);
    scratch::WriteText(m_folder / "P07.VMD", "blows");
    scratch::WriteText(m_folder / "list.txt", m_folder / "a1.cas\r\n" + m_folder / gbk + "\r\n" + m_folder / "gone.cas\r\n"
                                                  + m_folder / "P07.VMD\r\n");
    CMainFrame frame;
    CDlgSingleReport dialog(&frame);
    const QTableWidget* list = dialog.GetPage()->GetList();
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(1, 2)->text(), QStringLiteral("G-1"));
    EXPECT_EQ(list->item(1, 3)->text().toStdString(), m_folder / "\xE6\xA1\xA9\xE5\x9F\xBA.cas");

    WhenReportDialogRuns([](CCaseResPSDlg& report) { QTest::mouseClick(report.okButton(), Qt::LeftButton); });
    ClickExport(dialog);
    const CaseBatchResult& result = dialog.GetLastResult();
    EXPECT_TRUE(result.error.empty()) << result.error;
    ASSERT_EQ(result.written.size(), 2u);
    EXPECT_EQ(fs::path(result.written[1]).filename().string().rfind("Alpha_G-1_", 0), 0u) << result.written[1];
    EXPECT_FALSE(result.AllWritten());
    const std::string gone = m_folder / "gone.cas";
    const std::string vmd = m_folder / "P07.VMD";
    ASSERT_EQ(result.skipped.size(), 2u);
    EXPECT_EQ(result.skipped[0].path, gone);
    EXPECT_EQ(result.skipped[1].path, vmd);
    ASSERT_GE(m_sink.count(), 1u);
    EXPECT_EQ(m_sink.messages().back().text, "These piles were not written:\n" + gone + ": there is no such file\n" + vmd
                                                 + ": a .VMD record, not a CASE result file");
}

// A selection that breaks a limit is refused at OK, before any file is
// written, and the style dialog stays open to be mended.
TEST_F(CDlgSingleReportTest, BrokenSelectionIsRefusedBeforeWriting)
{
    LanguageScope english(kEnglish);
    CMainFrame frame;
    CDlgSingleReport dialog(&frame);
    bool stayedOpen = false;
    std::size_t messagesAtOk = 0;
    WhenReportDialogRuns([&](CCaseResPSDlg& report) {
        // Format 1 takes two result curves at most.
        for (QCheckBox* box : report.findChildren<QCheckBox*>()) {
            if (box->text() == "Energy-D")
                box->setChecked(true);
        }
        QTest::mouseClick(report.okButton(), Qt::LeftButton);
        messagesAtOk = m_sink.count();
        stayedOpen = report.isVisible();
        ClickShownButton(report, QStringLiteral("Cancel"));
    });
    ClickExport(dialog);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messagesAtOk, 1u);
    EXPECT_TRUE(Written().empty());
}

} // namespace
