// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CRecordReport.h"
#include "RecordReport.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CTvxModel.h"
#include "CWordOffice.h"
#include "DocxTables.h"
#include "FileSizeLimit.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "SineRecordModel.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "../files/ScratchFolder.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using scratch::ScratchFolder;

struct Report {
    docx::Parts parts;
    tinyxml2::XMLDocument xml;
    std::vector<docx::TableView> tables;
    // The text of the body's paragraphs outside tables.
    std::vector<std::string> lines;
    int pictures = 0;
};

void Read(const std::string& path, Report& out)
{
    out.parts = docx::Unzip(path);
    ASSERT_TRUE(docx::IsConsistent(out.parts));
    const std::string& main = out.parts["word/document.xml"];
    ASSERT_EQ(out.xml.Parse(main.data(), main.size()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* body = docx::Find(out.xml.RootElement(), "w:body");
    ASSERT_NE(body, nullptr);
    out.tables = docx::ReadTables(body);
    for (const auto* p = body->FirstChildElement("w:p"); p != nullptr; p = p->NextSiblingElement("w:p"))
        out.lines.push_back(docx::Text(p));
    out.pictures = docx::CountNamed(body, "w:drawing");
}

RecordReportPainter Filled(Qt::GlobalColor colour)
{
    return [colour](QPainter& painter, const QRect& rect) {
        painter.fillRect(rect.adjusted(10, 10, -10, -10), colour);
        return true;
    };
}

RecordReportPictures AllPictures()
{
    return {Filled(Qt::red), Filled(Qt::blue), Filled(Qt::darkGreen)};
}

// The pictures went through files of their own that must all be gone.
int LeftInTempFolder()
{
    std::error_code ec;
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GetTempFolder(), ec))
        n += entry.path().filename().string().rfind("record_", 0) == 0 ? 1 : 0;
    return n;
}

float Number(const std::string& text, const std::string& after)
{
    const std::size_t at = text.find(after);
    return at == std::string::npos ? -1.0f : std::strtof(text.c_str() + at + after.size(), nullptr);
}

class RecordReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings();
        InitGlobalTables();
    }
    void TearDown() override { appSettings() = AppSettings(); }

    LanguageScope m_english{kEnglish};
    ScratchFolder m_folder;
};

