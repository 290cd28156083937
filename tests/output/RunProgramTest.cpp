// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// The outside programs whose output the tests read back (the office suite's
// CSV of a workbook, pdftotext's words, pdfinfo's page count) write numbers
// and fold letters by the locale they are given. Run through RunProgram they
// write as on a C desktop, whatever desktop the suite runs on.
#include "RunProgram.h"

#include "../files/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include <locale.h>

namespace {

constexpr std::chrono::seconds kDeadline(30);

// Desktops that write 0.5 as "0,5" (German, French, Russian, Turkish), one
// that folds "i" to a capital other than "I" (Turkish), and two that do
// neither, with the language alone set as a desktop sets it and with every
// part of the locale forced.
TEST(RunProgramTest, OutsideProgramsWriteAsOnACDesktopWhateverTheDesktop)
{
    const std::string printf = FindProgram("printf");
    const std::string sh = FindProgram("sh");
    ASSERT_FALSE(printf.empty() || sh.empty());
    for (const char* desktop : {"tr_TR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "zh_CN.UTF-8", "C"}) {
        // A locale the machine lacks falls back to C and would show nothing.
        const locale_t generated = ::newlocale(LC_ALL_MASK, desktop, nullptr);
        ASSERT_NE(generated, nullptr) << desktop << " is not generated: run scripts/setup";
        ::freelocale(generated);
        for (const char* variable : {"LANG", "LC_ALL"}) {
            SCOPED_TRACE(std::string(variable) + "=" + desktop);
            const scratch::EnvScope lang("LANG", desktop);
            const scratch::EnvScope numeric("LC_NUMERIC", desktop);
            const scratch::EnvScope all("LC_ALL", std::string(variable) == "LC_ALL" ? desktop : "");
            EXPECT_EQ(ProgramOutput({printf, "%.2f %s", "0.5", "Çalışma İşleri"}, kDeadline).value_or("(failed)"),
                      "0.50 Çalışma İşleri");
            EXPECT_EQ(ProgramOutput({sh, "-c", "echo pile | tr '[:lower:]' '[:upper:]'"}, kDeadline).value_or("(failed)"),
                      "PILE\n");
        }
    }
}

// The office suite starts with its profile in a folder whose name holds a
// space and letters outside ASCII, as under a user's "Çalışma İşleri".
TEST(RunProgramTest, TheOfficeSuiteStartsWithItsProfileInAFolderOfAnyName)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    const scratch::ScratchFolder scratch;
    const std::string folder = scratch / "Çalışma İşleri";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    scratch::WriteText(folder + "/depths.csv", "depth\n2.54\n");
    std::vector<std::string> convert = OfficePdfConversion(tools, folder + "/profile", folder);
    convert.push_back(folder + "/depths.csv");
    EXPECT_TRUE(RunProgram(convert, folder + "/soffice.log", std::chrono::seconds(240)))
        << scratch::ReadText(folder + "/soffice.log");
    EXPECT_TRUE(std::filesystem::exists(folder + "/depths.pdf"));
}

// A program that fails, or one that is not there, gives no output to read.
TEST(RunProgramTest, AProgramThatFailsGivesNoOutput)
{
    EXPECT_EQ(ProgramOutput({FindProgram("sh"), "-c", "echo half; exit 3"}, kDeadline), std::nullopt);
    EXPECT_EQ(ProgramOutput({"/nonexistent/tarvex-no-such-program"}, kDeadline), std::nullopt);
}

} // namespace
