// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CVmdFile.h"
#include "DrivingLengths.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A drive of the sample driving record P07's blows taken in turn (the
// first again after the 20th) whose blow b stands at lengths[b - 1],
// written to path as a .VMDX record with the record's own writer.
inline void WriteDrivingRecordCopy(const std::string& path, const std::vector<float>& lengths)
{
    const std::string sample = Sample("P07.VMDX");
    CVmdFile first;
    ASSERT_TRUE(first.Read(sample, 1));
    VmdTestInfo info = first.GetTestInfo();
    info.blowCount = static_cast<std::int32_t>(lengths.size());
    ASSERT_TRUE(CVmdFile::WriteHeader(path, info, first.GetKind(), "QTVPDA5FX"));
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        CVmdFile blow;
        ASSERT_TRUE(blow.Read(sample, static_cast<int>(k % 20) + 1));
        VmdBlowHeader header = blow.GetBlowHeader();
        header.embeddedLength = lengths[k];
        const CVmdFile::ChannelBuffers accel{blow.GetChannel(0), blow.GetChannel(1), blow.GetChannel(2),
                                             blow.GetChannel(3)};
        const CVmdFile::ChannelBuffers strain{blow.GetChannel(4), blow.GetChannel(5), blow.GetChannel(6),
                                              blow.GetChannel(7)};
        ASSERT_TRUE(CVmdFile::WriteBlow(path, header, accel, strain, static_cast<int>(k)));
    }
}
