// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPrintPageSettings.h"

#include "HalfEmMeasurer.h"
#include "MessageSink.h"
#include "PageUnits.h"
#include "UiLanguageScope.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLPrinter;

std::string Print(const XMLDocument& doc)
{
    XMLPrinter printer;
    doc.Print(&printer);
    return printer.CStr();
}

// Settings with a value in every stored field that no preset has.
CPrintPageSettings Distinct()
{
    CPrintPageSettings s;
    // 86 Chinese characters: 258 bytes of UTF-8, the most of them the
    // 259-byte text of the page setup holds, kept whole.
    s.m_strHeader.clear();
    for (int i = 0; i < 86; ++i)
        s.m_strHeader += "桩";
    s.m_nHeaderChecked = 1;
    s.m_nHeaderPosition = 2;
    s.m_nHeaderHeight = 11;
    s.m_strHeaderFont = "黑体";
    s.m_strFooter = "Site & <Report> \"A\"";
    s.m_nFooterChecked = 0;
    s.m_nFooterPosition = 1;
    s.m_nFooterHeight = 7;
    s.m_strFooterFont = "Arial";
    s.m_nPageNumberChecked = 1;
    s.m_nPageNumberAlign = 0;
    s.m_nPageNumberFormat = 2;
    s.m_nStartNumber = -3;
    s.m_nLeftMargin = 21;
    s.m_nRightMargin = 22;
    s.m_nTopMargin = 23;
    s.m_nBottomMargin = 24;
    s.m_nGutterPosition = 1;
    s.m_nGutterWidth = 5;
    return s;
}

void ExpectStoredFieldsEqual(const CPrintPageSettings& a, const CPrintPageSettings& b)
{
    EXPECT_EQ(a.m_strHeader, b.m_strHeader);
    EXPECT_EQ(a.m_nHeaderChecked, b.m_nHeaderChecked);
    EXPECT_EQ(a.m_nHeaderPosition, b.m_nHeaderPosition);
    EXPECT_EQ(a.m_nHeaderHeight, b.m_nHeaderHeight);
    EXPECT_EQ(a.m_strHeaderFont, b.m_strHeaderFont);
    EXPECT_EQ(a.m_strFooter, b.m_strFooter);
    EXPECT_EQ(a.m_nFooterChecked, b.m_nFooterChecked);
    EXPECT_EQ(a.m_nFooterPosition, b.m_nFooterPosition);
    EXPECT_EQ(a.m_nFooterHeight, b.m_nFooterHeight);
    EXPECT_EQ(a.m_strFooterFont, b.m_strFooterFont);
    EXPECT_EQ(a.m_nPageNumberChecked, b.m_nPageNumberChecked);
    EXPECT_EQ(a.m_nPageNumberAlign, b.m_nPageNumberAlign);
    EXPECT_EQ(a.m_nPageNumberFormat, b.m_nPageNumberFormat);
    EXPECT_EQ(a.m_nStartNumber, b.m_nStartNumber);
    EXPECT_EQ(a.m_nLeftMargin, b.m_nLeftMargin);
    EXPECT_EQ(a.m_nRightMargin, b.m_nRightMargin);
    EXPECT_EQ(a.m_nTopMargin, b.m_nTopMargin);
    EXPECT_EQ(a.m_nBottomMargin, b.m_nBottomMargin);
    EXPECT_EQ(a.m_nGutterPosition, b.m_nGutterPosition);
    EXPECT_EQ(a.m_nGutterWidth, b.m_nGutterWidth);
}

