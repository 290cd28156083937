// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCarryCapacityReport.h"
#include "CaseReportWordDialog.h"
#include "CaseReportWordOutput.h"

#include "CCaseResPSDlg.h"
#include "CMainFrame.h"
#include "CTreeCtrlBT.h"
#include "SideInfoView.h"
#include "CommandIds.h"
#include "ConfigHomeScope.h"
#include "FrameCommand.h"

#include "CapacityReportFixture.h"
#include "CaseJcTable.h"
#include "DocxContents.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "ShownButtons.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "../files/ScratchFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using tinyxml2::XMLElement;

namespace {

// A fixed screen, so that the metafiles' sizes do not depend on the
// machine.
EmfReference TestScreen()
{
    return EmfReference{1920, 1080, 508, 286};
}

void Collect(const XMLElement* e, const char* name, std::vector<const XMLElement*>& out)
{
    for (const XMLElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        if (std::string(c->Name()) == name)
            out.push_back(c);
        Collect(c, name, out);
    }
}

std::vector<const XMLElement*> All(const XMLElement* e, const char* name)
{
    std::vector<const XMLElement*> out;
    Collect(e, name, out);
    return out;
}

// The main part of a written document, parsed.
struct WrittenDocument {
    docx::Parts parts;
    tinyxml2::XMLDocument xml;
    const XMLElement* body = nullptr;

    explicit WrittenDocument(const std::string& path) : parts(docx::Unzip(path))
    {
        xml.Parse(parts["word/document.xml"].c_str());
        if (xml.RootElement() != nullptr)
            body = xml.RootElement()->FirstChildElement("w:body");
    }
    std::vector<const XMLElement*> Tables() const
    {
        std::vector<const XMLElement*> out;
        for (const XMLElement* t = body->FirstChildElement("w:tbl"); t != nullptr; t = t->NextSiblingElement("w:tbl"))
            out.push_back(t);
        return out;
    }
    // Page break characters and paragraphs that start a new page.
    int PageBreaks() const
    {
        int n = 0;
        for (const XMLElement* br : All(body, "w:br"))
            n += std::string(br->Attribute("w:type") ? br->Attribute("w:type") : "") == "page";
        for (const XMLElement* pPr : All(body, "w:pPr"))
            n += pPr->FirstChildElement("w:pageBreakBefore") != nullptr;
        return n;
    }
    // Section breaks inside the text (the body's own last section aside).
    int SectionBreaks() const
    {
        int n = 0;
        for (const XMLElement* pPr : All(body, "w:pPr"))
            n += pPr->FirstChildElement("w:sectPr") != nullptr;
        return n;
    }
    // Picture sizes in whole millimetres, in document order.
    std::vector<std::pair<long, long>> PictureSizesMm() const
    {
        std::vector<std::pair<long, long>> out;
        for (const XMLElement* extent : All(body, "wp:extent"))
            out.emplace_back(std::lround(extent->DoubleAttribute("cx") / 36000.0),
                             std::lround(extent->DoubleAttribute("cy") / 36000.0));
        return out;
    }
};

// The grid spans of a table row's cells.
std::vector<int> Spans(const XMLElement* tr)
{
    std::vector<int> spans;
    for (const XMLElement* tc = tr->FirstChildElement("w:tc"); tc != nullptr; tc = tc->NextSiblingElement("w:tc")) {
        const XMLElement* span = tc->FirstChildElement("w:tcPr")->FirstChildElement("w:gridSpan");
        spans.push_back(span != nullptr ? span->IntAttribute("w:val") : 1);
    }
    return spans;
}

std::vector<const XMLElement*> Rows(const XMLElement* table)
{
    std::vector<const XMLElement*> rows;
    for (const XMLElement* tr = table->FirstChildElement("w:tr"); tr != nullptr; tr = tr->NextSiblingElement("w:tr"))
        rows.push_back(tr);
    return rows;
}

std::vector<int> GridWidths(const XMLElement* table)
{
    std::vector<int> widths;
    for (const XMLElement* col = table->FirstChildElement("w:tblGrid")->FirstChildElement("w:gridCol");
         col != nullptr; col = col->NextSiblingElement("w:gridCol"))
        widths.push_back(col->IntAttribute("w:w"));
    return widths;
}

std::size_t EntriesIn(const std::string& folder)
{
    std::error_code ec;
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        ++n;
    return n;
}

class CapacityReportTest : public ::testing::Test {
protected:
    // Writes the report of the sample in the format; curve checks 8 and 9
    // are Origin and Results Info.
    std::string Write(int format, int items, bool origin, bool resultsInfo, const std::string& unit = "kN")
    {
        report.Make(format, items, unit);
        report.model->m_nCurveChecks[8] = origin ? 1 : 0;
        report.model->m_nCurveChecks[9] = resultsInfo ? 1 : 0;
        return WriteMade("format" + std::to_string(format) + ".docx");
    }
    // The report as made and changed by the test.
    std::string WriteMade(const std::string& name, bool twoHeaderRows = false)
    {
        CaseWordOutputJob job;
        job.model = report.model.get();
        job.page = &report.page;
        job.twoHeaderRows = twoHeaderRows;
        job.path = folder / name;
        const CaseWordOutputResult result = WriteCaseReportDocx(job, TestScreen());
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.items, report.model->GetPageItemCount());
        return job.path;
    }

