// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CIntergrityPrintContent.h"
#include "CPileDrivingPrintContent.h"

#include "CPrintPageSettings.h"
#include "MessageSink.h"
#include "SettingsFile.h"
#include "UiLanguageScope.h"

#include "../files/ScratchFolder.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <vector>

namespace {

using scratch::ReadText;
using scratch::ScratchFolder;
using scratch::WriteText;

// Names of the element's children, in document order.
std::vector<std::string> ChildNames(const tinyxml2::XMLElement* e)
{
    std::vector<std::string> names;
    // Follows element siblings only, so text and comment nodes between children are skipped; an
    // element without child elements gives an empty vector, and e itself must not be null.
    for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
        names.push_back(c->Name());
    return names;
}

// A flag pattern that differs from every default and holds values other
// than 0 and 1, which are kept as they are.
template <std::size_t N> std::array<int, N> Pattern()
{
    std::array<int, N> flags{};
    for (std::size_t i = 0; i < N; ++i)
        flags[i] = i % 3 == 0 ? 0 : static_cast<int>(i) + 1;
    return flags;
}

// scratch is declared before dir, so the folder already exists when dir is built from its path
// with a trailing slash, which the tests join file names onto.
struct Folder {
    ScratchFolder scratch;
    std::string dir = scratch.path() + "/";
};

TEST(CPrintContentTest, IntegrityFirstSaveWritesTheFileInOrderAndReadsBack)
{
    Folder f;
    CPrintPageSettings pages;
    // The page settings start from the report preset; Save writes them into the PrintSettings
    // element beside the content options.
    pages.SetReportDefaults();
    CIntergrityPrintContent options(&pages, f.dir);
    EXPECT_FALSE(options.Load()); // no file yet
    options.m_nFlags = Pattern<CIntergrityPrintContent::kFlagCount>();
    options.m_nReportStyle = 1;
    options.m_nBitmapFormat = 3;
    pages.m_nLeftMargin = 21;
    ASSERT_TRUE(options.Save());

    const std::string text = ReadText(f.dir + "IntergrityPrintConfig.xml");
    // rfind with position 0 can only match at the start, so this checks that the file opens with
    // exactly this declaration, a newline and the root element.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CaseResConfig>\n", 0), 0u) << text;
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = doc.FirstChildElement("CaseResConfig");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"PrintSettings", "IntergrityContent"}));
    const tinyxml2::XMLElement* content = root->FirstChildElement("IntergrityContent");
    // The element names and their order on a first save; a resave of an existing file reorders
    // them, as the resave test shows.
    EXPECT_EQ(ChildNames(content), (std::vector<std::string>{"ProjectOption", "PileOption", "ResultParameter",
                                                             "ResultCurve", "ReportStyle", "BitmapForamt"}));
    EXPECT_EQ(ChildNames(content->FirstChildElement("PileOption")),
              (std::vector<std::string>{"printPileName", "printLE", "printDeltaT", "printAR", "printWC"}));
    // Pattern gives index 23 the value 24, since 23 is not a multiple of 3, so this pins
    // printTopOrRise to flag index 23 and shows the number is written as it was set.
    EXPECT_STREQ(content->FirstChildElement("ResultCurve")->FirstChildElement("printTopOrRise")->GetText(), "24");

    CPrintPageSettings other;
    other.m_nLeftMargin = 99;
    // A second page object with a different margin shows that Load writes the stored page settings
    // into the CPrintPageSettings it was given, not only the options.
    CIntergrityPrintContent loaded(&other, f.dir);
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.m_nFlags, options.m_nFlags);
    EXPECT_EQ(loaded.m_nReportStyle, 1);
    EXPECT_EQ(loaded.m_nBitmapFormat, 3);
    EXPECT_EQ(other.m_nLeftMargin, 21);
}