// The element is read by option files already in the field: its names are
// exact, misspellings included, and a reload and second save must give the
// same bytes (otherwise every dialog close would rewrite the file).
TEST(CPrintPageSettingsTest, XmlRoundTripKeepsNamesAndBytes)
{
    LanguageScope english(kEnglish);
    CPrintPageSettings defaults;
    XMLDocument doc;
    XMLElement* root = doc.NewElement("CaseResConfig");
    doc.InsertEndChild(root);
    defaults.SaveToXml(&doc, root);
    EXPECT_EQ(Print(doc),
              "<CaseResConfig>\n"
              "    <PrintSettings>\n"
              "        <PageHeader>\n"
              "            <Content></Content>\n"
              "            <Checked>1</Checked>\n"
              "            <Position>0</Position>\n"
              "            <Height>3</Height>\n"
              "            <FontFamilyIndex>Times New Roman</FontFamilyIndex>\n"
              "        </PageHeader>\n"
              "        <PageFooter>\n"
              "            <Content></Content>\n"
              "            <Checked>1</Checked>\n"
              "            <Position>0</Position>\n"
              "            <Height>3</Height>\n"
              "            <FontFamilyIndex>Times New Roman</FontFamilyIndex>\n"
              "        </PageFooter>\n"
              "        <PageNumbers>\n"
              "            <Checked>1</Checked>\n"
              "            <HorizontalAlginment>2</HorizontalAlginment>\n"
              "            <PageNumberFormat>0</PageNumberFormat>\n"
              "            <StartNumber>1</StartNumber>\n"
              "        </PageNumbers>\n"
              "        <PageMargins>\n"
              "            <Left>10</Left>\n"
              "            <Right>10</Right>\n"
              "            <Top>10</Top>\n"
              "            <Bottom>10</Bottom>\n"
              "        </PageMargins>\n"
              "        <gutterSettings>\n"
              "            <GutterPosition>0</GutterPosition>\n"
              "            <GutterWidth>0</GutterWidth>\n"
              "        </gutterSettings>\n"
              "    </PrintSettings>\n"
              "</CaseResConfig>\n");

    // Every field through a file and back, over a preset that differs in
    // each of them.
    const CPrintPageSettings original = Distinct();
    XMLDocument first;
    XMLElement* firstRoot = first.NewElement("CaseResConfig");
    first.InsertEndChild(firstRoot);
    firstRoot->InsertEndChild(first.NewElement("Format"));
    original.SaveToXml(&first, firstRoot);
    const std::string saved = Print(first);

    XMLDocument reread;
    ASSERT_EQ(reread.Parse(saved.c_str()), tinyxml2::XML_SUCCESS);
    CPrintPageSettings loaded;
    loaded.SetPileDrivingDefaults();
    loaded.LoadFromXml(reread.RootElement());
    ExpectStoredFieldsEqual(loaded, original);
    EXPECT_EQ(loaded.m_strHeader.size(), 258u);

    // Saving again into the file it came from: one element, same bytes.
    loaded.SaveToXml(&reread, reread.RootElement());
    loaded.SaveToXml(&reread, reread.RootElement());
    EXPECT_EQ(Print(reread), saved);

    // A block that stood before other options moves to the end.
    XMLElement* again = reread.RootElement();
    again->InsertEndChild(reread.NewElement("Later"));
    loaded.SaveToXml(&reread, again);
    EXPECT_STREQ(again->LastChildElement()->Name(), "PrintSettings");
    EXPECT_EQ(again->FirstChildElement("PrintSettings")->NextSiblingElement("PrintSettings"), nullptr);
}

// A header or footer written into the settings file by hand, longer than
// the 259 bytes the page setup dialog takes (600 bytes of a Chinese footer
// pushed a report's figure off its page), is held to them when the file is
// read, at a whole character, and the engineer is told once, with the file
// named; a text the dialog could have taken is read whole.
TEST(CPrintPageSettingsTest, BandTextsLongerThanTheDialogTakesAreCutOnce)
{
    std::string chinese600;
    for (int i = 0; i < 200; ++i)
        chinese600 += "桩";
    std::string chinese258;
    for (int i = 0; i < 86; ++i)
        chinese258 += "桩";
    const struct {
        const char* name;
        int language;
        std::string header;
        std::string footer;
        std::string headerRead;
        std::string footerRead;
        std::string told;
    } cases[] = {
        {"a long Chinese footer", kEnglish, "Zephyr Lab", chinese600, "Zephyr Lab", chinese258,
         "The page footer text in /cfg/CaseResConfig.xml is longer than the 259 bytes the page setup takes; it is cut "
         "to them."},
        {"both long", kEnglish, std::string(260, 'h'), chinese600, std::string(259, 'h'), chinese258,
         "The page header and footer texts in /cfg/CaseResConfig.xml are longer than the 259 bytes the page setup "
         "takes; they are cut to them."},
        {"in Chinese", kChinese, chinese600, "", chinese258, "",
         "/cfg/CaseResConfig.xml 中的页眉文字超过页面设置可容纳的 259 字节，已截短。"},
        {"as long as the dialog takes", kEnglish, std::string(259, 'h'), chinese258, std::string(259, 'h'),
         chinese258, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageScope language(c.language);
        CPrintPageSettings written;
        written.m_strHeader = c.header;
        written.m_strFooter = c.footer;
        XMLDocument doc;
        XMLElement* root = doc.NewElement("CaseResConfig");
        doc.InsertEndChild(root);
        written.SaveToXml(&doc, root);

        RecordingMessageSink sink;
        CPrintPageSettings read;
        read.LoadFromXml(root, "/cfg/CaseResConfig.xml");
        EXPECT_EQ(read.m_strHeader, c.headerRead);
        EXPECT_EQ(read.m_strFooter, c.footerRead);
        if (c.told.empty()) {
            EXPECT_EQ(sink.count(), 0u);
        } else {
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].text, c.told);
        }
    }
}

