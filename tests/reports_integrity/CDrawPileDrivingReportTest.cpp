// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDrawPileDrivingReport.h"

#include "CCaseCalc.h"
#include "CDrawIntergrityReport.h"
#include "CPileDrivingReport.h"
#include "CPrintPageSettings.h"
#include "DocxPackage.h"
#include "CReportDictionary.h"
#include "CTestInfo.h"
#include "PileDrivingReportLayout.h"
#include "TestParamBlock.h"
#include "UiLanguageScope.h"

#include "../draw/RecordingDC.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// A4 inside 13 mm margins, in 0.1 mm with y up, as the print run gives it.
const LogicalRect kArea{130, -130, 1970, -2840};

std::vector<PileDrivingBlowEntry> Entries(int n)
{
    std::vector<PileDrivingBlowEntry> entries;
    for (int i = 0; i < n; ++i) {
        PileDrivingBlowEntry e;
        e.number = i + 1;
        // Given deepest first: the report sorts them shallowest first.
        e.embeddedLength = static_cast<float>(n - i) * 0.5f;
        e.hammerCount = 1;
        e.firstBlow = n - i;
        e.average.blowNumber = n - i;
        e.average.embeddedLength = e.embeddedLength;
        e.average.rmx = 1000.0f + static_cast<float>(n - i);
        entries.push_back(e);
    }
    return entries;
}

struct Report {
    CPrintPageSettings settings;
    CPileDrivingPrintContent content{&settings, ""};
    CPileDrivingReportDictionary dictionary;

    Report()
    {
        // No page numbers, which would count as row numbers.
        settings.m_nPageNumberChecked = 0;
        content.m_nFlags.fill(0);
        content.m_nFlags[CPileDrivingPrintContent::printNum] = 1;
        content.m_nFlags[CPileDrivingPrintContent::printHammerID] = 1;
        content.m_strDrivingForceUnit = "kN";
    }
};

// An A4 sheet as the printer gives it, in 0.1 mm with y up.
struct PrintedPage {
    PrintedPage() { dc.SetMapMode(DeviceContext::MapLoMetric); }
    Canvas canvas{2100, 2970};
    RecordingDC dc{canvas.painter, true};
};

// The texts each page draws, pages 0 to pages - 1, on a printing context.
std::vector<std::vector<QString>> DrawPages(Report& r, const std::vector<PileDrivingBlowEntry>& entries, int pages,
                                            const DrivingChartDrawer& drawer = {})
{
    std::vector<std::vector<QString>> texts;
    for (int page = 0; page < pages; ++page) {
        CDrawPileDrivingReport report(&r.content, &r.dictionary);
        report.SetBlows(entries);
        report.SetChartDrawer(drawer);
        PrintedPage sheet;
        report.DrawPage(sheet.dc, kArea, page);
        texts.push_back(sheet.dc.TextsOnly());
    }
    return texts;
}

// Every case prints an English report into a folder of its own.
class CDrawPileDrivingReportTest : public ::testing::Test {
protected:
    // Writes the report as a Word document named `name` and gives the
    // document's body.
    void WriteDocument(const CDrawPileDrivingReport& report, const char* name, std::string& xml)
    {
        ASSERT_TRUE(folder.isValid());
        const std::string path = folder.filePath(QString::fromLatin1(name)).toStdString();
        ASSERT_TRUE(WritePileDrivingReport(r.content, r.dictionary, report, 0, path));
        DocxPackage package;
        int error = 0;
        ASSERT_EQ(package.Read(path, error), DocxPackage::ReadError::None);
        xml = package.Get("word/document.xml");
    }

    LanguageScope english{kEnglish};
    Report r;
    QTemporaryDir folder;
};

// Every row number and blow number is drawn once over the table pages, and
// the average row once, after the last blow, without a number of its own;
// the dialog's page count is the painter's.
TEST_F(CDrawPileDrivingReportTest, EveryBlowOnceOverTheTablePages)
{
    for (const int n : {34, 35, 36, 70}) {
        SCOPED_TRACE(n);
        r.content.m_nTablePageCount = CountTablePages(n, r.content.m_nRowsPerPage);
        const auto pages = DrawPages(r, Entries(n), r.content.m_nTablePageCount);
        std::map<QString, int> seen;
        for (const auto& page : pages) {
            for (const QString& t : page)
                ++seen[t];
        }
        for (int b = 1; b <= n; ++b) {
            // Row number and blow number are the same here, so twice.
            EXPECT_EQ(seen[QString::number(b)], 2) << b;
        }
        EXPECT_EQ(seen[QStringLiteral("AVG")], 1);
        EXPECT_EQ(seen[QString::number(n + 1)], 0) << "the average row is no blow and has no number";
        // The average row ends the last page.
        const auto& last = pages.back();
        EXPECT_EQ(last.back(), QStringLiteral("AVG"));
    }
}

