// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// The spreadsheet exports, read back the way an engineer's office suite
// reads them: LibreOffice converts each workbook to CSV (the cell texts) and
// to a flat OpenDocument file (merges and wrapping); the workbook's own XML
// tells which cells are numbers.
#include "ExcelExport.h"

#include "AppSettings.h"
#include "CAccelChannel.h"
#include "CBlowRecord.h"
#include "CStrainChannel.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "COfficeExcel.h"
#include "CW01File.h"
#include "DocxContents.h"
#include "DataFileType.h"
#include "DecimalText.h"
#include "DrivingSample.h"
#include "DrivingRecordCopy.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ResultSummary.h"
#include "RunProgram.h"
#include "SampleWriter.h"
#include "SimulatedBlow.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "../files/ScratchFolder.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Table = std::vector<std::vector<std::string>>;

// RFC 4180 as LibreOffice writes it: quoted fields may hold commas, quotes
// and line breaks.
Table ParseCsv(const std::string& text)
{
    Table rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
        } else if (c != '\r') {
            field += c;
        }
    }
    if (!field.empty() || !rows.back().empty())
        rows.back().push_back(field);
    if (rows.back().empty())
        rows.pop_back();
    return rows;
}

// Cell (row, column), both from 1; empty outside the table.
std::string At(const Table& t, int row, int column)
{
    if (row < 1 || static_cast<std::size_t>(row) > t.size())
        return {};
    const auto& r = t[static_cast<std::size_t>(row - 1)];
    return static_cast<std::size_t>(column) <= r.size() && column >= 1 ? r[static_cast<std::size_t>(column - 1)]
                                                                        : std::string();
}

// A cell as the workbook stores it: a number (dates and times are numbers
// too) or a text, with the number format's code for a number.
struct StoredCell {
    bool number = false;
    std::string value;
    std::string format;
};
using StoredCells = std::map<std::string, StoredCell>;

// "E13" from row 13, column 5.
std::string CellName(int row, int column)
{
    std::string letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

// The cells of the first sheet, read from the workbook's XML parts.
StoredCells ReadStoredCells(const docx::Parts& parts)
{
    StoredCells cells;
    tinyxml2::XMLDocument strings;
    std::vector<std::string> shared;
    if (parts.count("xl/sharedStrings.xml") != 0
        && strings.Parse(parts.at("xl/sharedStrings.xml").c_str()) == tinyxml2::XML_SUCCESS) {
        for (const auto* si = strings.RootElement()->FirstChildElement("si"); si != nullptr;
             si = si->NextSiblingElement("si"))
            shared.push_back(si->FirstChildElement("t") != nullptr && si->FirstChildElement("t")->GetText() != nullptr
                                 ? si->FirstChildElement("t")->GetText()
                                 : "");
    }
    // Number format codes by style index.
    std::vector<std::string> styleFormats;
    tinyxml2::XMLDocument styles;
    if (parts.count("xl/styles.xml") != 0 && styles.Parse(parts.at("xl/styles.xml").c_str()) == tinyxml2::XML_SUCCESS) {
        std::map<int, std::string> codes{{0, "General"}};
        if (const auto* numFmts = styles.RootElement()->FirstChildElement("numFmts")) {
            for (const auto* f = numFmts->FirstChildElement("numFmt"); f != nullptr; f = f->NextSiblingElement("numFmt"))
                codes[f->IntAttribute("numFmtId")] = f->Attribute("formatCode");
        }
        if (const auto* xfs = styles.RootElement()->FirstChildElement("cellXfs")) {
            for (const auto* xf = xfs->FirstChildElement("xf"); xf != nullptr; xf = xf->NextSiblingElement("xf"))
                styleFormats.push_back(codes[xf->IntAttribute("numFmtId")]);
        }
    }
    tinyxml2::XMLDocument sheet;
    EXPECT_EQ(sheet.Parse(parts.at("xl/worksheets/sheet1.xml").c_str()), tinyxml2::XML_SUCCESS);
    const auto* data = sheet.RootElement()->FirstChildElement("sheetData");
    for (const auto* row = data->FirstChildElement("row"); row != nullptr; row = row->NextSiblingElement("row")) {
        for (const auto* c = row->FirstChildElement("c"); c != nullptr; c = c->NextSiblingElement("c")) {
            StoredCell cell;
            const char* type = c->Attribute("t");
            const auto* v = c->FirstChildElement("v");
            const std::string value = v != nullptr && v->GetText() != nullptr ? v->GetText() : "";
            cell.number = type == nullptr || std::string(type) == "n";
            cell.value = type != nullptr && std::string(type) == "s" ? shared.at(std::stoul(value)) : value;
            const auto style = static_cast<std::size_t>(c->IntAttribute("s"));
            cell.format = style < styleFormats.size() ? styleFormats[style] : "General";
            cells[c->Attribute("r")] = cell;
        }
    }
    return cells;
}

struct ForceUnitScope {
    explicit ForceUnitScope(int unit) : saved(appSettings().m_nForceUnit), gravity(appSettings().m_fGravity)
    {
        appSettings().m_nForceUnit = unit;
        appSettings().m_fGravity = 9.8f;
    }
    ~ForceUnitScope()
    {
        appSettings().m_nForceUnit = saved;
        appSettings().m_fGravity = gravity;
    }
    int saved;
    float gravity;
};

class ExcelExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tools = FindOfficeTools();
        for (const char* name : {"P07.VMDX", "P07-20.QTV", "P07-20.W01"})
            std::filesystem::copy_file(Sample(name), folder / name);
    }

    std::unique_ptr<FrameState> Open(const std::string& name)
    {
        auto frame = std::make_unique<FrameState>();
        EXPECT_TRUE(frame->OpenDataFile(folder / name)) << name;
        return frame;
    }

    // Converts the workbooks with one run of the office suite; the results
    // sit beside them, named by their base names.
    void Convert(const std::vector<std::string>& workbooks, const std::string& target)
    {
        std::vector<std::string> args{tools.soffice, "-env:UserInstallation=file://" + folder.path() + "/profile",
                                      "--headless", "--convert-to", target, "--outdir", folder.path()};
        args.insert(args.end(), workbooks.begin(), workbooks.end());
        ASSERT_TRUE(RunProgram(args, folder / "soffice.log", std::chrono::seconds(240)))
            << scratch::ReadText(folder / "soffice.log");
    }
    Table ReadCsv(const std::string& base) { return ParseCsv(scratch::ReadText(folder / (base + ".csv"))); }

    // UTF-8 CSV, comma separated, text quoted.
    static constexpr const char* kCsv = "csv:Text - txt - csv (StarCalc):44,34,76,1";

    scratch::ScratchFolder folder;
    OfficeTools tools;
    RecordingMessageSink sink;
};