// What a file leaves out keeps the preset; what a present group leaves
// out reads as empty or 0.
TEST(CPrintPageSettingsTest, LoadFillsMissingValuesByGroup)
{
    LanguageScope english(kEnglish);
    const CPrintPageSettings preset;
    struct Case {
        const char* name;
        const char* xml;
        void (*check)(const CPrintPageSettings&, const CPrintPageSettings& preset);
    };
    const Case cases[] = {
        {"no PrintSettings", "<R><Other/></R>",
         [](const CPrintPageSettings& s, const CPrintPageSettings& p) { ExpectStoredFieldsEqual(s, p); }},
        {"header with only its content",
         "<R><PrintSettings><PageHeader><Content>Pile test</Content></PageHeader></PrintSettings></R>",
         [](const CPrintPageSettings& s, const CPrintPageSettings& p) {
             EXPECT_EQ(s.m_strHeader, "Pile test");
             EXPECT_EQ(s.m_nHeaderChecked, 0);
             EXPECT_EQ(s.m_nHeaderPosition, 0);
             EXPECT_EQ(s.m_nHeaderHeight, 0);
             EXPECT_EQ(s.m_strHeaderFont, "");
             EXPECT_EQ(s.m_nFooterHeight, p.m_nFooterHeight);
             EXPECT_EQ(s.m_strFooterFont, p.m_strFooterFont);
             EXPECT_EQ(s.m_nLeftMargin, p.m_nLeftMargin);
         }},
        {"numbers with blanks around",
         "<R><PrintSettings><PageMargins><Left> 20</Left><Right>12 </Right><Bottom> 7</Bottom>"
         "</PageMargins></PrintSettings></R>",
         [](const CPrintPageSettings& s, const CPrintPageSettings& p) {
             EXPECT_EQ(s.m_nLeftMargin, 20);
             EXPECT_EQ(s.m_nRightMargin, 12);
             EXPECT_EQ(s.m_nTopMargin, 0);
             EXPECT_EQ(s.m_nBottomMargin, 7);
             EXPECT_EQ(s.m_nHeaderHeight, p.m_nHeaderHeight);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XMLDocument doc;
        ASSERT_EQ(doc.Parse(c.xml), tinyxml2::XML_SUCCESS);
        CPrintPageSettings s;
        s.LoadFromXml(doc.RootElement());
        c.check(s, preset);
    }
    CPrintPageSettings s;
    s.LoadFromXml(nullptr);
    ExpectStoredFieldsEqual(s, preset);
    s.SaveToXml(nullptr, nullptr);
}

// A margin read up to its unit ("12mm" as 12), a word or an empty value as
// 0, or "2,5" as 2 is another page than the engineer set: the file's page
// settings are not used at all, and the file, the field and its text are
// named.
TEST(CPrintPageSettingsTest, AValueThatIsNoWholeNumberKeepsThePreset)
{
    LanguageScope english(kEnglish);
    const CPrintPageSettings preset;
    const std::pair<const char*, const char*> cases[] = {
        {"<Left>20</Left><Right>12mm</Right>", "Right \"12mm\" is no whole number"},
        {"<Left>2,5</Left>", "Left \"2,5\" is no whole number"},
        {"<Left>abc</Left>", "Left \"abc\" is no whole number"},
        {"<Top></Top>", "Top is empty where the file states a number"},
        {"<Bottom>7.5</Bottom>", "Bottom \"7.5\" is no whole number"},
    };
    for (const auto& [margins, told] : cases) {
        SCOPED_TRACE(margins);
        XMLDocument doc;
        const std::string xml =
            std::string("<R><PrintSettings><PageMargins>") + margins + "</PageMargins></PrintSettings></R>";
        ASSERT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        RecordingMessageSink sink;
        CPrintPageSettings s;
        EXPECT_FALSE(s.LoadFromXml(doc.RootElement(), "/cfg/CaseResConfig.xml"));
        ExpectStoredFieldsEqual(s, preset);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, "The page settings in /cfg/CaseResConfig.xml are not used: " + std::string(told)
                                               + ". The default page settings are used.");
    }
}

TEST(CPrintPageSettingsTest, Presets)
{
    struct Row {
        const char* name;
        void (CPrintPageSettings::*apply)();
        int headerShown, headerHeight, footerHeight, pageNumbers, margin;
        float lines;
    };
    const Row rows[] = {
        {"defaults", &CPrintPageSettings::SetDefaults, 1, 3, 3, 1, 10, 44.0f},
        {"report", &CPrintPageSettings::SetReportDefaults, 1, 9, 8, 1, 13, 44.0f},
        {"pile driving", &CPrintPageSettings::SetPileDrivingDefaults, 0, 9, 8, 0, 13, 49.0f},
    };
    for (const int language : {kEnglish, kChinese}) {
        LanguageScope scope(language);
        const std::string font = language == kEnglish ? "Times New Roman" : "宋体";
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.name) + (language == kEnglish ? " en" : " zh"));
            CPrintPageSettings s = Distinct();
            s.m_nFooterExtraDistance = 4;
            s.m_nHeaderExtraDistance = -1;
            s.m_nLayoutMode = 0;
            s.m_fLinesPerPage = 1.0f;
            s.m_fCharsPerLine = 1.0f;
            s.m_nLayoutExtra = 9;
            (s.*r.apply)();
            EXPECT_EQ(s.m_strHeader, "");
            EXPECT_EQ(s.m_strFooter, "");
            EXPECT_EQ(s.m_nHeaderChecked, r.headerShown);
            EXPECT_EQ(s.m_nHeaderPosition, 0);
            EXPECT_EQ(s.m_nFooterPosition, 0);
            EXPECT_EQ(s.m_nHeaderHeight, r.headerHeight);
            EXPECT_EQ(s.m_nFooterChecked, 1);
            EXPECT_EQ(s.m_nFooterHeight, r.footerHeight);
            EXPECT_EQ(s.m_strHeaderFont, font);
            EXPECT_EQ(s.m_strFooterFont, font);
            EXPECT_EQ(s.m_nPageNumberChecked, r.pageNumbers);
            EXPECT_EQ(s.m_nPageNumberAlign, 2);
            EXPECT_EQ(s.m_nPageNumberFormat, 0);
            EXPECT_EQ(s.m_nStartNumber, 1);
            EXPECT_EQ(s.m_nLeftMargin, r.margin);
            EXPECT_EQ(s.m_nRightMargin, r.margin);
            EXPECT_EQ(s.m_nTopMargin, r.margin);
            EXPECT_EQ(s.m_nBottomMargin, r.margin);
            EXPECT_EQ(s.m_nGutterPosition, 0);
            EXPECT_EQ(s.m_nGutterWidth, 0);
            EXPECT_EQ(s.m_nLayoutMode, 2);
            EXPECT_EQ(s.m_fLinesPerPage, r.lines);
            EXPECT_EQ(s.m_fCharsPerLine, 39.0f);
            EXPECT_EQ(s.m_nLayoutExtra, 0);
            // The pile-driving preset leaves the extra distances alone.
            const bool kept = r.apply == &CPrintPageSettings::SetPileDrivingDefaults;
            EXPECT_EQ(s.m_nFooterExtraDistance, kept ? 4 : 0);
            EXPECT_EQ(s.m_nHeaderExtraDistance, kept ? -1 : 0);
        }
    }
}

