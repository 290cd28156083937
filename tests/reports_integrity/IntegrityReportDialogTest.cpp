// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDlgIntergrityPrint.h"

#include "CDlgPrintPage.h"
#include "FileDialogAnswer.h"
#include "PrintTestSupport.h"
#include "RunProgram.h"
#include "WhenDialogOpens.h"
#include "../tools/QueryToolRun.h"

#include "AppSettings.h"
#include "BusyWindowWatch.h"
#include "CCaseCalc.h"
#include "CPrintPageSettings.h"
#include "CTestInfo.h"
#include "CWordOffice.h"
#include "DataFileType.h"
#include "IntegrityPrintRules.h"
#include "MessageSink.h"
#include "ReportPrintArea.h"
#include "ScreenUtils.h"
#include "ShownButtons.h"
#include "TestParamBlock.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

namespace {

using C = CIntergrityPrintContent;

// --- the printable area -------------------------------------------------

// Every line of text is 40 pixels high.
class FixedMeasurer : public TextMeasurer {
public:
    double TextWidth(const std::string& text, double, const std::string&) const override
    {
        return 10.0 * static_cast<double>(text.size());
    }
    double FontHeight(double, const std::string&) const override { return 40.0; }
};

TEST(ReportPrintAreaTest, HeaderAndFooterBandsTallerThanTheMarginsMoveTheArea)
{
    CPrintPageSettings settings;
    settings.m_nLeftMargin = 20;
    settings.m_nRightMargin = 15;
    settings.m_nTopMargin = 5;
    settings.m_nBottomMargin = 5;
    settings.m_nHeaderChecked = 1;
    settings.m_strHeader = "Harbour Road";
    settings.m_nFooterChecked = 1;
    settings.m_strFooter = "Checked";
    const FixedMeasurer measurer;
    // Each band reaches from its distance (3 mm) over a line of its text,
    // 40 px = 10.6 mm high, to 14 mm from the paper's edge.
    ASSERT_EQ(settings.m_nHeaderHeight, 3);
    ASSERT_EQ(settings.m_nFooterHeight, 3);
    const int header = 14;
    const int footer = 14;
    const std::array<int, 4> wanted = WantedMarginsMm(settings, measurer);
    EXPECT_EQ(wanted, (std::array<int, 4>{20, header, 15, footer}));

    // A taller margin than the band stays.
    settings.m_nTopMargin = header + 7;
    EXPECT_EQ(WantedMarginsMm(settings, measurer)[1], header + 7);
    // Without bands the margins are the margins.
    settings.m_nHeaderChecked = 0;
    settings.m_nFooterChecked = 0;
    settings.m_nPageNumberChecked = 0;
    EXPECT_EQ(WantedMarginsMm(settings, measurer), (std::array<int, 4>{20, header + 7, 15, 5}));

    // On A4 the first guess lies inside those margins, y down.
    EXPECT_EQ(PaperPrintArea({20, 30, 15, 25}, 210, 297), (LogicalRect{200, 300, 1950, 2720}));
}

TEST(ReportPrintAreaTest, MeasuredAreaKeepsToThePrinterPrintableEdges)
{
    // 254 dpi: one pixel is 0.1 mm.
    struct Case {
        const char* name;
        PrintDeviceGeometry device;
        std::array<int, 4> wanted;
        LogicalRect area;
        std::array<int, 4> edges;
    };
    const Case cases[] = {
        {"whole sheet printable", {254, 254, 0, 0, 2100, 2970, 2100, 2970}, {200, 250, 150, 300},
         {200, -250, 1950, -2670}, {0, 0, 0, 0}},
        // The printer cannot print the first 8 mm: a 5 mm left margin
        // starts at its first printable column, a larger one is kept.
        {"offset beyond the margin", {254, 254, 80, 60, 2100, 2970, 1950, 2840}, {50, 100, 150, 50},
         {0, -40, 1870, -2840}, {80, 60, 70, 70}},
        {"offset within the margins", {254, 254, 80, 60, 2100, 2970, 1950, 2840}, {200, 250, 150, 300},
         {120, -190, 1870, -2610}, {80, 60, 70, 70}},
        // 600 dpi A4 with a quarter inch unprintable: rounded to 0.1 mm.
        {"600 dpi", {600, 600, 150, 150, 4961, 7016, 4661, 6716}, {100, 100, 100, 100},
         {36, -36, 1936, -2806}, {64, 64, 63, 63}},
    };
    for (const Case& c : cases) {
        const MeasuredPrintArea measured =
            MeasurePrintArea(c.device, c.wanted[0], c.wanted[1], c.wanted[2], c.wanted[3]);
        EXPECT_EQ(measured.area, c.area) << c.name;
        EXPECT_EQ(measured.deviceMargins, c.edges) << c.name;
    }
}

TEST(ReportPrintAreaTest, PagesOfAllCopies)
{
    EXPECT_EQ(ReportPageTotal(3, 0), 3);
    EXPECT_EQ(ReportPageTotal(3, 1), 3);
    EXPECT_EQ(ReportPageTotal(1, 4), 4);
    EXPECT_EQ(ReportPageTotal(2, 3), 6);
}

// A dialog opened for one output closes once its print frame is gone.
class OneOutputDialog : public CDlgPrintContent {
public:
    OneOutputDialog() : CDlgPrintContent(nullptr, nullptr, nullptr) {}
    bool CollectContent() override { return true; }
    void DrawReportPage(DeviceContext&) override {}
};

TEST(ReportPrintAreaTest, FrameClosedClosesOnlyADialogOpenedForOneOutput)
{
    for (const bool once : {false, true}) {
        OneOutputDialog dialog;
        dialog.m_bCloseWhenDone = once;
        dialog.show();
        dialog.PrintFrameClosed();
        EXPECT_EQ(dialog.isVisible(), !once);
    }
}

// --- the dialog's rules --------------------------------------------------

TEST(IntegrityPrintRulesTest, EnabledItemsPerFormatAndDate)
{
    struct Case {
        int format;
        bool date;
        std::vector<int> enabled;
    };
    const std::vector<int> curves = {C::printDW2UW, C::printDummyPile, C::printOrdinate, C::printDefect,
                                     C::printReflectTime, C::printTopOrRise};
    auto with = [&curves](std::vector<int> items) {
        items.insert(items.end(), curves.begin(), curves.end());
        return items;
    };
    const Case cases[] = {
        {0, true,
         with({C::printOperatcr, C::printReviewer, C::printTestDate, C::printTestTime, C::printAR, C::printDescription,
               C::printDFN})},
        {0, false,
         with({C::printOperatcr, C::printReviewer, C::printTestDate, C::printAR, C::printDescription, C::printDFN})},
        {1, true, with({})},
        {1, false, with({})},
    };
    for (const Case& c : cases) {
        const IntegrityItemStates states = IntegrityItemsEnabled(c.format, c.date);
        for (int flag = 0; flag < C::kFlagCount; ++flag) {
            const bool expected = std::find(c.enabled.begin(), c.enabled.end(), flag) != c.enabled.end();
            EXPECT_EQ(states[static_cast<std::size_t>(flag)], expected)
                << "format " << c.format << " date " << c.date << " flag " << flag;
        }
    }
}

TEST(IntegrityPrintRulesTest, CurveItemsAndEmptyGroupsAndShownStyle)
{
    std::array<int, C::kFlagCount> flags{};
    struct Curve {
        int fzv, dw;
        bool empty;
    };
    for (const Curve c : {Curve{0, 0, true}, Curve{1, 0, false}, Curve{0, 1, false}, Curve{1, 1, false}}) {
        flags[C::printFZV] = c.fzv;
        flags[C::printDW2UW] = c.dw;
        EXPECT_EQ(CurveItemsEmpty(flags), c.empty) << c.fzv << c.dw;
    }

    flags.fill(0);
    EXPECT_EQ(FindEmptyItemGroup(0, flags), EmptyItemGroup::Project);
    // The JiangSu format has no project items to miss.
    EXPECT_EQ(FindEmptyItemGroup(1, flags), EmptyItemGroup::Pile);
    flags[C::printTestTime] = 1;
    EXPECT_EQ(FindEmptyItemGroup(0, flags), EmptyItemGroup::Pile);
    flags[C::printWC] = 1;
    EXPECT_EQ(FindEmptyItemGroup(0, flags), EmptyItemGroup::Result);
    flags[C::printDFN] = 1;
    EXPECT_EQ(FindEmptyItemGroup(0, flags), EmptyItemGroup::None);
    {
        LanguageScope english(kEnglish);
        EXPECT_EQ(EmptyItemQuestion(EmptyItemGroup::Pile),
                  "No pile information item is selected. Do you want to continue?");
        EXPECT_EQ(EmptyItemQuestion(EmptyItemGroup::None), "");
    }

    struct Style {
        int stored;
        bool english;
        int shown;
    };
    for (const Style s : {Style{0, true, 0}, Style{1, true, 0}, Style{1, false, 1}, Style{-1, false, 0},
                          Style{7, false, 0}, Style{0, false, 0}})
        EXPECT_EQ(ShownReportStyle(s.stored, s.english), s.shown) << s.stored << " " << s.english;

    EXPECT_EQ(PileOfPage(0, 1), 0);
    EXPECT_EQ(PileOfPage(2, 1), 2);
    EXPECT_EQ(PileOfPage(5, 2), 2);
    EXPECT_EQ(PileOfPage(4, 0), 0);
}

// --- the piles ------------------------------------------------------------

CTestInfo PileInfo(const std::string& id)
{
    CTestInfo info;
    info.m_strPileId = id;
    return info;
}

// A frame whose files are named by their pile: "bad" ones cannot be read.
class FakeFrame : public IntegrityPileSource {
public:
    bool IsCaseResultOpen() const override
    {
        ++asked;
        return caseResult;
    }
    std::vector<std::string> MarkedFiles() const override { return marked; }
    std::string OpenFilePath() const override { return openPath; }
    void SetOpenValues(CReportDictionary& dictionary) const override
    {
        dictionary.SetValues(PileInfo("OPEN"), TestParamBlock(), CCaseCalc(), DataFileType::CaseResult);
    }
    void AppendOpenValues(CReportDictionary& dictionary) const override
    {
        ++openAppended;
        dictionary.AppendValues(PileInfo("OPEN"), TestParamBlock(), CCaseCalc(), DataFileType::CaseResult);
    }
    bool AppendFileValues(const std::string& path, CReportDictionary& dictionary, std::string& reason) override
    {
        read.push_back(path);
        if (path.find("bad") != std::string::npos) {
            reason = "damaged";
            return false;
        }
        dictionary.AppendValues(PileInfo(path), TestParamBlock(), CCaseCalc(), DataFileType::CaseResult);
        return true;
    }

