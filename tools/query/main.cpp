// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// tarvex-inspect: a command-line window onto the analysis core and the
// per-file state. Each command loads its input, runs one computation or the
// open routine and prints the values as JSON.
#include "CaseCommand.h"
#ifdef TARVEX_INSPECT_RENDER
#include "CaseReportCommand.h"
#endif
#include "FitCommand.h"
#include "GlobalTables.h"
#include "OpenCommand.h"
#include "ProgramUtils.h"
#include "SaveAsCommand.h"
#ifdef TARVEX_INSPECT_RENDER
#include "DrivingCommand.h"
#include "ExportCommand.h"
#include "IntegrityCommand.h"
#include "PictureCommand.h"
#include "PrintCommand.h"
#include "RenderCommand.h"
#include "ReportCommand.h"
#endif

#include <csignal>
#include <iostream>
#include <new>
#include <string>
#include <vector>

namespace {

void PrintUsage(std::ostream& out)
{
    out << "tarvex-inspect COMMAND [OPTIONS]\n\ncommands:\n  case   CASE values of a blow "
           "given as a CSV of force and impedance times velocity\n"
           "  fit    signal matching of such a blow and its simulated static load test\n"
           "  open   what the program holds after opening a data or result file\n"
           "  render a page of the program drawn into a PNG picture\n"
           "  picture  the picture of a page as a BMP, an EMF or a Word document\n"
           "  export the pile-driving table or a blow's samples as a spreadsheet\n"
           "  print  the printed pages of a mode into a PDF, as the print command prints them\n"
           "  save-as  the blow written into another data-file format, as Save As writes it\n"
           "  integrity  the single-pile integrity report page (PDF) or its signal-curve picture\n"
           "  report record  the record report of a mode written into a Word document\n"
           "  report case  the CASE report of files printed to a PDF or written into a Word document\n"
           "  report batch  report mode's export: one CASE report per pile of a list, into a folder\n"
           "  report driving  the pile-driving records report as a Word document or PDF\n"
           "  report integrity  the integrity report of files as a Word document or PDF\n"
           "  driving  the pile-driving monitor's blow and group tables\n\n";
    PrintCaseUsage(out);
    PrintFitUsage(out);
    PrintOpenUsage(out);
    PrintSaveAsUsage(out);
#ifdef TARVEX_INSPECT_RENDER
    PrintRenderUsage(out);
    PrintPictureUsage(out);
    PrintExportUsage(out);
    PrintIntegrityUsage(out);
    PrintPrintUsage(out);
    PrintReportUsage(out);
    PrintDrivingUsage(out);
#endif
}

int RunCommand(const std::vector<std::string>& args)
{
    if (args.empty()) {
        PrintUsage(std::cerr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        PrintUsage(std::cout);
        return 0;
    }
    if (args[0] == "case")
        return RunCaseCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                              std::cerr);
    if (args[0] == "fit")
        return RunFitCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                             std::cerr);
    if (args[0] == "open")
        return RunOpenCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                              std::cerr);
    if (args[0] == "save-as")
        return RunSaveAsCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                std::cerr);
#ifdef TARVEX_INSPECT_RENDER
    if (args[0] == "render")
        return RunRenderCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                std::cerr);
    if (args[0] == "picture")
        return RunPictureCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                 std::cerr);
    if (args[0] == "print")
        return RunPrintCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
    if (args[0] == "report")
        return RunReportCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                std::cerr);
    if (args[0] == "export")
        return RunExportCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                std::cerr);
    if (args[0] == "integrity")
        return RunIntegrityCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                   std::cerr);
    if (args[0] == "driving")
        return RunDrivingCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                 std::cerr);
#endif
    std::cerr << "tarvex-inspect: unknown command '" << args[0] << "'\n";
    PrintUsage(std::cerr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // A write beyond the file-size limit fails with EFBIG and is told like
    // a full disk; the default action would end the tool mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
    InitGlobalTables();
    int code = 1;
    try {
        code = RunCommand(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        // Every size the tool takes is held to what it can draw; should the
        // machine still give less memory than a command needs, it says so
        // rather than end without a word.
        std::cerr << "tarvex-inspect: not enough memory to finish the command\n";
    }
    // The private temporary folder a command made on its way (a window's
    // frame makes one, a picture passes through it) goes with the run,
    // whether the command succeeded or not.
    DeleteTempFolder();
    return code;
}
