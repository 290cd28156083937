// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PictureCommand.h"

#include "AppSettings.h"
#include "CMainFrame.h"
#include "CWordOffice.h"
#include "CollectingSink.h"
#include "FileErrorMessage.h"
#include "FunctionView.h"
#include "JsonWriter.h"
#include "OffscreenApp.h"
#include "PictureExport.h"
#include "ProgramUtils.h"
#include "RenderCommand.h"
#include "ToolArgs.h"

#include <QPainter>

#include <cerrno>
#include <climits>
#include <optional>

#include <unistd.h>

namespace {

// Options of one picture run; width and height keep 800 x 600 unless --width or --height replace
// them, and page carries the file, blow, mode and tab that OpenPage uses.
struct PictureOptions {
    PageOptions page;
    std::string format;
    std::string out;
    int width = 800;
    int height = 600;
    // The tool speaks English unless --lang says otherwise.
    bool english = true;
};

// Fills options from the arguments after the file path and returns false, with the message already
// written, on any usage error; the mode's range is checked later by CheckFunctionMode so that its
// refusal can list the modes.
bool ParseOptions(const std::vector<std::string>& list, PictureOptions& options, std::ostream& err)
{
    ToolArgs args("picture", err);
    if (!args.CollectAfterFile(list, options.page.path))
        return false;
    // Held as optionals so that an absent side keeps its default rather than a parsed zero.
    std::optional<int> width;
    std::optional<int> height;
    if (!args.TakeWhole("blow", 1, INT_MAX, options.page.blow) || !args.TakeWhole("mode", INT_MIN, INT_MAX, options.page.mode)
        || !args.TakeWhole("width", 1, kMaxPictureSide, width)
        || !args.TakeWhole("height", 1, kMaxPictureSide, height)
        || !args.TakeRequired("format", options.format) || !args.TakeOutput("out", options.out)
        || !args.TakeLanguage(options.english))
        return false;
    // An empty tab makes OpenPage choose the mode's first page.
    options.page.tab = args.Take("tab").value_or(std::string());
    if (!args.CheckAllTaken())
        return false;
    // The format is checked only after CheckAllTaken, so a stray option is reported before a bad
    // format.
    if (options.format != "bmp" && options.format != "emf" && options.format != "docx") {
        args.Error() << "--format: '" << options.format << "' is not bmp, emf or docx\n";
        return false;
    }
    // Each side falls back on its own default: --width 1024 alone gives a 1024 x 600 picture.
    options.width = width.value_or(options.width);
    options.height = height.value_or(options.height);
    // Refused before anything is drawn, with the largest the tool writes:
    // a picture too large for the memory ended the tool.
    if (const std::string fault = PictureSizeFault(options.width, options.height, options.format == "docx",
                                                 options.english);
        !fault.empty()) {
        args.Error() << "--width " << options.width << " --height " << options.height << ": " << fault << "\n";
        return false;
    }
    return true;
}

// Opens the page as render does and returns OpenPage's code unchanged (1 for a refused file or
// blow, 2 for an unknown tab), then writes the picture in the chosen format and prints its JSON.
int WritePicture(const PictureOptions& options, std::ostream& out, std::ostream& err)
{
    CMainFrame frame;
    FunctionView* view = nullptr;
    int index = -1;
    QStringList tabs;
    if (const int code = OpenPage(frame, options.page, "picture", err, view, index, tabs); code != 0)
        return code;
    bool painted = true;
    // Each call ANDs its result into painted, so any call that finds no picture leaves painted
    // false for the rest of the run.
    const PicturePainter paint = [view, index, &painted](QPainter& painter, int width, int height) {
        painted = view->paintPage(index, painter, QRect(0, 0, width, height)) && painted;
    };

    // A copy, because EnsureEmfExtension may change it; the JSON then reports the path actually
    // written.
    std::string written = options.out;
    bool ok = false;
    int error = 0;
    // The Word writer says its failures itself.
    CollectingSink sink("picture");
    if (options.format == "bmp") {
        ok = ExportPictureBmp(written, paint, options.width, options.height);
        // Read straight after the export, before later calls can overwrite errno.
        error = errno;
    } else if (options.format == "emf") {
        EnsureEmfExtension(written);
        ok = ExportPictureEmf(written, paint, options.width, options.height);
        error = errno;
    } else {
        CWordOffice word;
        // Cleared so that a failed export without its own errno is not blamed on an older one; an
        // error of 0 later becomes EIO.
        errno = 0;
        // A picture that failed on its way into the document is told by
        // the export itself, under the temporary's name.
        const bool made = ExportPictureToWord(word, paint, options.width, options.height);
        error = made ? 0 : errno;
        // Short-circuit order: a failed export or a page without a picture is never saved.
        ok = made && painted && word.SaveAs(written);
    }
    // Checked before ok, so a page without a picture is reported as that rather than as a write
    // failure.
    if (!painted) {
        // Only what this run wrote goes; a failed write left the path as
        // it was.
        if (ok)
            ::unlink(written.c_str());
        err << "tarvex-inspect picture: the page '" << tabs.value(index).toStdString() << "' has no picture yet\n";
        return 1;
    }
    if (!ok) {
        // The collected messages are enough when there are any; otherwise the path's write error
        // is printed, with EIO when no errno was recorded.
        if (!sink.Flush(err))
            err << "tarvex-inspect picture: " << WriteErrorText(written, error != 0 ? error : EIO) << "\n";
        return 1;
    }
    // Messages the writers left on success still reach err.
    sink.Flush(err);
    JsonWriter json(out);
    json.Begin('{');
    json.Member("format", options.format);
    json.MemberName("path", written);
    json.MemberInt("width", options.width);
    json.MemberInt("height", options.height);
    json.End('}');
    return 0;
}

} // namespace

void PrintPictureUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect picture FILE [--blow N] [--mode M] [--tab NAME] --format bmp|emf|docx\n"
           "                               --out PATH [--width W --height H] [--lang en|zh]\n"
           "         the picture of the page (the mode's first without --tab; 800 x 600 unless given)\n"
           "         as the Output Image dialog writes it; an EMF goes to PATH with the extension .emf\n";
}

// A usage error returns through OptionsRefused and an unknown mode returns 2, both before the
// off-screen application exists.
int RunPictureCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    PictureOptions options;
    if (!ParseOptions(args, options, err))
        return OptionsRefused(err, PrintPictureUsage);
    if (!CheckFunctionMode(options.page.mode, "picture", err))
        return 2;
    // The pages are widgets; the tool draws them off screen.
    const OffscreenApp app;
    // Set before WritePicture builds the frame, so the pages are drawn in the chosen language: 1
    // for English, 0 otherwise.
    g_UiLanguage = options.english ? 1 : 0;
    return WritePicture(options, out, err);
}