    bool caseResult = true;
    std::vector<std::string> marked;
    std::string openPath = "/d/P1.cas";
    mutable int openAppended = 0;
    // How often the piles were asked for: the dialog asks once it shows.
    mutable int asked = 0;
    std::vector<std::string> read;
};

std::string PileId(const CReportDictionary& dictionary)
{
    return dictionary.Lookup("桩号", "<none>");
}

TEST(IntegrityPilesTest, MarkedFilesBecomePiles)
{
    LanguageScope chinese(kChinese);
    {
        // Three files, the open one among them: each is read, the open
        // record is not used and the order is the list's.
        FakeFrame frame;
        frame.marked = {"/d/P1.cas", "/d/P2.cas", "/d/P3.cas"};
        CReportDictionary dictionary;
        const LoadedPiles loaded = LoadCheckedPiles(&frame, dictionary);
        EXPECT_EQ(loaded.count, 3);
        EXPECT_EQ(dictionary.GetPileCount(), 3);
        EXPECT_EQ(frame.read, frame.marked);
        EXPECT_EQ(frame.openAppended, 0);
        dictionary.SelectPile(2);
        EXPECT_EQ(PileId(dictionary), "/d/P3.cas");
    }
    {
        // The single marked file is the open one: taken as it is open.
        FakeFrame frame;
        frame.marked = {"/d/P1.cas"};
        CReportDictionary dictionary;
        EXPECT_EQ(LoadCheckedPiles(&frame, dictionary).count, 1);
        EXPECT_TRUE(frame.read.empty());
        EXPECT_EQ(frame.openAppended, 1);
    }
    {
        FakeFrame frame;
        frame.marked = {"/d/P1.cas", "/d/bad.cas", "/d/P3.cas"};
        CReportDictionary dictionary;
        const LoadedPiles loaded = LoadCheckedPiles(&frame, dictionary);
        EXPECT_EQ(loaded.count, 2);
        ASSERT_EQ(loaded.skipped.size(), 1u);
        EXPECT_EQ(loaded.skipped[0].path, "/d/bad.cas");
        EXPECT_EQ(loaded.skipped[0].reason, "damaged");
        // A Chinese list sets its reason off with the full-width colon.
        EXPECT_NE(SkippedPilesText(loaded.skipped).find("/d/bad.cas：damaged"), std::string::npos);
    }
    {
        CReportDictionary dictionary;
        EXPECT_EQ(LoadCheckedPiles(nullptr, dictionary).count, 0);
    }
}

TEST(IntegrityPilesTest, SetUpWhenTheDialogOpens)
{
    struct Case {
        const char* name;
        bool caseResult;
        std::vector<std::string> marked;
        int copies, lastDrawn, piles;
        bool noneMarked;
    };
    const Case cases[] = {
        {"not a CASE result file", false, {"/d/P2.cas"}, 1, 0, 0, false},
        {"three marked", true, {"/d/P1.cas", "/d/P2.cas", "/d/P3.cas"}, 3, -1, 3, false},
        // The open record is the one pile, so that it has its curves too.
        {"none marked", true, {}, 1, -1, 1, true},
        {"only unreadable marked", true, {"/d/bad1.cas", "/d/bad2.cas"}, 1, -1, 1, true},
    };
    for (const Case& c : cases) {
        FakeFrame frame;
        frame.caseResult = c.caseResult;
        frame.marked = c.marked;
        CReportDictionary dictionary;
        const IntegrityPileSetup setup = SetUpIntegrityPiles(&frame, dictionary);
        EXPECT_EQ(setup.copyCount, c.copies) << c.name;
        EXPECT_EQ(setup.lastDrawnPile, c.lastDrawn) << c.name;
        EXPECT_EQ(dictionary.GetPileCount(), c.piles) << c.name;
        EXPECT_EQ(setup.noneMarked, c.noneMarked) << c.name;
    }
}

TEST(IntegrityPilesTest, FileReadBesideLeavesTheOpenRecordSettingsAlone)
{
    const std::string samples = SamplesDir();
    const int fileType = appSettings().m_nFileType;
    appSettings().m_nFileType = DataFileType::CaseResult;
    CReportDictionary dictionary;
    std::string reason;
    // A data file of another type: read, and the open type stays.
    ASSERT_TRUE(AppendPileFromFile(samples + "/P07.VMDX", dictionary, reason)) << reason;
    EXPECT_EQ(appSettings().m_nFileType, DataFileType::CaseResult);
    EXPECT_TRUE(AppendPileFromFile(samples + "/P12.cas", dictionary, reason)) << reason;
    EXPECT_EQ(dictionary.GetPileCount(), 2);

    QTemporaryDir dir;
    const std::string damaged = dir.filePath("P99.cas").toStdString();
    QFile file(QString::fromStdString(damaged));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a record");
    file.close();
    {
        // The reason follows the file's name in the list: said alone.
        LanguageScope english(kEnglish);
        EXPECT_FALSE(AppendPileFromFile(damaged, dictionary, reason));
        EXPECT_EQ(reason, "It is not a CASE result record.");
    }
    EXPECT_EQ(dictionary.GetPileCount(), 2);
    EXPECT_EQ(appSettings().m_nFileType, DataFileType::CaseResult);
    appSettings().m_nFileType = fileType;
}

// --- the dialog -----------------------------------------------------------

class IntegrityDialogTest : public testing::Test {
protected:
    std::unique_ptr<CDlgIntergrityPrint> MakeDialog()
    {
        IntegrityDialogContext context;
        context.piles = &frame;
        context.pageSettings = &settings;
        context.settingsFolder = QDir(dir.path()).absolutePath().toStdString() + "/";
        return std::make_unique<CDlgIntergrityPrint>(std::move(context));
    }