// No visible progress window may outlive an export, whatever its outcome.
bool ProgressWindowGone()
{
    QApplication::processEvents();
    const auto windows = QApplication::topLevelWidgets();
    return std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); });
}

TEST_F(ExcelExportTest, PileDrivingTableReadsBackCellByCell)
{
    ASSERT_FALSE(tools.soffice.empty()) << kInstallOfficeTools;
    LanguageScope english(kEnglish);
    const auto frame = Open("P07.VMDX");
    ASSERT_EQ(frame->GetTestInfo().m_nBlowCount, 20);
    // Deleted blows leave no gap; blow 3 is computed from strain channel 2
    // and accelerometer 1 alone; the blow shown is 7 and stays so.
    frame->SetBlowValid(2, false);
    frame->SetBlowValid(5, false);
    frame->GetChannelSettings().SetChannelPairAt(2, 1, 2);
    ASSERT_TRUE(frame->SelectHammerBlow(7, 0));
    const std::vector<int> listed = {1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

    std::map<int, std::vector<std::string>> expectedT;
    for (int unit : {0, 1}) {
        ForceUnitScope scope(unit);
        ExcelExport job(*frame, ExcelExportKind::Driving);
        EXPECT_EQ(job.StepCount(), 18);
        ASSERT_TRUE(RunExcelExport(job, folder / (unit == 0 ? "kn.xlsx" : "t.xlsx"))) << job.ErrorText();
        EXPECT_EQ(job.Rows(), 18);
        EXPECT_EQ(frame->GetCurrentBlow(), 7);
        EXPECT_TRUE(ProgressWindowGone());
    }
    EXPECT_EQ(sink.count(), 0u);

    // What the side panel shows for each blow, computed apart from the
    // export on a frame of its own, in unit t.
    {
        ForceUnitScope scope(1);
        const auto other = Open("P07.VMDX");
        other->GetChannelSettings().SetChannelPairAt(2, 1, 2);
        for (int blow : listed) {
            if (blow != 1) {
                ASSERT_TRUE(other->SelectHammerBlow(blow, 0));
            }
            const auto calc = MakeBlowCaseCalc(*other);
            const ResultSummary s = FormatResultSummary(*calc, blow, DataFileType::Vmd, ToDisplayForce);
            // The workbook holds numbers to compute with: a capacity below
            // 0 is the panel's number without the mark the panel gives it.
            const auto number = [](std::string text) {
                if (!text.empty() && text.back() == '*')
                    text.pop_back();
                return text;
            };
            expectedT[blow] = {number(s.rsp), number(s.rmx), number(s.rsu), s.fmx, s.csx,
                               s.tsx,         s.emx,         s.dmx,         s.bta, s.dfn};
        }
    }

    Convert({folder / "kn.xlsx", folder / "t.xlsx"}, kCsv);
    const Table kn = ReadCsv("kn");
    const Table t = ReadCsv("t");

    EXPECT_EQ(At(t, 1, 1), "Project:" + frame->GetTestInfo().m_strProjectName);
    // The samples were cast on 20 March 2025 and tested on 18 April 2025:
    // an English workbook dates them as yyyy-mm-dd.
    EXPECT_EQ(At(t, 4, 1), "Date Const.:2025-03-20");
    EXPECT_EQ(At(t, 5, 1), "Date Testing:2025-04-18");
    EXPECT_EQ(At(t, 6, 1), "Pile ID:P07");
    EXPECT_EQ(At(t, 7, 1), "Length(m):20.00");
    EXPECT_EQ(At(t, 9, 1), "Area(m²):0.1600");
    EXPECT_EQ(At(t, 10, 1), "Wave Speed(m/s):4000");
    for (int r = 1; r <= 11; ++r)
        EXPECT_EQ(At(t, r, 2), "") << "row " << r;
    const std::vector<std::string> titlesT = {" Date ", " Time ", "LP\n(m)", "BN\n", " RSP \n(t)", " RMX \n(t)",
                                              "RSU\n(t)", "FMX\n(t)", "CSX\n(MPa)", "TSX\n(MPa)", "EMX\n(kN.m)",
                                              "DMX\n(mm)", "β", "DFN\n(mm)", "Jc"};
    for (int c = 1; c <= 15; ++c)
        EXPECT_EQ(At(t, 12, c), titlesT[static_cast<std::size_t>(c - 1)]) << "column " << c;
    EXPECT_EQ(At(kn, 12, 5), " RSP \n(kN)");
    EXPECT_EQ(At(kn, 12, 9), "CSX\n(MPa)");

    ASSERT_EQ(t.size(), 12u + listed.size());
    for (std::size_t n = 0; n < listed.size(); ++n) {
        const int row = 13 + static_cast<int>(n);
        const int blow = listed[n];
        SCOPED_TRACE("blow " + std::to_string(blow));
        EXPECT_EQ(At(t, row, 1), "2025-04-18");
        EXPECT_EQ(At(t, row, 4), std::to_string(blow));
        // P07 was driven 0.5 m a blow from 7.5 m.
        EXPECT_EQ(At(t, row, 3), FormatFixed2(7.0f + 0.5f * static_cast<float>(blow)));
        EXPECT_EQ(At(t, row, 15), "0.50");
        for (int c = 5; c <= 14; ++c)
            EXPECT_EQ(At(t, row, c), expectedT[blow][static_cast<std::size_t>(c - 5)]) << "column " << c;
        // Unit t divides the four force columns by g and nothing else.
        for (int c = 5; c <= 8; ++c)
            EXPECT_NEAR(Decimal(At(kn, row, c)) / 9.8, Decimal(At(t, row, c)), 0.006) << "column " << c;
        for (int c : {1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15})
            EXPECT_EQ(At(kn, row, c), At(t, row, c)) << "column " << c;
    }
    // The blows' clock times rise by the 75 s between blows.
    EXPECT_NE(At(t, 13, 2), At(t, 14, 2));

    // Merges and wrapping as the office suite sees them.
    Convert({folder / "t.xlsx"}, "fods");
    const std::string fods = scratch::ReadText(folder / "t.fods");
    std::size_t spans = 0;
    for (std::size_t at = fods.find("table:number-columns-spanned=\"6\""); at != std::string::npos;
         at = fods.find("table:number-columns-spanned=\"6\"", at + 1)) {
        ++spans;
    }
    EXPECT_EQ(spans, 11u);
    EXPECT_EQ(fods.find("table:number-columns-spanned=\"7\""), std::string::npos);
    EXPECT_NE(fods.find("fo:wrap-option=\"wrap\""), std::string::npos);

    // The workbook stores the values as numbers shown with the digits of the
    // table, the date and the clock time as dates; captions stay texts.
    docx::Parts parts = docx::Unzip(folder / "t.xlsx");
    const StoredCells cells = ReadStoredCells(parts);
    for (int r = 1; r <= 11; ++r)
        EXPECT_FALSE(cells.at(CellName(r, 1)).number) << r;
    for (int c = 1; c <= 15; ++c)
        EXPECT_FALSE(cells.at(CellName(12, c)).number) << c;
    for (std::size_t n = 0; n < listed.size(); ++n) {
        const int row = 13 + static_cast<int>(n);
        SCOPED_TRACE("row " + std::to_string(row));
        for (int c = 1; c <= 15; ++c) {
            const StoredCell& cell = cells.at(CellName(row, c));
            ASSERT_TRUE(cell.number) << "column " << c << ": " << cell.value;
            if (c >= 3 && c != 4) {
                EXPECT_EQ(cell.format, "0.00") << "column " << c;
                EXPECT_EQ(FormatFixed2(static_cast<float>(Decimal(cell.value))), At(t, row, c)) << "column " << c;
            }
        }
        EXPECT_EQ(cells.at(CellName(row, 4)).value, std::to_string(listed[n]));
        EXPECT_EQ(cells.at(CellName(row, 2)).format, "hh:mm:ss");
    }
    // Blows 3 and 4 were struck 75 s apart.
    const double apart = Decimal(cells.at("B15").value) - Decimal(cells.at("B14").value);
    EXPECT_NEAR(apart * 86400.0, 75.0, 1e-3);

    // Formulas the engineer adds calculate with the values: a sum and an
    // average over the RMX column as the office suite computes them.
    parts["xl/worksheets/sheet1.xml"].insert(parts["xl/worksheets/sheet1.xml"].find("</sheetData>"),
                                             "<row r=\"40\"><c r=\"F40\"><f>SUM(F13:F30)</f></c>"
                                             "<c r=\"G40\"><f>AVERAGE(F13:F30)</f></c></row>");
    ASSERT_TRUE(docx::Zip(folder / "sum.xlsx", parts));
    Convert({folder / "sum.xlsx"}, kCsv);
    const Table sum = ReadCsv("sum");
    double rmx = 0.0;
    for (std::size_t n = 0; n < listed.size(); ++n)
        rmx += Decimal(cells.at(CellName(13 + static_cast<int>(n), 6)).value);
    ASSERT_FALSE(At(sum, 40, 6).empty());
    EXPECT_NEAR(Decimal(At(sum, 40, 6)), rmx, 1e-6 * std::fabs(rmx) + 0.01);
    EXPECT_NEAR(Decimal(At(sum, 40, 7)), rmx / static_cast<double>(listed.size()), 0.01);

    // On paper: the cells used, one page wide, the column titles repeated.
    const std::string& workbook = parts.at("xl/workbook.xml");
    EXPECT_NE(workbook.find("_xlnm.Print_Area"), std::string::npos) << workbook;
    EXPECT_NE(workbook.find("sheet1!$A$1:$O$30"), std::string::npos) << workbook;
    EXPECT_NE(workbook.find("sheet1!$12:$12"), std::string::npos) << workbook;
    Convert({folder / "t.xlsx"}, "pdf");
    const std::string pdf = scratch::ReadText(folder / "t.pdf");
    std::size_t pages = 0;
    for (std::size_t at = pdf.find("/Type/Page"); at != std::string::npos; at = pdf.find("/Type/Page", at + 1))
        pages += pdf.compare(at, 11, "/Type/Pages") != 0 ? 1 : 0;
    EXPECT_EQ(pages, 1u) << "18 blows print on one page";
}

TEST_F(ExcelExportTest, SingleBlowRecordGivesOneRowAndSampleSheetsTheirColumns)
{
    ASSERT_FALSE(tools.soffice.empty()) << kInstallOfficeTools;
    LanguageScope chinese(kChinese);
    ForceUnitScope scope(1);
    // Opened after a whole record: the one blow takes its embedded length
    // from its own parameters, not from what the record left behind.
    const auto qtv = Open("P07.VMDX");
    ASSERT_TRUE(qtv->OpenDataFile(folder / "P07-20.QTV"));
    ASSERT_NE(qtv->GetTestParams().embeddedLength, 7.5f);
    ExcelExport driving(*qtv, ExcelExportKind::Driving);
    EXPECT_EQ(driving.StepCount(), 0);
    ASSERT_TRUE(RunExcelExport(driving, folder / "single.xlsx"));
    ExcelExport force(*qtv, ExcelExportKind::Force);
    ASSERT_TRUE(RunExcelExport(force, folder / "force.xlsx"));
    EXPECT_EQ(force.Rows(), 1024);
    Convert({folder / "single.xlsx", folder / "force.xlsx"}, kCsv);

    const Table single = ReadCsv("single");
    ASSERT_EQ(single.size(), 13u);
    EXPECT_EQ(At(single, 1, 1), "工程名称\xEF\xBC\x9A" + qtv->GetTestInfo().m_strProjectName);
    // Chinese workbooks date in Chinese: a QTV's date is its file's, stored
    // as "2026-12-15", shown as 2026年12月15日.
    int year = 0, month = 0, day = 0;
    ASSERT_EQ(std::sscanf(qtv->GetTestInfo().m_strTestDate.c_str(), "%d-%d-%d", &year, &month, &day), 3);
    const std::string date = std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(day) + "日";
    EXPECT_EQ(At(single, 5, 1), "检测日期\xEF\xBC\x9A" + date);
    EXPECT_EQ(At(single, 13, 1), date);
    EXPECT_EQ(At(single, 12, 3), "入土桩长\n(m)");
    EXPECT_EQ(At(single, 13, 4), "1");
    // A QTV record keeps no embedded length: the blow's is the 19 m of
    // pile it holds below the gauges, not the record's first 7.5 m.
    EXPECT_EQ(At(single, 13, 3), "19.00");
    const auto calc = MakeBlowCaseCalc(*qtv);
    // RMX, in t, is the soil's static resistance there within the CASE
    // method's 20 %: the shaft's 10 kPa over 3 m of clay, 18 to 30 over
    // 4 m of silt and 35 to 65 over 10 m of sand (626 kPa.m) on 1.6 m of
    // perimeter, 1001.6 kN, and 8500 kPa under the 0.16 m2 toe, 1360 kN:
    // 2361.6 kN, 240.98 t.
    EXPECT_NEAR(Decimal(At(single, 13, 6)), 240.98, 0.2 * 240.98);
    // A QTV record's DFN is its last displacement sample.
    EXPECT_EQ(At(single, 13, 14), FormatFixed2(calc->GetDisplacementSeries().LastValue()));

    const Table f = ReadCsv("force");
    ASSERT_EQ(f.size(), 1025u);
    // Each column names its unit, the chosen force unit.
    EXPECT_EQ(f[0], (std::vector<std::string>{"序号", "F1(t)", "F2(t)", "ZV1(t)", "ZV2(t)"}));
    EXPECT_EQ(At(f, 1025, 1), "1023");
    // Force and ZV are forces: both in t.
    const CBlowRecord& rec = qtv->GetBlowRecord();
    for (int i : {0, 150, 1023}) {
        const double f1 = rec.GetStrainChannel(0)->GetForceCurve()->GetSeries()->ValueAt(i);
        const double zv2 = rec.GetAccelChannel(1)->GetZvCurve()->GetSeries()->ValueAt(i);
        EXPECT_NEAR(Decimal(At(f, i + 2, 2)), f1 / 9.8, 1e-5 + std::fabs(f1) * 1e-6) << i;
        EXPECT_NEAR(Decimal(At(f, i + 2, 5)), zv2 / 9.8, 1e-5 + std::fabs(zv2) * 1e-6) << i;
    }
    // Sample numbers and values are numbers.
    const StoredCells forceCells = ReadStoredCells(docx::Unzip(folder / "force.xlsx"));
    for (int c = 1; c <= 5; ++c) {
        EXPECT_FALSE(forceCells.at(CellName(1, c)).number) << c;
        EXPECT_TRUE(forceCells.at(CellName(1025, c)).number) << c;
    }
    EXPECT_EQ(forceCells.at("A1025").value, "1023");
    EXPECT_EQ(forceCells.at("B1025").format, "0.000000");
    const StoredCells singleCells = ReadStoredCells(docx::Unzip(folder / "single.xlsx"));
    EXPECT_TRUE(singleCells.at("F13").number);
}

// Embedded lengths keep the digits they have: blows counted per 0.25 m,
// typed to the mm, stand at 6.031 m and 6.063 m, not "6.03" and "6.06".
TEST_F(ExcelExportTest, EmbeddedLengthsKeepTheirDigits)
{
    WriteDrivingRecordCopy(folder / "shared.VMDX", CountedLengths(6.0, 0.25, {8, 10, 12}));
    const auto frame = Open("shared.VMDX");
    ExcelExport job(*frame, ExcelExportKind::Driving);
    ASSERT_TRUE(RunExcelExport(job, folder / "shared.xlsx")) << job.ErrorText();
    const StoredCells cells = ReadStoredCells(docx::Unzip(folder / "shared.xlsx"));
    const struct {
        const char* cell;
        double length;
        const char* format;
    } rows[] = {{"C13", 6.0, "0.00"}, {"C14", 6.031, "0.000"}, {"C15", 6.063, "0.000"}, {"C17", 6.125, "0.000"},
                {"C21", 6.25, "0.00"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cell);
        ASSERT_EQ(cells.count(row.cell), 1u);
        EXPECT_TRUE(cells.at(row.cell).number);
        EXPECT_NEAR(Decimal(cells.at(row.cell).value), row.length, 1e-6);
        EXPECT_EQ(cells.at(row.cell).format, row.format);
    }
}

// "Output Original Data to Excel" titles the strain columns in microstrain
// and must write microstrain: the strain that carries the measured force,
// F = E A e with E = rho c^2, not its thousandths (0.559 for 559 µε).
TEST_F(ExcelExportTest, OriginalStrainIsWrittenInMicrostrain)
{
    ASSERT_FALSE(tools.soffice.empty()) << kInstallOfficeTools;
    LanguageScope english(kEnglish);
    const auto qtv = Open("P07-20.QTV");
    ExcelExport job(*qtv, ExcelExportKind::Original);
    ASSERT_TRUE(RunExcelExport(job, folder / "original.xlsx")) << job.ErrorText();
    Convert({folder / "original.xlsx"}, kCsv);
    const Table t = ReadCsv("original");
    ASSERT_EQ(t.size(), 1025u);
    EXPECT_EQ(t[0], (std::vector<std::string>{"No", "orgE1(µε)", "orgE2(µε)", "orgA1(m/s²)", "orgA2(m/s²)"}));
    const TestParamBlock& p = qtv->GetTestParams();
    // E A in kN: rho (kg/m3) x c^2 (m/s)^2 x A (m2) in N, over 1000.
    const double c = static_cast<double>(p.waveSpeed) * 1000.0;
    const double ea = static_cast<double>(p.density) * c * c * static_cast<double>(p.area) / 1000.0;
    const CWaveSeries& force = *qtv->GetBlowRecord().GetStrainChannel(0)->GetForceCurve()->GetSeries();
    int peak = 0;
    for (int i = 0; i < 1024; ++i)
        peak = std::fabs(force.ValueAt(i)) > std::fabs(force.ValueAt(peak)) ? i : peak;
    for (int i : {peak / 2, peak, peak + 40}) {
        const double microstrain = static_cast<double>(force.ValueAt(i)) / ea * 1e6;
        EXPECT_NEAR(Decimal(At(t, i + 2, 2)), microstrain, 1e-4 * std::fabs(microstrain) + 1e-3) << i;
    }
    // A pile under a hammer strains some hundreds of microstrain.
    EXPECT_GT(std::fabs(Decimal(At(t, peak + 2, 2))), 100.0);
}

TEST_F(ExcelExportTest, StatisticsSheetHoldsTheStoredCountsAndTheirMaxima)
{
    ASSERT_FALSE(tools.soffice.empty()) << kInstallOfficeTools;
    LanguageScope english(kEnglish);
    // Raw counts are no forces: unit t leaves them as stored.
    ForceUnitScope scope(1);
    const auto w01 = Open("P07-20.W01");
    EXPECT_FALSE(ExcelExport::Applies(*w01, ExcelExportKind::Force));
    ExcelExport job(*w01, ExcelExportKind::Original);
    ASSERT_TRUE(RunExcelExport(job, folder / "stats.xlsx")) << job.ErrorText();
    Convert({folder / "stats.xlsx"}, kCsv);
    const Table s = ReadCsv("stats");
    ASSERT_EQ(s.size(), 1025u);
    // An English workbook holds no Chinese caption.
    EXPECT_EQ(s[0], (std::vector<std::string>{"No", "orgF1", "orgF2", "orgFAvg", "orgV1", "orgV2", "orgVAvg",
                                              "orgF1Max", "orgF2Max", "orgFAvgMax", "orgV1Max", "orgV2Max",
                                              "orgVAvgMax"}));

    W01Record rec;
    CW01File file;
    file.m_bRawCounts = true;
    file.m_strPath = folder / "P07-20.W01";
    ASSERT_TRUE(file.Read(rec, 1));
    // Forces are the file's third and fourth channels, velocities its first two.
    EXPECT_EQ(Decimal(At(s, 2, 2)), std::round(rec.blow.fCh[2][0]));
    EXPECT_EQ(Decimal(At(s, 301, 6)), std::round(rec.blow.fCh[1][299]));
    // Each maximum is the largest value written in its column.
    for (int c = 2; c <= 7; ++c) {
        double largest = -1e300;
        for (int r = 2; r <= 1025; ++r)
            largest = std::max(largest, Decimal(At(s, r, c)));
        EXPECT_EQ(Decimal(At(s, 2, c + 6)), largest) << "column " << c;
        EXPECT_EQ(At(s, 3, c + 6), "");
    }
    // The counts, averages and maxima are numbers.
    const StoredCells cells = ReadStoredCells(docx::Unzip(folder / "stats.xlsx"));
    for (int c = 1; c <= 13; ++c) {
        EXPECT_FALSE(cells.at(CellName(1, c)).number) << c;
        EXPECT_TRUE(cells.at(CellName(2, c)).number) << c;
    }
    EXPECT_EQ(Decimal(cells.at("B2").value), rec.blow.fCh[2][0]);
    EXPECT_EQ(cells.at("D2").format, "0.00");
}

// The sample sheets cut every blow to 1,024 rows and said nothing: a blow
// of 1,324 samples (or 4,096, or one from a CASE result record) reached the
// spreadsheet without its end. A sheet holds over a million rows: every
// sample of the blow is written. The sample pile's last blow simulated
// over each count at 50 us, saved as .VMD3 (which keeps any count) and as
// a CASE result record, opened, and exported in both kinds: a row for
// every sample, numbered from 0, and past the 1,024th the force the blow
// was simulated with (the mean of the two gauges, whose gains and bending
// cancel in it). A W01 blow of 1,000 samples fills 1,000 rows of the
// statistics sheet, not 1,024 with 24 that are no samples of it.
TEST_F(ExcelExportTest, SampleSheetsHoldEverySampleOfTheBlow)
{
    LanguageScope english(kEnglish);
    ForceUnitScope kilonewtons(0);
    const DrivingSample::Blow blow = DrivingSample::MakeBlows().back();
    constexpr float kDt = 0.05f;
    const struct {
        int count;
        const char* extension;
    } cases[] = {{1023, "VMD3"}, {1024, "VMD3"}, {1025, "VMD3"}, {1324, "VMD3"},
                 {4096, "VMD3"}, {1324, "cas"},  {1000, "W01"}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.count) + "." + c.extension;
        SCOPED_TRACE(name);
        SimulatedBlow simulated;
        ASSERT_TRUE(simulated.Simulate(blow, c.count, kDt));
        const auto writer = std::make_unique<SampleWriter>();
        ASSERT_TRUE(writer->LoadBlow(blow, simulated, kDt, "P07"));
        const std::string extension = c.extension;
        ASSERT_TRUE(extension == "cas"   ? writer->WriteCaseResult(folder / name, 0.0f)
                    : extension == "W01" ? writer->GetFrame().SaveAsW01File(folder / name, 0, 1, 0, 1)
                                         : writer->GetFrame().SaveVmd3File(folder / name, 0, 1, 0, 1, 3));
        const auto frame = Open(name);
        ASSERT_EQ(frame->GetBlowRecord().GetCount(), c.count);

        // The sample at which the simulated force is largest past the
        // 1,024th, else the last.
        int late = c.count - 1;
        for (int i = 1024; i < c.count; ++i)
            late = std::fabs(simulated.force[static_cast<std::size_t>(i)])
                           > std::fabs(simulated.force[static_cast<std::size_t>(late)])
                       ? i
                       : late;
        for (const ExcelExportKind kind : {ExcelExportKind::Original, ExcelExportKind::Force}) {
            // A W01 blow's original samples are the statistics sheet of the
            // stored counts; it has no force kind.
            if (!ExcelExport::Applies(*frame, kind))
                continue;
            const bool force = kind == ExcelExportKind::Force;
            SCOPED_TRACE(force ? "force" : "original");
            const std::string out = folder / (name + (force ? "-force.xlsx" : "-original.xlsx"));
            ExcelExport job(*frame, kind);
            ASSERT_TRUE(RunExcelExport(job, out)) << job.ErrorText();
            EXPECT_EQ(job.Rows(), c.count);
            const StoredCells cells = ReadStoredCells(docx::Unzip(out));
            // The title row, then one row a sample and no more.
            const std::string last = CellName(c.count + 1, 1);
            ASSERT_EQ(cells.count(last), 1u);
            EXPECT_EQ(cells.at(last).value, std::to_string(c.count - 1));
            EXPECT_EQ(cells.count(CellName(c.count + 2, 1)), 0u);
            for (int column = 2; column <= (extension == "W01" ? 7 : 5); ++column)
                EXPECT_TRUE(cells.at(CellName(c.count + 1, column)).number) << column;
            if (force) {
                const double f1 = Decimal(cells.at(CellName(late + 2, 2)).value);
                const double f2 = Decimal(cells.at(CellName(late + 2, 3)).value);
                const double truth = simulated.force[static_cast<std::size_t>(late)];
                double peak = 0.0;
                for (const float f : simulated.force)
                    peak = std::max(peak, std::fabs(static_cast<double>(f)));
                EXPECT_NEAR((f1 + f2) / 2.0, truth, 1e-3 * peak) << "sample " << late;
            }
        }
    }
}

