// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseResultTables.h"

#include "AppSettings.h"
#include "GlobalTables.h"
#include "RecordingDC.h"
#include "TriangleBlowDrawing.h"
#include "UiLanguageScope.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test starts from the fixture's triangle blow: peak 2400 kN, reflect 0.5, stored Jc 0.5,
// pile section 0.125 m2.
class CaseResultTablesTest : public TriangleBlowDrawingTest {};

TEST_F(CaseResultTablesTest, CapacitiesByJcInEitherForceUnit)
{
    // Rows 0 to 10 hold Jc = (10 - row) / 10, and row 11 holds the column captions. Columns 1, 3
    // and 5 hold forces; columns 2, 4 and 6 hold the matching stresses.
    const CaseSummaryTables kn = MakeSummaryTables(m_data);
    EXPECT_EQ(kn.capacities[11],
              (std::array<std::string, 7>{"Case", "RSP(kN)", "RSP(MPa)", "RMX(kN)", "RMX(MPa)", "RSU(kN)", "RSU(MPa)"}));
    // Bottom row first when read: Jc 0.00 at grid row 10, 1.00 at row 0.
    EXPECT_EQ(kn.capacities[10][0], "Jc=0.00");
    EXPECT_EQ(kn.capacities[5][0], "Jc=0.50");
    EXPECT_EQ(kn.capacities[0][0], "Jc=1.00");
    // By the fixture's formula at Jc 0: (1 - 0) 2400 + (1 + 0) 0.5 × 2400 = 2400 + 1200 = 3600.
    EXPECT_EQ(kn.capacities[10][1], "3600.00") << "Jc 0 itself, not the stored 0.5";
    // At Jc 0.5: 0.5 × 2400 + 1.5 × 1200 = 1200 + 1800 = 3000.
    EXPECT_EQ(kn.capacities[5][1], "3000.00");
    // 3000 kN / 0.125 m2 = 24000 kN/m2, which is 24 MPa.
    EXPECT_EQ(kn.capacities[5][2], "24.00") << "3000 kN over 0.125 m2";
    EXPECT_EQ(kn.further[1][0], "CFB(kN)");

    // In tonnes every force is divided by the gravity set here, while stresses are still worked
    // from kN and so keep their MPa values.
    m_data.forceUnit = "t";
    m_data.gravity = 9.8f;
    const CaseSummaryTables t = MakeSummaryTables(m_data);
    EXPECT_EQ(t.capacities[11][1], "RSP(t)");
    EXPECT_EQ(t.capacities[11][2], "RSP(MPa)");
    EXPECT_EQ(t.capacities[5][1], "306.12") << "3000 kN / 9.8";
    for (std::size_t row = 0; row < 11; ++row)
        for (std::size_t c : {2u, 4u, 6u})
            EXPECT_EQ(t.capacities[row][c], kn.capacities[row][c]) << "the MPa columns stay";
    EXPECT_EQ(t.further[5][0], "RAU(t)");
    EXPECT_EQ(t.further[2][0], "RMN(t)");
    // CFB and SFT are forces too: in t with the other capacities.
    EXPECT_EQ(t.further[1], (std::array<std::string, 2>{"CFB(t)", "61.22"})) << "600 kN / 9.8";
    EXPECT_EQ(t.further[0], (std::array<std::string, 2>{"SFT(t)", "244.90"})) << "2400 kN / 9.8";
    // FMX 2400 kN: 244.90 t and 539.52 kips whatever the unit.
    EXPECT_EQ(t.maxima[7], (std::array<std::string, 5>{"FMX", "t", "244.90", "kips", "539.52"}));
    EXPECT_EQ(t.maxima[2][3], "ksi");
    EXPECT_EQ(t.maxima[0][0], "AMX");
    EXPECT_EQ(t.maxima[0][1], "m/s²");
    EXPECT_EQ(t.maxima[0][3], "ft/s²");
    EXPECT_EQ(t.maxima[9][0], "VMX");
}

// The Jc table is the summary turned on its side: its column i + 1 holds Jc i/10, which is summary
// row 10 - i.
TEST_F(CaseResultTablesTest, JcTableAgreesWithTheSummary)
{
    m_data.forceUnit = "t";
    const JcTableTexts jc = MakeJcTableTexts(m_data);
    const CaseSummaryTables summary = MakeSummaryTables(m_data);
    EXPECT_EQ(jc[0][0], "Case Jc");
    EXPECT_EQ(jc[1][0], "RSP(t)");
    EXPECT_EQ(jc[3][0], "RSU(t)");
    for (std::size_t i = 0; i <= 10; ++i) {
        SCOPED_TRACE(i);
        char header[8];
        // For example, i = 3 formats as "0.3" and is compared with summary row 7.
        std::snprintf(header, sizeof header, "%.1f", static_cast<double>(i) / 10.0);
        EXPECT_EQ(jc[0][i + 1], header);
        // Table rows 1 to 3 take the summary's force columns RSP, RMX and RSU, so both tables show
        // the same figures in the same unit.
        EXPECT_EQ(jc[1][i + 1], summary.capacities[10 - i][1]);
        EXPECT_EQ(jc[2][i + 1], summary.capacities[10 - i][3]);
        EXPECT_EQ(jc[3][i + 1], summary.capacities[10 - i][5]);
    }
}