    // The dialog as the engineer meets it: shown, and its piles loaded a
    // moment after it opens.
    std::unique_ptr<CDlgIntergrityPrint> Shown()
    {
        const int before = frame.asked;
        std::unique_ptr<CDlgIntergrityPrint> dialog = MakeDialog();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.asked > before; }, 10000)) << "the dialog loaded no piles";
        return dialog;
    }

    // Picks the report format below (Down) or above (Up) the shown one
    // with the keyboard, as a choice from the list does.
    static void StepFormat(CDlgIntergrityPrint& dialog, Qt::Key key)
    {
        dialog.FormatCombo()->setFocus();
        QTest::keyClick(dialog.FormatCombo(), key);
    }

    // Prints P12.cas from the dialog into PRINTED, then has the tool report
    // it into WRITTEN with the options the dialog stored when it printed.
    void PrintAndReportWithTheTool(CDlgIntergrityPrint& dialog, const QString& printed, const QString& written)
    {
        dialog.SetPrintDialogStep([printed] { return std::make_unique<ScriptedPrintDialog>(true, printed); });
        ClickShownButton(dialog, QStringLiteral("Print"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(printed).size() > 0; }, 20000)) << "nothing printed";

        const QString config = dir.filePath(QStringLiteral("config"));
        const QString folder = config + QStringLiteral("/Velmaris Technology/Tarvex");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("IntergrityPrintConfig.xml")),
                                folder + QStringLiteral("/IntergrityPrintConfig.xml")));
        const ToolRun tool = RunQueryTool({QStringLiteral("report"), QStringLiteral("integrity"),
                                           QString::fromStdString(Sample("P12.cas")), QStringLiteral("--lang"),
                                           QStringLiteral("en"), QStringLiteral("--pdf"), written},
                                          config);
        ASSERT_EQ(tool.exitCode, 0) << tool.err;
    }

    QTemporaryDir dir;
    CPrintPageSettings settings;
    FakeFrame frame;
    RecordingMessageSink sink;
};