TEST(CPrintContentTest, PileDrivingRoundTripRestoresFlagsAndItsOwnStyle)
{
    Folder f;
    CPrintPageSettings pages;
    CPileDrivingPrintContent options(&pages, f.dir);
    options.m_nFlags = Pattern<CPileDrivingPrintContent::kFlagCount>();
    options.m_nDrivingReportStyle = 2;
    options.m_nBitmapFormat = 1;
    options.m_nRowsPerPage = 12; // not stored
    ASSERT_TRUE(options.Save());

    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile((f.dir + "PileDrivingPrintConfig.xml").c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* content = doc.RootElement()->FirstChildElement("PileDrivingContent");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(ChildNames(content), (std::vector<std::string>{"ProjectOption", "ResultOption", "ResultCurve",
                                                             "ReportStyle", "BitmapForamt"}));
    // printMergeCurve is the last element written in the curve section.
    EXPECT_EQ(ChildNames(content->FirstChildElement("ResultCurve")).back(), "printMergeCurve");

    CPileDrivingPrintContent loaded(&pages, f.dir);
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.m_nFlags, options.m_nFlags);
    EXPECT_EQ(loaded.m_nDrivingReportStyle, 2);
    // The driving style comes back as 2 while m_nReportStyle stays 0, so only the driving style is
    // restored from the file.
    EXPECT_EQ(loaded.m_nReportStyle, 0);
    EXPECT_EQ(loaded.m_nBitmapFormat, 1);
    // 37 is what a freshly built object holds, because the 12 set before saving never reaches the
    // file.
    EXPECT_EQ(loaded.m_nRowsPerPage, 37);
}

TEST(CPrintContentTest, ResaveMovesSectionsToTheEndAndKeepsUnknownElements)
{
    Folder f;
    const std::string path = f.dir + "IntergrityPrintConfig.xml";
    CPrintPageSettings pages;
    CIntergrityPrintContent options(&pages, f.dir);
    ASSERT_TRUE(options.Save());
    // An element the program does not know, inside the content element.
    std::string text = ReadText(path);
    // A replace of length 0 inserts the element just before ProjectOption without removing
    // anything.
    text.replace(text.find("<ProjectOption>"), 0, "<Extra>x</Extra>");
    WriteText(path, text);
    options.m_nFlags[CIntergrityPrintContent::printReviewer] = 1;
    // The second save rewrites the existing file: the unknown element, ReportStyle and
    // BitmapForamt keep their places, while the four flag sections are written again at the end
    // with the new values.
    ASSERT_TRUE(options.Save());

    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* content = doc.RootElement()->FirstChildElement("IntergrityContent");
    EXPECT_EQ(ChildNames(content), (std::vector<std::string>{"Extra", "ReportStyle", "BitmapForamt", "ProjectOption",
                                                             "PileOption", "ResultParameter", "ResultCurve"}));
    EXPECT_STREQ(content->FirstChildElement("ProjectOption")->FirstChildElement("printReviewer")->GetText(), "1");
    // The root still holds just its two sections; the resave adds no second copy of either.
    EXPECT_EQ(ChildNames(doc.RootElement()), (std::vector<std::string>{"PrintSettings", "IntergrityContent"}));
}

TEST(CPrintContentTest, MissingFlagReadsOffAndMissingSectionKeepsItsFlags)
{
    Folder f;
    const std::string path = f.dir + "IntergrityPrintConfig.xml";
    // A hand-written file with only the content element: no PrintSettings, no PileOption or
    // ResultParameter, an empty ResultCurve and no ReportStyle or BitmapForamt.
    WriteText(path, "<?xml version=\"1.0\"?><CaseResConfig><IntergrityContent>"
                    "<ProjectOption><printProject>1</printProject></ProjectOption>"
                    "<ResultCurve/></IntergrityContent></CaseResConfig>");
    CPrintPageSettings pages;
    CIntergrityPrintContent options(&pages, f.dir);
    options.m_nFlags.fill(7);
    options.m_nReportStyle = 1;
    // Load still succeeds on this partial file; the flags set to 7 beforehand show which ones it
    // overwrote.
    ASSERT_TRUE(options.Load());
    using F = CIntergrityPrintContent;
    EXPECT_EQ(options.m_nFlags[F::printProject], 1);
    EXPECT_EQ(options.m_nFlags[F::printTestUnit], 0);   // section present, flag missing
    EXPECT_EQ(options.m_nFlags[F::printFZV], 0);        // empty section
    EXPECT_EQ(options.m_nFlags[F::printPileName], 7);   // section missing
    EXPECT_EQ(options.m_nFlags[F::printBeta], 7);
    EXPECT_EQ(options.m_nReportStyle, 0);               // missing ReportStyle reads 0
}

