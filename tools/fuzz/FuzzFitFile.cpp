// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Feeds arbitrary bytes to the fit result record reader, from memory and
// through a file, and checks what an accepted record promises: the same
// result both ways, 1 to 4096 samples, six arrays of the segment count, and
// an image that the writer makes byte for byte as it was read. Accepted
// records are then opened through the per-file state's reader, which builds
// the signal-matching model from them and calculates it once.
#include "CBlowRecord.h"
#include "CFitFile.h"
#include "CTvxModel.h"
#include "FrameState.h"
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemFile input("fit-in");
    static auto* frame = new FrameState();
    SilenceMessages();

    const std::span<const std::uint8_t> image(data, size);
    input.Fill(image);

    const auto fromMemory = std::make_unique<CFitFile>();
    const auto fromFile = std::make_unique<CFitFile>();
    const bool accepted = ReadBothWays(*fromMemory, *fromFile, image, input.path());
    if (accepted) {
        const FitWaveBlock& w = fromMemory->GetWave();
        Check(w.count >= 1 && w.count <= FitWaveBlock::kMaxSamples);
        const std::int32_t n = fromMemory->GetSoil().segmentCount;
        Check(n >= 0 && n <= CFitFile::kMaxModelSegments);
        for (int k = 0; k < CFitFile::kArrays; ++k)
            Check(fromMemory->GetSegmentValues(k).size() == static_cast<std::size_t>(n));
        const std::vector<std::uint8_t> written = fromMemory->MakeImage();
        Check(written.size() == CFitFile::kSegmentOffset + 24 * static_cast<std::size_t>(n));
        Check(written.size() <= size && std::equal(written.begin(), written.end(), data));
        Check(fromFile->MakeImage() == written);

        Check(frame->ReadFitFile(input.path()));
        Check(frame->GetBlowRecord().GetCount() <= CBlowRecord::kMaxSamples);
        const CTvxModel& model = frame->GetTvxModel();
        Check(model.GetSegmentCount() <= CFitFile::kMaxModelSegments);
        Check(model.GetStepCount() <= CFitFile::kMaxModelSteps);
    }

    const auto header = std::make_unique<CFitFile>();
    if (header->ReadHeader(input.path()))
        Check(size >= CFitFile::kCaseOffset);
    return 0;
}