TEST_F(IntegrityDialogTest, NoMarkedFileTellsTheEngineerAndGivesOnePile)
{
    for (const int language : {kChinese, kEnglish}) {
        LanguageScope scope(language);
        sink.clear();
        auto dialog = Shown();
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, NoMarkedFileText());
        EXPECT_FALSE(sink.messages()[0].text.empty());
        EXPECT_EQ(dialog->m_nCopyCount, 1);
        EXPECT_EQ(dialog->GetPageTotal(), 1);
    }
}

// Output to Word says where the document was saved when no program opens
// it; the engineer sees that box only once the busy window is down.
TEST_F(IntegrityDialogTest, OutputToWordSpeaksAfterTheBusyWindow)
{
    LanguageScope english(kEnglish);
    auto dialog = Shown();
    dialog->m_strWordOutputPath = dir.filePath(QStringLiteral("report.docx")).toStdString();
    dialog->m_bOpenWordDocument = true;
    const CWordOffice::OpenFunction previous = CWordOffice::SetOpenFunction([](const std::string&) { return false; });
    BusyWatchSink watch;
    ClickShownButton(*dialog, QStringLiteral("Output to Word"));
    CWordOffice::SetOpenFunction(previous);
    ASSERT_EQ(watch.count(), 1u);
    EXPECT_EQ(watch.messages()[0].text.rfind("The document was saved as " + dialog->m_strWordOutputPath, 0), 0u)
        << watch.messages()[0].text;
    EXPECT_FALSE(watch.AnyUnderBusyWindow());
    EXPECT_FALSE(AnyBusyWindowVisible());
}

