// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CVmdFile.h"
#include "DrivingSample.h"
#include "FrameState.h"
#include "InstrumentW01.h"

#include <string>
#include <vector>

struct SimulatedBlow;

// Puts simulated blows into the program's per-file state as strain and
// acceleration channels with the test's information and parameters, as a
// reader would, and writes them: the data formats with the program's own
// writers, the W01 record as the field analyser writes it, and the result
// records from the CASE analysis and the signal matching an engineer would
// save.
//
// The writers report their failures through the message sink, and so do
// the operations here; the caller treats any message as a failure.
class SampleWriter {
public:
    SampleWriter();

    // Makes the blow of pile pileId, simulated with dt ms between its
    // samples, the current blow record, with the test information and
    // parameters of that blow. False when the blow record refuses the
    // samples.
    bool LoadBlow(const DrivingSample::Blow& blow, const SimulatedBlow& simulated, float dt,
                  const char* pileId);

    // Adds the current blow to the multi-blow record: it is written as a
    // one-blow .VMD file at scratchPath and read back from there.
    bool AddRecordBlow(const std::string& scratchPath);
    // Writes the blows added so far, in their order, as one .VMDX record.
    bool WriteRecord(const std::string& path);

    // The current blow through the program's single-blow writers: strain
    // channels 1 and 2, accelerometers 1 and 2.
    bool WriteVmd(const std::string& path);
    void WriteQtv(const std::string& path);
    void Write000(const std::string& path);
    // The current blow as the field analyser writes its W01 record.
    bool WriteInstrumentW01(const std::string& path);

    // The CASE analysis of the current blow saved as a result record: the
    // markers where the engineer set them (t1 t1Shift ms after the
    // automatic choice, t2 2L/c later) and the integrity found by the
    // automatic BETA search.
    bool WriteCaseResult(const std::string& path, float t1Shift);
    // The signal matching of the current blow saved as a result record: the
    // model built from the CASE analysis as the analysis builds it, holding
    // the soil the blow was simulated with, and its match.
    bool WriteFitResult(const std::string& path, const DrivingSample::Blow& blow);

    // The per-file state holding the current blow, for a caller that saves
    // it through another of the program's writers.
    FrameState& GetFrame() { return m_Frame; }

private:
    struct RecordBlow {
        VmdTestInfo info;
        VmdBlowHeader header;
        std::array<std::vector<float>, CVmdFile::kChannels> channels;
    };

    // Loads the CASE computation from the current blow's chosen force and ZV
    // with its pile parameters and the length below the gauges.
    bool LoadCase();

    FrameState m_Frame;
    std::vector<RecordBlow> m_RecordBlows;
    InstrumentW01Blow m_Gauges;
};