// A failure part-way leaves no file at the chosen path (an older one stays
// as it was), closes the progress window, reports why and keeps the blow.
TEST_F(ExcelExportTest, FailedExportLeavesNothingBehind)
{
    LanguageScope english(kEnglish);
    const auto frame = Open("P07.VMDX");
    ASSERT_TRUE(frame->SelectHammerBlow(4, 0));

    // The folder to save in does not exist.
    {
        ExcelExport job(*frame, ExcelExportKind::Driving);
        EXPECT_FALSE(RunExcelExport(job, folder / "missing/out.xlsx"));
        EXPECT_TRUE(job.Failed());
        EXPECT_NE(job.ErrorText().find("out.xlsx"), std::string::npos) << job.ErrorText();
        EXPECT_TRUE(ProgressWindowGone());
    }
    // The record loses its later blows while the export reads them.
    scratch::WriteText(folder / "keep.xlsx", "older workbook");
    {
        ExcelExport job(*frame, ExcelExportKind::Driving);
        ASSERT_FALSE(job.Failed());
        std::filesystem::resize_file(folder / "P07.VMDX", std::filesystem::file_size(folder / "P07.VMDX") / 2);
        EXPECT_FALSE(RunExcelExport(job, folder / "keep.xlsx"));
        EXPECT_NE(job.ErrorText().find("could not be read"), std::string::npos) << job.ErrorText();
        EXPECT_TRUE(ProgressWindowGone());
    }
    EXPECT_EQ(scratch::ReadText(folder / "keep.xlsx"), "older workbook");
    EXPECT_EQ(frame->GetCurrentBlow(), 4);
    // Every blow of the record marked invalid: the driving table has nothing
    // to write, which is said, never an empty workbook given as done.
    {
        const auto whole = Open("P07-20.W01");
        whole->SetBlowValid(1, false);
        ExcelExport job(*whole, ExcelExportKind::Driving);
        EXPECT_FALSE(RunExcelExport(job, folder / "none.xlsx"));
        EXPECT_EQ(job.ErrorText(), "The pile-driving records show no blow: no blow of the record is valid.");
        EXPECT_FALSE(std::filesystem::exists(folder / "none.xlsx"));
        EXPECT_TRUE(ProgressWindowGone());
    }
    // Nothing but the two workbooks' paths was touched in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// The test date as the records write it becomes a date that the office
// suite shows exactly as written; a text that names no real day stays text.
TEST_F(ExcelExportTest, TestDatesShowAsTheRecordWritesThem)
{
    ASSERT_FALSE(tools.soffice.empty()) << kInstallOfficeTools;
    struct Case {
        std::string text;
        bool date;
    };
    const std::vector<Case> cases = {
        {"2023Y5M6D", true}, {"2023年5月6日", true}, {"2023-05-06", true}, {"2023/5/6", true},
        {"2024.2.29", true}, {"2023-2-30", false}, {"6/5/2023", false}, {"P07 day 3", false},
    };
    COfficeExcel excel;
    ASSERT_TRUE(excel.Create());
    ASSERT_TRUE(excel.OpenSheet("sheet1"));
    for (std::size_t i = 0; i < cases.size(); ++i)
        excel.SetDate(static_cast<int>(i) + 1, 1, cases[i].text);
    int error = 0;
    ASSERT_TRUE(excel.SaveAs(folder / "dates.xlsx", error)) << error;
    const StoredCells cells = ReadStoredCells(docx::Unzip(folder / "dates.xlsx"));
    Convert({folder / "dates.xlsx"}, kCsv);
    const Table shown = ReadCsv("dates");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(cells.at(CellName(row, 1)).number, cases[i].date);
        EXPECT_EQ(At(shown, row, 1), cases[i].text);
    }
    // 6 May 2023 is day 45052 of the spreadsheet calendar.
    EXPECT_EQ(cells.at("A1").value, "45052");

    // A date written with two-digit months and days keeps two digits for
    // any day of the year: 18 April 2025 stored as "2025-04-18" is a
    // yyyy-mm-dd cell, so that the 8th shows as 2025-04-08, never 2025-04-8.
    ASSERT_TRUE(excel.Create());
    ASSERT_TRUE(excel.OpenSheet("sheet1"));
    excel.SetDate(1, 1, "2025-04-18");
    excel.SetDate(2, 1, "2025-11-08");
    ASSERT_TRUE(excel.SaveAs(folder / "two-digits.xlsx", error)) << error;
    const StoredCells twoDigits = ReadStoredCells(docx::Unzip(folder / "two-digits.xlsx"));
    for (const char* cell : {"A1", "A2"}) {
        SCOPED_TRACE(cell);
        std::string code = twoDigits.at(cell).format;
        std::erase(code, '"');
        EXPECT_EQ(code, "yyyy-mm-dd");
    }
}