TEST_F(IntegrityDialogTest, FormatChangeResetsTheTextItemsOnly)
{
    LanguageScope chinese(kChinese);
    auto dialog = Shown();
    ASSERT_EQ(dialog->FormatCombo()->count(), 2);
    // Every item off but the curves that must stay; the curve items are the
    // engineer's and survive the switch.
    for (int flag = 0; flag < C::kFlagCount; ++flag)
        dialog->m_Content.m_nFlags[static_cast<std::size_t>(flag)] = 0;
    dialog->m_Content.m_nFlags[C::printDW2UW] = 1;
    dialog->m_Content.m_nFlags[C::printDefect] = 1;
    dialog->m_Content.m_nFlags[C::printTopOrRise] = 1;
    dialog->UpdateData(false);

    for (const int format : {1, 0}) {
        StepFormat(*dialog, format == 1 ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(dialog->FormatCombo()->currentIndex(), format);
        std::unique_ptr<CIntergrityReportOption> defaults =
            format == 0 ? std::make_unique<CIntergrityReportOption>() : std::make_unique<CJiangSuIntergrityReportOption>();
        for (int flag = 0; flag < CIntergrityReportOption::kFlagCount; ++flag)
            EXPECT_EQ(dialog->m_Content.m_nFlags[static_cast<std::size_t>(flag)],
                      defaults->m_nFlags[static_cast<std::size_t>(flag)])
                << "format " << format << " flag " << flag;
        EXPECT_EQ(dialog->m_Content.m_nFlags[C::printFZV], 0);
        EXPECT_EQ(dialog->m_Content.m_nFlags[C::printDW2UW], 1);
        EXPECT_EQ(dialog->m_Content.m_nFlags[C::printDefect], 1);
        EXPECT_EQ(dialog->m_Content.m_nFlags[C::printTopOrRise], 1);
        EXPECT_EQ(dialog->m_Content.m_nReportStyle, format);
        EXPECT_EQ(dialog->ItemBox(C::printOperatcr)->isEnabled(), format == 0);
    }
}

// The JiangSu format chosen in the Chinese interface, then the dialog
// opened in the English one, which does not offer it: the list, the boxes
// and the outputs are all of the Universal format, no output asks about
// empty items, and the picture's proposed name is in the interface's
// language.
TEST_F(IntegrityDialogTest, StoredStyleNotOfferedFallsBackWithItsItems)
{
    const RevealFunction previous = SetRevealFunction([](const QString&) {});
    QString proposed;
    FileDialogAnswer cancelPicture([&proposed](FileDialogs::Request& request) {
        proposed = request.name;
        return QString();
    });
    {
        LanguageScope chinese(kChinese);
        auto dialog = Shown();
        StepFormat(*dialog, Qt::Key_Down);
        ASSERT_EQ(dialog->FormatCombo()->currentIndex(), 1);
        // Export Picture stores the options before it asks for the path.
        ClickShownButton(*dialog, QStringLiteral("输出图片"));
        EXPECT_EQ(proposed, QStringLiteral("高应变完整性图片.emf"));
    }
    {
        LanguageScope english(kEnglish);
        auto dialog = Shown();
        EXPECT_EQ(dialog->FormatCombo()->count(), 1);
        EXPECT_EQ(dialog->FormatCombo()->currentIndex(), 0);
        const CIntergrityReportOption universal;
        for (int flag = 0; flag < CIntergrityReportOption::kFlagCount; ++flag)
            EXPECT_EQ(dialog->ItemBox(flag)->isChecked(), universal.m_nFlags[static_cast<std::size_t>(flag)] != 0)
                << "flag " << flag;
        EXPECT_TRUE(dialog->ItemBox(C::printProject)->isChecked());
        EXPECT_TRUE(dialog->ItemBox(C::printOperatcr)->isEnabled()) << "Universal items are the engineer's";

        sink.clear();
        dialog->m_strWordOutputPath = dir.filePath("report.docx").toStdString();
        dialog->m_bOpenWordDocument = false;
        ClickShownButton(*dialog, QStringLiteral("Output to Word"));
        EXPECT_TRUE(QFile::exists(dir.filePath("report.docx")));
        ClickShownButton(*dialog, QStringLiteral("Export Picture"));
        EXPECT_EQ(proposed, QStringLiteral("High Strain Integrity Picture.emf"));
        EXPECT_EQ(sink.count(), 0u) << sink.messages()[0].text;
        dialog->UpdateData(true);
        EXPECT_EQ(dialog->m_Content.m_nReportStyle, 0);
    }
    SetRevealFunction(previous);
}

TEST_F(IntegrityDialogTest, DateAndCurveBoxes)
{
    LanguageScope chinese(kChinese);
    auto dialog = Shown();
    sink.clear();
    // The time goes with the date: with the date checked the time can be
    // chosen; unchecking the date clears and locks the time.
    QCheckBox* date = dialog->ItemBox(C::printTestDate);
    QCheckBox* time = dialog->ItemBox(C::printTestTime);
    if (!date->isChecked())
        ClickButton(date);
    ASSERT_TRUE(date->isChecked());
    EXPECT_TRUE(time->isEnabled());
    if (!time->isChecked())
        ClickButton(time);
    ASSERT_TRUE(time->isChecked());
    ClickButton(date);
    ASSERT_FALSE(date->isChecked());
    EXPECT_FALSE(time->isChecked());
    EXPECT_FALSE(time->isEnabled());

    // Clearing the last curve item checks it again, with the reason. F-ZV
    // is greyed: the options hold it off, as a format change leaves it.
    QCheckBox* fzv = dialog->ItemBox(C::printFZV);
    QCheckBox* waves = dialog->ItemBox(C::printDW2UW);
    dialog->UpdateData(true);
    dialog->m_Content.m_nFlags[C::printFZV] = 0;
    dialog->m_Content.m_nFlags[C::printDW2UW] = 1;
    dialog->UpdateData(false);
    ASSERT_FALSE(fzv->isChecked());
    ASSERT_TRUE(waves->isChecked()) << "a curve item is always checked";
    EXPECT_EQ(sink.count(), 0u);
    ClickButton(waves);
    EXPECT_TRUE(waves->isChecked());
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "曲线F-ZV与上下行波(DW-UW)必须勾选一个！");
}

