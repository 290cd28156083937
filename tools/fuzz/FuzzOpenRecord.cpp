// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Opens arbitrary bytes as a VMD-family record through the open routine,
// under a .VMD and a .VMDX name, and steps through its blows, reloads the
// current one and refreshes the record: the header's numbers reach the
// per-blow tables, the parameter block and the blow record here. Checks
// what an accepted record promises: a current blow of the record, every
// Del flag and mark sized within the per-blow tables.
#include "CChannelSettings.h"
#include "FrameState.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <span>
#include <string>

#include <stdlib.h>
#include <unistd.h>

namespace {

// The input lives in an in-memory file; two links with data-file names in a
// private folder point at it, so that the open routine lists and reads it
// by those names without writing to the disk. The links and the folder go
// when the run ends: once the process is gone they would dangle.
class Inputs {
public:
    Inputs() : m_File("open-in")
    {
        m_Folder = "/tmp/tarvex_fuzz_open_XXXXXX";
        Check(::mkdtemp(m_Folder.data()) != nullptr);
        vmd = m_Folder + "/rec.VMD";
        vmdx = m_Folder + "/rec.VMDX";
        Check(::symlink(m_File.path().c_str(), vmd.c_str()) == 0);
        Check(::symlink(m_File.path().c_str(), vmdx.c_str()) == 0);
    }
    ~Inputs()
    {
        ::unlink(vmd.c_str());
        ::unlink(vmdx.c_str());
        ::rmdir(m_Folder.c_str());
    }
    Inputs(const Inputs&) = delete;
    Inputs& operator=(const Inputs&) = delete;
    void Fill(std::span<const std::uint8_t> bytes) { m_File.Fill(bytes); }

    std::string vmd;
    std::string vmdx;

private:
    MemFile m_File;
    std::string m_Folder;
};

void Exercise(FrameState& frame, const std::string& path)
{
    if (!frame.OpenDataFile(path))
        return;
    const int blows = frame.GetTestInfo().m_nBlowCount;
    Check(blows >= 1);
    Check(frame.GetCurrentBlow() >= 1 && frame.GetCurrentBlow() <= blows);
    Check(frame.GetBlowValidityCount() <= CChannelSettings::kMaxBlows);
    for (const int blow : {2, blows, blows + 1, 0, -1}) {
        const int before = frame.GetCurrentBlow();
        if (!frame.SelectHammerBlow(blow, 0))
            Check(frame.GetCurrentBlow() == before);
        else
            Check(frame.GetCurrentBlow() == blow);
    }
    frame.ReloadHammerBlow(frame.GetCurrentBlow(), 1, 1);
    for (const int mode : {FrameState::ModeCaseAnalysis, FrameState::ModePileDriving, FrameState::ModeOriginalWaves}) {
        frame.SetFunctionMode(mode);
        frame.RefreshAfterLoad();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An object, not a pointer: its destructor removes the folder at exit.
    static Inputs inputs;
    static FrameState* frame = new FrameState();
    // No message box waits for an answer: messages go to stderr.
    inputs.Fill(std::span<const std::uint8_t>(data, size));
    Exercise(*frame, inputs.vmd);
    Exercise(*frame, inputs.vmdx);
    return 0;
}
