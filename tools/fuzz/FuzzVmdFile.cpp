// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Feeds arbitrary bytes to the VMD-family readers, from memory and through
// a file, and checks what an accepted file promises: 1 to 4096 samples per
// channel, at least one blow, every channel complete, the same result both
// ways, and a blow that survives a write and a second read. Accepted blows
// are then loaded as the current blow record, which is where hostile
// numbers from the header end up.
#include "ByteWriter.h"
#include "CBlowRecord.h"
#include "CVmdFile.h"
#include "FrameState.h"
#include "FuzzSupport.h"
#include "PileParamCheck.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace {

void CheckAccepted(const CVmdFile& vmd, bool withChannels)
{
    const VmdTestInfo& info = vmd.GetTestInfo();
    Check(info.sampleCount >= 1 && info.sampleCount <= CVmdFile::kMaxSamples);
    Check(info.blowCount >= 1);
    Check(RangeOf(PileParam::SectionShape).Holds(static_cast<float>(vmd.GetSectionShape())));
    for (int ch = 0; ch < CVmdFile::kChannels; ++ch) {
        const std::size_t size = vmd.GetChannel(ch).size();
        Check(withChannels ? size == static_cast<std::size_t>(info.sampleCount) : size == 0);
    }
}

// Compares the stored bytes, so that NaNs and reserved fields count too.
bool SameHeader(const VmdBlowHeader& a, const VmdBlowHeader& b)
{
    ByteWriter x;
    ByteWriter y;
    a.Write(x);
    b.Write(y);
    return x.data() == y.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemFile input("vmd-in");
    static MemFile output("vmd-out");
    static auto* frame = new FrameState();

    const std::span<const std::uint8_t> image(data, size);
    input.Fill(image);

    for (const int blow : {0, 1, 2, -1, 0x7FFFFFFF}) {
        CVmdFile fromMemory;
        CVmdFile fromFile;
        if (!ReadBothWays(fromMemory, fromFile, image, input.path(), blow))
            continue;
        CheckAccepted(fromMemory, true);
        Check(SameHeader(fromMemory.GetBlowHeader(), fromFile.GetBlowHeader()));

        frame->SetCurrentBlow(blow);
        frame->LoadVmdBlow(fromMemory, true);
        Check(frame->GetBlowRecord().GetCount() <= CBlowRecord::kMaxSamples);

        // Written whole and read again, blow 1 keeps its header.
        CVmdFile one = fromMemory;
        one.GetTestInfo().blowCount = 1;
        Check(one.WriteFX(output.path(), one.GetKind()));
        CVmdFile again;
        Check(again.Read(output.path(), 1));
        CheckAccepted(again, true);
        Check(SameHeader(again.GetBlowHeader(), fromMemory.GetBlowHeader()));
    }

    CVmdFile header;
    const bool accepted = header.ReadHeaderImage(image);
    CVmdFile headerFromFile;
    Check(headerFromFile.ReadHeader(input.path()) == accepted);
    if (accepted)
        CheckAccepted(header, false);
    return 0;
}