TEST(CPrintPageSettingsTest, BandFontSizesAndPageNumbers)
{
    // Whole or half points, the whole one when the size lies between
    // them, never below 5 pt.
    const std::pair<int, float> sizes[] = {{0, 14.0f}, {1, 5.0f}, {3, 5.0f}, {8, 5.5f}, {9, 6.5f},
                                           {14, 10.5f}, {15, 11.0f}};
    for (const auto& [mm, pt] : sizes) {
        SCOPED_TRACE(mm);
        EXPECT_EQ(FontSizeForBandHeight(mm), pt);
    }

    struct Number {
        int language, format, start, index;
        const char* text;
    };
    const Number numbers[] = {{kChinese, 2, 1, 0, "第1页"},         {kEnglish, 2, 1, 0, "Page 1"},
                              {kChinese, 3, 1, 0, "第1页 共7页"},   {kEnglish, 3, 1, 0, "Page 1 of 7"},
                              {kEnglish, 0, 1, 0, "1"},             {kEnglish, 1, 1, 4, "-5-"},
                              {kEnglish, 7, 0, 12, "12"},           {kEnglish, 0, -1, 0, "-1"},
                              {kChinese, 2, 5, 95, "第100页"}};
    CPrintPageSettings s;
    for (const Number& n : numbers) {
        SCOPED_TRACE(n.text);
        const LanguageScope language(n.language);
        s.m_nPageNumberFormat = n.format;
        s.m_nStartNumber = n.start;
        EXPECT_EQ(s.FormatPageNumber(n.index, 7), n.text);
    }
}