TEST_F(IntegrityDialogTest, EachPageDrawsItsPileAndThePictureKeepsTextsAndCurvesTogether)
{
    LanguageScope chinese(kChinese);
    frame.marked = {"/d/P1.cas", "/d/P2.cas", "/d/P3.cas"};
    auto dialog = Shown();
    ASSERT_EQ(dialog->GetPageTotal(), 3);
    // The open record's texts are current before any page is drawn.
    EXPECT_EQ(PileId(dialog->m_Dictionary), "OPEN");

    QImage image(400, 600, QImage::Format_RGB32);
    for (int page = 0; page < 3; ++page) {
        QPainter painter(&image);
        DeviceContext dc(painter, true);
        dialog->m_nCurrentPage = page;
        dialog->m_rcPrintArea = {20, -20, 380, -580};
        CPrintInfo info;
        dialog->PrintPage(dc, info);
        EXPECT_EQ(PileId(dialog->m_Dictionary), frame.marked[static_cast<std::size_t>(page)]) << page;
        EXPECT_EQ(dialog->m_nLastDrawnPile, page);
    }

    // A picture right after the piles were loaded shows the first pile, its
    // texts with its curves, not the open record's texts.
    auto fresh = Shown();
    const QString picture = dir.filePath("curves.bmp");
    bool askedForBmp = false;
    FileDialogAnswer answer([&](FileDialogs::Request& request) {
        askedForBmp = request.name.endsWith(QStringLiteral(".bmp"));
        return picture;
    });
    ClickShownButton(*fresh, QStringLiteral("BMP"));
    const RevealFunction previous = SetRevealFunction([](const QString&) {});
    ClickShownButton(*fresh, QStringLiteral("输出图片"));
    EXPECT_TRUE(askedForBmp);
    SetRevealFunction(previous);
    EXPECT_TRUE(QFile::exists(picture));
    EXPECT_EQ(PileId(fresh->m_Dictionary), "/d/P1.cas");
    EXPECT_EQ(fresh->m_nLastDrawnPile, 0);
}