// The blow summary of the sample CASE result P12 with acceleration channels 1 and 3 and strain
// channel 0 set: 24 summary rows joined by the three channel rows, the
// waves beside the quantities and the capacity chart beside the channels.
TEST_F(RecordReportTest, BlowSummaryOfACaseRecord)
{
    struct Case {
        int forceUnit;
        int mode;
    };
    for (const Case& c : {Case{0, FrameState::ModeCaseAnalysis}, Case{1, FrameState::ModeCaseResult}}) {
        SCOPED_TRACE(c.forceUnit);
        FrameState state;
        ASSERT_TRUE(state.OpenDataFile(Sample("P12.cas")));
        appSettings().m_nForceUnit = c.forceUnit;
        TestParamBlock params = state.GetTestParams();
        params.accelPair = {false, true, false, true};
        params.strainPair = {true, false, false, false};
        params.accelSensitivity[3] = 0.35f;
        params.strainReplay[0] = 2.0f;
        state.ApplyTestParams(params);
        state.SetFunctionMode(c.mode);

        const std::string path = m_folder / "summary.docx";
        RecordingMessageSink sink;
        ASSERT_EQ(WriteRecordReport(state, AllPictures(), path), RecordReportResult::Saved);
        EXPECT_EQ(sink.count(), 0u);
        EXPECT_EQ(LeftInTempFolder(), 0);
        Report report;
        Read(path, report);
        ASSERT_EQ(report.tables.size(), 1u) << "the channel rows join the summary";
        const docx::TableView& t = report.tables[0];
        ASSERT_EQ(t.size(), 27u);
        EXPECT_EQ(t[0][0].text, "Project:" + state.GetTestInfo().m_strProjectName);
        EXPECT_EQ(t[1][0].text, "Pile No:" + state.GetTestInfo().m_strPileId);
        // The header column is 220 pt wider than the quantity column.
        EXPECT_EQ(t[0][0].widthTwips - t[2][0].widthTwips, 4400);
        // Each quantity with its unit and the decimals of the result view.
        EXPECT_EQ(t[3][0].text, "LGPI:0.00 m");
        // The capacity the CASE result shows for the blow, in the unit
        // chosen: t is kN / 9.8.
        const double rmx = state.GetCaseCalc().CalcRMX();
        EXPECT_EQ(t[7][0].text, c.forceUnit == 0 ? QString::asprintf("RXCA:%.2f kN", rmx).toStdString()
                                                 : QString::asprintf("RXCA:%.2f t", rmx / 9.8).toStdString());
        // The compression stress the CASE result shows, in MPa (kPa / 1000).
        EXPECT_EQ(t[11][0].text,
                  QString::asprintf("CSMX:%.2f MPa", static_cast<double>(state.GetCaseCalc().CalcMaxCompressionStress()) / 1000.0).toStdString());
        // The final set of the blow, as the printed CASE page shows it.
        EXPECT_EQ(t[16][0].text.rfind("STPI:", 0), 0u) << t[16][0].text;
        EXPECT_NE(t[16][0].text.find(" mm"), std::string::npos) << t[16][0].text;
        EXPECT_EQ(t[17][0].text, std::string("RSHY:0.00 ") + (c.forceUnit == 0 ? "kN" : "t"));
        EXPECT_EQ(t[21][0].text, "WSPI:4000 m/s");
        EXPECT_EQ(t[2][1].vMerge, "restart");
        EXPECT_EQ(t[2][1].pictures, 1);
        for (std::size_t r = 3; r < 24; ++r)
            EXPECT_EQ(t[r][1].vMerge, "continue") << r + 1;
        const char* const factors[3] = {"CFA1:", "CFA3:0.3", "CFE0:"};
        const char* const replays[3] = {"RPA1:", "RPA3:", "RPE0:2.0"};
        for (std::size_t k = 0; k < 3; ++k) {
            ASSERT_EQ(t[24 + k].size(), 3u);
            EXPECT_EQ(t[24 + k][0].text.rfind(factors[k], 0), 0u) << t[24 + k][0].text;
            EXPECT_EQ(t[24 + k][1].text.rfind(replays[k], 0), 0u) << t[24 + k][1].text;
            EXPECT_EQ(t[24 + k][2].vMerge, k == 0 ? "restart" : "continue");
        }
        EXPECT_EQ(t[24][2].pictures, 1);
        EXPECT_EQ(report.pictures, 2);
    }
}

// Only the CASE and signal-matching modes write: the others make no
// document and start nothing.
TEST_F(RecordReportTest, ModesOneAndSixWriteNothing)
{
    int opened = 0;
    const auto previous = CWordOffice::SetOpenFunction([&opened](const std::string&) { return ++opened > 0; });
    FrameState state;
    ASSERT_TRUE(state.OpenDataFile(Sample("P12.cas")));
    RecordingMessageSink sink;
    for (const int mode : {FrameState::ModeOriginalWaves, FrameState::ModePileDriving}) {
        state.SetFunctionMode(mode);
        EXPECT_EQ(WriteRecordReport(state, AllPictures(), std::string()), RecordReportResult::NothingInThisMode);
        EXPECT_EQ(WriteRecordReport(state, AllPictures(), m_folder / "none.docx"),
                  RecordReportResult::NothingInThisMode);
    }
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "none.docx"));
    EXPECT_EQ(sink.count(), 0u);
    CWordOffice::SetOpenFunction(previous);
}