TEST(CPrintPageSettingsTest, UnitConversions)
{
    EXPECT_NEAR(MmToPoints(13.0), 36.859, 0.001);
    EXPECT_NEAR(CmToPoints(1.0), 28.353, 0.001);
    EXPECT_DOUBLE_EQ(PointsToCm(28.3527), 1.0);
    EXPECT_DOUBLE_EQ(PointsToMm(36.859), 13.0);
    EXPECT_DOUBLE_EQ(PointsToMm(1.0), 0.0);
    EXPECT_DOUBLE_EQ(PixelsToPoints(96.0), 72.0);
    EXPECT_DOUBLE_EQ(PointsToPixels(72.0), 96.0);
    EXPECT_DOUBLE_EQ(MmToPixels(25.4), 96.0);
    EXPECT_DOUBLE_EQ(PixelsToMm(96.0), 25.0);
    EXPECT_DOUBLE_EQ(PixelsToMm(-96.0), -25.0);
}

// Word reports take the page's geometry from here; the footer band exists
// for page numbers alone.
TEST(CPrintPageSettingsTest, WordPageLayout)
{
    CPrintPageSettings s;
    s.SetReportDefaults();
    s.m_nTopMargin = 20;
    s.m_nBottomMargin = 15;
    s.m_nFooterExtraDistance = -1;
    s.m_nHeaderExtraDistance = 6;
    s.m_nLayoutExtra = 77;
    CWordPageLayout layout;
    layout.m_fPageHeight = 100.0f;
    layout.m_fPageWidth = 50.0f;
    s.ToWordPageLayout(layout);
    EXPECT_NEAR(layout.m_fLeftMargin, 36.859f, 0.001f);
    EXPECT_NEAR(layout.m_fRightMargin, 36.859f, 0.001f);
    EXPECT_NEAR(layout.m_fTopMargin, 56.705f, 0.001f);
    EXPECT_NEAR(layout.m_fBottomMargin, 42.529f, 0.001f);
    EXPECT_NEAR(layout.m_fHeaderDistance, 25.517f, 0.001f);
    EXPECT_NEAR(layout.m_fFooterDistance, 22.682f, 0.001f);
    EXPECT_NEAR(layout.m_fFooterExtent, 22.682f, 0.001f);
    EXPECT_NEAR(layout.m_fHeaderExtent, 17.012f, 0.001f);
    EXPECT_EQ(layout.m_fPageHeight, 100.0f);
    EXPECT_EQ(layout.m_fPageWidth, 50.0f);
    EXPECT_EQ(layout.m_bHeader, 0);
    EXPECT_EQ(layout.m_bFooter, 1);
    EXPECT_EQ(layout.m_nLayoutMode, 2);
    EXPECT_EQ(layout.m_fLinesPerPage, 44.0f);
    EXPECT_EQ(layout.m_fCharsPerLine, 39.0f);
    EXPECT_EQ(layout.m_nReserved, 77);

    s.m_strHeader = "H";
    s.m_nPageNumberChecked = 0;
    s.ToWordPageLayout(layout);
    EXPECT_EQ(layout.m_bHeader, 1);
    EXPECT_EQ(layout.m_bFooter, 0);
}