// An English report's Jc table has an English title, a Chinese one its
// Chinese title.
TEST_F(CaseResultTablesTest, JcTableDrawsItsTitleInTheReportsLanguageAndNoLines)
{
    {
        LanguageScope chinese(kChinese);
        Canvas canvas(1200, 300);
        RecordingDC dc(canvas.painter, true);
        DrawJcTable(dc, m_data, {0, 0, 1200, 300});
        ASSERT_FALSE(dc.texts.empty());
        EXPECT_EQ(dc.texts[0].text, QString::fromUtf8("不同CASE Jc值计算的结果"));
    }
    LanguageScope english(kEnglish);
    Canvas canvas(1200, 300);
    RecordingDC dc(canvas.painter, true);
    DrawJcTable(dc, m_data, {0, 0, 1200, 300});
    ASSERT_FALSE(dc.texts.empty());
    EXPECT_EQ(dc.texts[0].text, QStringLiteral("CASE Capacities at Different Jc"));
    // x 600 is the middle of the 1200-wide rectangle.
    EXPECT_EQ(dc.texts[0].at, QPoint(600, 50));
    EXPECT_EQ(dc.texts[0].fontHeight, 50);
    EXPECT_NE(dc.FindText("Case Jc"), nullptr);
    // The cells print at height 25, half the title's 50.
    EXPECT_EQ(dc.FindText("3600.00")->fontHeight, 25);
    // The table is drawn with texts alone, with no ruled lines.
    EXPECT_TRUE(dc.lines.empty());
}

TEST_F(CaseResultTablesTest, SummaryCoversItsMarginAndTurnsItsText)
{
    for (const int language : {kEnglish, kChinese}) {
        LanguageScope scope(language);
        EXPECT_EQ(SummaryTitle().back(), ' ');
    }
    LanguageScope english(kEnglish);
    // 600 dpi; the page around the summary stays as it was.
    Canvas canvas(2000, 2400);
    canvas.image.setDotsPerMeterX(23622);
    canvas.image.setDotsPerMeterY(23622);
    // The painter is closed while the image is filled grey and reopened afterwards, so the grey
    // ground lies under whatever the summary draws.
    canvas.painter.end();
    canvas.image.fill(QColor(100, 100, 100));
    canvas.painter.begin(&canvas.image);
    RecordingDC dc(canvas.painter, true);
    ASSERT_EQ(dc.LogPixelsX(), 600);
    DrawResultSummary(dc, m_data, {200, 200, 1800, 2200});
    // Inside the rectangle the summary paints white; just outside it, at x 198 and y 198, the grey
    // stays.
    EXPECT_EQ(canvas.image.pixelColor(201, 1000), QColor(Qt::white));
    EXPECT_EQ(canvas.image.pixelColor(198, 1000), QColor(100, 100, 100));
    EXPECT_EQ(canvas.image.pixelColor(1000, 198), QColor(100, 100, 100)) << "a running header above stays";
    const DrawnText* title = dc.FindText("Case Result Summary ");
    ASSERT_NE(title, nullptr);
    // 5 s right of the edge, half way down; the column is 1600/16 wide, the
    // title half of it.
    EXPECT_EQ(title->at, QPoint(200 + 30, 200 + 2000 / 2));
    EXPECT_EQ(title->fontHeight, 1600 / 16 / 2);
    // The font still selected after drawing has the title's escapement, so the cell texts were
    // rotated as well.
    EXPECT_EQ(dc.GetFont().escapement, 900) << "the table texts run upward too";
    EXPECT_NE(dc.FindText("Jc=0.00"), nullptr);
    EXPECT_NE(dc.FindText("ksi"), nullptr);
}

TEST_F(CaseResultTablesTest, SummaryPictureForWord)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("22TARVEXCASE1.emf").toStdString();
    // The summary is saved as an EMF picture bounded by 550 × 750.
    ASSERT_TRUE(SaveResultSummaryEmf(m_data, path, {0, 0, 550, 750}));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 88 bytes is the smallest EMF header. Its bounds rectangle (left, top, right, bottom) sits at
    // byte offsets 8, 12, 16 and 20.
    ASSERT_GT(bytes.size(), 88);
    // The picture's drawn bounds (header, pixels) stay inside 550 x 750.
    const auto i32 = [&bytes](int at) {
        // Assembles a little-endian 32-bit integer from four bytes, as EMF stores them.
        return static_cast<int>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8
                                | static_cast<unsigned char>(bytes[at + 2]) << 16
                                | static_cast<unsigned char>(bytes[at + 3]) << 24);
    };
    EXPECT_GE(i32(8), 0);
    EXPECT_GE(i32(12), 0);
    EXPECT_LE(i32(16), 550);
    EXPECT_LE(i32(20), 750);
    // The cell texts stay text (UTF-16 in the records), not pixels.
    const QString jc = QStringLiteral("Jc=0.50");
    // The raw UTF-16 bytes of the string are searched for, so the label must appear in a text
    // record and not only as rendered pixels.
    EXPECT_TRUE(bytes.contains(QByteArray(reinterpret_cast<const char*>(jc.utf16()), jc.size() * 2)));

    // The folder "missing" does not exist, so the save reports failure and leaves no file behind.
    EXPECT_FALSE(SaveResultSummaryEmf(m_data, dir.filePath("missing/x.emf").toStdString(), {0, 0, 550, 750}));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/x.emf")));
}

} // namespace
