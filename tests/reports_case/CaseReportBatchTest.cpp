// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportBatch.h"

#include "AppSettings.h"
#include "CCaseReportModel.h"
#include "CPrintPageSettings.h"
#include "CReportItem.h"
#include "CReportListLoader.h"
#include "CaseRecordCopy.h"
#include "CaseReportValues.h"
#include "DocxContents.h"
#include "GlobalTables.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ScriptedHeaders.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"
#include "../files/ScratchFolder.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using scratch::ScratchFolder;

namespace {

TEST(CaseReportBatchTest, NamePartsCannotLeaveTheFolder)
{
    const struct {
        const char* text;
        const char* safe;
    } cases[] = {
        {"Bridge", "Bridge"},
        {"", ""},
        {"../x", "___x"},
        {"a/b\\c", "a_b_c"},
        {"..", "__"},
        {"a...b", "a__.b"},
        {"P:1*?\"<>|", "P_1______"},
        {"tab\there\nline\x7f", "tab_here_line_"},
        {"桥梁 A-1", "桥梁 A-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeSafeNamePart(c.text), c.safe) << c.text;
}

TEST(CaseReportBatchTest, FilePathsAreNamedAndNeverCollide)
{
    ScratchFolder folder;
    const std::string stamp = "20210503140709";
    const std::string first = BuildReportFilePath(folder.path(), "Bridge", "P12", stamp);
    EXPECT_EQ(first, folder / "Bridge_P12_20210503140709.docx");
    // An empty project leaves the name starting with its underscore.
    EXPECT_EQ(BuildReportFilePath(folder.path(), "", "P12", stamp), folder / "_P12_20210503140709.docx");
    // A folder given with its trailing separator yields the same file.
    EXPECT_EQ(BuildReportFilePath(folder.path() + "/", "Bridge", "P12", stamp), first);

    // A name already taken gets "_2", then "_3".
    std::ofstream(first).put('x');
    EXPECT_EQ(BuildReportFilePath(folder.path(), "Bridge", "P12", stamp), folder / "Bridge_P12_20210503140709_2.docx");
    std::ofstream(folder / "Bridge_P12_20210503140709_2.docx").put('x');
    EXPECT_EQ(BuildReportFilePath(folder.path(), "Bridge", "P12", stamp), folder / "Bridge_P12_20210503140709_3.docx");

    // Header texts that try to climb out stay inside the folder.
    const std::string climbing = BuildReportFilePath(folder.path(), "../x", "../../etc/y", stamp);
    EXPECT_EQ(fs::path(climbing).parent_path(), fs::path(folder.path()));
    EXPECT_EQ(fs::path(climbing).filename(), "___x_______etc_y_20210503140709.docx");
}

// --- Writing the documents ------------------------------------------------------

// The words of a written document's body, without markup.
std::string DocumentText(const std::string& path)
{
    const docx::Parts parts = docx::Unzip(path);
    const auto body = parts.find("word/document.xml");
    if (body == parts.end())
        return {};
    tinyxml2::XMLDocument xml;
    if (xml.Parse(body->second.c_str()) != tinyxml2::XML_SUCCESS)
        return {};
    return docx::Text(xml.RootElement());
}

class CaseReportBatchExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings();
        InitGlobalTables();
        m_page.SetDefaults();
        fs::create_directory(m_out);
    }

    std::string Record(const std::string& name, const std::string& project, const std::string& pile, float scale)
    {
        const std::string path = m_records / name;
        WriteCaseRecordCopy(path, project, pile, scale);
        return path;
    }

    // RMX as the report prints it for the record.
    std::string Rmx(const std::string& path)
    {
        CReportItem item;
        EXPECT_TRUE(MakeCasFileReportItem(path, "", 1.0f, item));
        return item.m_strResult[0];
    }

    const CReportGroupList& Load(const std::vector<std::string>& paths)
    {
        std::string text;
        for (const std::string& path : paths)
            text += path + "\n";
        scratch::WriteText(m_records / "list.txt", text);
        m_loader.LoadFromListFile(m_records / "list.txt");
        return m_loader.GetGroupList();
    }

    // Format 5: one page per pile that names its pile ID and RMX.
    CaseBatchResult Export(const CReportGroupList& groups)
    {
        CCaseReportModel model(&m_page);
        model.SetForceUnit("kN", 9.8f);
        model.m_nFormat = 4;
        model.ApplyFormatDefaults(4);
        model.ApplyLayoutSelection(4);
        CaseBatchJob job;
        job.model = &model;
        job.page = &m_page;
        job.folder = m_out;
        job.now = [] { return std::time_t(1620050829); };
        return ExportCaseReportGroups(groups, job);
    }

    LanguageScope m_english{kEnglish};
    ScratchFolder m_records;
    std::string m_out = m_records / "out";
    CPrintPageSettings m_page;
    CReportListLoader m_loader;
    RecordingMessageSink m_sink;
};

// Projects A, B, A are written A, A, B; a path listed twice is written
// once; and every document holds its own pile's ID and RMX, none of another.
TEST_F(CaseReportBatchExportTest, EachPileGetsItsOwnDocumentInGroupOrder)
{
    const std::string a1 = Record("a1.cas", "Alpha", "A-1", 1.0f);
    const std::string b1 = Record("b1.cas", "Beta", "B-1", 0.8f);
    const std::string a2 = Record("a2.cas", "Alpha", "A-2", 1.2f);
    const std::vector<std::string> rmx = {Rmx(a1), Rmx(a2), Rmx(b1)};
    ASSERT_NE(rmx[0], rmx[1]);
    ASSERT_NE(rmx[0], rmx[2]);

    const CaseBatchResult result = Export(Load({a1, b1, a2, a1}));
    ASSERT_TRUE(result.AllWritten()) << result.error;
    const std::string stamp = ReportTimeStamp(1620050829);
    const std::vector<std::string> names = {"Alpha_A-1_" + stamp + ".docx", "Alpha_A-2_" + stamp + ".docx",
                                            "Beta_B-1_" + stamp + ".docx"};
    ASSERT_EQ(result.written.size(), names.size());
    const std::vector<std::string> piles = {"A-1", "A-2", "B-1"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(result.written[i], m_out + "/" + names[i]);
        const std::string text = DocumentText(result.written[i]);
        EXPECT_NE(text.find("Pile ID:" + piles[i]), std::string::npos) << names[i];
        EXPECT_NE(text.find("RMX (kN):" + rmx[i]), std::string::npos) << names[i] << " " << rmx[i];
        for (std::size_t other = 0; other < names.size(); ++other) {
            if (other != i) {
                EXPECT_EQ(text.find(rmx[other]), std::string::npos) << names[i] << " holds " << rmx[other];
            }
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(m_out), fs::directory_iterator()), 3);
}

// The header set once in the report dialog reaches every document: a known
// title shows each pile's own value, a custom title the value typed for it,
// and the enlarged-end text of Pile Setting is the last known field.
TEST_F(CaseReportBatchExportTest, EveryDocumentShowsTheHeaderTheEngineerSet)
{
    const std::string a1 = Record("a1.cas", "Alpha", "A-1", 1.0f);
    const std::string a2 = Record("a2.cas", "Alpha", "A-2", 1.2f);
    const CReportGroupList& groups = Load({a1, a2});

    // As the export starts it: the first pile open, the report prepared,
    // the engineer's header set, format One chosen.
    FrameState frame;
    ASSERT_TRUE(frame.OpenDataFile(a1));
    frame.SetBelledInfo("belled to 1.2 m");
    ScriptedHeadersDialog dialog(frame, &m_page, m_records.path() + "/");
    dialog.PrepareReport();
    dialog.headers = [](CCaseHeadSetdlg& headers) {
        headers.show();
        headers.twoRowsBox()->setChecked(true);
        TypeCustomTitle(headers, 2, QStringLiteral("Weather"), QStringLiteral("Sunny"));
        headers.titleLabel(5)->setText(QString::fromStdString(g_ReportHeaderFields[6]));
        ClickShownButton(headers, QStringLiteral("OK"));
        return true;
    };
    dialog.show();
    ClickShownButton(dialog, QStringLiteral("Headers Setting"));
    CCaseReportModel& model = dialog.m_Model;
    model.m_nFormat = 0;
    model.ApplyFormatDefaults(0);

    CaseBatchJob job;
    job.model = &model;
    job.page = &m_page;
    job.twoHeaderRows = model.m_bTwoHeaderRows;
    job.folder = m_out;
    job.enlargedEnd = frame.GetBelledInfo();
    job.now = [] { return std::time_t(1620050829); };
    const CaseBatchResult result = ExportCaseReportGroups(groups, job);
    ASSERT_TRUE(result.AllWritten()) << result.error;
    ASSERT_EQ(result.written.size(), 2u);
    const char* const piles[] = {"A-1", "A-2"};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string text = DocumentText(result.written[i]);
        EXPECT_NE(text.find("Pile ID:" + std::string(piles[i])), std::string::npos) << text;
        EXPECT_NE(text.find("Weather:Sunny"), std::string::npos) << text;
        EXPECT_NE(text.find(g_ReportHeaderFields[6] + ":belled to 1.2 m"), std::string::npos) << text;
    }
}

