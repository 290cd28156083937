// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseResPSDlg.h"

#include "AppSettings.h"
#include "CCaseHeadSetData.h"
#include "CCaseHeadSetdlg.h"
#include "CCaseResConfig.h"
#include "CPrintPageSettings.h"
#include "DataFileType.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "ReportTestBlow.h"
#include "ScriptedHeaders.h"
#include "ShownButtons.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"

#include "../files/ScratchFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using scratch::ScratchFolder;

const std::string kSamples = SamplesDir();
constexpr int kTestDate = 7;
constexpr int kTestTime = 8;
constexpr int kOrigin = 8;
constexpr int kIntegrity = 12;

// A dialog on a record of the samples, with its configuration and header
// templates in a private folder.
struct Opened {
    ScratchFolder folder;
    FrameState frame;
    CPrintPageSettings pages;
    std::unique_ptr<CCaseResPSDlg> dialog;

    explicit Opened(const std::string& sample)
    {
        appSettings() = AppSettings();
        InitGlobalTables();
        EXPECT_TRUE(frame.OpenDataFile(kSamples + "/" + sample));
        dialog = std::make_unique<CCaseResPSDlg>(frame, &pages, folder.path() + "/");
    }

    // Prepared and shown as the frame does, then left to build its items a
    // moment after it opens: a record that is not a CASE result becomes the
    // one item; for a CASE result the wait ends on what built says is done.
    void Show(const std::function<bool()>& built = {})
    {
        dialog->PrepareReport();
        dialog->show();
        const auto done = built ? built : [this] { return dialog->m_Model.m_Items.GetCount() > 0; };
        EXPECT_TRUE(QTest::qWaitFor(done, 10000)) << "the dialog built no items";
    }

    std::string ConfigText() const { return scratch::ReadText(dialog->config()->GetConfigFilePath()); }
};

// Picks the report format below (Down) or above (Up) the chosen one with
// the keyboard, as a choice from the list does.
void StepFormat(CCaseResPSDlg& dialog, Qt::Key key)
{
    dialog.formatBox()->setFocus();
    QTest::keyClick(dialog.formatBox(), key);
}

std::vector<std::string> Texts(const RecordingMessageSink& sink)
{
    std::vector<std::string> texts;
    for (const RecordingMessageSink::Message& m : sink.messages())
        texts.push_back(m.text);
    return texts;
}

TEST(CCaseResPSDlgTest, NonCaseFileGivesOneLoadedItem)
{
    LanguageScope english(kEnglish);
    Opened opened("P07-20.QTV");
    ASSERT_NE(appSettings().m_nFileType, DataFileType::CaseResult);
    RecordingMessageSink sink;
    opened.Show();
    EXPECT_EQ(opened.dialog->windowTitle(), "Output CASE Report");
    EXPECT_EQ(opened.dialog->m_Model.m_Items.GetCount(), 1);
    EXPECT_EQ(opened.dialog->m_Model.m_nLoadedItem, 0);
    EXPECT_EQ(opened.dialog->GetPageItemCount(), 1);
    EXPECT_EQ(sink.count(), 0u);
    // The reset selection of format One: 2 curves, Origin and Results Info.
    EXPECT_EQ(opened.dialog->CountPages(), 3);
}