// The ink of the band of rows from the paper's top edge down to stopMm, in
// mm from that edge, of page 1 of a PDF rendered at 300 dpi: top and
// bottom; top above bottom when there is none.
struct BandInk {
    double top = 1e9;
    double bottom = -1e9;
};
BandInk TopBandInk(const QString& pdf, double stopMm, const QString& scratch)
{
    BandInk ink;
    const std::string tool = FindProgram("pdftoppm");
    const std::string stem = (scratch + QStringLiteral("/page")).toStdString();
    if (tool.empty()
        || !RunProgram({tool, "-gray", "-r", "300", "-f", "1", "-l", "1", "-singlefile", pdf.toStdString(), stem},
                       stem + ".log", std::chrono::seconds(60)))
        return ink;
    const QImage page(QString::fromStdString(stem + ".pgm"));
    const double mmPerDot = 25.4 / 300.0;
    for (int y = 0; y < page.height() && (y + 1) * mmPerDot <= stopMm; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                ink.top = std::min(ink.top, y * mmPerDot);
                ink.bottom = std::max(ink.bottom, (y + 1) * mmPerDot);
            }
    return ink;
}

// Printed from the dialog through the printer of the print frame, with
// that printer's own unprintable edge as the system's print dialog leaves
// it, the page of the report's own setup (top margin 13 mm, header 9 mm)
// prints its header whole and where the command-line tool's PDF of the
// same settings has it: the header's letters start 9 mm below the paper's
// edge and reach as far down as the tool's.
TEST_F(IntegrityDialogTest, PrintedHeaderStandsWholeWhereTheToolPrintsIt)
{
    LanguageScope english(kEnglish);
    ASSERT_FALSE(FindProgram("pdftoppm").empty()) << "poppler-utils";
    auto dialog = Shown();
    WhenDialogOpens<CDlgPrintPage>([](CDlgPrintPage& page) {
        page.GetHeaderText()->setFocus();
        QTest::keyClicks(page.GetHeaderText(), QStringLiteral("Zephyr Lab"));
        ClickShownButton(page, QStringLiteral("OK"));
    });
    ClickShownButton(*dialog, QStringLiteral("PageSetup"));
    ASSERT_EQ(settings.m_nTopMargin, 13);
    ASSERT_EQ(settings.m_nHeaderHeight, 9);
    ASSERT_EQ(settings.m_strHeader, "Zephyr Lab");

    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    const QString written = dir.filePath(QStringLiteral("tool.pdf"));
    ASSERT_NO_FATAL_FAILURE(PrintAndReportWithTheTool(*dialog, printed, written));

    // Above the 14 mm the header's line needs there is only the header.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("a"))) && QDir().mkpath(dir.filePath(QStringLiteral("b"))));
    const BandInk window = TopBandInk(printed, 14.0, dir.filePath(QStringLiteral("a")));
    const BandInk reference = TopBandInk(written, 14.0, dir.filePath(QStringLiteral("b")));
    ASSERT_LT(reference.top, reference.bottom) << "no header in the tool's page";
    ASSERT_LT(window.top, window.bottom) << "no header printed";
    // A 10.5 pt line is 4.3 mm high; its capitals start within 2 mm
    // below its top, and from there to the descenders' end take 3 mm.
    EXPECT_GE(reference.top, 9.0);
    EXPECT_LT(reference.top, 11.0);
    EXPECT_GT(reference.bottom - reference.top, 3.0);
    // Two dots at 300 dpi are 0.17 mm.
    EXPECT_NEAR(window.top, reference.top, 0.17);
    EXPECT_NEAR(window.bottom, reference.bottom, 0.17);
}