TEST(CPrintPageSettingsTest, BandExtents)
{
    const HalfEmMeasurer fake;
    CPrintPageSettings s;
    s.m_strHeader = "Header";
    s.m_nHeaderChecked = 1;
    s.m_nHeaderHeight = 0;
    // 14 pt = 18.67 px, asked for as 19 px; the line is 23.75 px, taken
    // as 23 px = 6 mm; the band is that line alone.
    EXPECT_EQ(s.GetHeaderExtentMm(fake), 6);
    // 9 mm: 6.5 pt = 8.67 -> 9 px, a line of 11.25 px taken as 11 px,
    // 2.9 mm counted as 2 mm, below the 9 mm.
    s.m_nHeaderHeight = 9;
    EXPECT_EQ(s.GetHeaderExtentMm(fake), 11);
    s.m_nHeaderChecked = 0;
    EXPECT_EQ(s.GetHeaderExtentMm(fake), 0);

    s.m_strFooter.clear();
    s.m_nFooterHeight = 9;
    s.m_nPageNumberChecked = 1;
    EXPECT_EQ(s.GetFooterExtentMm(fake), 11);
    s.m_nPageNumberChecked = 0;
    EXPECT_EQ(s.GetFooterExtentMm(fake), 0);
    EXPECT_EQ(s.GetPrintableWidthMm(), 190);
    // A gutter on the left narrows the text by its width, one at the top
    // does not.
    s.m_nGutterWidth = 10;
    s.m_nGutterPosition = 0;
    EXPECT_EQ(s.GetPrintableWidthMm(), 180);
    s.m_nGutterPosition = 1;
    EXPECT_EQ(s.GetPrintableWidthMm(), 190);
}

// The footer text and the page number share one line: the blanks must put
// the right-hand item against the right edge (within one blank) and a
// centred one on the centre, and never ask for a negative run.
TEST(CPrintPageSettingsTest, SplitFooterLine)
{
    const HalfEmMeasurer fake;
    CPrintPageSettings s;
    s.m_strFooter = "Footer";
    s.m_nFooterChecked = 1;
    s.m_nFooterHeight = 9;
    s.m_nPageNumberChecked = 1;
    s.m_nPageNumberFormat = 0;
    s.m_nStartNumber = 1;
    // 9 mm / 3 = 3 mm = 11.34 px: every character 5.67 px; the line
    // (190 mm) is 718.1 px.
    const double blank = MmToPixels(3.0) * 0.5;
    const double line = MmToPixels(190.0);
    const double number = 3 * blank; // page 101 measures the number
    const double footer = 6 * blank;
    std::string lead, gap;

    // Footer right, number left: nothing before the number, and the
    // footer ends at the right edge. 718.1 - 6 - 3 characters = 117 blanks.
    s.m_nFooterPosition = 2;
    s.m_nPageNumberAlign = 0;
    ASSERT_TRUE(s.SplitFooterLine(lead, gap, fake));
    EXPECT_EQ(lead, "");
    EXPECT_EQ(gap.size(), 117u);

    struct Case {
        int footer, number;
        double leftItem, rightItem;
        bool centredRight;
    };
    const Case cases[] = {
        {0, 2, footer, number, false},
        {2, 0, number, footer, false},
        {0, 1, footer, number, true},
        {1, 0, number, footer, true},
        {1, 2, footer, number, false},
        {2, 1, number, footer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.footer) + " " + std::to_string(c.number));
        s.m_nFooterPosition = c.footer;
        s.m_nPageNumberAlign = c.number;
        ASSERT_TRUE(s.SplitFooterLine(lead, gap, fake));
        const double before = static_cast<double>(lead.size()) * blank;
        const double rightStart = before + c.leftItem + static_cast<double>(gap.size()) * blank;
        const double target = c.centredRight ? (line - c.rightItem) / 2.0 : line - c.rightItem;
        // Both runs are cut to whole blanks: after a centred left item
        // the right one may fall short by up to two.
        const bool leftCentred = std::min(c.footer, c.number) == 1;
        EXPECT_LE(rightStart, target + 1e-6);
        EXPECT_GT(rightStart + (leftCentred ? 2.0 : 1.0) * blank, target);
        if (leftCentred) {
            // The left item is centred.
            EXPECT_LE(before, (line - c.leftItem) / 2.0 + 1e-6);
            EXPECT_GT(before + blank, (line - c.leftItem) / 2.0);
        } else {
            EXPECT_EQ(lead, "");
        }
    }

    // A printed page knows its number: page 7 (one character) ends at the
    // right edge after a footer on the left, not where page 101 would.
    // 718.1 px - 6 - 1 characters = 119 blanks.
    s.m_nFooterPosition = 0;
    s.m_nPageNumberAlign = 2;
    ASSERT_TRUE(s.SplitFooterLine(lead, gap, fake, 0.0, "7"));
    EXPECT_EQ(lead, "");
    EXPECT_EQ(gap.size(), 119u);

    // A footer wider than the line: the gap is empty, never negative.
    s.m_nFooterPosition = 0;
    s.m_nPageNumberAlign = 2;
    s.m_strFooter = std::string(200, 'W');
    ASSERT_TRUE(s.SplitFooterLine(lead, gap, fake));
    EXPECT_EQ(gap, "");
    EXPECT_EQ(lead, "");

    // No shared line: same position, footer or numbers off.
    s.m_strFooter = "Footer";
    lead = gap = "x";
    s.m_nPageNumberAlign = 0;
    EXPECT_FALSE(s.SplitFooterLine(lead, gap, fake));
    EXPECT_EQ(lead + gap, "");
    s.m_nPageNumberAlign = 2;
    s.m_nPageNumberChecked = 0;
    EXPECT_FALSE(s.SplitFooterLine(lead, gap, fake));
    s.m_nPageNumberChecked = 1;
    s.m_strFooter.clear();
    EXPECT_FALSE(s.SplitFooterLine(lead, gap, fake));
}

} // namespace

