// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "FrameState.h"

#include <span>
#include <string>

namespace pilesim {
struct BedPile;
struct BedBlow;
} // namespace pilesim

// Writes a test-bed blow as a record the program opens (.VMD), through the
// program's own writer: two strain channels (F / EA) and two accelerometers
// (the change of velocity), with the pile's parameters as the engineer
// enters them, so that the blow can be looked at in the window or with
// `tarvex-inspect render`. The writers report failures through the message
// sink.
class BedRecordWriter {
public:
    BedRecordWriter();

    // secondAccelerometerAdds: what the second accelerometer reads beside
    // the pile's acceleration (m/s2 per sample, a glitch of its own); none
    // when empty.
    bool Write(const pilesim::BedPile& pile, const pilesim::BedBlow& blow, const std::string& path,
               std::span<const float> secondAccelerometerAdds = {});

private:
    FrameState m_Frame;
};