TEST_F(CDrawPileDrivingReportTest, TableLayoutAndAWrappedHeader)
{
    r.content.m_nTablePageCount = 1;
    PrintedPage sheet;
    RecordingDC& dc = sheet.dc;
    {
        // No header item: no header block, the table one line below the top.
        CDrawPileDrivingReport report(&r.content, &r.dictionary);
        report.DrawPage(dc, kArea, 0);
        EXPECT_EQ(report.HeaderRect().top, report.HeaderRect().bottom);
        EXPECT_LT(report.BodyRect().top, kArea.top);
        EXPECT_EQ(report.BodyRect().bottom - report.BodyRect().top, 37 * report.RowHeight());
    }
    // A project name wider than its box wraps: the header takes one more row
    // from the table on every page, and no blow is lost.
    r.content.m_nFlags[CPileDrivingPrintContent::printProject] = 1;
    r.content.m_nFlags[CPileDrivingPrintContent::printPileID] = 1;
    r.content.m_nFlags[CPileDrivingPrintContent::printTestDate] = 1;
    CTestInfo info;
    info.m_strProjectName = "Harbour extension quay wall section north";
    info.m_strPileId = "P12";
    r.dictionary.SetValues(info, TestParamBlock{}, CCaseCalc{}, 0);
    CDrawPileDrivingReport report(&r.content, &r.dictionary);
    report.SetBlows(Entries(34));
    report.DrawPage(dc, kArea, 0);
    EXPECT_EQ(report.MeasureHeaderExtraRows(dc, kArea), 1);
    EXPECT_EQ(report.HeaderRect().bottom - report.HeaderRect().top, 2 * report.RowHeight());
    EXPECT_EQ(report.BodyRect().bottom - report.BodyRect().top, 36 * report.RowHeight());
    EXPECT_NE(dc.FindText(QStringLiteral("Harbour")), nullptr);
    EXPECT_NE(dc.FindText(QStringLiteral("P12")), nullptr);

    r.content.m_nTablePageCount = CountTablePages(34, 37, 1);
    EXPECT_EQ(r.content.m_nTablePageCount, 2);
    const auto pages = DrawPages(r, Entries(34), 2);
    // 34 data rows fill the first page; the average row moves on alone.
    EXPECT_NE(std::find(pages[0].begin(), pages[0].end(), QStringLiteral("34")), pages[0].end());
    EXPECT_EQ(pages[0].back(), QStringLiteral("34"));
    EXPECT_EQ(pages[1].back(), QStringLiteral("AVG"));
    EXPECT_EQ(std::find(pages[1].begin(), pages[1].end(), QStringLiteral("34")), pages[1].end());
}

// A table page opens with its title above the header table; the captions
// are bold, the values under them regular.
TEST_F(CDrawPileDrivingReportTest, TitleLineAndRegularValues)
{
    r.content.m_nTablePageCount = 1;
    r.content.m_nFlags[CPileDrivingPrintContent::printProject] = 1;
    PrintedPage sheet;
    RecordingDC& dc = sheet.dc;
    CDrawPileDrivingReport report(&r.content, &r.dictionary);
    report.SetBlows(Entries(3));
    report.DrawPage(dc, kArea, 0);
    const DrawnText* title = dc.FindText(QStringLiteral("Pile Driving Records"));
    ASSERT_NE(title, nullptr);
    // y runs up on the printed page: the title lies above the header.
    EXPECT_GT(title->at.y(), report.HeaderRect().top);
    const DrawnText* caption = dc.FindText(QStringLiteral("No."));
    const DrawnText* average = dc.FindText(QStringLiteral("AVG"));
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(average, nullptr);
    EXPECT_EQ(caption->fontWeight, 700);
    EXPECT_EQ(average->fontWeight, 400);
}

