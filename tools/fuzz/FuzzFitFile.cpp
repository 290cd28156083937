// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Feeds fit result records to their reader, from memory and through a file
// (the input is compact: edits of a valid record, see CompactImage), and checks what an accepted record promises: the same
// result both ways, 1 to 4096 samples, six arrays of the segment count, and
// an image that the writer makes byte for byte as it was read but for what
// the reader normalises, and reads back as it wrote it. Accepted
// records are then opened through the per-file state's reader, which builds
// the signal-matching model from them and calculates it once; a record it
// has opened before is not opened again (LoadedRecords).
#include "CBlowRecord.h"
#include "CFitFile.h"
#include "CTvxModel.h"
#include "FrameState.h"
#include "FuzzSupport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemFile input("fit-in");
    static CompactImage records("fit");
    static auto* frame = new FrameState();
    SilenceMessages();

    const std::span<const std::uint8_t> image = records.Build(data, size);
    input.Fill(image);

    // Kept from run to run: a record object is some 165 KB, and making four
    // of them afresh cost more than reading the input. A read replaces all
    // of an object or, refused, is not looked at.
    static auto* const fromMemory = new CFitFile();
    static auto* const fromFile = new CFitFile();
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
        Check(written.size() <= image.size());
        // Byte for byte as read, but for what the reader takes otherwise
        // than stored: the tag's unused bytes hold the shaft's Qu/Ql behind
        // its tag or nothing, and a toe bound above the model's cap is read
        // (and written) as the cap, which the notice says.
        const auto same = [&](std::size_t from, std::size_t to) {
            return std::equal(written.begin() + static_cast<std::ptrdiff_t>(from),
                              written.begin() + static_cast<std::ptrdiff_t>(to),
                              image.begin() + static_cast<std::ptrdiff_t>(from));
        };
        constexpr std::size_t kTagUnused = 12;
        constexpr std::size_t kTagEnd = 20;
        const bool capped = !fromMemory->GetNotice().empty();
        Check(same(0, kTagUnused) && same(kTagEnd, CFitFile::kSoilOffset)
              && (capped || same(CFitFile::kSoilOffset, CFitFile::kSegmentOffset))
              && same(CFitFile::kSegmentOffset, written.size()));
        Check(fromFile->MakeImage() == written);
        // What was written is read as written.
        static auto* const again = new CFitFile();
        Check(again->ReadImage(written) && again->GetNotice().empty() && again->MakeImage() == written);

        // The ten sample arrays follow the time step and the count. Nothing a
        // fit record's load reads is left behind by another one.
        std::array<SampleRun, 10> runs{};
        const float* arrays[] = {w.force.data(),     w.zv.data(),        w.accel[0].data(),
                                 w.accel[1].data(),  w.accel[2].data(),  w.accel[3].data(),
                                 w.strain[0].data(), w.strain[1].data(), w.strain[2].data(),
                                 w.strain[3].data()};
        constexpr std::size_t kRun = sizeof(FitWaveBlock::Samples);
        for (std::size_t k = 0; k < runs.size(); ++k)
            runs[k] = {CFitFile::kWaveOffset + 8 + k * kRun, arrays[k]};
        static LoadedRecords loaded;
        if (loaded.First(written, runs, static_cast<std::size_t>(w.count), FitWaveBlock::kMaxSamples,
                         0)) {
            // The open refuses more than the reader does (a sampling no
            // instrument records); what it opens stays within its tables.
            if (frame->ReadFitFile(input.path())) {
                Check(frame->GetBlowRecord().GetCount() <= CBlowRecord::kMaxSamples);
                const CTvxModel& model = frame->GetTvxModel();
                Check(model.GetSegmentCount() <= CFitFile::kMaxModelSegments);
                Check(model.GetStepCount() <= CFitFile::kMaxModelSteps);
            }
        }
    }

    static auto* const header = new CFitFile();
    if (header->ReadHeader(input.path()))
        Check(image.size() >= CFitFile::kCaseOffset);
    return 0;
}