// The pdftotext words of a PDF's pages, or an empty text when it cannot
// be read.
QString PdfText(const QString& pdf)
{
    const std::string tool = FindProgram("pdftotext");
    const std::string out = (pdf + QStringLiteral(".txt")).toStdString();
    if (tool.empty() || !RunProgram({tool, "-layout", pdf.toStdString(), out}, out + ".log", std::chrono::seconds(60)))
        return {};
    QFile file(QString::fromStdString(out));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The items ticked in the dialog (reviewer, test time, area, penetration)
// were printed by the window and left out by the tool, which took the
// format's defaults: the tool reports with the selection the dialog
// stored, as report case does, and prints the same items.
TEST_F(IntegrityDialogTest, TheToolPrintsTheItemsTheDialogTicked)
{
    LanguageScope english(kEnglish);
    ASSERT_FALSE(FindProgram("pdftotext").empty()) << "poppler-utils";
    auto dialog = Shown();
    const auto tick = [&dialog](const char* caption) {
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
            if (box->text() == QString::fromLatin1(caption)) {
                if (!box->isChecked())
                    ClickShownButton(*dialog, box->text());
                return box->isChecked();
            }
        }
        return false;
    };
    for (const char* item : {"REVIEWER", "DATE", "TEST TIME", "CSA", "PENETRATION"})
        ASSERT_TRUE(tick(item)) << item;

    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    const QString written = dir.filePath(QStringLiteral("tool.pdf"));
    ASSERT_NO_FATAL_FAILURE(PrintAndReportWithTheTool(*dialog, printed, written));

    const QString window = PdfText(printed);
    const QString reference = PdfText(written);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_FALSE(reference.isEmpty());
    // The captions of the ticked items, and of those the format always
    // prints.
    for (const char* caption : {"Reviewer", "Date Test/Time", "CSA(m²)", "Penetration(mm)", "Project Name", "Pile ID"}) {
        SCOPED_TRACE(caption);
        EXPECT_TRUE(window.contains(QString::fromUtf8(caption))) << window.toStdString();
        EXPECT_TRUE(reference.contains(QString::fromUtf8(caption))) << reference.toStdString();
    }
}

} // namespace