// Every header item on: a caption split over two lines (in the bold face
// the page is drawn in) gets a row for each line, so no two texts of one
// column come closer than a row.
TEST_F(CDrawPileDrivingReportTest, WrappedHeaderCaptionsGetTheirRows)
{
    r.content.m_nTablePageCount = 1;
    for (int item = 0; item < CPileDrivingPrintContent::kProjectItems; ++item)
        r.content.m_nFlags[static_cast<std::size_t>(item)] = 1;
    PrintedPage sheet;
    RecordingDC& dc = sheet.dc;
    CDrawPileDrivingReport report(&r.content, &r.dictionary);
    report.SetBlows(Entries(3));
    report.DrawPage(dc, kArea, 0);
    const int row = std::abs(report.RowHeight());
    int splits = 0;
    for (std::size_t a = 0; a + 1 < dc.texts.size(); ++a) {
        // The two halves of a caption are drawn one after the other in one
        // cell, the second below the first.
        const DrawnText& upper = dc.texts[a];
        const DrawnText& lower = dc.texts[a + 1];
        if (upper.text.isEmpty() || lower.text.isEmpty() || std::abs(upper.at.x() - lower.at.x()) > 2 * row ||
            upper.at.y() == lower.at.y())
            continue;
        ++splits;
        EXPECT_GE(std::abs(upper.at.y() - lower.at.y()), row - 1)
            << upper.text.toStdString() << " / " << lower.text.toStdString();
    }
    EXPECT_GT(splits, 0) << "the captions wrap in the bold face";
}

// The figure pages hand the chosen quantities to the monitor's chart
// routine: merged into one figure or one per page.
TEST_F(CDrawPileDrivingReportTest, FigurePagesDrawTheChosenCharts)
{
    r.content.m_nFlags[CPileDrivingPrintContent::printCSXCurve] = 1;
    r.content.m_nFlags[CPileDrivingPrintContent::printEMXCurve] = 1;
    r.content.m_nFlags[CPileDrivingPrintContent::printRMXCurve] = 1;
    r.content.m_nFlags[CPileDrivingPrintContent::printCSICurve] = 1;
    std::vector<std::pair<int, int>> calls;
    std::vector<QRect> cells;
    const DrivingChartDrawer drawer = [&](int quantity, QPainter&, const QRect& cell, int mode) {
        calls.emplace_back(quantity, mode);
        cells.push_back(cell);
        return true;
    };
    r.content.m_nTablePageCount = 1;
    const auto pages = DrawPages(r, Entries(3), 5, drawer);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 1}, {2, 1}, {5, 1}, {1, 1}}));
    EXPECT_NE(std::find(pages[1].begin(), pages[1].end(), QStringLiteral("Figure")), pages[1].end());

    calls.clear();
    cells.clear();
    r.content.m_nFlags[CPileDrivingPrintContent::printMergeCurve] = 1;
    CDrawPileDrivingReport report(&r.content, &r.dictionary);
    report.SetChartDrawer(drawer);
    const QImage picture = report.RenderFigure(0, 180, 120);
    EXPECT_EQ(picture.size(), QSize(PictureSidePixels(180), PictureSidePixels(120)));
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].second, 2) << "a picture draws in the screen mode";
    // Three charts in the first row, one below the first.
    EXPECT_EQ(cells[3].left(), cells[0].left());
    EXPECT_GT(cells[3].top(), cells[0].bottom());
    EXPECT_EQ(cells[1].top(), cells[0].top());
}

// The figure of the Word document fills the text area: the page's width
// between the margins and its height below the caption line, as the printed
// figure page has it.
TEST_F(CDrawPileDrivingReportTest, WordFigureFillsTheTextArea)
{
    r.content.m_nFlags[CPileDrivingPrintContent::printRMXCurve] = 1;
    r.content.m_nTablePageCount = 1;
    r.content.m_nFigurePageCount = 1;
    CDrawPileDrivingReport report(&r.content, &r.dictionary);
    report.SetBlows(Entries(5));
    report.SetChartDrawer([](int, QPainter& painter, const QRect& cell, int) {
        painter.drawRect(cell);
        return true;
    });
    std::string xml;
    ASSERT_NO_FATAL_FAILURE(WriteDocument(report, "figure.docx", xml));
    const std::size_t extent = xml.find("<wp:extent ");
    ASSERT_NE(extent, std::string::npos);
    const auto attribute = [&](const char* name) {
        const std::size_t at = xml.find(std::string(name) + "=\"", extent);
        return std::stod(xml.substr(at + std::string(name).size() + 2));
    };
    constexpr double kEmuPerMm = 36000.0;
    const double widthMm = attribute("cx") / kEmuPerMm;
    const double heightMm = attribute("cy") / kEmuPerMm;
    const LogicalRect area = CDrawPileDrivingReport::A4PrintArea(r.settings);
    const double textHeightMm = (area.top - area.bottom) / 10.0;
    EXPECT_NEAR(widthMm, r.settings.GetPrintableWidthMm(), 1.0);
    EXPECT_GT(heightMm, textHeightMm - 20.0) << "not the top part of the page only";
    EXPECT_LT(heightMm, textHeightMm - 5.0) << "room for the caption line";
}