    LanguageScope language{kEnglish};
    RecordingMessageSink sink;
    scratch::ScratchFolder folder;
    SampleCaseReport report;
};

// What each format puts into the document for three items: the tables per
// item, the breaks between the items and before the pages of their own,
// and the pictures at their sizes.
TEST_F(CapacityReportTest, EachFormatWritesItsTablesBreaksAndPictures)
{
    using Sizes = std::vector<std::pair<long, long>>;
    struct Case {
        int format;
        bool origin;
        bool resultsInfo;
        int tablesPerItem;
        int sectionBreaksPerItem;
        Sizes picturesPerItem;
    };
    const Case cases[] = {
        {0, true, true, 2, 2, {{169, 127}, {169, 127}, {145, 198}}},
        {0, false, false, 1, 0, {{169, 127}}},
        {1, false, true, 2, 1, {{169, 127}, {145, 198}}},
        {2, false, true, 3, 1, {{169, 127}, {145, 198}}},
        // Format Four's chart (450 x 750 px, 119 x 198 mm) stands in a
        // column of 333.35 pt (117.6 mm) without padding: it shrinks to
        // the column in its own shape, as a word processor fits a picture
        // into a cell.
        {3, false, false, 1, 0, {{118, 196}}},
        {4, false, true, 1, 1, {{169, 169}, {145, 198}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format) + (c.origin ? " origin" : "") +
                     (c.resultsInfo ? " results info" : ""));
        const WrittenDocument doc(Write(c.format, 3, c.origin, c.resultsInfo));
        ASSERT_NE(doc.body, nullptr);
        EXPECT_TRUE(docx::IsConsistent(doc.parts));
        EXPECT_EQ(doc.Tables().size(), static_cast<std::size_t>(3 * c.tablesPerItem));
        // Three items: two breaks between them, a page break either way.
        EXPECT_EQ(doc.PageBreaks(), 2);
        EXPECT_EQ(doc.SectionBreaks(), 3 * c.sectionBreaksPerItem);
        Sizes expected;
        for (int i = 0; i < 3; ++i)
            expected.insert(expected.end(), c.picturesPerItem.begin(), c.picturesPerItem.end());
        EXPECT_EQ(doc.PictureSizesMm(), expected);
        // The charts are metafiles, and none is left behind.
        EXPECT_NE(doc.parts.at("[Content_Types].xml").find("image/x-emf"), std::string::npos);
    }
    EXPECT_EQ(sink.count(), 0u);
}

// Formats Two and Three open with a title line in the interface's
// language: an English report must not carry the Chinese title.
TEST_F(CapacityReportTest, ResultTitleFollowsTheInterfaceLanguage)
{
    struct Case {
        int language;
        int format;
        const char* title;
    };
    const Case cases[] = {
        {kEnglish, 1, "Case Result"},
        {kEnglish, 2, "Case Result"},
        {kChinese, 1, "CASE  结果"},
        {kChinese, 2, "Case 结果"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format) + " language " + std::to_string(c.language));
        const LanguageScope scope(c.language);
        const WrittenDocument doc(Write(c.format, 1, false, false));
        ASSERT_NE(doc.body, nullptr);
        const XMLElement* first = doc.body->FirstChildElement("w:p");
        while (first != nullptr && docx::Text(first).empty())
            first = first->NextSiblingElement("w:p");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(docx::Text(first), c.title);
    }
}