// A header made to climb out of the folder is written inside it; two piles
// with the same names in the same second get two documents.
TEST_F(CaseReportBatchExportTest, HostileHeadersStayInsideTheFolder)
{
    const std::string hostile = Record("h.cas", "../x", "../../y", 1.0f);
    const std::string twin = Record("twin.cas", "../x", "../../y", 1.1f);
    const CaseBatchResult result = Export(Load({hostile, twin}));
    ASSERT_TRUE(result.AllWritten()) << result.error;
    const std::string stamp = ReportTimeStamp(1620050829);
    EXPECT_EQ(result.written,
              (std::vector<std::string>{m_out + "/___x_______y_" + stamp + ".docx",
                                        m_out + "/___x_______y_" + stamp + "_2.docx"}));
    // Nothing beside the folder: the two records, the list and the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_records.path()), fs::directory_iterator()), 4);
}

// A pile whose record has gone since the list was read, and a folder that
// cannot take the documents: skipped with their reasons, the rest written.
TEST_F(CaseReportBatchExportTest, PilesThatFailAreSkippedWithTheReason)
{
    const std::string a1 = Record("a1.cas", "Alpha", "A-1", 1.0f);
    const std::string a2 = Record("a2.cas", "Alpha", "A-2", 1.2f);
    const CReportGroupList& groups = Load({a1, a2});
    fs::remove(a1);
    const CaseBatchResult result = Export(groups);
    EXPECT_EQ(result.written.size(), 1u);
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].path, a1);
    EXPECT_EQ(result.skipped[0].reason, "the file could not be read");
    EXPECT_FALSE(result.AllWritten());

    fs::remove_all(m_out);
    const CaseBatchResult missing = Export(groups);
    EXPECT_TRUE(missing.written.empty());
    ASSERT_EQ(missing.skipped.size(), 2u);
}

} // namespace
