// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CVmdFile.h"
#include "DrivingSample.h"
#include "FrameState.h"

#include <string>
#include <vector>

struct SimulatedBlow;

// Puts simulated blows into the program's per-file state as strain and
// acceleration channels with the test's information and parameters, as a
// reader would, and writes them with the program's own writers.
//
// The writers report their failures through the message sink, and so do
// the operations here; the caller treats any message as a failure.
class SampleWriter {
public:
    SampleWriter();

    // Makes the blow, simulated with dt ms between its samples, the current
    // blow record, with the test information and parameters of that blow.
    // False when the blow record refuses the samples.
    bool LoadBlow(const DrivingSample::Blow& blow, const SimulatedBlow& simulated, float dt);

    // Adds the current blow to the multi-blow record: it is written as a
    // one-blow .VMD file at scratchPath and read back from there.
    bool AddRecordBlow(const std::string& scratchPath);
    // Writes the blows added so far, in their order, as one .VMDX record.
    bool WriteRecord(const std::string& path);

    // The current blow through the single-blow writers: strain channels 1
    // and 2, accelerometers 1 and 2.
    void WriteQtv(const std::string& path);
    void WriteX01(const std::string& path);
    void WriteW01(const std::string& path);
    void Write000(const std::string& path);

private:
    struct RecordBlow {
        VmdTestInfo info;
        VmdBlowHeader header;
        std::array<std::vector<float>, CVmdFile::kChannels> channels;
    };

    FrameState m_Frame;
    std::vector<RecordBlow> m_RecordBlows;
};
