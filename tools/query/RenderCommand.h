// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QStringList>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// tarvex-inspect render FILE [--blow N] [--fit auto|once] [--mode M] --tab NAME
//                       [--width W] [--height H] --out PATH.png
// Opens the file through the program's open routine in the program's main
// frame (on Qt's offscreen platform when no platform is chosen), makes blow
// N current, switches to function mode M (1 original waves, 2 CASE
// analysis, 3 signal matching, 4 CASE result, 5 signal-matching result,
// 6 pile driving), selects the page whose English caption is NAME and
// paints it with the page's own painting routine into a W x H PNG (default
// 1000 x 700). Writes {"mode", "tab", "tabs", "width", "height"} to out.
// Returns 0; 1 for a refused file or blow, a page without a picture or a
// PNG that cannot be written; 2 for a usage error, an unknown mode or tab
// (the message lists what there is).
int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

void PrintRenderUsage(std::ostream& out);

class CMainFrame;
class FunctionView;

// What names a page: the file, the blow, the function mode and the page's
// English caption.
struct PageOptions {
    std::string path;
    std::optional<int> blow;
    std::optional<int> mode;
    std::string tab;
    // "auto": the signal-matching view's Auto Calculate before the mode is
    // switched; "once": its Calculate; empty: neither.
    std::string fit;
};

// Opens the file in the frame as render does, makes the blow current,
// switches to the mode and selects the page (an empty tab: the mode's
// first page). Sets the mode's view, the
// page's index and the mode's page captions. Returns 0, or the exit code
// after its message on err ("tarvex-inspect COMMAND: ..."): 1 for a refused
// file or blow, 2 for a tab the mode does not have.
int OpenPage(CMainFrame& frame, const PageOptions& options, const std::string& command, std::ostream& err,
             FunctionView*& view, int& index, QStringList& tabs);

// False, after listing the modes on err, for a mode that is not 1 to 6.
bool CheckFunctionMode(const std::optional<int>& mode, const std::string& command, std::ostream& err);