// A damaged options file is not read: it is kept aside as ".bad" with its
// bytes, said once, and the defaults are used; the next save writes a new
// file in its place.
TEST(CPrintContentTest, DamagedOptionsFileIsKeptAsideAndSaid)
{
    // Four kinds of damage: a wrong root element, XML cut off before its closing tags, an empty
    // file, and bytes that are not XML; the two-argument string constructor keeps the leading zero
    // byte at which a plain literal would end.
    const std::vector<std::string> damaged = {
        "<?xml version=\"1.0\"?><Other><IntergrityContent/></Other>",
        "<CaseResConfig><IntergrityContent>", // not well formed
        "",
        std::string("\x00\xff\x13garbage", 10),
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes);
        Folder f;
        // Each message is said once; forgetting what was said lets every case expect exactly one
        // message of its own.
        settingsfile::ForgetSaid();
        RecordingMessageSink sink;
        const std::string path = f.dir + "IntergrityPrintConfig.xml";
        WriteText(path, bytes);
        CPrintPageSettings pages;
        // The pages start from the pile-driving preset so the checks below can see them replaced
        // by the report preset when the file is refused.
        pages.SetPileDrivingDefaults();
        CIntergrityPrintContent options(&pages, f.dir);
        options.m_nFlags.fill(5);
        EXPECT_FALSE(options.Load());
        // The option flags are left as they were before Load, not reset.
        EXPECT_EQ(options.m_nFlags[0], 5);
        CPrintPageSettings preset;
        preset.SetReportDefaults();
        EXPECT_EQ(pages.m_nLeftMargin, preset.m_nLeftMargin);
        EXPECT_EQ(pages.m_fLinesPerPage, preset.m_fLinesPerPage);
        // The damaged file is kept under the same name plus .bad, holding exactly the bytes it
        // had.
        EXPECT_EQ(ReadText(path + ".bad"), bytes);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_NE(sink.messages()[0].text.find(path), std::string::npos) << sink.messages()[0].text;
        EXPECT_NE(sink.messages()[0].text.find("IntergrityPrintConfig.xml.bad"), std::string::npos);
        // Save writes a fresh file where the damaged one stood, and a new object reads the kept
        // flags back from it.
        ASSERT_TRUE(options.Save());
        CIntergrityPrintContent reread(&pages, f.dir);
        EXPECT_TRUE(reread.Load());
        EXPECT_EQ(reread.m_nFlags[0], 5);
    }
}

