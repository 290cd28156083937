// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Feeds arbitrary bytes to the X01 readers, from memory and through a file,
// raw and converted, and checks what an accepted block promises: the same
// result both ways, a blow count of whole blocks, and a block that the
// writer makes in 8,448 bytes and the raw reader takes back with the same
// header. Accepted blows are then loaded as the current blow record, by
// the loader and by the per-file state's blow import, which is where
// hostile numbers from the header end up. The stamp codec gets the bytes
// as they come.
#include "CBlowRecord.h"
#include "FrameState.h"
#include "FuzzSupport.h"
#include "X01Record.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

// Compares the stored bits, so that NaNs count as equal to themselves.
bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemFile input("x01-in");
    static auto* frame = new FrameState();
    SilenceMessages();

    const std::span<const std::uint8_t> image(data, size);
    input.Fill(image);
    const auto blows = static_cast<int>(size / CX01File::kBlockSize);

    for (const bool raw : {false, true}) {
        for (const int index : {0, 1, 2, -1, 0x7FFFFFFF}) {
            auto* fromMemory = new X01Record();
            auto* fromFile = new X01Record();
            CX01File memoryReader;
            memoryReader.m_bRawCounts = raw;
            CX01File fileReader;
            fileReader.m_bRawCounts = raw;
            fileReader.m_strPath = input.path();
            const bool accepted = memoryReader.ReadImage(image, *fromMemory, index);
            Check(fileReader.Read(*fromFile, index) == accepted);
            Check(memoryReader.m_nBlowCount == blows && fileReader.m_nBlowCount == blows);
            Check(!accepted || (index >= 0 && index < blows));
            if (accepted) {
                Check(std::memcmp(fromMemory->fCh.data(), fromFile->fCh.data(), sizeof fromMemory->fCh) == 0);

                const std::vector<std::uint8_t> block = memoryReader.MakeBlock(*fromMemory, "fuzz", index);
                Check(block.size() == CX01File::kBlockSize);
                CX01File rawReader;
                rawReader.m_bRawCounts = true;
                auto* again = new X01Record();
                Check(rawReader.ReadImage(block, *again, 0));
                Check(SameBits(again->fTestLength, fromMemory->fTestLength));
                Check(SameBits(again->fJc, fromMemory->fJc));
                Check(SameBits(again->fAccelReplay[1], fromMemory->fAccelReplay[1]));
                Check(again->nIntervalUs == fromMemory->nIntervalUs);
                delete again;

                frame->SetCurrentBlow(index + 1);
                for (const int mode : {0, 1}) {
                    frame->LoadX01Blow(*fromMemory, mode, {1.0f, 0.0f}, {0.5f, 1.0f},
                                       {1.0f, 2.0f, 3.0f, 4.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
                }
                Check(frame->GetBlowRecord().GetCount() <= CBlowRecord::kMaxSamples);
            }
            delete fromMemory;
            delete fromFile;
        }
    }

    // The blow import and its reload over the same file.
    frame->SetFilePath(input.path());
    frame->SetCurrentBlow(2);
    frame->LoadX01Blow(0, 0, 1);
    frame->LoadX01Blow(1, 0, -1);

    auto* header = new X01Record();
    CX01File headerReader;
    const bool accepted = headerReader.ReadHeaderImage(image, *header);
    CX01File headerFromFile;
    Check(headerFromFile.ReadHeader(input.path(), *header) == accepted);
    Check(accepted == (blows >= 1));
    delete header;

    std::int64_t t = 0;
    CX01File::ParseStamp(image.first(std::min<std::size_t>(size, CX01File::kStampSize)), t);
    std::vector<std::uint8_t> stamp(size % 40);
    std::int64_t any = 0;
    std::memcpy(&any, data, std::min<std::size_t>(size, sizeof any));
    CX01File::FormatStamp(any, stamp);
    return 0;
}