// The match summary and the segment table show the model's own
// resistances in the chosen unit, and they agree with one another: the
// force left in the pile below the last segment is the toe's, the sum of
// Ru down to it the shaft's.
TEST_F(RecordReportTest, SignalMatchingTablesShowTheModelsOwnValues)
{
    struct Case {
        int forceUnit;
        float scale;
        const char* unit;
    };
    for (const Case& c : {Case{0, 1.0f, "kN"}, Case{1, 1.0f / 9.8f, "t"}}) {
        SCOPED_TRACE(c.unit);
        FrameState state;
        ASSERT_TRUE(state.OpenDataFile(Sample("P07-20.fit")));
        appSettings().m_nForceUnit = c.forceUnit;
        state.SetFunctionMode(FrameState::ModeMatchResult);
        state.GetTvxModel().SetMatchCurve('F');
        const std::string path = m_folder / "match.docx";
        ASSERT_EQ(WriteRecordReport(state, AllPictures(), path), RecordReportResult::Saved);
        Report report;
        Read(path, report);

        const CTvxModel& model = state.GetTvxModel();
        const int n = model.GetSegmentCount();
        ASSERT_GT(n, 0);
        const std::string unit = c.unit;
        ASSERT_GE(report.lines.size(), 3u);
        const std::string& trail = report.lines[1];
        EXPECT_EQ(trail.rfind("Trial 1, Rult= ", 0), 0u) << trail;
        EXPECT_NE(trail.find(" + 0.0 " + unit + " V->F"), std::string::npos) << trail;
        const std::string& totals = report.lines[2];
        const float total = Number(totals, "Total Tarvex Capacity:");
        const float shaft = Number(totals, "Along Shaft:");
        const float toe = Number(totals, "At Toe:");
        EXPECT_NEAR(total, model.GetTotalResistance() * c.scale, 0.051f);
        EXPECT_NEAR(shaft, model.GetShaftResistance() * c.scale, 0.051f);
        EXPECT_NEAR(toe, model.GetToeResistance() * c.scale, 0.051f);
        EXPECT_NEAR(Number(trail, "Rult= "), total, 0.001f);
        EXPECT_NE(totals.find(" " + unit), std::string::npos);

        ASSERT_EQ(report.tables.size(), 2u);
        const docx::TableView& seg = report.tables[0];
        ASSERT_EQ(seg.size(), static_cast<std::size_t>(n + 3));
        EXPECT_EQ(seg[0][3].text, "Ru " + unit);
        EXPECT_EQ(seg[1][0].text, "0");
        EXPECT_EQ(seg[static_cast<std::size_t>(n)][0].text, std::to_string(n - 1));
        // The gauges stand 2 m above the ground: the first segment reaches
        // 0.5 m below the gauges, 1.5 m above the ground; the toe 19 m and 17 m.
        EXPECT_EQ(seg[1][1].text, "0.5");
        EXPECT_EQ(seg[1][2].text, "-1.5");
        EXPECT_EQ(seg[static_cast<std::size_t>(n)][1].text, "19.0");
        EXPECT_EQ(seg[static_cast<std::size_t>(n)][2].text, "17.0");
        const auto& last = seg[static_cast<std::size_t>(n)];
        EXPECT_NEAR(std::stof(last[4].text), toe, 0.15f) << "force in the pile below the shaft";
        EXPECT_NEAR(std::stof(last[5].text), shaft, 0.15f) << "sum of Ru";
        for (const std::size_t row : {static_cast<std::size_t>(n + 1), static_cast<std::size_t>(n + 2)}) {
            ASSERT_EQ(seg[row].size(), 7u);
            EXPECT_EQ(seg[row][0].gridSpan, 3);
        }
        EXPECT_EQ(seg[static_cast<std::size_t>(n + 1)][0].text, "Avg. Shaft");
        EXPECT_NEAR(std::stof(seg[static_cast<std::size_t>(n + 1)][1].text) * static_cast<float>(n), shaft,
                    0.05f * static_cast<float>(n));
        EXPECT_EQ(seg[static_cast<std::size_t>(n + 2)][0].text, "Toe");
        EXPECT_NEAR(std::stof(seg[static_cast<std::size_t>(n + 2)][1].text), toe, 0.051f);

        const docx::TableView& soil = report.tables[1];
        ASSERT_EQ(soil.size(), 7u);
        EXPECT_EQ(soil[0][0].text, "Soil Model Parameters/Extensions");
        EXPECT_EQ(soil[2][1].text, "0");
        EXPECT_EQ(soil[2][2].text, "0");
        EXPECT_EQ(soil[6][1].text, "") << "cell (7,2)";
        EXPECT_EQ(soil[5][2].text, "") << "cell (6,3)";
        EXPECT_EQ(report.pictures, 1);
    }
}