// The Word document splits the blows over its tables as the drawn pages
// do: 70 blows give tables of 35, 35 and the average row, each with its
// caption row, and no table without rows.
TEST_F(CDrawPileDrivingReportTest, WordTablesFollowThePagination)
{
    r.content.m_nTablePageCount = CountTablePages(70, r.content.m_nRowsPerPage);
    ASSERT_EQ(r.content.m_nTablePageCount, 3);
    CDrawPileDrivingReport report(&r.content, &r.dictionary);
    report.SetBlows(Entries(70));
    std::string xml;
    ASSERT_NO_FATAL_FAILURE(WriteDocument(report, "driving.docx", xml));
    std::vector<int> rows;
    for (std::size_t at = xml.find("<w:tbl>"); at != std::string::npos; at = xml.find("<w:tbl>", at + 1)) {
        const std::size_t end = xml.find("</w:tbl>", at);
        const std::string table = xml.substr(at, end - at);
        int n = 0;
        for (std::size_t tr = table.find("<w:tr"); tr != std::string::npos; tr = table.find("<w:tr", tr + 1))
            n += table.compare(tr, 6, "<w:tr>") == 0 || table.compare(tr, 6, "<w:tr ") == 0 ? 1 : 0;
        rows.push_back(n);
    }
    EXPECT_EQ(rows, (std::vector<int>{36, 36, 2}));
    const auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = xml.find(text); at != std::string::npos; at = xml.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(">AVG<"), 1u);
    EXPECT_EQ(count(">Pile Driving Records<"), 3u) << "a title over every table page";
    // Bold captions over regular values.
    const std::size_t firstTable = xml.find("<w:tbl>");
    const std::size_t caption = xml.find(">No.<", firstTable);
    const std::size_t value = xml.find(">AVG<");
    ASSERT_NE(caption, std::string::npos);
    const std::size_t captionRun = xml.rfind("<w:r>", caption);
    const std::size_t valueRun = xml.rfind("<w:r>", value);
    EXPECT_NE(xml.substr(captionRun, caption - captionRun).find("<w:b/>"), std::string::npos);
    EXPECT_EQ(xml.substr(valueRun, value - valueRun).find("<w:b/>"), std::string::npos);

    // Nothing is written for a report without pages.
    r.content.m_nTablePageCount = 0;
    const std::string none = folder.filePath(QStringLiteral("none.docx")).toStdString();
    EXPECT_FALSE(WritePileDrivingReport(r.content, r.dictionary, report, 0, none));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(none)));
}

} // namespace

// A drive 0.5 m a blow whose blow 11 was typed 9.00 m (blow 4's depth): the
// monitor marks it "9.00 !", the printed and the Word report listed it
// plain. Both mark that length alone and say what the mark means under the
// table.
TEST_F(CDrawPileDrivingReportTest, ALengthOutOfDepthOrderIsMarkedInBothReports)
{
    r.content.m_nFlags[CPileDrivingPrintContent::printEmbeddedLength] = 1;
    std::vector<PileDrivingBlowEntry> entries = Entries(20);
    for (PileDrivingBlowEntry& e : entries) {
        e.average.embeddedLength = 7.0f + 0.5f * static_cast<float>(e.average.blowNumber);
        e.embeddedLength = e.average.embeddedLength;
        if (e.average.blowNumber == 11)
            e.average.embeddedLength = e.embeddedLength = 9.0f;
    }
    r.content.m_nTablePageCount = CountTablePages(20, r.content.m_nRowsPerPage);
    ASSERT_EQ(r.content.m_nTablePageCount, 1);
    const std::vector<QString> printed = DrawPages(r, entries, 1).front();
    const auto has = [](const QString& text, const char* part) { return text.contains(QString::fromUtf8(part)); };
    EXPECT_EQ(std::count(printed.begin(), printed.end(), QStringLiteral("9.00 !")), 1);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), QStringLiteral("9.00")), 1) << "blow 4's own 9.00";
    EXPECT_EQ(std::count_if(printed.begin(), printed.end(), [&](const QString& t) { return has(t, " !"); }), 1);
    EXPECT_TRUE(std::any_of(printed.begin(), printed.end(),
                            [&](const QString& t) { return has(t, "out of depth order"); }));

    CDrawPileDrivingReport report(&r.content, &r.dictionary);
    report.SetBlows(entries);
    std::string xml;
    ASSERT_NO_FATAL_FAILURE(WriteDocument(report, "marked.docx", xml));
    std::size_t marked = 0;
    for (std::size_t at = xml.find(">9.00 !<"); at != std::string::npos; at = xml.find(">9.00 !<", at + 1))
        ++marked;
    EXPECT_EQ(marked, 1u);
    EXPECT_NE(xml.find(">9.00<"), std::string::npos);
    EXPECT_NE(xml.find("out of depth order"), std::string::npos);
}