// The notes under the driving table (a record that may end before rest,
// an RMX of a cut scan) run across it: the column fit keeps the dates'
// column as wide as with no note, and every note keeps its own row.
TEST(COfficeExcelTest, DrivingTableNotesLeaveTheDatesColumnItsWidth)
{
    LanguageScope english(kEnglish);
    CTestInfo info;
    info.m_strTestDate = "2025-04-18";
    TestParamBlock params;
    std::vector<DrivingTableRow> rows(2);
    rows[0].blow = 1;
    rows[1].blow = 2;
    const auto dateWidth = [&](const std::vector<DrivingTableRow>& table, int* usedRows) {
        COfficeExcel excel;
        EXPECT_TRUE(excel.Create());
        EXPECT_TRUE(WritePileDrivingTable(excel, "sheet1", info, params, "kN", table));
        *usedRows = excel.GetUsedRowCount();
        return excel.ColumnWidth(1);
    };
    int plainRows = 0;
    const double plain = dateWidth(rows, &plainRows);
    rows[1].drift.mayEndBeforeRest = true;
    rows[0].rmxAtLeast = true;
    rows[0].rmxScannedMs = 19.0f;
    rows[0].rmxFullMs = 30.0f;
    int notedRows = 0;
    EXPECT_EQ(dateWidth(rows, &notedRows), plain);
    EXPECT_EQ(notedRows, plainRows + 3) << "a row under the table, then one row each note";
}