// Page settings that leave no page, however they got into the file, are
// refused with a message naming it; the defaults stay.
TEST(CPrintContentTest, PageSettingsThatLeaveNoPageAreRefused)
{
    struct Case {
        const char* name;
        int left, right, top, bottom, gutter;
    };
    // Each case stores values that leave no printable area; Save accepts them, and only Load
    // refuses them.
    const Case cases[] = {
        {"negative margin", -5, 20, 20, 20, 0},
        {"margins wider than the sheet", 120, 100, 20, 20, 0},
        {"gutter filling the width", 20, 20, 20, 20, 170},
        {"margins taller than the sheet", 20, 20, 150, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        {
            CPrintPageSettings written;
            written.SetReportDefaults();
            written.m_nLeftMargin = c.left;
            written.m_nRightMargin = c.right;
            written.m_nTopMargin = c.top;
            written.m_nBottomMargin = c.bottom;
            written.m_nGutterWidth = c.gutter;
            CIntergrityPrintContent options(&written, f.dir);
            ASSERT_TRUE(options.Save());
        }
        RecordingMessageSink sink;
        // pages is built without a preset, yet ends up equal to the report preset: the refused
        // values are replaced by that preset rather than left at their construction values.
        CPrintPageSettings pages;
        CIntergrityPrintContent options(&pages, f.dir);
        // The return value is not checked; only the page settings and the message are.
        options.Load();
        CPrintPageSettings preset;
        preset.SetReportDefaults();
        EXPECT_EQ(pages.m_nLeftMargin, preset.m_nLeftMargin);
        EXPECT_EQ(pages.m_nRightMargin, preset.m_nRightMargin);
        EXPECT_EQ(pages.m_nTopMargin, preset.m_nTopMargin);
        EXPECT_EQ(pages.m_nBottomMargin, preset.m_nBottomMargin);
        EXPECT_EQ(pages.m_nGutterWidth, preset.m_nGutterWidth);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_NE(sink.messages()[0].text.find(f.dir + "IntergrityPrintConfig.xml"), std::string::npos)
            << sink.messages()[0].text;
    }
}

// The settings folder is made by the first save; a save that cannot be
// written fails and says why once.
TEST(CPrintContentTest, SaveMakesTheFolderOrSaysWhyItCannot)
{
    Folder f;
    CPrintPageSettings pages;
    // An empty folder path gives Save nowhere to write, so it fails.
    EXPECT_FALSE(CIntergrityPrintContent(&pages, "").Save());
    // Save creates every missing folder on the path, two levels here.
    EXPECT_TRUE(CPileDrivingPrintContent(&pages, f.dir + "new/settings/").Save());
    EXPECT_TRUE(std::filesystem::is_regular_file(f.dir + "new/settings/PileDrivingPrintConfig.xml"));

    settingsfile::ForgetSaid();
    RecordingMessageSink sink;
    WriteText(f.dir + "plain", "a file where a folder should be");
    // plain is a file, so no folder can be made beneath it; the second identical failure adds no
    // message, because each path is reported only once.
    EXPECT_FALSE(CPileDrivingPrintContent(&pages, f.dir + "plain/tarvex/").Save());
    EXPECT_FALSE(CPileDrivingPrintContent(&pages, f.dir + "plain/tarvex/").Save());
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find(f.dir + "plain/tarvex/PileDrivingPrintConfig.xml"), std::string::npos)
        << sink.messages()[0].text;

    // A folder standing where the file should be makes both Save and Load fail, and Load does not
    // move it aside the way it does a damaged file.
    std::filesystem::create_directory(f.dir + "PileDrivingPrintConfig.xml");
    EXPECT_FALSE(CPileDrivingPrintContent(&pages, f.dir).Save());
    EXPECT_FALSE(CPileDrivingPrintContent(&pages, f.dir).Load());
    EXPECT_TRUE(std::filesystem::is_directory(f.dir + "PileDrivingPrintConfig.xml"));
}

TEST(CPrintContentTest, ResetDefaultsTakesTheKindsPagePreset)
{
    CPrintPageSettings pages;
    CPrintPageSettings drivingPreset;
    drivingPreset.SetPileDrivingDefaults();
    CPileDrivingPrintContent driving(&pages, "");
    // With every flag cleared, ResetDefaults must turn printMergeCurve back on and leave
    // printRSPCurve off.
    driving.m_nFlags.fill(0);
    driving.m_nRowsPerPage = 3;
    driving.m_strDrivingForceUnit = "t";
    driving.ResetDefaults();
    EXPECT_EQ(driving.m_nFlags[CPileDrivingPrintContent::printRSPCurve], 0);
    EXPECT_EQ(driving.m_nFlags[CPileDrivingPrintContent::printMergeCurve], 1);
    EXPECT_EQ(driving.m_nRowsPerPage, 37);
    // The driving force unit is not one of the defaults, so it survives the reset.
    EXPECT_EQ(driving.m_strDrivingForceUnit, "t");
    // ResetDefaults also sets the attached page settings to the pile-driving preset.
    EXPECT_EQ(pages.m_fLinesPerPage, drivingPreset.m_fLinesPerPage);

    CIntergrityPrintContent integrity(&pages, "");
    integrity.m_nFlags.fill(9);
    integrity.ResetDefaults();
    // The constructor accepts a null page pointer, and its flags are the ones ResetDefaults
    // restores.
    EXPECT_EQ(integrity.m_nFlags, CIntergrityPrintContent(nullptr, "").m_nFlags);
    // 44 lines per page is the integrity kind's preset; it replaces the pile-driving value set
    // above.
    EXPECT_EQ(pages.m_fLinesPerPage, 44.0f);
}

