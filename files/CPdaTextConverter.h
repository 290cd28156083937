// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PdaRecord.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Reads and writes the numbered text files of another maker's pile driving
// analyser (the PDA): a text header (area and wave speed on line 4, length
// and specific weight on line 8, "SAM:" with the sample count, the sampling
// frequency or interval) followed by a velocity block ("VEL:") and a force
// block ("FOR:") of 512 or 1024 integer samples each, in a wide layout (16
// columns of five characters) or a narrow one (a start value and ten
// differences per line).
//
// Built on the stack for one conversion: set the path, call one operation.
class CPdaTextConverter {
public:
    // A number of the header, as the import finds it: field n of line m
    // (fields separated by blanks), or the value after a key on any line.
    // Each is read whole (TypedNumber); a text that is no number refuses
    // the file naming the field and its text.
    struct HeaderField {
        enum class Role {
            Pile,        // a value of the pile (AR, WS, LP, LE, SP)
            SampleCount, // SAM:
            Interval,    // the first key of these a line holds gives the sample interval
        };
        std::string_view name{}; // as the file writes it
        Role role = Role::Pile;
        int line = 0;  // from 1; 0 for a keyed value
        int field = 0; // from 1
        // Read only where the line above titles the field so (a column the
        // export adds, which other analysers' files do not have).
        bool titled = false;
        std::string_view key{};  // the key a line holds; empty for a placed field
        std::size_t keyLength = 0; // from the key's start to its value
        bool whole = false;    // a whole number (µs, a count)
        float PdaRecord::*target = nullptr; // where a pile value goes
    };
    // The numbers of the header, in the order the import looks for them.
    static std::span<const HeaderField> HeaderFields();

    // The file to import.
    std::string m_strPath;

    // Imports and scales the file at m_strPath. False when the name does
    // not end exactly in ".000" or ".001", or the import fails; fault, when
    // given, then holds what in the file cannot be a measured blow, if that
    // was the reason (PileFault among them).
    bool ConvertPdaFile(PdaRecord& rec, std::string* fault = nullptr) const;
    // Reads the file at m_strPath (read-only) into rec. False when it cannot
    // be opened, has no usable time parameter, or no block marker within its
    // first 100 lines; the last two show their message first.
    // Also false, with the reason in fault, when a number of the header is
    // none (HeaderFields), a block is cut short, the sample count is neither
    // 512 nor 1024, or the interval is outside what an instrument records.
    bool ImportPda(PdaRecord& rec, std::string* fault = nullptr) const;
    // The same over the file's bytes. Lines end in LF or CR LF.
    static bool ImportPdaText(std::span<const std::uint8_t> bytes, PdaRecord& rec, std::string* fault = nullptr);
    // Turns the samples as read into strain values and accelerations and
    // settles the pile values. Always true.
    static bool ScalePdaRecord(PdaRecord& rec);
    // Why the scaled record's pile cannot be shown as one (a length or
    // specific weight the format does not take, an area, wave speed or
    // density no pile has); empty when it can.
    static std::string PileFault(const PdaRecord& rec);

    // The value after a key standing at the start of the line: from the
    // key's length on, leading blanks skipped, up to the next blank.
    static std::string GetKeyValue(const std::string& line, const std::string& key);
    // Field n (from 1) of a line of blank-separated fields, with the blank
    // that ends it; the last field when the line has fewer.
    static std::string GetField(const std::string& line, int n);

    // Writes rec in the analyser's text layout of version 4.12 (eleven
    // header lines, a velocity and a force block of 64 rows of 16 values,
    // CR LF line ends), replacing the file at path only with a complete one.
    // rec is unscaled in place. False, writing nothing, when the sample
    // interval is below 1 us or the file cannot be written (error, when
    // given, then holds the errno).
    static bool ExportPak(PdaRecord& rec, const std::string& path, int* error = nullptr);
    // The text ExportPak writes, with the same change to rec; empty when
    // the sample interval is below 1 us.
    static std::string ExportPakText(PdaRecord& rec);
    // The inverse of the scaling: strain values back to file forces,
    // accelerations to file velocities. Always true.
    static bool UnscalePdaRecord(PdaRecord& rec);
};
