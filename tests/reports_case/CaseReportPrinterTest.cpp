// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportPrinter.h"

#include "AppSettings.h"
#include "CCaseReportModel.h"
#include "CPrintFrame.h"
#include "CPrintPageSettings.h"
#include "CPrintView.h"
#include "CaseReportLayouts.h"
#include "DocumentPages.h"
#include "DeviceContext.h"
#include "GlobalTables.h"
#include "PdfWords.h"
#include "PrintTestSupport.h"
#include "ReportTestBlow.h"
#include "UiLanguageScope.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An A4 page at 96 dpi.
constexpr int kWidth = 794;
constexpr int kHeight = 1123;

class CaseReportPrinterTest : public testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings();
        InitGlobalTables();
        m_model.ResetSelection();
        m_settings.m_nPageNumberFormat = 3;
        AddItems("Harbour Road Bridge");
    }

    // Two items whose blows differ, so their pages do, in the project named.
    void AddItems(const std::string& project)
    {
        m_model.m_Items.Clear();
        for (const float peak : {2400.0f, 1800.0f}) {
            CCaseCalc calc;
            ASSERT_TRUE(LoadTriangleBlow(calc, peak, 0.5f, 0.5f));
            const CBlowRecord record = MakeChannelRecord({true, true, false, false}, {true, true, false, false});
            CReportItem item;
            item.m_strHeader[1] = "P" + std::to_string(static_cast<int>(peak));
            item.m_strProject[0] = project;
            item.m_strProject[1] = item.m_strHeader[1];
            item.m_strProject[CCaseReportModel::kTestDate] = "2026-12-01 10:11:12";
            item.SetCopies(&calc, &record);
            m_model.m_Items.Add(std::move(item));
        }
        m_model.m_nLoadedItem = -1;
    }

    // The first page of the report printed through the print frame into
    // pdf, the print dialog answered with the PDF printer as it comes: its
    // paper and its unprintable edge its own.
    bool PrintFirstPageToPdf(const QString& pdf)
    {
        CaseReportPrintRun run(m_model, m_builder.get());
        auto* frame = new CPrintFrame(&run, nullptr, nullptr, QStringLiteral("CASE Analysis Report"));
        frame->GetView()->SetDialogStep(std::make_unique<ScriptedPrintDialog>(true, pdf));
        frame->GetView()->SetPageRange(1, 1);
        const bool printed = frame->GetView()->StartPrint();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return printed;
    }

    // Draws the pages of one print run, each into its own picture.
    std::vector<QImage> Print(const std::vector<int>& pages, int pageCount)
    {
        CaseReportPrintRun run(m_model, m_builder.get());
        std::vector<QImage> images;
        CPrintInfo info;
        info.maxPage = pageCount;
        for (const int page : pages) {
            QImage image(kWidth, kHeight, QImage::Format_RGB32);
            image.fill(Qt::gray);
            QPainter painter(&image);
            DeviceContext dc(painter, true);
            if (images.empty())
                run.BeginPrinting(dc, info);
            info.currentPage = page;
            run.PrintPage(dc, info);
            painter.end();
            images.push_back(image);
        }
        return images;
    }

    const LanguageScope m_english{kEnglish};
    CPrintPageSettings m_settings;
    CCaseReportModel m_model{&m_settings};
    std::unique_ptr<CReportBuilder> m_builder;
};

// Guards against a page that depends on the pages printed before it: format
// One's second sub-page, with the Origin curves on the first, is the
// summary whether or not the first was drawn in the same run; and printing
// never changes the engineer's checks.
TEST_F(CaseReportPrinterTest, APagePrintedAloneEqualsItsPageInTheRun)
{
    m_model.m_nCurveChecks = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    m_model.m_nProjectChecks[CCaseReportModel::kTestTime] = 1;
    const auto checks = m_model.m_nProjectChecks;
    m_builder = MakeCaseReportBuilder(0, m_model);
    const int pages = m_model.CountPages();
    ASSERT_EQ(pages, 4);

    const std::vector<QImage> run = Print({1, 2, 3, 4}, pages);
    EXPECT_NE(run[0], run[1]) << "Origin curves, then the summary";
    EXPECT_NE(run[1], run[3]) << "the second item's summary";

    m_model.m_nLoadedItem = -1;
    EXPECT_EQ(Print({2}, pages)[0], run[1]);
    // After a run that ended on the second item.
    EXPECT_EQ(Print({3}, pages)[0], run[2]);
    EXPECT_EQ(Print({2}, pages)[0], run[1]);
    EXPECT_EQ(m_model.m_nProjectChecks, checks);
}