// A footer text longer than its line breaks between words into lines that
// leave the page number its room on the line it shares, never through the
// number. Every character is 2 mm wide here, so the 190 mm line holds 95;
// the number is measured as "101" with two blanks: 5 characters. Sixty
// words of five letters (six with the blank) fill 15 a line in 90
// characters, 7 in 45, 14 in 85 and 16 in 95.
TEST(CPrintPageSettingsTest, WrapFooterLeavesTheNumberItsRoom)
{
    const HalfEmMeasurer fake;
    const double px = MmToPixels(4.0);
    CPrintPageSettings s;
    s.m_nFooterChecked = 1;
    s.m_nPageNumberFormat = 0;
    s.m_nStartNumber = 1;
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += (i > 0 ? " w" : "w") + std::to_string(1000 + i);
    s.m_strFooter = text;
    struct Case {
        const char* name;
        int numbers, footer, number;
        int room; // characters
        std::size_t lines;
    };
    const Case cases[] = {
        {"footer left, number right", 1, 0, 2, 90, 4},   {"footer right, number left", 1, 2, 0, 90, 4},
        {"number centred", 1, 0, 1, 45, 9},              {"footer centred, number right", 1, 1, 2, 85, 5},
        {"both at one place", 1, 2, 2, 90, 4},           {"no page numbers", 0, 0, 2, 95, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.m_nPageNumberChecked = c.numbers;
        s.m_nFooterPosition = c.footer;
        s.m_nPageNumberAlign = c.number;
        const std::vector<std::string> lines = s.WrapFooter(fake, px);
        EXPECT_EQ(lines.size(), c.lines);
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(static_cast<int>(line.size()), c.room) << line;
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined, text) << "broken only at blanks, nothing lost";
    }

    // A short text stays one line; a footer that is not printed has none.
    s.m_nPageNumberChecked = 1;
    s.m_strFooter = "Checked by QA";
    EXPECT_EQ(s.WrapFooter(fake, px), std::vector<std::string>{"Checked by QA"});
    s.m_nFooterChecked = 0;
    EXPECT_TRUE(s.WrapFooter(fake, px).empty());

    // Chinese breaks between any two characters; a word longer than the
    // line between its letters.
    s.m_nFooterChecked = 1;
    s.m_nFooterPosition = 0;
    s.m_nPageNumberAlign = 2;
    std::string chinese;
    for (int i = 0; i < 100; ++i)
        chinese += "检";
    s.m_strFooter = chinese;
    std::vector<std::string> lines = s.WrapFooter(fake, px);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 90u * 3u);
    s.m_strFooter = std::string(100, 'W');
    lines = s.WrapFooter(fake, px);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(90, 'W'));
    EXPECT_EQ(lines[1], std::string(10, 'W'));
}