TEST_F(CapacityReportTest, TablesHaveTheirGridsSpansBordersAndRowHeights)
{
    {
        SCOPED_TRACE("format One, header of two rows");
        report.Make(0, 1);
        report.model->m_nCurveChecks[8] = 0;
        report.model->m_nCurveChecks[9] = 0;
        report.model->m_nProjectChecks[CCaseReportModel::kTestTime] = 1;
        const WrittenDocument doc(WriteMade("one.docx", true));
        const auto rows = Rows(doc.Tables().at(0));
        ASSERT_GE(rows.size(), 5u);
        EXPECT_EQ(Spans(rows[0]), (std::vector<int>{1, 2, 1}));
        EXPECT_EQ(Spans(rows[1]), (std::vector<int>{1, 2, 1}));
        EXPECT_EQ(Spans(rows[2]), (std::vector<int>{4}));
        EXPECT_EQ(Spans(rows[3]), (std::vector<int>{2, 2}));
        EXPECT_EQ(docx::Text(rows[3]), "ProjectSensor Information");
        // The test time is never listed in format One.
        EXPECT_EQ(docx::Text(doc.Tables()[0]).find(report.model->m_strProjectCaptions[8] + ":"), std::string::npos);
        const XMLElement* borders = docx::Find(doc.Tables()[0], "w:tblBorders");
        EXPECT_STREQ(borders->FirstChildElement("w:insideH")->Attribute("w:val"), "single");
    }
    {
        SCOPED_TRACE("format Two");
        const WrittenDocument doc(Write(1, 1, false, false));
        const auto tables = doc.Tables();
        ASSERT_EQ(tables.size(), 2u);
        const auto head = Rows(tables[0]);
        ASSERT_EQ(head.size(), 4u);
        EXPECT_EQ(Spans(head[0]), std::vector<int>(9, 1));
        EXPECT_EQ(Spans(head[2]), (std::vector<int>{2, 7}));
        EXPECT_EQ(Spans(head[3]), (std::vector<int>{2, 7}));
        EXPECT_NE(docx::Text(head[3]).find("BETA = "), std::string::npos);
        for (const XMLElement* row : Rows(tables[1]))
            EXPECT_EQ(Spans(row), (std::vector<int>{4, 1, 6, 4, 1, 6, 4, 1, 4}));
        EXPECT_EQ(GridWidths(tables[1]).size(), 31u);
        EXPECT_STREQ(docx::Find(tables[1], "w:insideV")->Attribute("w:val"), "nil");
        EXPECT_EQ(docx::Find(tables[1], "w:trHeight"), nullptr);
    }
    {
        SCOPED_TRACE("format Four");
        report.Make(3, 1);
        report.model->m_nProjectChecks[CCaseReportModel::kTestTime] = 1;
        const WrittenDocument doc(WriteMade("four.docx"));
        const XMLElement* table = doc.Tables().at(0);
        EXPECT_EQ(GridWidths(table), (std::vector<int>{6667, 1775, 1559}));
        EXPECT_EQ(docx::Find(table, "w:tblW")->IntAttribute("w:w"), 10000);
        for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"})
            EXPECT_STREQ(docx::Find(table, "w:tblBorders")->FirstChildElement(side)->Attribute("w:val"), "nil");
        // The chart cell stands beside every row of the list.
        const auto rows = Rows(table);
        const auto& m = *report.model;
        const int listed = CCaseReportModel::CountChecked(m.m_nResultChecks, 14) +
                           CCaseReportModel::CountChecked(m.m_nPileChecks, 14) +
                           CCaseReportModel::CountChecked(m.m_nProjectChecks, 10) +
                           CCaseReportModel::CountChecked(m.m_nSensorChecks, 6) + 4;
        EXPECT_EQ(static_cast<int>(rows.size()), listed);
        EXPECT_STREQ(docx::Find(rows[0], "w:vMerge")->Attribute("w:val"), "restart");
        EXPECT_EQ(docx::Text(rows[0]), "Calculation Results");
        EXPECT_NE(docx::Text(table).find(m.m_strProjectCaptions[8]), std::string::npos);
    }
    {
        SCOPED_TRACE("format Five");
        const WrittenDocument doc(Write(4, 1, false, false));
        const XMLElement* table = doc.Tables().at(0);
        EXPECT_EQ(docx::Find(table, "w:tblW")->IntAttribute("w:w"), 9000);
        const auto rows = Rows(table);
        ASSERT_EQ(rows.size(), 5u);
        for (const XMLElement* row : rows) {
            // The first group's values take half the gap after them (room
            // for a long pile ID); the other half keeps them apart from
            // the next caption.
            EXPECT_EQ(Spans(row), (std::vector<int>{4, 1, 5, 1, 4, 1, 4, 2, 4, 1, 4}));
            const XMLElement* height = docx::Find(row, "w:trHeight");
            ASSERT_NE(height, nullptr);
            // 15 pt, grown where a value wraps.
            EXPECT_EQ(height->IntAttribute("w:val"), 300);
            EXPECT_STREQ(height->Attribute("w:hRule"), "atLeast");
        }
    }
}

