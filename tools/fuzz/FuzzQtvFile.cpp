// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Feeds arbitrary bytes to the QTV reader, from memory and through a file,
// and checks what an accepted file promises: the same result both ways,
// 1024 samples or fewer, and an image that the writer makes in 16,640 bytes and the
// reader takes back. Accepted records are then loaded as the current blow
// record by both loaders and read through the per-file state's reader,
// which is where hostile numbers from the header end up.
#include "CBlowRecord.h"
#include "CQtvFile.h"
#include "FrameState.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemFile input("qtv-in");
    static auto* frame = new FrameState();
    SilenceMessages();

    const std::span<const std::uint8_t> image(data, size);
    input.Fill(image);

    auto* fromMemory = new CQtvFile();
    auto* fromFile = new CQtvFile();
    const bool accepted = ReadBothWays(*fromMemory, *fromFile, image, input.path());
    Check(!accepted || (size >= CQtvFile::kMinFileSize && size <= CQtvFile::kMaxFileSize));
    if (accepted) {
        // A shorter blow's own count and the section come from the tag in
        // the head's blanks, and the writer keeps them.
        Check(fromMemory->m_nCount >= 1 && fromMemory->m_nCount <= CQtvFile::kSamples);
        const std::vector<std::uint8_t> written = fromMemory->MakeImage();
        Check(written.size() == CQtvFile::kWrittenSize);
        CQtvFile again;
        Check(again.ReadImage(written));
        Check(again.m_nCount == fromMemory->m_nCount);
        Check(again.m_bHasSection == fromMemory->m_bHasSection);

        frame->SetCurrentBlow(1);
        frame->LoadQtvRecord(*fromMemory);
        Check(frame->GetBlowRecord().GetCount() <= CBlowRecord::kMaxSamples);
        const FrameState::Sensitivities sens = {fromMemory->m_fAccelSensitivity[0],
                                                fromMemory->m_fAccelSensitivity[1],
                                                fromMemory->m_fStrainSensitivity[0],
                                                fromMemory->m_fStrainSensitivity[1]};
        for (const int mode : {0, 1})
            frame->LoadQtvBlow(*fromMemory, mode, {1.0f, 0.0f}, {0.5f, 1.0f}, sens, {1.0f, 1.0f, 1.0f, 1.0f});
        // The open refuses more than the reader does (a sampling no
        // instrument records); it only must not fail in another way.
        frame->ReadQtvFile(input.path());
    }
    delete fromMemory;
    delete fromFile;
    return 0;
}