// The segment table in Word closes with "Avg. Shaft" and "Toe" whatever
// the number of segments, as the printed one does: counts that fill the
// printed first page with the closing rows, and one and two over it.
TEST_F(RecordReportTest, SegmentTableKeepsItsClosingRowsWhateverTheSegmentCount)
{
    FrameState state;
    ASSERT_TRUE(state.OpenDataFile(Sample("P07-20.fit")));
    state.SetFunctionMode(FrameState::ModeMatchResult);
    CTvxModel& model = state.GetTvxModel();
    for (const int segments : {26, 27, 28, 29}) {
        SCOPED_TRACE(std::to_string(segments) + " segments");
        SetSineRecordOfSegments(model, segments);
        ASSERT_EQ(model.GetSegmentCount(), segments);
        const std::string path = m_folder / ("match-" + std::to_string(segments) + ".docx");
        ASSERT_EQ(WriteRecordReport(state, AllPictures(), path), RecordReportResult::Saved);
        Report report;
        Read(path, report);
        ASSERT_FALSE(report.tables.empty());
        const docx::TableView& seg = report.tables[0];
        ASSERT_EQ(seg.size(), static_cast<std::size_t>(segments + 3));
        EXPECT_EQ(seg[static_cast<std::size_t>(segments)][0].text, std::to_string(segments - 1));
        EXPECT_EQ(seg[static_cast<std::size_t>(segments + 1)][0].text, "Avg. Shaft");
        // "Toe", or "Toe (model)" where the sine blow does not settle the
        // toe and the summary gives the least it carries.
        const std::string& toe = seg[static_cast<std::size_t>(segments + 2)][0].text;
        EXPECT_TRUE(toe == "Toe" || toe == "Toe (model)") << toe;
    }
}

// The compared curve and the measured curve whose simulation gives it.
TEST(RecordReportCurves, NamesBothComparedCurves)
{
    EXPECT_EQ(CRecordReport::MatchedCurvesText('F'), "V->F");
    EXPECT_EQ(CRecordReport::MatchedCurvesText('V'), "F->V");
    EXPECT_EQ(CRecordReport::MatchedCurvesText('U'), "D->U");
    EXPECT_EQ(CRecordReport::MatchedCurvesText('D'), "U->D");
}

// A picture that cannot be made is reported and leaves its place empty:
// no other file stands in for it.
TEST_F(RecordReportTest, APictureThatCannotBeMadeIsReported)
{
    FrameState state;
    ASSERT_TRUE(state.OpenDataFile(Sample("P07-20.fit")));
    state.SetFunctionMode(FrameState::ModeMatchAnalysis);
    RecordReportPictures pictures = AllPictures();
    pictures.result = [](QPainter&, const QRect&) { return false; };
    RecordingMessageSink sink;
    const std::string path = m_folder / "nopicture.docx";
    ASSERT_EQ(WriteRecordReport(state, pictures, path), RecordReportResult::Saved);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Open bmp File Failed");
    Report report;
    Read(path, report);
    EXPECT_EQ(report.pictures, 0);
    EXPECT_EQ(report.tables.size(), 2u);
    EXPECT_EQ(LeftInTempFolder(), 0);
}