// The message names what happens, in both languages; the list stays empty.
TEST(CCaseResPSDlgTest, NoMarkedCaseFileIsTold)
{
    const struct {
        int language;
        const char* text;
    } cases[] = {
        {kEnglish, "No CASE result file is checked for output; the report shows the file that is open."},
        {kChinese, "当前未勾选任何需要输出cas结果文件，程序将默认输出当前打开文件！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageScope language(c.language);
        Opened opened("P12.cas");
        RecordingMessageSink sink;
        opened.Show([&sink] { return sink.count() > 0; });
        EXPECT_EQ(Texts(sink), std::vector<std::string>{c.text});
        EXPECT_EQ(opened.dialog->m_Model.m_Items.GetCount(), 0);
        EXPECT_EQ(opened.dialog->m_Model.m_nLoadedItem, -1);
        // The open record's own texts print.
        EXPECT_EQ(opened.dialog->m_Model.m_strProjectValues[6], "P12.cas");
        EXPECT_EQ(opened.dialog->GetPageItemCount(), 1);
    }
}

// Leaving format One stores its selection as "Report1"; Two sets its fixed
// pattern and locks the item boxes; back in One the stored choice returns
// and the boxes are free again.
TEST(CCaseResPSDlgTest, FormatChangeStoresAndLocks)
{
    LanguageScope english(kEnglish);
    Opened opened("P07-20.QTV");
    opened.Show();
    CCaseResPSDlg& dlg = *opened.dialog;
    ASSERT_EQ(dlg.formatBox()->currentIndex(), 0);
    // The engineer's own choice in One.
    dlg.pileBox(3)->setChecked(true);
    dlg.projectBox(2)->setChecked(true);

    StepFormat(dlg, Qt::Key_Down);
    ASSERT_EQ(dlg.formatBox()->currentIndex(), 1);
    const std::string stored = opened.ConfigText();
    ASSERT_NE(stored.find("<Report1>"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("<Report2>"), std::string::npos);

    CCaseReportModel& model = dlg.m_Model;
    EXPECT_EQ(model.m_nFormat, 1);
    EXPECT_EQ(model.m_nPrevFormat, 0);
    EXPECT_EQ(model.m_nProjectChecks, (std::array<int, 10>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(model.m_nPileChecks, (std::array<int, 14>{1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(model.m_nResultChecks, (std::array<int, 14>{1, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1, 1, 0}));
    // Two has no stored record yet: its defaults, without the summary page.
    EXPECT_EQ(model.m_nCurveChecks, (std::array<int, 10>{1, 1, 0, 0, 0, 1, 1, 0, 0, 0}));
    EXPECT_TRUE(dlg.projectBox(1)->isChecked());
    EXPECT_TRUE(dlg.pileBox(9)->isChecked());
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(dlg.projectBox(i)->isEnabled()) << i;
    for (int i = 0; i < 14; ++i) {
        EXPECT_FALSE(dlg.pileBox(i)->isEnabled()) << i;
        EXPECT_FALSE(dlg.resultBox(i)->isEnabled()) << i;
    }
    EXPECT_FALSE(dlg.curveBox(kOrigin)->isEnabled());
    EXPECT_TRUE(dlg.curveBox(0)->isEnabled()) << "the curves stay the engineer's";
    {
        RecordingMessageSink sink;
        dlg.ReadControls();
        EXPECT_TRUE(model.CheckSelection());
    }

    StepFormat(dlg, Qt::Key_Up);
    ASSERT_EQ(dlg.formatBox()->currentIndex(), 0);
    EXPECT_NE(opened.ConfigText().find("<Report2>"), std::string::npos);
    EXPECT_TRUE(dlg.pileBox(3)->isChecked()) << "One's stored choice is back";
    EXPECT_TRUE(dlg.projectBox(2)->isChecked());
    EXPECT_TRUE(dlg.pileBox(3)->isEnabled());
    EXPECT_TRUE(dlg.curveBox(kOrigin)->isEnabled());
    EXPECT_FALSE(dlg.projectBox(kTestTime)->isEnabled()) << "TIME waits for TEST DATE";
}

TEST(CCaseResPSDlgTest, TestDateAndIntegrityRules)
{
    LanguageScope chinese(kChinese);
    Opened opened("P07-20.QTV");
    opened.Show();
    CCaseResPSDlg& dlg = *opened.dialog;
    EXPECT_EQ(dlg.windowTitle(), "CASE报告输出");

    ClickButton(dlg.projectBox(kTestDate));
    ASSERT_TRUE(dlg.projectBox(kTestDate)->isChecked());
    EXPECT_TRUE(dlg.projectBox(kTestTime)->isEnabled());
    dlg.projectBox(kTestTime)->setChecked(true);
    ClickButton(dlg.projectBox(kTestDate));
    EXPECT_FALSE(dlg.projectBox(kTestTime)->isChecked());
    EXPECT_FALSE(dlg.projectBox(kTestTime)->isEnabled());
    EXPECT_EQ(dlg.m_Model.m_nProjectChecks[kTestTime], 0);

    dlg.betaRadio(1)->setChecked(true);
    ASSERT_TRUE(dlg.resultBox(kIntegrity)->isChecked());
    EXPECT_TRUE(dlg.betaRadio(0)->isEnabled());
    ClickButton(dlg.resultBox(kIntegrity));
    EXPECT_FALSE(dlg.betaRadio(0)->isEnabled());
    EXPECT_FALSE(dlg.betaRadio(1)->isEnabled());
    EXPECT_TRUE(dlg.betaRadio(1)->isChecked()) << "the BETA mode stays";
}

// A channel without data leaves its sensor box and the ratio box off.
TEST(CCaseResPSDlgTest, SensorBoxesFollowTheChannels)
{
    LanguageScope english(kEnglish);
    Opened opened("P07-20.QTV");
    opened.frame.GetBlowRecord() = MakeChannelRecord({true, false, false, false}, {true, true, false, false});
    opened.Show();
    const bool expected[6] = {true, false, false, true, true, true};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(opened.dialog->sensorBox(i)->isEnabled(), expected[i]);
        EXPECT_EQ(opened.dialog->sensorBox(i)->isChecked(), expected[i]);
    }
    EXPECT_EQ(opened.dialog->sensorBox(1)->text(), "ε2");
}

// Cancel, the close box and OK all keep the selection for the next time;
// only OK in batch mode hands the dialog to the export.
TEST(CCaseResPSDlgTest, EveryEndSavesTheConfiguration)
{
    LanguageScope english(kEnglish);
    for (const char* how : {"cancel", "close", "ok", "enter", "batch ok"}) {
        SCOPED_TRACE(how);
        Opened opened("P07-20.QTV");
        opened.Show();
        CCaseResPSDlg& dlg = *opened.dialog;
        int exports = 0;
        dlg.SetExportCallback([&exports](QWidget*) { ++exports; });
        const bool batch = std::string(how) == "batch ok";
        dlg.SetBatchMode(batch ? 1 : 0);
        EXPECT_EQ(dlg.okButton()->isVisibleTo(&dlg), batch);
        EXPECT_EQ(dlg.operateGroup()->isVisibleTo(&dlg), !batch);
        dlg.resultBox(0)->setChecked(true);
        // Batch OK refuses a selection over format 1's nine results.
        if (batch)
            dlg.resultBox(1)->setChecked(false);
        const std::string mode = how;
        if (mode == "cancel")
            ClickShownButton(dlg, QStringLiteral("Cancel"));
        else if (mode == "close")
            dlg.close();
        else if (mode == "enter")
            QTest::keyClick(&dlg, Qt::Key_Return);
        else
            QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(exports, batch ? 1 : 0);

        CCaseReportModel reread;
        CCaseResConfig config(&reread, dlg.config()->GetConfigFilePath());
        ASSERT_TRUE(config.Load());
        EXPECT_EQ(reread.m_nResultChecks[0], 1);
    }
}

// The outputs run only after the selection passed; an output nobody filled
// in says so.
TEST(CCaseResPSDlgTest, OutputsCheckTheSelectionFirst)
{
    LanguageScope english(kEnglish);
    Opened opened("P07-20.QTV");
    opened.Show();
    CCaseResPSDlg& dlg = *opened.dialog;
    int previews = 0;
    int words = 0;
    bool printing = true;
    dlg.m_Outputs.printPreview = [&](CCaseResPSDlg& d) {
        ++previews;
        printing = d.m_Model.m_bPrinting;
    };
    dlg.m_Outputs.outputWord = [&](CCaseResPSDlg& d) {
        ++words;
        printing = d.m_Model.m_bPrinting;
    };
    RecordingMessageSink sink;
    ClickShownButton(dlg, QStringLiteral("Print Preview"));
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(printing);
    ClickShownButton(dlg, QStringLiteral("Output to Word"));
    EXPECT_EQ(words, 1);
    EXPECT_FALSE(printing);
    ClickShownButton(dlg, QStringLiteral("Print"));
    EXPECT_EQ(Texts(sink), std::vector<std::string>{"This output is not available in this version."});

    sink.clear();
    QTest::mouseClick(dlg.curveBox(4), Qt::LeftButton);
    ASSERT_TRUE(dlg.curveBox(4)->isChecked());
    ClickShownButton(dlg, QStringLiteral("Print Preview"));
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(Texts(sink), std::vector<std::string>{"Choose no more than 2 waveforms!"});

    // The batch export offers OK in place of the outputs.
    dlg.SetBatchMode(1);
    EXPECT_FALSE(dlg.operateGroup()->isVisible());
    EXPECT_EQ(words, 1);
}

// A loaded item's header values go under the engineer's titles: a known
// title takes the item's text, a custom title keeps what was typed.
TEST(CCaseResPSDlgTest, LoadedItemKeepsTheHeaderTitles)
{
    LanguageScope english(kEnglish);
    Opened opened("P07-20.QTV");
    opened.Show();
    CCaseResPSDlg& dlg = *opened.dialog;
    CReportItem other;
    other.m_strHeader = {"Quay 9", "P99", "2024-01-02", "Lab", "Ann", "X1", ""};
    dlg.m_Model.m_Items.Add(std::move(other));
    CCaseReportModel& model = dlg.m_Model;
    // Pile ID first, then a custom title with a typed value.
    model.m_strHeaderCaptions[0] = "Pile ID";
    model.m_strHeaderCaptions[1] = "Weather";
    model.m_strHeaderValues[1] = "dry";
    dlg.headSetDialog()->m_strTitles[1] = "Weather";

    ASSERT_TRUE(dlg.LoadItem(1));
    EXPECT_EQ(model.m_strHeaderValues[0], "P99");
    EXPECT_EQ(model.m_strHeaderValues[1], "dry");
    EXPECT_EQ(model.m_strHeaderValues[2], "2024-01-02");
    ASSERT_TRUE(dlg.LoadItem(0));
    EXPECT_EQ(model.m_strHeaderValues[0], model.m_Items.GetAt(0).m_strHeader[1]);
    EXPECT_EQ(model.m_strHeaderValues[1], "dry");
    EXPECT_FALSE(dlg.LoadItem(2));
}

// A header template recalled and then cancelled changes nothing: the custom
// title keeps its typed value in the report and at the next opening.
TEST(CCaseResPSDlgTest, CancelledTemplateLeavesTheHeaderAsItWas)
{
    LanguageScope english(kEnglish);
    appSettings() = AppSettings();
    InitGlobalTables();
    ScratchFolder folder;
    {
        CCaseHeadSetData store(CCaseHeadSetData::DefaultFolder(folder.path() + "/"));
        store.SetCurrent({"Project", "Pile ID", "Date Testing", "", "", ""}, {"", "", "", "", "", ""}, false);
        ASSERT_TRUE(store.SaveTemplate("Plain"));
    }
    FrameState frame;
    ASSERT_TRUE(frame.OpenDataFile(kSamples + "/P07-20.QTV"));
    CPrintPageSettings pages;
    ScriptedHeadersDialog dlg(frame, &pages, folder.path() + "/");
    dlg.PrepareReport();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.m_Model.m_Items.GetCount() > 0; }, 10000));
    CCaseReportModel& model = dlg.m_Model;

    dlg.headers = [](CCaseHeadSetdlg& headers) {
        headers.show();
        TypeCustomTitle(headers, 2, QStringLiteral("Weather"), QStringLiteral("Sunny"));
        ClickShownButton(headers, QStringLiteral("OK"));
        return true;
    };
    ClickShownButton(dlg, QStringLiteral("Headers Setting"));
    dlg.headers = [](CCaseHeadSetdlg& headers) {
        headers.show();
        headers.templateList()->setCurrentIndex(0);
        EXPECT_EQ(headers.titleLabel(2)->text(), "Date Testing");
        headers.reject();
        return false;
    };
    ClickShownButton(dlg, QStringLiteral("Headers Setting"));

    ASSERT_TRUE(dlg.LoadItem(0));
    EXPECT_EQ(model.m_strHeaderCaptions[2], "Weather");
    EXPECT_EQ(model.m_strHeaderValues[2], "Sunny");
    dlg.headers = [](CCaseHeadSetdlg& headers) {
        headers.show();
        EXPECT_EQ(headers.titleLabel(2)->text(), "Weather");
        EXPECT_EQ(headers.valueEdit(2)->text(), "Sunny");
        headers.reject();
        return false;
    };
    ClickShownButton(dlg, QStringLiteral("Headers Setting"));
    dlg.reject();
}

// The dialog drawn offscreen in both languages: every caption fits its box
// (the widest box is no wider than the dialog's left column allows). With
// TARVEX_DIALOG_PICTURES=DIR the pictures are kept there to be looked at.
TEST(CCaseResPSDlgTest, DrawsInBothLanguages)
{
    for (const int language : {kEnglish, kChinese}) {
        SCOPED_TRACE(language);
        LanguageScope scope(language);
        Opened opened("P07-20.QTV");
        opened.Show();
        CCaseResPSDlg& dlg = *opened.dialog;
        dlg.adjustSize();
        for (int i = 0; i < 14; ++i) {
            EXPECT_GE(dlg.resultBox(i)->width(), dlg.resultBox(i)->sizeHint().width()) << i;
            EXPECT_GE(dlg.pileBox(i)->width(), dlg.pileBox(i)->sizeHint().width()) << i;
        }
        const QImage picture = dlg.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        if (const char* folder = std::getenv("TARVEX_DIALOG_PICTURES")) {
            const QString name = language == kEnglish ? "case-report-en.png" : "case-report-zh.png";
            EXPECT_TRUE(picture.save(QString::fromLocal8Bit(folder) + "/" + name));
        }
    }
}

} // namespace