TEST(COfficeExcelTest, SheetWritesAndFits)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    COfficeExcel excel;
    ASSERT_TRUE(excel.Create());
    EXPECT_FALSE(excel.OpenSheet("sheet2"));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Get sheet failed");
    ASSERT_TRUE(excel.OpenSheet("sheet1"));
    excel.SetCell(0, 1, "outside");
    excel.SetCell(2, 2, "桩号 P07");
    excel.SetCell(3, 2, "a\nlonger line");
    excel.SetCell(1, 2, "merged away");
    excel.MergeRow(1, 1, 3, COfficeExcel::kAlignLeft, COfficeExcel::kAlignMiddle);
    excel.AutoFitColumns(1, 3);
    EXPECT_EQ(excel.Cell(0, 1), nullptr);
    EXPECT_EQ(excel.GetUsedRowCount(), 3);
    // Wide characters count two; a merged cell does not widen its column;
    // the widest line of a broken text counts.
    EXPECT_EQ(COfficeExcel::TextWidth("桩号 P07"), 8.0);
    EXPECT_EQ(excel.ColumnWidth(2), 12.0);
    EXPECT_EQ(excel.ColumnWidth(3), COfficeExcel::kDefaultColumnWidth);
    // A broken UTF-8 sequence is measured byte by byte, never past its end.
    EXPECT_EQ(COfficeExcel::TextWidth(std::string("ab\xE6\xA1", 4)), 4.0);
}

} // namespace