// A disk that takes no file beyond 200 kB refuses both pictures of the blow
// summary, bitmaps of 693 kB and 340 kB. The report to be saved is not
// written; the report to be looked at is shown without them. Either way the
// message names the picture the disk refused, not the report: the report's
// folder may have room where the temporary folder has none.
TEST_F(RecordReportTest, APictureTheDiskRefusesIsTold)
{
    FrameState state;
    ASSERT_TRUE(state.OpenDataFile(Sample("P12.cas")));
    state.SetFunctionMode(FrameState::ModeCaseAnalysis);
    const std::string temp = GetTempFolder();
    ASSERT_FALSE(temp.empty());
    const std::string limitReached = "The file size limit was reached while accessing ";
    constexpr rlim_t kLimit = 200 * 1024;

    const std::string saved = m_folder / "full.docx";
    EXPECT_TRUE(filesizelimit::Run(kLimit, [&] {
        RecordingMessageSink sink;
        if (WriteRecordReport(state, AllPictures(), saved) != RecordReportResult::NotSaved || sink.count() != 1u)
            return false;
        const std::string& told = sink.messages()[0].text;
        const std::string picture = limitReached + temp + "/record_";
        return told.rfind(picture, 0) == 0 && told.compare(told.size() - 5, 5, ".bmp.") == 0
               && !std::filesystem::exists(saved) && LeftInTempFolder() == 0;
    }));

    EXPECT_TRUE(filesizelimit::Run(kLimit, [&] {
        const scratch::EnvScope dataHome("XDG_DATA_HOME", m_folder.path());
        std::vector<std::string> shown;
        CWordOffice::SetOpenFunction([&shown](const std::string& path) {
            shown.push_back(path);
            return true;
        });
        RecordingMessageSink sink;
        if (WriteRecordReport(state, AllPictures(), std::string()) != RecordReportResult::Shown || shown.size() != 1u
            || sink.count() != 1u)
            return false;
        const std::string& told = sink.messages()[0].text;
        const std::string picture = limitReached + temp + "/record_";
        int media = 0;
        for (const auto& part : docx::Unzip(shown[0]))
            media += part.first.rfind("word/media/", 0) == 0 ? 1 : 0;
        return told.rfind(picture, 0) == 0 && told.size() > picture.size() + 5
               && told.compare(told.size() - 5, 5, ".bmp.") == 0 && media == 0 && LeftInTempFolder() == 0;
    }));
}

// The signal-matching tables are in Arial for the English interface and
// in Song for the Chinese one, the summary line and the cells alike; the
// blow summary is always Verdana 8.
TEST_F(RecordReportTest, InterfaceLanguageChoosesTheFont)
{
    FrameState state;
    ASSERT_TRUE(state.OpenDataFile(Sample("P07-20.fit")));
    state.SetFunctionMode(FrameState::ModeMatchAnalysis);
    for (const auto& [language, font] : {std::pair{kEnglish, "Arial"}, std::pair{kChinese, "\xE5\xAE\x8B\xE4\xBD\x93"}}) {
        SCOPED_TRACE(font);
        LanguageScope scope(language);
        const std::string path = m_folder / "font.docx";
        ASSERT_EQ(WriteRecordReport(state, AllPictures(), path), RecordReportResult::Saved);
        Report report;
        Read(path, report);
        const tinyxml2::XMLElement* root = report.xml.RootElement();
        for (const char* text : {"Soil Sgmnt No.", "Toe"}) {
            const tinyxml2::XMLElement* run = docx::RunWithText(root, text);
            ASSERT_NE(run, nullptr) << text;
            EXPECT_STREQ(docx::Find(run, "w:rFonts")->Attribute("w:ascii"), font) << text;
            // The table in 10 pt; its caption row as large as its narrow
            // columns allow, 6 to 10 pt.
            const int size = docx::Find(run, "w:sz")->IntAttribute("w:val", 0);
            if (std::string(text) == "Toe") {
                EXPECT_EQ(size, 20) << text;
            } else {
                EXPECT_GE(size, 12) << text;
                EXPECT_LE(size, 20) << text;
            }
        }
    }
    state.SetFunctionMode(FrameState::ModeCaseAnalysis);
    const std::string path = m_folder / "verdana.docx";
    ASSERT_EQ(WriteRecordReport(state, AllPictures(), path), RecordReportResult::Saved);
    Report report;
    Read(path, report);
    const tinyxml2::XMLElement* run = docx::RunWithText(report.xml.RootElement(), "LGPI:0.00 m");
    ASSERT_NE(run, nullptr);
    EXPECT_STREQ(docx::Find(run, "w:rFonts")->Attribute("w:ascii"), "Verdana");
    EXPECT_STREQ(docx::Find(run, "w:sz")->Attribute("w:val"), "16");
}

} // namespace