// A slot of the header or result block that names nothing prints nothing: no
// colon stands alone where a caption would be.
TEST_F(CapacityReportTest, AColonOnlyFollowsACaption)
{
    for (int format = 0; format < 5; ++format) {
        SCOPED_TRACE(format);
        const WrittenDocument doc(Write(format, 1, false, false));
        for (const XMLElement* table : doc.Tables())
            for (const XMLElement* row : Rows(table)) {
                std::string before;
                for (const XMLElement* tc = row->FirstChildElement("w:tc"); tc != nullptr;
                     tc = tc->NextSiblingElement("w:tc")) {
                    const std::string text = docx::Text(tc);
                    if (text == ":") {
                        EXPECT_NE(before, "") << "a lone colon in the row \"" << docx::Text(row) << "\"";
                    }
                    before = text;
                }
            }
    }
}

TEST_F(CapacityReportTest, EverySectionTakesTheMarginsAndDistancesOfThePageSettings)
{
    report.Make(0, 2);
    report.page.m_nTopMargin = 25;
    report.page.m_nLeftMargin = 22;
    report.page.m_nBottomMargin = 18;
    report.page.m_nRightMargin = 12;
    report.page.m_nHeaderHeight = 9;
    report.page.m_nFooterHeight = 7;
    report.model->m_nCurveChecks[8] = 1;
    report.model->m_nCurveChecks[9] = 1;
    const WrittenDocument doc(WriteMade("margins.docx"));
    auto twips = [](int mm) { return static_cast<int>(std::lround(mm * 2.835271 * 20.0)); };
    const auto sections = All(doc.body, "w:sectPr");
    ASSERT_EQ(sections.size(), 5u);
    // The pages are numbered through the document: only the first section
    // starts the count.
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const XMLElement* numbers = sections[i]->FirstChildElement("w:pgNumType");
        EXPECT_EQ(numbers != nullptr && numbers->Attribute("w:start") != nullptr, i == 0) << "section " << i;
    }
    for (const XMLElement* s : sections) {
        const XMLElement* m = s->FirstChildElement("w:pgMar");
        EXPECT_EQ(m->IntAttribute("w:top"), twips(25));
        EXPECT_EQ(m->IntAttribute("w:left"), twips(22));
        EXPECT_EQ(m->IntAttribute("w:bottom"), twips(18));
        EXPECT_EQ(m->IntAttribute("w:right"), twips(12));
        EXPECT_EQ(m->IntAttribute("w:header"), twips(9));
        EXPECT_EQ(m->IntAttribute("w:footer"), twips(7));
    }
}