TEST(CPrintContentTest, CopiesKeepOptionsButNotTheBaseUnitOfPileDriving)
{
    CPrintPageSettings pages;
    pages.m_nLeftMargin = 33;
    CPileDrivingPrintContent source(&pages, "");
    source.m_nReportStyle = 1;
    source.m_strForceUnit = "t";
    source.m_fGravity = 10.0f;
    source.m_nFlags[CPileDrivingPrintContent::printCSI] = 0;
    source.m_nTablePageCount = 4;
    source.m_strDrivingForceUnit = "t";
    source.m_fDrivingGravity = 9.81f;
    // Copy construction and assignment must behave alike: the option members are copied, while
    // m_nReportStyle, m_strForceUnit and m_fGravity come out at their defaults of 0, kN and 9.8.
    const CPileDrivingPrintContent copy(source);
    CPileDrivingPrintContent assigned(&pages, "");
    assigned = source;
    for (const CPileDrivingPrintContent* c : {&copy, static_cast<const CPileDrivingPrintContent*>(&assigned)}) {
        EXPECT_EQ(c->m_nFlags, source.m_nFlags);
        EXPECT_EQ(c->m_nTablePageCount, 4);
        EXPECT_EQ(c->m_strDrivingForceUnit, "t");
        EXPECT_FLOAT_EQ(c->m_fDrivingGravity, 9.81f);
        EXPECT_EQ(c->m_nReportStyle, 0);
        EXPECT_EQ(c->m_strForceUnit, "kN");
        EXPECT_FLOAT_EQ(c->m_fGravity, 9.8f);
    }
    // Copying does not change the page settings that both objects point to.
    EXPECT_EQ(pages.m_nLeftMargin, 33);
    // The default driving gravity is 9.8, so the 9.81 seen in the copies came from the source.
    EXPECT_FLOAT_EQ(CPileDrivingPrintContent(&pages, "").m_fDrivingGravity, 9.8f);
}

TEST(CPrintContentTest, IntegrityFormatNamesTemplatesAndFormatDefaults)
{
    struct Case {
        int language;
        int style;
        const char* name;
        const char* templ;
    };
    const Case cases[] = {
        {kEnglish, 0, "Universal Format", "QTVTARVEX_Eng.docx"},
        {kEnglish, 1, "JiangSu Format", "江苏格式(2022-04-01).docx"},
        {kEnglish, 2, "Universal Format", "QTVTARVEX_Eng.docx"},
        {kChinese, 0, "通用格式", "QTVTARVEX.docx"},
        {kChinese, 1, "江苏格式", "江苏格式(2022-04-01).docx"},
        {kChinese, 2, "通用格式", "QTVTARVEX.docx"},
    };
    for (const Case& c : cases) {
        LanguageScope language(c.language);
        // Style 2 has no format of its own, so it falls back to the universal name and template in
        // both languages.
        EXPECT_EQ(CIntergrityPrintContent::GetReportFormatName(c.style), c.name) << c.style;
        EXPECT_EQ(CIntergrityPrintContent::GetTemplateName(c.style), c.templ) << c.style;
    }

    CIntergrityPrintContent options(nullptr, "");
    options.m_nFlags[CIntergrityPrintContent::printDefect] = 1;
    const CJiangSuIntergrityReportOption jiangSu;
    // The JiangSu option clears flags 0 to 5 and sets flags 6 to 14, and printDefect keeps the 1
    // it had.
    options.ApplyFormatOption(&jiangSu);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(options.m_nFlags[i], 0) << i;
    for (int i = 6; i < 15; ++i)
        EXPECT_EQ(options.m_nFlags[i], 1) << i;
    EXPECT_EQ(options.m_nFlags[CIntergrityPrintContent::printDefect], 1);
    // A null option is accepted and leaves the flags as they are.
    options.ApplyFormatOption(nullptr);
    EXPECT_EQ(options.m_nFlags[CIntergrityPrintContent::printLE], 1);
    const CIntergrityReportOption universal;
    options.ApplyFormatOption(&universal);
    // The universal option overwrites the first fifteen flags with its own pattern, replacing what
    // JiangSu set.
    EXPECT_EQ(std::vector<int>(options.m_nFlags.begin(), options.m_nFlags.begin() + 15),
              (std::vector<int>{1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0}));
}