// Blow 11 of a drive 0.5 m a blow typed 9.00 m, at blow 4's depth: the
// monitor marks it "9.00 !", the workbook listed it plain. Its LP cell
// keeps the number and shows the mark; blow 4's own 9.00 does not, and a
// line under the table says what the mark means.
TEST(COfficeExcelTest, DrivingTableMarksALengthOutOfDepthOrder)
{
    LanguageScope english(kEnglish);
    scratch::ScratchFolder folder;
    CTestInfo info;
    info.m_strTestDate = "2025-04-18";
    TestParamBlock params;
    std::vector<DrivingTableRow> rows(20);
    for (int b = 1; b <= 20; ++b) {
        rows[static_cast<std::size_t>(b - 1)].blow = b;
        rows[static_cast<std::size_t>(b - 1)].embeddedLength = 7.5f + 0.5f * static_cast<float>(b - 1);
    }
    rows[10].embeddedLength = 9.0f;
    COfficeExcel excel;
    ASSERT_TRUE(excel.Create());
    ASSERT_TRUE(WritePileDrivingTable(excel, "sheet1", info, params, "kN", rows));
    int error = 0;
    ASSERT_TRUE(excel.SaveAs(folder / "marked.xlsx", error));
    const StoredCells cells = ReadStoredCells(docx::Unzip(folder / "marked.xlsx"));
    for (int b = 1; b <= 20; ++b) {
        SCOPED_TRACE(b);
        const StoredCell& lp = cells.at(CellName(12 + b, 3));
        EXPECT_TRUE(lp.number);
        EXPECT_DOUBLE_EQ(Decimal(lp.value), static_cast<double>(rows[static_cast<std::size_t>(b - 1)].embeddedLength));
        EXPECT_EQ(lp.format.find('!') != std::string::npos, b == 11) << lp.format;
    }
    bool said = false;
    for (const auto& [name, cell] : cells)
        said = said || cell.value.find("out of depth order") != std::string::npos;
    EXPECT_TRUE(said);
}
