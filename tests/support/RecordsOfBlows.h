// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Records of several blows for the tests of what a file holds, made by the
// program's own Save As from the P07.VMDX sample: a W01 record of blows 1
// to 3 joined as the field analyser writes them, and the same record dated
// a year no reader takes.

#include "FrameState.h"
#include "JoinedW01.h"
#include "MessageSink.h"
#include "SaveAsChoice.h"
#include "TestPaths.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace recordsofblows {

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of a W01 record of blows 1 to 3 of P07.VMDX; folder takes the
// one-blow pieces. Empty when a piece could not be written.
inline std::string ThreeBlowW01(const std::string& folder)
{
    std::vector<std::string> pieces;
    for (int blow = 1; blow <= 3; ++blow) {
        FrameState p07;
        RecordingMessageSink quiet;
        if (!p07.OpenDataFile(Sample("P07.VMDX")) || !p07.SelectHammerBlow(blow, 0))
            return {};
        SaveAsChoice choice;
        const std::string piece = folder + "/piece-" + std::to_string(blow) + ".W01";
        choice.SetFileName(piece, 0);
        choice.ChooseFirstChannels(p07.GetBlowRecord());
        if (!p07.OnSaveAs(choice))
            return {};
        pieces.push_back(FileBytes(piece));
    }
    return joinedw01::Joined(pieces);
}

// The record with every blow's date and time (item 18 of the blow group,
// eight 16-bit words from the year) in year: 2040 lies past every day the
// readers take, so that the record's own reader refuses it.
inline std::string DatedIn(std::string bytes, int year)
{
    for (const joinedw01::Head& h : joinedw01::Heads(bytes)) {
        if (h.group == 5 && h.item == 18 && h.length == 16) {
            bytes[h.at + 4] = static_cast<char>(year & 0xFF);
            bytes[h.at + 5] = static_cast<char>(year >> 8);
        }
    }
    return bytes;
}

} // namespace recordsofblows
