// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Feeds CASE result records to their reader, from memory and through a
// file (the input is compact: edits of a valid record, see CompactImage), and checks what an accepted record promises: the same
// result both ways, 1 to 4096 samples, a version of 1 or 2, a finite
// positive wave speed, and an image that the writer makes in 164,897 bytes
// and that reads back to itself. Accepted records are then opened through
// the per-file state's reader, which is where hostile numbers end up in the
// blow record and the CASE computation; a record it has opened before is
// not opened again (LoadedRecords).
#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCasFile.h"
#include "CCaseCalc.h"
#include "FrameState.h"
#include "FuzzSupport.h"
#include "ProgramUtils.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// The older image takes the clock time as its test time: a fixed clock
// keeps every run the same.
std::time_t FixedClock()
{
    return 1700000000;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemFile input("cas-in");
    static CompactImage records("cas");
    static auto* frame = new FrameState();
    SilenceMessages();
    SetClockFunction(&FixedClock);

    const std::span<const std::uint8_t> image = records.Build(data, size);
    input.Fill(image);

    // Kept from run to run: a record object is some 165 KB, and making four
    // of them afresh cost more than reading the input. A read replaces all
    // of an object or, refused, is not looked at.
    static auto* const fromMemory = new CCasFile();
    static auto* const fromFile = new CCasFile();
    const bool accepted = ReadBothWays(*fromMemory, *fromFile, image, input.path());
    if (accepted) {
        const CasDataBlock& d = fromMemory->GetCaseData();
        Check(d.count >= 1 && d.count <= CasDataBlock::kMaxSamples);
        Check(fromMemory->GetTag().version == 1 || fromMemory->GetTag().version == 2);
        const float waveSpeed = fromMemory->GetOverallWaveSpeed();
        Check(std::isfinite(waveSpeed) && waveSpeed > 0.0f);
        const std::vector<std::uint8_t> written = fromMemory->MakeImage();
        Check(written.size() == CCasFile::kFileSize);
        Check(fromFile->MakeImage() == written);
        static auto* const again = new CCasFile();
        Check(again->ReadImage(written));
        Check(again->MakeImage() == written);

        // The sample arrays follow eight floats; the count lies between the
        // velocity and the accelerations.
        const float* arrays[] = {d.force.data(),     d.zv.data(),        d.accel[0].data(),
                                 d.accel[1].data(),  d.accel[2].data(),  d.accel[3].data(),
                                 d.strain[0].data(), d.strain[1].data(), d.strain[2].data(),
                                 d.strain[3].data()};
        constexpr std::size_t kRun = sizeof(CasDataBlock::Samples);
        std::array<SampleRun, 10> runs{};
        for (std::size_t k = 0; k < runs.size(); ++k)
            runs[k] = {CCasFile::kDataOffset + 32 + k * kRun + (k >= 2 ? 4 : 0), arrays[k]};
        // The writer gives every record the result blocks; one read without
        // them takes the BETA method that the record loaded before it left
        // in the settings.
        static LoadedRecords loaded;
        const std::uint64_t carried = (fromMemory->HasResultBlocks() ? 2u : 0u) |
                                      (appSettings().m_bDefectAutoAnalysis ? 1u : 0u);
        if (loaded.First(written, runs, static_cast<std::size_t>(d.count), CasDataBlock::kMaxSamples,
                         carried)) {
            frame->SetCurrentBlow(1);
            // The open refuses more than the reader does (a sampling no
            // instrument records); what it opens holds the record's samples.
            if (frame->ReadCasFile(input.path())) {
                Check(frame->GetBlowRecord().GetCount() <= CBlowRecord::kMaxSamples);
                Check(frame->GetCaseCalc().GetCount() == d.count);
            }
        }
    }

    static auto* const header = new CCasFile();
    if (header->ReadHeader(input.path()))
        Check(image.size() >= CCasFile::kDataOffset);
    return 0;
}
