// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CQTVCommandLineInfo.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in failure messages.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct Case {
    const char* name;
    QStringList arguments;
    bool reportMode;
    bool openFile;
    const char* fileName;
    const char* listFile;
    const char* outputFolder;
};

} // namespace

// Guards the two questions start-up asks: which tokens make the report mode,
// which become the file to open, and that the report arguments never leak
// into the file name.
TEST(CQTVCommandLineInfoTest, AnswersStartUpQuestions)
{
    const Case cases[] = {
        {"nothing", {}, false, false, "", "", ""},
        {"slash report", {"/report", "list.txt", "/tmp/out"}, true, false, "", "list.txt", "/tmp/out"},
        {"dash report", {"-report", "list.txt", "out"}, true, false, "", "list.txt", "out"},
        {"projectreport", {"/projectreport", "list.txt", "out"}, true, false, "", "list.txt", "out"},
        {"dash projectreport", {"-projectreport", "list.txt", "out"}, true, false, "", "list.txt", "out"},
        // One argument only: no report mode, and nothing to open either.
        {"one argument", {"/report", "list.txt"}, false, false, "", "list.txt", ""},
        {"switch alone", {"-report"}, false, false, "", "", ""},
        // A third argument replaces the output folder.
        {"three arguments", {"/report", "a", "b", "c"}, true, false, "", "a", "c"},
        // Case-sensitive: the capital switch is no switch, so the first plain
        // argument is the file to open.
        {"capitals", {"/REPORT", "list.txt", "out"}, false, true, "list.txt", "", ""},
        {"capital projectreport", {"-ProjectReport", "list.txt", "out"}, false, true, "list.txt", "", ""},
        {"single path", {"/data/pile 7.VMD"}, false, true, "/data/pile 7.VMD", "", ""},
        {"relative path", {"pile.QTV"}, false, true, "pile.QTV", "", ""},
        {"second path ignored", {"a.VMD", "b.VMD"}, false, true, "a.VMD", "", ""},
        // A path before the switch is the file to open and the report mode
        // holds as well; start-up then runs the report.
        {"path before switch", {"/data/a.cas", "/report", "list.txt", "out"}, true, true, "/data/a.cas",
         "list.txt", "out"},
        {"unknown switch", {"-Embedding", "a.VMD"}, false, true, "a.VMD", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQTVCommandLineInfo info;
        info.ParseCommandLine(c.arguments);
        EXPECT_EQ(info.IsReportMode(), c.reportMode);
        EXPECT_EQ(info.IsOpenFileCommand(), c.openFile);
        EXPECT_EQ(info.m_strFileName, QString::fromUtf8(c.fileName));
        EXPECT_EQ(info.GetFirstReportArg(), QString::fromUtf8(c.listFile));
        EXPECT_EQ(info.GetSecondReportArg(), QString::fromUtf8(c.outputFolder));
    }
}

TEST(CQTVCommandLineInfoTest, SwitchesSetTheirModes)
{
    CQTVCommandLineInfo report;
    report.ParseCommandLine({"/report", "l", "o"});
    EXPECT_EQ(report.GetReportMode(), 7);
    CQTVCommandLineInfo project;
    project.ParseCommandLine({"-projectreport", "l", "o"});
    EXPECT_EQ(project.GetReportMode(), 8);
    CQTVCommandLineInfo none;
    none.ParseCommandLine({"a.VMD"});
    EXPECT_EQ(none.GetReportMode(), -2);
}