// A gutter is white room on the binding side: the printed page moves its
// content by it, and so must the Word document, or a bound report loses
// the edge of its tables in the binding.
TEST_F(CapacityReportTest, TheGutterWidensTheMarginOnItsSide)
{
    auto twips = [](int mm) { return static_cast<int>(std::lround(mm * 2.835271 * 20.0)); };
    for (const int position : {0, 1}) {
        SCOPED_TRACE(position == 0 ? "left" : "top");
        report.Make(0, 1);
        report.page.m_nTopMargin = 15;
        report.page.m_nLeftMargin = 12;
        report.page.m_nGutterWidth = 5;
        report.page.m_nGutterPosition = position;
        const WrittenDocument doc(WriteMade(position == 0 ? "gutter-left.docx" : "gutter-top.docx"));
        const auto sections = All(doc.body, "w:sectPr");
        ASSERT_FALSE(sections.empty());
        for (const XMLElement* s : sections) {
            const XMLElement* m = s->FirstChildElement("w:pgMar");
            EXPECT_EQ(m->IntAttribute("w:left"), twips(position == 0 ? 17 : 12));
            EXPECT_EQ(m->IntAttribute("w:top"), twips(position == 0 ? 15 : 20));
        }
    }
}

// The Jc table is the written item's own, in the report's force unit, with
// the two decimals of the printed page.
TEST_F(CapacityReportTest, JcTableComesFromTheItemInTheForceUnit)
{
    const WrittenDocument doc(Write(2, 1, false, false, "t"));
    const auto tables = doc.Tables();
    ASSERT_EQ(tables.size(), 3u);
    const auto rows = Rows(tables[1]);
    ASSERT_EQ(rows.size(), 4u);
    const auto jc = ComputeJcTable(*report.model->m_Items.GetAt(0).GetCaseCalc());
    auto cells = [](const XMLElement* row) {
        std::vector<std::string> texts;
        for (const XMLElement* tc = row->FirstChildElement("w:tc"); tc; tc = tc->NextSiblingElement("w:tc"))
            texts.push_back(docx::Text(tc));
        return texts;
    };
    const auto head = cells(rows[0]);
    const auto rmx = cells(rows[2]);
    ASSERT_EQ(head.size(), 12u);
    ASSERT_EQ(rmx.size(), 12u);
    EXPECT_EQ(head[1], "0.0");
    EXPECT_EQ(head[11], "1.0");
    EXPECT_EQ(rmx[0], "RMX(t)");
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f", static_cast<double>(jc[0].rmx / 9.8f));
    EXPECT_EQ(rmx[1], expected);
    std::snprintf(expected, sizeof expected, "%.2f", static_cast<double>(jc[5].rmx / 9.8f));
    EXPECT_EQ(rmx[6], expected);
}

TEST_F(CapacityReportTest, FailuresEndTheOutputWithoutFilesLeft)
{
    const std::string temp = GetTempFolder();
    ASSERT_FALSE(temp.empty());
    const std::size_t before = EntriesIn(temp);
    report.Make(1, 2);

    {
        SCOPED_TRACE("the picture of an item cannot be made");
        CCarryCapacityReport word;
        ASSERT_TRUE(word.NewDocument(""));
        CapacityReportSources sources;
        sources.reference = TestScreen();
        sources.pictureFolder = folder / "missing";
        std::string error;
        EXPECT_FALSE(word.ExportCaseReport(*report.model, report.page, sources, error));
        EXPECT_EQ(error.rfind("Report item 1: ", 0), 0u) << error;
    }
    {
        SCOPED_TRACE("the document cannot be saved");
        CaseWordOutputJob job{report.model.get(), &report.page, nullptr, nullptr, false,
                              folder / "missing/report.docx"};
        const CaseWordOutputResult result = WriteCaseReportDocx(job, TestScreen());
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find("missing/report.docx"), std::string::npos) << result.error;
        EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    }
    {
        SCOPED_TRACE("a written document");
        CaseWordOutputJob job{report.model.get(), &report.page, nullptr, nullptr, false, folder / "report.docx"};
        EXPECT_TRUE(WriteCaseReportDocx(job, TestScreen()).ok);
        EXPECT_EQ(EntriesIn(folder.path()), 1u);
    }
    EXPECT_EQ(EntriesIn(temp), before);
    EXPECT_EQ(sink.count(), 0u);
}