TEST(CPrintContentTest, PileDrivingQueries)
{
    using P = CPileDrivingPrintContent;
    P options(nullptr, "");
    options.m_nFlags.fill(0);
    // With every flag off, no project row is needed.
    EXPECT_EQ(options.GetProjectRowCount(), 0);
    options.m_nFlags[P::printTestUnit] = 1; // "Dept Testing", second row
    EXPECT_EQ(options.GetProjectRowCount(), 1);
    options.m_nFlags[P::printTestUnit] = 0;
    options.m_nFlags[P::printProject] = 1;
    options.m_nFlags[P::printOperatcr] = 1;
    // Two project items switched on give two rows, where printTestUnit alone gave one.
    EXPECT_EQ(options.GetProjectRowCount(), 2);
    std::array<int, 6> grid{9, 9, 9, 9, 9, 9};
    // GetProjectFlagGrid writes only the first three of the six cells, here 1, 0, 0 for row 1; the
    // 9s left in cells 3 to 5 show that it does not clear the rest.
    options.GetProjectFlagGrid(1, grid);
    EXPECT_EQ(grid, (std::array<int, 6>{1, 0, 0, 9, 9, 9}));

    EXPECT_EQ(options.GetFigureCount(), 0);
    EXPECT_EQ(options.GetSelectedCurve(0), -1);
    options.m_nFlags[P::printMergeCurve] = 1;
    EXPECT_EQ(options.GetFigureCount(), 1); // merged, even with no curve on
    options.m_nFlags[P::printEMXCurve] = 1;
    options.m_nFlags[P::printCSICurve] = 1;
    options.m_nFlags[P::printMergeCurve] = 0;
    // Two curve flags on with merging off give one figure for each curve.
    EXPECT_EQ(options.GetFigureCount(), 2);
    // GetSelectedCurve returns the index of the n-th selected curve in curve order, here 1 for EMX
    // and 5 for CSI, and -1 past the last one.
    EXPECT_EQ(options.GetSelectedCurve(0), 1);
    EXPECT_EQ(options.GetSelectedCurve(1), 5);
    EXPECT_EQ(options.GetSelectedCurve(2), -1);
    EXPECT_EQ(P::GetCurveQuantityIndex(options.GetSelectedCurve(1)), 1); // CSI
    // Index 6 has no quantity of its own, so it gives -1.
    EXPECT_EQ(P::GetCurveQuantityIndex(6), -1);
    options.m_nFlags[P::printRSP] = 1;
    options.m_nFlags[P::printTestTime] = 1;
    EXPECT_EQ(options.GetSelectedColumnCount(), 2);

    options.m_strDrivingForceUnit = "t";
    LanguageScope chinese(kChinese);
    // Force column captions take their unit from m_strDrivingForceUnit; a column index past the
    // table, such as 12, gives an empty caption, as does project item 6.
    EXPECT_EQ(options.GetColumnCaption(6), "FMX\r\n(t)");
    EXPECT_EQ(options.GetColumnCaption(2), "入土桩长\r\n(m)");
    EXPECT_EQ(options.GetColumnCaption(12), "");
    EXPECT_EQ(P::GetProjectItemCaption(3), "检测单位");
    EXPECT_EQ(P::GetProjectItemCaption(6), "");
    EXPECT_EQ(P::GetFontName(), "宋体");
}

} // namespace
