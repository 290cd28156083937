// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Feeds arbitrary bytes to the W01 stream reader in each of its modes and
// for several blow numbers, and checks what an accepted stream promises: the
// header-only read leaves the channels alone, an accepted blow loads as the
// current blow record, and whatever was read survives a write and a second
// read as a one-blow file. The reader of the per-file state runs on the
// same bytes through a path.
#include "CBlowRecord.h"
#include "CW01File.h"
#include "FrameState.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SilenceMessages();
    static MemFile input("w01-in");
    static auto* frame = new FrameState();

    const std::span<const std::uint8_t> image(data, size);
    for (const bool headerOnly : {false, true}) {
        for (const bool raw : {false, true}) {
            for (const int blow : {1, 2, 0, 0x7FFFFFFF}) {
                CW01File file;
                file.m_bHeaderOnly = headerOnly;
                file.m_bRawCounts = raw;
                const auto rec = std::make_unique<W01Record>();
                if (!file.ReadImage(image, *rec, blow))
                    continue;
                if (headerOnly) {
                    for (const auto& ch : rec->blow.fCh)
                        for (const float x : ch)
                            Check(x == 0.0f);
                    continue;
                }
                frame->SetCurrentBlow(1);
                frame->LoadW01Record(*rec);
                Check(frame->GetBlowRecord().GetCount() <= CBlowRecord::kMaxSamples);

                const std::vector<std::uint8_t> written = CW01File::WriteImage(*rec);
                const auto back = std::make_unique<W01Record>();
                CW01File reader;
                Check(reader.ReadImage(written, *back, 1));
                Check(back->info.nBlowCount == 1);
                // The writer keeps a channel's own count of 3 to 1023
                // samples and writes 1024 for any other.
                const auto kept = [](std::uint16_t stated) {
                    return stated >= 3 && stated < CW01File::kSamples ? stated : CW01File::kSamples;
                };
                Check(back->blow.nAccelCount[0] == kept(rec->blow.nAccelCount[0]));
                Check(back->blow.nStrainCount[1] == kept(rec->blow.nStrainCount[1]));
            }
        }
    }

    input.Fill(image);
    frame->SetFunctionMode(FrameState::ModeOriginalWaves);
    frame->ReadW01File(input.path());
    return 0;
}
