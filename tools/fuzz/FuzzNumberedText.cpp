// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Feeds arbitrary text to the numbered-text import and checks what an
// accepted file promises: a sample interval of at least 1 us, a record that
// scales and loads as the current blow record, and an export that the
// import reads again with the layout's 1024 samples whenever its samples fit
// the layout's columns.
#include "CBlowRecord.h"
#include "CPdaTextConverter.h"
#include "FrameState.h"
#include "FuzzSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SilenceMessages();
    static auto* frame = new FrameState();

    const auto rec = std::make_unique<PdaRecord>();
    if (!CPdaTextConverter::ImportPdaText(std::span<const std::uint8_t>(data, size), *rec))
        return 0;
    Check(rec->sampleInterval >= 1);
    CPdaTextConverter::ScalePdaRecord(*rec);
    frame->SetCurrentBlow(1);
    frame->Load000Record(*rec);
    Check(frame->GetBlowRecord().GetCount() <= CBlowRecord::kMaxSamples);

    // The layout stores the frequency in whole hertz: an interval above one
    // second has none.
    const bool hasFrequency = rec->sampleInterval <= 1000000;
    const std::string text = CPdaTextConverter::ExportPakText(*rec);
    Check(!text.empty());
    // The export leaves the record's samples in the file's counts. A count
    // beyond a five-character column is written at the column's end, which
    // the import refuses rather than take for the sample.
    const auto fits = [](const auto& counts) {
        return std::all_of(counts.begin(), counts.end(), [](float c) {
            const float whole = std::trunc(c);
            return std::isnan(c) || (whole < 99999.0f && whole > -9999.0f);
        });
    };
    const bool readable = hasFrequency && fits(rec->velocityBlock) && fits(rec->forceBlock);
    const auto back = std::make_unique<PdaRecord>();
    const bool again = CPdaTextConverter::ImportPdaText(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), *back);
    Check(again == readable);
    if (again) {
        // The layout holds a block of 512 samples or of 1024.
        Check(back->sampleCount == (rec->sampleCount == 512 ? 512 : 1024));
        Check(back->sampleInterval >= rec->sampleInterval);
    }
    return 0;
}