// The dialog's Output to Word: written on a worker while the busy window
// is up and the event loop goes on, then opened; a failure is shown.
TEST_F(CapacityReportTest, OutputToWordWritesBehindTheBusyWindowThenOpensTheDocument)
{
    report.Make(1, 3);
    std::vector<std::string> opened;
    const CWordOffice::OpenFunction previous = CWordOffice::SetOpenFunction([&](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();

    CaseWordOutputJob job{report.model.get(), &report.page, nullptr, nullptr, false, folder / "out.docx"};
    CaseWordOutputResult result = OutputCaseReportToWord(job);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.items, 3);
    EXPECT_EQ(opened, std::vector<std::string>{job.path});
    EXPECT_TRUE(std::filesystem::exists(job.path));
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(sink.count(), 0u);

    opened.clear();
    job.path = folder / "missing/out.docx";
    result = OutputCaseReportToWord(job);
    timer.stop();
    CWordOffice::SetOpenFunction(previous);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(sink.count(), 1u);
    // The file and the reason, under an error's caption.
    EXPECT_EQ(sink.messages()[0].text,
              "Cannot write " + job.path + ": the folder " + (folder / "missing") + " does not exist.");
    EXPECT_EQ(sink.messages()[0].caption, "Error");
}

// The engineer's way to a Word report: the frame's Capacity Report command
// on the open CASE result, "Output to Word" once the dialog has built its
// items, and the name typed into the save dialog. The document holds the
// open pile and is handed to the desktop's program.
TEST_F(CapacityReportTest, FrameCommandWritesTheOpenPileToTheNamedDocument)
{
    const ConfigHomeScope config;
    appSettings() = AppSettings();
    InitGlobalTables();
    CMainFrame frame;
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P12.cas"))));
    const CTreeCtrlBT* tree = static_cast<SideInfoView*>(frame.GetSidePanel())->GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_FALSE(tree->IsExpandGlyphMode());
    EXPECT_EQ(CTreeCtrlBT::ItemData(tree->topLevelItem(0)), 1) << "P12.cas is not ticked";
    std::vector<std::string> opened;
    const CWordOffice::OpenFunction previous = CWordOffice::SetOpenFunction([&](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    const std::string path = folder / "P12 report.docx";
    bool asked = false;
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CCaseResPSDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // The dialog builds its items a moment after it opens: the result
        // files marked in the blow tree, or, with none marked, the open one,
        // which it says.
        const auto built = [&] { return sink.count() > 0 || dialog->m_Model.m_Items.GetCount() > 0; };
        if (QTest::qWaitFor(built, 10000)) {
            // The save dialog opens once the button is down: answered when it
            // shows, as the engineer enters the name and presses Enter.
            auto* answer = new QTimer(dialog);
            answer->setInterval(20);
            QObject::connect(answer, &QTimer::timeout, answer, [&, answer, tries = 0]() mutable {
                QWidget* modal = QApplication::activeModalWidget();
                auto* save = qobject_cast<QFileDialog*>(modal);
                auto* name = save != nullptr ? save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
                if (name == nullptr) {
                    // Ten seconds without the save dialog: close what is open
                    // instead, so that the test ends and fails.
                    if (++tries > 500) {
                        answer->stop();
                        if (modal != nullptr && modal != dialog)
                            modal->close();
                    }
                    return;
                }
                answer->stop();
                asked = true;
                // Pasted, so that no completion list opens over the field.
                name->setText(QString::fromStdString(path));
                QTest::keyClick(name, Qt::Key_Return);
            });
            answer->start();
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("Output to Word")) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    clicked = true;
                }
            }
        }
        ClickShownButton(*dialog, QStringLiteral("Cancel"));
    });
    RunFrameCommand(frame, CommandIds::kCapacityReport);
    CWordOffice::SetOpenFunction(previous);

    ASSERT_TRUE(clicked);
    EXPECT_TRUE(asked);
    // P12.cas opened on its own is the result file ticked in the blow tree:
    // the report is of it, and the dialog has nothing to tell.
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_EQ(opened, std::vector<std::string>{path});
    const WrittenDocument doc(path);
    ASSERT_NE(doc.body, nullptr);
    EXPECT_FALSE(doc.Tables().empty());
    EXPECT_NE(docx::Text(doc.body).find("P12"), std::string::npos);
    EXPECT_FALSE(doc.PictureSizesMm().empty());
}

} // namespace
