// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SaveAsCommand.h"

#include "AppSettings.h"
#include "CollectingSink.h"
#include "FrameState.h"
#include "JsonWriter.h"
#include "SaveAsChoice.h"
#include "ToolArgs.h"

#include <climits>
#include <memory>
#include <optional>

namespace {

const char kCommand[] = "save-as";

const char* FormatName(int format)
{
    switch (format) {
    case SaveAsChoice::Qtv:
        return "QTV";
    case SaveAsChoice::Numbered:
        return "000";
    case SaveAsChoice::X01:
        return "X01";
    case SaveAsChoice::Vmd:
        return "VMD";
    case SaveAsChoice::Vmd2:
        return "VMD2";
    case SaveAsChoice::Vmd3:
        return "VMD3";
    default:
        return "W01";
    }
}

} // namespace

void PrintSaveAsUsage(std::ostream& out)
{
    out << "usage: tarvex-inspect save-as FILE [--blow N] --out PATH [--lang en|zh]\n"
           "         the blow written as Save As writes it, in the format of PATH's extension\n"
           "         (QTV, 000, X01, VMD, VMD2, VMD3, W01; another is refused); what the format cannot\n"
           "         keep on stderr\n";
}

int RunSaveAsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    ToolArgs options(kCommand, err);
    std::string path;
    std::string target;
    std::optional<int> blow;
    bool english = true;
    if (!options.CollectAfterFile(args, path) || !options.TakeRequired("out", target)
        || !options.TakeWhole("blow", 1, INT_MAX, blow) || !options.TakeLanguage(english) || !options.CheckAllTaken()) {
        PrintSaveAsUsage(err);
        return 2;
    }
    g_UiLanguage = english ? 1 : 0;
    // A question of the save's is answered OK; it is said to have been saved
    // all the same only once it was.
    CollectingSink sink(kCommand);
    // Large fixed arrays: keep the state off the stack.
    auto frame = std::make_unique<FrameState>();
    if (!frame->OpenDataFile(path)) {
        sink.Flush(err);
        return 1;
    }
    if (blow && *blow != frame->GetCurrentBlow()) {
        if (*blow > frame->GetTestInfo().m_nBlowCount || !frame->SelectHammerBlow(*blow, 0)) {
            sink.Flush(err);
            err << "tarvex-inspect " << kCommand << ": blow " << *blow << " could not be loaded\n";
            return 1;
        }
    }
    sink.Flush(err);

    SaveAsChoice choice;
    choice.SetFileName(target, appSettings().m_nSensorMode);
    // The window names the file its format takes; here the caller named the
    // file, and gets that file or none: a name without an extension, with
    // one no format has (.VMDX) or one another arrangement changes is not
    // written under another name.
    if (choice.GetTargetPath() != target) {
        err << "tarvex-inspect " << kCommand << ": " << target << " is not a name save-as writes (it would write "
            << choice.GetTargetPath() << "); give PATH the extension of its format: .QTV, .000, .X01, "
            << (appSettings().m_nSensorMode == 1 ? "" : ".VMD, ") << ".VMD2, .VMD3 or .W01\n";
        return 2;
    }
    choice.ChooseFirstChannels(frame->GetBlowRecord());
    const bool saved = frame->OnSaveAs(choice);
    if (saved)
        sink.SetGoneOn(english ? "Saved all the same." : "仍已保存。");
    sink.Flush(err);
    if (!saved)
        return 1;
    JsonWriter json(out);
    json.Begin('{');
    json.Member("format", FormatName(choice.m_nFormat));
    json.MemberName("path", choice.GetTargetPath());
    json.End('}');
    return 0;
}