// Every format draws on the whole page: frame, content and the page number
// of the run.
TEST_F(CaseReportPrinterTest, EveryFormatPrintsItsPages)
{
    for (int format = 0; format < CCaseReportModel::kFormatCount; ++format) {
        SCOPED_TRACE(format);
        m_model.ApplyFormatDefaults(format);
        m_model.m_nFormat = format;
        m_builder = MakeCaseReportBuilder(format, m_model);
        m_builder->ApplyDefaultSelection();
        m_model.m_nCurveChecks[9] = 1;
        const int pages = m_model.CountPages();
        ASSERT_GE(pages, 4);
        m_model.m_nLoadedItem = -1;
        const std::vector<QImage> images = Print({1, pages}, pages);
        for (const QImage& image : images) {
            EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white)) << "the page is white";
            int dark = 0;
            for (int y = 0; y < kHeight; y += 3)
                for (int x = 0; x < kWidth; x += 3)
                    dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            EXPECT_GT(dark, 500) << "the page has content";
        }
    }
}

// On a printer that cannot print to the paper's edge the page's margins
// still count from the paper's edge: 25 mm on the left and 15 mm on the
// right of the sheet, not 15 mm plus the printer's own edge.
TEST_F(CaseReportPrinterTest, MarginsCountFromThePapersEdgeOnAPrinterWithAnEdge)
{
    m_settings.SetDefaults();
    m_settings.m_nLeftMargin = 25;
    m_settings.m_nRightMargin = 15;
    m_settings.m_nTopMargin = 20;
    m_settings.m_nBottomMargin = 20;
    m_settings.m_nGutterWidth = 0;
    m_settings.m_nPageNumberChecked = 0;
    m_settings.m_nHeaderChecked = 0;
    m_settings.m_nFooterChecked = 0;
    // Format One frames its content with a border at the margins.
    constexpr int kFormatOne = 0;
    m_model.ApplyFormatDefaults(kFormatOne);
    m_model.m_nFormat = kFormatOne;
    m_builder = MakeCaseReportBuilder(kFormatOne, m_model);
    m_builder->ApplyDefaultSelection();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(PrintFirstPageToPdf(pdf));

    constexpr int kDpi = 254; // ten pixels a millimetre
    const QImage page = DocumentPages::PageImage(pdf.toStdString(), 1, kDpi, dir.path().toStdString());
    ASSERT_FALSE(page.isNull()) << kInstallOfficeTools;
    // The page's border: the outermost dark pixels across the middle row and
    // down the middle column.
    const auto dark = [&page](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    const int row = page.height() / 2;
    const int column = page.width() / 2;
    int left = -1, right = -1, top = -1;
    for (int x = 0; x < page.width() && left < 0; ++x)
        left = dark(x, row) ? x : -1;
    for (int x = page.width() - 1; x >= 0 && right < 0; --x)
        right = dark(x, row) ? x : -1;
    for (int y = 0; y < page.height() && top < 0; ++y)
        top = dark(column, y) ? y : -1;
    constexpr double kPixelsPerMm = kDpi / 25.4;
    EXPECT_NEAR(left / kPixelsPerMm, 25.0, 0.5);
    EXPECT_NEAR((page.width() - 1 - right) / kPixelsPerMm, 15.0, 0.5);
    EXPECT_NEAR(top / kPixelsPerMm, 20.0, 0.5);
}

// A project's full name of 49 characters, the most the record keeps, is
// printed in format Four at the size of the values beside it, wrapped if
// need be, never shrunk until it cannot be read.
TEST_F(CaseReportPrinterTest, FormatFourPrintsALongProjectNameAtTheValuesSize)
{
    const std::string name = "Harbour Road Bridge, Pier 14 North Approach Piles";
    ASSERT_EQ(name.size(), 49u);
    AddItems(name);
    constexpr int kFormatFour = 3;
    m_model.ApplyFormatDefaults(kFormatFour);
    m_model.m_nFormat = kFormatFour;
    m_builder = MakeCaseReportBuilder(kFormatFour, m_model);
    m_builder->ApplyDefaultSelection();
    m_model.m_nProjectChecks[0] = 1;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(PrintFirstPageToPdf(pdf));
    PdfWords words;
    ASSERT_TRUE(ReadPdfWords(pdf.toStdString(), words)) << kInstallOfficeTools;
    const PdfWord* harbour = words.Find(1, "Harbour");
    const PdfWord* approach = words.Find(1, "Approach");
    const PdfWord* piles = words.Find(1, "Piles");
    // A value printed beside it in the same list.
    const PdfWord* pile = words.Find(1, "P2400");
    ASSERT_TRUE(harbour != nullptr && approach != nullptr && piles != nullptr && pile != nullptr);
    const double size = pile->yMax - pile->yMin;
    EXPECT_NEAR(harbour->yMax - harbour->yMin, size, 0.15 * size);
    EXPECT_NEAR(approach->yMax - approach->yMin, size, 0.15 * size);
    EXPECT_NEAR(piles->yMax - piles->yMin, size, 0.15 * size);
}

} // namespace
